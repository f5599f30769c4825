#pragma once
// The pattern every dynamic text-object class (the fields of a text block
// and of an alarm's message) is made from. A class is
//
//   class DTxXyz : public TxDynamicClass<DTxXyz>, public TxLegacyReader<DTxXyz> {
//     JV_DECLARE_DATA_CLASS(DTxXyz)
//    public:
//     static constexpr int kTypeId = 59;            // object-type table
//     static constexpr uint32_t kNameId = 15300;    // listing name
//     DTxXyz() { FinishConstruction(); }            // the codec's defaults
//     static bool OwnPropertyWalker(...);           // its property table
//     static std::span<const TxListItem> ListingItems();  // detailed listing
//     static std::span<const LegacyKey> LegacyKeys();  // its old-format section
//     uint32_t GetLength() const override;
//     ... the hooks it needs (below) ...
//   };
//
// with PropertyDescs whose ownerType is the class's type id, so that every
// property asks the class's codec on the current terminal whether it is
// active and whether a value is valid. The pattern gives the class its type
// id, the codec's defaults at construction and reset, copy, compare,
// archive, text file, support and validation through the codec, the
// terminal-change pass, the edit operation through the class's launcher and
// both listing forms.
//
// Hooks a class may declare (public; the pattern's own do nothing):
//   void RecomputeLength();               a cached length, after every change
//   void ApplySignalRule();               after load, store, import, removal, old-format read
//   const IOProperty* GetRequiredSignal() const;  the signal validation requires
//   void GetTableTexts(PrintContext&, TxTableTexts&);  the compact listing's columns
//   static constexpr uint32_t kHeadingId;  the detailed listing's name (else kNameId)

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <span>
#include <string>

#include "model/blocks/BlockServices.h"
#include "model/blocks/LegacyProjectReader.h"
#include "model/contents/ListItemRules.h"
#include "model/core/BlockObject.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"
#include "model/core/PropertyWalker.h"

class PrintContext;
class PrintExtent;
struct PrintOptions;

// ---- Property kinds of the text objects ----

// A floating-point value: its own range (-1.7E+300 to 1.7E+300) first, then
// the codec's check.
class TxDoubleProperty : public DoubleProperty {
 public:
  using DoubleProperty::DoubleProperty;
  bool IsValidValue(double v) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TxDoubleProperty>(*this); }
};

// The shared security level of an object: active when the object's codec
// uses it, its value checked by the terminal's security-level rules.
class TxSecurityLevelProperty : public UIntProperty {
 public:
  using UIntProperty::UIntProperty;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TxSecurityLevelProperty>(*this); }

 protected:
  bool CheckValue(uint32_t v) const override;
};

namespace txprops {
// The description of a keyword of the class of a type id.
constexpr PropertyDesc Keyword(const char* key, int ownerType, int kind = 0) {
  return PropertyDesc{.key = key, .keywordKind = kind, .ownerType = ownerType};
}
constexpr PropertyDesc SecurityLevel(int ownerType) {
  return PropertyDesc{.key = "SecurityLevel", .keywordKind = kKindSecurityLevel, .ownerType = ownerType};
}
}  // namespace txprops

// ---- Listings ----

enum class TxListKind {
  Signal,     // "\tlabel\t: " and the signal's listing text, when active and set
  Attribute,  // "\tlabel\t:" and the value, when active and set
  YesNo,      // "\tlabel\t:" and "YES" or "NO", when active
  Text,       // "\tlabel\t:" and the text the item's function makes
};

struct TxListItem {
  TxListKind kind;
  uint32_t labelId;
  Property* (*get)(DBase* object, int element) = nullptr;
  int element = 0;
  std::string (*text)(DBase& object) = nullptr;
};

template <class C, auto Member>
constexpr TxListItem TxItem(TxListKind kind, uint32_t labelId) {
  return TxListItem{kind, labelId, &WalkerMember<C, Member>, 0, nullptr};
}
constexpr TxListItem TxTextItem(uint32_t labelId, std::string (*text)(DBase&)) {
  return TxListItem{TxListKind::Text, labelId, nullptr, 0, text};
}

// The three columns of the compact listing's line.
struct TxTableTexts {
  std::string first;
  std::string second;
  std::string third;
};

// ---- The reader of a field section of the old text project file ----

// How the value of a key of a field's section is stored.
enum class LegacyRead : uint8_t {
  Section,    // the section's own header
  Handle,     // the reference number by which the block's text places the field
  Text,       // the value's text through the property's text setter
  Number,     // the signed value
  Flag,       // the value is not 0
  Double,     // the value as "%lf"
  SubNumber,  // the second numeric part of the address ("IOIndex")
  AppNumber,  // the address from an older application number, by the current terminal
  Choice,     // whenZero for the value 0, whenOther for any other
  Ignore,
};

struct LegacyKey {
  const char* keyword;
  LegacyRead how;
  Property* (*get)(DBase* object, int element) = nullptr;
  int element = 0;
  int32_t whenZero = 0;
  int32_t whenOther = 0;
};

