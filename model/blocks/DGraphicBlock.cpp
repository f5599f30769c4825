/*
 * Holds the graphic block's own behaviour over its child list: which children it accepts, how they
 * are searched, validated, compared with a received block, read, adapted to another terminal,
 * grouped and listed. Most work on individual objects uses the expanded view, in which a group is
 * replaced by its members; the searches and the grouping see a group as one child. Reading drops
 * static texts without text and keeps objects on the current terminal's screen, first in
 * ImportText or Serialize and again in FinishReading. The reporting switches for errors and verify
 * differences decide whether a check stops at the first failure or goes on to collect more.
 */
#include "model/blocks/DGraphicBlock.h"

#include <QImage>
#include <cstdio>

#include "print/PrintContext.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/SharedProperties.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/Symbol.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"
#include "platform/StringTable.h"

JV_IMPLEMENT_DATA_CLASS(DGraphicBlock)

namespace {

// The ranges leave gaps on purpose of the test: 38 and 42 are refused, 37, 39, 41 and 43 pass, and
// 95 is the one id accepted beyond 55.
bool IsAcceptedObjectType(int type) {
  return (type >= 23 && type <= 37) || (type >= 39 && type <= 41) || (type >= 43 && type <= 55) || type == 95;
}

}  // namespace

// ------------------------------------------------------------ children

bool DGraphicBlock::AcceptsChildType(int typeId) const {
  // A group needs no codec, so it is accepted whatever the terminal. Any other type must be in the
  // accepted ranges and also have a codec for the current terminal, so the answer can change with
  // the terminal.
  if (typeId == DGrGroup::kTypeId) return true;
  if (!IsAcceptedObjectType(typeId)) return false;
  return CurrentCodecForType(typeId) != nullptr;
}

// Tests the class only; unlike AcceptsChildType it does not depend on the current terminal.
// Symbols pass too, which is why the walks below cast each child before treating it as a graphic
// object.
bool DGraphicBlock::HoldsClassOf(const DBase& child) const {
  return CachedCast<const DGrObject>(&child) != nullptr || CachedCast<const DSymbol>(&child) != nullptr;
}

// A group contributes its collected objects and not itself. Children that are not graphic objects
// are kept in the list, so callers have to cast.
void DGraphicBlock::AppendChildrenTo(std::vector<DBase*>& list) {
  ForEachChild([&](DBase& child) {
    auto* object = CachedCast<DGrObject>(&child);
    if (object && object->IsGroup())
      static_cast<DGrGroup*>(object)->CollectObjects(list);
    else
      list.push_back(&child);
  });
}

// The list is a snapshot of pointers the block or its groups still own. Deleting or replacing an
// object leaves its entry dangling.
std::vector<DGrObject*> DGraphicBlock::GetExpandedObjects() {
  std::vector<DBase*> all;
  AppendChildrenTo(all);
  std::vector<DGrObject*> objects;
  for (DBase* o : all)
    if (auto* g = CachedCast<DGrObject>(o)) objects.push_back(g);
  return objects;
}

namespace {

// The leaf objects of a group, nested groups expanded, in the order of the
// expanded list.
template <class Fn>
void ForEachLeaf(const DGrGroup& group, Fn& fn) {
  size_t cursor = 0;
  for (DGrObject* member = group.GetFirstMember(cursor); member; member = group.GetNextMember(cursor)) {
    if (member->IsGroup())
      ForEachLeaf(*static_cast<const DGrGroup*>(member), fn);
    else
      fn(*member);
  }
}

// The objects of the expanded list that the child stands for: itself, or
// a group's leaf objects.
template <class Fn>
void ForEachExpanded(DBase& child, Fn& fn) {
  auto* object = CachedCast<DGrObject>(&child);
  // Children that are not graphic objects are passed over, as GetExpandedObjects leaves them out.
  if (!object) return;
  if (object->IsGroup())
    ForEachLeaf(*static_cast<DGrGroup*>(object), fn);
  else
    fn(*object);
}

}  // namespace

// Visits what GetExpandedObjects would list without building the list. One fn object serves the
// whole walk, so state it keeps carries over between calls; since the child list is being walked,
// fn should not add or remove objects.
template <class Fn>
void DGraphicBlock::ForEachExpandedObject(Fn fn) {
  ForEachChild([&fn](DBase& child) { ForEachExpanded(child, fn); });
}

