#pragma once
// Expansion Slots (322): the card in each of the terminal's two slots, on
// a copy of the setup's expansion ports that OK assigns back; "Settings"
// opens the chosen card's own dialog on the copy.

#include <memory>
#include <string>

#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DSetup;
class DSetupExpansionPorts;
struct DialogRequest;

class CDiaExpansionSlots : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 322;
  enum : int { kSlot1Label = 668, kSlot1 = 656, kSettings1 = 657, kSlot2Label = 669, kSlot2 = 658, kSettings2 = 659 };
  // The card dialogs by card kind.
  static constexpr int kPBDPDialog = 325, k128EDialog = 330, k64EDialog = 515, kMemoryDialog = 400;
  // Hints: a keyboard card removed, fitted.
  static constexpr int kCardRemovedHint = 18, kCardFittedHint = 20;

  // selector 0 both slots, 1 slot 1, 2 slot 2.
  CDiaExpansionSlots(DSetup& setup, int selector, QWidget* parent = nullptr);
  ~CDiaExpansionSlots() override;
  // The request's number is the selector.
  static int Run(DialogRequest& request);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;

  int Selector() const { return selector_; }
  DSetupExpansionPorts& Copy() const { return *copy_; }
  void RefreshSettingsButtons();
  void OpenSettings(int slot);

 private:
  DSetup& setup_;
  DSetupExpansionPorts& live_;
  std::unique_ptr<DSetupExpansionPorts> copy_;
  int selector_;
  int oldKinds_[2] = {1, 1};
  std::string kinds_[2];
};
