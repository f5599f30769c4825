// The mouse and keyboard editing of the graphic editing engine: press,
// drag, release and double click per tool, object creation, moving and
// resizing, typing a static text in place, poly lines, the drag feedback
// and the scrolling of the visible part of the screen.

#include <algorithm>

#include "editors/CGraphEditor.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/ContentsHooks.h"
#include "model/blocks/DGrBases.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/ObjectTypeTable.h"
#include "render/SnapGrid.h"

namespace {

// Turns mouse and key events into changes of the block by means of a state. Press saves an undo
// step, remembers where it started and picks the first state; Move settles on the first real
// movement whether objects are moved, copied or created; Release carries the change out and
// EndPress goes back to the pointer. Typing is a state that outlasts the mouse button, and a poly
// line chains its segments from press to press. target_ is the object being worked on, and start_
// and last_ are in the block's own pixels, not the window's.
bool IsPrimitive(const DGrObject* o) { return dynamic_cast<const DGrPrimitive*>(o) != nullptr; }

// Without a current main object the answer is false. It is asked again on each mouse event, so
// nothing about it is kept during a drag.
bool Draft() {
  DMain* main = GetCurrentMain();
  return main && main->GetDraftMoveAndSize();
}

// The rectangle is passed by value, so the caller's own corners stay as they were. A drag up or to
// the left gives a start to the right of or below its end, which this puts in order.
DRect Normal(DRect r) {
  r.Normalize();
  return r;
}

// Sets an object's rectangle again from its own corners (left <= right,
// top <= bottom afterwards).
void NormaliseCorners(DGrObject& o) {
  DPoint a, b;
  o.GetCorners(a, b);
  o.SetRectFromPoints(a, b);
}

}  // namespace

// The object stays owned at each step: the first pointer lets go only after the cast succeeded, so
// a type that is no graphic object is freed. The caller gets an object with the project's defaults
// that is not in any block yet.
std::unique_ptr<DGrObject> CGraphEditor::MakeObject(int typeId) {
  std::unique_ptr<DBase> made(TypeTableFindFactory(typeId));
  auto* object = dynamic_cast<DGrObject*>(made.get());
  if (!object) return nullptr;
  made.release();
  std::unique_ptr<DGrObject> result(object);
  TakeProjectDefaults(*result);
  return result;
}

// The axis with the smaller movement is held at the start. From (10,10), the point (40,15) becomes
// (40,10); equal distances hold x, so the move is vertical.
void CGraphEditor::AxisLock(DPoint& p) const {
  if (std::abs(p.y - start_.y) < std::abs(p.x - start_.x))
    p.y = start_.y;
  else
    p.x = start_.x;
}

// The tool goes back to the pointer as well, so a creation tool serves for one object. Poly lines
// avoid this by ending their segments in FinishSegment.
void CGraphEditor::EndPress() {
  if (GraphEditorView* v = View()) {
    v->ReleaseCapture();
    v->EndDragImage();
  }
  state_ = kIdle;
  pressed_ = false;
  moved_ = false;
  target_ = nullptr;
  DrawHandles();
  tool_ = kPointer;
}

// ------------------------------------------------------------ press

void CGraphEditor::Press(const QPoint& windowPoint, Keys keys) {
  DPoint point;
  // During a poly line a press closes the running segment, and the next one starts at the point
  // returned, which is already on the grid, so the two join exactly. Otherwise a second press
  // while a button is down is ignored.
  if (polyLineActive_) {
    point = FinishSegment(windowPoint);
  } else {
    if (pressed_) return;
    point = ToTerminal(windowPoint);
  }
  DGrObject* handled = HitHandle(windowPoint, handle_);
  if (!(handled && tool_ == kPointer)) {
    if (tool_ == kPointer || tool_ == kBlockSelect) {
      // A selecting drag may begin in the margin and is held one pixel outside the screen, so -20
      // becomes -1. Other tools must start on the screen.
      if (point.x < 0) point.x = -1;
      if (point.x >= W()) point.x = W();
      if (point.y < 0) point.y = -1;
      if (point.y >= H()) point.y = H();
    } else {
      point = Clamp(point);
    }
  }
  // Typing is finished before the undo step is saved, so an empty text has already been removed
  // from the block by then. It also resets state_ and target_ for the new press.
  EndTextEntry();
  DrawHandles();
  pressed_ = true;
  start_ = last_ = point;
  // The step is saved before it is known whether the press will change anything, because Move may
  // already add objects to the block.
  PushUndo();
  switch (tool_) {
    case kBlockSelect:
    case kCreateSymbol:
      state_ = kRubberBand;
      break;
    case kCreateObject: {
      if (polyLineMode_) {
        // Only the first segment clears the selection. Later segments collect in it, and
        // DoubleClick turns them all into one group.
        if (!polyLineActive_) selection_.clear();
        polyLineActive_ = true;
      }
      if (SnapPoint(point)) start_ = last_ = point;
      if (objectType_ == kStaticTextType) {
        // The height of a line in the font the new text gets.
        std::unique_ptr<DGrObject> probe = MakeObject(kStaticTextType);
        auto* line = dynamic_cast<DGrStaticText*>(probe.get());
        if (line) line->m_Text.Set("M");
        const int h = line ? line->GetHeight() : 0;
        if (point.y > H() - h) point.y = H() - h;
        selection_.clear();
        StartTextEntry(point, true);
        // Typing goes on after the button is up. With pressed_ cleared, Release ignores this click
        // and does not end the text entry.
        pressed_ = false;
        UpdateToolbar();
        return;
      }
      std::unique_ptr<DGrObject> object = MakeObject(objectType_);
      // The object made here was only needed to find out its kind; Move makes the real one once
      // the pointer leaves the start.
      if (!object || IsPrimitive(object.get())) break;  // primitives are made by dragging
      object->SetRowOrX(point.x);
      object->SetColOrY(point.y);
      // Its dialog asks after the block it goes into (the jump shows it as
      // the current block), before the block holds it.
      object->SetOwner(block_);
      // The mouse is let go before the dialog opens, so that the dialog can receive it.
      if (GraphEditorView* v = View()) v->ReleaseCapture();
      // Edit takes 1 for a new object and 0 for an existing one, and a result of 0 means
      // cancelled.
      if (object->Edit(1) != 0) {
        object->RecomputeSize();
        auto* rules = CurrentCodecForType(object->GetTypeId());
        const int32_t bytes = rules ? rules->GetRecordSize(*object) : object->GetSize();
        // The plain pointer is kept because ownership moves away in the next line; it is used only
        // in the branch where the object was added.
        DGrObject* added = object.get();
        if (ConfirmBlockSizeIncrease(bytes) && ConfirmedAndAdded(std::move(object), true)) {
          NormaliseCorners(*added);
          added->RecomputeSize();
          block_->RecomputeSize();
          MarkModified(added);
          Hint22();
          SetSelectionTo(added);
          Invalidate(added->GetDrawRect());
          Notify(added, kAdded);
        } else {
          DropLastUndo();
        }
      } else {
        DropLastUndo();
      }
      EndPress();
      UpdateToolbar();
      return;
    }
    case kPointer:
      // A press on a handle is a resize from the start. Otherwise the state stays idle until Move
      // sees what lies under start_.
      if (handled) {
        target_ = handled;
        state_ = kResizing;
        if (GraphEditorView* v = View()) v->BeginDragImage(kResizing);
      }
      break;
    default:
      break;
  }
  DrawDragFeedback(nullptr);
  UpdateToolbar();
}

