#pragma once
// What the root object and the accessors need of a project: its terminal
// model, PLC driver, tag link, default colours, its member objects and the few
// settings the station helpers read. The project class implements this next
// to its data-object base:
//
//   class DProject : public DataLevel<DProject, DContainer>, public ProjectAccess {
//    public:
//     DProject() : ProjectAccess(this) { ... }
//     ...
//   };
//
// Every ProjectAccess is known by its project pointer for its lifetime, so
// that the current project (a DProject*, see CurrentContext) leads to its
// members; when it ends it stops being the root object's current project.

#include <cstdint>
#include <string>
#include <vector>

class DBase;
class DProject;
class TerminalModel;
class DPLCDriver;
class IONameSource;
class DefaultColorTable;
class DSetup;
class DSetupSystemSignals;
class DSetupIndex;
class DSetupClock;
class DSetupCountry;
class DSetupOnline;
class DSetupAlarm;
class DSetupUI;
class DSetupNetServices;
class DSetupNetConnections;
class DSetupNetAccounts;
class DSetupExpansionPorts;
class DSetupPrinter;
class DSetupDataBuffert;
class DSetupDisk;
class DBlockContainer;
class DAlarmContainer;
class DAlarmGroupContainer;
class DPassword;
class DTimeChContainer;
class DKeyContainer;
class DLEDContainer;
class DSymbolContainer;
class DTextStripContainer;
class DDriverConfig;
class DTextLibrary;

// The project's VNTP client service (type 113) as the station helpers see it.
struct VNTPClientInfo {
  bool enabled = false;               // its NetServiceEnabled property
  std::vector<int32_t> serverStations;  // the station numbers of its servers
};

class ProjectAccess {
 public:
  // `self` is the project this object belongs to (usually `this`).
  explicit ProjectAccess(DProject* self);
  ProjectAccess(const ProjectAccess&) = delete;
  ProjectAccess& operator=(const ProjectAccess&) = delete;
  virtual ~ProjectAccess();

  DProject* GetProject() const { return self_; }
  // The project as a data object (its attributes); a test project that is
  // its own access answers itself.
  virtual DBase* GetProjectObject();
  // The access of a live project; null for null or an unknown pointer.
  static ProjectAccess* Find(const DProject* project);

  // Creates the project's member objects (after construction); false when
  // one could not be made.
  virtual bool CreateMembers() = 0;

  // What belongs to the project.
  virtual TerminalModel* GetTerminal() = 0;
  // Makes another model the project's for a moment; answers the previous one.
  virtual TerminalModel* SwapTerminal(TerminalModel* terminal) = 0;
  virtual DPLCDriver* GetDriver() = 0;
  virtual IONameSource* GetTagLink() = 0;
  virtual DefaultColorTable* GetColorTable() = 0;

  // The members (null when the project has none).
  virtual DSetup* GetSetup() = 0;
  virtual DSetupSystemSignals* GetSetupSystemSignals() = 0;
  virtual DSetupIndex* GetSetupIndex() = 0;
  virtual DSetupClock* GetSetupClock() = 0;
  virtual DSetupCountry* GetSetupCountry() = 0;
  virtual DSetupOnline* GetSetupOnline() = 0;
  virtual DSetupAlarm* GetSetupAlarm() = 0;
  virtual DSetupUI* GetSetupUI() = 0;
  virtual DSetupNetServices* GetNetServices() = 0;
  virtual DSetupNetConnections* GetNetConnections() = 0;
  virtual DSetupNetAccounts* GetNetAccounts() = 0;
  virtual DSetupExpansionPorts* GetExpansionPorts() = 0;
  virtual DSetupPrinter* GetSetupPrinter() = 0;
  virtual DSetupDataBuffert* GetSetupDataBuffert() = 0;
  virtual DSetupDisk* GetSetupDisk() = 0;
  virtual DBlockContainer* GetBlockContainer() = 0;
  virtual DAlarmContainer* GetAlarmContainer() = 0;
  virtual DAlarmGroupContainer* GetAlarmGroupContainer() = 0;
  virtual DPassword* GetPassword() = 0;
  virtual DTimeChContainer* GetTimeChContainer() = 0;
  virtual DKeyContainer* GetKeyContainer() = 0;
  virtual DLEDContainer* GetLEDContainer() = 0;
  virtual DSymbolContainer* GetSymbolContainer() = 0;
  virtual DTextStripContainer* GetTextStripContainer() = 0;
  virtual DTextLibrary* GetTextLibrary() = 0;
  // The DateFormat and TimeFormat texts of the project's clock setup; false
  // when it has none.
  virtual bool GetClockFormats(std::string& dateFormat, std::string& timeFormat) = 0;
  // The PLC driver's settings kept in the project (the terminal setup lists
  // them); null when the project keeps none.
  virtual DDriverConfig* GetDriverConfig() { return nullptr; }

