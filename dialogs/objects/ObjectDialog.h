#pragma once
// The one base of the property dialogs of block objects (text fields of
// text blocks and alarm texts, and the objects of graphic blocks).
//
// How a dialog is described:
//   - its template (a DialogTemplate table of controls, ui/DialogTemplate.h);
//   - a field table: one FieldRow per bound control, in the order the
//     fields are walked (control id, the working copy's property keyword
//     and array element, the field kind, labels enabled with the field,
//     choice ids with the two index/value maps, key filter, text limit);
//   - a signal table: one SignalRow per PLC signal (label, address edit,
//     browse button, index combo, type combo, comment, the I/O property,
//     and the offset, gain and calculator controls its HEX types lock);
//   - the edits and combos that show terminal text (oemControls);
//   - piece flags for the shared groups of SharedObjectFields.h (the
//     security-level pair 573/608/609, the font-size combo, the index
//     register combo) and whether the copy takes the object's owner;
//   - hooks (the virtuals below) for what a table cannot say.
// Everything else is the contract every object dialog keeps, written here
// once: the working copy (a new object of the class filled by CopyFrom),
// pre-init loads the fields, Init prepares them, attaches the signals and
// sets up the pieces; OK validates the fields, then the signals, stores
// them into the copy and lets the copy check itself (the focus goes to the
// field of the property it names); Store copies the copy into the object
// and marks it modified; Cancel never touches the object.
//
// A dialog class is
//   class CDiaTxXyz : public ObjectDialog<DTxXyz> {
//    public:
//     static const ObjectDialogDesc kDesc;
//     CDiaTxXyz(DTxXyz& object, QWidget* parent) : ObjectDialog(kDesc, object, parent) {}
//   };
// and its launcher row {type id, &LaunchObjectDialog<CDiaTxXyz>} goes into
// the rows its file contributes (ObjectDialogLaunchers.h).

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/core/DBase.h"
#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"
#include "ui/IOSignalFieldGroup.h"

class QComboBox;
class SecurityLevelPair;

// What a field binds: the property kind and the dialog variable's kind.
enum class FieldKind : uint8_t {
  Check,         // a boolean property, a check box (integer variable)
  Radio,         // a choice property, the index of the checked radio (integer)
  Unsigned,      // an unsigned property, a number edit (unsigned variable)
  Signed,        // a signed property, a number edit (integer variable)
  Real,          // a floating-point property, a number edit (double variable)
  Text,          // a string property, a text edit or combo (string variable)
  NumberAsText,  // an unsigned property through its text (the level combo 608,
                 // an edit that takes any characters and reads them on OK)
  Color,         // a colour property, a colour button (pair variable)
  RealSigned,    // a floating-point property edited as a whole number (integer variable)
  RealUnsigned,  // the same, not below 0 (unsigned variable)
};

struct FieldRow {
  int control = 0;           // the control; for a radio group its first radio
  const char* key = nullptr; // the working copy's property keyword
  int element = -1;          // the element of an array property, -1 for a scalar
  FieldKind kind = FieldKind::Text;
  std::array<int, 4> labels{};   // controls enabled together with the field
  std::array<int, 4> choices{};  // radios (or other controls) of the choices, in index order
  ChoiceMap indexToValue = nullptr;
  ChoiceMap valueToIndex = nullptr;
  KeyPredicate filter = nullptr;  // null: the variable kind's default
  int limit = 0;  // 0: the variable kind's default; kLimitOfProperty: the property's
                  // longest text (a string's own, else its codec's text-length rule)
  static constexpr int kLimitOfProperty = -1;
};

// The field of the security-level pair (kPieceSecurityPair): the level
// number combo 608, enabled with its label 573 and the name combo 609.
inline constexpr FieldRow kSecurityLevelField{.control = 608, .key = "SecurityLevel", .kind = FieldKind::NumberAsText,
                                              .labels = {573, 609}};

struct SignalRow {
  int label = 0, edit = 0, browse = 0, index = 0, type = 0, comment = 0;
  const char* key = "IO";
  int element = -1;
  // The controls a HEX type locks (0 for none).
  int offset = 0, gain = 0, calculator = 0;
  // The type combo (hidden) keeps the signal's data type only on a terminal
  // of the fourth generation; elsewhere the signal has no type combo.
  bool typeOnGeneration4 = false;
};

// Shared pieces a dialog has (bits).
enum : uint32_t {
  kPieceSecurityPair = 1u << 0,  // 573, 608, 609 kept in step; 608's row is in the field table
  kPieceFontSize = 1u << 1,      // ObjectDialogDesc::fontSize/fontLabel bound to the Font property
  kPieceIndexCombo = 1u << 2,    // ObjectDialogDesc::indexCombo bound to indexKey
  kPieceCopyOwner = 1u << 3,     // the working copy takes the object's owner
};

