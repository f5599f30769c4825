/*
 * Asks for a symbol name and stores a picture under it in the project's symbol library. The dialog
 * checks the name and gets the user's consent for one already in use, but changes no symbol
 * itself. CreateSymbolFromPicture looks the accepted name up again and either replaces that
 * symbol's bitmap or adds a new symbol.
 */
#include "editors/CDiaCreateSymbol.h"

#include <QLineEdit>

#include <memory>

#include "editors/SymbolNameRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "platform/UserPrompt.h"
#include "ui/DialogRegistry.h"
#include "ui/OemControls.h"

namespace {

constexpr ControlSpec kCreateSymbolControls[] = {
    {CDiaCreateSymbol::kLabel, ControlKind::Static, "&Symbol name:", 7, 9, 50, 8},
    {CDiaCreateSymbol::kNameEdit, ControlKind::Edit, "", 60, 7, 60, 12, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
};
const DialogTemplate kCreateSymbolTemplate{CDiaCreateSymbol::kTemplateId, "Create Symbol", 186, 44,
                                           kCreateSymbolControls};

constexpr const char* kCaption = "Create symbol";

}  // namespace

CDiaCreateSymbol::CDiaCreateSymbol(QWidget* parent) : CDiaGeneral(&kCreateSymbolTemplate, parent) {
  // Swapped in the constructor, so that Init and OnOK find the OEM edit under the same control
  // number.
  ReplaceControl(*this, kNameEdit, new CQOVEditOem);
}

void CDiaCreateSymbol::Init() {
  QWidget* edit = Control(kNameEdit);
  PrepareSymbolNameEdit(edit);
  SetSymbolNameEditText(edit, name_);
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    line->setFocus(Qt::OtherFocusReason);
    // The proposal is selected whole, so typing replaces it.
    line->selectAll();
  }
}

void CDiaCreateSymbol::OnOK() {
  // A refused name keeps the dialog and the typed text; the focus stays.
  const std::string name = SymbolNameEditText(Control(kNameEdit));
  const SymbolNameFault fault = CheckSymbolName(name, false);
  if (fault != SymbolNameFault::None) {
    ShowMessage(SymbolNameFaultText(fault), kCaption, PromptIcon::Warning);
    return;
  }
  // Without a symbol container there is nothing to overwrite and the question is skipped. Any
  // answer but OK leaves the dialog open.
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  if (symbols && symbols->FindByName(name) &&
      AskUser("Symbol does already exist. Overwrite it?", kCaption, PromptButtons::OkCancel, PromptIcon::Question,
              PromptAnswer::Ok) != PromptAnswer::Ok)
    return;
  // Set after all checks have passed, so after Cancel GetName still answers the proposal.
  name_ = name;
  CDiaGeneral::OnOK();
}

bool AskCreateSymbolName(std::string& name, QWidget* parent) {
  CDiaCreateSymbol dlg(parent);
  dlg.SetName(name);
  if (dlg.DoModal() != QDialog::Accepted) return false;
  name = dlg.GetName();
  return true;
}

std::optional<std::string> CreateSymbolFromPicture(DProject& project, const Dib& picture, QWidget* parent,
                                                   CreatedSymbol* what) {
  // The dialog and the container lookup work on the current project, so the given project is made
  // current for this call.
  CurrentProjectScope scope(&project);
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  if (!symbols) return std::nullopt;
  std::string name;
  if (!AskCreateSymbolName(name, parent)) return std::nullopt;
  if (DSymbol* existing = symbols->FindByName(name)) {
    // The existing symbol object stays in the library and just takes the new bitmap.
    if (!existing->SetBitmap(picture)) return std::nullopt;
    if (what) *what = CreatedSymbol::Replaced;
    return name;
  }
  std::unique_ptr<DSymbol> fresh(symbols->CreateSymbol());
  if (!fresh || !fresh->SetBitmap(picture)) return std::nullopt;
  fresh->SetName(name);
  if (!symbols->AddTail(fresh.get())) return std::nullopt;
  // The container owns the symbol once AddTail has succeeded; until then fresh frees it on each
  // early return.
  fresh.release();
  if (what) *what = CreatedSymbol::Added;
  return name;
}

void RegisterCreateSymbolDialog() {
  RegisterDialog(CDiaCreateSymbol::kTemplateId, [](DialogRequest& request) {
    CDiaCreateSymbol dlg(request.parent);
    dlg.SetName(request.text);
    const int result = dlg.DoModal();
    // On Cancel textOut is left as the caller set it.
    if (result == QDialog::Accepted) request.textOut = dlg.GetName();
    return result;
  });
}
