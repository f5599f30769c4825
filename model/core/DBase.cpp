#include "model/core/DBase.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include <memory>

#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/DefaultColorTable.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/IOReferenceList.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PendingCodec.h"
#include "model/core/Progress.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

const ClassInfo DBase::classInfo = {"DBase", 0, nullptr};

namespace {

// The current terminal's record codec of a type id; null without a terminal
// or when the terminal has none.
RecordCodec* CurrentCodecOf(int typeId) {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetCodecForType(typeId) : nullptr;
}

}  // namespace

namespace {
// Walkers are asked index after index (a scan, a write, a compare, a walk
// through every property), so a table's search starts at the row that
// answered the previous question on the same table when that row lies
// before: a walk through a level stays linear in its length.
thread_local RowTableHint t_lastRow;
}  // namespace

RowTableHint LastRowTableHint() { return t_lastRow; }
void SetRowTableHint(const RowTableHint& hint) { t_lastRow = hint; }

bool WalkRowTable(const WalkerRow* rows, size_t count, DBase* object, int index, PropertyWalkerEntry& entry) {
  if (index < 0) return false;
  RowTableHint& last = t_lastRow;
  size_t r = 0;
  int first = 0;  // the walker index of row r's first element
  if (rows == last.rows && index >= last.first) {
    r = last.row;
    first = last.first;
  }
  for (; r < count; ++r) {
    const WalkerRow& row = rows[r];
    if (index - first < row.count) {
      const int element = row.first + (index - first);
      entry.property = row.get(object, element);
      entry.exportFlag = row.exportFlag;
      entry.serialise = row.serialise;
      entry.compare = row.compare;
      entry.arrayIndex = row.array ? element : -1;
      last = RowTableHint{rows, r, first};
      return true;
    }
    first += row.count;
  }
  return false;
}

DBase::DBase() : m_CreateTime(props::kCreateTime), m_ModTime(props::kModTime), m_Doc(props::kDoc) { Reset(); }

DBase::DBase(const DBase&) : DBase() {}

DBase::~DBase() { alive_ = kDead; }

bool DBase::BasePropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DBase, &DBase::m_CreateTime>(),
      Prop<DBase, &DBase::m_ModTime>(),
      Prop<DBase, &DBase::m_Doc>(),
  };
  return WalkRows(rows, object, index, entry);
}

void DBase::Reset() {
  alive_ = kAlive;
  flags_ = (flags_ & ~kFlagModified) | kFlagValid;
  owner_ = nullptr;
  size_ = 0;
}

DBase* DBase::CopyFrom(const DBase& other) { return CopyBaseProperties(other); }

DBase* DBase::CopyBaseProperties(const DBase& other) {
  AssignProperties(*this, other, &DBase::BasePropertyWalker);
  return this;
}

void DBase::SetModified(bool flag) {
  if (!flag) {
    flags_ &= ~kFlagModified;
    return;
  }
  flags_ |= kFlagModified;
  m_ModTime.Stamp();
  for (DBase* o = owner_; o; o = o->owner_) {
    o->flags_ |= kFlagModified;
    o->m_ModTime.Stamp();
  }
}

bool DBase::IsSupported() const {
  int type = GetTypeId();
  if (type == 64 || type == 101) return true;
  return CurrentCodecOf(type) != nullptr;
}

bool DBase::Validate(Property**) { return true; }

bool DBase::ValidateSelf(Property** failingOut) {
  Property* failing = nullptr;
  bool ok = Validate(&failing);
  if (failingOut) *failingOut = failing;
  return ok;
}

bool DBase::Compare(const DBase& other) { return GetTypeId() == other.GetTypeId(); }

const char* DBase::GetKeyword() const { return TypeTableGetKeyword(GetTypeId()); }

std::string DBase::GetDisplayName() const {
  std::string name;
  TypeTableGetDisplayName(GetTypeId(), name);
  return name;
}

DBase* DBase::CreateSameType() const { return TypeTableFindFactory(GetTypeId()); }

// ------------------------------------------------------------ the archive

void DBase::Serialize(Archive& ar) {
  SerializeProperties(ar, *this, &DBase::BasePropertyWalker);
  if (ar.IsStoring()) {
    ar.WriteI32(GetSize());
    ar.WriteObject(owner_);
    AdvanceProgress(static_cast<size_t>(size_ < 0 ? 0 : size_));
  } else {
    owner_ = nullptr;
    int32_t stored = ar.ReadI32();
    AdjustSize(stored - GetSize());
    bool created = false;
    DBase* owner = ar.ReadObjectAs<DBase>(&created);
    if (created) {
      // An owner is written before the objects it holds; a new object here
      // cannot come from a sound file.
      delete owner;
      ar.Fail(ArchiveException::Cause::BadIndex, "owner of an object stored after the object");
    }
    // An object that owns itself would loop through its owner chain for
    // ever. (A child may name the container it is read into: the container
    // sets its children's owner itself.)
    if (owner == this) ar.Fail(ArchiveException::Cause::BadIndex, "an object owned by itself");
    owner_ = owner;
    // The first object of an archive reports at once (its window is served
    // from the reading's start, however few objects follow), then every
    // kProgressStepsPerReport-th.
    if (ar.CountStep() % kProgressStepsPerReport == 0) SetProgressPosition(ar.GetPosition());
  }
}

