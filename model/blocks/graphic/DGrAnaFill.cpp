/*
 * Implements an object that is a single point with one analog signal, leaving its picking, handles
 * and placing to the shared grpoint functions.
 */
#include "model/blocks/graphic/DGrAnaFill.h"

#include "model/blocks/graphic/PointObject.h"

JV_IMPLEMENT_DATA_CLASS(DGrAnaFill)

const PropertyDesc DGrAnaFill::kIO{.key = "IO", .ownerType = kTypeId};

bool DGrAnaFill::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrAnaFill, &DGrAnaFill::m_IO>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrAnaFill::ListingItems() {
  static constexpr GrListItem items[] = {ListItem<DGrAnaFill, &DGrAnaFill::m_IO>(GrListKind::Signal, 14831)};
  return items;
}

void DGrAnaFill::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
}

void DGrAnaFill::Reset() {
  DBase::Reset();
  m_IO.FromString("");
}

// The object's own rectangle is one pixel, so the hit test goes through grpoint rather than that
// rectangle.
bool DGrAnaFill::ContainsPoint(int32_t px, int32_t py) const { return grpoint::ContainsPoint(*this, px, py); }

bool DGrAnaFill::GetHandle(int index, int& cursor, DPoint& point) const {
  return grpoint::GetHandle(*this, index, cursor, point);
}

DRect DGrAnaFill::GetDrawRect() const {
  DRect drawn;
  // The codec's rectangle counts only when the helper returns true; otherwise the point's own
  // rectangle is the answer.
  return grrecipe::DrawRectThroughCodec(*this, drawn) ? drawn : grpoint::PointRect(*this);
}

void DGrAnaFill::SetRect(const DRect& rect) { grpoint::Place(*this, rect); }
