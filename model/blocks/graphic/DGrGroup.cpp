/*
 * Keeps graphic objects together as one object that can be placed, drawn, copied, stored and
 * checked as a whole. The group owns a list of records, and each record owns one member and its
 * remembered corners; most group operations walk the records and hand the call on to the members.
 * Placement runs from SetRect through ScaleMembers to ScaleEdge, which computes from the
 * remembered values and not from the members' present positions. A record must have its owner set
 * before LinkObject is called, because the member's parent group is found through that owner.
 * Records may be without an object, so the walks skip those.
 */
#include "model/blocks/graphic/DGrGroup.h"

#include <climits>
#include <cmath>

#include "model/blocks/BlockServices.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"

namespace blockprops {
const PropertyDesc kGroupXOrg = PlainInt("xOrg");
const PropertyDesc kGroupYOrg = PlainInt("yOrg");
const PropertyDesc kGroupXOrgSize = PlainInt("xOrgSize");
const PropertyDesc kGroupYOrgSize = PlainInt("yOrgSize");
const PropertyDesc kGroupName{.key = "Name", .keywordKind = kKindName};
const PropertyDesc kRecordXOrgTL = PlainInt("xOrgTL");
const PropertyDesc kRecordYOrgTL = PlainInt("yOrgTL");
const PropertyDesc kRecordXOrgBR = PlainInt("xOrgBR");
const PropertyDesc kRecordYOrgBR = PlainInt("yOrgBR");
}  // namespace blockprops

namespace {

// The cast is unchecked, so a class that answers true to IsGroup must derive from DGrGroup. Null
// gives null, which lets callers pass a record's object without testing it.
DGrGroup* AsGroup(DGrObject* object) { return object && object->IsGroup() ? static_cast<DGrGroup*>(object) : nullptr; }
const DGrGroup* AsGroup(const DGrObject* object) {
  return object && object->IsGroup() ? static_cast<const DGrGroup*>(object) : nullptr;
}

}  // namespace

// ================================================================ record

JV_IMPLEMENT_DATA_CLASS(DGrGroupObject)

DGrGroupObject::DGrGroupObject() = default;

// The corners are taken now because later resizing scales from them. The new record has no owner
// yet, so LinkObject sets a null parent group here, and InsertRecord links again once the owner is
// known.
DGrGroupObject::DGrGroupObject(std::unique_ptr<DGrObject> object) {
  if (object) {
    DPoint tl, br;
    object->GetCorners(tl, br);
    m_xOrgTL.Set(tl.x);
    m_yOrgTL.Set(tl.y);
    m_xOrgBR.Set(br.x);
    m_yOrgBR.Set(br.y);
  }
  object_ = std::move(object);
  LinkObject();
}

DGrGroupObject::~DGrGroupObject() {
  // The destructor's body runs before object_ is destroyed, so the member is still alive here and
  // no longer points to the group when it is deleted.
  if (object_) object_->SetParentGroup(nullptr);
}

bool DGrGroupObject::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DGrGroupObject, &DGrGroupObject::m_xOrgTL>(),
      Prop<DGrGroupObject, &DGrGroupObject::m_yOrgTL>(),
      Prop<DGrGroupObject, &DGrGroupObject::m_xOrgBR>(),
      Prop<DGrGroupObject, &DGrGroupObject::m_yOrgBR>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Null while the record has no owner, or when the owner is not a group by its type id.
DGrGroup* DGrGroupObject::GetGroup() const {
  DBase* owner = GetOwner();
  return owner && owner->GetTypeId() == DGrGroup::kTypeId ? static_cast<DGrGroup*>(owner) : nullptr;
}

void DGrGroupObject::LinkObject() {
  if (!object_) return;
  object_->SetOwner(this);
  // Reads the record's owner at this moment and does not follow later changes. After SetOwner on
  // the record, LinkObject has to be called again.
  object_->SetParentGroup(GetGroup());
}