int DGraphicBlock::CountTrends() const {
  int n = 0;
  ForEachChild([&](DBase& child) {
    if (child.GetTypeId() == 54) ++n;
  });
  return n;
}

// ------------------------------------------------------------ searches

template <class Test>
DGrObject* DGraphicBlock::FindBackwards(Position& pos, bool fromTop, Test test) const {
  // With fromTop the search starts at the last child and sets pos; otherwise it goes on from the
  // pos an earlier search left. Groups are tested whole, so a hit on a member's area answers
  // according to the group's own test and returns the group.
  DBase* child = fromTop ? GetLastChild(pos) : GetPrevChild(pos);
  for (; child; child = GetPrevChild(pos)) {
    auto* object = CachedCast<DGrObject>(child);
    if (object && test(*object)) return object;
  }
  return nullptr;
}

DGrObject* DGraphicBlock::FindTopObjectAtPoint(const DPoint& point, Position& pos) const {
  return FindBackwards(pos, true, [&](DGrObject& o) { return o.HitTestPoint(point); });
}

// Needs the pos written by FindTopObjectAtPoint, passed on unchanged, with no change to the child
// list in between. Null ends the series.
DGrObject* DGraphicBlock::FindNextObjectAtPoint(const DPoint& point, Position& pos) const {
  return FindBackwards(pos, false, [&](DGrObject& o) { return o.HitTestPoint(point); });
}

DGrObject* DGraphicBlock::FindTopObjectInRect(const DRect& rect, Position& pos) const {
  return FindBackwards(pos, true, [&](DGrObject& o) { return o.IntersectsRect(rect); });
}

DGrObject* DGraphicBlock::FindNextObjectInRect(const DRect& rect, Position& pos) const {
  return FindBackwards(pos, false, [&](DGrObject& o) { return o.IntersectsRect(rect); });
}

// Stricter than FindTopObjectInRect: touching the rectangle is not enough, all four corners of the
// object must lie in it.
DGrObject* DGraphicBlock::FindTopObjectInsideRect(const DRect& rect, Position& pos) const {
  return FindBackwards(pos, true, [&](DGrObject& o) { return o.IsInsideRect(rect); });
}

DGrObject* DGraphicBlock::FindNextObjectInsideRect(const DRect& rect, Position& pos) const {
  return FindBackwards(pos, false, [&](DGrObject& o) { return o.IsInsideRect(rect); });
}

// ------------------------------------------------------------ validation

bool DGraphicBlock::Validate(Property** failing) {
  RecordCodec* rules = GetClassRules();
  if (!rules) {
    ErrorText(kErrNoneAlt);
    return false;
  }
  bool ok = ReportError(ErrorText(rules->ValidateObject(*this, failing)));
  // Without error reporting the answer rests on the record rules alone; the checks below run only
  // when reporting is on.
  if (!IsErrorReporting()) return ok;

  // Each check stands to the left of &&, so it runs and can report even after an earlier one
  // failed. Swapping the operands would hide later messages.
  ok = CheckBlockSize(rules) && ok;
  int count = 0;
  // Group members count singly and static objects not at all: a group of two dynamic objects and
  // one static one adds 2.
  for (DGrObject* object : GetExpandedObjects())
    if (!object->IsStatic()) ++count;
  ok = CheckObjectLimit(count) && ok;
  return DBlock::Validate(failing) && ok;
}

// ------------------------------------------------------------ verify compare

bool DGraphicBlock::CompareObjects(DGraphicBlock& received) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "Block %d:", static_cast<int>(GetNumber()));
  std::vector<DGrObject*> project = GetExpandedObjects();
  std::vector<DGrObject*> terminal = received.GetExpandedObjects();
  bool result = true;
  if (project.size() != terminal.size()) {
    AddVerifyDifference("Different number of objects in graphic block", prefix, this);
    result = false;
    // When reporting, the loop still runs after a count mismatch so that the objects concerned can
    // be named; otherwise the answer is already settled.
    if (!IsVerifyReporting()) return false;
  }
  auto samePlace = [](const DGrObject& a, const DGrObject& b) {
    return a.GetRowOrX() == b.GetRowOrX() && a.GetColOrY() == b.GetColOrY() && a.GetTypeId() == b.GetTypeId();
  };
  for (DGrObject* s : terminal) {
    if (!result && !IsVerifyReporting()) break;
    DGrObject* first = nullptr;
    bool matched = false;
    const bool reporting = IsVerifyReporting();
    // Trial comparisons run silently, because several objects may share place and type and a
    // mismatch with one of them is no difference yet. With two candidates at (10, 20) of which the
    // second equals the terminal's object, nothing is reported.
    SetVerifyReporting(false);
    for (DGrObject* p : project) {
      if (!samePlace(*p, *s)) continue;
      if (!first) first = p;
      if (p->Compare(*s)) {
        matched = true;
        break;
      }
    }
    // Has to come before the reports below, which would otherwise be lost, and it restores the
    // caller's setting and does not simply switch reporting on.
    SetVerifyReporting(reporting);
    if (!first) {
      if (reporting) {
        std::string line = LoadString(s->GetTypeNameId()) +
                           " found in the terminal has been moved or doesn't exist in the project.";
        AddVerifyDifference(line.c_str(), prefix, this);
      }
      result = false;
      continue;
    }
    // No candidate was equal, so the first is compared again, now under the caller's setting, to
    // record the actual differences. It stands left of && so that it runs although result may
    // already be false.
    if (!matched) result = first->Compare(*s) && result;
  }
  return result;
}

