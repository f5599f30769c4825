/*
 * Remembers where an object was laid out and moves the print context's cursor accordingly. Both
 * passes make the same calls: with nothing recorded yet, Enter lets the object through and the
 * marks copy the cursor; later the marks refuse to change, and Enter compares them with the cursor
 * and the target page. Child extents work the same way one level down, so passing over a parent
 * passes over its whole subtree.
 */
#include "print/PrintExtent.h"

#include "print/PrintContext.h"

namespace {

// The cursor lies before a recorded position: an earlier page, or the same
// page and a smaller y.
bool IsBefore(const PrintPosition& cursor, int32_t page, const PrintRect& rect) {
  return cursor.page < page || (cursor.page == page && cursor.rect.top < rect.top);
}

}  // namespace

PrintExtent::PrintExtent(const PrintExtent& other) { *this = other; }

PrintExtent& PrintExtent::operator=(const PrintExtent& other) {
  if (this == &other) return *this;
  startPage_ = other.startPage_;
  startRect_ = other.startRect_;
  endPage_ = other.endPage_;
  endRect_ = other.endRect_;
  empty_ = other.empty_;
  std::vector<std::unique_ptr<PrintExtent>> children;
  children.reserve(other.children_.size());
  for (const auto& child : other.children_) children.push_back(std::make_unique<PrintExtent>(*child));
  // The copies are complete before the old children go, so other may itself be a descendant of
  // this extent.
  children_ = std::move(children);
  return *this;
}

PrintExtent::~PrintExtent() = default;

// For an object on pages 2 to 3 while page 5 is printed, a cursor on page 1 goes to the recorded
// start, then to the end on page 3, and the answer is false. What follows then starts where it did
// when measured.
bool PrintExtent::Enter(PrintContext& ctx) {
  if (startPage_ == 0) return true;  // measuring pass: lay everything out
  if (IsBefore(ctx.GetPosition(), startPage_, startRect_)) ctx.SetPosition(PrintPosition(startPage_, startRect_));
  const int32_t page = ctx.GetPosition().page;
  if (page >= startPage_ && (endPage_ == 0 || page <= endPage_)) {
    if (ctx.IsMeasuring()) return true;
    const int target = ctx.GetTargetPage();
    if (target >= startPage_ && (endPage_ == 0 || target <= endPage_)) return true;
  }
  // Nothing of the object lies on the page being printed: pass over it.
  if (endPage_ != 0 && IsBefore(ctx.GetPosition(), endPage_, endRect_))
    ctx.SetPosition(PrintPosition(endPage_, endRect_));
  return false;
}

bool PrintExtent::MarkStart(PrintContext& ctx) {
  if (startPage_ != 0) return false;
  PrintPosition cursor = ctx.GetPosition();
  startPage_ = cursor.page;
  startRect_ = cursor.rect;
  return true;
}

bool PrintExtent::MarkEnd(PrintContext& ctx) {
  if (endPage_ != 0) return false;
  PrintPosition cursor = ctx.GetPosition();
  endPage_ = cursor.page;
  endRect_ = cursor.rect;
  if (startPage_ == endPage_ && ctx.IsAtPageStart()) empty_ = true;
  return true;
}

bool PrintExtent::MoreToPrint(PrintContext& ctx) const { return ctx.ContinueAnswer(); }

bool PrintExtent::IsIncomplete() const { return empty_ || startPage_ == 0 || endPage_ == 0; }

PrintExtent* PrintExtent::GetChild(int i) {
  if (i < 0 || i > GetChildCount()) return nullptr;
  // Children are held by pointer, so those handed out earlier stay valid when the vector grows.
  if (i == GetChildCount()) children_.push_back(std::make_unique<PrintExtent>());
  return children_[static_cast<size_t>(i)].get();
}

void PrintExtent::ClearChildren() { children_.clear(); }
