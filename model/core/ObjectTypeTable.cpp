/*
 * Maps object type ids to keywords, display names and factories. The rows are fixed at build time,
 * while factories are registered at run time in a separate map under the same ids. Lookups by id
 * or keyword go through an index built from the rows on first use. Creating an object takes both
 * halves: a row for the id and a registered factory, and the new object must also report itself
 * valid. Registration therefore has to come before the first creation of a type.
 */
#include "model/core/ObjectTypeTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "model/core/DBase.h"
#include "platform/CRuntime.h"

namespace {

// Ids and keywords are what lookups go by; the other columns need not be unique. "Message" is the
// display name of both 95 and 96, and DPortConfig the class name of 106 and 107. Should an id or
// keyword occur twice, the earlier row wins, so row order matters then. A display name may be
// null, as for 85.
const ObjectTypeRow kRows[] = {
    {14, "Container", "Container", "DContainer"},
    {1, "Main", "Main", "DMain"},
    {17, "BlockContainer", "Block list", "DBlockContainer"},
    {5, "TextBlock", "Text block", "DTextBlock"},
    {4, "SystemBlock", "System block", "DSystemBlock"},
    {3, "GraphicBlock", "Graphic block", "DGraphicBlock"},
    {18, "KeyContainer", "Function keys", "DKeyContainer"},
    {19, "LEDContainer", "LEDs", "DLEDContainer"},
    {15, "AlarmContainer", "Alarms", "DAlarmContainer"},
    {21, "TimeChContainer", "Time channels", "DTimeChContainer"},
    {20, "SymbolContainer", "Symbols", "DSymbolContainer"},
    {7, "AlarmGroup", "Alarm Group", "DAlarmGroup"},
    {16, "AlarmGroupContainer", "Alarm Group Container", "DAlarmGroupContainer"},
    {10, "Password", "Password", "DPassword"},
    {29, "GrAnaVU", "Analog VU", "DGrAnaVU"},
    {24, "GrAnaBar", "Analog bar graph", "DGrAnaBar"},
    {25, "GrAnaFill", "Analog Fill", "DGrAnaFill"},
    {54, "GrTrend", "Trend", "DGrTrend"},
    {27, "GrAnaSlide", "Analog slide", "DGrAnaSlide"},
    {28, "GrAnaSMeter", "Analog speedometer", "DGrAnaSMeter"},
    {32, "GrClockAnalog", "Analog clock", "DGrClockAnalog"},
    {51, "GrStaticText", "Static text", "DGrStaticText"},
    {31, "GrAscii", "Ascii", "DGrAscii"},
    {37, "GrDigText", "Digital text", "DGrDigText"},
    {26, "GrAnaNumeric", "Analog numeric", "DGrAnaNumeric"},
    {45, "GrMultipleChoice", "Multiple choice", "DGrMultipleChoice"},
    {33, "GrClockDigital", "Digital clock", "DGrClockDigital"},
    {40, "GrJump", "Jump", "DGrJump"},
    {43, "GrKeyBox", "KeyField", "DGrKeyBox"},
    {48, "GrOPC", "OBC", "DGrOPC"},
    {52, "GrTouchKey", "TouchKey", "DGrTouchKey"},
    {50, "GrStaticSymbol", "Static symbol", "DGrStaticSymbol"},
    {36, "GrDigSymbol", "Digital symbol", "DGrDigSymbol"},
    {46, "GrMultiSymbol", "Multiple symbol", "DGrMultiSymbol"},
    {35, "GrDigFill", "Digital fill", "DGrDigFill"},
    {49, "GrRectangle", "Rectangle", "DGrRectangle"},
    {39, "GrEllipse", "Ellipse", "DGrEllipse"},
    {30, "GrArc", "Arc", "DGrArc"},
    {44, "GrLine", "Line", "DGrLine"},
    {23, "GrAlarmBanner", "AlarmBanner", "DGrAlarmBanner"},
    {34, "GrDiagram", "Diagram", "DGrDiagram"},
    {41, "GrGroup", "Group of graphic objects", "DGrGroup"},
    {42, "GrGroupObject", "Grouped graphics object", "DGrGroupObject"},
    {59, "TxDigText", "Digital text", "DTxDigText"},
    {56, "TxAnaNumeric", "Analog numeric", "DTxAnaNumeric"},
    {57, "TxAnaBar", "Analog bar", "DTxAnaBar"},
    {65, "TxText", "Analog text", "DTxText"},
    {61, "TxJump", "Jump", "DTxJump"},
    {58, "TxDateTime", "Date/time", "DTxDateTime"},
    {62, "TxMultipleChoice", "Multiple choice", "DTxMultipleChoice"},
    {63, "TxStaticChar", "Static character", "DTxStaticChar"},
    {64, "TxStaticString", "Static string", "DTxStaticString"},
    {60, "TxEndOfBlock", "End of block", "DTxEndOfBlock"},
    {13, "TimeChannel", "Time channel", "DTimeChannel"},
    {8, "Key", "Function key", "DKey"},
    {6, "Alarm", "Alarm", "DAlarm"},
    {9, "LED", "LED", "DLED"},
    {11, "Project", "Project", "DProject"},
    {12, "Symbol", "Symbol", "DSymbol"},
    {66, "Setup", "Setup", "DSetup"},
    {79, "SetupSystemSignals", "Setup of system signals", "DSetupSystemSignals"},
    {72, "SetupIndex", "Setup of index", "DSetupIndex"},
    {68, "SetupClock", "Setup of clock", "DSetupClock"},
    {87, "SetupNoProt", "Setup of no protocol mode", "DSetupNoProt"},
    {69, "SetupCountry", "Setup of country settings", "DSetupCountry"},
    {76, "SetupOnline", "Setup of online settings", "DSetupOnline"},
    {67, "SetupAlarm", "Setup of alarm", "DSetupAlarm"},
    {80, "SetupUI", "Setup of terminal options", "DSetupUI"},
    {81, "SetupExpansionPorts", "Setup of Expansion Ports", "DSetupExpansionPorts"},
    {82, "SetupCardPBDP", "Setup of XQB PBDP:card", "DSetupCardPBDP"},
    {83, "SetupCardXQB128E", "Setup of XQ128E:card", "DSetupCardXQ128E"},
    {84, "SetupCardXQB64E", "Setup of XQ64E:card", "DSetupCardXQ64E"},
    {85, "SetupCardXQB50E", nullptr, ""},
    {86, "SetupCardMemory", "Setup of XQB MC:card", "DSetupCardMemory"},
    {77, "SetupPrinter", "Setup of printer settings", "DSetupPrinter"},
    {75, "SetupModem", "Setup of modem", "DSetupModem"},
    {70, "SetupDataBuffert", "Setup of databuffert", "DSetupDataBuffert"},
    {71, "SetupDisk", "Setup of disk", "DSetupDisk"},
    {92, "PLCPort", "Setup of Controller port", "DPLCPort"},
    {93, "PTNPort", "Setup of Printer/Transp/No prot port", "DPTNPort"},
    {91, "NetPort", "Setup of network port", "DNetPort"},
    {88, "DocHeader", "Documentation header", "DDocHeader"},
    {100, "BlockDiagramSettings", "Block Manager settings", "DBlockDiagramSettings"},
    {90, "JVPrinterSetup", "JV Printer Setup", "DJVPrinterSetup"},
    {94, "KeyField", "Key field", "DKeyField"},
    {96, "TxLibText", "Message", "DTxLibText"},
    {95, "GrLibText", "Message", "DGrLibText"},
    {98, "Text library table", "Message library", "DTextLibraryTable"},
    {99, "Text library text", "Message library text", "DTextLibraryText"},
    {97, "Text library", "Message library", "DTextLibrary"},
    {101, "TextStrip", "Text strip", "DTextStrip"},
    {102, "TextStripContainer", "Text strip container", "DTextStripContainer"},
    {47, "GrNumericTable", "Analog numeric table", "DGrNumericTable"},
    {53, "GrSysMonitor", "System monitor", "DGrSysMonitor"},
    {55, "GrTCPIPCmdPrompt", "TCP/IP Command Prompt", "DGrTCPIPCmdPrompt"},
    {104, "IONaming", "IO Naming", "DIONaming"},
    {105, "IONamingContainer", "IO Naming Container", "DIONamingContainer"},
    {103, "Driver", "Driver configuration", "DDriverConfig"},
    {106, "RS232", "RS-232C Port", "DPortConfig"},
    {107, "RS422", "RS-422 Port", "DPortConfig"},
    {108, "PortSel", "Port selection", "DPortSel"},
    {109, "NetServices", "Network services setup", "DSetupNetServices"},
    {110, "NetServiceAPLTR", "Application transfer server", "DSetupNetService"},
    {111, "NetServiceDHCPSvr", "DHCP Server", "DSetupNetService"},
    {112, "NetServiceVNTPSvr", "VNTP Server", "DSetupNetServiceVNTPServer"},
    {113, "NetServiceVNTPClnt", "VNTP Client", "DSetupNetServiceVNTPClient"},
    {114, "NetServiceTerminalCtl", "Terminal Controller", "DSetupNetServiceTermCtrl"},
    {115, "NetServiceTransparentMode", "Transparent Mode", "DSetupNetServiceTranspMode"},
    {116, "NetServiceFTPSvr", "FTP Server", "DSetupNetServiceFTPServer"},
    {117, "NetServiceSMTPSvr", "SMTP Server", "DSetupNetService"},
    {118, "NetServiceSMTPClnt", "SMTP Client", "DSetupNetServiceSMTPClient"},
    {119, "NetServicePOP3Clnt", "POP3 Client", "DSetupNetService"},
    {120, "NetServiceWWWSvr", "WWW Server", "DSetupNetServiceWWWServer"},
    {121, "NetConnections", "Network connections", "DSetupNetConnections"},
    {122, "NetConn", "Network connection", "DSetupNetConn"},
    {123, "NetAccounts", "Network accounts", "DSetupNetAccounts"},
    {124, "NetAccount", "Net account", "DSetupNetAccount"},
    {126, "AlarmImportProjectContainer", "Alarm import project container", "DAlarmImportProjectContainer"},
    {125, "AlarmImportProject", "Alarm import project", "DAlarmImportProject"},
};

// The map is built on the first call, so a registration made during static initialization of
// another source file already finds it constructed.
std::map<int32_t, TypeFactory>& Factories() {
  static std::map<int32_t, TypeFactory> factories;
  return factories;
}

// The table looked up by type id and by keyword. Every object written or
// read asks it once or twice (its keyword, its factory), so it is indexed
// once: the first row of an id, and the rows sorted by keyword without case
// (equal keywords in table order, so the first row still wins).
struct RowIndex {
  std::vector<const ObjectTypeRow*> byId;  // by type id; null where none
  std::vector<const ObjectTypeRow*> byKeyword;
  RowIndex() {
    for (const ObjectTypeRow& row : kRows) {
      // The limit keeps one large id from blowing up the vector, which has a slot for each number
      // up to the highest id. FindRow relies on the same 4096: it takes a missing slot below that
      // as proof that there is no row. The two limits must change together.
      if (row.typeId >= 0 && row.typeId < 4096) {
        // Rows come in table order, not id order, so the vector grows on demand. The first row,
        // 14, makes 15 slots; row 1 then fits, and row 17 extends it to 18. Slots added by the
        // resize start as null.
        if (static_cast<size_t>(row.typeId) >= byId.size()) byId.resize(static_cast<size_t>(row.typeId) + 1);
        // Filled only while null, which is what lets the first row of an id win.
        if (!byId[static_cast<size_t>(row.typeId)]) byId[static_cast<size_t>(row.typeId)] = &row;
      }
      if (row.keyword) byKeyword.push_back(&row);
    }
    // The sort has to be stable: a plain sort could put a later row with an equal keyword first,
    // and the search answers the first of them.
    std::stable_sort(byKeyword.begin(), byKeyword.end(), [](const ObjectTypeRow* a, const ObjectTypeRow* b) {
      return crt::Stricmp(a->keyword, b->keyword) < 0;
    });
  }
};

// Built once and never refreshed, which is enough because the rows are constant. The index holds
// pointers into kRows, not copies.
const RowIndex& Index() {
  static const RowIndex index;
  return index;
}

const ObjectTypeRow* FindRow(int32_t typeId) {
  const RowIndex& index = Index();
  // The highest id in the table is 126, so there are 127 slots. Id 2 has a slot but no row and
  // gives null here; id 127 has no slot and gets its null from the next test. Only negative ids
  // and those from 4096 up reach the scan.
  if (typeId >= 0 && static_cast<size_t>(typeId) < index.byId.size()) return index.byId[static_cast<size_t>(typeId)];
  // Ids the index does not hold (none in the table today) are searched.
  if (typeId >= 0 && typeId < 4096) return nullptr;
  for (const ObjectTypeRow& row : kRows)
    if (row.typeId == typeId) return &row;
  return nullptr;
}

}  // namespace

