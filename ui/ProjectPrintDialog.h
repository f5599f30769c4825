#pragma once
// The program's one print path: the print dialog that chooses the parts of
// the project beside the printer (template 261), the status window that can
// cancel a running job, and the job and preview runners every view calls.

#include <QDialog>

#include <functional>
#include <string>

#include "model/core/PrintOptions.h"
#include "ui/CDiaGeneral.h"

class QPrinter;
class DProject;

class CProjectPrintDialog : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 261;
  enum : int {
    kBlocks = 1031, kAll = 1004, kInterval = 1005, kFrom = 1006, kTo = 1007, kBlockList = 1023, kAlarms = 1008,
    kTimeChannels = 1009, kFunctionKeys = 1010, kLeds = 1011, kSetup = 1012, kSymbols = 530, kTextLibrary = 1017,
    kPasswords = 1029, kBlockManager = 1018, kFit = 702, kScaleRadio = 703, kScale = 865, kBDiaAsView = 1022,
    kXRef = 1020, kXRefAsView = 1021, kIONameList = 1300, kTextStrips = 1019, kFillTextstrip = 1028,
    kCoverPage = 1026, kContents = 1027, kTestResult = 1030, kCompact = 1013, kPrinterSetup = 1024,
    kSaveSettings = 1015, kHelp = 533, kPreview = 891, kMarkAll = 1025, kMarkNone = 759, kPrinter = 1139,
    kFile = 1140, kCopies = 1154, kPageFrom = 1152, kPageTo = 1153
  };
  // Edits the record (the root object's selection); the printer is set up
  // from the printer line on OK.
  CProjectPrintDialog(PrintOptions& options, DProject* project, QPrinter* printer, QWidget* parent = nullptr);

  bool PreviewRequested() const { return preview_; }
  // The page range typed (0: from the first or to the last page).
  int FromPage() const { return fromPage_; }
  int ToPage() const { return toPage_; }
  // Whether an option is offered on this terminal.
  bool IsOffered(int id) const;
  void UpdateControls();
  void MarkAll(bool on);
  // Takes the controls into the record and saves it; false (with the range
  // message) when From or To lies outside 0..999.
  bool StoreSelection();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  bool EditsProject() const override { return false; }

 private:
  void Load();
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  void Enable(int id, bool on);

  PrintOptions& options_;
  DProject* project_;
  QPrinter* printer_;
  bool preview_ = false;
  int fromPage_ = 0, toPage_ = 0;
};

// The modeless status window of a running job; Cancel sets the program's
// abort flag.
class CDiaPrinting : public QDialog {
 public:
  explicit CDiaPrinting(QWidget* parent);
  void reject() override;
};

// Pumps waiting events; false once the user cancelled the job.
bool PrintAbortProc();
// Sets or clears the abort flag (a new status window clears it).
void SetPrintAborted(bool aborted);

// A print job prints the whole project, so a view's job is named after its
// document's title (which the program tells from the view), else after the
// caption of the view's child frame; at most 31 characters.
using PrintDocumentTitleQuery = std::string (*)(const QWidget& view);
void SetPrintDocumentTitleQuery(PrintDocumentTitleQuery query);
std::string PrintJobNameOf(const QWidget& view);

// File > Print (the dialog; direct: the default printer without it) and
// File > Print Preview, for every view. False when nothing was printed.
bool RunProjectPrint(QWidget* parent, const std::string& jobName, bool direct);
// A view that cannot prepare printing (prepare answers false) gets no
// preview and the call answers false.
bool RunProjectPreview(QWidget* parent, const std::string& jobName, const std::function<bool()>& prepare = {});
// The page range every print and preview is given.
constexpr int kPreviewMinPage = 1;
constexpr int kPreviewMaxPage = 65535;
// Whether the preview scrolls through its pages with a vertical bar: only
// while the maximum page is below 32768 and the range spans at most 32767.
bool PreviewShowsPageScrollBar(int minPage, int maxPage);
// Whether a print preview is shown now.
bool IsPrintPreviewShown();
// Registers dialog 261 (tests run it through the registry).
void RegisterProjectPrintDialog();
