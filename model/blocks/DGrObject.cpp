#include "model/blocks/DGrObject.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "print/PrintContext.h"
#include "drivers/host/DPLCDriver.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrBases.h"
#include "platform/CachedCast.h"
#include "model/blocks/SharedProperties.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PerClassTable.h"
#include "model/core/SmallUtilities.h"
#include "platform/CRuntime.h"

namespace blockprops {
const PropertyDesc kX{.key = "x"};
const PropertyDesc kY{.key = "y"};
}  // namespace blockprops

DGrObject::DGrObject() : m_x(blockprops::kX), m_y(blockprops::kY) {}

DGrObject::DGrObject(int32_t x, int32_t y) : m_x(blockprops::kX, x), m_y(blockprops::kY, y) {}

DGrObject::~DGrObject() = default;

bool DGrObject::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DGrObject, &DGrObject::m_x>(),
      Prop<DGrObject, &DGrObject::m_y>(),
  };
  return WalkRows(rows, object, index, entry);
}

int DGrObject::Edit(int flag) { return RunObjectDialog(*this, flag); }

// ------------------------------------------------------------ edges

int32_t DGrObject::SetRight(int32_t right) {
  SetWidth(right - GetRowOrX() + 1);
  return GetRight();
}

int32_t DGrObject::SetBottom(int32_t bottom) {
  SetHeight(bottom - GetColOrY() + 1);
  return GetBottom();
}

void DGrObject::GetCorners(DPoint& topLeft, DPoint& bottomRight) const {
  DRect r = GetRect();
  topLeft = r.topLeft;
  bottomRight = r.bottomRight;
}

void DGrObject::SetRect(const DRect& rect) {
  SetRowOrX(rect.Left());
  SetColOrY(rect.Top());
  SetWidth(rect.Width());
  SetHeight(rect.Height());

  const int32_t w = CurrentScreenWidth();
  const int32_t h = CurrentScreenHeight();
  if (GetWidth() > w) SetWidth(w);
  if (GetHeight() > h) SetHeight(h);

  // Objects whose drawing reaches beyond their rectangle shrink until the
  // drawing fits, or until shrinking changes nothing (a fixed size).
  int32_t previous = INT32_MIN;
  while (GetWidth() > 1) {
    int32_t drawn = GetDrawRect().Width();
    if (drawn <= w || drawn == previous) break;
    previous = drawn;
    SetWidth(GetWidth() - 2);
  }
  previous = INT32_MIN;
  while (GetHeight() > 1) {
    int32_t drawn = GetDrawRect().Height();
    if (drawn <= h || drawn == previous) break;
    previous = drawn;
    SetHeight(GetHeight() - 2);
  }

  // The far edge first, then the near edge where the object is now: a
  // drawing larger than the screen (a fixed size) starts at the screen's
  // start, where placing it again leaves it.
  DRect drawn = GetDrawRect();
  if (drawn.Right() >= w) SetRowOrX(w - drawn.Width());
  drawn = GetDrawRect();
  if (drawn.Left() < 0) SetRowOrX(GetRowOrX() - drawn.Left());
  drawn = GetDrawRect();
  if (drawn.Bottom() >= h) SetColOrY(h - drawn.Height());
  drawn = GetDrawRect();
  if (drawn.Top() < 0) SetColOrY(GetColOrY() - drawn.Top());
}

void DGrObject::SetRectFromPoints(const DPoint& p1, const DPoint& p2) {
  DRect r(p1, p2);
  r.Normalize();
  // An object of no extent has its far corner one pixel before its
  // position: on that axis the rectangle is an empty one at p1, not the
  // normalised one a pixel earlier, or every placing (each reading, each
  // alignment) would move the object back once more.
  if (p2.x == p1.x - 1) r.topLeft.x = p1.x, r.bottomRight.x = p2.x;
  if (p2.y == p1.y - 1) r.topLeft.y = p1.y, r.bottomRight.y = p2.y;
  SetRect(r);
}

// ------------------------------------------------------------ hit tests

bool DGrObject::ContainsPoint(int32_t x, int32_t y) const {
  DRect r = GetDrawRect();
  return x >= r.Left() && x <= r.Right() && y >= r.Top() && y <= r.Bottom();
}

bool DGrObject::IntersectsRect(const DRect& rect) const {
  DRect a = GetDrawRect();
  DRect b = rect;
  a.Normalize();
  b.Normalize();
  return a.Left() <= b.Right() && b.Left() <= a.Right() && a.Top() <= b.Bottom() && b.Top() <= a.Bottom();
}

