/*
 * Keeps the numbered key list of a project or a block and moves it to and from the terminal.
 * Lookup, insertion and storing go through shared templates for numbered lists, and SetKey turns
 * an empty definition into a deletion, which ReceiveRecord relies on for incoming keys. Sending
 * takes its key ranges from the current terminal model, while validation looks up jump targets in
 * the current block list. The owner decides whether the list counts as local, and with it the
 * name, the headings and the page breaks.
 */
#include "model/contents/KeyContainer.h"

#include <algorithm>

#include "print/PrintContext.h"
#include "model/core/PrintOptions.h"
#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/NumberedList.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/TerminalModel.h"

JV_IMPLEMENT_DATA_CLASS(DKeyContainer)

DKey* DKeyContainer::FindKey(uint32_t number) const { return contents::FindNumbered<DKey>(*this, number); }

DKey* DKeyContainer::GetOrCreateKey(uint32_t number) { return contents::GetOrCreateNumbered<DKey>(*this, number); }

bool DKeyContainer::SetKey(uint32_t number, const DKey& key) {
  if (key.IsEmpty()) {
    if (!FindKey(number)) return true;
    return contents::DeleteNumbered<DKey>(*this, key.No().Get());
  }
  return contents::StoreNumbered<DKey>(*this, number, key);
}

void DKeyContainer::CopyKeyTo(uint32_t number, DKey& out) const { contents::CopyNumberedTo<DKey>(*this, number, out); }

// A list without an owner counts as the project's list.
bool DKeyContainer::IsBlockKeyList() const {
  DBase* owner = GetOwner();
  return owner && contents::IsBlockType(owner->GetTypeId());
}

std::string DKeyContainer::GetDisplayName() const {
  std::string name = DContainer::GetDisplayName();
  if (!IsBlockKeyList()) return name;
  return LoadOemString(15229) + " " + name + ", " + GetOwner()->GetDisplayName();
}

// ------------------------------------------------------------ validation

bool DKeyContainer::Validate(Property** failing) {
  bool ok = DContainer::Validate(failing);
  // With error reporting off the first failure settles the answer; with it on the loop still runs,
  // so that each bad jump gets its own error line.
  if (!ok && !IsErrorReporting()) return false;
  DBlockContainer* blocks = GetCurrentBlockContainer();
  DContainer::Position pos;
  for (DBase* child = GetFirstChild(pos); child; child = GetNextChild(pos)) {
    auto* key = dynamic_cast<DKey*>(child);
    if (!key || key->Type().GetValue() != keytype::kBlockJump) continue;
    uint32_t target = key->BlockNo().Get();
    // Two reserved block numbers need no block of their own.
    if (target == 994 || target == 995) continue;
    // Without a block list no target can be found, so every jump to a number that is not reserved
    // counts as an error.
    if (blocks && blocks->FindBlock(target)) continue;
    ok = false;
    if (!IsErrorReporting()) break;
    ErrorText(1054);
    AddErrorLine(GetDisplayName(), key);
  }
  return ok;
}

// ------------------------------------------------------------ terminal change

bool DKeyContainer::RemoveUnsupported(bool remove) {
  RecordCodec* codec = contents::CurrentCodec(8);
  DContainer::Position pos;
  DBase* child = GetFirstChild(pos);
  while (child) {
    // The position is saved and the successor fetched before a possible deletion, so the walk
    // never continues from an entry that is gone.
    DContainer::Position here = pos;
    DBase* next = GetNextChild(pos);
    auto* key = dynamic_cast<DKey*>(child);
    // Entries are dropped unless proven valid: with no key codec, nothing in the list is kept.
    bool keep = false;
    if (codec && key && !key->IsEmpty()) {
      int code = codec->ValidateObject(*key, nullptr);
      // A block jump stays even if the codec rejects the key, provided its type is valid for the
      // terminal. Whether the target block exists is a matter for Validate.
      keep = code == kErrNone || code == kErrNoneAlt ||
             (key->Type().GetValue() == keytype::kBlockJump && key->Type().Validate());
    }
    if (!keep) {
      if (!remove) return true;
      DeleteAt(here);
    }
    child = next;
  }
  return false;
}