bool CGraphEditor::ConfirmedAndAdded(std::unique_ptr<DGrObject> object, bool atHead) {
  // The object is taken over in any case: on false it has been deleted, so a pointer the caller
  // kept may be used only after true.
  if (!block_ || !object) return false;
  DGrObject* raw = object.release();
  if (atHead ? block_->AddHead(raw) : block_->AddTail(raw)) return true;
  delete raw;
  return false;
}

// ------------------------------------------------------------ move

void CGraphEditor::Move(const QPoint& windowPoint, Keys keys) {
  DPoint point = ToTerminal(windowPoint);
  // When zoomed in, several window positions fall on one pixel of the block, and there is nothing
  // to do until that pixel changes.
  if (point == last_) return;
  // The pointer tool may lead outside the screen, since moving and resizing keep objects on it by
  // themselves.
  if (state_ != kResizing && tool_ != kPointer) point = Clamp(point);
  if (state_ == kMoving && keys.shift) AxisLock(point);
  // A drag that began on empty ground becomes a selection rectangle. Switching here rather than in
  // Press leaves a plain click a click.
  if (pressed_ && tool_ == kPointer && state_ == kIdle && !RearmostAt(start_) && !FindSelectedAt(start_)) {
    tool_ = kBlockSelect;
    state_ = kRubberBand;
    DrawDragFeedback(nullptr);
  }
  // The rubber band is drawn by XOR, so drawing it again at last_ takes it away. This must happen
  // before the scrolling below shifts the picture.
  if (state_ != kIdle && state_ != kTextEntry && (Draft() || state_ == kRubberBand)) DrawDragFeedback(nullptr);
  if (pressed_) {
    EnsureVisible(point.x, point.y);
    if (GraphEditorView* v = View()) {
      // In draft mode the state is held idle while the window repaints and is then put back, so
      // the drag carries on as before.
      const int held = Draft() ? HoldIdle() : state_;
      v->UpdateWindow();
      RestoreState(held);
    }
  }
  // This block runs on the first movement of a press only; moved_ is set right after it and keeps
  // it from running twice.
  if (pressed_ && state_ == kIdle && !moved_) {
    DGrObject* selectedAtStart = FindSelectedAt(start_);
    if (tool_ == kCreateObject) {
      std::unique_ptr<DGrObject> object = MakeObject(objectType_);
      if (object) {
        if (auto* shape = dynamic_cast<DGrShape*>(object.get())) shape->Filled().Set(filled_);
        if (auto* rect = dynamic_cast<DGrRectangle*>(object.get())) rect->m_Frame.SetValue(frameStyle_);
        // The new object starts as a single point and is in the block from here on, so the drag
        // shows a real object. FinishCreation takes it out again if it is not wanted.
        object->SetRectFromPoints(start_, start_);
        object->RecomputeSize();
        DGrObject* raw = object.get();
        if (ConfirmedAndAdded(std::move(object), true)) {
          target_ = raw;
          MarkModified(raw);
          Hint22();
          state_ = kCreating;
          if (GraphEditorView* v = View()) v->BeginDragImage(kCreating);
        }
      }
    } else if (!selectedAtStart) {
      // Dragging an object that is not selected moves it alone, through target_, and leaves the
      // selection for MoveDragged to settle. With Ctrl a copy is dragged and the original stays.
      DGrObject* alone = RearmostAt(start_);
      if (alone) {
        if (!keys.ctrl) {
          target_ = alone;
        } else if (ConfirmBlockSizeIncrease(alone->GetSize())) {
          std::unique_ptr<DGrObject> copy(static_cast<DGrObject*>(alone->CreateSameType()));
          copy->CopyFrom(*alone);
          DGrObject* raw = copy.get();
          if (ConfirmedAndAdded(std::move(copy), true)) {
            target_ = raw;
            MarkModified(raw);
            Hint22();
          }
        }
      }
      state_ = kMoving;
      if (GraphEditorView* v = View()) v->BeginDragImage(kMoving);
    } else if (keys.ctrl) {
      // All copies are counted together, so the size question comes once and before any is made.
      int32_t total = 0;
      for (DGrObject* o : selection_) total += o->GetSize();
      if (!ConfirmBlockSizeIncrease(total)) {
        // Ending the press here clears pressed_, so that further movement does not bring the same
        // question up again.
        Release(windowPoint, keys);
        last_ = point;
        return;
      }
      std::vector<DGrObject*> copies;
      for (DGrObject* o : selection_) {
        std::unique_ptr<DGrObject> copy(static_cast<DGrObject*>(o->CreateSameType()));
        copy->CopyFrom(*o);
        DGrObject* raw = copy.get();
        if (ConfirmedAndAdded(std::move(copy), true)) {
          copies.push_back(raw);
          MarkModified(raw);
          Hint22();
        }
      }
      // The copies replace the originals in the selection, so it is the copies that follow the
      // pointer.
      selection_ = copies;
      state_ = kMoving;
      if (GraphEditorView* v = View()) v->BeginDragImage(kMoving);
    } else {
      state_ = kMoving;
      if (GraphEditorView* v = View()) v->BeginDragImage(kMoving);
    }
  }
  if (pressed_) moved_ = true;
  // The feedback may change the point to where the image really is. last_ therefore keeps the
  // adjusted point, which the next erasing has to match.
  if (state_ != kIdle && state_ != kTextEntry) DrawDragFeedback(&point);
  last_ = point;
}

