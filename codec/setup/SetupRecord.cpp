// The terminal setup record ("SU", and "SN" on the V4/V5 terminals): one
// writer and one reader walk a list of field rows. The QOV generations share
// one table whose cells (one per codec class) say whether a field is there,
// a placeholder stands in its place, or it is read or written only; the
// R-series classes are lists of the same rows (the base list with the groups
// each later generation appends), and the V4/V5 classes one table with a
// column per class.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/FieldHelpers.h"
#include "codec/setup/ControllerSelection.h"
#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "platform/CodePage.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/SetupRules.h"

namespace {

using namespace setupcodec;
using M = DSetup::Member;

// Members reached through the expansion slots.
enum CardMember : int { kPBDP1 = 101, kPBDP2, kXQ128E, kMemoryCard };

// How a field travels.
enum class Enc : uint8_t {
  IO,           // the address text as it stands
  Text,         // the text as it stands
  Oem,          // the text in the OEM code page
  YN,           // "Y" / "N"
  Clock,        // "P" (the terminal's clock) / "M"
  Short,        // signed, at most five digits
  Word,         // unsigned, at most five digits
  Double,       // "%g"
  // A property for which the part codec lists no map travels as its plain number, because MapOf
  // then answers null in both directions.
  Code,         // through the setup part codec's code map, as a short
  Parity,       // the three-way code
  Port,         // the port code (RS232 1, RS422 0, none 255)
  Station9,     // the network station code
  // A choice value of 1 goes out as 0 and a 2 as 1; ReadField adds the one back.
  Minus1,       // choice value - 1
  Flag01,       // 0 / 1
  // ReadField takes any non-zero number as set, so the written 4 comes back as 1.
  ClearReset,   // 4 / 0
  Baud,         // QOV: short or dword by generation; R: "115" for 115200
  NetBaud,      // the QOV network port's baud rate
  Controller,   // the controller code of the project's driver
  CardType,     // the setup record's card code
  // This row has to follow its slot's CardType row directly, because ReadField judges it by the
  // card code that row left in lastCardCode.
  CardSubtype,  // 0; a PBDP card's second field
  Backlight,    // the alarm backlight code
  Member,       // the member's own codec writes and reads it
  // One row serves two properties: the address named by the key, and "ListClearReset", which is
  // looked up beside it in the same part.
  IOReset,      // the list-clear signal with its reset flag (two fields)
};

// When a field is in the record.
enum class Cond : uint8_t {
  Always,
  // Writer and reader ask the same question, but of the setup as it stands at that moment. On
  // reading, that includes the fields received so far, so a row that decides about another one
  // belongs before it.
  Active,         // the part codec uses the property
  // The field keeps its place in the record even while unused, so the reader takes it off the
  // frame first and only then decides whether to drop it.
  ApplyIfActive,  // always read, applied only while the part codec uses it
  HasColors,
  HasNetPort,     // the model has a network port codec
  HasExpansion,   // the model has an expansion slot codec
  // With a disk codec the real values travel; without one, the model's KeepsDiskFields decides
  // between placeholders and no fields.
  Disk,           // the disk fields, their placeholders, or nothing
  // An unused entry leaves no gap: the next field moves up, so the number of index fields can
  // vary.
  IndexEntry,     // an index register the terminal has
  AlarmOrZero,    // the alarm symbol, or 0 without an alarm codec
};

// Each row serves both directions, and its position in the list is its position in the record.
// Moving, adding or removing a row therefore shifts the fields behind it for every class that
// shares the list.
struct SetupField {
  int member;  // DSetup::Member, a CardMember, or 0 for the controller code
  const char* key;
  Enc enc;
  Cond cond = Cond::Always;
  // The value -1 means a property that is not an array; the index register rows count from 0 and
  // pass the same number to IsEntryUsed.
  int index = -1;
  // One cell per codec class of a table: 'x' there, '-' absent, 'e' "",
  // 'n' "N", '0' 0 in its place, 'r' read only, 'w' written and skipped on
  // reading, 'P' always "P" (reading sets false), 'z' as AlarmOrZero.
  const char* cells = nullptr;
};

// ---------------------------------------------------------------- the QOV table

// Columns: QOV50_230, QOV50_300, QOV90_100, QOV90_110, QOV10 and QOV12, QOV40.
constexpr SetupField kQOVFields[] = {
    {M::kSystemSignals, "IODisplay", Enc::IO, Cond::Always, -1, "xxxxxx"},
    {M::kSystemSignals, "IOPrinter", Enc::IO, Cond::Always, -1, "xxxxex"},
    {M::kCountry, "Language", Enc::Code, Cond::Always, -1, "xxxxxx"},
    {M::kCountry, "CharacterSet", Enc::Code, Cond::Always, -1, "xxxxxx"},
    {M::kClock, "DateFormat", Enc::Text, Cond::Always, -1, "xxxxxx"},
    {M::kClock, "TimeFormat", Enc::Text, Cond::Always, -1, "xxxxxx"},
    {M::kPTNPort, "Baudrate", Enc::Baud, Cond::Always, -1, "xxxx0x"},
    {M::kPTNPort, "Parity", Enc::Parity, Cond::Always, -1, "xxxx0x"},
    {M::kPTNPort, "StopBits", Enc::Short, Cond::Always, -1, "xxxx0x"},
    {M::kPTNPort, "DataBits", Enc::Short, Cond::Always, -1, "xxxx0x"},
    {M::kOnline, "OnlineTimeCh", Enc::YN, Cond::Always, -1, "xxxxxn"},
    {M::kOnline, "OnlineFKeys", Enc::YN, Cond::Always, -1, "xxxxnw"},
    {M::kOnline, "OnlineObjects", Enc::YN, Cond::Always, -1, "xxxxnw"},
    {M::kOnline, "OnlineLEDs", Enc::YN, Cond::Active, -1, "rrxx--"},
    {M::kClock, "UseTermClock", Enc::Clock, Cond::Always, -1, "xxxxxP"},
    {M::kClock, "DumpToDevice", Enc::YN, Cond::Always, -1, "xxxxxx"},
    {M::kClock, "IODump", Enc::IO, Cond::Always, -1, "xxxxxx"},
    {M::kClock, "Interval", Enc::Short, Cond::Always, -1, "xxxxxx"},
    {M::kUI, "Beep", Enc::YN, Cond::Always, -1, "xxxxxx"},
    {M::kUI, "Repeat", Enc::YN, Cond::Always, -1, "xxxxxx"},
    {M::kUI, "Luminance", Enc::Short, Cond::Always, -1, "xx--xx"},
    {M::kUI, "Speed", Enc::Short, Cond::Always, -1, "xx--xx"},
    {M::kAlarm, "IOActive", Enc::IO, Cond::Always, -1, "xxxxee"},
    {M::kAlarm, "IOUnAck", Enc::IO, Cond::Always, -1, "xxxxee"},
    {M::kAlarm, "Symbol", Enc::Code, Cond::Always, -1, "xxxxee"},
    {M::kAlarm, "ListLength", Enc::Short, Cond::Always, -1, "xxxx00"},
    {M::kPLCPort, "Baudrate", Enc::Baud, Cond::Always, -1, "xxxxxx"},
    {M::kPLCPort, "Parity", Enc::Parity, Cond::Always, -1, "xxxxxx"},
    {M::kPLCPort, "StopBits", Enc::Short, Cond::Always, -1, "xxxxxx"},
    {M::kPLCPort, "DataBits", Enc::Short, Cond::Always, -1, "xxxxxx"},
    {M::kPLCPort, "Station", Enc::Short, Cond::Always, -1, "xxxxxx"},
    {0, nullptr, Enc::Controller, Cond::Always, -1, "xxxxxx"},
    {M::kPrinter, "NewLine", Enc::Code, Cond::Always, -1, "xxxx00"},
    {M::kPrinter, "PageLength", Enc::Short, Cond::Always, -1, "xxxx00"},
    {M::kSystemSignals, "Commands", Enc::Oem, Cond::Always, -1, "xxxxxx"},
    {M::kNetPort, "Baudrate", Enc::NetBaud, Cond::Always, -1, "-xxx--"},
    {M::kNetPort, "Parity", Enc::Parity, Cond::Always, -1, "-xxx--"},
    {M::kNetPort, "StopBits", Enc::Short, Cond::Always, -1, "-xxx--"},
    {M::kNetPort, "DataBits", Enc::Short, Cond::Always, -1, "-xxx--"},
    {M::kNetPort, "Station", Enc::Station9, Cond::Always, -1, "-xxx--"},
    {M::kNetPort, "Port", Enc::Port, Cond::Always, -1, "-xxx--"},
    {M::kPLCPort, "Port", Enc::Port, Cond::Always, -1, "-xxx--"},
    {M::kPTNPort, "Port", Enc::Port, Cond::Always, -1, "-xxx--"},
    {M::kPrinter, "Handshake", Enc::Code, Cond::Always, -1, "-xxx--"},
    {M::kSystemSignals, "IONewDisplay", Enc::IO, Cond::Always, -1, "-xxx--"},
    {M::kSystemSignals, "IOBeep", Enc::IO, Cond::Always, -1, "-xxx--"},
    {M::kIndex, "IO", Enc::IO, Cond::Always, 0, "-xxx--"},
    {M::kIndex, "IO", Enc::IO, Cond::Always, 1, "-xxx--"},
    {M::kIndex, "IO", Enc::IO, Cond::Always, 2, "-xxx--"},
    {M::kSystemSignals, "IOVFLum", Enc::IO, Cond::Always, -1, "-x----"},
    {M::kSystemSignals, "IONoProtCtrl", Enc::IO, Cond::Always, -1, "-xxx--"},
    {M::kPTNPort, "Station", Enc::Short, Cond::Always, -1, "-xxx--"},
    {M::kSystemSignals, "IOReverse", Enc::IO, Cond::Always, -1, "--xx--"},
    {M::kSystemSignals, "IOBacklight", Enc::IO, Cond::Always, -1, "--xx--"},
    {M::kUI, "Reverse", Enc::Flag01, Cond::Always, -1, "--xx--"},
    {M::kUI, "ScreenSaveTime", Enc::Word, Cond::Always, -1, "--xx--"},
    {M::kAlarm, "IOListClear", Enc::IO, Cond::Always, -1, "---x--"},
    {M::kAlarm, "ListClearReset", Enc::YN, Cond::Always, -1, "---x--"},
    {M::kSystemSignals, "IOCursorCtrl", Enc::IO, Cond::Always, -1, "---x--"},
    {M::kDisk, "Size", Enc::Short, Cond::Always, -1, "---x--"},
    {M::kDisk, "Extension", Enc::Text, Cond::Always, -1, "---x--"},
    {M::kDisk, "Separator", Enc::Word, Cond::Always, -1, "---x--"},
    {M::kPrinter, "GrSize", Enc::Code, Cond::ApplyIfActive, -1, "---x--"},
    {M::kPrinter, "GrOrientation", Enc::Minus1, Cond::Always, -1, "---x--"},
};

// ---------------------------------------------------------------- the R-series lists

#define JV_PORT_GROUP(member, station)                                                       \
  {member, "Baudrate", Enc::Baud, kPortCond}, {member, "Parity", Enc::Parity, kPortCond},    \
      {member, "StopBits", Enc::Short, kPortCond}, {member, "DataBits", Enc::Short, kPortCond}, \
      {member, "Station", station, kPortCond}, {member, "Port", Enc::Port, kPortCond}
// Eight rows, one per possible entry, since the lists are fixed at compile time; the condition
// drops the unused entries when a record is written or read.
#define JV_INDEX_ENTRIES                                                                                       \
  {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 0}, {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 1},            \
      {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 2}, {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 3},        \
      {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 4}, {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 5},        \
      {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 6}, {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, 7}
// The cells are a parameter because the same ten fields serve the R-series lists, which pass
// nullptr, and the V4/V5 table, which needs one cell per column. The adjustments go as doubles, so
// that a fraction such as 1.5 is not cut off.
#define JV_SUMMER_TIME(cells)                                                                              \
  {M::kClock, "StartWDay", Enc::Short, Cond::Always, -1, cells},                                         \
      {M::kClock, "StartOrderWDay", Enc::Short, Cond::Always, -1, cells},                                \
      {M::kClock, "StartMonth", Enc::Short, Cond::Always, -1, cells},                                    \
      {M::kClock, "StartAdjust", Enc::Double, Cond::Always, -1, cells},                                  \
      {M::kClock, "StartHour", Enc::Word, Cond::Always, -1, cells},                                      \
      {M::kClock, "EndWDay", Enc::Short, Cond::Always, -1, cells},                                       \
      {M::kClock, "EndOrderWDay", Enc::Short, Cond::Always, -1, cells},                                  \
      {M::kClock, "EndMonth", Enc::Short, Cond::Always, -1, cells},                                      \
      {M::kClock, "EndAdjust", Enc::Double, Cond::Always, -1, cells},                                    \
      {M::kClock, "EndHour", Enc::Word, Cond::Always, -1, cells}
// Each slot takes four fields: the card code, a second field written as 0, then the area size and
// the byte flag of that slot's PBDP card. The last two travel whatever card the slot holds, so the
// field count does not depend on the card.
#define JV_CARD_GROUP(slot, pbdp)                                                                            \
  {M::kExpansionPorts, slot, Enc::CardType, Cond::HasExpansion},                                            \
      {M::kExpansionPorts, slot, Enc::CardSubtype, Cond::HasExpansion},                                     \
      {pbdp, "IOAreaSize", Enc::Word, Cond::HasExpansion}, {pbdp, "EightBitDevsPerByte", Enc::Flag01, Cond::HasExpansion}

// JV_PORT_GROUP names this constant, and a macro is resolved where it is expanded. The constant
// must therefore stand before the first list that uses the group, not before the macro itself.
constexpr Cond kPortCond = Cond::Always;

// The base list up to the alarm's list-clear flag (items 1-35).
#define JV_R_HEAD                                                                                             \
  {0, nullptr, Enc::Controller}, {M::kCountry, "Language", Enc::Code}, {M::kCountry, "CharacterSet", Enc::Code}, \
      {M::kClock, "UseTermClock", Enc::Clock}, {M::kClock, "DumpToDevice", Enc::YN}, {M::kClock, "IODump", Enc::IO}, \
      {M::kClock, "Interval", Enc::Short}, {M::kClock, "DateFormat", Enc::Text},                               \
      {M::kClock, "TimeFormat", Enc::Text}, {M::kSystemSignals, "IODisplay", Enc::IO},                         \
      {M::kSystemSignals, "IONewDisplay", Enc::IO}, {M::kSystemSignals, "IOBeep", Enc::IO}, JV_INDEX_ENTRIES,   \
      {M::kSystemSignals, "IOBacklight", Enc::IO}, {M::kSystemSignals, "IONoProtCtrl", Enc::IO},               \
      {M::kSystemSignals, "IOCursorCtrl", Enc::IO, Cond::Active}, {M::kUI, "BgColor", Enc::Word, Cond::HasColors}, \
      {M::kUI, "FgColor", Enc::Word, Cond::HasColors}, {M::kUI, "WindowColor", Enc::Word, Cond::HasColors},     \
      {M::kOnline, "OnlineTimeCh", Enc::YN}, {M::kUI, "Beep", Enc::YN}, {M::kUI, "Repeat", Enc::YN},            \
      {M::kAlarm, "IOActive", Enc::IO}, {M::kAlarm, "IOUnAck", Enc::IO}, {M::kAlarm, "Symbol", Enc::Code},      \
      {M::kAlarm, "ListLength", Enc::Short}, {M::kAlarm, "IOListClear", Enc::IO},                               \
      {M::kAlarm, "ListClearReset", Enc::ClearReset}
// The three port groups (items 36-53).
#define JV_R_PORTS                                                                                   \
  JV_PORT_GROUP(M::kPTNPort, Enc::Short), JV_PORT_GROUP(M::kPLCPort, Enc::Short),                    \
      {M::kNetPort, "Baudrate", Enc::Baud, Cond::HasNetPort}, {M::kNetPort, "Parity", Enc::Parity, Cond::HasNetPort}, \
      {M::kNetPort, "StopBits", Enc::Short, Cond::HasNetPort}, {M::kNetPort, "DataBits", Enc::Short, Cond::HasNetPort}, \
      {M::kNetPort, "Station", Enc::Station9, Cond::HasNetPort}, {M::kNetPort, "Port", Enc::Port, Cond::HasNetPort}
// When these are placeholders, their encodings give 0, an empty text and 0, in this order.
#define JV_R_DISK                                                                           \
  {M::kDisk, "Size", Enc::Short, Cond::Disk}, {M::kDisk, "Extension", Enc::Text, Cond::Disk}, \
      {M::kDisk, "Separator", Enc::Word, Cond::Disk}
// Later generations add their groups behind "Commands". A row inserted in here would shift
// everything after it in each list built on this base.
#define JV_R_BASE                                                                                            \
  JV_R_HEAD, JV_R_PORTS, {M::kUI, "ScreenSaveTime", Enc::Word}, {M::kPrinter, "NewLine", Enc::Code},          \
      {M::kPrinter, "PageLength", Enc::Short}, {M::kPrinter, "Handshake", Enc::Code},                        \
      {M::kPrinter, "GrSize", Enc::Code, Cond::Active}, {M::kPrinter, "GrOrientation", Enc::Minus1, Cond::Active}, \
      JV_R_DISK, JV_SUMMER_TIME(nullptr), {M::kSystemSignals, "Commands", Enc::Oem}
// The two slots come one after the other as whole groups, each naming its own PBDP object, so the
// card code of slot 1 cannot mix with the fields of slot 2.
#define JV_GROUP_V1_10                                                                                   \
  JV_CARD_GROUP("Card1Type", kPBDP1), JV_CARD_GROUP("Card2Type", kPBDP2),                                \
      {M::kSystemSignals, "IORecipeCtrl", Enc::IO}, {M::kUI, "KeyDelayTime", Enc::Word}
// The row has no key because the card's own codec writes and reads its fields; a null key must
// never reach the property lookup.
#define JV_GROUP_V1_20 {kXQ128E, nullptr, Enc::Member, Cond::HasExpansion}
#define JV_THIS_NODE {M::kPLCPort, "ThisNode", Enc::Short}
#define JV_CURRENT_RECIPE {M::kSystemSignals, "IOCurrentRecipe", Enc::IO}
#define JV_GROUP_R300V1_10                                                                  \
  {M::kAlarm, "Backlight", Enc::Backlight, Cond::Active}, JV_CURRENT_RECIPE,                \
      {kMemoryCard, nullptr, Enc::Member}

constexpr SetupField kR700V1Fields[] = {JV_R_BASE};
// The longer list begins with exactly the rows of the shorter one. A record written from
// kR700V1Fields therefore still lines up here: it runs out after "Commands", and the card fields
// keep their values.
constexpr SetupField kR700V1_10Fields[] = {JV_R_BASE, JV_GROUP_V1_10};
constexpr SetupField kR700V1_20Fields[] = {JV_R_BASE, JV_GROUP_V1_10, JV_GROUP_V1_20};
constexpr SetupField kR300V1Fields[] = {JV_R_BASE, JV_GROUP_V1_10, JV_GROUP_V1_20, JV_THIS_NODE};
constexpr SetupField kR200V1Fields[] = {JV_R_BASE, JV_GROUP_V1_10, JV_GROUP_V1_20, JV_THIS_NODE, JV_CURRENT_RECIPE};
// This continues kR300V1Fields, not kR200V1Fields: the backlight code comes between ThisNode and
// IOCurrentRecipe. While the backlight is not in use its field is absent, and the recipe address
// follows ThisNode directly.
constexpr SetupField kR300V1_10Fields[] = {JV_R_BASE, JV_GROUP_V1_10, JV_GROUP_V1_20, JV_THIS_NODE,
                                           JV_GROUP_R300V1_10};
// There is no controller code and there are no port groups in this list. The serial settings
// travel through the codecs of the two ports and the port selection, in that order.
constexpr SetupField kR50V1Fields[] = {
    {M::kCountry, "Language", Enc::Code},        {M::kCountry, "CharacterSet", Enc::Code},
    {M::kSystemSignals, "IODisplay", Enc::IO},   {M::kSystemSignals, "IONewDisplay", Enc::IO},
    {M::kSystemSignals, "IOBacklight", Enc::IO}, {M::kRS232, nullptr, Enc::Member},
    {M::kRS422, nullptr, Enc::Member},           {M::kPortSel, nullptr, Enc::Member},
    {M::kSystemSignals, "Commands", Enc::Oem}};
// The base is spelled out here because GrSize differs: it is always sent as 0. Its cell text "0"
// works although a list has no column, since PresenceOf and WritePlaceholder then look at cell 0.
// From there to the memory card the order is that of kR300V1_10Fields, followed by five printer
// choices of this class alone.
constexpr SetupField kR900V1Fields[] = {
    JV_R_HEAD, JV_R_PORTS, {M::kUI, "ScreenSaveTime", Enc::Word}, {M::kPrinter, "NewLine", Enc::Code},
    {M::kPrinter, "PageLength", Enc::Short}, {M::kPrinter, "Handshake", Enc::Code},
    {M::kPrinter, "GrSize", Enc::Short, Cond::Always, -1, "0"},
    {M::kPrinter, "GrOrientation", Enc::Minus1, Cond::Active}, JV_R_DISK, JV_SUMMER_TIME(nullptr),
    {M::kSystemSignals, "Commands", Enc::Oem}, JV_GROUP_V1_10, JV_GROUP_V1_20, JV_THIS_NODE,
    {M::kAlarm, "Backlight", Enc::Backlight, Cond::Active}, JV_CURRENT_RECIPE, {kMemoryCard, nullptr, Enc::Member},
    {M::kPrinter, "PrinterType", Enc::Code}, {M::kPrinter, "PrinterPort", Enc::Code},
    {M::kPrinter, "PaperType", Enc::Code}, {M::kPrinter, "TextOrientation", Enc::Code},
    {M::kPrinter, "ScreenDump", Enc::Code}};

// ---------------------------------------------------------------- the V4/V5 table

// Columns: KELVRA20V1, KELVRA30V1, R700V4.
#define JV_V4_INDEX(i) {M::kIndex, "IO", Enc::IO, Cond::IndexEntry, i, "xxx"}
// The group stands in the table twice with different cells: the R700V4 column has it right after
// GrOrientation, the KELVRA30V1 column near the end, and the KELVRA20V1 column nowhere.
#define JV_V4_PRINTER_KINDS(cells)                                                \
  {M::kPrinter, "PrinterType", Enc::Code, Cond::Active, -1, cells},               \
      {M::kPrinter, "PaperType", Enc::Code, Cond::Active, -1, cells},             \
      {M::kPrinter, "TextOrientation", Enc::Code, Cond::Active, -1, cells},       \
      {M::kPrinter, "ScreenDump", Enc::Code, Cond::Active, -1, cells}
// Unlike the R-series base, this table has no controller code, port groups or disk fields. The
// ports travel through their own codecs near the end. Each cell text needs three characters, one
// per column, because PresenceOf indexes it without checking its length.
constexpr SetupField kV4Fields[] = {
    {M::kCountry, "Language", Enc::Code, Cond::Always, -1, "xxx"},
    {M::kCountry, "CharacterSet", Enc::Code, Cond::Always, -1, "xxx"},
    {M::kClock, "UseTermClock", Enc::Clock, Cond::Always, -1, "xxx"},
    {M::kClock, "DumpToDevice", Enc::YN, Cond::Always, -1, "xxx"},
    {M::kClock, "IODump", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kClock, "Interval", Enc::Short, Cond::Always, -1, "xxx"},
    {M::kClock, "DateFormat", Enc::Text, Cond::Always, -1, "xxx"},
    {M::kClock, "TimeFormat", Enc::Text, Cond::Always, -1, "xxx"},
    {M::kSystemSignals, "IODisplay", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kSystemSignals, "IONewDisplay", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kSystemSignals, "IOBeep", Enc::IO, Cond::Always, -1, "xxx"},
    JV_V4_INDEX(0), JV_V4_INDEX(1), JV_V4_INDEX(2), JV_V4_INDEX(3),
    JV_V4_INDEX(4), JV_V4_INDEX(5), JV_V4_INDEX(6), JV_V4_INDEX(7),
    {M::kSystemSignals, "IOReverse", Enc::IO, Cond::Active, -1, "-x-"},
    {M::kSystemSignals, "IOBacklight", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kSystemSignals, "IOLibraryIndex", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kNoProt, "NoProtCtrl", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kNoProt, "NoProtOn", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kSystemSignals, "IOCursorCtrl", Enc::IO, Cond::Always, -1, "-xx"},
    {M::kUI, "BgColor", Enc::Word, Cond::Always, -1, "--x"},
    {M::kUI, "FgColor", Enc::Word, Cond::Always, -1, "--x"},
    {M::kUI, "WindowColor", Enc::Word, Cond::Always, -1, "--x"},
    {M::kOnline, "OnlineTimeCh", Enc::YN, Cond::Always, -1, "xxx"},
    {M::kUI, "Beep", Enc::YN, Cond::Always, -1, "xxx"},
    {M::kUI, "Repeat", Enc::YN, Cond::Always, -1, "xxx"},
    {M::kAlarm, "IOActive", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kAlarm, "IOUnAck", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kAlarm, "Symbol", Enc::Code, Cond::Always, -1, "zxx"},
    {M::kAlarm, "ListLength", Enc::Short, Cond::Always, -1, "xxx"},
    {M::kAlarm, "IOListClear", Enc::IOReset, Cond::Always, -1, "xxx"},
    {M::kUI, "ScreenSaveTime", Enc::Word, Cond::Always, -1, "xxx"},
    {M::kPrinter, "NewLine", Enc::Code, Cond::Always, -1, "xxx"},
    {M::kPrinter, "PageLength", Enc::Short, Cond::Always, -1, "xxx"},
    {M::kPrinter, "Handshake", Enc::Code, Cond::Always, -1, "xxx"},
    {M::kPrinter, "GrSize", Enc::Code, Cond::Always, -1, "-xx"},
    {M::kPrinter, "GrOrientation", Enc::Minus1, Cond::Always, -1, "-xx"},
    JV_V4_PRINTER_KINDS("--x"),
    {M::kPrinter, "IOPrinterDisable", Enc::IO, Cond::Always, -1, "xxx"},
    JV_SUMMER_TIME("xxx"),
    {M::kSystemSignals, "Commands", Enc::Oem, Cond::Always, -1, "xxx"},
    {M::kSystemSignals, "IORecipeCtrl", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kUI, "KeyDelayTime", Enc::Word, Cond::Always, -1, "xxx"},
    {M::kAlarm, "Backlight", Enc::Backlight, Cond::Always, -1, "--x"},
    {M::kSystemSignals, "IOCurrentRecipe", Enc::IO, Cond::Always, -1, "xxx"},
    {M::kRS232, nullptr, Enc::Member, Cond::Always, -1, "xxx"},
    {M::kRS422, nullptr, Enc::Member, Cond::Always, -1, "xxx"},
    {M::kPortSel, nullptr, Enc::Member, Cond::Always, -1, "xxx"},
    {M::kAlarm, "AlarmCursorColor", Enc::Word, Cond::Always, -1, "--x"},
    JV_V4_PRINTER_KINDS("-x-"),
    {M::kUI, "TrendStorage", Enc::Code, Cond::Active, -1, "-xx"},
};

#undef JV_PORT_GROUP
#undef JV_INDEX_ENTRIES
#undef JV_SUMMER_TIME
#undef JV_CARD_GROUP
#undef JV_R_HEAD
#undef JV_R_PORTS
#undef JV_R_DISK
#undef JV_R_BASE
#undef JV_GROUP_V1_10
#undef JV_GROUP_V1_20
#undef JV_THIS_NODE
#undef JV_CURRENT_RECIPE
#undef JV_GROUP_R300V1_10
#undef JV_V4_INDEX
#undef JV_V4_PRINTER_KINDS

// ---------------------------------------------------------------- value codes

constexpr CodeMap::Pair kStationPairs[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}};
// The values 2 to 9 become the codes 1 to 8, so 5 travels as 4. Any other value is sent as 0, and
// a code without a pair reads back as 1, the value that belongs to 0.
constexpr CodeMap kNineWay{kStationPairs, 0, 1};
constexpr CodeMap::Pair kBacklightPairs[] = {{1, 0}, {2, 1}, {3, 2}};
// The values 1, 2 and 3 become 0, 1 and 2. An unlisted code such as 7 reads back as 1.
constexpr CodeMap kBacklightCodes{kBacklightPairs, 0, 1};
using enum DSetupExpansionPorts::Card;
// Each generation knows the cards of the one before and adds its own, with unchanged codes for the
// old ones.
constexpr CodeMap::Pair kCardsV1_10[] = {{kPBDP, 1}, {k50E, 2}};
constexpr CodeMap::Pair kCardsV1_20[] = {{kPBDP, 1}, {k50E, 2}, {k128E, 3}};
constexpr CodeMap::Pair kCardsMem[] = {{kPBDP, 1}, {k50E, 2}, {k128E, 3}, {kMemory, 4}};
constexpr CodeMap::Pair kCardsR900V1[] = {{kPBDP, 1}, {k50E, 2}, {k128E, 3}, {kMemory, 4}, {kGA, 5}, {kPI, 6}};
// A card outside a generation's pairs is written as 0, and an unlisted code reads back as
// kNotUsed. So k128E is sent as 3 with kCardCodesV1_20 but as 0 with kCardCodesV1_10.
constexpr CodeMap kCardCodesV1_10{kCardsV1_10, 0, kNotUsed}, kCardCodesV1_20{kCardsV1_20, 0, kNotUsed},
    kCardCodesMem{kCardsMem, 0, kNotUsed}, kCardCodesR900V1{kCardsR900V1, 0, kNotUsed};


