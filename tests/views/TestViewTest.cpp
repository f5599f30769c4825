// The project test's result list: lines tied to objects, kept alive only
// while their objects are.

#include "ListViewFixture.h"

#include <QClipboard>
#include <QMimeData>

#include "app/Launchers.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "views/CViewTest.h"

namespace {

using listviewtest::ListViewFixture;

class TestView : public ListViewFixture {
 protected:
  void SetUp() override {
    ListViewFixture::SetUp();
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    alarms = GetCurrentAlarmContainer();
    for (int i = 0; i < 3; ++i) alarms->AppendAlarm(DAlarm());
    view = std::make_unique<CViewTest>(*doc);
    view->show();
    view->OnInitialUpdate();
    // Three errors, as the project test reports them.
    SetErrorReporting(true);
    for (int i = 0; i < 3; ++i) {
      SetErrorText("Undefined signal");
      AddErrorLine("Alarm " + std::to_string(i + 1), alarms->FindChildByIndex(i));
    }
    SetErrorReporting(false);
    ShowErrorList();
  }
  void TearDown() override {
    view.reset();
    ListViewFixture::TearDown();
  }
  CJVWinDoc* doc = nullptr;
  DAlarmContainer* alarms = nullptr;
  std::unique_ptr<CViewTest> view;
};

TEST_F(TestView, ListsTheErrorsAndDropsTheLinesOfAGoneObject) {
  ASSERT_EQ(view->List().topLevelItemCount(), 3);
  EXPECT_EQ(view->List().topLevelItem(0)->text(0), "Alarm 1 - Undefined signal");
  EXPECT_EQ(view->GetPrintTitle(), "Test result");
  // The alarm goes as the alarm view deletes it: hint 18, then the delete.
  DBase* second = alarms->FindChildByIndex(1);
  view->OnUpdate(nullptr, 18, second);
  alarms->DeleteAt(alarms->FindPosition(second));
  ASSERT_EQ(view->List().topLevelItemCount(), 2);
  EXPECT_EQ(view->List().topLevelItem(1)->text(0), "Alarm 3 - Undefined signal");
  // Without the hint, the next refresh finds it gone.
  alarms->DeleteAt(alarms->FindPosition(alarms->FindChildByIndex(1)));
  view->OnUpdate(nullptr, 4, nullptr);
  EXPECT_EQ(view->List().topLevelItemCount(), 1);
}

TEST_F(TestView, CopyGivesCrLfLinesAndAZero) {
  view->List().SelectItem(-1, true);
  view->CopySelected();
  const QByteArray bytes = QApplication::clipboard()->mimeData()->data("text/plain");
  EXPECT_EQ(bytes.toStdString(), std::string("Alarm 1 - Undefined signal\r\nAlarm 2 - Undefined signal\r\n"
                                             "Alarm 3 - Undefined signal\r\n") + std::string(1, '\0'));
}

TEST_F(TestView, CopiedLinesKeepTheirLettersBeyondAscii) {
  // A block named in the terminal's code page: its letters reach another
  // program as the list shows them.
  view->List().SelectItem(-1, false);
  view->AddMessage(AnsiToTerminalOem("Block \xDC" "bersicht - Undefined signal"), alarms->FindChildByIndex(0));
  view->List().SelectItem(3, true);
  view->CopySelected();
  const QByteArray bytes = QApplication::clipboard()->mimeData()->data("text/plain");
  EXPECT_EQ(QString::fromUtf8(bytes), QString::fromUtf8("Block \xC3\x9C" "bersicht - Undefined signal\r\n") + QChar(0));
}

TEST_F(TestView, EditNeedsOneLineAndDropsALineWhoseObjectIsGone) {
  FullRowListCtrl& list = view->List();
  ClickRow(list, 0);
  EXPECT_TRUE(Enabled(*view, CViewTest::kEdit));
  const QRect second = list.visualItemRect(list.topLevelItem(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
  EXPECT_EQ(list.GetSelectedCount(), 2);
  EXPECT_FALSE(Enabled(*view, CViewTest::kEdit));
  // The first line's alarm is deleted unannounced: Edit drops its line.
  ClickRow(list, 0);
  alarms->DeleteAt(alarms->FindPosition(alarms->FindChildByIndex(0)));
  view->Edit();
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "Alarm 2 - Undefined signal");
}

TEST_F(TestView, TheProjectTestRefillsTheOpenView) {
  // The test project lacks block 0 and a connected controller port: the
  // test clears the former lines and lists these.
  alarms->DeleteAll();
  EXPECT_FALSE(RunProjectTest(*doc->GetProject(), true));
  ASSERT_EQ(view->List().topLevelItemCount(), 2);
  EXPECT_EQ(view->List().topLevelItem(0)->text(0), "Block list - Block 0 is missing");
}

}  // namespace
