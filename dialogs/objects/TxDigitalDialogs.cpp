/*
 * Builds the dialogs for a two-state digital text, a date and time text and a jump to another
 * block. The layout, field rows and signal rows are tables that ObjectDialog works from, and the
 * classes add what a table cannot say. The digital text locks its check box under one kind of
 * owner, the date and time text makes one box depend on two others, and the jump dialog fills a
 * pair of number and name lists from the current project's blocks. The launcher rows at the end
 * map each object type to its dialog.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/TextObjectDialogs.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "ui/DialogTemplate.h"

namespace {

// ---- Digital text (128) ----

constexpr ControlSpec kDigitalControls[] = {
    {337, ControlKind::Static, "Digital &signal:", 7, 9, 55, 8},
    {338, ControlKind::Edit, nullptr, 65, 7, 80, 12},
    {339, ControlKind::PushButton, "I/O", 147, 7, 20, 12},
    {334, ControlKind::ComboDropList, nullptr, 170, 7, 25, 80},
    {335, ControlKind::ComboDropList, nullptr, 198, 7, 18, 80},
    {340, ControlKind::Edit, nullptr, 65, 22, 151, 12, kStyleReadOnly},
    {341, ControlKind::Static, "Text &0:", 7, 42, 30, 8},
    {343, ControlKind::Edit, nullptr, 40, 40, 100, 12, kStyleOemFont},
    {342, ControlKind::Static, "Text &1:", 7, 58, 30, 8},
    {344, ControlKind::Edit, nullptr, 40, 56, 100, 12, kStyleOemFont},
    {336, ControlKind::CheckBox, "&Manoeuverable", 150, 41, 66, 10},
    {573, ControlKind::Static, "Security Level:", 7, 78, 55, 8},
    {608, ControlKind::ComboDropList, nullptr, 65, 76, 25, 100},
    {609, ControlKind::ComboDropList, nullptr, 93, 76, 123, 100, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 110, 98, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 166, 98, 50, 14},
};
const DialogTemplate kDigitalTemplate{CDiaTxDigitalText::kTemplateId, "Digital Text", 223, 118, kDigitalControls};

// A digital signal has no data type to choose.
constexpr SignalRow kDigitalSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};


// The off text goes with the label "Text &0:" and the on text with "Text &1:"; swapping the ids of
// two rows would store each text under the other state.
constexpr FieldRow kDigitalFields[] = {
    {.control = 336, .key = "Man", .kind = FieldKind::Check},
    {.control = 343, .key = "TextOff", .kind = FieldKind::Text, .labels = {341}, .filter = &AcceptPrintableChar,
     .limit = FieldRow::kLimitOfProperty},
    {.control = 344, .key = "TextOn", .kind = FieldKind::Text, .labels = {342}, .filter = &AcceptPrintableChar,
     .limit = FieldRow::kLimitOfProperty},
    kSecurityLevelField,
};
constexpr int kDigitalOem[] = {343, 344, 609};
// AfterInit asks the edited copy for its owner, and this is the one description here that adds
// kPieceCopyOwner. Keep the two together.
const ObjectDialogDesc kDigitalDesc{.dialog = &kDigitalTemplate, .fields = kDigitalFields,
                                    .signalRows = kDigitalSignal, .pieces = kPieceSecurityPair | kPieceCopyOwner,
                                    .oemControls = kDigitalOem};

// ---- Date and time (130) ----

enum : int { kWeekday = 345, kMan = 336, kDate = 347, kTime = 346 };

// The four check boxes have named ids because the constructor and UpdateManoeuverable look them up
// again; the table, the field rows and that code must agree on them.
constexpr ControlSpec kDateTimeControls[] = {
    {kWeekday, ControlKind::CheckBox, "Day of the &week", 7, 7, 100, 10},
    {kMan, ControlKind::CheckBox, "&Manoeuverable", 70, 21, 64, 10},
    {kDate, ControlKind::CheckBox, "&Date", 7, 21, 58, 10},
    {kTime, ControlKind::CheckBox, "&Time", 7, 35, 58, 10},
    {573, ControlKind::Static, "Security Level:", 7, 51, 52, 8},
    {608, ControlKind::ComboDropList, nullptr, 60, 49, 22, 100},
    {609, ControlKind::ComboDropList, nullptr, 85, 49, 45, 100, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 25, 65, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 80, 65, 50, 14},
};
const DialogTemplate kDateTimeTemplate{CDiaTxDateAndTime::kTemplateId, "Date and Time", 137, 83, kDateTimeControls};

constexpr FieldRow kDateTimeFields[] = {
    {.control = kDate, .key = "Date", .kind = FieldKind::Check},
    {.control = kMan, .key = "Man", .kind = FieldKind::Check},
    {.control = kTime, .key = "Time", .kind = FieldKind::Check},
    {.control = kWeekday, .key = "Weekday", .kind = FieldKind::Check},
    kSecurityLevelField,
};
constexpr int kDateTimeOem[] = {609};
const ObjectDialogDesc kDateTimeDesc{.dialog = &kDateTimeTemplate, .fields = kDateTimeFields,
                                     .pieces = kPieceSecurityPair, .oemControls = kDateTimeOem};

// ---- Jump (129) ----

enum : int { kBlockNumber = 342, kBlockName = 312, kCurrentBlock = 223 };

constexpr ControlSpec kJumpControls[] = {
    {343, ControlKind::Static, "&Jump to block:", 7, 9, 55, 8},
    {kBlockNumber, ControlKind::ComboDropDown, nullptr, 65, 7, 35, 100},
    {kBlockName, ControlKind::ComboDropList, nullptr, 103, 7, 93, 100, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 90, 46, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 146, 46, 50, 14},
    {344, ControlKind::Static, "Current block:", 7, 28, 55, 8, kStyleDisabled},
    {kCurrentBlock, ControlKind::Edit, nullptr, 65, 26, 35, 12, kStyleReadOnly | kStyleDisabled},
};
const DialogTemplate kJumpTemplate{CDiaTxJumpToAnotherBlock::kTemplateId, "Jump to Another Block", 203, 67,
                                   kJumpControls};

// The block number has to stay row 0: AfterInit hands TextOf(0) to the list pair as the number to
// start from.
constexpr FieldRow kJumpFields[] = {
    {.control = kBlockNumber, .key = "BlockNo", .kind = FieldKind::NumberAsText, .labels = {343},
     .filter = &AcceptDigitOrBlank, .limit = FieldRow::kLimitOfProperty},
};
constexpr int kJumpOem[] = {kBlockName};
const ObjectDialogDesc kJumpDesc{.dialog = &kJumpTemplate, .fields = kJumpFields, .oemControls = kJumpOem};

}  // namespace

CDiaTxDigitalText::CDiaTxDigitalText(DTxDigText& object, QWidget* parent)
    : ObjectDialog(kDigitalDesc, object, parent) {}

void CDiaTxDigitalText::AfterInit() {
  // An alarm orders by the field: it cannot be manoeuverable there.
  const DBase* owner = Copy().GetOwner();
  // Without an owner, or with one of another type, the box stays as the base dialog left it. Under
  // type 6 it is only disabled; its check mark stays as loaded.
  if (owner && owner->GetTypeId() == 6)
    if (QWidget* man = Control(336)) man->setEnabled(false);
}

CDiaTxDateAndTime::CDiaTxDateAndTime(DTxDateTime& object, QWidget* parent)
    : ObjectDialog(kDateTimeDesc, object, parent) {
  // The clicked signal comes from the user's presses and not from setChecked, so filling the boxes
  // while loading does not run the rule through these connections.
  for (int id : {kDate, kTime})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this] { UpdateManoeuverable(); });
}

// Lets the text be manoeuverable only while the date or the time is shown; the weekday alone does
// not count. With the date on and the time off the box is free. Once both are off it is cleared
// and locked, and ticking the date again frees it without bringing the old mark back.
void CDiaTxDateAndTime::UpdateManoeuverable() {
  auto* man = FindControlAs<QAbstractButton>(*this, kMan);
  auto* date = FindControlAs<QAbstractButton>(*this, kDate);
  auto* time = FindControlAs<QAbstractButton>(*this, kTime);
  if (!man || !date || !time) return;
  const bool shown = date->isChecked() || time->isChecked();
  if (!shown) man->setChecked(false);
  // Both conditions are needed: a property that is not active keeps the box locked whatever the
  // user ticks.
  man->setEnabled(Copy().m_Man.IsActive() && shown);
}

CDiaTxJumpToAnotherBlock::CDiaTxJumpToAnotherBlock(DTxJump& object, QWidget* parent)
    : ObjectDialog(kJumpDesc, object, parent) {
  auto* numbers = FindControlAs<QComboBox>(*this, kBlockNumber);
  auto* names = FindControlAs<QComboBox>(*this, kBlockName);
  // The pair needs both lists; AfterInit tests pair_ before it fills it.
  if (numbers && names) pair_ = new NumberNamePair(*numbers, *names);
}

void CDiaTxJumpToAnotherBlock::BeforeLoad() {
  // The owner is asked of the edited object itself. An owner that is no block, or none at all,
  // gives 0. This has to run before ExchangeOwn(false), which shows the number.
  auto* block = dynamic_cast<DBlock*>(Edited().GetOwner());
  currentBlock_ = block ? block->GetNumber() : 0;
}

bool CDiaTxJumpToAnotherBlock::ExchangeOwn(bool save) {
  // The current block is for display, so there is nothing to read back on a save and nothing that
  // could fail.
  if (!save)
    if (auto* e = FindControlAs<QLineEdit>(*this, kCurrentBlock)) e->setText(QString::number(currentBlock_));
  return true;
}

void CDiaTxJumpToAnotherBlock::AfterInit() {
  std::vector<NumberedName> blocks;
  // Children that are not blocks are passed over. Without a container the list stays empty, and
  // the pair is still filled with it and the number text.
  if (DBlockContainer* container = GetCurrentBlockContainer())
    container->ForEachChild([&](const DBase& child) {
      if (auto* block = dynamic_cast<const DBlock*>(&child))
        blocks.push_back({block->GetNumber(), const_cast<DBlock*>(block)->Name().Get()});
    });
  // The list is moved into the pair, so blocks must not be read after this call.
  if (pair_) pair_->Fill(std::move(blocks), TextOf(0));
}

// Each dialog class serves exactly one type here, so the shared launcher template does for all the
// rows.
JV_OBJECT_LAUNCHER_ROWS(TxDigitalDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DTxDigText::kTypeId, &LaunchObjectDialog<CDiaTxDigitalText>},
      {DTxDateTime::kTypeId, &LaunchObjectDialog<CDiaTxDateAndTime>},
      {DTxJump::kTypeId, &LaunchObjectDialog<CDiaTxJumpToAnotherBlock>},
  };
  return rows;
}
