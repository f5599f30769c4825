// File > Print Setup: the paper and orientation chosen reach the printer of
// the next print; Cancel leaves the application's settings as they were.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include "support/QtTestApplication.h"
#include "ui/DialogRegistry.h"
#include "ui/PrintSetupDialog.h"
#include "ui/ProjectPrintDialog.h"

namespace {

using D = CPrintSetupDialog;

class PrintSetup : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    RegisterPrintSetupDialog();
    ApplicationPrinterSetup() = PrinterSetup{};
  }
  void TearDown() override {
    ApplicationPrinterSetup() = PrinterSetup{};
    RegisterDialog(D::kTemplateId, {});
  }

  // Runs File > Print Setup, lets `fill` work its controls and presses the
  // button; answers the dialog's result.
  static int RunSetup(const std::function<void(QDialog&)>& fill, const char* button) {
    QTimer::singleShot(0, [fill, button] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      fill(*dialog);
      dialog->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    });
    DialogRequest request;
    return RunDialog(D::kTemplateId, request);
  }
  static void ChoosePaper(QDialog& dialog, QPageSize::PageSizeId id) {
    auto* paper = dialog.findChild<QComboBox*>(QString::number(D::kPaperSize));
    ASSERT_NE(paper, nullptr);
    const int index = paper->findData(static_cast<int>(id));
    ASSERT_GE(index, 0) << QPageSize(id).name().toStdString();
    paper->setCurrentIndex(index);
  }
  static void Click(QDialog& dialog, int id) {
    auto* button = dialog.findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr);
    button->click();
  }
  // The page of the printer the next print preview draws on.
  static QPageLayout NextPreviewPage() {
    QPageLayout layout;
    QTimer::singleShot(0, [&layout] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(preview, nullptr);
      layout = preview->printer()->pageLayout();
      preview->reject();
    });
    RunProjectPreview(nullptr, "Project1");
    return layout;
  }
};

TEST_F(PrintSetup, TheChoiceReachesTheNextPrintAndCancelChangesNothing) {
  const QPageLayout before = NextPreviewPage();
  // Cancel: nothing chosen, the next print is as before.
  EXPECT_EQ(RunSetup(
                [](QDialog& d) {
                  ChoosePaper(d, QPageSize::A5);
                  Click(d, D::kLandscape);
                },
                "2"),
            QDialog::Rejected);
  EXPECT_FALSE(ApplicationPrinterSetup().chosen);
  QPageLayout next = NextPreviewPage();
  EXPECT_EQ(next.pageSize().id(), before.pageSize().id());
  EXPECT_EQ(next.orientation(), before.orientation());
  // OK: the paper and the orientation are the next print's.
  EXPECT_EQ(RunSetup(
                [](QDialog& d) {
                  ChoosePaper(d, QPageSize::A5);
                  Click(d, D::kLandscape);
                },
                "1"),
            QDialog::Accepted);
  next = NextPreviewPage();
  EXPECT_EQ(next.pageSize().id(), QPageSize::A5);
  EXPECT_EQ(next.orientation(), QPageLayout::Landscape);
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterSetup(printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
  // The dialog opens on the choice; back to portrait on Letter.
  EXPECT_EQ(RunSetup(
                [](QDialog& d) {
                  EXPECT_TRUE(d.findChild<QRadioButton*>(QString::number(D::kLandscape))->isChecked());
                  auto* paper = d.findChild<QComboBox*>(QString::number(D::kPaperSize));
                  EXPECT_EQ(paper->currentData().toInt(), static_cast<int>(QPageSize::A5));
                  ChoosePaper(d, QPageSize::Letter);
                  Click(d, D::kPortrait);
                },
                "1"),
            QDialog::Accepted);
  next = NextPreviewPage();
  EXPECT_EQ(next.pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(next.orientation(), QPageLayout::Portrait);
}

}  // namespace