bool DGrObject::IsInsideRect(const DRect& rect) const {
  auto inside = [&](int32_t x, int32_t y) {
    return x >= rect.Left() && x <= rect.Right() && y >= rect.Top() && y <= rect.Bottom();
  };
  int32_t left = GetRowOrX(), top = GetColOrY(), right = GetRight(), bottom = GetBottom();
  return inside(left, top) && inside(left, bottom) && inside(right, top) && inside(right, bottom);
}

// ------------------------------------------------------------ handles

bool DGrObject::GetHandle(int index, int& cursor, DPoint& point) const {
  const int32_t x = GetRowOrX(), y = GetColOrY(), right = GetRight(), bottom = GetBottom();
  const int32_t midX = (right + x) / 2, midY = (bottom + y) / 2;
  struct Handle {
    int cursor;
    int32_t x, y;
  };
  const Handle handles[8] = {
      {kCursorTopLeft, x, y},          {kCursorTop, midX, y},         {kCursorTopRight, right, y},
      {kCursorLeft, x, midY},          {kCursorRight, right, midY},   {kCursorBottomLeft, x, bottom},
      {kCursorBottom, midX, bottom},   {kCursorBottomRight, right, bottom},
  };
  if (index < 0 || index > 7) return false;
  cursor = handles[index].cursor;
  point = DPoint(handles[index].x, handles[index].y);
  return true;
}

bool DGrObject::MoveHandle(int cursor, const DPoint& p) {
  DPoint tl, br;
  GetCorners(tl, br);
  switch (cursor) {
    case kCursorMoveTopLeft: tl = p; break;
    case kCursorMoveBottomRight: br = p; break;
    case kCursorTop: tl.y = std::min(p.y, br.y - 1); break;
    case kCursorBottom: br.y = std::max(p.y, tl.y + 1); break;
    case kCursorRight: br.x = std::max(p.x, tl.x + 1); break;
    case kCursorLeft: tl.x = std::min(p.x, br.x - 1); break;
    case kCursorTopLeft:
      tl.x = std::min(p.x, br.x - 1);
      tl.y = std::min(p.y, br.y - 1);
      break;
    case kCursorTopRight:
      br.x = std::max(p.x, tl.x + 1);
      tl.y = std::min(p.y, br.y - 1);
      break;
    case kCursorBottomLeft:
      tl.x = std::min(p.x, br.x - 1);
      br.y = std::max(p.y, tl.y + 1);
      break;
    case kCursorBottomRight:
      br.x = std::max(p.x, tl.x + 1);
      br.y = std::max(p.y, tl.y + 1);
      break;
    default: return false;
  }
  SetRectFromPoints(tl, br);
  DPoint gotTl, gotBr;
  GetCorners(gotTl, gotBr);
  if ((gotTl == tl && gotBr == br) || (GetWidth() == br.x - tl.x + 1 && GetHeight() == br.y - tl.y + 1)) return true;

  // The object kept a size of its own: keep the edge opposite the dragged one
  // where it was.
  if (cursor == kCursorTop || cursor == kCursorTopRight || cursor == kCursorTopLeft)
    SetColOrY(br.y - GetHeight() + 1);
  if (cursor == kCursorLeft || cursor == kCursorBottomLeft || cursor == kCursorTopLeft)
    SetRowOrX(br.x - GetWidth() + 1);
  GetCorners(gotTl, gotBr);
  SetRectFromPoints(gotTl, gotBr);
  return true;
}

// ------------------------------------------------------------ series copy

std::unique_ptr<DGrObject> DGrObject::CreateNextInSeries(const DGrObject* a, const DGrObject* b, bool& emptyIO,
                                                         bool& clamped) {
  clamped = false;
  emptyIO = false;
  if (!a || !b) return nullptr;
  return a->NextInSeries(b, emptyIO, clamped);
}

