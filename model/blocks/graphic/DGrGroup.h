#pragma once
// A group bundles graphic objects of one graphic block, so that the editor
// moves, resizes, copies and deletes them as one object. Each member is held
// by a member record that owns it and remembers the member's rectangle when
// it joined; the group remembers its own rectangle of that moment. When the
// group's rectangle changes, every member is placed again in proportion, from
// those remembered values, so that repeated resizing never accumulates
// rounding errors. Groups may contain groups.
//
// Groups exist only in the project: no terminal has a codec for them, and
// where a block hands its objects on as a flat list every group is replaced
// by its leaf objects (CollectObjects).
//
// Links that every operation keeps: a member's owner is its record, the
// record's owner is the group, and the member's parent group is the group.

#include <cstddef>
#include <memory>
#include <vector>

#include "model/blocks/DGrBases.h"

class DGrGroup;

namespace blockprops {
extern const PropertyDesc kGroupXOrg;
extern const PropertyDesc kGroupYOrg;
extern const PropertyDesc kGroupXOrgSize;
extern const PropertyDesc kGroupYOrgSize;
extern const PropertyDesc kGroupName;
extern const PropertyDesc kRecordXOrgTL;
extern const PropertyDesc kRecordYOrgTL;
extern const PropertyDesc kRecordXOrgBR;
extern const PropertyDesc kRecordYOrgBR;
}  // namespace blockprops

// The member record: the member object and its rectangle when it joined.
class DGrGroupObject : public DataLevel<DGrGroupObject, DBase> {
  JV_DECLARE_DATA_CLASS(DGrGroupObject)

 public:
  DGrGroupObject();
  // Takes the object and its corner points.
  explicit DGrGroupObject(std::unique_ptr<DGrObject> object);
  ~DGrGroupObject() override;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  int GetTypeId() const override { return 42; }
  bool IsSupported() const override { return true; }
  DBase* CreateSameType() const override { return new DGrGroupObject; }
  void Serialize(Archive& ar) override;
  // Deletes the object it held, then copies the four values and a copy of
  // the source's object.
  DBase* CopyFrom(const DBase& other) override;
  bool Compare(const DBase& other) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  void AdjustSize(int32_t delta) override;

  DGrObject* GetObject() const { return object_.get(); }
  // Takes an object in place of the one held (which is deleted); its owner
  // becomes the record and its parent group the record's group.
  void SetObject(std::unique_ptr<DGrObject> object);
  // Lets go of the object: its owner and parent group are cleared.
  std::unique_ptr<DGrObject> ReleaseObject();
  DGrGroup* GetGroup() const;
  // Links the held object to this record and to the record's group.
  void LinkObject();

  DRect GetOriginalRect() const {
    return DRect(m_xOrgTL.Get(), m_yOrgTL.Get(), m_xOrgBR.Get(), m_yOrgBR.Get());
  }
  // The listing name.
  static constexpr uint32_t kNameId = 14892;

 private:
  IntProperty m_xOrgTL{blockprops::kRecordXOrgTL};
  IntProperty m_yOrgTL{blockprops::kRecordYOrgTL};
  IntProperty m_xOrgBR{blockprops::kRecordXOrgBR};
  IntProperty m_yOrgBR{blockprops::kRecordYOrgBR};
  std::unique_ptr<DGrObject> object_;
};

class DGrGroup : public DataLevel<DGrGroup, DGrDynFreeSize> {
  JV_DECLARE_DATA_CLASS(DGrGroup)

 public:
  static constexpr int kTypeId = 41;
  static constexpr uint32_t kNameId = 14891;