// This ties a row's member number to the codec that is asked about usage, code maps and sizes. A
// new member needs a case here, otherwise it ends at Count. Both PBDP cards share one codec, since
// only their objects differ.
CodecGetter GetterOfMember(int member) {
  using G = CodecGetter;
  switch (member) {
    case M::kSystemSignals: return G::DSetupSystemSignalsCodec;
    case M::kIndex: return G::DSetupIndexCodec;
    case M::kCountry: return G::DSetupCountryCodec;
    case M::kClock: return G::DSetupClockCodec;
    case M::kOnline: return G::DSetupOnlineCodec;
    case M::kPLCPort: return G::DPLCPortCodec;
    case M::kPTNPort: return G::DPTNPortCodec;
    case M::kNetPort: return G::DNetPortCodec;
    case M::kAlarm: return G::DSetupAlarmCodec;
    case M::kUI: return G::DSetupUICodec;
    case M::kPrinter: return G::DSetupPrinterCodec;
    case M::kDataBuffert: return G::DSetupDataBuffertCodec;
    case M::kDisk: return G::DSetupDiskCodec;
    case M::kExpansionPorts: return G::DSetupExpansionPortsCodec;
    case M::kModem: return G::DSetupModemCodec;
    case M::kPortSel: return G::DPortSelCodec;
    case M::kRS232: return G::RS232Codec;
    case M::kRS422: return G::RS422Codec;
    case M::kNoProt: return G::DSetupNoProtCodec;
    case kPBDP1:
    case kPBDP2: return G::DSetupCardPBDPCodec;
    case kXQ128E: return G::DSetupCardXQ128ECodec;
    case kMemoryCard: return G::DSetupCardMemoryCodec;
    default: return G::Count;
  }
}

