/*
 * Holds one grid for the whole program, loaded from the profile on the first call of Program.
 * Changes run through Set, which filters the spacing, and the profile writes then take their
 * values from the members.
 */
#include "render/SnapGrid.h"

#include "platform/Profile.h"

namespace {
constexpr const char* kSection = "GridSettings";
}  // namespace

int SnapGrid::Set(int32_t snap, uint32_t spacing, int32_t invisible) {
  invisible_ = invisible;
  snap_ = snap;
  // A refused spacing leaves the old one: with 8 held, Set(1, 300, 0) keeps 8 and answers 0, while
  // Set(0, 300, 0) answers 1.
  if (spacing >= 2 && spacing <= 240) spacing_ = spacing;
  return snap != 0 && spacing_ != spacing ? 0 : 1;
}

SnapGrid& SnapGrid::Program() {
  static SnapGrid grid = [] {
    SnapGrid g;
    const Profile& profile = Profile::App();
    g.Set(profile.GetProfileInt(kSection, "SnapToGrid", g.snap_),
          static_cast<uint32_t>(profile.GetProfileInt(kSection, "GridSpacing", static_cast<int>(g.spacing_))),
          profile.GetProfileInt(kSection, "InvisibleGrid", g.invisible_));
    return g;
  }();
  return grid;
}

int SnapGrid::Store(int32_t snap, uint32_t spacing, int32_t invisible) {
  const int result = Set(snap, spacing, invisible);
  Profile& profile = Profile::App();
  // Writes what Set kept, so a refused spacing does not reach the profile.
  profile.WriteProfileInt(kSection, "SnapToGrid", snap_);
  profile.WriteProfileInt(kSection, "GridSpacing", static_cast<int>(spacing_));
  profile.WriteProfileInt(kSection, "InvisibleGrid", invisible_);
  return result;
}

void SnapGrid::ToggleSnap() {
  Set(snap_ ? 0 : 1, spacing_, invisible_);
  Profile::App().WriteProfileInt(kSection, "SnapToGrid", snap_);
}
