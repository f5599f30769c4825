/*
 * Edits the printer part of the setup on a private copy. Values pass through three places: the
 * controls, the dialog's own members and the copy, with GetField describing for the base class how
 * one member, one property and one set of controls belong together. The printer disable signal
 * runs beside that table through its own field group, so each load, check and store has to handle
 * it separately. Validate fills the copy and checks it as a whole; Store then copies it to the
 * live object and AfterStore tells the views.
 */
#include "dialogs/setup/PrinterSettingsDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/ChildFrame.h"
#include "dialogs/setup/SetupDialogs.h"
#include "model/core/IOProperty.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "ui/ComboBinding.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using D = CDiaPrinterSettings;

// The first radio of each group carries kStyleGroup, and the order of the radios is the index the
// maps below work with. Moving a radio here means changing its map too.
const ControlSpec kControls[] = {
    {D::kTypeLabel, ControlKind::Static, "Printer type:", 7, 9, 76, 8},
    {D::kType, ControlKind::ComboDropList, nullptr, 86, 7, 90, 100},
    {D::kLengthLabel, ControlKind::Static, "Page length:", 7, 25, 76, 8},
    {D::kLength, ControlKind::Edit, nullptr, 86, 23, 40, 12, kStyleDigits},
    {D::kPaperLabel, ControlKind::Static, "Paper type:", 7, 41, 76, 8},
    {D::kPaper, ControlKind::ComboDropList, nullptr, 86, 39, 90, 100},
    {D::kGrOrientationLabel, ControlKind::Static, "Graphic orientation:", 7, 57, 76, 8},
    {D::kGrOrientation, ControlKind::ComboDropList, nullptr, 86, 55, 90, 100},
    {D::kTextOrientationLabel, ControlKind::Static, "Text orientation:", 7, 73, 76, 8},
    {D::kTextOrientation, ControlKind::ComboDropList, nullptr, 86, 71, 90, 100},
    {D::kGrSizeLabel, ControlKind::Static, "Graphic size:", 7, 89, 76, 8},
    {D::kGrSize, ControlKind::ComboDropList, nullptr, 86, 87, 90, 100},
    {D::kHandshakeGroup, ControlKind::GroupBox, "Handshake", 184, 3, 76, 38},
    {D::kXonXoff, ControlKind::RadioButton, "&XON/XOFF", 190, 14, 64, 10, kStyleGroup},
    {D::kCtsRts, ControlKind::RadioButton, "C&TS/RTS", 190, 27, 64, 10},
    {D::kDumpGroup, ControlKind::GroupBox, "Screen dump", 184, 45, 76, 38},
    {D::kDumpNormal, ControlKind::RadioButton, "Normal", 190, 56, 64, 10, kStyleGroup},
    {D::kDumpInverted, ControlKind::RadioButton, "Inverted", 190, 69, 64, 10},
    {D::kNewLineGroup, ControlKind::GroupBox, "Newline Character", 266, 3, 80, 64},
    {D::kNewLineNone, ControlKind::RadioButton, "&None", 272, 14, 60, 10, kStyleGroup},
    {D::kCrLf, ControlKind::RadioButton, "&CR/LF", 272, 27, 60, 10},
    {D::kCr, ControlKind::RadioButton, "C&R", 272, 40, 60, 10},
    {D::kLf, ControlKind::RadioButton, "&LF", 272, 53, 60, 10},
    {D::kDisableLabel, ControlKind::Static, "Printer &disable signal:", 7, 110, 82, 8},
    {D::kDisable, ControlKind::Edit, nullptr, 92, 108, 62, 12},
    {D::kDisableButton, ControlKind::PushButton, "I/O", 156, 107, 20, 14},
    {D::kDisableComment, ControlKind::Edit, nullptr, 178, 108, 84, 12, kStyleReadOnly},
    {1, ControlKind::DefPushButton, "OK", 296, 90, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 296, 107, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Printer Settings", 353, 128, kControls};

// The radios' values in their order; with none checked the value is one
// no setting takes, so the check asks for a choice.
int HandshakeValue(int i) { return i < 0 ? 0 : i + 1; }
// The reverse of HandshakeValue: the second radio, index 1, is stored as 2 and comes back as 1. A
// stored 0 gives -1, no radio.
int HandshakeIndex(int v) { return v - 1; }
// Indexed by radio: None is first on screen but stored as 3, while CR/LF, CR and LF are 0, 1 and
// 2.
constexpr int kNewLineValues[] = {3, 0, 1, 2};
// Here 0 is a real setting, CR/LF, so an unchecked group has to give -1 instead.
int NewLineValue(int i) { return i >= 0 && i < 4 ? kNewLineValues[i] : -1; }
// Searches the same table backwards, so the two directions can't disagree: 3 gives index 0, and a
// value outside the table gives -1.
int NewLineIndex(int v) {
  for (int i = 0; i < 4; ++i)
    if (kNewLineValues[i] == v) return i;
  return -1;
}

}  // namespace

// Keeps a reference to live, which must outlive the dialog. The copy gets the same owner as the
// live object.
CDiaPrinterSettings::CDiaPrinterSettings(DSetupPrinter& live, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent),
      live_(live),
      copy_(std::make_unique<DSetupPrinter>()),
      disable_(std::make_unique<IOSignalFieldGroup>()) {
  copy_->CopyFrom(live_);
  copy_->SetOwner(live_.GetOwner());
  // This signal also fires when code changes the selection, which is why Init blocks it while it
  // fills the combo.
  if (auto* combo = FindControlAs<QComboBox>(*this, kType))
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { ApplyPrinterTypeRule(); });
}

