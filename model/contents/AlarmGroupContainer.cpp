/*
 * Keeps the project's alarm groups in order and ties other objects to them by name, so a rename in
 * ReplaceGroupAt first goes through RenameAlarmGroupInProject. The current terminal decides
 * whether a default group belongs in the list and how many groups may stay: the constructor seeds
 * the list, and RemoveUnsupported trims or seeds it on a terminal change. A received group leaves
 * its name in the transfer frame for the alarms behind it. Lookups ignore case, while a rename
 * matches the old name exactly.
 */
#include "model/contents/AlarmGroupContainer.h"

#include <memory>
#include <vector>

#include "print/PrintContext.h"
#include "comm/TransferFrame.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/NumberedList.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/PrintOptions.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Renames the GroupName of every object in the list that named the old
// group exactly.
void RenameIn(const std::vector<DBase*>& objects, int typeId, const std::string& oldName,
              const std::string& newName) {
  for (DBase* object : objects) {
    // A typeId of 0 would let every object through; the two calls below pass 6 for the alarms and
    // 23 for the objects in graphic blocks.
    if (typeId != 0 && object->GetTypeId() != typeId) continue;
    Property* name = contents::FindPropertyByKey(*object, "GroupName");
    if (name && name->ToString() == oldName) name->FromString(newName);
  }
}

}  // namespace

void RenameAlarmGroupInProject(const std::string& oldName, const std::string& newName) {
  if (DAlarmContainer* alarms = GetCurrentAlarmContainer()) {
    std::vector<DBase*> list;
    alarms->AppendChildrenTo(list);
    RenameIn(list, 6, oldName, newName);
  }
  // The alarms are already renamed at this point, so a terminal without a codec for type 23 only
  // skips the walk through the blocks.
  TerminalModel* terminal = GetCurrentTerminal();
  DBlockContainer* blocks = GetCurrentBlockContainer();
  if (!terminal || !terminal->GetCodecForType(23) || !blocks) return;
  std::vector<DBase*> graphicBlocks;
  blocks->AppendChildrenTo(graphicBlocks);
  for (DBase* block : graphicBlocks) {
    auto* container = dynamic_cast<DContainer*>(block);
    if (block->GetTypeId() != 3 || !container) continue;
    // A graphic block lists the members of its groups in place of the groups.
    std::vector<DBase*> objects;
    container->AppendChildrenTo(objects);
    RenameIn(objects, 23, oldName, newName);
  }
}

JV_IMPLEMENT_DATA_CLASS(DAlarmGroupContainer)

DAlarmGroupContainer::DAlarmGroupContainer() { EnsureDefaultGroup(); }

// The terminal is asked afresh on each call, so the answer follows a terminal change; having no
// terminal counts as having no groups.
bool DAlarmGroupContainer::TerminalHasGroups() {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal && terminal->GetDAlarmGroupCodec() != nullptr;
}

DAlarmGroup* DAlarmGroupContainer::FindByName(const std::string& name) const {
  DContainer::Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* group = dynamic_cast<DAlarmGroup*>(child);
    if (group && crt::EqualsNoCase(group->GroupName().Get(), name)) return group;
  }
  return nullptr;
}

DAlarmGroup* DAlarmGroupContainer::AddGroup(const DAlarmGroup& source) {
  return InsertGroupAt(GetChildCount(), source);
}

DAlarmGroup* DAlarmGroupContainer::InsertGroupAt(int index, const DAlarmGroup& source) {
  // The test ignores case: with "Pump" in the list, a source named "PUMP" gives null and the list
  // stays as it was. AddGroup passes through here too.
  if (FindByName(source.GroupName().Get())) return nullptr;
  return contents::InsertCopyAt<DAlarmGroup>(*this, index, source);
}

