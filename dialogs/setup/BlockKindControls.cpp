/*
 * Turns what the current terminal can display into the state of three radio groups, and turns the
 * checked radios back into the properties of a text block. BlockTextScreen::Current takes a
 * snapshot of the terminal, and the Choose and Show methods use it to enable, check, label or hide
 * radios. Width() and Size() then read the choice as an index that StoreWidth and StoreScreenSize
 * write to the block. Hiding a radio does not clear its check, so a hidden group still yields a
 * choice. The free functions at the end deal with block numbers in the current project.
 */
#include "dialogs/setup/BlockKindControls.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <cstdio>

#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

namespace {

// 32 bytes hold the longest result: two ints of up to 11 characters, the "x" and the terminator
// make 24.
QString SizeText(int rows, int columns) {
  char text[32];
  std::snprintf(text, sizeof text, "%dx%d", rows, columns);
  return QString::fromLatin1(text);
}

// The position in ids is the result, so callers must list the ids in the order of WidthChoice or
// SizeChoice. A control that is not found still uses up its position: with kReport checked, the
// size list gives 2, which is kSizeReport.
int CheckedIndex(const QWidget& dialog, std::initializer_list<int> ids) {
  int index = 0;
  for (int id : ids) {
    auto* b = FindControlAs<QAbstractButton>(dialog, id);
    if (b && b->isChecked()) return index;
    ++index;
  }
  return -1;
}

}  // namespace

BlockTextScreen BlockTextScreen::Current() {
  BlockTextScreen s;
  TerminalModel* model = GetCurrentTerminal();
  if (!model) return s;
  if (TerminalScreenInfo* info = model->GetScreenInfo()) {
    s.graphicScreen = info->IsGraphic();
    s.columns = info->GetTextColumns();
    s.rows = info->GetTextRows();
    s.secondSize = info->SharedGetHasSecondTextSize();
    s.secondColumns = info->GetSecondTextColumns();
    s.secondRows = info->GetSecondTextRows();
  }
  // Read outside the screen info check, so both flags are set even for a terminal without screen
  // info, whose sizes stay 0.
  s.printerPort = model->GetDSetupPrinterCodec() != nullptr;
  s.keyFields = model->GetDKeyFieldCodec() != nullptr;
  return s;
}

void BlockKindControls::Enable(int id, bool on) const {
  if (QWidget* w = FindControl(dialog_, id)) w->setEnabled(on);
}

void BlockKindControls::Check(int id, bool on) const {
  auto* b = FindControlAs<QAbstractButton>(dialog_, id);
  if (!b) return;
  // Unchecking one radio of an exclusive group needs the group let go.
  QButtonGroup* group = b->group();
  const bool exclusive = group && group->exclusive();
  if (exclusive && !on) group->setExclusive(false);
  b->setChecked(on);
  // Exclusivity comes back at once; without it a later click would leave two radios of the group
  // checked.
  if (exclusive && !on) group->setExclusive(true);
}

void BlockKindControls::Show(int id, bool on) const {
  if (QWidget* w = FindControl(dialog_, id)) w->setVisible(on);
}

void BlockKindControls::SetSizeLabels() const {
  if (auto* b = FindControlAs<QAbstractButton>(dialog_, kFixed)) b->setText(QString::number(screen_.columns));
  if (auto* b = FindControlAs<QAbstractButton>(dialog_, kFirstSize)) b->setText(SizeText(screen_.rows, screen_.columns));
  if (auto* b = FindControlAs<QAbstractButton>(dialog_, kSecondSize))
    b->setText(SizeText(screen_.secondRows, screen_.secondColumns));
}

void BlockKindControls::ShowType(bool on) const {
  for (int id : {kTypeGroup, kGraphic, kText}) Show(id, on);
}

void BlockKindControls::ShowWidth(bool on) const {
  for (int id : {kWidthGroup, kEol, kFixed}) Show(id, on);
}

void BlockKindControls::ShowScreenSize(bool on) const {
  for (int id : {kSizeGroup, kFirstSize, kReport}) Show(id, on);
  Show(kSecondSize, on && screen_.SecondSizeDiffers());
}

void BlockKindControls::ChooseGraphic() const {
  Check(kGraphic, true);
  for (int id : {kWidthGroup, kEol, kFixed}) Enable(id, false);
  // With both width radios unchecked Width() returns -1, for which StoreWidth changes nothing.
  Check(kEol, false);
  Check(kFixed, false);
  ShowScreenSize(false);
}

void BlockKindControls::ChooseText() const {
  Check(kText, true);
  Enable(kWidthGroup, true);
  // A fresh text block serves as a probe: which of its properties are active decides which radios
  // are offered.
  DTextBlock probe;
  if (probe.Blockwidth().IsActive()) {
    Enable(kFixed, true);
    Enable(kEol, screen_.printerPort);
    Check(kFixed, true);
  } else {
    Enable(kEol, true);
    Enable(kFixed, false);
    Check(kEol, true);
    // The width radios disappear but kEol stays checked, so Width() still returns kWidthEol.
    if (probe.ScreenSize().IsActive()) ShowWidth(false);
  }
  if (screen_.secondSize) {
    ShowScreenSize(true);
    // A new text block starts at the size a fresh one has.
    CheckScreenSizeOf(probe);
  }
}