// ------------------------------------------------------------ release

void CGraphEditor::Release(const QPoint& windowPoint, Keys keys) {
  // The segments of a poly line end on the next press, not on release.
  if (polyLineActive_ || !pressed_) return;
  DPoint point = ToTerminal(windowPoint);
  if (tool_ == kCreateSymbol || tool_ == kCreateObject) point = Clamp(point);
  if (state_ == kMoving && keys.shift) AxisLock(point);
  if ((state_ == kRubberBand || (state_ != kIdle && Draft())) && start_ != last_) DrawDragFeedback(nullptr);
  // This last step also corrects the point to the grid and the screen edges, so the objects land
  // where the image was shown.
  if (state_ != kIdle && state_ != kRubberBand) DrawDragFeedback(&point);

  if (state_ == kResizing && target_) {
    ResizeTarget(point);
  } else if (state_ != kCreating && point == start_) {
    const bool wasMoving = state_ == kMoving;
    target_ = nullptr;
    ClickSelect(point, keys.shift);
    if (wasMoving) InvalidateScreen();
  } else if (state_ == kCreating && target_) {
    FinishCreation(point);
  } else if (tool_ == kCreateSymbol && point != start_) {
    CreateSymbolFromArea(Normal(DRect(start_, point)));
  } else if (tool_ == kBlockSelect && point != start_) {
    selection_.clear();
    SelectInRect(Normal(DRect(start_, point)));
  } else if (state_ == kMoving) {
    MoveDragged(point, keys.shift);
  } else {
    // The press changed nothing, so the step that Press saved goes away again.
    DropLastUndo();
  }
  EndPress();
  UpdateToolbar();
}

DPoint CGraphEditor::ResizedHandlePoint(const DGrObject& object, const DPoint& point) const {
  int cursor = 0;
  DPoint handlePoint;
  bool found = false;
  for (int i = 0; object.GetHandle(i, cursor, handlePoint); ++i)
    if (cursor == handle_) {
      found = true;
      break;
    }
  if (!found) return point;
  // The pointer's movement is added to the handle's own position, so grabbing a handle off its
  // centre causes no jump: a handle at 100, pressed at 102 and released at 112, goes to 110.
  DPoint to = Clamp(DPoint(handlePoint.x + point.x - start_.x, handlePoint.y + point.y - start_.y));
  // On the grid each handle snaps on the axes it moves; an edge dragged by
  // the bottom or right handles ends one pixel before a grid line.
  const int n = handle_;
  const int s = static_cast<int>(SnapGrid::Program().GetSpacing());
  // Handles 3 and 4 move only y, 5 and 6 only x, the others up to 10 both. A snap onto a line
  // beyond the screen goes back one spacing: with W() 320 and spacing 8, 320 becomes 312.
  if ((n == 1 || n == 2 || (n >= 5 && n <= 10)) && SnapCoordinate(to.x) && to.x >= W()) to.x -= s;
  if ((n >= 1 && n <= 4) || (n >= 7 && n <= 10)) {
    if (SnapCoordinate(to.y) && to.y >= H()) to.y -= s;
  }
  return to;
}