constexpr LegacyKey LegacyOf(const char* keyword, LegacyRead how) { return {keyword, how}; }
template <class C, auto Member>
constexpr LegacyKey Legacy(const char* keyword, LegacyRead how) {
  return {keyword, how, &WalkerMember<C, Member>};
}
template <class C, auto Member>
constexpr LegacyKey LegacyElement(const char* keyword, LegacyRead how, int element) {
  return {keyword, how, &WalkerArrayMember<C, Member>, element};
}
template <class C, auto Member>
constexpr LegacyKey LegacyChoice(const char* keyword, int32_t whenZero, int32_t whenOther) {
  return {keyword, LegacyRead::Choice, &WalkerMember<C, Member>, 0, whenZero, whenOther};
}

class LegacyTextField {
 public:
  virtual ~LegacyTextField() = default;
  // Reads the field's section; its reference number goes to `handle`. The
  // reader then stands on the next section line; 0 when the stream ended.
  virtual int ReadLegacy(LegacyProjectReader& reader, int& handle) = 0;
};

namespace txrecipe {

RecordCodec* CodecOf(const DBase& object);
void ApplyDefaults(DBase& object);
// The codec's check of the whole object through ErrorText, the error list in
// report-all mode, then the required signal.
bool Validate(DTxObject& object, Property** failing, const IOProperty* requiredSignal);
// The compact line in table mode, else the heading and one line per item.
bool PrintListing(DTxObject& object, PrintContext& ctx, uint32_t nameId, uint32_t headingId,
                  std::span<const TxListItem> items, const TxTableTexts& texts);
// The signal's listing text (address, data type and symbolic name); empty
// when the signal is not used.
std::string SignalText(PrintContext& ctx, DBase& object, IOProperty& signal);
std::string ManText();
// Equality by the class's compare without a verify line.
bool QuietlyEqual(DBase& object, const DBase& other);
// The common steps of a field section: blank lines skipped, the section's
// own header passed, then every key line up to the next section stored as
// its row of the table says; keys the table lacks are skipped.
int ReadLegacyFields(LegacyProjectReader& reader, DBase& object, std::span<const LegacyKey> keys, int& handle);

}  // namespace txrecipe

template <class Derived>
class TxDynamicClass : public DataLevel<Derived, DTxDynamic> {
  using Level = DataLevel<Derived, DTxDynamic>;

 public:
  TxDynamicClass() = default;
  TxDynamicClass(uint32_t row, uint32_t col) : Level(row, col) {}

  int GetTypeId() const override { return Derived::kTypeId; }
  DBase* CreateSameType() const override { return new Derived; }

  void Reset() override {
    DTxDynamic::Reset();
    txrecipe::ApplyDefaults(*this);
    Self().RecomputeLength();
  }
  DBase* CopyFrom(const DBase& other) override {
    Level::CopyFrom(other);
    Self().RecomputeLength();
    contents::RecomputeSizeInOwner(*this);
    return this;
  }
  bool Compare(const DBase& other) override { return this->ReportValidation(Level::Compare(other), nullptr); }
  void Serialize(Archive& ar) override {
    // The signal rule first when storing: the file gets what the object
    // holds, and the object is the same after the save as before it.
    if (!ar.IsLoading()) Self().ApplySignalRule();
    Level::Serialize(ar);
    if (!ar.IsLoading()) return;
    Self().ApplySignalRule();
    Self().RecomputeLength();
  }
  bool ImportLine(TextFileContext& ctx) override {
    bool taken = Level::ImportLine(ctx);
    if (taken) {
      Self().ApplySignalRule();
      Self().RecomputeLength();
    }
    return taken;
  }
  bool IsSupported() const override { return txrecipe::CodecOf(*this) != nullptr; }
  bool Validate(Property** failing) override {
    return txrecipe::Validate(*this, failing, Self().GetRequiredSignal());
  }
  int Edit(int flag) override {
    int result = RunObjectDialog(*this, flag);
    if (result != 0) Self().RecomputeLength();
    return result;
  }
  bool EditProperties(QWidget*) override { return Edit(0) != 0; }
  bool RemoveUnsupported(bool remove) override {
    this->CheckAgainstTypeDefaults(remove, *this, &Derived::OwnPropertyWalker);
    if (remove) Self().ApplySignalRule();
    return false;
  }
  void NotifyUpdate() override { Self().RecomputeLength(); }
  bool PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) override {
    TxTableTexts texts;
    Self().GetTableTexts(ctx, texts);
    uint32_t heading = Derived::kHeadingId ? Derived::kHeadingId : Derived::kNameId;
    return txrecipe::PrintListing(*this, ctx, Derived::kNameId, heading, Derived::ListingItems(), texts);
  }

  // The pattern's hooks; a class declares its own where it needs one.
  void RecomputeLength() {}
  void ApplySignalRule() {}
  const IOProperty* GetRequiredSignal() const { return nullptr; }
  void GetTableTexts(PrintContext&, TxTableTexts&) {}
  static constexpr uint32_t kHeadingId = 0;

 protected:
  // The last step of every constructor: the current terminal's defaults.
  void FinishConstruction() {
    txrecipe::ApplyDefaults(*this);
    Self().RecomputeLength();
  }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

// The old-format reader of a class with a key table (LegacyKeys).
template <class Derived>
class TxLegacyReader : public LegacyTextField {
 public:
  int ReadLegacy(LegacyProjectReader& reader, int& handle) override {
    Derived& self = static_cast<Derived&>(*this);
    int answer = txrecipe::ReadLegacyFields(reader, self, Derived::LegacyKeys(), handle);
    self.ApplySignalRule();
    return answer;
  }
};
