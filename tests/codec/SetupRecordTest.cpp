// The terminal setup record of every generation on the recording frame: the
// fields the Parts' tables fix, the controller code, round trips, damaged
// records, the refusal of a setup too long for one record, and the R-series
// size.

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "codec/framework/FieldHelpers.h"
#include "support/DamagedFile.h"
#include "terminal/setup/DCommPort.h"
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
using enum ModelId;
using M = DSetup::Member;

// Drives the setup record codec of one terminal model at a time: a DSetup is written to a
// RecordingFrame, the resulting fields are checked by position, and edited bodies are read back
// into a fresh setup. Use(model) decides which codec Codec() returns, so it has to come before the
// write or read it is meant for; tests without it run on the fixture's own model. Written and
// Fields give the outgoing record, Join turns fields back into a body, and Receive reads that
// body. The fixture's selection_ is shared state: its current driver feeds the controller code,
// and replaced collects the drivers that a received code put in its place.
class SetupRecord : public SetupCodecTest {
 protected:
  // Looked up afresh on each call, so the result follows the last Use. A reference kept across a
  // Use would still name the codec of the earlier model.
  RecordCodec& Codec() { return *Model().GetDSetupCodec(); }

  // The setup's record as it goes out (the first one sent).
  RecordingFrame::Record Written(DSetup& setup) {
    RecordingFrame frame;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't stand
    // in a function that returns one. The empty check two lines down therefore has to be repeated
    // in the return, or front() would run on an empty list.
    EXPECT_TRUE(Codec().Write(frame, setup));
    EXPECT_FALSE(frame.GetRecords().empty());
    return frame.GetRecords().empty() ? RecordingFrame::Record{} : frame.GetRecords().front();
  }
  std::vector<std::string> Fields(DSetup& setup) { return Written(setup).Fields(); }

  // Reads a record body into the setup (the port selection converted back,
  // as after a whole receive).
  bool Receive(DSetup& setup, int32_t kind, const std::string& body) {
    RecordingFrame frame;
    frame.LoadRecord(kind, body);
    const bool ok = Codec().Read(frame, setup);
    // Runs after a failed read as well, since a record that stops halfway may already have left
    // resource codes behind. The result is taken beforehand, so the conversion has no influence on
    // it.
    if (setup.GetPortSel()->HoldsResourceCodes()) setup.GetPortSel()->ConvertFromResourceCodes();
    return ok;
  }

  static std::string Join(const std::vector<std::string>& fields, size_t count) {
    std::string body;
    // A line feed ends each field, the last one included, so {"a", "b", "c"} with count 2 gives
    // "a\nb\n". Count 0 gives an empty body and a count beyond the fields stops at their end,
    // which lets tests cut a record at any field.
    for (size_t i = 0; i < count && i < fields.size(); ++i) body += fields[i] + "\n";
    return body;
  }