void CGraphEditor::ResizeTarget(const DPoint& point) {
  const DPoint to = ResizedHandlePoint(*target_, point);
  const DRect old = target_->GetDrawRect();
  // An object that may not be edited keeps its shape; the rest of the method runs all the same.
  if (MayBeEdited(*target_)) target_->MoveHandle(handle_, to);
  Invalidate(old);
  Invalidate(target_->GetDrawRect());
  target_->RecomputeSize();
  block_->RecomputeSize();
  MarkModified(target_);
  Hint22();
  Notify(target_, kChanged);
}

void CGraphEditor::FinishCreation(const DPoint& released) {
  // The end is snapped just as Press snapped the start, so both ends of the new object lie on the
  // grid.
  DPoint point = released;
  const DRect before = target_->GetDrawRect();
  SnapPoint(point);
  target_->SetRectFromPoints(start_, point);
  // Primitives are complete once drawn; other types have to be confirmed in their dialog first.
  bool keep = IsPrimitive(target_) || target_->Edit(1) != 0;
  // The object has been in the block since the drag began, so a refusal here means taking it out
  // again.
  if (keep && ConfirmBlockSizeIncrease(target_->GetSize())) {
    NormaliseCorners(*target_);
    MarkModified(target_);
    Hint22();
    SetSelectionTo(target_);
    Invalidate(before);
    Invalidate(target_->GetDrawRect());
    return;
  }
  Invalidate(before);
  // Both repaints come before the deletion, since the object's rectangle cannot be read
  // afterwards.
  Invalidate(target_->GetDrawRect());
  DeleteFromBlock(target_);
  target_ = nullptr;
  Hint22();
  if (!keep) DropLastUndo();
}

// The selection and target_ give up the pointer before the object is destroyed. Callers must take
// its rectangle beforehand and not use the object afterwards.
void CGraphEditor::DeleteFromBlock(DGrObject* object) {
  RemoveFromSelection(object);
  if (target_ == object) target_ = nullptr;
  DContainer::Position pos = block_->FindPosition(object);
  if (pos) block_->DeleteAt(pos);
  block_->SetModified(true);
}

void CGraphEditor::MoveDragged(const DPoint& point, bool shift) {
  // All dragged objects move by one offset, so their arrangement stays. The point has already been
  // adjusted by the feedback in Release.
  const DPoint offset(point.x - start_.x, point.y - start_.y);
  DRect dirty;
  bool first = true;
  for (DGrObject* o : Dragged(true)) {
    const DRect r = Normal(o->GetDrawRect());
    if (first) dirty = r, first = false;
    dirty.IncludeRect(r);
    DPoint a, b;
    o->GetCorners(a, b);
    a += offset;
    b += offset;
    if (MayBeEdited(*o)) {
      o->SetRectFromPoints(a, b);
      o->RecomputeSize();
      MarkModified(o);
    }
    Hint22();
    dirty.IncludeRect(Normal(o->GetDrawRect()));
    Notify(o, kChanged);
  }
  block_->RecomputeSize();
  if (!first) {
    // A child that the changed area touches is included with its whole rectangle, so overlapping
    // neighbours are repainted completely.
    DContainer::Position pos;
    for (DBase* c = block_->GetFirstChild(pos); c; c = block_->GetNextChild(pos))
      if (auto* o = dynamic_cast<DGrObject*>(c); o && o->IntersectsRect(dirty)) dirty.IncludeRect(Normal(o->GetDrawRect()));
  }
  // target_ is set when the dragged object was not part of the selection. It then becomes the
  // selection, or joins it when Shift is held.
  if (target_) {
    if (!shift) selection_.clear();
    AddToSelection(target_);
  }
  if (!first) Invalidate(dirty);
}

// ------------------------------------------------------------ double click, Enter, Delete

DGrObject* CGraphEditor::FindObjectToEdit(const DPoint& point) {
  if (!block_) return nullptr;
  std::vector<DGrObject*> hits;
  // The expanded list can contain members of groups, so a double click can edit one without
  // ungrouping.
  for (DGrObject* o : block_->GetExpandedObjects())
    if (o->HitTestPoint(point)) hits.push_back(o);
  if (hits.empty()) return nullptr;
  if (hits.size() == 1) return hits.front();
  GraphEditorView* v = View();
  // Without a view the first hit is taken. The range check below turns a cancelled choice of -1
  // into no object.
  const int chosen = v ? v->ChooseObject(hits) : 0;
  return chosen >= 0 && chosen < static_cast<int>(hits.size()) ? hits[static_cast<size_t>(chosen)] : nullptr;
}

void CGraphEditor::DoubleClick(const QPoint& windowPoint, Keys keys) {
  if (polyLineActive_) {
    polyLineMode_ = false;
    polyLineActive_ = false;
    // The last segment joins the selection here, which has to come before Group gathers the
    // selected lines.
    FinishSegment(windowPoint);
    if (GraphEditorView* v = View()) v->ReleaseCapture();
    Group();
    DGrObject* group = GetFirstSelected();
    // The size is asked for the finished poly line as a whole, and a refusal removes the group
    // together with its segments.
    if (group && group->IsGroup() && !ConfirmBlockSizeIncrease(group->GetSize())) {
      const DRect r = group->GetDrawRect();
      DeleteFromBlock(group);
      Hint22();
      Invalidate(r);
    }
    objectType_ = 0;
    tool_ = kPointer;
    UpdateToolbar();
    return;
  }
  if (state_ == kTextEntry) {
    EndTextEntry();
    tool_ = kPointer;
  }
  DGrObject* object = FindObjectToEdit(ToTerminal(windowPoint));
  if (!object) return;
  const DRect old = object->GetDrawRect();
  PushUndo();
  DrawHandles();
  // While the dialog is open the editor counts as pressed, so Press ignores further clicks.
  pressed_ = true;
  if (EditExisting(*object, old)) {
    // A member of a group is not selected on its own, because selecting is done with the block's
    // direct children.
    if (!object->GetParentGroup()) SetSelectionTo(object);
  }
  DrawHandles();
  pressed_ = false;
}

