#pragma once
// Implemented by the block rules (the codec a terminal model hands out for
// DBlock) of terminals that do not keep the block names they are sent: a
// project received from such a terminal takes its block names from the
// project it is received into. Rules without it keep the names.

class BlockNameKeeping {
 public:
  virtual ~BlockNameKeeping() = default;
  virtual bool KeepsBlockNames() const = 0;
};