  // Values that differ from every model's defaults, for the members that
  // exist; the record carries what its generation carries.
  static void Change(DSetup& s) {
    // One property to change. A non-null text is used and the number ignored; with a null text the
    // number counts, and 0 is then a real value, as for OnlineTimeCh or Beep. The index picks an
    // element of an indexed property such as IO; -1 stands for properties without one.
    struct Change {
      int member;
      const char* key;
      int64_t number;
      const char* text;
      int index = -1;
    };
    const Change changes[] = {
        {M::kCountry, "Language", 2, nullptr},        {M::kCountry, "CharacterSet", 2, nullptr},
        {M::kClock, "DateFormat", 0, "DD.MM.YY"},      {M::kClock, "TimeFormat", 0, "HH.MM"},
        {M::kClock, "Interval", 30, nullptr},          {M::kClock, "IODump", 0, "D20"},
        {M::kClock, "DumpToDevice", 1, nullptr},       {M::kClock, "StartWDay", 1, nullptr},
        {M::kClock, "StartAdjust", 0, "2"},            {M::kClock, "EndHour", 4, nullptr},
        {M::kSystemSignals, "IODisplay", 0, "D1"},     {M::kSystemSignals, "IOPrinter", 0, "M2"},
        {M::kSystemSignals, "IONewDisplay", 0, "D3"},  {M::kSystemSignals, "IOBeep", 0, "D4"},
        {M::kSystemSignals, "IOBacklight", 0, "M5"},   {M::kSystemSignals, "IONoProtCtrl", 0, "D6"},
        {M::kSystemSignals, "IOCursorCtrl", 0, "D7"},  {M::kSystemSignals, "IORecipeCtrl", 0, "D8"},
        {M::kSystemSignals, "IOCurrentRecipe", 0, "D9"}, {M::kSystemSignals, "IOLibraryIndex", 0, "D10"},
        {M::kSystemSignals, "IOReverse", 0, "M11"},    {M::kSystemSignals, "IOVFLum", 0, "D12"},
        {M::kSystemSignals, "Commands", 0, "AB C"},    {M::kIndex, "IO", 0, "D11", 0},
        {M::kIndex, "IO", 0, "D12", 2},                {M::kIndex, "IO", 0, "D13", 7},
        {M::kOnline, "OnlineTimeCh", 0, nullptr},      {M::kOnline, "OnlineLEDs", 1, nullptr},
        {M::kUI, "Beep", 0, nullptr},                  {M::kUI, "Repeat", 0, nullptr},
        {M::kUI, "Luminance", 50, nullptr},            {M::kUI, "Speed", 30, nullptr},
        {M::kUI, "Reverse", 1, nullptr},               {M::kUI, "ScreenSaveTime", 5, nullptr},
        {M::kUI, "KeyDelayTime", 300, nullptr},        {M::kUI, "BgColor", 2, nullptr},
        {M::kUI, "TrendStorage", 2, nullptr},          {M::kAlarm, "IOActive", 0, "M20"},
        {M::kAlarm, "IOUnAck", 0, "M21"},              {M::kAlarm, "Symbol", 3, nullptr},
        {M::kAlarm, "ListLength", 7, nullptr},         {M::kAlarm, "IOListClear", 0, "M22"},
        {M::kAlarm, "ListClearReset", 1, nullptr},     {M::kAlarm, "Backlight", 2, nullptr},
        {M::kAlarm, "AlarmCursorColor", 5, nullptr},   {M::kPLCPort, "Baudrate", 19200, nullptr},
        {M::kPLCPort, "Parity", 2, nullptr},           {M::kPLCPort, "StopBits", 2, nullptr},
        {M::kPLCPort, "DataBits", 7, nullptr},         {M::kPLCPort, "Station", 3, nullptr},
        {M::kPLCPort, "Port", 2, nullptr},             {M::kPLCPort, "ThisNode", 4, nullptr},
        {M::kPTNPort, "Baudrate", 4800, nullptr},      {M::kPTNPort, "Parity", 3, nullptr},
        {M::kPTNPort, "Port", 3, nullptr},             {M::kPTNPort, "Station", 6, nullptr},
        {M::kNetPort, "Baudrate", 19200, nullptr},     {M::kNetPort, "Station", 3, nullptr},
        {M::kNetPort, "Port", 3, nullptr},             {M::kPrinter, "NewLine", 1, nullptr},
        {M::kPrinter, "PageLength", 70, nullptr},      {M::kPrinter, "Handshake", 2, nullptr},
        {M::kPrinter, "GrSize", 4, nullptr},           {M::kPrinter, "GrOrientation", 2, nullptr},
        {M::kPrinter, "PaperType", 3, nullptr},        {M::kPrinter, "ScreenDump", 2, nullptr},
        {M::kPrinter, "TextOrientation", 2, nullptr},  {M::kPrinter, "PrinterType", 3, nullptr},
        {M::kPrinter, "PrinterPort", 2, nullptr},      {M::kPrinter, "IOPrinterDisable", 0, "M30"},
        {M::kDisk, "Size", 256, nullptr},              {M::kDisk, "Extension", 0, "CSV"},
        {M::kDisk, "Separator", 44, nullptr},          {M::kNoProt, "NoProtCtrl", 0, "D40"},
        {M::kNoProt, "NoProtOn", 0, "M41"},            {M::kRS232, "Baudrate", 38400, nullptr},
        {M::kRS422, "Parity", 2, nullptr},             {M::kExpansionPorts, "Card1Type", 2, nullptr},
    };
    for (const Change& c : changes) {
      Property* p = FindObjectProperty(*s.GetMember(c.member), c.key, c.index);
      // A key that isn't found ends Change here, with the later values left at their defaults. The
      // fatal failure returns from this function alone, so the calling test carries on with a
      // partly changed setup.
      ASSERT_NE(p, nullptr) << c.key;
      if (c.text)
        p->SetAndGetText(c.text);
      else
        SetPropertyNumber(*p, c.number);
    }
    s.GetExpansionPorts()->PBDP(1).IOAreaSize().Set(64);
    s.GetExpansionPorts()->XQ128E().StartIO().FromString("M50");
    s.GetExpansionPorts()->XQ128E().NumberOfKeys().Set(16);
    s.GetExpansionPorts()->Memory().Size().SetValue(2);
    s.GetPortSel()->HMIToolsPort().SetValue(portcode::kRS422);
  }
};

TEST_F(SetupRecord, QOV50_230WritesFiveDigitsAndSendsTheRecordTwice) {
  Use(QOV50_230);
  DSetup setup;
  // Six digits, one more than the field holds, so that the shortening shows in the record.
  setup.GetPLCPort()->Baudrate().Set(115200);
  RecordingFrame frame;
  ASSERT_TRUE(Codec().Write(frame, setup));
  ASSERT_EQ(frame.GetRecords().size(), 2u);
  EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::SU);
  EXPECT_EQ(frame.GetRecords()[1].body, frame.GetRecords()[0].body);
  // The last five digits remain: 115200 goes out as 15200, not as 11520. R700V1 shortens the same
  // rate in another way, to 115.
  EXPECT_EQ(frame.GetRecords()[0].Fields()[25], "15200");
  // A failed second send still gives success; a failed first one does not.
  RecordingFrame second;
  // The Ack answers the first copy and the Nak after it the second. With no retries allowed, one
  // Nak is enough to fail a copy, so the write has one good and one failed send and still reports
  // success.
  second.ScriptAnswers({RecordingFrame::Answer::Ack, RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak,
                        RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak});
  second.SetMaxRetries(0);
  EXPECT_TRUE(Codec().Write(second, setup));
  RecordingFrame refused;
  refused.SetMaxRetries(0);
  // Here the Nak meets the first copy, whose failure decides the result and leaves the frame in
  // the error state.
  refused.ScriptAnswers({RecordingFrame::Answer::Nak});
  EXPECT_FALSE(Codec().Write(refused, setup));
  EXPECT_EQ(refused.GetStatus(), TransferStatus::Error);
}

