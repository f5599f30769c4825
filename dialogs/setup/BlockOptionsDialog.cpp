/*
 * Shows the option bits of a block's status word as eight check boxes laid out from the shared
 * kStatusOptions table. The constructor works out one rules pointer, and loading, enabling and
 * storing all consult it, so the three steps agree on what the block offers. PreInitDialog ticks
 * the boxes, Init greys those not offered, and Store packs the ticks back into the word.
 */
#include "dialogs/setup/BlockOptionsDialog.h"

#include <QAbstractButton>

#include "model/blocks/DBlock.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace {

#define JV_OPTION_ROW(i, y) \
  {kStatusOptions[i].control, ControlKind::CheckBox, kStatusOptions[i].text, 12, y, 140, 10}

// The indexes here pair rows with kStatusOptions by position, so another table entry needs its own
// row and a taller group box.
const ControlSpec kControls[] = {
    {326, ControlKind::GroupBox, "Options", 5, 5, 155, 134},
    JV_OPTION_ROW(0, 19),
    JV_OPTION_ROW(1, 33),
    JV_OPTION_ROW(2, 47),
    JV_OPTION_ROW(3, 61),
    JV_OPTION_ROW(4, 75),
    JV_OPTION_ROW(5, 89),
    JV_OPTION_ROW(6, 103),
    JV_OPTION_ROW(7, 117),
    {1, ControlKind::DefPushButton, "OK", 168, 9, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 168, 27, 50, 14},
};
#undef JV_OPTION_ROW
const DialogTemplate kTemplate{CDiaBlockOptions::kTemplateId, "Block Options", 225, 145, kControls};

}  // namespace

CDiaBlockOptions::CDiaBlockOptions(DBlock& block, bool graphicRules, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), block_(block), rules_(StatusOptionRules(block, graphicRules)) {}

void CDiaBlockOptions::PreInitDialog() {
  const StatusOptionChecks checks = LoadStatusOptions(block_.StatusWord().Get(), rules_);
  for (int i = 0; i < kStatusOptionCount; ++i)
    if (auto* box = FindControlAs<QAbstractButton>(*this, kStatusOptions[i].control)) box->setChecked(checks[i]);
}

void CDiaBlockOptions::Init() {
  for (const StatusOptionRow& row : kStatusOptions)
    if (QWidget* box = Control(row.control)) box->setEnabled(IsStatusOptionOffered(rules_, row.option));
}

void CDiaBlockOptions::Store() {
  StatusOptionChecks checks{};
  for (int i = 0; i < kStatusOptionCount; ++i) {
    auto* box = FindControlAs<QAbstractButton>(*this, kStatusOptions[i].control);
    // A control that cannot be found counts as unchecked.
    checks[i] = box && box->isChecked();
  }
  block_.StatusWord().Set(StoreStatusOptions(block_.StatusWord().Get(), checks, rules_));
}

int CDiaBlockOptions::Run(DialogRequest& request) {
  // A null object, or one that is not a DBlock, comes out of the dynamic_cast as null and ends as
  // Rejected.
  auto* block = dynamic_cast<DBlock*>(static_cast<DBase*>(request.object));
  if (!block) return QDialog::Rejected;
  CDiaBlockOptions dlg(*block, request.number != 0, request.parent);
  return dlg.DoModal();
}
