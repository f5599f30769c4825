/*
 * Connects a project to the source of its symbolic I/O names: a name file object, the driver's own
 * naming, or the project's entry list, which a tag-sharing server can keep up to date. Look-ups
 * ask the first source that is present and convert between the terminal's OEM code page and the
 * ANSI text of the name file object. PollServer drives the server side: it reads a status word and
 * lets its bits decide whether to drop entries, apply notifications, or show errors. Loading
 * connects a new server object first and then feeds it the stored strings. One flag shared by all
 * links keeps polls from nesting.
 */
#include "drivers/host/taglink/DTagLink.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "drivers/host/DPLCDriver.h"
#include "model/contents/IONaming.h"
#include "model/contents/ListPartServices.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/IOReferenceList.h"
#include "model/core/OemText.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"
#include "platform/ComponentHost.h"
#include "platform/LineText.h"
#include "platform/ProtectedSecret.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Filled by the user interface through InstallTagLinkUiHooks, so that this code can show dialogs
// without depending on them. Each hook is tested before it is called.
TagLinkUiHooks g_hooks;
// One poll at a time over all links: a poll that shows a message lets the
// timer fire again.
bool g_polling = false;

// Texts from the name file object and from notifications are cut to this many characters before
// conversion.
constexpr size_t kMaxText = 255;

// Only S_OK and the other non-negative codes but S_FALSE count as success.
bool Succeeded(HRESULT hr) { return hr >= 0 && hr != S_FALSE; }

std::string Cut(std::string text, size_t limit = kMaxText) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

struct StringType {
  int16_t type;
  const char* key;
};
// The order of the project file and the text section.
constexpr StringType kStringTypes[] = {{3, "Config"}, {2, "Project"}, {1, "Audit"}};

DIONamingContainer* Entries(DProject* project) {
  // Null without a project, and also when the member is not an I/O naming container; callers test
  // for it.
  return project ? dynamic_cast<DIONamingContainer*>(project->GetMember(DProject::kIONaming)) : nullptr;
}

std::unique_ptr<ProjectTagLink> MakeTagLink(DProject& project) { return std::make_unique<DTagLink>(&project); }

}  // namespace

// Replaces the whole set, so a hook left empty in the new one is gone.
void InstallTagLinkUiHooks(const TagLinkUiHooks& hooks) { g_hooks = hooks; }

namespace {
bool g_syncAlarmsSwitch = false;
}  // namespace

void SetAlarmSyncSwitch(bool on) { g_syncAlarmsSwitch = on; }

namespace {
// The current project's tag-sharing object asked for the alarm import: the
// module offers no such interface.
bool TagServerImportsAlarms() {
  DProject* project = GetCurrentProject();
  auto* link = project ? dynamic_cast<DTagLink*>(project->GetTagLink()) : nullptr;
  IJVTagrelay* server = link ? link->GetTagServer() : nullptr;
  if (!server) return false;
  void* import = nullptr;
  if (server->QueryInterface(IID_IJVTagrelay_AlarmImport, &import) != S_OK || !import) return false;
  // A successful QueryInterface hands over a reference. Only the answer matters here, so it is
  // given back at once.
  static_cast<IUnknown*>(import)->Release();
  return true;
}
}  // namespace

// The switch is tested first, so with it off the server is not asked at all.
int CanImportTagAlarms() { return g_syncAlarmsSwitch && TagServerImportsAlarms() ? 1 : 0; }

// The result tells only whether the switch is on: 0 when off, 1 when on, whatever the server
// answers.
int AlarmTagSync(bool) {
  if (!g_syncAlarmsSwitch) return 0;
  // Without the import interface no alarm, project, block or message is
  // touched.
  TagServerImportsAlarms();
  return 1;
}

// Gives DProject the function that makes its link, so that the model needs no knowledge of this
// class.
void RegisterTagLink() { DProject::SetTagLinkFactory(&MakeTagLink); }

DTagLink::DTagLink(DProject* project) : project_(project) {
  alarmImportProjects_.SetOwner(nullptr);
}

