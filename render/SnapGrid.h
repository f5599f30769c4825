#pragma once
// The grid that the graphic editors place and move objects on, shared by
// all editor windows: snap on or off, the spacing in terminal pixels (always
// 2..240) and whether the grid is hidden. Kept in the user's profile,
// section "GridSettings" ("SnapToGrid", "GridSpacing", "InvisibleGrid").

#include <cstdint>

class SnapGrid {
 public:
  // Snap off, spacing 8, visible.
  SnapGrid() { Set(0, 8, 0); }

  // Stores snap and invisible as given and the spacing only when it is 2
  // to 240 (a negative one is refused); 0 when snap is on and the spacing
  // asked for was refused, else 1.
  int Set(int32_t snap, uint32_t spacing, int32_t invisible);
  // The step positions snap to: 1 with snap off, else the spacing.
  uint32_t GetStep() const { return snap_ == 0 || spacing_ == 0 ? 1 : spacing_; }

  int32_t GetSnap() const { return snap_; }
  uint32_t GetSpacing() const { return spacing_; }
  int32_t GetInvisible() const { return invisible_; }

  // The program's grid, read from the profile on first use (the current
  // values are the defaults of missing keys).
  static SnapGrid& Program();
  // The grid settings dialog's choice: Set, then all three keys written
  // back; answers what Set answered.
  int Store(int32_t snap, uint32_t spacing, int32_t invisible);
  // The editors' grid toggle: snap turned over, "SnapToGrid" written alone.
  void ToggleSnap();

 private:
  int32_t snap_ = 0;
  uint32_t spacing_ = 8;
  int32_t invisible_ = 0;
};
