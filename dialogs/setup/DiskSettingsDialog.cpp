/*
 * Edits the size, file extension and separator code of a terminal disk. GetField ties each of the
 * three members to its property and control, and the base class's load, prepare, validate and
 * store calls work on those descriptions, so a new setting needs a member, a control and a case
 * there. The disk's properties are left alone until Store.
 */
#include "dialogs/setup/DiskSettingsDialog.h"

#include "terminal/setup/DSetupPeripherals.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldDesc.h"

namespace {

using D = CDiaDiskSettings;

const ControlSpec kControls[] = {
    {D::kSizeLabel, ControlKind::Static, "&Disk size (KB):", 5, 7, 84, 8},
    {D::kSize, ControlKind::Edit, nullptr, 93, 5, 30, 12},
    {D::kExtensionLabel, ControlKind::Static, "&File extension:", 5, 21, 84, 8},
    {D::kExtension, ControlKind::Edit, nullptr, 93, 19, 30, 12},
    {D::kSeparatorLabel, ControlKind::Static, "F&ield separator code:", 5, 35, 84, 8},
    {D::kSeparator, ControlKind::Edit, nullptr, 93, 33, 30, 12},
    {1, ControlKind::DefPushButton, "OK", 140, 6, 44, 14},
    {2, ControlKind::PushButton, "Cancel", 140, 24, 44, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Disk settings", 191, 53, kControls};

}  // namespace

CDiaDiskSettings::CDiaDiskSettings(DSetupDisk& disk, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), disk_(disk) {}

bool CDiaDiskSettings::GetField(int index, FieldDesc& field) {
  switch (index) {
    case 0:
      field.SetUnsignedData(&size_);
      field.SetUnsignedProperty(&disk_.Size());
      field.SetWindow(Control(kSize));
      field.AddDependentControl(Control(kSizeLabel));
      break;
    case 1:
      field.SetTextData(&extension_);
      field.SetStringProperty(&disk_.Extension());
      // Typing stops at three characters, whatever length the property itself would allow.
      field.SetTextLimit(kExtensionLimit);
      field.SetWindow(Control(kExtension));
      field.AddDependentControl(Control(kExtensionLabel));
      break;
    case 2:
      // The separator's label stays enabled with the field or without it.
      field.SetUnsignedData(&separator_);
      field.SetUnsignedProperty(&disk_.Separator());
      field.SetWindow(Control(kSeparator));
      break;
    default:
      return false;
  }
  field.SetDialog(this);
  return true;
}

bool CDiaDiskSettings::Validate() {
  FieldDesc failing;
  if (ValidateAllFields(failing)) return true;
  // The focus moves to the rejected field so the user can correct it. The field's text is not
  // selected, and without a window the dialog just stays open.
  if (QWidget* control = failing.GetWindow()) control->setFocus(Qt::OtherFocusReason);
  return false;
}
