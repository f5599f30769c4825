/*
 * Implements a two-level numbered list, tables holding texts, on top of DContainer. Finding,
 * adding, assigning and deleting run through shared helper templates, so both levels follow the
 * same rules. Defaults, validation and record transfer first ask the current terminal for a codec
 * by type number. During a receive, the record numbered 0 is read into a temporary table and
 * merged into the list. The resulting table is remembered in the transfer frame, and records with
 * other numbers are passed on to it.
 */
#include "model/contents/TextLibrary.h"

#include <algorithm>
#include <cstdio>

#include "print/PrintContext.h"
#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "model/contents/ListPartServices.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/PrintOptions.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

JV_IMPLEMENT_DATA_CLASS(DTextLibrary)
JV_IMPLEMENT_DATA_CLASS(DTextLibraryTable)
JV_IMPLEMENT_DATA_CLASS(DTextLibraryText)

namespace {

// These two numbers must equal what GetTypeId answers in DTextLibraryTable and DTextLibraryText,
// since they select the codec and mark the owner of each property.
constexpr int kTableType = 98;
constexpr int kTextType = 99;

const PropertyDesc kTableNo{.key = "No", .keywordKind = kKindNo, .ownerType = kTableType};
const PropertyDesc kTableDescr{.key = "Descr", .ownerType = kTableType};
const PropertyDesc kTextNo{.key = "No", .keywordKind = kKindNo, .ownerType = kTextType};
const PropertyDesc kTextText{.key = "Text", .keywordKind = kKindText, .ownerType = kTextType};

// The codec is looked up on each call and not kept, so the answer follows a change of the current
// terminal. Null is an ordinary result that callers have to test.
RecordCodec* CodecOf(int type) {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetCodecForType(type) : nullptr;
}

// The position of the first child whose number is not smaller than the
// number (no position when all are smaller), and that child.
template <class Child>
Child* FirstNotBelow(const DContainer& list, uint32_t number, DContainer::Position& pos) {
  // The first hit is the right place only because the list is in ascending order. With numbers 2,
  // 5 and 9, a search for 6 stops at 9 with pos on it, while a search for 10 answers null.
  for (DBase* c = list.GetFirstChild(pos); c; c = list.GetNextChild(pos)) {
    auto* child = static_cast<Child*>(c);
    if (child->GetNumber() >= number) return child;
  }
  return nullptr;
}

template <class Child>
int IndexOfNumber(const DContainer& list, uint32_t number) {
  int i = 0;
  DContainer::Position pos;
  // The index counts places, not numbers: among 2, 5 and 9, number 5 has index 1.
  for (DBase* c = list.GetFirstChild(pos); c; c = list.GetNextChild(pos), ++i)
    if (static_cast<Child*>(c)->GetNumber() == number) return i;
  return -1;
}

// Inserts a modified copy of the source in number order unless a child with
// its number exists, which is answered unchanged. Null when the copy cannot
// be inserted.
template <class Child>
Child* GetOrAddNumbered(DContainer& list, const Child& source) {
  DContainer::Position pos;
  Child* larger = FirstNotBelow<Child>(list, source.GetNumber(), pos);
  // The number alone decides: the existing child is answered even when its other values differ
  // from the source.
  if (larger && larger->GetNumber() == source.GetNumber()) return larger;
  // The unique_ptr owns the copy until the list has taken it, so a refused insertion deletes it on
  // return.
  auto copy = std::make_unique<Child>();
  copy->CopyFrom(source);
  copy->SetModified(true);
  // Inserting 6 into 2, 5, 9 puts it before 9, and 10 goes to the tail, which keeps the ascending
  // order that FirstNotBelow needs.
  bool inserted = larger ? list.InsertBefore(pos, copy.get()) : list.AddTail(copy.get());
  if (!inserted) return nullptr;
  list.SetModified(true);
  SetActiveDocumentModified();
  return copy.release();
}

// The child at the zero-based index takes the source's values; null past
// the end.
template <class Child>
Child* AssignAtIndex(DContainer& list, int index, const Child& source) {
  // The number is among the copied values and the child keeps its place, so the source's number
  // has to fit between those of the neighbours.
  auto* child = static_cast<Child*>(list.FindChildByIndex(index));
  if (child) child->CopyFrom(source);
  return child;
}

bool DeleteAtIndex(DContainer& list, int index) {
  DContainer::Position pos;
  // An index that finds no child answers false before pos is used.
  return list.FindChildByIndex(index, &pos) && list.DeleteAt(pos);
}

}  // namespace

// ------------------------------------------------------------ texts

DTextLibraryText::DTextLibraryText() : m_No(kTextNo), m_Text(kTextText) {
  if (RecordCodec* codec = CodecOf(kTextType)) codec->SetDefaults(*this);
}

