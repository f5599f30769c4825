/*
 * Builds the application object, takes it through start, idle time and exit, and serves its
 * commands. InitInstance reads the version strings and the command line, makes the root object and
 * the main frame, and then opens a file, prints one or sets a switch as the arguments ask. While
 * the program runs, OnCommand and OnUpdateCommand serve the application's command ids, and OnIdle
 * closes the splash when its time is over. The recent-file list lives in memory and goes to the
 * profile at each change. ExitInstance writes the transfer settings back and hands out the exit
 * code, which a failed print command sets.
 */
#include "app/Application.h"

#include <QEvent>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFile>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/ProgressDialog.h"
#include "app/ShellIcons.h"
#include "app/SplashDialog.h"
#include "app/TipDialog.h"
#include "app/TransferDialog.h"
#include "drivers/host/taglink/DTagLink.h"
#include "model/print/ProjectPrint.h"
#include "drivers/host/DPLCDriver.h"
#include "drivers/host/DriverList.h"
#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/project/ProjectPrintout.h"
#include "platform/CRuntime.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "platform/VersionBlock.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"
#include "ui/DialogRegistry.h"
#include "ui/KeyFilters.h"
#include "ui/PrintSetupDialog.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialogs.h"

namespace fs = std::filesystem;

namespace {

// Set by the constructor and cleared by the destructor. Instance() answers null outside that time,
// so callers test it.
CJVWinApp* g_app = nullptr;
constexpr const char* kGeneral = "General";
constexpr const char* kRecentSection = "Recent File List";
// Bounds both the list in memory and the profile keys, which run from File1 to File4.
constexpr size_t kRecentCount = 4;
constexpr int kProjectSettingsDialog = 184;

// Installed by InitInstance through SetSavePrompt. Without an application object it answers false,
// the same as a cancelled dialog.
bool SaveDialogPrompt(std::string& path, int& kind) {
  CJVWinApp* app = CJVWinApp::Instance();
  return app && app->PromptProjectFileName(path, 61441, false, kind);
}

// The three statics have no text here because OnAppAbout fills them by id. Positions and sizes are
// in template units: the OK button ends at 165 + 50 = 215, which leaves a margin of 7 in the width
// of 222.
const ControlSpec kAboutControls[] = {
    {-1, ControlKind::Frame, nullptr, 7, 7, 32, 32},
    {749, ControlKind::Static, nullptr, 45, 8, 170, 10},
    {750, ControlKind::Static, nullptr, 45, 20, 170, 10},
    {748, ControlKind::Static, nullptr, 45, 32, 170, 20},
    {1, ControlKind::DefPushButton, "OK", 165, 58, 50, 14},
};
const DialogTemplate kAboutTemplate{100, "About", 222, 79, kAboutControls};

}  // namespace

CommandLineInfo CommandLineInfo::Parse(const QStringList& args) {
  CommandLineInfo info;
  // This speaks of the arguments, not of what was understood. An unknown option alone gives empty
  // = false with shell New and no file name, and InitInstance then opens nothing.
  info.empty = args.isEmpty();
  for (int i = 0; i < args.size(); ++i) {
    const std::string a = ToAnsi(args[i]);
    if (a == "-savesplash") {
      info.saveSplash = true;
    } else if (a == "-syncalarms") {
      info.syncAlarms = true;
    } else if ((a == "-p" || a == "/p") && i + 1 < args.size()) {
      info.shell = Shell::Print;
      info.fileName = ToAnsi(args[++i]);
    } else if ((a == "-pt" || a == "/pt") && i + 2 < args.size()) {
      // The file comes before the printer: "-pt plan.jva out.pdf" gives fileName "plan.jva" and
      // printer "out.pdf". The bound i + 2 keeps both reads inside the list. With fewer arguments
      // "-pt" drops through to the last branch, which ignores it for its dash.
      info.shell = Shell::PrintTo;
      info.fileName = ToAnsi(args[++i]);
      info.printer = ToAnsi(args[++i]);
    } else if (info.fileName.empty() && !a.empty() && a[0] != '-') {
      // The first plain argument is the file. Later ones are skipped because fileName is filled by
      // then, so they can't turn a print command back into an open.
      info.shell = Shell::Open;
      info.fileName = a;
    }
  }
  return info;
}