DTagLink::~DTagLink() {
  ReleaseNameSource();
  ReleaseTagServer();
}

// ------------------------------------------------------------ the modules

ComPtr<IJVTagrelay> DTagLink::CreateTagServerObject() { return CreateComponent<IJVTagrelay>(CLSID_JVTagrelay); }

ComPtr<IIONaming> DTagLink::CreateNameSourceObject() { return CreateComponent<IIONaming>(CLSID_IONaming); }

// Takes a reference of its own, and the caller keeps its one. The old source is released first, so
// a caller that passes the object already held must hold a reference itself. A path remembered
// from a failed opening is forgotten, since the new source decides the name file from now on.
void DTagLink::SetNameSource(IIONaming* source) {
  nameSource_.Reset();
  unopenedNameFile_.clear();
  if (source) {
    source->AddRef();
    nameSource_ = ComPtr<IIONaming>::Attach(source);
  }
}

// Follows the same reference rule as SetNameSource; null disconnects. The link counts as offline
// until the next poll reads the new object's status.
void DTagLink::SetTagServer(IJVTagrelay* server) {
  tagServer_.Reset();
  tagServerTag_.Reset();
  online_ = 0;
  if (!server) return;
  server->AddRef();
  tagServer_ = ComPtr<IJVTagrelay>::Attach(server);
  // Stays empty when the object lacks the extended interface; AddTag and ApplyNotifications then
  // use the calls without a tag id.
  tagServerTag_ = tagServer_.As<IJVTagrelay_Tag>();
}

void DTagLink::ReleaseNameSource() {
  nameSource_.Reset();
  unopenedNameFile_.clear();
}

void DTagLink::ReleaseTagServer() {
  tagServerTag_.Reset();
  tagServer_.Reset();
  online_ = 0;
}

// A path that is not empty also ends the tag-sharing link, because a project uses one or the
// other. An empty path closes the name file and leaves the tag server alone.
void DTagLink::OpenNameFile(const std::string& path) {
  if (!path.empty()) ReleaseTagServer();
  ReleaseNameSource();
  if (path.empty()) return;
  ComPtr<IIONaming> source = CreateNameSourceObject();
  if (!source) {
    // Remembered so that GetNameFile still returns the path although no object could be made, and
    // the setting is not lost.
    unopenedNameFile_ = Cut(path, 260);
    return;
  }
  if (driver_) {
    std::string protocol, model;
    driver_->GetSelectedPLCModel(protocol, model);
    BStr p(protocol);
    // Set before the file name, so the object knows the protocol when it gets the file.
    source->put_strProtocol(p.Get());
  }
  nameSource_ = source;
  BStr file(Cut(path, 260));
  nameSource_->put_FileName(file.Get());
}

std::string DTagLink::GetNameFile() {
  if (!nameSource_) return unopenedNameFile_;
  BStr file;
  nameSource_->get_FileName(file.Out());
  return Cut(file.Str(), 260);
}

bool DTagLink::DriverHasIONaming() { return driver_ && driver_->ION_IsIONamingEnabled() != 0; }

// Answers true also when there is nothing to tell or no one to tell it to; the result of the
// server's call is not passed on.
bool DTagLink::SetProjectInfo(DPLCDriver* driver, TerminalModel* terminal) {
  if (!tagServer_ || !driver || !terminal) return true;
  std::string protocol, model;
  driver->GetSelectedPLCModel(protocol, model);
  BStr path(driver->GetPath()), p(protocol), m(model), t(terminal->GetTypeKey());
  tagServer_->SetProjectInfo(path.Get(), p.Get(), m.Get(), t.Get());
  return true;
}

void DTagLink::HardwareChanged(DPLCDriver* driver, TerminalModel* terminal) {
  // The driver is stored first, since later look-ups and OpenNameFile use driver_.
  SetDriver(driver);
  SetProjectInfo(driver, terminal);
  // A driver without the PLC tool's naming leaves no room for a name file or
  // a tag-sharing link.
  if ((nameSource_ || tagServer_) && (!driver || (driver->SupportsPaldorIONaming() & 0xFFFF) == 0)) {
    SetNameSource(nullptr);
    SetTagServer(nullptr);
    UpdateActiveDocumentViews(kUpdateHintIONames);
  }
}

