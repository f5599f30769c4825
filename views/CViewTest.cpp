/*
 * Shows the messages of a project test as a one-column list and opens the object behind a line for
 * editing. The constructor installs the view as the test's sink, so lines arrive through AddLine,
 * and a row with an object keeps that object's address and type id in two item roles. Edit checks
 * the stored pair against a ProjectObjectSet freshly built from the project before it uses the
 * address as an object, and drops the row when the pair is missing. Document hints trigger the
 * same kind of clean-up between edits.
 */
#include "views/CViewTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <vector>

#include "app/ChildFrame.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/EditProjectObject.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/KeyContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "print/WaitCursor.h"
#include "terminal/setup/DSetup.h"
#include "ui/FullRowListCtrl.h"
#include "ui/ResizeLayout.h"

namespace {

using V = CViewTest;

const ControlSpec kControls[] = {
    {V::kList, ControlKind::ListView, nullptr, 7, 7, 300, 120},
    {V::kEdit, ControlKind::PushButton, "Edit...", 7, 133, 50, 14},
    {V::kExit, ControlKind::PushButton, "E&xit", 257, 133, 50, 14},
};
const DialogTemplate kTemplate{217, nullptr, 314, 154, kControls};

// What a line carries: its object and that object's type id when added.
constexpr int kObjectRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;
// An object at depth 64 is still recorded; its children, at 65, are not, which bounds the
// recursion on deeply nested projects.
constexpr int kMaxDepth = 64;

}  // namespace

// The project is made current for the whole walk, which starts at depth 0 from each member that
// exists.
ProjectObjectSet::ProjectObjectSet(DProject& project) {
  CurrentProjectScope scope(&project);
  for (int i = 0; i < DProject::kMemberCount; ++i)
    if (DBase* member = project.GetMember(static_cast<DProject::Member>(i))) Add(*member, 0);
}

// The insert doubles as the visited check: a pair already in the set ends the branch, so an object
// reachable by two paths, or from itself, is walked once.
void ProjectObjectSet::Add(DBase& object, int depth) {
  if (depth > kMaxDepth || !objects_.insert({&object, object.GetTypeId()}).second) return;
  if (auto* setup = dynamic_cast<DSetup*>(&object))
    for (int i = 0; i < DSetup::kMemberCount; ++i)
      if (DBase* part = setup->GetMember(i)) Add(*part, depth + 1);
  if (auto* block = dynamic_cast<DBlock*>(&object)) {
    // The block's objects with those inside groups, its keys and key field.
    std::vector<DBase*> children;
    block->AppendChildrenTo(children);
    for (DBase* child : children)
      if (child) Add(*child, depth + 1);
    if (DKeyContainer* keys = block->GetKeys()) Add(*keys, depth + 1);
    if (DBase* field = block->GetKeyField()) Add(*field, depth + 1);
  }
  // Not an alternative to the casts above: an object may pass several of them, and children met
  // twice stop at the insert.
  if (auto* container = dynamic_cast<DContainer*>(&object))
    container->ForEachChild([&](DBase& child) { Add(child, depth + 1); });
}

void RegisterTestView() {
  RegisterViewFactory(kViewTest, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewTest(doc); });
}

CViewTest::CViewTest(CJVWinDoc& doc) : CFormViewGeneral(&kTemplate), doc_(doc) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  // Moving through the results never asks.
  list_->SetNotify([this](int code) {
    if (code == FullRowListCtrl::kSelectionChanged) UpdateEditButton();
    return 0;
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });
  if (auto* b = FindControlAs<QAbstractButton>(*this, kEdit)) connect(b, &QAbstractButton::clicked, this, [this] { Edit(); });
  list_->setColumnCount(1);
  list_->setHeaderLabels({"Error message"});
  // From here on the project test can write to this view, so the list has to be ready before this
  // call.
  ProjectTestViewSink::Install(this);
}

// The sink is cleared only if it is still this view; one installed later stays in place.
CViewTest::~CViewTest() {
  if (ProjectTestViewSink::Installed() == this) ProjectTestViewSink::Install(nullptr);
}

std::string CViewTest::GetPrintTitle() const { return LoadString(14353); }

void CViewTest::Init() {
  // Leaves 20 pixels of the list free but never goes below 40: a width of 300 gives 280, a width
  // of 50 gives 40 instead of 30.
  list_->setColumnWidth(0, std::max(40, list_->width() - 20));
  UpdateEditButton();
}

void CViewTest::RegisterLayout() {
  Layout()->AddControlById(kExit, 1, 0, 1, 0);
  Layout()->AddControlById(kEdit, 1, 0, 0, 0);
  Layout()->AddControl(list_, 0, 1, 0, 1);
}

void CViewTest::ClearList() { list_->Programmatic([&] { list_->clear(); }); }

void CViewTest::AddLine(const std::string& line, DBase* object) { AddMessage(line, object); }

void CViewTest::CloseFrame() { CloseView(); }

