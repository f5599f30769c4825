#pragma once
// The analog filler: a point of a graphic block from which the terminal fills
// the surrounding area according to one analog signal. Unlike the other
// objects it is a point: it is picked, handled and listed at its position
// only; how the fill is drawn is its codec's business.

#include "model/blocks/GrObjectClass.h"

class DGrAnaFill : public GrObjectClass<DGrAnaFill, DGrDynFixSize> {
  JV_DECLARE_DATA_CLASS(DGrAnaFill)

 public:
  static constexpr int kTypeId = 25;
  static constexpr uint32_t kNameId = 14830;
  static const PropertyDesc kIO;

  DGrAnaFill() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();

  IOProperty* GetMainSignal() { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  // The reset clears the address too.
  void Reset() override;

  // A point: one pixel wide and high, whatever size the file holds, so that
  // its rectangle is its position.
  int32_t GetWidth() const override { return 1; }
  int32_t GetHeight() const override { return 1; }
  bool ContainsPoint(int32_t x, int32_t y) const override;
  // The eight handles lie on the pick square around the position.
  bool GetHandle(int index, int& cursor, DPoint& point) const override;
  // The codec's; without one the point.
  DRect GetDrawRect() const override;
  // The point at the rectangle's corner, kept on the screen as a point.
  void SetRect(const DRect& rect) override;

  IOProperty m_IO{kIO};
};