// Null is accepted and leaves the record empty. The remembered corners are not touched, so a new
// object inherits the place of the one it replaces.
void DGrGroupObject::SetObject(std::unique_ptr<DGrObject> object) {
  if (object_) object_->SetParentGroup(nullptr);
  object_ = std::move(object);
  LinkObject();
}

// Leaves the record itself in place with object_ null. The links are cleared first because the
// object may outlive both the record and the group.
std::unique_ptr<DGrObject> DGrGroupObject::ReleaseObject() {
  if (object_) {
    object_->SetParentGroup(nullptr);
    object_->SetOwner(nullptr);
  }
  return std::move(object_);
}

void DGrGroupObject::AdjustSize(int32_t delta) {
  if (DBase* owner = GetOwner()) owner->AdjustSize(delta);
}

void DGrGroupObject::Serialize(Archive& ar) {
  DataLevel::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteObject(object_.get());
    return;
  }
  // Drops the object held before, so that loading into a used record does not mix old and new
  // content.
  SetObject(nullptr);
  bool created = false;
  DGrObject* object = ar.ReadObjectAs<DGrObject>(&created);
  // Not created means that the archive answered with an object it had already read. Two records
  // owning the same object would delete it twice, so this is refused.
  if (object && !created) ar.Fail(ArchiveException::Cause::BadIndex, "a group member stored twice");
  // As a text file's member is read (a group member, while it was read).
  if (object && created && !dynamic_cast<DGrGroup*>(object) && GetCurrentTerminal()) object->KeepOnScreenAsRead();
  SetObject(std::unique_ptr<DGrObject>(object));
}

DBase* DGrGroupObject::CopyFrom(const DBase& other) {
  // Without this test, copying a record onto itself would delete its object before it could be
  // copied.
  if (&other == this) return this;
  SetObject(nullptr);
  DataLevel::CopyFrom(other);
  auto* source = dynamic_cast<const DGrGroupObject*>(&other);
  if (source && source->object_) {
    // The copy is made with the member's real type and filled through its own CopyFrom, so a
    // member that is a group brings copies of its own members. It is linked only after it has been
    // filled.
    std::unique_ptr<DBase> copy(source->object_->CreateSameType());
    if (auto* object = dynamic_cast<DGrObject*>(copy.get())) {
      copy.release();
      object->CopyFrom(*source->object_);
      SetObject(std::unique_ptr<DGrObject>(object));
    }
  }
  return this;
}

bool DGrGroupObject::Compare(const DBase& other) {
  bool equal = DataLevel::Compare(other);
  // When differences are being reported the comparison goes on after the first one, so that those
  // inside the member are found too.
  if (!equal && !IsVerifyReporting()) return false;
  auto* o = dynamic_cast<const DGrGroupObject*>(&other);
  if (!o) return false;
  if (!object_ && !o->object_) return equal;
  if (!object_ || !o->object_) return false;
  // The member is compared first in this expression; the other way round, a difference in the
  // corners would skip it.
  return object_->Compare(*o->object_) && equal;
}

bool DGrGroupObject::ExportText(TextFileContext& ctx) {
  if (!DBase::ExportText(ctx)) return false;
  return !object_ || ExportChildSection(ctx, *object_);
}

bool DGrGroupObject::ImportText(TextFileContext& ctx) {
  DBase::ImportText(ctx);
  while (!ctx.IsAtEnd() && ctx.IsDeeperSection()) {
    int type = TypeTableFindTypeId(ctx.GetSectionName());
    // A section name that has no type, or whose type is not a graphic object, gives a null object
    // below and the section is skipped, so the rest of the file can still be read.
    std::unique_ptr<DBase> made(type != 0 ? TypeTableFindFactory(type) : nullptr);
    auto* object = dynamic_cast<DGrObject*>(made.get());
    if (!object) {
      ctx.SkipSection();
      continue;
    }
    // The owner is set before the section is read, while the object still belongs to made. If
    // reading fails, made deletes it and the record keeps what it held. If there are several
    // member sections, the last one read stays, since SetObject replaces the one before.
    object->SetOwner(this);
    if (!ImportChildSection(ctx, *object)) return false;
    made.release();
    SetObject(std::unique_ptr<DGrObject>(object));
  }
  return true;
}

