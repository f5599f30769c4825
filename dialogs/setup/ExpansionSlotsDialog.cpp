/*
 * Lets the user choose the card in each expansion slot and open that card's settings. All choices
 * go into a copy of the setup's expansion ports; the combos write it through kinds_, and most card
 * dialogs edit a card object inside it. Store assigns the copy to the live ports, and AfterStore
 * then compares the kinds remembered by Init with the new ones to notify the document's views.
 * Slots count from 1, while the arrays behind them count from 0.
 */
#include "dialogs/setup/ExpansionSlotsDialog.h"

#include <QAbstractButton>
#include <QComboBox>

#include "app/ChildFrame.h"
#include "dialogs/setup/ControllerCommDialog.h"
#include "dialogs/setup/SetupDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "ui/ComboBinding.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

namespace {

using D = CDiaExpansionSlots;
using E = DSetupExpansionPorts;

const ControlSpec kControls[] = {
    {D::kSlot1Label, ControlKind::Static, "Expansion slot 1:", 7, 9, 66, 8},
    {D::kSlot1, ControlKind::ComboDropList, nullptr, 76, 7, 80, 120},
    {D::kSettings1, ControlKind::PushButton, "Settings", 162, 6, 50, 14},
    {D::kSlot2Label, ControlKind::Static, "Expansion slot 2:", 7, 27, 66, 8},
    {D::kSlot2, ControlKind::ComboDropList, nullptr, 76, 25, 80, 120},
    {D::kSettings2, ControlKind::PushButton, "Settings", 162, 24, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 218, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 218, 24, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Expansion Slots", 275, 46, kControls};

struct SlotRow {
  int label, combo, settings;
};
constexpr SlotRow kSlots[2] = {{D::kSlot1Label, D::kSlot1, D::kSettings1}, {D::kSlot2Label, D::kSlot2, D::kSettings2}};

// The card kinds with settings of their own, and their dialogs (the 50E
// card's network port is Controller Communications in network mode).
struct CardDialog {
  int kind;
  int dialog;
};
constexpr CardDialog kCardDialogs[] = {
    {E::kPBDP, D::kPBDPDialog},
    {E::k50E, CDiaControllerCommunications::kTemplateId},
    {E::k128E, D::k128EDialog},
    {E::k64E, D::k64EDialog},
    {E::kMemory, D::kMemoryDialog},
};
// Null means the kind has no settings dialog, which is also what keeps its "Settings" button
// disabled.
const CardDialog* DialogOfKind(int kind) {
  for (const CardDialog& c : kCardDialogs)
    if (c.kind == kind) return &c;
  return nullptr;
}

}  // namespace

// The setup must have expansion ports, as they are dereferenced here; Run checks this first. A
// selector other than 1 or 2, such as 5, counts as 0 and opens both slots.
CDiaExpansionSlots::CDiaExpansionSlots(DSetup& setup, int selector, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent),
      setup_(setup),
      live_(*setup.GetExpansionPorts()),
      copy_(std::make_unique<DSetupExpansionPorts>()),
      selector_(selector == 1 || selector == 2 ? selector : 0) {
  copy_->CopyFrom(live_);
  copy_->SetOwner(live_.GetOwner());
  for (int slot = 1; slot <= 2; ++slot) {
    const SlotRow& row = kSlots[slot - 1];
    if (auto* b = qobject_cast<QAbstractButton*>(Control(row.settings)))
      connect(b, &QAbstractButton::clicked, this, [this, slot] { OpenSettings(slot); });
    // Qt emits activated only for a choice by the user, so filling the combos in Init does not
    // trigger a refresh.
    if (auto* c = FindControlAs<QComboBox>(*this, row.combo))
      connect(c, &QComboBox::activated, this, [this] { RefreshSettingsButtons(); });
  }
}

CDiaExpansionSlots::~CDiaExpansionSlots() = default;

int CDiaExpansionSlots::Run(DialogRequest& request) {
  DSetup* setup = GetCurrentSetup();
  if (!setup || !setup->GetExpansionPorts()) return QDialog::Rejected;
  CDiaExpansionSlots dlg(*setup, request.number, request.parent);
  return dlg.DoModal();
}

bool CDiaExpansionSlots::GetField(int index, FieldDesc& field) {
  if (index < 0 || index > 1) return false;
  field.SetTextData(&kinds_[index]);
  field.SetChoiceProperty(&copy_->CardType(index + 1));
  field.SetWindow(Control(kSlots[index].combo));
  field.AddDependentControl(Control(kSlots[index].label));
  field.SetDialog(this);
  return true;
}

void CDiaExpansionSlots::Init() {
  for (int slot = 1; slot <= 2; ++slot) {
    if (auto* combo = FindControlAs<QComboBox>(*this, kSlots[slot - 1].combo)) {
      combo->clear();
      BindComboToProperty(copy_->CardType(slot), *combo);
    }
    // Remembered for AfterStore, because by then Store has overwritten the live kinds.
    oldKinds_[slot - 1] = copy_->CardType(slot).GetValue();
  }
  auto disable = [this](const SlotRow& row) {
    for (int id : {row.combo, row.label, row.settings})
      if (QWidget* w = Control(id)) w->setEnabled(false);
  };
  if (selector_ == 2) {
    disable(kSlots[0]);
    if (QWidget* c = Control(kSlot2)) c->setFocus(Qt::OtherFocusReason);
  }
  const int slotCount = DSetupExpansionPorts::GetSlotCount();
  // Selector 0 with two slots keeps both rows usable. Selector 0 on a terminal with one slot, or
  // selector 1 on either, narrows the dialog to slot 1.
  const bool secondSlot = (selector_ == 0 || selector_ == 2) && slotCount != 1;
  if (!secondSlot) {
    selector_ = 1;
    disable(kSlots[1]);
    if (QWidget* c = Control(kSlot1); c && c->isEnabled()) c->setFocus(Qt::OtherFocusReason);
  }
  RefreshSettingsButtons();
}

// The buttons depend on the kind in the copy, so the combos are read into kinds_ and stored there
// first. A slot outside the selector is skipped; otherwise its button, disabled in Init, could be
// enabled again.
void CDiaExpansionSlots::RefreshSettingsButtons() {
  DoDataExchange(true);
  StoreAllFields();
  for (int slot = 1; slot <= 2; ++slot) {
    if (selector_ != 0 && selector_ != slot) continue;
    if (QWidget* button = Control(kSlots[slot - 1].settings))
      button->setEnabled(DialogOfKind(copy_->CardType(slot).GetValue()) != nullptr);
  }
}

// The copy is brought up to date first, so that the kind is the one now shown in the combo. Except
// for the 50E card, the opened dialog gets a card object of this copy: its OK writes only there,
// and the live card follows when this dialog stores. Each slot has its own PBDP object, whereas
// the other kinds have one object for both slots.
void CDiaExpansionSlots::OpenSettings(int slot) {
  DoDataExchange(true);
  StoreAllFields();
  const int kind = copy_->CardType(slot).GetValue();
  if (kind == E::k50E) {
    // The network port of the card is the setup's own.
    CDiaControllerCommunications comm(setup_, CDiaControllerCommunications::kNetwork, E::k50E, this);
    comm.DoModal();
    return;
  }
  const CardDialog* card = DialogOfKind(kind);
  DBase* object = nullptr;
  switch (kind) {
    case E::kPBDP: object = &copy_->PBDP(slot); break;
    case E::k128E: object = &copy_->XQ128E(); break;
    case E::k64E: object = &copy_->XQ64E(); break;
    case E::kMemory: object = &copy_->Memory(); break;
    default: break;
  }
  if (!card || !object) return;
  DialogRequest request;
  request.parent = this;
  request.object = object;
  RunDialog(card->dialog, request);
}

bool CDiaExpansionSlots::Validate() {
  StoreAllFields();
  return ValidateObjectFocusingField(*copy_);
}

// The ports are assigned again only after the live cards have been replaced, so that the
// assignment meets the new cards.
void CDiaExpansionSlots::Store() {
  StoreAllFields();
  live_.CopyFrom(*copy_);
  // The port functions on a card that went find their ports again.
  if (DPortSel* ports = setup_.GetPortSel()) ports->AssignPort(nullptr, 0);
}

// Removal hints go out before fitting hints, and each table row sends at most one hint even if
// both slots match. The old and new kinds are not compared with each other: a 64E card that stays
// in slot 1 gets hint 18 and then hint 20.
void CDiaExpansionSlots::AfterStore() {
  struct Hint {
    int hint;
    int kind;
    DBase* card;
  };
  const Hint hints[] = {{kCardRemovedHint, E::k128E, &live_.XQ128E()},
                        {kCardRemovedHint, E::k64E, &live_.XQ64E()},
                        {kCardFittedHint, E::k128E, &live_.XQ128E()},
                        {kCardFittedHint, E::k64E, &live_.XQ64E()}};
  for (const Hint& h : hints) {
    bool match = false;
    for (int slot = 1; slot <= 2; ++slot) {
      const int kind = h.hint == kCardRemovedHint ? oldKinds_[slot - 1] : live_.CardType(slot).GetValue();
      match = match || kind == h.kind;
    }
    if (match) UpdateActiveDocumentViews(this, h.hint, h.card);
  }
}
