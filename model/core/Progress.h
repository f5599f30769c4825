#pragma once
// The three process-wide progress operations that the file readers and
// writers report through. The progress dialog of the user interface installs
// itself as the sink while it is on screen; without one they do nothing.

#include <cstddef>
#include <cstdint>
#include <string>

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetPosition(size_t position) = 0;
  virtual size_t GetPosition() const = 0;
  virtual bool IsCancelled() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Installs the current progress dialog (null when none). Not owned.
  static void Install(ProgressSink* sink);
  static ProgressSink* Installed();
};

// Sets the position; when the user has pressed Cancel, raises a FileException
// (cause Cancelled) and does not return. Answers true otherwise.
bool SetProgressPosition(size_t position);
// Adds delta to the position; answers false when cancelled (never raises).
bool AdvanceProgress(size_t delta);
void SetProgressText(const std::string& text);

// The pace of a window that a long loop keeps alive (a file read line by
// line, a save object by object, a transfer record by record): its bar is
// updated and its events handled at most once every kProgressPumpMs of the
// installed clock, however many steps the loop takes; Cancel is seen at the
// next turn, within that time.
constexpr uint32_t kProgressPumpMs = 30;

// A loop of many short steps (the lines of a text file, the objects of an
// archive) reports its position once every kProgressStepsPerReport steps:
// the window's pace reads the clock at each report, and reading it at each
// of a hundred thousand steps costs more than the steps themselves. Cancel
// is seen within that many steps.
constexpr uint32_t kProgressStepsPerReport = 256;

class ProgressStride {
 public:
  // True at every kProgressStepsPerReport-th call.
  bool Due() {
    if (++count_ < kProgressStepsPerReport) return false;
    count_ = 0;
    return true;
  }

 private:
  uint32_t count_ = 0;
};

class ProgressPace {
 public:
  explicit ProgressPace(uint32_t intervalMs = kProgressPumpMs) : interval_(intervalMs) {}
  // True at the first call, then when the interval has passed since the
  // last true.
  bool Due();

 private:
  uint32_t interval_;
  uint32_t last_ = 0;
  bool started_ = false;
};
