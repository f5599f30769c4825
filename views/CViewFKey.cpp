/*
 * Puts a FunctionKeyEditor into a form view and links it to the document. The constructor builds
 * the editor from the project's key container and the terminal's key ranges; Init then passes it
 * the pending row, and Validate and Store hand straight on to it. Changes made in the editor leave
 * through SendHint and MarkDocumentModified, and changes made elsewhere come in through OnUpdate.
 * The constructor, Init and OnUpdate hold a CurrentProjectScope on the document's project while
 * they work on the editor.
 */
#include "views/CViewFKey.h"

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "terminal/models/TerminalModel.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/OemControls.h"
#include "ui/ResizeLayout.h"
#include "views/PendingSelections.h"

namespace {

const DialogTemplate kTemplate{CViewFKey::kTemplateId, nullptr, FunctionKeyEditor::kTemplateWidth,
                               FunctionKeyEditor::kTemplateHeight, FunctionKeyEditor::Controls()};

constexpr int kSelectHint = 12;
constexpr int kSignalSettingsHint = 11;
constexpr int kTerminalFontHint = 30;

// Each pair is a first number and a count, not a last number: keys 1 to 24 give {1, 24}, and a
// second range of 8 keys from 101 adds {101, 8}. Without a project or terminal model the list is
// empty.
std::vector<std::pair<int, int>> GlobalRanges(DProject* project) {
  std::vector<std::pair<int, int>> ranges;
  TerminalModel* model = project ? project->GetTerminal() : nullptr;
  if (!model) return ranges;
  if (NumberRange* keys = model->GetKeyRange()) ranges.emplace_back(keys->GetFirst(), keys->GetCount());
  if (NumberRange* second = model->GetPLCKeyRange(); second && second->GetCount() > 0)
    ranges.emplace_back(second->GetFirst(), second->GetCount());
  return ranges;
}

// Null without a project, and also when the member is missing or is not a key container; OnUpdate
// tests for this before it walks the keys.
DKeyContainer* KeysOf(DProject* project) {
  return project ? dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys)) : nullptr;
}

}  // namespace

void RegisterFunctionKeyView() {
  RegisterViewFactory(kViewFunctionKeys, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewFKey(doc); });
}

CViewFKey::CViewFKey(CJVWinDoc& doc) : CFormViewGeneral(&kTemplate), doc_(doc) {
  CurrentProjectScope scope(doc_.GetProject());
  // The view goes in twice, first as the form and then as the Host the editor calls back.
  editor_ = std::make_unique<FunctionKeyEditor>(*this, *this, KeysOf(doc_.GetProject()), GlobalRanges(doc_.GetProject()));
}

CViewFKey::~CViewFKey() = default;

void CViewFKey::Init() {
  CurrentProjectScope scope(doc_.GetProject());
  editor_->Init(TakePendingRow(kViewFunctionKeys));
}

void CViewFKey::RegisterLayout() {
  using E = FunctionKeyEditor;
  Layout()->AddControlById(E::kExit, 1, 0, 1, 0);
  for (int id : {E::kClear, E::kUpdate, E::kTextStrip, E::kKeyField}) Layout()->AddControlById(id, 1, 0, 0, 0);
  Layout()->AddControlById(E::kList, 0, 1, 0, 1);
  for (int id : {int(E::kComment), int(E::kLevelName), 1035, 1036, 1037, 1038}) Layout()->AddControlById(id, 0, 1, 0, 0);
}

bool CViewFKey::Validate() { return editor_->Validate(); }
void CViewFKey::Store() { editor_->Store(); }

std::string CViewFKey::GetPrintTitle() const { return LoadOemString(10060); }

QTreeWidget* CViewFKey::GetListCtrl() { return &editor_->List(); }

void CViewFKey::SendHint(int hint, const void* object, bool own) {
  doc_.UpdateAllViews(own ? this : nullptr, hint, object);
}

void CViewFKey::MarkDocumentModified() { doc_.SetModifiedFlag(true); }

void CViewFKey::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  CurrentProjectScope scope(doc_.GetProject());
  switch (hint) {
    case kSignalSettingsHint: editor_->Signal().RefreshEnable(); break;
    case kTerminalFontHint:
      for (int id : {FunctionKeyEditor::kBlockName, FunctionKeyEditor::kLevelName})
        if (auto* combo = dynamic_cast<CQOVComboBox*>(FindControl(*this, id))) combo->ApplyTerminalFont();
      break;
    case kSelectHint:
      // A key number left pending for a view that was open already (the
      // front panel's key that defines nothing yet).
      if (!hintObject && PeekPendingRow(kViewFunctionKeys) > 0) {
        // The pending value is one less than the key number: 4 selects key 5.
        editor_->SelectNumber(static_cast<uint32_t>(TakePendingRow(kViewFunctionKeys) + 1));
        break;
      }
      // A key of the project's list to edit (go to object).
      if (auto* key = static_cast<const DKey*>(hintObject); key && sender != this) {
        // The hint carries an untyped pointer, so the key counts only if its address is among this
        // project's keys; its number is read after that match.
        DKeyContainer* keys = KeysOf(doc_.GetProject());
        bool ours = false;
        if (keys)
          keys->ForEachChild([&](DBase& child) {
            if (&child == static_cast<const DBase*>(key)) ours = true;
          });
        if (ours) editor_->SelectNumber(key->No().Get());
      }
      break;
    default: break;
  }
}