TEST_F(SetupRecord, QOV10PlaceholdersAreWrittenAndLeftAloneOnUpload) {
  Use(QOV10);
  DSetup written;
  const std::vector<std::string> f = Fields(written);
  EXPECT_EQ(f[1], "");
  for (int i = 6; i <= 9; ++i) EXPECT_EQ(f[static_cast<size_t>(i)], "0") << i;
  DSetup kept;
  // These three values differ from what the placeholder fields carry, so a reader that stored a
  // placeholder would show: M5 would turn into M9, 1234 into 4800, and the 2 stop bits into 0.
  kept.GetSystemSignals()->IOPrinter().FromString("M5");
  kept.GetPTNPort()->Baudrate().Set(1234);
  kept.GetPTNPort()->StopBits().Set(2);
  std::vector<std::string> changed = f;
  changed[1] = "M9";
  changed[6] = "4800";
  ASSERT_TRUE(Receive(kept, RecordKind::SU, Join(changed, changed.size())));
  EXPECT_EQ(kept.GetSystemSignals()->IOPrinter().GetText(), "M5");
  EXPECT_EQ(kept.GetPTNPort()->Baudrate().Get(), 1234u);
  EXPECT_EQ(kept.GetPTNPort()->StopBits().Get(), 2u);
}

TEST_F(SetupRecord, TheClockSourceIsAnExactP) {
  Use(QOV50_230);
  DSetup setup;
  setup.GetClock()->UseTermClock().Set(true);
  std::vector<std::string> f = Fields(setup);
  ASSERT_EQ(f[13], "P");
  for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{{"p", false}, {"P", true}, {"M", false}}) {
    DSetup received;
    // Starts from the opposite of the expected value, so a reader that leaves the flag untouched
    // fails too. Both "p" and "M" have to clear a flag that was set, and "P" has to set a cleared
    // one.
    received.GetClock()->UseTermClock().Set(!expected);
    f[13] = text;
    Receive(received, RecordKind::SU, Join(f, f.size()));
    EXPECT_EQ(received.GetClock()->UseTermClock().Get(), expected) << text;
  }
}

TEST_F(SetupRecord, EmptyFieldsStoreOnTheQOVTerminalsAndKeepOnTheRSeries) {
  // The position of the clock interval differs per model, so each case names its own field index.
  // The check against the default "60" below stops the test if that index no longer points at the
  // interval.
  for (const auto& [id, at, expected] :
       std::vector<std::tuple<ModelId, size_t, int64_t>>{{QOV50_230, 16, 0}, {R700V1, 6, 45}}) {
    Use(id);
    DSetup setup;
    std::vector<std::string> f = Fields(setup);
    ASSERT_EQ(f[at], "60") << GetModelClassName(id);
    f[at] = "";
    DSetup received;
    // 45 is neither the default 60 nor 0, which keeps three outcomes apart: an empty field stored
    // as 0, the value reset to the default, and the value kept.
    received.GetClock()->Interval().Set(45);
    Receive(received, RecordKind::SU, Join(f, f.size()));
    EXPECT_EQ(received.GetClock()->Interval().Get(), expected) << GetModelClassName(id);
  }
}

TEST_F(SetupRecord, R700V1StartsWithTheControllerCodeAndWritesAllIndexEntries) {
  Use(R700V1);
  // Fixes the driver the record is written for. The argument 6 is not the number on the wire: for
  // this driver the R700V1 record starts with 5.
  DriverFromControllerCode(6, selection_.current);
  DSetup setup;
  setup.GetPTNPort()->Baudrate().Set(115200);
  std::vector<std::string> f = Fields(setup);
  EXPECT_EQ(f[0], "5");
  // Eight index entries are written even when they are empty, so the fields behind them keep their
  // positions.
  for (int i = 12; i < 20; ++i) EXPECT_EQ(f[static_cast<size_t>(i)], "") << i;
  // The rate is sent in thousands without the remainder, 115200 as 115, and the reader has to turn
  // that back into 115200 rather than 115000.
  EXPECT_EQ(f[35], "115");
  DSetup received;
  ASSERT_TRUE(Receive(received, RecordKind::SU, Join(f, f.size())));
  EXPECT_EQ(received.GetPTNPort()->Baudrate().Get(), 115200u);
  EXPECT_TRUE(selection_.replaced.empty());
  // Another code replaces the project's driver; an empty one names code 2's.
  f[0] = "0";
  // The selection takes over the replacement as its current driver, and replaced keeps growing.
  // Code 0 therefore gives the first entry, and the empty code that follows, naming yet another
  // driver, gives the second.
  Receive(received, RecordKind::SU, Join(f, f.size()));
  ASSERT_EQ(selection_.replaced.size(), 1u);
  EXPECT_EQ(selection_.replaced[0].GetDriver(), "paldor_kzcpu_drv");
  f[0] = "";
  Receive(received, RecordKind::SU, Join(f, f.size()));
  ASSERT_EQ(selection_.replaced.size(), 2u);
  EXPECT_EQ(selection_.replaced[1].GetDriver(), "paldor_hcpu_drv");
  // When no driver fits, the read fails and says so.
  selection_.accepts = false;
  // Has to name a driver other than the current one, which by now is paldor_hcpu_drv. The current
  // driver's own code would ask for no replacement, and the refusal would not be met.
  f[0] = "5";
  // Read by hand instead of through Receive, which keeps its frame to itself, because the status
  // is checked as well as the result.
  RecordingFrame frame;
  frame.LoadRecord(RecordKind::SU, Join(f, f.size()));
  EXPECT_FALSE(Codec().Read(frame, received));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
}