bool DTagLink::AddTag(int16_t request, int32_t tagId, const std::string& localName, const std::string& serverName,
                      const std::string& oldServerName, const std::string& address, const std::string& description,
                      int32_t datatype) {
  // Without a server there is nothing to keep in step, so this counts as success, as in Commit,
  // Rollback and ShowTagEditor.
  if (!tagServer_) return true;
  BStr l(localName), s(serverName), o(oldServerName), a(address), d(description);
  // Tag2 carries the tag id besides the texts; the older call has to manage with the names alone.
  HRESULT hr = tagServerTag_ ? tagServerTag_->Tag2(request, tagId, l.Get(), s.Get(), o.Get(), a.Get(), d.Get(), datatype)
                             : tagServer_->Tag(request, l.Get(), s.Get(), o.Get(), a.Get(), d.Get(), datatype);
  return Succeeded(hr);
}

bool DTagLink::Commit() {
  if (!tagServer_) return true;
  // The commit's wait keeps the program answering: a poll meanwhile would
  // show its dialogs in the middle of it.
  bool polling = g_polling;
  g_polling = true;
  // Messages handled during the wait may make the link let go of its server; this reference keeps
  // the object alive until Commit returns.
  ComPtr<IJVTagrelay> server = tagServer_;
  bool done = Succeeded(server->Commit());
  g_polling = polling;
  return done;
}

bool DTagLink::Rollback() { return !tagServer_ || Succeeded(tagServer_->Rollback()); }

bool DTagLink::ShowTagEditor(const std::string& serverName) {
  if (!tagServer_) return true;
  BStr name(serverName);
  return Succeeded(tagServer_->DisplayTagEditor(name.Get()));
}

// ------------------------------------------------------------ names

bool DTagLink::Lookup(NameLookup method, const std::string& in, std::string& out) {
  BStr key(TerminalOemToAnsi(in)), result;
  int32_t found = 0;
  (nameSource_.Get()->*method)(key.Get(), result.Out(), &found);
  if (found > 0) out = AnsiToTerminalOem(Cut(result.Str()));
  return found > 0;
}

// Like Lookup, but with two results, the address before the name. Both stay untouched on a miss.
bool DTagLink::Search(NameSearch method, const std::string& key, std::string& address, std::string& name) {
  BStr k(TerminalOemToAnsi(key)), a, n;
  int32_t found = 0;
  (nameSource_.Get()->*method)(k.Get(), a.Out(), n.Out(), &found);
  if (found > 0) {
    address = AnsiToTerminalOem(Cut(a.Str()));
    name = AnsiToTerminalOem(Cut(n.Str()));
  }
  return found > 0;
}

// The position moved by these steps is kept by the name source, not here, so a First or Last call
// or a search has to come before a Next or Prev.
bool DTagLink::Step(NameStep method, std::string& address, std::string& name) {
  BStr a, n;
  int32_t found = 0;
  (nameSource_.Get()->*method)(a.Out(), n.Out(), &found);
  if (found > 0) {
    address = AnsiToTerminalOem(Cut(a.Str()));
    name = AnsiToTerminalOem(Cut(n.Str()));
  }
  return found > 0;
}

// The three sources of one look-up, in their order.
#define JV_TAGLINK_SOURCES(nameSourceCall, driverCall, entriesCall) \
  if (nameSource_) return nameSourceCall;                           \
  if (DriverHasIONaming()) return (driverCall) != 0;                \
  DIONamingContainer* entries = Entries(project_);                  \
  return entries && (entriesCall);

// The first source present answers alone: a miss in the name file is final and does not go on to
// the driver or the project's entries. The macro returns on each path, so nothing can follow it in
// a method.
bool DTagLink::IOToName(const std::string& address, std::string& name) {
  JV_TAGLINK_SOURCES(Lookup(&IIONaming::IOToName, address, name), driver_->ION_IOToName(address, name),
                     entries->FindNameByAddress(address, name))
}

