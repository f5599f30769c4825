// Printer Settings (113) on its copy: the printer-type rule at once, the
// newline radios, Cancel leaving the live printer setup.

#include "dialogs/setup/PrinterSettingsDialog.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "support/ProjectTestHardware.h"

namespace {

using namespace setupdialogtest;
using D = CDiaPrinterSettings;

// Drives CDiaPrinterSettings through its controls on the printer setup of a freshly made project
// and checks what reaches that live object. A test fetches the setup, opens the dialog with
// InitDialog, then clicks 1 to accept or 2 to cancel. Copies taken before the dialog opens are
// compared with the live setup after Cancel, so a dialog that writes through early shows up as a
// difference.
class PrinterSettings : public SetupDialogTest {
 protected:
  DSetupPrinter* Printer() {
    if (!MakeProject(kR700V4)) return nullptr;
    return GetCurrentSetupPrinter();
  }
};

TEST_F(PrinterSettings, LeavingStandardTextSwapsGraphicSizeForTextOrientationAtOnce) {
  DSetupPrinter* printer = Printer();
  ASSERT_NE(printer, nullptr);
  // The enable states below follow the type rule only where all three properties are active, so
  // other models skip the test instead of failing it.
  if (!printer->PrinterType().IsActive() || !printer->GrSize().IsActive() || !printer->TextOrientation().IsActive())
    GTEST_SKIP() << "the model has no printer type choice";
  D dlg(*printer);
  ASSERT_TRUE(dlg.InitDialog());
  QComboBox* type = Combo(dlg, D::kType);
  ASSERT_GE(type->findText("Standard text"), 0);
  ASSERT_GT(type->count(), 1);
  type->setCurrentIndex(type->findText("Standard text"));
  EXPECT_TRUE(Enabled(dlg, D::kGrSize));
  EXPECT_FALSE(Enabled(dlg, D::kTextOrientation));
  // Takes a type other than "Standard text": row 1 if that text is row 0, otherwise row 0. OK is
  // not clicked, so the change alone must switch the fields.
  type->setCurrentIndex(type->findText("Standard text") == 0 ? 1 : 0);
  EXPECT_FALSE(Enabled(dlg, D::kGrSize));
  EXPECT_FALSE(Enabled(dlg, D::kGrSizeLabel));
  EXPECT_TRUE(Enabled(dlg, D::kTextOrientation));
  EXPECT_TRUE(Enabled(dlg, D::kTextOrientationLabel));
}

TEST_F(PrinterSettings, NewlineRadiosMapAndOnlyOkReachesTheLiveSetup) {
  DSetupPrinter* printer = Printer();
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(printer->NewLine().IsActive());
  struct Case {
    int stored;
    int shown;
    int click;
    int expected;
  };
  for (const Case& c : {Case{3, D::kNewLineNone, D::kCrLf, 0}, Case{0, D::kCrLf, D::kLf, 2},
                        Case{2, D::kLf, D::kCr, 1}}) {
    if (!printer->NewLine().IsValidValue(c.expected)) continue;
    printer->NewLine().SetValue(c.stored);
    // Copied after the stored value is set, so the comparison covers the state the dialog opened
    // on.
    DSetupPrinter before;
    before.CopyFrom(*printer);
    {
      // The inner scope ends the cancelled dialog before a second one opens on the same setup.
      D dlg(*printer);
      ASSERT_TRUE(dlg.InitDialog());
      EXPECT_TRUE(Button(dlg, c.shown)->isChecked()) << c.stored;
      Click(dlg, c.click);
      dlg.Tracker().SetModifiedBit(false);
      Click(dlg, 2);
      EXPECT_TRUE(before.Compare(*printer)) << "Cancel " << c.stored;
    }
    D dlg(*printer);
    ASSERT_TRUE(dlg.InitDialog());
    Click(dlg, c.click);
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.stored;
    EXPECT_EQ(printer->NewLine().GetValue(), c.expected);
  }
}

TEST_F(PrinterSettings, AWholeObjectRuleThatFailsFocusesItsFieldOrLeavesTheFocus) {
  // A rule of the printer setup across its fields, run once every field
  // has passed: the page length refused, or the printer port, which the
  // dialog does not show.
  struct Case {
    const char* failingKey;
    int focused;  // 0: where it was
  };
  for (const Case& c : {Case{"PageLength", D::kLength}, Case{"PrinterPort", 0}}) {
    ASSERT_NE(MakeProject(kTestTerminal), nullptr);
    auto* terminal = dynamic_cast<testsupport::ProjectTestTerminal*>(GetCurrentProject()->GetTerminal());
    ASSERT_NE(terminal, nullptr);
    DSetupPrinter* printer = GetCurrentSetupPrinter();
    ASSERT_NE(printer, nullptr);
    int checks = 0;
    terminal->codec.objectCheck = [&](DBase& object, Property** failing) {
      // Passes the live setup and objects without a page length; what remains is another printer
      // setup, such as the dialog's working copy.
      if (&object == printer || !FindObjectProperty(object, "PageLength")) return 0;
      ++checks;
      *failing = FindObjectProperty(object, c.failingKey);
      return 1004;
    };
    DSetupPrinter before;
    before.CopyFrom(*printer);
    D dlg(*printer);
    ASSERT_TRUE(dlg.InitDialog());
    // Every field passes: the test terminal's fresh type and paper match
    // no choice.
    for (int id : {D::kType, D::kPaper})
      if (Combo(dlg, id)->currentIndex() < 0) Combo(dlg, id)->setCurrentIndex(0);
    Type(dlg, D::kLength, "66");
    // Focus starts on a third control, so a move to the length field and a focus left alone can be
    // told apart.
    QWidget* was = Button(dlg, D::kXonXoff);
    was->setFocus();
    Click(dlg, 1);
    EXPECT_NE(dlg.result(), QDialog::Accepted) << c.failingKey;
    EXPECT_GT(checks, 0) << c.failingKey;
    if (c.focused) {
      EXPECT_EQ(dlg.focusWidget(), Edit(dlg, c.focused)) << c.failingKey;
      EXPECT_EQ(Edit(dlg, c.focused)->selectedText(), "66");
    } else {
      EXPECT_EQ(dlg.focusWidget(), was) << c.failingKey;
    }
    // The hook captures locals of this pass by reference, so it must be gone before they are.
    terminal->codec.objectCheck = nullptr;
    dlg.Tracker().SetModifiedBit(false);
    Click(dlg, 2);
    EXPECT_TRUE(before.Compare(*printer)) << c.failingKey;
  }
}

}  // namespace