bool DGraphicBlock::Compare(const DBase& other) {
  bool result = DBlock::Compare(other);
  if (!result && !IsVerifyReporting()) return false;
  auto* received = dynamic_cast<const DGraphicBlock*>(&other);
  if (!received) return false;
  // The cast is needed because the expanded list hands out non-const pointers. The objects are
  // compared even when the base found differences, which happens only while reporting.
  return CompareObjects(const_cast<DGraphicBlock&>(*received)) && result;
}

// ------------------------------------------------------------ text file

namespace {

bool IsStaticTextWithoutText(DBase& child) {
  // Without text as a file's line of it holds the text: a text that a line
  // cannot hold (one starting with a NUL) reads back as none.
  if (child.GetTypeId() != 51) return false;
  // A child in which no text property is found does not count as empty and stays in the block.
  Property* text = FindPropertyOfKind(child, kKindText);
  return text && TextFileContext::LineValue(text->ToString()).empty();
}

// One walk over the block's children: a static text without text goes,
// and `keep(child)` is called for each child that stays.
template <class Keep>
void DropStaticTextsWithoutText(DGraphicBlock& block, Keep keep) {
  // keep is called from inside the deleting walk, so it may change the child itself but should not
  // alter the block's child list.
  block.DeleteChildrenIf([&keep](DBase& child) {
    if (IsStaticTextWithoutText(child)) return true;
    keep(child);
    return false;
  });
}

void DropStaticTextsWithoutText(DGraphicBlock& block) {
  DropStaticTextsWithoutText(block, [](DBase&) {});
}

}  // namespace

bool DGraphicBlock::ImportText(TextFileContext& ctx) {
  bool ok = DBlock::ImportText(ctx);
  // Runs whatever the base answered, so a partly read block is tidied too; only the base's result
  // is returned.
  DropStaticTextsWithoutText(*this);
  return ok;
}

void DGraphicBlock::Serialize(Archive& ar) {
  DBlock::Serialize(ar);
  // Saving ends here; the clean-up below belongs to loading and must not change a block being
  // written.
  if (!ar.IsLoading()) return;
  // A group keeps itself on the screen while it is read, before its members;
  // every other object is kept there now (a static text that goes is not).
  if (!GetCurrentTerminal()) {
    // Without a terminal there is no screen to keep objects on, so positions stay as stored and
    // only the empty texts go.
    DropStaticTextsWithoutText(*this);
    return;
  }
  DropStaticTextsWithoutText(*this, [](DBase& child) {
    auto* object = CachedCast<DGrObject>(&child);
    if (object && !CachedCast<DGrGroup>(object)) object->KeepOnScreenAsRead();
  });
}

void DGraphicBlock::FinishReading() {
  if (!GetCurrentTerminal()) {
    DropStaticTextsWithoutText(*this);
    return;
  }
  // An object the removal pass left as it was read is where this placing
  // would put it; the mark ends with the reading's passes. One walk: the
  // static texts that go, then each object of the expanded list that the
  // child stands for.
  auto place = [](DGrObject& object) {
    // Unlike the walk in Serialize, this one reaches the members of groups as well.
    if (!object.IsPlacedAsRead()) object.KeepOnScreenAsRead();
    // Cleared after the placing, not before, since KeepOnScreenAsRead may itself set the mark.
    object.ClearPlacedAsRead();
  };
  DropStaticTextsWithoutText(*this, [&place](DBase& child) { ForEachExpanded(child, place); });
}

