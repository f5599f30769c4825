#pragma once
// The project's alarm groups in the user's order (the position is the group
// number). On a terminal with alarm groups the list holds the group
// "DEFAULT" from its creation; group names are unique ignoring case.

#include <string>

#include "model/contents/AlarmGroup.h"
#include "model/contents/ListContainer.h"

class DAlarmGroupContainer : public DListContainer {
  JV_DECLARE_DATA_CLASS(DAlarmGroupContainer)

 public:
  DAlarmGroupContainer();

  int GetTypeId() const override { return 16; }
  DBase* CreateSameType() const override { return new DAlarmGroupContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 7; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DAlarmGroup>(child); }
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // The first group whose name equals the text ignoring case.
  DAlarmGroup* FindByName(const std::string& name) const;
  // A copy of the source appended, or inserted before the zero-based index
  // (appended past the end); null when a group of that name exists or the
  // list refuses it.
  DAlarmGroup* AddGroup(const DAlarmGroup& source);
  DAlarmGroup* InsertGroupAt(int index, const DAlarmGroup& source);
  // The group at the index takes the source's values; a new name is carried
  // first to the alarms and alarm banners of the current project that named
  // the old one exactly. Null past the end.
  DAlarmGroup* ReplaceGroupAt(int index, const DAlarmGroup& source);
  // Adds "DEFAULT" to an empty list on a terminal with alarm groups.
  void EnsureDefaultGroup();
  // Deletes the group "DEFAULT"; its former index, -1 when there was none.
  int RemoveDefaultGroup();

 private:
  static bool TerminalHasGroups();
};

// Carries a group rename to the alarms and alarm banners of the current
// project: every alarm whose GroupName is exactly `oldName`, and, when the
// terminal has alarm banners, every banner in every graphic block (group
// members included) whose GroupName is exactly `oldName`.
void RenameAlarmGroupInProject(const std::string& oldName, const std::string& newName);