// Hands out the table itself, not a copy, in table order; the caller must not free it.
const ObjectTypeRow* TypeTableRows(int& count) {
  count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

// Answers 0 for an unknown keyword, which is unambiguous because no row has id 0. Case is ignored,
// so "grjump" finds GrJump and answers 40.
int32_t TypeTableFindTypeId(const std::string& keyword) {
  const auto& rows = Index().byKeyword;
  // The comparison must be the one the rows were sorted with, or the bisection can miss a keyword
  // that is there.
  auto it = std::lower_bound(rows.begin(), rows.end(), keyword, [](const ObjectTypeRow* row, const std::string& k) {
    return crt::Stricmp(row->keyword, k) < 0;
  });
  // lower_bound answers the first row not before the keyword, which for an unknown keyword is
  // merely its neighbour or the end. Hence both tests before the id is taken.
  return it != rows.end() && crt::EqualsNoCase((*it)->keyword, keyword) ? (*it)->typeId : 0;
}

// The text belongs to the table and lasts as long as the program; null means that the id has no
// row.
const char* TypeTableGetKeyword(int32_t typeId) {
  const ObjectTypeRow* row = FindRow(typeId);
  return row ? row->keyword : nullptr;
}

// Text is set in either case, so the return value is what tells a missing row from a present one.
// Id 2 gives "Undefined" and false; id 85 has a row without a display name and gives an empty text
// and true.
bool TypeTableGetDisplayName(int32_t typeId, std::string& text) {
  const ObjectTypeRow* row = FindRow(typeId);
  if (!row) {
    text = "Undefined";
    return false;
  }
  // A std::string must not be assigned a null pointer, so a missing name becomes the empty text.
  text = row->displayName ? row->displayName : "";
  return true;
}

// Creates a new object on every call and passes its ownership to the caller. Null covers four
// cases alike: no row, no factory, a factory that answered null, and an object that is not valid.
DBase* TypeTableFindFactory(int32_t typeId) {
  if (!FindRow(typeId)) return nullptr;
  auto it = Factories().find(typeId);
  // An empty factory can be registered too, and calling it would be undefined, so finding the id
  // is not enough.
  if (it == Factories().end() || !it->second) return nullptr;
  // Held by a unique_ptr so that an object refused below is deleted on return; release hands over
  // only a valid one.
  std::unique_ptr<DBase> obj(it->second());
  // Code that creates an object through a factory discards one that did not
  // come out valid.
  if (!obj || !obj->IsValidObject()) return nullptr;
  return obj.release();
}

// A second registration for an id replaces the first. The id is not checked against the table, so
// a factory without a row is stored, though TypeTableFindFactory will not use it.
void TypeTableRegisterFactory(int32_t typeId, TypeFactory factory) { Factories()[typeId] = factory; }

// Looks at the registrations only and creates nothing, so true does not promise that creating an
// object will succeed.
bool TypeTableHasFactory(int32_t typeId) {
  auto it = Factories().find(typeId);
  return it != Factories().end() && it->second;
}

#include "model/core/DContainer.h"

// Makes DContainer known both to the class registry and, under id 14, to the type table, whose row
// 14 has the keyword "Container".
void RegisterModelCoreTypes() {
  ClassRegistry::Register(&DContainer::classInfo);
  // The cast gives the lambda the return type DBase*, as the table deals in base pointers only.
  TypeTableRegisterFactory(14, [] { return static_cast<DBase*>(new DContainer); });
}
