#pragma once
// A byte channel in memory: what the engine writes is kept, what it reads
// comes from bytes fed in by the test or by a responder that answers each
// write (for example with an ACK frame). Waits run on the injectable clock,
// so with a manual clock a silent channel times out without sleeping.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "comm/BaseIO.h"

class MemoryIO : public BaseIO {
 public:
  // Called after every accepted write with the bytes of that write.
  using Responder = std::function<void(MemoryIO& io, const std::vector<uint8_t>& written)>;

  MemoryIO() = default;

  void SetResponder(Responder responder) { responder_ = std::move(responder); }
  // A responder that answers every data frame (STX ...) with an ACK frame.
  static Responder AcknowledgeFrames();

  // Bytes the engine will read next.
  void Feed(const uint8_t* bytes, size_t count);
  void Feed(std::string_view bytes);

  // Every write, one entry per call, and all written bytes in a row.
  const std::vector<std::vector<uint8_t>>& GetWrites() const { return writes_; }
  std::vector<uint8_t> GetAllWritten() const;
  void ClearWrites() { writes_.clear(); }

  // Refuse (true) or accept every write.
  void SetRefuseWrites(bool refuse) { refuseWrites_ = refuse; }
  // The gap after which a read that has bytes gives up waiting for more.
  void SetInterCharTimeout(uint32_t ms) { interCharTimeoutMs_ = ms; }

  int GetBreaksSet() const { return breaksSet_; }
  int GetBreaksCleared() const { return breaksCleared_; }
  int GetInputPurges() const { return inputPurges_; }
  int GetOutputPurges() const { return outputPurges_; }

  int Poll() override { return PollOwner(); }
  bool SetBreak() override;
  bool ClearBreak() override;
  void PurgeInput() override;
  void PurgeOutput() override { ++outputPurges_; }
  bool Write(const uint8_t* bytes, size_t count) override;
  int Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) override;
  int ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) override;
  size_t GetOutputQueued() override { return 0; }
  size_t GetInputAvailable() override { return input_.size(); }

 private:
  // The next input byte, -1 when there is none.
  int TakeByte();

  std::deque<uint8_t> input_;
  std::vector<std::vector<uint8_t>> writes_;
  Responder responder_;
  bool refuseWrites_ = false;
  uint32_t interCharTimeoutMs_ = 1000;
  int breaksSet_ = 0;
  int breaksCleared_ = 0;
  int inputPurges_ = 0;
  int outputPurges_ = 0;
};