bool CGraphEditor::EditExisting(DGrObject& object, const DRect& old) {
  // The caller must have saved an undo step already; this method drops it when the object may not
  // be edited or its dialog is cancelled.
  if (!MayBeEdited(object) || object.Edit(0) == 0) {
    DropLastUndo();
    return false;
  }
  NormaliseCorners(object);
  MarkModified(&object);
  Hint22();
  Invalidate(old);
  Invalidate(object.GetDrawRect());
  Notify(&object, kChanged);
  return true;
}

void CGraphEditor::Enter() {
  if (polyLineActive_) {
    // Enter ends a poly line exactly as a double click at the mouse position would.
    DoubleClick(View() ? View()->CursorPosition() : QPoint());
    return;
  }
  if (state_ == kTextEntry) {
    EndTextEntry();
    tool_ = kPointer;
    return;
  }
  DGrObject* object = GetFirstSelected();
  if (!object) return;
  PushUndo();
  const DRect old = object->GetDrawRect();
  EditExisting(*object, old);
}

void CGraphEditor::Delete() {
  if (state_ == kTextEntry) {
    DGrStaticText* text = TextTarget();
    if (!text) return;
    // The area is marked before the text gets shorter, while its rectangle still covers the last
    // character.
    Invalidate(text->GetDrawRect());
    std::string value = text->m_Text.Get();
    // The character at the caret goes and the caret stays: "ABC" with caret 1 becomes "AC". At the
    // end of the text nothing happens.
    if (caret_ < static_cast<int>(value.size())) {
      value.erase(static_cast<size_t>(caret_), 1);
      text->m_Text.Set(value);
      MarkModified(text);
      Hint22();
      ShowCaret();
    }
    return;
  }
  if (selection_.empty()) return;
  PushUndo();
  DrawHandles();
  // The front object leaves the selection in every round, even if it may not be deleted, so the
  // loop always ends.
  while (!selection_.empty()) {
    DGrObject* o = selection_.front();
    Notify(o, kDeleting);
    RemoveFromSelection(o);
    // The rectangle is read while the object still exists; the notification above comes first for
    // the same reason.
    const DRect r = o->GetDrawRect();
    if (MayBeEdited(*o)) DeleteFromBlock(o);
    Hint22();
    Invalidate(r);
  }
  UpdateToolbar();
}

// ------------------------------------------------------------ text entry

DGrStaticText* CGraphEditor::TextTarget() const {
  // The result is null outside text entry, which makes this the guard of the typing and caret
  // methods.
  return state_ == kTextEntry ? dynamic_cast<DGrStaticText*>(target_) : nullptr;
}

int CGraphEditor::CharWidth() const {
  // A character's step along the text: a text's width also counts the
  // pixel after its last character.
  DGrStaticText probe;
  if (auto* t = dynamic_cast<DGrStaticText*>(target_)) probe.Font().Assign(t->Font());
  probe.m_Text.Set("M");
  const int one = probe.GetWidth();
  probe.m_Text.Set("MM");
  // If "M" is 9 wide and "MM" 17, the step is 8. At least 1 is returned because StartTextEntry
  // divides by it.
  return std::max(1, probe.GetWidth() - one);
}

int CGraphEditor::CharHeight() const {
  DGrStaticText probe;
  if (auto* t = dynamic_cast<DGrStaticText*>(target_)) probe.Font().Assign(t->Font());
  probe.m_Text.Set("M");
  return std::max(1, probe.GetHeight());
}

QRect CGraphEditor::CaretRect() const {
  DGrStaticText* text = TextTarget();
  if (!text || !canvas_) return {};
  const int w = CharWidth(), h = CharHeight();
  const int zx = canvas_->GetZoomX(), zy = canvas_->GetZoomY();
  // Each character moves the caret one step times the zoom: with w 8, zoom 2 and caret 3 it stands
  // 48 window pixels into the text. It covers a whole character when overwriting and is 2 pixels
  // wide otherwise.
  const int x = canvas_->ToWindowX(text->GetRowOrX()) + w * zx * caret_;
  const int y = canvas_->ToWindowY(text->GetColOrY());
  return QRect(x, y, overwrite_ ? w * zx : 2, h * zy);
}

void CGraphEditor::ShowCaret() {
  if (GraphEditorView* v = View(); v && state_ == kTextEntry) v->ShowTextCaret(CaretRect());
}

void CGraphEditor::HideCaret() {
  if (GraphEditorView* v = View()) v->HideTextCaret();
}

