// The setup part and port codecs on real models: the checks with their
// codes, what each model offers, the defaults, and the model-change rule of
// the alarm list size.

#include <memory>
#include <string>
#include <vector>

#include "terminal/models/TerminalCapability.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DJVPort.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "tests/codec/SetupCodecFixture.h"

namespace {

using namespace setupcodectest;
using G = CodecGetter;
using enum ModelId;

using MakeFn = std::unique_ptr<DBase> (*)();
// Gives the tables a plain function pointer per part type, so that the object is built inside the
// loop, after Use has chosen the row's model. A new part takes its defaults from the current
// terminal, so one built together with the table would carry those of another model.
template <class T>
std::unique_ptr<DBase> Make() {
  return std::make_unique<T>();
}

// One property to set before a check. The text is tried as a keyword first and as a number second.
// The index picks one element of a property that has several, as in IO 1 and IO 3 of DSetupIndex.
struct Value {
  const char* key;
  std::string text;
  int index = -1;
};
// The values go in order onto a new object and the other properties keep the model's defaults. An
// empty list therefore checks the defaults themselves, as the DSetupNoProt row on R700V4 does; an
// expected code of 0 means accepted.
struct CheckCase {
  ModelId model;
  G getter;
  MakeFn make;
  std::vector<Value> values;
  int expected;
  // Name of the property that the check blames, which need not be the one that was set:
  // NumberOfKeys 20 on R700V4 gives 1028 for StartIO. Null leaves the name uncompared.
  const char* failing = nullptr;
};

// Adds nothing to the shared fixture but a suite name. The model has to be chosen before a part is
// built, since the new part reads its defaults from it, and the codec is then fetched from
// Model().
class SetupPartCodecs : public SetupCodecTest {};

// Some rows pin a limit from both sides: ScreenSaveTime 99 passes on R700V4 and 100 gives 1005.
// Others keep the value and change the model, such as disk Size 127, accepted on R700V1 and
// refused with 1003 on R300V1, or change the port type: on QOV50_230 Station 32 is refused for
// DPLCPort but passes for DPTNPort, where 33 is refused.
TEST_F(SetupPartCodecs, ChecksGiveTheirCodesOnEachModel) {
  const CheckCase cases[] = {
      {R300V1, G::DSetupAlarmCodec, Make<DSetupAlarm>, {{"ListLength", "31"}}, 1004, "ListLength"},
      {R300V1, G::DSetupAlarmCodec, Make<DSetupAlarm>, {{"ListLength", "0"}}, 1003, "ListLength"},
      {R200V1, G::DSetupAlarmCodec, Make<DSetupAlarm>, {{"ListLength", "101"}}, 1004},
      {R700V4, G::DSetupAlarmCodec, Make<DSetupAlarm>, {{"ListLength", "5000"}}, 0},
      {R700V4, G::DSetupAlarmCodec, Make<DSetupAlarm>, {{"IOActive", "D1"}}, 1009, "IOActive"},
      {QOV50_230, G::DSetupUICodec, Make<DSetupUI>, {{"Luminance", "60"}}, 1005, "Luminance"},
      {QOV50_230, G::DSetupUICodec, Make<DSetupUI>, {{"Speed", "256"}}, 1002, "Speed"},
      {R700V4, G::DSetupUICodec, Make<DSetupUI>, {{"ScreenSaveTime", "100"}}, 1005, "ScreenSaveTime"},
      {R700V4, G::DSetupUICodec, Make<DSetupUI>, {{"ScreenSaveTime", "99"}}, 0},
      {R700V4, G::DSetupNoProtCodec, Make<DSetupNoProt>, {{"NoProtOn", "D10"}}, 1009, "NoProtOn"},
      {R700V4, G::DSetupNoProtCodec, Make<DSetupNoProt>, {{"NoProtCtrl", "M10"}}, 1011, "NoProtCtrl"},
      {R700V4, G::DSetupNoProtCodec, Make<DSetupNoProt>, {}, 0},
      {R700V4, G::DSetupPrinterCodec, Make<DSetupPrinter>, {{"GrSize", "Triple"}}, 1005, "GrSize"},
      {QOV50_230, G::DSetupPrinterCodec, Make<DSetupPrinter>, {{"GrSize", "Triple"}}, 0},
      {R700V4, G::DSetupPrinterCodec, Make<DSetupPrinter>, {{"PageLength", "999"}}, 0},
      {R700V4, G::DSetupPrinterCodec, Make<DSetupPrinter>, {{"PageLength", "1000"}}, 1004, "PageLength"},
      {QOV90_100, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, {{"IOBeep", "M1"}}, 0},
      {QOV90_100, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, {{"IOBeep", "D1"}}, 1009, "IOBeep"},
      {R700V4, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, {{"IOBeep", "M1"}}, 1011, "IOBeep"},
      {QOV50_230, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, {{"IOBeep", "D1"}}, 0},
      {QOV90_100, G::DSetupIndexCodec, Make<DSetupIndex>, {{"IO", "M5", 1}}, 1011, "IO"},
      {QOV90_100, G::DSetupIndexCodec, Make<DSetupIndex>, {{"IO", "M5", 3}}, 0},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"DateFormat", "MM-DD-YYYY"}}, 0},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"DateFormat", "MM-DD-YYY"}}, 1021, "DateFormat"},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"DateFormat", "DD.MM.DD"}}, 1021},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"TimeFormat", "HH.MM"}}, 0},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"TimeFormat", "HMS"}}, 1022, "TimeFormat"},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"TimeFormat", "HH:MM:S1"}}, 1022},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"Interval", "-1"}}, 1003, "Interval"},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, {{"Interval", "0"}}, 0},
      {R300V4, G::DSetupCountryCodec, Make<DSetupCountry>, {{"Language", "Spanish"}}, 0},
      {R700V4, G::DSetupCountryCodec, Make<DSetupCountry>, {{"Language", "Spanish"}}, 1005, "Language"},
      {R700V4, G::DSetupCountryCodec, Make<DSetupCountry>, {{"CharacterSet", "Russian"}}, 0},
      {R700V1, G::DSetupCountryCodec, Make<DSetupCountry>, {{"CharacterSet", "Russian"}}, 1005, "CharacterSet"},
      {R300V1, G::DSetupDiskCodec, Make<DSetupDisk>, {{"Size", "127"}}, 1003, "Size"},
      {R300V1, G::DSetupDiskCodec, Make<DSetupDisk>, {{"Size", "2049"}}, 1004},
      {R700V1, G::DSetupDiskCodec, Make<DSetupDisk>, {{"Size", "127"}}, 0},
      {QOV90_100, G::DSetupDataBuffertCodec, Make<DSetupDataBuffert>, {{"Size", "32768"}}, 1004, "Size"},
      {QOV90_100, G::DSetupDataBuffertCodec, Make<DSetupDataBuffert>, {{"Size", "32767"}}, 0},
      {QOV12, G::DSetupDataBuffertCodec, Make<DSetupDataBuffert>, {{"Size", "4001"}}, 1004},
      {R700V4, G::DSetupModemCodec, Make<DSetupModem>, {{"ControlBlockReg", "D9999"}}, 1065, "ControlBlockReg"},
      {R700V4, G::DSetupModemCodec, Make<DSetupModem>, {{"ControlBlockReg", "M1"}}, 1011},
      {R700V4, G::DSetupModemCodec, Make<DSetupModem>, {{"ControlBlockReg", "D10"}}, 0},
      {R700V1_10, G::DPLCPortCodec, Make<DPLCPort>, {{"Baudrate", "115200"}, {"Port", "2"}}, 0},
      {R700V1, G::DPLCPortCodec, Make<DPLCPort>, {{"Baudrate", "115200"}}, 1005, "Baudrate"},
      {QOV10, G::DPLCPortCodec, Make<DPLCPort>, {{"Port", "2"}}, 1005, "Port"},
      {QOV50_230, G::DPLCPortCodec, Make<DPLCPort>, {{"Station", "32"}}, 1004, "Station"},
      {R700V4, G::DPLCPortCodec, Make<DPLCPort>, {{"Station", "32"}, {"Port", "3"}}, 0},
      {QOV50_230, G::DPTNPortCodec, Make<DPTNPort>, {{"Station", "32"}}, 0},
      {QOV50_230, G::DPTNPortCodec, Make<DPTNPort>, {{"Station", "33"}}, 1004, "Station"},
      {R700V4, G::DJVPortCodec, Make<DJVPort>, {{"DataBits", "7"}}, 1005, "DataBits"},
      {QOV12, G::DJVPortCodec, Make<DJVPort>, {{"Baudrate", "19200"}}, 1005, "Baudrate"},
      {R50V1, G::RS232Codec, Make<DPortConfig>, {{"Baudrate", "57600"}}, 1005, "Baudrate"},
      {R300V4, G::DSetupExpansionPortsCodec, Make<DSetupExpansionPorts>, {{"Card1Type", "XQB-50E"}}, 1005, "Card1Type"},
      {R700V4, G::DSetupExpansionPortsCodec, Make<DSetupExpansionPorts>,
       {{"Card1Type", "9"}, {"Card2Type", "10"}}, 1056, "Card2Type"},
      {R700V4, G::DSetupExpansionPortsCodec, Make<DSetupExpansionPorts>,
       {{"Card1Type", "2"}, {"Card2Type", "2"}}, 1056, "Card2Type"},
      {R700V4, G::DSetupExpansionPortsCodec, Make<DSetupExpansionPorts>, {}, 0},
      {R700V4, G::DSetupCardPBDPCodec, Make<DSetupCardPBDP>, {{"IOAreaSize", "3"}}, 1005, "IOAreaSize"},
      {R700V4, G::DSetupCardXQ128ECodec, Make<DSetupCardXQ128E>, {{"NumberOfKeys", "20"}}, 1028, "StartIO"},
      {R700V4, G::DSetupCardXQ128ECodec, Make<DSetupCardXQ128E>, {{"StartIO", "M1"}}, 1018, "NumberOfKeys"},
      {R900V4, G::DSetupCardXQ128ECodec, Make<DSetupCardXQ128E>,
       {{"StartIO", "M1"}, {"NumberOfKeys", "40"}, {"AllKeysOnExp", "1"}}, 1003, "NumberOfKeys"},
      {R900V4, G::DSetupCardXQ128ECodec, Make<DSetupCardXQ128E>,
       {{"StartIO", "M1"}, {"NumberOfKeys", "46"}, {"AllKeysOnExp", "1"}}, 0},
      {R900VT, G::DSetupCardXQ64ECodec, Make<DSetupCardXQ64E>, {{"StartIO", "M1"}}, 1028, "StartIOLed"},
  };
  for (const CheckCase& c : cases) {
    Use(c.model);
    std::unique_ptr<DBase> object = c.make();
    for (const Value& v : c.values) {
      // ASSERT and not EXPECT, because p is dereferenced next. A key that the object lacks ends
      // the whole test, so the remaining rows do not run.
      Property* p = FindObjectProperty(*object, v.key, v.index);
      ASSERT_NE(p, nullptr) << v.key;
      // Choices by keyword, numbers by their text.
      if (p->SetAndGetText(v.text) != v.text) SetPropertyNumber(*p, crt::Atol(v.text));
    }
    RecordCodec* codec = Model().GetCodec(c.getter);
    ASSERT_NE(codec, nullptr) << GetModelClassName(c.model) << " " << GetCodecGetterName(c.getter);
    // Declared inside the loop, so that a name left by an earlier row cannot satisfy this one.
    std::string failing;
    EXPECT_EQ(Validate(*codec, *object, &failing), c.expected)
        << GetModelClassName(c.model) << " " << GetCodecGetterName(c.getter) << " " << (c.values.empty() ? "" : c.values[0].key);
    // Rows that expect 0 give no name, and some refusals leave it out too, such as data buffer
    // size 4001 on QOV12; for these the code alone counts.
    if (c.failing) {
      EXPECT_EQ(failing, c.failing) << GetModelClassName(c.model);
    }
  }
}