// ================================================================ group

JV_IMPLEMENT_DATA_CLASS(DGrGroup)

DGrGroup::DGrGroup() = default;

DGrGroup::DGrGroup(int32_t x, int32_t y, int32_t width, int32_t height) : DataLevel(x, y) {
  m_xSize.Set(width);
  m_ySize.Set(height);
  // The remembered rectangle starts equal to the present one, so scaling leaves the members where
  // they are until the group is moved or resized.
  m_xOrg.Set(x);
  m_yOrg.Set(y);
  m_xOrgSize.Set(width);
  m_yOrgSize.Set(height);
}

DGrGroup::~DGrGroup() { DeleteRecords(); }

bool DGrGroup::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DGrGroup, &DGrGroup::m_xOrg>(),     Prop<DGrGroup, &DGrGroup::m_yOrg>(),
      Prop<DGrGroup, &DGrGroup::m_xOrgSize>(), Prop<DGrGroup, &DGrGroup::m_yOrgSize>(),
      Prop<DGrGroup, &DGrGroup::m_Name>(),
  };
  return WalkRows(rows, object, index, entry);
}

// ------------------------------------------------------------ member list

bool DGrGroup::InsertRecord(DGrObject* object, bool atHead) {
  // A null object is refused here, so adding does not create empty records.
  if (!object) return false;
  auto record = std::make_unique<DGrGroupObject>(std::unique_ptr<DGrObject>(object));
  // Gives GetGroup its answer; the link made in the record's constructor came too early to find
  // the group.
  record->SetOwner(this);
  record->LinkObject();
  if (atHead)
    records_.insert(records_.begin(), std::move(record));
  else
    records_.push_back(std::move(record));
  return true;
}

bool DGrGroup::AddMember(DGrObject* object) { return InsertRecord(object, false); }

bool DGrGroup::AddMemberAtHead(DGrObject* object) { return InsertRecord(object, true); }

bool DGrGroup::HoldsMember(const DGrObject* object) const {
  for (const auto& r : records_)
    if (object && r->GetObject() == object) return true;
  return false;
}

// Erasing the record deletes the member with it, so the caller's pointer is no longer valid after
// true.
bool DGrGroup::RemoveMember(DGrObject* object) {
  for (auto it = records_.begin(); it != records_.end(); ++it) {
    if (object && (*it)->GetObject() == object) {
      records_.erase(it);
      return true;
    }
  }
  return false;
}

// The direct members are tried before any nested group is entered. A nested group that loses its
// last member here stays in the list as an empty group.
bool DGrGroup::RemoveMemberDeep(DGrObject* object) {
  if (RemoveMember(object)) return true;
  for (const auto& r : records_)
    if (DGrGroup* inner = AsGroup(r->GetObject()))
      if (inner->RemoveMemberDeep(object)) return true;
  return false;
}

std::vector<std::unique_ptr<DGrObject>> DGrGroup::RemoveAllMembers(bool deleteObjects) {
  std::vector<std::unique_ptr<DGrObject>> kept;
  // The objects have to leave their records before the list is cleared, or they would be deleted
  // with them. Of three records with one empty, two objects are handed back.
  if (!deleteObjects)
    for (auto& r : records_)
      if (auto object = r->ReleaseObject()) kept.push_back(std::move(object));
  records_.clear();
  return kept;
}

void DGrGroup::DeleteRecords() { records_.clear(); }

