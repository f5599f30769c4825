#pragma once
// The record sequences of the project's symbol list, which the symbol
// container's SendRecord and ReceiveRecord run: every symbol in records of
// kind "SY", one or more packages each, the symbols from the last to the
// first; on receipt a record numbered 0 starts a symbol and every other
// number continues the one received last.

#include <functional>

class DContainer;
class DSymbol;
class TransferFrame;

bool SendSymbolRecords(TransferFrame& frame, const DContainer& symbols);

// What a receive keeps from one symbol record to the next. It belongs to
// one receive (the caller drops it with the receive), so a later receive
// can never reach a symbol of a project that is gone.
struct SymbolReceiveState {
  DSymbol* last = nullptr;
};
// Adds a copy of a received symbol to the list (the container's AddSymbol):
// the copy, or null when it cannot be added (also when the name is taken).
using AddReceivedSymbol = std::function<DSymbol*(const DSymbol& received)>;

bool ReceiveSymbolRecord(TransferFrame& frame, const DContainer& symbols, SymbolReceiveState& state,
                         const AddReceivedSymbol& add);
