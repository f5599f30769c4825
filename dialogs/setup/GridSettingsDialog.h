#pragma once
// Grid settings: snap, spacing and visibility of the graphic editors' grid.
// Validation applies the values to the program's grid at once, so the open
// editors show them; Cancel puts the grid back as the dialog found it, and
// only OK writes the profile.

#include <cstdint>

#include "render/SnapGrid.h"
#include "ui/CDiaGeneral.h"

class CDiaGridSettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 267;
  enum : int { kSnap = 559, kInvisible = 560, kSpacingLabel = 557, kSpacing = 558 };

  explicit CDiaGridSettings(QWidget* parent = nullptr);

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;
  void done(int result) override;
  // The profile is the program's, not the project's.
  bool EditsProject() const override { return false; }

 private:
  void OnSnapClicked();
  void EnableBySnap();

  SnapGrid found_;
  int32_t snap_ = 0;
  uint32_t spacing_ = 8;
  int32_t invisible_ = 0;
};
