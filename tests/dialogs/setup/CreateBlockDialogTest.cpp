// Create new block (398) on real terminals: the proposed number and kind,
// what each terminal offers of width and screen size, the number checks,
// what OK stores and that Cancel adds nothing.

#include <QRadioButton>
#include <QTimer>

#include <functional>

#include "dialogs/setup/CreateBlockDialog.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "terminal/setup/DisplayFormatProperty.h"
#include "platform/CodePage.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"
#include "ui/DialogRegistry.h"

namespace {

using namespace setupdialogtest;
using D = CDiaCreateNewBlock;
using K = BlockKindControls;

using CreateBlock = BlockDialogTest;

// Runs the dialog as the program does (no editor opened): fill() types
// into it, then OK. Answers the block made (null unless it ended with OK).
void* CreateWith(const std::function<void(D&)>& fill) {
  DialogRequest request;
  request.number = D::kNoEditor;
  // While this object lives, the dialog run under this template id is the one built here. The
  // lambda makes its own dialog and never reads the request's number, so it turns the editor off
  // itself.
  ScopedDialog scripted(D::kTemplateId, [&](DialogRequest& r) {
    D dlg;
    dlg.SetOpenEditor(false);
    uitest::ShowActive(dlg);
    EXPECT_TRUE(dlg.InitDialog());
    fill(dlg);
    // Named in full because this is a free function, outside the fixture whose tests use the short
    // name.
    uitest::DialogDriving::Click(dlg, 1);
    // Must be read while the dialog still exists; the request carries the block out to the caller.
    r.objectOut = dlg.GetCreatedBlock();
    return dlg.result();
  });
  // The condition is evaluated first, so objectOut is read only after the dialog has run and ended
  // with OK.
  return RunDialogOk(D::kTemplateId, request) ? request.objectOut : nullptr;
}

TEST_F(CreateBlock, ProposesTheFirstFreeNumber) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  {
    D dlg;
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Create new block");
    EXPECT_EQ(Edit(dlg, D::kNumber)->text(), "0");
  }
  // With 0, 1 and 3 taken the proposal must be 2: the gap is filled, rather than counting on from
  // the highest number to 4.
  for (uint32_t n : {0u, 1u, 3u}) ASSERT_TRUE(Blocks().GetOrCreateBlock(n, true));
  D dlg;
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Edit(dlg, D::kNumber)->text(), "2");
}

TEST_F(CreateBlock, EachTerminalOffersItsKindsWidthsAndSizes) {
  struct Case {
    int terminal;
    bool graphic;        // Graphic checked
    bool graphicChoice;  // Graphic enabled
    bool eol;            // EOL enabled
    bool sizes;          // the screen-size group shown
    bool secondSize;     // 229 shown
    const char* fixed;   // the text of 227
    const char* first;   // the text of 228
  };
  // Being offered and being preset are separate things: kR300 enables Graphic but opens on Text,
  // while kR700 opens on Graphic with EOL disabled. The last two rows offer no Graphic at all.
  const Case cases[] = {
      {kR700, true, true, false, false, false, "40", "30x40"},
      {kR300, false, true, true, true, true, "40", "8x40"},
      {kR200, false, false, true, true, false, "20", "4x20"},
      {kR50, false, false, false, false, false, "16", "2x16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    D dlg;
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Checked(dlg, K::kGraphic), c.graphic);
    // Exactly one of the two kinds is checked on opening, so Text is expected to be the opposite
    // of Graphic.
    EXPECT_EQ(Checked(dlg, K::kText), !c.graphic);
    EXPECT_EQ(Enabled(dlg, K::kGraphic), c.graphicChoice);
    EXPECT_EQ(Enabled(dlg, K::kEol), c.eol);
    EXPECT_EQ(Shown(dlg, K::kSizeGroup), c.sizes);
    EXPECT_EQ(Shown(dlg, K::kSecondSize), c.secondSize);
    EXPECT_EQ(Button(dlg, K::kFixed)->text().toStdString(), c.fixed);
    EXPECT_EQ(Button(dlg, K::kFirstSize)->text().toStdString(), c.first);
    Click(dlg, 2);
  }
}

TEST_F(CreateBlock, NumbersOutOfRangeOrTakenKeepTheDialogOpen) {
  struct Case {
    int terminal;
    const char* typed;
    const char* message;
    const char* caption;
  };
  // The first two numbers lie just past the end of their ranges: 990 against 0 to 989, and 50
  // against 0 to 49. The third, 4, is within range and fails only because that block exists.
  const Case cases[] = {
      {kR700, "990", "Please enter an integer between 0 and 989.", ""},
      {kR50, "50", "Please enter an integer between 0 and 49.", ""},
      {kR700, "4", "Selected block already exists!", "Warning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    ASSERT_TRUE(Blocks().GetOrCreateBlock(4, false));
    // Counted after block 4 has been added, so the comparison below sees only what the refused OK
    // might have added.
    const int before = BlockCount();
    prompt.asked.clear();
    D dlg;
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    Type(dlg, D::kNumber, c.typed);
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    // An ASSERT, because the next lines index the first entry, which must exist.
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0], c.message);
    EXPECT_EQ(prompt.asked[0].caption, c.caption);
    EXPECT_EQ(dlg.focusWidget(), Edit(dlg, D::kNumber));
    EXPECT_EQ(BlockCount(), before);
    Click(dlg, 2);
  }
}

