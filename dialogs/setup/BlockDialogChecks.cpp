/*
 * Supplies the block dialogs with range and length checks, a replaceable template step and a way
 * to open a block's editor. The checks answer true silently or show a message and put the user
 * back on the field. The template step goes through one pointer shared by the whole process, so a
 * replacement stays until it is set again.
 */
#include "dialogs/setup/BlockDialogChecks.h"

#include <QDialog>

#include "app/ChildFrame.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "platform/UserPrompt.h"
#include "ui/BlockFileDialogs.h"
#include "ui/FieldBinding.h"

namespace {

BlockTemplateStep g_step = nullptr;

std::unique_ptr<DBlock> RunTemplateFileDialog(DBase* block, QWidget* parent) {
  // The dialog gets the address of this local pointer, not of the caller's.
  DBase* holder = block;
  CTemplateFileDialog dlg(&holder, parent);
  if (dlg.DoModal() != QDialog::Accepted || !dlg.HasRead()) return nullptr;
  return dlg.TakeReadBlock();
}

}  // namespace

bool CheckNumberRange(QWidget* control, uint32_t value, uint32_t min, uint32_t max) {
  if (value >= min && value <= max) return true;
  ShowMessage("Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".", {},
              PromptIcon::Warning);
  FocusAndSelect(control);
  return false;
}

bool CheckTextLength(QWidget* control, const std::string& text, size_t limit) {
  if (text.size() <= limit) return true;
  ShowMessage("Please do not enter more than " + std::to_string(limit) + " characters.", {}, PromptIcon::Warning);
  FocusAndSelect(control);
  return false;
}

std::unique_ptr<DBlock> RunBlockTemplateStep(DBase* block, QWidget* parent) {
  return g_step ? g_step(block, parent) : RunTemplateFileDialog(block, parent);
}

void SetBlockTemplateStep(BlockTemplateStep step) { g_step = step; }

void OpenBlockEditor(const DBase& block) {
  const auto* b = dynamic_cast<const DBlock*>(&block);
  if (!b || b->IsSystemBlock()) return;
  // A kind without a registered view factory opens nothing.
  const int kind = b->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock;
  if (HasViewFactory(kind)) OpenViewOfKind(kind, static_cast<int>(b->GetNumber()));
}