// A project's driver survives its own setup record on the terminals that
// carry a controller code: a code stands for a driver family, so only
// another code replaces the driver (and gives the code's own model).
TEST_F(SetupRecord, TheControllerCodeOfTheProjectsOwnDriverKeepsIt) {
  struct Case {
    ModelId model;
    DriverIdentity driver;
    const char* code;      // the field the terminal sends back; null: as written
    const char* replaced;  // the driver that replaces it; null: kept
  };
  // The models matter as much as the driver names. A kept driver must still be PaldorKZ2,
  // PaldorH2A or FP0 after the read, not the model that the code itself would give.
  const DriverIdentity kz2("paldor_kzcpu_drv", "Paldor KZ CPU", "PaldorKZ2");
  const DriverIdentity h2a("paldor_hdp_drv", "Paldor H DP", "PaldorH2A");
  const DriverIdentity mewtocol("mewtocol_drv", "MEWTOCOL-COM", "FP0");
  const Case cases[] = {
      {QOV50_230, kz2, nullptr, nullptr},           {R700V1, kz2, nullptr, nullptr},
      {QOV10, kz2, nullptr, nullptr},               {R700V1_20, h2a, nullptr, nullptr},
      {QOV50_230, mewtocol, nullptr, nullptr},      {R700V1, mewtocol, nullptr, nullptr},
      {QOV50_230, kz2, "2", "paldor_hcpu_drv"},     {R700V1, h2a, "0", "paldor_kzcpu_drv"},
      {QOV50_230, mewtocol, "2", "paldor_hcpu_drv"}, {R700V1, mewtocol, "", "paldor_hcpu_drv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GetModelClassName(c.model)) + " " + c.driver.GetModel() + " " + (c.code ? c.code : "-"));
    Use(c.model);
    // The list outlives a case, so it is emptied here; otherwise the replacement of an earlier
    // case would count against this one.
    selection_.replaced.clear();
    DSetup setup;
    // The code's field: where the record of another driver differs.
    DriverFromControllerCode(6, selection_.current);
    // The same setup is written once for the driver of code 6 and once for the case's driver, so
    // the two records can differ just where the driver matters.
    const std::vector<std::string> other = Fields(setup);
    selection_.current = c.driver;
    std::vector<std::string> f = Fields(setup);
    // The first differing field is taken as the controller code, for example field 0 on R700V1.
    // This needs both records to have the same number of fields, because the search runs over f
    // alone. If nothing differs, the index equals f.size() and the next check ends the test.
    const size_t at = static_cast<size_t>(std::mismatch(f.begin(), f.end(), other.begin()).first - f.begin());
    ASSERT_LT(at, f.size());
    if (c.code) f[at] = c.code;
    DSetup received;
    ASSERT_TRUE(Receive(received, RecordKind::SU, Join(f, f.size())));
    if (!c.replaced) {
      // The message is evaluated when the check fails, and the list then has an entry, so front()
      // is valid there.
      EXPECT_TRUE(selection_.replaced.empty()) << selection_.replaced.front().GetDriver();
      // Compares the whole identity. A replaced driver is compared by driver name alone below,
      // since its model comes from the code.
      EXPECT_EQ(selection_.current, c.driver);
      continue;
    }
    ASSERT_EQ(selection_.replaced.size(), 1u);
    EXPECT_EQ(selection_.current.GetDriver(), c.replaced);
  }
}

TEST_F(SetupRecord, R700V1_10CardCodesAndTheListClearFlag) {
  Use(R700V1_10);
  DSetup setup;
  setup.GetExpansionPorts()->Card1Type().SetValue(DSetupExpansionPorts::k64E);
  setup.GetAlarm()->ListClearReset().Set(true);
  std::vector<std::string> f = Fields(setup);
  EXPECT_EQ(f[34], "4");
  // The 64E card has no code of its own in this record and goes out as 0, the code for no card.
  EXPECT_EQ(f[73], "0");
  DSetup received;
  // A card that is neither the one written nor kNotUsed, so the result below must come from the
  // field: the 0 is stored as "not used" and the 50E card does not survive.
  received.GetExpansionPorts()->Card1Type().SetValue(DSetupExpansionPorts::k50E);
  Receive(received, RecordKind::SU, Join(f, f.size()));
  EXPECT_EQ(received.GetExpansionPorts()->Card1Type().GetValue(), DSetupExpansionPorts::kNotUsed);
  // A set flag is written as 4, but the reader takes 1 for set as well; 0 clears it. Each value
  // starts from the opposite flag, so it has to be stored and not merely left alone.
  for (const auto& [text, expected] :
       std::vector<std::pair<std::string, bool>>{{"4", true}, {"1", true}, {"0", false}}) {
    received.GetAlarm()->ListClearReset().Set(!expected);
    f[34] = text;
    Receive(received, RecordKind::SU, Join(f, f.size()));
    EXPECT_EQ(received.GetAlarm()->ListClearReset().Get(), expected) << text;
  }
  // The loop ends with the flag cleared, so it is set again here. An empty field read as 0 would
  // clear it, while the expected result is that it stays set.
  received.GetAlarm()->ListClearReset().Set(true);
  f[34] = "";
  Receive(received, RecordKind::SU, Join(f, f.size()));
  EXPECT_TRUE(received.GetAlarm()->ListClearReset().Get());
}

// Each slot's card type comes from its own two fields: the second one makes
// a PBDP card only when the slot's own first field held code 1; an empty
// first field leaves the slot's card as it was, whatever the other slot got.
TEST_F(SetupRecord, EachCardSlotTakesItsTypeFromItsOwnFields) {
  using C = DSetupExpansionPorts::Card;
  // The fields written into both slots and the cards expected afterwards. In the first case slot 1
  // gets 1 and 0 and becomes a PBDP card; slot 2 gets an empty type with subtype 5 and keeps its
  // 50E card, although slot 1 has just read code 1.
  struct Case {
    const char* type1;
    const char* subtype1;
    const char* type2;
    const char* subtype2;
    C card1;
    C card2;
  };
  // Both slots hold a 50E card before the record comes.
  const Case cases[] = {
      {"1", "0", "", "5", C::kPBDP, C::k50E},    {"1", "", "2", "0", C::kPBDP, C::k50E},
      {"", "5", "1", "0", C::k50E, C::kPBDP},     {"0", "7", "", "", C::kNotUsed, C::k50E},
      {"2", "", "1", "3", C::k50E, C::kPBDP},     {"", "", "0", "4", C::k50E, C::kNotUsed},
  };
  for (ModelId id : {R700V1_10, R700V1_20, R300V1, R300V1_10, R900V1}) {
    Use(id);
    DSetup setup;
    // Two recognisable numbers that mark where each slot's block lies, as the position differs
    // between the models. The search below finds them in the written record.
    setup.GetExpansionPorts()->PBDP(1).IOAreaSize().Set(4321);
    setup.GetExpansionPorts()->PBDP(2).IOAreaSize().Set(4322);
    std::vector<std::string> f = Fields(setup);
    const auto at = [&](const char* value) {
      return static_cast<size_t>(std::find(f.begin(), f.end(), value) - f.begin());
    };
    // A slot's block runs card type, subtype, area size, so the type stands two fields ahead of
    // the area size and the subtype one.
    const size_t slot1 = at("4321") - 2;
    const size_t slot2 = at("4322") - 2;
    ASSERT_LT(slot2, f.size()) << GetModelClassName(id);
    for (const Case& c : cases) {
      f[slot1] = c.type1;
      f[slot1 + 1] = c.subtype1;
      f[slot2] = c.type2;
      f[slot2 + 1] = c.subtype2;
      DSetup received;
      received.GetExpansionPorts()->Card1Type().SetValue(C::k50E);
      received.GetExpansionPorts()->Card2Type().SetValue(C::k50E);
      Receive(received, RecordKind::SU, Join(f, f.size()));
      const std::string what = std::string(GetModelClassName(id)) + " " + c.type1 + "/" + c.subtype1 + " " +
                               c.type2 + "/" + c.subtype2;
      EXPECT_EQ(received.GetExpansionPorts()->Card1Type().GetValue(), c.card1) << what;
      EXPECT_EQ(received.GetExpansionPorts()->Card2Type().GetValue(), c.card2) << what;
    }
  }
}

TEST_F(SetupRecord, R200V1WritesNothingBetweenThePrinterAndTheSummerTime) {
  Use(R200V1);
  DSetup setup;
  // Markers for both sides of the gap. One field lies between them, at 46, so a field added
  // between the printer and the summer time would push the 5 away from position 47.
  setup.GetPrinter()->PageLength().Set(77);
  setup.GetClock()->StartWDay().SetValue(5);
  const std::vector<std::string> f = Fields(setup);
  EXPECT_EQ(f[45], "77");
  EXPECT_EQ(f[47], "5");
}

TEST_F(SetupRecord, V4RecordsCarryNoControllerCode) {
  DriverFromControllerCode(6, selection_.current);
  DSetup setup;
  setup.GetCountry()->Language().SetValue(2);
  setup.GetCountry()->CharacterSet().SetValue(9);  // Russian
  RecordingFrame::Record r = Written(setup);
  EXPECT_EQ(r.kind, RecordKind::SN);
  const std::vector<std::string> f = r.Fields();
  // The language value 2 goes out as 1, in the place where R700V1 has its controller code. A
  // reader that took it for such a code would replace the driver, which the empty replaced list
  // below rules out.
  EXPECT_EQ(f[0], "1");
  // Character set values are translated: 9 is sent as 6 and must come back as 9.
  EXPECT_EQ(f[1], "6");
  DSetup received;
  Receive(received, RecordKind::SN, r.body);
  EXPECT_TRUE(selection_.replaced.empty());
  EXPECT_EQ(received.GetCountry()->CharacterSet().GetValue(), 9);
  // The printer codes, then the printer-disable signal.
  setup.GetPrinter()->ScreenDump().SetValue(2);
  setup.GetPrinter()->IOPrinterDisable().FromString("M7");
  const std::vector<std::string> g = Fields(setup);
  // The screen dump value 2 goes out as 1, directly ahead of the signal.
  EXPECT_EQ(g[45], "1");
  EXPECT_EQ(g[46], "M7");
}

TEST_F(SetupRecord, EveryGenerationReadsBackWhatItWrote) {
  for (ModelId id : {QOV50_230, QOV50_300, QOV90_100, QOV90_110, QOV10, QOV12, QOV40, R700V1, R700V1_10, R700V1_20,
                     R300V1, R200V1, R300V1_10, R900V1, KELVRA20V1, KELVRA30V1, R700V4, R700V5, R900VT, R50V1}) {
    Use(id);
    DSetup original;
    Change(original);
    // The kind is kept along with the body because it differs between generations, SU for some and
    // SN for others.
    const RecordingFrame::Record sent = Written(original);
    DSetup received;
    ASSERT_TRUE(Receive(received, sent.kind, sent.body)) << GetModelClassName(id);
    // Compares the two records rather than the two setups. Members a generation does not carry
    // stay at their defaults in the received setup, and shortened values need not match the
    // original, but a second write must give the same text.
    EXPECT_EQ(Written(received).body, sent.body) << GetModelClassName(id);
  }
}

// The R50 reads its own short list back (read in the R200 V1.00 order, its
// port settings went into the signal addresses and the next write lost
// them).
TEST_F(SetupRecord, R50WritesItsShortListAndReadsItBack) {
  Use(R50V1);
  DSetup setup;
  setup.GetSystemSignals()->IOBacklight().FromString("M5");
  setup.GetSystemSignals()->Commands().Set("go");
  setup.GetRS422()->Baudrate().Set(19200);
  // The controller is moved to RS-422 so that the port selection is tested along with the RS-422
  // settings; the baud rate and the port both have to come back.
  ASSERT_EQ(setup.GetPortSel()->SetPortForFunction(portfunction::kController, portcode::kRS422), 1);
  const std::vector<std::string> f = Fields(setup);
  EXPECT_EQ(f[4], "M5");
  EXPECT_EQ(f.back(), "go");
  DSetup received;
  ASSERT_TRUE(Receive(received, RecordKind::SU, Join(f, f.size())));
  // The display signal was left empty, so text here would mean that fields had been read in the
  // wrong order.
  EXPECT_EQ(received.GetSystemSignals()->IODisplay().GetText(), "");
  EXPECT_EQ(received.GetSystemSignals()->IOBacklight().GetText(), "M5");
  EXPECT_EQ(received.GetRS422()->Baudrate().Get(), 19200u);
  EXPECT_EQ(received.GetPortSel()->PLCPort().GetValue(), portcode::kRS422);
  EXPECT_EQ(Fields(received), f);
  // The same record as the R50 sent it, kept in tests/data/roundtrip: read
  // and written again, it is the record that came.
  const std::string kept = testsupport::ReadRoundTripText("r50_setup_record.rec");
  // Stops when the kept record could not be loaded, since an empty body would make the checks
  // below say nothing about it.
  ASSERT_FALSE(kept.empty());
  DSetup fromFile;
  ASSERT_TRUE(Receive(fromFile, RecordKind::SU, kept));
  EXPECT_EQ(fromFile.GetRS422()->Baudrate().Get(), 19200u);
  EXPECT_EQ(Written(fromFile).body, kept);
}

TEST_F(SetupRecord, ARecordThatEndsEarlyChangesOnlyWhatItHolds) {
  for (ModelId id : {QOV90_110, R700V1_20, R700V4}) {
    Use(id);
    DSetup original;
    Change(original);
    const std::vector<std::string> full = Fields(original);
    DSetup fresh;
    const std::vector<std::string> defaults = Fields(fresh);
    // The same number of fields is needed because the loop below compares by position with either
    // list, depending on the cut.
    ASSERT_EQ(full.size(), defaults.size());
    for (size_t cut = 0; cut <= full.size(); cut += 3) {
      DSetup received;
      // The result of the read is not looked at, just its effect. With a cut of 3, fields 0 to 2
      // must show the changed values and field 3 onwards the defaults; a cut of 0 gives an empty
      // record that changes nothing.
      Receive(received, RecordKind::SU, Join(full, cut));
      const std::vector<std::string> after = Fields(received);
      for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], i < cut ? full[i] : defaults[i]) << GetModelClassName(id) << " cut " << cut << " field " << i;
    }
    // Fields beyond the record's end are ignored.
    DSetup extra;
    Receive(extra, RecordKind::SU, Join(full, full.size()) + "99\nzz\n");
    EXPECT_EQ(Fields(extra), full);
  }
}