// The limit is the text column count of the current model's screen, not a fixed number: a command
// text of exactly that length passes and one character more gives 1013.
TEST_F(SetupPartCodecs, CommandsMayFillTheTextColumnsButNoMore) {
  DSetupSystemSignals signals;
  const int columns = Model().GetScreenInfo()->GetTextColumns();
  RecordCodec& codec = *Model().GetDSetupSystemSignalsCodec();
  signals.Commands().Set(std::string(static_cast<size_t>(columns), 'a'));
  EXPECT_EQ(Validate(codec, signals), 0);
  signals.Commands().Set(std::string(static_cast<size_t>(columns) + 1, 'a'));
  EXPECT_EQ(Validate(codec, signals), 1013);
}

// The refusal depends on the card and the selected controller together. The same ports object
// gives 1064 while controller code 6 is selected and 0 after the switch to code 2, so the check
// reads the shared selection on each call and not something stored in the part.
TEST_F(SetupPartCodecs, AFiftyECardBesideALegacyAllenBradleyControllerIsRefused) {
  Use(R700V1_10);
  DriverFromControllerCode(6, selection_.current);
  // Guards the precondition: if code 6 no longer led to model code 38, the 1064 below would fail
  // for a reason that has nothing to do with the card check.
  ASSERT_EQ(selection_.current.GetLegacyModelCode(), 38);
  DSetupExpansionPorts ports;
  ports.Card1Type().SetValue(DSetupExpansionPorts::k50E);
  std::string failing;
  EXPECT_EQ(Validate(*Model().GetDSetupExpansionPortsCodec(), ports, &failing), 1064);
  EXPECT_EQ(failing, "Card1Type");
  DriverFromControllerCode(2, selection_.current);
  EXPECT_EQ(Validate(*Model().GetDSetupExpansionPortsCodec(), ports), 0);
}

