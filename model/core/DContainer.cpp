/*
 * Owns an ordered list of child data objects and carries the generic operations of the data model
 * over to them. Children come in as raw pointers, are held by unique_ptr and get this container as
 * their owner; size changes travel up that owner chain through AdjustSize. Callers walk the list
 * with a Position they hold themselves, or with the single built-in cursor_, which is moved off an
 * element before that element is unlinked. Loading, text import and copying delete the old
 * children before new ones are built. The walks for checking, transfer, conversion and printing
 * ask the children in list order and combine their answers, each with its own rule for when to
 * stop.
 */
#include "model/core/DContainer.h"

#include <algorithm>

#include "print/PrintContext.h"
#include "print/PrintExtent.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PendingCodec.h"
#include "model/core/SmallUtilities.h"
#include "model/core/TextFileContext.h"
#include "platform/FileException.h"

JV_IMPLEMENT_DATA_CLASS(DContainer)

DContainer::DContainer(const DContainer& other) : DBase(other) {}

// Deleting through DeleteAll, instead of leaving it to the list, clears each child's owner before
// its destructor runs.
DContainer::~DContainer() { DeleteAll(); }

// ------------------------------------------------------------ size

void DContainer::AdjustSize(int32_t delta) {
  if (!IsSizeTracking()) return;
  int32_t old = GetSize();
  // The sum is made in 64 bits so that a negative total is recognised. With childrenSize_ at 40
  // and a delta of -60 the result is 0, not -20.
  int64_t total = static_cast<int64_t>(childrenSize_) + delta;
  childrenSize_ = total < 0 ? 0 : static_cast<int32_t>(total);
  // The owner receives the change that GetSize really shows, not delta, so a total cut off at 0
  // does not take too much from the levels above.
  if (DBase* owner = GetOwner()) owner->AdjustSize(GetSize() - old);
}

int32_t DContainer::RecomputeSize() {
  DBase::RecomputeSize();
  childrenSize_ = 0;
  for (auto& c : children_) {
    // Without an owner the child cannot pass size changes up to this container while it
    // recomputes. Its size is then added exactly once below: children of 10 and 24 bytes give 34.
    c->SetOwner(nullptr);
    c->RecomputeSize();
    c->SetOwner(this);
    childrenSize_ += c->GetSize();
  }
  return GetSize();
}

// ------------------------------------------------------------ list operations

DContainer::Position DContainer::Insert(ChildList::iterator where, DBase* child, bool addSize) {
  // The list takes ownership here, so the caller must not delete the child afterwards. The owner
  // is set before the size is counted.
  auto it = children_.insert(where, std::unique_ptr<DBase>(child));
  child->SetOwner(this);
  if (addSize) AdjustSize(child->GetSize());
  return Position(it);
}

DBase* DContainer::RemoveHead() {
  if (children_.empty()) return nullptr;
  if (cursor_ == children_.begin()) cursor_ = children_.end();
  // Ownership passes to the caller. The child's owner pointer is not cleared here.
  DBase* child = children_.front().release();
  children_.pop_front();
  return child;
}

DBase* DContainer::RemoveAt(Position pos) {
  if (children_.empty() || !pos) return nullptr;
  // Erasing the element would leave a cursor standing on it dangling, so the cursor goes to the
  // end first.
  if (cursor_ == pos.it_) cursor_ = children_.end();
  DBase* child = pos.it_->release();
  children_.erase(pos.it_);
  // The whole size of the child, with all it contains, leaves the total in one step. The caller
  // now owns the child, whose owner pointer still names this container; DeleteAt clears it.
  AdjustSize(-child->GetSize());
  return child;
}

int DContainer::DeleteChildrenIf(const std::function<bool(DBase&)>& pick) {
  int deleted = 0;
  for (auto it = children_.begin(); it != children_.end();) {
    // The successor is taken before the deletion, which invalidates only the iterator of the
    // deleted element. For the same reason pick must not remove elements itself.
    auto next = std::next(it);
    if (pick(**it) && DeleteAt(Position(it))) ++deleted;
    it = next;
  }
  return deleted;
}

bool DContainer::DeleteAt(Position pos) {
  DBase* child = RemoveAt(pos);
  if (!child) return false;
  // A child that is itself a container removes its own children in its destructor and reports each
  // size to its owner. RemoveAt has already subtracted the whole child, so with the owner still
  // set those bytes would be taken off twice.
  child->SetOwner(nullptr);
  delete child;
  return true;
}