TEST_F(SetupRecord, ARecordWithoutTheModemFieldKeepsTheModemPort) {
  Use(R700V5);
  ASSERT_TRUE(dynamic_cast<DPortSelRules*>(Model().GetDPortSelCodec())->IsFunctionActive(portfunction::kModem));
  DSetup original;
  const std::vector<std::string> full = Fields(original);
  DSetup received;
  // Set beforehand so that a missing field can be told from one that is read. Receive still
  // converts the shortened port selection, and that conversion must leave this port alone too.
  received.GetPortSel()->ModemPort().SetValue(portcode::kRS232);
  // The modem port is the last field of the port selection, ahead of the
  // alarm cursor colour and the trend storage.
  Receive(received, RecordKind::SN, Join(full, full.size() - 3));
  EXPECT_EQ(received.GetPortSel()->ModemPort().GetValue(), portcode::kRS232);
  Receive(received, RecordKind::SN, Join(full, full.size()));
  EXPECT_EQ(received.GetPortSel()->ModemPort().GetValue(), original.GetPortSel()->ModemPort().GetValue());
}

// A port selection is converted from the terminal's resource codes once,
// however many records came before the receive converts it: its own fields
// read twice, or after a record whose fields were all empty, and a setup
// record that carries it read twice, give the ports one record gives (the
// transparent mode on connection 1's port among them).
TEST_F(SetupRecord, APortSelectionReadMoreThanOnceIsConvertedOnce) {
  auto ports = [](DSetup& setup) {
    std::vector<int32_t> codes;
    // Functions are numbered from 1, so the port of function f ends up at index f - 1. The
    // comparison of transparent mode and connection 1 relies on this.
    for (int f = 1; f <= portfunction::kCount; ++f) codes.push_back(setup.GetPortSel()->GetPort(f));
    return codes;
  };
  // Reads each body in turn, then converts as the receive does.
  auto read = [&](RecordCodec& codec, bool whole, const std::vector<std::string>& bodies) {
    DSetup setup;
    for (const std::string& body : bodies) {
      RecordingFrame frame;
      frame.LoadRecord(RecordKind::SU, body);
      codec.Read(frame, whole ? static_cast<DBase&>(setup) : *setup.GetPortSel());
    }
    if (setup.GetPortSel()->HoldsResourceCodes()) setup.GetPortSel()->ConvertFromResourceCodes();
    return ports(setup);
  };
  // Counts the models whose setup record brings a port selection in resource codes. The others are
  // skipped, so the minimum at the end keeps the test from passing with hardly a record compared.
  int carried = 0;
  for (ModelId id : {QOV90_100, R700V4, R200V4, R700V5, R50V1, KELVRA20V1}) {
    Use(id);
    SCOPED_TRACE(GetModelClassName(id));
    // The fields alone: printer on RS-422, PC tools on RS-232, the
    // controller on RS-422, transparent mode on connection 1's port (RS-232).
    const std::string fields = RecordingFrame::Body({"1", "0", "2", "1", "3", "2", "0", "0"});
    const std::string empty = RecordingFrame::Body({"", "", "", "", "", "", "", ""});
    RecordCodec& selection = *Model().GetDPortSelCodec();
    const std::vector<int32_t> once = read(selection, false, {fields});
    EXPECT_EQ(read(selection, false, {fields, fields}), once);
    // A first record of empty fields must not make the codes that follow look converted already,
    // and in the next line a later empty record must not wipe the ports read before it.
    EXPECT_EQ(read(selection, false, {empty, fields}), once);
    EXPECT_EQ(read(selection, false, {fields, empty}), once);
    if (DPortSelRules* rules = dynamic_cast<DPortSelRules*>(&selection);
        rules && rules->IsFunctionActive(portfunction::kTransparentMode) && rules->IsFunctionActive(portfunction::kTCPIP1)) {
      EXPECT_EQ(once[portfunction::kTransparentMode - 1], once[portfunction::kTCPIP1 - 1]);
    }
    // The whole setup record.
    DSetup original;
    Change(original);
    // Where connection 1 is active, both functions are put on one port, so the whole record covers
    // the shared port as well.
    if (DPortSelRules* rules = dynamic_cast<DPortSelRules*>(&selection);
        rules && rules->IsFunctionActive(portfunction::kTCPIP1)) {
      original.GetPortSel()->TCPIPConn1Port().SetValue(portcode::kRS232);
      original.GetPortSel()->TranspModePort().SetValue(portcode::kRS232);
    }
    const RecordingFrame::Record sent = Written(original);
    // Read without converting, to see whether the record left resource codes. Receive would
    // already have converted them and hidden the answer.
    DSetup probe;
    RecordingFrame frame;
    frame.LoadRecord(sent.kind, sent.body);
    Codec().Read(frame, probe);
    if (!probe.GetPortSel()->HoldsResourceCodes()) continue;
    ++carried;
    const std::vector<int32_t> whole = read(Codec(), true, {sent.body});
    EXPECT_EQ(whole, ports(original));
    EXPECT_EQ(read(Codec(), true, {sent.body, sent.body}), whole);
  }
  EXPECT_GE(carried, 3);
}

