#pragma once
// The byte channel under the transfer engine: a serial line (SIO), a TCP/IP
// connection to the terminal (CTCPTransfer) or, in tests, memory (MemoryIO).
// The engine only ever writes bytes, reads them with a time-out, asks how many
// are queued either way, purges and sends a break.

#include <cstddef>
#include <cstdint>

#include "model/core/Stopwatch.h"

class TransferFrame;

class BaseIO {
 public:
  BaseIO() = default;
  BaseIO(const BaseIO&) = delete;
  BaseIO& operator=(const BaseIO&) = delete;
  virtual ~BaseIO() = default;

  // The frame that owns this channel (not owned; set once the channel is open).
  TransferFrame* GetOwner() const { return owner_; }
  void SetOwner(TransferFrame* owner) { owner_ = owner; }

  // Called while the channel waits: 0 to go on, negative to give up (abort).
  virtual int Poll() { return 0; }
  // Poll, and a pause of up to a millisecond when Poll itself did not pace
  // (PaceWait); what the waiting loops of the channels call between tries.
  int PollAndPace();
  // The same for the loops that wait for input: with input waiting it
  // returns at once, for the loop to take it.
  int PollForInput();
  // A pause of up to ms that ends as soon as input comes (on a channel with
  // a descriptor, under the system clock). With input waiting already it is
  // the whole pause, so that a loop waiting for something else (the line to
  // drain, room to write, a fixed time) never spins.
  void PaceWait(uint32_t ms);
  // The descriptor input arrives on; -1 for a channel without one.
  virtual int GetReadDescriptor() const { return -1; }

  // Break state of the line; true when done.
  virtual bool SetBreak() = 0;
  virtual bool ClearBreak() = 0;
  // Discard received, unread bytes / queued, unsent bytes.
  virtual void PurgeInput() = 0;
  virtual void PurgeOutput() = 0;

  // True when all count bytes were written.
  virtual bool Write(const uint8_t* bytes, size_t count) = 0;
  // Reads up to count bytes, every byte kept as it came (0x00 included).
  // Returns the number of bytes read, or a negative code from Poll.
  virtual int Read(uint8_t* buffer, size_t count, uint32_t timeoutMs) = 0;
  // Reads up to count bytes and stops after the terminator (which is stored
  // and counted). A 0x00 byte counts as no byte and is dropped. Returns the
  // number of bytes stored, or a negative code from Poll.
  virtual int ReadUntil(uint8_t* buffer, size_t count, uint8_t terminator, uint32_t timeoutMs) = 0;

  // Bytes still waiting to be sent.
  virtual size_t GetOutputQueued() = 0;
  // Bytes received and not yet read (non-zero when there are any).
  virtual size_t GetInputAvailable() = 0;

 protected:
  // The polling of a channel inside a transfer: 0 while there is input to
  // read or no owner, else the owner's message pump (negative once the user
  // stopped the transfer).
  int PollOwner();

 private:
  // Poll, then a pause unless Poll waited; with inputEnds none while input
  // is waiting.
  int PollThenPace(bool inputEnds);

  TransferFrame* owner_ = nullptr;
  bool paced_ = false;  // PaceWait ran since PollThenPace began
};

// The read loop of every channel. `take` answers the next byte when one is
// there (0-255), -1 when none is, -2 when the channel is lost; `idle` runs
// between tries (negative ends the read with that value). The read stops
// after count bytes or the terminator (-1: none), after timeoutMs without a
// first byte, or after gapMs without a further one; dropNul drops 0x00
// bytes as if they had not come. Answers the bytes stored, or negative.
template <class TakeByte, class Idle>
int CollectBytes(uint8_t* buffer, size_t count, int terminator, bool dropNul, uint32_t timeoutMs, uint32_t gapMs,
                 TakeByte&& take, Idle&& idle) {
  Stopwatch total;
  Stopwatch gap;
  size_t n = 0;
  while (n < count) {
    const int byte = take();
    if (byte < -1) return -1;
    if (byte >= 0 && !(dropNul && byte == 0)) {
      buffer[n++] = static_cast<uint8_t>(byte);
      gap.Restart();
      if (byte == terminator) break;
      continue;
    }
    if (n == 0 ? total.Elapsed() >= timeoutMs : gap.Elapsed() >= gapMs) break;
    if (byte == 0) continue;  // dropped: look at the next one at once
    const int result = idle();
    if (result < 0) return result;
  }
  return static_cast<int>(n);
}
