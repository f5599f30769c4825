/*
 * Links each live project pointer to its ProjectAccess through one registry, and answers questions
 * about the current project from there. Constructors register and destructors unregister; a global
 * getter asks for the current project, finds its access and calls the matching virtual getter,
 * giving null as soon as a link is absent. The screen size helpers go through the current terminal
 * instead and fall back to 1. The station helpers build on each other, from checking a number up
 * to putting the default station before an address.
 */
#include "model/contents/ProjectAccess.h"

#include <algorithm>
#include <map>

#include "model/contents/Main.h"
#include "model/contents/TextLibrary.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace {

// The map is created on first use, so a ProjectAccess may be constructed at any point of program
// start. There is no locking around it.
std::map<const void*, ProjectAccess*>& Registry() {
  static std::map<const void*, ProjectAccess*> registry;
  return registry;
}

// Calls a getter through a member pointer. The getters are virtual, so the call still reaches the
// override of the concrete project class.
template <class Member>
Member* FromCurrent(Member* (ProjectAccess::*getter)()) {
  ProjectAccess* access = GetCurrentProjectAccess();
  return access ? (access->*getter)() : nullptr;
}

}  // namespace

ProjectAccess::ProjectAccess(DProject* self) : self_(self) {
  // A null project is not registered. A second access for the same project takes over the entry of
  // the first.
  if (self_) Registry()[self_] = this;
}

ProjectAccess::~ProjectAccess() {
  auto it = Registry().find(self_);
  // The entry is erased only while it still points to this object; if a later access took over the
  // same project, its entry must survive.
  if (it != Registry().end() && it->second == this) Registry().erase(it);
  DMain::ProjectAccessEnded(this);
}

// A cross-cast: it succeeds when the complete object derives from both ProjectAccess and DBase,
// and gives null otherwise.
DBase* ProjectAccess::GetProjectObject() { return dynamic_cast<DBase*>(this); }

ProjectAccess* ProjectAccess::Find(const DProject* project) {
  if (!project) return nullptr;
  // The pointer serves only as a key and is not dereferenced, so asking with the pointer of an
  // ended project gives null instead of touching freed memory.
  auto it = Registry().find(project);
  return it == Registry().end() ? nullptr : it->second;
}

ProjectAccess* GetCurrentProjectAccess() { return ProjectAccess::Find(GetCurrentProject()); }

DBase* GetCurrentProjectData() {
  ProjectAccess* access = GetCurrentProjectAccess();
  return access ? access->GetProjectObject() : nullptr;
}

// The getters from here on differ only in the member they ask for; callers must check for null,
// since the project may be absent or lack the member.
DSetup* GetCurrentSetup() { return FromCurrent(&ProjectAccess::GetSetup); }
DSetupSystemSignals* GetCurrentSetupSystemSignals() { return FromCurrent(&ProjectAccess::GetSetupSystemSignals); }
DSetupIndex* GetCurrentSetupIndex() { return FromCurrent(&ProjectAccess::GetSetupIndex); }
DSetupClock* GetCurrentSetupClock() { return FromCurrent(&ProjectAccess::GetSetupClock); }
DSetupCountry* GetCurrentSetupCountry() { return FromCurrent(&ProjectAccess::GetSetupCountry); }
DSetupOnline* GetCurrentSetupOnline() { return FromCurrent(&ProjectAccess::GetSetupOnline); }
DSetupAlarm* GetCurrentSetupAlarm() { return FromCurrent(&ProjectAccess::GetSetupAlarm); }
DSetupUI* GetCurrentSetupUI() { return FromCurrent(&ProjectAccess::GetSetupUI); }
DSetupNetServices* GetCurrentNetServices() { return FromCurrent(&ProjectAccess::GetNetServices); }
DSetupNetConnections* GetCurrentNetConnections() { return FromCurrent(&ProjectAccess::GetNetConnections); }
DSetupNetAccounts* GetCurrentNetAccounts() { return FromCurrent(&ProjectAccess::GetNetAccounts); }
DSetupExpansionPorts* GetCurrentExpansionPorts() { return FromCurrent(&ProjectAccess::GetExpansionPorts); }
DSetupPrinter* GetCurrentSetupPrinter() { return FromCurrent(&ProjectAccess::GetSetupPrinter); }
DSetupDataBuffert* GetCurrentSetupDataBuffert() { return FromCurrent(&ProjectAccess::GetSetupDataBuffert); }
DSetupDisk* GetCurrentSetupDisk() { return FromCurrent(&ProjectAccess::GetSetupDisk); }
DBlockContainer* GetCurrentBlockContainer() { return FromCurrent(&ProjectAccess::GetBlockContainer); }
DAlarmContainer* GetCurrentAlarmContainer() { return FromCurrent(&ProjectAccess::GetAlarmContainer); }
DAlarmGroupContainer* GetCurrentAlarmGroupContainer() { return FromCurrent(&ProjectAccess::GetAlarmGroupContainer); }
DPassword* GetCurrentPassword() { return FromCurrent(&ProjectAccess::GetPassword); }
DTimeChContainer* GetCurrentTimeChContainer() { return FromCurrent(&ProjectAccess::GetTimeChContainer); }
DKeyContainer* GetCurrentKeyContainer() { return FromCurrent(&ProjectAccess::GetKeyContainer); }
DLEDContainer* GetCurrentLEDContainer() { return FromCurrent(&ProjectAccess::GetLEDContainer); }
DSymbolContainer* GetCurrentSymbolContainer() { return FromCurrent(&ProjectAccess::GetSymbolContainer); }
DTextStripContainer* GetCurrentTextStripContainer() { return FromCurrent(&ProjectAccess::GetTextStripContainer); }
DTextLibrary* GetCurrentTextLibrary() { return FromCurrent(&ProjectAccess::GetTextLibrary); }