DAlarmGroup* DAlarmGroupContainer::ReplaceGroupAt(int index, const DAlarmGroup& source) {
  auto* group = dynamic_cast<DAlarmGroup*>(FindChildByIndex(index));
  if (!group) return nullptr;
  // This comparison is case-sensitive, so a change from "Pump" to "PUMP" is carried to the project
  // as well. It must come before Assign, which overwrites the old name that the rename searches
  // for.
  if (source.GroupName().Get() != group->GroupName().Get())
    RenameAlarmGroupInProject(group->GroupName().Get(), source.GroupName().Get());
  group->Assign(source);
  return group;
}

void DAlarmGroupContainer::EnsureDefaultGroup() {
  // A list with any group in it is left alone, whatever the names, so repeated calls add nothing.
  if (!TerminalHasGroups() || !IsEmpty()) return;
  auto group = std::make_unique<DAlarmGroup>();
  group->GroupName().Set(DAlarmGroup::kDefaultName);
  // The pointer keeps ownership until the list has accepted the group; a refused group is freed on
  // return.
  if (!AddTail(group.get())) return;
  group.release()->ApplyDefaultColors();
}

int DAlarmGroupContainer::RemoveDefaultGroup() {
  DAlarmGroup* group = FindByName(DAlarmGroup::kDefaultName);
  if (!group) return -1;
  DContainer::Position pos;
  // IndexOf also fills in the position that DeleteAt needs, and the index has to be taken while
  // the group is still in the list.
  int index = IndexOf(group, &pos);
  DeleteAt(pos);
  return index;
}

bool DAlarmGroupContainer::RemoveUnsupported(bool remove) {
  bool answer = DContainer::RemoveUnsupported(remove);
  auto* rules = contents::CurrentRules<DAlarmGroupCodecRules>(7);
  // With a maximum of 8 and 10 groups, the last two are deleted one by one from the end. The
  // second loop condition ends the loop on an empty list should the maximum be negative.
  if (remove && TerminalHasGroups() && rules) {
    // The first groups stay; those behind the terminal's maximum go.
    while (GetChildCount() > rules->GetMaxGroupCount() && GetChildCount() > 0) {
      DContainer::Position last;
      GetLastChild(last);
      DeleteAt(last);
    }
  }
  TerminalModel* previous = GetConversionTerminal();
  // Applies when the project comes from a terminal without alarm groups to one that has them.
  // Without `remove` the missing default group is only reported through the result.
  if (IsEmpty() && previous && !previous->GetDAlarmGroupCodec() && TerminalHasGroups()) {
    if (remove) {
      auto group = std::make_unique<DAlarmGroup>();
      group->GroupName().Set(DAlarmGroup::kDefaultName);
      if (AddHead(group.get())) group.release();
    }
    answer = true;
  }
  return answer;
}

bool DAlarmGroupContainer::SendRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::AlarmGroup);
  return DContainer::SendRecord(frame);
}

bool DAlarmGroupContainer::ReceiveRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::AlarmGroup);
  // Reading into a local group keeps a failed record out of the list.
  DAlarmGroup received;
  bool read = received.ReceiveRecord(frame);
  // A group whose name is already there keeps its present values; its name still becomes the
  // current one for the following alarms.
  if (read && !FindByName(received.GroupName().Get())) AddGroup(received);
  frame.SetReceivedItemText(received.GroupName().Get());
  // The alarms that follow belong to this group.
  if (read) frame.SetCurrentAlarmGroupName(received.GroupName().Get());
  return read;
}

bool DAlarmGroupContainer::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printAlarms != 0; }

bool DAlarmGroupContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // An empty list prints not even its title and counts as success.
  if (IsEmpty()) return true;
  bool compact = ctx.IsCompact();
  contents::PrintColumns columns(ctx, compact ? std::initializer_list<int32_t>{25, 20, 20, 20}
                                              : std::initializer_list<int32_t>{9, 26, 13, 2, 2, 1, 2});
  contents::PrintListTitle(ctx, 15290);
  if (compact) {
    if (!ctx.PrintLine(LoadOemString(15291), 2)) return false;
    ctx.PrintThinSeparator(true);
  }
  return DContainer::PrintBody(ctx, extent, options);
}
