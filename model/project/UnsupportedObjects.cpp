#include "model/project/UnsupportedObjects.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "model/blocks/DBlock.h"
#include "model/contents/AlarmGroup.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"

namespace {

// Each object of the copy with the original it was copied from.
using CopyMap = std::unordered_map<const DBase*, const DBase*>;

void MapCopies(const DBase& original, const DBase& copy, CopyMap& map) {
  map[&copy] = &original;
  auto* from = dynamic_cast<const DContainer*>(&original);
  auto* to = dynamic_cast<const DContainer*>(&copy);
  if (!from || !to || from->GetChildCount() != to->GetChildCount()) return;
  for (int i = 0; i < from->GetChildCount(); ++i) MapCopies(*from->FindChildByIndex(i), *to->FindChildByIndex(i), map);
}

// The originals whose copies are still there after the removal. A copy is
// known by its address and its type: an object the removal makes (a key box
// turned into a touch key) is of another type than the one it replaces.
void MarkKept(const DBase& copy, const CopyMap& map, std::unordered_set<const DBase*>& kept) {
  if (auto it = map.find(&copy); it != map.end() && it->second->GetTypeId() == copy.GetTypeId())
    kept.insert(it->second);
  if (auto* container = dynamic_cast<const DContainer*>(&copy))
    for (int i = 0; i < container->GetChildCount(); ++i) MarkKept(*container->FindChildByIndex(i), map, kept);
}

// An object as the terminal-change warning lists it: what it is and, for an
// object known by its name, the name in quotes ("Alarm Group "DEFAULT"").
std::string Describe(const DBase& object) {
  if (auto* group = dynamic_cast<const DAlarmGroup*>(&object)) {
    std::string type;
    TypeTableGetDisplayName(group->GetTypeId(), type);
    return type + " \"" + group->GroupName().Get() + "\"";
  }
  std::string text = object.GetDisplayName();
  if (auto* block = dynamic_cast<const DBlock*>(&object)) {
    const std::string name = const_cast<DBlock*>(block)->Name().Get();
    if (!name.empty()) text += " \"" + name + "\"";
  }
  return text;
}

void ListGone(const DBase& original, const std::unordered_set<const DBase*>& kept, std::vector<std::string>& going) {
  if (!kept.count(&original)) {
    going.push_back(Describe(original));
    return;
  }
  if (auto* container = dynamic_cast<const DContainer*>(&original))
    for (int i = 0; i < container->GetChildCount(); ++i) ListGone(*container->FindChildByIndex(i), kept, going);
}

}  // namespace

bool ListUnsupportedObjects(const DProject& project, int terminalType, const DriverIdentity& driver,
                            std::vector<std::string>& going) {
  going.clear();
  auto copy = std::make_unique<DProject>(terminalType, driver);
  if (!copy->IsValidObject()) return false;
  CurrentProjectScope current(copy.get());
  copy->CreateMembers();
  // The copy takes the project's hardware with its members; then the chosen.
  copy->CopyMembers(project);
  if (!copy->SetHardware(terminalType, driver)) return false;
  const bool any = copy->RemoveUnsupported(false);
  if (!any) return false;
  CopyMap map;
  for (int m = 0; m < DProject::kMemberCount; ++m) {
    const auto member = static_cast<DProject::Member>(m);
    if (project.GetMember(member) && copy->GetMember(member))
      MapCopies(*project.GetMember(member), *copy->GetMember(member), map);
  }
  copy->RemoveUnsupported(true);
  std::unordered_set<const DBase*> kept;
  for (int m = 0; m < DProject::kMemberCount; ++m) {
    const auto member = static_cast<DProject::Member>(m);
    if (copy->GetMember(member)) MarkKept(*copy->GetMember(member), map, kept);
  }
  for (int m = 0; m < DProject::kMemberCount; ++m) {
    const auto member = static_cast<DProject::Member>(m);
    // A member itself never goes; what it holds may.
    if (auto* container = dynamic_cast<const DContainer*>(project.GetMember(member)))
      for (int i = 0; i < container->GetChildCount(); ++i) ListGone(*container->FindChildByIndex(i), kept, going);
  }
  return true;
}
