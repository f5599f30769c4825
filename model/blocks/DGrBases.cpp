/*
 * Gives the graphic base classes their property descriptors, property tables, sizes and placing.
 * Descriptors pair a key with optional choices and a function that finds the rules on a terminal,
 * and the walker functions expose one class level of members at a time to code such as DGrObject's
 * import and series copy. Text objects keep no size: the current terminal's rules answer it and
 * place the object, so font, size and position are tied together. The other families store their
 * extents, and primitives also start from the project's line width and pattern.
 */
#include "model/blocks/DGrBases.h"

#include <algorithm>

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"

namespace {

// Descriptors hold these functions rather than a codec, so the rules are looked up on whichever
// terminal is passed in.
RecordCodec* TextObjectRulesOf(TerminalModel& t) { return t.GetObjectType38Codec(); }
RecordCodec* FontRulesOf(TerminalModel& t) { return t.GetObjectType22Codec(); }
RecordCodec* LineStyleRulesOf(TerminalModel& t) { return t.GetLineStyleRules(); }

}  // namespace

namespace blockprops {
const PropertyDesc kDynTextFont{.key = "Font", .keywordKind = kKindFont, .rules = &TextObjectRulesOf};
const PropertyDesc kFontFreeSizeFont{.key = "Font", .keywordKind = kKindFont, .rules = &FontRulesOf};
// The key text is also matched elsewhere: BoundImportedGeometry picks sizes by the keys xSize and
// ySize, so a renamed key would leave an imported size unbounded.
const PropertyDesc kXSize{.key = "xSize"};
const PropertyDesc kYSize{.key = "ySize"};
const PropertyDesc kPrimitiveXSize{.key = "xSize"};
const PropertyDesc kPrimitiveYSize{.key = "ySize"};
const PropertyDesc kLineWidth{.key = "LineWidth", .keywordKind = kKindLineWidth};
const PropertyDesc kPrimitivePattern{.key = "Pattern", .keywordKind = kKindPattern, .rules = &LineStyleRulesOf,
                                     .choices = &props::kPatternChoices};
const PropertyDesc kPrimitiveFgColor{.key = "FgColor", .keywordKind = kKindFgColor, .rules = &LineStyleRulesOf};
const PropertyDesc kShapeFilled{.key = "Filled"};
}  // namespace blockprops

// ------------------------------------------------------------ DGrDynText

DGrDynText::DGrDynText() { CopyProjectAttribute("Font", m_Font); }

DGrDynText::DGrDynText(int32_t x, int32_t y) : DataLevel(x, y) { CopyProjectAttribute("Font", m_Font); }

// Lists this level's own members only. The rows must be the same for every object of the class,
// because PlacesOf finds level and index once per class and reuses them.
bool DGrDynText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrDynText, &DGrDynText::m_Font>()};
  return WalkRows(rows, object, index, entry);
}

// Looked up afresh on each call because the current terminal can change. The result may be null,
// so each caller tests it.
TextObjectRules* DGrDynText::CurrentTextRules() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? RulesOf<TextObjectRules>(terminal->GetObjectType38Codec()) : nullptr;
}

int32_t DGrDynText::GetWidth() const {
  TextObjectRules* rules = CurrentTextRules();
  return rules ? rules->GetTextWidth(*this) : 0;
}

int32_t DGrDynText::GetHeight() const {
  TextObjectRules* rules = CurrentTextRules();
  return rules ? rules->GetTextHeight(*this) : 0;
}

void DGrDynText::SetRect(const DRect& rect) {
  if (TextObjectRules* rules = CurrentTextRules()) {
    rules->PlaceObject(*this, rect);
    return;
  }
  // Without rules the object has no size to fit; it takes the position.
  SetRowOrX(rect.Left());
  SetColOrY(rect.Top());
}

