/*
 * Keeps a list of named I/O addresses together with two sorted indexes that point at the same
 * entries. Each operation that adds or removes a child passes it to the base list and to both
 * indexes, while the look-ups search an index with a temporary key entry. The base list owns the
 * entries and the indexes only refer to them, so an entry must leave the indexes before it is
 * destroyed. The indexes sort by an entry's own texts, so a changed address or name has to be
 * followed by UpdateIndexes. The maintenance methods at the end work on the child list and keep to
 * the same rule.
 */
#include "model/contents/IONaming.h"

#include <map>
#include <set>

#include "print/PrintContext.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/PrintOptions.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_DATA_CLASS(DIONaming)
JV_IMPLEMENT_DATA_CLASS(DIONamingContainer)

namespace {
const PropertyDesc kAddress{.key = "IONamingAddress"};
const PropertyDesc kName{.key = "IONamingName"};
const PropertyDesc kComment{.key = "IONamingComment"};
const PropertyDesc kTagrelayName{.key = "TagrelayName"};
const PropertyDesc kDatatype{.key = "Datatype"};
const PropertyDesc kTagID{.key = "TagID"};
}  // namespace

// ------------------------------------------------------------ DIONaming

DIONaming::DIONaming()
    : m_IONamingAddress(kAddress),
      m_IONamingName(kName),
      m_IONamingComment(kComment),
      m_TagrelayName(kTagrelayName),
      m_Datatype(kDatatype),
      m_TagID(kTagID) {}

// The default constructor runs first, so the properties are bound to their descriptions before
// Assign fills them.
DIONaming::DIONaming(const DIONaming& other) : DIONaming() { Assign(other); }

bool DIONaming::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using N = DIONaming;
  // Assign copies the properties through these rows, so a new property that has no row here is not
  // copied.
  static constexpr WalkerRow rows[] = {
      Prop<N, &N::m_IONamingAddress>(), Prop<N, &N::m_IONamingName>(), Prop<N, &N::m_IONamingComment>(),
      Prop<N, &N::m_TagrelayName>(),    Prop<N, &N::m_Datatype>(),     Prop<N, &N::m_TagID>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Copies the base level first, then this level's rows, and recomputes the size last because it has
// to reflect the new texts. No index is touched, so an entry in a container needs UpdateIndexes
// afterwards.
DIONaming* DIONaming::Assign(const DIONaming& source) {
  CopyBaseProperties(source);
  AssignProperties(*this, source, &OwnPropertyWalker);
  RecomputeSize();
  return this;
}

// An object of another class can only give its base properties; the six fields of this class then
// stay as they were.
DBase* DIONaming::CopyFrom(const DBase& other) {
  if (auto* o = dynamic_cast<const DIONaming*>(&other)) return Assign(*o);
  return CopyBaseProperties(other);
}

bool DIONaming::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }

// The setters change only the entry itself. For an entry that is already in a container, a new
// address or name must be followed by UpdateIndexes.
bool DIONaming::SetAddress(const std::string& text) {
  m_IONamingAddress.Set(text);
  return true;
}
bool DIONaming::SetName(const std::string& text) {
  m_IONamingName.Set(text);
  return true;
}
bool DIONaming::SetComment(const std::string& text) {
  m_IONamingComment.Set(text);
  return true;
}
bool DIONaming::SetTagrelayName(const std::string& text) {
  m_TagrelayName.Set(text);
  return true;
}
bool DIONaming::SetDatatype(uint32_t datatype) {
  m_Datatype.Set(datatype);
  return true;
}
bool DIONaming::SetTagID(uint32_t id) {
  m_TagID.Set(id);
  return true;
}

std::string DIONaming::GetDatatypeText() const {
  DPLCDriver* driver = GetCurrentDriver();
  if (m_Datatype.Get() == 0 || !driver) return {};
  std::string suffix, name;
  int16_t code = 0;
  // A datatype the driver does not know gives an empty text, the same as no datatype.
  if (!driver->GetDatatypeString(static_cast<int32_t>(m_Datatype.Get()), suffix, name, code)) return {};
  return name;
}

// The address and name go through a temporary IOProperty, which does the conversion. Both are
// written back only when it succeeds, so a failure leaves the entry as it was.
bool DIONaming::ConvertIOAddresses() {
  IOProperty io;
  io.FromString(m_IONamingAddress.Get());
  io.SetName(m_IONamingName.Get());
  if (!io.ConvertFromOldDriver()) return false;
  m_IONamingAddress.Set(io.GetAddress());
  m_IONamingName.Set(io.GetName());
  return true;
}

