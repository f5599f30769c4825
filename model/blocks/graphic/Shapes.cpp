/*
 * Implements the drawn shapes, chiefly the line, which is kept as a start point and two signed
 * extents, so that its direction survives. ExtentOf and GetEnd convert between end points and
 * extents and must stay exact inverses. SetRectFromPoints stores a line from its end points and is
 * what dragging a handle uses. Import corrects the extents of old project files, and a change of
 * terminal shortens or shifts the line to the new screen.
 */
#include "model/blocks/graphic/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/blocks/BlockServices.h"
#include "model/core/TextFileContext.h"

JV_IMPLEMENT_DATA_CLASS(DGrEllipse)
JV_IMPLEMENT_DATA_CLASS(DGrRectangle)
JV_IMPLEMENT_DATA_CLASS(DGrLine)

// ------------------------------------------------------------ rectangle

bool DGrRectangle::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrRectangle, &DGrRectangle::m_Frame>()};
  return WalkRows(rows, object, index, entry);
}

// ------------------------------------------------------------ version of old files

namespace {

// The leading "major.minor" numbers of a version text; false when it does
// not begin with a digit. Numbers too long for 32 bits count as large.
bool LeadingNumbers(std::string_view text, uint64_t& major, uint64_t& minor) {
  auto number = [&](size_t& at, uint64_t& value) {
    value = 0;
    size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // The cap at 2^32 keeps the next multiplication by 10 far inside 64 bits, however many
      // digits follow.
      value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[at] - '0'), UINT32_MAX + uint64_t{1});
      ++at;
    }
    return at > start;
  };
  size_t at = 0;
  if (!number(at, major)) return false;
  // A missing minor number counts as 0, and text after the numbers is ignored: "3" gives 3 and 0,
  // "3.12b" gives 3 and 12.
  minor = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    number(at, minor);
  }
  return true;
}

}  // namespace

bool IsShortLineVersion(std::string_view productVersion) {
  uint64_t major = 0, minor = 0;
  if (!LeadingNumbers(productVersion, major, minor)) return false;
  // Compares whole numbers, not decimals: 3.2 and 3.12 are short-line versions, 3.13 is not. A
  // text that does not begin with a digit has already given false.
  return major < 3 || (major == 3 && minor <= 12);
}

// ------------------------------------------------------------ line

DGrLine::DGrLine() {
  FinishConstruction();
  TakeProjectLineStyle();
}

DGrLine::DGrLine(const DPoint& start, const DPoint& end)
    : GrObjectClass(start.x, start.y, ExtentOf(start.x, end.x), ExtentOf(start.y, end.y)) {
  FinishConstruction();
  TakeProjectLineStyle();
}

// Counts both end pixels and keeps the direction as the sign: 10 to 14 gives 5, 14 to 10 gives -5.
// Equal coordinates give 0, so 1 and -1 never result.
int32_t DGrLine::ExtentOf(int32_t from, int32_t to) {
  const int32_t d = to - from;
  return d > 0 ? d + 1 : (d < 0 ? d - 1 : 0);
}

// Undoes ExtentOf: start 10 with extent 5 ends at 14, start 14 with extent -5 ends at 10.
DPoint DGrLine::GetEnd() const {
  auto end = [](int32_t start, int32_t extent) {
    return extent > 0 ? start + extent - 1 : (extent < 0 ? start + extent + 1 : start);
  };
  return DPoint(end(m_x.Get(), m_xSize.Get()), end(m_y.Get(), m_ySize.Get()));
}

// The position is the smaller coordinate of both ends, which for a line drawn leftwards or upwards
// is the end, not m_x or m_y.
int32_t DGrLine::GetRowOrX() const { return std::min(m_x.Get(), GetEnd().x); }
int32_t DGrLine::GetColOrY() const { return std::min(m_y.Get(), GetEnd().y); }
int32_t DGrLine::GetWidth() const { return std::abs(m_xSize.Get()); }
int32_t DGrLine::GetHeight() const { return std::abs(m_ySize.Get()); }