bool DTagLink::NameToIO(const std::string& name, std::string& address) {
  JV_TAGLINK_SOURCES(Lookup(&IIONaming::NameToIO, name, address), driver_->ION_NameToIO(name, address),
                     entries->FindAddressByName(name, address))
}

bool DTagLink::IOToComment(const std::string& address, std::string& comment) {
  JV_TAGLINK_SOURCES(Lookup(&IIONaming::IOToComment, address, comment), driver_->ION_IOToComment(address, comment),
                     entries->IOToComment(address, comment))
}

bool DTagLink::IOFindGE(const std::string& key, std::string& address, std::string& name) {
  JV_TAGLINK_SOURCES(Search(&IIONaming::IOFindGE, key, address, name), driver_->ION_IOFindGE(key, address, name),
                     entries->IOFindGE(key, address, name))
}

// The driver's searches by name take the name before the address, unlike the other two sources.
// All are strings, so a swapped pair would compile and silently exchange the results.
bool DTagLink::NameFindGE(const std::string& key, std::string& address, std::string& name) {
  JV_TAGLINK_SOURCES(Search(&IIONaming::NameFindGE, key, address, name), driver_->ION_NameFindGE(key, name, address),
                     entries->NameFindGE(key, address, name))
}

// One word names the method in all three sources. JV_TAGLINK_STEP(IOFindNext) defines
// DTagLink::IOFindNext, which calls IIONaming::IOFindNext, driver_->ION_IOFindNext or
// entries->IOFindNext.
#define JV_TAGLINK_STEP(Name)                                                                          \
  bool DTagLink::Name(std::string& address, std::string& name) {                                      \
    JV_TAGLINK_SOURCES(Step(&IIONaming::Name, address, name), driver_->ION_##Name(address, name),      \
                       entries->Name(address, name))                                                   \
  }
JV_TAGLINK_STEP(IOFindFirst)
JV_TAGLINK_STEP(IOFindNext)
JV_TAGLINK_STEP(IOFindPrev)
JV_TAGLINK_STEP(IOFindLast)
JV_TAGLINK_STEP(IOFindCurr)
#undef JV_TAGLINK_STEP

#define JV_TAGLINK_NAME_STEP(Name)                                                                     \
  bool DTagLink::Name(std::string& address, std::string& name) {                                      \
    JV_TAGLINK_SOURCES(Step(&IIONaming::Name, address, name), driver_->ION_##Name(name, address),      \
                       entries->Name(address, name))                                                   \
  }
JV_TAGLINK_NAME_STEP(NameFindFirst)
JV_TAGLINK_NAME_STEP(NameFindNext)
JV_TAGLINK_NAME_STEP(NameFindPrev)
JV_TAGLINK_NAME_STEP(NameFindLast)
JV_TAGLINK_NAME_STEP(NameFindCurr)
#undef JV_TAGLINK_NAME_STEP
#undef JV_TAGLINK_SOURCES

// ------------------------------------------------------------ persistence

std::vector<std::string> DTagLink::ReadStrings(int16_t type) {
  std::vector<std::string> strings;
  if (!tagServer_) return strings;
  for (int16_t index = 0; index < 0x7FFF; ++index) {
    BStr text;
    if (!Succeeded(tagServer_->GetString(type, index, text.Out()))) break;
    strings.push_back(text.Str());
  }
  return strings;
}

namespace {

// The stored form of a text of a type: configuration strings protected,
// the others in the terminal's OEM code page. Nothing when the secret
// cannot be protected (it is then not stored).
std::optional<std::string> StoredForm(int16_t type, const std::string& text) {
  // Empty when protection fails, which leads Serialize to warn and ExportText to leave the string
  // out.
  if (type == 3) return ProtectedSecret::Protect(text);
  return AnsiToTerminalOem(text);
}

}  // namespace

