// What the terminal screen rendering reads of the current project.

#include "ListPartFixtures.h"
#include "render/RenderSource.h"

namespace listparts {
namespace {

const PropertyDesc kReverse{.key = "Reverse"};

// A project with its Reverse attribute.
class ReversibleProject : public contentstest::FakeProject {
 public:
  // Level 0 is this class's own walker. Higher levels go to the base less one, so level 1 here is
  // the base's level 0 and the inherited properties stay reachable.
  PropertyWalker GetPropertyWalker(int level) const override {
    return level == 0 ? &Walk : FakeProject::GetPropertyWalker(level - 1);
  }
  static bool Walk(DBase* object, int index, PropertyWalkerEntry& entry) {
    // Index 0 is the one property at this level; false for any other index ends the walk.
    if (index != 0) return false;
    entry.property = &static_cast<ReversibleProject*>(object)->reverse;
    return true;
  }
  BoolProperty reverse{kReverse};
};

class ProjectRenderValues : public ListPartTest {
 protected:
  void SetUp() override {
    ListPartTest::SetUp();
    RegisterModelContentsTypes();
  }
};

TEST_F(ProjectRenderValues, ComeFromTheCurrentProject) {
  ASSERT_NE(RenderSource::Installed(), nullptr);
  EXPECT_FALSE(RenderScreenReversed());  // a project without the attribute

  DTextLibrary library;
  library.GetOrAddTable([] {
    DTextLibraryTable t;
    t.m_No.Set(4);
    DTextLibraryText text;
    text.m_No.Set(1);
    text.m_Text.Set("twelve chars");
    t.GetOrAddText(text);
    return t;
  }());
  project.textLibrary = &library;
  EXPECT_EQ(RenderLibraryTextLength(4), 12);
  // Table 4 holds the twelve-character text; an absent table gives length 0, not an error.
  EXPECT_EQ(RenderLibraryTextLength(5), 0);

  std::string date, time;
  // The clock is still off here, so the call reports false until hasClock is set.
  EXPECT_FALSE(RenderDateTimeFormats(date, time));
  project.hasClock = true;
  project.dateFormat = "DD.MM.YY";
  project.timeFormat = "HH:MM";
  EXPECT_TRUE(RenderDateTimeFormats(date, time));
  EXPECT_EQ(date + " " + time, "DD.MM.YY HH:MM");

  EXPECT_EQ(RenderScreenWidth(), GetScreenPixelWidth());
  EXPECT_EQ(RenderScreenHeight(), GetScreenPixelHeight());

  ReversibleProject reversible;
  context.SetProject(reversible.Handle());
  EXPECT_FALSE(RenderScreenReversed());
  reversible.reverse.Set(true);
  EXPECT_TRUE(RenderScreenReversed());
  EXPECT_EQ(RenderLibraryTextLength(4), 0);  // that project has no library
  // The reversible project is a local that ends with this test, so the context goes back to the
  // fixture's project first and keeps no handle to a destroyed object.
  context.SetProject(project.Handle());
}

}  // namespace
}  // namespace listparts