std::unique_ptr<DGrObject> DGrObject::NextInSeries(const DGrObject* b, bool& emptyIO, bool& clamped) const {
  const DGrObject* a = this;
  clamped = false;
  emptyIO = false;
  if (!b) return nullptr;
  if (DBase* project = FindProjectOf(*b))
    if (!ConfirmProjectSizeIncrease(*project, a->GetSize())) return nullptr;

  std::unique_ptr<DBase> made(TypeTableFindFactory(a->GetTypeId()));
  if (!made) made.reset(a->CreateSameType());
  auto* next = dynamic_cast<DGrObject*>(made.get());
  if (!next) return nullptr;
  made.release();
  std::unique_ptr<DGrObject> result(next);
  result->CopyFrom(*b);
  if (a->GetTypeId() != b->GetTypeId()) return result;

  auto place = [&](int32_t first, int32_t last, int32_t screen, int32_t size) {
    int32_t v = 2 * last - first;
    int32_t highest = screen - std::abs(size) - 1;
    if (v < 0) {
      v = 0;
      clamped = true;
    } else if (v > highest) {
      v = highest;
      clamped = true;
    }
    return v;
  };
  int32_t x = place(a->GetRowOrX(), b->GetRowOrX(), CurrentScreenWidth(), result->GetWidth());
  int32_t y = place(a->GetColOrY(), b->GetColOrY(), CurrentScreenHeight(), result->GetHeight());
  result->SetRowOrX(x);
  result->SetColOrY(y);
  DPoint tl, br;
  result->GetCorners(tl, br);
  result->SetRectFromPoints(tl, br);

  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return result;
  DBase* objects[3] = {const_cast<DGrObject*>(a), const_cast<DGrObject*>(b), result.get()};
  PropertyWalkerEntry ea, eb, en;
  for (int level = 0;; ++level) {
    PropertyWalker wa = a->GetPropertyWalker(level);
    PropertyWalker wb = b->GetPropertyWalker(level);
    PropertyWalker wn = result->GetPropertyWalker(level);
    if (!wa || !wb || !wn) break;
    for (int i = 0;; ++i) {
      ea.Init();
      eb.Init();
      en.Init();
      if (!wa(objects[0], i, ea) || !wb(objects[1], i, eb) || !wn(objects[2], i, en)) break;
      if (!ea.property || !eb.property || !en.property || !ea.property->IsKind(kKindIO)) continue;
      std::string first = ea.property->ToString();
      std::string last = eb.property->ToString();
      if (first.empty() || last.empty()) continue;
      // An address past the controller's range is left empty (the user is
      // told), never a copy of the last one that would double it.
      int32_t distance = 0;
      std::string advanced;
      if (!driver->SubtractIO(last, first, distance) || !driver->AddIO(last, distance, advanced) ||
          !en.property->IsValidText(advanced)) {
        en.property->FromString("");
        emptyIO = true;
        continue;
      }
      en.property->FromString(advanced);
    }
  }
  return result;
}

// ------------------------------------------------------------ owners

DBlock* DGrObject::GetGraphicBlock() const {
  for (DBase* o = GetOwner(); o; o = o->GetOwner())
    if (o->GetTypeId() == 3) return dynamic_cast<DBlock*>(o);
  return nullptr;
}

bool DGrObject::IsInOrdinaryBlock() const {
  DBlock* block = GetGraphicBlock();
  if (!block) return false;
  TerminalModel* terminal = GetCurrentTerminal();
  int reserved = terminal ? terminal->GetSystemBlock992() : 992;
  return static_cast<int>(block->GetNumber()) != reserved;
}

bool DGrObject::ReplaceInOwner(std::unique_ptr<DGrObject> replacement) {
  if (!replacement) return false;
  if (DGrGroup* group = parentGroup_) {
    if (!group->HoldsMember(this)) return false;
    return group->ReplaceMember(this, replacement.release());  // deletes this object
  }
  auto* container = dynamic_cast<DContainer*>(GetOwner());
  if (!container) return false;
  DContainer::Position pos = container->FindPosition(this);
  if (!pos) return false;
  DBase* old = container->Replace(pos, replacement.release());
  delete old;  // this object: nothing of it is touched from here on
  return true;
}

void DGrObject::ApplyCodecDefaults() {
  if (RecordCodec* codec = CurrentCodecForType(GetTypeId())) codec->SetDefaults(*this);
}

// ------------------------------------------------------------ property places

namespace {

// Where a class keeps the properties a test picks: the walker level and
// index of each. Classes declare their levels as fixed tables, so this is
// found once per class and test (each test a lambda of its own type), not
// searched for in every object; each place is checked again when it is
// used.
struct PropertyPlace {
  int level;
  int index;
};

template <class Pick>
const std::vector<PropertyPlace>& PlacesOf(DGrObject& object, Pick pick) {
  // A table per test: each test is a lambda of its own type.
  return PerClassTable<std::vector<PropertyPlace>>(typeid(object), [&object, &pick] {
    std::vector<PropertyPlace> list;
    ForEachWalkerPlace(object, [&list, &pick](int level, int index, PropertyWalkerEntry& e) {
      if (pick(e)) list.push_back({level, index});
      return true;
    });
    return list;
  });
}

// Calls fn(entry) for each property of the object the test picks.
template <class Pick, class Fn>
void ForEachPicked(DGrObject& object, Pick pick, Fn fn) {
  PropertyWalkerEntry e;
  for (const PropertyPlace& place : PlacesOf(object, pick)) {
    PropertyWalker walker = object.GetPropertyWalker(place.level);
    e.Init();
    if (walker && walker(&object, place.index, e) && e.property && pick(e)) fn(e);
  }
}

}  // namespace

