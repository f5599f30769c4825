/*
 * Runs the project's printing from the choice of contents to the finished job or preview. The
 * dialog loads a PrintOptions record into its controls, keeps them consistent in UpdateControls
 * and writes them back through StoreSelection, while Store also passes printer, copies and pages
 * on. RunProjectPrint then prints under a status window, whose Cancel sets a flag that
 * PrintAbortProc reports to the printing loop. RunProjectPreview draws the same project into a
 * preview dialog instead. The abort and quit flags are shared by the file's functions and reset
 * whenever a status window is built.
 */
#include "ui/ProjectPrintDialog.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

#include "drivers/host/DPLCDriver.h"
#include "model/blocks/DBlock.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/Progress.h"
#include "model/print/ProjectPrint.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/CommandTarget.h"
#include "ui/DialogRegistry.h"
#include "ui/PrintSetupDialog.h"
#include "ui/ToolWindows.h"

namespace {

using D = CProjectPrintDialog;

// UpdateControls walks this table too, so a control added here is enabled and locked with the
// others unless it is excepted there.
constexpr ControlSpec kControls[] = {
    {-1, ControlKind::Static, "&Printer:", 7, 9, 40, 8},
    {D::kPrinter, ControlKind::ComboDropList, nullptr, 50, 7, 170, 100},
    {D::kPrinterSetup, ControlKind::PushButton, "&Setup...", 226, 6, 60, 14},
    {-1, ControlKind::Static, "PDF file:", 7, 26, 40, 8},
    {D::kFile, ControlKind::Edit, "", 50, 24, 170, 12},
    {-1, ControlKind::Static, "Copies:", 7, 43, 40, 8},
    {D::kCopies, ControlKind::Edit, "1", 50, 41, 24, 12, kStyleDigits, 3},
    {-1, ControlKind::Static, "Pa&ges:", 90, 43, 30, 8},
    {D::kPageFrom, ControlKind::Edit, "", 122, 41, 30, 12, kStyleDigits, 5},
    {-1, ControlKind::Static, "-", 156, 43, 6, 8},
    {D::kPageTo, ControlKind::Edit, "", 164, 41, 30, 12, kStyleDigits, 5},
    {1032, ControlKind::GroupBox, "Include", 7, 60, 279, 196},
    {D::kBlocks, ControlKind::CheckBox, "&Blocks", 14, 72, 50, 10},
    {D::kAll, ControlKind::RadioButton, "&All", 70, 72, 30, 10, kStyleGroup},
    {D::kInterval, ControlKind::RadioButton, "&Interval:", 104, 72, 44, 10},
    {1033, ControlKind::Static, "F&rom:", 150, 73, 20, 8},
    {D::kFrom, ControlKind::Edit, "", 172, 71, 24, 12, kStyleDigits, 4},
    {1034, ControlKind::Static, "&To:", 200, 73, 14, 8},
    {D::kTo, ControlKind::Edit, "", 216, 71, 24, 12, kStyleDigits, 4},
    {D::kBlockList, ControlKind::CheckBox, "Bl&ock list", 14, 88, 80, 10},
    {D::kAlarms, ControlKind::CheckBox, "A&larms", 14, 100, 80, 10},
    {D::kTimeChannels, ControlKind::CheckBox, "Ti&me Channels", 14, 112, 80, 10},
    {D::kFunctionKeys, ControlKind::CheckBox, "&Function keys", 14, 124, 80, 10},
    {D::kLeds, ControlKind::CheckBox, "L&ED's", 14, 136, 80, 10},
    {D::kSetup, ControlKind::CheckBox, "Setu&p", 14, 148, 80, 10},
    {D::kSymbols, ControlKind::CheckBox, "S&ymbols", 14, 160, 80, 10},
    {D::kTextLibrary, ControlKind::CheckBox, "&Message library", 14, 172, 80, 10},
    {D::kPasswords, ControlKind::CheckBox, "&Passwords", 14, 184, 80, 10},
    {D::kTextStrips, ControlKind::CheckBox, "&Text strips", 14, 196, 80, 10},
    {D::kFillTextstrip, ControlKind::CheckBox, "&Fill textstrip page", 24, 208, 80, 10},
    {D::kBlockManager, ControlKind::CheckBox, "&Block Manager", 110, 88, 80, 10},
    {D::kBDiaAsView, ControlKind::CheckBox, "Print view contents", 196, 88, 86, 10},
    {D::kFit, ControlKind::RadioButton, "Fit to page", 120, 100, 60, 10, kStyleGroup},
    {D::kScaleRadio, ControlKind::RadioButton, "Scale:", 120, 113, 34, 10},
    {D::kScale, ControlKind::ComboDropDown, nullptr, 156, 111, 50, 80},
    {D::kXRef, ControlKind::CheckBox, "I/O Cross &reference", 110, 130, 84, 10},
    {D::kXRefAsView, ControlKind::CheckBox, "Print view contents", 196, 130, 86, 10},
    {D::kIONameList, ControlKind::CheckBox, "I/O name list", 110, 142, 84, 10},
    {D::kCoverPage, ControlKind::CheckBox, "C&over page", 110, 160, 80, 10},
    {D::kContents, ControlKind::CheckBox, "&Contents", 110, 172, 80, 10},
    {D::kTestResult, ControlKind::CheckBox, "Test res&ult", 110, 184, 80, 10},
    {D::kCompact, ControlKind::CheckBox, "C&ompact", 110, 196, 80, 10},
    {D::kMarkAll, ControlKind::PushButton, "Mark &all", 110, 232, 50, 14},
    {D::kMarkNone, ControlKind::PushButton, "Mark &none", 166, 232, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 7, 262, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 63, 262, 50, 14},
    {D::kPreview, ControlKind::PushButton, "Previe&w", 119, 262, 50, 14},
    {D::kSaveSettings, ControlKind::PushButton, "Sa&ve Settings", 175, 262, 56, 14},
    {D::kHelp, ControlKind::PushButton, "&Help", 237, 262, 49, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "Print project", 293, 283, kControls};

// The include options: control, record member, the object type whose codec
// the terminal must have (0: always offered).
struct Option {
  int id;
  int32_t PrintOptions::*member;
  // Positive values are codec types; the negative constants below pick a rule of their own in
  // IsOffered.
  int codecType;
};
constexpr int kBlockRules = -1;
constexpr int kSetupMember = -2;
constexpr int kStripsMember = -3;
// Load, UpdateControls, StoreSelection and IsOffered all work from these rows, so one row is
// enough to load, offer and store a further option. The Blocks box is not here because it shares
// printAll with the All and Interval buttons.
constexpr Option kOptions[] = {
    {D::kBlockList, &PrintOptions::printBlockList, kBlockRules},
    {D::kAlarms, &PrintOptions::printAlarms, 6},
    {D::kTimeChannels, &PrintOptions::printTimeChannels, 13},
    {D::kFunctionKeys, &PrintOptions::printFunctionKeys, 8},
    {D::kLeds, &PrintOptions::printLeds, 9},
    {D::kSetup, &PrintOptions::printSetup, kSetupMember},
    {D::kSymbols, &PrintOptions::printSymbol, 12},
    {D::kTextLibrary, &PrintOptions::printTextLibrary, 99},
    {D::kPasswords, &PrintOptions::printPasswords, 10},
    {D::kTextStrips, &PrintOptions::printTextStrips, kStripsMember},
    {D::kFillTextstrip, &PrintOptions::fillTextstripPage, 0},
    {D::kBlockManager, &PrintOptions::printBlockDiagram, 0},
    {D::kBDiaAsView, &PrintOptions::printBDiaAsView, 0},
    {D::kXRef, &PrintOptions::printXRef, 0},
    {D::kXRefAsView, &PrintOptions::printXRefAsView, 0},
    {D::kIONameList, &PrintOptions::printIONameList, 0},
    {D::kCoverPage, &PrintOptions::printFlyLeaf, 0},
    {D::kContents, &PrintOptions::printContents, 0},
    {D::kTestResult, &PrintOptions::printTestList, 0},
    {D::kCompact, &PrintOptions::printCompact, 0},
};
// What Mark all and Mark none set.
constexpr int kMarked[] = {D::kIONameList, D::kBlockList,   D::kXRef,      D::kTextStrips, D::kBlockManager,
                           D::kTextLibrary, D::kSetup,      D::kSymbols,   D::kLeds,       D::kFunctionKeys,
                           D::kTimeChannels, D::kAlarms,    D::kCoverPage, D::kContents,   D::kPasswords,
                           D::kTestResult,  D::kBlocks};
constexpr const char* kScales[] = {"25 %", "50 %", "75 %", "100 %", "150 %", "200 %", "300 %"};
// Init and Store recognise the PDF choice by comparing the entry's text with this one.
constexpr const char* kPdfEntry = "PDF file";

// Set by Cancel in the status window or by SetPrintAborted, and polled by PrintAbortProc.
bool g_aborted = false;
bool g_ending = false;
// Counts the previews now running, so that nested ones don't clear each other's mark.
int g_previews = 0;

// Sees the application's quit pass by while a job pumps the messages: the
// job then stops, as a cancelled one does, so that the program can end.
class QuitWatch : public QObject {
 public:
  using QObject::QObject;
  // Returns false so that the quit event still reaches its receiver; it is only noted here.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Quit) g_ending = true;
    return false;
  }
};

// False without a project or a driver.
bool NamingOn(DProject* project) {
  DPLCDriver* driver = project ? project->GetDriver() : nullptr;
  return driver && driver->ION_IsIONamingEnabled() != 0;
}

}  // namespace