// Undoes StoredForm and passes the text to the server. False means only that a protected string
// could not be opened; a missing server still gives true, so that loading goes on.
bool DTagLink::PutStoredString(int16_t type, const std::string& stored) {
  std::string text;
  // A configuration string that is not protected is accepted too and read as OEM text like the
  // other types.
  if (type == 3 && ProtectedSecret::IsProtected(stored)) {
    if (!ProtectedSecret::Succeeded(ProtectedSecret::Unprotect(stored, text))) return false;
  } else {
    text = TerminalOemToAnsi(stored);
  }
  if (tagServer_) {
    BStr value(text);
    tagServer_->PutString(type, value.Get());
  }
  return true;
}

void DTagLink::ReportForeignConfiguration() {
  ShowMessage("The tag-sharing server connection of this project was saved by another user.\n"
              "Please configure the Tagrelay connection again.",
              "Tagrelay", PromptIcon::Warning);
}

void DTagLink::ConnectStored() {
  ComPtr<IJVTagrelay> server = CreateTagServerObject();
  // If no object could be made this disconnects the link, and loading then reads past the stored
  // strings without using them.
  SetTagServer(server.Get());
  DProject* current = GetCurrentProject();
  // The project info comes before the strings, the same order the dialog keeps. Without a current
  // project there is no terminal, and SetProjectInfo does nothing.
  SetProjectInfo(current ? current->GetDriver() : driver_, current ? current->GetTerminal() : nullptr);
}

void DTagLink::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    int16_t linked = tagServer_ ? 1 : 0;
    ar.WriteI16(linked);
    // Without a server the zero is the whole record, and loading stops after it as well.
    if (!linked) return;
    bool unprotected = false;
    for (const StringType& t : kStringTypes) {
      // Gathered first because the count is written ahead of the strings and must leave out those
      // that could not be protected.
      std::vector<std::string> stored;
      for (const std::string& text : ReadStrings(t.type)) {
        std::optional<std::string> form = StoredForm(t.type, text);
        if (form) stored.push_back(*form);
        unprotected = unprotected || !form;
      }
      // Two configuration strings, one project string and no audit string are stored as 2, s, s,
      // 1, s, 0. Loading relies on exactly this layout.
      ar.WriteU16(static_cast<uint16_t>(std::min<size_t>(stored.size(), 0xFFFF)));
      for (size_t i = 0; i < stored.size() && i < 0xFFFF; ++i) ar.WriteString(stored[i]);
    }
    if (unprotected)
      ShowMessage(ProtectedSecret::StatusMessage(ProtectedSecret::Status::NoKey) +
                      "\nThe Tagrelay connection was not saved with the project.",
                  "Tagrelay", PromptIcon::Warning);
    alarmImportProjects_.Serialize(ar);
    defaultImportAlarm_.Serialize(ar);
    return;
  }
  if (ar.ReadI16() == 0) return;
  ConnectStored();
  bool foreign = false;
  for (const StringType& t : kStringTypes) {
    uint16_t count = ar.ReadU16();
    for (uint16_t i = 0; i < count; ++i) {
      // Read even when no server could be made or an earlier string failed, since skipping one
      // would shift all that follows in the archive.
      std::string stored = ar.ReadString();
      if (!PutStoredString(t.type, stored)) foreign = true;
    }
  }
  alarmImportProjects_.Serialize(ar);
  defaultImportAlarm_.Serialize(ar);
  // One message for the whole load, however many strings could not be opened.
  if (foreign && tagServer_) ReportForeignConfiguration();
}

bool DTagLink::ExportText(TextFileContext& ctx) {
  if (!tagServer_) return true;
  ctx.WriteSectionHeader("Tagrelay");
  bool ok = true;
  for (const StringType& t : kStringTypes) {
    int index = 1;
    for (const std::string& text : ReadStrings(t.type))
      if (std::optional<std::string> form = StoredForm(t.type, text))
        ok = ctx.WriteKeyValue(t.key, *form, index++) && ok;
  }
  ctx.WriteEmptyLine();
  ctx.EnterSection();
  ok = defaultImportAlarm_.ExportText(ctx) && ok;
  ctx.LeaveSection();
  ctx.WriteEmptyLine();
  ctx.EnterSection();
  ok = alarmImportProjects_.ExportText(ctx) && ok;
  ctx.LeaveSection();
  return ok;
}