struct ObjectDialogDesc {
  const DialogTemplate* dialog = nullptr;
  std::span<const FieldRow> fields{};
  std::span<const SignalRow> signalRows{};
  uint32_t pieces = 0;
  int fontSize = 0, fontLabel = 0;
  int indexCombo = 0;
  const char* indexKey = "Index";
  const char* fontKey = "Font";
  // Edits and combo boxes that can show the terminal font (terminal text).
  std::span<const int> oemControls{};
};

class ObjectDialogBase : public CDiaGeneral {
 public:
  ObjectDialogBase(const ObjectDialogDesc& desc, DBase& object, std::unique_ptr<DBase> copy, QWidget* parent);
  ~ObjectDialogBase() override;

  // 0: an existing object is edited in place; 1: a new object being placed.
  void SetNewObjectFlag(int flag) { newObject_ = flag; }
  int GetNewObjectFlag() const { return newObject_; }

  DBase& EditedObject() const { return object_; }
  DBase& WorkingCopy() const { return *copy_; }
  const ObjectDialogDesc& Desc() const { return desc_; }
  IOSignalFieldGroup* SignalGroup(int i) const;
  // The property of a field row (null when the copy has none of that key).
  Property* RowProperty(int row) const { return properties_[static_cast<size_t>(row)]; }
  // The row of a control id, -1 when none.
  int RowOfControl(int id) const;
  // The dialog variables of a row.
  std::string& TextOf(int row) { return values_[static_cast<size_t>(row)].text; }
  int32_t& IntOf(int row) { return values_[static_cast<size_t>(row)].integer; }
  uint32_t& UnsignedOf(int row) { return values_[static_cast<size_t>(row)].number; }
  double& RealOf(int row) { return values_[static_cast<size_t>(row)].real; }
  // The font-size text of the font piece.
  std::string& FontSizeText() { return fontSize_; }

  // The contract (final in spirit: dialogs add through the hooks below).
  void PreInitDialog() override;
  bool GetField(int index, FieldDesc& field) override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  bool DoDataExchange(bool save) override;

 protected:
  // Hooks.
  // Before the fields are loaded from the copy.
  virtual void BeforeLoad() {}
  // After the pieces are set up: the dialog's own filling and enabling.
  virtual void AfterInit() {}
  // Whether a row takes part in the exchange with its control (a field
  // whose control stays empty keeps its loaded value).
  virtual bool IsExchanged(int row) const { return true; }
  // Before a signal group is attached: its extra controls (the default
  // hands it the row's offset, gain and calculator).
  virtual void PrepareSignal(int index, IOSignalFieldGroup& group);
  // Checks of the dialog's own after the fields and before the signals;
  // false keeps the dialog open (the hook sets the focus).
  virtual bool CheckOwn() { return true; }
  // After the fields and signals were written into the copy, before the
  // copy checks itself.
  virtual void StoreOwn() {}
  // The dialog's own data exchange of controls no row describes.
  virtual bool ExchangeOwn(bool save) { return true; }

  QWidget* FieldOwner() override { return this; }

 private:
  struct Value {
    std::string text;
    int32_t integer = 0;
    uint32_t number = 0;
    double real = 0;
    WordPair pair;
  };
  void ResolveProperties();
  void StoreIntoCopy();
  void InitSecurityPair();
  void InitIndexCombo();
  bool CheckIndexCombo();

  const ObjectDialogDesc& desc_;
  DBase& object_;
  std::unique_ptr<DBase> copy_;
  std::vector<Property*> properties_;
  std::vector<Value> values_;
  std::vector<std::unique_ptr<IOSignalFieldGroup>> groups_;
  std::string fontSize_;
  SecurityLevelPair* levelPair_ = nullptr;
  int newObject_ = 0;
};

// The base over the object class: the working copy is a new object of the
// class filled from the edited one.
template <class Object>
class ObjectDialog : public ObjectDialogBase {
 public:
  using ObjectType = Object;
  ObjectDialog(const ObjectDialogDesc& desc, Object& object, QWidget* parent)
      : ObjectDialogBase(desc, object, MakeCopy(object, desc), parent) {}

  Object& Edited() const { return static_cast<Object&>(EditedObject()); }
  Object& Copy() const { return static_cast<Object&>(WorkingCopy()); }

 private:
  static std::unique_ptr<DBase> MakeCopy(Object& object, const ObjectDialogDesc& desc) {
    auto copy = std::make_unique<Object>();
    copy->CopyFrom(object);
    if (desc.pieces & kPieceCopyOwner) copy->SetOwner(object.GetOwner());
    return copy;
  }
};

// The launcher of a dialog class: the dialog on the object, the new-object
// flag handed in, 1 for OK. RunObjectDialog around it keeps the owner's size.
template <class Dialog>
int LaunchObjectDialog(DBase& object, int flag) {
  auto* typed = dynamic_cast<typename Dialog::ObjectType*>(&object);
  if (!typed) return 0;
  Dialog dlg(*typed, nullptr);
  dlg.SetNewObjectFlag(flag);
  return dlg.DoModal() == QDialog::Accepted ? 1 : 0;
}
