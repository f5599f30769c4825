/*
 * Collects name, number and kind for a new block and has the project's container create it. Until
 * then block_ is a private draft, either a fresh DBlock or one loaded by OnTemplate, which
 * replaces the draft and replays the opening steps on it. Store creates the real block from the
 * draft, applies colours and text sizes, then drops the draft. After that created_ refers to the
 * project's block, which this class does not own.
 */
#include "dialogs/setup/CreateBlockDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include "app/ChildFrame.h"
#include "dialogs/setup/BlockDialogChecks.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/core/CurrentContext.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using D = CDiaCreateNewBlock;
using K = BlockKindControls;

const ControlSpec kControls[] = {
    {D::kNameLabel, ControlKind::Static, "Block &name:", 7, 9, 50, 8},
    {D::kName, ControlKind::Edit, nullptr, 60, 7, 148, 12, kStyleOemFont},
    {D::kNumberLabel, ControlKind::Static, "&Block no:", 7, 25, 50, 8},
    {D::kNumber, ControlKind::Edit, nullptr, 60, 23, 42, 12, kStyleDigits},
    JV_BLOCK_KIND_ROWS(42, "&EOL"),
    {1, ControlKind::DefPushButton, "OK", 232, 4, 44, 14},
    {2, ControlKind::PushButton, "Cancel", 232, 20, 44, 14},
    {D::kTemplateButton, ControlKind::PushButton, "Template", 232, 88, 44, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Create new block", 282, 108, kControls};

void Connect(CDiaGeneral& dlg, int id, std::function<void()> handler) {
  if (auto* b = FindControlAs<QAbstractButton>(dlg, id)) QObject::connect(b, &QAbstractButton::clicked, &dlg, handler);
}


}  // namespace

// screen_ is handed to kinds_ here, so it must stay declared before kinds_ in the class; its
// values arrive in PreInitDialog.
CDiaCreateNewBlock::CDiaCreateNewBlock(QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), kinds_(*this, screen_) {
  Connect(*this, K::kGraphic, [this] { OnGraphic(); });
  Connect(*this, K::kText, [this] { OnText(); });
  Connect(*this, kTemplateButton, [this] { OnTemplate(); });
}

CDiaCreateNewBlock::~CDiaCreateNewBlock() = default;

void CDiaCreateNewBlock::PreInitDialog() {
  screen_ = BlockTextScreen::Current();
  // This method runs again after a template is loaded, and the draft must then be kept rather than
  // replaced.
  if (!block_) {
    block_ = std::make_unique<DBlock>();
    block_->SetNumber(FirstFreeBlockNumber());
  }
  name_ = block_->Name().Get();
  number_ = initialNumber_ = block_->GetNumber();
  TerminalModel* model = GetCurrentTerminal();
  if (fromTemplate_)
    graphic_ = block_->IsGraphicBlock();
  else
    graphic_ = screen_.graphicScreen && !(model && model->IsSystemBlockNumber(static_cast<int>(number_)));
}

void CDiaCreateNewBlock::Init() {
  kinds_.SetSizeLabels();
  kinds_.ShowScreenSize(true);
  TerminalModel* model = GetCurrentTerminal();
  // A template settles the kind, so the controls are narrowed to fit it: a graphic one loses the
  // text choice and sizes, and a system one also has its number and name locked.
  if (fromTemplate_) {
    if (block_->IsGraphicBlock()) {
      kinds_.ChooseGraphic();
      if (QWidget* text = Control(K::kText)) text->setEnabled(false);
      kinds_.ShowWidth(false);
      kinds_.ShowScreenSize(false);
    } else if (block_->IsSystemBlock()) {
      kinds_.ShowType(false);
      kinds_.ShowWidth(false);
      kinds_.ShowScreenSize(false);
      for (int id : {kNumber, kName, kTemplateButton}) Control(id)->setEnabled(false);
    } else if (auto* text = dynamic_cast<DTextBlock*>(block_.get())) {
      kinds_.ShowTextBlock(*text);
    }
  } else if (!graphic_) {
    kinds_.ShowNewTextOnly();
  } else if (model && model->OffersTextBlocks()) {
    OnText();
  } else {
    kinds_.ChooseGraphic();
    if (screen_.secondSize) kinds_.ShowWidth(false);
  }
  if (auto* edit = FindControlAs<QLineEdit>(*this, kName))
    if (const uint32_t limit = block_->Name().GetMaxLength()) edit->setMaxLength(static_cast<int>(limit));
}

bool CDiaCreateNewBlock::DoDataExchange(bool save) {
  if (!save) {
    IOSignalFieldGroup::SetControlText(Control(kName), name_);
    return ExchangeControl(Control(kNumber), kDataUnsigned, &number_, false);
  }
  name_ = IOSignalFieldGroup::GetControlText(Control(kName));
  if (!ExchangeControl(Control(kNumber), kDataUnsigned, &number_, true)) return false;
  TerminalModel* model = GetCurrentTerminal();
  // Without a current terminal the highest number is 989, so 989 passes and 990 is refused.
  const int highest = model ? model->GetHighestUserBlock() : 989;
  return CheckNumberRange(Control(kNumber), number_, 0, static_cast<uint32_t>(highest));
}

void CDiaCreateNewBlock::OnOK() {
  if (!DoDataExchange(true)) return;
  DBlockContainer* blocks = CurrentBlockContainer();
  // The suggested number is accepted without a lookup. With 12 suggested, typing 15 while block 15
  // exists is refused and the dialog stays open.
  if (number_ != initialNumber_ && blocks && blocks->FindBlock(number_)) {
    RefuseTakenBlockNumber(Control(kNumber));
    return;
  }
  CDiaGeneral::OnOK();
}

bool CDiaCreateNewBlock::Validate() {
  if (block_->Name().IsValidText(name_)) return true;
  FocusAndSelect(Control(kName));
  return false;
}

void CDiaCreateNewBlock::Store() {
  DBlockContainer* blocks = CurrentBlockContainer();
  if (!blocks) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A template's kind comes from the draft, a fresh block's from the radio buttons.
  const bool graphic = fromTemplate_ ? block_->IsGraphicBlock() : kinds_.GraphicChecked();
  const int width = kinds_.Width(), size = kinds_.Size();
  block_->Name().SetText(name_);
  DBase* made = blocks->CreateBlockFrom(number_, graphic, *block_);
  auto* block = dynamic_cast<DBlock*>(made);
  if (block) {
    if (copyAll_) {
      // A template comes whole, its objects with it.
      block->CopyFrom(*block_);
      // Set after the copy so that the number chosen in the dialog stands, whatever number the
      // draft carried.
      block->SetNumber(number_);
    }
    // Every new block, a template's too, starts at the project's colours.
    block->ApplyDefaultColors();
    // Sizes are written after the template copy, which would otherwise replace the user's choice,
    // and before RecomputeSize, so the totals include them.
    if (auto* text = dynamic_cast<DTextBlock*>(block)) {
      BlockKindControls::StoreWidth(*text, width, screen_.columns);
      BlockKindControls::StoreScreenSize(*text, size, screen_);
    }
    block->RecomputeSize();
    blocks->RecomputeSize();
    UpdateActiveDocumentViews(this, 1, &block->No());
  }
  block_.reset();
  created_ = made;
  QApplication::restoreOverrideCursor();
  // The editor opens last, once the wait cursor is gone and the draft released.
  if (block && openEditor_) OpenBlockEditor(*block);
}

void CDiaCreateNewBlock::OnGraphic() {
  if (fromTemplate_) return;
  graphic_ = true;
  kinds_.ChooseGraphic();
}

void CDiaCreateNewBlock::OnText() {
  // Clicks on a kind are ignored once a template has fixed it.
  if (fromTemplate_) return;
  graphic_ = false;
  kinds_.ChooseText();
}

void CDiaCreateNewBlock::OnTemplate() {
  std::unique_ptr<DBlock> loaded = RunBlockTemplateStep(block_.get(), this);
  // No block returned means the present draft and all fields stay as they are.
  if (!loaded) return;
  block_ = std::move(loaded);
  fromTemplate_ = true;
  block_->SetNumber(FirstFreeBlockNumber());
  // PreInitDialog overwrites initialNumber_, so the number first suggested is kept aside and put
  // back below.
  const uint32_t initial = initialNumber_;
  // Tracking is off while the controls are refilled, so the refill does not count as the user's
  // edits; ShowModified then marks the dialog changed on purpose.
  SetChangeTracking(false);
  PreInitDialog();
  DoDataExchange(false);
  Init();
  SetChangeTracking(true);
  initialNumber_ = initial;
  copyAll_ = true;
  // One template per dialog: the button stays disabled from here on.
  Control(kTemplateButton)->setEnabled(false);
  ShowModified(true);
}

int CDiaCreateNewBlock::Run(DialogRequest& request) {
  CDiaCreateNewBlock dlg(request.parent);
  if (request.number == kNoEditor) dlg.SetOpenEditor(false);
  const int result = dlg.DoModal();
  // The outputs are filled on OK alone. objectOut can still be null then, if the container made no
  // block.
  if (result == QDialog::Accepted) {
    request.objectOut = dlg.GetCreatedBlock();
    request.textOut = std::to_string(dlg.GetBlockNumber());
  }
  return result;
}