bool DGrGroup::ReplaceMember(DGrObject* oldObject, DGrObject* newObject) {
  // Takes ownership at once, so that the paths which do not use the new object delete it and leave
  // no leak.
  std::unique_ptr<DGrObject> incoming(newObject);
  if (records_.empty()) return false;
  for (auto& r : records_) {
    if (oldObject && r->GetObject() == oldObject) {
      r->SetObject(std::move(incoming));  // deletes the old member
      return true;
    }
  }
  return true;
}

DGrObject* DGrGroup::GetFirstMember(size_t& cursor) const {
  cursor = 0;
  return GetNextMember(cursor);
}

DGrObject* DGrGroup::GetNextMember(size_t& cursor) const {
  // The cursor is the index of the next record to look at. Erasing a record during a walk shifts
  // the later ones down: with A, B, C and the cursor at 1 after A, erasing A makes the next call
  // return C and miss B.
  while (cursor < records_.size()) {
    DGrObject* object = records_[cursor++]->GetObject();
    if (object) return object;
  }
  return nullptr;
}

// Two plain members and a group of three give 5. An empty group adds 0, which RemoveUnsupported
// uses to find groups that have lost all their content.
int DGrGroup::CountObjects() const {
  int n = 0;
  for (const auto& r : records_) {
    const DGrObject* object = r->GetObject();
    if (!object) continue;
    const DGrGroup* inner = AsGroup(object);
    n += inner ? inner->CountObjects() : 1;
  }
  return n;
}

void DGrGroup::CollectObjects(std::vector<DBase*>& list) const {
  for (const auto& r : records_) {
    DGrObject* object = r->GetObject();
    if (!object) continue;
    if (const DGrGroup* inner = AsGroup(object))
      inner->CollectObjects(list);
    else
      list.push_back(object);
  }
}

DGrObject* DGrGroup::FindMemberAt(const DPoint& point) const {
  for (const auto& r : records_) {
    DGrObject* object = r->GetObject();
    if (!object || !object->HitTestPoint(point)) continue;
    // Once a nested group takes the point, its answer is final. Members later in the list are not
    // asked, even when the nested search finds nothing.
    if (DGrGroup* inner = AsGroup(object)) return inner->FindMemberAt(point);
    return object;
  }
  return nullptr;
}

void DGrGroup::LinkRecords() {
  for (auto& r : records_) {
    // The owner comes first, since LinkObject reads it to find the member's parent group.
    r->SetOwner(this);
    r->LinkObject();
  }
}

// ------------------------------------------------------------ placing