CProjectPrintDialog::CProjectPrintDialog(PrintOptions& options, DProject* project, QPrinter* printer, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), options_(options), project_(project), printer_(printer) {
  for (int id : {kBlocks, kAll, kInterval, kBlockManager, kFit, kScaleRadio, kXRef, kTextStrips})
    if (auto* b = FindControlAs<QAbstractButton>(*this, id)) connect(b, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
  // textEdited comes only from the user's typing, not from setText, so Load can fill the field
  // without switching to the interval. To follows From: typing 12 gives the interval 12 to 12, and
  // To can then be raised.
  if (auto* from = FindControlAs<QLineEdit>(*this, kFrom))
    connect(from, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (auto* to = FindControlAs<QLineEdit>(*this, kTo)) to->setText(text);
      SetChecked(kInterval, true);
      SetChecked(kAll, false);
      UpdateControls();
    });
  // Focus on From or To chooses the interval.
  for (int id : {kFrom, kTo})
    if (QWidget* e = Control(id)) e->installEventFilter(this);
  auto button = [this](int id, auto fn) {
    if (auto* b = FindControlAs<QAbstractButton>(*this, id)) connect(b, &QAbstractButton::clicked, this, fn);
  };
  button(kMarkAll, [this] { MarkAll(true); });
  button(kMarkNone, [this] { MarkAll(false); });
  button(kSaveSettings, [this] { StoreSelection(); });
  // Ends the dialog as rejected, so that RunProjectPrint starts no job. The command is sent from a
  // zero timer, after this click has been handled, and not from inside the dialog's own handler.
  button(kPreview, [this] {
    if (!StoreSelection()) return;
    preview_ = true;
    done(QDialog::Rejected);
    QTimer::singleShot(0, [] { SendMainWindowCommand(57609); });
  });
  // Edits the same printer object the job will use. Without one, as in the registered dialog, the
  // button does nothing.
  button(kPrinterSetup, [this] {
    if (!printer_) return;
    QPrintDialog dialog(printer_, this);
    ActiveWindowKeeper keeper(this);
    dialog.exec();
  });
  // There is no help file: Help stays disabled, as the help commands are.
  EnableForDialog(Control(kHelp), -533, false);
}