  DGrGroup();
  // Position and size, remembered as the group's original rectangle.
  DGrGroup(int32_t x, int32_t y, int32_t width, int32_t height);
  ~DGrGroup() override;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // ---- Member list ----
  // Builds a record for the object (taking its corners) and appends it, or
  // puts it first. The group owns the object from here on.
  bool AddMember(DGrObject* object);
  bool AddMemberAtHead(DGrObject* object);
  // Deletes the record of a direct member and the member with it; false when
  // the object is not a member.
  bool RemoveMember(DGrObject* object);
  // The same, asking the member groups depth first when the object is not a
  // direct member.
  bool RemoveMemberDeep(DGrObject* object);
  // Deletes every record; without deleteObjects the members survive, their
  // owner and parent group cleared, and are handed to the caller in member
  // order.
  std::vector<std::unique_ptr<DGrObject>> RemoveAllMembers(bool deleteObjects);
  // Deletes the old member and holds the new object in its record (same
  // remembered rectangle). The group takes the new object in every case:
  // false (new object deleted) when the group is empty; true, nothing else
  // done (new object deleted), when the old object is not a member.
  bool ReplaceMember(DGrObject* oldObject, DGrObject* newObject);
  bool HoldsMember(const DGrObject* object) const;
  // Walks the member objects in list order (cursor 0 first).
  DGrObject* GetFirstMember(size_t& cursor) const;
  DGrObject* GetNextMember(size_t& cursor) const;
  size_t GetMemberCount() const { return records_.size(); }
  const DGrGroupObject* GetRecord(size_t i) const { return i < records_.size() ? records_[i].get() : nullptr; }
  // Leaf objects: nested groups count with their own leaf objects.
  int CountObjects() const;
  void CollectObjects(std::vector<DBase*>& list) const;
  // The first member whose hit test takes the point; inside a member group
  // the result of the same search there (which may be none).
  DGrObject* FindMemberAt(const DPoint& point) const;
  // Places every supported member in proportion to the group's rectangle.
  void ScaleMembers();

  // ---- DBase operations ----
  int GetTypeId() const override { return kTypeId; }
  bool IsSupported() const override { return true; }
  DBase* CreateSameType() const override { return new DGrGroup; }
  int32_t GetSize() const override;
  // The members' sizes counted again: the terminal takes each member as an
  // object of its own.
  int32_t RecomputeSize() override;
  void AdjustSize(int32_t delta) override;
  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override;
  bool Compare(const DBase& other) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  bool Validate(Property** failing) override;
  bool RemoveUnsupported(bool remove) override;
  bool ConvertIOAddresses() override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  bool PrintBody(PrintContext&, PrintExtent&, const PrintOptions&) override { return true; }

  // ---- Graphic-object operations ----
  bool IsGroup() const override { return true; }
  uint32_t GetTypeNameId() const override { return kNameId; }
  void SetRect(const DRect& rect) override;
  DRect GetDrawRect() const override;
  void Draw(CTerminalCanvas& canvas, int flags) override;
  void DrawFirstPass(CTerminalCanvas& canvas, int flags) override;
  void DrawSecondPass(CTerminalCanvas& canvas, int flags) override;
  int EditAt(const DPoint& point) override;
  int Edit(int flag) override { return 0; }

  IntProperty& XOrg() { return m_xOrg; }
  IntProperty& YOrg() { return m_yOrg; }
  IntProperty& XOrgSize() { return m_xOrgSize; }
  IntProperty& YOrgSize() { return m_yOrgSize; }
  StringProperty& Name() { return m_Name; }

 private:
  bool InsertRecord(DGrObject* object, bool atHead);
  void DeleteRecords();
  // Sets every record's owner to the group and every member's links.
  void LinkRecords();
  // The new x (or y) of a remembered edge.
  static int32_t ScaleEdge(int32_t groupPos, int32_t groupSize, int32_t orig, int32_t origPos, int32_t origSize);

  IntProperty m_xOrg{blockprops::kGroupXOrg};
  IntProperty m_yOrg{blockprops::kGroupYOrg};
  IntProperty m_xOrgSize{blockprops::kGroupXOrgSize};
  IntProperty m_yOrgSize{blockprops::kGroupYOrgSize};
  StringProperty m_Name{blockprops::kGroupName};
  std::vector<std::unique_ptr<DGrGroupObject>> records_;
};
