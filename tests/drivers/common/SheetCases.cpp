/*
 * Runs a driver's settings sheet against one table row and compares the controls and the resulting
 * transaction string. The small helpers find a control by its object name, which is the dialog id
 * in decimal, and they work inside the callback that RunConfigure calls while the sheet is open.
 * The cancelled run comes first, so the OK run starts from the same settings on the same driver
 * object. EditAfterArrowKey takes the same path for one edit, with a driver of its own.
 */
#include "common/SheetCases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "common/DriverTestSupport.h"

namespace drvtest {
namespace {

// Looks for an edit, a radio, a check box and a label in that order, and the first match decides.
// A missing control gives a marker text with its id, so the comparison fails readably instead of
// using a null pointer.
std::string Shown(QWidget* sheet, int id) {
  const QString name = QString::number(id);
  if (auto* edit = sheet->findChild<QLineEdit*>(name)) return edit->text().toStdString();
  if (auto* radio = sheet->findChild<QRadioButton*>(name)) return radio->isChecked() ? "checked" : "unchecked";
  if (auto* box = sheet->findChild<QCheckBox*>(name)) return box->isChecked() ? "checked" : "unchecked";
  if (auto* label = sheet->findChild<QLabel*>(name)) return label->text().toStdString();
  return "<no control " + std::to_string(id) + ">";
}

void ExpectShown(QWidget* sheet, const std::vector<ControlText>& shown) {
  for (const auto& [id, text] : shown) EXPECT_EQ(Shown(sheet, id), text) << "control " << id;
}

void ExpectEnabled(QWidget* sheet, const std::vector<int>& ids, bool enabled) {
  for (int id : ids) {
    // An edit or a button: the version page's list may carry the same id.
    const QString name = QString::number(id);
    QWidget* control = sheet->findChild<QLineEdit*>(name);
    if (!control) control = sheet->findChild<QAbstractButton*>(name);
    // The assertion leaves only this helper, so the caller still goes on to the press that closes
    // the sheet.
    ASSERT_NE(control, nullptr) << "control " << id;
    EXPECT_EQ(control->isEnabled(), enabled) << "control " << id;
  }
}

void Type(QWidget* sheet, const std::vector<ControlText>& typed) {
  for (const auto& [id, text] : typed) {
    auto* edit = sheet->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << "edit " << id;
    // Replaces the whole text and bypasses an edit's validator, so a case can put "x" into a
    // number edit.
    edit->setText(QString::fromStdString(text));
  }
}

void Click(QWidget* sheet, const std::vector<int>& clicked) {
  for (int id : clicked) {
    // A radio or a check box.
    auto* button = sheet->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << "button " << id;
    // A click toggles a check box, so an id listed twice ends as it began.
    button->click();
  }
}

std::string Transaction(DPLCDriver& driver) {
  std::string text;
  driver.GetConfigurationTransactionString(text);
  return text;
}

}  // namespace

void RunSheetCase(const SheetCase& c) {
  SCOPED_TRACE(c.library);
  DPLCDriver driver(LibraryPath(c.library));
  ASSERT_TRUE(driver.IsValid());
  // An empty string is not passed on, because it is itself a setting: dh485_drv starts with nodes
  // 2 and 1 but takes 0 and 0 from "".
  if (!c.before.empty()) {
    ASSERT_EQ(driver.SetConfigurationTransactionString(c.before), 1);
  }
  const std::string before = Transaction(driver);

  // Cancel keeps everything.
  EXPECT_EQ(RunConfigure(driver, [&](QWidget* sheet) {
              Click(sheet, c.clicked);
              Type(sheet, c.typed);
              Type(sheet, c.fixed);
              Press(sheet, "2");
            }),
            1);
  EXPECT_EQ(Transaction(driver), before) << "after Cancel";

  // Stays empty when no refusal is expected, so one comparison after the run serves both kinds of
  // case.
  std::string message;
  EXPECT_EQ(RunConfigure(driver, [&](QWidget* sheet) {
              EXPECT_EQ(sheet->windowTitle().toStdString(), c.title);
              auto* tabs = sheet->findChild<QTabWidget*>();
              ASSERT_NE(tabs, nullptr);
              std::vector<std::string> captions;
              for (int i = 0; i < tabs->count(); ++i) captions.push_back(tabs->tabText(i).toStdString());
              EXPECT_EQ(captions, c.tabs);
              EXPECT_EQ(tabs->currentIndex(), 0);
              EXPECT_NE(sheet->findChild<QTreeWidget*>(QString::number(c.versionListId)), nullptr)
                  << "the version page's list";
              ExpectShown(sheet, c.shown);
              ExpectEnabled(sheet, c.disabledUntilClicks, false);
              Click(sheet, c.clicked);
              ExpectShown(sheet, c.shownAfterClicks);
              ExpectEnabled(sheet, c.disabledUntilClicks, true);
              Type(sheet, c.typed);
              if (!c.refusal.empty()) {
                // Set up before the press, since the box comes up while the click is being
                // handled.
                AnswerNextMessage(message);
                Press(sheet, "1");
                EXPECT_TRUE(sheet->isVisible()) << "a refused page keeps the sheet open";
                Type(sheet, c.fixed);
              }
              Press(sheet, "1");
            }),
            1);
  EXPECT_EQ(message, c.refusal);
  EXPECT_EQ(Transaction(driver), c.transaction) << "after OK";
}

std::string EditAfterArrowKey(const char* library, int editId, const std::string& text, bool up) {
  DPLCDriver driver(LibraryPath(library));
  std::string shown = "<not shown>";
  RunConfigure(driver, [&](QWidget* sheet) {
    auto* edit = sheet->findChild<QLineEdit*>(QString::number(editId));
    if (edit) {
      edit->setText(QString::fromStdString(text));
      QKeyEvent key(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
      // sendEvent returns after the edit has handled the key, so the text can be read at once.
      QApplication::sendEvent(edit, &key);
      shown = edit->text().toStdString();
    }
    // Outside the condition, so the sheet also closes when the edit was not found.
    Press(sheet, "2");
  });
  return shown;
}

}  // namespace drvtest