TEST_F(SetupRecord, ASetupTooLongForOneRecordIsNotSentCut) {
  DSetup setup;
  Change(setup);
  RecordingFrame frame;
  // Far below the length of a changed setup. The length has to be checked before anything goes
  // out, which is why no record at all may be found afterwards, not even a shortened one.
  frame.SetMaxFrame(200);
  EXPECT_FALSE(Codec().Write(frame, setup));
  EXPECT_TRUE(frame.GetRecords().empty());
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
  EXPECT_NE(frame.GetErrorMessage().find("\"Setup\" cannot be sent"), std::string::npos);
}

TEST_F(SetupRecord, R700V4SizeCountsWhatDiffersFromTheDefaults) {
  DSetup setup;
  RecordCodec& codec = Codec();
  EXPECT_EQ(codec.GetRecordSize(setup), 3622);
  // 1.5 still counts as the default of 1, so the size stays at 3622. From 2.0 on the start of
  // summer time differs and adds 11, giving 3633.
  setup.GetClock()->StartAdjust().Set(1.5);
  EXPECT_EQ(codec.GetRecordSize(setup), 3622);
  setup.GetClock()->StartAdjust().Set(2.0);
  EXPECT_EQ(codec.GetRecordSize(setup), 3633);
  setup.GetClock()->StartAdjust().Set(1.0);
  // The new values are chosen against the present ones, so they differ whatever the defaults are.
  // Baud rate and parity belong to one group and add 9 once: 3622 + 9 = 3631, with the start
  // adjustment back at 1.0.
  setup.GetPLCPort()->Baudrate().Set(setup.GetPLCPort()->Baudrate().Get() == 19200 ? 38400 : 19200);
  setup.GetPLCPort()->Parity().SetValue(setup.GetPLCPort()->Parity().GetValue() == 2 ? 3 : 2);
  EXPECT_EQ(codec.GetRecordSize(setup), 3631);
  // What the size ignores.
  setup.GetNoProt()->NoProtCtrl().FromString("D1");
  setup.GetAlarm()->AlarmCursorColor().Set(4);
  EXPECT_EQ(codec.GetRecordSize(setup), 3631);

  Use(QOV90_100);
  DSetupDataBuffert buffer;
  buffer.Size().Set(100);
  EXPECT_EQ(Model().GetDSetupDataBuffertCodec()->GetRecordSize(buffer), 205);
  // An empty buffer counts nothing at all, with no fixed part left over.
  buffer.Size().Set(0);
  EXPECT_EQ(Model().GetDSetupDataBuffertCodec()->GetRecordSize(buffer), 0);
}

