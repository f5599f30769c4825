#pragma once
// "Color conversion" (396): how a picture loaded into a symbol is reduced
// to the terminal's colours, by error diffusion or to the nearest colours.
// The symbol's picture loader asks through it on terminals of more than
// two colours; Cancel gives up on the picture.

#include "model/contents/Symbol.h"
#include "ui/CDiaGeneral.h"

class CDiaColorConversion : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 396;
  static constexpr int kErrorDiffusion = 702;
  static constexpr int kNearestColor = 703;
  explicit CDiaColorConversion(QWidget* parent = nullptr);

  // The checked button: 0 error diffusion, 1 nearest colour.
  int GetChoice() const { return choice_; }
  void SetChoice(int choice) { choice_ = choice; }

  bool DoDataExchange(bool save) override;
  void Init() override { SetChangeTracking(false); }
  void OnCancel() override { done(QDialog::Rejected); }
  // Nothing of the project changes here; the import that asks does that.
  bool EditsProject() const override { return false; }

 private:
  int choice_ = 0;
};

// The loader's answer from the dialog's result and checked button.
ColorConversionChoice ColorConversionFromDialog(bool accepted, int choice);

// Registers 396 (DialogRequest::number: the checked button, handed in and
// back on OK) and installs it as the question of the picture loader.
void RegisterColorConversionDialog();
