/*
 * Lets the user choose where a project's I/O names come from, applies the choice to the DTagLink,
 * and lists the errors a tag-sharing object reports. The constructor copies the link's present
 * state into the dialog, the controls and "Configure..." change that copy, and OnOK hands it over.
 * An object meant for the link is made anew, given the project info, then the configuration
 * strings, and only then put into the link. The registration at the end connects both dialogs to
 * their ids and lets the link's poll show the errors.
 */
#include "drivers/host/dialogs/IONamingDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/contents/ListPartServices.h"
#include "model/core/DProject.h"
#include "modules/taglink/KeyText.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/FileDialogs.h"
#include "ui/widgets/FullRowListCtrl.h"
#include "ui/widgets/TagSharingPicture.h"

namespace {

using D = IONamingDialog;

// The ids tie this table to the code: the constructor and the handlers find the widgets by them.
// The Frame entry only holds the place that ReplaceControl fills with the tag-sharing picture.
const ControlSpec kNamingControls[] = {
    {-1, ControlKind::GroupBox, nullptr, 0, 5, 300, 30},
    {D::kInternal, ControlKind::RadioButton, "&Internal name list only", 10, 17, 215, 10, kStyleGroup},
    {-1, ControlKind::GroupBox, nullptr, 0, 35, 300, 30},
    {D::kNameFile, ControlKind::RadioButton, "PALDOR Vinta/Ostrel:", 10, 47, 90, 10},
    {D::kPath, ControlKind::Edit, nullptr, 105, 45, 168, 15, kStyleNone, 260},
    {D::kBrowse, ControlKind::PushButton, "...", 275, 45, 20, 15},
    {-1, ControlKind::GroupBox, nullptr, 0, 65, 300, 65},
    {D::kTagSharing, ControlKind::RadioButton, "Tagrelay:", 10, 80, 80, 10},
    {D::kConfigure, ControlKind::PushButton, "Configure...", 20, 95, 50, 15},
    {kTagSharingPictureId, ControlKind::Frame, nullptr, 105, 75, 145, 49},
    {1, ControlKind::DefPushButton, "OK", 95, 135, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 155, 135, 50, 14},
};
const DialogTemplate kNamingTemplate(D::kTemplateId, "Select PALDOR I/O Naming", 302, 156, kNamingControls);

const ControlSpec kErrorControls[] = {
    {CDiaTagrelayErrors::kList, ControlKind::ListView, nullptr, 5, 5, 345, 180},
    {2, ControlKind::PushButton, "Cancel", 155, 190, 50, 14},
};
const DialogTemplate kErrorTemplate(CDiaTagrelayErrors::kTemplateId, "Tagrelay errors", 357, 206, kErrorControls);

constexpr const char* kNameFileTitle = "Select PALDOR Vinta or Ostrel file";
constexpr const char* kNameFileExtension = "*.nam";
constexpr const char* kNameFileFilter = "PALDOR Vinta (*.nam)|*.nam|Ostrel (*.asc)|*.asc|All Files (*.*)|*.*||";
constexpr size_t kMaxPath = 260;

// The filter string's pairs of description and pattern, up to the empty
// pair that ends it.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
  std::vector<std::string> parts;
  size_t at = 0;
  // Only text that ends in a bar becomes a part, so anything after the last bar is dropped.
  // kNameFileFilter has seven bars and gives seven parts, the last one empty.
  for (size_t bar; (bar = filter.find('|', at)) != std::string::npos; at = bar + 1) parts.push_back(filter.substr(at, bar - at));
  std::vector<std::pair<std::string, std::string>> pairs;
  // Stops at an empty description or when no pattern is left for one. Of the seven parts of
  // kNameFileFilter, i = 0, 2 and 4 give three pairs, and i = 6 fails the bound.
  for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

// Compares just two keys of the configuration strings; a difference in any other key still counts
// as the same project. Two empty strings are the same too. OnOK uses the answer to decide whether
// the entries taken from the server must be fetched again.
bool SameTagProject(const std::string& before, const std::string& now) {
  return keytext::GetKeyText(before, "JVPROJECT") == keytext::GetKeyText(now, "JVPROJECT") &&
         keytext::GetKeyInt(before, "PLCID") == keytext::GetKeyInt(now, "PLCID");
}

// Sends the strings as type 3 in the order they were read, each with the prefix in front. An empty
// prefix passes them on unchanged.
void PutConfigStrings(IJVTagrelay& server, const std::vector<std::string>& strings, const std::string& prefix) {
  for (const std::string& s : strings) {
    BStr text(prefix + s);
    server.PutString(3, text.Get());
  }
}

// A reference of our own on an object the link holds.
ComPtr<IJVTagrelay> Held(IJVTagrelay* p) {
  // Attach takes over a reference without adding one, so the AddRef here is what the returned
  // pointer releases later. The link's own reference stays untouched.
  if (p) p->AddRef();
  return ComPtr<IJVTagrelay>::Attach(p);
}

}  // namespace