void DGrLine::GetCorners(DPoint& start, DPoint& end) const {
  start = GetStart();
  end = GetEnd();
}

void DGrLine::SetRectFromPoints(const DPoint& start, const DPoint& end) {
  const int32_t w = static_cast<int32_t>(m_LineWidth.Get());
  const int32_t dx = end.x - start.x, dy = end.y - start.y;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  // A thick line spreads across its run, so a steep line needs margins left and right and a flat
  // one above and below. A width of 5 takes 3 pixels before and 2 after; widths below 2 need none.
  if (std::abs(dx) < std::abs(dy) || w < 2) {
    if (w >= 2) {
      left = (w + 1) / 2;
      right = w / 2;
    }
  } else {
    top = (w + 1) / 2;
    bottom = w / 2;
  }
  const int32_t screenW = CurrentScreenWidth(), screenH = CurrentScreenHeight();
  // The low bound is applied last and wins if the range is empty. Each end is limited on its own,
  // so a line that reaches beyond the limits can change its slope.
  auto keep = [](int32_t v, int32_t low, int32_t high) { return std::max(low, std::min(v, high)); };
  DPoint s(keep(start.x, left, screenW - right), keep(start.y, top, screenH - bottom));
  DPoint e(keep(end.x, left, screenW - right), keep(end.y, top, screenH - bottom));
  m_x.Set(s.x);
  m_y.Set(s.y);
  m_xSize.Set(ExtentOf(s.x, e.x));
  m_ySize.Set(ExtentOf(s.y, e.y));
}

bool DGrLine::ContainsPoint(int32_t px, int32_t py) const {
  const DPoint s = GetStart(), e = GetEnd();
  const double dx = e.x - s.x, dy = e.y - s.y;
  double across;
  // The axis-parallel cases come first; they also keep a line of zero length away from the
  // division by its length.
  if (dx == 0)
    across = std::abs(px - s.x);
  else if (dy == 0)
    across = std::abs(py - s.y);
  else
    across = std::abs(dy * (px - s.x) - dx * (py - s.y)) / std::sqrt(dx * dx + dy * dy);
  const int32_t tolerance = static_cast<int32_t>(m_LineWidth.Get() / 2) + kHitTolerance;
  if (static_cast<int64_t>(across) > tolerance) return false;
  const DPoint mid((s.x + e.x) / 2, (s.y + e.y) / 2);
  auto distance = [](const DPoint& a, double x, double y) {
    return static_cast<int64_t>(std::sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y)));
  };
  // The distance above is that to the endless line. The circle around the middle through the start
  // cuts it off at the ends: for 0,0 to 10,0 the radius is 5, so a click at 12,0 with distance 7
  // misses.
  return distance(mid, px, py) <= distance(mid, s.x, s.y);
}

// A line has just two handles, its ends. The cursor value also tells MoveHandle which end is
// meant: top left stands for the start, even when the start lies at the lower right.
bool DGrLine::GetHandle(int index, int& cursor, DPoint& point) const {
  if (index == 0) {
    cursor = kCursorMoveTopLeft;
    point = GetStart();
    return true;
  }
  if (index == 1) {
    cursor = kCursorMoveBottomRight;
    point = GetEnd();
    return true;
  }
  return false;
}

bool DGrLine::MoveHandle(int cursor, const DPoint& target) {
  if (cursor == kCursorMoveTopLeft) {
    // The other end is passed along unchanged, but SetRectFromPoints applies its limits to both.
    SetRectFromPoints(target, GetEnd());
    return true;
  }
  if (cursor == kCursorMoveBottomRight) {
    SetRectFromPoints(GetStart(), target);
    return true;
  }
  return false;
}