bool DContainer::AddHead(DBase* child) {
  if (!child) return false;
  Insert(children_.begin(), child, true);
  return true;
}

// Links the child without touching the byte total. A later RecomputeSize counts it like the
// others.
bool DContainer::AddHeadNoSize(DBase* child) {
  if (!child) return false;
  Insert(children_.begin(), child, false);
  return true;
}

bool DContainer::InsertBefore(Position pos, DBase* child) {
  // On false nothing was linked and the child still belongs to the caller. An empty list has no
  // position to insert at, so the first child must come through AddHead or AddTail.
  if (!child || children_.empty() || !pos) return false;
  Insert(pos.it_, child, true);
  return true;
}

DBase* DContainer::Replace(Position pos, DBase* child) {
  if (!child || children_.empty() || !pos) return nullptr;
  // The list element itself stays and only its content changes, so positions and the cursor on it
  // remain usable and now lead to the new child. The old child goes to the caller, who must delete
  // or reuse it.
  DBase* old = pos.it_->release();
  AdjustSize(-old->GetSize());
  pos.it_->reset(child);
  child->SetOwner(this);
  AdjustSize(child->GetSize());
  return old;
}

bool DContainer::AddTail(DBase* child) {
  if (!child) return false;
  Insert(children_.end(), child, true);
  return true;
}

bool DContainer::AddTailNoSize(DBase* child) {
  if (!child) return false;
  Insert(children_.end(), child, false);
  return true;
}

bool DContainer::InsertAfter(Position pos, DBase* child) {
  if (!child || children_.empty() || !pos) return false;
  Insert(std::next(pos.it_), child, true);
  return true;
}

bool DContainer::DeleteAll() {
  while (!children_.empty()) DeleteAt(Position(children_.begin()));
  cursor_ = children_.end();
  return true;
}

void DContainer::AppendChildrenTo(std::vector<DBase*>& list) {
  // The pointers are appended to whatever the list already holds and stay owned by this container.
  for (auto& c : children_) list.push_back(c.get());
}

// ------------------------------------------------------------ iteration

DBase* DContainer::GetFirstChild(Position& pos) const {
  // An empty list also clears pos, so that a loop testing either the result or the position ends.
  if (children_.empty()) {
    pos = Position();
    return nullptr;
  }
  pos = Position(children_.begin());
  return children_.front().get();
}

DBase* DContainer::GetNextChild(Position& pos) const {
  if (!pos) return nullptr;
  auto next = std::next(pos.it_);
  // Past the last child the position is cleared, and a further call answers nullptr again instead
  // of starting over.
  if (next == children_.end()) {
    pos = Position();
    return nullptr;
  }
  pos = Position(next);
  return next->get();
}

DBase* DContainer::GetLastChild(Position& pos) const {
  if (children_.empty()) {
    pos = Position();
    return nullptr;
  }
  pos = Position(std::prev(children_.end()));
  return children_.back().get();
}

DBase* DContainer::GetPrevChild(Position& pos) const {
  // Stepping back from the first child clears the position, as stepping past the last one does in
  // GetNextChild.
  if (!pos || pos.it_ == children_.begin()) {
    pos = Position();
    return nullptr;
  }
  pos = Position(std::prev(pos.it_));
  return pos.it_->get();
}

DBase* DContainer::FindChildByIndex(int index, Position* pos) const {
  // A negative index leaves *pos as it was, whereas an index past the end clears it. The search
  // counts from the head, so its cost grows with the index.
  if (index < 0) return nullptr;
  int i = 0;
  for (auto it = children_.begin(); it != children_.end(); ++it, ++i) {
    if (i == index) {
      if (pos) *pos = Position(it);
      return it->get();
    }
  }
  if (pos) *pos = Position();
  return nullptr;
}

DContainer::Position DContainer::FindPosition(const DBase* child) const {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == child) return Position(it);
  return Position();
}

int DContainer::IndexOf(const DBase* child, Position* pos) const {
  int i = 0;
  for (auto it = children_.begin(); it != children_.end(); ++it, ++i) {
    // Children are matched by address, not by content. The result is zero-based, and -1 means that
    // the object is not a direct child.
    if (it->get() == child) {
      if (pos) *pos = Position(it);
      return i;
    }
  }
  if (pos) *pos = Position();
  return -1;
}