bool DTagLink::ImportText(TextFileContext& ctx) {
  ConnectStored();
  // The next number awaited for each entry of kStringTypes. A key with another number is passed
  // over: after Config 1, a Config 3 is ignored until Config 2 has come.
  int expected[3] = {1, 1, 1};
  bool foreign = false;
  while (!ctx.IsAtEnd()) {
    if (ctx.IsSectionLine()) {
      // A section at the same level or above belongs to the caller, so the context is left
      // standing on it.
      if (!ctx.IsDeeperSection()) break;
      std::string name = ctx.GetSectionName();
      // Without a server no member is chosen, and the sections of the alarm settings are skipped
      // like unknown ones.
      DBase* member = !tagServer_                                                  ? nullptr
                      : crt::EqualsNoCase(name, "Alarm")                         ? static_cast<DBase*>(&defaultImportAlarm_)
                      : crt::EqualsNoCase(name, "AlarmImportProjectContainer") ? &alarmImportProjects_
                                                                                 : nullptr;
      if (member) {
        ctx.NextLine();
        ctx.EnterSection();
        member->ImportText(ctx);
        ctx.LeaveSection();
        continue;
      }
      // Skips an unknown section together with the sections nested in it. The loop stops on the
      // line that starts the next one, so the outer loop continues without another NextLine.
      ctx.EnterSection();
      while (ctx.NextLine())
        if (ctx.IsSectionLine() && !ctx.IsDeeperSection()) break;
      ctx.LeaveSection();
      continue;
    }
    if (tagServer_ && ctx.IsKeyLine()) {
      for (int i = 0; i < 3; ++i) {
        const StringType& t = kStringTypes[i];
        if (!ctx.KeyMatches(t.key, expected[i]) || (expected[i] == 0)) continue;
        std::string value;
        ctx.ReadString(value);
        if (!PutStoredString(t.type, value)) foreign = true;
        // Counts a string that could not be opened as well; otherwise the ones after it would no
        // longer match.
        ++expected[i];
        break;
      }
    }
    if (!ctx.NextLine()) break;
  }
  if (foreign && tagServer_) ReportForeignConfiguration();
  return true;
}

// ------------------------------------------------------------ the poll

namespace {

// Moves every I/O property that names a moved tag to the tag's address.
class MovedTagReferences : public IOReferenceList {
 public:
  // The container must outlive this object and already hold the new addresses, since AddReference
  // looks them up by name.
  explicit MovedTagReferences(DIONamingContainer& entries) : entries_(entries) { SetCollectUses(false); }
  bool AddReference(DBase&, IOProperty& property) override {
    std::string address;
    // A property without a name, with a name not in the list, or already at the right address is
    // left alone.
    if (!property.GetName().empty() && entries_.FindAddressByName(property.GetName(), address) &&
        address != property.GetAddress())
      property.FromString(address);
    return true;
  }

 private:
  DIONamingContainer& entries_;
};

}  // namespace

namespace {

// The entries by tag id and by server name (either case), the first in the
// list answering for each; kept up as the notifications change the list,
// built again after a deletion. The project's own entries have no server
// name and are never found by one.
class TagIndex {
 public:
  explicit TagIndex(DIONamingContainer& entries) : entries_(entries) {}
  DIONaming* Find(uint32_t tagId, const std::string& serverName) {
    if (stale_) Build();
    // An id of 0 stands for no id. When an id is not found the server name decides, which also
    // covers servers that report no ids.
    if (tagId != 0)
      if (auto it = byId_.find(tagId); it != byId_.end()) return it->second;
    if (serverName.empty()) return nullptr;
    auto it = byName_.find(crt::ToLowerAscii(serverName));
    return it == byName_.end() ? nullptr : it->second;
  }
  void Add(DIONaming* entry) {
    // While the index is stale nothing needs adding, because the next Build reads the whole list,
    // this entry included.
    if (stale_ || !entry || entry->GetTagrelayName().empty()) return;
    // emplace does not replace an existing key, which is what makes the first entry answer.
    byId_.emplace(entry->GetTagID(), entry);
    byName_.emplace(crt::ToLowerAscii(entry->GetTagrelayName()), entry);
  }
  // Must follow a deletion before the next Find, because the maps hold plain pointers to the
  // entries.
  void Changed() { stale_ = true; }

