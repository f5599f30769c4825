// A static text typed in the graphic editor stays where reading its file
// puts it: near every edge of the screen, the text an entry leaves saves,
// opens at the same place and saves to the same bytes again.

#include <string>
#include <vector>

#include "editors/GraphEditorFixture.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/ProjectAccess.h"
#include "model/project/ProjectFile.h"

namespace editortest {
namespace {

class GraphEditorTextEntry : public GraphEditorTest {
 protected:
  // R700 V4.00: 320 x 240; the project's font of 6 x 8.
  int TerminalType() const override { return 23; }
  void SetUp() override {
    GraphEditorTest::SetUp();
    project->Font().SetSizeText("6x8");
  }
  // "x,y:text" of each static text of the block.
  static std::string Texts(const DContainer& b) {
    std::string out;
    b.ForEachChild([&](const DBase& child) {
      if (auto* t = dynamic_cast<const DGrStaticText*>(&child))
        out += std::to_string(t->GetRowOrX()) + "," + std::to_string(t->GetColOrY()) + ":" + t->m_Text.Get() + " ";
    });
    return out;
  }
};

struct EntryCase {
  const char* name;
  DPoint at;
  bool click;  // through a press of the text tool, else the entry started there
  int typed;   // characters typed (the editor takes as many as fit)
};

TEST_F(GraphEditorTextEntry, ATextTypedNearAnEdgeOpensWhereTheEditLeftIt) {
  const EntryCase cases[] = {
      {"started at the bottom edge", {5, 234}, false, 5},
      {"started on the last row", {5, 239}, false, 3},
      {"clicked on the last row", {5, 239}, true, 3},
      {"started where one character reaches the right edge", {313, 100}, false, 1},
      {"clicked near the right edge", {290, 100}, true, 12},
      {"started in the bottom right corner", {306, 236}, false, 4},
      {"started at the top left corner", {0, 0}, false, 4},
      {"typed on into a text at the right edge", {300, 50}, true, 12},
  };
  DBlockContainer& blocks = *ProjectAccess::Find(project)->GetBlockContainer();
  constexpr uint32_t kNumber = 40;
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a block of its own, the previous one gone.
    editor.ClearSelection();
    editor.SetBlock(nullptr);
    blocks.DeleteBlock(kNumber);
    block = dynamic_cast<DGraphicBlock*>(blocks.GetOrCreateBlock(kNumber, true));
    ASSERT_NE(block, nullptr);
    canvas.Attach(&view, project, block, &editor);
    editor.SetBlock(block);
    if (c.at == DPoint(300, 50)) {
      // A text the file put there: reading placed it.
      auto* text = new DGrStaticText;
      text->m_Text.Set("AB");
      text->SetRowOrX(c.at.x);
      text->SetColOrY(c.at.y);
      text->KeepOnScreenAsRead();
      block->AddTail(text);
    }
    editor.SetTool(CGraphEditor::kCreateObject, CGraphEditor::kStaticTextType);
    if (c.click)
      Click(c.at.x, c.at.y);
    else
      editor.StartTextEntry(c.at, true);
    ASSERT_EQ(editor.GetState(), CGraphEditor::kTextEntry);
    editor.CaretEnd();
    for (int i = 0; i < c.typed; ++i) editor.TypeCharacter('A');
    editor.EndTextEntry();
    const std::string edited = Texts(*block);
    ASSERT_NE(edited, "");

    const std::string saved = ProjectFileBytes(*project, ProjectFileKind::Binary);
    std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, "p.jvq");
    ASSERT_NE(reopened, nullptr);
    CurrentProjectScope current(reopened.get());
    auto* again = dynamic_cast<DContainer*>(ProjectAccess::Find(reopened.get())->GetBlockContainer()->FindBlock(kNumber));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Texts(*again), edited);
    EXPECT_TRUE(ProjectFileBytes(*reopened, ProjectFileKind::Binary) == saved) << "the second save differs";
  }
}

}  // namespace
}  // namespace editortest
