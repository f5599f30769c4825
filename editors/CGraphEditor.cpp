/*
 * Keeps the shared state behind editing one graphic block: the selection, the undo snapshots, the
 * handles, grid snapping, the size questions and redrawing. The block's last child is the rearmost
 * object, so a search from last to first finds the rear object first, and drawing in that order
 * leaves the first child on top. The mouse and the handles use window pixels, objects use terminal
 * pixels, and the canvas converts between them. The canvas, the view and the block may each be
 * absent, so methods test for them. PushUndo has to run before a change, because it copies the
 * block as it stands; MarkModified reports the change.
 */
#include "editors/CGraphEditor.h"

#include <QPainter>

#include <algorithm>

#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/SmallUtilities.h"
#include "model/project/BlockPicture.h"
#include "platform/UserPrompt.h"
#include "render/SnapGrid.h"
#include "render/TerminalCanvas.h"

// One undo step: a copy of the block, the tool, and the selection by
// position in the block's list.
struct CGraphEditor::Snapshot {
  std::unique_ptr<DGraphicBlock> block;
  int tool = 1;
  int objectType = 26;
  std::vector<int> selection;
  bool filled = false;
};

// The constructor and destructor are defined here because undo_ owns Snapshot objects, and
// Snapshot is a complete type only from this point on.
CGraphEditor::CGraphEditor() = default;

CGraphEditor::~CGraphEditor() {
  selection_.clear();
  undo_.clear();
}

// The visible size is taken from the first canvas only; a later canvas leaves it as it is. canvas_
// must be set before W() and H() are asked, as they read it.
void CGraphEditor::SetCanvas(EditorCanvas* canvas) {
  canvas_ = canvas;
  if (canvas_ && visibleWidth_ == 0) {
    visibleWidth_ = W();
    visibleHeight_ = H();
  }
}

GraphEditorView* CGraphEditor::View() const { return canvas_ ? canvas_->GetView() : nullptr; }

DProject* CGraphEditor::Project() const {
  DProject* p = canvas_ ? canvas_->GetProject() : nullptr;
  return p ? p : GetCurrentProject();
}

// Without a canvas that has a project, the current terminal's screen gives the width, and 1 stands
// in when there is none. This fallback never goes below 1, which Clamp relies on.
int CGraphEditor::W() const {
  if (canvas_ && canvas_->GetProject()) return canvas_->GetTerminalWidth();
  TerminalModel* t = GetCurrentTerminal();
  return t && t->GetScreenInfo() ? std::max(1, t->GetScreenInfo()->GetWidth()) : 1;
}

int CGraphEditor::H() const {
  if (canvas_ && canvas_->GetProject()) return canvas_->GetTerminalHeight();
  TerminalModel* t = GetCurrentTerminal();
  return t && t->GetScreenInfo() ? std::max(1, t->GetScreenInfo()->GetHeight()) : 1;
}

// Without a canvas the point passes through unchanged, as if the zoom were 1.
DPoint CGraphEditor::ToTerminal(const QPoint& p) const {
  return canvas_ ? canvas_->ToTerminalPoint(p) : DPoint(p.x(), p.y());
}

// Limits a point to 0 .. W() - 1 and 0 .. H() - 1. std::clamp is undefined when its upper bound
// lies below the lower one, so W() and H() must be at least 1.
DPoint CGraphEditor::Clamp(DPoint p) const {
  p.x = std::clamp(p.x, 0, W() - 1);
  p.y = std::clamp(p.y, 0, H() - 1);
  return p;
}

void CGraphEditor::Hint22() {
  if (GraphEditorView* v = View()) v->SendHint(22, block_);
}

void CGraphEditor::UpdateToolbar() {
  if (GraphEditorView* v = View()) v->UpdateToolbarState();
}

bool CGraphEditor::MayBeEdited(const DGrObject& object) const { return object.IsInOrdinaryBlock(); }

// ------------------------------------------------------------ tool

void CGraphEditor::SetTool(int tool, int objectType) {
  // Text entry ends first, while tool_, objectType_ and state_ still have the values it was
  // started with.
  EndTextEntry();
  tool_ = tool;
  objectType_ = objectType;
  state_ = kIdle;
  polyLineMode_ = false;
  polyLineActive_ = false;
}