int32_t DGrGroup::ScaleEdge(int32_t groupPos, int32_t groupSize, int32_t orig, int32_t origPos, int32_t origSize) {
  // A group without extent has nothing to scale by, so each edge falls on the group's position.
  // Otherwise, with position 10, size 50 and an edge remembered at 33 in a group of position 20
  // and size 100, the result is 10 + 50 * 13 / 100 + 0.5 = 17. With a remembered size of 0 it is
  // 10 + 13 = 23.
  if (groupSize < 1) return groupPos;
  // A remembered size of 0 comes only from an edited text file: the member
  // keeps its offset from the group instead of being scaled.
  double v = origSize == 0 ? static_cast<double>(groupPos) + (static_cast<double>(orig) - origPos)
                           : groupPos + groupSize * (static_cast<double>(orig) - origPos) / origSize + 0.5;
  // The arithmetic is done in double, so the product cannot overflow an int32_t. The limits must
  // be applied before the cast, because converting a double outside the range is undefined in C++.
  v = std::trunc(v);
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

void DGrGroup::ScaleMembers() {
  const int32_t gx = GetRowOrX(), gy = GetColOrY(), w = GetWidth(), h = GetHeight();
  for (auto& r : records_) {
    DGrObject* object = r->GetObject();
    if (!object || !object->IsSupported()) continue;
    DRect orig = r->GetOriginalRect();
    // Each edge is scaled by itself and not as position plus size. Members that had an edge at the
    // same coordinate therefore still share it afterwards, with no gap from rounding.
    DPoint tl(ScaleEdge(gx, w, orig.Left(), m_xOrg.Get(), m_xOrgSize.Get()),
              ScaleEdge(gy, h, orig.Top(), m_yOrg.Get(), m_yOrgSize.Get()));
    DPoint br(ScaleEdge(gx, w, orig.Right(), m_xOrg.Get(), m_xOrgSize.Get()),
              ScaleEdge(gy, h, orig.Bottom(), m_yOrg.Get(), m_yOrgSize.Get()));
    object->SetRectFromPoints(tl, br);
  }
}

// Works in three steps: limit the group to the screen size, shrink it while the members are drawn
// too large, then shift it back onto the screen. ScaleMembers has to follow each change, because
// the drawn rectangle is measured on the members.
void DGrGroup::SetRect(const DRect& rect) {
  SetRowOrX(rect.Left());
  SetColOrY(rect.Top());
  SetWidth(rect.Width());
  SetHeight(rect.Height());
  const int32_t screenW = CurrentScreenWidth(), screenH = CurrentScreenHeight();
  if (GetWidth() > screenW) SetWidth(screenW);
  if (GetHeight() > screenH) SetHeight(screenH);
  ScaleMembers();

  DRect drawn = GetDrawRect();
  int32_t previous = INT32_MIN;
  // Members can be drawn wider than the group asks for. The width goes down by 2 at a time until
  // the drawing fits, and the loop gives up when a step leaves the drawn width unchanged. The test
  // for at least 2 keeps the width from becoming negative.
  while (GetWidth() >= 2 && drawn.Width() > screenW && drawn.Width() != previous) {
    previous = drawn.Width();
    SetWidth(GetWidth() - 2);
    ScaleMembers();
    drawn = GetDrawRect();
  }
  previous = INT32_MIN;
  while (GetHeight() >= 2 && drawn.Height() > screenH && drawn.Height() != previous) {
    previous = drawn.Height();
    SetHeight(GetHeight() - 2);
    ScaleMembers();
    drawn = GetDrawRect();
  }

  // The drawn rectangle decides, not the group's own. On a screen 320 wide, a drawing 40 wide that
  // reaches over the right edge sets x to 280. A drawing that starts at -5 with the group at 3
  // moves the group to 8.
  if (drawn.Right() >= screenW) SetRowOrX(screenW - drawn.Width());
  if (drawn.Left() < 0) SetRowOrX(GetRowOrX() - drawn.Left());
  if (drawn.Bottom() >= screenH) SetColOrY(screenH - drawn.Height());
  if (drawn.Top() < 0) SetColOrY(GetColOrY() - drawn.Top());
  // The shifts changed only the group's position; this call carries them over to the members.
  ScaleMembers();
}

DRect DGrGroup::GetDrawRect() const {
  bool any = false;
  DRect all;
  for (const auto& r : records_) {
    const DGrObject* object = r->GetObject();
    if (!object || !object->IsSupported()) continue;
    DRect d = object->GetDrawRect();
    d.Normalize();
    // The first rectangle is taken as it is. Merging it into the default one would draw that
    // rectangle's own position into the result.
    if (!any) {
      all = d;
      any = true;
    } else {
      all.IncludeRect(d);
    }
  }
  // With no supported member there is nothing to measure, so the group's own rectangle stands in.
  return any ? all : GetRect();
}

// ------------------------------------------------------------ drawing, editing

void DGrGroup::Draw(CTerminalCanvas& canvas, int flags) {
  size_t cursor = 0;
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor)) m->Draw(canvas, flags);
}

void DGrGroup::DrawFirstPass(CTerminalCanvas& canvas, int flags) {
  size_t cursor = 0;
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor)) m->DrawFirstPass(canvas, flags);
}

