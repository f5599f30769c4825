#include "model/contents/SymbolTransfer.h"

#include "comm/TransferFrame.h"
#include "model/contents/Symbol.h"
#include "model/core/DContainer.h"

namespace {

std::string PackageText(const DSymbol& symbol, int32_t package) {
  return symbol.GetName() + " package " + std::to_string(package);
}

bool Acknowledged(TransferFrame& frame, int32_t answer) {
  return answer == AnswerCode::Good && frame.GetReceivedKind() == RecordKind::ACK;
}

bool Fail(TransferFrame& frame, int32_t status) {
  if (frame.GetStatus() < TransferStatus::Ready) frame.SetStatus(status);
  return false;
}

}  // namespace

bool SendSymbolRecords(TransferFrame& frame, const DContainer& symbols) {
  frame.SetStatus(TransferStatus::Symbols);
  int32_t package = 1;
  DContainer::Position pos;
  for (DBase* child = symbols.GetLastChild(pos); child; child = symbols.GetPrevChild(pos)) {
    auto& symbol = static_cast<DSymbol&>(*child);
    const uint32_t doneBefore = frame.GetDoneBytes();
    frame.BeginRecord(RecordKind::SY);
    frame.SetItemText(symbol.GetName());
    bool finished = symbol.SendRecord(frame);
    while (!finished && frame.IsGood()) {
      // The symbol did not fit: this record goes as one package.
      if (frame.HasFieldError() || !frame.BuildFrame() || !Acknowledged(frame, frame.SendRecord()))
        return Fail(frame, TransferStatus::Error);
      frame.BeginRecord(RecordKind::SY);
      frame.SetRecordNumber(++package);
      frame.SetItemText(PackageText(symbol, package));
      finished = symbol.SendRecord(frame);
      if (!finished && frame.GetWritePosition() == 0) {
        // Not one byte fits into an empty record: it never will.
        frame.SetErrorMessage("The symbol " + symbol.GetName() + " cannot be sent.");
        return Fail(frame, TransferStatus::Error);
      }
    }
    if (!finished) return false;
    // The list end, in a fresh record when it does not fit any more.
    if (!frame.WriteListEnd()) {
      if (!frame.EndRecord(0, true) || !frame.WriteListEnd()) return Fail(frame, TransferStatus::Error);
    }
    if (!frame.EndRecord(0, true)) return false;
    frame.SetDoneBytes(doneBefore + static_cast<uint32_t>(symbol.GetSize()));
    if (!frame.IsGood()) break;
  }
  frame.SetItemText("");
  return true;
}

bool ReceiveSymbolRecord(TransferFrame& frame, const DContainer& symbols, SymbolReceiveState& state,
                         const AddReceivedSymbol& add) {
  frame.SetStatus(TransferStatus::Symbols);
  const int32_t number = frame.GetRecordNumber(TransferFrame::RecordSide::Receive);
  if (number != 0) {
    // A further package of the symbol received last; a package without its
    // first record is refused (the pointer is compared before it is used).
    if (!state.last || !symbols.FindPosition(state.last)) return Fail(frame, TransferStatus::Error);
    frame.SetItemText(PackageText(*state.last, number));
    if (!state.last->ReceiveRecord(frame)) return Fail(frame, TransferStatus::Error);
    return true;
  }
  state.last = nullptr;
  DSymbol received;
  if (!received.ReceiveRecord(frame)) return Fail(frame, TransferStatus::Error);
  frame.SetItemText(received.GetName());
  DSymbol* added = add ? add(received) : nullptr;
  if (!added) return Fail(frame, TransferStatus::MemoryAllocFailed);
  state.last = added;
  return true;
}
