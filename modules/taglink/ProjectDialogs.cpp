/*
 * Runs the dialogs with which the user creates a server project, picks the panel's project and
 * picks the projects a tag change goes to. Constructors fill the lists from what the engine has
 * already read, and each OnOK hands the choice back through the engine's setters, a request or the
 * queue. Creating a project is the step that waits on the server. Selected rows are tied back to
 * engine entries by name, not by row number, because lists are sorted and the worker may rebuild
 * the entries while a dialog is open.
 */
#include "modules/taglink/ProjectDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "modules/taglink/JVQSBInterface.h"
#include "modules/taglink/TagLinkTables.h"
#include "platform/UserPrompt.h"

namespace taglink {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// toupper is undefined for negative values, which a character above 127 gives where char is
// signed; hence the cast to unsigned char.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The server's project entries of a name (exact), first first.
const CServerProject* FirstProjectNamed(const JVQSBInterface& engine, const std::string& name) {
  // The pointer belongs to the engine's list, so the caller must hold the engine's lock until it
  // has copied the entry. Null when no entry has the name.
  for (const auto& p : engine.ServerProjects())
    if (p->projectName == name) return p.get();
  return nullptr;
}

constexpr int kNameLimit = 256;

const ControlSpec kNewProjectControls[] = {
    {CDiaNewProj::kName, ControlKind::Edit, nullptr, 240, 23, 110, 12, kStyleNone, kNameLimit},
    {CDiaNewProj::kPath, ControlKind::Edit, nullptr, 240, 42, 110, 12, kStyleNone, kNameLimit},
    {CDiaNewProj::kPlcType, ControlKind::ComboDropDown, nullptr, 240, 62, 110, 48, kStyleSorted, kNameLimit},
    {CDiaNewProj::kOnlineChanges, ControlKind::CheckBox, nullptr, 239, 82, 8, 8},
    {1, ControlKind::DefPushButton, "OK", 300, 100, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 241, 100, 50, 14},
    {-1, ControlKind::Static, "Jv+ Project Name :", 173, 25, 66, 10},
    {-1, ControlKind::Static, "Jv+ Project Path :", 173, 43, 63, 11},
    {-1, ControlKind::Static, "PLC :", 172, 66, 29, 8},
    {-1, ControlKind::Static, "Online changes :", 172, 82, 54, 11},
    {kPictureId, ControlKind::Frame, nullptr, 7, 20, 145, 49},
};
const DialogTemplate kNewProjectTemplate(CDiaNewProj::kTemplateId, "Create New Project", 357, 121,
                                         kNewProjectControls);

const ControlSpec kSelectProjectControls[] = {
    {1, ControlKind::DefPushButton, "OK", 241, 153, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 307, 153, 50, 14},
    {CDiaTagrelaySelectDBAndProj::kNew, ControlKind::PushButton, "New", 17, 79, 50, 14},
    {-1, ControlKind::GroupBox, nullptr, 7, 7, 368, 93},
    {CDiaTagrelaySelectDBAndProj::kProjects, ControlKind::ListView, nullptr, 17, 18, 350, 60},
    {kPictureId, ControlKind::Frame, nullptr, 7, 114, 145, 49},
};
const DialogTemplate kSelectProjectTemplate(CDiaTagrelaySelectDBAndProj::kTemplateId, "Select project", 380, 174,
                                            kSelectProjectControls);

const ControlSpec kTagProjectControls[] = {
    {1, ControlKind::DefPushButton, "OK", 55, 115, 50, 14},
    {CDiaTagrelaySelectTagProject::kProjects, ControlKind::ListView, nullptr, 155, 5, 180, 125},
    {kPictureId, ControlKind::Frame, nullptr, 5, 40, 145, 49},
};
const DialogTemplate kTagProjectTemplate(CDiaTagrelaySelectTagProject::kTemplateId,
                                         "Select projects to add/delete tag in", 352, 135, kTagProjectControls);

const ControlSpec kQueuedControls[] = {
    {1, ControlKind::DefPushButton, "OK", 55, 160, 40, 14},
    {CDiaTagrelaySelectMultTagProject::kTags, ControlKind::ListView, nullptr, 5, 15, 335, 70},
    {CDiaTagrelaySelectMultTagProject::kProjects, ControlKind::ListView, nullptr, 155, 95, 185, 80},
    {-1, ControlKind::Static, "Tags:", 5, 5, 65, 10},
    {-1, ControlKind::Static, "Affects projects:", 155, 85, 85, 10},
    {kPictureId, ControlKind::Frame, nullptr, 5, 100, 145, 49},
};
const DialogTemplate kQueuedTemplate(CDiaTagrelaySelectMultTagProject::kTemplateId,
                                     "Tagrelay is online: Select projects to be affected by tag changes", 342, 181,
                                     kQueuedControls);

// Hands the list back so that the call can wrap AttachList.
FullRowListCtrl* MultipleSelection(FullRowListCtrl* list) {
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

// The selected rows in ascending order.
std::vector<int> SelectedRows(const FullRowListCtrl& list) {
  // The buffer starts with room for every row and is then cut to the number selected: 5 rows with
  // 2 selected give a vector of 5, then 2. max keeps a negative total from turning into a huge
  // size.
  std::vector<int> rows(static_cast<size_t>(std::max(0, list.GetItemTotal())));
  rows.resize(static_cast<size_t>(list.GetSelectedItems(static_cast<int>(rows.size()), rows.data())));
  return rows;
}

}  // namespace

// ------------------------------------------------------------ new project (204)

CDiaNewProj::CDiaNewProj(JVQSBInterface& engine, QWidget* parent)
    : TagLinkDialog(kNewProjectTemplate, parent), engine_(engine) {
  Control<QCheckBox>(kOnlineChanges)->setChecked(online_ != 0);
  auto* box = Control<QComboBox>(kPlcType);
  box->clear();
  std::vector<std::string> names;
  {
    // The PLC types the engine read with the projects (the dialog never
    // waits on the server).
    Guard g(engine_.GetLock());
    if (engine_.ServerListsFound())
      for (const auto& plc : engine_.ServerPLCs()) names.push_back(plc->name);
  }
  FillSortedCombo(*box, names);
  const std::string current = engine_.GetPLCProjectName();
  // MatchFixedString ignores case. A PLC name that is unset or not in the box gives -1, and then
  // the first entry is chosen; an empty box is left without a choice.
  const int at = current.empty() ? -1 : box->findText(FromAnsi(current), Qt::MatchFixedString);
  if (box->count() > 0) box->setCurrentIndex(at >= 0 ? at : 0);
}

// Besides keeping the fields for the caller, this puts the PLC name and ID into the engine before
// accepting, because OnNew takes the ID for the new project from the engine and not from the
// dialog.
void CDiaNewProj::OnOK() {
  name_ = ToAnsi(Control<QLineEdit>(kName)->text());
  path_ = ToAnsi(Control<QLineEdit>(kPath)->text());
  plcType_ = ToAnsi(Control<QComboBox>(kPlcType)->currentText());
  online_ = Control<QCheckBox>(kOnlineChanges)->isChecked() ? 1 : 0;
  engine_.PutPLCProjectName(plcType_);
  engine_.PutPLCId(engine_.GetPLCIdFromPLCName(plcType_));
  accept();
}

// ------------------------------------------------------------ panel project (109)

CDiaTagrelaySelectDBAndProj::CDiaTagrelaySelectDBAndProj(JVQSBInterface& engine, QWidget* parent)
    : TagLinkDialog(kSelectProjectTemplate, parent), engine_(engine) {
  MultipleSelection(AttachList(kProjects));
  connect(Control<QAbstractButton>(kNew), &QAbstractButton::clicked, this, [this] { OnNew(); });
  // The PLC types and projects the engine read before the dialog opened.
  if (engine_.ServerListsFound()) FillProjectList();
}

// Runs when the dialog opens and again after a project was created, so it starts by emptying the
// list. When the server's root node was not found the list stays empty.
void CDiaTagrelaySelectDBAndProj::FillProjectList() {
  FullRowListCtrl& list = *List(kProjects);
  list.Programmatic([&] { list.clear(); });
  if (!engine_.ServerListsFound()) {
    list.SelectOnly(0);
    return;
  }
  // The columns are made once, at the first filling that has data, since later fillings reuse
  // them. A list 330 wide gives 330 / 3 - 10 = 100 for each.
  if (!columnsMade_) {
    columnsMade_ = true;
    MakeColumns(list, {"JV+ Project name", "JV+ Project location", "PLC Project name"}, list.width() / 3 - 10);
  }
  // Keeps the item and not its row, because the sort below moves rows; the item's row is looked up
  // again after it.
  QTreeWidgetItem* chosen = nullptr;
  {
    Guard g(engine_.GetLock());
    const std::string server = Upper(engine_.GetServerAddress());
    const std::string panel = engine_.GetJVProjectName();
    const int32_t plcId = engine_.GetPLCId();
    for (const auto& p : engine_.ServerProjects()) {
      // Server host1 and path jobs show as \\HOST1\JOBS. The project name keeps its case because
      // OnOK compares it exactly, while the PLC name is shown in capitals and OnOK compares it in
      // capitals.
      const int row = AppendRow(list, {p->projectName, "\\\\" + server + "\\" + Upper(p->path),
                                       Upper(engine_.GetPLCNameFromId(p->plcId))});
      // Both name and PLC ID must agree, as projects of one name can belong to different PLCs; the
      // first such entry is chosen, and without one the first row is selected.
      if (row >= 0 && !chosen && p->projectName == panel && p->plcId == plcId) chosen = list.topLevelItem(row);
    }
  }
  list.Programmatic([&] { list.sortItems(0, Qt::AscendingOrder); });
  list.SelectOnly(chosen ? list.indexOfTopLevelItem(chosen) : 0);
}

void CDiaTagrelaySelectDBAndProj::OnNew() {
  CDiaNewProj dlg(engine_, this);
  if (dlg.DoModal() != QDialog::Accepted) return;
  // A refusal is already in the engine's error list with the server's text.
  // The server is waited on where the program's events keep running; the
  // list is read again with the new project.
  const int code = engine_.WaitOnServer([&] {
    // This step runs on another thread, so it must not touch the list widget; FillProjectList is
    // called only after WaitOnServer has returned.
    const int created = engine_.CreateServerProject(dlg.ProjectName(), dlg.ProjectPath(), engine_.GetPLCId(),
                                                    static_cast<int16_t>(dlg.OnlineChanges()));
    // The code of this reading is dropped on purpose of the result: the step answers for the
    // creation alone, so a project that was created counts as created even when the lists could
    // not be read again.
    if (created == 0) engine_.ReadServerChoice();
    return created;
  });
  if (code == 0) {
    // Set before the filling, which selects the row matching the engine's project name and PLC ID;
    // the ID was already put there by the new project dialog, so the new project ends up selected.
    engine_.PutJVProjectName(dlg.ProjectName());
    FillProjectList();
  } else {
    ShowMessage("Project could not be created.", kCaption, PromptIcon::None);
  }
}

void CDiaTagrelaySelectDBAndProj::OnOK() {
  const FullRowListCtrl& list = *List(kProjects);
  const int row = list.GetSingleSelection();
  chosenProject_ = RowText(list, row, 0);
  chosenPlcProject_ = Upper(RowText(list, row, 2));
  int32_t plcId = 0;
  {
    // The worker may rebuild the list meanwhile: read it under the lock.
    Guard g(engine_.GetLock());
    // The name alone may not be enough, so the search goes on until the PLC name agrees too. With
    // P1 under PLC 5 (A) and PLC 7 (B), choosing the row P1 / B first sets 5, then 7, and stops.
    // If no PLC name agrees, the last entry of that name counts; if no entry has the name, the ID
    // stays 0.
    for (const auto& p : engine_.ServerProjects()) {
      if (p->projectName != chosenProject_) continue;
      plcId = p->plcId;
      if (Upper(engine_.GetPLCNameFromId(plcId)) == chosenPlcProject_) break;
    }
  }
  engine_.PutJVProjectName(chosenProject_);
  // The name is looked up from the ID because the row's text is in capitals.
  engine_.PutPLCProjectName(engine_.GetPLCNameFromId(plcId));
  engine_.PutPLCId(plcId);
  accept();
}

// ------------------------------------------------------------ projects of a tag (104)

CDiaTagrelaySelectTagProject::CDiaTagrelaySelectTagProject(JVQSBInterface& engine, CTagRequest& request,
                                                           QWidget* parent)
    : TagLinkDialog(kTagProjectTemplate, parent), engine_(engine), request_(request) {
  FullRowListCtrl& list = *MultipleSelection(AttachList(kProjects));
  MakeColumns(list, {"Project"}, list.width() - 20);
  QTreeWidgetItem* chosen = nullptr;
  // The projects the engine holds: a tag edit never waits on the server.
  // The worker reads them again for the next time.
  engine_.RequestProjectListRefresh();
  {
    Guard g(engine_.GetLock());
    const std::string panel = engine_.GetJVProjectName();
    const int32_t plcId = engine_.GetPLCId();
    // A list that comes round to its first name again is listed once.
    const std::string* first = nullptr;
    // Entries of other PLCs are passed over before the first name is noted. Names A, B, A, B for
    // this PLC give the rows A and B, as the second A ends the loop. first points into an engine
    // entry, so the lock must cover the whole loop.
    for (const auto& p : engine_.ServerProjects()) {
      if (p->plcId != plcId) continue;
      if (!first) {
        first = &p->projectName;
      } else if (p->projectName == *first) {
        break;
      }
      const int row = AppendRow(list, {p->projectName});
      if (row >= 0 && p->projectName == panel) chosen = list.topLevelItem(row);
    }
  }
  list.Programmatic([&] { list.sortItems(0, Qt::DescendingOrder); });
  // When the panel's project is not listed no row is selected here, and OK without a selection
  // adds nothing to the request.
  if (chosen) list.SelectOnly(list.indexOfTopLevelItem(chosen));
}

void CDiaTagrelaySelectTagProject::OnOK() {
  const FullRowListCtrl& list = *List(kProjects);
  Guard g(engine_.GetLock());
  // The worker may have replaced the entries since the rows were made, so each name is looked up
  // again and one that is gone is skipped. The request gets copies of its own, added after the
  // projects it already holds.
  for (int row : SelectedRows(list))
    if (const CServerProject* p = FirstProjectNamed(engine_, RowText(list, row, 0)))
      request_.projects.push_back(std::make_unique<CServerProject>(*p));
  accept();
}

// ------------------------------------------------------------ queued changes (105)

std::string CDiaTagrelaySelectMultTagProject::ActionText(int kind) {
  // A kind outside 1 to 3 is shown as its number, so 7 gives "7".
  switch (kind) {
    case 1: return "Add";
    case 2: return "Del";
    case 3: return "Upd";
    default: return std::to_string(kind);
  }
}

CDiaTagrelaySelectMultTagProject::CDiaTagrelaySelectMultTagProject(JVQSBInterface& engine, QWidget* parent)
    : TagLinkDialog(kQueuedTemplate, parent), engine_(engine) {
  FullRowListCtrl& projects = *MultipleSelection(AttachList(kProjects));
  FullRowListCtrl& tags = *AttachList(kTags);
  tags.setSelectionMode(QAbstractItemView::SingleSelection);
  MakeColumns(projects, {"Project"}, projects.width() - 20);
  // The 6 is the number of columns in this call and has to change with them.
  MakeColumns(tags, {"Action", "Local name", "Tagrelay name", "I/O", "Comment", "Data type"}, (tags.width() - 20) / 6);
  engine_.PutDisplayAudits(0);
  {
    Guard g(engine_.GetLock());
    // Deep copies, so that choices made in the dialog leave the engine's queue alone until OnOK.
    // The tag rows are appended in the order of working_ and not sorted here, because
    // OnTagSelected uses the row number as an index into it.
    for (const auto& r : engine_.Requests()) working_.push_back(std::make_unique<CTagRequest>(*r));
  }
  for (const auto& r : working_)
    AppendRow(tags, {ActionText(r->kind), r->localName, r->serverName, r->io, r->description,
                     GetDatatypeName(r->datatype)});
  // The projects the engine holds (the poll shows this dialog: it never
  // waits on the server); the worker reads them again for the next time.
  engine_.RequestProjectListRefresh();
  {
    Guard g(engine_.GetLock());
    for (const auto& p : engine_.ServerProjects()) AppendRow(projects, {p->projectName});
  }
  // The handlers are set last because they read working_ and both lists, which have to be filled
  // by then.
  tags.SetNotify([this](int code) { return code == FullRowListCtrl::kSelectionChanged ? OnTagSelected() : 0; });
  projects.SetNotify(
      [this](int code) { return code == FullRowListCtrl::kSelectionChanged ? OnProjectsSelected() : 0; });
}

int CDiaTagrelaySelectMultTagProject::OnTagSelected() {
  FullRowListCtrl& projects = *List(kProjects);
  const int tag = List(kTags)->GetSingleSelection();
  size_t count;
  {
    Guard g(engine_.GetLock());
    count = engine_.ServerProjects().size();
  }
  projects.Programmatic([&] {
    for (int row = 0; row < static_cast<int>(count) && row < projects.GetItemTotal(); ++row)
      projects.SetRowSelected(row, false);
  });
  // With no tag selected the projects stay deselected. The same holds for a queued update (kind
  // 3), whose projects are not shown.
  if (tag < 0 || static_cast<size_t>(tag) >= working_.size()) return 0;
  const CTagRequest& request = *working_[static_cast<size_t>(tag)];
  if (request.kind == 3) return 0;
  // These selections must not reach OnProjectsSelected: it could replace request.projects while
  // this loop is walking it.
  projects.Programmatic([&] {
    for (const auto& p : request.projects) {
      const QList<QTreeWidgetItem*> found = projects.findItems(FromAnsi(p->projectName), Qt::MatchFixedString);
      if (!found.isEmpty()) projects.SetRowSelected(projects.indexOfTopLevelItem(found.front()), true);
    }
  });
  return 0;
}

int CDiaTagrelaySelectMultTagProject::OnProjectsSelected() {
  const FullRowListCtrl& projects = *List(kProjects);
  const FullRowListCtrl& tags = *List(kTags);
  std::vector<std::unique_ptr<CServerProject>> chosen;
  {
    // The entries are copied under the lock, so that the rest of the method can work on them after
    // it is released.
    Guard g(engine_.GetLock());
    for (int row : SelectedRows(projects))
      if (const CServerProject* p = FirstProjectNamed(engine_, RowText(projects, row, 0)))
        chosen.push_back(std::make_unique<CServerProject>(*p));
  }
  const int tag = tags.GetFirstSelected();
  // Deselecting every project keeps the tag's list as it was.
  if (chosen.empty() || tag < 0) return 0;
  const std::string serverName = RowText(tags, tag, kColumnServerName);
  // The request is found by its server name, and the first match takes the projects. The loop must
  // end there, because chosen is empty once it has been moved.
  for (auto& r : working_) {
    if (r->serverName != serverName) continue;
    r->projects = std::move(chosen);
    break;
  }
  return 0;
}

void CDiaTagrelaySelectMultTagProject::OnOK() {
  // Held from the clearing to the flag, so that the worker, which takes the same lock to read the
  // list, finds either the old queue or the whole new one.
  Guard g(engine_.GetLock());
  JVQSBInterface::RequestList& queue = engine_.MutableRequests();
  queue.clear();
  for (const auto& r : working_) queue.push_back(std::make_unique<CTagRequest>(*r));
  // An empty queue has nothing to commit, so no commit is asked for.
  if (!queue.empty()) engine_.PutCommitAuditsRequested(1);
  accept();
}

}  // namespace taglink
