#pragma once
// The fixture of the setup dialogs' tests: the shell's project fixture with
// every dialog of the library registered, a project on a chosen terminal,
// and helpers that drive a dialog's controls as a user does.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/setup/SetupDialogs.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/DialogDriving.h"
#include "support/QtTestApplication.h"
#include "support/ShellProjectFixture.h"
#include "ui/DialogTemplate.h"

namespace setupdialogtest {

// The terminals of the tests: the two network-services codec families and
// the project test terminal (no network at all).
constexpr int kR700V4 = 23;
constexpr int kR900V5 = 38;
constexpr int kTestTerminal = testsupport::ProjectTestTerminal::kType;

class SetupDialogTest : public testsupport::ShellProjectFixture, protected uitest::DialogDriving {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    RegisterSetupDialogs();
  }
  DProject* MakeProject(int terminalType) {
    if (!root->CreateProjectFor(terminalType, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) return nullptr;
    // The setup of a new document's project: reset for its terminal, which
    // gives it the terminal's network services.
    DProject* project = GetCurrentProject();
    if (DBase* setup = project->GetMember(DProject::kSetup)) setup->Reset();
    return project;
  }

  // Replaces an edit's text as typing it would (each key through the
  // edit's key filter).
  static void Type(const QWidget& dlg, int id, const QString& text) {
    QLineEdit* e = Edit(dlg, id);
    ASSERT_NE(e, nullptr) << id;
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
  }
  // A click on a row of a report list, as the user makes it.
  static void ClickRow(QTreeWidget& list, int row) {
    QTreeWidgetItem* item = list.topLevelItem(row);
    ASSERT_NE(item, nullptr) << row;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    QApplication::processEvents();
  }
  static int Accepted(QDialog& dlg) { return dlg.result(); }
  // The texts of the asked questions, in order.
  std::vector<std::string> Asked() const { return prompt.Texts(); }
};

}  // namespace setupdialogtest
