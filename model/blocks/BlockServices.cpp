/*
 * Keeps the dialog launchers and the function pointers installed at start-up, and builds the
 * shared lookups on top of them. The lookups work with the seams still empty: a missing launcher,
 * project, clock source or terminal gives null, 0, false or an empty text, and a screen extent of
 * 1. Project lookups start from GetCurrentProjectObject and terminal lookups from
 * GetCurrentTerminal, both asked anew on every call, so a change of project or terminal takes
 * effect at once.
 */
#include "model/blocks/BlockServices.h"

#include <map>

#include "model/contents/BlockContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/Property.h"
#include "model/core/TextFileContext.h"

namespace {

// The map is built on the first call, so a launcher can be registered even while other files'
// static objects are still being initialized.
std::map<int, ObjectDialogLauncher>& Launchers() {
  static std::map<int, ObjectDialogLauncher> launchers;
  return launchers;
}

ProjectObjectAccessor g_projectAccessor = nullptr;
SetupClockFormats g_clockFormats = nullptr;
BlockPictureRenderer g_pictureRenderer = nullptr;

}  // namespace

void RegisterObjectDialogLauncher(int typeId, ObjectDialogLauncher launcher) {
  // A null launcher removes the entry instead of being stored, so an id found in the map has a
  // launcher that can be called.
  if (launcher)
    Launchers()[typeId] = launcher;
  else
    Launchers().erase(typeId);
}

ObjectDialogLauncher FindObjectDialogLauncher(int typeId) {
  auto it = Launchers().find(typeId);
  return it == Launchers().end() ? nullptr : it->second;
}

int RunObjectDialog(DBase& object, int flag) {
  ObjectDialogLauncher launcher = FindObjectDialogLauncher(object.GetTypeId());
  if (!launcher) return 0;
  // The size has to be taken before the launcher runs, because the dialog works on the object
  // itself. An object that grows from 40 to 46 passes +6 to its owner, one that shrinks passes a
  // negative change.
  int32_t before = object.GetSize();
  int result = launcher(object, flag);
  if (result != 0 && flag == 0)
    if (DBase* owner = object.GetOwner()) owner->AdjustSize(object.GetSize() - before);
  return result;
}

void SetSetupClockFormats(SetupClockFormats source) { g_clockFormats = source; }

bool GetSetupClockFormats(std::string& dateFormat, std::string& timeFormat) {
  // Cleared first, so that the caller does not keep old formats when no source is installed.
  dateFormat.clear();
  timeFormat.clear();
  return g_clockFormats && g_clockFormats(dateFormat, timeFormat);
}

uint32_t ClockTextLength(bool weekday, bool date, bool time) {
  std::string dateFormat, timeFormat;
  if (!GetSetupClockFormats(dateFormat, timeFormat)) return 0;
  uint32_t length = 0, parts = 0;
  if (weekday) {
    length += 2;
    ++parts;
  }
  if (date) {
    length += static_cast<uint32_t>(dateFormat.size());
    ++parts;
  }
  if (time) {
    length += static_cast<uint32_t>(timeFormat.size());
    ++parts;
  }
  // One blank stands between two parts: the weekday and a date format of 8 characters give 2 + 8 +
  // 1 = 11. No parts must be handled apart, since the unsigned 0 + 0 - 1 would wrap to a huge
  // length.
  return parts > 0 ? length + parts - 1 : 0;
}

void SetProjectObjectAccessor(ProjectObjectAccessor accessor) { g_projectAccessor = accessor; }

DBase* GetCurrentProjectObject() { return g_projectAccessor ? g_projectAccessor() : nullptr; }

bool CopyProjectAttribute(std::string_view key, Property& target) {
  DBase* project = GetCurrentProjectObject();
  Property* found = project ? contents::FindPropertyByKey(*project, key) : nullptr;
  if (found) target.Assign(*found);
  return found != nullptr;
}

std::string CurrentBlockName(uint32_t number) {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  DBase* block = blocks ? blocks->FindBlock(number) : nullptr;
  return block ? contents::GetTextByKey(*block, "Name") : std::string();
}

Property* FindPropertyOfKind(DBase& object, int kind) {
  Property* found = nullptr;
  // Answering false ends the walk at the first match, so a property of a more derived level wins
  // over one of the same kind further down.
  ForEachWalkerEntry(object, [&](PropertyWalkerEntry& e) {
    if (e.property->IsKind(kind)) found = e.property;
    return found == nullptr;
  });
  return found;
}

bool ExportChildSection(TextFileContext& ctx, DBase& child) {
  ctx.WriteEmptyLine();
  ctx.EnterSection();
  bool ok = child.ExportText(ctx);
  // The section is left even when the child's export failed, which keeps the nesting of the
  // context balanced for the caller.
  ctx.LeaveSection();
  return ok;
}

bool ImportChildSection(TextFileContext& ctx, DBase& child) {
  ctx.NextLine();
  ctx.EnterSection();
  bool ok = child.ImportText(ctx);
  ctx.LeaveSection();
  return ok;
}

// On a screen of 320, position 300 with size 50 reaches 350 and becomes 270; placed again, 270 +
// 50 meets the limit exactly and gives 270 once more. Size 400 at position 0 gives -80 and then 0.
int32_t KeepOnScreen(int32_t position, int32_t size, int32_t screen) {
  // The far edge first: an object larger than the screen starts at 0, where
  // placing it again leaves it (from 0 the far edge would move it before
  // the screen, and from there the near edge back to 0, every time).
  if (position + size >= screen) position = screen - size;
  return position < 0 ? 0 : position;
}

DBase* FindProjectOf(const DBase& object) {
  if (DBase* project = GetCurrentProjectObject()) return project;
  // The search begins at the owner, so an object without one finds no project here, whatever its
  // own type is.
  DBase* top = object.GetOwner();
  while (top && top->GetOwner()) top = top->GetOwner();
  return top && top->GetTypeId() == 11 ? top : nullptr;
}

void SetBlockPictureRenderer(BlockPictureRenderer renderer) { g_pictureRenderer = renderer; }

BlockPictureRenderer GetBlockPictureRenderer() { return g_pictureRenderer; }

RecordCodec* CurrentCodecForType(int typeId) {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetCodecForType(typeId) : nullptr;
}

int32_t CurrentScreenWidth() {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  // A width of 0 or less counts as no screen too; the answer is therefore at least 1 and can be
  // used as a divisor.
  return screen && screen->GetWidth() > 0 ? screen->GetWidth() : 1;
}

int32_t CurrentScreenHeight() {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  return screen && screen->GetHeight() > 0 ? screen->GetHeight() : 1;
}

int ColorCountOf(TerminalModel* terminal) {
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  return screen ? screen->GetColorCount() : 0;
}

int CurrentColorCount() { return ColorCountOf(GetCurrentTerminal()); }

bool SetTextChecked(Property& property, std::string_view text) {
  if (!property.IsValidText(text)) return false;
  property.FromString(text);
  return true;
}
