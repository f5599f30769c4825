// Which objects a click or a drag leaves selected, and where the objects go:
// the pointer tool's rules for clicks with and without Shift and for a drag
// that starts on an object that is not selected.

#include "editors/GraphEditorFixture.h"

#include "model/blocks/graphic/StaticTexts.h"

namespace editortest {
namespace {

struct ClickCase {
  const char* name;
  bool firstSelected, secondSelected;  // before the action
  bool drag;                           // a drag from the first object, else a click on it
  bool shift;
  bool firstAfter, secondAfter;        // selected afterwards
  int firstMovedBy, secondMovedBy;     // pixels moved to the right
};

const ClickCase kClickCases[] = {
    {"ShiftClickDropsASelectedObject", true, true, false, true, false, true, 0, 0},
    {"ClickOnALoneSelectedObjectLeavesNothing", true, false, false, false, false, false, 0, 0},
    {"DragOfAnUnselectedObjectMovesItAlone", false, true, true, false, true, false, 20, 0},
    {"ShiftDragMovesItAloneAndAddsIt", false, true, true, true, true, true, 20, 0},
};

class GraphEditorSelection : public GraphEditorTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(GraphEditorSelection, TheObjectsSelectedAndMovedFollowThePointersRules) {
  const ClickCase& c = GetParam();
  DGrRectangle* first = AddRect(20, 20, 40, 40);
  DGrRectangle* second = AddRect(80, 20, 100, 40);
  if (c.firstSelected) Click(30, 30);
  if (c.secondSelected) Click(90, 30, CGraphEditor::Keys{.shift = c.firstSelected});
  ASSERT_EQ(editor.IsSelected(first), c.firstSelected);
  ASSERT_EQ(editor.IsSelected(second), c.secondSelected);
  const CGraphEditor::Keys keys{.shift = c.shift};
  if (c.drag)
    Drag(30, 30, 50, 30, keys);
  else
    Click(30, 30, keys);
  EXPECT_EQ(editor.IsSelected(first), c.firstAfter);
  EXPECT_EQ(editor.IsSelected(second), c.secondAfter);
  EXPECT_EQ(first->GetRect().Left(), 20 + c.firstMovedBy);
  EXPECT_EQ(second->GetRect().Left(), 80 + c.secondMovedBy);
}

INSTANTIATE_TEST_SUITE_P(Pointer, GraphEditorSelection, testing::ValuesIn(kClickCases),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Two static texts a column apart pair for a series when their texts are
// the same apart from a trailing number (with a "-" directly before it).
TEST_F(GraphEditorTest, StaticTextsPairForASeriesWhenOnlyTheirTrailingNumbersDiffer) {
  struct Case {
    const char* left;
    const char* right;
    bool paired;
  };
  const Case cases[] = {
      {"Motor 1", "Motor 2", true}, {"Motor 1", "Pump 2", false}, {"Tank-1", "Tank-2", true},
      {"Motor", "Motor 2", false},  {"Tank-1", "Tank 2", false},  {"Valve", "Valve", true},
  };
  for (const Case& c : cases) {
    editor.ClearSelection();
    block->DeleteAll();
    for (const auto& [text, x] : {std::pair{c.left, 10}, std::pair{c.right, 60}}) {
      auto* shown = new DGrStaticText;
      shown->m_Text.Set(text);
      shown->SetRect(DRect(x, 20, x + 30, 27));
      block->AddTail(shown);
      editor.AddToSelection(shown);
    }
    std::vector<DGrObject*> pairs, leftovers;
    EXPECT_EQ(editor.PairSeriesObjects(1, pairs, leftovers), c.paired) << c.left << " / " << c.right;
    EXPECT_EQ(leftovers.size(), c.paired ? 0u : 2u) << c.left << " / " << c.right;
  }
}

}  // namespace
}  // namespace editortest