// Passes the event on in every case, so that the field still takes the focus.
bool CProjectPrintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == Control(kFrom) || watched == Control(kTo)) &&
      !Checked(kInterval)) {
    SetChecked(kInterval, true);
    SetChecked(kAll, false);
    UpdateControls();
  }
  return CDiaGeneral::eventFilter(watched, event);
}

bool CProjectPrintDialog::Checked(int id) const {
  auto* b = FindControlAs<QAbstractButton>(*this, id);
  return b && b->isChecked();
}

void CProjectPrintDialog::SetChecked(int id, bool on) {
  if (auto* b = FindControlAs<QAbstractButton>(*this, id)) b->setChecked(on);
}

void CProjectPrintDialog::Enable(int id, bool on) {
  if (QWidget* w = Control(id)) w->setEnabled(on);
}

// Tells whether the project and its terminal can supply what an option prints. Alarms, for
// example, need a terminal with a codec for type 6, while the cover page has type 0 and is always
// offered. An id outside the table is offered too, except Blocks, which follows the same rule as
// the block list.
bool CProjectPrintDialog::IsOffered(int id) const {
  TerminalModel* t = project_ ? project_->GetTerminal() : nullptr;
  for (const Option& o : kOptions) {
    if (o.id != id) continue;
    switch (o.codecType) {
      case 0: return true;
      case kBlockRules: return DBlock::GetHeaderRules() != nullptr;
      case kSetupMember: {
        DBase* setup = project_ ? project_->GetMember(DProject::kSetup) : nullptr;
        return setup && setup->IsSupported();
      }
      // Text strips need both a front panel on the terminal and at least one strip in the project.
      case kStripsMember: {
        auto* strips = project_ ? dynamic_cast<DContainer*>(project_->GetMember(DProject::kTextStrips)) : nullptr;
        return t && t->GetFrontPanel() && strips && strips->GetChildCount() > 0;
      }
      default: return t && t->GetCodecForType(o.codecType);
    }
  }
  return id == kBlocks ? DBlock::GetHeaderRules() != nullptr : true;
}

