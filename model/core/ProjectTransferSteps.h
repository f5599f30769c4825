#pragma once
// What the transfer dialog hands the project for a send, receive or verify
// (its option record, 32-bit fields in the dialog's order) and the project's
// transfer entry points. The walk itself needs the member classes, the record
// codecs and the engine, which stand above the data-model core: the project
// library implements these steps and hands them out through the project's
// services (ProjectServices::GetTransferSteps).

#include <cstdint>

class DProject;
class TransferFrame;
class TransferProgressSink;

struct TransferOptions {
  int32_t blocks = 1;  // 0 none, 1 all, 2 the range below
  int32_t firstBlock = 0;
  int32_t lastBlock = 0;
  int32_t autoSwitch = 0;
  int32_t alarms = 1;
  int32_t symbols = 1;
  int32_t deleteRecipeData = 0;
  int32_t deleteTrendData = 0;
  int32_t complete = 1;
  int32_t messageLibrary = 1;
  int32_t setup = 0;
  int32_t timeChannels = 0;
  int32_t functionKeys = 0;
  int32_t leds = 0;
  int32_t passwords = 0;
  int32_t checkTerminalVersion = 1;
  // 0 never over a driver the terminal runs, asked where it runs none (the
  // dialog's "Never"), 1 always, 2 automatic.
  int32_t driverDownload = 2;
  int32_t setClock = 0;
};

class ProjectTransferSteps {
 public:
  virtual ~ProjectTransferSteps() = default;
  // The dialog opens: the project keeps it (not owned) and prepares the
  // engine (reset, answer time-out 4000 ms, 3 retries, direction 0, pump
  // cleared).
  virtual void PrepareTransfer(TransferProgressSink* dialog, TransferFrame& frame) = 0;
  virtual TransferProgressSink* GetTransferDialog() const = 0;
  // Each answers true when the transfer ended in state 30 (verify: and the
  // terminal's project equals this one).
  virtual bool TransferToTerminal(TransferFrame& frame, const TransferOptions& options) = 0;
  virtual bool TransferFromTerminal(TransferFrame& frame, const TransferOptions& options, int keepLayout) = 0;
  virtual bool VerifyWithTerminal(TransferFrame& frame, const TransferOptions& options) = 0;
  virtual void CancelTransfer(TransferFrame& frame) = 0;
  // The mode and speed switches the dialog runs around a transfer.
  virtual bool SendTFRecord(TransferFrame& frame) = 0;
  virtual bool SendRURecord(TransferFrame& frame) = 0;
  virtual bool SendBSRecord(TransferFrame& frame, uint32_t value) = 0;
};
