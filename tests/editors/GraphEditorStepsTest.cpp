// The graphic editing engine's steps where a user meets them: what a
// refused paste leaves behind, and how far the screen area scrolls.

#include "editors/GraphEditorFixture.h"

#include "editors/BlockClipboard.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "render/Dib.h"

namespace editortest {
namespace {

class GraphEditorSteps : public GraphEditorTest {
 protected:
  DSymbolContainer* Symbols() { return ProjectAccess::Find(project)->GetSymbolContainer(); }
  DSymbol* AddProjectSymbol(const std::string& name) {
    DSymbol* s = Symbols()->CreateSymbol();
    s->SetName(name);
    s->CreateBitmap(6, 4);
    Symbols()->AddTail(s);
    return s;
  }
  std::vector<uint8_t> SymbolBytes() {
    Archive ar;
    Symbols()->Serialize(ar);
    return ar.GetData();
  }
};

TEST_F(GraphEditorSteps, APasteRefusedForItsSizeLeavesBlockAndProjectSymbolsAsTheyWere) {
  AddProjectSymbol("VALVE");
  auto* shown = new DGrStaticSymbol;
  shown->m_Symbol.Set("VALVE");
  shown->SetRowOrX(10);
  shown->SetColOrY(10);
  block->AddTail(shown);
  editor.SelectAll();
  ASSERT_TRUE(editor.Copy());
  // Into a project that lacks the symbol, its memory filled with pictures
  // that do not pack.
  Symbols()->DeleteAt(Symbols()->FindPosition(Symbols()->FindByName("VALVE")));
  std::unique_ptr<Dib> noise = Dib::Create(W(), H(), 8);
  for (int y = 0; y < H(); ++y)
    for (int x = 0; x < W(); ++x) noise->SetPixel(x, y, (x * 7919 + y * 104729) % 251);
  while (project->GetSize() < project->GetTerminal()->GetMemoryCapacity())
    AddProjectSymbol("BIG" + std::to_string(Symbols()->GetChildCount()))->SetBitmap(*noise);
  Symbols()->RecomputeSize();
  block->RecomputeSize();  // the objects above were put in directly
  const std::vector<uint8_t> blockBefore = BlockBytes(), symbolsBefore = SymbolBytes();
  prompt.answer = PromptAnswer::No;
  editor.Paste();
  EXPECT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(BlockBytes(), blockBefore);
  EXPECT_EQ(SymbolBytes(), symbolsBefore);
  EXPECT_EQ(Symbols()->FindByName("VALVE"), nullptr);
  // Agreed, the symbol comes along.
  prompt.answer = PromptAnswer::Yes;
  ASSERT_TRUE(editor.Paste());
  EXPECT_NE(Symbols()->FindByName("VALVE"), nullptr);
}

TEST_F(GraphEditorSteps, ScrollingRightNeverGoesLeftOfTheScreensStart) {
  // A window a few pixels wider than the screen and its margins' room.
  canvas.SetZoom(1, 1);
  for (int extra : {1, 4, 9, 15}) {
    editor.ScrollTo(0, 0);
    editor.Resize(W() + 10 + extra, H() + 10 + extra);
    for (int code : {1, 3, 7}) {
      editor.Scroll(true, code, 0);
      editor.Scroll(false, code, 0);
      EXPECT_GE(editor.GetScrollX(), 0) << extra << " code " << code;
      EXPECT_GE(editor.GetScrollY(), 0) << extra << " code " << code;
    }
  }
}

TEST_F(GraphEditorSteps, ASeriesSelectsThePairsWithTheirCopies) {
  struct Case {
    int direction;
    std::vector<int> selected;  // the x of each selected object, in order
  };
  const Case cases[] = {
      {0, {10, 50, 90, 130, 170}},
      {1, {10, 50, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    block->DeleteAll();
    editor.ClearSelection();
    editor.AddToSelection(AddRect(10, 20, 19, 29));
    editor.AddToSelection(AddRect(50, 20, 59, 29));
    view.seriesDirection = c.direction;
    editor.CreateSeries();
    std::vector<int> selected;
    for (DGrObject* o : editor.GetSelection()) selected.push_back(o->GetRowOrX());
    EXPECT_EQ(selected, c.selected) << c.direction;
  }
}

}  // namespace
}  // namespace editortest