// Delegating to the default constructor binds the properties to their descriptors before CopyFrom
// assigns values to them.
DTextLibraryText::DTextLibraryText(const DTextLibraryText& other) : DTextLibraryText() { CopyFrom(other); }

bool DTextLibraryText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using T = DTextLibraryText;
  // Copying and the check against type defaults both go through these rows, so a new property
  // needs a row here or both will pass over it.
  static constexpr WalkerRow rows[] = {Prop<T, &T::m_No>(), Prop<T, &T::m_Text>()};
  return WalkRows(rows, object, index, entry);
}

void DTextLibraryText::Reset() {
  DBase::Reset();
  // The codec's defaults come after the base reset so that they have the last word.
  if (RecordCodec* codec = CodecOf(kTextType)) codec->SetDefaults(*this);
}

DBase* DTextLibraryText::CopyFrom(const DBase& other) {
  CopyBaseProperties(other);
  // An object of another class hands over only its base properties, because the walker's rows
  // address members of this class.
  if (dynamic_cast<const DTextLibraryText*>(&other)) AssignProperties(*this, other, &OwnPropertyWalker);
  return this;
}

bool DTextLibraryText::IsSupported() const { return CodecOf(kTextType) != nullptr; }

bool DTextLibraryText::Validate(Property** failing) {
  if (!CodecOf(kTextType)) return false;
  // The text is tested before the number, so when both are invalid the text is the one put in
  // failing. Inactive properties are skipped.
  for (Property* p : {static_cast<Property*>(&m_Text), static_cast<Property*>(&m_No)}) {
    if (!p->IsActive() || p->Validate()) continue;
    if (failing) *failing = p;
    return ReportError(false);
  }
  return true;
}

std::string DTextLibraryText::GetDisplayName() const { return DBase::GetDisplayName() + crt::Ultoa(m_No.Get()); }

bool DTextLibraryText::RemoveUnsupported(bool remove) {
  CheckAgainstTypeDefaults(remove, *this, &OwnPropertyWalker);
  return false;
}

bool DTextLibraryText::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  char label[32];
  // The number is padded to three places so that 7 and 120 line up. The longest label, with a
  // ten-digit number, takes 16 characters and fits the buffer.
  std::snprintf(label, sizeof label, "\tText %3u", m_No.Get());
  return ctx.PrintAttribute(label, m_Text);
}

// ------------------------------------------------------------ tables

DTextLibraryTable::DTextLibraryTable() : m_No(kTableNo), m_Descr(kTableDescr) {
  if (RecordCodec* codec = CodecOf(kTableType)) codec->SetDefaults(*this);
}

DTextLibraryTable::DTextLibraryTable(const DTextLibraryTable& other) : DTextLibraryTable() { CopyFrom(other); }

bool DTextLibraryTable::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using T = DTextLibraryTable;
  static constexpr WalkerRow rows[] = {Prop<T, &T::m_No>(), Prop<T, &T::m_Descr>()};
  return WalkRows(rows, object, index, entry);
}

DBase* DTextLibraryTable::CopyFrom(const DBase& other) {
  // The old size must be read before the children are replaced, as the owner is told only the
  // difference: going from 100 to 140 adds 40 to it. A table without an owner skips that step.
  int32_t before = GetSize();
  DContainer::CopyFrom(other);
  if (dynamic_cast<const DTextLibraryTable*>(&other)) AssignProperties(*this, other, &OwnPropertyWalker);
  RecomputeSize();
  if (DBase* owner = GetOwner()) owner->AdjustSize(GetSize() - before);
  return this;
}

bool DTextLibraryTable::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }

bool DTextLibraryTable::SendRecord(TransferFrame& frame) {
  RecordCodec* codec = CodecOf(kTableType);
  return codec && codec->Write(frame, *this);
}

// Runs on a temporary table for a record numbered 0 and on the table in the list for the records
// that follow.
bool DTextLibraryTable::ReceiveRecord(TransferFrame& frame) {
  RecordCodec* codec = CodecOf(kTableType);
  return codec && codec->Read(frame, *this);
}

std::string DTextLibraryTable::GetDisplayName() const {
  return DBase::GetDisplayName() + " " + crt::Ultoa(m_No.Get());
}

bool DTextLibraryTable::KeepTogether(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

bool DTextLibraryTable::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  char number[16];
  std::snprintf(number, sizeof number, "%3u", m_No.Get());
  if (!ctx.PrintSectionValue("Library" + std::string(number) + " - " + m_Descr.Get(), "")) return false;
  return DContainer::PrintBody(ctx, extent, options);
}

int DTextLibraryTable::IndexOfNumberedChild(uint32_t number) const {
  return IndexOfNumber<DTextLibraryText>(*this, number);
}

DTextLibraryText* DTextLibraryTable::GetChildAt(int index) const {
  return static_cast<DTextLibraryText*>(FindChildByIndex(index));
}