// Defined here, where the two classes the header only declares are complete; the unique_ptr
// members need that to delete them.
CDiaPrinterSettings::~CDiaPrinterSettings() = default;

// Indexes 0 to 8 each describe one field, and any other index returns false. The properties come
// from copy_, never from live_, so storing the fields can't reach the setup.
bool CDiaPrinterSettings::GetField(int index, FieldDesc& field) {
  DSetupPrinter& c = *copy_;
  // The first id serves as the field's window, so ids must be listed in screen order. The group
  // box and all the radios, the first included, are attached as dependents.
  auto radios = [&](int32_t* v, EnumProperty& p, int group, std::initializer_list<int> ids, ChoiceMap toValue,
                    ChoiceMap toIndex) {
    field.SetIntData(v);
    field.SetChoiceProperty(&p);
    field.SetWindow(Control(*ids.begin()));
    field.SetIndexToValue(toValue);
    field.SetValueToIndex(toIndex);
    field.AddDependentControl(Control(group));
    for (int id : ids) field.AddDependentControlId(id);
  };
  // Combo fields hold the chosen text, not an index, so Init can select an entry by its text.
  auto choice = [&](std::string* v, EnumProperty& p, int combo, int label) {
    field.SetTextData(v);
    field.SetChoiceProperty(&p);
    field.SetWindow(Control(combo));
    field.AddDependentControl(Control(label));
  };
  switch (index) {
    case 0: radios(&handshake_, c.Handshake(), kHandshakeGroup, {kXonXoff, kCtsRts}, &HandshakeValue, &HandshakeIndex); break;
    case 1: radios(&newLine_, c.NewLine(), kNewLineGroup, {kNewLineNone, kCrLf, kCr, kLf}, &NewLineValue, &NewLineIndex); break;
    case 2:
      field.SetUnsignedData(&length_);
      field.SetUnsignedProperty(&c.PageLength());
      // Limits the length of the entry only; this is not a check of its range.
      field.SetTextLimit(5);
      field.SetWindow(Control(kLength));
      field.AddDependentControl(Control(kLengthLabel));
      break;
    case 3: choice(&grSize_, c.GrSize(), kGrSize, kGrSizeLabel); break;
    case 4: choice(&grOrientation_, c.GrOrientation(), kGrOrientation, kGrOrientationLabel); break;
    case 5: choice(&textOrientation_, c.TextOrientation(), kTextOrientation, kTextOrientationLabel); break;
    case 6: choice(&type_, c.PrinterType(), kType, kTypeLabel); break;
    case 7: choice(&paper_, c.PaperType(), kPaper, kPaperLabel); break;
    // Borrows the handshake maps because the values also start at 1: Normal is 1 and Inverted is
    // 2.
    case 8: radios(&dump_, c.ScreenDump(), kDumpGroup, {kDumpNormal, kDumpInverted}, &HandshakeValue, &HandshakeIndex); break;
    default: return false;
  }
  field.SetDialog(this);
  return true;
}