// ------------------------------------------------------------ terminal change

bool DGraphicBlock::RemoveUnsupported(bool remove) {
  TerminalModel* terminal = GetCurrentTerminal();
  if (remove) {
    // With remove set, the steps run in this order: status bits, key conversions, symbol case, the
    // base's removal, then groups left empty. The conversions precede the base pass so that it
    // meets the new objects. With remove unset, only the base's answer counts and nothing here is
    // changed.
    if (GetClassRules()) KeepSupportedStatusBits();

    // Key boxes and touch keys turn into each other; each conversion puts a
    // new object in the old one's place and deletes the old one, so each
    // entry of this list is read before its own pass and never after it.
    // (A terminal with neither kind converts nothing: no list.)
    const bool touchKeys = terminal && terminal->GetDGrTouchKeyCodec();
    const bool keyBoxes = terminal && terminal->GetDGrKeyBoxCodec();
    if (touchKeys || keyBoxes)
      for (DGrObject* object : GetExpandedObjects()) {
        int type = object->GetTypeId();
        // Conversion needs the codec of the opposite kind: type 43 converts only if the terminal
        // has touch keys, type 52 only if it has key boxes. Anything else unsupported is left to
        // the base pass.
        bool convert = (type == 43 && touchKeys) || (type == 52 && keyBoxes);
        if (convert && !object->IsSupported()) object->RemoveUnsupported(true);
      }

    // Static symbols named like a built-in symbol take the terminal's case
    // (on a terminal with built-in symbols; one walk, no list).
    BuiltInSymbolEntry first;
    // Entry 0 serves as a probe: if the terminal cannot supply it, there are no built-in symbols
    // and the walk is skipped.
    if (terminal && terminal->GetBuiltInSymbol(0, first))
      ForEachExpandedObject([terminal](DGrObject& object) {
        if (object.GetTypeId() != 50) return;
        auto* symbol = dynamic_cast<StringProperty*>(FindPropertyOfKind(object, kTagSymbol));
        if (!symbol) return;
        BuiltInSymbolEntry entry;
        for (int i = 0; terminal->GetBuiltInSymbol(i, entry); ++i) {
          if (!entry.name || !crt::EqualsNoCase(symbol->Get(), entry.name)) continue;
          // With fewer than 3 colours the name becomes lower case, otherwise upper: a symbol
          // "Pump" matching a built-in name turns into "pump" at 2 colours and "PUMP" at 16.
          if (CurrentColorCount() < 3)
            symbol->MakeLower();
          else
            symbol->MakeUpper();
          break;
        }
      });
  }

  bool answer = DBlock::RemoveUnsupported(remove);
  if (!remove) return answer;

  Position pos;
  DBase* child = GetFirstChild(pos);
  while (child) {
    // The child's own position is saved and the next child fetched before any deletion, because
    // DeleteAt ends the life of the child the walk stands on.
    Position here = pos;
    DBase* next = GetNextChild(pos);
    auto* object = CachedCast<DGrObject>(child);
    if (object && object->IsGroup() && static_cast<DGrGroup*>(object)->CountObjects() == 0) {
      DeleteAt(here);
      // Dropping an empty group counts as a change even if the base pass reported none.
      answer = true;
    }
    child = next;
  }
  return answer;
}

// ------------------------------------------------------------ reserved blocks

bool DGraphicBlock::IsInOrdinaryBlock() const {
  TerminalModel* terminal = GetCurrentTerminal();
  // Without a terminal the numbers 992 and 990 stand in for the ones it would supply.
  int reserved = terminal ? terminal->GetSystemBlock992() : 992;
  int alarms = terminal ? terminal->GetAlarmBlockNumber() : 990;
  int n = static_cast<int>(GetNumber());
  return n != reserved && n != alarms;
}

// Only the first of the two reserved numbers is tested here. Without a terminal, block 990 is
// therefore outside the reserved block, yet IsInOrdinaryBlock answers false for it.
bool DGraphicBlock::IsOutsideReservedBlock() const {
  TerminalModel* terminal = GetCurrentTerminal();
  return static_cast<int>(GetNumber()) != (terminal ? terminal->GetSystemBlock992() : 992);
}

// ------------------------------------------------------------ grouping

