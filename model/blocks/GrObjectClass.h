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
//     void GetTableTexts(...) override;             // optional
//     static constexpr GrCodecGeometry kCodecGeometry{...};  // optional
//     static constexpr uint32_t kListingNameId = 15450;       // optional
//     static constexpr GrAttributes<DGrXyz> Attributes();    // optional
//     ... the few operations that really differ ...
//     IOProperty m_Signal{kSignal};                 // one PropertyDesc per keyword
//   };
//
// with PropertyDescs whose ownerType is the class's type id, so that every
// property asks the class's codec on the current terminal whether it is
// active and whether a value is valid. The recipe gives the class its
// type id and name, copy, compare, validation, the terminal-change pass,
// drawing through the codec, placing and the drawn rectangle through the
// codec where the class says so, the editor's attribute records from the
// properties the class names, and the listing (none for the drawing
// primitives).

#include <span>
#include <string>
#include <type_traits>

#include "model/blocks/DGrBases.h"
#include "model/core/IOProperty.h"

class IOReferenceList;

// ---- Listings ----

enum class GrListKind {
  Signal,    // "\tlabel\t: " and the I/O text, when active and not empty
  Property,  // "\tlabel\t:" and the text, when active and not empty
  YesNo,     // "\tlabel\t:" and "YES" or "NO"
  Frame,     // "\tlabel\t: " and "None", "Raised" or "Inset", when active
  Font,      // "\tlabel\t:" and the font's size text ("8x8")
  Keyword,   // "\tlabel\t:" and a choice's text-file keyword, when active and not empty
  Value,     // "\tlabel\t:" and the text, when not empty, active or not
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

// The properties behind the graphic block editor's attribute records that a
// class has: its fill pattern and the colours it shows as background and
// foreground (null: the class has no such attribute, its base answers).
template <class C>
struct GrAttributes {
  EnumProperty C::*pattern = nullptr;
  ColorProperty C::*background = nullptr;
  ColorProperty C::*foreground = nullptr;
};

// Which of the geometry operations a class hands to its codec: placing
// (ObjectPlacementRules) and the drawn rectangle (ObjectDrawRectRules). With
// no codec, or a codec that does not answer, the base's own rule holds.
struct GrCodecGeometry {
  bool setRect = false;
  bool drawRect = false;
};

namespace grrecipe {

// Validation: the codec's check of the whole object through ErrorText, the
// error list in report-all mode, then the main signal when the class has one.
bool Validate(DGrObject& object, Property** failing, const IOProperty* mainSignal);
// Drawing goes to the codec (ObjectDrawRules); nothing without one. A class
// whose draw chooses its label font from the room its scale has, and keeps
// it for its record, passes that font: when the draw changed it, the
// object's size is counted again and the change goes to its owner.
void DrawThroughCodec(DGrObject& object, CTerminalCanvas& canvas, int flags, const FontProperty* drawnFont = nullptr);
// The listing: one table row in table mode (the compact printout), else the
// heading and one line per item.
// A class whose listings name it otherwise than its type name passes the
// listing name's string id.
bool PrintListing(DGrObject& object, PrintContext& ctx, std::span<const GrListItem> items,
                  const GrTableTexts& texts, uint32_t nameId = 0);
// The item lines of a detailed listing, for classes whose listing has lines
// of its own between them.
bool PrintItems(DGrObject& object, PrintContext& ctx, std::span<const GrListItem> items);
// One line of a detailed listing under a label the class composed (a channel
// or curve number after the label text).
bool PrintListLine(DGrObject& object, PrintContext& ctx, GrListKind kind, const std::string& label,
                   Property* property);
// The codec's placing and drawn rectangle; false (nothing done) when the
// terminal has no codec for the class or the codec does not answer.
bool PlaceThroughCodec(DGrObject& object, const DRect& rect, void (*base)(DGrObject&, const DRect&));
bool DrawRectThroughCodec(const DGrObject& object, DRect& rect);
// An attribute record of the editor: the value carried from one property to
// the other, answering that the class has the attribute.
inline bool CarryValue(Property& to, const Property& from) {
  to.Assign(from);
  return true;
}
// The registers that follow a signal in a run of `count` registers (the
// signal itself being the first): each advanced through the PLC driver and
// handed to the list, while the list takes table cells. Counts in signed
// arithmetic, so that no count below 2 adds anything; ends at the first
// address the driver cannot advance to, that is not valid, or that the list
// refuses. False when it ended early.
bool AddRegisterRun(DBase& object, IOReferenceList& list, IOProperty& signal, int64_t count);
// Copy helper: the object's size from its codec; the change goes to its owner.
void RecomputeSizeInOwner(DGrObject& object);

// Texts the class listings share: the I/O listing text of a signal column,
// "MAN", and the range "min - max scaling".
std::string SignalText(DGrObject& object, PrintContext& ctx, IOProperty& signal);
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

