// The commands of the graphic editing engine that work on the selection as
// a whole: alignment, same size, even spacing and tiling against the
// reference object (the last one selected), front and back order, groups,
// the attributes the toolbar edits, copy, cut and paste, the insertion of a
// block's objects, symbols made from an area, and series.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "editors/BlockClipboard.h"
#include "editors/CGraphEditor.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/ContentsHooks.h"
#include "model/blocks/DGrBases.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/EnumProperty.h"
#include "model/core/SmallUtilities.h"
#include "platform/UserPrompt.h"
#include "render/Dib.h"

namespace {

// Works on the selected objects and the block that holds them, and keeps the project's default
// attributes in step with what the user picks. Commands save an undo step before they change the
// block, and several drop it again when nothing came of it. The order of selection_ matters,
// because layout measures the other objects against its last entry. Copies travel through a
// temporary block that carries the symbols its objects need. A series is made in two phases:
// objects are paired first, and only a complete pairing goes on to be copied.
DRect Normal(DRect r) {
  r.Normalize();
  return r;
}

// The project's default attribute of a key: set from a number (choices and
// numbers) or a text (the font), read as a number or a text.
Property* ProjectDefaultProperty(const char* key) {
  // The result is null without a current project or without a match, so callers have to check it.
  // Entries that are elements of an array are passed over; only a property standing on its own can
  // match.
  DBase* project = GetCurrentProjectObject();
  Property* found = nullptr;
  if (!project) return nullptr;
  ForEachWalkerEntry(*project, [&](PropertyWalkerEntry& e) {
    // Keys are compared as text: equal literals need not share an address.
    if (e.arrayIndex >= 0 || std::string_view(e.property->GetKey()) != key) return true;
    found = e.property;
    return false;
  });
  return found;
}

// One text parameter serves all kinds of property, and the property's real type decides how it is
// read. strtoul is used for unsigned values because atoi cannot hold numbers above 2147483647. An
// unknown key is ignored silently.
void SetProjectDefault(const char* key, const std::string& text) {
  Property* p = ProjectDefaultProperty(key);
  if (!p) return;
  if (auto* choice = dynamic_cast<EnumProperty*>(p))
    choice->SetValue(std::atoi(text.c_str()));
  else if (auto* number = dynamic_cast<UIntProperty*>(p))
    number->Set(static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
  else
    p->FromString(text);
}

// A missing property needs no check of its own: dynamic_cast of a null pointer gives null, so both
// casts fail and the last line returns 0. Text that does not begin with a number also gives 0.
int64_t ProjectDefaultNumber(const char* key) {
  Property* p = ProjectDefaultProperty(key);
  if (auto* choice = dynamic_cast<EnumProperty*>(p)) return choice->GetValue();
  if (auto* number = dynamic_cast<UIntProperty*>(p)) return number->Get();
  return p ? std::atoll(p->ToString().c_str()) : 0;
}

}  // namespace

// ------------------------------------------------------------ layout

void CGraphEditor::ApplyLayout(Layout command) {
  // Layout needs a reference and at least one object to fit to it. A single undo step is saved
  // here, ahead of the loop, so it covers the whole command.
  if (selection_.size() < 2) return;
  PushUndo();
  DGrObject* ref = selection_.back();
  const DRect rr = Normal(ref->GetRect());
  DPoint rtl, rbr;
  ref->GetCorners(rtl, rbr);
  DRect dirty;
  bool first = true;
  // Starting one past the last entry leaves the reference out, so it never moves. Each object is
  // fitted to the reference itself, not to the object handled before it.
  for (auto it = selection_.rbegin() + 1; it != selection_.rend(); ++it) {
    DGrObject* o = *it;
    const DRect old = Normal(o->GetDrawRect());
    // The area to repaint starts from a real rectangle, so the default value of dirty is never
    // joined into it.
    if (first) dirty = old, first = false;
    dirty.IncludeRect(old);
    DPoint tl, br;
    // Tiling shifts the corners as GetCorners gives them. The other commands start from the
    // normalised rectangle, because they treat tl as the left and top edge and br as the right and
    // bottom edge.
    const bool tiling = command == Layout::TileVertical || command == Layout::TileHorizontal;
    if (tiling) {
      o->GetCorners(tl, br);
    } else {
      const DRect r = Normal(o->GetRect());
      tl = r.topLeft, br = r.bottomRight;
    }
    // Both corners belong to the object, hence the + 1: from 10 to 19 is a width of 10.
    const int width = br.x - tl.x + 1, height = br.y - tl.y + 1;
    // The right edge moves to give the new width; if it would leave the screen, the object is
    // pushed back left with its new width kept. With W() 320, an object at 300..309 and a
    // reference 40 wide, br.x becomes 339, then tl.x becomes 280 and br.x 319.
    auto sameWidth = [&] {
      br.x += rr.Width() - width;
      if (br.x >= W()) {
        tl.x += W() - br.x - 1;
        br.x = W() - 1;
      }
    };
    // The vertical counterpart, which pushes the object up from the bottom edge. It is kept apart
    // from the width so that SameSize can run both, each with its own limit.
    auto sameHeight = [&] {
      br.y += rr.Height() - height;
      if (br.y >= H()) {
        tl.y += H() - br.y - 1;
        br.y = H() - 1;
      }
    };
    switch (command) {
      // The far edge has to move first, because its distance is worked out from the old tl.x. With
      // the reference at 50 and an object at 80..99, br.x becomes 69 and then tl.x 50. The next
      // three cases depend on the same order.
      case Layout::AlignLeft: br.x += rr.Left() - tl.x, tl.x = rr.Left(); break;
      case Layout::AlignRight: tl.x += rr.Right() - br.x, br.x = rr.Right(); break;
      case Layout::AlignTop: br.y += rr.Top() - tl.y, tl.y = rr.Top(); break;
      case Layout::AlignBottom: tl.y += rr.Bottom() - br.y, br.y = rr.Bottom(); break;
      // Both corners move by the distance between the centres, so the size stays. A reference at
      // 10..31 has centre 20 and an object at 40..49 has centre 44; e is -24 and the object ends
      // at 16..25.
      case Layout::AlignVerticalCenter: {
        const int e = (rtl.y + rbr.y) / 2 - (tl.y + br.y) / 2;
        tl.y += e, br.y += e;
        break;
      }
      case Layout::AlignHorizontalCenter: {
        const int e = (rtl.x + rbr.x) / 2 - (tl.x + br.x) / 2;
        tl.x += e, br.x += e;
        break;
      }
      case Layout::SameWidth: sameWidth(); break;
      case Layout::SameHeight: sameHeight(); break;
      case Layout::SameSize: sameWidth(), sameHeight(); break;
      // The object starts on the pixel after the reference and keeps its height. With the
      // reference's bottom at 49, an object at 10..29 goes to 50..69.
      case Layout::TileVertical: br.y += rr.Bottom() - tl.y + 1, tl.y = rr.Bottom() + 1; break;
      case Layout::TileHorizontal: br.x += rr.Right() - tl.x + 1, tl.x = rr.Right() + 1; break;
    }
    // An object that may not be edited keeps its place, but the repaint and the notification below
    // still run for it.
    if (MayBeEdited(*o)) {
      o->SetRectFromPoints(tl, br);
      MarkModified(o);
    }
    Hint22();
    // The old area was added before the change and the new one is added here, so both the place
    // left and the place taken are repainted.
    dirty.IncludeRect(Normal(o->GetDrawRect()));
    Notify(o, kChanged);
  }
  if (!first) Invalidate(dirty);
}

void CGraphEditor::SpaceEvenly(bool vertical) {
  const int n = static_cast<int>(selection_.size());
  // The two outer objects stay where they are, so there must be at least a third one to space
  // between them.
  if (n <= 2) return;
  // In these accessors ColOrY is the vertical coordinate and RowOrX the horizontal one, which is
  // why they go with the bottom and the right edge.
  auto pos = [&](const DGrObject* o) { return vertical ? o->GetColOrY() : o->GetRowOrX(); };
  auto end = [&](const DGrObject* o) { return vertical ? o->GetBottom() : o->GetRight(); };
  auto extent = [&](const DGrObject* o) { return vertical ? o->GetHeight() : o->GetWidth(); };
  DGrObject* firstObject = selection_.front();
  for (DGrObject* o : selection_)
    if (pos(o) < pos(firstObject)) firstObject = o;
  // The starting value must differ from firstObject. If all objects share one position, the loop
  // below replaces nothing, and the two ends still have to be different objects.
  DGrObject* lastObject = selection_.front() == firstObject ? selection_[1] : selection_.front();
  for (DGrObject* o : selection_)
    if (o != firstObject && pos(o) > pos(lastObject)) lastObject = o;
  std::vector<DGrObject*> middle;
  for (DGrObject* o : selection_)
    if (o != firstObject && o != lastObject) middle.push_back(o);
  // Objects at equal positions keep their selection order, which makes the result predictable.
  std::stable_sort(middle.begin(), middle.end(), [&](DGrObject* a, DGrObject* b) { return pos(a) < pos(b); });
  // The gap is the free room shared among n - 1 spaces. If the first object ends at 19, the last
  // starts at 100 and the two between measure 10 and 20, span is 81, sum is 30 and gap is 17.
  // Objects that do not fit give a negative gap and overlap evenly.
  const int span = pos(lastObject) - end(firstObject);
  int sum = 0;
  for (DGrObject* o : middle) sum += extent(o);
  const double gap = static_cast<double>(span - sum) / (n - 1);
  PushUndo();
  DRect dirty = Normal(firstObject->GetDrawRect());
  int before = 0;
  for (size_t i = 0; i < middle.size(); ++i) {
    DGrObject* o = middle[i];
    dirty.IncludeRect(Normal(o->GetDrawRect()));
    // Each target is counted from the fixed first object, not from its neighbour, so the cast to
    // int never adds up over many objects. In the example above the targets are 19 + 0 + 17 = 36
    // and 19 + 10 + 34 = 63.
    const int target = static_cast<int>(end(firstObject) + before + static_cast<double>(i + 1) * gap);
    before += extent(o);
    // The same shift is applied to both corners, which moves the object without changing its size.
    const int delta = target - pos(o);
    DPoint tl, br;
    o->GetCorners(tl, br);
    if (vertical)
      tl.y += delta, br.y += delta;
    else
      tl.x += delta, br.x += delta;
    if (MayBeEdited(*o)) {
      o->SetRectFromPoints(tl, br);
      MarkModified(o);
    }
    Hint22();
    dirty.IncludeRect(Normal(o->GetDrawRect()));
    Notify(o, kChanged);
  }
  Invalidate(dirty);
}

void CGraphEditor::MoveInOrder(bool front) {
  if (selection_.empty() || !block_) return;
  PushUndo();
  // The head of the child list is the front. Objects are taken in selection order and each goes to
  // the very end of the list, so the last one selected finishes outermost.
  for (DGrObject* o : selection_) {
    DContainer::Position pos = block_->FindPosition(o);
    // The object itself is taken out and put back rather than copied, so pointers to it, such as
    // those in selection_, still fit. Between the two calls the block does not own it.
    DBase* taken = pos ? block_->RemoveAt(pos) : nullptr;
    if (taken && !(front ? block_->AddHead(taken) : block_->AddTail(taken))) delete taken;
  }
  InvalidateScreen();
  UpdateToolbar();
}

// ------------------------------------------------------------ groups

void CGraphEditor::Group() {
  if (selection_.empty() || !block_) return;
  DRect bounds = Normal(selection_.front()->GetRect());
  for (DGrObject* o : selection_) bounds.IncludeRect(Normal(o->GetRect()));
  // The handles are drawn once before the change and once after it, and the early return below
  // keeps that pairing too.
  DrawHandles();
  auto group = std::make_unique<DGrGroup>(bounds.Left(), bounds.Top(), bounds.Width(), bounds.Height());
  PushUndo();
  DGrGroup* raw = group.get();
  // A group the block does not take ends the command: its members stay
  // where they are.
  if (!block_->AddHead(group.release())) {
    delete raw;
    DropLastUndo();
    DrawHandles();
    return;
  }
  // The members are gathered in a list first, since taking children out during the walk would
  // upset its position. They follow the block's order rather than the order of selection.
  std::vector<DGrObject*> members;
  DContainer::Position pos;
  for (DBase* c = block_->GetLastChild(pos); c; c = block_->GetPrevChild(pos))
    if (auto* o = dynamic_cast<DGrObject*>(c); o && o != raw && IsSelected(o)) members.push_back(o);
  for (DGrObject* o : members) {
    RemoveFromSelection(o);
    DBase* taken = block_->RemoveAt(block_->FindPosition(o));
    raw->AddMember(static_cast<DGrObject*>(taken));
    block_->SetModified(true);
    Notify(o, kChanged);
  }
  // The group is measured before the block, because the block now holds the group in place of its
  // members.
  raw->RecomputeSize();
  block_->RecomputeSize();
  MarkModified(raw);
  Hint22();
  SetSelectionTo(raw);
  DrawHandles();
}

void CGraphEditor::Ungroup() {
  if (selection_.empty() || !block_) return;
  DrawHandles();
  // Only the first selected object is considered. The selection is cleared either way, so an
  // object that is no group just ends up unselected.
  auto* g = dynamic_cast<DGrGroup*>(selection_.front());
  selection_.clear();
  if (g) {
    PushUndo();
    // The rectangle is kept now because the group no longer exists when the area is repainted.
    const DRect r = g->GetDrawRect();
    // Ownership of the members passes to this vector, and from there to the block one by one. The
    // members have to be out before the group is deleted further down.
    std::vector<std::unique_ptr<DGrObject>> members = g->RemoveAllMembers(false);
    for (auto& m : members) {
      DGrObject* raw = m.release();
      if (!block_->AddHead(raw)) {
        delete raw;
        continue;
      }
      AddToSelection(raw);
      Notify(raw, kChanged);
    }
    DContainer::Position pos = block_->FindPosition(g);
    if (pos) block_->DeleteAt(pos);
    block_->RecomputeSize();
    block_->SetModified(true);
    // No object is named here, as the group has just been deleted.
    MarkModified(nullptr);
    Hint22();
    Invalidate(r);
  }
  DrawHandles();
  UpdateToolbar();
}

// ------------------------------------------------------------ attributes

template <class Setter>
bool CGraphEditor::SetAttribute(Setter set, const char* projectKey, const std::string& text, bool always) {
  // The setter returns false for an object it did not change, and only objects that accept the
  // value are repainted and marked. Nothing selected means no undo step at all.
  std::vector<DGrObject*> objects;
  FlattenSelection(objects);
  bool pushed = false, changed = false;
  for (DGrObject* o : objects) {
    if (!pushed) PushUndo(), pushed = true;
    const DRect old = o->GetDrawRect();
    if (!set(*o)) continue;
    changed = true;
    // An attribute such as the font or the line width can change an object's extent, so the group
    // around it is measured again before the repaint.
    if (DGrGroup* g = o->GetParentGroup()) g->RecomputeSize();
    Invalidate(old);
    Invalidate(o->GetDrawRect());
    MarkModified(o);
  }
  if (pushed && !changed) DropLastUndo();
  // When no selected object took the value, it becomes the project default, which new objects then
  // start with. With always set, the default follows the choice even if objects changed.
  if (always || !changed) SetProjectDefault(projectKey, text);
  if (changed) Hint22();
  UpdateToolbar();
  return changed;
}

void CGraphEditor::SetPattern(int pattern) {
  EnumProperty record(blockprops::kPrimitivePattern, pattern);
  const bool changed =
      SetAttribute([&](DGrObject& o) { return o.SetPattern(record); }, "Pattern", std::to_string(pattern), false);
  // Pattern 2 and a line width other than 1 are kept from meeting in the defaults: this line
  // resets the width, and SetLineWidth resets the pattern. Choosing width 3, for example, stores
  // the pattern 1.
  if (!changed && pattern == 2) SetProjectDefault("LineWidth", "1");
}

void CGraphEditor::SetLineWidth(int width) {
  UIntProperty record(blockprops::kLineWidth, static_cast<uint32_t>(width));
  SetAttribute(
      [&](DGrObject& o) {
        if (!o.SetLineWidth(record)) return false;
        DPoint a, b;
        // The corners are set again after the width, so that the object works out its rectangle
        // with the new line.
        o.GetCorners(a, b);
        o.SetRectFromPoints(a, b);
        return true;
      },
      "LineWidth", std::to_string(width), true);
  if (width != 1) SetProjectDefault("Pattern", "1");
}

void CGraphEditor::SetFont(const std::string& font) {
  // The text passes through a FontProperty first, so the project default is stored in the form the
  // property itself writes.
  FontProperty record;
  record.FromString(font);
  SetAttribute([&](DGrObject& o) { return o.SetFont(record); }, "Font", record.ToString(), false);
}

void CGraphEditor::SetBackgroundColor(uint32_t colour) {
  // The colour goes to the project default as a decimal number, the form ProjectDefaultNumber
  // reads back in GatherAttributes.
  ColorProperty record(colour);
  SetAttribute([&](DGrObject& o) { return o.SetBackgroundColor(record); }, "DefaultObjectBgColor",
               std::to_string(colour), false);
}

void CGraphEditor::SetForegroundColor(uint32_t colour) {
  ColorProperty record(colour);
  SetAttribute([&](DGrObject& o) { return o.SetForegroundColor(record); }, "DefaultObjectFgColor",
               std::to_string(colour), false);
}

void CGraphEditor::TakeProjectDefaults(DGrObject& object) {
  // The results of the setters are ignored on purpose: an object without a line width or pattern
  // just does not take one. Nothing is repainted or saved for undo here, since MakeObject calls
  // this before the object is in a block.
  TakeProjectDefaultColors(object);
  object.ApplyDefaultColors();
  UIntProperty width(blockprops::kLineWidth, static_cast<uint32_t>(ProjectDefaultNumber("LineWidth")));
  object.SetLineWidth(width);
  EnumProperty pattern(blockprops::kPrimitivePattern, static_cast<int>(ProjectDefaultNumber("Pattern")));
  object.SetPattern(pattern);
  // The font as it stands: a text's font setter fits a font to the text's
  // rectangle, which a text not yet typed does not have.
  Property* font = ProjectDefaultProperty("Font");
  if (auto* text = dynamic_cast<DGrDynText*>(&object); text && font) text->Font().Assign(*font);
}

CGraphEditor::Attributes CGraphEditor::GatherAttributes() const {
  // The project's defaults are the starting values, so with nothing selected the result is what a
  // new object would get.
  Attributes a;
  if (Property* font = ProjectDefaultProperty("Font")) a.font = font->ToString();
  a.pattern = static_cast<int>(ProjectDefaultNumber("Pattern"));
  a.lineWidth = static_cast<int>(ProjectDefaultNumber("LineWidth"));
  a.background = static_cast<uint32_t>(ProjectDefaultNumber("DefaultObjectBgColor"));
  a.foreground = static_cast<uint32_t>(ProjectDefaultNumber("DefaultObjectFgColor"));
  std::vector<DGrObject*> objects;
  FlattenSelection(objects);
  bool seen[kAttributeCount] = {};
  // A difference counts only from the second object on, so a project default never makes an
  // attribute mixed. Widths 1, 3, 1 set mixed at the second object; it stays set, although the
  // slot ends at 1 again.
  auto take = [&](int which, auto value, auto& slot) {
    if (seen[which] && slot != value) a.mixed[which] = true;
    seen[which] = true;
    slot = value;
  };
  for (DGrObject* o : objects) {
    FontProperty font;
    if (o->GetFont(font)) take(kFont, font.ToString(), a.font);
    EnumProperty pattern(blockprops::kPrimitivePattern, 1);
    if (o->GetPattern(pattern)) take(kPattern, static_cast<int>(pattern.GetValue()), a.pattern);
    UIntProperty width(blockprops::kLineWidth, 1);
    if (o->GetLineWidth(width)) take(kLineWidth, static_cast<int>(width.Get()), a.lineWidth);
    ColorProperty bg, fg;
    if (o->GetBackgroundColor(bg)) take(kBackground, bg.Get(), a.background);
    if (o->GetForegroundColor(fg)) take(kForeground, fg.Get(), a.foreground);
  }
  return a;
}

// ------------------------------------------------------------ clipboard

std::unique_ptr<DGraphicBlock> CGraphEditor::CopySelectionAsBlock() const {
  if (!block_) return nullptr;
  std::unique_ptr<DGraphicBlock> copy(static_cast<DGraphicBlock*>(block_->CreateSameType()));
  if (!copy) return nullptr;
  copy->CopyBlock(*block_);
  // The block's children are walked instead of selection_, so the copies keep the stacking order
  // of the originals whatever order they were selected in.
  DContainer::Position pos;
  for (DBase* c = block_->GetFirstChild(pos); c; c = block_->GetNextChild(pos)) {
    auto* o = dynamic_cast<DGrObject*>(c);
    if (!o || !IsSelected(o)) continue;
    DBase* dup = o->CreateSameType();
    if (!dup) continue;
    dup->CopyFrom(*o);
    if (!copy->AddTail(dup)) delete dup;
  }
  // The symbols come last, because they are found through the objects already in the copy.
  EmbedReferencedSymbols(*copy);
  return copy;
}

bool CGraphEditor::Copy() {
  std::unique_ptr<DGraphicBlock> copy = CopySelectionAsBlock();
  return copy && CopyBlockToClipboard(*copy);
}

void CGraphEditor::Cut() {
  // The objects go only once the clipboard has them, so a failed copy loses nothing.
  if (Copy()) Delete();
}

bool CGraphEditor::Paste() {
  if (!block_ || !block_->IsInOrdinaryBlock()) return false;
  std::unique_ptr<DGraphicBlock> source(static_cast<DGraphicBlock*>(block_->CreateSameType()));
  if (!source) return false;
  // The undo step and the cleared selection come before the read. A clipboard that cannot be read
  // drops the step but leaves nothing selected.
  PushUndo();
  selection_.clear();
  if (!PasteBlockFromClipboard(*source)) {
    DropLastUndo();
    return false;
  }
  InsertBlockObjects(*source);
  InvalidateScreen();
  UpdateToolbar();
  return true;
}

void CGraphEditor::InsertBlockObjects(DGraphicBlock& source) {
  if (!block_) return;
  // The symbols join the library only with the objects: a refused size
  // question leaves the library as it was.
  const std::vector<std::unique_ptr<DSymbol>> symbols = TakeEmbeddedSymbols(source);
  // A second paste of the same objects lands beside the first.
  std::vector<DGrObject*> objects;
  DContainer::Position pos;
  for (DBase* c = source.GetFirstChild(pos); c; c = source.GetNextChild(pos))
    if (auto* o = dynamic_cast<DGrObject*>(c)) objects.push_back(o);
  if (!objects.empty()) {
    // The paste counts as repeated only if every object finds one with the same rectangle in the
    // block; the first without a match settles it. Types are not compared.
    bool repeated = true;
    for (DGrObject* o : objects) {
      bool match = false;
      DContainer::Position p;
      for (DBase* c = block_->GetFirstChild(p); c && !match; c = block_->GetNextChild(p))
        if (auto* e = dynamic_cast<DGrObject*>(c)) match = e->GetRect() == o->GetRect();
      if (!match) {
        repeated = false;
        break;
      }
    }
    if (repeated) {
      DRect r = Normal(objects.front()->GetRect());
      for (DGrObject* o : objects) r.IncludeRect(Normal(o->GetRect()));
      // The shift is 3 pixels forward if that fits, else 3 back, else none. With size 320, a right
      // edge at 316 gives 3; at 317 it gives -3, or 0 when the left edge is below 3. All objects
      // share the shift, so their arrangement is kept.
      auto shift = [](int low, int high, int size) { return high + 3 < size ? 3 : (low - 3 < 0 ? 0 : -3); };
      const int dx = shift(r.Left(), r.Right(), W()), dy = shift(r.Top(), r.Bottom(), H());
      for (DGrObject* o : objects) {
        DPoint a, b;
        o->GetCorners(a, b);
        // A line is moved by both end points, the other types by their origin alone, which leaves
        // their size untouched.
        if (o->GetTypeId() == kLineType) {
          a += DPoint(dx, dy);
          b += DPoint(dx, dy);
          o->SetRectFromPoints(a, b);
        } else {
          o->SetRowOrX(o->GetRowOrX() + dx);
          o->SetColOrY(o->GetColOrY() + dy);
        }
      }
    }
  }
  // Unsupported objects go before the size is measured, so the question covers only what will
  // really be added.
  source.RemoveUnsupported(true);
  auto* rules = CurrentCodecForType(DGraphicBlock::kTypeId);
  // The source block's own record is subtracted, because the receiving block already has one; only
  // the objects add to its size.
  const int32_t own = rules ? rules->GetRecordSize(source) : 0;
  if (!ConfirmBlockSizeIncrease(source.GetSize() - own)) return;
  AddMissingSymbols(symbols);
  // The block receives copies, while the source keeps its own objects. Adding each at the tail
  // preserves their order, and one that is refused does not stop the rest.
  for (DBase* c = source.GetFirstChild(pos); c; c = source.GetNextChild(pos)) {
    auto* o = dynamic_cast<DGrObject*>(c);
    if (!o) continue;
    auto* copy = static_cast<DGrObject*>(o->CreateSameType());
    if (!copy) continue;
    copy->CopyFrom(*o);
    if (!block_->AddTail(copy)) {
      delete copy;
      continue;
    }
    MarkModified(copy);
    Hint22();
    Notify(copy, kAdded);
    AddToSelection(copy);
  }
}

// ------------------------------------------------------------ symbols

DBase* CGraphEditor::CreateSymbolFromBitmap(const Dib& bitmap) {
  GraphEditorView* v = View();
  std::string name;
  if (!v || !v->AskSymbolName(name) || name.empty()) return nullptr;
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  if (!symbols) return nullptr;
  // A known name replaces the picture inside the existing symbol. Objects refer to symbols by
  // name, so no second symbol of that name may be made.
  if (DSymbol* existing = symbols->FindByName(name)) {
    existing->SetBitmap(bitmap);
    v->SendHint(6, existing);
    return existing;
  }
  auto fresh = std::unique_ptr<DSymbol>(symbols->CreateSymbol());
  if (!fresh || !fresh->SetBitmap(bitmap)) return nullptr;
  fresh->SetName(name);
  DBase* project = Project();
  // The question comes while the unique_ptr still owns the symbol, so refusing frees it and leaves
  // the library as it was.
  if (project && !ConfirmProjectSizeIncrease(*project, fresh->GetSize())) return nullptr;
  DSymbol* raw = fresh.release();
  if (!symbols->AddTail(raw)) {
    delete raw;
    return nullptr;
  }
  v->SendHint(5, raw);
  return raw;
}

DGrObject* CGraphEditor::PasteBitmapAsSymbol(const Dib& bitmap) {
  if (!block_) return nullptr;
  // A cancelled name pastes nothing: no object without its symbol.
  auto* symbol = dynamic_cast<DSymbol*>(CreateSymbolFromBitmap(bitmap));
  if (!symbol) return nullptr;
  symbol->m_Source.SetValue(DSymbol::kSourceClipBoard);
  // A picture from the clipboard has no block or position of origin, so these are zero;
  // CreateSymbolFromArea fills them in.
  symbol->m_BlockNo.Set(0);
  symbol->m_x.Set(0);
  symbol->m_y.Set(0);
  std::unique_ptr<DGrObject> made = MakeObject(kStaticSymbolType);
  auto* shown = dynamic_cast<DGrStaticSymbol*>(made.get());
  if (!shown) return nullptr;
  shown->m_Symbol.Set(symbol->GetName());
  // Setting the corners again after the symbol's name lets the object fit its rectangle to the
  // picture.
  DPoint a, b;
  shown->GetCorners(a, b);
  shown->SetRectFromPoints(a, b);
  shown->RecomputeSize();
  // This is asked ahead of PushUndo, so a refusal leaves no undo step behind.
  DBase* project = Project();
  if (project && !ConfirmProjectSizeIncrease(*project, shown->GetSize())) return nullptr;
  PushUndo();
  DGrObject* raw = made.release();
  if (!block_->AddTail(raw)) {
    delete raw;
    DropLastUndo();
    return nullptr;
  }
  MarkModified(raw);
  Invalidate(raw->GetDrawRect());
  if (GraphEditorView* v = View()) v->SendHint(4, raw);
  Notify(raw, kAdded);
  return raw;
}

void CGraphEditor::CreateSymbolFromArea(const DRect& rect) {
  if (!canvas_) return;
  // The rectangle must be normalised, since its left, top, width and height are used directly;
  // Release passes it that way. The picture is taken before the name is asked for.
  std::unique_ptr<Dib> picture = canvas_->RenderArea(rect.Left(), rect.Top(), rect.Width(), rect.Height(), false);
  if (!picture) return;
  if (auto* symbol = dynamic_cast<DSymbol*>(CreateSymbolFromBitmap(*picture))) {
    symbol->m_Source.SetValue(DSymbol::kSourceGraphBlock);
    symbol->m_BlockNo.Set(block_ ? block_->GetNumber() : 0);
    symbol->m_x.Set(static_cast<uint32_t>(rect.Left()));
    symbol->m_y.Set(static_cast<uint32_t>(rect.Top()));
  }
}

// ------------------------------------------------------------ series

namespace {

// A static text's text without its trailing number (and a "-" directly
// before the digits); whether it ended in a digit.
std::string WithoutNumber(const std::string& text, bool& digit) {
  // "Pump-12" and "Pump12" both give "Pump" with digit true, "Pump-" stays whole with digit false,
  // and "42" gives an empty text. The cast is needed because isdigit is undefined for negative
  // char values.
  size_t end = text.size();
  digit = end > 0 && std::isdigit(static_cast<unsigned char>(text[end - 1]));
  while (end > 0 && std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
  if (digit && end > 0 && text[end - 1] == '-') --end;
  return text.substr(0, end);
}

// Only two static texts are compared; anything else pairs freely. "Motor 1" and "Motor 2" pair,
// but "Motor" and "Motor1" do not, because only one of them ends in a digit.
bool TextsPair(const DGrObject* a, const DGrObject* b) {
  auto* ta = dynamic_cast<const DGrStaticText*>(a);
  auto* tb = dynamic_cast<const DGrStaticText*>(b);
  if (!ta || !tb) return true;
  bool da, db;
  const std::string sa = WithoutNumber(ta->m_Text.Get(), da), sb = WithoutNumber(tb->m_Text.Get(), db);
  return da == db && sa == sb;
}

}  // namespace

bool CGraphEditor::PairSeriesObjects(int kind, std::vector<DGrObject*>& pairs, std::vector<DGrObject*>& leftovers) const {
  pairs.clear();
  leftovers.clear();
  // Kind 1 spreads the objects horizontally and any other kind vertically; pos runs along the
  // series and cross at right angles to it.
  auto pos = [&](const DGrObject* o) { return kind == 1 ? o->GetRowOrX() : o->GetColOrY(); };
  auto cross = [&](const DGrObject* o) { return kind == 1 ? o->GetColOrY() : o->GetRowOrX(); };
  auto crossEnd = [&](const DGrObject* o) { return kind == 1 ? o->GetBottom() : o->GetRight(); };
  std::vector<DGrObject*> objects;
  // Alarm banners are left out altogether, so they do not turn up as leftovers and stop the
  // command.
  for (DGrObject* o : selection_)
    if (o->GetTypeId() != kAlarmBannerType) objects.push_back(o);
  if (objects.empty()) return false;
  long sum = 0;
  for (DGrObject* o : objects) sum += pos(o);
  // The average splits the objects into a near and a far half. Positions 10, 10, 110, 110 average
  // 60 and split evenly. An object exactly on the average goes to the far half, so objects all at
  // one position make no pairs.
  const long average = sum / static_cast<long>(objects.size());
  std::vector<DGrObject*> a, b;
  // Both halves stay sorted across the series, with equals in order of arrival, so the search
  // below meets candidates in that order.
  auto insert = [&](std::vector<DGrObject*>& list, DGrObject* o) {
    auto at = std::find_if(list.begin(), list.end(), [&](DGrObject* e) { return cross(e) > cross(o); });
    list.insert(at, o);
  };
  for (DGrObject* o : objects) insert(pos(o) < average ? a : b, o);
  for (auto ia = a.begin(); ia != a.end();) {
    DGrObject* x = *ia;
    auto fit = std::find_if(b.begin(), b.end(), [&](DGrObject* y) {
      if (x->GetTypeId() != y->GetTypeId()) return false;
      // Two ranges overlap when either one starts inside the other: 10..30 and 25..40 do, because
      // 25 lies in the first.
      const bool overlap = (cross(x) >= cross(y) && cross(x) <= crossEnd(y)) || (cross(y) >= cross(x) && cross(y) <= crossEnd(x));
      return overlap && TextsPair(x, y);
    });
    if (fit == b.end()) {
      ++ia;
      continue;
    }
    // The list is flat, the near object followed by its far partner, and MakeSeries reads it two
    // at a time. Both leave their halves, so no object is paired twice.
    pairs.push_back(x);
    pairs.push_back(*fit);
    b.erase(fit);
    ia = a.erase(ia);
  }
  leftovers = a;
  leftovers.insert(leftovers.end(), b.begin(), b.end());
  return !pairs.empty();
}

int CGraphEditor::MakeSeries(int kind, int direction, int count, const std::vector<DGrObject*>& pairs,
                             const std::vector<DGrObject*>& leftovers, bool& clamped) {
  clamped = false;
  seriesEmptyIO_ = false;
  if (!block_) return 0;
  PushUndo();
  DRect before;
  const bool hadBounds = GetSelectionBounds(before);
  std::vector<DGrObject*> remembered = pairs;
  remembered.insert(remembered.end(), leftovers.begin(), leftovers.end());
  auto pos = [&](const DGrObject* o) { return kind == 1 ? o->GetRowOrX() : o->GetColOrY(); };
  int step = 0;
  // The widest distance between partners becomes the step for every pair. Distances of 40 and 42
  // give 42, so that all rows or columns keep in line.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) step = std::max(step, std::abs(pos(pairs[i + 1]) - pos(pairs[i])));
  int made = 0;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    DGrObject* a = pairs[i];
    DGrObject* b = pairs[i + 1];
    // The second object is lined up with the first and placed exactly one step away, so the
    // original pair may move too.
    if (kind == 1) {
      b->SetColOrY(a->GetColOrY());
      b->SetRowOrX(a->GetRowOrX() + step);
    } else {
      b->SetRowOrX(a->GetRowOrX());
      b->SetColOrY(a->GetColOrY() + step);
    }
    DPoint tl, br;
    b->GetCorners(tl, br);
    b->SetRectFromPoints(tl, br);
    // Direction 0 continues past the second object; any other value swaps the roles and continues
    // past the first. The count applies to each pair, so 3 with two pairs makes up to six objects.
    DGrObject* current = direction == 0 ? b : a;
    DGrObject* previous = direction == 0 ? a : b;
    for (int n = 0; n < count; ++n) {
      // The series copy asks the project size question itself, once per
      // copy; a refused one is skipped.
      bool adjusted = false, emptyIO = false;
      std::unique_ptr<DGrObject> next = DGrObject::CreateNextInSeries(previous, current, emptyIO, adjusted);
      if (!next) continue;
      clamped |= adjusted;
      seriesEmptyIO_ |= emptyIO;
      // The plain pointer is taken before ownership moves on and may be used only if the object
      // was added, because a refused one is already deleted.
      DGrObject* raw = next.get();
      if (!ConfirmedAndAdded(std::move(next), true)) continue;
      MarkModified(raw);
      // The copies join the selection and are validated with the pairs.
      remembered.push_back(raw);
      Notify(raw, kAdded);
      ++made;
      // The two latest objects are the basis for the next copy. A skipped one does not get here,
      // so the following try starts from the same two.
      previous = current;
      current = raw;
    }
  }
  block_->RecomputeSize();
  Hint22();
  selection_ = remembered;
  bool invalid = false;
  // ValidateSelf stands on the right of |=, which does not stop early, so every object is
  // validated even after one has failed.
  for (DGrObject* o : remembered) invalid |= !o->ValidateSelf();
  DRect after;
  if (hadBounds) Invalidate(before);
  if (GetSelectionBounds(after)) Invalidate(after);
  seriesInvalid_ = invalid;
  return made;
}

void CGraphEditor::CreateSeries() {
  GraphEditorView* v = View();
  int kind = 0, direction = 0, count = 0;
  if (!v || !v->AskSeries(kind, direction, count)) return;
  std::vector<DGrObject*> pairs, leftovers;
  const bool paired = PairSeriesObjects(kind, pairs, leftovers);
  if (!paired) {
    ShowMessage("No pairs found.", "Create series", PromptIcon::None);
    return;
  }
  // The pairing must be complete before anything is changed; a single unpaired object ends the
  // command with the block untouched.
  if (!leftovers.empty()) {
    ShowMessage("Object not part of a pair found.", "Create series", PromptIcon::None);
    return;
  }
  bool clamped = false;
  MakeSeries(kind, direction, count, pairs, leftovers, clamped);
  // The order of the tests decides which message wins: invalid objects come first, and the
  // combined case has to stand before the two it joins.
  const char* report = seriesInvalid_                  ? "One or more objects are invalid."
                       : seriesEmptyIO_ && clamped     ? "One or more empty IO values were created\nand position for "
                                                         "one or more objects were\nadjusted."
                       : seriesEmptyIO_                ? "One or more empty IO values were created."
                       : clamped                       ? "Position for one or more objects were adjusted."
                                                       : nullptr;
  if (report) ShowMessage(report, "Create series", PromptIcon::None);
  UpdateToolbar();
}