// ------------------------------------------------------------ selection

bool CGraphEditor::AddToSelection(DGrObject* object) {
  // Keeps the selection free of duplicates and in the order of selecting. That order matters: the
  // last object gets the filled handles, and hit tests on the selection answer with the earliest
  // match. Null and already selected objects are ignored, yet the answer is still true.
  if (object && !IsSelected(object)) selection_.push_back(object);
  return true;
}

void CGraphEditor::RemoveFromSelection(DGrObject* object) {
  selection_.erase(std::remove(selection_.begin(), selection_.end(), object), selection_.end());
}

bool CGraphEditor::IsSelected(const DGrObject* object) const {
  return std::find(selection_.begin(), selection_.end(), object) != selection_.end();
}

void CGraphEditor::SetSelectionTo(DGrObject* object) {
  selection_.clear();
  AddToSelection(object);
}

void CGraphEditor::SelectAll() {
  if (!block_) return;
  DContainer::Position pos;
  // Adds to the present selection without clearing it. Members of a group are passed over, because
  // the group itself is selected in their place.
  for (DBase* c = block_->GetFirstChild(pos); c; c = block_->GetNextChild(pos))
    if (auto* o = dynamic_cast<DGrObject*>(c); o && !o->GetParentGroup()) AddToSelection(o);
}

bool CGraphEditor::SelectInRect(const DRect& rect) {
  if (!block_) return false;
  bool found = false;
  DContainer::Position pos;
  // Runs from rear to front, so among newly added objects the frontmost comes last in the
  // selection. An object that was already selected still counts as found.
  for (DBase* c = block_->GetLastChild(pos); c; c = block_->GetPrevChild(pos)) {
    auto* o = dynamic_cast<DGrObject*>(c);
    if (!o || o->GetParentGroup()) continue;
    if (o->IsInsideRect(rect)) {
      AddToSelection(o);
      found = true;
    }
  }
  return found;
}

DGrObject* CGraphEditor::RearmostAt(const DPoint& point) const {
  if (!block_) return nullptr;
  DContainer::Position pos;
  for (DBase* c = block_->GetLastChild(pos); c; c = block_->GetPrevChild(pos))
    if (auto* o = dynamic_cast<DGrObject*>(c); o && !o->GetParentGroup() && o->HitTestPoint(point)) return o;
  return nullptr;
}

bool CGraphEditor::SelectObjectAt(const DPoint& point) {
  DGrObject* o = RearmostAt(point);
  if (o) AddToSelection(o);
  return o != nullptr;
}

DGrObject* CGraphEditor::FindSelectedAt(const DPoint& point) const {
  for (DGrObject* o : selection_)
    if (o->HitTestPoint(point)) return o;
  return nullptr;
}

// Repeated clicks step through stacked objects from rear to front. With A in front of B in front
// of C, all under the point, plain clicks select C, then B, then A, and then C again. With extend
// the earlier selection is kept.
bool CGraphEditor::ClickSelect(const DPoint& point, bool extend) {
  DGrObject* p = FindSelectedAt(point);
  DGrObject* q = nullptr;
  if (p && block_) {
    // The next object at the point in front of p.
    DContainer::Position pos = block_->FindPosition(p);
    // Earlier children lie further in front, so walking backwards from p meets the nearest object
    // above it first. If p has no position in the block, the loop is skipped.
    for (DBase* c = pos ? block_->GetPrevChild(pos) : nullptr; c; c = block_->GetPrevChild(pos))
      if (auto* o = dynamic_cast<DGrObject*>(c); o && !o->GetParentGroup() && o->HitTestPoint(point)) {
        q = o;
        break;
      }
  }
  // Nothing selected at the point, or nothing further in front: start again at the rear.
  if (!p || !q) q = RearmostAt(point);
  if (!extend) selection_.clear();
  if (!q) return false;
  // p and q are the same when the search came round to the selected object, for example when it is
  // the only one there. The click then deselects it, through the clear above or, with extend, by
  // removing just this object.
  if (p != q)
    AddToSelection(q);
  else if (extend)
    RemoveFromSelection(q);
  return true;
}