DGrGroup* DGraphicBlock::GroupObjects(const std::vector<DGrObject*>& objects) {
  // Walking the block's children, not the argument, gives the members the block's order, takes a
  // pointer listed twice only once and ignores objects that are not direct children, such as
  // members of another group.
  std::vector<DGrObject*> chosen;
  ForEachChild([&](DBase& child) {
    for (DGrObject* o : objects)
      if (o == &child) {
        chosen.push_back(o);
        break;
      }
  });
  if (chosen.empty()) return nullptr;
  // The group's rectangle is the union of the normalised member rectangles: (10, 10)-(19, 19) and
  // (30, 5)-(39, 14) give (10, 5)-(39, 19).
  DRect all = chosen.front()->GetRect();
  all.Normalize();
  for (DGrObject* o : chosen) {
    DRect r = o->GetRect();
    r.Normalize();
    all.IncludeRect(r);
  }
  auto* group = new DGrGroup(all.Left(), all.Top(), all.Width(), all.Height());
  AddHead(group);
  for (DGrObject* o : chosen) {
    // Each object is taken out of the block without being deleted and loses its owner before the
    // group takes it, so it never belongs to both.
    RemoveAt(FindPosition(o));
    o->SetOwner(nullptr);
    group->AddMember(o);
  }
  AdjustSize(group->GetSize());
  return group;
}

bool DGraphicBlock::Ungroup(DGrGroup* group) {
  Position pos = FindPosition(group);
  // Anything that is not a direct child of the block, a nested group for instance, is refused
  // before anything changes.
  if (!pos) return false;
  // Taken off while the group still holds its members, the counterpart of GroupObjects, which adds
  // the size once they are in.
  AdjustSize(-group->GetSize());
  for (auto& member : group->RemoveAllMembers(false)) AddHead(member.release());
  // The position is looked up again because AddHead has changed the list since. The group is
  // deleted here, so the caller's pointer is dead afterwards.
  DeleteAt(FindPosition(group));
  return true;
}

// ------------------------------------------------------------ listing

bool DGraphicBlock::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // Extent child 0 belongs to the block's header; the object at index i of the sorted list uses
  // child i + 1.
  PrintExtent* header = extent.GetChild(0);
  if (!header || !DBlock::PrintBody(ctx, *header, options)) return false;
  if (!ctx.PrintThinSeparator(true) || !ctx.PrintThinSeparator(true)) return false;

  // The picture is optional: with no renderer, or one that answers false, the listing goes on
  // without it. Only a failed print ends it.
  if (BlockPictureRenderer render = GetBlockPictureRenderer()) {
    QImage picture;
    if (render(*this, picture) &&
        !ctx.PrintPicture(false, 0, 0, CurrentScreenWidth(), CurrentScreenHeight(), picture))
      return false;
  }
  if (!ctx.PrintThinSeparator(true)) return false;

  // Insertion into a sorted list; an object that compares equal goes behind those already there,
  // so ties keep the order of the expanded list.
  std::vector<DGrObject*> sorted;
  for (DGrObject* object : GetExpandedObjects()) {
    auto at = sorted.begin();
    while (at != sorted.end() && DGrObject::CompareListingOrder(*at, object) >= 0) ++at;
    sorted.insert(at, object);
  }

  const bool table = ctx.IsCompact();
  TabStopArray* previous = ctx.GetTabStops();
  static constexpr int32_t kWidths[] = {23, 12, 20, 15, 35, 9, 12, 1, 1, 1, 5};
  // The count has to match the number of widths above.
  TabStopArray columns(kWidths, 11);
  bool ok = true;
  if (table) {
    ctx.SetColumns(columns);
    ok = ctx.PrintSectionText("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS") && ctx.PrintThinSeparator(true);
  }
  for (size_t i = 0; ok && i < sorted.size(); ++i) {
    PrintExtent* child = extent.GetChild(static_cast<int>(i) + 1);
    // A missing extent ends the listing early without making it a failure, while a failed Print
    // does.
    if (!child) break;
    ok = sorted[i]->Print(ctx, *child, options);
  }
  // The context must get its former tab stops back before the local columns go out of scope, which
  // is why the code above records failures in ok and does not return.
  if (table) ctx.SetTabStops(previous);
  return ok;
}

bool DGraphicBlock::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }

bool DGraphicBlock::KeepTogether(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }

// ------------------------------------------------------------ IPv4 texts

std::string GetIPv4Text(const Property& property, bool& valid) {
  // The text is returned even when it is no IPv4 address; valid is set on every call and carries
  // the verdict.
  std::string text = property.ToString();
  valid = IsIPv4Text(text);
  return text;
}

