// The snap grid and the object selection runner.

#include <gtest/gtest.h>

#include "model/core/DBase.h"
#include "platform/Profile.h"
#include "render/ObjectSelection.h"
#include "render/SnapGrid.h"
#include "support/TestProfile.h"

namespace {

// The rows run in order on a single grid, so each starts from the spacing the row before it left;
// moving a row changes what the later ones must expect.
TEST(SnapGrid, SpacingStaysWithinItsRange) {
  struct Step {
    int32_t snap;
    // Signed and wide so that -8 stays readable in the table and the failure text; the cast to
    // uint32_t turns it into 4294967288, which is refused as too large.
    int64_t spacing;
    int32_t invisible;
    int result;
    uint32_t spacingAfter;
  };
  // With snap on, 2 and 240 are taken while 1 and 241 return 0 and keep the old spacing. With snap
  // off, 500 returns 1 yet the spacing still stays at 240.
  const Step steps[] = {
      {1, 240, 0, 1, 240}, {1, 241, 0, 0, 240}, {1, 1, 0, 0, 240}, {0, 500, 1, 1, 240},
      {1, -8, 0, 0, 240},  {1, 2, 0, 1, 2},     {0, 0, 0, 1, 2},
  };
  SnapGrid grid;
  EXPECT_EQ(grid.GetSpacing(), 8u);
  EXPECT_EQ(grid.GetStep(), 1u);
  for (const Step& s : steps) {
    EXPECT_EQ(grid.Set(s.snap, static_cast<uint32_t>(s.spacing), s.invisible), s.result) << s.spacing;
    EXPECT_EQ(grid.GetSpacing(), s.spacingAfter) << s.spacing;
    // Both flags take their new values even when the spacing of the same call is refused.
    EXPECT_EQ(grid.GetSnap(), s.snap);
    EXPECT_EQ(grid.GetInvisible(), s.invisible);
    EXPECT_EQ(grid.GetStep(), s.snap ? s.spacingAfter : 1u) << s.spacing;
  }
}

TEST(SnapGrid, ProgramGridLivesInTheProfile) {
  EnsureScratchProfile();
  Profile::App().WriteProfileInt("GridSettings", "GridSpacing", 12);
  Profile::App().WriteProfileInt("GridSettings", "SnapToGrid", 1);
  SnapGrid& grid = SnapGrid::Program();
  EXPECT_EQ(grid.GetSpacing(), 12u);
  EXPECT_EQ(grid.GetStep(), 12u);
  // The refused 300 leaves 12 in the profile, but the invisible flag of the same call is still
  // written.
  EXPECT_EQ(grid.Store(1, 300, 1), 0);
  EXPECT_EQ(Profile::App().GetProfileInt("GridSettings", "GridSpacing", 0), 12);
  EXPECT_EQ(Profile::App().GetProfileInt("GridSettings", "InvisibleGrid", 0), 1);
  grid.ToggleSnap();
  EXPECT_EQ(grid.GetSnap(), 0);
  EXPECT_EQ(Profile::App().GetProfileInt("GridSettings", "SnapToGrid", 1), 0);
}

// A dialog that ends as the test says; with OK it has the first candidate
// chosen, as the real one opens with it selected.
class FakeDialog : public ObjectSelectionDialog {
 public:
  FakeDialog(const std::vector<DBase*>& candidates, bool ok, int* alive)
      : candidates_(candidates), ok_(ok), alive_(alive) {
    // The counter belongs to the test and must outlive the dialog, as the destructor writes to it
    // too.
    ++*alive_;
  }
  ~FakeDialog() override { --*alive_; }
  bool RunModal() override {
    if (ok_ && !candidates_.empty()) chosen_ = candidates_.front();
    return ok_;
  }
  DBase* GetChosenObject() const override { return chosen_; }

 private:
  std::vector<DBase*> candidates_;
  bool ok_;
  int* alive_;
  DBase* chosen_ = nullptr;
};

TEST(ObjectSelection, OkChoosesAndEverythingElseGivesNone) {
  DBase first, second;
  const std::vector<DBase*> candidates{&first, &second};
  EXPECT_EQ(SelectObjectToEdit("Edit object:", candidates), nullptr);  // no dialog installed
  int alive = 0;
  for (bool ok : {true, false}) {
    InstallObjectSelectionDialog([&](const std::vector<DBase*>& list) {
      return std::make_unique<FakeDialog>(list, ok, &alive);
    });
    EXPECT_EQ(SelectObjectToEdit("Edit object:", candidates), ok ? &first : nullptr);
    EXPECT_EQ(alive, 0);  // the dialog is gone when the routine returns
  }
  // The installed factory holds references to this test's locals, so it must not stay behind for a
  // later test.
  InstallObjectSelectionDialog(nullptr);
}

}  // namespace
