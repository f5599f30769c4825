// A window system without a window manager hands the keyboard to no one
// when a modal dialog closes: every dialog the program runs itself gives it
// back to the window that had it, or the user's next keys would be lost.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>

#include "app/Document.h"
#include "app/TcpIpTransferDialog.h"
#include "app/TransferDialog.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "support/ShellProjectFixture.h"
#include "ui/ErrorListDialog.h"
#include "ui/FileDialogs.h"

namespace {

// R700 V4: a terminal with TCP/IP connections.
constexpr int kNetworkTerminal = 23;

class ModalDialogKeyboard : public testsupport::ShellProjectFixture {
 protected:
  // Runs a dialog over an active window and cancels it, the keyboard going
  // meanwhile with a passing window, to no one; answers whether the window
  // has the keyboard again.
  bool CancelGivesTheKeyboardBack(const std::function<void(QWidget&)>& run) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      shown = true;
      dialog->reject();
      uitest::DropKeyboard();
    });
    run(main);
    QApplication::processEvents();
    EXPECT_TRUE(shown) << "no modal dialog came up";
    return QApplication::activeWindow() == &main;
  }
};

TEST_F(ModalDialogKeyboard, CancelGivesTheKeyboardBackToTheWindowThatHadIt) {
  struct Row {
    const char* dialog;
    std::function<void(DMain&, CJVDocTemplate&, QWidget&)> run;
  };
  const Row rows[] = {
      {"transfer",
       [](DMain& root, CJVDocTemplate& documents, QWidget& main) {
         CJVWinDoc* doc = documents.OpenDocumentFile(nullptr, true);
         ASSERT_NE(doc, nullptr);
         TransferDialog dlg(root, doc, &main);
         dlg.DoModal();
       }},
      {"TCP/IP transfer login",
       [](DMain& root, CJVDocTemplate&, QWidget& main) {
         ASSERT_TRUE(root.CreateProjectFor(kNetworkTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
         std::string password;
         CDiaTCPIPTransfer dlg(GetCurrentProject(), "TCP/IP Transfer", password, false, &main);
         dlg.DoModal();
       }},
      {"verify errors",
       [](DMain&, CJVDocTemplate&, QWidget&) {
         ErrorListDialog::InstallAsVerifyLogViewer();
         StartVerifyLog();
         AddVerifyDifference(nullptr, "Block 1", nullptr);
         ShowVerifyLog(true);
         ClearVerifyLog();
         VerifyLogViewer::Install(nullptr);
       }},
      {"file",
       [](DMain&, CJVDocTemplate&, QWidget& main) {
         CJVFileDialog dlg(true, &main);
         dlg.exec();
       }},
  };
  for (const Row& row : rows)
    EXPECT_TRUE(CancelGivesTheKeyboardBack([&](QWidget& main) { row.run(*root, *tmpl, main); })) << row.dialog;
}

}  // namespace