void DGrGroup::DrawSecondPass(CTerminalCanvas& canvas, int flags) {
  size_t cursor = 0;
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor)) m->DrawSecondPass(canvas, flags);
}

int DGrGroup::EditAt(const DPoint& point) {
  size_t cursor = 0;
  // The first member hit gets the edit and its answer is returned as it is, so members lying under
  // the point further down the list are not tried.
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor))
    if (m->HitTestPoint(point)) return m->EditAt(point);
  return 0;
}

// ------------------------------------------------------------ DBase operations

int32_t DGrGroup::GetSize() const {
  // The group adds nothing of its own to the total; an empty group has size 0.
  int32_t total = 0;
  for (const auto& r : records_)
    if (const DGrObject* object = r->GetObject()) total += object->GetSize();
  return total;
}

int32_t DGrGroup::RecomputeSize() {
  DataLevel::RecomputeSize();
  for (const auto& r : records_)
    if (DGrObject* object = r->GetObject()) object->RecomputeSize();
  // The sum is formed after the members have counted again. The base class's result is not used,
  // as it would not be the members' total.
  return GetSize();
}

void DGrGroup::AdjustSize(int32_t delta) {
  if (DBase* owner = GetOwner()) owner->AdjustSize(delta);
}

void DGrGroup::Serialize(Archive& ar) {
  if (ar.IsLoading()) {
    DeleteRecords();
    DataLevel::Serialize(ar);
    // As a text file's group is read: kept on the screen before its members.
    if (GetCurrentTerminal()) KeepOnScreenAsRead();
    uint32_t n = ar.ReadCount();
    try {
      for (uint32_t i = 0; i < n; ++i) {
        bool created = false;
        DGrGroupObject* record = ar.ReadObjectAs<DGrGroupObject>(&created);
        // Null entries are passed over, so the list can end up shorter than the stored count.
        if (!record) continue;
        if (!created) ar.Fail(ArchiveException::Cause::BadIndex, "a group record stored twice");
        records_.emplace_back(record);
        // The record read its member before it had an owner, so the member's parent group is still
        // missing. LinkRecords supplies it, also on the failure path, where the records read so
        // far stay in the group.
        record->SetOwner(this);
      }
    } catch (...) {
      LinkRecords();
      throw;
    }
    LinkRecords();
    return;
  }
  DataLevel::Serialize(ar);
  // The records are written without an owner. Both ways out must call LinkRecords, or GetGroup
  // would answer null and AdjustSize would no longer get past the record.
  for (auto& r : records_) r->SetOwner(nullptr);
  try {
    ar.WriteCount(static_cast<uint32_t>(records_.size()));
    for (auto& r : records_) ar.WriteObject(r.get());
  } catch (...) {
    LinkRecords();
    throw;
  }
  LinkRecords();
}

DBase* DGrGroup::CopyFrom(const DBase& other) {
  if (&other == this) return this;
  DeleteRecords();
  DataLevel::CopyFrom(other);
  auto* source = dynamic_cast<const DGrGroup*>(&other);
  if (!source) return this;
  for (const auto& r : source->records_) {
    auto record = std::make_unique<DGrGroupObject>();
    // Set before the copy so that the member copied inside the record can already be linked to
    // this group. The remembered corners are copied too, so the copy scales as the source does.
    record->SetOwner(this);
    record->CopyFrom(*r);
    record->LinkObject();
    records_.push_back(std::move(record));
  }
  return this;
}

bool DGrGroup::Compare(const DBase& other) {
  bool equal = DataLevel::Compare(other);
  if (!equal && !IsVerifyReporting()) return false;
  auto* o = dynamic_cast<const DGrGroup*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  // The loop below uses one index for both lists and relies on equal lengths. Members are compared
  // by position, so the same members in another order count as different.
  if (records_.size() != o->records_.size()) {
    ReportValidation(false, "Number of objects differ");
    return false;
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    if (!records_[i]->Compare(*o->records_[i])) {
      equal = false;
      if (!IsVerifyReporting()) return false;
    }
  }
  return ReportValidation(equal, nullptr);
}