// ------------------------------------------------------------ text file

namespace {

// No terminal has a screen this large; positions and sizes within it can be
// added without overflow.
constexpr int32_t kImportedExtentLimit = 1 << 16;

// A position or size read from a file is bounded before an edge is worked
// out from it; the screen fit then puts the object on the screen.
// A size of the object's own (one placing cannot change) is never below
// 0: a negative one would move the object at every placing.
bool IsSizeKey(std::string_view key) { return key == "xSize" || key == "ySize"; }

void BoundImportedGeometry(DGrObject& object) {
  // A dynamic object of a free size (an instrument, a trend, a key, a group)
  // has its extent right and down of its position, as its dialog and its
  // record give it: a negative size is no extent of its, as for a fixed size.
  const bool fixedSize = object.HasFixedSize() || CachedCast<DGrDynFreeSize>(&object) != nullptr;
  auto geometry = [](const PropertyWalkerEntry& e) {
    const char* key = e.property->GetKey();
    if (!key) return false;
    const std::string_view k = key;
    return (k == "x" || k == "y" || IsSizeKey(k)) && CachedCast<IntProperty>(e.property);
  };
  ForEachPicked(object, geometry, [fixedSize](PropertyWalkerEntry& e) {
    auto* number = static_cast<IntProperty*>(e.property);
    const bool size = IsSizeKey(number->GetKey());
    number->Set(std::clamp(number->Get(), size && fixedSize ? 0 : -kImportedExtentLimit, kImportedExtentLimit));
  });
}

}  // namespace

bool DGrObject::ImportText(TextFileContext& ctx) {
  bool ok = DataLevel::ImportText(ctx);
  KeepOnScreenAsRead();
  return ok;
}

namespace {
bool g_placingShortcut = true;
}  // namespace

void DGrObject::SetPlacingShortcut(bool on) { g_placingShortcut = on; }
bool DGrObject::IsPlacingShortcut() { return g_placingShortcut; }

void DGrObject::KeepOnScreenAsRead() {
  BoundImportedGeometry(*this);
  if (!g_placingShortcut || !IsWherePlacingPutsIt()) {
    DPoint tl, br;
    GetCorners(tl, br);
    SetRectFromPoints(tl, br);
  }
  placedInReading_ = IsPlacedByOwnValues() ? CurrentProjectReading() : 0;
  placedOn_ = GetCurrentTerminal();
  placedWidth_ = CurrentScreenWidth();
  placedHeight_ = CurrentScreenHeight();
}

bool DGrObject::IsPlacedAsRead() const {
  return placedInReading_ != 0 && placedInReading_ == CurrentProjectReading() && !GetParentGroup() &&
         !GetConversionTerminal() && placedOn_ == GetCurrentTerminal() && placedWidth_ == CurrentScreenWidth() &&
         placedHeight_ == CurrentScreenHeight();
}

std::string DGrObject::GetDisplayName() const {
  DBlock* block = GetGraphicBlock();
  std::string type;
  TypeTableGetDisplayName(GetTypeId(), type);
  char buf[64];
  std::snprintf(buf, sizeof buf, " %d: ", block ? static_cast<int>(block->GetNumber()) : -1);
  char pos[48];
  std::snprintf(pos, sizeof pos, ", [%d,%d]", GetRowOrX(), GetColOrY());
  return LoadOemString(14400) + buf + type + pos;
}

// ------------------------------------------------------------ terminal change

namespace {

// The frame properties (a test of its own type: a table of its own).
const auto kIsFrame = [](const PropertyWalkerEntry& e) {
  return e.property->IsKind(kTagFrame) && CachedCast<EnumProperty>(e.property);
};

}  // namespace

bool DGrObject::CheckFrameProperties(bool remove) {
  bool unsupported = false;
  ForEachPicked(*this, kIsFrame, [&](PropertyWalkerEntry& e) {
    auto* frame = static_cast<EnumProperty*>(e.property);
    if (!frame->IsActive()) {
      if (frame->GetValue() == kFrameNone) return;
      unsupported = true;
      if (remove) frame->SetValue(kFrameNone);
    } else if (!frame->Validate()) {
      unsupported = true;
      if (remove) {
        frame->SetValue(kFrameRaised);
        if (!frame->Validate()) frame->SetValue(kFrameInset);
      }
    }
  });
  return unsupported;
}

