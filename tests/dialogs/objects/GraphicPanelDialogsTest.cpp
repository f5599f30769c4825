// The primitives', multiple choice, system monitor, numeric table and
// command prompt dialogs on real terminal models: what each stores on OK,
// the radio tables, the pattern check, the accelerator rule and labels,
// and Cancel leaving every object as it was.

#include "GraphicBlockDialogFixture.h"

#include "dialogs/objects/GraphicPanelDialogs.h"
#include "ui/ColorButton.h"

namespace grdialogtest {
namespace {

using PanelDialogs = GraphicBlockDialogTest;

// Text typed into a pattern combo must match one of its entries. Otherwise OK keeps the dialog
// open with the focus on that combo, and the object stays unchanged.
TEST_F(PanelDialogs, APatternTextThatIsNoChoiceFailsOnTheCombo) {
  UseTerminal(kR300V4);
  struct Case {
    DGrObject* object;
    // The line has its pattern combo under another id than the rectangle and the ellipse. All
    // three objects are placed before the loop starts, so no later placing disturbs a snapshot.
    int combo;
  } cases[] = {{&Place(new DGrLine), 425}, {&Place(new DGrRectangle), 415}, {&Place(new DGrEllipse), 415}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->GetTypeId());
    // These bytes take in the owners as well, so the comparison at the end also fails if the
    // refused OK altered the block or the project.
    const std::vector<uint8_t> before = Bytes(*c.object);
    prompt.asked.clear();
    const int result = EditWith(*c.object, 0, [&](QDialog& dlg) {
      // With an empty list no text could match, and the refusal below would prove nothing about
      // the choices.
      EXPECT_GT(Combo(dlg, c.combo)->count(), 0);
      Type(dlg, c.combo, "no such pattern");
      Click(dlg, 1);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(FocusId(dlg), c.combo);
      // Set only after OK has been refused, so the answer can affect no prompt but those that come
      // later, while the dialog is being ended.
      prompt.answer = PromptAnswer::Yes;
    });
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(prompt.asked.empty());
    // Only the first prompt is compared, because ending the dialog may add others behind it.
    EXPECT_EQ(prompt.asked[0].text, "The choice is not valid");
    EXPECT_EQ(Bytes(*c.object), before);
  }
}

// Frame 9 has no radio button, so the dialog opens with none of the three checked. OK then writes
// 0 instead of keeping the 9, although the script never touches the frame.
TEST_F(PanelDialogs, ARectangleStoresItsFieldsAndAFrameOutsideTheRadiosAsNone) {
  UseTerminal(kR700V5);
  auto& rect = Place(new DGrRectangle);
  rect.m_Frame.SetValue(9);
  const int result = EditWith(rect, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Rectangle");
    for (int id : {196, 553, 554}) EXPECT_FALSE(Checked(dlg, id));
    Click(dlg, 395);
    Type(dlg, 222, "3");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(rect.Filled().Get());
  EXPECT_EQ(rect.LineWidth().Get(), 3u);
  EXPECT_EQ(rect.m_Frame.GetValue(), 0);
}

// Texts and marks are matched by position in the two id runs: 400 is the fourth text and 401 the
// fourth mark, so both belong to index 3. The adjustment 7 has no radio button and comes back as
// 2.
TEST_F(PanelDialogs, EachChoiceTextAndMarkIsStoredAtItsOwnIndex) {
  UseTerminal(kR700V5);
  auto& choice = Place(new DGrMultipleChoice);
  choice.m_Adjust.SetValue(7);
  const int result = EditWith(choice, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Multiple Choice");
    for (int id : {343, 344, 398, 400, 402, 404, 406, 408, 395, 397, 399, 401, 403, 405, 407, 409})
      EXPECT_TRUE(Enabled(dlg, id)) << id;
    EXPECT_FALSE(Checked(dlg, 413));
    EXPECT_FALSE(Checked(dlg, 414));
    Type(dlg, 400, "Third");
    Click(dlg, 401);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(choice.m_Text[3].Get(), "Third");
  EXPECT_TRUE(choice.m_Man[3].Get());
  // The neighbour must stay clear, which catches a mark stored one place off.
  EXPECT_FALSE(choice.m_Man[2].Get());
  EXPECT_EQ(choice.m_Adjust.GetValue(), 2);
}

TEST_F(PanelDialogs, TheSystemMonitorStoresExactlyTheChosenBackground) {
  UseTerminal(kR700V5);
  auto& monitor = Place(new DGrSysMonitor);
  // Remembered so that the last check can show that the background's choice did not reach the text
  // colour.
  const uint32_t text = monitor.m_TextColor.Get();
  const int result = EditWith(monitor, 0, [&](QDialog& dlg) {
    EXPECT_TRUE(Enabled(dlg, 570));
    EXPECT_TRUE(Enabled(dlg, 572));
    auto* bg = dynamic_cast<ColorButton*>(FindControl(dlg, 570));
    // A failed ASSERT inside the script leaves only the lambda; the test itself goes on with the
    // checks after EditWith.
    ASSERT_NE(bg, nullptr);
    bg->SetColor(ColorProperty(5));
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(monitor.m_BgColor.Get(), 5u);
  EXPECT_EQ(monitor.m_TextColor.Get(), text);
}

// Adjustment 2 and direction 4 match none of the radio buttons, so all four open unchecked, and OK
// stores 1 for both. The column count typed in the same run shows that the other fields are still
// taken.
TEST_F(PanelDialogs, TheNumericTablesRadiosStoreTheirOwnValues) {
  UseTerminal(kR700V5);
  auto& table = Place(new DGrNumericTable);
  table.m_StartIO.FromString("D100");
  table.m_Adjust.SetValue(2);
  table.m_Direction.SetValue(4);
  const int result = EditWith(table, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Analog Numeric Table");
    for (int id : {566, 412, 567, 413}) EXPECT_FALSE(Checked(dlg, id)) << id;
    Type(dlg, 228, "3");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(table.m_Adjust.GetValue(), 1);
  EXPECT_EQ(table.m_Direction.GetValue(), 1);
  EXPECT_EQ(table.m_Columns.Get(), 3u);
}

TEST_F(PanelDialogs, TheAcceleratorControlsFollowTheirCheckBoxAndKeepTheirTexts) {
  struct Case {
    int terminal;
    const char* firstLabel;
  } cases[] = {{kR700V5, "F&1:"}, {kR710V4, "&1:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    UseTerminal(c.terminal);
    // This name hides the fixture's prompt within the loop: here it means the placed object, not
    // the record of questions.
    auto& prompt = Place(new DGrTCPIPCmdPrompt);
    prompt.m_EnableAccKeys.Set(false);
    const int result = EditWith(prompt, 0, [&](QDialog& dlg) {
      EXPECT_EQ(FindControl(dlg, 1079)->property("text").toString().toStdString(), c.firstLabel);
      for (int id : CDiaGrTCPIPCommandPrompt::kAcceleratorControls) EXPECT_FALSE(Enabled(dlg, id)) << id;
      Click(dlg, 1077);
      for (int id : CDiaGrTCPIPCommandPrompt::kAcceleratorControls) EXPECT_TRUE(Enabled(dlg, id)) << id;
      Type(dlg, 1084, "stop");
      // The second click clears the check box again. The controls go grey, but "stop" must survive
      // and be stored at index 2 even though the keys are switched off.
      Click(dlg, 1077);
      EXPECT_FALSE(Enabled(dlg, 1084));
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(prompt.m_EnableAccKeys.Get());
    EXPECT_EQ(prompt.m_AccTextField[2].Get(), "stop");
  }
}

// Each object gets a 7 typed into one field and is then cancelled. As the bytes include the
// owners, the check also covers the block and the project around it.
TEST_F(PanelDialogs, CancelLeavesEveryObjectAsItWas) {
  UseTerminal(kR700V5);
  struct Case {
    DGrObject* object;
    int edit;
  } cases[] = {{&Place(new DGrLine), 222},           {&Place(new DGrRectangle), 222},
               {&Place(new DGrEllipse), 222},        {&Place(new DGrMultipleChoice), 343},
               {&Place(new DGrNumericTable), 222},   {&Place(new DGrTCPIPCmdPrompt), 228}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = Bytes(*c.object);
    const int result = EditWith(*c.object, 0, [&](QDialog& dlg) {
      Type(dlg, c.edit, "7");
      Click(dlg, 2);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(*c.object), before) << c.object->GetTypeId();
  }
}

}  // namespace
}  // namespace grdialogtest