void DBase::SerializeProperties(Archive& ar, DBase& object, PropertyWalker walker) {
  PropertyWalkerEntry e;
  for (int i = 0;; ++i) {
    e.Init();
    if (!walker(&object, i, e)) break;
    if (e.serialise && e.property) e.property->Serialize(ar);
  }
}

// ------------------------------------------------------------ copy, compare

void DBase::AssignProperties(DBase& object, const DBase& other, PropertyWalker walker) {
  PropertyWalkerEntry a, b;
  DBase& src = const_cast<DBase&>(other);
  for (int i = 0;; ++i) {
    a.Init();
    b.Init();
    if (!walker(&object, i, a) || !walker(&src, i, b)) break;
    if (a.property && b.property) a.property->Assign(*b.property);
  }
}

bool DBase::CompareProperties(DBase& object, DBase& other, PropertyWalker walker) {
  bool result = true;
  PropertyWalkerEntry a, b;
  for (int i = 0;; ++i) {
    a.Init();
    b.Init();
    if (!walker(&object, i, a) || !walker(&other, i, b)) break;
    if (!a.compare || !a.property || !b.property || !a.property->IsActive()) continue;
    if (a.property->Equals(*b.property)) continue;
    result = false;
    if (!IsVerifyReporting()) return false;
    std::string message = std::string(a.property->GetKey()) + ":[" + a.property->ToString() + "] != [" +
                          b.property->ToString() + "]";
    AddVerifyDifference(message.c_str(), object.GetDisplayName(), &object);
  }
  return result;
}

void DBase::CheckAgainstTypeDefaults(bool apply, DBase& object, PropertyWalker walker) {
  TerminalModel* conversion = GetConversionTerminal();
  CurrentContext* context = CurrentContext::Installed();
  if (!conversion || !context) return;
  std::unique_ptr<DBase> fresh(TypeTableFindFactory(object.GetTypeId()));
  if (!fresh) return;
  int type = object.GetTypeId();
  PropertyWalkerEntry a, b;
  for (int i = 0;; ++i) {
    a.Init();
    b.Init();
    if (!walker(&object, i, a) || !walker(fresh.get(), i, b)) break;
    if (!a.compare || !a.property || !b.property) continue;
    TerminalModel* previous = context->SwapProjectTerminal(conversion);
    bool kept = object.IsSupported() && a.property->IsActive();
    context->SwapProjectTerminal(previous);
    bool checked = !a.property->IsActive() || (!kept && type != 43 && type != 52);
    if (checked && apply && !a.property->Equals(*b.property)) a.property->Assign(*b.property);
  }
}

// ------------------------------------------------------------ text file

bool DBase::ExportText(TextFileContext& ctx) {
  int32_t report = GetTypeId() == 64 ? GetSize() : size_;
  AdvanceProgress(static_cast<size_t>(report < 0 ? 0 : report));
  const char* keyword = GetKeyword();
  ctx.WriteSectionHeader(keyword ? keyword : "");
  return ExportProperties(ctx);
}

bool DBase::ExportProperties(TextFileContext& ctx) {
  return ExportWalkerProperties(ctx, *this, &DBase::BasePropertyWalker);
}

bool DBase::ExportWalkerProperties(TextFileContext& ctx, DBase& object, PropertyWalker walker) {
  int type = object.GetTypeId();
  bool isBlock = type == 3 || type == 4 || type == 5;
  PropertyWalkerEntry e;
  for (int i = 0;; ++i) {
    e.Init();
    if (!walker(&object, i, e)) break;
    if (!e.exportFlag || !e.property) continue;
    // A block keeps its name in the file even where the terminal has none.
    if (!e.property->IsActive() && !(isBlock && e.property->IsKind(kKindName))) continue;
    if (!e.property->ExportText(ctx, e.arrayIndex)) return false;
  }
  return true;
}

bool DBase::ImportText(TextFileContext& ctx) {
  while (!ctx.IsAtEnd() && !ctx.IsSectionLine()) {
    if (!ctx.IsEmptyLine()) ImportLine(ctx);
    if (!ctx.NextLine()) break;
  }
  return true;
}