// The cards are no direct members of the setup, so they are reached through its expansion ports
// and are null without them. The result points into the setup and belongs to it.
DBase* MemberOf(DSetup& setup, int member) {
  DSetupExpansionPorts* ports = setup.GetExpansionPorts();
  switch (member) {
    case kPBDP1: return ports ? &ports->PBDP(1) : nullptr;
    case kPBDP2: return ports ? &ports->PBDP(2) : nullptr;
    case kXQ128E: return ports ? &ports->XQ128E() : nullptr;
    case kMemoryCard: return ports ? &ports->Memory() : nullptr;
    default: return setup.GetMember(member);
  }
}

// ---------------------------------------------------------------- the classes

enum class QOVSize : uint8_t { None, Alarm, AlarmAndBuffer, Buffer };

// Everything that distinguishes one setup class from another is data in such a row, and
// SetupRecordCodec keeps a pointer to it. Rows must therefore live as long as the codecs, which
// the namespace-level constants below do.
struct SetupRecordRow {
  CodecDescription description;
  int recordKind = RecordKind::SU;
  std::span<const SetupField> fields;
  // The cell of a table's fields; -1 for a list.
  int column = -1;
  // This switches several behaviours together: the record is sent twice, the controller code
  // travels without an offset, baud rates go as numbers, empty fields are stored, and the size
  // comes from QOVSizeOf.
  bool qov = false;
  QOVSize qovSize = QOVSize::None;
  // QOV: the baud rates travel as dwords (else as shorts).
  bool wideBauds = false;
  // QOV50_300: the network port's baud rate is read signed.
  bool signedNetBaud = false;
  // The default suits the first list with card fields, kR700V1_10Fields; a row whose terminal
  // knows more cards must name its own map, or their codes are lost.
  const CodeMap* cardCodes = &kCardCodesV1_10;
};