 private:
  void Build() {
    byId_.clear();
    byName_.clear();
    // Cleared before the loop, because Add ignores entries while the index is stale.
    stale_ = false;
    DContainer::Position pos;
    for (DBase* child = entries_.GetFirstChild(pos); child; child = entries_.GetNextChild(pos))
      Add(dynamic_cast<DIONaming*>(child));
  }
  DIONamingContainer& entries_;
  std::unordered_map<uint32_t, DIONaming*> byId_;
  std::unordered_map<std::string, DIONaming*> byName_;
  bool stale_ = true;
};

}  // namespace

// Fetches the waiting notifications until the server has no more and carries them over to the
// project's entries. References, views and alarms are brought up to date once at the end, not for
// each tag. The caller must make sure that tagServer_ is set.
void DTagLink::ApplyNotifications() {
  DIONamingContainer* entries = Entries(project_);
  std::optional<TagIndex> index;
  if (entries) index.emplace(*entries);
  bool modified = false, addressChanged = false;
  while (true) {
    int16_t action = 0;
    int32_t tagId = 0, datatype = 0;
    BStr local, server, address, description;
    HRESULT hr = tagServerTag_ ? tagServerTag_->GetNextNotify2(&action, &tagId, local.Out(), server.Out(),
                                                               address.Out(), description.Out(), &datatype)
                               : tagServer_->GetNextNotify(&action, local.Out(), server.Out(), address.Out(),
                                                           description.Out(), &datatype);
    if (!Succeeded(hr)) break;
    // Without an entry list the notifications are still fetched, so the server's queue gets
    // emptied.
    if (!entries) continue;
    // Of the server's texts the entry takes what both project files carry,
    // so that a save and a reopening in either gives the entry back.
    auto taken = [](std::string text) { return std::string(LineText(text)); };
    std::string localName = taken(AnsiToTerminalOem(Cut(local.Str())));
    std::string serverName = taken(AnsiToTerminalOem(Cut(server.Str())));
    std::string comment = taken(AnsiToTerminalOem(Cut(description.Str())));
    std::string io = taken(Cut(address.Str()));
    // A change of the server names its tag; one without a name is no tag of
    // the server's (the module reports it).
    if (serverName.empty()) continue;
    DIONaming* match = index->Find(static_cast<uint32_t>(tagId), serverName);
    // These three actions are treated alike: whether a tag is added or changed depends on whether
    // an entry matches, not on the code.
    if (action == 1 || action == 3 || action == 4) {
      DIONaming fresh;
      fresh.SetAddress(io);
      fresh.SetComment(comment);
      fresh.SetTagrelayName(serverName);
      fresh.SetDatatype(static_cast<uint32_t>(datatype));
      fresh.SetTagID(static_cast<uint32_t>(tagId));
      if (match) {
        // An existing entry keeps its name in the project, even if the notification brings another
        // local name.
        fresh.SetName(match->GetName());
        if (match->GetAddress() != io) addressChanged = true;
        // Only a real difference is written, so repeated notifications do not mark the document as
        // modified.
        if (match->GetName() != fresh.GetName() || match->GetAddress() != fresh.GetAddress() ||
            match->GetComment() != fresh.GetComment() || match->GetTagrelayName() != fresh.GetTagrelayName() ||
            match->GetDatatype() != fresh.GetDatatype() || match->GetTagID() != fresh.GetTagID()) {
          match->Assign(fresh);
          entries->UpdateIndexes(match);
          index->Changed();
          modified = true;
        }
      } else {
        fresh.SetName(localName);
        index->Add(entries->AppendNaming(fresh));
        modified = true;
      }
    } else if ((action == 2 || action == 11) && match) {
      // A deletion for a tag that is not in the list is ignored. The index is marked afterwards,
      // since it still points to the deleted entry.
      entries->DeleteAt(entries->FindPosition(match));
      index->Changed();
      modified = true;
    }
  }
  // Runs after the loop, when the entries have their final addresses. If the entry "Pump" moves
  // from address A to B, each I/O property visited that is named "Pump" and still holds A gets B.
  if (addressChanged && entries && project_) {
    MovedTagReferences references(*entries);
    project_->CollectIOReferences(references);
  }
  if (modified) {
    SetActiveDocumentModified();
    UpdateActiveDocumentViews(kUpdateHintIONames);
  }
  SyncAlarms();
}

