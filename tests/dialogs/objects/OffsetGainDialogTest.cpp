// The offset-gain calculator on four edits of a calling dialog: the ranges
// it opens with, the gain and offset a changed range gives, and OK copying
// the texts as they stand (Cancel copying nothing).

#include "ObjectDialogFixture.h"

#include "dialogs/objects/OffsetGainDialog.h"

namespace objectdialogtest {
namespace {

using D = CDiaOffsetGainCalculation;

// The four edits stand in for the caller's, in the order lower and upper panel bound, offset,
// gain. They outlive the calculator, so what OK copied can be read after Open returns.
class OffsetGain : public ObjectDialogTest {
 protected:
  void SetCaller(const char* lower, const char* upper, const char* offset, const char* gain) {
    edits[0].setText(lower);
    edits[1].setText(upper);
    edits[2].setText(offset);
    edits[3].setText(gain);
  }
  // SetCaller must come first, since the calculator takes its opening values from the edits. If
  // InitDialog fails, the script does not run.
  void Open(const std::function<void(D&)>& script) {
    D dlg(&edits[0], &edits[1], &edits[2], &edits[3]);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    script(dlg);
  }
  QLineEdit edits[4];
};

TEST_F(OffsetGain, AChangedRangeGivesGainAndOffset) {
  struct Typed {
    int id;
    const char* text;
  };
  struct Case {
    std::vector<Typed> typed;
    const char* gain;
    const char* offset;
  };
  // Gain is the panel span over the controller span, and offset is the lower panel bound less gain
  // times the lower controller bound. For 4 to 20 that is 100 / 16 = 6.25 and 0 - 6.25 * 4 = -25.
  const Case cases[] = {
      {{{D::kControllerUpper, "1000"}}, "0.1", "0"},
      {{{D::kControllerLower, "4"}, {D::kControllerUpper, "20"}}, "6.25", "-25"},
      // Equal panel bounds change nothing.
      {{{D::kPanelUpper, "0"}}, "1", "0"},
  };
  for (const Case& c : cases) {
    SetCaller("0", "100", "0", "1");
    Open([&](D& dlg) {
      EXPECT_EQ(Text(dlg, D::kControllerLower), "0");
      EXPECT_EQ(Text(dlg, D::kControllerUpper), "100");
      for (const Typed& t : c.typed) Type(dlg, t.id, t.text);
      EXPECT_EQ(Text(dlg, D::kGain), c.gain);
      EXPECT_EQ(Text(dlg, D::kOffset), c.offset);
    });
  }
}

TEST_F(OffsetGain, AGainOfZeroLeavesTheControllerRangeEmpty) {
  // Finding the controller range means dividing by the gain, as in (100 - 5) / 0, so with zero
  // both bounds stay blank.
  SetCaller("0", "100", "5", "0");
  Open([&](D& dlg) {
    EXPECT_EQ(Text(dlg, D::kControllerLower), "");
    EXPECT_EQ(Text(dlg, D::kControllerUpper), "");
    EXPECT_EQ(Text(dlg, D::kOffset), "5");
  });
}

TEST_F(OffsetGain, OkCopiesTheTextsAsTheyStandAndCancelNothing) {
  SetCaller("0", "100", "0", "1");
  Open([&](D& dlg) {
    Type(dlg, D::kPanelLower, "-10");
    Type(dlg, D::kControllerLower, "3");
    // Offset and gain come after the ranges, whose changes recalculate both. The trailing zero and
    // the leading blank show that OK copies text without reformatting it.
    Type(dlg, D::kOffset, "1.50");
    Type(dlg, D::kGain, " 2");
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  });
  EXPECT_EQ(edits[0].text(), "-10");
  EXPECT_EQ(edits[1].text(), "100");
  EXPECT_EQ(edits[2].text(), "1.50");
  EXPECT_EQ(edits[3].text(), " 2");

  SetCaller("0", "100", "0", "1");
  prompt.answer = PromptAnswer::Yes;
  Open([&](D& dlg) {
    // This turns the calculator's gain into 0.1, so the caller's unchanged 1 proves that nothing
    // was copied.
    Type(dlg, D::kControllerUpper, "1000");
    Click(dlg, 2);
  });
  EXPECT_EQ(Asked(), std::vector<std::string>{"Changes have been made. These will be discarded. Proceed?"});
  EXPECT_EQ(edits[2].text(), "0");
  EXPECT_EQ(edits[3].text(), "1");
}

TEST_F(OffsetGain, TheOgcButtonRunsItOnTheDialogsOwnEdits) {
  DTxAnaBar& bar = Place(new DTxAnaBar);
  bar.m_IO.FromString("D100");
  EditWith(bar, 0, [&](QDialog& dlg) {
    Type(dlg, 225, "100");
    Type(dlg, 227, "1");
    // The click on 341 returns only when the calculator closes. Its script is therefore queued
    // first and runs from the calculator's own event loop.
    QTimer::singleShot(0, [&] {
      auto* calc = dynamic_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(calc, nullptr);
      uitest::ShowActive(*calc);
      Type(*calc, D::kControllerUpper, "1000");
      Click(*calc, 1);
    });
    Click(dlg, 341);
    EXPECT_EQ(Text(dlg, 227), "0.1");
    EXPECT_EQ(Text(dlg, 226), "0");
  });
}

}  // namespace
}  // namespace objectdialogtest
