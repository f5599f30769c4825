#pragma once
// The project's tag link: its source of symbolic I/O names and its link to
// the two modules. Names come from a PLC tool's name file (the I/O naming
// object of JVION), else from the driver when it keeps names itself, else
// from the project's own I/O naming entries. The same object holds the
// project's tag-sharing object (jvtgr): it hands it the driver and terminal,
// passes tag requests, commit and rollback, polls it for the server's
// changes (which it applies to the project's entries), and keeps its texts
// in the project file (the configuration strings protected). Name file and
// tag-sharing link exclude each other.
//
// Every tag-sharing operation answers 1 while no tag-sharing object is held,
// so callers call them unconditionally. User-interface thread only.

#include <memory>
#include <string>

#include "model/contents/Alarm.h"
#include "model/core/ProjectTagLink.h"
#include "modules/ionaming/IIONaming.h"
#include "modules/taglink/IJVTagrelay.h"
#include "terminal/setup/network/DAlarmImportProjects.h"

class DTagLink;

// What the poll hands to the windows: the errors dialog (status bit 0x10)
// and the alarm tag synchronisation. Without hooks the errors wait in the
// module and no alarm is synchronised.
struct TagLinkUiHooks {
  void (*showErrors)(DTagLink& link) = nullptr;
  void (*syncAlarms)(DTagLink& link, bool automatic) = nullptr;
};
void InstallTagLinkUiHooks(const TagLinkUiHooks& hooks);

// The update hint of the views after the I/O names changed.
constexpr int kUpdateHintIONames = 11;

// The alarm tag synchronisation. It needs the tag-sharing object's alarm
// import, which the module does not offer: CanImportTagAlarms answers 0, so
// the alarm view keeps its import buttons hidden, and AlarmTagSync answers 0
// without the command-line switch "-syncalarms" and 1 with it, touching
// nothing.
void SetAlarmSyncSwitch(bool on);
int CanImportTagAlarms();
int AlarmTagSync(bool interactive);

// Installs the project's tag link factory (DProject::SetTagLinkFactory).
void RegisterTagLink();

class DTagLink : public ProjectTagLink {
 public:
  explicit DTagLink(DProject* project);
  ~DTagLink() override;
  DTagLink(const DTagLink&) = delete;
  DTagLink& operator=(const DTagLink&) = delete;

  // IONameSource.
  std::string GetNameFileText() override { return ""; }
  bool HasOwner() override { return project_ != nullptr; }
  bool IOToName(const std::string& address, std::string& name) override;
  bool NameToIO(const std::string& name, std::string& address) override;
  bool IOToComment(const std::string& address, std::string& comment) override;
  bool IOFindGE(const std::string& key, std::string& address, std::string& name) override;
  bool IOFindFirst(std::string& address, std::string& name) override;
  bool IOFindNext(std::string& address, std::string& name) override;
  bool IOFindPrev(std::string& address, std::string& name) override;
  bool IOFindLast(std::string& address, std::string& name) override;
  bool IOFindCurr(std::string& address, std::string& name) override;
  bool NameFindGE(const std::string& key, std::string& address, std::string& name) override;
  bool NameFindFirst(std::string& address, std::string& name) override;
  bool NameFindNext(std::string& address, std::string& name) override;
  bool NameFindPrev(std::string& address, std::string& name) override;
  bool NameFindLast(std::string& address, std::string& name) override;
  bool NameFindCurr(std::string& address, std::string& name) override;

  // ProjectTagLink.
  void Serialize(Archive& ar) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  void HardwareChanged(DPLCDriver* driver, TerminalModel* terminal) override;
  void OpenNameFile(const std::string& path) override;
  bool Commit() override;
  bool Rollback() override;
  void PollServer() override;
  bool IsOnline() const override { return online_ != 0; }
  bool HasTagServer() const override { return IsTagServerConnected(); }
  bool HasNameFile() const override { return HasNameSource(); }

  void SetDriver(DPLCDriver* driver) { driver_ = driver; }
  std::string GetNameFile() override;
  void SetNameSource(IIONaming* source);
  void SetTagServer(IJVTagrelay* server);
  void ReleaseNameSource();
  void ReleaseTagServer();
  bool HasNameSource() const { return static_cast<bool>(nameSource_); }
  bool IsTagServerConnected() const { return static_cast<bool>(tagServer_); }
  bool DriverHasIONaming();
  bool SetProjectInfo(DPLCDriver* driver, TerminalModel* terminal);
  bool AddTag(int16_t request, int32_t tagId, const std::string& localName, const std::string& serverName,
              const std::string& oldServerName, const std::string& address, const std::string& description,
              int32_t datatype) override;
  bool ShowTagEditor(const std::string& serverName) override;
  IJVTagrelay* GetTagServer() const { return tagServer_.Get(); }
  IIONaming* GetNameSource() const { return nameSource_.Get(); }

  // The next poll drops every entry that came from the server.
  void SetRefreshPending() { refreshPending_ = 1; }
  DAlarmImportProjectContainer& AlarmImportProjects() { return alarmImportProjects_; }
  DAlarm& DefaultImportAlarm() { return defaultImportAlarm_; }

  static ComPtr<IJVTagrelay> CreateTagServerObject();
  static ComPtr<IIONaming> CreateNameSourceObject();

 private:
  using NameLookup = HRESULT (IIONaming::*)(BSTR, BSTR*, int32_t*);
  using NameSearch = HRESULT (IIONaming::*)(BSTR, BSTR*, BSTR*, int32_t*);
  using NameStep = HRESULT (IIONaming::*)(BSTR*, BSTR*, int32_t*);
  bool Lookup(NameLookup method, const std::string& in, std::string& out);
  bool Search(NameSearch method, const std::string& key, std::string& address, std::string& name);
  bool Step(NameStep method, std::string& address, std::string& name);
  // The texts of one type (3 configuration, 2 projects, 1 audits), ANSI.
  std::vector<std::string> ReadStrings(int16_t type);
  // Hands a stored text to the module: a configuration string unprotected
  // (false when it cannot be: it was saved by another user), the others
  // from OEM to ANSI.
  bool PutStoredString(int16_t type, const std::string& stored);
  void ConnectStored();
  void ApplyNotifications();
  void ReportForeignConfiguration();
  // The poll's automatic alarm tag synchronisation.
  void SyncAlarms();

  DPLCDriver* driver_ = nullptr;
  ComPtr<IIONaming> nameSource_;
  // A name file asked for while the naming module could not be had: kept so
  // that a save does not drop the project's choice.
  std::string unopenedNameFile_;
  ComPtr<IJVTagrelay> tagServer_;
  ComPtr<IJVTagrelay_Tag> tagServerTag_;
  DProject* project_ = nullptr;
  int32_t online_ = 0;
  int32_t loginFailureShown_ = 0;
  int32_t alarmSyncDone_ = 0;
  DAlarmImportProjectContainer alarmImportProjects_;
  DAlarm defaultImportAlarm_;
  int32_t refreshPending_ = 0;
};