// ------------------------------------------------------------ I/O naming (461)

std::vector<std::string> IONamingDialog::ReadConfigStrings(IJVTagrelay& server) {
  std::vector<std::string> out;
  // Bounded: a module that never ends its list cannot hold the dialog.
  for (int16_t i = 0; i < 0x7FFF; ++i) {
    BStr text;
    // The index of the first answer other than S_OK is the length of the list; a failure at index
    // 0 gives an empty list.
    if (server.GetString(3, i, text.Out()) != S_OK) break;
    out.push_back(text.Str());
  }
  return out;
}

// Does nothing unless the current project has both a driver and a terminal. Callers run it before
// PutConfigStrings, so the object knows the PLC and the terminal when it receives its
// configuration.
void IONamingDialog::GiveProjectInfo(IJVTagrelay& server) {
  DProject* project = GetCurrentProject();
  DPLCDriver* driver = project ? project->GetDriver() : nullptr;
  TerminalModel* terminal = project ? project->GetTerminal() : nullptr;
  if (!driver || !terminal) return;
  std::string protocol, model;
  driver->GetSelectedPLCModel(protocol, model);
  BStr path(driver->GetPath()), p(protocol), m(model), t(terminal->GetTypeKey());
  server.SetProjectInfo(path.Get(), p.Get(), m.Get(), t.Get());
}

void IONamingDialog::ShowWaitingErrors(IJVTagrelay& server) {
  int32_t status = 0;
  server.GetStatus(&status);
  // Bit 0x10 of the status says that errors are waiting, the same bit DTagLink::PollServer tests.
  // Since status starts at 0, a call that fills in nothing opens no dialog.
  if (!(status & 0x10)) return;
  DialogRequest request;
  request.parent = this;
  // The registered opener casts this pointer straight back to IJVTagrelay, so it must be passed as
  // exactly that type.
  request.object = &server;
  RunDialog(CDiaTagrelayErrors::kTemplateId, request);
}

