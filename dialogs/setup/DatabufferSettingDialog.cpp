/*
 * Edits a terminal data buffer's size and its two register signals. GetField describes the size as
 * the one generic field and ties size_ to the buffer's property, while each register has its own
 * IOSignalFieldGroup, because a signal takes an edit, a button and a name display together.
 * PreInitDialog loads the size, Init attaches the groups to their controls, Validate compares the
 * input with what the buffer still holds, and Store writes it back.
 */
#include "dialogs/setup/DatabufferSettingDialog.h"

#include <QLineEdit>

#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/core/SmallUtilities.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/FieldDesc.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using D = CDiaDatabufferSetting;

// "Project size is too large"
constexpr int kErrProjectTooLarge = 1023;

const ControlSpec kControls[] = {
    {D::kControlLabel, ControlKind::Static, "&Control block reg:", 7, 9, 70, 8},
    {D::kControl, ControlKind::Edit, nullptr, 80, 7, 60, 12},
    {D::kControlButton, ControlKind::PushButton, "I/O", 143, 6, 22, 14},
    {D::kControlName, ControlKind::Edit, nullptr, 168, 7, 70, 12, kStyleReadOnly},
    {D::kReadLabel, ControlKind::Static, "&Read reg:", 7, 27, 70, 8},
    {D::kRead, ControlKind::Edit, nullptr, 80, 25, 60, 12},
    {D::kReadButton, ControlKind::PushButton, "I/O", 143, 24, 22, 14},
    {D::kReadName, ControlKind::Edit, nullptr, 168, 25, 70, 12, kStyleReadOnly},
    {D::kSizeLabel, ControlKind::Static, "&Buffer size:", 7, 45, 70, 8},
    {D::kSize, ControlKind::Edit, nullptr, 80, 43, 40, 12},
    {1, ControlKind::DefPushButton, "OK", 67, 64, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 127, 64, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Databuffer Setting", 245, 85, kControls};

}  // namespace

CDiaDatabufferSetting::CDiaDatabufferSetting(DSetupDataBuffert& buffer, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent),
      buffer_(buffer),
      control_(std::make_unique<IOSignalFieldGroup>()),
      read_(std::make_unique<IOSignalFieldGroup>()) {}

// Defined here because the header only forward-declares IOSignalFieldGroup, and unique_ptr needs
// the complete type to delete it.
CDiaDatabufferSetting::~CDiaDatabufferSetting() = default;

bool CDiaDatabufferSetting::GetField(int index, FieldDesc& field) {
  if (index != 0) return false;
  // Five digits at most: the unsigned variable's own limit and key filter.
  field.SetUnsignedData(&size_);
  field.SetUnsignedProperty(&buffer_.Size());
  field.SetWindow(Control(kSize));
  field.AddDependentControl(Control(kSizeLabel));
  field.SetDialog(this);
  return true;
}

void CDiaDatabufferSetting::Init() {
  PrepareAllFields();
  read_->AttachAndLoad(Control(kReadLabel), FindControlAs<QLineEdit>(*this, kRead), Control(kReadButton), nullptr,
                       nullptr, Control(kReadName), &buffer_.IORead());
  control_->AttachAndLoad(Control(kControlLabel), FindControlAs<QLineEdit>(*this, kControl), Control(kControlButton),
                          nullptr, nullptr, Control(kControlName), &buffer_.IOControl());
}

bool CDiaDatabufferSetting::Validate() {
  FieldDesc size;
  if (GetField(0, size) && !size.Validate()) {
    FocusAndSelect(Control(kSize));
    return false;
  }
  // The read register goes first, and a failure there skips the control block's check, so one
  // group at a time turns the input down.
  if (!read_->Check(true) || !control_->Check(true)) return false;
  const uint32_t old = buffer_.Size().Get();
  // Only growth is charged: going from 100 to 150 units asks for 2 * (150 - 100) = 100 bytes, and
  // an equal or smaller size skips the question. The cast makes the subtraction and the product
  // 64-bit, so neither wraps before the narrowing to int32_t.
  if (size_ > old) {
    DProject* project = GetCurrentProject();
    const int64_t bytes = kBytesPerUnit * (static_cast<int64_t>(size_) - old);
    if (project && !ConfirmProjectSizeIncrease(*project, static_cast<int32_t>(bytes))) {
      ErrorText(kErrProjectTooLarge);
      FocusAndSelect(Control(kSize));
      return false;
    }
  }
  return true;
}

void CDiaDatabufferSetting::Store() {
  StoreAllFields();
  read_->Exchange(true);
  control_->Exchange(true);
}
