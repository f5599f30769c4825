// The text and key dialogs of graphic blocks on real terminal models: the
// radio tables, the message table chosen by number, the static text's
// limit across the screen, the jump's positions and block names, and the
// touch key's action rule, block number and own check.

#include "GraphicBlockDialogFixture.h"

#include "dialogs/objects/GraphicTextDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextLibrary.h"
#include "model/core/ErrorText.h"

#include <algorithm>

namespace grdialogtest {
namespace {

class TextDialogs : public GraphicBlockDialogTest {
 protected:
  void NameBlock(uint32_t number, const char* name) {
    auto* named = dynamic_cast<DBlock*>(blocks->GetOrCreateBlock(number, true));
    ASSERT_NE(named, nullptr);
    named->Name().Set(name);
  }
};

TEST_F(TextDialogs, ValuesWithoutARadioOpenWithNoneAndStoreTheDefault) {
  UseTerminal(kR700V5);
  auto& text = Place(new DGrDigText);
  text.m_Adjust.SetValue(5);
  text.m_Frame.SetValue(7);
  const int result = EditWith(text, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Digital Text");
    for (int id : {411, 412, 196, 553, 554}) EXPECT_FALSE(Checked(dlg, id)) << id;
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text.m_Adjust.GetValue(), 2);
  EXPECT_EQ(text.m_Frame.GetValue(), 0);

  text.m_Adjust.SetValue(2);
  EditWith(text, 0, [&](QDialog& dlg) {
    EXPECT_TRUE(Checked(dlg, 411));
    Click(dlg, 412);
    Click(dlg, 553);
    Click(dlg, 1);
  });
  EXPECT_EQ(text.m_Adjust.GetValue(), 3);
  EXPECT_EQ(text.m_Frame.GetValue(), 1);
}

TEST_F(TextDialogs, AMessageTableNumberSelectsItsName) {
  UseTerminal(kR700V5);
  DTextLibrary* library = GetCurrentTextLibrary();
  ASSERT_NE(library, nullptr);
  for (auto [number, name] : {std::pair{3u, "Motors"}, std::pair{12u, "Valves"}}) {
    DTextLibraryTable table;
    table.m_No.Set(number);
    table.m_Descr.Set(name);
    library->GetOrAddTable(table);
  }
  auto& message = Place(new DGrLibText);
  const int result = EditWith(message, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Message");
    Type(dlg, 721, "12");
    EXPECT_EQ(Text(dlg, 720), "Valves");
    Type(dlg, 721, "4");
    EXPECT_EQ(Combo(dlg, 720)->currentIndex(), -1);
    Choose(dlg, 720, "Motors");
    EXPECT_EQ(Text(dlg, 721), "3");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(message.m_No.Get(), 3u);
}

TEST_F(TextDialogs, AStaticTextTakesOnlyWhatFitsAcrossTheScreen) {
  UseTerminal(kR700V5);
  auto& text = Place(new DGrStaticText);
  text.Font().SetSizeText("16x16");
  const uint32_t fits = text.GetMaxTextLength();
  ASSERT_GT(fits, 0u);
  ASSERT_LT(fits, 40u);
  const QString typed(40, 'W');
  EditWith(text, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Static Text");
    Type(dlg, 296, typed);
    Click(dlg, 1);
  });
  EXPECT_EQ(text.m_Text.Get(), std::string(fits, 'W'));
}

TEST_F(TextDialogs, AJumpIsAsWideAsItsTextAndFollowsTheBlockNames) {
  UseTerminal(kR700V5);
  NameBlock(21, "Pumps");
  auto& jump = Place(new DGrJump);
  const int result = EditWith(jump, 0, [&](QDialog& dlg) {
    EXPECT_EQ(Text(dlg, 223), "20");
    Type(dlg, 342, "21");
    EXPECT_EQ(Text(dlg, 312), "Pumps");
    // Block 20 has no name: nothing is shown.
    Type(dlg, 342, "20");
    EXPECT_EQ(Text(dlg, 312), "");
    Type(dlg, 296, "Twelve chars");
    Type(dlg, 222, "5");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(jump.m_Text.Get(), "Twelve chars");
  EXPECT_EQ(jump.m_Positions.Get(), 12u);
  EXPECT_EQ(jump.m_BlockNo.Get(), 20u);
}

TEST_F(TextDialogs, LeavingIOClearsAndDisablesTheTouchKeysSignal) {
  UseTerminal(kR710V4);
  auto& key = Place(new DGrTouchKey);
  key.m_IO.FromString("M3");
  const int result = EditWith(key, 0, [&](QDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Touch Key");
    EXPECT_EQ(Text(dlg, 1001).toStdString(), "M3");
    EXPECT_TRUE(Enabled(dlg, 1001));
    EXPECT_FALSE(Enabled(dlg, 630));
    Choose(dlg, 1000, "Return to previous block");
    EXPECT_EQ(Text(dlg, 1001), "");
    EXPECT_FALSE(Enabled(dlg, 1001));
    EXPECT_FALSE(Enabled(dlg, 672));
    Choose(dlg, 1000, "I/O");
    EXPECT_TRUE(Enabled(dlg, 1001));
    EXPECT_EQ(Text(dlg, 1001), "");
    Type(dlg, 1001, "M5");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Asked(), std::vector<std::string>{});
  EXPECT_EQ(key.m_IO.ToString(), "M5");
}

TEST_F(TextDialogs, ATouchKeyKeepsATypedBlockNumberWithoutABlock) {
  UseTerminal(kR710V4);
  NameBlock(21, "Pumps");
  auto& key = Place(new DGrTouchKey);
  const int result = EditWith(key, 0, [&](QDialog& dlg) {
    Choose(dlg, 1000, "Jump to specified block");
    EXPECT_TRUE(Enabled(dlg, 630));
    Type(dlg, 630, "21");
    EXPECT_EQ(Text(dlg, 1005), "Pumps");
    Type(dlg, 630, "77");
    EXPECT_EQ(Combo(dlg, 1005)->currentIndex(), -1);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(key.m_Type.GetValue(), touchkey::kBlockJump);
  EXPECT_EQ(key.m_BlockNo.Get(), 77u);
}

// The touch key's dialog checks its fields and its signal, never the key
// as a whole: what the terminal cannot take is stored as chosen and named
// by the project test.
TEST_F(TextDialogs, ATouchKeyTheTerminalRefusesIsStoredAndNamedByTheProjectTest) {
  struct Case {
    int32_t action;
    const char* block;   // typed into the block number (null: untouched)
    const char* reason;  // what the project test says
  };
  const Case cases[] = {
      // An action this terminal does not perform: the list cannot show it.
      {touchkey::kConnect, nullptr, "Entry is not valid"},
      // A jump to a number no block can have.
      {touchkey::kBlockJump, "9999", "Block number is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    UseTerminal(kR710V4);
    auto& key = Place(new DGrTouchKey);
    key.m_Type.SetValue(c.action);
    const int result = EditWith(key, 0, [&](QDialog& dlg) {
      if (c.block) Type(dlg, 630, c.block);
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{});
    EXPECT_EQ(key.m_Type.GetValue(), c.action);
    if (c.block) { EXPECT_EQ(key.m_BlockNo.ToString(), c.block); }
    SetErrorReporting(true);
    EXPECT_FALSE(project->Validate(nullptr));
    const ErrorList* lines = GetErrorList();
    ASSERT_NE(lines, nullptr);
    const auto named =
        std::find_if(lines->begin(), lines->end(), [&](const ErrorListEntry& e) { return e.object == &key; });
    ASSERT_NE(named, lines->end());
    EXPECT_NE(named->text.find(c.reason), std::string::npos) << named->text;
    SetErrorReporting(false);
    prompt.asked.clear();
  }
}

// A signal its own check refuses stops OK with the signal group's message,
// the focus in the signal.
TEST_F(TextDialogs, ATouchKeysWordSignalStopsOkWithTheSignalsMessage) {
  UseTerminal(kR710V4);
  auto& key = Place(new DGrTouchKey);
  const std::vector<uint8_t> before = Bytes(key);
  const int result = EditWith(key, 0, [&](QDialog& dlg) {
    Type(dlg, 1001, "D5");
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(FocusId(dlg), 1001);
    prompt.answer = PromptAnswer::Yes;
  });
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked()[0], "I/O must be of bit type");
  EXPECT_EQ(Bytes(key), before);
}

}  // namespace
}  // namespace grdialogtest