bool DIONaming::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  return ctx.PrintLine(m_IONamingName.Get() + "\t" + m_IONamingAddress.Get() + "\t" + m_IONamingComment.Get());
}

// ---------------------------------------------------- DIONamingContainer

DIONamingContainer::DIONamingContainer(const DIONamingContainer& other) : DContainer(other) {
  // In this body virtual calls already reach this class's add operations, which fill the indexes;
  // inside the base constructor they would not.
  CopyContainerFrom(other);
}

DIONamingContainer::~DIONamingContainer() {
  // The base deletes the children after this level is gone; the indexes
  // must not point at them meanwhile.
  byAddress_.RemoveAll();
  byName_.RemoveAll();
}

bool DIONamingContainer::AddToIndexes(DIONaming* entry) {
  byAddress_.Insert(entry);
  byName_.Insert(entry);
  return true;
}

bool DIONamingContainer::RemoveFromIndexes(const DIONaming* entry) {
  // Both removals run before the results are combined. Joined directly with &&, a miss in the
  // first index would leave the entry's pointer in the second.
  bool a = byAddress_.Remove(entry);
  bool b = byName_.Remove(entry);
  return a && b;
}

// An entry that was not found in both indexes is not inserted again, so null or an entry from
// elsewhere cannot get in this way.
bool DIONamingContainer::UpdateIndexes(DIONaming* entry) {
  if (!entry || !RemoveFromIndexes(entry)) return false;
  return AddToIndexes(entry);
}

// Both indexes are emptied first, so entries that are already indexed do not end up in them twice.
void DIONamingContainer::RebuildIndexes() {
  byAddress_.RemoveAll();
  byName_.RemoveAll();
  Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos))
    if (auto* entry = dynamic_cast<DIONaming*>(child)) AddToIndexes(entry);
}

// The base operation has already run when this is called, as its result is the argument. A refused
// child stays out of the indexes, and a child of another class is not indexed.
bool DIONamingContainer::Indexed(bool added, DBase* child) {
  if (!added) return false;
  if (auto* entry = dynamic_cast<DIONaming*>(child)) AddToIndexes(entry);
  return true;
}

bool DIONamingContainer::AddHead(DBase* child) { return Indexed(DContainer::AddHead(child), child); }
bool DIONamingContainer::AddHeadNoSize(DBase* child) { return Indexed(DContainer::AddHeadNoSize(child), child); }
bool DIONamingContainer::AddTail(DBase* child) { return Indexed(DContainer::AddTail(child), child); }
bool DIONamingContainer::AddTailNoSize(DBase* child) { return Indexed(DContainer::AddTailNoSize(child), child); }
bool DIONamingContainer::InsertBefore(Position pos, DBase* child) {
  return Indexed(DContainer::InsertBefore(pos, child), child);
}
bool DIONamingContainer::InsertAfter(Position pos, DBase* child) {
  return Indexed(DContainer::InsertAfter(pos, child), child);
}

// The base only detaches the child and hands it to the caller, so the entry still exists when it
// is taken out of the indexes. On an empty result the cast gives null and nothing is removed.
DBase* DIONamingContainer::RemoveHead() {
  DBase* child = DContainer::RemoveHead();
  if (auto* entry = dynamic_cast<DIONaming*>(child)) RemoveFromIndexes(entry);
  return child;
}

DBase* DIONamingContainer::RemoveAt(Position pos) {
  DBase* child = DContainer::RemoveAt(pos);
  if (auto* entry = dynamic_cast<DIONaming*>(child)) RemoveFromIndexes(entry);
  return child;
}

// Here the indexes come first, the other way round from RemoveAt, because the base call destroys
// the entry and its pointer could not be used afterwards.
bool DIONamingContainer::DeleteAt(Position pos) {
  if (IsEmpty() || !pos) return false;
  if (auto* entry = dynamic_cast<DIONaming*>(GetChildAtPosition(pos))) RemoveFromIndexes(entry);
  return DContainer::DeleteAt(pos);
}

// The outgoing entry leaves the indexes before the swap and the new one enters them after it. The
// replaced child is handed back to the caller and not deleted here.
DBase* DIONamingContainer::Replace(Position pos, DBase* child) {
  if (IsEmpty() || !child || !pos) return nullptr;
  if (auto* old = dynamic_cast<DIONaming*>(GetChildAtPosition(pos))) RemoveFromIndexes(old);
  DBase* old = DContainer::Replace(pos, child);
  if (auto* entry = dynamic_cast<DIONaming*>(child)) AddToIndexes(entry);
  return old;
}