// Fills the controls from the record. It leaves the enabling to UpdateControls, which reads the
// ticks set here.
void CProjectPrintDialog::Load() {
  // An option that isn't offered shows no tick, even if the record has it on.
  for (const Option& o : kOptions) SetChecked(o.id, IsOffered(o.id) && options_.*o.member != 0);
  if (NamingOn(project_)) SetChecked(kIONameList, false);
  const bool blocks = IsOffered(kBlocks);
  // printAll is 0 for no blocks, 1 for all and 2 for the interval.
  SetChecked(kBlocks, blocks && (options_.printAll == 1 || options_.printAll == 2));
  SetChecked(kInterval, options_.printAll == 2);
  // All is chosen even when printAll is 0, so that one of the two buttons is already set when the
  // user ticks Blocks.
  SetChecked(kAll, options_.printAll != 2);
  if (auto* e = FindControlAs<QLineEdit>(*this, kFrom)) e->setText(QString::number(options_.printFrom));
  if (auto* e = FindControlAs<QLineEdit>(*this, kTo)) e->setText(QString::number(options_.printTo));
  // A scale of 0 stands for fit to page.
  SetChecked(kFit, options_.blockDiagramScale == 0);
  SetChecked(kScaleRadio, options_.blockDiagramScale != 0);
  if (auto* c = FindControlAs<QComboBox>(*this, kScale)) {
    c->clear();
    for (const char* s : kScales) c->addItem(QString::fromLatin1(s));
    // Set as free text, so a stored scale that isn't in the list still shows: 80 gives "80 %".
    // With fit to page the field proposes 100.
    c->setEditText(QString::asprintf("%d %%", options_.blockDiagramScale ? options_.blockDiagramScale : 100));
  }
}

void CProjectPrintDialog::Init() {
  if (auto* c = FindControlAs<QComboBox>(*this, kPrinter)) {
    for (const QString& name : QPrinterInfo::availablePrinterNames()) c->addItem(name);
    c->addItem(QString::fromLatin1(kPdfEntry));
    // The PDF entry was added last, hence count - 1.
    if (printer_ && printer_->outputFormat() == QPrinter::PdfFormat)
      c->setCurrentIndex(c->count() - 1);
    else if (printer_ && c->findText(printer_->printerName()) >= 0)
      c->setCurrentIndex(c->findText(printer_->printerName()));
    auto follow = [this, c] {
      Enable(kFile, c->currentText() == QString::fromLatin1(kPdfEntry));
      Enable(kPrinterSetup, c->currentText() != QString::fromLatin1(kPdfEntry));
    };
    connect(c, &QComboBox::currentIndexChanged, this, follow);
    // Called once by hand, because the first selection was made before the connection.
    follow();
  }
  if (printer_)
    if (auto* e = FindControlAs<QLineEdit>(*this, kFile)) e->setText(printer_->outputFileName());
  // Load has to come first: UpdateControls decides from the ticks what is enabled.
  Load();
  UpdateControls();
}

