/*
 * Implements two small modal dialogs and registers them so that callers reach them by template
 * number through a DialogRequest. Each dialog keeps its result in members that DoDataExchange
 * copies to and from the edit fields. OnOK first reads the controls, then makes its own check or
 * asks its question, and only then hands over to CDiaGeneral::OnOK; a refusal leaves the dialog
 * open with the field focused. The block number dialog looks numbers up in the current project's
 * block container.
 */
#include "ui/SmallDialogs.h"

#include <QGroupBox>
#include <QLineEdit>

#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/ColorPaletteGrid.h"
#include "ui/DialogRegistry.h"

namespace {

constexpr ControlSpec kNewNameControls[] = {
    {CDiaNewName::kGroupBox, ControlKind::GroupBox, "New name", 7, 7, 136, 32},
    {CDiaNewName::kEdit, ControlKind::Edit, "", 14, 19, 122, 13},
    {1, ControlKind::DefPushButton, "OK", 21, 45, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 79, 45, 50, 14},
};
const DialogTemplate kNewNameTemplate{CDiaNewName::kTemplateId, "New name", 150, 66, kNewNameControls};

constexpr ControlSpec kBlockNoControls[] = {
    {330, ControlKind::Static, "&Current Block No:", 7, 9, 70, 8},
    {CDiaBlockNo::kCurrentEdit, ControlKind::Edit, "", 82, 7, 36, 12, kStyleReadOnly},
    {331, ControlKind::Static, "&New Block No:", 7, 27, 70, 8},
    {CDiaBlockNo::kNewEdit, ControlKind::Edit, "", 82, 25, 36, 12},
    {1, ControlKind::DefPushButton, "OK", 7, 46, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 68, 46, 50, 14},
};
const DialogTemplate kBlockNoTemplate{CDiaBlockNo::kTemplateId, "Block No", 126, 67, kBlockNoControls};

bool IsNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '-': case '_':
    case 0xC4: case 0xC5: case 0xD6: case 0xE4: case 0xE5: case 0xF6:
      return true;
    default:
      return false;
  }
}

// Without a current block container no number counts as taken, so Init proposes 0 and OnOK asks
// nothing.
DBase* FindProjectBlock(uint32_t number) {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  return blocks ? blocks->FindBlock(number) : nullptr;
}

}  // namespace

// ------------------------------------------------------------ New name

CDiaNewName::CDiaNewName(QWidget* parent) : CDiaGeneral(&kNewNameTemplate, parent) {}

void CDiaNewName::SetTexts(const std::string& caption, const std::string& label) {
  caption_ = caption;
  label_ = label;
}

// Reports the first rule broken, in the order empty, length, characters. The length counts bytes:
// 8 pass, 9 are refused.
std::string CDiaNewName::CheckName(const std::string& name) {
  if (name.empty()) return "Name cannot be empty.";
  if (name.size() > 8) return "Please do not enter more than 8 characters.";
  for (char c : name)
    if (!IsNameChar(static_cast<unsigned char>(c))) return "Name contains invalid characters.";
  return {};
}

bool CDiaNewName::DoDataExchange(bool save) {
  return ExchangeControls(*this, {{kEdit, kDataText, &name_}}, save);
}

void CDiaNewName::Init() {
  // Kept because OnOK writes the typed text into name_ even when CheckName then refuses it;
  // OnCancel needs the old name back.
  initialName_ = name_;
  SetChangeTracking(false);
  if (auto* group = FindControlAs<QGroupBox>(*this, kGroupBox)) group->setTitle(FromAnsi(label_));
  setWindowTitle(FromAnsi(caption_));
  if (auto* edit = FindControlAs<QLineEdit>(*this, kEdit)) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
}

void CDiaNewName::OnOK() {
  if (!DoDataExchange(true)) return;
  const std::string refusal = CheckName(name_);
  if (refusal.empty()) {
    CDiaGeneral::OnOK();
    return;
  }
  ShowMessage(refusal, caption_, PromptIcon::Warning);
  FocusAndSelect(Control(kEdit));
}

void CDiaNewName::OnCancel() {
  // No question: the name the dialog started with comes back.
  name_ = initialName_;
  done(QDialog::Rejected);
}

// ------------------------------------------------------------ Block No

CDiaBlockNo::CDiaBlockNo(uint32_t currentBlock, QWidget* parent)
    : CDiaGeneral(&kBlockNoTemplate, parent), given_(currentBlock) {}

// The exchange writes currentBlock_, so the constructor's number stays apart in given_ and is
// copied from there.
void CDiaBlockNo::PreInitDialog() { currentBlock_ = given_; }

void CDiaBlockNo::Init() {
  // Proposes the lowest free number: with blocks 0, 1 and 2 present it stops at 3. The bound ends
  // the search even if every number is taken.
  newBlock_ = 0;
  while (FindProjectBlock(newBlock_) && newBlock_ < 0xFFFF) ++newBlock_;
  DoDataExchange(false);
  SetChangeTracking(false);
  if (auto* edit = FindControlAs<QLineEdit>(*this, kNewEdit)) {
    edit->setMaxLength(3);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
}

bool CDiaBlockNo::DoDataExchange(bool save) {
  if (!ExchangeControls(*this, {{kCurrentEdit, kDataUnsigned, &currentBlock_}, {kNewEdit, kDataUnsigned, &newBlock_}},
                        save))
    return false;
  // On saving, a current block above 989 fails the exchange, and OnOK then returns before it looks
  // at the new number.
  return !save || currentBlock_ <= 989;
}

bool CDiaBlockNo::Validate() {
  TerminalModel* terminal = GetCurrentTerminal();
  // The limit comes from the current terminal; 989 applies when there is none.
  const uint32_t highest = terminal ? static_cast<uint32_t>(terminal->GetHighestUserBlock()) : 989;
  if (newBlock_ <= highest) return true;
  ErrorText(1045);
  return false;
}

void CDiaBlockNo::OnOK() {
  if (!DoDataExchange(true)) return;
  // Nothing is overwritten here: a Yes only lets the number through to the caller. No is the
  // preset answer, and any answer but Yes returns to the field.
  if (FindProjectBlock(newBlock_) &&
      AskUser("Selected block will be overwritten. Proceed?", "Warning", PromptButtons::YesNo, PromptIcon::Warning,
              PromptAnswer::No) != PromptAnswer::Yes) {
    FocusAndSelect(Control(kNewEdit));
    return;
  }
  CDiaGeneral::OnOK();
}

void RegisterSharedDialogs() {
  RegisterColorSelectionDialog();
  RegisterDialog(CDiaBlockNo::kTemplateId, [](DialogRequest& r) {
    CDiaBlockNo dlg(static_cast<uint32_t>(r.number), r.parent);
    const int result = dlg.DoModal();
    // After Cancel the request keeps the current block number it came with.
    if (result == QDialog::Accepted) r.number = static_cast<int>(dlg.GetNewBlock());
    return result;
  });
  RegisterDialog(CDiaNewName::kTemplateId, [](DialogRequest& r) {
    CDiaNewName dlg(r.parent);
    dlg.SetName(r.text);
    if (auto* texts = static_cast<const char* const*>(r.context)) dlg.SetTexts(texts[0], texts[1]);
    const int result = dlg.DoModal();
    // Copied after Cancel too, which is harmless to the caller's name because OnCancel has
    // restored it.
    r.textOut = dlg.GetName();
    return result;
  });
}
