#pragma once
// Where one printed object lies in the printout. The measuring pass records
// the start and the end of every object; each page pass then uses them to jump
// the cursor over what lies wholly before or after the page being printed.
//
// The protocol of a print routine:
//   if (extent.Enter(ctx)) { extent.MarkStart(ctx); ...output...; extent.MarkEnd(ctx); }
//   return extent.MoreToPrint(ctx);
// A container hands each printed child the child extent with its index.

#include <cstdint>
#include <memory>
#include <vector>

#include "print/PrintTypes.h"

class PrintContext;

class PrintExtent {
 public:
  PrintExtent() = default;
  PrintExtent(const PrintExtent& other);
  PrintExtent& operator=(const PrintExtent& other);
  ~PrintExtent();

  // Whether the object must be processed now; may move the cursor to the
  // recorded start or end.
  bool Enter(PrintContext& ctx);
  // Records the cursor as the start unless one is recorded; false when one was.
  bool MarkStart(PrintContext& ctx);
  // Records the cursor as the end unless one is recorded; false when one was.
  // An object that starts and ends at the same page start is marked empty.
  bool MarkEnd(PrintContext& ctx);
  // The print context's continue answer.
  bool MoreToPrint(PrintContext& ctx) const;
  // Marked empty, or start or end not recorded.
  bool IsIncomplete() const;

  // Child i; i equal to the child count appends a new child; null beyond.
  PrintExtent* GetChild(int i);
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  void ClearChildren();

  // 0 = not recorded.
  int32_t GetStartPage() const { return startPage_; }
  int32_t GetEndPage() const { return endPage_; }
  const PrintRect& GetStartRect() const { return startRect_; }
  const PrintRect& GetEndRect() const { return endRect_; }
  bool IsEmpty() const { return empty_; }

 private:
  int32_t startPage_ = 0;
  PrintRect startRect_;
  int32_t endPage_ = 0;
  PrintRect endRect_;
  bool empty_ = false;
  std::vector<std::unique_ptr<PrintExtent>> children_;
};