DBase* DContainer::FirstChildInternal() {
  // There is one cursor per container, so a second walk started inside the first moves the first
  // one too. Use Position for nested walks.
  cursor_ = children_.begin();
  return cursor_ == children_.end() ? nullptr : cursor_->get();
}

DBase* DContainer::NextChildInternal() {
  if (cursor_ == children_.end()) return nullptr;
  ++cursor_;
  return cursor_ == children_.end() ? nullptr : cursor_->get();
}

bool DContainer::DeleteAtCursor() {
  if (cursor_ == children_.end()) return false;
  // The successor must be taken before the deletion, because the deleted element's iterator cannot
  // be advanced any more. Afterwards the cursor stands on that successor, or at the end if the
  // last child was deleted.
  auto next = std::next(cursor_);
  auto at = cursor_;
  cursor_ = children_.end();
  DeleteAt(Position(at));
  cursor_ = next;
  return true;
}

// ------------------------------------------------------------ sort

void DContainer::Sort(CompareFn compare) {
  size_t n = children_.size();
  if (n < 2) return;
  // Any length sorts the same way (a text block of a damaged file holds any
  // number of objects): in n log n at most, objects that compare equal
  // keeping their order.
  std::vector<std::unique_ptr<DBase>> items;
  items.reserve(n);
  // Where an out-of-order neighbour starts a new ordered run; counted up
  // to 13.
  std::vector<size_t> runStarts;
  for (auto& c : children_) {
    // Only a strictly greater predecessor starts a new run, so equal neighbours stay together.
    // Once 13 starts are noted, the size test comes first and compare is no longer called here.
    if (!items.empty() && runStarts.size() <= 12 && compare(items.back().get(), c.get()) > 0)
      runStarts.push_back(items.size());
    items.push_back(std::move(c));
  }
  // Turns the three-way result of compare into the "less than" that the standard algorithms need.
  // For equal objects it answers false both ways, which lets the stable algorithms keep their
  // order.
  const auto before = [&](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; };
  if (runStarts.size() > 12) {
    std::stable_sort(items.begin(), items.end(), before);
  } else {
    // Nearly ordered, the usual case after one element was added or
    // changed: the few ordered runs are merged one after the other, in
    // time linear in the list however far an element has to move (an
    // exchange of neighbours moves it one place per pass).
    for (size_t i = 0; i < runStarts.size(); ++i) {
      // Each pass merges the next run into the sorted front part. For 1 5 3 4 2 the runs start at
      // 2 and 4: the first pass gives 1 3 4 5 2, the second 1 2 3 4 5. A list already in order has
      // no run starts and is not merged at all.
      const size_t end = i + 1 < runStarts.size() ? runStarts[i + 1] : items.size();
      std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(runStarts[i]),
                         items.begin() + static_cast<std::ptrdiff_t>(end), before);
    }
  }
  // Only emptied pointers are left in the list, since the objects were moved to items; clearing it
  // deletes no child. Old positions and the cursor become invalid with the elements.
  children_.clear();
  for (auto& c : items) children_.push_back(std::move(c));
  cursor_ = children_.end();
}

std::vector<DBase*> DContainer::SortedChildren(CompareFn compare) const {
  std::vector<DBase*> sorted;
  sorted.reserve(children_.size());
  // Sorts plain pointers and leaves the list order alone. The result owns nothing and is usable
  // only while the children live.
  for (const auto& c : children_) sorted.push_back(c.get());
  std::stable_sort(sorted.begin(), sorted.end(), [&](const DBase* a, const DBase* b) { return compare(a, b) < 0; });
  return sorted;
}

// ------------------------------------------------------------ archive

namespace {
// One setting for all containers, so it also governs the nested ones read during a load.
bool g_passOverStrayChildren = false;
}  // namespace

bool DContainer::SetPassingOverStrayChildren(bool on) {
  // The former value is returned so that the caller can put it back after its load.
  const bool previous = g_passOverStrayChildren;
  g_passOverStrayChildren = on;
  return previous;
}

