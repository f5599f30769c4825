#include "model/blocks/graphic/DGrAnaFill.h"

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

DRect DGrAnaFill::PickSquare() const {
  const int32_t x = GetRowOrX(), y = GetColOrY();
  return DRect(x - kPickTolerance, y - kPickTolerance, x + kPickTolerance, y + kPickTolerance);
}

bool DGrAnaFill::ContainsPoint(int32_t px, int32_t py) const {
  DRect r = PickSquare();
  return px >= r.Left() && px <= r.Right() && py >= r.Top() && py <= r.Bottom();
}

bool DGrAnaFill::GetHandle(int index, int& cursor, DPoint& point) const {
  // The base's handles of a rectangle, here the pick square's.
  struct Handle {
    int cursor;
    int dx, dy;
  };
  static constexpr Handle handles[8] = {
      {kCursorTopLeft, -1, -1},    {kCursorTop, 0, -1},    {kCursorTopRight, 1, -1},
      {kCursorLeft, -1, 0},        {kCursorRight, 1, 0},   {kCursorBottomLeft, -1, 1},
      {kCursorBottom, 0, 1},       {kCursorBottomRight, 1, 1},
  };
  if (index < 0 || index > 7) return false;
  const Handle& h = handles[index];
  cursor = h.cursor;
  point = DPoint(GetRowOrX() + h.dx * kPickTolerance, GetColOrY() + h.dy * kPickTolerance);
  return true;
}

DRect DGrAnaFill::GetDrawRect() const {
  DRect drawn;
  return grrecipe::DrawRectThroughCodec(*this, drawn) ? drawn : PickSquare();
}
