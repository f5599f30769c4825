#pragma once
// The fixture of the list view tests: the setup dialogs' fixture (its
// helpers drive controls as a user does) with a new document on a chosen
// terminal model and a frame whose view records the hints the document's
// views get.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "support/QtTestApplication.h"
#include "dialogs/setup/SetupDialogFixture.h"
#include "support/ShellProjectFixture.h"
#include "ui/CommandTarget.h"
#include "ui/DialogTemplate.h"

namespace listviewtest {

using setupdialogtest::kR700V4;
constexpr int kQOV90 = 7;

class HintRecorder : public QWidget, public ProjectView {
 public:
  void OnUpdate(QWidget* sender, int hint, const void* object) override { hints.push_back({hint, object, sender}); }
  std::string GetPrintTitle() const override { return "recorder"; }
  struct Hint {
    int hint;
    const void* object;
    QWidget* sender;
  };
  std::vector<Hint> hints;
};

class ListViewTest : public setupdialogtest::SetupDialogTest {
 protected:
  void OpenDocument(int terminalType) {
    TerminalListEntry terminal;
    ASSERT_TRUE(FindTerminalListEntryByType(terminalType, terminal));
    Profile::App().WriteProfileString("General", "Terminal", terminal.name);
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    ASSERT_EQ(project->GetTerminal()->GetTypeNumber(), terminalType);
    recorder = new HintRecorder;
    SetPendingViewKind(0);
    frame = new CJVMdiChildWnd(*doc, recorder);
  }
  void TearDown() override {
    delete frame;
    frame = nullptr;
    SetupDialogTest::TearDown();
  }
  std::vector<int> Hints() const {
    std::vector<int> out;
    for (auto& h : recorder->hints) out.push_back(h.hint);
    return out;
  }
  // The project member's bytes as the project file keeps them.
  std::vector<uint8_t> Bytes(DProject::Member member) {
    Archive ar;
    project->GetMember(member)->Serialize(ar);
    return ar.GetData();
  }

  // A click on a row, scrolled into view first.
  static void ClickListRow(QTreeWidget& list, int row) {
    if (QTreeWidgetItem* item = list.topLevelItem(row)) list.scrollToItem(item);
    ClickRow(list, row);
  }
  static std::vector<std::string> Column(QTreeWidget& list, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) out.push_back(list.topLevelItem(i)->text(column).toStdString());
    return out;
  }

  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  HintRecorder* recorder = nullptr;
  CJVMdiChildWnd* frame = nullptr;
};

}  // namespace listviewtest