void DIONamingContainer::Serialize(Archive& ar) {
  DContainer::Serialize(ar);
  // The indexes are not part of the archive, so they are built from the children once the base has
  // loaded them.
  if (ar.IsLoading()) RebuildIndexes();
}

bool DIONamingContainer::Compare(const DBase& other) {
  // The name list never reaches the terminal.
  if (IsVerifyReporting()) return true;
  return DContainer::Compare(other);
}

// ------------------------------------------------------------ editing

DIONaming* DIONamingContainer::GetChildAt(int index, Position* pos) const {
  // The static cast relies on the container taking only children of type 104. An index without a
  // child gives null.
  return static_cast<DIONaming*>(FindChildByIndex(index, pos));
}

// The list gets its own copy of the source. The unique_ptr holds that copy until the list has
// taken it, so a refused add deletes it and answers null.
DIONaming* DIONamingContainer::AppendNaming(const DIONaming& source) {
  auto entry = std::make_unique<DIONaming>(source);
  if (!AddTail(entry.get())) return nullptr;
  return entry.release();
}

DIONaming* DIONamingContainer::AddNaming(int index, const DIONaming& source) {
  auto entry = std::make_unique<DIONaming>(source);
  Position pos;
  // The copy goes before the entry now at the index; if there is none, it goes to the end.
  bool added = GetChildAt(index, &pos) ? InsertBefore(pos, entry.get()) : AddTail(entry.get());
  if (!added) return nullptr;
  return entry.release();
}

// The entry is overwritten in place, so its position in the list and pointers to it stay valid.
DIONaming* DIONamingContainer::SetNamingAt(int index, const DIONaming& source) {
  DIONaming* entry = GetChildAt(index);
  if (!entry) return nullptr;
  entry->Assign(source);
  // Its address and name may have changed: back into sorted places.
  UpdateIndexes(entry);
  return entry;
}

// Turns the index into a position and goes on to the other DeleteAt, which also takes care of the
// indexes.
bool DIONamingContainer::DeleteAt(int index) {
  Position pos;
  if (!GetChildAt(index, &pos)) return false;
  return DeleteAt(pos);
}

// ------------------------------------------------------------ look-ups

namespace {

// Turns an index result into the two out-texts. Null, meaning no entry, gives false and leaves
// both texts alone.
bool Give(DIONaming* entry, std::string& address, std::string& name) {
  if (!entry) return false;
  address = entry->GetAddress();
  name = entry->GetName();
  return true;
}

// The indexes compare entries with entries, so a search needs a temporary one that carries only
// the text searched for. It is never added to the list.
DIONaming KeyWithAddress(const std::string& address) {
  DIONaming key;
  key.SetAddress(address);
  return key;
}

DIONaming KeyWithName(const std::string& name) {
  DIONaming key;
  key.SetName(name);
  return key;
}

}  // namespace

bool DIONamingContainer::FindAddressByName(const std::string& name, std::string& address) {
  DIONaming key = KeyWithName(name);
  DIONaming* found = byName_.FindEqual(&key);
  if (!found) return false;
  address = found->GetAddress();
  return true;
}

bool DIONamingContainer::FindNameByAddress(const std::string& address, std::string& name) {
  DIONaming key = KeyWithAddress(address);
  DIONaming* found = byAddress_.FindEqual(&key);
  if (!found) return false;
  name = found->GetName();
  return true;
}

bool DIONamingContainer::IOToComment(const std::string& address, std::string& comment) {
  DIONaming key = KeyWithAddress(address);
  DIONaming* found = byAddress_.FindEqual(&key);
  if (!found) return false;
  comment = found->GetComment();
  return true;
}

// Uses Find where the exact look-ups use FindEqual, so the entry found can have another address
// than the one asked for. The caller must read addressOut to see which one it got.
bool DIONamingContainer::IOFindGE(const std::string& address, std::string& addressOut, std::string& nameOut) {
  DIONaming key = KeyWithAddress(address);
  return Give(byAddress_.Find(&key), addressOut, nameOut);
}

bool DIONamingContainer::NameFindGE(const std::string& name, std::string& addressOut, std::string& nameOut) {
  DIONaming key = KeyWithName(name);
  return Give(byName_.Find(&key), addressOut, nameOut);
}

