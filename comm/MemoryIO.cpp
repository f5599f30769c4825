/*
 * Keeps every accepted write as its own entry and serves reads from a queue that Feed fills. A
 * responder links the two sides: Write calls it at once, and what it feeds is there for the next
 * read.
 */
#include "comm/MemoryIO.h"

#include "comm/TransferFrame.h"

MemoryIO::Responder MemoryIO::AcknowledgeFrames() {
  return [](MemoryIO& io, const std::vector<uint8_t>& written) {
    if (!written.empty() && written[0] == TransferFrame::kStx) {
      // The two hex digits are the low byte of the sum before them: 0x06 + 0x30 + 0x31 = 0x67,
      // hence '6', '7'.
      static const uint8_t kAckFrame[] = {0x06, '0', '1', '6', '7', 0x03};
      io.Feed(kAckFrame, sizeof kAckFrame);
    }
  };
}

void MemoryIO::Feed(const uint8_t* bytes, size_t count) { input_.insert(input_.end(), bytes, bytes + count); }

void MemoryIO::Feed(std::string_view bytes) {
  Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> MemoryIO::GetAllWritten() const {
  std::vector<uint8_t> all;
  for (const auto& write : writes_) all.insert(all.end(), write.begin(), write.end());
  return all;
}

bool MemoryIO::SetBreak() {
  ++breaksSet_;
  return true;
}

bool MemoryIO::ClearBreak() {
  ++breaksCleared_;
  return true;
}

void MemoryIO::PurgeInput() {
  ++inputPurges_;
  input_.clear();
}

bool MemoryIO::Write(const uint8_t* bytes, size_t count) {
  if (refuseWrites_) return false;
  writes_.emplace_back(bytes, bytes + count);
  // Runs after the write is stored and before Write returns. The argument refers to the entry
  // inside writes_, so a responder that writes or clears the writes itself would invalidate it.
  if (responder_) responder_(*this, writes_.back());
  return true;
}

int MemoryIO::TakeByte() {
  if (input_.empty()) return -1;
  const uint8_t byte = input_.front();
  input_.pop_front();
  return byte;
}

int MemoryIO::Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) {
  return CollectBytes(buffer, count, -1, false, timeoutMs, interCharTimeoutMs_, [this] { return TakeByte(); },
                      [this] { return PollAndPace(); });
}

int MemoryIO::ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) {
  return CollectBytes(buffer, count, terminator, true, timeoutMs, interCharTimeoutMs_, [this] { return TakeByte(); },
                      [this] { return PollAndPace(); });
}