void CDiaPrinterSettings::Init() {
  disable_->AttachAndLoad(Control(kDisableLabel), FindControlAs<QLineEdit>(*this, kDisable), Control(kDisableButton),
                          nullptr, nullptr, Control(kDisableComment), &copy_->IOPrinterDisable());
  PrepareAllFields();
  DSetupPrinter& c = *copy_;
  struct Choice {
    int combo;
    EnumProperty& property;
    const std::string& text;
  };
  // Pairs each combo with its property and the text already loaded into the member. Combos of
  // inactive properties are left as they are.
  for (const Choice& ch : {Choice{kGrSize, c.GrSize(), grSize_}, Choice{kGrOrientation, c.GrOrientation(), grOrientation_},
                           Choice{kTextOrientation, c.TextOrientation(), textOrientation_},
                           Choice{kType, c.PrinterType(), type_}, Choice{kPaper, c.PaperType(), paper_}})
    if (auto* combo = FindControlAs<QComboBox>(*this, ch.combo); combo && ch.property.IsActive()) {
      // Clearing and filling would otherwise run the printer type rule on a half-filled list; it
      // runs once after the loop instead.
      const QSignalBlocker quiet(combo);
      combo->clear();
      FillAndSelectCombo(ch.property, *combo, AnsiToTerminalOem(ch.text));
    }
  ApplyPrinterTypeRule();
}

// Compares the shown type with the name of the standard text printer, taken from the string table
// or, if there is no entry, from a built-in English text. On a match the graphic size is enabled
// and the text orientation greyed; any other type reverses this.
void CDiaPrinterSettings::ApplyPrinterTypeRule() {
  auto* type = FindControlAs<QComboBox>(*this, kType);
  if (!type) return;
  bool found = false;
  std::string standardText = LoadString(kStandardText, &found);
  if (!found) standardText = "Standard text";
  const bool standard = ToAnsi(type->currentText()) == standardText;
  auto enable = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids)
      if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  // An inactive property is skipped, so the rule can't enable a field the terminal does not have.
  if (copy_->GrSize().IsActive()) enable({kGrSizeLabel, kGrSize}, standard);
  if (copy_->TextOrientation().IsActive()) enable({kTextOrientation, kTextOrientationLabel}, !standard);
}

// Works from the single fields to the whole: field checks first, then the signal if it is active,
// then both are written to the copy, since the object check reads the copy and not the controls.
bool CDiaPrinterSettings::Validate() {
  if (!ValidateAllFieldsFocusingFirst()) return false;
  if (disable_->IsSignalActive() && !disable_->Check(true)) return false;
  StoreAllFields();
  disable_->Exchange(true);
  return ValidateObjectFocusingField(*copy_);
}

void CDiaPrinterSettings::Store() {
  // Writes the controls to the copy once more, so the result does not rest on an earlier Validate.
  StoreAllFields();
  disable_->Exchange(true);
  live_.CopyFrom(*copy_);
  live_.SetModified(true);
}

// Passes the live object, not the copy, which is destroyed with the dialog.
void CDiaPrinterSettings::AfterStore() { UpdateActiveDocumentViews(this, 19, &live_); }
