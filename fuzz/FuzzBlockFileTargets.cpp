// Block templates (".jvt") and object libraries (".jvl") from outside: a
// template read as the block creation dialog reads it and stored as its OK
// stores a block made from a template; a library read as Object > Library
// reads it and its objects inserted into a graphic block. The project that
// took them must save, open and save again to the same bytes, and the block
// (or group) written back to a file, read and written again, gives the same
// file.
//
// The project is of the terminal the file names, when the program has it,
// else of the first graphic terminal type (a template of another terminal
// is converted on reading).


#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzViews.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/GeneratedProject.h"
#include "terminal/models/TerminalModel.h"
#include "ui/BlockFileDialogs.h"

namespace fuzz {

namespace {

// The number a block from a template takes in the project.
constexpr uint32_t kNumber = 30;

bool IsGraphic(DProject& project) {
  const TerminalScreenInfo* screen = project.GetTerminal() ? project.GetTerminal()->GetScreenInfo() : nullptr;
  return screen && screen->IsGraphic();
}

// Each terminal type's key and whether its screen is graphic, from the
// terminal models (once: a file's terminal is looked up by them at every
// input).
struct TerminalFacts {
  int type;
  std::string key;
  bool graphic;
};
const std::vector<TerminalFacts>& Terminals() {
  static const std::vector<TerminalFacts> facts = [] {
    std::vector<TerminalFacts> out;
    for (int type : TerminalTypes()) {
      std::unique_ptr<TerminalModel> model = GetProjectHardwareSource().createTerminal(type);
      if (!model) continue;
      const TerminalScreenInfo* screen = model->GetScreenInfo();
      out.push_back({type, model->GetTypeKey(), screen && screen->IsGraphic()});
    }
    return out;
  }();
  return facts;
}

// The terminal type of a file's "Terminal=" line, when the program has it,
// else the first graphic (or text) terminal type.
int FileTerminalType(const std::string& text, bool graphic) {
  const size_t at = text.find("\nTerminal=");
  if (at != std::string::npos) {
    const size_t from = at + 10;
    const size_t end = text.find_first_of("\r\n", from);
    const std::string key = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    for (const TerminalFacts& t : Terminals())
      if (t.key == key) return t.type;
  }
  for (const TerminalFacts& t : Terminals())
    if (t.graphic == graphic) return t.type;
  return TerminalTypes().front();
}

DBlockContainer* BlocksOf(DProject& project) {
  ProjectAccess* access = ProjectAccess::Find(&project);
  return access ? access->GetBlockContainer() : nullptr;
}

// A template's block as the block creation dialog stores it: the whole
// block, its objects and colours with it, under the new number.
DBlock* StoreTemplateBlock(DProject& project, const DBlock& read) {
  DBlockContainer* blocks = BlocksOf(project);
  auto* block = blocks ? dynamic_cast<DBlock*>(blocks->CreateBlockFrom(kNumber, read.IsGraphicBlock(), read)) : nullptr;
  if (!block) return nullptr;
  block->CopyFrom(read);
  block->SetNumber(kNumber);
  block->RecomputeSize();
  blocks->RecomputeSize();
  return block;
}

std::unique_ptr<DBlock> ReadTemplate(const std::string& path) {
  DBase* holder = nullptr;
  CTemplateFileDialog dlg(&holder, nullptr);
  return dlg.ReadFile(path) ? dlg.TakeReadBlock() : nullptr;
}

std::string WriteTemplate(DBlock& block, const char* name) {
  DBase* holder = &block;
  CTemplateFileDialog dlg(&holder, nullptr);
  const std::string path = ScratchFolder() + "/" + name;
  return dlg.WriteFile(path) ? ReadWholeFile(path) : std::string();
}

void RunTemplate(const std::string& input) {
  const std::string path = WriteScratchFile("input.jvt", input);
  std::unique_ptr<DProject> project = NewProject(FileTerminalType(input, true));
  if (!project) return;
  CurrentProjectScope current(project.get());
  std::unique_ptr<DBlock> read = ReadTemplate(path);
  if (!read) return;
  DBlock* stored = StoreTemplateBlock(*project, *read);
  if (!stored) return;
  ExpectProjectRoundTrips(*project);
  // The block as a template again: written, read into a project of the same
  // terminal and written, the same file.
  const std::string first = WriteTemplate(*stored, "first.jvt");
  if (first.empty()) Finding("the block read from a template cannot be written as one");
  std::unique_ptr<DProject> other = NewProject(project->GetTerminal()->GetTypeNumber());
  CurrentProjectScope again(other.get());
  std::unique_ptr<DBlock> back = ReadTemplate(ScratchFolder() + "/first.jvt");
  if (!back) Finding("a template this program wrote does not read again");
  DBlock* storedAgain = StoreTemplateBlock(*other, *back);
  if (!storedAgain) Finding("a template this program wrote makes no block");
  ExpectSameBytes(first, WriteTemplate(*storedAgain, "again.jvt"), "template");
}


std::unique_ptr<DBlock> ReadLibrary(const std::string& path) {
  DGrGroup empty;
  CLibraryFileDialog dlg(empty, nullptr);
  dlg.InitDialog();
  return dlg.ReadFile(path) ? dlg.TakeReadBlock() : nullptr;
}

std::string WriteLibrary(DGrGroup& group, const char* name) {
  CLibraryFileDialog dlg(group, nullptr);
  dlg.InitDialog();
  const std::string path = ScratchFolder() + "/" + name;
  return dlg.WriteFile(path) ? ReadWholeFile(path) : std::string();
}

DGrGroup* FirstGroup(DBase* block) {
  auto* container = dynamic_cast<DContainer*>(block);
  DContainer::Position pos;
  return container ? dynamic_cast<DGrGroup*>(container->GetFirstChild(pos)) : nullptr;
}

void RunLibrary(const std::string& input) {
  const std::string path = WriteScratchFile("input.jvl", input);
  std::unique_ptr<DProject> project = NewProject(FileTerminalType(input, true));
  if (!project || !IsGraphic(*project)) return;
  CurrentProjectScope current(project.get());
  std::unique_ptr<DBlock> read = ReadLibrary(path);
  auto* objects = dynamic_cast<DGraphicBlock*>(read.get());
  DBlockContainer* blocks = BlocksOf(*project);
  auto* block = blocks ? dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(kNumber, true)) : nullptr;
  if (!objects || !block) return;
  GraphicEditor(*project, *block)->InsertBlockObjects(*objects);
  ExpectProjectRoundTrips(*project);
  // The group again as a library: written, read and written, the same file.
  DGrGroup* group = FirstGroup(read.get());
  if (!group) return;
  const std::string first = WriteLibrary(*group, "first.jvl");
  if (first.empty()) return;
  std::unique_ptr<DBlock> back = ReadLibrary(ScratchFolder() + "/first.jvl");
  DGrGroup* groupAgain = FirstGroup(back.get());
  if (!groupAgain) Finding("a library this program wrote does not read again");
  ExpectSameBytes(first, WriteLibrary(*groupAgain, "again.jvl"), "library");
}

// The filled block of a project of each seed terminal type as a template;
// its objects grouped as a library.
Seeds TemplateSeeds() {
  Seeds seeds;
  for (int type : SeedTypes()) {
    std::unique_ptr<DProject> project = NewProject(type);
    if (!project || testsupport::FillProject(*project, static_cast<uint32_t>(type)) < 0) continue;
    CurrentProjectScope current(project.get());
    auto* block = dynamic_cast<DBlock*>(BlocksOf(*project)->FindBlock(2));
    if (!block) continue;
    const std::string bytes = WriteTemplate(*block, "seed.jvt");
    if (!bytes.empty()) seeds.push_back({"template-" + std::to_string(type), bytes});
  }
  return seeds;
}

Seeds LibrarySeeds() {
  Seeds seeds;
  for (int type : SeedTypes()) {
    std::unique_ptr<DProject> project = NewProject(type);
    if (!project || !IsGraphic(*project) || testsupport::FillProject(*project, static_cast<uint32_t>(type)) < 0)
      continue;
    CurrentProjectScope current(project.get());
    auto* block = dynamic_cast<DGraphicBlock*>(BlocksOf(*project)->FindBlock(2));
    if (!block) continue;
    DGrGroup group(0, 0, 60, 40);
    block->ForEachChild([&](DBase& child) {
      if (auto* object = dynamic_cast<DGrObject*>(&child); object && !dynamic_cast<DGrGroup*>(object))
        if (auto* copy = dynamic_cast<DGrObject*>(object->CreateSameType())) {
          copy->CopyFrom(*object);
          group.AddMember(copy);
        }
    });
    const std::string bytes = WriteLibrary(group, "seed.jvl");
    if (!bytes.empty()) seeds.push_back({"library-" + std::to_string(type), bytes});
  }
  return seeds;
}

}  // namespace

std::vector<Target> BlockFileTargets() {
  return {
      {"block_template", &RunTemplate, &TemplateSeeds},
      {"object_library", &RunLibrary, &LibrarySeeds},
  };
}

}  // namespace fuzz
