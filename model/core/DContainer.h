#pragma once
// The owning, ordered list of data objects that every list-shaped part of a
// project derives from. It keeps the total of its children's sizes (in
// terminal bytes) and passes size changes up the owner chain, writes its
// children as nested sections of the text file and as a list of objects in
// the archive, and runs the generic operations over all children.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "model/core/DBase.h"

class DContainer : public DBase {
  JV_DECLARE_DATA_CLASS(DContainer)

 public:
  using ChildList = std::list<std::unique_ptr<DBase>>;
  // A position in the list; a default one is "no position". Positions stay
  // valid while other children are added or removed.
  class Position {
   public:
    Position() = default;
    explicit operator bool() const { return valid_; }
    bool operator==(const Position& o) const { return valid_ == o.valid_ && (!valid_ || it_ == o.it_); }

   private:
    friend class DContainer;
    explicit Position(ChildList::iterator it) : it_(it), valid_(true) {}
    ChildList::iterator it_{};
    bool valid_ = false;
  };

  DContainer() = default;
  DContainer(const DContainer& other);
  ~DContainer() override;

  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override;
  int32_t GetSize() const override { return GetOwnSize() + childrenSize_; }
  void AdjustSize(int32_t delta) override;
  bool IsSupported() const override { return true; }
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 14; }
  bool Compare(const DBase& other) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override { return true; }
  DBase* CreateSameType() const override { return new DContainer; }
  bool RemoveUnsupported(bool remove) override;
  bool ConvertIOAddresses() override;
  int32_t RecomputeSize() override;
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The container's own operations. Add operations take ownership of the
  // child and answer whether the list took it; when they answer false the
  // caller keeps the child.
  virtual bool AcceptsChildType(int typeId) const { return false; }
  // While a project file is read, a stored child of a class its list does
  // not hold is passed over, as the text file's section of it is (other
  // archives, the clipboard's, carry lists with more). Answers the previous
  // setting.
  static bool SetPassingOverStrayChildren(bool on);
  // Whether the list can hold a child of this object's class at all: an
  // archive (a clipboard record among them) holding one that it cannot is
  // refused as damaged, as the list's code takes every child for one of its
  // own kind.
  virtual bool HoldsClassOf(const DBase& child) const { return true; }
  // HoldsClassOf of a list whose code takes every child for a Child.
  template <class Child>
  static bool HoldsOnly(const DBase& child) {
    return CachedCast<const Child>(&child) != nullptr;
  }
  // Unlinks the first child; its size stays in the total, its owner set.
  virtual DBase* RemoveHead();
  // Unlinks the child at the position (size taken off, owner untouched) and
  // hands it to the caller.
  virtual DBase* RemoveAt(Position pos);
  virtual bool DeleteAt(Position pos);
  virtual bool AddHead(DBase* child);
  virtual bool AddHeadNoSize(DBase* child);
  virtual bool InsertBefore(Position pos, DBase* child);
  // Puts the child in the place of the old one, which is handed back to the
  // caller unchanged (null when nothing was replaced).
  virtual DBase* Replace(Position pos, DBase* child);
  virtual bool AddTail(DBase* child);
  virtual bool AddTailNoSize(DBase* child);
  virtual bool InsertAfter(Position pos, DBase* child);
  virtual bool DeleteAll();
  // Deletes, in list order, every child the test picks (each through
  // DeleteAt); answers how many went.
  int DeleteChildrenIf(const std::function<bool(DBase&)>& pick);
  virtual bool ExportChildren(TextFileContext& ctx);
  virtual bool ImportChildren(TextFileContext& ctx);
  virtual void AppendChildrenTo(std::vector<DBase*>& list);

  // Iteration.
  DBase* GetFirstChild(Position& pos) const;
  DBase* GetNextChild(Position& pos) const;
  DBase* GetLastChild(Position& pos) const;
  DBase* GetPrevChild(Position& pos) const;
  DBase* GetChildAtPosition(Position pos) const { return pos ? pos.it_->get() : nullptr; }
  DBase* FindChildByIndex(int index, Position* pos = nullptr) const;
  Position FindPosition(const DBase* child) const;
  int IndexOf(const DBase* child, Position* pos = nullptr) const;
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  bool IsEmpty() const { return children_.empty(); }
  int32_t GetChildrenSize() const { return childrenSize_; }
  // The same on the container's own cursor.
  DBase* FirstChildInternal();
  DBase* NextChildInternal();
  bool DeleteAtCursor();

  // Sorts the children; compare(a, b) > 0 when a belongs after b.
  using CompareFn = int (*)(const DBase* a, const DBase* b);
  void Sort(CompareFn compare);
  // The children in the order Sort would give them, the list left as it is:
  // a comparison walks two lists in one order and changes neither.
  std::vector<DBase*> SortedChildren(CompareFn compare) const;

  // Walks the children in order.
  template <class Fn>
  void ForEachChild(Fn fn) const {
    for (const auto& c : children_) fn(*c);
  }

  // Copy and compare of the container part, for derived classes.
  DBase* CopyContainerFrom(const DContainer& source);
  bool CompareContainer(const DContainer& other);

 private:
  Position Insert(ChildList::iterator where, DBase* child, bool addSize);
  mutable ChildList children_;
  ChildList::iterator cursor_ = children_.end();
  int32_t childrenSize_ = 0;
};