// Written and compared as text, so the form must stay the same: a desktop of 1920 by 1080 at 0,0
// gives "1921,1081".
std::string ScreenSizeText(const QRect& desktop) {
  // The profile keeps the desktop's edges past its last pixel, plus one.
  return std::to_string(desktop.x() + desktop.width() + 1) + "," + std::to_string(desktop.y() + desktop.height() + 1);
}

SavedPlacement SavedPlacement::Read(const QRect& desktop) {
  Profile& profile = Profile::App();
  SavedPlacement p;
  const bool sizeMatches = profile.GetProfileString(kGeneral, "ScreenSize") == ScreenSizeText(desktop);
  const std::string window = profile.GetProfileString(kGeneral, "AppWindow");
  // All four edges must be read. After a shorter match some edges may already be changed, so
  // callers look at usable first.
  const bool placed = std::sscanf(window.c_str(), "%d,%d,%d,%d", &p.left, &p.top, &p.right, &p.bottom) == 4;
  p.usable = sizeMatches && placed;
  // Read whether or not the placement is usable; InitInstance asks for it only in the usable case.
  p.maximized = profile.GetProfileInt(kGeneral, "Maximized", 0) != 0;
  return p;
}

CJVWinApp::CJVWinApp() { g_app = this; }

// Documents are closed while the main frame and the root still exist. Left to the members' own
// destruction, mainFrame_ would go before docTemplate_, since it is declared after it.
CJVWinApp::~CJVWinApp() {
  docTemplate_.CloseAllDocumentsWithoutAsking();
  mainFrame_.reset();
  splash_.reset();
  root_.reset();
  // Cleared last, so Instance() still works while the documents and windows go. The test leaves
  // the pointer alone when another object has taken it.
  if (g_app == this) g_app = nullptr;
}

CJVWinApp* CJVWinApp::Instance() { return g_app; }

void CJVWinApp::ReadVersionStrings() {
  const std::string path = ToAnsi(QCoreApplication::applicationFilePath());
  vk_ChkVersion(path.c_str(), &versionWordA_, &versionWordB_);
  auto read = [&path](const char* key) {
    // Zeroed first, so the result is an empty string when nothing is written into the buffer.
    char buffer[260] = {};
    vk_GetVerStr(path.c_str(), key, buffer, 260);
    return std::string(buffer);
  };
  companyName_ = read("CompanyName");
  fileDescription_ = read("FileDescription");
  fileVersion_ = read("FileVersion");
  char formatted[260] = {};
  vk_FmtVersion(formatted, versionWordA_, versionWordB_, 0, 1);
  versionText_ = LoadString(565) + " " + formatted;
  internalName_ = read("InternalName");
  originalFileName_ = read("OriginalFileName");
  legalCopyright_ = read("LegalCopyright");
  productName_ = read("ProductName");
  productVersion_ = read("ProductVersion");
  distrCompany_ = read("DistrCompany");
  // Filled in so the About box has a name to show. The texts below don't take this value.
  if (fileDescription_.empty()) fileDescription_ = "JVQ";
  // Empty strings are not copied, so a field missing from the version block keeps the value
  // ApplicationTexts starts with.
  ApplicationTexts texts;
  if (!companyName_.empty()) texts.company = companyName_;
  if (!productName_.empty()) texts.productName = productName_;
  if (!productVersion_.empty()) texts.productVersion = productVersion_;
  if (!fileVersion_.empty()) texts.fileVersion = fileVersion_;
  SetApplicationTexts(texts);
}

// Empty slots are skipped, so gaps close up: with File1 and File3 filled the list has two entries,
// and the next write stores them as File1 and File2.
void CJVWinApp::LoadRecentFiles() {
  recent_.clear();
  for (size_t i = 1; i <= kRecentCount; ++i) {
    const std::string f = Profile::App().GetProfileString(kRecentSection, "File" + std::to_string(i));
    if (!f.empty()) recent_.push_back(f);
  }
}