// Places twice: SetRect first lets the rules fit the object to the normalised rectangle, then the
// position is worked out again from the size that resulted, so that p1 stays the fixed corner.
void DGrDynText::SetRectFromPoints(const DPoint& p1, const DPoint& p2) {
  DRect r(p1, p2);
  r.Normalize();
  SetRect(r);
  // An object without an extent (no text rules on this terminal) has its
  // corners one pixel before its position: it stays where it is.
  const int32_t width = GetWidth(), height = GetHeight();
  // Dragging left or up keeps the far edge on p1: with p1.x 100, p2.x 40 and width 30, x is 71 and
  // the object covers 71 to 100. The minimum of 1 serves width 0: p1.x 10 and p2.x 9 give 10,
  // where a plain 0 would give 11 and shift the object.
  int32_t x = p1.x < p2.x ? p1.x : p1.x - std::max(width, 1) + 1;
  int32_t y = p1.y < p2.y ? p1.y : p1.y - std::max(height, 1) + 1;
  SetRowOrX(KeepOnScreen(x, width, CurrentScreenWidth()));
  SetColOrY(KeepOnScreen(y, height, CurrentScreenHeight()));
}

bool DGrDynText::IsWherePlacingPutsIt() const {
  // The classes placed by their own values place themselves as this level
  // does (SetRect, SetRectFromPoints and the drawn rectangle its own).
  if (!IsPlacedByOwnValues()) return false;
  TextObjectRules* rules = CurrentTextRules();
  return rules && rules->IsWherePlacingPutsIt(*this);
}

bool DGrDynText::GetFont(Property& record) const {
  record.Assign(m_Font);
  return true;
}

bool DGrDynText::SetFont(const Property& record) {
  m_Font.Assign(record);
  // Must follow the assignment: the size depends on the font, so the object is placed again with
  // the new one.
  SetRect(GetRect());
  SetModified(true);
  return true;
}

// ------------------------------------------------------------ DGrDynFreeSize

DGrDynFreeSize::DGrDynFreeSize() = default;

DGrDynFreeSize::DGrDynFreeSize(int32_t x, int32_t y) : DataLevel(x, y) {}

bool DGrDynFreeSize::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DGrDynFreeSize, &DGrDynFreeSize::m_xSize>(),
      Prop<DGrDynFreeSize, &DGrDynFreeSize::m_ySize>(),
  };
  return WalkRows(rows, object, index, entry);
}

bool DGrDynFreeSize::Compare(const DBase& other) {
  bool equal = DGrDynamic::Compare(other);
  // A base difference ends the comparison unless verify reporting is on. The sizes are then still
  // compared, but equal as the last operand below keeps the result false.
  if (!equal && !IsVerifyReporting()) return false;
  auto* o = dynamic_cast<const DGrDynFreeSize*>(&other);
  return o && m_xSize.Get() == o->m_xSize.Get() && m_ySize.Get() == o->m_ySize.Get() && equal;
}

// ------------------------------------------------------------ DGrDynFixSize

DGrDynFixSize::DGrDynFixSize() = default;

DGrDynFixSize::DGrDynFixSize(int32_t x, int32_t y) : DataLevel(x, y) {}

// The sizes are listed although this class overrides no size setter, so BoundImportedGeometry
// finds them and, with HasFixedSize true, holds them between 0 and 65536.
bool DGrDynFixSize::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DGrDynFixSize, &DGrDynFixSize::m_xSize>(),
      Prop<DGrDynFixSize, &DGrDynFixSize::m_ySize>(),
  };
  return WalkRows(rows, object, index, entry);
}

// ------------------------------------------------------------ DGrDynFontFreeSize

JV_IMPLEMENT_DATA_CLASS(DGrDynFontFreeSize)

DGrDynFontFreeSize::DGrDynFontFreeSize() = default;

DGrDynFontFreeSize::DGrDynFontFreeSize(int32_t x, int32_t y) : DataLevel(x, y) {}

bool DGrDynFontFreeSize::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrDynFontFreeSize, &DGrDynFontFreeSize::m_Font>()};
  return WalkRows(rows, object, index, entry);
}

// ------------------------------------------------------------ DGrSquareSize

void DGrSquareSize::SetWidth(int32_t width) {
  m_xSize.Set(width);
  m_ySize.Set(width);
}

void DGrSquareSize::SetHeight(int32_t height) {
  m_xSize.Set(height);
  m_ySize.Set(height);
}

