// What the text block editor shows after an edit is what a full repaint of
// the same state shows: the picture is taken from the top-level window's
// backing store (what the screen gets), so cells an edit forgot to draw
// again, or a scroll that moved the wrong part of the window, show up.

#include "editors/ProgramFixture.h"
#include "editors/PictureDifference.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include <functional>

#include "app/Commands.h"
#include "editors/CViewText.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/BlockContainer.h"

namespace {

// The parameter is an index into kEdits. Members are public because the lambdas in kEdits call
// them from outside the class.
class TextShownPicture : public editortest::ProgramFixture, public testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    RegisterTextBlockEditor();
    ProgramFixture::SetUp();
    // An ASSERT inside the base SetUp returns from that function alone, so a failed start has to
    // be noticed here before the document is used.
    if (HasFatalFailure()) return;
    CJVWinDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    {
      CurrentProjectScope scope(doc->GetProject());
      auto* blocks = dynamic_cast<DBlockContainer*>(doc->GetProject()->GetMember(DProject::kBlocks));
      ASSERT_NE(blocks, nullptr);
      text = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(30, false));
      ASSERT_NE(text, nullptr);
    }
    ASSERT_TRUE(OpenViewOfKind(kViewTextBlock, 30));
    Settle();
    editor = dynamic_cast<CViewText*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    Type("FIRST LINE");
    Key(Qt::Key_Return);
    Type("SECOND");
    Key(Qt::Key_Return);
    Type("THIRD ROW OF TEXT");
    // Back to the first cell, so the edits in kEdits can count their keys from the F of FIRST
    // LINE.
    Key(Qt::Key_Home, Qt::ControlModifier);
    // The three rows are in the block.
    std::string held;
    text->ForEachChild([&](const DBase& child) {
      std::string characters;
      static_cast<const DTxObject&>(child).GetCharacters(characters);
      held += characters;
    });
    // Row breaks are held as a single '\r'. If the keys had not reached the block, the picture
    // tests would compare an editor without text and prove nothing.
    ASSERT_EQ(held, "FIRST LINE\rSECOND\rTHIRD ROW OF TEXT");
    Settle();
  }

  static void Settle() { editortest::SettleWindows(); }
  QImage Shown() { return editortest::ShownPart(*main, *editor->viewport()); }
  // The reference picture: the viewport, the main window and its child widgets are all marked for
  // painting, so cells an edit left stale are drawn again before the comparison.
  QImage Repainted() {
    editor->viewport()->update();
    main->update();
    for (QWidget* w : main->findChildren<QWidget*>()) w->update();
    return Shown();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(editor, static_cast<Qt::Key>(key), modifiers);
    Settle();
  }
  void Type(const char* text) {
    QTest::keyClicks(editor, QString::fromLatin1(text));
    Settle();
  }
  // The ASSERT leaves just this helper: a command that is not routed fails the test, but the later
  // steps of the edit still run.
  void Command(int id) { ASSERT_TRUE(main->RouteCommand(id)) << id; }

  DTextBlock* text = nullptr;
  CViewText* editor = nullptr;
};

using Edit = editortest::ShownEdit<TextShownPicture>;

// A row added here becomes a test of its own. The names have to stay distinct, since the test
// names are made from them and gtest refuses duplicates.
const Edit kEdits[] = {
    {"type in a row", [](TextShownPicture& t) { t.Type("AB"); }},
    {"line break",
     [](TextShownPicture& t) {
       // Two steps right put the caret behind FI, so the break leaves FI and RST LINE and moves
       // the rows below down.
       t.Key(Qt::Key_Right);
       t.Key(Qt::Key_Right);
       t.Key(Qt::Key_Return);
     }},
    {"overwrite",
     [](TextShownPicture& t) {
       t.Key(Qt::Key_Insert);
       t.Type("XY");
     }},
    {"delete",
     [](TextShownPicture& t) {
       t.Key(Qt::Key_Delete);
       t.Key(Qt::Key_Delete);
     }},
    {"backspace over a line break",
     [](TextShownPicture& t) {
       // The caret lands in front of SECOND; removing the break joins it to FIRST LINE and moves
       // the third row up.
       t.Key(Qt::Key_Down);
       t.Key(Qt::Key_Backspace);
     }},
    {"select",
     [](TextShownPicture& t) {
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       t.Key(Qt::Key_Down, Qt::ShiftModifier);
     }},
    {"delete a selection",
     [](TextShownPicture& t) {
       t.Key(Qt::Key_Down, Qt::ShiftModifier);
       t.Key(Qt::Key_Right, Qt::ShiftModifier);
       // The picture itself is dropped. It is taken while the selection is drawn, so the delete
       // that follows has inverse cells to clear.
       t.Shown();
       t.Key(Qt::Key_Delete);
     }},
    {"cut and paste",
     [](TextShownPicture& t) {
       t.Key(Qt::Key_End, Qt::ShiftModifier);
       t.Shown();
       t.Command(ID_EDIT_CUT);
       t.Key(Qt::Key_Down);
       t.Shown();
       t.Command(ID_EDIT_PASTE);
     }},
    {"paste plain text",
     [](TextShownPicture& t) {
       // The break comes as CR LF, while the block holds '\r' alone. Pasting it also pushes the
       // existing rows down.
       QGuiApplication::clipboard()->setText("ONE\r\nTWO");
       t.Command(ID_EDIT_PASTE);
     }},
    {"zoom in", [](TextShownPicture& t) { t.Command(32839); }},
};

TEST_P(TextShownPicture, AfterTheEditTheWindowShowsWhatAFullRepaintShows) {
  editortest::ExpectShownAsRepainted<TextShownPicture>(*this, kEdits[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Edits, TextShownPicture, testing::Range(0, static_cast<int>(std::size(kEdits))),
                         [](const testing::TestParamInfo<int>& info) { return editortest::EditTestName(kEdits[info.param].name); });

}  // namespace