void CGraphEditor::StartTextEntry(const DPoint& point, bool searchExisting) {
  if (!block_) return;
  DrawHandles();
  DGrStaticText* text = nullptr;
  int caret = 0;
  if (searchExisting) {
    DContainer::Position pos;
    // The search runs from the last child to the first and takes the first text hit. Texts inside
    // groups are passed over.
    for (DBase* c = block_->GetLastChild(pos); c; c = block_->GetPrevChild(pos))
      if (auto* t = dynamic_cast<DGrStaticText*>(c); t && !t->GetParentGroup() && t->HitTestPoint(point)) {
        text = t;
        break;
      }
    if (text) {
      // target_ has to be set before CharWidth, which measures with the font of the target.
      target_ = text;
      const int w = CharWidth();
      // With a step of 8 and a text starting at 100, a click at 121 gives (121 - 4 - 100) / 8 = 2
      // and one at 128 gives 3. Clicks before or after the text are brought to its ends by the
      // clamp.
      caret = (point.x - w / 2 - text->GetRowOrX()) / w;
      caret = std::clamp(caret, 0, static_cast<int>(text->m_Text.Get().size()));
    }
  }
  if (!text) {
    std::unique_ptr<DGrObject> made = MakeObject(kStaticTextType);
    auto* fresh = dynamic_cast<DGrStaticText*>(made.get());
    if (!fresh) return;
    fresh->SetRowOrX(point.x);
    fresh->SetColOrY(point.y);
    // Where reading its file will put it: on the screen by every edge. An
    // empty text has no extent to keep there (and the placing would fit a
    // font to none), so it is placed as its first character will be read.
    fresh->m_Text.Set("M");
    fresh->KeepOnScreenAsRead();
    fresh->m_Text.Set("");
    if (!ConfirmedAndAdded(std::move(made), true)) return;
    text = fresh;
  }
  // The state and target come before ShowCaret, which shows nothing outside text entry.
  state_ = kTextEntry;
  caret_ = caret;
  target_ = text;
  ShowCaret();
}

void CGraphEditor::EndTextEntry() {
  if (state_ != kTextEntry) return;
  HideCaret();
  if (DGrStaticText* text = TextTarget()) {
    if (!text->m_Text.Get().empty()) {
      // Typing leaves the stored size alone, so it is settled here once, and the block is
      // corrected by the difference instead of being measured again.
      const int32_t before = text->GetSize();
      text->RecomputeSize();
      if (block_) block_->AdjustSize(text->GetSize() - before);
    } else {
      // A text left empty is removed, so clicking with the text tool and typing nothing leaves no
      // invisible object.
      Invalidate(text->GetDrawRect());
      DeleteFromBlock(text);
    }
  }
  state_ = kIdle;
  target_ = nullptr;
}

void CGraphEditor::TypeCharacter(uint8_t c) {
  DGrStaticText* text = TextTarget();
  if (!text) return;
  std::string value = text->m_Text.Get();
  const int maximum = static_cast<int>(text->GetMaxTextLength());
  // One character more stays on the screen: the text's last pixel is its
  // right edge, the screen's last is W - 1.
  const int w = CharWidth();
  // With W() 320 and a step of 8, a right edge at 311 still allows a character, since 311 + 1 + 8
  // is 320; at 312 it is refused. The limits hold for overwriting too.
  if (caret_ >= maximum || text->GetRight() + 1 + w > W() || static_cast<int>(value.size()) >= maximum) return;
  // If the caret stands beyond the end, spaces fill the gap so that the insert position exists.
  if (caret_ > static_cast<int>(value.size())) value.resize(static_cast<size_t>(caret_), ' ');
  if (overwrite_ && caret_ < static_cast<int>(value.size()))
    value[static_cast<size_t>(caret_)] = static_cast<char>(c);
  else
    value.insert(value.begin() + caret_, static_cast<char>(c));
  ++caret_;
  text->m_Text.Set(value);
  ShowCaret();
  Invalidate(text->GetDrawRect());
  MarkModified(text);
  Hint22();
}

void CGraphEditor::Backspace() {
  DGrStaticText* text = TextTarget();
  if (!text || text->m_Text.Get().empty() || caret_ <= 0) return;
  // The caret steps back first, and Delete then removes the character it stands on, so both keys
  // share one path.
  --caret_;
  Delete();
}

void CGraphEditor::CaretHome() {
  if (!TextTarget()) return;
  caret_ = 0;
  ShowCaret();
}

void CGraphEditor::CaretEnd() {
  if (DGrStaticText* text = TextTarget()) {
    // The caret may stand one place after the last character, where typing appends.
    caret_ = static_cast<int>(text->m_Text.Get().size());
    ShowCaret();
  }
}

void CGraphEditor::CaretLeft() {
  if (!TextTarget() || caret_ == 0) return;
  --caret_;
  ShowCaret();
}

void CGraphEditor::CaretRight() {
  DGrStaticText* text = TextTarget();
  if (!text || caret_ >= static_cast<int>(text->m_Text.Get().size())) return;
  ++caret_;
  ShowCaret();
}

void CGraphEditor::ToggleOverwrite() {
  // The mode can be switched at any time and is kept; outside text entry the call below shows
  // nothing.
  overwrite_ = !overwrite_;
  ShowCaret();
}

// ------------------------------------------------------------ poly line

void CGraphEditor::StartPolyLine() {
  SetTool(kCreateObject, kLineType);
  polyLineMode_ = true;
  // The line only becomes active with the first press; until then a press has no earlier segment
  // to finish.
  polyLineActive_ = false;
}