void BlockKindControls::ShowTextBlock(DTextBlock& block) const {
  Check(kGraphic, false);
  Enable(kGraphic, false);
  Check(kText, true);
  Enable(kWidthGroup, true);
  // Width 0 stands for EOL and any other value for a fixed width; the radio that does not apply is
  // disabled, so the width kind can't be switched here.
  const bool fixed = block.Blockwidth().Get() != 0;
  Check(fixed ? kFixed : kEol, true);
  Enable(kFixed, fixed);
  Enable(kEol, !fixed);
  if (!screen_.secondSize) {
    ShowScreenSize(false);
    return;
  }
  ShowWidth(false);
  ShowScreenSize(true);
  CheckScreenSizeOf(block);
}

// The report code is tested before the dimensions, and the first size before the second, so equal
// sizes select the first radio, the one that stays visible. On a terminal with 8x40 and 4x20, a
// 4x20 block checks kSecondSize; a 6x30 block leaves size at -1, which unchecks all three.
void BlockKindControls::CheckScreenSizeOf(DTextBlock& block) const {
  const uint32_t rows = block.ScreenSize().GetRows(), columns = block.ScreenSize().GetColumns();
  int size = -1;
  if (block.ScreenSize().GetValue() == DisplayFormatProperty::kReport)
    size = kReport;
  else if (rows == static_cast<uint32_t>(screen_.rows) && columns == static_cast<uint32_t>(screen_.columns))
    size = kFirstSize;
  else if (rows == static_cast<uint32_t>(screen_.secondRows) && columns == static_cast<uint32_t>(screen_.secondColumns))
    size = kSecondSize;
  for (int id : {kFirstSize, kSecondSize, kReport}) Check(id, id == size);
}

void BlockKindControls::CheckDefaultScreenSize() const {
  if (!screen_.secondSize) return;
  DTextBlock fresh;
  CheckScreenSizeOf(fresh);
}

void BlockKindControls::ShowNewTextOnly() const {
  Enable(kEol, screen_.printerPort);
  Enable(kFixed, true);
  Check(kFixed, true);
  Enable(kGraphic, false);
  Check(kText, true);
  if (screen_.secondSize)
    ShowWidth(false);
  else
    ShowScreenSize(false);
  CheckDefaultScreenSize();
}

bool BlockKindControls::GraphicChecked() const {
  auto* b = FindControlAs<QAbstractButton>(dialog_, kGraphic);
  return b && b->isChecked();
}

int BlockKindControls::Width() const { return CheckedIndex(dialog_, {kEol, kFixed}); }
int BlockKindControls::Size() const { return CheckedIndex(dialog_, {kFirstSize, kSecondSize, kReport}); }

void BlockKindControls::StoreWidth(DTextBlock& block, int widthChoice, int columns) {
  // Depends on whether the screen size is active at the time of the call. A fixed choice with an
  // active screen size, or a choice of -1, leaves the block's width as it was.
  if (widthChoice == kWidthFixed && !block.ScreenSize().IsActive())
    block.SetBlockWidth(static_cast<uint32_t>(columns));
  else if (widthChoice == kWidthEol)
    block.SetBlockWidth(0);
}

void BlockKindControls::StoreScreenSize(DTextBlock& block, int sizeChoice, const BlockTextScreen& screen) {
  // Cleared first, so a terminal without a second size and a choice of -1 both end with 0.
  block.ScreenSize().SetValue(0);
  if (!screen.secondSize) return;
  switch (sizeChoice) {
    case kSizeFirst:
      block.ScreenSize().SetRowsColumns(static_cast<uint32_t>(screen.rows), static_cast<uint32_t>(screen.columns));
      break;
    case kSizeSecond:
      block.ScreenSize().SetRowsColumns(static_cast<uint32_t>(screen.secondRows),
                                        static_cast<uint32_t>(screen.secondColumns));
      break;
    case kSizeReport:
      block.ScreenSize().SetValue(DisplayFormatProperty::kReport);
      break;
    default:
      break;
  }
}

DBlockContainer* CurrentBlockContainer() {
  DProject* project = GetCurrentProject();
  return project ? dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks)) : nullptr;
}

uint32_t FirstFreeBlockNumber() {
  DBlockContainer* blocks = CurrentBlockContainer();
  const int n = blocks ? blocks->GetFirstFreeBlockNumber() : 0;
  // A negative result becomes 0 as well; cast directly, -1 would turn into 4294967295.
  return n < 0 ? 0u : static_cast<uint32_t>(n);
}

void RefuseTakenBlockNumber(QWidget* numberEdit) {
  ShowMessage(LoadString(10003), LoadString(10101), PromptIcon::Warning);
  FocusAndSelect(numberEdit);
}