IONamingDialog::IONamingDialog(DTagLink& link, QWidget* parent) : CDiaGeneral(&kNamingTemplate, parent), link_(link) {
  ReplaceControl(*this, kTagSharingPictureId, new TagSharingPicture);
  // The object is made only to learn whether the module can be loaded, and is released at once.
  tagSharingAvailable_ = static_cast<bool>(DTagLink::CreateTagServerObject());
  // Read from the link's own object, so that "Configure..." starts from the connection in use.
  // Without one the list stays empty.
  if (IJVTagrelay* held = link_.GetTagServer()) configStrings_ = ReadConfigStrings(*held);
  // Kept for the life of the dialog: EnableControls offers the name file only while this object
  // exists, and OnOK passes it to the link.
  nameFileObject_ = DTagLink::CreateNameSourceObject();
  // A name source wins over a connected tag server, and the internal list is what remains.
  choice_ = link_.HasNameSource() ? kChoiceNameFile : link_.IsTagServerConnected() ? kChoiceTagSharing : kChoiceInternal;
  // One choice of three, though each stands in a box of its own.
  auto* choices = new QButtonGroup(this);
  for (int id : {kInternal, kNameFile, kTagSharing}) choices->addButton(FindControlAs<QAbstractButton>(*this, id));
  for (int id : {kInternal, kNameFile, kTagSharing})
    connect(FindControlAs<QAbstractButton>(*this, id), &QAbstractButton::clicked, this, [this] { EnableControls(); });
  connect(FindControlAs<QAbstractButton>(*this, kBrowse), &QAbstractButton::clicked, this, [this] { OnBrowse(); });
  connect(FindControlAs<QAbstractButton>(*this, kConfigure), &QAbstractButton::clicked, this, [this] { OnConfigure(); });
}

IONamingDialog::~IONamingDialog() = default;

void IONamingDialog::Init() {
  // The path is cut to 260 characters here, in OnBrowse and in TakeControls, so path_ never grows
  // beyond kMaxPath.
  if (link_.HasNameSource()) path_ = link_.GetNameFile().substr(0, kMaxPath);
  FindControlAs<QLineEdit>(*this, kPath)->setText(FromAnsi(path_));
  // Indexed by choice_, so the order must follow the values of Choice: 0 is kInternal, 1 is
  // kNameFile, 2 is kTagSharing.
  const int checked[] = {kInternal, kNameFile, kTagSharing};
  FindControlAs<QRadioButton>(*this, checked[choice_])->setChecked(true);
  EnableControls();
}

// Runs once from Init and again after a click on one of the three radio buttons. The path and its
// browse button follow the name file choice; "Configure..." needs the tag-sharing choice and a
// module that can be loaded.
void IONamingDialog::EnableControls() {
  FindControlAs<QWidget>(*this, kNameFile)->setEnabled(static_cast<bool>(nameFileObject_));
  FindControlAs<QWidget>(*this, kTagSharing)->setEnabled(tagSharingAvailable_);
  const bool nameFile = FindControlAs<QRadioButton>(*this, kNameFile)->isChecked();
  const bool tagSharing = FindControlAs<QRadioButton>(*this, kTagSharing)->isChecked();
  FindControlAs<QWidget>(*this, kPath)->setEnabled(nameFile);
  FindControlAs<QWidget>(*this, kBrowse)->setEnabled(nameFile);
  FindControlAs<QWidget>(*this, kConfigure)->setEnabled(tagSharing && tagSharingAvailable_);
}

// Copies the controls into path_ and choice_, which are otherwise out of date while the user
// works. OnOK calls it before it looks at either.
void IONamingDialog::TakeControls() {
  path_ = ToAnsi(FindControlAs<QLineEdit>(*this, kPath)->text()).substr(0, kMaxPath);
  if (FindControlAs<QRadioButton>(*this, kNameFile)->isChecked())
    choice_ = kChoiceNameFile;
  else if (FindControlAs<QRadioButton>(*this, kTagSharing)->isChecked())
    choice_ = kChoiceTagSharing;
  else
    choice_ = kChoiceInternal;
}

void IONamingDialog::OnBrowse() {
  CJVFileDialog dlg(true, this);
  dlg.setWindowTitle(FromAnsi(kNameFileTitle));
  bool first = true;
  // The flag passed to AddFilter is true for the first pair alone.
  for (const auto& [description, pattern] : FilterPairs(kNameFileFilter)) {
    dlg.AddFilter(description, pattern, first);
    first = false;
  }
  // Drops the star, so "*.nam" becomes ".nam".
  dlg.AddExtension(std::string(kNameFileExtension).substr(1));
  dlg.setOption(QFileDialog::ReadOnly, false);
  dlg.SetInitialFolderFromPath(ToAnsi(FindControlAs<QLineEdit>(*this, kPath)->text()));
  // Only the edit field changes here; the path reaches path_ when OnOK takes the controls. A
  // cancelled dialog or an empty name leaves the field as it was.
  if (dlg.exec() == QDialog::Accepted && !dlg.GetPathName().empty())
    FindControlAs<QLineEdit>(*this, kPath)->setText(FromAnsi(dlg.GetPathName().substr(0, kMaxPath)));
}