  void DrawObject(CTerminalCanvas& canvas, int flags) override {
    if constexpr (std::is_base_of_v<DGrDynFontFreeSize, Base>)
      grrecipe::DrawThroughCodec(*this, canvas, flags, &this->Font());
    else
      grrecipe::DrawThroughCodec(*this, canvas, flags);
  }

  void SetRect(const DRect& rect) override {
    if constexpr (CodecGeometry().setRect) {
      auto base = [](DGrObject& object, const DRect& r) { static_cast<Derived&>(object).Base::SetRect(r); };
      if (grrecipe::PlaceThroughCodec(*this, rect, base)) return;
    }
    Base::SetRect(rect);
  }

  DRect GetDrawRect() const override {
    if constexpr (CodecGeometry().drawRect) {
      DRect drawn;
      if (grrecipe::DrawRectThroughCodec(*this, drawn)) return drawn;
    }
    return Base::GetDrawRect();
  }

  bool GetPattern(Property& record) const override {
    if constexpr (Attrs().pattern != nullptr)
      return grrecipe::CarryValue(record, Self().*Attrs().pattern);
    else
      return Base::GetPattern(record);
  }
  bool SetPattern(const Property& record) override {
    if constexpr (Attrs().pattern != nullptr) {
      grrecipe::CarryValue(Self().*Attrs().pattern, record);
      this->SetModified(true);
      return true;
    } else {
      return Base::SetPattern(record);
    }
  }
  bool GetBackgroundColor(Property& record) const override {
    if constexpr (Attrs().background != nullptr)
      return grrecipe::CarryValue(record, Self().*Attrs().background);
    else
      return Base::GetBackgroundColor(record);
  }
  bool SetBackgroundColor(const Property& record) override {
    if constexpr (Attrs().background != nullptr)
      return grrecipe::CarryValue(Self().*Attrs().background, record);
    else
      return Base::SetBackgroundColor(record);
  }
  bool GetForegroundColor(Property& record) const override {
    if constexpr (Attrs().foreground != nullptr)
      return grrecipe::CarryValue(record, Self().*Attrs().foreground);
    else
      return Base::GetForegroundColor(record);
  }
  bool SetForegroundColor(const Property& record) override {
    if constexpr (Attrs().foreground != nullptr)
      return grrecipe::CarryValue(Self().*Attrs().foreground, record);
    else
      return Base::SetForegroundColor(record);
  }

  bool PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) override {
    // Lines, arcs, rectangles and ellipses are not listed.
    if constexpr (std::is_base_of_v<DGrPrimitive, Derived>) {
      return true;
    } else {
      std::span<const GrListItem> items;
      if constexpr (requires { Derived::ListingItems(); }) items = Derived::ListingItems();
      GrTableTexts texts;
      GetTableTexts(ctx, texts);
      uint32_t nameId = 0;
      if constexpr (requires { Derived::kListingNameId; }) nameId = Derived::kListingNameId;
      return grrecipe::PrintListing(*this, ctx, items, texts, nameId);
    }
  }

  // The signal, name and parameters columns of the class's table row.
  virtual void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {}

 protected:
  // The last step of every constructor of the class: the current terminal's
  // defaults for a new object.
  void FinishConstruction() { this->ApplyCodecDefaults(); }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
  static constexpr GrAttributes<Derived> Attrs() {
    if constexpr (requires { Derived::Attributes(); })
      return Derived::Attributes();
    else
      return GrAttributes<Derived>{};
  }
  static constexpr GrCodecGeometry CodecGeometry() {
    if constexpr (requires { Derived::kCodecGeometry; })
      return Derived::kCodecGeometry;
    else
      return GrCodecGeometry{};
  }
};