void DContainer::Serialize(Archive& ar) {
  if (ar.IsLoading()) {
    // Children first, so that the stored size the base part puts into the
    // total is not reduced by deleting old children afterwards.
    DeleteAll();
    DBase::Serialize(ar);
    uint32_t n = ar.ReadCount();
    for (uint32_t i = 0; i < n; ++i) {
      bool created = false;
      DBase* child = ar.ReadObjectAs<DBase>(&created);
      // A null entry still counts towards n but adds no child.
      if (!child) continue;
      if (!created) ar.Fail(ArchiveException::Cause::BadIndex, "a child stored twice");
      // Only a damaged project file holds one.
      if (g_passOverStrayChildren && !AcceptsChildType(child->GetTypeId())) {
        // Owned by nothing it could reach while it lives on: the owner its
        // file names may be gone before the archive is.
        child->SetOwner(nullptr);
        ar.KeepUntilClosed(std::unique_ptr<ArchiveObject>(child));
        continue;
      }
      if (!HoldsClassOf(*child)) {
        // The rejected object is handed to the archive before the failure is raised, so it has an
        // owner and is not lost on the way out.
        child->SetOwner(nullptr);
        ar.KeepUntilClosed(std::unique_ptr<ArchiveObject>(child));
        ar.Fail(ArchiveException::Cause::BadClass,
                std::string("a list holding an object of class ") + child->GetClassInfo()->name);
      }
      // The child is linked directly and not through AddTail: the total comes from the stored size
      // read by the base part, and adding the children's sizes would count them twice.
      children_.emplace_back(child);
      child->SetOwner(this);
    }
    return;
  }
  DBase::Serialize(ar);
  // The count must match the objects written after it, because loading reads exactly that many.
  ar.WriteCount(static_cast<uint32_t>(children_.size()));
  // A child's owner is cleared while it is written, so that it does not
  // write its owner.
  for (auto& c : children_) {
    c->SetOwner(nullptr);
    try {
      ar.WriteObject(c.get());
    } catch (...) {
      // The owner is put back even when writing fails, so that the objects in memory stay linked
      // after an unsuccessful save.
      c->SetOwner(this);
      throw;
    }
    c->SetOwner(this);
  }
}

// ------------------------------------------------------------ copy, compare

DBase* DContainer::CopyContainerFrom(const DContainer& source) {
  CopyBaseProperties(source);
  // The old children are freed before the source is read, so the source must not be this container
  // or lie inside it.
  DeleteAll();
  for (const auto& c : source.children_) {
    DBase* copy = c->CreateSameType();
    // A child whose type cannot be created is left out, so the copy can hold fewer children than
    // the source.
    if (!copy) continue;
    // The copy is filled before it is added, so that AddTail counts its final size.
    copy->CopyFrom(*c);
    AddTail(copy);
  }
  return this;
}

DBase* DContainer::CopyFrom(const DBase& other) {
  // From an object that is not a container only the base properties are taken, and the present
  // children stay.
  if (auto* source = dynamic_cast<const DContainer*>(&other)) return CopyContainerFrom(*source);
  return CopyBaseProperties(other);
}

bool DContainer::CompareContainer(const DContainer& other) {
  if (GetTypeId() != other.GetTypeId()) return ReportValidation(false, nullptr);
  bool equal = true;
  if (children_.size() != other.children_.size()) {
    ReportValidation(false, "Different number of objects");
    // While differences are being logged the comparison goes on over the pairs both lists have:
    // with 3 and 5 children, the first three are still compared. Otherwise the different count
    // settles it.
    if (!IsVerifyReporting()) return false;
    equal = false;
  }
  auto a = children_.begin();
  auto b = other.children_.begin();
  // Children are paired by position, so the same objects in another order count as different.
  for (; a != children_.end() && b != other.children_.end() && (equal || IsVerifyReporting()); ++a, ++b) {
    if (!(*a)->Compare(**b)) equal = false;
  }
  if (equal && a == children_.end() && b == other.children_.end()) return true;
  // The container's default line; the verify log drops it when the line just
  // before already names this container.
  return ReportValidation(false, nullptr);
}

bool DContainer::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DContainer*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  return CompareContainer(*o);
}

// ------------------------------------------------------------ text file

bool DContainer::ExportText(TextFileContext& ctx) {
  if (!DBase::ExportText(ctx)) return false;
  return ExportChildren(ctx);
}

bool DContainer::ExportChildren(TextFileContext& ctx) {
  for (auto& c : children_) {
    // ImportChildren finds a child's class by its type id and treats 0 as unknown, so such a child
    // could not be read back.
    if (c->GetTypeId() == 0) continue;
    ctx.WriteEmptyLine();
    ctx.EnterSection();
    bool ok = c->ExportText(ctx);
    // The section is left before ok is tested, so that the nesting level is right on the failure
    // path as well.
    ctx.LeaveSection();
    if (!ok) return false;
  }
  return true;
}

