#include "ui/PrintSetupDialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/DialogRegistry.h"

namespace {

// The sizes offered while no printer tells its own.
constexpr QPageSize::PageSizeId kCommonSizes[] = {QPageSize::A4,     QPageSize::A3,    QPageSize::A5,
                                                  QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,
                                                  QPageSize::Executive, QPageSize::Tabloid};

}  // namespace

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
  printer.setPageSize(QPageSize(setup.pageSize));
  printer.setPageOrientation(setup.orientation);
}

CPrintSetupDialog::CPrintSetupDialog(PrinterSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
  setWindowTitle(QStringLiteral("Print Setup"));
  auto* layout = new QVBoxLayout(this);
  auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printerForm = new QFormLayout(printerBox);
  printer_ = new QComboBox(printerBox);
  printer_->setObjectName(QString::number(kPrinter));
  printerForm->addRow(QStringLiteral("&Name:"), printer_);
  layout->addWidget(printerBox);
  auto* paperBox = new QGroupBox(QStringLiteral("Paper"), this);
  auto* paperForm = new QFormLayout(paperBox);
  paper_ = new QComboBox(paperBox);
  paper_->setObjectName(QString::number(kPaperSize));
  paperForm->addRow(QStringLiteral("Si&ze:"), paper_);
  layout->addWidget(paperBox);
  auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientationLayout = new QVBoxLayout(orientationBox);
  portrait_ = new QRadioButton(QStringLiteral("P&ortrait"), orientationBox);
  portrait_->setObjectName(QString::number(kPortrait));
  landscape_ = new QRadioButton(QStringLiteral("L&andscape"), orientationBox);
  landscape_->setObjectName(QString::number(kLandscape));
  orientationLayout->addWidget(portrait_);
  orientationLayout->addWidget(landscape_);
  layout->addWidget(orientationBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Before the first choice the dialog shows what a print would use now:
  // the default printer and its default page.
  QPrinter current(QPrinter::HighResolution);
  ApplyPrinterSetup(current);
  const QString chosenName = setup_.chosen && !setup_.printerName.isEmpty()
                                 ? setup_.printerName
                                 : QPrinterInfo::defaultPrinterName();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printer_->addItem(name);
  printer_->setCurrentIndex(std::max(0, printer_->findText(chosenName)));
  printer_->setEnabled(printer_->count() > 0);
  const QPageSize::PageSizeId size = setup_.chosen ? setup_.pageSize : current.pageLayout().pageSize().id();
  FillPaperSizes(size);
  connect(printer_, &QComboBox::currentIndexChanged, this, [this] {
    FillPaperSizes(static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt()));
  });
  const bool landscape = (setup_.chosen ? setup_.orientation : current.pageLayout().orientation()) ==
                         QPageLayout::Landscape;
  landscape_->setChecked(landscape);
  portrait_->setChecked(!landscape);
}

void CPrintSetupDialog::FillPaperSizes(QPageSize::PageSizeId current) {
  QList<QPageSize> sizes;
  if (printer_->count() > 0) sizes = QPrinterInfo::printerInfo(printer_->currentText()).supportedPageSizes();
  if (sizes.isEmpty())
    for (QPageSize::PageSizeId id : kCommonSizes) sizes.append(QPageSize(id));
  paper_->clear();
  for (const QPageSize& size : sizes)
    if (size.id() != QPageSize::Custom) paper_->addItem(size.name(), static_cast<int>(size.id()));
  paper_->setCurrentIndex(std::max(0, paper_->findData(static_cast<int>(current))));
}

void CPrintSetupDialog::accept() {
  setup_.chosen = true;
  setup_.printerName = printer_->count() > 0 ? printer_->currentText() : QString();
  if (paper_->currentIndex() >= 0) setup_.pageSize = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
  setup_.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  QDialog::accept();
}

void RegisterPrintSetupDialog() {
  RegisterDialog(CPrintSetupDialog::kTemplateId, [](DialogRequest& r) {
    auto* setup = static_cast<PrinterSetup*>(r.object);
    CPrintSetupDialog dialog(setup ? *setup : ApplicationPrinterSetup(), r.parent);
    return dialog.exec();
  });
}