  // The station settings: the project attribute DefaultVNTPStation; the VNTP
  // client service (false when the project has none); the PLCPort setting of
  // the setup's port selection (1 = "None", 0 when there is no selection).
  virtual int32_t GetDefaultVNTPStation() = 0;
  virtual bool GetVNTPClient(VNTPClientInfo& info) = 0;
  virtual int32_t GetPLCPortSetting() = 0;

 private:
  DProject* self_;
};

// The current project's access (null without a current project).
ProjectAccess* GetCurrentProjectAccess();
// The current project as a data object (null without one).
DBase* GetCurrentProjectData();

// The members of the current project; null when there is no root object, no
// current project or no such member.
DSetup* GetCurrentSetup();
DSetupSystemSignals* GetCurrentSetupSystemSignals();
DSetupIndex* GetCurrentSetupIndex();
DSetupClock* GetCurrentSetupClock();
DSetupCountry* GetCurrentSetupCountry();
DSetupOnline* GetCurrentSetupOnline();
DSetupAlarm* GetCurrentSetupAlarm();
DSetupUI* GetCurrentSetupUI();
DSetupNetServices* GetCurrentNetServices();
DSetupNetConnections* GetCurrentNetConnections();
DSetupNetAccounts* GetCurrentNetAccounts();
DSetupExpansionPorts* GetCurrentExpansionPorts();
DSetupPrinter* GetCurrentSetupPrinter();
DSetupDataBuffert* GetCurrentSetupDataBuffert();
DSetupDisk* GetCurrentSetupDisk();
DBlockContainer* GetCurrentBlockContainer();
DAlarmContainer* GetCurrentAlarmContainer();
DAlarmGroupContainer* GetCurrentAlarmGroupContainer();
DPassword* GetCurrentPassword();
DTimeChContainer* GetCurrentTimeChContainer();
DKeyContainer* GetCurrentKeyContainer();
DLEDContainer* GetCurrentLEDContainer();
DSymbolContainer* GetCurrentSymbolContainer();
DTextStripContainer* GetCurrentTextStripContainer();
DTextLibrary* GetCurrentTextLibrary();
// The length of the longest text of the current project's message-library
// table with that number; 0 when there is no such table.
uint32_t GetLibraryTableMaxTextLength(uint32_t tableNumber);

// Makes the current project's values (Reverse, screen size, message library,
// clock formats) the terminal screen rendering's; RegisterModelContentsTypes
// does it.
void InstallProjectRenderSource();

// The current terminal's screen in pixels; 1 without a terminal, so that
// callers may divide by them.
int GetTerminalScreenWidth();
int GetTerminalScreenHeight();
int GetScreenPixelWidth();
int GetScreenPixelHeight();

// Station-prefixed I/O addresses ("station>address"; station 0 or no prefix
// is the terminal's own PLC).
bool GetDefaultStation(int32_t& out);
bool FormatDefaultStation(std::string& text);
bool IsValidStation(int32_t n);
bool IsValidStationText(const std::string& text);
bool SplitStationAddress(const std::string& text, std::string* address, std::string* station);
bool JoinStationAddress(const std::string& station, const std::string& address, std::string& out);
bool AddDefaultStation(const std::string& address, std::string& out);
