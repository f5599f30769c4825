// Edits that cut their input at a text limit say so: a key typed past the
// limit and a paste that the limit cuts beep, as a refused key does; what
// fits is taken without a sound. Driven through the real dialogs' edits.

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <memory>

#include "dialogs/setup/CreateBlockDialog.h"
#include "dialogs/setup/PasswordDialog.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"
#include "ui/KeyFilters.h"

namespace {

using namespace setupdialogtest;

int g_beeps = 0;
void CountBeep() { ++g_beeps; }

class TextLimitBeep : public BlockDialogTest {
 protected:
  void SetUp() override {
    BlockDialogTest::SetUp();
    SetKeyFilterBeep(&CountBeep);
  }
  void TearDown() override {
    SetKeyFilterBeep(nullptr);
    BlockDialogTest::TearDown();
  }
  // Types into the edit from empty; answers the beeps it took.
  static int TypeCounting(QLineEdit& edit, const QString& text) {
    edit.clear();
    g_beeps = 0;
    QTest::keyClicks(&edit, text);
    return g_beeps;
  }
  static int PasteCounting(QLineEdit& edit, const QString& clipboard) {
    QGuiApplication::clipboard()->setText(clipboard);
    g_beeps = 0;
    QTest::keySequence(&edit, QKeySequence::Paste);
    return g_beeps;
  }
};

TEST_F(TextLimitBeep, AKeyPastTheLimitAndACutPasteBeep) {
  struct Row {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> make;
    int edit;
    int limit;
  };
  const Row rows[] = {
      {"block name", [] { return std::make_unique<CDiaCreateNewBlock>(); }, CDiaCreateNewBlock::kName, 6},
      {"password", [] { return std::make_unique<CDiaPassword>(*GetCurrentPassword()); }, CDiaPassword::kPasswords[0],
       8},
  };
  ASSERT_NE(MakeProject(kR700), nullptr);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::unique_ptr<QDialog> dlg = r.make();
    auto* general = dynamic_cast<CDiaGeneral*>(dlg.get());
    ASSERT_NE(general, nullptr);
    uitest::ShowActive(*dlg);
    ASSERT_TRUE(general->InitDialog());
    QLineEdit* edit = Edit(*dlg, r.edit);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    ASSERT_EQ(edit->maxLength(), r.limit);
    // Up to the limit nothing sounds; each key past it beeps.
    EXPECT_EQ(TypeCounting(*edit, QString(r.limit, QLatin1Char('7'))), 0);
    EXPECT_EQ(TypeCounting(*edit, QString(r.limit + 2, QLatin1Char('7'))), 2);
    EXPECT_EQ(edit->text().size(), r.limit);
    // A key that replaces a selection fits.
    edit->selectAll();
    g_beeps = 0;
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(g_beeps, 0);
    EXPECT_EQ(edit->text(), "5");
    // A paste that fits is quiet, one the limit cuts beeps once.
    EXPECT_EQ(PasteCounting(*edit, QStringLiteral("12")), 0);
    EXPECT_EQ(PasteCounting(*edit, QString(r.limit, QLatin1Char('9'))), 1);
    EXPECT_EQ(edit->text().size(), r.limit);
    dlg->reject();
  }
}

}  // namespace
