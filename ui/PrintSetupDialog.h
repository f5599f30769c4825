#pragma once
// File > Print Setup: the printer, paper size and orientation that the
// program's next prints and previews start from. The choice lives for the
// program's run, as the application's own printer settings.

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QComboBox;
class QPrinter;
class QRadioButton;

struct PrinterSetup {
  bool chosen = false;        // nothing is applied until the user chose
  QString printerName;        // empty: the system's default printer
  QPageSize::PageSizeId pageSize = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The application's printer settings.
PrinterSetup& ApplicationPrinterSetup();
// Gives a printer of a new print job the application's settings.
void ApplyPrinterSetup(QPrinter& printer);

class CPrintSetupDialog : public QDialog {
 public:
  // The framework's print setup template and its controls.
  static constexpr int kTemplateId = 1538;
  static constexpr int kPrinter = 1139;
  static constexpr int kPaperSize = 1137;
  static constexpr int kPortrait = 1056;
  static constexpr int kLandscape = 1057;

  explicit CPrintSetupDialog(PrinterSetup& setup, QWidget* parent = nullptr);
  void accept() override;

 private:
  void FillPaperSizes(QPageSize::PageSizeId current);

  PrinterSetup& setup_;
  QComboBox* printer_;
  QComboBox* paper_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
};

// Registers the dialog; File > Print Setup runs it on the application's
// settings.
void RegisterPrintSetupDialog();