// Leaves rect untouched and answers false when nothing is selected. Each rectangle is normalised
// before it is merged, since an object may have its corners in swapped order.
bool CGraphEditor::GetSelectionBounds(DRect& rect) const {
  if (selection_.empty()) return false;
  rect = selection_.front()->GetDrawRect();
  rect.Normalize();
  for (DGrObject* o : selection_) {
    DRect r = o->GetDrawRect();
    r.Normalize();
    rect.IncludeRect(r);
  }
  return true;
}

// Appends to the list without emptying it; a selected group contributes the objects it collects
// instead of itself.
void CGraphEditor::FlattenSelection(std::vector<DGrObject*>& list) const {
  for (DGrObject* o : selection_) {
    if (auto* g = dynamic_cast<DGrGroup*>(o)) {
      std::vector<DBase*> members;
      g->CollectObjects(members);
      for (DBase* m : members)
        if (auto* mo = dynamic_cast<DGrObject*>(m)) list.push_back(mo);
    } else {
      list.push_back(o);
    }
  }
}

// A set target_ takes precedence over the selection; IsDragged applies the same rule, and the two
// have to stay in step. The list is a copy, so the caller may change the selection while going
// through it.
std::vector<DGrObject*> CGraphEditor::Dragged(bool backwards) const {
  std::vector<DGrObject*> list;
  if (target_)
    list.push_back(target_);
  else
    list = selection_;
  if (backwards) std::reverse(list.begin(), list.end());
  return list;
}

bool CGraphEditor::IsDragged(const DGrObject* object) const { return target_ ? object == target_ : IsSelected(object); }

// ------------------------------------------------------------ undo

void CGraphEditor::PushUndo() {
  if (!block_) return;
  auto s = std::make_unique<Snapshot>();
  // The copy gets the block's own type first and its contents second. The selection is stored as
  // positions, because pointers to the live objects would mean nothing once the contents are put
  // back.
  s->block.reset(static_cast<DGraphicBlock*>(block_->CreateSameType()));
  const bool tracking = IsSizeTracking();
  s->block->Assign(*block_);
  (void)tracking;
  s->tool = tool_;
  s->objectType = objectType_;
  s->filled = filled_;
  for (DGrObject* o : selection_) {
    const int index = block_->IndexOf(o);
    // An object that is not found in the block's own list has no position to restore and is left
    // out.
    if (index >= 0) s->selection.push_back(index);
  }
  // Beyond kUndoDepth steps the oldest snapshots, at the front, are dropped.
  undo_.push_back(std::move(s));
  while (static_cast<int>(undo_.size()) > kUndoDepth) undo_.erase(undo_.begin());
}

bool CGraphEditor::Undo() {
  if (undo_.empty() || !block_) return false;
  std::unique_ptr<Snapshot> s = std::move(undo_.back());
  undo_.pop_back();
  // The object pointers are let go before Assign replaces the block's contents, and the selection
  // is rebuilt by position only afterwards.
  selection_.clear();
  target_ = nullptr;
  block_->Assign(*s->block);
  tool_ = s->tool;
  objectType_ = s->objectType;
  filled_ = s->filled;
  for (int index : s->selection)
    if (auto* o = dynamic_cast<DGrObject*>(block_->FindChildByIndex(index))) AddToSelection(o);
  block_->RecomputeSize();
  // Undoing counts as a change too: the block and the document are marked, with no single object
  // to name.
  MarkModified(nullptr);
  return true;
}

bool CGraphEditor::DropLastUndo() {
  if (undo_.empty()) return false;
  undo_.pop_back();
  return true;
}

void CGraphEditor::ClearUndo() { undo_.clear(); }

// ------------------------------------------------------------ handles

