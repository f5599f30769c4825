// The LED list: every LED of the terminal, the project's signal of each.

#include "ListViewFixture.h"

#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "views/CViewLed.h"
#include "views/PendingSelections.h"

#include "app/ChildFrame.h"

namespace {

using listviewtest::ListViewFixture;
using V = CViewLed;

// Checks the LED list on a terminal with 16 LEDs. The rows come from the terminal while the
// signals come from the project's LED container, so a row exists whether or not its LED is stored.
// Tests select rows through the view's edit cycle, call Update or Clear directly, and then look at
// both the container and the row's text. Row numbers start at 0 and LED numbers at 1.
class LedView : public ListViewFixture {
 protected:
  void SetUp() override {
    ListViewFixture::SetUp();
    // Has to precede NewDocument, whose SetHardware call gives the project its terminal.
    testsupport::ProjectTestTerminal::nextLEDs = 16;
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    leds = GetCurrentLEDContainer();
    ASSERT_NE(leds, nullptr);
  }
  void TearDown() override {
    view.reset();
    ListViewFixture::TearDown();
  }
  void Open() {
    view = std::make_unique<CViewLed>(*doc);
    view->show();
    view->OnInitialUpdate();
  }
  CJVWinDoc* doc = nullptr;
  DLEDContainer* leds = nullptr;
  std::unique_ptr<CViewLed> view;
};

TEST_F(LedView, EveryLedOfTheTerminalHasARow) {
  Open();
  ASSERT_EQ(view->List().topLevelItemCount(), 16);
  EXPECT_EQ(view->List().topLevelItem(0)->text(0), "L1");
  EXPECT_EQ(view->List().topLevelItem(15)->text(0), "L16");
  EXPECT_EQ(view->List().topLevelItem(3)->text(1), "");
  // Showing the rows must not create LEDs in the project.
  EXPECT_EQ(leds->GetChildCount(), 0);
  EXPECT_EQ(view->GetPrintTitle(), "LEDS");
  SelectRows(view->Cycle(), {2});
  EXPECT_EQ(view->Control(V::kLabel)->property("text").toString(), "&L3\t");
  // Without a strip beside the LED there is nothing to edit.
  EXPECT_FALSE(Enabled(*view, V::kTextStrip));
}

TEST_F(LedView, UpdateStoresTheSignalAndAnEmptyOneRemovesTheLed) {
  Open();
  // Row 15 is LED 16, the last one, which also lets the test see where the selection goes after
  // Update.
  SelectRows(view->Cycle(), {15});
  Type(*view, V::kSignal, "M12");
  view->Update();
  ASSERT_NE(leds->FindLED(16), nullptr);
  EXPECT_EQ(leds->FindLED(16)->IO().GetAddress(), "M12");
  EXPECT_EQ(view->List().topLevelItem(15)->text(1), "M12");
  // Update on the last row goes to row 0.
  EXPECT_EQ(view->List().GetSingleSelection(), 0);
  EXPECT_TRUE(doc->IsModified());
  SelectRows(view->Cycle(), {15});
  Type(*view, V::kSignal, "");
  view->Update();
  EXPECT_EQ(leds->FindLED(16), nullptr);
  EXPECT_EQ(view->List().topLevelItem(15)->text(1), "");
}

TEST_F(LedView, ClearAsksAndRemovesTheLed) {
  DLED led;
  led.No().Set(16);
  led.IO().FromString("M3");
  leds->SetLED(16, led);
  Open();
  EXPECT_EQ(view->List().topLevelItem(15)->text(1), "M3");
  SelectRows(view->Cycle(), {15});
  // The first answer keeps the LED, the second removes it. Both calls ask, hence two recorded
  // questions.
  prompt.answer = PromptAnswer::No;
  view->Clear();
  EXPECT_NE(leds->FindLED(16), nullptr);
  prompt.answer = PromptAnswer::Yes;
  view->Clear();
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].text, "Selected LED will be deleted. Proceed?");
  EXPECT_EQ(leds->FindLED(16), nullptr);
  EXPECT_EQ(view->List().GetSingleSelection(), 0);
}

TEST_F(LedView, OpeningForLedFiveSelectsRowFour) {
  // Set before Open because the view picks its row while it opens. Opening also uses the entry up,
  // so the later peek gives 0.
  SetPendingRow(kViewLeds, 4);
  Open();
  EXPECT_EQ(view->List().GetSingleSelection(), 4);
  EXPECT_EQ(PeekPendingRow(kViewLeds), 0);
}

}  // namespace