void DGrObject::ResetColorsFromFreshObject() {
  ColorProperty probe;
  if (!GetBackgroundColor(probe) && !GetForegroundColor(probe)) return;
  std::unique_ptr<DBase> made(CreateSameType());
  auto* fresh = dynamic_cast<DGrObject*>(made.get());
  if (!fresh) return;
  ColorProperty color;
  if (fresh->GetBackgroundColor(color)) SetBackgroundColor(color);
  if (fresh->GetForegroundColor(color)) SetForegroundColor(color);
}

bool DGrObject::RemoveUnsupported(bool remove) {
  bool unsupported = CheckFrameProperties(remove);
  if (!remove) return unsupported;
  // A frame cleared or changed may change the object's size.
  if (unsupported) ClearPlacedAsRead();

  TerminalModel* source = GetConversionTerminal();
  if (source && ColorCountOf(source) == 2 && CurrentColorCount() > 2) ResetColorsFromFreshObject();

  const int32_t w = CurrentScreenWidth();
  const int32_t h = CurrentScreenHeight();
  DPoint tl, br;
  GetCorners(tl, br);
  auto onScreen = [&](const DPoint& p) { return p.x >= 0 && p.x <= w - 1 && p.y >= 0 && p.y <= h - 1; };
  if (!onScreen(tl) || !onScreen(br) || !onScreen(DPoint(tl.x, br.y)) || !onScreen(DPoint(br.x, tl.y))) {
    int32_t x = GetRowOrX(), y = GetColOrY(), width = GetWidth(), height = GetHeight();
    if (width > w) width = w - 1;
    if (height > h) height = h - 1;
    if (x + width > w) x = w - width;
    if (y + height > h) y = h - height;
    SetRect(DRect(x, y, x + width - 1, y + height - 1));
    ClearPlacedAsRead();
  }
  // Placed as read and untouched since: on the same screen, placing it
  // again would put it where it is.
  if (IsPlacedAsRead()) return unsupported;
  ClearPlacedAsRead();

  DRect r = GetRect();
  SetRect(r);
  SetRowOrX(r.Left());
  SetColOrY(r.Top());
  SetRight(r.Right());
  SetBottom(r.Bottom());
  return unsupported;
}

// ------------------------------------------------------------ listings

bool DGrObject::PrintObjectTitle(PrintContext& ctx, const std::string& text) {
  char pos[48];
  std::snprintf(pos, sizeof pos, "  [%u,%u]", static_cast<unsigned>(GetRowOrX()), static_cast<unsigned>(GetColOrY()));
  ctx.PrintThinSeparator(true);
  return ctx.PrintSectionValue(crt::ToUpperAscii(text + pos), "", 0);
}

bool DGrObject::PrintObjectTitleById(PrintContext& ctx, uint32_t textId) {
  return PrintObjectTitle(ctx, LoadOemString(textId));
}

bool DGrObject::PrintTableRow(PrintContext& ctx, const std::string& typeText, const std::string& signal,
                              const std::string& name, const std::string& parameters) {
  char pos[48];
  std::snprintf(pos, sizeof pos, "[%3u,%3u]", static_cast<unsigned>(GetRowOrX()), static_cast<unsigned>(GetColOrY()));
  return ctx.PrintLine(crt::ToUpperAscii(typeText) + "\t" + pos + "\t" + signal + "\t" + name + "\t" + parameters, 2);
}

bool DGrObject::PrintTableRowById(PrintContext& ctx, uint32_t typeTextId, const std::string& signal,
                                  const std::string& name, const std::string& parameters) {
  return PrintTableRow(ctx, LoadOemString(typeTextId), signal, name, parameters);
}

bool DGrObject::PrintFrameLine(PrintContext& ctx, const std::string& label, const Property& frame) {
  if (!frame.IsActive()) return true;
  auto* e = dynamic_cast<const EnumProperty*>(&frame);
  std::string text = blockprops::FrameText(e ? e->GetValue() : 0);
  return ctx.PrintLine("\t" + label + "\t: " + text, 2);
}

bool DGrObject::PrintFrameLineById(PrintContext& ctx, uint32_t labelId, const Property& frame) {
  return PrintFrameLine(ctx, LoadOemString(labelId), frame);
}

int DGrObject::CompareListingOrder(const DGrObject* a, const DGrObject* b) {
  auto cmp = [](int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
  if (int c = cmp(a->GetColOrY(), b->GetColOrY())) return c;
  if (int c = cmp(a->GetRowOrX(), b->GetRowOrX())) return c;
  return cmp(a->GetTypeId(), b->GetTypeId());
}
