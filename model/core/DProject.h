#pragma once
// One operator-terminal project: the project-wide attributes, the owned
// member objects (setup, blocks, alarms, keys, LEDs, time channels, symbols,
// password levels, message library, printout settings, I/O naming, driver
// configuration), the project's terminal model and its loaded PLC driver.
//
// The members are made through the object-type table's factories, so this
// class knows them only as data objects; every pass over them (binary file,
// text file, copy, compare, size, validation, removal, conversion, recompute,
// I/O references, block links, destruction) walks one member table in its
// own order. A member exists when its class is registered; at the place of a
// member that this build lacks, the binary file holds a null reference and
// the passes skip it.
//
// What needs the member classes themselves (the ProjectAccess seam, the
// driver configuration hand-over, the port and LED rules, the project-wide
// checks, the old text project file) is done by the project services that
// the project library installs (SetServicesFactory).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "drivers/host/DPLCDriver.h"
#include "model/core/DBase.h"
#include "model/core/EnumProperty.h"
#include "model/core/ProjectTagLink.h"
#include "model/core/ProjectTransferSteps.h"
#include "model/core/SecretTextProperty.h"

class DefaultColorTable;
class DProject;
class LegacyProjectReader;
class TerminalModel;
class TextFileContext;

// An operation that the user was told about and that ends the caller's file
// operation or command (no driver at all for a terminal).
class UserAbortException : public std::runtime_error {
 public:
  explicit UserAbortException(const std::string& what) : std::runtime_error(what) {}
};

// The stamps of the running program: company, product name, product version
// and file version of its own version block. The application sets them at
// start-up; until then these defaults hold (product and file version agree,
// so a new project saves without the version question).
struct ApplicationTexts {
  std::string company = "Vornaks";
  std::string productName = "JVQ";
  std::string productVersion = "4.0.0.0";
  std::string fileVersion = "4.0.0.0";
};
const ApplicationTexts& GetApplicationTexts();
void SetApplicationTexts(const ApplicationTexts& texts);

// Where the project gets terminal models and PLC drivers. The defaults are
// the terminal-model factory and the driver host's look-ups; tests install
// their own terminals and in-memory drivers.
struct ProjectHardwareSource {
  std::unique_ptr<TerminalModel> (*createTerminal)(int typeNumber) = nullptr;
  int (*findTerminalType)(const std::string& key) = nullptr;
  std::unique_ptr<DPLCDriver> (*loadDriver)(const DriverIdentity& identity, int terminalType) = nullptr;
  std::unique_ptr<DPLCDriver> (*loadFirstDriver)(int terminalType) = nullptr;
  // The legacy controller table: a controller name with its version text and
  // the unit and DP-card flags; a controller name alone.
  std::unique_ptr<DPLCDriver> (*loadLegacyControlUnit)(const std::string& name, const std::string& version,
                                                       bool unitFlag, bool dpFlag, int terminalType) = nullptr;
  std::unique_ptr<DPLCDriver> (*loadLegacyModelName)(const std::string& name, int terminalType) = nullptr;
  // The driver a terminal reports by its identifier, and the legacy driver
  // of a legacy controller code and sub-code (the transfer's look-ups).
  std::unique_ptr<DPLCDriver> (*loadDriverById)(int32_t driverId) = nullptr;
  std::unique_ptr<DPLCDriver> (*loadLegacyCodes)(int32_t modelCode, int16_t subCode, int terminalType) = nullptr;
};
// What the project asks of the terminal-model library, which stands above
// this one: the project library installs it (RegisterProjectTypes). Until
// then no terminal can be made.
struct TerminalTypeServices {
  std::unique_ptr<TerminalModel> (*create)(int typeNumber) = nullptr;
  int (*findByName)(const std::string& key) = nullptr;
  std::string (*typeKey)(int typeNumber) = nullptr;
  // The admission switches of types 21 (A) and 11 (B).
  bool (*gateA)() = nullptr;
  bool (*gateB)() = nullptr;
  bool (*defaultController)(const TerminalModel& model, DriverIdentity& identity) = nullptr;
  bool (*acceptsController)(const TerminalModel& model, const DriverIdentity& identity) = nullptr;
};
void SetTerminalTypeServices(const TerminalTypeServices& services);

// Installs a source (fields left null keep the defaults); the previous one
// is answered.
ProjectHardwareSource SetProjectHardwareSource(const ProjectHardwareSource& source);
const ProjectHardwareSource& GetProjectHardwareSource();

