/*
 * Calculates a gain and an offset from a panel range and a controller range, and exchanges them
 * with four edits of the calling dialog. RunOffsetGainCalculator finds those edits and passes them
 * through the dialog registry to the handler set up by RegisterOffsetGainDialog, which must have
 * run before. Init loads the texts and works the controller range back from them, typing in a
 * range field runs Recalculate, and Store copies the results out.
 */
#include "dialogs/objects/OffsetGainDialog.h"

#include <QLineEdit>

#include <charconv>

#include "platform/CRuntime.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace {

using D = CDiaOffsetGainCalculation;

constexpr ControlSpec kControls[] = {
    {955, ControlKind::GroupBox, "Input", 7, 7, 238, 56},
    {725, ControlKind::Static, "Lower", 110, 17, 50, 8},
    {724, ControlKind::Static, "Upper", 180, 17, 50, 8},
    {952, ControlKind::Static, "Controller value range:", 13, 30, 92, 8},
    {D::kControllerLower, ControlKind::Edit, nullptr, 110, 28, 60, 12},
    {-1, ControlKind::Static, "-", 173, 30, 5, 8},
    {D::kControllerUpper, ControlKind::Edit, nullptr, 180, 28, 60, 12},
    {951, ControlKind::Static, "Panel value range:", 13, 46, 92, 8},
    {D::kPanelLower, ControlKind::Edit, nullptr, 110, 44, 60, 12},
    {-1, ControlKind::Static, "-", 173, 46, 5, 8},
    {D::kPanelUpper, ControlKind::Edit, nullptr, 180, 44, 60, 12},
    {956, ControlKind::GroupBox, "Output", 7, 68, 238, 46},
    {957, ControlKind::Static, "Calculated Offset:", 13, 81, 92, 8},
    {D::kOffset, ControlKind::Edit, nullptr, 110, 79, 60, 12},
    {958, ControlKind::Static, "Calculated Gain:", 13, 97, 92, 8},
    {D::kGain, ControlKind::Edit, nullptr, 110, 95, 60, 12},
    {1, ControlKind::DefPushButton, "OK", 68, 120, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 134, 120, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Offset Gain Calculation", 252, 141, kControls};

// A missing edit reads as an empty text.
QString TextOf(const QLineEdit* e) { return e ? e->text() : QString(); }

// sscanf "%f": leading blanks, a number read as a float; the target keeps
// its value when the text does not start with one.
void ScanFloat(const QString& text, double& target) {
  // Scanning into a local leaves the target untouched when the scan fails.
  double value = 0;
  if (!crt::ScanDouble(text.toStdString(), value)) return;
  // The detour through float drops the digits a float can't hold, so 0.1 becomes about
  // 0.1000000015.
  target = static_cast<double>(static_cast<float>(value));
}

QString FormatG(double value) { return QString::fromStdString(crt::Formatg(value)); }

}  // namespace

CDiaOffsetGainCalculation::CDiaOffsetGainCalculation(QLineEdit* lower, QLineEdit* upper, QLineEdit* offset,
                                                     QLineEdit* gain, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), lower_(lower), upper_(upper), offset_(offset), gain_(gain) {
  // Only the four range fields are linked. Offset and gain are results, so writing them starts no
  // new calculation.
  for (int id : {kPanelLower, kPanelUpper, kControllerLower, kControllerUpper})
    if (auto* e = FindControlAs<QLineEdit>(*this, id))
      connect(e, &QLineEdit::textChanged, this, [this, e] {
        // ready_ holds back the changes Init makes while it fills the fields one by one; the focus
        // test limits recalculation to the field being typed in.
        if (ready_ && e->hasFocus()) Recalculate();
      });
}

void CDiaOffsetGainCalculation::Init() {
  auto put = [this](int id, const QString& text) {
    if (auto* e = FindControlAs<QLineEdit>(*this, id)) e->setText(text);
  };
  put(kPanelLower, TextOf(lower_));
  ScanFloat(TextOf(lower_), panelLower_);
  put(kPanelUpper, TextOf(upper_));
  ScanFloat(TextOf(upper_), panelUpper_);
  put(kOffset, TextOf(offset_));
  ScanFloat(TextOf(offset_), offsetValue_);
  put(kGain, TextOf(gain_));
  ScanFloat(TextOf(gain_), gainValue_);
  // A gain of 0 maps every controller value onto one panel value: there is
  // no controller range to show.
  if (gainValue_ != 0) {
    // Solves panel = controller x gain + offset for the controller value. A panel range of 0 to
    // 100 with offset 10 and gain 2 gives (0 - 10) / 2 = -5 and (100 - 10) / 2 = 45.
    controllerLower_ = (panelLower_ - offsetValue_) / gainValue_;
    controllerUpper_ = (panelUpper_ - offsetValue_) / gainValue_;
    put(kControllerLower, FormatG(controllerLower_));
    put(kControllerUpper, FormatG(controllerUpper_));
  }
  // Set last, so that none of the texts put in above starts a recalculation.
  ready_ = true;
}

// Reads all four range fields again whichever one changed. A field whose text does not start with
// a number, such as one just emptied, counts with its last value.
void CDiaOffsetGainCalculation::Recalculate() {
  auto read = [this](int id, double& target) { ScanFloat(TextOf(FindControlAs<QLineEdit>(*this, id)), target); };
  read(kPanelLower, panelLower_);
  read(kPanelUpper, panelUpper_);
  read(kControllerLower, controllerLower_);
  read(kControllerUpper, controllerUpper_);
  const double panelSpan = panelUpper_ - panelLower_;
  // Equal panel limits would give a gain of 0, and equal controller limits a division by zero.
  // Either way the gain and offset shown before stay as they are.
  if (panelSpan == 0) return;
  const double controllerSpan = controllerUpper_ - controllerLower_;
  if (controllerSpan == 0) return;
  // Panel 0 to 100 over controller -5 to 45 gives 100 / 50 = 2, and the next line gives 100 - 2 x
  // 45 = 10, which are the values Init would turn back into the same controller range.
  gainValue_ = panelSpan / controllerSpan;
  offsetValue_ = panelUpper_ - gainValue_ * controllerUpper_;
  if (auto* e = FindControlAs<QLineEdit>(*this, kGain)) e->setText(FormatG(gainValue_));
  if (auto* e = FindControlAs<QLineEdit>(*this, kOffset)) e->setText(FormatG(offsetValue_));
}

void CDiaOffsetGainCalculation::Store() {
  auto copy = [this](int id, QLineEdit* target) {
    // The targets come from QPointers, which turn null when an edit is destroyed, so an edit that
    // is gone or was never found is skipped.
    if (auto* e = FindControlAs<QLineEdit>(*this, id); e && target) target->setText(e->text());
  };
  copy(kOffset, offset_);
  copy(kGain, gain_);
  copy(kPanelLower, lower_);
  copy(kPanelUpper, upper_);
}

void RunOffsetGainCalculator(QWidget& dialog, int lower, int upper, int offset, int gain) {
  // The order must match the indexes 0 to 3 that the registered handler passes to the constructor.
  QLineEdit* edits[] = {FindControlAs<QLineEdit>(dialog, lower), FindControlAs<QLineEdit>(dialog, upper),
                        FindControlAs<QLineEdit>(dialog, offset), FindControlAs<QLineEdit>(dialog, gain)};
  DialogRequest request;
  // The array lives on this function's stack, so the pointer in the request is good only until the
  // function returns.
  request.object = edits;
  RunDialog(CDiaOffsetGainCalculation::kTemplateId, request);
}

void RegisterOffsetGainDialog() {
  RegisterDialog(CDiaOffsetGainCalculation::kTemplateId, [](DialogRequest& r) {
    // The pointer carries neither type nor length: the caller must have stored an array of at
    // least four QLineEdit pointers.
    auto** edits = static_cast<QLineEdit**>(r.object);
    if (!edits) return static_cast<int>(QDialog::Rejected);
    CDiaOffsetGainCalculation dlg(edits[0], edits[1], edits[2], edits[3], r.parent);
    return dlg.DoModal();
  });
}
