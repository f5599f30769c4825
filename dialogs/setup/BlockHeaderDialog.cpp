/*
 * Runs the block header dialog for an existing block, a new one or one read from a template.
 * Values move from the block into members (PreInitDialog), on to the controls (DoDataExchange),
 * and Init then fits the controls to the block's kind and the terminal. On OK the members are read
 * back, tested by Validate and written by Store, which also creates or renumbers the block and
 * tells the views. A new header works on a block of its own until Store makes the real one in the
 * container. Loading a template runs the first three steps again on the block read.
 */
#include "dialogs/setup/BlockHeaderDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <cstdlib>

#include "app/ChildFrame.h"
#include "dialogs/setup/BlockDialogChecks.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/network/MailRecipients.h"
#include "ui/CViewBlockEditor.h"
#include "ui/ColorButton.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using D = CDiaBlockHeader;
using K = BlockKindControls;

// The dialogs the header's buttons open.
constexpr int kBlockOptionsDialog = 124;
constexpr int kLocalKeysDialog = 540;
constexpr int kKeyFieldDialog = 390;
constexpr int kRecipientsDialog = 527;
// Bounds the arrows, not what can be typed. Typing 9 moves the bar to 3 and leaves the 9 in the
// edit, for Validate to judge.
constexpr int kMaxThickness = 3;

// The signal labels are the longest of the dialog: their edits start
// where "Mail completion signal:" ends in our font.
#define JV_SIGNAL_ROW(i, caption, y)                                                     \
  {D::kSignals[i].label, ControlKind::Static, caption, 4, (y) + 2, 94, 8},               \
      {D::kSignals[i].edit, ControlKind::Edit, nullptr, 100, y, 56, 12},                 \
      {D::kSignals[i].browse, ControlKind::PushButton, "I/O", 158, (y) - 1, 20, 14},     \
      {D::kSignals[i].comment, ControlKind::Edit, nullptr, 180, y, 44, 12, kStyleReadOnly | kStyleDisabled}

// Password and security level controls lie in the same place, so Init shows or hides them by which
// property is active. The frame kThicknessSpin is a placeholder that the constructor replaces with
// a scroll bar.
const ControlSpec kControls[] = {
    {-1, ControlKind::GroupBox, nullptr, 0, 3, 229, 37},
    {333, ControlKind::Static, "&Block no:", 4, 13, 32, 8},
    {D::kNumber, ControlKind::Edit, nullptr, 76, 11, 42, 12, kStyleDigits},
    {331, ControlKind::Static, "Block &name:", 4, 29, 42, 8},
    {D::kName, ControlKind::Edit, nullptr, 76, 27, 148, 12, kStyleOemFont},
    {-1, ControlKind::GroupBox, nullptr, 0, 41, 271, 56},
    JV_SIGNAL_ROW(0, "&Display signal:", 49),
    JV_SIGNAL_ROW(1, "&Print signal: ", 65),
    JV_SIGNAL_ROW(2, "&Completion signal:", 81),
    {D::kPrReset, ControlKind::CheckBox, "&Reset ", 228, 83, 33, 10},
    {-1, ControlKind::GroupBox, nullptr, 0, 98, 271, 97},
    JV_SIGNAL_ROW(3, "&Send mail signal:", 107),
    JV_SIGNAL_ROW(4, "Mail c&ompletion signal:", 123),
    {D::kMailReset, ControlKind::CheckBox, "R&eset ", 228, 125, 33, 10},
    {D::kMailLabel, ControlKind::Static, "&Mail to address:", 5, 146, 60, 8},
    {D::kRecipients, ControlKind::ListBox, nullptr, 75, 142, 150, 32, kStyleSorted},
    {D::kChooseRecipients, ControlKind::PushButton, "...", 227, 142, 14, 15},
    {D::kAttachLabel, ControlKind::Static, "Attach &file:", 5, 183, 60, 8},
    {D::kAttach, ControlKind::Edit, nullptr, 76, 179, 150, 14, kStyleOemFont},
    {D::kPasswordLabel, ControlKind::Static, "Pass&word:", 4, 202, 52, 8},
    {D::kPassword, ControlKind::Edit, nullptr, 76, 200, 148, 12, kStylePassword | kStyleOemFont},
    // In the password's place on the terminals that have security levels.
    {D::kLevelLabel, ControlKind::Static, "Security Level:", 4, 202, 60, 8, kStyleHidden},
    {D::kLevels, ControlKind::ComboDropList, nullptr, 76, 200, 52, 70, kStyleHidden},
    {D::kLevelNames, ControlKind::ComboDropList, nullptr, 129, 200, 95, 70, kStyleOemFont | kStyleHidden},
    {D::kPreload, ControlKind::CheckBox, "Background block:", 4, 216, 84, 10},
    {D::kPreloadNo, ControlKind::Edit, nullptr, 90, 216, 38, 12, kStyleDigits},
    {D::kPreloadNames, ControlKind::ComboDropList, nullptr, 129, 216, 95, 76, kStyleSorted},
    {D::kCursorColorLabel, ControlKind::Static, "C&ursor color:", 4, 233, 55, 8},
    {D::kCursorColor, ControlKind::ColorButton, "...", 76, 231, 14, 15},
    {D::kThicknessLabel, ControlKind::Static, "Cursor &thickness:", 4, 251, 65, 8},
    {D::kThickness, ControlKind::Edit, nullptr, 76, 248, 52, 12, kStyleDigits},
    {D::kThicknessSpin, ControlKind::Frame, nullptr, 130, 249, 10, 12},
    JV_BLOCK_KIND_ROWS(262, "EOL"),
    {D::kStatus, ControlKind::PushButton, "St&atus...", 232, 232, 44, 14},
    {D::kFkeys, ControlKind::PushButton, "&Fkeys...", 232, 253, 44, 14},
    {D::kKeyfield, ControlKind::PushButton, "&Keyfield...", 232, 274, 44, 14},
    {D::kTemplateButton, ControlKind::PushButton, "Template", 232, 295, 44, 14},
    {1, ControlKind::DefPushButton, "OK", 232, 4, 44, 14},
    {2, ControlKind::PushButton, "Cancel", 232, 20, 44, 14},
};
#undef JV_SIGNAL_ROW
const DialogTemplate kTemplate{D::kTemplateId, "Block Header", 282, 322, kControls};