void IONamingDialog::OnConfigure() {
  if (!tagSharingAvailable_) return;
  // Our own reference keeps the object alive after the link lets go of it below, so that it can be
  // put back if no new one can be made.
  ComPtr<IJVTagrelay> previous = Held(link_.GetTagServer());
  std::vector<std::string> previousStrings;
  if (previous) {
    previousStrings = ReadConfigStrings(*previous.Get());
    // The strings have to be read before this, and the link stays without a server while the
    // module's own dialogs run.
    link_.SetTagServer(nullptr);
  }
  if (ComPtr<IJVTagrelay> server = DTagLink::CreateTagServerObject()) {
    GiveProjectInfo(*server.Get());
    // The stored configuration, taken without connecting.
    PutConfigStrings(*server.Get(), configStrings_, std::string("SHOULDBECONNECTED=0") + keytext::kEnd);
    // New strings are taken only when Configure answers S_OK; otherwise configStrings_ keeps what
    // it had.
    if (server->Configure() == S_OK) configStrings_ = ReadConfigStrings(*server.Get());
    // Set whatever Configure answered, so that OnOK does not open the configuration a second time.
    configChanged_ = true;
    ShowWaitingErrors(*server.Get());
  }
  if (!previous) return;
  // The link gets its previous connection back; should no new object be
  // made, the previous one itself.
  ComPtr<IJVTagrelay> again = DTagLink::CreateTagServerObject();
  if (!again) {
    link_.SetTagServer(previous.Get());
    return;
  }
  GiveProjectInfo(*again.Get());
  // The link gets the strings it had before, not the new ones in configStrings_; those take effect
  // only through OnOK.
  PutConfigStrings(*again.Get(), previousStrings, "");
  link_.SetTagServer(again.Get());
  ShowWaitingErrors(*again.Get());
}

void IONamingDialog::OnOK() {
  TakeControls();
  // Choosing tag sharing without a connection and without having configured one leads through the
  // configuration first. The switch then works on whatever strings that left.
  if (choice_ == kChoiceTagSharing && !link_.IsTagServerConnected() && !configChanged_) OnConfigure();
  switch (choice_) {
    case kChoiceInternal:
      link_.SetTagServer(nullptr);
      link_.SetNameSource(nullptr);
      break;
    case kChoiceNameFile:
      if (nameFileObject_) {
        std::string protocol, model;
        if (DPLCDriver* driver = GetCurrentDriver()) driver->GetSelectedPLCModel(protocol, model);
        BStr p(protocol), file(path_);
        // The protocol goes in before the file name, as in DTagLink::OpenNameFile. It is empty
        // when there is no current driver.
        nameFileObject_->put_strProtocol(p.Get());
        nameFileObject_->put_FileName(file.Get());
        link_.SetTagServer(nullptr);
        // SetNameSource adds a reference of its own, so the dialog can drop its one right after.
        link_.SetNameSource(nameFileObject_.Get());
        nameFileObject_.Reset();
      }
      break;
    case kChoiceTagSharing: {
      // The new object first: when the module cannot make one, the link
      // keeps what it has.
      ComPtr<IJVTagrelay> server = DTagLink::CreateTagServerObject();
      if (!server) {
        ShowMessage("The tag-sharing module could not be loaded.\nThe I/O naming was not changed.", "Tagrelay",
                    PromptIcon::Warning);
        // Leaves before the view update and the base class's OnOK.
        return;
      }
      std::vector<std::string> old;
      // Has to happen before the link releases its object, because the comparison below needs the
      // old strings.
      if (IJVTagrelay* held = link_.GetTagServer()) old = ReadConfigStrings(*held);
      link_.SetTagServer(nullptr);
      GiveProjectInfo(*server.Get());
      PutConfigStrings(*server.Get(), configStrings_, "");
      link_.SetTagServer(server.Get());
      ShowWaitingErrors(*server.Get());
      // Another project or PLC makes the entries from the old server worthless. With a PLCID of 1
      // before and 2 now, the refresh is marked, and the next poll deletes the entries that carry
      // a server name. The same happens when there was no old configuration and the new one names
      // a project.
      if (!SameTagProject(old.empty() ? "" : old.front(), configStrings_.empty() ? "" : configStrings_.front()))
        link_.SetRefreshPending();
      link_.SetNameSource(nullptr);
      break;
    }
  }
  UpdateActiveDocumentViews(kUpdateHintIONames);
  CDiaGeneral::OnOK();
}

