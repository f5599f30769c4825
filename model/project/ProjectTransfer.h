#pragma once
// The project's side of a transfer with the terminal: the records the
// project itself sends and reads (identity, version, driver check and image
// download, driver selection and configuration, clock, deletes, mode and
// speed switches, end of transmission), the order in which its members send
// themselves through their codecs, the receive dispatch of every record kind
// to the member that reads it, the merge of a received project and the
// verify against the terminal.
//
// One object per project, made by the project's services; it keeps only the
// transfer dialog the project works for.

#include <cstdint>
#include <string>

#include "model/core/ProjectTransferSteps.h"

class DPLCDriver;
class DProject;

class ProjectTransfer : public ProjectTransferSteps {
 public:
  // What CheckDriverVersion decides.
  enum class DriverChoice { Keep, Download, Abort };

  explicit ProjectTransfer(DProject& project) : project_(project) {}

  // ProjectTransferSteps.
  void PrepareTransfer(TransferProgressSink* dialog, TransferFrame& frame) override;
  TransferProgressSink* GetTransferDialog() const override { return dialog_; }
  bool TransferToTerminal(TransferFrame& frame, const TransferOptions& options) override;
  bool TransferFromTerminal(TransferFrame& frame, const TransferOptions& options, int keepLayout) override;
  bool VerifyWithTerminal(TransferFrame& frame, const TransferOptions& options) override;
  void CancelTransfer(TransferFrame& frame) override;
  bool SendTFRecord(TransferFrame& frame) override;
  bool SendRURecord(TransferFrame& frame) override;
  bool SendBSRecord(TransferFrame& frame, uint32_t value) override;

  // The steps of the walk.
  bool CheckConnectedTerminal(TransferFrame& frame, const TransferOptions& options);
  bool SendVersionRecord(TransferFrame& frame);
  bool SendPMRecord(TransferFrame& frame);
  bool SendJVRecord(TransferFrame& frame);
  bool SendETRecord(TransferFrame& frame);
  bool SendERRecord(TransferFrame& frame);
  bool SendADRecord(TransferFrame& frame);
  bool SendSDRecord(TransferFrame& frame);
  // Mode 0 never downloads over a driver the terminal runs (over none it
  // asks), 1 always, 2 automatic.
  DriverChoice CheckDriverVersion(TransferFrame& frame, DPLCDriver& driver, int mode);
  bool DownloadDriver(TransferFrame& frame, DPLCDriver& driver);
  bool SendDSRecord(TransferFrame& frame);
  bool SendDriverConfig(TransferFrame& frame);
  bool SendClock(TransferFrame& frame);
  bool SendEOT(TransferFrame& frame);
  bool ReceiveParts(TransferFrame& frame, const TransferOptions& options, DProject& target, bool projectSize);
  bool MergeAfterReceive(TransferFrame& frame, DProject& received);

  // The driver version as the transfer shows it: "%u.%02u", then "." and
  // the build number when it is not 0.
  static std::string FormatDriverVersion(unsigned major, unsigned minor, unsigned build);

 private:
  bool SendParts(TransferFrame& frame, const TransferOptions& options);
  bool ReceiveRecords(TransferFrame& frame, DProject& target);
  // The end of a failed walk: EOT and 31 when stopped, else 33 after a
  // time-out, else 32.
  void SetFailureState(TransferFrame& frame);

  DProject& project_;
  TransferProgressSink* dialog_ = nullptr;
};

// The transfer steps of a project (null in a build without them).
ProjectTransfer* GetProjectTransfer(DProject& project);