uint32_t GetLibraryTableMaxTextLength(uint32_t tableNumber) {
  DTextLibrary* library = GetCurrentTextLibrary();
  if (!library) return 0;
  // The table number is first turned into a child index. An unknown number relies on GetChildAt
  // answering null for the index it gets.
  DTextLibraryTable* table = library->GetChildAt(library->IndexOfNumberedChild(tableNumber));
  return table ? table->GetMaxTextLength() : 0;
}

// ------------------------------------------------------------ screen size

int GetTerminalScreenWidth() {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  // A width of zero or less counts as no width and becomes 1, so that a division by the result
  // cannot fail.
  return screen && screen->GetWidth() > 0 ? screen->GetWidth() : 1;
}

int GetTerminalScreenHeight() {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  return screen && screen->GetHeight() > 0 ? screen->GetHeight() : 1;
}

int GetScreenPixelWidth() { return GetTerminalScreenWidth(); }
int GetScreenPixelHeight() { return GetTerminalScreenHeight(); }

// ------------------------------------------------------------ stations

bool GetDefaultStation(int32_t& out) {
  // Succeeds only with a current project, an enabled client service and a default station other
  // than 0. On failure out keeps its former value, so callers should set it beforehand or check
  // the result.
  ProjectAccess* access = GetCurrentProjectAccess();
  if (!access) return false;
  VNTPClientInfo client;
  if (!access->GetVNTPClient(client) || !client.enabled) return false;
  int32_t station = access->GetDefaultVNTPStation();
  if (station == 0) return false;
  out = station;
  return true;
}

bool FormatDefaultStation(std::string& text) {
  int32_t station = 0;
  if (!GetDefaultStation(station)) return false;
  text = crt::Itoa(station);
  return true;
}

bool IsValidStation(int32_t n) {
  ProjectAccess* access = GetCurrentProjectAccess();
  if (!access || !access->GetNetServices()) return false;
  if (n < 0) return false;
  // Station 0 is the terminal's own PLC, so it needs no server entry; it is refused only when the
  // port setting is 1, which stands for "None". Other numbers must appear among the client's
  // server stations.
  if (n == 0) return access->GetPLCPortSetting() != 1;
  VNTPClientInfo client;
  if (!access->GetVNTPClient(client)) return false;
  return std::find(client.serverStations.begin(), client.serverStations.end(), n) != client.serverStations.end();
}

bool IsValidStationText(const std::string& text) {
  // Zero is accepted only in this exact spelling. "00" converts to 0 and fails the n > 0 test
  // below, and "-1" fails because its first character is not a digit.
  if (text == "0") return IsValidStation(0);
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  int32_t n = crt::Atol(text);
  return n > 0 && IsValidStation(n);
}

// Splits at the first '>': "3>D10" gives station "3" and address "D10". Without a mark the whole
// text is the address, the result is false and station stays untouched. Either output pointer may
// be null.
bool SplitStationAddress(const std::string& text, std::string* address, std::string* station) {
  size_t mark = text.find('>');
  if (mark == std::string::npos) {
    if (address) *address = text;
    return false;
  }
  if (station) *station = text.substr(0, mark);
  if (address) *address = text.substr(mark + 1);
  return true;
}

bool JoinStationAddress(const std::string& station, const std::string& address, std::string& out) {
  // An address that already holds a '>' is refused, so a prefix is not put before another one. On
  // failure out is left as it was.
  if (address.empty() || address.find('>') != std::string::npos) return false;
  if (!IsValidStationText(station)) return false;
  out = station + ">" + address;
  return true;
}

bool AddDefaultStation(const std::string& address, std::string& out) {
  std::string station;
  // With default station 3, "D10" becomes "3>D10". The default must also pass the check in
  // JoinStationAddress, so a station that is not among the client's servers gives false.
  return FormatDefaultStation(station) && JoinStationAddress(station, address, out);
}