// One change at a time against the defaults of an R700 V4.00 (I/O reference
// 18 bytes); grouped settings count once however many of them differ.
TEST_F(SetupRecord, R700V4SizeOfEachKindOfChange) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so a change can depend on
    // nothing but the setup it is given. Most of them start from the current value, so they differ
    // from it whatever the default is.
    void (*change)(DSetup& setup);
    int added;
  };
  const Case cases[] = {
      {"display signal", [](DSetup& s) { s.GetSystemSignals()->IODisplay().FromString("D1"); }, 19},
      {"commands", [](DSetup& s) { s.GetSystemSignals()->Commands().Set("x"); }, 42},
      {"current recipe (ignored)", [](DSetup& s) { s.GetSystemSignals()->IOCurrentRecipe().FromString("D1"); }, 0},
      {"two index registers", [](DSetup& s) {
         // Index registers are not grouped: each adds the 18 bytes of its reference and one more,
         // so two give 2 * 19 = 38.
         s.GetIndex()->Entry(0).FromString("D1");
         s.GetIndex()->Entry(7).FromString("D2");
       }, 38},
      {"summer-time start, two of it", [](DSetup& s) {
         DSetupClock& c = *s.GetClock();
         // Hour and month both belong to the start and add 11 once. In the next case start and end
         // are separate groups and add 11 each, 22 in all.
         c.StartHour().Set(c.StartHour().Get() + 1);
         c.StartMonth().SetValue(c.StartMonth().GetValue() == 4 ? 5 : 4);
       }, 11},
      {"summer-time start and end", [](DSetup& s) {
         DSetupClock& c = *s.GetClock();
         c.StartHour().Set(c.StartHour().Get() + 1);
         c.EndHour().Set(c.EndHour().Get() + 1);
       }, 22},
      {"PLC node", [](DSetup& s) { s.GetPLCPort()->ThisNode().Set(s.GetPLCPort()->ThisNode().Get() + 1); }, 2},
      {"PLC port, two of it", [](DSetup& s) {
         s.GetPLCPort()->DataBits().Set(s.GetPLCPort()->DataBits().Get() == 7 ? 8 : 7);
         s.GetPLCPort()->Station().Set(s.GetPLCPort()->Station().Get() + 1);
       }, 9},
      {"screen saver", [](DSetup& s) { s.GetUI()->ScreenSaveTime().Set(s.GetUI()->ScreenSaveTime().Get() + 1); }, 3},
      {"disk (no disk codec)", [](DSetup& s) { s.GetDisk()->Size().Set(999); }, 0},
      {"data buffer (no codec)", [](DSetup& s) { s.GetDataBuffert()->Size().Set(10); }, 0},
  };
  DSetup defaults;
  const int base = Codec().GetRecordSize(defaults);
  for (const Case& c : cases) {
    // A new setup for each case, so that the changes do not add up.
    DSetup setup;
    c.change(setup);
    EXPECT_EQ(Codec().GetRecordSize(setup) - base, c.added) << c.what;
  }
  // Without a setup: the fixed part, the keys and LEDs, and the constants.
  DSetupAlarm notASetup;
  // Adds up to 1506. An object of another type thus gets the fixed share, neither 0 nor the 3622
  // of a default setup.
  EXPECT_EQ(Codec().GetRecordSize(notASetup), 944 + 19 * 16 + 18 * 14 + 1 + 2 + 2 + 1);
}

