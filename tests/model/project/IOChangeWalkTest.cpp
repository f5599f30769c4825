// The I/O change walk over a project's references: a range moves keeping
// each reference's index register and datatype suffix, references outside
// the range or of other stations stay, "No" skips one, and the station
// texts and datatype flags as the dialogs read them.

#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/IOChangeWalk.h"
#include "model/contents/ProjectAccess.h"
#include "support/BlockSignals.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

// Builds a project with one block for each address and collects its I/O references. BlocksWith
// comes first, because Collect works on the current project.
class IOChange : public ProjectTest {
 protected:
  std::vector<DBlock*> BlocksWith(std::initializer_list<const char*> addresses) {
    return testsupport::AddBlocksWithDisplaySignals(*ProjectAccess::Find(&NewProject())->GetBlockContainer(), addresses);
  }
  static void Collect(IOChangeReferences& list, const char* start, const char* end) {
    // The ASSERT macros return from the enclosing function, so Collect is void, and a failure in
    // it ends only the helper. Sorting by address fixes the order in which a walk shows the
    // references.
    IOProperty from, to;
    from.FromString(start);
    to.FromString(end);
    ASSERT_TRUE(list.SetRange(from, to));
    ASSERT_TRUE(GetCurrentProject()->CollectIOReferences(list));
    list.SortByAddress();
  }
};

// The move is by distance: D10 to D100 adds 90, so D11I3L becomes D101I3L with its index and
// suffix kept. D13 lies past the end of the range and M5 is of another kind, so neither is
// collected.
TEST_F(IOChange, ARangeMovesWithIndexAndSuffixAndNothingElseChanges) {
  const auto blocks = BlocksWith({"D10", "D11I3L", "D12", "D13", "M5"});
  IOChangeReferences list;
  Collect(list, "D10", "D12");
  ASSERT_EQ(list.Count(), 3);
  IOProperty from, to;
  from.FromString("D10");
  to.FromString("D100");
  IOChangeWalk walk(list, from, to);
  ASSERT_TRUE(walk.Start());
  EXPECT_EQ(walk.Current()->GetAddress(), "D10");
  EXPECT_EQ(walk.Proposal().GetAddress(), "D100");
  // The reference being shown has not been changed yet and is included, which makes three.
  EXPECT_EQ(walk.ApplyRest(), 3);
  EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"D100", "D101I3L", "D102", "D13", "M5"}));
  EXPECT_TRUE(blocks[0]->IsModified());
}

TEST_F(IOChange, NoKeepsTheShownReference) {
  const auto blocks = BlocksWith({"M1", "M2", "M3"});
  IOChangeReferences list;
  Collect(list, "M1", "M3");
  IOProperty from, to;
  from.FromString("M1");
  to.FromString("M11");
  IOChangeWalk walk(list, from, to);
  ASSERT_TRUE(walk.Start());
  // True changes the shown reference and moves on; false moves on without changing it. After M3
  // none is left, so Next returns false although that last change was made and counted.
  ASSERT_TRUE(walk.Next(true));
  EXPECT_EQ(walk.Current()->GetAddress(), "M2");
  ASSERT_TRUE(walk.Next(false));
  EXPECT_FALSE(walk.Next(true));
  EXPECT_EQ(walk.Changed(), 2);
  EXPECT_EQ(testsupport::DisplaySignals(blocks), (std::vector<std::string>{"M11", "M2", "M13"}));
}

TEST_F(IOChange, AStationChangeTouchesOnlyItsStation) {
  struct Case {
    int from, to;
    std::vector<std::string> after;
  };
  // Station -1 stands for an address without a station prefix. Changing 3 to -1 therefore turns
  // 3>D10 into D10, and changing -1 to 5 turns D12 into 5>D12.
  const Case cases[] = {
      {3, -1, {"D10", "4>D11", "D12"}},
      {-1, 5, {"3>D10", "4>D11", "5>D12"}},
      {4, 7, {"3>D10", "7>D11", "D12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const auto blocks = BlocksWith({"3>D10", "4>D11", "D12"});
    IOChangeReferences list;
    // No range is set here, so the station alone selects what the walk changes.
    ASSERT_TRUE(GetCurrentProject()->CollectIOReferences(list));
    IOChangeWalk walk(list, c.from, c.to);
    ASSERT_TRUE(walk.Start());
    EXPECT_EQ(StationOfAddress(walk.Current()->GetAddress()), c.from);
    walk.ApplyRest();
    EXPECT_EQ(testsupport::DisplaySignals(blocks), c.after);
  }
}

TEST_F(IOChange, StationTextsAndDatatypeFlags) {
  struct Station {
    const char* text;
    bool ok;
    int station;
  };
  // The word is accepted in any case, and digits at the start are enough: "3abc" gives 3. Text
  // without leading digits and empty text are refused.
  const Station stations[] = {{"None", true, -1}, {"nONE", true, -1}, {"3abc", true, 3},
                              {"12", true, 12},   {"x", false, 0},    {"", false, 0}};
  for (const Station& s : stations) {
    int n = 0;
    EXPECT_EQ(ParseStationText(s.text, n), s.ok) << s.text;
    // The number is compared only after success; what a refused text leaves in it is not part of
    // the test.
    if (s.ok) { EXPECT_EQ(n, s.station) << s.text; }
  }
  struct Flags {
    int32_t from, to;
    bool agree;
  };
  // The pairs expected to agree differ only in the lowest bit, as 16 and 17 do. 2 and 8, or 1 and
  // 2, differ in higher bits and must not agree.
  const Flags flags[] = {{2, 3, true}, {1, 0, true}, {16, 17, true}, {2, 8, false}, {1, 2, false}};
  for (const Flags& f : flags) EXPECT_EQ(DatatypeFlagsAgree(f.from, f.to), f.agree) << f.from << " " << f.to;
}

}  // namespace
}  // namespace projecttest