// The one system block whose header keeps the key field button, where the screen has key fields,
// and whose number alone is enough for the mail part.
constexpr int kFirstSystemBlock = 990;


std::string EditText(const QWidget& dlg, int id) {
  auto* e = FindControlAs<QLineEdit>(dlg, id);
  return e ? ToAnsi(e->text()) : std::string();
}

}  // namespace

CDiaBlockHeader::CDiaBlockHeader(DBase* block, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), kinds_(*this, screen_) {
  // A null block, or an object that is no DBlock, leaves block_ null, and PreInitDialog then
  // starts a new block. existing_ is noted now because block_ is never null after that.
  block_ = dynamic_cast<DBlock*>(block);
  existing_ = block_ != nullptr;
  for (auto& g : groups_) g = std::make_unique<IOSignalFieldGroup>();
  // Buttons missing from the template are passed over. The local name hides QObject's connect,
  // which is why the inner call is qualified.
  auto connect = [this](int id, void (CDiaBlockHeader::*handler)()) {
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      QObject::connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  connect(K::kGraphic, &CDiaBlockHeader::OnGraphic);
  connect(K::kText, &CDiaBlockHeader::OnText);
  connect(kPreload, &CDiaBlockHeader::OnPreload);
  connect(kStatus, &CDiaBlockHeader::OnStatus);
  connect(kFkeys, &CDiaBlockHeader::OnFkeys);
  connect(kKeyfield, &CDiaBlockHeader::OnKeyfield);
  connect(kChooseRecipients, &CDiaBlockHeader::OnChooseRecipients);
  connect(kTemplateButton, &CDiaBlockHeader::OnTemplate);
  if (auto* e = FindControlAs<QLineEdit>(*this, kPreloadNo))
    QObject::connect(e, &QLineEdit::textChanged, this, [this] { OnPreloadNumber(); });
  // The edit reports changes made by code as well, but the list reports only the user's choice. So
  // OnPreloadNumber can move the list without OnPreloadName writing the number back.
  if (auto* c = FindControlAs<QComboBox>(*this, kPreloadNames))
    QObject::connect(c, &QComboBox::activated, this, [this] { OnPreloadName(); });
  auto* levels = FindControlAs<QComboBox>(*this, kLevels);
  auto* names = FindControlAs<QComboBox>(*this, kLevelNames);
  if (levels && names) {
    // Both lists hold the levels in the same order, so the index alone carries the choice across.
    // The activated signal does not come from setCurrentIndex, so the two do not call each other
    // in a circle.
    QObject::connect(levels, &QComboBox::activated, names, [names](int i) { names->setCurrentIndex(i); });
    QObject::connect(names, &QComboBox::activated, levels, [levels](int i) { levels->setCurrentIndex(i); });
  }
  // The up-down beside the cursor thickness: the arrows step the edit.
  auto* spin = new QScrollBar(Qt::Vertical);
  // A vertical scroll bar has its minimum at the top by default; inverted, a move upwards raises
  // the thickness.
  spin->setInvertedAppearance(true);
  spin->setInvertedControls(true);
  spin->setRange(1, kMaxThickness);
  ReplaceControl(*this, kThicknessSpin, spin);
  if (auto* e = FindControlAs<QLineEdit>(*this, kThickness)) {
    QObject::connect(spin, &QScrollBar::valueChanged, e, [e](int v) {
      // An equal text is left alone, so the edit is not rewritten for a value it already shows.
      if (e->text() != QString::number(v)) e->setText(QString::number(v));
    });
    QObject::connect(e, &QLineEdit::textChanged, spin, [spin](const QString& t) {
      // Without the blocker, emptying the edit would be undone: the empty text reads as 0, the bar
      // takes 1 as its nearest value, and its signal would write "1" back while the user is still
      // typing.
      const QSignalBlocker quiet(spin);
      spin->setValue(t.toInt());
    });
  }
}

CDiaBlockHeader::~CDiaBlockHeader() = default;

// An id without a control is ignored, so the rules can name controls freely.
void CDiaBlockHeader::Enable(int id, bool on) {
  if (QWidget* w = Control(id)) w->setEnabled(on);
}

void CDiaBlockHeader::Show(int id, bool on) {
  if (QWidget* w = Control(id)) w->setVisible(on);
}

// Runs once at the start and again from OnTemplate. The second time block_ is set, so the first
// branch is taken while newBlock_ stays true; fromTemplate_ tells such a block from a plain new
// one.
void CDiaBlockHeader::PreInitDialog() {
  screen_ = BlockTextScreen::Current();
  TerminalModel* model = GetCurrentTerminal();
  if (block_) {
    // A key field the header made itself goes before the block's, so the one from the first run is
    // kept when a template is loaded.
    keyField_ = ownKeyField_ ? ownKeyField_.get() : block_->GetKeyField();
  } else {
    // This block only collects the values of the dialog. It is not in the container; Store hands
    // it to CreateBlockFrom as the source of the real one.
    ownBlock_ = std::make_unique<DBlock>();
    ownBlock_->SetNumber(FirstFreeBlockNumber());
    block_ = ownBlock_.get();
    newBlock_ = true;
    if (screen_.keyFields) {
      ownKeyField_ = std::make_unique<DKeyField>();
      keyField_ = ownKeyField_.get();
    }
  }
  DBlock& b = *block_;
  // Kept beside the edited number so that OnOK and Store can tell a renumbering from an unchanged
  // number.
  startNumber_ = b.GetNumber();
  number_ = startNumber_;
  name_ = b.Name().Get();
  password_ = b.Password().Get();
  prReset_ = b.PrComplIOReset().Get() ? 1 : 0;
  statusWord_ = b.StatusWord().Get();
  cursorColor_.second = b.CursorColor().Get();
  thickness_ = b.CursorThickness().Get();
  mailReset_ = b.MailComplIOReset().Get() ? 1 : 0;
  attach_ = b.MailAttach().Get();
  mailTo_ = b.MailTo().Get();
  level_ = std::to_string(b.SecurityLevel().Get());
  // A given or loaded block keeps its kind; a new one is graphic where the
  // screen is, unless its number is a system block's.
  if (existing_)
    graphic_ = b.IsGraphicBlock();
  else
    graphic_ = screen_.graphicScreen && !(model && model->IsSystemBlockNumber(static_cast<int>(startNumber_)));
}

// Enables the background block, cursor color and thickness controls where their properties are
// active. On a graphic system block the color and thickness stay locked even then; the background
// block does not depend on that.
void CDiaBlockHeader::ApplyRules(bool graphic) {
  TerminalModel* model = GetCurrentTerminal();
  const bool reserved = graphic && model && model->IsGraphicSystemBlock(static_cast<int>(block_->GetNumber()));
  const bool preload = block_->PreloadBlock().IsActive();
  for (int id : {kPreload, kPreloadNames, kPreloadNo}) Enable(id, preload);
  const bool color = block_->CursorColor().IsActive() && !reserved;
  for (int id : {kCursorColorLabel, kCursorColor}) Enable(id, color);
  const bool thickness = block_->CursorThickness().IsActive() && !reserved;
  for (int id : {kThicknessLabel, kThickness, kThicknessSpin}) Enable(id, thickness);
}

void CDiaBlockHeader::Init() {
  TerminalModel* model = GetCurrentTerminal();
  DBlock& b = *block_;
  const int n = static_cast<int>(b.GetNumber());
  if (auto* check = FindControlAs<QAbstractButton>(*this, kPreload)) check->setChecked(b.PreloadBlock().Get());
  kinds_.SetSizeLabels();
  kinds_.ShowScreenSize(true);
  const bool keyFieldButton = screen_.keyFields;
  EnableForDialog(Control(kKeyfield), kKeyFieldDialog, keyFieldButton);
  // A block read from a template has a fixed kind already, so the branches below treat it like an
  // existing one.
  const bool isNew = newBlock_ && !fromTemplate_;
  // The order matters: a graphic block is taken here even if it is a system block too, and the
  // system branch sees only the others. The kind of a stored graphic block cannot change, so the
  // text choice is locked.
  if (!isNew && b.IsGraphicBlock()) {
    kinds_.ChooseGraphic();
    Enable(K::kText, false);
    kinds_.ShowWidth(false);
    kinds_.ShowScreenSize(false);
    ApplyRules(true);
  } else if (!isNew && b.IsSystemBlock()) {
    kinds_.ShowType(false);
    kinds_.ShowWidth(false);
    kinds_.ShowScreenSize(false);
    Enable(kNumber, false);
    Enable(kName, false);
    EnableForDialog(Control(kKeyfield), kKeyFieldDialog, screen_.keyFields && n == kFirstSystemBlock);
    for (int id : {kPreload, kPreloadNames, kPreloadNo, kCursorColorLabel, kCursorColor, kThicknessLabel, kThickness,
                   kThicknessSpin, kTemplateButton})
      Enable(id, false);
  } else if (!isNew) {
    // The screen size is noted after the controls have shown the block, from the block itself.
    if (auto* text = dynamic_cast<DTextBlock*>(&b)) {
      kinds_.ShowTextBlock(*text);
      savedScreenSize_ = text->ScreenSize().GetValue();
    }
    ApplyRules(false);
  } else if (graphic_) {
    // Where the terminal offers text blocks as well, a new block starts as text. OnText also
    // clears graphic_, so the mail and printer tests further down see a text block.
    if (model && model->OffersTextBlocks()) {
      OnText();
    } else {
      kinds_.ChooseGraphic();
      if (screen_.secondSize) kinds_.ShowWidth(false);
      ApplyRules(true);
    }
  } else {
    kinds_.ShowNewTextOnly();
    ApplyRules(false);
  }
  for (size_t i = 0; i < groups_.size(); ++i) {
    // The order has to match kSignals: display, print, completion, send mail, mail completion. The
    // groups 3 and 4 are switched off below by these positions, so a row put in between would hit
    // the wrong signals.
    IOProperty* props[] = {&b.IODisplay(), &b.IOPrinter(), &b.IOPrCompl(), &b.MailToSignal(), &b.IOMailCompl()};
    const SignalRow& row = kSignals[i];
    groups_[i]->AttachAndLoad(Control(row.label), FindControlAs<QLineEdit>(*this, row.edit), Control(row.browse),
                              nullptr, nullptr, Control(row.comment), props[i]);
  }
  // A length of 0 means the property gives no limit, and the edit then keeps its own.
  auto limit = [this](int id, uint32_t length) {
    if (auto* e = FindControlAs<QLineEdit>(*this, id))
      if (length) e->setMaxLength(static_cast<int>(length));
  };
  limit(kName, b.Name().GetMaxLength());
  for (int id : {kNumber, kPreloadNo, kThickness}) limit(id, 3);
  // The property's limit goes first; kPasswordLength fills in where it gives 0.
  limit(kPassword, b.Password().GetMaxLength() ? b.Password().GetMaxLength() : kPasswordLength);
  if (!b.Password().IsActive()) {
    Show(kPassword, false);
    Show(kPasswordLabel, false);
  }
  auto* levels = FindControlAs<QComboBox>(*this, kLevels);
  auto* names = FindControlAs<QComboBox>(*this, kLevelNames);
  DPassword* passwords = GetCurrentPassword();
  // The level controls need the active property, both lists and the current password object. If
  // one is missing they stay hidden, and the password row above follows its own property.
  if (b.SecurityLevel().IsActive() && levels && names && passwords) {
    levels->clear();
    names->clear();
    FillPasswordLevelCombos(*passwords, *levels, *names);
    // The level is looked up by its text, not used as an index. A level missing from the list
    // gives -1, which leaves both lists without a choice.
    levels->setCurrentIndex(levels->findText(QString::fromStdString(level_)));
    names->setCurrentIndex(levels->currentIndex());
    for (int id : {kLevels, kLevelNames, kLevelLabel}) Show(id, true);
  } else {
    for (int id : {kLevels, kLevelNames, kLevelLabel}) Show(id, false);
  }
  NumberRange* localKeys = model ? model->GetKeyRange() : nullptr;
  // Only a range that exists and is empty locks the button. A terminal without a key range, or no
  // terminal, leaves it to EnableForDialog.
  EnableForDialog(Control(kFkeys), kLocalKeysDialog, !(localKeys && localKeys->IsEmpty()));
  EnableForDialog(Control(kStatus), kBlockOptionsDialog);
  if (!b.IOPrCompl().IsActive()) Enable(kPrReset, false);
  // This has to follow the kind branches, because MailAvailable reads graphic_ for a new block and
  // OnText may just have changed it.
  if (MailAvailable()) {
    FillRecipients();
    // The numbers name the mail client's addresses: nothing to choose from
    // without it.
    EnableForDialog(Control(kChooseRecipients), kRecipientsDialog, CurrentMailClient() != nullptr);
  } else {
    groups_[3]->Enable(false);
    groups_[4]->Enable(false);
    Show(kRecipients, false);
    for (int id : {kMailLabel, kChooseRecipients, kAttach, kAttachLabel, kMailReset}) Enable(id, false);
  }
  if (!screen_.printerPort && !graphic_) {
    // Without a printer a text block has a fixed width.
    if (auto* fixed = FindControlAs<QAbstractButton>(*this, K::kFixed)) fixed->setChecked(true);
  }
  // OnPreload reads whether the check box is enabled, so it comes after the rules. It puts the
  // number into the edit, and the name can be chosen only once the list has been filled.
  OnPreload();
  FillPreloadNames();
  OnPreloadNumber();
  // This comes last: the signal groups have been loaded by now, and clearing the edits earlier
  // would let the loading fill them again.
  if (HidesPrintSignals()) {
    for (int id : {160, 152, 143, 134, 303, 307, 309, 308}) {
      if (auto* e = FindControlAs<QLineEdit>(*this, id)) e->clear();
      Enable(id, false);
    }
    if (auto* reset = FindControlAs<QAbstractButton>(*this, kPrReset)) reset->setChecked(false);
    Enable(kPrReset, false);
  }
}

// A plain new block is not of its final type yet, so the user's choice in graphic_ decides; any
// other block is asked itself. A block that is not text still qualifies with the number 990, but
// in either case the mail signal property has to be active.
bool CDiaBlockHeader::MailAvailable() const {
  const bool text = newBlock_ && !fromTemplate_ ? !graphic_ : block_->IsTextBlock();
  return block_->MailToSignal().IsActive() && (text || block_->GetNumber() == kFirstSystemBlock);
}

// Holds for a system block, text or graphic, for which the terminal has no block settings. Without
// a terminal nothing is hidden.
bool CDiaBlockHeader::HidesPrintSignals() const {
  TerminalModel* model = GetCurrentTerminal();
  if (!model) return false;
  const int n = static_cast<int>(block_->GetNumber());
  return (block_->IsSystemBlock() || model->IsGraphicSystemBlock(n)) && !model->HasBlockSettings(n);
}

void CDiaBlockHeader::FillRecipients() {
  auto* list = FindControlAs<QListWidget>(*this, kRecipients);
  if (!list) return;
  // The list is rebuilt from the dialog's mailTo_, not from the block, so it shows a choice that
  // is not stored yet. Clearing first matters because OnChooseRecipients calls this again.
  list->clear();
  for (const MailRecipientRow& row : FillMailRecipients(mailTo_, CurrentMailClient()).chosen)
    list->addItem(FromAnsi(row.text));
}

void CDiaBlockHeader::FillPreloadNames() {
  auto* combo = FindControlAs<QComboBox>(*this, kPreloadNames);
  DBlockContainer* blocks = CurrentBlockContainer();
  if (!combo || !blocks) return;
  const QSignalBlocker quiet(combo);
  combo->clear();
  blocks->ForEachChild([&](const DBase& each) {
    auto* b = dynamic_cast<DBlock*>(const_cast<DBase*>(&each));
    // Blocks without a name are left out. The number travels as the item's data, so it stays with
    // its name when the list is sorted.
    if (b && !b->Name().Get().empty())
      combo->addItem(FromAnsi(TerminalOemToAnsi(b->Name().Get())), QVariant::fromValue(b->GetNumber()));
  });
  // Sorting moves the rows, so the entry for the current number has to be looked up again
  // afterwards.
  combo->model()->sort(0);
  OnPreloadNumber();
}

void CDiaBlockHeader::OnPreload() {
  auto* check = FindControlAs<QAbstractButton>(*this, kPreload);
  auto* edit = FindControlAs<QLineEdit>(*this, kPreloadNo);
  auto* combo = FindControlAs<QComboBox>(*this, kPreloadNames);
  if (!check || !edit || !combo) return;
  // A box that is checked but disabled counts as off. Switching on writes the block's stored
  // number: a number typed before the box was cleared is not brought back.
  if (check->isChecked() && check->isEnabled()) {
    edit->setEnabled(true);
    edit->setText(QString::number(block_->PreloadBlockNo().Get()));
    combo->setEnabled(true);
    OnPreloadNumber();
  } else {
    edit->clear();
    edit->setEnabled(false);
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
  }
}

void CDiaBlockHeader::OnPreloadNumber() {
  auto* combo = FindControlAs<QComboBox>(*this, kPreloadNames);
  if (!combo) return;
  const QSignalBlocker quiet(combo);
  bool ok = false;
  const uint32_t n = FindControlAs<QLineEdit>(*this, kPreloadNo)->text().toUInt(&ok);
  DBlockContainer* blocks = CurrentBlockContainer();
  // An empty or non-numeric text, or a number without a block, clears the choice. A block that
  // exists without a name has no row, so findData gives -1 and the result is the same.
  if (block_->PreloadBlockNo().IsActive() && ok && blocks && blocks->FindBlock(n))
    combo->setCurrentIndex(combo->findData(QVariant::fromValue(n)));
  else
    combo->setCurrentIndex(-1);
}

void CDiaBlockHeader::OnPreloadName() {
  auto* combo = FindControlAs<QComboBox>(*this, kPreloadNames);
  // Writing the number fires textChanged, and OnPreloadNumber then selects the row with that same
  // number.
  if (combo && combo->currentIndex() >= 0)
    FindControlAs<QLineEdit>(*this, kPreloadNo)->setText(QString::number(combo->currentData().toUInt()));
}

void CDiaBlockHeader::OnGraphic() {
  // The kind can be chosen only for a plain new block; a stored one or one from a template keeps
  // its own.
  if (!newBlock_ || fromTemplate_) return;
  graphic_ = true;
  kinds_.ChooseGraphic();
  ApplyRules(true);
}

void CDiaBlockHeader::OnText() {
  if (!newBlock_ || fromTemplate_) return;
  graphic_ = false;
  kinds_.ChooseText();
  ApplyRules(false);
}

void CDiaBlockHeader::OnStatus() {
  DialogRequest request;
  request.parent = this;
  request.object = static_cast<DBase*>(block_);
  request.number = graphic_ ? 1 : 0;
  // The options dialog works on the block; the header keeps the word until
  // its own OK, so that its Cancel leaves the block as it was.
  const uint32_t before = block_->StatusWord().Get();
  // The word is lent to the block for the time of the options dialog. Each path has to reach the
  // restoring line below, so do not return in between.
  block_->StatusWord().Set(statusWord_);
  if (RunDialogOk(kBlockOptionsDialog, request)) {
    statusWord_ = block_->StatusWord().Get();
    ShowModified(true);
  }
  block_->StatusWord().Set(before);
}

void CDiaBlockHeader::OnFkeys() {
  DialogRequest request;
  request.parent = this;
  request.object = static_cast<DBase*>(block_);
  if (RunDialogOk(kLocalKeysDialog, request)) ShowModified(true);
}

void CDiaBlockHeader::OnKeyfield() {
  // There is no key field where the screen has none. For a new block the dialog edits the header's
  // own, which Store copies into the created block.
  if (!keyField_) return;
  DialogRequest request;
  request.parent = this;
  request.object = static_cast<DBase*>(keyField_);
  request.number = -1;
  RunDialogOk(kKeyFieldDialog, request);
}

void CDiaBlockHeader::OnChooseRecipients() {
  DialogRequest request;
  request.parent = this;
  request.text = mailTo_;
  // An accepted dialog with the same addresses changes nothing, so the header is not marked as
  // modified.
  if (!RunDialogOk(kRecipientsDialog, request) || request.textOut == mailTo_) return;
  mailTo_ = request.textOut;
  ShowModified(true);
  FillRecipients();
}

void CDiaBlockHeader::OnTemplate() {
  // The template is made from the block and not from the fields, so unsaved edits of an existing
  // block would be missing from it.
  if (!newBlock_ && IsModified()) {
    ShowMessage("Block header has changed. Save it before exporting it.", {}, PromptIcon::None);
    return;
  }
  std::unique_ptr<DBlock> loaded = RunBlockTemplateStep(block_, this);
  // Null means that a template was saved or nothing was read; the header goes on as it was.
  if (!loaded) return;
  // The assignment destroys the block the header had made, so block_ has to be pointed at the new
  // one before anything uses it.
  ownBlock_ = std::move(loaded);
  block_ = ownBlock_.get();
  existing_ = true;
  // The number in the template may be taken in this project, so the block gets a free one.
  block_->SetNumber(FirstFreeBlockNumber());
  // PreInitDialog overwrites startNumber_ with the loaded block's number; this copy puts the
  // dialog's own back.
  const uint32_t start = startNumber_;
  fromTemplate_ = true;
  // Filling the controls would otherwise count as edits by the user. The header is marked as
  // modified once, at the end.
  SetChangeTracking(false);
  // The order is fixed: the block's values go into the members, the members into the controls, and
  // Init then enables and hides by what it finds.
  PreInitDialog();
  DoDataExchange(false);
  Init();
  SetChangeTracking(true);
  startNumber_ = start;
  Enable(kTemplateButton, false);
  ShowModified(true);
}

bool CDiaBlockHeader::DoDataExchange(bool save) {
  if (!save) {
    IOSignalFieldGroup::SetControlText(Control(kName), name_);
    IOSignalFieldGroup::SetControlText(Control(kPassword), password_);
    IOSignalFieldGroup::SetControlText(Control(kAttach), attach_);
  } else {
    name_ = IOSignalFieldGroup::GetControlText(Control(kName));
    password_ = IOSignalFieldGroup::GetControlText(Control(kPassword));
    attach_ = IOSignalFieldGroup::GetControlText(Control(kAttach));
  }
  // A failed exchange stops here, before the values below are read and checked.
  if (!ExchangeControls(*this,
                        {{kPrReset, kDataInt, &prReset_},
                         {kMailReset, kDataInt, &mailReset_},
                         {kNumber, kDataUnsigned, &number_},
                         {kLevels, kDataText, &level_},
                         {kThickness, kDataUnsigned, &thickness_},
                         {kCursorColor, kDataPair, &cursorColor_}},
                        save))
    return false;
  if (!save) return true;
  levelName_ = ToAnsi(FindControlAs<QComboBox>(*this, kLevelNames)->currentText());
  preloadNo_ = EditText(*this, kPreloadNo);
  // The checks stop at the first failure, so the user sees one message and the focus stays on that
  // field.
  return CheckNumberRange(Control(kNumber), number_, 0, kHighestNumber) &&
         CheckTextLength(Control(kPassword), password_, kPasswordLength) &&
         CheckTextLength(Control(kAttach), attach_, kAttachLength);
}

void CDiaBlockHeader::OnOK() {
  if (!DoDataExchange(true)) return;
  DBlockContainer* blocks = CurrentBlockContainer();
  const bool taken = blocks && blocks->FindBlock(number_);
  // A block keeping its number finds itself and passes: 5 left at 5 is fine, 5 changed to an
  // existing 7 is refused. A block from a template is not in the container, so for it any taken
  // number is a clash.
  if (taken && (fromTemplate_ || number_ != startNumber_)) {
    RefuseTakenBlockNumber(Control(kNumber));
    return;
  }
  CDiaGeneral::OnOK();
}

bool CDiaBlockHeader::Validate() {
  DBlock& b = *block_;
  struct Check {
    bool valid;
    int focus;
  };
  // The table order decides which field gets the focus when several are wrong. Thickness is tested
  // only where the property is active, since its edit is locked otherwise.
  const Check checks[] = {
      {b.Name().IsValidText(name_), kName},
      {b.StatusWord().IsValidValue(statusWord_), kStatus},
      {b.Password().IsValidText(password_), kPassword},
      {!b.CursorThickness().IsActive() || b.CursorThickness().IsValidValue(thickness_), kThickness},
  };
  for (const Check& c : checks)
    if (!c.valid) {
      FocusAndSelect(Control(c.focus));
      return false;
    }
  // A group that refuses leaves its own error text for the apply step.
  for (auto& g : groups_)
    if (!g->Check(true)) return false;
  return true;
}

void CDiaBlockHeader::Store() {
  DBlockContainer* blocks = CurrentBlockContainer();
  // Without a container nothing has been written yet, and the wait cursor is not set either.
  if (!blocks) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DBlock& b = *block_;
  // The values go into the edited block first, because CreateBlockFrom below takes them from it
  // for a new block.
  b.Name().SetText(name_);
  b.Password().SetText(password_);
  if (b.SecurityLevel().IsActive()) b.SecurityLevel().Set(static_cast<uint32_t>(std::atoi(level_.c_str())));
  b.PrComplIOReset().Set(prReset_ != 0);
  b.CursorColor().Set(cursorColor_.second);
  b.CursorThickness().Set(thickness_);
  auto* preload = FindControlAs<QAbstractButton>(*this, kPreload);
  b.PreloadBlock().Set(preload && preload->isChecked());
  // OnPreload empties the edit when the box is off, so an empty text keeps the stored number and
  // does not turn it into 0.
  if (!preloadNo_.empty()) b.PreloadBlockNo().Set(static_cast<uint32_t>(std::strtoul(preloadNo_.c_str(), nullptr, 10)));
  b.StatusWord().Set(statusWord_);
  b.MailComplIOReset().Set(mailReset_ != 0);
  b.MailAttach().Set(attach_);
  b.MailTo().Set(mailTo_);
  for (auto& g : groups_) g->Exchange(true);

  const int width = kinds_.Width(), size = kinds_.Size();
  DBlock* target = nullptr;
  // The views hear of the block once its sizes are what a fresh count
  // gives: a view that shows the size reads it when told.
  int hint = 0;
  const void* hintObject = nullptr;
  if (newBlock_) {
    // A template brings its own kind; for a plain new block the radio buttons decide.
    const bool graphic = fromTemplate_ ? b.IsGraphicBlock() : kinds_.GraphicChecked();
    target = dynamic_cast<DBlock*>(blocks->CreateBlockFrom(number_, graphic, b));
    if (target && fromTemplate_) {
      // The source gets the chosen number before its contents are copied into the created block.
      b.SetNumber(number_);
      target->CopyFrom(b);
    } else if (target) {
      // Width, key field and default colors are set for a plain new block only; one from a
      // template gets its contents through CopyFrom.
      if (auto* text = dynamic_cast<DTextBlock*>(target)) BlockKindControls::StoreWidth(*text, width, screen_.columns);
      if (keyField_ && target->GetKeyField()) target->GetKeyField()->CopyFrom(*keyField_);
      target->ApplyDefaultColors();
    }
    if (target) {
      created_ = target;
      hint = 1;
      hintObject = &target->No();
    }
  } else if (number_ == startNumber_) {
    target = &b;
    hint = 2;
    hintObject = &b.No();
  } else {
    // Renumbered: the views look the blocks up again.
    target = &b;
    // The container does the renumbering, from the number at the start to the one entered.
    blocks->RenumberBlock(startNumber_, number_);
    hint = 4;
  }
  // A graphic block, or a creation that failed and left target null, gives null here and skips the
  // screen size.
  if (auto* text = dynamic_cast<DTextBlock*>(target)) {
    // The old size is read before StoreScreenSize overwrites it, so that an open editor can be
    // told whether it really changed.
    const uint32_t rows = text->ScreenSize().GetRows(), columns = text->ScreenSize().GetColumns();
    BlockKindControls::StoreScreenSize(*text, size, screen_);
    // The editor is looked up by the new number, since a renumbering has already taken place by
    // now.
    if (auto* editor = dynamic_cast<CViewBlockEditor*>(FindViewOfKind(kViewTextBlock, static_cast<int>(number_))))
      editor->ScreenSizeStored(screen_.secondSize &&
                               (text->ScreenSize().GetRows() != rows || text->ScreenSize().GetColumns() != columns));
  }
  // The container counts every block again, the edited one with it.
  blocks->RecomputeSize();
  // The hint is 1 for a created block, 2 for one changed in place and 4 after a renumbering. It
  // stays 0 if the creation failed, and the views are then not told.
  if (hint) UpdateActiveDocumentViews(this, hint, hintObject);
  QApplication::restoreOverrideCursor();
  // Opening the editor waits until the block is stored, the sizes are counted and the normal
  // cursor is back.
  if (created_ && openEditor_) OpenBlockEditor(*created_);
}

void CDiaBlockHeader::AfterStore() {
  DBlockContainer* blocks = CurrentBlockContainer();
  // The block is looked up by number because for a new one the container holds another object than
  // block_.
  if (DBase* block = blocks ? blocks->FindBlock(number_) : nullptr) UpdateActiveDocumentViews(this, 19, block);
}

int CDiaBlockHeader::Run(DialogRequest& request) {
  auto* given = static_cast<DBase*>(request.object);
  // An object that is no block is refused; null is allowed and starts a new block.
  if (given && !dynamic_cast<DBlock*>(given)) return QDialog::Rejected;
  CDiaBlockHeader dlg(given, request.parent);
  const int result = dlg.DoModal();
  // Set only after OK, so a cancelled dialog leaves the request's objectOut as it was.
  if (result == QDialog::Accepted) request.objectOut = dlg.GetCreatedBlock();
  return result;
}
