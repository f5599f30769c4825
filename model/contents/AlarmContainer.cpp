/*
 * Keeps the list of alarms: adds copies, compares two lists, receives alarms from a transfer and
 * prints the list. Whether the current terminal has an alarm group codec steers two of these
 * paths. With one, comparison sorts both lists first, and a received alarm may span several
 * records. Without one, lists compare in their stored order and each record makes a new alarm.
 * Between calls, receiving_ carries the alarm that later records continue.
 */
#include "model/contents/AlarmContainer.h"

#include <memory>

#include "print/PrintContext.h"
#include "comm/TransferFrame.h"
#include "model/contents/NumberedList.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/PrintOptions.h"
#include "terminal/models/TerminalModel.h"

namespace {

bool TerminalHasAlarmGroups() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal && terminal->GetDAlarmGroupCodec() != nullptr;
}

// The three-way form of the alarm order for sorting.
int CompareAlarms(const DBase* a, const DBase* b) {
  // An object that is not an alarm compares as equal to everything.
  auto* x = const_cast<DAlarm*>(dynamic_cast<const DAlarm*>(a));
  auto* y = dynamic_cast<const DAlarm*>(b);
  if (!x || !y) return 0;
  if (x->IsGreater(*y)) return 1;
  if (x->IsLess(*y)) return -1;
  return 0;
}

// A sorted view of a list's alarms: the alarms are lent to a scratch list
// and given back (with their owner) when the view ends.
class SortedAlarms {
 public:
  explicit SortedAlarms(const DContainer& source) : source_(const_cast<DContainer&>(source)) {
    std::vector<DBase*> children;
    source_.AppendChildrenTo(children);
    for (DBase* child : children) scratch_.AddTailNoSize(child);
    // The sort reorders only scratch_; the source list keeps the user's order.
    scratch_.Sort(&CompareAlarms);
  }
  // Empties scratch_ before it is destroyed, so the alarms outlive the view and name their real
  // list as owner again.
  ~SortedAlarms() {
    while (DBase* child = scratch_.RemoveHead()) child->SetOwner(&source_);
  }
  SortedAlarms(const SortedAlarms&) = delete;
  SortedAlarms& operator=(const SortedAlarms&) = delete;
  DAlarmContainer& List() { return scratch_; }

 private:
  DContainer& source_;
  DAlarmContainer scratch_;
};

}  // namespace

JV_IMPLEMENT_DATA_CLASS(DAlarmContainer)

DAlarm* DAlarmContainer::AppendAlarm(const DAlarm& source) { return contents::AppendCopy<DAlarm>(*this, source); }

DAlarm* DAlarmContainer::InsertAlarmAt(int index, const DAlarm& source) {
  return contents::InsertCopyAt<DAlarm>(*this, index, source);
}

DAlarm* DAlarmContainer::SetAlarmAt(int index, const DAlarm& source) {
  return contents::AssignAt<DAlarm>(*this, index, source);
}

bool DAlarmContainer::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DAlarmContainer*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  if (!TerminalHasAlarmGroups()) return ReportValidation(CompareContainer(*o), nullptr);
  bool verify = IsVerifyReporting();
  // Verify reporting is off only while the views are built, and the caller's setting is back
  // before the comparison runs. Lists holding the same alarms in a different order can therefore
  // compare equal here.
  SetVerifyReporting(false);
  auto mine = std::make_unique<SortedAlarms>(*this);
  auto theirs = std::make_unique<SortedAlarms>(*o);
  SetVerifyReporting(verify);
  bool equal = mine->List().CompareContainer(theirs->List());
  return ReportValidation(equal, nullptr);
}

bool DAlarmContainer::ReceiveRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::Alarms);
  bool continuation = frame.GetRecordNumber(TransferFrame::RecordSide::Receive) != 0 && TerminalHasAlarmGroups();
  if (continuation) {
    // A continuation needs an alarm that an earlier record began and that is still in this list;
    // otherwise the transfer stops with an error status.
    if (!receiving_ || !FindPosition(receiving_)) {
      frame.SetStatus(TransferStatus::MemoryAllocFailed);
      return false;
    }
    return receiving_->ReceiveRecord(frame);
  }
  auto alarm = std::make_unique<DAlarm>();
  // Cleared before reading, so a failed first record leaves no alarm to continue.
  receiving_ = nullptr;
  if (!alarm->ReceiveRecord(frame)) return false;
  if (!AddTail(alarm.get())) return false;
  // The list owns the alarm once AddTail accepts it; until then the unique_ptr frees it on each
  // failing return.
  receiving_ = alarm.release();
  return true;
}

bool DAlarmContainer::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printAlarms != 0; }

bool DAlarmContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // An empty list prints nothing, not even its title, and counts as success.
  if (IsEmpty()) return true;
  bool compact = ctx.IsCompact();
  contents::PrintColumns columns(ctx, compact ? std::initializer_list<int32_t>{8, 25, 20, 15, 12, 6, 6, 6, 20}
                                              : std::initializer_list<int32_t>{9, 26, 26, 2, 2, 1, 2, 5});
  contents::PrintListTitle(ctx, 15260);
  if (compact) {
    if (!ctx.PrintLine(LoadOemString(15270), 2)) return false;
    ctx.PrintThinSeparator(true);
  }
  return DContainer::PrintBody(ctx, extent, options);
}
