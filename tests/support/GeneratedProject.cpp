#include "tests/support/GeneratedProject.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LED.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/BlockObject.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/EnumProperty.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetup.h"

namespace testsupport {

namespace {

// A number from the seed; geometry as an editor leaves it: on the
// terminal's screen, of a size every class accepts.
uint32_t Number(const std::string& key, uint32_t r) {
  const bool across = key == "x" || key == "xSize";
  const uint32_t room = std::max(8, (across ? CurrentScreenWidth() : CurrentScreenHeight()) / 4);
  if (key == "x" || key == "y") return r % room;
  if (key == "xSize" || key == "ySize") return 8 + r % room;
  return r % 40;
}

constexpr int32_t kTextEnd = 60;

}  // namespace

// Every property the files carry takes a value made from the seed, as its
// dialog would take it: a choice its table names, a small number in its
// range, a short text, an address of the test driver. A value the
// terminal's rules refuse leaves the one before.
void GenerateValues(DBase& object, uint32_t seed) {
  for (int level = 0;; ++level) {
    PropertyWalker walker = object.GetPropertyWalker(level);
    if (!walker) return;
    PropertyWalkerEntry e;
    for (int i = 0;; ++i) {
      e.Init();
      if (!walker(&object, i, e)) break;
      Property* p = e.property;
      if (!p || !e.exportFlag || !e.serialise || !p->GetKey()) continue;
      const std::string key = p->GetKey();
      if (key == "CreateTime" || key == "ModTime" || key == "No" || key == "Name" || key == "ConnectionNumber")
        continue;
      seed = seed * 1103515245u + 12345u;
      const uint32_t r = (seed >> 8) % 1000;
      const std::string before = p->ToString();
      if (auto* choice = dynamic_cast<EnumProperty*>(p)) {
        // The first choice from the seed on that the terminal takes (a frame
        // style of the R700 is no frame of the QOV).
        const EnumChoiceTable* t = choice->GetChoiceTable();
        const int rows = t ? t->GetCount() : 0;
        for (int tried = 0; tried < rows; ++tried) {
          choice->SetValue(t->GetRow((static_cast<int>(r) + tried) % rows).value);
          if (choice->Validate()) break;
        }
      } else if (auto* u = dynamic_cast<UIntProperty*>(p)) {
        u->Set(std::clamp(Number(key, r), u->GetMin(), u->GetMax()));
      } else if (auto* n = dynamic_cast<IntProperty*>(p)) {
        n->Set(std::clamp(static_cast<int32_t>(Number(key, r)), n->GetMin(), n->GetMax()));
      } else if (auto* b = dynamic_cast<BoolProperty*>(p)) {
        b->Set(r % 2 == 0);
      } else if (auto* io = dynamic_cast<IOProperty*>(p)) {
        // A register or a bit, whichever the property takes.
        io->FromString((r % 2 ? "M" : "D") + std::to_string(r % 90));
        if (!io->Validate()) io->FromString((r % 2 ? "D" : "M") + std::to_string(r % 90));
      } else if (auto* text = dynamic_cast<StringProperty*>(p)) {
        text->Set("G" + std::to_string(r));
      }
      if (!p->Validate()) p->FromString(before);
    }
  }
}

// Every class the block takes that the terminal has, each filled from the
// seed and placed as an editor places it.
int FillBlock(DContainer& block, uint32_t& seed) {
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  int placed = 0;
  // The end of a text closes it: it comes last, as in every block.
  std::vector<int32_t> ids;
  for (int i = 0; i < count; ++i)
    if (rows[i].typeId != kTextEnd) ids.push_back(rows[i].typeId);
  ids.push_back(kTextEnd);
  for (const int32_t id : ids) {
    if (!block.AcceptsChildType(id) || !TypeTableHasFactory(id)) continue;
    std::unique_ptr<DBase> object(TypeTableFindFactory(id));
    // Only what the terminal has: the editor offers nothing else.
    if (!object || !object->IsSupported()) continue;
    // A group is made as the editor's Group command makes it: around its
    // members as they are placed (an empty one is dropped on reading).
    if (dynamic_cast<DGrGroup*>(object.get())) {
      auto member = std::make_unique<DGrRectangle>();
      GenerateValues(*member, seed += 7);
      member->SetRect(member->GetRect());
      DRect bounds = member->GetRect();
      bounds.Normalize();
      auto group = std::make_unique<DGrGroup>(bounds.Left(), bounds.Top(), bounds.Width(), bounds.Height());
      group->AddMember(member.release());
      if (!block.AddTail(group.get())) continue;
      group.release();
      ++placed;
      continue;
    }
    GenerateValues(*object, seed += 7);
    // As a dialog's OK leaves it: told of its new values (a text field's
    // length follows its parts).
    if (auto* fresh = dynamic_cast<DBlockObject*>(object.get())) fresh->NotifyUpdate();
    // A dialog's OK takes no object its own test refuses (a prompt window
    // larger than the screen): such a one stays as new.
    if (!object->Validate(nullptr)) object->Reset();
    // A text object goes where the editor puts what is typed: at the end of
    // the block's text, the objects kept in row and column order.
    if (auto* text = dynamic_cast<DTextBlock*>(&block)) {
      auto* typed = dynamic_cast<DTxObject*>(object.get());
      if (!typed) continue;
      object.release();
      DTextBlock::Cell end = text->GetContentEnd();
      if (text->InsertObject(end, std::unique_ptr<DTxObject>(typed))) ++placed;
      continue;
    }
    if (!block.AddTail(object.get())) continue;
    // Placed as an editor places it: the class's own rules fit the
    // rectangle (a VU meter's least width, a width the terminal rounds).
    if (auto* shape = dynamic_cast<DGrObject*>(object.get())) shape->SetRect(shape->GetRect());
    object.release();
    ++placed;
  }
  return placed;
}

// A few entries of every list the terminal has (a codec for its entries),
// each filled from the seed; an alarm in the group every project has.
void FillLists(ProjectAccess& access, uint32_t& seed) {
  auto has = [](const DBase& entry) { return contents::CurrentCodec(entry.GetTypeId()) != nullptr; };
  for (uint32_t n = 1; n <= 3; ++n) {
    if (DKey key; has(key)) GenerateValues(*access.GetKeyContainer()->GetOrCreateKey(n), seed += 11);
    if (DLED led; has(led)) GenerateValues(*access.GetLEDContainer()->GetOrCreateLED(n), seed += 11);
    if (DAlarm alarm; has(alarm)) {
      GenerateValues(alarm, seed += 11);
      alarm.GroupName().Set("DEFAULT");
      access.GetAlarmContainer()->AppendAlarm(alarm);
    }
    if (DTimeChannel channel; has(channel)) {
      GenerateValues(channel, seed += 11);
      access.GetTimeChContainer()->AppendChannel(channel);
    }
  }
}

void FillSetup(DProject& project, uint32_t& seed) {
  auto* setup = dynamic_cast<DSetup*>(project.GetMember(DProject::kSetup));
  if (!setup) return;
  for (int m = 1; m <= DSetup::kMemberCount; ++m)
    if (DBase* part = setup->GetMember(m)) {
      GenerateValues(*part, seed += 13);
      // The entries of a part that is a list (the network connections).
      if (auto* list = dynamic_cast<DContainer*>(part))
        list->ForEachChild([&](DBase& entry) { GenerateValues(entry, seed += 13); });
    }
}

int FillProject(DProject& project, uint32_t seed) {
  CurrentProjectScope current(&project);
  ProjectAccess* access = ProjectAccess::Find(&project);
  TerminalModel* terminal = project.GetTerminal();
  if (!access || !terminal) return -1;
  const TerminalScreenInfo* screen = terminal->GetScreenInfo();
  const bool graphic = screen && screen->IsGraphic();
  auto* block = dynamic_cast<DContainer*>(access->GetBlockContainer()->GetOrCreateBlock(2, graphic));
  if (!block) return -1;
  const int placed = FillBlock(*block, seed);
  FillLists(*access, seed);
  FillSetup(project, seed);
  // Generated values the terminal does not take (a property it lacks, a
  // text block width it has no screen of) go as they go from a project
  // its editing leaves and from either file's opening.
  project.RemoveUnsupportedAfterReading();
  project.RecomputeSize();
  return placed;
}

}  // namespace testsupport