// The position for browsing is kept inside each index, so stepping by address does not move the
// position by name. False means there is no entry in that direction.
bool DIONamingContainer::IOFindFirst(std::string& a, std::string& n) { return Give(byAddress_.First(), a, n); }
bool DIONamingContainer::IOFindNext(std::string& a, std::string& n) { return Give(byAddress_.Next(), a, n); }
bool DIONamingContainer::IOFindPrev(std::string& a, std::string& n) { return Give(byAddress_.Prev(), a, n); }
bool DIONamingContainer::IOFindLast(std::string& a, std::string& n) { return Give(byAddress_.Last(), a, n); }
bool DIONamingContainer::IOFindCurr(std::string& a, std::string& n) { return Give(byAddress_.Current(), a, n); }
bool DIONamingContainer::NameFindFirst(std::string& a, std::string& n) { return Give(byName_.First(), a, n); }
bool DIONamingContainer::NameFindNext(std::string& a, std::string& n) { return Give(byName_.Next(), a, n); }
bool DIONamingContainer::NameFindPrev(std::string& a, std::string& n) { return Give(byName_.Prev(), a, n); }
bool DIONamingContainer::NameFindLast(std::string& a, std::string& n) { return Give(byName_.Last(), a, n); }
bool DIONamingContainer::NameFindCurr(std::string& a, std::string& n) { return Give(byName_.Current(), a, n); }

// ------------------------------------------------------------ maintenance

namespace {

// The driver decides the order of addresses. Without a driver, or when it cannot compare the two,
// they count as equal and the next key of the sort decides.
int CompareAddresses(const DIONaming& a, const DIONaming& b) {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return 0;
  int16_t order = 0;
  if (!driver->CmpIO(a.m_IONamingAddress.Get(), b.m_IONamingAddress.Get(), order)) return 0;
  return order;
}

// A sort compares each entry many times: the texts are read in place.
int CompareNames(const DIONaming& a, const DIONaming& b) {
  // Case is ignored, so "Pump" and "PUMP" tie here and the next key decides.
  return crt::Stricmp(a.m_IONamingName.Get(), b.m_IONamingName.Get());
}
int CompareComments(const DIONaming& a, const DIONaming& b) {
  return crt::Stricmp(a.m_IONamingComment.Get(), b.m_IONamingComment.Get());
}

using EntryOrder = int (*)(const DIONaming&, const DIONaming&);

// The three comparisons are template arguments, so each combination becomes a plain function that
// Sort can take by pointer. A later key is asked only when the earlier ones tie: two entries named
// "Pump" sorted by name are ordered by address, and by comment if that ties too.
template <EntryOrder First, EntryOrder Second, EntryOrder Third>
int SortOrder(const DBase* a, const DBase* b) {
  const auto& x = static_cast<const DIONaming&>(*a);
  const auto& y = static_cast<const DIONaming&>(*b);
  if (int c = First(x, y)) return c;
  if (int c = Second(x, y)) return c;
  return Third(x, y);
}

}  // namespace

// Only the child list is reordered. The indexes point at entries and not at list positions, so
// they need no update.
bool DIONamingContainer::SortBy(int key) {
  switch (key) {
    case 1:
      Sort(&SortOrder<CompareAddresses, CompareNames, CompareComments>);
      return true;
    case 2:
      Sort(&SortOrder<CompareNames, CompareAddresses, CompareComments>);
      return true;
    case 3:
      Sort(&SortOrder<CompareComments, CompareAddresses, CompareNames>);
      return true;
    default:
      return false;
  }
}

