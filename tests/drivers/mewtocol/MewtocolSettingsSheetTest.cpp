// The settings sheet of mewtocol_drv, shown by ld_Configure and driven
// offscreen: the station page and the version page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "common/DriverTestSupport.h"

namespace {

using drvtest::ModalWidget;
using drvtest::Press;

// Loads the driver library anew for each test, shows its settings sheet and lets a callback act on
// the widgets while it is up. Configure passes that callback to drvtest::RunConfigure and hands
// back the driver's result, and each callback ends by pressing a button that closes the sheet: "1"
// stores the entries if they pass the check, "2" leaves without storing. Results are judged from
// texts copied out of the widgets and from the transaction string read after the sheet has gone.
// Widgets are looked up by object names that are numbers written as text.
class MewtocolSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    drvtest::EnsureApplication();
    driver = std::make_unique<DPLCDriver>(drvtest::LibraryPath("mewtocol_drv"));
    ASSERT_TRUE(driver->IsValid());
  }
  int16_t Configure(std::function<void(QWidget*)> act) { return drvtest::RunConfigure(*driver, act); }
  // The name 1004 is borne by this edit and by the protocol list of the version page, so the type
  // given to findChild tells them apart.
  static QLineEdit* StationEdit(QWidget* sheet) { return sheet->findChild<QLineEdit*>("1004"); }
  std::string Transaction() {
    std::string t;
    driver->GetConfigurationTransactionString(t);
    return t;
  }
  std::unique_ptr<DPLCDriver> driver;
};

TEST_F(MewtocolSheet, CaptionsAndPagesInOrder) {
  // An ASSERT inside the callback returns from the callback alone, so the press at its end is
  // skipped when one fails.
  EXPECT_EQ(Configure([](QWidget* sheet) {
              EXPECT_EQ(sheet->windowTitle(), "Driver Configuration");
              auto* tabs = sheet->findChild<QTabWidget*>();
              ASSERT_NE(tabs, nullptr);
              ASSERT_EQ(tabs->count(), 2);
              EXPECT_EQ(tabs->tabText(0), "Settings");
              EXPECT_EQ(tabs->tabText(1), "About");
              EXPECT_EQ(tabs->currentIndex(), 0);
              auto* label = sheet->findChild<QLabel*>("1006");
              ASSERT_NE(label, nullptr);
              EXPECT_EQ(label->text(), "&Default Station:");
              EXPECT_EQ(StationEdit(sheet)->text(), "1");
              Press(sheet, "2");
            }),
            1);
}

TEST_F(MewtocolSheet, CancelLeavesTheSettings) {
  // Cancelling also gives 1, so the result code does not tell a stored sheet from a dropped one;
  // the transaction string does.
  EXPECT_EQ(Configure([](QWidget* sheet) {
              StationEdit(sheet)->setText("33");
              Press(sheet, "2");
            }),
            1);
  EXPECT_EQ(Transaction(), "DefaultStation=1\n");
}

TEST_F(MewtocolSheet, OkRefusesStationsOutsideOneTo64) {
  std::string message;
  EXPECT_EQ(Configure([&](QWidget* sheet) {
              StationEdit(sheet)->setText("65");
              // The answer is arranged before the press, because the message comes up while the
              // press is still being handled.
              drvtest::AnswerNextMessage(message);
              Press(sheet, "1");
              EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
              StationEdit(sheet)->setText("12");
              Press(sheet, "1");
            }),
            1);
  EXPECT_EQ(message, "Please enter an integer between 1 and 64.");
  EXPECT_EQ(Transaction(), "DefaultStation=12\n");
}

TEST_F(MewtocolSheet, UpDownRunsFromOneTo90AndWraps) {
  std::vector<std::string> seen;
  Configure([&](QWidget* sheet) {
    QLineEdit* edit = StationEdit(sheet);
    auto key = [&](int k) {
      // sendEvent delivers the key synchronously, so the text read two lines on already holds the
      // step.
      QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
      QApplication::sendEvent(edit, &press);
      seen.push_back(edit->text().toStdString());
    };
    edit->setText("89");
    // From 89 the keys give 90, then 1 by wrapping at the top, then 90 by wrapping back at the
    // bottom.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    edit->setText("1");
    key(Qt::Key_Down);
    Press(sheet, "2");
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"90", "1", "90", "90"}));
}

TEST_F(MewtocolSheet, PageShowsAStoredStationBeyondItsRange) {
  // The transaction string does not go through the page's check of 1 to 64, so 99 is stored and
  // must then be shown unclamped.
  ASSERT_EQ(driver->SetConfigurationTransactionString("DefaultStation=99\n"), 1);
  std::string shown;
  Configure([&](QWidget* sheet) {
    shown = StationEdit(sheet)->text().toStdString();
    Press(sheet, "2");
  });
  EXPECT_EQ(shown, "99");
}

TEST_F(MewtocolSheet, VersionPageShowsTheFileAndEveryProtocol) {
  // The texts are copied into plain strings because they are compared after the sheet has closed,
  // when its widgets should no longer be touched.
  std::string description, version;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> headers;
  Configure([&](QWidget* sheet) {
    auto* tabs = sheet->findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);
    description = sheet->findChild<QLabel*>("749")->text().toStdString();
    version = sheet->findChild<QLabel*>("750")->text().toStdString();
    auto* list = sheet->findChild<QTreeWidget*>("1004");
    ASSERT_NE(list, nullptr);
    for (int c = 0; c < list->columnCount(); ++c) headers.push_back(list->headerItem()->text(c).toStdString());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      std::vector<std::string> row;
      for (int c = 0; c < 3; ++c) row.push_back(list->topLevelItem(i)->text(c).toStdString());
      rows.push_back(row);
    }
    Press(sheet, "2");
  });
  EXPECT_EQ(description, "Mewtocol edit component for loadable drivers");
  EXPECT_EQ(version, "Version 2.01.0");
  EXPECT_EQ(headers, (std::vector<std::string>{"Protocol", "Driver", "Version"}));
  // The size is asserted first, since rows[0] would be out of bounds if the callback had returned
  // early.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"MEWTOCOL-COM", "MEWTOCOL-COM", "2.01"}));
}

}  // namespace
