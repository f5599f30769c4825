#pragma once
// The recipe every concrete graphic-object class is made from. A class is
//
//   class DGrXyz : public GrObjectClass<DGrXyz, DGrDynFreeSize> {
//     JV_DECLARE_DATA_CLASS(DGrXyz)
//    public:
//     static constexpr int kTypeId = 99;            // object-type table
//     static constexpr uint32_t kNameId = 14999;    // listing name, labels follow
//     DGrXyz() { FinishConstruction(); }            // the codec's defaults
//     static bool OwnPropertyWalker(...);           // its property table
//     static std::span<const GrListItem> ListingItems();   // optional
//     IOProperty* GetMainSignal();                  // optional: must be set
//     void GetTableTexts(...) const override;       // optional
//     ... the few operations that really differ ...
//     IOProperty m_Signal{kSignal};                 // one PropertyDesc per keyword
//   };
//
// with PropertyDescs whose ownerType is the class's type id, so that every
// property asks the class's codec on the current terminal whether it is
// active and whether a value is valid. The recipe gives the class its
// type id and name, copy, compare, validation, the terminal-change pass,
// drawing through the codec and the listing.

#include <span>
#include <string>

#include "model/blocks/DGrBases.h"
#include "model/core/IOProperty.h"

// ---- Listings ----

enum class GrListKind {
  Signal,    // "\tlabel\t: " and the I/O text, when active and not empty
  Property,  // "\tlabel\t:" and the text, when active and not empty
  YesNo,     // "\tlabel\t:" and "YES" or "NO"
  Frame,     // "\tlabel\t: " and "None", "Raised" or "Inset", when active
  Font,      // "\tlabel\t:" and the font's size text ("8x8")
};

struct GrListItem {
  GrListKind kind;
  uint32_t labelId;
  Property* (*get)(DBase* object, int element);
  int element = 0;
};

template <class C, auto Member>
constexpr GrListItem ListItem(GrListKind kind, uint32_t labelId) {
  return GrListItem{kind, labelId, &WalkerMember<C, Member>, 0};
}

template <class C, auto Member>
constexpr GrListItem ListElement(GrListKind kind, uint32_t labelId, int element) {
  return GrListItem{kind, labelId, &WalkerArrayMember<C, Member>, element};
}

// The three texts of a table-mode row (signal, name, parameters columns).
struct GrTableTexts {
  std::string signal;
  std::string name;
  std::string parameters;
};

namespace grrecipe {

// Validation: the codec's check of the whole object through ErrorText, the
// error list in report-all mode, then the main signal when the class has one.
bool Validate(DGrObject& object, Property** failing, const IOProperty* mainSignal);
// Drawing goes to the codec (ObjectDrawRules); nothing without one.
void DrawThroughCodec(DGrObject& object, CTerminalCanvas& canvas, int flags);
// The listing: one table row in table mode (the compact printout), else the
// heading and one line per item.
bool PrintListing(DGrObject& object, PrintContext& ctx, std::span<const GrListItem> items,
                  const GrTableTexts& texts);
// Copy helper: the object's size from its codec; the change goes to its owner.
void RecomputeSizeInOwner(DGrObject& object);

// Texts the class listings share: "MAN", and the range "min - max scaling".
std::string ManText();
std::string RangeText(const Property& minValue, const Property& maxValue, double offset, double gain);

}  // namespace grrecipe

template <class Derived, class Base>
class GrObjectClass : public DataLevel<Derived, Base> {
  using Level = DataLevel<Derived, Base>;

 public:
  using Level::Level;

  int GetTypeId() const override { return Derived::kTypeId; }
  uint32_t GetTypeNameId() const override { return Derived::kNameId; }
  DBase* CreateSameType() const override { return new Derived; }

  DBase* CopyFrom(const DBase& other) override {
    Level::CopyFrom(other);
    grrecipe::RecomputeSizeInOwner(*this);
    return this;
  }

  bool Compare(const DBase& other) override { return this->ReportValidation(Level::Compare(other), nullptr); }

  bool Validate(Property** failing) override {
    const IOProperty* signal = nullptr;
    if constexpr (requires(Derived& d) { d.GetMainSignal(); }) signal = static_cast<Derived*>(this)->GetMainSignal();
    return grrecipe::Validate(*this, failing, signal);
  }

  bool RemoveUnsupported(bool remove) override {
    bool answer = Base::RemoveUnsupported(remove);
    this->CheckAgainstTypeDefaults(remove, *this, &Derived::OwnPropertyWalker);
    return answer;
  }

  void DrawObject(CTerminalCanvas& canvas, int flags) override { grrecipe::DrawThroughCodec(*this, canvas, flags); }

  bool PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) override {
    std::span<const GrListItem> items;
    if constexpr (requires { Derived::ListingItems(); }) items = Derived::ListingItems();
    GrTableTexts texts;
    GetTableTexts(texts);
    return grrecipe::PrintListing(*this, ctx, items, texts);
  }

  // The signal, name and parameters columns of the class's table row.
  virtual void GetTableTexts(GrTableTexts& texts) const {}

 protected:
  // The last step of every constructor of the class: the current terminal's
  // defaults for a new object.
  void FinishConstruction() { this->ApplyCodecDefaults(); }
};