DTextLibraryText* DTextLibraryTable::GetOrAddText(const DTextLibraryText& text) {
  return GetOrAddNumbered<DTextLibraryText>(*this, text);
}

DTextLibraryText* DTextLibraryTable::SetTextAt(int index, const DTextLibraryText& source) {
  return AssignAtIndex(*this, index, source);
}

bool DTextLibraryTable::DeleteChildAt(int index) { return DeleteAtIndex(*this, index); }

uint32_t DTextLibraryTable::GetMaxTextLength() const {
  size_t longest = 0;
  ForEachChild([&](const DBase& c) {
    longest = std::max(longest, static_cast<const DTextLibraryText&>(c).m_Text.Get().size());
  });
  return static_cast<uint32_t>(longest);
}

int DTextLibraryTable::GetMaxTextCount() const {
  // The cast answers null both for a missing codec and for one that does not implement the rules,
  // so either case gives 0.
  auto* rules = dynamic_cast<TextLibraryTableRules*>(CodecOf(kTableType));
  return rules ? rules->GetMaxTextCount() : 0;
}

// ------------------------------------------------------------ library

DBase* DTextLibrary::CopyFrom(const DBase& other) {
  DContainer::CopyFrom(other);
  RecomputeSize();
  return this;
}

DTextLibraryTable* DTextLibrary::GetChildAt(int index) const {
  return static_cast<DTextLibraryTable*>(FindChildByIndex(index));
}

int DTextLibrary::IndexOfNumberedChild(uint32_t number) const {
  return IndexOfNumber<DTextLibraryTable>(*this, number);
}

DTextLibraryTable* DTextLibrary::GetOrAddTable(const DTextLibraryTable& table) {
  return GetOrAddNumbered<DTextLibraryTable>(*this, table);
}

DTextLibraryTable* DTextLibrary::SetTableAt(int index, const DTextLibraryTable& source) {
  return AssignAtIndex(*this, index, source);
}

bool DTextLibrary::DeleteChildAt(int index) { return DeleteAtIndex(*this, index); }

bool DTextLibrary::Validate(Property** failing) {
  // An empty library takes the ordinary container check even on a terminal without a table codec;
  // only existing tables make the missing codec an error.
  if (IsEmpty() || CodecOf(kTableType)) return DContainer::Validate(failing);
  SetErrorText("The terminal has no message library: the library is not sent");
  ErrorText(kErrTextAlreadySet);
  return ReportError(false);
}

bool DTextLibrary::SendRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::MessageLibrary);
  return DContainer::SendRecord(frame);
}

bool DTextLibrary::ReceiveRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::MessageLibrary);
  if (frame.GetRecordNumber(TransferFrame::RecordSide::Receive) != 0) {
    // A text record continues the table begun last in this receive.
    // Only a table of this library is taken (the pointer is compared before
    // it is used): a text record without its table header is an error.
    DBase* current = frame.GetCurrentMessageTable();
    if (!current || !FindPosition(current)) {
      frame.SetStatus(TransferStatus::Error);
      return false;
    }
    // The cast holds because FindPosition has just found the pointer among this library's own
    // children.
    return static_cast<DTextLibraryTable*>(current)->ReceiveRecord(frame);
  }
  // Forgetting the previous table first means that, if this header cannot be read or added, later
  // text records are refused and do not land in the wrong table.
  frame.SetCurrentMessageTable(nullptr);
  // Reading into a local table leaves the library untouched when the record cannot be read.
  DTextLibraryTable incoming;
  if (!incoming.ReceiveRecord(frame)) return false;
  frame.SetCurrentMessageTableText(incoming.m_Descr.Get());
  DTextLibraryTable* table = GetOrAddTable(incoming);
  if (!table) {
    frame.SetStatus(TransferStatus::MemoryAllocFailed);
    return false;
  }
  // The frame must get the table in the list, not the local one, which is gone after this call. If
  // the number already existed, this is the older table, and the following records are read into
  // it.
  frame.SetCurrentMessageTable(table);
  return true;
}

bool DTextLibrary::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printTextLibrary != 0; }
bool DTextLibrary::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }
bool DTextLibrary::KeepTogether(PrintContext& ctx, const PrintOptions&) { return !ctx.IsCompact(); }

bool DTextLibrary::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (IsEmpty()) return true;
  // The label column of the texts and their values, in characters.
  static const int32_t kColumns[] = {4, 12};
  TabStopArray columns(kColumns, 2);
  TabStopArray* previous = ctx.SetColumns(columns);
  // The result is collected instead of returning early, because the previous tab stops have to be
  // put back after a failure too.
  bool ok = ctx.PrintThickSeparator() && ctx.PrintCentredTitleById(15272) &&
            DContainer::PrintBody(ctx, extent, options);
  ctx.SetTabStops(previous);
  return ok;
}