void DTagLink::SyncAlarms() {
  if (g_hooks.syncAlarms)
    g_hooks.syncAlarms(*this, true);
  else
    AlarmTagSync(false);
}

// Does one round of work for the link; the status bits select the steps. Dropping old entries
// comes before applying notifications, so that entries delivered in the same round are not deleted
// again.
void DTagLink::PollServer() {
  if (!tagServer_ || g_polling) return;
  g_polling = true;
  // Held for the whole poll: a dialog may release the link meanwhile.
  ComPtr<IJVTagrelay> server = tagServer_;
  // With 0 as the start value, a status call that fills in nothing counts as offline with nothing
  // waiting.
  int32_t status = 0;
  server->GetStatus(&status);
  online_ = (status & 0x02) ? 1 : 0;
  if (status & 0x04) server->DisplayAudits();
  // The server asks for a fresh start through bit 0x40, the dialog through SetRefreshPending after
  // a change of project or PLC. The mark is cleared at once, so one request removes the entries
  // one time.
  if ((status & 0x40) || refreshPending_) {
    refreshPending_ = 0;
    if (DIONamingContainer* entries = Entries(project_)) {
      bool removed = false;
      DContainer::Position pos;
      for (DBase* child = entries->GetLastChild(pos); child;) {
        // The position of the entry and its predecessor are both taken before the deletion, after
        // which the entry could no longer lead to its neighbour.
        DContainer::Position here = pos;
        DBase* previous = entries->GetPrevChild(pos);
        auto* entry = dynamic_cast<DIONaming*>(child);
        // Entries without a server name are the project's own and stay.
        if (entry && !entry->GetTagrelayName().empty()) {
          entries->DeleteAt(here);
          SetActiveDocumentModified();
          removed = true;
        }
        child = previous;
      }
      if (removed) UpdateActiveDocumentViews(kUpdateHintIONames);
    }
  }
  // Tested again, because the audit display above may have let the link lose its server.
  if ((status & 0x08) && tagServer_) ApplyNotifications();
  // The first poll that finds the link online synchronises the alarms; the flag is set beforehand
  // and keeps later polls from repeating it.
  if (online_ && !alarmSyncDone_) {
    alarmSyncDone_ = 1;
    SyncAlarms();
  }
  if ((status & 0x10) && g_hooks.showErrors) g_hooks.showErrors(*this);
  if (status & 0x20) {
    if (!loginFailureShown_) {
      // Bit 0x20 may stay set over many polls. If it is set in three polls in a row, only the
      // first shows the message; a poll without it clears the flag, so a later failure is reported
      // again.
      loginFailureShown_ = 1;
      ShowMessage("Tagrelay login failed.\nPlease check or reconfigure your Tagrelay connection.", "Tagrelay Error",
                  PromptIcon::Warning);
    }
  } else {
    loginFailureShown_ = 0;
  }
  // Released only after the last message, since the timer can fire while one is open. A return
  // added above would have to clear it too, or no link would be polled again.
  g_polling = false;
}
