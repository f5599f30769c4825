/*
 * Runs a table-described property dialog on a working copy of an object, so that the object's data
 * changes only in Store. The constructor resolves the rows' keywords to properties of the copy and
 * makes one value per row. PreInitDialog then loads the values and Init prepares the controls,
 * signals and shared pieces. DoDataExchange moves data between controls and values, StoreIntoCopy
 * from the values to the copy's properties. GetField joins control, value and property for a row,
 * and hands out pointers into the shared values_.
 */
#include "dialogs/objects/ObjectDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <cstring>

#include "dialogs/objects/SharedObjectFields.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "ui/DialogTemplate.h"
#include "ui/OemControls.h"

namespace {

// The dialog variable kind of a field kind.
int DataKindOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Check:
    case FieldKind::Radio:
    case FieldKind::Signed:
    case FieldKind::RealSigned: return kDataInt;
    case FieldKind::Unsigned:
    case FieldKind::RealUnsigned: return kDataUnsigned;
    case FieldKind::Real: return kDataDouble;
    case FieldKind::Text:
    case FieldKind::NumberAsText: return kDataText;
    case FieldKind::Color: return kDataPair;
  }
  return kDataNone;
}

// To be read together with DataKindOf, since the property and the dialog variable may differ in
// type: RealSigned is a real property behind an integer variable, NumberAsText an unsigned
// property behind a string.
int PropertyKindOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Check: return kFieldBool;
    case FieldKind::Radio: return kFieldChoice;
    case FieldKind::Signed: return kFieldSigned;
    case FieldKind::Unsigned:
    case FieldKind::NumberAsText: return kFieldUnsigned;
    case FieldKind::Real:
    case FieldKind::RealSigned:
    case FieldKind::RealUnsigned: return kFieldReal;
    case FieldKind::Text: return kFieldString;
    case FieldKind::Color: return kFieldPair;
  }
  return kFieldAnyText;
}

// Walks the object's properties to the first whose keyword and array index both match, with -1 as
// the index of a scalar. The result is null when there is none, and callers have to expect that.
Property* FindProperty(DBase& object, const char* key, int element) {
  Property* found = nullptr;
  // Comes before the walk because building a string_view from a null pointer is undefined.
  if (!key) return nullptr;
  ForEachWalkerEntry(object, [&](PropertyWalkerEntry& e) {
    if (e.arrayIndex == element && e.property->GetKey() == std::string_view(key)) {
      found = e.property;
      return false;
    }
    return true;
  });
  return found;
}

// 0 means that no limit is known, and GetField then leaves the field's default. A string property
// answers for itself; for other kinds the codec of the object's type is asked, which may have no
// such rules.
uint32_t LongestText(DBase& object, const Property* p) {
  if (!p) return 0;
  if (auto* s = dynamic_cast<const StringProperty*>(p)) return s->GetMaxLength();
  auto* rules = RulesOf<TextLengthRules>(CurrentCodecForType(object.GetTypeId()));
  return rules ? rules->GetMaxTextLength(*p) : 0;
}

template <class W>
W* ControlAs(const QWidget& dlg, int id) {
  return id ? FindControlAs<W>(dlg, id) : nullptr;
}

}  // namespace

ObjectDialogBase::ObjectDialogBase(const ObjectDialogDesc& desc, DBase& object, std::unique_ptr<DBase> copy,
                                   QWidget* parent)
    : CDiaGeneral(desc.dialog, parent), desc_(desc), object_(object), copy_(std::move(copy)) {
  // Terminal text stays the terminal's bytes in these controls, whatever
  // font they show.
  for (int id : desc_.oemControls) {
    // The controls are replaced before anything else takes hold of them: the security pair below
    // keeps to the combos it finds under 608 and 609, and would otherwise be built on widgets that
    // are then replaced.
    QWidget* control = Control(id);
    QWidget* oem = nullptr;
    if (qobject_cast<QLineEdit*>(control)) {
      oem = ReplaceControl(*this, id, new CQOVEditOem);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      // Carried over to the new box, or a drop-down that the template lets the user type into
      // could turn into a plain list.
      const bool editable = combo->isEditable();
      auto* box = new CQOVComboBox;
      box->setEditable(editable);
      oem = ReplaceControl(*this, id, box);
    }
    if (oem) SetOemFont(*oem, true);
  }
  ResolveProperties();
  // Sized once and not resized later, because GetField hands out addresses of its elements.
  values_.resize(desc_.fields.size());
  for (Value& v : values_) v.integer = 0;
  // A group is made even for a row whose property the copy lacks, so that groups_ and signalRows
  // keep the same indexes.
  for (size_t i = 0; i < desc_.signalRows.size(); ++i) groups_.push_back(std::make_unique<IOSignalFieldGroup>());
  if (desc_.pieces & kPieceSecurityPair) {
    auto* levels = ControlAs<QComboBox>(*this, 608);
    auto* names = ControlAs<QComboBox>(*this, 609);
    if (levels && names) levelPair_ = new SecurityLevelPair(*levels, *names);
  }
}