DGrObject* CGraphEditor::HitHandle(const QPoint& windowPoint, int& handle) const {
  // The answer is the handle's number, or 0 with a null object when nothing is hit. Where handles
  // overlap, the object selected earliest wins. The point is in window pixels, as are the boxes.
  handle = 0;
  for (DGrObject* o : selection_) {
    if (o->GetParentGroup()) continue;
    int cursor = 0;
    DPoint point;
    for (int i = 0; o->GetHandle(i, cursor, point); ++i) {
      const DRect box = GetHandleBox(cursor, point);
      if (windowPoint.x() >= box.Left() && windowPoint.x() < box.Right() && windowPoint.y() >= box.Top() &&
          windowPoint.y() < box.Bottom()) {
        handle = cursor;
        return o;
      }
    }
  }
  return nullptr;
}

// Gives the 7 by 7 window box of a handle, with the right and bottom bounds exclusive. The number
// decides the side: 3 above, 4 below, 5 right, 6 left, 7 to 10 the corners; others are centred on
// the point.
DRect CGraphEditor::GetHandleBox(int n, const DPoint& handlePoint) const {
  int cx = canvas_ ? canvas_->ToWindowX(handlePoint.x) : handlePoint.x;
  int cy = canvas_ ? canvas_->ToWindowY(handlePoint.y) : handlePoint.y;
  const int zx = canvas_ ? canvas_->GetZoomX() : 1, zy = canvas_ ? canvas_->GetZoomY() : 1;
  // A terminal pixel covers zx by zy window pixels, so the anchor moves to the middle or far edge
  // of that pixel. At zoom 4, handle 10 moves by 3 both ways and its box starts there, while
  // handle 4 moves 2 across and 3 down.
  if (zx != 1) {
    if ((n >= 1 && n <= 4) || n == 11 || n == 12)
      cx += zx / 2;
    else if (n == 5 || n == 8 || n == 10)
      cx += zx - 1;
  }
  if (zy != 1 && n >= 1 && n <= 12) {
    if (n == 4 || n == 9 || n == 10)
      cy += zy - 1;
    else if (n != 3 && n != 7 && n != 8)
      cy += zy / 2;
  }
  int bx = cx - 3, by = cy - 3;
  switch (n) {
    case 3: by = cy - 6; break;
    case 4: by = cy; break;
    case 5: bx = cx; break;
    case 6: bx = cx - 6; break;
    case 7: bx = cx - 6, by = cy - 6; break;
    case 8: bx = cx, by = cy - 6; break;
    case 9: bx = cx - 6, by = cy; break;
    case 10: bx = cx, by = cy; break;
    default: break;
  }
  return DRect(bx, by, bx + 7, by + 7);
}

void CGraphEditor::DrawHandles() {
  QPainter* painter = canvas_ ? canvas_->GetDevice() : nullptr;
  if (!painter) return;
  painter->save();
  // With black this mode inverts what is below, so drawing the same handles a second time removes
  // them. The selection and the zoom must therefore not change between the two calls.
  painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter->setPen(Qt::NoPen);
  for (size_t i = 0; i < selection_.size(); ++i) {
    DGrObject* o = selection_[i];
    if (o->GetParentGroup()) continue;
    const bool last = i + 1 == selection_.size();
    int cursor = 0;
    DPoint point;
    for (int h = 0; o->GetHandle(h, cursor, point); ++h) {
      const DRect box = GetHandleBox(cursor, point);
      const QRect r(box.Left(), box.Top(), 7, 7);
      // The last selected object's handles are filled; the others are
      // outlines.
      if (last) {
        painter->fillRect(r, Qt::black);
      } else {
        painter->fillRect(QRect(r.left(), r.top(), 7, 1), Qt::black);
        painter->fillRect(QRect(r.left(), r.bottom(), 7, 1), Qt::black);
        // The sides leave out the corner pixels, which the top and bottom lines already cover;
        // inverting them twice would make them vanish.
        painter->fillRect(QRect(r.left(), r.top() + 1, 1, 5), Qt::black);
        painter->fillRect(QRect(r.right(), r.top() + 1, 1, 5), Qt::black);
      }
    }
  }
  painter->restore();
}

// ------------------------------------------------------------ grid