// The disk settings count each; the expansion slots count per card: the card
// kind with its PBDP settings once, the keyboard card's settings each.
TEST_F(SetupRecord, SizeOfTheDiskAndTheExpansionCards) {
  struct Case {
    ModelId model;
    const char* what;
    void (*change)(DSetup& setup);
    int added;
  };
  const Case cases[] = {
      {R700V1, "disk size", [](DSetup& s) { s.GetDisk()->Size().Set(999); }, 3},
      {R700V1, "disk extension and separator", [](DSetup& s) {
         s.GetDisk()->Extension().Set("CSV");
         s.GetDisk()->Separator().Set(44);
       }, 7},
      {R300V4, "first card and its area", [](DSetup& s) {
         DSetupExpansionPorts& p = *s.GetExpansionPorts();
         // Card kind and area size of one slot share a group, so changing both adds 7 once. Two
         // slots count apart, which gives 14 in the next case.
         p.Card1Type().SetValue(DSetupExpansionPorts::kPBDP);
         p.PBDP(1).IOAreaSize().Set(p.PBDP(1).IOAreaSize().Get() == 64 ? 32 : 64);
       }, 7},
      {R300V4, "both cards", [](DSetup& s) {
         s.GetExpansionPorts()->Card1Type().SetValue(DSetupExpansionPorts::kPBDP);
         s.GetExpansionPorts()->Card2Type().SetValue(DSetupExpansionPorts::kPBDP);
       }, 14},
      {R300V4, "keyboard card keys", [](DSetup& s) {
         DSetupCardXQ128E& card = s.GetExpansionPorts()->XQ128E();
         card.NumberOfKeys().Set(card.NumberOfKeys().Get() + 1);
       }, 3},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DSetup defaults;
    DSetup setup;
    c.change(setup);
    // The defaults are measured with the same model's codec, because the base size belongs to the
    // model chosen by Use.
    EXPECT_EQ(Codec().GetRecordSize(setup) - Codec().GetRecordSize(defaults), c.added) << c.what;
  }
}

}  // namespace