// Brings every dependent control in line with the lock, the project and the current ticks. It
// starts broadly and then narrows, so the later rules must stay after the loops. Call it after
// changing ticks in code, since setChecked doesn't emit the clicked signal it is connected to.
void CProjectPrintDialog::UpdateControls() {
  const bool unlocked = options_.locked == 0;
  // The ids up to 2 are the labels without an id, OK and Cancel, which the lock doesn't touch. The
  // printer, file, copies and page fields stay usable as well, so a locked selection can still be
  // printed.
  for (const ControlSpec& c : kControls)
    if (c.id > 2 && c.id != kPrinter && c.id != kFile && c.id != kCopies && c.id != kPageFrom && c.id != kPageTo &&
        c.id != kPrinterSetup && c.id != kHelp)
      Enable(c.id, unlocked);
  // The rules below would enable controls again, so a locked record stops here.
  if (!unlocked) return;
  for (const Option& o : kOptions) {
    const bool offered = IsOffered(o.id);
    if (!offered) SetChecked(o.id, false);
    Enable(o.id, offered);
  }
  const bool strips = Checked(kTextStrips);
  if (!strips) SetChecked(kFillTextstrip, false);
  // Overrides the table's row, which always offers this option: it makes sense only together with
  // the text strips.
  Enable(kFillTextstrip, strips);
  // The I/O name list is available only while the driver's I/O naming is off and the project has
  // no tag link.
  const bool naming = !NamingOn(project_) && !(project_ && project_->GetTagLink());
  if (!naming) SetChecked(kIONameList, false);
  Enable(kIONameList, naming);
  const bool blocks = IsOffered(kBlocks);
  if (!blocks) SetChecked(kBlocks, false);
  Enable(kBlocks, blocks);
  // The interval counts only while Blocks is ticked, so From and To are disabled with it even if
  // Interval is still selected.
  const bool blocksOn = Checked(kBlocks), interval = blocksOn && Checked(kInterval);
  for (int id : {kAll, kInterval}) Enable(id, blocksOn);
  for (int id : {static_cast<int>(kFrom), static_cast<int>(kTo), 1033, 1034}) Enable(id, interval);
  const bool diagram = Checked(kBlockManager);
  // Needs a view to take the contents from. Only the enabling changes here; the tick stays, and
  // returns to use when the diagram is chosen again.
  Enable(kBDiaAsView, diagram && options_.blockDiagramView != nullptr);
  Enable(kFit, diagram);
  Enable(kScaleRadio, diagram);
  Enable(kScale, diagram && Checked(kScaleRadio));
  Enable(kXRefAsView, Checked(kXRef) && options_.xrefView != nullptr);
}

// Skips disabled controls, so that nothing is ticked that the project can't supply. The final
// update is needed because ticking text strips or the Block Manager enables further controls.
void CProjectPrintDialog::MarkAll(bool on) {
  for (int id : kMarked)
    if (QWidget* w = Control(id); w && w->isEnabled()) SetChecked(id, on);
  UpdateControls();
}

// Checks From and To even when the interval isn't chosen, because StoreSelection writes both
// anyway. An empty field fails the conversion and is reported like a number outside 0 to 999. The
// field at fault gets the focus with its text selected, ready to be typed over.
bool CProjectPrintDialog::Validate() {
  for (int id : {kFrom, kTo}) {
    auto* e = FindControlAs<QLineEdit>(*this, id);
    bool ok = false;
    const int v = e ? e->text().toInt(&ok) : 0;
    if (!e || !ok || v < 0 || v > 999) {
      ShowMessage("Please enter an integer between 0 and 999.", {}, PromptIcon::Warning);
      if (e) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
      }
      return false;
    }
  }
  return true;
}

// Writes the controls to the record and saves it. Returns false and leaves the record untouched if
// From or To is invalid.
bool CProjectPrintDialog::StoreSelection() {
  if (!Validate()) return false;
  // Blocks without a tick gives 0 whatever the buttons say; with it, Interval gives 2 and All
  // gives 1.
  options_.printAll = !Checked(kBlocks) ? 0 : Checked(kInterval) ? 2 : 1;
  // Validate has just shown that both fields exist and hold a number, so they are used here
  // without a check.
  options_.printFrom = FindControlAs<QLineEdit>(*this, kFrom)->text().toInt();
  options_.printTo = FindControlAs<QLineEdit>(*this, kTo)->text().toInt();
  for (const Option& o : kOptions) options_.*o.member = Checked(o.id) ? 1 : 0;
  options_.blockDiagramScale = 0;
  if (Checked(kScaleRadio)) {
    auto* c = FindControlAs<QComboBox>(*this, kScale);
    const std::string text = c ? c->currentText().toStdString() : std::string();
    // atoi stops at the first character that isn't a digit, so "75 %" gives 75. Text without a
    // leading number gives 0 and is stored as 100, because 0 would mean fit to page.
    const int value = std::atoi(text.c_str());
    options_.blockDiagramScale = value > 0 ? value : 100;
  }
  options_.Save();
  return true;
}