void CJVWinApp::AddToRecentFileList(const std::string& path) {
  std::error_code ec;
  // Made absolute and cleaned of "." and ".." so that one file reached by two spellings gives one
  // entry. Links are not resolved.
  const std::string full = fs::absolute(path, ec).lexically_normal().string();
  // Erased before it is pushed to the front, so a file opened again moves up and is not listed
  // twice: a, b, c, d with c opened becomes c, a, b, d, and with e opened then becomes e, c, a, b.
  std::erase(recent_, full);
  recent_.push_front(full);
  while (recent_.size() > kRecentCount) recent_.pop_back();
  WriteRecentFiles();
}

// Taken by value, because a caller may pass an element of recent_, which erase would move or
// destroy while it is being compared. The match is by exact text, so the path must be in its
// stored form.
void CJVWinApp::RemoveFromRecentFileList(std::string path) {
  std::erase(recent_, path);
  WriteRecentFiles();
}

void CJVWinApp::WriteRecentFiles() {
  // Writes all four slots, blank ones past the end of the list, or a removed last entry would come
  // back at the next start.
  for (size_t i = 0; i < kRecentCount; ++i)
    Profile::App().WriteProfileString(kRecentSection, "File" + std::to_string(i + 1), i < recent_.size() ? recent_[i] : "");
}

void CJVWinApp::ReadTransferSettings() {
  // Needs the root, which InitInstance has made by then. The leading :: calls the free function;
  // the plain name would find this method.
  if (auto* port = dynamic_cast<DJVPort*>(root_->GetPort())) ::ReadTransferSettings(*port);
  root_->SetProjectDirectory(
      Profile::App().GetProfileString("Project directories", "ProjectDir", root_->GetProjectDirectory()));
}

void CJVWinApp::WriteTransferSettings() {
  if (!root_) return;
  if (auto* port = dynamic_cast<DJVPort*>(root_->GetPort())) ::WriteTransferSettings(*port);
  Profile::App().WriteProfileString("Project directories", "ProjectDir", root_->GetProjectDirectory());
}

bool CJVWinApp::InitInstance(const QStringList& arguments) {
  ReadVersionStrings();
  WatchTextLimits();
  commandLine_ = CommandLineInfo::Parse(arguments);
  if (!commandLine_.IsPrint()) {
    splash_ = std::make_unique<SplashDialog>(LoadString(565) + " " + fileVersion_, legalCopyright_);
    splash_->show();
    // Draws the splash now: the event loop is not running yet and the steps below take a while.
    splash_->repaint();
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const SavedPlacement placement = SavedPlacement::Read(desk);

  root_ = std::make_unique<DMain>();
  if (!root_->IsValidObject()) return false;

  std::vector<std::string> drivers;
  if (ListDriverFiles(drivers, 0) == 0) {
    ShowMessage("Can't find any HMI drivers. Please check your registration file!\n" + DriverRegistrationPath(), {},
                PromptIcon::None);
    return false;
  }
  LoadRecentFiles();
  SetSavePrompt(SaveDialogPrompt);

  mainFrame_ = std::make_unique<CMainFrame>();
  if (!mainFrame_->OnCreate()) return false;
  mainFrame_->setAcceptDrops(true);
  if (placement.usable) {
    // The profile holds edges, while Qt wants a size: 100,50,900,650 becomes a window at 100,50 of
    // 800 by 600.
    mainFrame_->setGeometry(placement.left, placement.top, placement.right - placement.left,
                            placement.bottom - placement.top);
    if (placement.maximized)
      mainFrame_->showMaximized();
    else
      mainFrame_->show();
  } else if (!commandLine_.IsPrint()) {
    // Without a usable placement the window is 1024 by 768, or smaller on a smaller desktop. For a
    // print command the frame is not shown here at all.
    mainFrame_->resize(std::min(1024, desk.width()), std::min(768, desk.height()));
    mainFrame_->show();
  }
  mainFrame_->PlaceToolWindows();
  // A usable placement has shown the frame even for a print command, so it is hidden again.
  if (!commandLine_.empty && !commandLine_.saveSplash && commandLine_.IsPrint()) mainFrame_->hide();
  if (splash_) splash_->raise();

  Profile& profile = Profile::App();
  // The comparison is exact: "Yes" sets the flag, and other text, "yes" included, leaves it off.
  admission_[0] = profile.GetProfileString(kGeneral, "R700_120z", "No") == "Yes";
  admission_[1] = profile.GetProfileString(kGeneral, "R150_400", "No") == "Yes";
  TerminalTypeGate::SetGateA(admission_[0]);
  TerminalTypeGate::SetGateB(admission_[1]);
  ReadTransferSettings();

  bool result = true;
  if (!commandLine_.empty) {
    if (commandLine_.saveSplash) {
      // There is no splash when a print command stands beside "-savesplash".
      if (splash_) splash_->SavePicture(".");
    } else if (commandLine_.syncAlarms) {
      syncAlarms_ = true;
      SetAlarmSyncSwitch(true);
    } else if (!commandLine_.IsPrint()) {
      if (!commandLine_.fileName.empty()) OpenDocument(commandLine_.fileName);
    } else {
      const std::string file = commandLine_.fileName;
      // Starts as the message for a file that does not open. PrintDocument's answer replaces it,
      // and that is empty when pages were printed.
      std::string why = "Can't open \"" + file + "\".";
      CJVWinDoc* doc = docTemplate_.OpenDocumentFile(&file, false);
      if (doc) why = PrintDocument(*doc, commandLine_.shell == CommandLineInfo::Shell::PrintTo ? commandLine_.printer : "");
      // A print command that printed nothing says why and ends with a
      // failure status.
      if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        exitCode_ = 1;
      }
      // False ends the program after printing, whether or not it worked; exitCode_ tells the two
      // apart.
      result = false;
    }
  }
  // No handler for the floating-point signal: on this platform an integer
  // division by zero would raise it again for ever.
  SetDriverAppFlags(ComputeDriverAppFlags());
  if (result) ShowTipAtStartup();
  return result;
}

