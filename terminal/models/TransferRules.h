#pragma once
// What a terminal model tells the project's transfer beyond its other
// answers: how it loads driver images, how long its switch to transfer mode
// takes and whether a partial send marks its alarm and symbol parts. A model
// that does not implement it loads binary images, switches in the normal
// time and needs no marks.

class TerminalTransferRules {
 public:
  virtual ~TerminalTransferRules() = default;
  // 0: driver images go as binary blocks with a CRC; 1: as text lines with a
  // closing sum record.
  virtual int GetDriverImageMode() const { return 0; }
  // The switch to transfer mode waits four times the answer time-out.
  virtual bool HasLongModeSwitch() const { return false; }
  // A partial send puts "AD" before the alarm groups and "SD" before the
  // symbols.
  virtual bool NeedsPartialSendMarkers() const { return false; }
};