DPoint CGraphEditor::FinishSegment(const QPoint& windowPoint) {
  DPoint point = Clamp(ToTerminal(windowPoint));
  if (state_ != kIdle) DrawDragFeedback(&point);
  // Without movement since the last press there is no line to finish, and only the resets below
  // take place. This is the case when a double click's second press follows on the same spot.
  if (state_ == kCreating && target_) {
    SnapPoint(point);
    const DRect before = target_->GetDrawRect();
    target_->SetRectFromPoints(start_, point);
    NormaliseCorners(*target_);
    MarkModified(target_);
    Hint22();
    AddToSelection(target_);
    Invalidate(before);
    Invalidate(target_->GetDrawRect());
  }
  if (GraphEditorView* v = View()) v->EndDragImage();
  // The tool stays as it is, unlike in EndPress, so the next movement can start another line.
  state_ = kIdle;
  pressed_ = false;
  moved_ = false;
  target_ = nullptr;
  DrawHandles();
  return point;
}

// ------------------------------------------------------------ feedback

void CGraphEditor::DrawDragFeedback(DPoint* given) {
  // Null means draw again at the last point. A given point is both input and output for moving,
  // resizing and creating.
  DPoint point = given ? *given : last_;
  switch (state_) {
    case kIdle:
      return;
    case kMoving:
    case kResizing:
    case kCreating: {
      if (state_ == kMoving) {
        const SnapGrid& grid = SnapGrid::Program();
        const int s = static_cast<int>(grid.GetStep());
        DRect r;
        bool any = false;
        // The dragged objects are adjusted as one rectangle, so the limits and the grid apply to
        // the group, not to each object.
        for (DGrObject* o : Dragged()) {
          DRect d = Normal(o->GetDrawRect());
          if (!any)
            r = d, any = true;
          else
            r.IncludeRect(d);
        }
        if (any) {
          const int d = handle_ == 4 || handle_ == 5 || handle_ == 10 ? 1 : 0;
          // The shift is limited to the screen and then reduced to the grid. With step 8 and d 0,
          // a left edge at 21 and a drag from 30 to 45 reach 36; the remainder 4 is taken off, the
          // result is 41 and the edge lands on 32.
          auto adjust = [&](int startValue, int value, int low, int high, int size) {
            int delta = value - startValue;
            bool edge = false;
            if (low + delta < 0) delta = -low;
            if (high + delta >= size) {
              delta = size - high - 1;
              edge = true;
            }
            // At the far edge the grid is not applied, so objects can be pushed right up to the
            // border.
            if (edge) return startValue + delta - d;
            const int m = ((low + delta) % s + s) % s;
            return startValue + delta - d - m;
          };
          point.x = adjust(start_.x, point.x, r.Left(), r.Right(), W());
          point.y = adjust(start_.y, point.y, r.Top(), r.Bottom(), H());
        }
      }
      if (GraphEditorView* v = View()) v->DragImageStep(start_, point);
      if (given) *given = point;
      break;
    }
    case kRubberBand:
      // Calling this twice with the same corners restores the picture, which Move and Release use
      // to erase the band.
      DrawXorRect(DRect(start_, point));
      break;
    case kTextEntry:
      if (target_) RedrawObject(*target_, 0);
      break;
    default:
      break;
  }
  if (canvas_) canvas_->CopyToWindow(nullptr);
}

// ------------------------------------------------------------ scrolling

void CGraphEditor::Resize(int w, int h) {
  const bool grew = w > visibleWidth_ || h > visibleHeight_;
  visibleWidth_ = w;
  visibleHeight_ = h;
  UpdateHScrollBar();
  UpdateVScrollBar();
  EnsureVisible(scrollX_, scrollY_);
  // Only a larger window uncovers new parts; a smaller one needs no full repaint.
  if (grew) InvalidateScreen();
}

void CGraphEditor::ScrollTo(int x, int y) {
  if (x == scrollX_ && y == scrollY_) return;
  const bool typing = state_ == kTextEntry;
  // The caret is hidden at its old place before the contents move and is shown again from the new
  // scroll position.
  if (typing) HideCaret();
  GraphEditorView* v = View();
  const int zx = canvas_ ? canvas_->GetZoomX() : 1, zy = canvas_ ? canvas_->GetZoomY() : 1;
  const int oldX = scrollX_, oldY = scrollY_;
  if (canvas_) canvas_->SetScroll(x, y);
  scrollX_ = x;
  scrollY_ = y;
  // Scroll positions are in block pixels and the window moves in its own, hence the zoom: going
  // from 10 to 4 at zoom 2 moves the contents by 12.
  if (v) v->ScrollWindow((oldX - x) * zx, (oldY - y) * zy);
  if (x != oldX) UpdateHScrollBar();
  if (y != oldY) UpdateVScrollBar();
  if (typing) ShowCaret();
}

int CGraphEditor::ScrollRoom(bool horizontal) const {
  if (!canvas_) return 0;
  const int z = horizontal ? canvas_->GetZoomX() : canvas_->GetZoomY();
  const int size = horizontal ? W() : H();
  const int both = (horizontal ? canvas_->GetLeftMargin() + canvas_->GetRightMargin()
                               : canvas_->GetTopMargin() + canvas_->GetBottomMargin()) / z;
  const int far = (horizontal ? canvas_->GetRightMargin() : canvas_->GetBottomMargin()) / z;
  const int scroll = horizontal ? scrollX_ : scrollY_;
  const int visible = horizontal ? visibleWidth_ : visibleHeight_;
  // The margins are window pixels brought to block pixels above. With size 320, margins 20 in all
  // and 200 visible, scrolling ends at 141, since 141 + 200 is 341.
  if (scroll + visible >= size + both + 1) return 0;
  // A fixed amount, not the distance to the end; a view wider than the
  // screen and its far margin has none (it would scroll backwards).
  return std::max(0, size + far - visible + 1);
}