bool DGrGroup::ExportText(TextFileContext& ctx) {
  if (!DBase::ExportText(ctx)) return false;
  for (auto& r : records_)
    if (!ExportChildSection(ctx, *r)) return false;
  return true;
}

bool DGrGroup::ImportText(TextFileContext& ctx) {
  DeleteRecords();
  DGrObject::ImportText(ctx);
  while (!ctx.IsAtEnd() && ctx.IsDeeperSection()) {
    // 42 is the type id of DGrGroupObject; other sections are skipped so that the records after
    // them are still read.
    if (TypeTableFindTypeId(ctx.GetSectionName()) != 42) {
      ctx.SkipSection();
      continue;
    }
    auto record = std::make_unique<DGrGroupObject>();
    record->SetOwner(this);
    // On failure the unfinished record is deleted here, while the records already added remain in
    // the group.
    if (!ImportChildSection(ctx, *record)) return false;
    record->LinkObject();
    records_.push_back(std::move(record));
  }
  return true;
}

bool DGrGroup::Validate(Property** failing) {
  bool ok = true;
  size_t cursor = 0;
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor)) {
    if (m->Validate(failing)) continue;
    ok = false;
    // Without error reporting the first invalid member settles the answer. With it, the others are
    // validated too, so that their errors are also reported.
    if (!IsErrorReporting()) break;
  }
  return ok;
}

bool DGrGroup::RemoveUnsupported(bool remove) {
  bool answer = DGrObject::RemoveUnsupported(remove);
  CheckAgainstTypeDefaults(remove, *this, &DGrGroup::OwnPropertyWalker);
  bool own = answer;
  // By index, reading each member through its record: a member's own pass
  // may put another object into its record (a conversion), and deleting a
  // record shifts the ones after it.
  for (size_t i = 0; i < records_.size();) {
    DGrObject* member = records_[i]->GetObject();
    if (!member) {
      ++i;
      continue;
    }
    // When only asking, the first unsupported member ends the search. When removing, the index
    // stays where it is after the erase: with A, B, C and B erased at 1, C is now at 1 and is
    // looked at next.
    if (!member->IsSupported()) {
      if (!remove) return true;
      records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
      answer = true;
      continue;
    }
    bool memberAnswer = member->RemoveUnsupported(remove);  // member may be gone now
    if (!remove && memberAnswer) return true;
    // The member's own pass may have changed the list, so the index is checked again and the
    // object is read afresh from its record.
    if (i >= records_.size()) break;
    DGrGroup* inner = AsGroup(records_[i]->GetObject());
    // A nested group whose content was all removed is dropped as well, so that no empty group
    // stays behind.
    if (remove && inner && inner->CountObjects() == 0) {
      records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
      answer = true;
      continue;
    }
    if (remove) answer = memberAnswer;
    ++i;
  }
  return remove ? answer : own;
}

bool DGrGroup::ConvertIOAddresses() {
  if (!DBase::ConvertIOAddresses()) return false;
  size_t cursor = 0;
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor))
    if (!m->ConvertIOAddresses()) return false;
  return true;
}

bool DGrGroup::CollectIOReferences(IOReferenceList& list) {
  size_t cursor = 0;
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor))
    if (!m->CollectIOReferences(list)) return false;
  return true;
}

bool DGrGroup::ReportBlockLinks(BlockDiagramLayout& layout) {
  bool any = false;
  size_t cursor = 0;
  // Each member is asked even after one has answered true, because the call itself reports the
  // links to the layout.
  for (DGrObject* m = GetFirstMember(cursor); m; m = GetNextMember(cursor))
    if (m->ReportBlockLinks(layout)) any = true;
  return any;
}