void CJVWinApp::ShowTipAtStartup() {
  if (!TipDialog::ShouldShowAtStartup()) return;
  TipDialog tip(nullptr);
  if (tip.ShowAtStartup()) tip.exec();
  // The tip has no owner window, so closing it hands the keyboard to no one:
  // the main window takes it back, or the first keys a user types are lost.
  if (mainFrame_) {
    mainFrame_->raise();
    mainFrame_->activateWindow();
  }
}

// The code is 0 unless a print command failed.
int CJVWinApp::ExitInstance() {
  WriteTransferSettings();
  return exitCode_;
}

// Gives up ownership before the window is gone. GetSplash() answers null from then on, so a second
// click or an idle step before the delayed delete does nothing.
void CJVWinApp::CloseSplash() {
  if (!splash_) return;
  // A key or a click closes the splash from an event filter while Qt is
  // still delivering that event to it: the window goes when the event loop
  // next turns, never under the event.
  SplashDialog* splash = splash_.release();
  splash->hide();
  splash->deleteLater();
  if (mainFrame_) mainFrame_->update();
}

bool IdleWorkAllowed() {
  // Nothing at idle while a project file is read or written, nor while a
  // transfer runs: their pumps run the event loop then, and the current
  // project may be a received copy.
  return !ProgressDialog::Current() && !IsTransferBusy();
}

bool SplashCloser::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
      // The event is passed on, not swallowed: the key or click that closes the splash still
      // reaches its target.
      if (app_.GetSplash()) app_.CloseSplash();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool CJVWinApp::OnIdle(int count) {
  if (!IdleWorkAllowed()) return false;
  if (count == 0 && mainFrame_) mainFrame_->UpdateCommandStates();
  if (splash_) {
    // True asks for more idle steps, which is how the splash gets closed on time without a timer
    // of its own.
    if (Clock::Get().NowMs() - splash_->StartTime() <= static_cast<uint32_t>(SplashDialog::kDisplayMs)) return true;
    CloseSplash();
  }
  return false;
}

bool CJVWinApp::PromptProjectFileName(std::string& path, uint32_t titleId, bool open, int& kind) {
  CProjectFileDialog dlg(path, titleId, kind, open, mainFrame_.get());
  if (dlg.DoModal() != QDialog::Accepted) return false;
  path = dlg.GetPathName();
  // The kind goes back to the caller for a save; for an open it stays as passed in.
  if (!open) kind = dlg.GetKind();
  return true;
}

