// Placing a new object in the graphic editor runs its property dialog as a
// new object: OK keeps it, at the terminal's default size, Cancel takes it
// away again and leaves the block as it was.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>

#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "editors/GraphEditorFixture.h"
#include "ui/DialogTemplate.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/Clocks.h"
#include "model/blocks/graphic/TextFields.h"

namespace editortest {
namespace {

class GraphEditorPlacement : public GraphEditorTest {
 protected:
  void SetUp() override {
    GraphEditorTest::SetUp();
    RegisterObjectDialogs();
  }
  void TearDown() override {
    for (const ObjectLauncherRow& row : ObjectLauncherRows()) RegisterObjectDialogLauncher(row.typeId, nullptr);
    GraphEditorTest::TearDown();
  }
  // Places an object of the type with a click; the dialog that opens is
  // looked at, then ended with the button (1 OK, 2 Cancel). Answers whether
  // a dialog ran.
  bool PlaceAndEnd(int type, int button, const std::function<void(QDialog&)>& look = {}) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      ran = true;
      if (look) look(*dlg);
      if (auto* b = FindControlAs<QAbstractButton>(*dlg, button)) b->click();
      if (dlg->isVisible()) dlg->done(QDialog::Rejected);
    });
    editor.SetTool(CGraphEditor::kCreateObject, type);
    Click(40, 30);
    return ran;
  }
};

TEST_F(GraphEditorPlacement, CancelTakesTheNewObjectAwayAndOkKeepsItAtItsDefaultSize) {
  const std::vector<uint8_t> before = BlockBytes();
  for (int type : {DGrAnaBar::kTypeId, DGrClockAnalog::kTypeId}) {
    ASSERT_TRUE(PlaceAndEnd(type, 2)) << type;
    EXPECT_EQ(block->GetChildCount(), 0) << type;
    EXPECT_EQ(BlockBytes(), before) << type;
  }
  for (int type : {DGrAnaBar::kTypeId, DGrClockAnalog::kTypeId}) {
    ASSERT_TRUE(PlaceAndEnd(type, 1)) << type;
    auto* placed = dynamic_cast<DGrObject*>(block->FindChildByIndex(0));
    ASSERT_NE(placed, nullptr) << type;
    EXPECT_EQ(placed->GetTypeId(), type);
    // Far from the 1 x 1 a click makes: the dialog gave it its default size.
    EXPECT_GT(placed->GetHeight(), 30) << type;
    EXPECT_EQ(editor.GetFirstSelected(), placed);
    editor.ClearSelection();
    block->DeleteAt(block->FindPosition(placed));
  }
}

// The dialog of an object being placed knows the block it goes into: the
// jump shows that block as its current block.
TEST_F(GraphEditorPlacement, ANewObjectsDialogKnowsTheBlockItIsPlacedIn) {
  QString current;
  ASSERT_TRUE(PlaceAndEnd(DGrJump::kTypeId, 2, [&](QDialog& dlg) {
    if (auto* edit = FindControlAs<QLineEdit>(dlg, 223)) current = edit->text();
  }));
  EXPECT_EQ(current.toStdString(), std::to_string(block->GetNumber()));
  EXPECT_EQ(block->GetChildCount(), 0);
}

}  // namespace
}  // namespace editortest