bool DBase::ImportLine(TextFileContext& ctx) { return ImportWalkerLine(ctx, *this, &DBase::BasePropertyWalker); }

namespace {

// The most recently used walkers with the index where the next line is
// expected, so that a file written in walker order is matched in one step.
// The latest is first; a walker is held once.
struct ImportCacheSlot {
  PropertyWalker walker = nullptr;
  int next = 0;
};
ImportCacheSlot g_importCache[6];

// The slot of a walker, made the first; a walker not held takes the last
// slot's place with nothing expected, and `held` tells which.
ImportCacheSlot& CacheSlot(PropertyWalker walker, bool& held) {
  size_t at = 0;
  while (at + 1 < std::size(g_importCache) && g_importCache[at].walker != walker) ++at;
  held = g_importCache[at].walker == walker;
  if (!held) g_importCache[at] = ImportCacheSlot{walker, 0};
  const ImportCacheSlot slot = g_importCache[at];
  for (; at > 0; --at) g_importCache[at] = g_importCache[at - 1];
  g_importCache[0] = slot;
  return g_importCache[0];
}

bool TryEntry(TextFileContext& ctx, DBase& object, PropertyWalker walker, int index) {
  PropertyWalkerEntry e;
  if (!walker(&object, index, e)) return false;
  return e.exportFlag && e.property && e.property->ImportText(ctx, e.arrayIndex);
}

// The entries a level's walker yielded for one object, with the keys they
// take. A file lists an object's levels from the base up while a line is
// offered to the most derived level first, so every line of a lower level
// is tried against the whole of each level above it: these lists spare
// walking those levels again for every line, and their keys turn most
// lines away at once, and offer a line only to the entries that may take
// it. A list stands until its level takes a line (which may change what the
// level yields) and is checked against the walker's count of entries before
// it is used.
struct ScannedEntry {
  PropertyWalkerEntry entry;
  uint64_t keys = 0;  // the entry's keys, folded (ImportKeyFilter::Folded)
};
struct ScannedLevel {
  const DBase* object = nullptr;
  PropertyWalker walker = nullptr;
  std::vector<ScannedEntry> entries;
  ImportKeyFilter keys;
};
ScannedLevel g_scanned[8];
size_t g_nextScanned = 0;

ScannedLevel* FindScanned(const DBase& object, PropertyWalker walker) {
  for (ScannedLevel& level : g_scanned)
    if (level.object == &object && level.walker == walker) return &level;
  return nullptr;
}

// Whether the walker still yields as many entries as the list holds, the
// last one the same.
bool StillValid(const ScannedLevel& level, DBase& object) {
  const int n = static_cast<int>(level.entries.size());
  PropertyWalkerEntry e;
  if (n > 0 && (!level.walker(&object, n - 1, e) || e.property != level.entries.back().entry.property)) return false;
  e.Init();
  return !level.walker(&object, n, e);
}

// The current line as the key lists see it: whether it is a key line, and
// its key's bit. A line is offered to every level of its object above the
// one that takes it, so this is worked out once per line.
struct LineKey {
  bool isKey = false;
  uint32_t bit = 0;
};
LineKey KeyOfLine(const TextFileContext& ctx) {
  thread_local uint64_t serial = 0;
  thread_local LineKey key;
  if (serial != ctx.GetLineSerial()) {
    serial = ctx.GetLineSerial();
    key.isKey = ctx.IsKeyLine();
    key.bit = key.isKey ? ImportKeyFilter::BitOf(ctx.GetKey()) : 0;
  }
  return key;
}

// Whether some entry of the level may take the line: a key line whose key
// the entries marked.
bool MayTake(const ScannedLevel& level, const LineKey& line) { return line.isKey && level.keys.MayTakeBit(line.bit); }

bool Offer(TextFileContext& ctx, const PropertyWalkerEntry& e) {
  return e.exportFlag && e.property && e.property->ImportText(ctx, e.arrayIndex);
}

void Forget(const DBase& object, PropertyWalker walker) {
  if (ScannedLevel* level = FindScanned(object, walker)) {
    level->object = nullptr;
    level->walker = nullptr;
    level->entries.clear();
  }
}

}  // namespace

void DBase::ResetImportCache() {
  for (auto& slot : g_importCache) slot = ImportCacheSlot{};
  for (ScannedLevel& level : g_scanned) level = ScannedLevel{};
}