// The member steps that need the member classes; one object per project,
// made by the factory the project library installs.
class ProjectServices {
 public:
  virtual ~ProjectServices() = default;
  // The driver configuration to the driver and back.
  virtual void ApplyDriverConfig() {}
  virtual void LoadDriverConfig() {}
  // The setup's port selection checks its assignments against the current
  // terminal and driver.
  virtual void RecheckPortSelection() {}
  // Deletes the LEDs numbered above the terminal's LED count; answers
  // whether one was (or, with remove false, would be) deleted.
  virtual bool RemoveLEDsBeyondTerminal(bool remove) { return false; }
  // Fits the setup's network lists to the terminal (what it lacks dropped,
  // the services and connections it has and the lists lack added with
  // their defaults) and adds the system blocks the block list lacks.
  virtual void FitToTerminal() {}
  // Leaves every graphic block as reading leaves it, after the removal pass
  // that ends an opening (DGraphicBlock::FinishReading).
  virtual void FinishBlocksAsRead() {}
  // The consistency pass of every block; true when one changed.
  virtual bool AnyBlockInconsistent() { return false; }
  virtual int CountTrends() { return 0; }
  // The project-wide checks after the members' own (jump targets, compound
  // I/O check, station prefixes, PLC port rule), given the result so far.
  virtual bool ValidateProjectRules(bool result) { return result; }
  virtual bool SyncDriverAndPorts(int flag) { return true; }
  // Suspends (or resumes) the symbols' size recomputation around the
  // removal pass; answers whether it was suspended before.
  virtual bool SuspendSymbolSizes(bool suspend) { return false; }
  // Reads an old text project file's first pass (the setup section) and its
  // project part into the project, which is current.
  virtual bool ReadOldSetupPass(std::istream& stream) { return false; }
  virtual bool LoadOldTextProject(std::istream& stream) { return false; }
  // Whether the old text project file can be read by this build.
  virtual bool ReadsOldTextProjects() const { return false; }
  // The transfer with the terminal; null in a build without it.
  virtual ProjectTransferSteps* GetTransferSteps() { return nullptr; }
  // The project's printout (its sections); nothing in a build without it.
  virtual bool PrintProjectBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) { return true; }
};
using ProjectServicesFactory = std::unique_ptr<ProjectServices> (*)(DProject& project);

// One entry of the terminal selection list.
struct TerminalListEntry {
  int typeNumber = 0;
  std::string name;
};
bool GetTerminalListEntry(int index, TerminalListEntry& out);
bool FindTerminalListEntryByType(int typeNumber, TerminalListEntry& out);
bool FindTerminalListEntryByName(const std::string& name, TerminalListEntry& out);

// A view whose selected objects can hand in their I/O references (the
// block editors and the list views).
class SelectionReferences {
 public:
  virtual ~SelectionReferences() = default;
  virtual int AddSelectedReferences(IOReferenceList& list) = 0;
};

class DProject : public DBase {
 public:
  static const ClassInfo classInfo;
  static ArchiveObject* CreateObject();
  const ClassInfo* GetClassInfo() const override { return &classInfo; }

  // The members, in the order of CreateMembers.
  enum Member : int {
    kSetup,
    kPassword,
    kBlocks,
    kAlarms,
    kTimeChannels,
    kKeys,
    kLEDs,
    kSymbols,
    kAlarmGroups,
    kTextLibrary,
    kDocHeader,
    kPrinterSetup,
    kBlockDiagram,
    kTextStrips,
    kIONaming,
    kDriverConfig,
    kMemberCount
  };
  static constexpr int kTypeId = 11;
  static int MemberTypeId(Member m);

  static void SetServicesFactory(ProjectServicesFactory factory);
  // The factory of every new project's tag link (null: projects without).
  static void SetTagLinkFactory(ProjectTagLinkFactory factory);

  // Defaults, then terminal and driver from the user's profile.
  DProject();
  // Defaults, then SetHardware (no profile access).
  DProject(int terminalType, const DriverIdentity& driver);
  DProject(const DProject&) = delete;
  DProject& operator=(const DProject&) = delete;
  ~DProject() override;

  bool CreateMembers();
  DBase* GetMember(Member m) const { return members_[m].get(); }
  ProjectServices* GetServices() const { return services_.get(); }
  ProjectTagLink* GetTagLink() const { return tagLink_.get(); }