// ------------------------------------------------------------ errors (498)

CDiaTagrelayErrors::CDiaTagrelayErrors(IJVTagrelay* server, QWidget* parent)
    : CDiaGeneral(&kErrorTemplate, parent), server_(Held(server)) {
  FullRowListCtrl::Replace(*this, kList);
}

void CDiaTagrelayErrors::Init() {
  auto* list = dynamic_cast<FullRowListCtrl*>(FindControl(*this, kList));
  if (!list) return;
  list->setColumnCount(1);
  list->setHeaderLabels({QStringLiteral("Error text")});
  list->setColumnWidth(0, std::max(1, width() - 20));
  list->setUpdatesEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The early return for a missing object leaves only the lambda, so updates and cursor are still
  // restored below.
  list->Programmatic([&] {
    list->clear();
    if (!server_) return;
    // Each call fetches the next error, and the first answer other than S_OK ends the list.
    for (;;) {
      BStr text;
      if (server_->GetNextError(text.Out()) != S_OK) break;
      list->addTopLevelItem(new QTreeWidgetItem(QStringList{FromAnsi(text.Str())}));
    }
  });
  list->setUpdatesEnabled(true);
  // Qt stacks override cursors, so each one set needs exactly one restore.
  QApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------ registration

bool OpenIONamingDialog(DTagLink& link) {
  IONamingDialog dlg(link, QApplication::activeWindow());
  return dlg.DoModal() == QDialog::Accepted;
}

void RegisterIONamingDialogs() {
  RegisterDialog(IONamingDialog::kTemplateId, [](DialogRequest& r) {
    auto* link = static_cast<DTagLink*>(r.object);
    // A caller may leave the object out; the dialog then works on the current project's link.
    // Without one it ends as rejected.
    if (!link) {
      DProject* project = GetCurrentProject();
      link = project ? dynamic_cast<DTagLink*>(project->GetTagLink()) : nullptr;
    }
    if (!link) return static_cast<int>(QDialog::Rejected);
    IONamingDialog dlg(*link, r.parent);
    return dlg.DoModal();
  });
  RegisterDialog(CDiaTagrelayErrors::kTemplateId, [](DialogRequest& r) {
    CDiaTagrelayErrors dlg(static_cast<IJVTagrelay*>(r.object), r.parent);
    return dlg.DoModal();
  });
  TagLinkUiHooks hooks;
  hooks.showErrors = [](DTagLink& link) {
    DialogRequest request;
    request.parent = QApplication::activeWindow();
    request.object = link.GetTagServer();
    // The link may have no tag server, in which case there is nothing to list.
    if (request.object) RunDialog(CDiaTagrelayErrors::kTemplateId, request);
  };
  InstallTagLinkUiHooks(hooks);
}
