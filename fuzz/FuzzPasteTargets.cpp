// The private clipboard record pasted where the program pastes it: into a
// graphic block through the graphic editor, into a text block through the
// text editor, into the project through the block list, into the time
// channels and into the alarm groups through their views. The record is
// outside input (another program may have put it there); what the paste
// leaves is the user's project, which must save, open and save again to the
// same bytes.
//
// The project is of the terminal the record's header names (so that a
// record of the program's own goes in without conversion), or of the first
// terminal type when the header names none the program has; and then of the
// next terminal type, which converts the record as one made for another
// terminal.

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editors/BlockClipboard.h"
#include "editors/TextEditingEngine.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzViews.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/AlarmGroup.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/GeneratedProject.h"
#include "terminal/models/TerminalModel.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewBlockList.h"
#include "views/CViewTimeCh.h"

namespace fuzz {

namespace {

// The block every paste into a block goes to (a user block on every
// terminal).
constexpr uint32_t kBlockNumber = 30;




void PasteIntoGraphicBlock(FuzzDocument& d) {
  auto* block = dynamic_cast<DGraphicBlock*>(d.Access()->GetBlockContainer()->GetOrCreateBlock(kBlockNumber, true));
  if (block) GraphicEditor(*d.Project(), *block)->Paste();
}

void PasteIntoTextBlock(FuzzDocument& d) {
  auto* block = dynamic_cast<DTextBlock*>(d.Access()->GetBlockContainer()->GetOrCreateBlock(kBlockNumber, false));
  if (!block) return;
  BlankTextView view;
  TextEditingEngine engine;
  engine.SetProject(d.Project());
  engine.SetView(&view);
  engine.SetBlock(block);
  engine.SetVisibleSize(20, 60);
  engine.Paste();
}

void PasteIntoBlockList(FuzzDocument& d) { PasteBlocksIntoProject(*d.Doc(), nullptr); }

void PasteIntoTimeChannels(FuzzDocument& d) {
  CViewTimeCh view(*d.Doc());
  view.OnInitialUpdate();
  view.Paste();
}

void PasteIntoAlarmGroups(FuzzDocument& d) {
  CViewAlarmGroup view(*d.Doc());
  view.OnInitialUpdate();
  view.PasteGroups();
}

// What the program itself copies, from a project filled from generated
// values: a block, the block list's collection, the time channels, the
// alarm groups.
DBase* FilledBlock(ProjectAccess& access) { return access.GetBlockContainer()->FindBlock(2); }
DBase* GraphicBlock(ProjectAccess& access) {
  return dynamic_cast<DGraphicBlock*>(FilledBlock(access));
}
DBase* TextBlock(ProjectAccess& access) { return dynamic_cast<DTextBlock*>(FilledBlock(access)); }
// The block list copies the user's blocks, never a system block.
DBase* Blocks(ProjectAccess& access) {
  // Kept for the record's writing, never destroyed (as the world is not).
  static auto* copy = new DBlockContainer;
  copy->DeleteAll();
  access.GetBlockContainer()->ForEachChild([](DBase& child) {
    auto* block = dynamic_cast<DBlock*>(&child);
    if (!block || block->IsSystemBlock()) return;
    auto* made = dynamic_cast<DBlock*>(block->CreateSameType());
    if (!made) return;
    made->CopyFrom(*block);
    made->SetNumber(block->GetNumber());
    copy->AddTail(made);
  });
  return copy;
}
DBase* TimeChannels(ProjectAccess& access) { return access.GetTimeChContainer(); }
DBase* AlarmGroups(ProjectAccess& access) {
  DAlarmGroupContainer* groups = access.GetAlarmGroupContainer();
  if (!groups) return nullptr;
  for (uint32_t n = 1; n <= 3; ++n) {
    DAlarmGroup group;
    testsupport::GenerateValues(group, 17 * n);
    group.GroupName().Set("GROUP" + std::to_string(n));
    groups->AddGroup(group);
  }
  return groups;
}

// Whether the program offers the road on the terminal: a graphic block
// editor on a graphic screen, a text block editor where the terminal has
// text blocks, a list view where it has the list's codec.
bool Always(TerminalModel&) { return true; }
bool HasGraphicBlocks(TerminalModel& t) { return t.GetScreenInfo() && t.GetScreenInfo()->IsGraphic(); }
bool HasTextBlocks(TerminalModel& t) { return t.GetDTextBlockCodec() != nullptr; }
bool HasTimeChannels(TerminalModel& t) { return t.GetDTimeChannelCodec() != nullptr; }
bool HasAlarmGroups(TerminalModel& t) { return t.GetDAlarmGroupCodec() != nullptr; }

struct PasteRoad {
  const char* name;
  void (*paste)(FuzzDocument& d);
  DBase* (*copied)(ProjectAccess& access);
  bool (*offered)(TerminalModel& terminal);
};

constexpr PasteRoad kRoads[] = {
    {"graphic", &PasteIntoGraphicBlock, &GraphicBlock, &HasGraphicBlocks},
    {"text", &PasteIntoTextBlock, &TextBlock, &HasTextBlocks},
    {"blocks", &PasteIntoBlockList, &Blocks, &Always},
    {"time_channels", &PasteIntoTimeChannels, &TimeChannels, &HasTimeChannels},
    {"alarm_groups", &PasteIntoAlarmGroups, &AlarmGroups, &HasAlarmGroups},
};

void PutOnClipboard(const std::string& record) {
  auto* data = new QMimeData;
  data->setData(kPrivateClipboardMime, QByteArray(record.data(), static_cast<qsizetype>(record.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

int RecordTerminalType(const std::string& record) {
  const int type = record.size() >= 4 ? static_cast<uint8_t>(record[2]) | (static_cast<uint8_t>(record[3]) << 8) : 0;
  for (int known : TerminalTypes())
    if (known == type) return type;
  return TerminalTypes().front();
}

void PasteInto(int type, const PasteRoad& road, const std::string& record) {
  FuzzDocument d(type);
  if (!d.Project() || !d.Access() || !d.Project()->GetTerminal() || !road.offered(*d.Project()->GetTerminal())) return;
  CurrentProjectScope current(d.Project());
  PutOnClipboard(record);
  road.paste(d);
  QGuiApplication::clipboard()->clear();
  ExpectProjectRoundTrips(*d.Project());
}

// The next terminal type of the program's list after this one.
int OtherType(int type) {
  const std::vector<int>& types = TerminalTypes();
  const auto at = std::find(types.begin(), types.end(), type);
  return at == types.end() || at + 1 == types.end() ? types.front() : *(at + 1);
}

// Into a project of the terminal the record names, and into one of the
// next terminal type, where the record is converted as one made for
// another terminal (the foreign conversion).
void Paste(const PasteRoad& road, const std::string& record) {
  const int own = RecordTerminalType(record);
  PasteInto(own, road, record);
  PasteInto(OtherType(own), road, record);
}

Seeds PasteSeeds(const PasteRoad& road) {
  Seeds seeds;
  for (int type : SeedTypes()) {
    std::unique_ptr<DProject> project = NewProject(type);
    if (!project || testsupport::FillProject(*project, static_cast<uint32_t>(type)) < 0) continue;
    CurrentProjectScope current(project.get());
    if (!road.offered(*project->GetTerminal())) continue;
    DBase* object = road.copied(*ProjectAccess::Find(project.get()));
    if (!object) continue;
    const std::vector<uint8_t> record = WriteClipboardRecord(*object);
    seeds.push_back({std::string(road.name) + "-" + std::to_string(type), std::string(record.begin(), record.end())});
  }
  return seeds;
}

}  // namespace

std::vector<Target> PasteTargets() {
  std::vector<Target> targets;
  for (const PasteRoad& road : kRoads)
    targets.push_back({std::string("paste_") + road.name, [&road](const std::string& input) { Paste(road, input); },
                       [&road] { return PasteSeeds(road); }});
  return targets;
}

}  // namespace fuzz