// With addresses 1, 2 and 3 under the name "A", the result is "A", "A_2" and "A_3". A rename can
// still hit a name held earlier in the list: for "A_2", "A" (address 1) and "A" (address 2), the
// third becomes "A_2" like the first. No later entry is left to rename, so the second pass deletes
// the third and reports position 2.
int DIONamingContainer::ResolveDuplicateNames(std::vector<int>* deletedPositions) {
  std::vector<DBase*> entries;
  AppendChildrenTo(entries);
  // Each entry, in order, renames the later ones of its present name to
  // that name with "_" and their address; the positions of every name are
  // kept, so each rename costs a look-up, not a scan of the list.
  std::map<std::string, std::set<size_t>> byName;
  for (size_t i = 0; i < entries.size(); ++i) byName[static_cast<DIONaming*>(entries[i])->GetName()].insert(i);
  for (size_t i = 0; i < entries.size(); ++i) {
    // This reference stays valid while new names are added below, because inserting into a
    // std::map does not move its elements.
    auto& same = byName[static_cast<DIONaming*>(entries[i])->GetName()];
    // The later positions are copied out because the loop erases from the set it would otherwise
    // be walking.
    std::vector<size_t> later(same.upper_bound(i), same.end());
    for (size_t j : later) {
      auto* entry = static_cast<DIONaming*>(entries[j]);
      same.erase(j);
      entry->SetName(entry->GetName() + "_" + entry->GetAddress());
      // The name is a sort key, so the entry has to move in the name index.
      UpdateIndexes(entry);
      // The new name is longer than the old one, so this is a different set. A later round looks
      // there again and renames further entries that now share the new name.
      byName[entry->GetName()].insert(j);
    }
  }
  // What is still doubled goes: the first of each name stays.
  int deleted = 0;
  std::set<std::string> seen;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!seen.insert(static_cast<DIONaming*>(entries[i])->GetName()).second) {
      // The vector still holds the pointers from before the deletions, so i is the original
      // position; a deleted entry is not read again.
      DeleteAt(FindPosition(entries[i]));
      ++deleted;
      if (deletedPositions) deletedPositions->push_back(static_cast<int>(i));
    }
  return deleted;
}

bool DIONamingContainer::DeleteAll() {
  // Emptied at once; the children then leave without a search each.
  byAddress_.RemoveAll();
  byName_.RemoveAll();
  return DContainer::DeleteAll();
}

bool DIONamingContainer::NormalizeAddresses() {
  DPLCDriver* driver = GetCurrentDriver();
  Position pos;
  // Without a driver the loop does not run. The answer then still tells only whether the list has
  // entries, not whether an address changed.
  for (DBase* child = GetFirstChild(pos); child && driver; child = GetNextChild(pos)) {
    auto* entry = static_cast<DIONaming*>(child);
    std::string base, rebuilt;
    int32_t datatype = 0;
    int16_t index = 0;
    if (!driver->SplitIO(entry->GetAddress(), base, datatype, index)) continue;
    // Taking an address apart and building it again gives the driver's own spelling. One that
    // cannot be split or built, or is already spelled that way, is left alone.
    if (!driver->BuildIO(base, datatype, index, rebuilt) || rebuilt == entry->GetAddress()) continue;
    entry->SetAddress(rebuilt);
    UpdateIndexes(entry);
  }
  return !IsEmpty();
}

int DIONamingContainer::CountInvalidAddresses() const {
  int count = 0;
  IOProperty probe;
  ForEachChild([&](const DBase& child) {
    if (!probe.IsValidText(static_cast<const DIONaming&>(child).GetAddress())) ++count;
  });
  return count;
}

bool DIONamingContainer::RemoveInvalidAddresses() {
  DPLCDriver* driver = GetCurrentDriver();
  // Without a driver no address can be judged, so nothing is deleted.
  if (!driver) return true;
  bool result = true;
  Position pos;
  DBase* child = GetFirstChild(pos);
  while (child) {
    Position at = pos;
    // The walk moves on before the current child may be deleted, because its position cannot be
    // used after that.
    DBase* next = GetNextChild(pos);
    if (!driver->ValidateIO(static_cast<DIONaming*>(child)->GetAddress())) result = DeleteAt(at);
    child = next;
  }
  return result;
}

// ------------------------------------------------------------ printing

bool DIONamingContainer::IsPrinted(PrintContext&, const PrintOptions& options) {
  return options.printIONameList != 0;
}
bool DIONamingContainer::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }
bool DIONamingContainer::KeepTogether(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

bool DIONamingContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // An empty list prints nothing, not even the title.
  if (IsEmpty()) return true;
  // Name, address and comment columns, in characters.
  static const int32_t kColumns[] = {24, 20, 40, 10, 10};
  TabStopArray columns(kColumns, 5);
  TabStopArray* previous = ctx.SetColumns(columns);
  // The steps stop at the first failure, but the result is kept instead of returned at once, so
  // that the previous tab stops are restored in either case.
  bool ok = ctx.PrintCentredTitleById(34028) && ctx.PrintSectionValue(LoadOemString(34030), "") &&
            DContainer::PrintBody(ctx, extent, options);
  ctx.SetTabStops(previous);
  return ok;
}
