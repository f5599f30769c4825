/*
 * Supplies the operations on blocks and graphic objects that the project contents and the core
 * need but can only ask for through DBase. Each function casts down to the class it works on; an
 * object of another class is left alone and the answer is then 0, false, null or empty.
 * InstallContentsHooks hands these functions out, and it also fills the project and clock seams of
 * BlockServices.
 */
#include "model/blocks/ContentsHooks.h"

#include <vector>

#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/SharedProperties.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/SymbolNames.h"
#include "model/core/DefaultColorTable.h"
#include "terminal/setup/SetupProject.h"

namespace {

void CopyBlock(DBase& target, const DBase& source) {
  auto* t = dynamic_cast<DBlock*>(&target);
  auto* s = dynamic_cast<const DBlock*>(&source);
  // Both sides have to be blocks; otherwise the target stays as it was.
  if (t && s) t->CopyBlock(*s);
}

void CopyBlockProperties(DBase& target, const DBase& source) {
  auto* t = dynamic_cast<DBlock*>(&target);
  auto* s = dynamic_cast<const DBlock*>(&source);
  if (t && s) t->AssignBlockProperties(*s);
}

DBlock* AsBlock(DBase& block) { return dynamic_cast<DBlock*>(&block); }

// Moves one block-number property from `from` to `to`, marking its object.
bool Retarget(UIntProperty& number, DBase& object, uint32_t from, uint32_t to) {
  // Comparing first means that an object naming some other block is neither changed nor marked as
  // modified.
  if (number.Get() != from) return false;
  number.Set(to);
  object.SetModified(true);
  return true;
}

// Answers how many references were moved. When block 5 becomes 9, a block that preloads 5 and has
// two jump objects to 5 answers 3. The preload number and the keys are handled for every kind of
// block, the jump objects according to the kind.
int RetargetBlockReferences(DBase& target, uint32_t from, uint32_t to) {
  auto* block = dynamic_cast<DBlock*>(&target);
  if (!block) return 0;
  int moved = 0;
  // The preloaded block, whether or not preloading is on now: turning it on
  // later must not name a missing block.
  if (Retarget(block->PreloadBlockNo(), *block, from, to)) ++moved;
  if (DKeyContainer* keys = block->GetKeys())
    keys->ForEachChild([&](const DBase& key) {
      // The callback sees the key as const, so the cast is needed to let RetargetBlockJump change
      // it. The key decides itself whether it jumps to the block.
      if (auto* k = dynamic_cast<DKey*>(const_cast<DBase*>(&key)); k && k->RetargetBlockJump(from, to)) ++moved;
    });
  if (auto* graphic = dynamic_cast<DGraphicBlock*>(block)) {
    for (DGrObject* object : graphic->GetExpandedObjects()) {
      if (auto* jump = dynamic_cast<DGrJump*>(object)) {
        if (Retarget(jump->m_BlockNo, *jump, from, to)) ++moved;
      } else if (auto* key = dynamic_cast<DGrTouchKey*>(object)) {
        // The type is tested before Retarget runs, because Retarget already changes the number. A
        // touch key of another type keeps its number even when it equals the old one.
        if (key->m_Type.GetValue() == touchkey::kBlockJump && Retarget(key->m_BlockNo, *key, from, to)) ++moved;
      }
    }
  } else {
    // Blocks that are not graphic hold their jumps as DTxJump children.
    block->ForEachChild([&](const DBase& child) {
      if (auto* jump = dynamic_cast<DTxJump*>(const_cast<DBase*>(&child)))
        if (Retarget(jump->m_BlockNo, *jump, from, to)) ++moved;
    });
  }
  return moved;
}

}  // namespace

void VisitSymbolReferences(DBase& project, const std::function<void(StringProperty&)>& visit) {
  // The project class derives from its data-object base and its access.
  auto* access = dynamic_cast<ProjectAccess*>(&project);
  DBlockContainer* blocks = access ? access->GetBlockContainer() : nullptr;
  if (!blocks) return;
  blocks->ForEachChild([&](DBase& child) {
    // Children that are not graphic blocks are passed over, and the walk goes on with the next
    // one.
    auto* block = dynamic_cast<DGraphicBlock*>(&child);
    if (!block) return;
    for (DGrObject* object : block->GetExpandedObjects()) {
      object->VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
        // The visitor receives the property itself, not a copy of its text, so it can change the
        // name in place.
        if (p.IsKind(kTagSymbol))
          if (auto* name = dynamic_cast<StringProperty*>(&p)) visit(*name);
        // The walk does not stop at a match, since one object may have several symbol properties.
        return DBase::Visit::Next;
      });
    }
  });
}

