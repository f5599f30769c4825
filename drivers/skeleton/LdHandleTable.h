#pragma once
// The table of open driver objects of a library. A handle is the 1-based
// index of its slot; the lowest free slot is reused first. The table grows in
// steps of 10 slots up to 16390 slots and owns none of its objects.

#include <cstdint>
#include <vector>

class CLdDriver;

class LdHandleTable {
 public:
  static constexpr uint32_t kGrowth = 10;
  // A full table of this capacity or more does not grow.
  static constexpr uint32_t kGrowthLimit = 0x3FFF;

  // Enters an object and returns its handle; 0 on failure (-7 for a null
  // object, -9 when the table cannot grow).
  int32_t Enter(CLdDriver* driver);
  // Empties the slot of a valid handle (1) or sets -2 (0).
  int16_t Remove(int32_t handle);
  // The object of a valid handle; null and -2 otherwise.
  CLdDriver* Get(int32_t handle);
  bool IsValid(int32_t handle) const;

  uint32_t Capacity() const { return static_cast<uint32_t>(slots_.size()); }
  uint32_t Count() const { return count_; }

  // The one table of this library.
  static LdHandleTable& Instance();

 private:
  std::vector<CLdDriver*> slots_;
  uint32_t count_ = 0;
};