TEST_F(CreateBlock, OkStoresTheChosenKindAndScreenSize) {
  struct Case {
    int sizeRadio;
    int32_t code;
  };
  // The first size keeps its own code, the second too, Report is code 1.
  const Case cases[] = {{K::kFirstSize, DisplayFormatProperty::k8x40},
                        {K::kSecondSize, DisplayFormatProperty::k4x20},
                        {K::kReport, DisplayFormatProperty::kReport}};
  // Runs on through the cases as 10, 11 and 12, so a block found under its number cannot be one
  // from an earlier case.
  uint32_t number = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeRadio);
    ASSERT_NE(MakeProject(kR300), nullptr);
    // No kind is clicked, since this terminal opens on Text; the cast below confirms that a text
    // block was made.
    void* made = CreateWith([&](D& dlg) {
      Type(dlg, D::kName, "Menu");
      Type(dlg, D::kNumber, QString::number(number));
      Click(dlg, c.sizeRadio);
    });
    auto* text = dynamic_cast<DTextBlock*>(Blocks().FindBlock(number));
    ASSERT_NE(text, nullptr);
    // The request holds the block as an untyped pointer, so the found block is converted to void*
    // for the comparison.
    EXPECT_EQ(made, static_cast<void*>(text));
    EXPECT_EQ(text->Name().Get(), "Menu");
    EXPECT_EQ(text->ScreenSize().GetValue(), c.code);
    ++number;
  }
}

TEST_F(CreateBlock, TheNameIsTerminalText) {
  ASSERT_NE(MakeProject(kR300), nullptr);
  // The code page is set before the dialog runs, because the expected bytes depend on it.
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  ASSERT_NE(CreateWith([&](D& dlg) {
    Edit(dlg, D::kName)->setText(QString::fromUtf8("\u00C4\u2502"));
    Type(dlg, D::kNumber, "12");
  }), nullptr);
  DBlock* block = Block(12);
  ASSERT_NE(block, nullptr);
  // In code page 850 the two characters are the single bytes 8E and B3. Stored as UTF-8 the same
  // name would take five bytes.
  EXPECT_EQ(block->Name().Get(), "\x8E\xB3");
}

TEST_F(CreateBlock, ANewTextBlockStartsAtTheTerminalsDefaultScreenSize) {
  ExpectNewTextBlocksAtTheDefaultScreenSize([] {
    auto dlg = std::make_unique<D>();
    dlg->SetOpenEditor(false);
    return dlg;
  });
}

TEST_F(CreateBlock, GraphicChoiceMakesAGraphicBlockAndTheRequestNamesIt) {
  ASSERT_NE(MakeProject(kR300), nullptr);
  // The registered runner, with its own dialog: OK on the proposed number.
  DialogRequest request;
  request.number = D::kNoEditor;
  bool ran = false;
  // The timer fires only once the modal loop inside RunDialogOk is running. The locals captured by
  // reference are still alive then, as that call has not returned.
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<D*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only this lambda, not the test, so the flag set after it tells the
    // test whether the clicks were reached.
    ASSERT_NE(dlg, nullptr);
    ran = true;
    Click(*dlg, K::kGraphic);
    EXPECT_FALSE(Enabled(*dlg, K::kEol));
    EXPECT_FALSE(Enabled(*dlg, K::kFixed));
    EXPECT_TRUE(FindControl(*dlg, K::kSizeGroup)->isHidden());
    Click(*dlg, 1);
  });
  ASSERT_TRUE(RunDialogOk(D::kTemplateId, request));
  EXPECT_TRUE(ran);
  // The project is new and empty, so the proposed number is 0, and the request returns it as text
  // beside the block itself.
  EXPECT_EQ(request.textOut, "0");
  EXPECT_NE(dynamic_cast<DGraphicBlock*>(Blocks().FindBlock(0)), nullptr);
  EXPECT_EQ(request.objectOut, Blocks().FindBlock(0));
}

TEST_F(CreateBlock, CancelAddsNothing) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  const int before = BlockCount();
  D dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  // The dialog already holds a block before any OK, so the checks below show that this one does
  // not reach the project on Cancel, neither in the count nor under the proposed number 0.
  ASSERT_NE(dlg.GetBlock(), nullptr);
  Click(dlg, 2);
  EXPECT_EQ(BlockCount(), before);
  EXPECT_EQ(Blocks().FindBlock(0), nullptr);
}

}  // namespace