// Adds to the selection what belongs to one job only and isn't kept in the record: the page range,
// printer and copies.
void CProjectPrintDialog::Store() {
  StoreSelection();
  auto text = [this](int id) {
    auto* e = FindControlAs<QLineEdit>(*this, id);
    return e ? e->text().toInt() : 0;
  };
  // An empty page field reads as 0, the same value a direct print passes for both ends.
  fromPage_ = std::max(0, text(kPageFrom));
  toPage_ = std::max(0, text(kPageTo));
  // The registered dialog has no printer; its options and page range are taken all the same.
  if (!printer_) return;
  auto* c = FindControlAs<QComboBox>(*this, kPrinter);
  if (c && c->currentText() == QString::fromLatin1(kPdfEntry)) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(FindControlAs<QLineEdit>(*this, kFile)->text());
  } else if (c) {
    // Set back explicitly, because the printer may have come in with PDF as its format.
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(c->currentText());
  }
  // An empty or zero field still prints one copy.
  printer_->setCopyCount(std::max(1, text(kCopies)));
}

// ------------------------------------------------------------ status window

CDiaPrinting::CDiaPrinting(QWidget* parent) : QDialog(parent) {
  // Clears what an earlier job left behind. The window therefore has to be built before the job
  // first asks PrintAbortProc, or an old cancel would stop the new job at once.
  g_aborted = false;
  g_ending = false;
  // The watch is a child of this window, so it is removed from the application together with it.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new QuitWatch(this));
  // The window must not block: RunJob shows it and goes on printing in the same thread.
  setModal(false);
  setWindowTitle(QApplication::applicationName());
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QString::fromLatin1("Printing..."), this);
  label->setObjectName("30722");
  layout->addWidget(label);
  auto* cancel = new QPushButton(QString::fromLatin1("Cancel"), this);
  cancel->setObjectName("2");
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  connect(cancel, &QPushButton::clicked, this, &CDiaPrinting::reject);
}

// Reached from the Cancel button and also from Escape or closing the window, so each of these
// stops the job.
void CDiaPrinting::reject() {
  g_aborted = true;
  QDialog::reject();
}

void SetPrintAborted(bool aborted) { g_aborted = aborted; }

// Returns true to go on and false to stop. It is also what keeps the status window alive, since
// the job runs in the thread that serves it.
bool PrintAbortProc() {
  // Between pages: the window (its Cancel) is served at the progress pace,
  // not at every page.
  static ProgressPace pace;
  // Events are handled before the flags are read, so a Cancel clicked during this call already
  // counts in its result. Once aborted, no more messages are pumped.
  if (!g_aborted && pace.Due()) QApplication::processEvents();
  if (g_ending || QCoreApplication::closingDown()) return false;
  return !g_aborted;
}

// ------------------------------------------------------------ the job

namespace {

// Null while there is no current main object; callers then give up or report a rejected dialog.
PrintOptions* RootOptions() {
  DMain* root = GetCurrentMain();
  return root ? &root->GetPrintOptions() : nullptr;
}

// Prints behind the status window and returns true if anything was printed. The tool windows are
// suspended until the function returns.
bool RunJob(QWidget* parent, QPrinter& printer, int from, int to) {
  ToolWindowSuspension suspended;
  CDiaPrinting status(parent);
  status.show();
  const int printed = PrintProjectTo(printer, true, from, to, [](int) { return PrintAbortProc(); });
  status.hide();
  // Nothing printed means a failed start only if the user didn't cancel; a cancelled job ends
  // without a message.
  if (printed == 0 && !g_aborted) {
    ShowMessage("Could not start print job.", {}, PromptIcon::Warning);
    return false;
  }
  return printed > 0;
}

}  // namespace