// The answer of PresenceOf for one row. Placeholder and WriteOnly differ only on writing, where
// WriteOnly sends the real value; on reading, both take one field off the frame and throw it away.
enum class Presence { Absent, Field, Placeholder, ReadOnly, WriteOnly, ClockP };

// One codec class serves all setup records. Write and Read walk the row's field list in the same
// order and ask PresenceOf about each field, so both sides agree on the layout as long as they see
// the same model and the same deciding properties.
class SetupRecordCodec : public PlainRecordCodec {
 public:
  // Only the address of the row is kept, so a temporary row must not be passed.
  SetupRecordCodec(TerminalModel& owner, const SetupRecordRow& row)
      : PlainRecordCodec(owner, row.description), row_(&row) {}

  // The QOV classes answer false here, and Write then sends their record a second time.
  bool IsSentOnce() const { return !row_->qov; }

  // An object that is no DSetup counts as done, with nothing sent. Otherwise the whole body is
  // built before anything goes out, so a failing field leads to RefuseTooLarge and not to a
  // partial setup. The done bytes are added only after the terminal has acknowledged.
  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* setup = dynamic_cast<DSetup*>(&object);
    if (!setup) return true;
    frame.SetStatus(TransferStatus::Setup);
    frame.BeginRecord(row_->recordKind);
    // A setup that does not fit one record is not sent cut short.
    if (!WriteFields(frame, *setup)) return RefuseTooLarge(frame, "Setup");
    if (!SendBuiltRecord(frame)) return false;
    // The same built record goes out again. Success was already decided by the acknowledged first
    // sending, so this answer is not looked at.
    if (!IsSentOnce()) frame.SendRecord();
    frame.AddDoneBytes(static_cast<uint32_t>(setup->GetSize()));
    return true;
  }

  // It expects a frame that already holds the received record. When ReadFields stops early, the
  // properties set until then keep their new values and no done bytes are added.
  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* setup = dynamic_cast<DSetup*>(&object);
    if (!setup) return true;
    frame.SetStatus(TransferStatus::Setup);
    if (!ReadFields(frame, *setup)) return false;
    frame.AddDoneBytes(static_cast<uint32_t>(GetRecordSize(*setup)));
    return true;
  }

  int GetRecordSize(const DBase& object) const override;

 private:
  // The cell speaks first and the condition second. Most special cells decide at once, while 'x',
  // 'r' and a 'z' with an alarm codec still have to pass the row's condition. For OnlineLEDs on
  // QOV50_230, the cell 'r' gives ReadOnly only while the property is active, and Absent
  // otherwise.
  Presence PresenceOf(const SetupField& f, DSetup& setup) const {
    Presence p = Presence::Field;
    if (f.cells) {
      // Lists have column -1, which becomes 0, so that a list row can carry a single cell of its
      // own.
      const size_t column = row_->column < 0 ? 0 : static_cast<size_t>(row_->column);
      switch (f.cells[column]) {
        case '-': return Presence::Absent;
        case 'e':
        case 'n':
        case '0': return Presence::Placeholder;
        case 'r': p = Presence::ReadOnly; break;
        case 'w': return Presence::WriteOnly;
        case 'P': return Presence::ClockP;
        case 'z':
          // The symbol's place must stay filled, because the fields behind it are found by
          // position only.
          if (!GetOwner().GetDSetupAlarmCodec()) return Presence::Placeholder;
          break;
        default: break;
      }
    }
    switch (f.cond) {
      case Cond::Always:
      case Cond::ApplyIfActive:
      case Cond::AlarmOrZero: return p;
      case Cond::Active: return IsActive(f, setup) ? p : Presence::Absent;
      case Cond::HasColors: return GetOwner().HasColors() ? p : Presence::Absent;
      case Cond::HasNetPort: return GetOwner().GetDNetPortCodec() ? p : Presence::Absent;
      case Cond::HasExpansion: return GetOwner().GetDSetupExpansionPortsCodec() ? p : Presence::Absent;
      case Cond::Disk:
        // With the codec present, the condition passes on what the cell said; without it, the
        // model alone chooses.
        if (GetOwner().GetDSetupDiskCodec()) return p;
        return GetOwner().KeepsDiskFields() ? Presence::Placeholder : Presence::Absent;
      case Cond::IndexEntry: {
        auto* rules = dynamic_cast<const DSetupIndexRules*>(GetOwner().GetDSetupIndexCodec());
        auto* index = setup.GetIndex();
        // All three must hold: an index codec that knows the rules, an index object, and an entry
        // those rules accept. If one fails, the field is left out.
        return rules && index && rules->IsEntryUsed(index->Entry(f.index), f.index) ? p : Presence::Absent;
      }
    }
    return p;
  }

  // It is false when the part, its codec or the property cannot be found, so a row under the
  // Active condition then disappears and does not fail.
  bool IsActive(const SetupField& f, DSetup& setup) const {
    DBase* part = MemberOf(setup, f.member);
    return part && PartUses(*this, GetterOfMember(f.member), *part, f.key);
  }

  // Null has two causes, a part codec that is no SetupPartCodec and a property without a listed
  // map; callers treat both as a plain number.
  const CodeMap* PartMap(const SetupField& f) const {
    const SetupPartCodec* part = PartCodec(*this, GetterOfMember(f.member));
    return part ? part->FindCodeMap(f.key) : nullptr;
  }

  // The code map of a choice field; null for a plain number.
  const CodeMap* MapOf(const SetupField& f) const {
    // WriteField and ReadField both get their map here, so a choice cannot be coded one way and
    // decoded another. An encoding that gets a map needs a case, or its raw value travels.
    switch (f.enc) {
      case Enc::Code: return PartMap(f);
      case Enc::Parity: return &kParityCodes;
      case Enc::Port: return &PortRecordCodec::kTerminalCodeMap;
      case Enc::Station9: return &kNineWay;
      case Enc::Backlight: return &kBacklightCodes;
      case Enc::CardType: return row_->cardCodes;
      default: return nullptr;
    }
  }

  // YN is left out because its placeholder is "N", not an empty text; ReadField adds it to the
  // textual fields by itself.
  static bool IsTextual(Enc e) { return e == Enc::IO || e == Enc::Text || e == Enc::Oem || e == Enc::Clock; }

  // The field written in a field's place: the table's cell says which ("",
  // "N" or 0); elsewhere (the disk fields, a missing alarm codec) the empty
  // form of its encoding.
  bool WritePlaceholder(TransferFrame& frame, const SetupField& f) const {
    // A row without cells counts as 'x' and falls through to the encoding. For the disk fields
    // that gives 0 for Size, "" for Extension and 0 for Separator.
    const char cell = f.cells ? f.cells[row_->column < 0 ? 0 : row_->column] : 'x';
    if (cell == 'e') return frame.WriteText("");
    if (cell == 'n') return frame.WriteText("N");
    if (cell == '0' || cell == 'z') return frame.WriteShort(0);
    if (f.enc == Enc::YN) return frame.WriteText("N");
    if (IsTextual(f.enc)) return frame.WriteText("");
    return frame.WriteShort(0);
  }

  // The loop stops at the first field that fails, and Write then refuses the record as a whole.
  // Leaving out just that field would move all later ones to the wrong place.
  bool WriteFields(TransferFrame& frame, DSetup& setup) const {
    for (const SetupField& f : row_->fields) {
      const Presence presence = PresenceOf(f, setup);
      bool ok = true;
      switch (presence) {
        case Presence::Absent:
        case Presence::ReadOnly: continue;
        case Presence::Placeholder: ok = WritePlaceholder(frame, f); break;
        case Presence::ClockP: ok = frame.WriteText("P"); break;
        case Presence::Field:
        case Presence::WriteOnly: ok = WriteField(frame, setup, f); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // False means that the frame did not take the field, or that the member or property was not
  // found. In either case the record is given up, since a missing field would shift the rest.
  bool WriteField(TransferFrame& frame, DSetup& setup, const SetupField& f) const {
    if (f.enc == Enc::Controller) {
      // Without an installed selection the identity stays as constructed, and the code is worked
      // out from that.
      DriverIdentity identity;
      ControllerSelection* selection = ControllerSelection::Installed();
      if (selection) selection->GetSelection(frame.GetProject(), identity);
      const int code = ControllerCodeFromDriver(identity);
      // The R-series numbers the controllers one lower, so code 5 is sent as 4; ReadController
      // adds the one again.
      return frame.WriteShort(row_->qov ? code : code - 1);
    }
    DBase* part = MemberOf(setup, f.member);
    if (!part) return false;
    // This must come before the property lookup, because such rows have a null key.
    if (f.enc == Enc::Member) return part->SendRecord(frame);
    if (f.enc == Enc::CardSubtype) return frame.WriteShort(0);
    Property* p = FindObjectProperty(*part, f.key, f.index);
    if (!p) return false;
    // The number is fetched once for all encodings; the text encodings ignore it and take the
    // property's text.
    const int64_t v = PropertyNumber(*p);
    switch (f.enc) {
      case Enc::IO:
      case Enc::Text: return frame.WriteText(p->GetText());
      case Enc::Oem: return frame.WriteText(CodePage::AnsiToOem(p->GetText()));
      case Enc::YN: return frame.WriteText(FlagToYN(v));
      case Enc::Clock: return frame.WriteText(v ? "P" : "M");
      case Enc::Short: return frame.WriteShort(static_cast<int32_t>(v));
      case Enc::Word: return frame.WriteWord(static_cast<uint32_t>(v));
      // The value is fetched again as a double, since the whole number in v has no fraction.
      case Enc::Double: return frame.WriteDouble(PropertyDouble(*p));
      case Enc::Minus1: return frame.WriteShort(static_cast<int32_t>(v - 1));
      case Enc::Flag01: return frame.WriteShort(v ? 1 : 0);
      case Enc::ClearReset: return frame.WriteShort(v ? 4 : 0);
      case Enc::Baud:
        if (!row_->qov) return frame.WriteText(BaudText(static_cast<uint32_t>(v)));
        // Only the written form depends on the generation. On reading, both forms are taken as a
        // dword, so ReadField needs no such choice.
        return row_->wideBauds ? frame.WriteDword(static_cast<uint32_t>(v)) : frame.WriteShort(static_cast<int32_t>(v));
      case Enc::NetBaud: return frame.WriteDword(static_cast<uint32_t>(v));
      case Enc::IOReset: {
        auto* io = dynamic_cast<IOProperty*>(p);
        // The flag is found by its fixed keyword in the same part. Without it the pair would be
        // incomplete, so the whole record is refused.
        Property* flag = FindObjectProperty(*part, "ListClearReset");
        return io && flag && WriteIOWithReset(frame, GetOwner(), *io, *flag);
      }
      default: {
        const CodeMap* map = MapOf(f);
        // Choices end here: parity value 3 is sent as 1 through kParityCodes. Without a map the
        // number goes out unchanged.
        return frame.WriteShort(map ? map->ToCode(static_cast<int32_t>(v)) : static_cast<int32_t>(v));
      }
    }
  }

  // Reads the fields in the written order; a field that is not in the
  // received record (it ended early) changes nothing.
  bool ReadFields(TransferFrame& frame, DSetup& setup) const {
    // This outlives the single field because a slot's second field depends on the code read by the
    // first; -1 stands for no card code.
    int32_t lastCardCode = -1;
    for (const SetupField& f : row_->fields) {
      // Presence is worked out anew for each field and not up front, as earlier fields of this
      // very record may have changed what it depends on.
      const Presence presence = PresenceOf(f, setup);
      if (presence == Presence::Absent) continue;
      // Past the record's end the fields keep their values (the members'
      // readers still run: the port selection turns its choices into codes
      // for the conversion after the receive).
      if (frame.GetBytesLeft() <= 0 && GetMissingFields() != MissingFields::Keep) return false;
      if (presence == Presence::Placeholder || presence == Presence::WriteOnly) {
        std::string skipped;
        // The field is read as text whatever its encoding, since the only aim is to step over it
        // and stand at the next one.
        frame.ReadText(skipped);
        continue;
      }
      if (presence == Presence::ClockP) {
        std::string skipped;
        if (frame.ReadText(skipped))
          if (Property* p = FindObjectProperty(*setup.GetClock(), "UseTermClock")) SetPropertyNumber(*p, 0);
        continue;
      }
      if (!ReadField(frame, setup, f, lastCardCode)) return false;
    }
    return true;
  }

  // False only when the project's driver cannot follow a received
  // controller code.
  bool ReadField(TransferFrame& frame, DSetup& setup, const SetupField& f, int32_t& lastCardCode) const {
    // For the QOV classes an empty field is a value: it clears a text and sets a number to 0. For
    // the others it means "not given". An empty IODisplay thus erases the address on a QOV
    // terminal and keeps it on an R700.
    const bool storeEmpty = row_->qov;
    if (f.enc == Enc::Controller) return ReadController(frame);
    DBase* part = MemberOf(setup, f.member);
    if (!part) return true;
    if (f.enc == Enc::Member) {
      part->ReceiveRecord(frame);
      return true;
    }
    if (f.enc == Enc::CardSubtype) {
      int32_t v = 0;
      // The number itself is not used, only the fact that a filled field follows card code 1. The
      // key is the same as in the CardType row, so the slot's card type is set to kPBDP. The field
      // is consumed in any case.
      if (frame.ReadLong(v) && !frame.LastFieldEmpty() && lastCardCode == 1)
        if (Property* p = FindObjectProperty(*part, f.key)) SetPropertyNumber(*p, kPBDP);
      return true;
    }
    // Each slot's second field looks at its own first one: a first field
    // that is empty (or missing) names no card.
    if (f.enc == Enc::CardType) lastCardCode = -1;
    Property* p = FindObjectProperty(*part, f.key, f.index);
    if (!p) return true;
    // The row reads its address and its flag together, so the general reading below must not run
    // for it.
    if (f.enc == Enc::IOReset) {
      auto* io = dynamic_cast<IOProperty*>(p);
      Property* flag = FindObjectProperty(*part, "ListClearReset");
      if (io && flag) ReadIOWithReset(frame, GetOwner(), *io, *flag);
      return true;
    }
    // This is settled before the field is read but acted on afterwards; skipping the read would
    // leave the value on the frame and shift the fields that follow.
    const bool apply = f.cond != Cond::ApplyIfActive || IsActive(f, setup);
    if (IsTextual(f.enc) || f.enc == Enc::YN) {
      std::string text;
      // No field could be read, for instance past the end of a shorter record, so the property
      // keeps its value.
      if (!frame.ReadText(text)) return true;
      if (frame.LastFieldEmpty() && !storeEmpty) return true;
      if (!apply) return true;
      switch (f.enc) {
        // The text is turned into a number because the property is a boolean; the cases below
        // store it as text, Oem after conversion to the ANSI code page.
        case Enc::YN: SetPropertyNumber(*p, YNToBool(text) ? 1 : 0); break;
        // Only an exact "P" selects the terminal's clock; anything else, including an empty QOV
        // field, gives 0.
        case Enc::Clock: SetPropertyNumber(*p, text == "P" ? 1 : 0); break;
        case Enc::Oem: p->SetAndGetText(CodePage::OemToAnsi(text)); break;
        default: p->SetAndGetText(text);
      }
      return true;
    }
    if (f.enc == Enc::Double) {
      double d = 0;
      if (!frame.ReadDouble(d)) return true;
      if (frame.LastFieldEmpty()) {
        if (!storeEmpty) return true;
        d = 0;
      }
      // A property that is no DoubleProperty is left alone, although its field has been consumed.
      if (auto* dp = dynamic_cast<DoubleProperty*>(p)) dp->Set(d);
      return true;
    }
    int64_t v = 0;
    if (f.enc == Enc::NetBaud && row_->signedNetBaud) {
      int32_t s = 0;
      if (!frame.ReadLong(s)) return true;
      // A negative rate cannot be used and becomes 38400. An empty field is handled further down
      // and still ends as 0 here, as this reading belongs to a QOV class.
      v = s >= 0 ? s : 38400;
    } else if (f.enc == Enc::Short || f.enc == Enc::Minus1) {
      // These encodings may carry negative numbers and so need the signed read; codes, flags and
      // baud rates take the unsigned one below.
      int32_t s = 0;
      if (!frame.ReadLong(s)) return true;
      v = s;
    } else {
      uint32_t u = 0;
      if (!frame.ReadDword(u)) return true;
      v = u;
    }
    // The test must come right after the number was read, as it asks about the last field taken
    // from the frame.
    if (frame.LastFieldEmpty()) {
      if (!storeEmpty) return true;
      v = 0;
    }
    // The raw code is kept, before the map turns it into a card value, because the CardSubtype
    // step compares it with the wire code 1.
    if (f.enc == Enc::CardType) lastCardCode = static_cast<int32_t>(v);
    if (!apply) return true;
    // Each case undoes what WriteField did for the same encoding. For example, Minus1 sent a 3 as
    // 2, and 2 + 1 gives 3 again. A new encoding has to be added on both sides.
    switch (f.enc) {
      case Enc::Minus1: v += 1; break;
      case Enc::Flag01:
      // Anything but zero becomes 1, which covers the 1 of Flag01 and the 4 of ClearReset.
      case Enc::ClearReset: v = v != 0; break;
      case Enc::Baud:
        // On the R side 115 becomes 115200 and 9600 stays 9600; a QOV rate is already the plain
        // number.
        if (!row_->qov) v = BaudFromCode(static_cast<uint32_t>(v));
        break;
      default:
        // Plain numbers such as Word and Short have no map and keep the value as it was read.
        if (const CodeMap* map = MapOf(f)) v = map->ToValue(static_cast<int32_t>(v));
    }
    SetPropertyNumber(*p, v);
    return true;
  }

  // The controller is no property of the setup: it belongs to the project and is changed through
  // the installed selection, so reading a setup can change the project's driver.
  bool ReadController(TransferFrame& frame) const {
    int32_t v = 0;
    if (!frame.ReadLong(v)) return true;
    int code = static_cast<int>(v);
    // Here the offset of WriteField is taken back, so a received 4 becomes code 5. An empty field
    // on the R side counts as code 2; a QOV code is used as it is.
    if (!row_->qov) code = frame.LastFieldEmpty() ? 2 : code + 1;
    DriverIdentity received;
    DriverFromControllerCode(code, received);
    ControllerSelection* selection = ControllerSelection::Installed();
    // Without a selection there is nothing to update, and the setup is still read to its end.
    if (!selection) return true;
    // The code names a driver family, not one driver: a selection the code
    // stands for stays as it is (its model, and a driver the code table
    // does not list), only another code replaces it.
    DriverIdentity current;
    const bool has = selection->GetSelection(frame.GetProject(), current);
    if (has && (current == received || ControllerCodeFromDriver(current) == code)) return true;
    // A refused replacement is what makes ReadField answer false. The setup is then abandoned, but
    // fields read before the controller code keep their new values.
    if (selection->ReplaceSelection(frame.GetProject(), received)) return true;
    frame.SetStatus(TransferStatus::Error);
    return false;
  }

  // A QOV setup reports no size of its own, only that of the parts its class names in qovSize.
  int QOVSizeOf(const DSetup& setup) const {
    auto partSize = [&](CodecGetter g, DBase* part) {
      RecordCodec* codec = AnyCodec(*this, g);
      // A model without the codec, or a setup without the part, adds 0 and raises no error.
      return codec && part ? codec->GetRecordSize(*part) : 0;
    };
    const int alarm = partSize(CodecGetter::DSetupAlarmCodec, setup.GetAlarm());
    const int buffer = partSize(CodecGetter::DSetupDataBuffertCodec, setup.GetDataBuffert());
    switch (row_->qovSize) {
      case QOVSize::None: return 0;
      case QOVSize::Alarm: return alarm;
      // QOV90_100 and QOV90_110 use this sum; with 40 bytes of alarm data and 12 of buffer data it
      // gives 52.
      case QOVSize::AlarmAndBuffer: return alarm + buffer;
      case QOVSize::Buffer: return buffer;
    }
    return 0;
  }

  friend int SetupSizeOf(const SetupRecordCodec& codec, const DSetup* setup);

  const SetupRecordRow* row_;
};

// ---------------------------------------------------------------- the R-series size

// One property of the size table: its bytes (kRef: the I/O reference size
// + 1) when it differs from the defaults, counted once per group.
constexpr int kRef = -1;
// The values are indexes into groupCounted in SetupSizeOf, which has eight places. A further group
// needs a larger array there, and kNoGroup must stay 0 because it marks rows that are counted
// singly.
enum SizeGroup : int { kNoGroup, kSummerStart, kSummerEnd, kPLCGroup, kPTNGroup, kNetGroup, kCard1, kCard2 };
// The order of these rows does not matter, in contrast to the field rows: each one only adds to a
// sum.
struct SizeRow {
  int member;
  const char* key;
  // kRef cannot be resolved here because the reference size depends on the model; SetupSizeOf
  // replaces it with that size plus one.
  int bytes;
  int group = kNoGroup;
  // When false, a difference counts even if the part codec does not use the property; the port and
  // index rows are counted this way.
  bool askUsage = true;
  int index = -1;
};

// All six rows have the same size and group, so a port costs 9 bytes once, whether one of its
// settings differs or all six.
#define JV_SIZE_PORT(member, group)                                                             \
  {member, "Port", 9, group, false}, {member, "Baudrate", 9, group, false},                    \
      {member, "Parity", 9, group, false}, {member, "StopBits", 9, group, false},              \
      {member, "DataBits", 9, group, false}, {member, "Station", 9, group, false}
// Each entry is a row of its own without a group, so three changed index registers count three
// times.
#define JV_SIZE_INDEX(i) {M::kIndex, "IO", kRef, kNoGroup, false, i}
// This table is separate from the field lists. A new setup field that takes room in the terminal
// needs a row here too, or the size stays too small.
constexpr SizeRow kSizeRows[] = {
    {M::kSystemSignals, "IODisplay", kRef},    {M::kSystemSignals, "IONewDisplay", kRef},
    {M::kSystemSignals, "IOPrinter", kRef},    {M::kSystemSignals, "IOBeep", kRef},
    {M::kSystemSignals, "IOVFLum", kRef},      {M::kSystemSignals, "IONoProtCtrl", kRef},
    {M::kSystemSignals, "IOReverse", kRef},    {M::kSystemSignals, "IOBacklight", kRef},
    {M::kSystemSignals, "IOCursorCtrl", kRef}, {M::kSystemSignals, "IORecipeCtrl", kRef},
    {M::kSystemSignals, "Commands", 42},
    JV_SIZE_INDEX(0), JV_SIZE_INDEX(1), JV_SIZE_INDEX(2), JV_SIZE_INDEX(3),
    JV_SIZE_INDEX(4), JV_SIZE_INDEX(5), JV_SIZE_INDEX(6), JV_SIZE_INDEX(7),
    {M::kCountry, "Language", 2},              {M::kCountry, "CharacterSet", 2},
    {M::kClock, "UseTermClock", 2},            {M::kClock, "DumpToDevice", 2},
    {M::kClock, "IODump", kRef},               {M::kClock, "Interval", 3},
    {M::kClock, "DateFormat", 22},             {M::kClock, "TimeFormat", 22},
    {M::kClock, "StartWDay", 11, kSummerStart}, {M::kClock, "StartOrderWDay", 11, kSummerStart},
    {M::kClock, "StartMonth", 11, kSummerStart}, {M::kClock, "StartHour", 11, kSummerStart},
    {M::kClock, "StartAdjust", 11, kSummerStart},
    {M::kClock, "EndWDay", 11, kSummerEnd},     {M::kClock, "EndOrderWDay", 11, kSummerEnd},
    {M::kClock, "EndMonth", 11, kSummerEnd},    {M::kClock, "EndHour", 11, kSummerEnd},
    {M::kClock, "EndAdjust", 11, kSummerEnd},
    {M::kOnline, "OnlineTimeCh", 2},           {M::kOnline, "OnlineFKeys", 2},
    {M::kOnline, "OnlineObjects", 2},          {M::kOnline, "OnlineLEDs", 2},
    JV_SIZE_PORT(M::kPLCPort, kPLCGroup),      {M::kPLCPort, "ThisNode", 2, kNoGroup, false},
    JV_SIZE_PORT(M::kPTNPort, kPTNGroup),      JV_SIZE_PORT(M::kNetPort, kNetGroup),
    {M::kAlarm, "IOActive", kRef},             {M::kAlarm, "IOUnAck", kRef},
    {M::kAlarm, "IOListClear", kRef},          {M::kAlarm, "ListClearReset", 2},
    {M::kAlarm, "Symbol", 2},                  {M::kAlarm, "ListLength", 2},
    {M::kUI, "Beep", 2},                       {M::kUI, "Repeat", 2},
    {M::kUI, "Luminance", 2},                  {M::kUI, "Speed", 2},
    {M::kUI, "Reverse", 2},                    {M::kUI, "ScreenSaveTime", 3},
    {M::kUI, "KeyDelayTime", 3},               {M::kUI, "BgColor", 2},
    {M::kUI, "FgColor", 2},                    {M::kUI, "WindowColor", 2},
    {M::kPrinter, "NewLine", 2},               {M::kPrinter, "PageLength", 3},
    {M::kPrinter, "Handshake", 2},             {M::kPrinter, "GrSize", 2},
    {M::kPrinter, "GrOrientation", 2},
    {M::kDataBuffert, "IOControl", kRef},      {M::kDataBuffert, "IORead", kRef},
    {M::kDataBuffert, "Size", 3},
    {M::kDisk, "Size", 3},                     {M::kDisk, "Extension", 5},
    {M::kDisk, "Separator", 2},
    {M::kExpansionPorts, "Card1Type", 7, kCard1}, {kPBDP1, "IOAreaSize", 7, kCard1},
    {kPBDP1, "EightBitDevsPerByte", 7, kCard1},  {M::kExpansionPorts, "Card2Type", 7, kCard2},
    {kPBDP2, "IOAreaSize", 7, kCard2},           {kPBDP2, "EightBitDevsPerByte", 7, kCard2},
    {kXQ128E, "StartIO", kRef},                  {kXQ128E, "NumberOfKeys", 3},
};
#undef JV_SIZE_PORT
#undef JV_SIZE_INDEX

// The getter whose codec the model must have for a row to count (the cards
// count with the expansion slot codec).
CodecGetter SizeGetterOf(int member) {
  // The comparison relies on the card numbers, which start at 101, lying above all of the setup's
  // own member numbers.
  return member >= kPBDP1 ? CodecGetter::DSetupExpansionPortsCodec : GetterOfMember(member);
}

// This decides whether a property costs room in the terminal. The whole-number form is tested
// first, then the comparison of two I/O references by their own rule, and last plain equality.
bool Differs(const Property& a, const Property& b, bool wholeNumber) {
  // Only the part before the decimal point counts: 1.5 against 1.0 is no difference, 2.0 against
  // 1.5 is one.
  if (wholeNumber) return std::trunc(PropertyDouble(a)) != std::trunc(PropertyDouble(b));
  auto* ia = dynamic_cast<const IOProperty*>(&a);
  auto* ib = dynamic_cast<const IOProperty*>(&b);
  if (ia && ib) return ia->Differs(*ib);
  return !a.Equals(b);
}

// The size has a fixed part from the model alone and a part for what the setup changes. A null
// setup is allowed and gives just the fixed part with the header, which makes the null checks on
// the setup itself unnecessary for callers.
int SetupSizeOf(const SetupRecordCodec& codec, const DSetup* setup) {
  TerminalModel& model = codec.GetOwner();
  const int ref = model.GetIORefSize();
  int size = 17 * (model.GetSetupTableCount1() + model.GetSetupTableCount2() + model.GetSetupTableCount3()) + 26;
  // Each key costs a reference and one byte more, each LED only a reference. With a reference size
  // of 6, eight keys add 7 * 8 = 56 and eight LEDs add 6 * 8 = 48. A model without keys or LEDs
  // adds nothing.
  if (NumberRange* keys = model.GetKeyRange()) size += (ref + 1) * keys->GetCount();
  if (TerminalCount* leds = model.GetLEDSet()) size += ref * static_cast<int>(leds->GetCount());
  size += 1;
  if (setup) {
    // The terminal keeps what differs from a setup of this model's defaults.
    DSetup fresh;
    // The reference setup gets its defaults from this model's own codecs, since defaults differ
    // between models. Members without a codec stay as constructed, and a row whose gate codec is
    // missing is passed over further down.
    for (int member = 1; member <= DSetup::kMemberCount; ++member)
      if (RecordCodec* part = AnyCodec(codec, GetterOfMember(member)); part && fresh.GetMember(member))
        part->SetDefaults(*fresh.GetMember(member));
    // The cards lie outside the member numbers of the first loop and so need their own. The memory
    // card is not among them, as no row of kSizeRows refers to it.
    for (int member : {int(kPBDP1), int(kPBDP2), int(kXQ128E)})
      if (RecordCodec* part = AnyCodec(codec, GetterOfMember(member)))
        if (DBase* card = MemberOf(fresh, member)) part->SetDefaults(*card);
    // MemberOf takes a setup that can be changed; here the parts are only read, so the constness
    // is kept in effect.
    auto& actual = const_cast<DSetup&>(*setup);
    // A mark is set when a group is first charged, and it lasts for this one calculation.
    bool groupCounted[8] = {};
    for (const SizeRow& row : kSizeRows) {
      // For a card this is the codec of the expansion slots, not that of the card; the card's own
      // codec is asked about usage below.
      RecordCodec* gate = AnyCodec(codec, SizeGetterOf(row.member));
      if (!gate) continue;
      DBase* part = MemberOf(actual, row.member);
      DBase* reference = MemberOf(fresh, row.member);
      if (!part || !reference) continue;
      const Property* p = FindObjectProperty(*part, row.key, row.index);
      const Property* q = FindObjectProperty(*reference, row.key, row.index);
      if (!p || !q) continue;
      // A property the model does not use costs nothing, even if it differs from its default.
      if (row.askUsage) {
        // The summer-time groups ask the usage of their first property.
        const char* asked = row.group == kSummerStart ? "StartWDay" : row.group == kSummerEnd ? "EndWDay" : row.key;
        RecordCodec* owner = AnyCodec(codec, GetterOfMember(row.member));
        const Property* askedProperty = FindObjectProperty(*part, asked, row.index);
        // For the summer-time rows the answer of the first property stands for the whole group: if
        // StartWDay is not in use, a changed StartHour is not counted either.
        if (!owner || !askedProperty || !owner->IsPropertyActive(*askedProperty)) continue;
      }
      // The comparison is with a string_view so that the characters are compared and not the
      // addresses of two literals.
      const bool whole = row.key == std::string_view("StartAdjust") || row.key == std::string_view("EndAdjust");
      if (!Differs(*p, *q, whole)) continue;
      if (row.group != kNoGroup) {
        // The group was charged by an earlier row. With both the baud rate and the parity of the
        // PLC port changed, the port still adds 9 and not 18.
        if (groupCounted[row.group]) continue;
        groupCounted[row.group] = true;
      }
      // With a reference size of 6, a changed IODisplay adds 7, while a changed "Commands" adds
      // its fixed 42.
      size += row.bytes == kRef ? ref + 1 : row.bytes;
    }
    // The alarm codec's own record size comes on top of the alarm rows counted above; the data
    // buffer is treated the same way below.
    if (RecordCodec* alarm = AnyCodec(codec, CodecGetter::DSetupAlarmCodec))
      size += alarm->GetRecordSize(*actual.GetAlarm());
    if (RecordCodec* buffer = AnyCodec(codec, CodecGetter::DSetupDataBuffertCodec))
      size += buffer->GetRecordSize(*actual.GetDataBuffert());
  }
  // The header and type sizes are added for every setup, so even one that equals the defaults does
  // not come out as 0.
  return size + model.GetObjectHeaderSize() + model.GetObjectTypeSize() + 1;
}

// The two families differ for an object that is no DSetup: a QOV class answers 0, the others
// answer the model's fixed size, because SetupSizeOf accepts null.
int SetupRecordCodec::GetRecordSize(const DBase& object) const {
  auto* setup = dynamic_cast<const DSetup*>(&object);
  if (row_->qov) return setup ? QOVSizeOf(*setup) : 0;
  return SetupSizeOf(*this, setup);
}

// ---------------------------------------------------------------- the rows

// A setup record that ends early leaves the fields it lacks as they are.
const CodecDescription kSU{.code = "SU", .missingFields = MissingFields::Keep};

// This row leaves wideBauds off, so the port baud rates go out as shorts. Each row names its
// predecessor as the base of its description but repeats the other settings, because only the
// description has a base.
const SetupRecordRow kQOV50_230{.description = {.base = &kSU},
                                .fields = kQOVFields,
                                .column = 0,
                                .qov = true,
                                .qovSize = QOVSize::Alarm};
// From here on the network port fields are present, and the baud rates switch to dwords. The
// signed reading of the network rate is set for this class only and has to be named again if a
// later row should want it.
const SetupRecordRow kQOV50_300{.description = {.base = &kQOV50_230.description},
                                .fields = kQOVFields,
                                .column = 1,
                                .qov = true,
                                .qovSize = QOVSize::Alarm,
                                .wideBauds = true,
                                .signedNetBaud = true};
const SetupRecordRow kQOV90_100{.description = {.base = &kQOV50_300.description},
                                .fields = kQOVFields,
                                .column = 2,
                                .qov = true,
                                .qovSize = QOVSize::AlarmAndBuffer,
                                .wideBauds = true};
const SetupRecordRow kQOV90_110{.description = {.base = &kQOV90_100.description},
                                .fields = kQOVFields,
                                .column = 3,
                                .qov = true,
                                .qovSize = QOVSize::AlarmAndBuffer,
                                .wideBauds = true};
// qovSize is left at None, so this class reports a size of 0.
const SetupRecordRow kQOV10{
    .description = {.base = &kQOV50_230.description}, .fields = kQOVFields, .column = 4, .qov = true};
// It shares column 4 with kQOV10, so both have the same record on the wire, and only the reported
// size differs. A change to that column affects both.
const SetupRecordRow kQOV12{.description = {.base = &kQOV10.description},
                            .fields = kQOVFields,
                            .column = 4,
                            .qov = true,
                            .qovSize = QOVSize::Buffer};
const SetupRecordRow kQOV40{
    .description = {.base = &kQOV50_230.description}, .fields = kQOVFields, .column = 5, .qov = true};
// With qov left false and the column at -1, this row starts the R-series behaviour: a plain list,
// one sending, "115" for the fast baud rate and the size from SetupSizeOf. Its description still
// builds on the last QOV90 one.
const SetupRecordRow kR700V1{.description = {.base = &kQOV90_110.description}, .fields = kR700V1Fields};
const SetupRecordRow kR700V1_10{.description = {.base = &kR700V1.description}, .fields = kR700V1_10Fields};
// The card map grows together with the list: the fields for the 128E card come with this
// generation, and so does its code 3.
const SetupRecordRow kR700V1_20{
    .description = {.base = &kR700V1_10.description}, .fields = kR700V1_20Fields, .cardCodes = &kCardCodesV1_20};
const SetupRecordRow kR300V1{
    .description = {.base = &kR700V1_20.description}, .fields = kR300V1Fields, .cardCodes = &kCardCodesV1_20};
const SetupRecordRow kR200V1{
    .description = {.base = &kR300V1.description}, .fields = kR200V1Fields, .cardCodes = &kCardCodesV1_20};
// The base is kR300V1 and not kR200V1, in line with its field list; the map adds the memory card
// as code 4.
const SetupRecordRow kR300V1_10{
    .description = {.base = &kR300V1.description}, .fields = kR300V1_10Fields, .cardCodes = &kCardCodesMem};
// The R50 reads back its own short list: read in the R200 V1.00 order, the
// port settings landed in the signal addresses and the next write lost them.
const SetupRecordRow kR50V1{
    .description = {.base = &kR200V1.description}, .fields = kR50V1Fields, .cardCodes = &kCardCodesV1_20};
// This is the only row with the map that also codes kGA as 5 and kPI as 6; with another map those
// cards would be written as 0.
const SetupRecordRow kR900V1{
    .description = {.base = &kR300V1_10.description}, .fields = kR900V1Fields, .cardCodes = &kCardCodesR900V1};
// The "SN" code in the description and the record kind belong together and must be changed
// together: Write begins the record with the kind, while the code is part of the description given
// to the base class.
const SetupRecordRow kKELVRA20V1{.description = {.base = &kR200V1.description, .code = "SN"},
                                 .recordKind = RecordKind::SN,
                                 .fields = kV4Fields,
                                 .column = 0,
                                 .cardCodes = &kCardCodesV1_20};
const SetupRecordRow kKELVRA30V1{.description = {.base = &kR300V1.description, .code = "SN"},
                                 .recordKind = RecordKind::SN,
                                 .fields = kV4Fields,
                                 .column = 1,
                                 .cardCodes = &kCardCodesV1_20};
// Column 2 is the only one with the three window colours, the alarm backlight and the alarm cursor
// colour. Together with the other two rows it shares kV4Fields, so a change of a row there has to
// be checked for all three columns.
const SetupRecordRow kR700V4{.description = {.base = &kR300V1_10.description, .code = "SN"},
                             .recordKind = RecordKind::SN,
                             .fields = kV4Fields,
                             .column = 2,
                             .cardCodes = &kCardCodesMem};

// The row is a template argument, so each class gets a factory with the plain signature the family
// table needs. It also requires a row with static storage, which suits the pointer the codec
// keeps.
template <const SetupRecordRow& R>
std::unique_ptr<RecordCodec> MakeSetup(TerminalModel& owner) {
  return std::make_unique<SetupRecordCodec>(owner, R);
}

// A new setup class needs its entry here besides its row; without one, RegisterSetupCodecFamilies
// never registers it. The names are the keys for registration and must not change while anything
// asks for them.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DSetupCodecQOV50_230", &MakeSetup<kQOV50_230>},   {"DSetupCodecQOV50_300", &MakeSetup<kQOV50_300>},
    {"DSetupCodecQOV90_100", &MakeSetup<kQOV90_100>},   {"DSetupCodecQOV90_110", &MakeSetup<kQOV90_110>},
    {"DSetupCodecQOV10", &MakeSetup<kQOV10>},           {"DSetupCodecQOV12", &MakeSetup<kQOV12>},
    {"DSetupCodecQOV40", &MakeSetup<kQOV40>},           {"DSetupCodecR700V1", &MakeSetup<kR700V1>},
    {"DSetupCodecR700V1_10", &MakeSetup<kR700V1_10>},   {"DSetupCodecR700V1_20", &MakeSetup<kR700V1_20>},
    {"DSetupCodecR300V1", &MakeSetup<kR300V1>},         {"DSetupCodecR200V1", &MakeSetup<kR200V1>},
    {"DSetupCodecR300V1_10", &MakeSetup<kR300V1_10>},   {"DSetupCodecR50V1", &MakeSetup<kR50V1>},
    {"DSetupCodecR900V1", &MakeSetup<kR900V1>},         {"DSetupCodecKELVRA20V1", &MakeSetup<kKELVRA20V1>},
    {"DSetupCodecKELVRA30V1", &MakeSetup<kKELVRA30V1>}, {"DSetupCodecR700V4", &MakeSetup<kR700V4>},
};

}  // namespace

// The span refers to a constant array that exists for the whole run, so callers may keep it.
// GetSetupCodecFamilies copies its entries into the joined list.
std::span<const BuiltCodecFamily> setupcodec::SetupRecordFamilies() { return kFamilies; }