void DGrSquareSize::SetRect(const DRect& rect) {
  SetRowOrX(rect.Left());
  SetColOrY(rect.Top());
  // Each call sets both sides, so the order decides: a rectangle 80 wide and 50 high becomes 80 by
  // 80, then 50 by 50.
  SetWidth(rect.Width());
  SetHeight(rect.Height());
  // Comes after the sizes because the limit depends on the final side length.
  SetRowOrX(KeepOnScreen(GetRowOrX(), GetWidth(), CurrentScreenWidth()));
  SetColOrY(KeepOnScreen(GetColOrY(), GetHeight(), CurrentScreenHeight()));
}

// ------------------------------------------------------------ DGrPrimitive

DGrPrimitive::DGrPrimitive() { TakeProjectLineStyle(); }

DGrPrimitive::DGrPrimitive(int32_t x, int32_t y, int32_t xSize, int32_t ySize)
    : DataLevel(x, y), m_xSize(blockprops::kPrimitiveXSize, xSize), m_ySize(blockprops::kPrimitiveYSize, ySize) {
  TakeProjectLineStyle();
}

// Copies straight into the properties, so the coupling of width and pattern in SetPattern and
// SetLineWidth does not run here.
void DGrPrimitive::TakeProjectLineStyle() {
  CopyProjectAttribute("LineWidth", m_LineWidth);
  CopyProjectAttribute("Pattern", m_Pattern);
}

bool DGrPrimitive::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DGrPrimitive, &DGrPrimitive::m_xSize>(),     Prop<DGrPrimitive, &DGrPrimitive::m_ySize>(),
      Prop<DGrPrimitive, &DGrPrimitive::m_LineWidth>(), Prop<DGrPrimitive, &DGrPrimitive::m_Pattern>(),
      Prop<DGrPrimitive, &DGrPrimitive::m_FgColor>(),
  };
  return WalkRows(rows, object, index, entry);
}

// The sign is that of the extent at the time of the call; a later SetWidth does not move the
// stored position.
void DGrPrimitive::SetRowOrX(int32_t v) { m_x.Set(m_xSize.Get() < 0 ? v + GetWidth() - 1 : v); }

void DGrPrimitive::SetColOrY(int32_t v) { m_y.Set(m_ySize.Get() < 0 ? v + GetHeight() - 1 : v); }

bool DGrPrimitive::GetPattern(Property& record) const {
  record.Assign(m_Pattern);
  return true;
}

bool DGrPrimitive::GetLineWidth(Property& record) const {
  record.Assign(m_LineWidth);
  return true;
}

// True tells callers the class has this colour; ResetColorsFromFreshObject gives up when both
// colour getters answer false.
bool DGrPrimitive::GetForegroundColor(Property& record) const {
  record.Assign(m_FgColor);
  return true;
}

bool DGrPrimitive::SetPattern(const Property& record) {
  m_Pattern.Assign(record);
  // Written directly, not through SetLineWidth. The last setter called wins: width 3 then pattern
  // 2 ends as width 1, pattern 2; the reverse order ends as width 3, pattern 1.
  if (m_Pattern.GetValue() == 2) m_LineWidth.Set(1);
  SetModified(true);
  return true;
}

bool DGrPrimitive::SetLineWidth(const Property& record) {
  m_LineWidth.Assign(record);
  // A width of 1 or less leaves the pattern as it is.
  if (m_LineWidth.Get() > 1) m_Pattern.SetValue(1);
  SetModified(true);
  return true;
}

bool DGrPrimitive::SetForegroundColor(const Property& record) {
  m_FgColor.Assign(record);
  return true;
}

// ------------------------------------------------------------ DGrShape

DGrShape::DGrShape() { TakeProjectLineStyle(); }

DGrShape::DGrShape(int32_t x, int32_t y, int32_t xSize, int32_t ySize) : DataLevel(x, y, xSize, ySize) {
  TakeProjectLineStyle();
}

// Extents, line style and colour come from DGrPrimitive's level; a member added to DGrShape needs
// a row here to be seen by walkers.
bool DGrShape::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrShape, &DGrShape::m_Filled>()};
  return WalkRows(rows, object, index, entry);
}