// ------------------------------------------------------------ transfer

bool DKeyContainer::SendRecord(TransferFrame& frame) {
  TerminalModel* terminal = GetCurrentTerminal();
  if (!terminal) return true;
  NumberRange* keys = terminal->GetKeyRange();
  if (keys && !keys->IsEmpty()) {
    frame.SetStatus(TransferStatus::FunctionKeys);
    frame.BeginRecord(RecordKind::FK);
    uint32_t bytes = 0;
    // The whole range goes into one record, unlike the extended keys below, which are split.
    if (!contents::WriteNumbered<DKey>(*this, frame, keys->GetFirst(), keys->GetLast(), bytes)) return false;
    if (!frame.EndRecord(bytes, false)) return false;
  }
  frame.SetStatus(TransferStatus::ExtendedFunctionKeys);
  NumberRange* extended = terminal->GetPLCKeyRange();
  if (!extended || extended->IsEmpty()) return true;
  bool anyDefined = false;
  // Extended records are sent only if at least one stored, defined key has a number inside the
  // extended range.
  ForEachChild([&](const DBase& child) {
    auto* key = dynamic_cast<const DKey*>(&child);
    if (key && !key->IsEmpty() && extended->Contains(static_cast<int>(key->No().Get()))) anyDefined = true;
  });
  // Nothing more to send is a success: the project's send goes on.
  if (!anyDefined) return true;
  frame.BeginRecord(RecordKind::EK);
  // Each pass closes one record, and the last may be shorter: a range of 1 to 40 gives 1-16, 17-32
  // and 33-40.
  for (int first = extended->GetFirst(); first <= extended->GetLast(); first += kKeysPerExtendedRecord) {
    int last = std::min(first + kKeysPerExtendedRecord - 1, extended->GetLast());
    uint32_t bytes = 0;
    if (!contents::WriteNumbered<DKey>(*this, frame, first, last, bytes)) return false;
    if (!frame.EndRecord(bytes, true)) return false;
  }
  return true;
}

// Records of other kinds, and extended keys for a terminal without such a range, are passed over
// with true, so they do not count as failures.
bool DKeyContainer::ReceiveRecord(TransferFrame& frame) {
  int32_t kind = frame.GetReceivedKind();
  TerminalModel* terminal = GetCurrentTerminal();
  if (kind == RecordKind::FK) {
    frame.SetStatus(TransferStatus::FunctionKeys);
  } else if (kind == RecordKind::EK) {
    if (!terminal || !terminal->GetPLCKeyRange()) return true;
    frame.SetStatus(TransferStatus::ExtendedFunctionKeys);
  } else {
    return true;
  }
  RecordCodec* codec = contents::CurrentCodec(8);
  if (!codec) return true;
  // Storing through SetKey means that an empty definition received for a number deletes the key
  // stored there.
  return contents::ReadNumbered<DKey>(frame, *codec,
                                      [&](const DKey& key) { return SetKey(key.No().Get(), key); });
}

// ------------------------------------------------------------ printing

bool DKeyContainer::IsPrinted(PrintContext&, const PrintOptions& options) {
  // The print option governs only the project's list; a block's list does not consult it.
  return IsBlockKeyList() || options.printFunctionKeys != 0;
}

bool DKeyContainer::WantsNewPage(PrintContext& ctx, const PrintOptions&) {
  return !IsBlockKeyList() && ctx.WantsNewPageByOption();
}

bool DKeyContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (IsEmpty()) return true;
  // The object lives until the function returns, so it spans the printing of the keys as well as
  // the heading.
  contents::PrintColumns columns(ctx, {9, 7});
  // A block's list prints its keys without a title or column heading of its own.
  if (!IsBlockKeyList()) {
    contents::PrintListTitle(ctx, 15220);
    std::string heading =
        "\t" + LoadOemString(15221) + "\t" + LoadOemString(15222) + "\t" + "  " + LoadOemString(15230);
    if (!contents::PrintListHeading(ctx, heading)) return false;
  }
  return DContainer::PrintBody(ctx, extent, options);
}