bool CGraphEditor::SnapPoint(DPoint& point) const {
  const SnapGrid& grid = SnapGrid::Program();
  if (!grid.GetSnap()) return false;
  const int s = static_cast<int>(grid.GetSpacing());
  if (s <= 0) return false;
  int x = point.x + s / 2, y = point.y + s / 2;
  // Handles 4, 5 and 10 move the bottom or right edge, which should end one pixel before the grid
  // line. With spacing 8, 13 becomes 17 and then 16, or 15 for these handles.
  const int d = state_ == kResizing && (handle_ == 4 || handle_ == 5 || handle_ == 10) ? 1 : 0;
  x = x - d - (x % s);
  y = y - d - (y % s);
  // Rounding up can leave the screen, so the point goes back one grid step: at width 320 and
  // spacing 8, 318 gives 320 and then 312.
  if (x >= W()) x -= s;
  if (y >= H()) y -= s;
  point = DPoint(x, y);
  return true;
}

// Rounds one coordinate as SnapPoint does, but without the check against the screen size, as it
// can't tell x from y. False means v is unchanged because snapping is off.
bool CGraphEditor::SnapCoordinate(int32_t& v) const {
  const SnapGrid& grid = SnapGrid::Program();
  if (!grid.GetSnap()) return false;
  const int s = static_cast<int>(grid.GetSpacing());
  if (s <= 0) return false;
  v += s / 2;
  if (state_ == kResizing && (handle_ == 4 || handle_ == 5 || handle_ == 10))
    v = v - (v % s) - 1;
  else
    v -= v % s;
  return true;
}

// ------------------------------------------------------------ size check

std::string CGraphEditor::BlockSizeQuestion(int32_t bytes, int32_t total, int32_t maximum) {
  return SizeQuestion(SizeQuestionTexts{"bytes to the block", "This would make the block size",
                                        " Maximum graphic block size in this terminal is"},
                      bytes, total, maximum);
}

// The project's limit is asked about first, then the block's, so the user may see two questions. A
// maximum of 0 means no limit. With 900 bytes used, 200 more and a maximum of 1000, the total of
// 1100 brings up the question, and only Yes lets the change go on.
bool CGraphEditor::ConfirmBlockSizeIncrease(int32_t bytes) {
  DBase* project = Project();
  if (project && !ConfirmProjectSizeIncrease(*project, bytes)) return false;
  if (!block_) return true;
  const int32_t total = block_->GetSize() + bytes;
  auto* rules = RulesOf<BlockRules>(CurrentCodecForType(DGraphicBlock::kTypeId));
  const int32_t maximum = rules ? rules->GetMaxBlockSize() : 0;
  if (maximum == 0 || maximum >= total) return true;
  return AskUser(BlockSizeQuestion(bytes, total, maximum), "Maximum block size reached", PromptButtons::YesNo,
                 PromptIcon::Question, PromptAnswer::No) == PromptAnswer::Yes;
}

// ------------------------------------------------------------ drawing

void CGraphEditor::DrawArea(const DRect& rect, bool selectedOnly) {
  CTerminalColorCanvas* canvas = canvas_ ? canvas_->GetTerminalCanvas() : nullptr;
  if (!canvas || !block_) return;
  if (selectedOnly) {
    // The first pass of all selected objects is finished before any second pass, so no first pass
    // can cover another object's second one. The rectangle plays no part here.
    for (bool first : {true, false})
      for (DGrObject* o : selection_) {
        if (o->GetParentGroup()) continue;
        if (first)
          o->DrawFirstPass(*canvas, 0);
        else
          o->DrawSecondPass(*canvas, 0);
      }
    return;
  }
  const bool dragging = state_ != kIdle && state_ != kTextEntry;
  DMain* main = GetCurrentMain();
  const bool draft = main && main->GetDraftMoveAndSize();
  DGraphicBlock* background = nullptr;
  if (View() && View()->ShowsBackgroundBlock()) background = FindBackgroundBlock(*block_);
  // The predicate picks out the objects being dragged, and none at all in draft mode or when the
  // editor is idle or taking text.
  DrawBlockObjects(*block_, background, *canvas, rect,
                   [&](const DGrObject& o) { return dragging && !draft && IsDragged(&o); });
}

