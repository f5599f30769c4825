#include "ui/CViewBlockEditor.h"

#include <QMdiSubWindow>

#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {
CViewBlockEditor::ViewUpdater g_updater = nullptr;
const PropertyDesc kNumberDesc{"No"};

DBlockContainer* CurrentBlocks() {
  DProject* p = GetCurrentProject();
  return p ? dynamic_cast<DBlockContainer*>(p->GetMember(DProject::kBlocks)) : nullptr;
}

bool IsGraphicBlock(DBase* b) {
  auto* block = dynamic_cast<DBlock*>(b);
  return block && block->IsGraphicBlock();
}

QColor PaletteColor(TerminalScreenInfo& screen, uint32_t index) {
  const TerminalRgb c = screen.GetColor(static_cast<int>(index));
  return QColor(static_cast<int>(TerminalRgbRed(c)), static_cast<int>(TerminalRgbGreen(c)),
                static_cast<int>(TerminalRgbBlue(c)));
}
}  // namespace

void CViewBlockEditor::SetViewUpdater(ViewUpdater updater) { g_updater = updater; }

CViewBlockEditor::CViewBlockEditor(QWidget* parent)
    : QAbstractScrollArea(parent), number_(kNumberDesc, 0), project_(GetCurrentProject()) {}

bool CViewBlockEditor::OpenBlock(uint32_t number, bool graphic) {
  DBlockContainer* blocks = CurrentBlocks();
  if (!blocks) return false;
  DBase* block = blocks->FindBlock(number);
  if (!block) block = blocks->GetOrCreateBlock(number, graphic);
  number_.Set(number);
  graphic_ = graphic;
  SetBlock(block);
  if (block) size_ = block->GetSize();
  return block != nullptr;
}

void CViewBlockEditor::RequestClose() {
  closeRequested_ = true;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
      QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
      return;
    }
}

bool CViewBlockEditor::RebindBlock() {
  DBlockContainer* blocks = CurrentBlocks();
  DBase* block = blocks ? blocks->FindBlock(number_.Get()) : nullptr;
  if (GetBlock() && block && IsGraphicBlock(block) == graphic_) {
    if (block != GetBlock()) {
      SetBlock(block);
      viewport()->update();
    }
    return true;
  }
  SetBlock(nullptr);
  RequestClose();
  return false;
}

void CViewBlockEditor::IdleCheck() {
  if (!RebindBlock()) return;
  const int32_t size = GetBlock()->GetSize();
  if (size != size_) {
    if (g_updater) g_updater(this, 26, &number_);
    size_ = size;
  }
}

// On a two-colour terminal white on black, swapped by Reverse; otherwise the
// palette colour of the block's property.
QColor CViewBlockEditor::BlockColor(bool background) const {
  TerminalModel* t = GetCurrentTerminal();
  TerminalScreenInfo* screen = t ? t->GetScreenInfo() : nullptr;
  DProject* p = GetCurrentProject();
  const bool reverse = p && p->Reverse().Get();
  const QColor light(255, 255, 255), dark(0, 0, 0);
  if (!screen || screen->GetColorCount() <= 2) return (background != reverse) ? light : dark;
  auto* block = dynamic_cast<DBlock*>(GetBlock());
  if (!block) return background ? light : dark;
  return PaletteColor(*screen, background ? block->BgColor().Get() : block->FgColor().Get());
}

QColor CViewBlockEditor::GetBackgroundColor() const { return BlockColor(true); }
QColor CViewBlockEditor::GetForegroundColor() const { return BlockColor(false); }

void CViewBlockEditor::OnUpdate(QWidget* sender, int hint, const void* hintObject) {
  const auto* number = static_cast<const UIntProperty*>(hintObject);
  switch (hint) {
    case 2:
      if (number && number->Get() == number_.Get()) viewport()->update();
      break;
    case 3:
      if (number && number->Get() == number_.Get()) {
        SetBlock(nullptr);
        RequestClose();
      }
      break;
    case 4:
      if (GetBlock()) {
        if (RebindBlock()) viewport()->update();
      }
      break;
    case 21:
    case 27:
      viewport()->update();
      break;
    default:
      break;
  }
}

bool CViewBlockEditor::OnCommand(int id) {
  if (!RebindBlock()) return false;
  if (id != kReverseCommand) return false;
  DProject* p = GetCurrentProject();
  if (!p) return true;
  p->Reverse().Set(!p->Reverse().Get());
  UIntProperty none(kNumberDesc, 0);
  if (g_updater) g_updater(this, 2, &none);
  viewport()->update();
  return true;
}

bool CViewBlockEditor::OnUpdateCommand(int id, CommandState& s) {
  if (id != kReverseCommand) return false;
  DProject* p = GetCurrentProject();
  if (!RebindBlock() || !p) {
    s.enabled = false;
    return true;
  }
  s.enabled = p->Reverse().IsActive();
  s.checkable = true;
  s.checked = p->Reverse().Get();
  return true;
}
