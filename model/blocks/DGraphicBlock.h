#pragma once
// A screen of a graphic terminal: a block whose children are graphic objects,
// in list order from bottom to top (the last child is drawn last within its
// drawing pass and found first by the point searches). Adds the object types
// it accepts, the searches of the graphic block editor, the expanded object
// list (groups replaced by their leaf objects), validation with the
// per-block object limit, the verify compare object by object, the removal
// of unsupported objects and settings, the listing with a picture of the
// block, and grouping and ungrouping.

#include <string>
#include <string_view>
#include <vector>

#include "model/blocks/DBlock.h"
#include "model/core/Geometry.h"
#include "model/core/SmallUtilities.h"

class DGrGroup;
class DGrObject;

class DGraphicBlock : public DBlock {
  JV_DECLARE_DATA_CLASS(DGraphicBlock)

 public:
  static constexpr int kTypeId = 3;

  DGraphicBlock() = default;
  explicit DGraphicBlock(uint32_t number) : DBlock(number) {}

  // ---- DBase and DContainer operations ----
  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DGraphicBlock; }
  bool AcceptsChildType(int typeId) const override;
  // Graphic objects, and the symbols a clipboard record brings with them.
  bool HoldsClassOf(const DBase& child) const override;
  // Groups are replaced by their leaf objects, nested groups expanded.
  void AppendChildrenTo(std::vector<DBase*>& list) override;
  bool Validate(Property** failing) override;
  // The header, then the objects matched by place and type.
  bool Compare(const DBase& other) override;
  // Static texts left without a text are dropped after the import.
  bool ImportText(TextFileContext& ctx) override;
  // An archive read leaves the objects as a text file's does: each kept on
  // the screen, static texts without a text dropped, so that a project
  // opened from either kind saves the same.
  void Serialize(Archive& ar) override;
  // After the removal pass that ends an opening, the block is again as
  // reading leaves it: a static text that pass left without text goes, and
  // every object is placed as reading places it (the pass may change what
  // an object draws without placing it, and the next opening would).
  void FinishReading();
  bool RemoveUnsupported(bool remove) override;
  bool IsInOrdinaryBlock() const override;
  bool IsOutsideReservedBlock() const override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool IsGraphicBlock() const override { return true; }

  // ---- Searches of the editor; the position is kept for the next call ----
  DGrObject* FindTopObjectAtPoint(const DPoint& point, Position& pos) const;
  DGrObject* FindNextObjectAtPoint(const DPoint& point, Position& pos) const;
  DGrObject* FindTopObjectInRect(const DRect& rect, Position& pos) const;
  DGrObject* FindNextObjectInRect(const DRect& rect, Position& pos) const;
  DGrObject* FindTopObjectInsideRect(const DRect& rect, Position& pos) const;
  DGrObject* FindNextObjectInsideRect(const DRect& rect, Position& pos) const;

  // The expanded list as graphic objects.
  std::vector<DGrObject*> GetExpandedObjects();
  int CountTrends() const;

  // ---- Grouping ----
  // Makes a group of the objects (children of this block) over the union of
  // their rectangles, first in the block; answers it (null when none of the
  // objects is a child).
  DGrGroup* GroupObjects(const std::vector<DGrObject*>& objects);
  // Puts the group's members back into the block (first, so they end in
  // reverse order) and deletes the group.
  bool Ungroup(DGrGroup* group);

 protected:
  const char* GetKindText() const override { return "Graphblock"; }

 private:
  template <class Test>
  DGrObject* FindBackwards(Position& pos, bool fromTop, Test test) const;
  // fn(DGrObject&) for each object of the expanded list, in its order,
  // without making the list; fn neither adds nor removes objects.
  template <class Fn>
  void ForEachExpandedObject(Fn fn);
  // The compare of the objects (steps 2 to 4 of the verify compare).
  bool CompareObjects(DGraphicBlock& received);
};

// The property's text, and whether it is an IPv4 address.
std::string GetIPv4Text(const Property& property, bool& valid);
