// The text strip dialog driven through its widgets: removing a strip that
// became empty, the alignments it opens with and stores, the font
// chooser's colour, the preview's size, the hint of OK and a Cancel that
// leaves the project as it was.

#include "views/DocumentViewFixture.h"

#include <QTextEdit>

#include "model/contents/TextStrip.h"
#include "views/CDiaTextStrip.h"

namespace listviewtest {
namespace {

using D = CDiaTextStrip;

// Drives the text strip dialog and compares what OK or Cancel leaves in the project's strip
// container. A test stores a strip, opens the dialog by its number, works the controls and then
// looks the strip up again by number, since OK may replace or remove it. Font and colour choosers
// are replaced by functions that return fixed values. Control 1 is OK and control 2 is Cancel.
class TextStripDialog : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    OpenDocument(kR700V4);
    strips = dynamic_cast<DTextStripContainer*>(project->GetMember(DProject::kTextStrips));
    ASSERT_NE(strips, nullptr);
  }
  void TearDown() override {
    // The choosers are set on the class and not on one dialog, so without the reset they would
    // carry over into the next test.
    D::SetFontChooser(nullptr);
    D::SetColourChooser(nullptr);
    ListViewTest::TearDown();
  }
  // The default alignment 2 opens as Left. The returned strip is the container's own, not the
  // local one.
  DTextStrip* Stored(uint32_t number, const char* text, int adjust = 2) {
    DTextStrip strip(number);
    strip.m_Text.Set(text);
    strip.m_Adjust.SetValue(adjust);
    strips->SetStrip(number, strip);
    return strips->FindNumberedChild(number);
  }
  std::unique_ptr<D> Show(uint32_t number) {
    auto dlg = std::make_unique<D>(number, doc);
    EXPECT_TRUE(dlg->InitDialog());
    uitest::ShowActive(*dlg);
    return dlg;
  }
  DTextStripContainer* strips = nullptr;
};

TEST_F(TextStripDialog, OkWithNoTextOnWhiteRemovesTheStripAndTellsTheViews) {
  Stored(3, "Start");
  auto dlg = Show(3);
  EXPECT_EQ(dlg->Preview()->toPlainText(), "Start");
  // Empty text on a white background leaves nothing to display, so OK removes the strip instead of
  // storing an empty one.
  dlg->Preview()->clear();
  Click(*dlg, 1);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(strips->FindNumberedChild(3), nullptr);
  EXPECT_EQ(Hints(), (std::vector<int>{27}));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(TextStripDialog, AlignmentsOpenAndStoreByTheirValues) {
  const struct {
    int stored;
    int checked;
    int click;
    int storedAfter;
  } cases[] = {
      {3, D::kCentered, 0, 3},
      {2, D::kLeft, D::kRight, 1},
      {1, D::kRight, D::kCentered, 3},
      {7, D::kLeft, 0, 2},  // another value opens as Left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Stored(5, "Go", c.stored);
    auto dlg = Show(5);
    EXPECT_TRUE(Button(*dlg, c.checked)->isChecked());
    EXPECT_TRUE(Button(*dlg, D::kTop)->isChecked());
    // A click of 0 means the alignment is left alone. Stored 7 therefore opens as Left and is
    // written back as 2, while 3 stays 3.
    if (c.click) Click(*dlg, c.click);
    Click(*dlg, 1);
    ASSERT_NE(strips->FindNumberedChild(5), nullptr);
    EXPECT_EQ(strips->FindNumberedChild(5)->m_Adjust.GetValue(), c.storedAfter);
  }
}

TEST_F(TextStripDialog, ANewFontTakesTheChoosersColourAsTextColour) {
  Stored(2, "Hot");
  D::SetFontChooser([](QWidget*, FontTextProperty::LogFont& font, QColor& colour) {
    font.faceName = "Courier";
    font.pointSize = 14;
    colour = QColor(255, 0, 0);
    return true;
  });
  D::SetColourChooser([](QWidget*, QColor& colour) {
    colour = QColor(0, 0, 255);
    return true;
  });
  auto dlg = Show(2);
  Click(*dlg, D::kFont);
  // Background comes after font, so that its blue would show up in the text colour if the two were
  // mixed.
  Click(*dlg, D::kBackground);
  EXPECT_EQ(dlg->TextColour(), QColor(255, 0, 0));
  Click(*dlg, 1);
  DTextStrip* strip = strips->FindNumberedChild(2);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->m_ColorText.Get(), "255,0,0");
  EXPECT_EQ(strip->m_ColorBg.Get(), "0,0,255");
  EXPECT_EQ(strip->m_TextLOGFONT.GetLogFont().faceName, "Courier");
  EXPECT_EQ(strip->m_TextLOGFONT.GetLogFont().pointSize, 14);
}

TEST_F(TextStripDialog, CancelLeavesTheProjectAsItWas) {
  Stored(4, "Stop");
  // Taken after the strip is stored, so the bytes include "Stop".
  const std::vector<uint8_t> before = Bytes(DProject::kTextStrips);
  D::SetColourChooser([](QWidget*, QColor& colour) {
    colour = QColor(1, 2, 3);
    return true;
  });
  auto dlg = Show(4);
  dlg->Preview()->setPlainText("Other\nlines");
  Click(*dlg, D::kBackground);
  // Prepares a Yes in case Cancel asks about the unsaved edits.
  prompt.answer = PromptAnswer::Yes;
  Click(*dlg, 2);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_EQ(Bytes(DProject::kTextStrips), before);
  EXPECT_TRUE(Hints().empty());
}

TEST_F(TextStripDialog, ThePreviewTakesTheStripsSizeOnlyForAUsableRectangle) {
  const struct {
    double x1, y1, x2, y2;
    QSize size;
  } cases[] = {
      {0, 5, 20, 10, {}},            // x1 = 0
      {10, 5, 10, 9, {}},            // no width
      {10, 0, 20, 9, {}},            // y1 = 0
      {10, 5, 35.1, 17.55, {96, 48}},  // divided by 25.1, not 25.4
  };
  // In the last case the width is 35.1 - 10 = 25.1, which at 96 dots gives 96 pixels, and the
  // height 12.55 gives 48. Dividing by 25.4 would give a width of about 94.9.
  for (const auto& c : cases) EXPECT_EQ(D::PreviewSize(c.x1, c.y1, c.x2, c.y2, 96, 96), c.size) << c.x1 << "," << c.y1;
  // A strip number without a rectangle: the template's size.
  auto dlg = Show(999);
  // This dialog is not initialised, so its preview still has the template's size to compare with.
  D other(998, doc);
  EXPECT_EQ(dlg->Preview()->size(), other.Preview()->size());
}

}  // namespace
}  // namespace listviewtest
