/*
 * Keeps one set of printer choices for the whole program, lets the user edit it and puts it on
 * printers. The dialog fills its lists from the installed printers and writes back only in accept,
 * so Cancel leaves the settings as they were. ApplyPrinterSetup later copies them to a printer,
 * and does nothing until a choice was made.
 */
#include "ui/PrintSetupDialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace {

// The sizes offered while no printer tells its own.
constexpr QPageSize::PageSizeId kCommonSizes[] = {QPageSize::A4,     QPageSize::A3,    QPageSize::A5,
                                                  QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,
                                                  QPageSize::Executive, QPageSize::Tabloid};

const ControlSpec kControls[] = {
    {1072, ControlKind::GroupBox, "Printer", 7, 4, 218, 30},
    {-1, ControlKind::Static, "&Name:", 14, 17, 34, 8},
    {CPrintSetupDialog::kPrinter, ControlKind::ComboDropList, nullptr, 50, 15, 168, 80},
    {1073, ControlKind::GroupBox, "Paper", 7, 38, 146, 42},
    {-1, ControlKind::Static, "Si&ze:", 14, 54, 34, 8},
    {CPrintSetupDialog::kPaperSize, ControlKind::ComboDropList, nullptr, 50, 52, 96, 80},
    {1074, ControlKind::GroupBox, "Orientation", 159, 38, 66, 42},
    {CPrintSetupDialog::kPortrait, ControlKind::RadioButton, "P&ortrait", 165, 50, 56, 10, kStyleGroup},
    {CPrintSetupDialog::kLandscape, ControlKind::RadioButton, "L&andscape", 165, 64, 56, 10},
    {1, ControlKind::DefPushButton, "OK", 232, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 232, 24, 50, 14},
};
const DialogTemplate kTemplate{CPrintSetupDialog::kTemplateId, "Print Setup", 289, 86, kControls};

}  // namespace

// Built on the first call and handed out by reference, so a change made through the dialog is seen
// by the next ApplyPrinterSetup.
PrinterSetup& ApplicationPrinterSetup() {
  static PrinterSetup setup;
  return setup;
}

void ApplyPrinterSetup(QPrinter& printer) {
  const PrinterSetup& setup = ApplicationPrinterSetup();
  if (!setup.chosen) return;
  // A printer that went away since the choice leaves the system's default.
  if (!setup.printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(setup.printerName))
    printer.setPrinterName(setup.printerName);
  // Set after the printer's name, so that the page goes to the printer just picked.
  printer.setPageSize(QPageSize(setup.pageSize));
  printer.setPageOrientation(setup.orientation);
}

// Keeps a reference to the setup, which must outlive the dialog.
CPrintSetupDialog::CPrintSetupDialog(PrinterSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
  BuildDialogControls(*this, kTemplate);
  printer_ = FindControlAs<QComboBox>(*this, kPrinter);
  paper_ = FindControlAs<QComboBox>(*this, kPaperSize);
  portrait_ = FindControlAs<QRadioButton>(*this, kPortrait);
  landscape_ = FindControlAs<QRadioButton>(*this, kLandscape);
  connect(FindControlAs<QAbstractButton>(*this, 1), &QAbstractButton::clicked, this, &QDialog::accept);
  connect(FindControlAs<QAbstractButton>(*this, 2), &QAbstractButton::clicked, this, &QDialog::reject);

  // Before the first choice the dialog shows what a print would use now:
  // the default printer and its default page.
  QPrinter current(QPrinter::HighResolution);
  // The values of current are read below only while setup_ holds no choice.
  ApplyPrinterSetup(current);
  const QString chosenName = setup_.chosen && !setup_.printerName.isEmpty()
                                 ? setup_.printerName
                                 : QPrinterInfo::defaultPrinterName();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printer_->addItem(name);
  // findText gives -1 for a printer that is gone; the first entry is then selected.
  printer_->setCurrentIndex(std::max(0, printer_->findText(chosenName)));
  printer_->setEnabled(printer_->count() > 0);
  const QPageSize::PageSizeId size = setup_.chosen ? setup_.pageSize : current.pageLayout().pageSize().id();
  FillPaperSizes(size);
  // Connected only after the lists are filled, so that filling them doesn't trigger it. The
  // selected size is read before FillPaperSizes clears the list, and so carries over to the new
  // printer if that one has it.
  connect(printer_, &QComboBox::currentIndexChanged, this, [this] {
    FillPaperSizes(static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt()));
  });
  const bool landscape = (setup_.chosen ? setup_.orientation : current.pageLayout().orientation()) ==
                         QPageLayout::Landscape;
  landscape_->setChecked(landscape);
  portrait_->setChecked(!landscape);
}

// Rebuilds the list for the selected printer and selects current again. If A3 was selected and the
// new printer offers only A4 and Letter, findData gives -1 and the first entry is taken.
void CPrintSetupDialog::FillPaperSizes(QPageSize::PageSizeId current) {
  QList<QPageSize> sizes;
  if (printer_->count() > 0) sizes = QPrinterInfo::printerInfo(printer_->currentText()).supportedPageSizes();
  if (sizes.isEmpty())
    for (QPageSize::PageSizeId id : kCommonSizes) sizes.append(QPageSize(id));
  paper_->clear();
  // Custom sizes all share one id, so the id stored with an entry couldn't tell them apart; they
  // are left out.
  for (const QPageSize& size : sizes)
    if (size.id() != QPageSize::Custom) paper_->addItem(size.name(), static_cast<int>(size.id()));
  paper_->setCurrentIndex(std::max(0, paper_->findData(static_cast<int>(current))));
}

void CPrintSetupDialog::accept() {
  setup_.chosen = true;
  setup_.printerName = printer_->count() > 0 ? printer_->currentText() : QString();
  // With no entry selected, the earlier page size stays.
  if (paper_->currentIndex() >= 0) setup_.pageSize = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
  setup_.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  QDialog::accept();
}

// A request that brings its own PrinterSetup edits that one; otherwise the application's is
// edited.
void RegisterPrintSetupDialog() {
  RegisterDialog(CPrintSetupDialog::kTemplateId, [](DialogRequest& r) {
    auto* setup = static_cast<PrinterSetup*>(r.object);
    CPrintSetupDialog dialog(setup ? *setup : ApplicationPrinterSetup(), r.parent);
    return dialog.exec();
  });
}