  TerminalModel* GetTerminal() const { return activeTerminal_; }
  DPLCDriver* GetDriver() const { return driver_.get(); }
  DefaultColorTable* GetColorTable() const { return colorTable_.get(); }
  // Makes another model the project's for a moment; answers the previous
  // one, which the caller puts back (the project does not own it meanwhile).
  TerminalModel* SwapTerminal(TerminalModel* terminal);

  // DBase operations.
  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override { return CopyMembers(other); }
  int32_t GetSize() const override;
  bool IsSupported() const override { return true; }
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return kTypeId; }
  bool Compare(const DBase& other) override { return CompareMembers(other); }
  bool ExportText(TextFileContext& ctx) override;
  bool ExportProperties(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
  DBase* CreateSameType() const override { return new DProject; }
  bool RemoveUnsupported(bool remove) override;
  // The pass an opened file ends with, in either format: what the terminal
  // does not have is removed, the symbols keeping their stored sizes, and
  // the graphic blocks are left as reading leaves them. The sizes are not
  // counted: the caller counts them once everything is read.
  void RemoveUnsupportedAfterReading();
  bool ConvertIOAddresses() override;
  int32_t RecomputeSize() override;
  PropertyWalker GetPropertyWalker(int level) const override;
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // Hands the list to the active view, which adds the I/O references of its
  // selected objects; answers what the view answers (non-zero when it took
  // the list), 0 without a view that selects objects. The shell installs
  // how the active view is found.
  int UpdateActiveView(IOReferenceList& list);
  using ActiveSelectionQuery = SelectionReferences* (*)();
  static void SetActiveSelectionQuery(ActiveSelectionQuery query);

  DProject* CopyMembers(const DBase& other);
  bool CompareMembers(const DBase& other);
  bool Differs(const DBase& other) { return !CompareMembers(other); }

  // Transfer to, from and against the terminal (ProjectTransferSteps); each
  // answers false, and changes nothing, in a build without the transfer.
  void PrepareTransfer(TransferProgressSink* dialog, TransferFrame& frame);
  void AttachTransferDialog(TransferProgressSink* dialog, TransferFrame& frame) { PrepareTransfer(dialog, frame); }
  TransferProgressSink* GetTransferDialog() const;
  bool TransferToTerminal(TransferFrame& frame, const TransferOptions& options);
  bool TransferFromTerminal(TransferFrame& frame, const TransferOptions& options, int keepLayout = 0);
  bool VerifyWithTerminal(TransferFrame& frame, const TransferOptions& options);
  void CancelTransfer(TransferFrame& frame);
  bool SendTFRecord(TransferFrame& frame);
  bool SendRURecord(TransferFrame& frame);
  bool SendBSRecord(TransferFrame& frame, uint32_t value);

  // Files. ExportTextFile answers true also when the user declined the
  // version question; `written` tells whether the file was written.
  bool ExportTextFile(const std::string& path, bool* written = nullptr);
  bool ImportTextFile(const std::string& path);
  // The same over text in memory (the name is the file name of messages).
  bool ExportTextData(std::string& text, bool* written = nullptr);
  bool ImportTextData(std::string text, const std::string& name);
  bool ImportOldTextProject(const std::string& path);
  // The old text project from a stream (the file's whole content).
  bool ImportOldTextProject(std::istream& stream);

  // Binding.
  TerminalModel* SetTerminal(std::unique_ptr<TerminalModel> model, bool deleteOld = true);
  std::unique_ptr<DPLCDriver> SetDriver(std::unique_ptr<DPLCDriver> driver, bool deleteOld = true);
  bool GetHardwareSelection(int& typeNumber, DriverIdentity& identity) const;
  bool GetHardwareDescription(std::string& name, std::string& driverText) const;
  bool SetHardware(int typeNumber, const DriverIdentity& identity);
  bool SetDriverSelection(const DriverIdentity& identity);
  bool SyncDriverAndPorts(int flag);
  bool ApplyColorScheme(const std::string& name);
  bool AnyBlockInconsistent();
  int CountTrends();

  // The attributes.
  BoolProperty& SupportsLoadable() { return m_SupportsLoadable; }
  StringProperty& PLCDriver() { return m_PLCDriver; }
  StringProperty& PLCProtocol() { return m_PLCProtocol; }
  StringProperty& PLCModel() { return m_PLCModel; }
  FontProperty& Font() { return m_Font; }
  EnumProperty& Pattern() { return m_Pattern; }
  UIntProperty& LineWidth() { return m_LineWidth; }
  UIntProperty& TextBlockFontSize() { return m_TextBlockFontSize; }
  UIntProperty& GraphBlockZoom() { return m_GraphBlockZoom; }
  ColorProperty& DefaultObjectBgColor() { return m_DefaultObjectBgColor; }
  ColorProperty& DefaultObjectFgColor() { return m_DefaultObjectFgColor; }
  StringProperty& IONaming() { return m_IONaming; }
  StringProperty& Terminal() { return m_Terminal; }
  StringProperty& CtrlUnit() { return m_CtrlUnit; }
  StringProperty& CtrlUnitVersion() { return m_CtrlUnitVersion; }
  BoolProperty& Reverse() { return m_Reverse; }
  StringProperty& DistrCompany() { return m_DistrCompany; }
  StringProperty& ProductName() { return m_ProductName; }
  StringProperty& ProductVersion() { return m_ProductVersion; }
  StringProperty& ColorScheme() { return m_ColorScheme; }
  BoolProperty& ShowTerminalAround() { return m_ShowTerminalAround; }
  StringProperty& Uid() { return m_Uid; }
  SecretTextProperty& Pwd() { return m_Pwd; }
  StringProperty& TCPIPAdress() { return m_TCPIPAdress; }
  UIntProperty& TCPIPTransferPort() { return m_TCPIPTransferPort; }
  UIntProperty& TCPIPQOVCtrlPort() { return m_TCPIPQOVCtrlPort; }
  UIntProperty& DefaultVNTPStation() { return m_DefaultVNTPStation; }
  BoolProperty& UseAlarmStack() { return m_UseAlarmStack; }

  // The main frame's current "terminal around" setting that new projects
  // take.
  static void SetShowTerminalAroundDefault(bool on);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

 private:
  struct Unbound {};
  // The attribute defaults and the services, no terminal or driver yet.
  explicit DProject(Unbound);
  void InitDefaults();
  void BindFromProfile();
  bool BindDriver(const DriverIdentity& identity, int terminalType, std::unique_ptr<DPLCDriver>& out);
  void BindStoredHardware();
  void SerializeMember(Archive& ar, int row);
  void StoreHardwareAttributes();
  // The link follows the installed driver and terminal.
  void TellTagLinkHardware();
  void PrepareSave();
  bool ImportMemberSection(TextFileContext& ctx, bool& handled);
  bool ImportTextContext(TextFileContext& ctx);
  // The version question and the stamps before an export; false when the
  // user declined (nothing is to be written).
  bool PrepareTextExport();
  void WriteTextFile(TextFileContext& ctx);
  bool ValidateMembers();
  // The removal over the members, the sizes left uncounted.
  bool RemoveUnsupportedMembers(bool remove);

  BoolProperty m_SupportsLoadable;
  StringProperty m_PLCDriver;
  StringProperty m_PLCProtocol;
  StringProperty m_PLCModel;
  FontProperty m_Font;
  EnumProperty m_Pattern;
  UIntProperty m_LineWidth;
  UIntProperty m_TextBlockFontSize;
  UIntProperty m_GraphBlockZoom;
  ColorProperty m_DefaultObjectBgColor;
  ColorProperty m_DefaultObjectFgColor;
  StringProperty m_IONaming;
  StringProperty m_Terminal;
  StringProperty m_CtrlUnit;
  StringProperty m_CtrlUnitVersion;
  BoolProperty m_Reverse;
  StringProperty m_DistrCompany;
  StringProperty m_ProductName;
  StringProperty m_ProductVersion;
  StringProperty m_ColorScheme;
  BoolProperty m_ShowTerminalAround;
  StringProperty m_Uid;
  SecretTextProperty m_Pwd;
  StringProperty m_TCPIPAdress;
  UIntProperty m_TCPIPTransferPort;
  UIntProperty m_TCPIPQOVCtrlPort;
  UIntProperty m_DefaultVNTPStation;
  BoolProperty m_UseAlarmStack;

  std::unique_ptr<DBase> members_[kMemberCount];
  std::unique_ptr<TerminalModel> terminal_;
  // What GetTerminal answers: the own model, or one lent by SwapTerminal.
  TerminalModel* activeTerminal_ = nullptr;
  std::unique_ptr<DPLCDriver> driver_;
  std::unique_ptr<DefaultColorTable> colorTable_;
  std::unique_ptr<ProjectServices> services_;
  std::unique_ptr<ProjectTagLink> tagLink_;
};
