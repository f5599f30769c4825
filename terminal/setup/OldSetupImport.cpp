/*
 * Brings the setup keywords of an old project file into the current setup objects. A SetupSection
 * is built on a setup, takes one Line call for each key and value, and needs Finish at the end.
 * Most keys write straight to their property, but the HJ71 port values collect in a working port
 * that only Finish copies to the controller port. A key is found in a table that names its target
 * and its conversion, and Apply turns the text into the target's value. DatalogLine works apart
 * from this and writes straight to the buffer it is given.
 */
#include "terminal/setup/OldSetupImport.h"

#include <string>

#include "model/core/EnumProperty.h"
#include "model/core/OemText.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/DSetupSystemSignals.h"

namespace oldsetup {
namespace {

// How an old value becomes the target's.
enum class Conv {
  Text,          // the property's text, set and normalised
  OemText,       // the same, from the terminal's OEM code page to ANSI
  Number,        // a signed number
  Unsigned,      // an unsigned number (the baud rates)
  Bool,          // true for any non-zero number
  PlusOne,       // the number + 1
  Parity,        // 1 -> 3 (even), 2 -> 2 (odd), else 1 (none)
  Port,          // 1 -> 2 (RS232), else 3 (RS422)
  Language,      // 1-4 -> 2-5, else 1
  CharacterSet,  // 1-7 -> 2, 3, 4, 5, 6, 8, 7, else 1
};

using Target = Property* (*)(DSetup& setup, DPLCPort& working);

// One keyword. The target is a function because the property belongs to objects known only at run
// time: it gets the setup and the working port and picks from one of them. UseHJ71 is the one HJ71
// key that goes directly to the controller port.
struct KeyRow {
  // Matched without regard to case, so two keys that differ only in case would be the same key,
  // and the first row would win.
  const char* key;
  Target target;  // null: a keyword of the table that changes nothing
  Conv conv;
};

// The setup keyword table: every old key with its target and conversion.
const KeyRow kSetupKeys[] = {
    {"Setup", nullptr, Conv::Text},
    {"DisplayIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->IODisplay(); }, Conv::Text},
    {"PrinterIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->IOPrinter(); }, Conv::Text},
    {"Language", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetCountry()->Language(); }, Conv::Language},
    {"CharacterSet", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetCountry()->CharacterSet(); },
     Conv::CharacterSet},
    {"DateFormat", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetClock()->DateFormat(); }, Conv::Text},
    {"TimeFormat", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetClock()->TimeFormat(); }, Conv::Text},
    {"BaudRate", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPTNPort()->Baudrate(); }, Conv::Unsigned},
    {"Parity", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPTNPort()->Parity(); }, Conv::Parity},
    {"StopBits", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPTNPort()->StopBits(); }, Conv::Number},
    {"DataBits", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPTNPort()->DataBits(); }, Conv::Number},
    {"OnlineTimeCh", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetOnline()->OnlineTimeCh(); }, Conv::Bool},
    {"OnlineFKeys", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetOnline()->OnlineFKeys(); }, Conv::Bool},
    {"OnlineObjects", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetOnline()->OnlineObjects(); },
     Conv::Bool},
    {"CurItem", nullptr, Conv::Text},
    {"ClockType", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetClock()->UseTermClock(); }, Conv::Bool},
    {"ClockDump", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetClock()->DumpToDevice(); }, Conv::Bool},
    {"ClockIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetClock()->IODump(); }, Conv::Text},
    {"ClockInt", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetClock()->Interval(); }, Conv::Number},
    {"Beep", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetUI()->Beep(); }, Conv::Bool},
    {"Repeat", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetUI()->Repeat(); }, Conv::Bool},
    {"Luminance", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetUI()->Luminance(); }, Conv::Number},
    {"Speed", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetUI()->Speed(); }, Conv::Number},
    {"ActiveIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetAlarm()->IOActive(); }, Conv::Text},
    {"UnackIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetAlarm()->IOUnAck(); }, Conv::Text},
    {"Symbol", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetAlarm()->Symbol(); }, Conv::PlusOne},
    {"Length", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetAlarm()->ListLength(); }, Conv::Number},
    {"HJ71BaudRate", [](DSetup&, DPLCPort& w) -> Property* { return &w.Baudrate(); }, Conv::Unsigned},
    {"HJ71Parity", [](DSetup&, DPLCPort& w) -> Property* { return &w.Parity(); }, Conv::Parity},
    {"HJ71StopBits", [](DSetup&, DPLCPort& w) -> Property* { return &w.StopBits(); }, Conv::Number},
    {"HJ71DataBits", [](DSetup&, DPLCPort& w) -> Property* { return &w.DataBits(); }, Conv::Number},
    {"HJ71StationNo", [](DSetup&, DPLCPort& w) -> Property* { return &w.Station(); }, Conv::Number},
    {"UseHJ71", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPLCPort()->UseHJ71(); }, Conv::Bool},
    {"TargetSystem", nullptr, Conv::Text},
    {"NewLineChar", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPrinter()->NewLine(); }, Conv::PlusOne},
    {"PageLength", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPrinter()->PageLength(); }, Conv::Number},
    {"QOVSpecial", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->Commands(); },
     Conv::OemText},
    {"NetBaudRate", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetNetPort()->Baudrate(); }, Conv::Unsigned},
    {"NetParity", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetNetPort()->Parity(); }, Conv::Parity},
    {"NetStopBits", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetNetPort()->StopBits(); }, Conv::Number},
    {"NetDataBits", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetNetPort()->DataBits(); }, Conv::Number},
    {"NetStation", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetNetPort()->Station(); }, Conv::PlusOne},
    {"NetPort", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetNetPort()->Port(); }, Conv::Port},
    {"HJ71Port", [](DSetup&, DPLCPort& w) -> Property* { return &w.Port(); }, Conv::Port},
    {"PrtPort", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPTNPort()->Port(); }, Conv::Port},
    {"HandShake", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPrinter()->Handshake(); }, Conv::PlusOne},
    {"NewDispIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->IONewDisplay(); },
     Conv::Text},
    {"BeepIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->IOBeep(); }, Conv::Text},
    {"Index1IO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetIndex()->Entry(0); }, Conv::Text},
    {"Index2IO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetIndex()->Entry(1); }, Conv::Text},
    {"Index3IO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetIndex()->Entry(2); }, Conv::Text},
    {"VFLumIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->IOVFLum(); }, Conv::Text},
    {"NoProtCtrlIO", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetSystemSignals()->IONoProtCtrl(); },
     Conv::Text},
    {"PrtStationNo", [](DSetup& s, DPLCPort&) -> Property* { return &s.GetPTNPort()->Station(); }, Conv::Number},
};

// The value as the older program's runtime reads numbers: leading blanks,
// then (signed) an optional minus, then the decimal digits as far as they go.
uint32_t UnsignedOf(std::string_view text) {
  // Reading stops at the first character that is no digit, and text without leading digits gives
  // 0: " 9600,8" gives 9600 and "abc" gives 0.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint32_t n = 0;
  // The arithmetic is unsigned, so a number too large for 32 bits wraps around: 4294967297 gives
  // 1.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(text[i] - '0');
  return n;
}
int32_t SignedOf(std::string_view text) {
  // Blanks are skipped here as well as in UnsignedOf, because the minus sign can only be seen once
  // they are passed.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // The digits after the sign are read by UnsignedOf, which skips blanks again: both "-5" and "-
  // 5" give -5.
  if (i < text.size() && text[i] == '-') return -static_cast<int32_t>(UnsignedOf(text.substr(i + 1)));
  return static_cast<int32_t>(UnsignedOf(text.substr(i)));
}

// Looks up n in a list that counts from 1; a number outside the list gives 1. With {2, 3, 4, 5}, 3
// gives 4, while 0 and 9 give 1.
int32_t Mapped(int32_t n, std::initializer_list<int32_t> to) {
  // The test comes before the subtraction below, so the offset stays within the list.
  if (n < 1 || n > static_cast<int32_t>(to.size())) return 1;
  return *(to.begin() + (n - 1));
}

// Lets the property's own type decide how the number is stored. It takes 64 bits so that both the
// full unsigned range and a signed number plus one fit.
void SetNumber(Property& p, int64_t n) {
  // Enumerations and flags are set by value; any other property gets the decimal text, as it would
  // from a file.
  if (auto* e = dynamic_cast<EnumProperty*>(&p))
    e->SetValue(static_cast<int32_t>(n));
  else if (auto* b = dynamic_cast<BoolProperty*>(&p))
    b->Set(n != 0);
  else
    p.FromString(std::to_string(n));
}

// Turns an old value into the target's and stores it. There is no default branch, so a new Conv
// needs a case here or its keys change nothing.
void Apply(Property& p, Conv conv, std::string_view value) {
  switch (conv) {
    case Conv::Text: p.SetAndGetText(value); return;
    // The code page is converted first, so the property only sees ANSI text when it normalises.
    case Conv::OemText: p.SetAndGetText(TerminalOemToAnsi(std::string(value))); return;
    case Conv::Unsigned: SetNumber(p, UnsignedOf(value)); return;
    // Number and Bool take the same path: it is the BoolProperty branch of SetNumber that makes a
    // non-zero number true. OnlineFKeys with "2" becomes true, and with no digits it becomes
    // false.
    case Conv::Number:
    case Conv::Bool: SetNumber(p, SignedOf(value)); return;
    // Widened before the addition, so the largest 32-bit number does not overflow. HandShake "0"
    // becomes 1 (XON/XOFF) and "1" becomes 2 (RTS/CTS).
    case Conv::PlusOne: SetNumber(p, int64_t{SignedOf(value)} + 1); return;
    // Parity 1 takes the first entry, 3, and 2 takes the second, 2; 0 or 3 and above give 1.
    case Conv::Parity: SetNumber(p, Mapped(SignedOf(value), {3, 2})); return;
    case Conv::Port: SetNumber(p, SignedOf(value) == 1 ? portcode::kRS232 : portcode::kRS422); return;
    case Conv::Language: SetNumber(p, Mapped(SignedOf(value), {2, 3, 4, 5})); return;
    // The last two entries are not in ascending order: 6 gives 8 and 7 gives 7.
    case Conv::CharacterSet: SetNumber(p, Mapped(SignedOf(value), {2, 3, 4, 5, 6, 8, 7})); return;
  }
}

// The working values: those of the controller port an old file sets.
void AssignWorkingValues(DPLCPort& to, DPLCPort& from) {
  // The target comes first and the source second. The constructor and Finish both use this one
  // list, so a value added here is both loaded and written back.
  to.Baudrate().Assign(from.Baudrate());
  to.Parity().Assign(from.Parity());
  to.StopBits().Assign(from.StopBits());
  to.DataBits().Assign(from.DataBits());
  to.Station().Assign(from.Station());
  to.Port().Assign(from.Port());
}

}  // namespace

// Keeps a reference to the setup, which has to outlive this section.
SetupSection::SetupSection(DSetup& setup) : setup_(setup) {
  // Cleared before any line is read, so a file without ClockIO leaves this signal empty and not at
  // its earlier value.
  setup_.GetClock()->IODump().FromString("");
  // Loads the port's present values, so that a port key the file does not give passes through
  // Finish unchanged.
  AssignWorkingValues(working_, *setup_.GetPLCPort());
}

void SetupSection::Line(std::string_view key, std::string_view value) {
  for (const KeyRow& row : kSetupKeys) {
    // An unknown key runs through the whole table and changes nothing; no error is reported.
    if (!crt::EqualsNoCase(row.key, key)) continue;
    // A known key without a target is accepted and has no effect. For HJ71 keys the property lies
    // in the working port, so the setup does not show the value yet.
    if (row.target) Apply(*row.target(setup_, working_), row.conv, value);
    return;
  }
}

// Overwrites the controller port's six working values, so it belongs after the last line; without
// it the HJ71 values never reach the setup. UseHJ71 is not among the six and keeps what Line
// stored.
void SetupSection::Finish() { AssignWorkingValues(*setup_.GetPLCPort(), working_); }

// Handles one line of the datalog settings. Unlike the setup keys, these take effect at once and
// need no closing call.
void DatalogLine(DSetupDataBuffert& buffer, std::string_view key, std::string_view value) {
  struct Row {
    const char* key;
    Property& (*target)(DSetupDataBuffert&);
  };
  static const Row rows[] = {
      {"logCtrlIO", [](DSetupDataBuffert& b) -> Property& { return b.IOControl(); }},
      {"LogSize", [](DSetupDataBuffert& b) -> Property& { return b.Size(); }},
      {"logRdMapIO", [](DSetupDataBuffert& b) -> Property& { return b.IORead(); }},
  };
  // The loop does not stop at a match, but the three keys differ, so at most one row applies. Each
  // value is set as text, LogSize included, and an unknown key is ignored.
  for (const Row& row : rows)
    if (crt::EqualsNoCase(row.key, key)) row.target(buffer).SetAndGetText(value);
}

}  // namespace oldsetup