void CViewTest::AddMessage(const std::string& text, DBase* object) {
  auto* item = new QTreeWidgetItem({FromAnsi(TerminalOemToAnsi(text))});
  // A line without an object gets neither role; that is how the other methods recognise plain
  // text, which is kept and cannot be edited.
  if (object) {
    item->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    // Read now, while the object surely exists; later the id must come from the row and not
    // through the address.
    item->setData(0, kTypeRole, object->GetTypeId());
  }
  list_->Programmatic([&] { list_->addTopLevelItem(item); });
}

// A missing row or a line without an object counts as alive, so clean-up leaves it alone.
// Otherwise both address and type id must match, so an address since reused by an object of
// another type counts as dead.
bool CViewTest::IsLineAlive(int row, const ProjectObjectSet& objects) const {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  if (!item || !item->data(0, kObjectRole).isValid()) return true;
  const auto* object = reinterpret_cast<const void*>(item->data(0, kObjectRole).value<quintptr>());
  return objects.Contains(object, item->data(0, kTypeRole).toInt());
}

void CViewTest::RemoveDeadLines() {
  DProject* project = doc_.GetProject();
  if (!project) return;
  const ProjectObjectSet objects(*project);
  list_->Programmatic([&] {
    // Runs from the last row up, so removing one does not shift the rows still to be checked. The
    // taken item belongs to the caller, hence the delete.
    for (int row = list_->topLevelItemCount() - 1; row >= 0; --row)
      if (!IsLineAlive(row, objects)) delete list_->takeTopLevelItem(row);
  });
  UpdateEditButton();
}

// Compares addresses only and never reads the object, so it needs no walk of the project and works
// even when the object is already destroyed.
void CViewTest::RemoveLinesOf(const void* object) {
  if (!object) return;
  list_->Programmatic([&] {
    for (int row = list_->topLevelItemCount() - 1; row >= 0; --row) {
      QTreeWidgetItem* item = list_->topLevelItem(row);
      if (item->data(0, kObjectRole).isValid() &&
          reinterpret_cast<const void*>(item->data(0, kObjectRole).value<quintptr>()) == object)
        delete list_->takeTopLevelItem(row);
    }
  });
  UpdateEditButton();
}

void CViewTest::UpdateEditButton() {
  const int row = list_->GetSingleSelection();
  QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr;
  if (QWidget* b = Control(kEdit)) b->setEnabled(list_->GetSelectedCount() == 1 && item && item->data(0, kObjectRole).isValid());
}

void CViewTest::Edit() {
  if (list_->GetSelectedCount() != 1) return;
  const int row = list_->GetSingleSelection();
  QTreeWidgetItem* item = list_->topLevelItem(row);
  DProject* project = doc_.GetProject();
  if (!item || !project) return;
  if (!item->data(0, kObjectRole).isValid()) return;
  // The set is built anew for this one click, because the project may have changed since the last
  // clean-up. Only after this check may the address be used as a DBase.
  if (!IsLineAlive(row, ProjectObjectSet(*project))) {
    list_->Programmatic([&] { delete list_->takeTopLevelItem(row); });
    UpdateEditButton();
    return;
  }
  auto* object = reinterpret_cast<DBase*>(item->data(0, kObjectRole).value<quintptr>());
  CurrentProjectScope scope(project);
  try {
    // Editing can change the list, so the handler below fetches the row again and deletes it only
    // if it still holds the same item.
    EditProjectObject(object, true);
  } catch (...) {
    // An editor that cannot open: the line goes rather than the view.
    if (QTreeWidgetItem* still = list_->topLevelItem(row); still == item)
      list_->Programmatic([&] { delete list_->takeTopLevelItem(row); });
  }
}

void CViewTest::CopySelected() {
  if (list_->GetSelectedCount() == 0) return;
  WaitCursor wait;
  // The selected lines in row order, each ended by CR LF, then a zero; in
  // the encoding other programs read plain text in here (UTF-8), so that
  // the lines' letters beyond ASCII arrive as they are shown.
  QByteArray block;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row)) block += list_->topLevelItem(row)->text(0).toUtf8() + "\r\n";
  block.append('\0');
  QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) return;
  auto* data = new QMimeData;
  data->setData("text/plain", block);
  // The clipboard takes ownership of the data object.
  clipboard->setMimeData(data);
}

// The first group of hints checks every line against the project; 18 and 24 pass the object
// concerned, so only its lines are searched for.
void CViewTest::OnUpdate(QWidget*, int hint, const void* hintObject) {
  switch (hint) {
    case 1:
    case 2:
    case 4:
    case 10:
    case 14:
    case 16:
      RemoveDeadLines();
      break;
    case 18:
    case 24:
      RemoveLinesOf(hintObject);
      break;
    default:
      break;
  }
}

bool CViewTest::OnCommand(int id) {
  if (id == ID_EDIT_COPY) {
    CopySelected();
    return true;
  }
  if (id == kEdit) {
    Edit();
    return true;
  }
  return CFormViewGeneral::OnCommand(id);
}

bool CViewTest::OnUpdateCommand(int id, CommandState& s) {
  if (id == ID_EDIT_COPY) {
    s.enabled = list_->GetSelectedCount() > 0;
    return true;
  }
  return CFormViewGeneral::OnUpdateCommand(id, s);
}