void CGraphEditor::DrawBackgroundBlock(const DRect& rect, bool firstPass, bool secondPass) {
  CTerminalColorCanvas* canvas = canvas_ ? canvas_->GetTerminalCanvas() : nullptr;
  if (!canvas || !block_ || !View() || !View()->ShowsBackgroundBlock()) return;
  DGraphicBlock* background = FindBackgroundBlock(*block_);
  if (!background) return;
  for (int pass = 0; pass < 2; ++pass) {
    if ((pass == 0 && !firstPass) || (pass == 1 && !secondPass)) continue;
    DContainer::Position pos;
    // From last to first, so the block's first child ends up on top; objects outside the rectangle
    // are skipped.
    for (DBase* c = background->GetLastChild(pos); c; c = background->GetPrevChild(pos)) {
      auto* o = dynamic_cast<DGrObject*>(c);
      if (!o || !o->IntersectsRect(rect)) continue;
      if (pass == 0)
        o->DrawFirstPass(*canvas, 0);
      else
        o->DrawSecondPass(*canvas, 0);
    }
  }
}

void CGraphEditor::Invalidate(const DRect& rect) {
  GraphEditorView* v = View();
  if (!v || !canvas_) return;
  DRect r = rect;
  r.Normalize();
  // The margin is in window pixels and takes in the handles, which reach up to 7 pixels beyond an
  // object's edge.
  v->InvalidateWindow(canvas_->ToWindowRect(r).adjusted(-10, -10, 10, 10));
}

void CGraphEditor::InvalidateScreen() { Invalidate(DRect(0, 0, W() - 1, H() - 1)); }

// Inverts the outline, so a second call with the same rectangle and zoom wipes it out again.
void CGraphEditor::DrawXorRect(const DRect& rect) {
  QPainter* painter = canvas_ ? canvas_->GetDevice() : nullptr;
  if (!painter) return;
  DRect r = rect;
  r.Normalize();
  const QRect w = canvas_->ToWindowRect(r).adjusted(0, 0, 1, 1);
  painter->save();
  painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter->setPen(QPen(Qt::black, 1));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(w.adjusted(0, 0, -1, -1));
  painter->restore();
}

void CGraphEditor::DrawXorLine(const DPoint& a, const DPoint& b) {
  QPainter* painter = canvas_ ? canvas_->GetDevice() : nullptr;
  if (!painter) return;
  painter->save();
  painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter->setPen(QPen(Qt::black, 1));
  painter->drawLine(canvas_->ToWindowPoint(a), canvas_->ToWindowPoint(b));
  painter->restore();
}

void CGraphEditor::RedrawObject(DGrObject& object, int flag) {
  if (!canvas_) return;
  CanvasScope scope(*canvas_, canvas_->GetDevice() != nullptr && canvas_->GetTerminalCanvas() != nullptr);
  // Fetched only once the scope exists; both are checked before anything is cleared.
  CTerminalColorCanvas* canvas = canvas_->GetTerminalCanvas();
  if (!scope.ok() || !canvas) return;
  // The object's area is drawn again as a whole: what lies under it first.
  DRect r = object.GetDrawRect();
  r.Normalize();
  canvas->ClearRect(r.Left(), r.Top(), r.Right(), r.Bottom());
  canvas_->DrawArea(r, false);
  (void)flag;
  canvas_->CopyToWindow(nullptr);
}

// ------------------------------------------------------------ bookkeeping

void CGraphEditor::MarkModified(DBase* object) {
  // A null object is allowed and marks only the block and the document.
  if (object) object->SetModified(true);
  if (block_) block_->SetModified(true);
  if (GraphEditorView* v = View()) v->MarkDocumentModified();
}

void CGraphEditor::Notify(DGrObject* object, int code) {
  GraphEditorView* v = View();
  if (!object || !v || !v->FollowsObjectChanges()) return;
  // A group sends no hint of its own: the code goes to each member, down through nested groups.
  if (auto* g = dynamic_cast<DGrGroup*>(object)) {
    size_t cursor = 0;
    for (DGrObject* m = g->GetFirstMember(cursor); m; m = g->GetNextMember(cursor)) Notify(m, code);
    return;
  }
  v->SendHint(code, object);
}
