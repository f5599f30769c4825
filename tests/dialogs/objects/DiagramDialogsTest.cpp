// The diagram dialog: curves stepped with what was typed kept, the failing
// curve brought up on OK, the register pair count, a new diagram's size.

#include "GraphicDialogFixture.h"

#include "dialogs/objects/DiagramDialogs.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "model/core/IOProperty.h"
#include "platform/CodePage.h"

namespace graphicdialogtest {
namespace {

// Adds a helper that fills the signals of a new diagram, so each test can name its curves in one
// line.
class DiagramDialogs : public GraphicDialogTest {
 protected:
  // A diagram whose curves have the X and Y signals (X1, Y1, X2, Y2).
  DGrDiagram& PlaceDiagram(std::initializer_list<const char*> addresses) {
    auto& diagram = Place(new DGrDiagram);
    int i = 0;
    for (const char* address : addresses) {
      // Even positions go to X and odd ones to Y, and half the position is the curve: the fourth
      // address has i = 3 and lands in m_YIO[1]. The tests pass two or four addresses, a full pair
      // for each curve.
      IOProperty* io = i % 2 == 0 ? diagram.m_XIO : diagram.m_YIO;
      io[i / 2].FromString(address);
      ++i;
    }
    return diagram;
  }
};

// Edits are made on curve 1, then on curve 2, and OK is pressed with curve 1 shown again. Both
// curves must be stored, so what was typed on the hidden one has to survive the steps.
TEST_F(DiagramDialogs, SteppingKeepsEachCurvesEditsAndOkStoresBoth) {
  ASSERT_TRUE(Use(kR700V4));
  auto& diagram = PlaceDiagram({"D1", "D2", "D3", "D4"});
  EXPECT_EQ(EditWith(diagram, 0, [&](QDialog& dlg) {
              // Field 583 shows the curve number, 349 steps back and 350 forward. Each button is
              // disabled at its end of the range.
              EXPECT_EQ(Text(dlg, 583), "1");
              EXPECT_FALSE(Enabled(dlg, 349));
              EXPECT_TRUE(Enabled(dlg, 350));
              Type(dlg, 551, "5");
              Type(dlg, 540, "D20");
              Click(dlg, 350);
              EXPECT_EQ(Text(dlg, 583), "2");
              EXPECT_TRUE(Enabled(dlg, 349));
              EXPECT_FALSE(Enabled(dlg, 350));
              // Only the beginning is compared, so the field may show more than the bare address.
              EXPECT_EQ(Text(dlg, 540).left(2), "D4");
              Type(dlg, 551, "pairs");  // not a number: one pair
              // Picks value form 2 for the second curve alone; the first must still store 1.
              Click(dlg, 548);
              Click(dlg, 349);
              EXPECT_EQ(Text(dlg, 551), "5");
              EXPECT_EQ(Text(dlg, 540).left(3), "D20");
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(diagram.m_RegCount[0].Get(), 5u);
  EXPECT_EQ(diagram.m_RegCount[1].Get(), 1u);
  EXPECT_EQ(diagram.m_YIO[0].ToString().substr(0, 3), "D20");
  EXPECT_EQ(diagram.m_ValueForm[0].GetValue(), 1);
  EXPECT_EQ(diagram.m_ValueForm[1].GetValue(), 2);
}

// Names are stored as bytes of the terminal's code page but edited as Unicode. Curve 1 must come
// back with its bytes unchanged, and the letter typed on curve 2 must be stored as the single byte
// 0x84.
TEST_F(DiagramDialogs, TheGraphNameIsTerminalText) {
  ASSERT_TRUE(Use(kR700V4));
  // Set before the dialog opens, because the bytes get their meaning from the current code page.
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  auto& diagram = PlaceDiagram({"D1", "D2", "D3", "D4"});
  if (!diagram.m_GraphName[0].IsActive()) GTEST_SKIP() << "no graph names on this terminal";
  diagram.m_GraphName[0].FromString("\xB3\x81");
  EXPECT_EQ(EditWith(diagram, 0, [&](QDialog& dlg) {
              EXPECT_EQ(Text(dlg, 976), QString::fromUtf8("\u2502\u00FC"));
              Click(dlg, 350);
              QLineEdit* name = Edit(dlg, 976);
              ASSERT_NE(name, nullptr);
              name->setText(QString::fromUtf8("\u00E4"));
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(diagram.m_GraphName[0].ToString(), "\xB3\x81");
  EXPECT_EQ(diagram.m_GraphName[1].ToString(), "\x84");
}

// OK is pressed while the valid curve 1 is shown. The check must still reach curve 2, show it, and
// put the focus on 540, its Y signal. The edit then ends with 0 and the diagram's bytes are
// unchanged.
TEST_F(DiagramDialogs, AnInvalidSignalOnCurveTwoBringsCurveTwoUp) {
  ASSERT_TRUE(Use(kR700V4));
  auto& diagram = PlaceDiagram({"D1", "D2", "D3", "M4"});  // a bit: no curve value
  const std::vector<uint8_t> before = Bytes(diagram);
  EXPECT_EQ(EditWith(diagram, 0, [&](QDialog& dlg) {
              ASSERT_EQ(Text(dlg, 583), "1");
              Click(dlg, 1);
              EXPECT_TRUE(dlg.isVisible());
              EXPECT_EQ(Text(dlg, 583), "2");
              EXPECT_EQ(FocusId(dlg), 540);
            }),
            0);
  EXPECT_EQ(FirstDifference(Bytes(diagram), before), "same");
}

// With a single curve there is nothing to step to, so both buttons and the curve number are
// disabled, yet edits to that curve are still stored.
TEST_F(DiagramDialogs, OneCurveLeavesTheCurveButtonsOff) {
  ASSERT_TRUE(Use(18));  // one curve
  auto& diagram = PlaceDiagram({"D1", "D2"});
  EXPECT_EQ(EditWith(diagram, 0, [&](QDialog& dlg) {
              EXPECT_EQ(dynamic_cast<CDiaGrDiagram&>(dlg).Curves().GetCount(), 1);
              for (int id : {349, 350, 583}) EXPECT_FALSE(Enabled(dlg, id)) << id;
              Type(dlg, 551, "3");
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(diagram.m_RegCount[0].Get(), 3u);
}

TEST_F(DiagramDialogs, ANewDiagramTakesItsDefaultSize) {
  ASSERT_TRUE(Use(kR700V4));
  auto& diagram = PlaceDiagram({"D1", "D2"});
  // A width unlike the default of 100 shows that the dialog sets the size of a new diagram itself,
  // in its copy on opening and in the object after OK.
  diagram.SetWidth(9);
  EXPECT_EQ(EditWith(diagram, 1, [&](QDialog& dlg) {
              auto& typed = dynamic_cast<CDiaGrDiagram&>(dlg);
              EXPECT_EQ(typed.Curves().GetCount(), 2);
              EXPECT_EQ(typed.Copy().GetWidth(), 100);
              Click(dlg, 1);
            }),
            1);
  EXPECT_EQ(diagram.GetWidth(), 100);
  EXPECT_EQ(diagram.GetHeight(), 50);
}

}  // namespace
}  // namespace graphicdialogtest