bool CJVWinApp::OpenDocument(const std::string& path) {
  std::error_code ec;
  const std::string full = fs::absolute(path, ec).lexically_normal().string();
  for (const auto& doc : docTemplate_.Documents()) {
    // A document that is open already is brought to the front, not loaded a second time. Both
    // paths must be in the same absolute form, and there must be a frame to activate.
    if (doc->GetPathName() == full && !doc->Frames().empty()) {
      mainFrame_->MdiArea().setActiveSubWindow(doc->Frames().front());
      return true;
    }
  }
  return docTemplate_.OpenDocumentFile(&full, true) != nullptr;
}

void CJVWinApp::OnFileNew() {
  // The project settings dialog in its new-project mode makes the project
  // (OK leaves it current for the document); without that dialog a new
  // project takes the default terminal and driver of the profile.
  if (HasDialog(kProjectSettingsDialog)) {
    DialogRequest request;
    request.parent = mainFrame_.get();
    // Selects the dialog's new-project mode. On Cancel the dialog removes the project it made, so
    // returning here leaves nothing behind.
    request.number = 1;
    if (!RunDialogOk(kProjectSettingsDialog, request)) return;
  }
  docTemplate_.OpenDocumentFile(nullptr, true);
}

void CJVWinApp::OnFileOpen() {
  std::string path;
  int kind = 1;
  if (!PromptProjectFileName(path, 61440, true, kind)) return;
  // Conversion is done here and in OnOpenRecentFile, not in OpenDocument, so a file named on the
  // command line keeps its kind.
  if (OpenDocument(path)) ConvertOldProjectDocument();
}

void CJVWinApp::OnOpenRecentFile(int id) {
  // An id below the first one wraps to a huge index, which the next test refuses.
  const size_t i = static_cast<size_t>(id - ID_FILE_MRU_FIRST);
  if (i >= recent_.size()) return;
  // A copy, because removing the entry changes the list under a reference.
  const std::string path = recent_[i];
  // A recent file that cannot be opened (gone, or no longer a project)
  // leaves the list, for the next start too.
  if (!fs::exists(path)) {
    ShowMessage("Failed to open document.\n" + path, {}, PromptIcon::Warning);
    RemoveFromRecentFileList(path);
    return;
  }
  if (!OpenDocument(path)) {
    RemoveFromRecentFileList(path);
    return;
  }
  ConvertOldProjectDocument();
  if (CJVWinDoc* doc = GetActiveDocument()) root_->SetProjectDirectory(CJVFileDialog::FolderOf(doc->GetPathName()));
}

void CJVWinApp::ConvertOldProjectDocument() {
  CJVWinDoc* doc = GetActiveDocument();
  if (!doc || doc->GetFileKind() != kFileOldText) return;
  doc->SetFileKind(kFileText);
  fs::path p(doc->GetPathName());
  // "plan.txt" becomes "plan.JVA" in the same folder, so a later save goes to the new name and not
  // over the old file.
  p.replace_extension(".JVA");
  const std::string converted = p.string();
  doc->SetPathName(converted, false);
  ShowMessage(LoadString(10080), {}, PromptIcon::Information);
  // A file of the new name exists already: the first save asks through
  // the save dialog, with its overwrite question.
  std::error_code ec;
  if (fs::exists(converted, ec)) doc->RequireSaveAs();
}

std::string CJVWinApp::PrintDocument(CJVWinDoc& doc, const std::string& printer) {
  const QString name = FromAnsi(printer);
  std::unique_ptr<QPagedPaintDevice> device;
  // Longer than four characters: a bare ".pdf" counts as a printer name, and substr stays in
  // range.
  if (printer.size() > 4 && crt::EqualsNoCase(printer.substr(printer.size() - 4), ".pdf")) {
    // A file the printout cannot be written to is refused before printing.
    QFile probe(name);
    if (!probe.open(QIODevice::WriteOnly)) return "Can't write \"" + printer + "\": " + ToAnsi(probe.errorString());
    probe.close();
    auto writer = std::make_unique<QPdfWriter>(name);
    writer->setPageSize(QPageSize(QPageSize::A4));
    device = std::move(writer);
  } else {
    if (printer.empty() && QPrinterInfo::defaultPrinter().isNull()) return "There is no printer to print on.";
    if (!printer.empty() && !QPrinterInfo::availablePrinterNames().contains(name))
      return "There is no printer \"" + printer + "\".";
    auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Applied before the name, so a printer given on the command line wins over the one in the
    // setup.
    ApplyPrinterSetup(*qprinter);
    if (!printer.empty()) qprinter->setPrinterName(name);
    if (!qprinter->isValid()) return "The printer \"" + ToAnsi(qprinter->printerName()) + "\" cannot print.";
    device = std::move(qprinter);
  }
  // Printing works on the current project, so the document's own is made current and the earlier
  // one put back afterwards.
  DProject* previous = SetCurrentProject(doc.GetProject());
  if (ProjectPrintout* printout = doc.GetProject() ? GetProjectPrintout(*doc.GetProject()) : nullptr)
    printout->SetDocumentPath(doc.GetPathName());
  const int pages = PrintProjectTo(*device, true);
  SetCurrentProject(previous);
  return pages > 0 ? std::string() : "Nothing was printed.";
}