bool DContainer::ImportText(TextFileContext& ctx) {
  DeleteAll();
  DBase::ImportText(ctx);
  return ImportChildren(ctx);
}

bool DContainer::ImportChildren(TextFileContext& ctx) {
  while (!ctx.IsAtEnd() && ctx.IsDeeperSection()) {
    int type = TypeTableFindTypeId(ctx.GetSectionName());
    std::unique_ptr<DBase> child;
    // An object of a class this build lacks would be lost on the next save:
    // the file is refused instead of read in part.
    if (type != 0 && AcceptsChildType(type) && !TypeTableHasFactory(type))
      throw FileException(FileException::Cause::Generic, ctx.GetFileName(),
                          "section \"" + ctx.GetSectionName() + "\" holds a class this program cannot read");
    if (type != 0 && AcceptsChildType(type)) child.reset(TypeTableFindFactory(type));
    if (child) {
      // The section line is consumed first, so that the child starts with its own content. It
      // joins the list only after it was read, which lets AddTail count its size as read.
      ctx.NextLine();
      ctx.EnterSection();
      bool ok = child->ImportText(ctx);
      ctx.LeaveSection();
      // A child whose import failed is dropped, never added half-read.
      if (!ok) return false;
      AddTail(child.release());
      continue;
    }
    // An unknown or unaccepted section is skipped with all its sub-sections.
    ctx.EnterSection();
    // A section line that is not deeper than the skipped section belongs to a sibling or to an
    // outer level. It stays the current line, so the outer loop can examine it next.
    while (ctx.NextLine()) {
      if (ctx.IsSectionLine() && !ctx.IsDeeperSection()) break;
    }
    ctx.LeaveSection();
  }
  return true;
}

// ------------------------------------------------------------ walks

bool DContainer::SendRecord(TransferFrame& frame) {
  // Only the children send records here, in list order, and the first failure ends the transfer.
  // An empty container answers true.
  for (auto& c : children_)
    if (!c->SendRecord(frame)) return false;
  return true;
}

bool DContainer::Validate(Property** failing) {
  bool all = true;
  for (auto& c : children_) {
    // The first failing child ends the check unless errors are being reported; then all children
    // are visited so that each can report its own.
    if (!all && !IsErrorReporting()) break;
    if (!c->Validate(failing)) all = false;
  }
  return all;
}

bool DContainer::RemoveUnsupported(bool remove) {
  if (!remove) {
    // In query mode nothing is changed; the first child that would have to go, at whatever depth,
    // answers true.
    for (auto& c : children_)
      if (!IsKeptOnTerminal(*c) || c->RemoveUnsupported(false)) return true;
    return false;
  }
  bool removed = false;
  for (auto it = children_.begin(); it != children_.end();) {
    // The successor is fetched first, because DeleteAt invalidates the current iterator.
    auto next = std::next(it);
    if (!IsKeptOnTerminal(**it)) {
      if (cursor_ == it) cursor_ = children_.end();
      DeleteAt(Position(it));
      removed = true;
    } else {
      (*it)->RemoveUnsupported(true);
    }
    it = next;
  }
  return removed;
}

bool DContainer::ConvertIOAddresses() {
  // If the container's own conversion fails, the children are not touched. Among the children a
  // failure is only remembered, so the rest are still converted.
  if (!DBase::ConvertIOAddresses()) return false;
  bool all = true;
  for (auto& c : children_)
    if (!c->ConvertIOAddresses()) all = false;
  return all;
}

// A child answering false ends the walk of this list only. The container itself answers true, so
// the walk of an enclosing container goes on.
bool DContainer::CollectIOReferences(IOReferenceList& list) {
  for (auto& c : children_)
    if (!c->CollectIOReferences(list)) break;
  return true;
}

bool DContainer::ReportBlockLinks(BlockDiagramLayout& layout) {
  // All children are asked even after one has answered true, because each adds its links to the
  // layout itself.
  bool any = false;
  for (auto& c : children_)
    if (c->ReportBlockLinks(layout)) any = true;
  return any;
}

bool DContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  int i = 0;
  for (auto& c : children_) {
    // Print makes the same test, but it is needed here so that a child left out uses up no extent.
    // With the second of three children left out, the third gets extent 1, and it must get the
    // same one in both passes.
    if (!c->IsSupported() || !c->IsPrinted(ctx, options)) continue;
    PrintExtent* child = extent.GetChild(i++);
    if (!child) break;
    if (!c->Print(ctx, *child, options)) return false;
  }
  return true;
}