namespace {
PrintDocumentTitleQuery g_documentTitle = nullptr;
}  // namespace

void SetPrintDocumentTitleQuery(PrintDocumentTitleQuery query) { g_documentTitle = query; }

// Asks the registered query first. If there is none or it returns nothing, the caption of the
// enclosing MDI window is used, or that of the top-level window when the view isn't in one,
// without its modified mark.
std::string PrintJobNameOf(const QWidget& view) {
  std::string name = g_documentTitle ? g_documentTitle(view) : std::string();
  if (name.empty()) {
    const QWidget* frame = &view;
    while (frame && !qobject_cast<const QMdiSubWindow*>(frame)) frame = frame->parentWidget();
    name = ToAnsi(CaptionWithModifiedMark((frame ? frame : view.window())->windowTitle(), false));
  }
  // Job names are cut to 31 characters; a name of 40 loses its last 9.
  return name.substr(0, 31);
}

// Prints directly or after the dialog. Returns false if the dialog was cancelled, the printer
// isn't usable or nothing was printed.
bool RunProjectPrint(QWidget* parent, const std::string& jobName, bool direct) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromLatin1(jobName.substr(0, 31).c_str()));
  // Applied before the dialog opens, so that it starts from the application's settings and the
  // user's choice there wins.
  ApplyPrinterSetup(printer);
  int from = 0, to = 0;
  if (!direct) {
    PrintOptions* options = RootOptions();
    if (!options) return false;
    CProjectPrintDialog dialog(*options, GetCurrentProject(), &printer, parent);
    if (dialog.DoModal() != QDialog::Accepted) return false;
    from = dialog.FromPage();
    to = dialog.ToPage();
  }
  // Checked only now, because the dialog may have switched to another printer.
  if (!printer.isValid()) {
    ShowMessage("Could not start print job.", {}, PromptIcon::Warning);
    return false;
  }
  return RunJob(parent, printer, from, to);
}

bool IsPrintPreviewShown() { return g_previews > 0; }

// Both the last page and the span must fit: 1 to 32767 gives true, 1 to 40000 gives false.
bool PreviewShowsPageScrollBar(int minPage, int maxPage) {
  return maxPage < 32768 && maxPage - minPage <= 32767;
}

// Returns false only if prepare refuses, before anything is suspended or built; an empty prepare
// counts as consent.
bool RunProjectPreview(QWidget* parent, const std::string& jobName, const std::function<bool()>& prepare) {
  // The view prepares printing first; a view that cannot shows nothing.
  if (prepare && !prepare()) return false;
  ToolWindowSuspension suspended;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromLatin1(jobName.substr(0, 31).c_str()));
  ApplyPrinterSetup(printer);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowTitle(QString::fromLatin1(jobName.c_str()));
  // The preview asks for its pages again whenever it needs them, for instance after a change of
  // page layout, so the project may be drawn several times.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [](QPrinter* p) { PrintProjectTo(*p, true); });
  // One whole page at a time, paged with the tool bar; the pages' bar only
  // where the page range is small enough to scroll through.
  if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) {
    widget->setViewMode(QPrintPreviewWidget::SinglePageView);
    widget->setZoomMode(QPrintPreviewWidget::FitInView);
    if (!PreviewShowsPageScrollBar(kPreviewMinPage, kPreviewMaxPage))
      for (auto* view : widget->findChildren<QAbstractScrollArea*>())
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // exec returns only when the preview is closed, so IsPrintPreviewShown is true for just that
  // time.
  ++g_previews;
  ActiveWindowKeeper keeper(parent);
  preview.exec();
  --g_previews;
  return true;
}

// Offers the dialog for editing options alone: it is given no printer and starts no job.
void RegisterProjectPrintDialog() {
  RegisterDialog(CProjectPrintDialog::kTemplateId, [](DialogRequest& r) {
    PrintOptions* options = static_cast<PrintOptions*>(r.object);
    // A request without its own record edits the current main object's; if there is none either,
    // the dialog isn't shown and counts as rejected.
    if (!options) options = RootOptions();
    if (!options) return static_cast<int>(QDialog::Rejected);
    CProjectPrintDialog dialog(*options, GetCurrentProject(), nullptr, r.parent);
    return dialog.DoModal();
  });
}
