#pragma once
// The project's alarms in the user's order; an alarm's one-based position is
// its number in listings.

#include "model/contents/Alarm.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/ListContainer.h"

class DAlarmContainer : public DListContainer {
  JV_DECLARE_DATA_CLASS(DAlarmContainer)

 public:
  DAlarmContainer() = default;

  int GetTypeId() const override { return 15; }
  DBase* CreateSameType() const override { return new DAlarmContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 6; }
  // A clipboard record's alarms bring the groups they name.
  bool HoldsClassOf(const DBase& child) const override {
    return HoldsOnly<DAlarm>(child) || HoldsOnly<DAlarmGroup>(child);
  }
  bool Compare(const DBase& other) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // A copy appended, inserted before the zero-based index (appended past the
  // end), or assigned to the alarm at the index; null when refused or past
  // the end.
  DAlarm* AppendAlarm(const DAlarm& source);
  DAlarm* InsertAlarmAt(int index, const DAlarm& source);
  DAlarm* SetAlarmAt(int index, const DAlarm& source);

 private:
  // The alarm that the records of a received alarm continue into: set by the
  // first record of each alarm and used only while it is still one of this
  // list's alarms, so it goes with the list and never outlives its alarm.
  DAlarm* receiving_ = nullptr;
};