bool DBase::ImportWalkerLine(TextFileContext& ctx, DBase& object, PropertyWalker walker) {
  bool held = false;
  ImportCacheSlot& slot = CacheSlot(walker, held);
  const LineKey line = KeyOfLine(ctx);
  // A level none of whose keys the line carries is passed at once: the entry
  // the cache expects is one of them.
  ScannedLevel* scanned = FindScanned(object, walker);
  const bool valid = scanned && StillValid(*scanned, object);
  if (valid && !MayTake(*scanned, line)) return false;
  if (held && TryEntry(ctx, object, walker, slot.next)) {
    ++slot.next;
    Forget(object, walker);
    return true;
  }
  if (valid) {
    for (size_t i = 0; i < scanned->entries.size(); ++i) {
      const ScannedEntry& s = scanned->entries[i];
      if (ImportKeyFilter::FoldedMayTake(s.keys, line.bit) && Offer(ctx, s.entry)) {
        g_importCache[0].next = static_cast<int>(i) + 1;
        Forget(object, walker);
        return true;
      }
    }
    return false;
  }
  ScannedLevel* level = scanned;
  if (!level) {
    level = &g_scanned[g_nextScanned];
    g_nextScanned = (g_nextScanned + 1) % std::size(g_scanned);
  }
  level->object = nullptr;
  level->walker = nullptr;
  level->entries.clear();
  level->keys.Clear();
  PropertyWalkerEntry e;
  for (int i = 0;; ++i) {
    e.Init();
    if (!walker(&object, i, e)) break;
    ScannedEntry s{e, 0};
    if (e.exportFlag && e.property) {
      ImportKeyFilter own;
      e.property->MarkImportKeys(own);
      level->keys.Merge(own);
      s.keys = own.Folded();
    }
    // A line other than a key line is offered to every entry, as it always
    // was; a key line only to those that marked its key.
    if ((!line.isKey || ImportKeyFilter::FoldedMayTake(s.keys, line.bit)) && Offer(ctx, e)) {
      g_importCache[0].next = i + 1;
      level->entries.clear();
      return true;
    }
    level->entries.push_back(s);
  }
  level->object = &object;
  level->walker = walker;
  return false;
}

// ------------------------------------------------------------ records, size

bool DBase::SendRecord(TransferFrame& frame) {
  ClearCodecPendingMark();
  RecordCodec* codec = CurrentCodecOf(GetTypeId());
  if (codec) return codec->Write(frame, *this);
  if (IsCodecPendingMarked()) NoteSkippedSend(GetClassInfo()->name);
  return true;
}

bool DBase::ReceiveRecord(TransferFrame& frame) {
  RecordCodec* codec = CurrentCodecOf(GetTypeId());
  return codec ? codec->Read(frame, *this) : true;
}

int32_t DBase::RecomputeSize() {
  RecordCodec* codec = CurrentCodecOf(GetTypeId());
  size_ = codec ? codec->GetRecordSize(*this) : 0;
  return size_;
}

PropertyWalker DBase::GetPropertyWalker(int level) const { return level == 0 ? &DBase::BasePropertyWalker : nullptr; }

// ------------------------------------------------------------ I/O and colours

bool DBase::ConvertIOAddresses() {
  return VisitProperties([](Property& p, const PropertyWalkerEntry&) {
    if (p.IsKind(kKindIO) && !static_cast<IOProperty&>(p).ConvertFromOldDriver()) return Visit::Stop;
    return Visit::Next;
  });
}

bool DBase::CollectIOReferences(IOReferenceList& list) {
  VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    if (p.IsKind(kKindIO) && !list.AddReference(*this, static_cast<IOProperty&>(p))) return Visit::NextLevel;
    return Visit::Next;
  });
  return true;
}

bool DBase::ApplyDefaultColors() {
  TerminalModel* terminal = GetCurrentTerminal();
  DefaultColorTable* table = GetCurrentColorTable();
  if (!terminal || !terminal->IsColorTerminal() || !table) return false;
  bool any = false;
  int type = GetTypeId();
  VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    if (!p.IsKind(kKindColor)) return Visit::Next;
    int index = table->FindColorIndex(type, p.GetKey());
    if (index != DefaultColorTable::kNotFound) {
      p.FromString(crt::Ultoa(table->GetColor(index)));
      any = true;
    }
    return Visit::Next;
  });
  return any;
}

// ------------------------------------------------------------ reporting

bool DBase::ReportValidation(bool result, const char* message) {
  if (!result && IsVerifyReporting()) AddVerifyDifference(message, GetDisplayName(), this);
  return result;
}

bool DBase::ReportError(bool result) {
  if (!result && IsErrorReporting()) AddErrorLine(GetDisplayName(), this);
  return result;
}

bool DBase::CheckNotEmpty(const Property& property) {
  if (!IsErrorReporting() || !property.ToString().empty()) return true;
  ErrorText(1028);
  AddErrorLine(GetDisplayName(), this);
  return false;
}

std::string DBase::FormatYesNo(bool flag) { return LoadOemString(flag ? 14001 : 14002); }