DRect DGrLine::GetDrawRect() const {
  DRect r(GetStart(), GetEnd());
  r.Normalize();
  const int32_t w = static_cast<int32_t>(m_LineWidth.Get());
  const int32_t before = w < 2 ? 0 : (w + 1) / 2, after = w < 2 ? 0 : w / 2;
  const int32_t dx = std::abs(m_xSize.Get()), dy = std::abs(m_ySize.Get());
  // The thickness goes above and below a flat or diagonal line, and left and right of a steep one,
  // split as in SetRectFromPoints.
  if (dx > 0 && (dy == 0 || dx >= dy)) {
    r.topLeft.y -= before;
    r.bottomRight.y += after;
  } else {
    r.topLeft.x -= before;
    r.bottomRight.x += after;
  }
  return r;
}

bool DGrLine::ImportLine(TextFileContext& ctx) {
  bool taken = GrObjectClass::ImportLine(ctx);
  // The correction hangs on the LineWidth line, so it acts on the extents as they stand when that
  // line is read.
  if (ctx.GetKey() != "LineWidth") return taken;
  static const PropertyDesc kVersion{.key = "ProductVersion"};
  StringProperty projectVersion(kVersion);
  if (!CopyProjectAttribute("ProductVersion", projectVersion) || !IsShortLineVersion(projectVersion.Get()))
    return taken;
  // Old files hold negative extents 2 too short: 14 to 10 was written as -3 and becomes -5.
  // Positive extents need no change.
  if (m_xSize.Get() < 0) m_xSize.Set(m_xSize.Get() - 2);
  if (m_ySize.Get() < 0) m_ySize.Set(m_ySize.Get() - 2);
  return taken;
}

bool DGrLine::LiesInside(int32_t width, int32_t height) const {
  const DPoint s = GetStart(), e = GetEnd();
  // The last pixel of a screen is its size minus 1, so an end at x 320 is outside a screen 320
  // wide.
  auto in = [&](const DPoint& p) { return p.x >= 0 && p.x <= width - 1 && p.y >= 0 && p.y <= height - 1; };
  return in(s) && in(e);
}

bool DGrLine::RemoveUnsupported(bool remove) {
  // The line's own fit replaces the rectangle rule of other objects.
  TerminalModel* previous = GetConversionTerminal();
  TerminalModel* current = GetCurrentTerminal();
  if (!remove || !previous || !current) return false;

  if (ColorCountOf(previous) == 2 && ColorCountOf(current) > 2) m_FgColor.Set(current->GetDefaultForegroundColor());

  TerminalScreenInfo* oldScreen = previous->GetScreenInfo();
  const int32_t w = CurrentScreenWidth(), h = CurrentScreenHeight();
  // A screen at least as large in both directions needs no fitting, so the line stays even if it
  // already lay partly outside.
  if (oldScreen && w >= oldScreen->GetWidth() && h >= oldScreen->GetHeight()) return false;
  if (LiesInside(w, h)) return false;

  // The far pixel of a screen W wide is W - 1: a line that starts there
  // going left spans the whole screen.
  auto fit = [](IntProperty& pos, IntProperty& extent, int32_t screen) {
    // Each axis is cut on its own: on 320 pixels an extent of -400 becomes start 319 and extent
    // -320, which ends at 0.
    if (std::abs(extent.Get()) > screen) {
      const bool backwards = extent.Get() < 0;
      pos.Set(backwards ? screen - 1 : 0);
      extent.Set(backwards ? -screen : screen);
    }
  };
  fit(m_x, m_xSize, w);
  fit(m_y, m_ySize, h);
  if (LiesInside(w, h)) return true;

  // Needs the extents already cut by fit, otherwise screen minus extent could be negative. On 320
  // pixels, start 300 with extent 50 moves to 270 and ends at 319; a backward line starting at 330
  // moves to 319.
  auto shift = [](IntProperty& pos, const IntProperty& extent, int32_t screen) {
    if (extent.Get() < 0) {
      if (pos.Get() > screen - 1) pos.Set(screen - 1);
    } else if (pos.Get() + extent.Get() > screen) {
      pos.Set(screen - extent.Get());
    }
  };
  shift(m_x, m_xSize, w);
  shift(m_y, m_ySize, h);
  return true;
}
