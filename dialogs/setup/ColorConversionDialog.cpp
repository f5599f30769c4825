/*
 * Asks whether a picture should be reduced by error diffusion or to the nearest colours, and plugs
 * that question into the picture loader. The loader's call goes to AskThroughDialog, through the
 * dialog registry to the lambda registered below, and the answer returns in the request's number.
 * Registration must therefore run before the loader first asks.
 */
#include "dialogs/setup/ColorConversionDialog.h"

#include <QApplication>

#include "ui/DialogRegistry.h"

namespace {

constexpr ControlSpec kControls[] = {
    {-1, ControlKind::GroupBox, "Apply palette to image using:", 7, 7, 123, 42},
    {CDiaColorConversion::kErrorDiffusion, ControlKind::RadioButton, "&Error diffusion", 15, 19, 100, 10, kStyleGroup},
    {CDiaColorConversion::kNearestColor, ControlKind::RadioButton, "&Nearest color", 15, 33, 100, 10},
    {1, ControlKind::DefPushButton, "OK", 19, 57, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 73, 57, 50, 14},
};
const DialogTemplate kTemplate{CDiaColorConversion::kTemplateId, "Color conversion", 137, 78, kControls};

// The loader has no window of its own to hand: the dialog belongs to the
// window the user works in.
ColorConversionChoice AskThroughDialog() {
  DialogRequest request;
  request.parent = QApplication::activeWindow();
  request.number = 0;
  const bool accepted = RunDialogOk(CDiaColorConversion::kTemplateId, request);
  return ColorConversionFromDialog(accepted, request.number);
}

}  // namespace

CDiaColorConversion::CDiaColorConversion(QWidget* parent) : CDiaGeneral(&kTemplate, parent) {}

bool CDiaColorConversion::DoDataExchange(bool save) {
  // The radio buttons travel as one integer, the position of the checked one: Nearest color gives
  // 1, which ends as NearestColor.
  return ExchangeControls(*this, {{kErrorDiffusion, kDataInt, &choice_}}, save);
}

ColorConversionChoice ColorConversionFromDialog(bool accepted, int choice) {
  if (!accepted) return ColorConversionChoice::Cancel;
  // Values other than 1 fall back to error diffusion, matching the clamp applied when the dialog
  // opens.
  return choice == 1 ? ColorConversionChoice::NearestColor : ColorConversionChoice::ErrorDiffusion;
}

void RegisterColorConversionDialog() {
  RegisterDialog(CDiaColorConversion::kTemplateId, [](DialogRequest& r) {
    CDiaColorConversion dlg(r.parent);
    dlg.SetChoice(r.number == 1 ? 1 : 0);
    const int result = dlg.DoModal();
    // After Cancel the number keeps what the caller handed in.
    if (result == QDialog::Accepted) r.number = dlg.GetChoice();
    return result;
  });
  SetColorConversionAsker(&AskThroughDialog);
}
