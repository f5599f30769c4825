/*
 * Builds two fixed-layout dialogs from control tables and registers them by template id, so
 * callers reach them through a DialogRequest. A registered function makes the dialog on the stack,
 * runs DoModal and returns its result. Init fills and limits the edits, and OnOK either accepts or
 * keeps the dialog open. Text crosses between the terminal's OEM bytes held by the model and the
 * ANSI or Qt text of the edits, so each read or write of such a field goes through a conversion.
 */
#include "editors/SymbolManagerDialogs.h"

#include <QLineEdit>

#include "editors/SymbolNameRules.h"
#include "model/contents/Symbol.h"
#include "model/core/OemText.h"
#include "platform/UserPrompt.h"
#include "ui/DialogRegistry.h"
#include "ui/OemControls.h"

namespace {

// The edit in this table is a placeholder: the constructor puts a CQOVEditOem in its place, and
// later code looks it up by the same id.
constexpr ControlSpec kNameControls[] = {
    {313, ControlKind::Static, "Name:", 7, 9, 30, 8},
    {CDiaSymbolName::kNameEdit, ControlKind::Edit, "", 40, 7, 60, 12, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 110, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 110, 23, 50, 14},
};
const DialogTemplate kNameTemplate{CDiaSymbolName::kTemplateId, "Symbol name", 167, 44, kNameControls};

constexpr ControlSpec kInformationControls[] = {
    {491, ControlKind::Static, "File name:", 7, 9, 50, 8},
    {CDiaSymbolInformation::kFileName, ControlKind::Edit, "", 60, 7, 120, 12, kStyleReadOnly},
    {493, ControlKind::Static, "Date created:", 7, 26, 50, 8},
    {CDiaSymbolInformation::kDateCreated, ControlKind::Edit, "", 60, 24, 120, 12, kStyleReadOnly},
    {495, ControlKind::Static, "Comment:", 7, 43, 50, 8},
    {CDiaSymbolInformation::kComment, ControlKind::Edit, "", 60, 41, 120, 12},
    {497, ControlKind::Static, "Source:", 7, 60, 50, 8},
    {CDiaSymbolInformation::kSource, ControlKind::Edit, "", 60, 58, 120, 12, kStyleReadOnly},
    {1, ControlKind::DefPushButton, "OK", 74, 78, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 130, 78, 50, 14},
};
const DialogTemplate kInformationTemplate{CDiaSymbolInformation::kTemplateId, "Symbol Information", 187, 99,
                                          kInformationControls};

// Does nothing when the id names no QLineEdit.
void SetEditText(const QWidget& dialog, int id, const std::string& ansi) {
  if (auto* edit = FindControlAs<QLineEdit>(dialog, id)) edit->setText(FromAnsi(ansi));
}

// The file name without its folders and extension.
std::string FileStem(const std::string& path) {
  // Both separators count, and the folders go first so that a dot in a folder name is not taken
  // for the extension. Only the last extension is cut: "a.b/logo.v2.bmp" gives "logo.v2", and
  // ".bmp" gives an empty string.
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

// ------------------------------------------------------------ Symbol name

CDiaSymbolName::CDiaSymbolName(QWidget* parent) : CDiaGeneral(&kNameTemplate, parent) {
  ReplaceControl(*this, kNameEdit, new CQOVEditOem);
}

void CDiaSymbolName::Init() {
  SetChangeTracking(false);
  PrepareSymbolNameEdit(Control(kNameEdit));
  if (QWidget* edit = Control(kNameEdit)) edit->setFocus(Qt::OtherFocusReason);
}

// Only a faultless name is stored and closes the dialog. On a fault the dialog stays open with the
// text selected for retyping, and name_ keeps its former value.
void CDiaSymbolName::OnOK() {
  const std::string name = SymbolNameEditText(Control(kNameEdit));
  const SymbolNameFault fault = CheckSymbolName(name, true);
  if (fault == SymbolNameFault::None) {
    name_ = name;
    done(QDialog::Accepted);
    return;
  }
  ShowMessage(SymbolNameFaultText(fault), "Symbol name", PromptIcon::Warning);
  FocusAndSelect(Control(kNameEdit));
}

// ------------------------------------------------------------ Symbol Information

CDiaSymbolInformation::CDiaSymbolInformation(DSymbol& symbol, QWidget* parent)
    : CDiaGeneral(&kInformationTemplate, parent), symbol_(symbol) {}

// File name and comment are held as OEM and converted for display; date and source are shown as
// they come.
void CDiaSymbolInformation::Init() {
  SetChangeTracking(false);
  SetEditText(*this, kFileName, TerminalOemToAnsi(FileStem(symbol_.m_Filename.Get())));
  SetEditText(*this, kComment, TerminalOemToAnsi(symbol_.m_Comment.Get()));
  SetEditText(*this, kDateCreated, symbol_.m_DateCreated.Get());
  SetEditText(*this, kSource, symbol_.m_Source.ToString());
  if (QWidget* comment = Control(kComment)) comment->setFocus(Qt::OtherFocusReason);
}

// The comment is the one field written back to the symbol.
void CDiaSymbolInformation::OnOK() {
  if (auto* comment = FindControlAs<QLineEdit>(*this, kComment))
    symbol_.m_Comment.Set(AnsiToTerminalOem(ToAnsi(comment->text())));
  done(QDialog::Accepted);
}

void RegisterSymbolManagerDialogs() {
  RegisterDialog(CDiaSymbolName::kTemplateId, [](DialogRequest& r) {
    CDiaSymbolName dlg(r.parent);
    const int result = dlg.DoModal();
    if (result == QDialog::Accepted) r.textOut = dlg.GetName();
    return result;
  });
  RegisterDialog(CDiaSymbolInformation::kTemplateId, [](DialogRequest& r) {
    // A null object or one that is no DSymbol counts as Cancel, since the dialog needs a symbol to
    // refer to.
    auto* symbol = dynamic_cast<DSymbol*>(static_cast<DBase*>(r.object));
    if (!symbol) return int(QDialog::Rejected);
    CDiaSymbolInformation dlg(*symbol, r.parent);
    return dlg.DoModal();
  });
}
