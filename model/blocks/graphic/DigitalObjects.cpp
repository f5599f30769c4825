/*
 * Implements two objects bound to one digital signal: a fill that is handled as a single point,
 * and a field that shows one of two texts. Each has a walker that fixes the order of its stored
 * values and a separate item table that fixes what a listing shows, so a new property may need an
 * entry in both. The fill leaves hit testing, handles and placement to the shared point helpers,
 * while the text field derives its width in characters from its two texts.
 */
#include "model/blocks/graphic/DigitalObjects.h"

#include <algorithm>

#include "model/blocks/BlockServices.h"
#include "model/blocks/graphic/PointObject.h"

JV_IMPLEMENT_DATA_CLASS(DGrDigFill)
JV_IMPLEMENT_DATA_CLASS(DGrDigText)

int32_t LongestTextLength(std::initializer_list<const StringProperty*> texts, int32_t empty) {
  // Lengths are counted in bytes of the stored strings. The result is capped before the cast so
  // that it cannot turn negative. The fallback applies only when no text has a character: "A" and
  // "" give 1, not the value of empty.
  size_t longest = 0;
  for (const StringProperty* t : texts) longest = std::max(longest, t->Get().size());
  return longest == 0 ? empty : static_cast<int32_t>(std::min<size_t>(longest, INT32_MAX));
}

// ------------------------------------------------------------ digital fill

const PropertyDesc DGrDigFill::kOffColor{.key = "OffColor", .ownerType = kTypeId};
const PropertyDesc DGrDigFill::kOnColor{.key = "OnColor", .ownerType = kTypeId};

DGrDigFill::DGrDigFill() {
  // Size and pattern are set after FinishConstruction so that these values are the ones that
  // remain. The project's pattern is copied over the member's initial value of 1.
  FinishConstruction();
  m_xSize.Set(1);
  m_ySize.Set(1);
  CopyProjectAttribute("Pattern", m_Pattern);
}

bool DGrDigFill::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrDigFill;
  // The order of these rows is the order in which the walk meets the values.
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_IO>(),       Prop<C, &C::m_Pattern>(), Prop<C, &C::m_Man>(),
                                       Prop<C, &C::m_OffColor>(), Prop<C, &C::m_OnColor>(),
                                       Prop<C, &C::m_SecurityLevel>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrDigFill::ListingItems() {
  using C = DGrDigFill;
  using K = GrListKind;
  // The two colours are walked but not listed. The table is static because the returned span only
  // points to it and must stay valid after the call.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14821), ListItem<C, &C::m_Pattern>(K::Property, 14822),
      ListItem<C, &C::m_Man>(K::YesNo, 14823), ListItem<C, &C::m_SecurityLevel>(K::Property, 14824)};
  return items;
}

void DGrDigFill::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
  // A fill has no text of its own, so the name column carries the mark for a manoeuvrable object,
  // or stays empty.
  texts.name = m_Man.Get() ? grrecipe::ManText() : std::string();
}

// This and the handle, rectangle and placement methods below share the grpoint helpers, so that
// the object is found, drawn and moved as the same point.
bool DGrDigFill::ContainsPoint(int32_t x, int32_t y) const { return grpoint::ContainsPoint(*this, x, y); }

bool DGrDigFill::GetHandle(int index, int& cursor, DPoint& point) const {
  return grpoint::GetHandle(*this, index, cursor, point);
}

DRect DGrDigFill::GetDrawRect() const {
  DRect drawn;
  // The drawn rectangle is used only when the codec reports success; otherwise the result is the
  // point itself.
  return grrecipe::DrawRectThroughCodec(*this, drawn) ? drawn : grpoint::PointRect(*this);
}

void DGrDigFill::SetRect(const DRect& rect) { grpoint::Place(*this, rect); }

// ------------------------------------------------------------ digital text

const PropertyDesc DGrDigText::kTextOff = blockprops::Tagged("TextOff", kKindTextOff, kTypeId);
const PropertyDesc DGrDigText::kTextOn = blockprops::Tagged("TextOn", kKindTextOn, kTypeId);

bool DGrDigText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrDigText;
  // Both m_Frame rows lead to the same member, so the walk meets it twice with one value. The last
  // row is part of the file layout and must not be removed as a duplicate.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),     Prop<C, &C::m_TextOff>(),   Prop<C, &C::m_TextOn>(),  Prop<C, &C::m_Man>(),
      Prop<C, &C::m_Frame>(),  Prop<C, &C::m_Adjust>(),    Prop<C, &C::m_TextColor>(), Prop<C, &C::m_BgColor>(),
      Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_Frame>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrDigText::ListingItems() {
  using C = DGrDigText;
  using K = GrListKind;
  // The font is listed here although the walker above has no row for it, as it is a member of the
  // base class. The two colours are left out.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_IO>(K::Signal, 14501),       ListItem<C, &C::m_TextOff>(K::Property, 14502),
      ListItem<C, &C::m_TextOn>(K::Property, 14503), ListItem<C, &C::m_Font>(K::Font, 14504),
      ListItem<C, &C::m_Man>(K::YesNo, 14505),       ListItem<C, &C::m_Frame>(K::Frame, 14506),
      ListItem<C, &C::m_Adjust>(K::Property, 14507), ListItem<C, &C::m_SecurityLevel>(K::Property, 14508),
  };
  return items;
}

void DGrDigText::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
  // The name column shows both texts, followed by the manoeuvre mark if the object has it.
  texts.name = DBase::FormatTwoValues(m_TextOff.Get(), m_TextOn.Get()) + " " +
               (m_Man.Get() ? grrecipe::ManText() : std::string());
}

// Makes the field wide enough for either state: "OFF" and "RUNNING" give 7.
int32_t DGrDigText::GetCharCount() const { return LongestTextLength({&m_TextOff, &m_TextOn}, 5); }