void CJVWinApp::OnAppAbout() {
  QDialog dlg(mainFrame_.get());
  BuildDialogControls(dlg, kAboutTemplate);
  // The template's picture place (its only frame) holds the program's icon.
  for (QFrame* place : dlg.findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
    // QLabel derives from QFrame, so the text controls turn up in this search too and must be
    // passed over.
    if (qobject_cast<QLabel*>(place) || !place->objectName().isEmpty()) continue;
    auto* icon = new QLabel(place);
    const int side = std::min(place->width(), place->height());
    icon->setPixmap(QPixmap::fromImage(ProgramIcon(side)));
    icon->setGeometry(0, 0, side, side);
  }
  dlg.setWindowTitle(FromAnsi("About " + fileDescription_));
  if (auto* l = FindControlAs<QLabel>(dlg, 749)) l->setText(FromAnsi(fileDescription_));
  if (auto* l = FindControlAs<QLabel>(dlg, 750)) l->setText(FromAnsi(versionText_));
  if (auto* l = FindControlAs<QLabel>(dlg, 748)) l->setText(FromAnsi(legalCopyright_));
  if (auto* ok = FindControlAs<QAbstractButton>(dlg, 1)) QObject::connect(ok, &QAbstractButton::clicked, &dlg, &QDialog::accept);
  ActiveWindowKeeper keeper(mainFrame_.get());
  dlg.exec();
}

void CJVWinApp::OnTipOfTheDay() {
  TipDialog tip(nullptr);
  ActiveWindowKeeper keeper(mainFrame_.get());
  tip.exec();
}

// True means the id belongs to the application, even if the user then cancels the dialog; false
// leaves it to others.
bool CJVWinApp::OnCommand(int id) {
  switch (id) {
    case ID_FILE_NEW: OnFileNew(); return true;
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case ID_APP_ABOUT: OnAppAbout(); return true;
    case ID_TIP_OF_THE_DAY: OnTipOfTheDay(); return true;
    case ID_FILE_PRINT_SETUP: {
      DialogRequest request;
      request.parent = mainFrame_.get();
      RunDialog(CPrintSetupDialog::kTemplateId, request);
      return true;
    }
    case ID_APP_EXIT:
      if (mainFrame_) mainFrame_->close();
      return true;
    default:
      if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        OnOpenRecentFile(id);
        return true;
      }
      return false;
  }
}

bool CJVWinApp::OnUpdateCommand(int id, CommandState& s) {
  switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_APP_ABOUT:
    case ID_TIP_OF_THE_DAY:
    case ID_APP_EXIT:
      return true;
    case ID_FILE_PRINT_SETUP:
      s.notInBuild = !HasDialog(CPrintSetupDialog::kTemplateId);
      return true;
    default:
      if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        const size_t i = static_cast<size_t>(id - ID_FILE_MRU_FIRST);
        s.enabled = i < recent_.size();
        // The second entry reads "&2 " and its path, with the digit as access key. In an empty
        // list the first slot shows "Recent File", disabled, and the others have no text.
        s.text = i < recent_.size() ? "&" + std::to_string(i + 1) + " " + recent_[i]
                                    : (i == 0 ? std::string("Recent File") : std::string());
        return true;
      }
      return false;
  }
}

// Checks the index because AdmissionFlag() reads its array without a test.
bool GetAdmissionFlag(int i) {
  CJVWinApp* app = CJVWinApp::Instance();
  return app && i >= 0 && i < 2 && app->AdmissionFlag(i);
}
