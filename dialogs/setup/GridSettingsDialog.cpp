/*
 * Lets the user change three grid values while the running grid follows. PreInitDialog copies the
 * program's grid into found_ and the working fields, DoDataExchange moves those fields to and from
 * the controls, Validate applies them to the running grid, and Store hands them over for keeping.
 * found_ is not changed after PreInitDialog, so done can undo applied values when the dialog is
 * rejected.
 */
#include "dialogs/setup/GridSettingsDialog.h"

#include <QAbstractButton>

#include "model/contents/ListPartServices.h"
#include "model/core/ErrorText.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

namespace {

using D = CDiaGridSettings;

// The hint that makes the active document's views redraw.
constexpr int kRedrawHint = 4;

const ControlSpec kControls[] = {
    {D::kSnap, ControlKind::CheckBox, "&Grid", 5, 6, 36, 10},
    {D::kInvisible, ControlKind::CheckBox, "Invisible", 45, 6, 60, 10},
    {D::kSpacingLabel, ControlKind::Static, "&Spacing:", 5, 25, 40, 8},
    {D::kSpacing, ControlKind::Edit, nullptr, 76, 23, 30, 12, kStyleDigits},
    {1, ControlKind::DefPushButton, "OK", 129, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 129, 23, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Grid settings", 185, 48, kControls};

}  // namespace

CDiaGridSettings::CDiaGridSettings(QWidget* parent) : CDiaGeneral(&kTemplate, parent) {
  if (auto* snap = FindControlAs<QAbstractButton>(*this, kSnap))
    QObject::connect(snap, &QAbstractButton::clicked, this, [this] { OnSnapClicked(); });
}

void CDiaGridSettings::PreInitDialog() {
  found_ = SnapGrid::Program();
  snap_ = found_.GetSnap();
  spacing_ = found_.GetSpacing();
  invisible_ = found_.GetInvisible();
}

// Needs snap_ loaded by PreInitDialog, because the enabling follows the field and not the check
// box.
void CDiaGridSettings::Init() { EnableBySnap(); }

bool CDiaGridSettings::DoDataExchange(bool save) {
  if (auto* snap = FindControlAs<QAbstractButton>(*this, kSnap); snap && !save) snap->setChecked(snap_ != 0);
  if (auto* invisible = FindControlAs<QAbstractButton>(*this, kInvisible); invisible && !save)
    invisible->setChecked(invisible_ != 0);
  if (save) {
    if (auto* snap = FindControlAs<QAbstractButton>(*this, kSnap)) snap_ = snap->isChecked() ? 1 : 0;
    if (auto* invisible = FindControlAs<QAbstractButton>(*this, kInvisible)) invisible_ = invisible->isChecked() ? 1 : 0;
  }
  // The spacing goes last and its transfer decides the result; on a save, snap_ and invisible_
  // already hold the boxes' states by then.
  return ExchangeControl(Control(kSpacing), kDataUnsigned, &spacing_, save);
}

void CDiaGridSettings::EnableBySnap() {
  for (int id : {kSpacing, kInvisible})
    if (QWidget* control = Control(id)) control->setEnabled(snap_ != 0);
}

void CDiaGridSettings::OnSnapClicked() {
  // EnableBySnap looks at snap_, so the clicked state must be read into the field first.
  if (!DoDataExchange(true)) return;
  EnableBySnap();
  if (snap_ != 0)
    if (QWidget* spacing = Control(kSpacing)) spacing->setFocus(Qt::OtherFocusReason);
}

bool CDiaGridSettings::Validate() {
  // The open editors follow the values at once.
  const bool taken = SnapGrid::Program().Set(snap_, spacing_, invisible_) != 0;
  if (!taken) ErrorText(1002);
  UpdateActiveDocumentViews(kRedrawHint);
  return taken;
}

void CDiaGridSettings::Store() { SnapGrid::Program().Store(snap_, spacing_, invisible_); }

void CDiaGridSettings::done(int result) {
  // A refused OK may have applied values already: a cancelled dialog puts
  // the running grid back as it was when the dialog opened.
  if (result == QDialog::Rejected) {
    // The whole copy goes back before the views are told to redraw; the other way round they could
    // still draw the abandoned values.
    SnapGrid::Program() = found_;
    UpdateActiveDocumentViews(kRedrawHint);
  }
  CDiaGeneral::done(result);
}