ObjectDialogBase::~ObjectDialogBase() = default;

void ObjectDialogBase::ResolveProperties() {
  properties_.clear();
  for (const FieldRow& row : desc_.fields) properties_.push_back(FindProperty(*copy_, row.key, row.element));
}

IOSignalFieldGroup* ObjectDialogBase::SignalGroup(int i) const {
  return i >= 0 && i < static_cast<int>(groups_.size()) ? groups_[static_cast<size_t>(i)].get() : nullptr;
}

// Compares the row's own control, so a radio group is found by its first radio and not by the
// others in choices.
int ObjectDialogBase::RowOfControl(int id) const {
  for (size_t i = 0; i < desc_.fields.size(); ++i)
    if (desc_.fields[i].control == id) return static_cast<int>(i);
  return -1;
}

// For kSecurityLevelField this binds an unsigned property to the row's text variable, with 608 as
// the window and 573 and 609 as dependent controls. The zeros that fill up labels and choices are
// skipped.
bool ObjectDialogBase::GetField(int index, FieldDesc& field) {
  if (index < 0 || index >= static_cast<int>(desc_.fields.size())) return false;
  const FieldRow& row = desc_.fields[static_cast<size_t>(index)];
  Value& v = values_[static_cast<size_t>(index)];
  field.SetDialog(this);
  field.SetPropertyKind(PropertyKindOf(row.kind), RowProperty(index));
  switch (DataKindOf(row.kind)) {
    case kDataInt: field.SetIntData(&v.integer); break;
    case kDataUnsigned: field.SetUnsignedData(&v.number); break;
    case kDataDouble: field.SetDoubleData(&v.real); break;
    case kDataPair: field.SetPairData(&v.pair); break;
    default: field.SetTextData(&v.text); break;
  }
  field.SetWindow(Control(row.control));
  for (int id : row.labels)
    if (id) field.AddDependentControl(Control(id));
  for (int id : row.choices)
    if (id) field.AddDependentControlId(id);
  if (row.indexToValue) field.SetIndexToValue(row.indexToValue);
  if (row.valueToIndex) field.SetValueToIndex(row.valueToIndex);
  if (row.filter) field.SetKeyFilter(row.filter);
  // -1 asks for the property's longest text, a positive number is the limit itself, and 0 leaves
  // the default. A longest text of 0 sets nothing either.
  if (row.limit == FieldRow::kLimitOfProperty) {
    if (const uint32_t longest = LongestText(*copy_, RowProperty(index))) field.SetTextLimit(static_cast<int>(longest));
  } else if (row.limit > 0) {
    field.SetTextLimit(row.limit);
  }
  return true;
}

void ObjectDialogBase::PreInitDialog() {
  // The hook runs first so that whatever it changes in the copy is still picked up by the load.
  BeforeLoad();
  LoadAllFields();
  if (desc_.pieces & kPieceFontSize)
    if (auto* font = dynamic_cast<FontProperty*>(FindProperty(*copy_, desc_.fontKey, -1)))
      fontSize_ = font->GetSizeText();
}

bool ObjectDialogBase::DoDataExchange(bool save) {
  for (int i = 0; i < static_cast<int>(desc_.fields.size()); ++i) {
    if (!IsExchanged(i)) continue;
    FieldDesc field;
    GetField(i, field);
    if (!field.GetWindow()) continue;
    // Stops at the first control that fails; the rows before it have already been exchanged.
    if (!ExchangeControl(field.GetWindow(), field.GetDataKind(), field.GetData(), save)) return false;
  }
  if (desc_.pieces & kPieceFontSize)
    if (!ExchangeControl(Control(desc_.fontSize), kDataText, &fontSize_, save)) return false;
  return ExchangeOwn(save);
}

void ObjectDialogBase::PrepareSignal(int index, IOSignalFieldGroup& group) {
  const SignalRow& row = desc_.signalRows[static_cast<size_t>(index)];
  if (row.offset || row.gain || row.calculator)
    group.SetExtraControls(Control(row.offset), Control(row.gain), Control(row.calculator), nullptr, nullptr,
                           nullptr, nullptr, false);
}