// The property has to exist in the object whatever the model; offered is what the model's codec
// should answer when asked whether that property is active.
struct Offer {
  ModelId model;
  G getter;
  MakeFn make;
  const char* key;
  bool offered;
};

// Some rows show where close models part: TrendStorage is active on R700V5 but not on R700V4. The
// result also explains a row of the check table: Station is inactive for DPLCPort on R700V4, where
// 32 passes, while QOV50_230 refuses it with 1004.
TEST_F(SetupPartCodecs, EachModelOffersTheParts) {
  const Offer offers[] = {
      {QOV50_230, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IOPrinter", true},
      {QOV50_230, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IONewDisplay", false},
      {R50V1, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IOBacklight", true},
      {R50V1, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IOBeep", false},
      {R600V4, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IOReverse", true},
      {R700V4, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IOReverse", false},
      {R700V4, G::DSetupSystemSignalsCodec, Make<DSetupSystemSignals>, "IOLibraryIndex", true},
      {R700V4, G::DSetupUICodec, Make<DSetupUI>, "BgColor", true},
      {R300V4, G::DSetupUICodec, Make<DSetupUI>, "BgColor", false},
      {R200V1, G::DSetupUICodec, Make<DSetupUI>, "Beep", false},
      {R700V5, G::DSetupUICodec, Make<DSetupUI>, "TrendStorage", true},
      {R700V4, G::DSetupUICodec, Make<DSetupUI>, "TrendStorage", false},
      {QOV10, G::DSetupUICodec, Make<DSetupUI>, "Repeat", true},
      {QOV90_100, G::DSetupOnlineCodec, Make<DSetupOnline>, "OnlineLEDs", true},
      {QOV50_230, G::DSetupOnlineCodec, Make<DSetupOnline>, "OnlineLEDs", false},
      {R710V2, G::DSetupOnlineCodec, Make<DSetupOnline>, "OnlineTimeCh", false},
      {R700V4, G::DSetupAlarmCodec, Make<DSetupAlarm>, "AlarmCursorColor", true},
      {R700V2, G::DSetupAlarmCodec, Make<DSetupAlarm>, "Backlight", true},
      {R300V1_10, G::DSetupAlarmCodec, Make<DSetupAlarm>, "Backlight", false},
      {R900V1, G::DSetupPrinterCodec, Make<DSetupPrinter>, "GrSize", false},
      {R900V1, G::DSetupPrinterCodec, Make<DSetupPrinter>, "ScreenDump", true},
      {R700V4, G::DSetupPrinterCodec, Make<DSetupPrinter>, "IOPrinterDisable", true},
      {QOV40, G::DSetupClockCodec, Make<DSetupClock>, "IODump", false},
      {QOV50_230, G::DSetupClockCodec, Make<DSetupClock>, "StartWDay", false},
      {R700V4, G::DSetupClockCodec, Make<DSetupClock>, "StartWDay", true},
      {R700V4, G::DSetupModemCodec, Make<DSetupModem>, "TimeOut", false},
      {R700V5, G::DSetupModemCodec, Make<DSetupModem>, "TimeOut", true},
      {R700V4, G::DPLCPortCodec, Make<DPLCPort>, "UseHJ71", false},
      {R700V4, G::DPLCPortCodec, Make<DPLCPort>, "Station", false},
      {R700V2, G::DSetupCardXQ128ECodec, Make<DSetupCardXQ128E>, "AllKeysOnExp", true},
      {R300V4, G::DSetupCardXQ128ECodec, Make<DSetupCardXQ128E>, "AllKeysOnExp", false},
  };
  for (const Offer& o : offers) {
    Use(o.model);
    std::unique_ptr<DBase> object = o.make();
    Property* p = FindObjectProperty(*object, o.key);
    ASSERT_NE(p, nullptr) << o.key;
    EXPECT_EQ(Model().GetCodec(o.getter)->IsPropertyActive(*p), o.offered) << GetModelClassName(o.model) << " " << o.key;
  }
}

struct DefaultCase {
  ModelId model;
  MakeFn make;
  const char* key;
  // Choices are compared by number and not by keyword, so one column serves both kinds: Separator
  // 59 is the character code of a semicolon, Card1Type a constant of DSetupExpansionPorts.
  int64_t value;
};

// Nothing is set between building a part and reading it, so the value read is the one construction
// gave it for the current model. ScreenSaveTime, for example, starts at 10 on R700V4 and at 0 on
// R700V5.
TEST_F(SetupPartCodecs, NewPartsTakeTheirModelsDefaults) {
  const DefaultCase defaults[] = {
      {QOV50_230, Make<DSetupAlarm>, "Symbol", 4},      {QOV50_230, Make<DSetupAlarm>, "ListLength", 32},
      {QOV90_110, Make<DSetupAlarm>, "Symbol", 2},      {R200V1, Make<DSetupAlarm>, "ListLength", 32},
      {R700V4, Make<DSetupAlarm>, "ListLength", 1},     {QOV10, Make<DSetupUI>, "Beep", 0},
      {QOV50_230, Make<DSetupUI>, "Luminance", 75},     {R700V4, Make<DSetupUI>, "BgColor", 1},
      {R700V4, Make<DSetupUI>, "WindowColor", 7},       {R700V4, Make<DSetupUI>, "KeyDelayTime", 500},
      {R700V4, Make<DSetupUI>, "ScreenSaveTime", 10},   {R700V5, Make<DSetupUI>, "ScreenSaveTime", 0},
      {R300V4, Make<DSetupUI>, "BgColor", 15},          {R300V4, Make<DSetupUI>, "ScreenSaveTime", 0},
      {R600V5, Make<DSetupUI>, "WindowColor", 7},       {R710V2, Make<DSetupOnline>, "OnlineTimeCh", 0},
      {R700V4, Make<DSetupOnline>, "OnlineTimeCh", 1},  {QOV90_110, Make<DSetupPrinter>, "GrSize", 2},
      {R900V1, Make<DSetupPrinter>, "GrOrientation", 2}, {R700V4, Make<DSetupPrinter>, "GrSize", 1},
      {R700V4, Make<DSetupPrinter>, "PrinterType", 2},  {R700V4, Make<DSetupClock>, "EndMonth", 10},
      {R700V4, Make<DSetupClock>, "StartOrderWDay", 4}, {R700V4, Make<DSetupModem>, "DialMode", 2},
      {R700V5, Make<DSetupModem>, "TimeOut", 30},       {R700V1, Make<DSetupDisk>, "Separator", 59},
      {R700V1_10, Make<DNetPort>, "Baudrate", 57600},      {QOV50_300, Make<DNetPort>, "Baudrate", 38400},
      {R700V4, Make<DJVPort>, "JVPort", 1},             {R700V4, Make<DSetupCardPBDP>, "IOAreaSize", 32},
      {R900VT, Make<DSetupExpansionPorts>, "Card1Type", DSetupExpansionPorts::k64E},
      {R700V4, Make<DSetupExpansionPorts>, "Card1Type", DSetupExpansionPorts::kNotUsed},
  };
  for (const DefaultCase& d : defaults) {
    Use(d.model);
    std::unique_ptr<DBase> object = d.make();
    EXPECT_EQ(Number(*object, d.key), d.value) << GetModelClassName(d.model) << " " << d.key;
  }
  Use(QOV50_230);
  DPortSel sel;
  EXPECT_EQ(sel.PrinterPort().GetValue(), portcode::kRS232);
  EXPECT_EQ(sel.PLCPort().GetValue(), portcode::kRS422);
  // The switch needs a second DPortSel, since defaults are taken at construction: the printer port
  // starts at RS232 on QOV50_230 and at none on R700V4.
  Use(R700V4);
  DPortSel later;
  EXPECT_EQ(later.PrinterPort().GetValue(), portcode::kNone);
}

// The context's driver supplies the line settings of a new port. The test copies the test driver's
// entry points, replaces the one that reports these settings, and expects both port types to show
// its values.
TEST_F(SetupPartCodecs, TheControllerPortTakesTheDriversLineSettings) {
  LdEntryPoints entries = test_driver::EntryPoints();
  // Answers through its pointer arguments. Parity travels as a letter, so 'E' here has to come out
  // as choice 3 of the Parity property below.
  entries.GetDefaultSerialCommPar = [](int32_t, int16_t* port, int32_t* baud, int16_t* dataBits, int16_t* stopBits,
                                       char* parity) -> int16_t {
    *port = 1;
    *baud = 19200;
    *dataBits = 7;
    *stopBits = 2;
    *parity = 'E';
    return 1;
  };
  // driver_ owns the new driver and the context is given a raw pointer. The assignment destroys
  // any driver held before, so SetDriver has to follow before anything uses the context again.
  driver_ = std::make_unique<DPLCDriver>(entries, "test_drv");
  context_.SetDriver(driver_.get());
  // Built after SetDriver, because the settings are taken at construction and nothing here sets
  // them later.
  DPLCPort plc;
  EXPECT_EQ(plc.Baudrate().Get(), 19200u);
  EXPECT_EQ(plc.Parity().GetValue(), 3);  // Even
  EXPECT_EQ(plc.DataBits().Get(), 7u);
  EXPECT_EQ(plc.StopBits().Get(), 2u);
  // The pass-through port takes the other connector and the same line.
  DPTNPort ptn;
  EXPECT_EQ(ptn.Port().GetValue(), plc.Port().GetValue() == 3 ? 2 : 3);
  EXPECT_EQ(ptn.Baudrate().Get(), 19200u);
  EXPECT_EQ(ptn.DataBits().Get(), 7u);
}

// Runs two model changes, each with the target as the current terminal and the source as the
// conversion terminal. From R700V1 to R200V1 a length of 5 becomes 32, and from R200V1 to R700V4
// it becomes 1; both results are the targets' values in the defaults table.
TEST_F(SetupPartCodecs, AModelThatDoesNotKeepTheAlarmListSizeGivesItsDefault) {
  auto previous = CreateModelOfClass(R700V1);
  context_.SetTerminal(previous.get());
  DSetupAlarm alarm;
  alarm.ListLength().Set(5);
  Use(R200V1);
  // Takes a raw pointer to a model owned by this test. It has to be set before RemoveUnsupported
  // and cleared before previous is destroyed, or a later conversion could reach a dead model.
  SetConversionTerminal(previous.get());
  EXPECT_TRUE(alarm.RemoveUnsupported(true));
  SetConversionTerminal(nullptr);
  EXPECT_EQ(alarm.ListLength().Get(), 32u);
  // Towards a terminal that keeps it, the size stays.
  auto r200 = CreateModelOfClass(R200V1);
  // Set again, because the first change left 32. As 5 is the default of neither model, the result
  // shows whether the length was kept or replaced.
  alarm.ListLength().Set(5);
  Use(R700V4);
  SetConversionTerminal(r200.get());
  alarm.RemoveUnsupported(true);
  SetConversionTerminal(nullptr);
  EXPECT_EQ(alarm.ListLength().Get(), 1u);  // alarms to kilobytes: the new default
}

// The object is built once and keeps length 10, so the differing sizes come from each model's
// codec: 10 * 2048 + 50 + 18 = 20548 on the starting model, 80 on QOV90_110 and 0 on QOV50_230.
TEST_F(SetupPartCodecs, AlarmSizesFollowTheListLength) {
  DSetupAlarm alarm;
  alarm.ListLength().Set(10);
  EXPECT_EQ(Model().GetDSetupAlarmCodec()->GetRecordSize(alarm), 10 * 2048 + 50 + 18);
  Use(QOV90_110);
  EXPECT_EQ(Model().GetDSetupAlarmCodec()->GetRecordSize(alarm), 80);
  Use(QOV50_230);
  EXPECT_EQ(Model().GetDSetupAlarmCodec()->GetRecordSize(alarm), 0);
}

// Covers two kinds of refusal: two functions that claim one port, which gives 1056 when the whole
// part is validated, and a port that one function may not take, which gives 1005 when asked about
// directly.
TEST_F(SetupPartCodecs, PortSelectionChecksAndClashes) {
  DSetup setup;
  DPortSel& sel = *setup.GetPortSel();
  RecordCodec& codec = *Model().GetDPortSelCodec();
  // ValidatePortForFunction is reached through DPortSelRules, a second interface of the same codec
  // object; the cast gives null if the codec does not implement it.
  auto* rules = dynamic_cast<DPortSelRules*>(&codec);
  ASSERT_NE(rules, nullptr);
  sel.PLCPort().SetValue(portcode::kRS422);
  sel.TranspModePort().SetValue(portcode::kRS422);
  std::string failing;
  EXPECT_EQ(Validate(codec, sel, &failing), 1056);
  // Clears the first clash, so that the next 1056 comes from the two TCP/IP connections.
  sel.PLCPort().SetValue(portcode::kNone);
  sel.TranspModePort().SetValue(portcode::kNone);
  setup.GetExpansionPorts()->Card1Type().SetValue(DSetupExpansionPorts::kEthernetTP);
  sel.TCPIPConn1Port().SetValue(portcode::kEthernetTP);
  sel.TCPIPConn2Port().SetValue(portcode::kEthernetTP);
  EXPECT_EQ(Validate(codec, sel, &failing), 1056);
  // Of the two connections on one port the second is blamed, just as Card2Type is in the 1056 rows
  // of the check table.
  EXPECT_EQ(failing, "TCPIPConn2Port");
  // A card port without a card that gives it.
  EXPECT_EQ(rules->ValidatePortForFunction(portfunction::kTCPIP1, portcode::kEthernetTP), 1005);
  EXPECT_EQ(rules->ValidatePortForFunction(portfunction::kPrinter, 0), 1005);
}

}  // namespace