void CGraphEditor::ScrollBack(bool horizontal, int n) {
  if (n == 0) n = 1;
  const int scroll = horizontal ? scrollX_ : scrollY_;
  // The distance is cut off at the start, so a very large n simply goes to 0. An n of 0 counts as
  // 1, so a tiny window still scrolls.
  const int to = n < scroll ? scroll - n : 0;
  if (to == scroll) return;
  if (horizontal)
    ScrollTo(to, scrollY_);
  else
    ScrollTo(scrollX_, to);
}

void CGraphEditor::ScrollForth(bool horizontal, int n) {
  const int room = ScrollRoom(horizontal);
  if (n == 0) n = 1;
  // The room limits the step, and a room of 0 stops it before any scrolling.
  const int by = n < room ? n : room;
  if (by == 0) return;
  if (horizontal)
    ScrollTo(scrollX_ + by, scrollY_);
  else
    ScrollTo(scrollX_, scrollY_ + by);
}

void CGraphEditor::EnsureVisible(int x, int y) {
  if (!canvas_) return;
  const int zx = canvas_->GetZoomX(), zy = canvas_->GetZoomY();
  const int L = canvas_->GetLeftMargin() / zx, T = canvas_->GetTopMargin() / zy;
  const int LR = (canvas_->GetLeftMargin() + canvas_->GetRightMargin()) / zx;
  const int TB = (canvas_->GetTopMargin() + canvas_->GetBottomMargin()) / zy;
  // Points well outside the screen and its margins are ignored, so a pointer far away does not
  // drag the view along.
  if (x < -L || y < -T || x > W() + LR || y > H() + TB) return;
  int nx = scrollX_, ny = scrollY_;
  // With 200 visible, a margin of 10 and scroll 0, x 250 passes the limit of 189 and gives 62,
  // which brings it just inside the right edge.
  if (x >= scrollX_ + visibleWidth_ - L - 1)
    nx = x - visibleWidth_ + L + 2;
  else if (L < scrollX_ && x < scrollX_ - L)
    nx = x + L;
  // If the screen and its margin fit the view, it stays at the start rather than following the
  // pointer.
  if (nx < 0 || W() + L < visibleWidth_ - 1) nx = 0;
  if (y >= scrollY_ + visibleHeight_ - T - 1)
    ny = y - visibleHeight_ + T + 3;
  else if (T < scrollY_ && y < scrollY_ - T)
    ny = y + T;
  if (ny < 0 || H() + T < visibleHeight_ - 1) ny = 0;
  ScrollTo(nx, ny);
}

void CGraphEditor::UpdateScrollBar(bool horizontal) {
  // While a scroll message is being handled the bar is left alone and the update is only noted;
  // ApplyPendingScrollBars makes up for it.
  if ((horizontal ? hScrollBusy_ : vScrollBusy_) > 0) {
    (horizontal ? hScrollPending_ : vScrollPending_) = true;
    return;
  }
  (horizontal ? hScrollPending_ : vScrollPending_) = false;
  const int scroll = horizontal ? scrollX_ : scrollY_;
  // A view that is scrolled keeps its bar even with no room left ahead, or there would be no way
  // back.
  const bool wanted = scroll != 0 || ScrollRoom(horizontal) != 0;
  int both = 0;
  if (canvas_)
    both = horizontal ? (canvas_->GetLeftMargin() + canvas_->GetRightMargin()) / canvas_->GetZoomX()
                      : (canvas_->GetTopMargin() + canvas_->GetBottomMargin()) / canvas_->GetZoomY();
  const int range = (horizontal ? W() - visibleWidth_ : H() - visibleHeight_) + both;
  if (GraphEditorView* v = View()) v->SetScrollBar(horizontal, wanted, std::max(0, range), scroll);
}

void CGraphEditor::ApplyPendingScrollBars() {
  if (hScrollPending_) UpdateHScrollBar();
  if (vScrollPending_) UpdateVScrollBar();
}

void CGraphEditor::Scroll(bool horizontal, int code, int thumb) {
  // Begin and end have to pair up, so the cases below leave by break and none returns early.
  BeginScrollMessage(horizontal);
  const int visible = horizontal ? visibleWidth_ : visibleHeight_;
  const int scroll = horizontal ? scrollX_ : scrollY_;
  auto back = [&](int n) { horizontal ? ScrollLeft(n) : ScrollUp(n); };
  auto forth = [&](int n) { horizontal ? ScrollRight(n) : ScrollDown(n); };
  switch (code) {
    case 0: back(visible / 10); break;
    case 1: forth(visible / 10); break;
    case 2: back(visible); break;
    case 3: forth(visible); break;
    case 4:
    case 5:
      // The thumb gives an absolute position, which is turned into a distance: thumb 30 at scroll
      // 50 goes back 20. An equal position does nothing.
      if (thumb < scroll)
        back(scroll - thumb);
      else if (thumb > scroll)
        forth(thumb - scroll);
      break;
    case 6: back(0xFFFF); break;
    case 7: forth(0xFFFF); break;
    default: break;
  }
  EndScrollMessage(horizontal);
}