std::vector<std::string> SymbolNamesOf(DBase& block) {
  std::vector<std::string> names;
  auto* graphic = dynamic_cast<DGraphicBlock*>(&block);
  if (!graphic) return names;
  for (DGrObject* object : graphic->GetExpandedObjects()) {
    object->VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
      // Names are collected in the order of the objects, with repeated and empty ones kept; a
      // caller that needs a set has to reduce them.
      if (p.IsKind(kTagSymbol))
        if (auto* name = dynamic_cast<StringProperty*>(&p)) names.push_back(name->Get());
      return DBase::Visit::Next;
    });
  }
  return names;
}

bool FitObjectToScreen(DBase& object, int width, int height) {
  auto* target = dynamic_cast<DGrObject*>(&object);
  if (!target) return false;
  DRect rect = target->GetRect();
  DRect area = rect;
  // Only the copy is normalized, for the comparison. SetRect gets the rectangle with its corners
  // as they were, so that an object drawn from right to left keeps its direction on the way in.
  area.Normalize();
  // The right and bottom edges count as inside: on a width of 320 an edge at 319 fits and one at
  // 320 does not.
  if (area.Left() >= 0 && area.Top() >= 0 && area.Right() < width && area.Bottom() < height) return false;
  target->SetRect(rect);
  return true;
}

void TakeProjectDefaultColors(DBase& object) {
  auto* fresh = dynamic_cast<DGrObject*>(&object);
  if (!fresh) return;
  // One property serves both colours. Each is taken only when the copy succeeded, because a failed
  // copy leaves the value unchanged and the background colour would otherwise become the
  // foreground.
  ColorProperty color;
  if (CopyProjectAttribute("DefaultObjectBgColor", color)) fresh->TakeDefaultBackgroundColor(color);
  if (CopyProjectAttribute("DefaultObjectFgColor", color)) fresh->TakeDefaultForegroundColor(color);
}

DBase* GetCurrentProjectDataObject() { return GetCurrentProjectData(); }

namespace {

// The current project's clock setup, through its project access.
bool ProjectClockFormats(std::string& dateFormat, std::string& timeFormat) {
  // Without a current project there is no access to ask, and the answer is false.
  ProjectAccess* access = GetCurrentProjectAccess();
  return access && access->GetClockFormats(dateFormat, timeFormat);
}

}  // namespace

void InstallContentsHooks() {
  BlockContainerHooks hooks;
  hooks.copyBlock = &CopyBlock;
  hooks.copyBlockProperties = &CopyBlockProperties;
  hooks.asBlock = &AsBlock;
  // The size of a text object holding a single blank, worked out on a temporary one that ends with
  // the call.
  hooks.blankTextSize = [] {
    DTxStaticChar blank(' ');
    return blank.RecomputeSize();
  };
  hooks.fitToScreen = &FitObjectToScreen;
  hooks.retargetBlockReferences = &RetargetBlockReferences;
  InstallBlockContainerHooks(hooks);
  SetSymbolReferenceVisitor(&VisitSymbolReferences);
  // CopyProjectAttribute and CurrentBlockName's neighbours in BlockServices reach the project
  // through this accessor; without it, default attributes are not found.
  SetProjectObjectAccessor(&GetCurrentProjectDataObject);
  // ClockTextLength answers 0 until this source is installed.
  SetSetupClockFormats(&ProjectClockFormats);
  DefaultColorTable::SetGraphicObjectPreparation(&TakeProjectDefaultColors);
  // What the terminal options take from a fresh graphic object when the
  // project moves to a colour terminal.
  SetDefaultColorQueries(
      [](const DBase& o, Property& r) {
        // The background query comes first and the foreground query second. Both have the same
        // signature, so exchanging them would still compile.
        auto* g = dynamic_cast<const DGrObject*>(&o);
        return g && g->GetBackgroundColor(r);
      },
      [](const DBase& o, Property& r) {
        auto* g = dynamic_cast<const DGrObject*>(&o);
        return g && g->GetForegroundColor(r);
      });
}