void ObjectDialogBase::Init() {
  // The rows' own limits overrule the data kind's default.
  FieldTable::PrepareAllFields();
  for (int i = 0; i < static_cast<int>(desc_.fields.size()); ++i) {
    if (desc_.fields[static_cast<size_t>(i)].limit == 0) continue;
    FieldDesc field;
    GetField(i, field);
    field.PrepareControls();
  }
  for (size_t i = 0; i < desc_.signalRows.size(); ++i) {
    const SignalRow& row = desc_.signalRows[i];
    // Null when the copy lacks the keyword or the property is no IOProperty. The group is attached
    // all the same, and Validate and StoreIntoCopy pass over groups whose Signal() is null.
    auto* signal = dynamic_cast<IOProperty*>(FindProperty(*copy_, row.key, row.element));
    IOSignalFieldGroup& group = *groups_[i];
    PrepareSignal(static_cast<int>(i), group);
    QComboBox* type = ControlAs<QComboBox>(*this, row.type);
    if (row.typeOnGeneration4) {
      TerminalModel* terminal = GetCurrentTerminal();
      if (!terminal || !terminal->IsFourthGeneration()) type = nullptr;
    }
    group.AttachAndLoad(Control(row.label), ControlAs<QLineEdit>(*this, row.edit), Control(row.browse),
                        ControlAs<QComboBox>(*this, row.index), type, Control(row.comment), signal);
  }
  if (desc_.pieces & kPieceSecurityPair) InitSecurityPair();
  if (desc_.pieces & kPieceIndexCombo) InitIndexCombo();
  if (desc_.pieces & kPieceFontSize) {
    auto* font = dynamic_cast<FontProperty*>(FindProperty(*copy_, desc_.fontKey, -1));
    // Without an active Font property the combo is disabled with its label and not filled here,
    // and StoreIntoCopy leaves the size alone.
    const bool active = font && font->IsActive();
    if (auto* combo = ControlAs<QComboBox>(*this, desc_.fontSize)) {
      combo->setEnabled(active);
      if (active) FillFontSizeCombo(*font, *combo, fontSize_);
    }
    if (QWidget* label = Control(desc_.fontLabel)) label->setEnabled(active);
  }
  AfterInit();
}

void ObjectDialogBase::InitSecurityPair() {
  const int row = RowOfControl(608);
  Property* level = row >= 0 ? RowProperty(row) : nullptr;
  if (!level || !level->IsActive() || !levelPair_) return;
  if (levelPair_->Fill(level->ToString())) return;
  // Without the project's passwords there is nothing to choose from: the
  // level the object has stays what it is.
  if (auto* levels = ControlAs<QComboBox>(*this, 608)) {
    levels->addItem(QString::fromStdString(level->ToString()));
    levels->setCurrentIndex(0);
  }
}

void ObjectDialogBase::InitIndexCombo() {
  auto* combo = ControlAs<QComboBox>(*this, desc_.indexCombo);
  Property* index = FindProperty(*copy_, desc_.indexKey, -1);
  if (!combo || !index) return;
  combo->setEnabled(index->IsActive());
  const std::string text = index->ToString();
  char* end = nullptr;
  // Text that does not begin with a number gives 0, which is then the register handed to the
  // combo.
  const long number = std::strtol(text.c_str(), &end, 10);
  FillIndexRegisterCombo(*combo, static_cast<int32_t>(number));
}

// Also writes the chosen register into the copy, which StoreIntoCopy relies on. A missing combo or
// property, or an inactive one, passes; a refused number leaves the copy's register as it was and
// puts the focus on the combo.
bool ObjectDialogBase::CheckIndexCombo() {
  auto* combo = ControlAs<QComboBox>(*this, desc_.indexCombo);
  Property* index = FindProperty(*copy_, desc_.indexKey, -1);
  if (!combo || !index || !index->IsActive()) return true;
  const std::string number = std::to_string(IndexRegisterOf(*combo));
  if (index->IsValidText(number)) {
    index->FromString(number);
    return true;
  }
  FocusAndSelect(combo);
  return false;
}

// Runs in Validate and again in Store, so a dialog's StoreOwn must give the same result when it is
// called twice.
void ObjectDialogBase::StoreIntoCopy() {
  StoreAllFields();
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i]->Signal()) groups_[i]->Exchange(true);
  if (desc_.pieces & kPieceFontSize)
    if (auto* font = dynamic_cast<FontProperty*>(FindProperty(*copy_, desc_.fontKey, -1)))
      if (font->IsActive()) font->SetSizeText(fontSize_);
  if (desc_.pieces & kPieceIndexCombo) CheckIndexCombo();
  StoreOwn();
}

// Goes from the fields to the index register, the dialog's own check and the signals, and stops at
// the first failure. The copy is written before the last check because that check looks at the
// copy; if it fails, the copy keeps the new values while the object is untouched.
bool ObjectDialogBase::Validate() {
  if (!ValidateAllFieldsFocusingFirst()) return false;
  if ((desc_.pieces & kPieceIndexCombo) && !CheckIndexCombo()) return false;
  if (!CheckOwn()) return false;
  for (auto& group : groups_)
    if (group->Signal() && !group->Validate()) return false;
  StoreIntoCopy();
  return ValidateObjectFocusingField(*copy_);
}

void ObjectDialogBase::Store() {
  StoreIntoCopy();
  // The launcher passes the change of size to the owner (not at all for a
  // new object, whose size the inserting editor adds): the copy must not
  // pass it on as well.
  DBase* owner = object_.GetOwner();
  object_.SetOwner(nullptr);
  object_.CopyFrom(*copy_);
  object_.SetOwner(owner);
  object_.SetModified(true);
}
