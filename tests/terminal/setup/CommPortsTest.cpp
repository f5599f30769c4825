// The terminal's serial ports and port configurations, and the PC transfer
// port with its profile.

#include <gtest/gtest.h>

#include <set>

#include "SetupFixtures.h"
#include "model/contents/Main.h"
#include "platform/Profile.h"
#include "support/PrintToText.h"
#include "support/TestProfile.h"
#include "terminal/setup/DJVPort.h"

namespace setuptest {
namespace {

// A baud-rate check that takes the rates of a set.
FakeSetupCodec::Check BaudrateIn(std::set<uint32_t> rates) {
  // The set is copied into the check, which outlives this call. The check returns 0 for a rate it
  // takes and error 1005 for any other. The cast expects an unsigned long property, so it fits
  // "Baudrate" but not "Station".
  return [rates](const Property& p) { return rates.count(static_cast<const ULongProperty&>(p).Get()) ? 0 : 1005; };
}
// The two sets differ only in 115200, the rate the tests ask for.
const std::set<uint32_t> kUpTo115200{600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
const std::set<uint32_t> kUpTo57600{600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};

TEST_F(SetupTest, TheControllerPortWritesItsLineSettingsBeforeItsOwn) {
  DPLCPort port;
  EXPECT_EQ(ExportedLines(port), (std::vector<std::string>{"Port=None", "Baudrate=9600", "Parity=None", "StopBits=1",
                                                           "DataBits=8", "UseHJ71=FALSE", "Station=0", "ThisNode=0"}));
  // Keys the codec calls unused are left out of the text, which leaves 6 of the 8 lines.
  terminal.codec.unused = {"ThisNode", "UseHJ71"};
  EXPECT_EQ(ExportedLines(port).size(), 6u);
  // Without the controller port's codec the line settings are gone from
  // every port but the stop bits; the printer port keeps its station.
  terminal.codec.unused.clear();
  // The printer port is hit as well, because its inherited line settings depend on the controller
  // port's codec. It still counts as supported, while the controller port does not.
  terminal.Drop(CodecGetter::DPLCPortCodec);
  DPTNPort ptn;
  EXPECT_EQ(ExportedLines(port), (std::vector<std::string>{"StopBits=1"}));
  EXPECT_EQ(ExportedLines(ptn), (std::vector<std::string>{"StopBits=1", "Station=0"}));
  EXPECT_FALSE(port.IsSupported());
  EXPECT_TRUE(ptn.IsSupported());

  // A line is read by the class's own keys first, then the line settings.
  terminal.Use(CodecGetter::DPLCPortCodec);
  // The keys come in a different order from the export, with own keys and line settings mixed.
  ImportInto(port, "[PLCPort]\nStation=12\nPort=RS422\nBaudrate=38400\nUseHJ71=TRUE\n");
  EXPECT_EQ(port.Station().Get(), 12u);
  EXPECT_EQ(port.Port().GetValue(), 3);
  EXPECT_EQ(port.Baudrate().Get(), 38400u);
  EXPECT_TRUE(port.UseHJ71().Get());
  // The archive must carry the own fields as well as the line settings, so Station is checked
  // besides the comparison.
  std::unique_ptr<DPLCPort> archived = ArchiveCopy(port);
  EXPECT_TRUE(archived->Compare(port));
  EXPECT_EQ(archived->Station().Get(), 12u);

  // The driver's settings again, the choice of "UseHJ71" kept.
  Answers().parity = 'O';
  // Takes the driver's new parity, 'O' becoming value 2, while the imported TRUE of UseHJ71 stays.
  port.ReapplyDriverDefaults();
  EXPECT_TRUE(port.UseHJ71().Get());
  EXPECT_EQ(port.Parity().GetValue(), 2);
}

TEST_F(SetupTest, ThePrinterPortTakesTheOnBoardPortTheControllerDoesNotUse) {
  DPTNPort ptn;
  EXPECT_EQ(ptn.Port().GetValue(), portcode::kRS422);
  terminal.codec.plcPortDefault = portcode::kRS422;
  // The port is picked when the object is made, so a new one is needed after the controller's
  // default changes. The controller now holds RS422, which leaves RS232 to the printer.
  DPTNPort other;
  EXPECT_EQ(other.Port().GetValue(), portcode::kRS232);
}

TEST_F(SetupTest, TheNetworkPortIsNotThereOnFourthGenerationTerminals) {
  DNetPort net;
  EXPECT_TRUE(net.IsSupported());
  EXPECT_EQ(net.Baudrate().Get(), 38400u);
  terminal.fourthGeneration = true;
  EXPECT_FALSE(net.IsSupported());
  // Set back so that the last check fails for the missing codec alone. Either condition is enough
  // to take the port away.
  terminal.fourthGeneration = false;
  terminal.Drop(CodecGetter::DNetPortCodec);
  EXPECT_FALSE(net.IsSupported());
}

TEST_F(SetupTest, PortChecksAndListings) {
  // Stations up to 31 pass, and 32 is the first one refused.
  terminal.codec.checks["Station"] = [](const Property& p) {
    return static_cast<const UIntProperty&>(p).Get() >= 32 ? 1004 : 0;
  };
  DPLCPort port;
  port.Station().Set(32);
  Property* failing = nullptr;
  // A failure is reported twice: the pointer is set to the property that failed, and the last
  // error code holds what its check returned.
  EXPECT_FALSE(port.ValidateSelf(&failing));
  EXPECT_EQ(failing, &port.Station());
  EXPECT_EQ(LastErrorCode(), 1004);
  // The plain line-settings level is always valid.
  DCommPort& base = port;
  // The qualified name bypasses the virtual call. Station is still the refused 32 here, and this
  // level passes all the same, also with a null pointer for the failing property.
  EXPECT_TRUE(base.DCommPort::Validate(nullptr));
  EXPECT_STREQ(port.Baudrate().GetChoiceText(8), "115200");

  port.Station().Set(5);
  port.UseHJ71().Set(true);
  DNetPort net;
  PrintOptions options;
  std::string text = testprint::PrintObjectToText(port, options, "plc_port");
  EXPECT_NE(text.find("CONTROLLER COMMUNICATION SETUP"), std::string::npos) << text;
  EXPECT_NE(text.find("Use HJ71"), std::string::npos);
  EXPECT_NE(text.find("Station"), std::string::npos);
  text = testprint::PrintObjectToText(net, options, "net_port");
  EXPECT_NE(text.find("NETWORK PORT SETUP"), std::string::npos) << text;
  EXPECT_NE(text.find("38400"), std::string::npos);
  // The network port has no port choice to list. The search is case-sensitive, so the "PORT" of
  // the heading does not match.
  EXPECT_EQ(text.find("Port "), std::string::npos);
}

// The driver's parity letter becomes a choice value: 'E' gives 3, 'O' gives 2, and a letter it
// does not know, such as 'X', gives 1. Reset and ApplyPortDefaults both ask the driver again.
TEST_F(SetupTest, BothPortConfigurationsTakeTheDriversRecommendedSettings) {
  Answers().baud = 19200;
  Answers().dataBits = 7;
  Answers().stopBits = 2;
  Answers().parity = 'E';
  DSetup setup;
  setup.Reset();
  for (DPortConfig* config : {setup.GetRS232(), setup.GetRS422()}) {
    EXPECT_EQ(config->Baudrate().Get(), 19200u);
    EXPECT_EQ(config->DataBits().Get(), 7u);
    EXPECT_EQ(config->StopBits().Get(), 2u);
    EXPECT_EQ(config->Parity().GetValue(), 3);
  }
  Answers().parity = 'X';
  setup.GetRS232()->ApplyPortDefaults();
  EXPECT_EQ(setup.GetRS232()->Parity().GetValue(), 1);
  Answers().parity = 'O';
  setup.GetRS232()->Reset();
  EXPECT_EQ(setup.GetRS232()->Parity().GetValue(), 2);
}

TEST_F(SetupTest, BothPortConfigurationsAskTheRS232PortsCodec) {
  DPortConfig rs232;
  DPortConfig rs422;
  rs422.SetPortType(DPortConfig::kRS422);
  // An R700 V4.00 takes 115200 baud, an R700 V1.00 does not.
  terminal.codec.checks["Baudrate"] = BaudrateIn(kUpTo115200);
  // The object's own port type plays no part in the check: both ports give the same answer from
  // the one codec.
  EXPECT_TRUE(rs232.Baudrate().IsValidValue(115200));
  EXPECT_TRUE(rs422.Baudrate().IsValidValue(115200));
  terminal.codec.checks["Baudrate"] = BaudrateIn(kUpTo57600);
  EXPECT_FALSE(rs422.Baudrate().IsValidValue(115200));
  EXPECT_EQ(LastErrorCode(), 1005);
  // Dropping the codec named after RS422 changes nothing for that port, while dropping the RS232
  // one takes its support away. The stop bits stay active without any codec.
  terminal.Drop(CodecGetter::RS422Codec);
  EXPECT_TRUE(rs422.IsSupported());
  terminal.Drop(CodecGetter::RS232Codec);
  EXPECT_FALSE(rs422.IsSupported());
  EXPECT_FALSE(rs422.Baudrate().IsActive());
  EXPECT_TRUE(rs422.StopBits().IsActive());
}

TEST_F(SetupTest, APortConfigurationKeepsItsPortTypeOutOfTheArchive) {
  DPortConfig rs232, rs422;
  rs422.SetPortType(DPortConfig::kRS422);
  rs422.Baudrate().Set(1200);
  EXPECT_EQ(std::string(rs422.GetKeyword()), "RS422");
  EXPECT_EQ(rs422.GetDisplayName(), "RS-422 Port");
  // Compare and Differs look at the port type as well. LineSettingsDiffer leaves it out, so the
  // two can disagree on the same pair of objects.
  EXPECT_FALSE(rs232.Compare(rs422));
  EXPECT_TRUE(rs232.Differs(rs422));
  // Equal line settings on two ports still differ as objects.
  rs232.AssignLineSettings(rs422);
  EXPECT_FALSE(rs232.LineSettingsDiffer(rs422));
  EXPECT_TRUE(rs232.Differs(rs422));
  EXPECT_EQ(rs232.GetTypeId(), 106);
  // A copy takes the port type.
  rs232.CopyFrom(rs422);
  EXPECT_EQ(rs232.GetTypeId(), 107);
  EXPECT_FALSE(rs232.Differs(rs422));

  // The type number alone brings the port type back: the factory for 107 makes an object that is
  // already an RS422 port. The caller owns what the factory and CreateSameType return.
  std::unique_ptr<DBase> made(TypeTableFindFactory(107));
  EXPECT_EQ(made->GetTypeId(), 107);
  std::unique_ptr<DBase> same(rs422.CreateSameType());
  EXPECT_EQ(same->GetTypeId(), 107);

  PrintOptions options;
  std::string text = testprint::PrintObjectToText(rs422, options, "rs422");
  EXPECT_NE(text.find("RS-422 port"), std::string::npos) << text;
  EXPECT_NE(text.find("1200"), std::string::npos);
}

// ---------------------------------------------------------------- the PC's transfer port

class TransferPortTest : public SetupTest {
 protected:
  // The profile keeps its values between tests, so the section is removed to let each test start
  // without any. The scratch profile has to be in place before this first change.
  void SetUp() override {
    SetupTest::SetUp();
    EnsureScratchProfile();
    profile.DeleteProfileSection(DJVPort::kSection);
  }
  Profile profile{"TransferPortTest"};
};

TEST_F(TransferPortTest, AnEmptyProfileGivesTheDefaults) {
  Use(nullptr);
  DJVPort port;
  // No key of the section exists, so each setting must come out at its default and not at zero or
  // empty.
  ReadTransferSettings(port, profile);
  EXPECT_EQ(port.JVPort().ToString(), "COM1");
  EXPECT_EQ(port.Baudrate().Get(), 57600u);
  EXPECT_EQ(port.Parity().ToString(), "None");
  EXPECT_EQ(port.StopBits().Get(), 1u);
  EXPECT_EQ(port.DataBits().Get(), 8u);
  EXPECT_EQ(port.Retries().Get(), 3u);
  EXPECT_EQ(port.Timeout().Get(), 10000u);
  EXPECT_FALSE(port.IsTCPIP());
  EXPECT_EQ(port.GetTypeId(), 0);
  EXPECT_TRUE(port.ValidateSelf());
  // The root object makes it by its class name: it has no type-table row.
  const ClassInfo* info = ClassRegistry::Find("DJVPort");
  // The type number is 0, so the type table cannot make this class, and its name has to be
  // registered.
  ASSERT_NE(info, nullptr);
  std::unique_ptr<ArchiveObject> made(info->create());
  EXPECT_NE(dynamic_cast<DJVPort*>(made.get()), nullptr);
}

TEST_F(TransferPortTest, TheRootObjectOwnsATransferPortToReadInto) {
  profile.WriteProfileInt(DJVPort::kSection, "Baudrate", 19200);
  DMain root;
  // The port belongs to the root object and goes with it, so it is not deleted here.
  auto* port = dynamic_cast<DJVPort*>(root.GetPort());
  ASSERT_NE(port, nullptr);
  ReadTransferSettings(*port, profile);
  EXPECT_EQ(port->Baudrate().Get(), 19200u);
}

TEST_F(TransferPortTest, TheProfileKeepsTheSettingsUnderItsOwnKeys) {
  DJVPort port;
  // Choices are set by value and stored as texts: port 3 is written as "COM3" and parity 3 as
  // "Even".
  port.JVPort().SetValue(3);
  port.Baudrate().Set(19200);
  port.Parity().SetValue(3);
  port.Retries().Set(7);
  port.Timeout().Set(2500);
  port.SetProtocolName("Protocol_TCPIP");
  ASSERT_TRUE(WriteTransferSettings(port, profile));
  // The profile says "Port" where the property's own key is JVPort, so the two sets of names must
  // not be mixed.
  EXPECT_EQ(profile.GetProfileString(DJVPort::kSection, "Port"), "COM3");
  EXPECT_EQ(profile.GetProfileString(DJVPort::kSection, "Parity"), "Even");
  EXPECT_EQ(profile.GetProfileString(DJVPort::kSection, "Databits"), "8");
  EXPECT_EQ(profile.GetProfileString(DJVPort::kSection, "TransferProtocol"), "Protocol_TCPIP");

  // A new object holds defaults only, so the values found in it must have come from the profile.
  DJVPort back;
  ReadTransferSettings(back, profile);
  EXPECT_EQ(back.JVPort().GetValue(), 3);
  EXPECT_EQ(back.Baudrate().Get(), 19200u);
  EXPECT_EQ(back.Parity().GetValue(), 3);
  EXPECT_EQ(back.Retries().Get(), 7u);
  EXPECT_EQ(back.Timeout().Get(), 2500u);
  EXPECT_TRUE(back.IsTCPIP());
  EXPECT_TRUE(back.Compare(port));

  // Texts no choice has leave the value; the protocol name is exact.
  profile.WriteProfileString(DJVPort::kSection, "Port", "LPT1");
  // The choice is "Even", and case counts here, so this text matches none.
  profile.WriteProfileString(DJVPort::kSection, "Parity", "even");
  profile.WriteProfileString(DJVPort::kSection, "TransferProtocol", "protocol_tcpip");
  profile.WriteProfileString(DJVPort::kSection, "Retries", "many");
  // Reads into the object that already holds values, which shows what happens to each on bad text:
  // the choices keep theirs, Retries falls from 7 to 0 because "many" is no number, and an unknown
  // protocol name turns into Protocol_Serial.
  ReadTransferSettings(back, profile);
  EXPECT_EQ(back.JVPort().GetValue(), 3);
  EXPECT_EQ(back.Parity().GetValue(), 3);
  EXPECT_FALSE(back.IsTCPIP());
  EXPECT_EQ(back.Retries().Get(), 0u);
  EXPECT_EQ(back.GetProtocolName(), "Protocol_Serial");

  // The project file and the text file use the property keys.
  EXPECT_NE(ExportText(port).find("JVPort=COM3"), std::string::npos);
}

TEST_F(TransferPortTest, TheFastestBaudRateTheTerminalTakes) {
  // The check is in place before the port is made, so the port starts at 9600 and not at the usual
  // 57600, which this terminal refuses.
  terminal.codec.checks["Baudrate"] = BaudrateIn({9600});
  DJVPort port;
  EXPECT_EQ(port.Baudrate().Get(), 9600u);
  // Set stores a rate without asking the codec, which is how the port gets to hold a refused one.
  port.Baudrate().Set(57600);
  // Returns 1 when the rate had to change and 0 when it could stay, as the repeated call shows.
  EXPECT_EQ(port.SelectFastestBaudrate(), 1);
  EXPECT_EQ(port.Baudrate().Get(), 9600u);
  EXPECT_EQ(port.SelectFastestBaudrate(), 0);
  terminal.codec.checks["Baudrate"] = BaudrateIn({9600, 19200, 38400});
  // From 57600 the result is 38400, the highest of the three rates allowed, not merely the first
  // that passes.
  port.Baudrate().Set(57600);
  EXPECT_EQ(port.SelectFastestBaudrate(), 1);
  EXPECT_EQ(port.Baudrate().Get(), 38400u);
  // A terminal without a transfer-port codec takes every value.
  terminal.Drop(CodecGetter::DJVPortCodec);
  port.Baudrate().Set(57600);
  // With no codec to refuse it, 57600 stays and nothing counts as changed.
  EXPECT_EQ(port.SelectFastestBaudrate(), 0);
  EXPECT_TRUE(port.DataBits().IsValidValue(7));
}

}  // namespace
}  // namespace setuptest
