// The setup parts on their template: keys and walker order, initial values,
// the codec's defaults, choice tables, what an unused property keeps, value
// checks through the codec, the terminal-change rules and the listings.

#include <gtest/gtest.h>

#include <typeinfo>

#include "SetupFixtures.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/ContentsHooks.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "support/PrintToText.h"
#include "terminal/setup/SetupProject.h"
#include "support/RecordingFrame.h"

namespace setuptest {
namespace {

using Lines = std::vector<std::string>;

// The line of a printout that holds the text; empty when none does.
std::string LineWith(const std::string& text, const std::string& part) {
  size_t at = text.find(part);
  if (at == std::string::npos) return {};
  size_t start = text.rfind('\n', at);
  size_t end = text.find('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(SetupTest, EachPartExportsItsKeysInWalkerOrderWithItsInitialValues) {
  // Without defaults the values are those the classes start with.
  terminal.codec.defaults = nullptr;
  struct Case {
    const char* keyword;
    DBase* (*make)();
    Lines lines;
  };
  const Case cases[] = {
      {"SetupSystemSignals", []() -> DBase* { return new DSetupSystemSignals; },
       {"IODisplay=", "IODisplay_Name=", "IONewDisplay=", "IONewDisplay_Name=", "IOPrinter=", "IOPrinter_Name=",
        "IOBeep=", "IOBeep_Name=", "IOVFLum=", "IOVFLum_Name=", "IONoProtCtrl=", "IONoProtCtrl_Name=", "IOReverse=",
        "IOReverse_Name=", "IOBacklight=", "IOBacklight_Name=", "IOCursorCtrl=", "IOCursorCtrl_Name=",
        "IORecipeCtrl=", "IORecipeCtrl_Name=", "IOCurrentRecipe=", "IOCurrentRecipe_Name=", "IOLibraryIndex=",
        "IOLibraryIndex_Name=", "Commands="}},
      {"SetupIndex", []() -> DBase* { return new DSetupIndex; },
       {"IO_0=", "IO_Name_0=", "IO_1=", "IO_Name_1=", "IO_2=", "IO_Name_2=", "IO_3=", "IO_Name_3=", "IO_4=",
        "IO_Name_4=", "IO_5=", "IO_Name_5=", "IO_6=", "IO_Name_6=", "IO_7=", "IO_Name_7="}},
      {"SetupClock", []() -> DBase* { return new DSetupClock; },
       {"UseTermClock=FALSE", "DumpToDevice=FALSE", "IODump=", "IODump_Name=", "Interval=0", "DateFormat=",
        "TimeFormat=", "StartWDay=Sunday", "StartOrderWDay=First", "StartMonth=", "StartHour=0", "StartAdjust=0",
        "EndWDay=Sunday", "EndOrderWDay=First", "EndMonth=", "EndHour=0", "EndAdjust=0"}},
      {"SetupCountry", []() -> DBase* { return new DSetupCountry; }, {"Language=Swedish", "CharacterSet=Swedish"}},
      {"SetupUI", []() -> DBase* { return new DSetupUI; },
       {"Beep=FALSE", "Repeat=FALSE", "Luminance=0", "Speed=0", "Reverse=FALSE", "ScreenSaveTime=0", "BgColor=0",
        "FgColor=0", "WindowColor=0", "KeyDelayTime=0", "TrendStorage=StoreChanged"}},
      {"SetupOnline", []() -> DBase* { return new DSetupOnline; },
       {"OnlineTimeCh=FALSE", "OnlineFKeys=FALSE", "OnlineObjects=FALSE", "OnlineLEDs=FALSE"}},
      {"SetupNoProt", []() -> DBase* { return new DSetupNoProt; },
       {"NoProtCtrl=", "NoProtCtrl_Name=", "NoProtOn=", "NoProtOn_Name="}},
      {"SetupAlarm", []() -> DBase* { return new DSetupAlarm; },
       {"IOActive=", "IOActive_Name=", "IOUnAck=", "IOUnAck_Name=", "Symbol=None", "ListLength=0", "IOListClear=",
        "IOListClear_Name=", "ListClearReset=FALSE", "Backlight=On", "AlarmCursorColor=0"}},
      {"SetupDataBuffert", []() -> DBase* { return new DSetupDataBuffert; },
       {"IOControl=", "IOControl_Name=", "Size=0", "IORead=", "IORead_Name="}},
      // Choices still at 0 name no choice and write their number, so that
      // they come back as they were.
      {"SetupPrinter", []() -> DBase* { return new DSetupPrinter; },
       {"Handshake=RTS/CTS", "NewLine=CR/LF", "PageLength=0", "GrSize=Single", "GrOrientation=LandScape",
        "TextOrientation=Portrait", "PrinterType=0", "PrinterPort=0", "PaperType=0", "ScreenDump=0",
        "IOPrinterDisable=", "IOPrinterDisable_Name="}},
      {"SetupModem", []() -> DBase* { return new DSetupModem; },
       {"ControlBlockReg=", "ControlBlockReg_Name=", "Init=", "DialMode=0", "TimeOut=0", "PhoneNo_0=", "PhoneNo_1=", "PhoneNo_2=",
        "PhoneNo_3=", "PhoneNo_4=", "PhoneNo_5=", "PhoneNo_6=", "PhoneNo_7=", "PhoneNo_8=", "PhoneNo_9="}},
      {"SetupDisk", []() -> DBase* { return new DSetupDisk; }, {"Size=0", "Extension=", "Separator=0"}},
      {"SetupCardPBDP", []() -> DBase* { return new DSetupCardPBDP; }, {"IOAreaSize=0", "EightBitDevsPerByte=FALSE"}},
      {"SetupCardXQB128E", []() -> DBase* { return new DSetupCardXQ128E; },
       {"StartIO=", "StartIO_Name=", "NumberOfKeys=0", "AllKeysOnExp=FALSE"}},
      {"SetupCardXQB64E", []() -> DBase* { return new DSetupCardXQ64E; },
       {"StartIO=", "StartIO_Name=", "StartIOLed=", "StartIOLed_Name="}},
      {"SetupCardMemory", []() -> DBase* { return new DSetupCardMemory; }, {"Use=0", "Manufacturer=0", "Size=0"}},
      {"SetupExpansionPorts", []() -> DBase* { return new DSetupExpansionPorts; },
       {"Card1Type=Not used", "Card2Type=Not used"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DBase> part(c.make());
    EXPECT_EQ(ExportedLines(*part), c.lines) << c.keyword;
    // The type id names the part's section and a fresh part of its class.
    EXPECT_STREQ(part->GetKeyword(), c.keyword);
    const DBase& original = *part;
    std::unique_ptr<DBase> same(part->CreateSameType());
    ASSERT_NE(same, nullptr) << c.keyword;
    const DBase& sameType = *same;
    EXPECT_EQ(typeid(sameType), typeid(original)) << c.keyword;
    std::unique_ptr<DBase> made(TypeTableFindFactory(part->GetTypeId()));
    ASSERT_NE(made, nullptr) << c.keyword;
    const DBase& madeType = *made;
    EXPECT_EQ(typeid(madeType), typeid(original)) << c.keyword;
  }
}

TEST_F(SetupTest, NewPartsAndResetTakeTheCodecsDefaults) {
  DSetupClock clock;
  EXPECT_EQ(ExportedLines(clock),
            (Lines{"UseTermClock=FALSE", "DumpToDevice=FALSE", "IODump=", "IODump_Name=", "Interval=60",
                   "DateFormat=YY-MM-DD", "TimeFormat=HH:MM:SS", "StartWDay=Sunday", "StartOrderWDay=Last",
                   "StartMonth=March", "StartHour=2", "StartAdjust=1", "EndWDay=Sunday", "EndOrderWDay=Last",
                   "EndMonth=October", "EndHour=3", "EndAdjust=-1"}));

  // The separator is a character code, written as a number.
  DSetupDisk disk;
  EXPECT_EQ(ExportedLines(disk), (Lines{"Size=128", "Extension=SKV", "Separator=59"}));

  DSetupPrinter printer;
  EXPECT_EQ(printer.PageLength().Get(), 60u);
  EXPECT_EQ(printer.NewLine().ToString(), "CR/LF");
  EXPECT_EQ(printer.Handshake().ToString(), "XON/XOFF");
  printer.PageLength().Set(72);
  printer.Reset();
  EXPECT_EQ(printer.PageLength().Get(), 60u);

  // The codec sets neither the key delay nor the trend storage: a reset
  // keeps them.
  DSetupUI ui;
  ui.KeyDelayTime().Set(250);
  ui.TrendStorage().SetValue(2);
  ui.Luminance().Set(25);
  ui.Reset();
  EXPECT_EQ(ui.Luminance().Get(), 75u);
  EXPECT_EQ(ui.KeyDelayTime().Get(), 250u);
  EXPECT_EQ(ui.TrendStorage().GetValue(), 2);

  // A reset keeps a part with the object that holds it.
  DSetupExpansionPorts holder;
  EXPECT_EQ(holder.PBDP(1).GetOwner(), &holder);
  holder.PBDP(1).Reset();
  EXPECT_EQ(holder.PBDP(1).GetOwner(), &holder);
}

TEST_F(SetupTest, ChoiceTablesReadNamesAndShowTheirTexts) {
  DSetupCountry country;
  ImportInto(country, "[SetupCountry]\nLanguage=AmericanEnglish\nCharacterSet=NorwegianDanish\n");
  EXPECT_EQ(country.Language().GetValue(), 5);
  EXPECT_EQ(country.Language().ToString(), "American English");
  EXPECT_EQ(country.CharacterSet().GetValue(), 6);
  EXPECT_EQ(country.CharacterSet().ToString(), "Norwegian/Danish");

  // The file name of the third printer type differs from its text.
  DSetupPrinter printer;
  ImportInto(printer, "[SetupPrinter]\nPrinterType=HP PLC 5\nNewLine=None\n");
  EXPECT_EQ(printer.PrinterType().GetValue(), 3);
  EXPECT_EQ(printer.PrinterType().ToString(), "HP PCL 5");
  EXPECT_EQ(printer.NewLine().GetValue(), 3);
  // "CR/LF" is 0: a choice, only -1 is none.
  EXPECT_EQ(printer.NewLine().GetInvalidValue(), -1);
  printer.NewLine().SetValue(0);
  EXPECT_EQ(ExportedLines(printer)[1], "NewLine=CR/LF");

  DSetupUI ui;
  EXPECT_STREQ(ui.Luminance().GetChoiceText(3), "75");
  EXPECT_STREQ(ui.Luminance().GetChoiceText(5), "??");
  EXPECT_EQ(ui.Luminance().GetChoiceCount(), 5);

  // An array line sets its element only.
  DSetupModem modem;
  modem.PhoneNo(0).Set("111");
  ImportInto(modem, "[SetupModem]\nPhoneNo_3=555-0199\n");
  EXPECT_EQ(modem.PhoneNo(3).Get(), "555-0199");
  EXPECT_EQ(modem.PhoneNo(0).Get(), "111");
  EXPECT_EQ(modem.PhoneNo(4).Get(), "");
}

TEST_F(SetupTest, AnUnusedPropertyKeepsItsValueInArchiveAndCopyButNotInTheTextFile) {
  DSetupClock clock;
  clock.DateFormat().Set("DD.MM.YY");
  clock.StartMonth().SetValue(4);
  // A terminal that uses none of the clock's properties.
  terminal.codec.useNone = true;
  EXPECT_EQ(ExportedLines(clock), Lines{});

  std::unique_ptr<DSetupClock> archived = ArchiveCopy(clock);
  ASSERT_NE(archived, nullptr);
  EXPECT_EQ(archived->DateFormat().Get(), "DD.MM.YY");
  EXPECT_EQ(archived->StartMonth().GetValue(), 4);

  DSetupClock copy;
  copy.CopyFrom(clock);
  EXPECT_EQ(copy.DateFormat().Get(), "DD.MM.YY");

  DSetupClock imported;
  ImportInto(imported, ExportText(clock));
  EXPECT_EQ(imported.DateFormat().Get(), "YY-MM-DD");
  // Inactive properties count as equal.
  EXPECT_TRUE(imported.Compare(clock));
  terminal.codec.useNone = false;
  EXPECT_FALSE(imported.Compare(clock));

  // The daylight rule alone unused: the text holds none of its ten keys.
  for (const char* key : {"StartWDay", "StartOrderWDay", "StartMonth", "StartHour", "StartAdjust", "EndWDay",
                          "EndOrderWDay", "EndMonth", "EndHour", "EndAdjust"})
    terminal.codec.unused.insert(key);
  EXPECT_EQ(ExportedLines(clock).size(), 7u);
}

TEST_F(SetupTest, ValuesAndWholePartsAreCheckedByTheCodec) {
  // A register signal takes only the two 16-bit data types, whatever else
  // the driver and the terminal take.
  DSetupSystemSignals signals;
  signals.IODisplay().FromString("D10");
  signals.IOPrinter().FromString("D10");
  EXPECT_TRUE(signals.IODisplay().SupportsDatatype(2));
  EXPECT_FALSE(signals.IODisplay().SupportsDatatype(8));
  EXPECT_TRUE(signals.IOPrinter().SupportsDatatype(8));
  EXPECT_TRUE(signals.IODisplay().IsRestrictedDatatype());

  // "Commands" is as long as the codec allows.
  EXPECT_EQ(signals.Commands().GetMaxLength(), 40u);
  terminal.codec.maxCommands = 12;
  EXPECT_EQ(signals.Commands().GetMaxLength(), 12u);

  // A 41-character telephone number: 1013 on that element.
  terminal.codec.checks["PhoneNo"] = [](const Property& p) { return p.ToString().size() > 40 ? 1013 : 0; };
  DSetupModem modem;
  modem.PhoneNo(4).Set(std::string(41, '5'));
  Property* failing = nullptr;
  EXPECT_FALSE(modem.ValidateSelf(&failing));
  EXPECT_EQ(failing, &modem.PhoneNo(4));
  EXPECT_EQ(LastErrorCode(), 1013);
  EXPECT_FALSE(modem.PhoneNo(4).IsValidText(std::string(41, '5')));
  EXPECT_TRUE(modem.PhoneNo(4).IsValidText(std::string(40, '5')));

  // A disk codec that limits the size.
  terminal.codec.checks["Size"] = [](const Property& p) {
    uint32_t v = static_cast<const UIntProperty&>(p).Get();
    return v < 128 ? 1003 : v > 2048 ? 1004 : 0;
  };
  DSetupDisk disk;
  struct SizeCase {
    uint32_t size;
    bool valid;
    int code;
  };
  for (SizeCase c : {SizeCase{127, false, 1003}, {128, true, 0}, {2048, true, 0}, {2049, false, 1004}}) {
    disk.Size().Set(c.size);
    failing = nullptr;
    EXPECT_EQ(disk.ValidateSelf(&failing), c.valid) << c.size;
    if (!c.valid) {
      EXPECT_EQ(LastErrorCode(), c.code) << c.size;
      EXPECT_EQ(failing, &disk.Size());
    }
    EXPECT_EQ(disk.Size().IsValidValue(c.size), c.valid) << c.size;
  }

  terminal.codec.checks["PageLength"] = [](const Property& p) {
    return static_cast<const UIntProperty&>(p).Get() >= 1000 ? 1004 : 0;
  };
  DSetupPrinter printer;
  printer.PageLength().Set(1000);
  EXPECT_FALSE(printer.ValidateSelf());
  EXPECT_EQ(LastErrorCode(), 1004);

  // A terminal without the codec: the part is not there and not valid.
  terminal.Drop(CodecGetter::DSetupDiskCodec);
  EXPECT_FALSE(disk.IsSupported());
  EXPECT_FALSE(disk.ValidateSelf());
  // The disk's codec is reached by name, not by its type id.
  EXPECT_EQ(terminal.GetCodecForType(DSetupDisk::kTypeId), nullptr);
  terminal.Use(CodecGetter::DSetupDiskCodec);
  EXPECT_TRUE(disk.IsSupported());

  // The failing part goes to the error list in report-all mode.
  SetErrorReporting(true, true);
  disk.Size().Set(5);
  EXPECT_FALSE(disk.ValidateSelf());
  SetErrorReporting(false, true);
}

TEST_F(SetupTest, TheTerminalClockIsUsedWhenTheControllerCannotGiveItsClock) {
  DSetupClock clock;
  clock.UseTermClock().Set(false);
  EXPECT_TRUE(clock.UseTermClock().ApplyDriverRule());
  EXPECT_FALSE(clock.UseTermClock().Get());
  Answers().clockFunction = false;
  EXPECT_TRUE(clock.UseTermClock().ApplyDriverRule());
  EXPECT_TRUE(clock.UseTermClock().Get());
}

TEST_F(SetupTest, PartsTravelAndTakeTheirSizeThroughTheirOwnCodec) {
  // The disk has no codec by type id: records and size still go through its
  // codec by name.
  terminal.codec.recordSize = 24;
  DSetupDisk disk;
  RecordingFrame frame;
  EXPECT_TRUE(disk.SendRecord(frame));
  EXPECT_TRUE(disk.ReceiveRecord(frame));
  EXPECT_EQ(terminal.codec.written, (std::vector<DBase*>{&disk}));
  EXPECT_EQ(terminal.codec.read, (std::vector<DBase*>{&disk}));
  EXPECT_EQ(disk.RecomputeSize(), 24);
  terminal.Drop(CodecGetter::DSetupDiskCodec);
  EXPECT_EQ(disk.RecomputeSize(), 0);
}


// A graphic object as the terminal change of the terminal options sees the
// analog VU meter: its background and foreground colours by their role tags.
class FakeVUMeter : public DataLevel<FakeVUMeter, DBase> {
 public:
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
    static constexpr WalkerRow rows[] = {Prop<FakeVUMeter, &FakeVUMeter::bg>(), Prop<FakeVUMeter, &FakeVUMeter::fg>()};
    return WalkRows(rows, object, index, entry);
  }
  int GetTypeId() const override { return 29; }
  static inline const PropertyDesc kBg{.key = "BgColor", .keywordKind = kKindBgColor};
  static inline const PropertyDesc kFg{.key = "FgColor", .keywordKind = kKindFgColor};
  ColorProperty bg{kBg, 7};
  ColorProperty fg{kFg, 4};
};

class SetupTerminalChangeTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    old.UseEverySetupCodec();
    old.codec.defaults = [this](DBase& o) { ApplyPartDefaults(o, old.codec); };
  }
  void TearDown() override {
    TypeTableRegisterFactory(29, nullptr);
    SetupTest::TearDown();
  }
  // Runs the terminal-change pass of the object from the old terminal to the
  // current one.
  bool Change(DBase& object, bool remove = true) {
    SetConversionTerminal(&old);
    bool result = object.RemoveUnsupported(remove);
    SetConversionTerminal(nullptr);
    return result;
  }
  FakeSetupTerminal old;
};

TEST_F(SetupTerminalChangeTest, ToAColourTerminalTheDefaultObjectColoursAreTheVUMetersOnes) {
  SetupProject& p = MakeProject();
  DSetupUI& ui = *p.setup->GetUI();
  terminal.Use(CodecGetter::DGrAnaVUCodec);
  SetDefaultColorQueries(
      [](const DBase& o, Property& r) { return r.AssignFrom(static_cast<const FakeVUMeter&>(o).bg) != nullptr; },
      [](const DBase& o, Property& r) { return r.AssignFrom(static_cast<const FakeVUMeter&>(o).fg) != nullptr; });

  // Until the VU meter class exists the step finds no object.
  old.SetColors(2);
  Change(ui);
  EXPECT_EQ(p.defaultBg.Get(), 99u);

  TypeTableRegisterFactory(29, [] { return static_cast<DBase*>(new FakeVUMeter); });
  old.SetColors(16);
  Change(ui);
  EXPECT_EQ(p.defaultBg.Get(), 99u) << "between two colour terminals";
  old.SetColors(2);
  Change(ui);
  EXPECT_EQ(p.defaultBg.Get(), 7u);
  EXPECT_EQ(p.defaultFg.Get(), 4u);

  // A meter the new terminal does not have gives nothing.
  p.defaultBg.Set(99);
  terminal.Drop(CodecGetter::DGrAnaVUCodec);
  Change(ui);
  EXPECT_EQ(p.defaultBg.Get(), 99u);
  SetDefaultColorQueries(nullptr, nullptr);
}

TEST_F(SetupTerminalChangeTest, TheAnalogVUMeterGivesItsBackgroundAndScaleColours) {
  RegisterModelBlocksTypes();
  InstallContentsHooks();
  SetupProject& p = MakeProject();
  terminal.Use(CodecGetter::DGrAnaVUCodec);
  terminal.codec.defaults = [this](DBase& o) {
    if (auto* meter = dynamic_cast<DGrAnaVU*>(&o)) {
      meter->m_BgColor.Set(5);
      meter->m_ScaleColor.Set(6);
    } else {
      ApplyPartDefaults(o, terminal.codec);
    }
  };
  old.SetColors(2);
  Change(*p.setup->GetUI());
  EXPECT_EQ(p.defaultBg.Get(), 5u);
  EXPECT_EQ(p.defaultFg.Get(), 6u);
  SetDefaultColorQueries(nullptr, nullptr);
}

TEST_F(SetupTerminalChangeTest, FromCountingAlarmsToCountingKilobytesTheListSizeTakesTheNewDefault) {
  terminal.codec.kilobytes = true;
  DSetupAlarm alarm;
  alarm.ListLength().Set(500);
  EXPECT_TRUE(Change(alarm, false));
  EXPECT_EQ(alarm.ListLength().Get(), 500u);
  EXPECT_TRUE(Change(alarm));
  EXPECT_EQ(alarm.ListLength().Get(), 64u);

  // The other way the ordinary fix-up decides.
  terminal.codec.kilobytes = false;
  old.codec.kilobytes = true;
  alarm.ListLength().Set(500);
  EXPECT_FALSE(Change(alarm));
  EXPECT_EQ(alarm.ListLength().Get(), 500u);
  // A previous terminal without alarms is no change of counting.
  terminal.codec.kilobytes = true;
  old.Drop(CodecGetter::DSetupAlarmCodec);
  EXPECT_FALSE(Change(alarm));
}

TEST_F(SetupTerminalChangeTest, ANoProtocolSetupKeepsItsClassAndLosesWhatTheNewTerminalDoesNotUse) {
  DSetupNoProt noProt;
  noProt.NoProtCtrl().FromString("D10");
  noProt.NoProtOn().FromString("D11");
  terminal.codec.unused.insert("NoProtOn");
  EXPECT_FALSE(Change(noProt));
  EXPECT_EQ(noProt.NoProtCtrl().GetAddress(), "D10");
  EXPECT_EQ(noProt.NoProtOn().GetAddress(), "");
  std::unique_ptr<DBase> fresh(noProt.CreateSameType());
  EXPECT_NE(dynamic_cast<DSetupNoProt*>(fresh.get()), nullptr);
}

TEST_F(SetupTest, ListingsPrintTheirLinesAndLeaveOutWhatIsNeverListed) {
  DSetupSystemSignals signals;
  signals.IODisplay().FromString("D10");
  signals.IONoProtCtrl().FromString("D77");
  signals.Commands().Set("RESET");
  DSetupAlarm alarm;
  alarm.IOActive().FromString("M5");
  alarm.IOListClear().FromString("M66");
  alarm.ListClearReset().Set(true);
  DSetupClock clock;
  clock.UseTermClock().Set(true);
  DSetupIndex index;
  index.Entry(2).FromString("D30");
  terminal.codec.usedIndexEntries = 4;
  index.Entry(6).FromString("D31");
  DSetupCardPBDP pbdp;
  pbdp.EightBitDevsPerByte().Set(true);

  PrintOptions options;
  auto print = [&](DBase& part, const char* name) { return testprint::PrintObjectToText(part, options, name); };
  std::string text = print(signals, "system_signals");
  EXPECT_NE(text.find("SYSTEM SIGNALS"), std::string::npos) << text;
  EXPECT_NE(text.find("D10"), std::string::npos);
  EXPECT_NE(text.find("RESET"), std::string::npos);
  EXPECT_EQ(text.find("D77"), std::string::npos);

  text = print(alarm, "alarm");
  EXPECT_NE(text.find("ALARM SETTINGS"), std::string::npos) << text;
  EXPECT_NE(text.find("M5"), std::string::npos);
  EXPECT_EQ(text.find("M66"), std::string::npos);
  EXPECT_EQ(text.find("ListClearReset"), std::string::npos);

  // True means the terminal's own clock.
  text = print(clock, "clock");
  EXPECT_NE(LineWith(text, "Clock used").find("Terminal"), std::string::npos) << text;
  clock.UseTermClock().Set(false);
  EXPECT_NE(LineWith(print(clock, "clock_controller"), "Clock used").find("Controller"), std::string::npos);
  // The daylight rule is listed only where the terminal uses it.
  EXPECT_NE(text.find("Daylight savings"), std::string::npos);
  terminal.codec.unused.insert("StartWDay");
  EXPECT_EQ(print(clock, "clock_no_dst").find("Daylight savings"), std::string::npos);

  text = print(index, "index");
  EXPECT_NE(text.find("Index register 3"), std::string::npos) << text;
  EXPECT_EQ(text.find("Index register 7"), std::string::npos);

  text = print(pbdp, "pbdp");
  EXPECT_NE(LineWith(text, "Nbr of Bit-devices per byte").find("8"), std::string::npos) << text;

  // Printer and modem list every active property by its key.
  DSetupModem modem;
  modem.Init().Set("ATZ");
  text = print(modem, "modem");
  EXPECT_NE(text.find("Setup of modem"), std::string::npos) << text;
  EXPECT_NE(text.find("ATZ"), std::string::npos);
  EXPECT_NE(text.find("DialMode"), std::string::npos);
}

}  // namespace
}  // namespace setuptest
