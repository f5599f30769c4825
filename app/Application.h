#pragma once
// The application object: the start-up steps in their fixed order (profile
// and version strings, command line, splash, saved placement, root object,
// driver libraries, document template, main frame, admission flags,
// transfer settings, project folder, the command line's actions, the tip
// of the day), the idle handling, the shut-down that writes the transfer
// settings back, and the application's commands.

#include <QObject>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/Document.h"

class CMainFrame;
class DMain;
class SplashDialog;

// What the command line asks for. Arguments are compared whole: a file
// whose name holds "-syncalarms" is just a file.
struct CommandLineInfo {
  enum class Shell { Open, New, Print, PrintTo };
  Shell shell = Shell::New;
  std::string fileName;
  std::string printer;  // PrintTo: a printer name, or a path ending in ".pdf"
  bool saveSplash = false;
  bool syncAlarms = false;
  bool empty = true;

  static CommandLineInfo Parse(const QStringList& arguments);  // without the program name
  bool IsPrint() const { return shell == Shell::Print || shell == Shell::PrintTo; }
};

// The saved placement of "General": usable only when "ScreenSize" matches
// the desktop (its right edge + 1 and bottom edge + 1).
struct SavedPlacement {
  bool usable = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool maximized = false;
  // The placement saved for this desktop; not usable when it was saved on
  // a desktop of another size.
  static SavedPlacement Read(const QRect& desktop);
};
// The profile's "ScreenSize" of a desktop.
std::string ScreenSizeText(const QRect& desktop);

class CJVWinApp : public CommandTarget {
 public:
  CJVWinApp();
  ~CJVWinApp() override;
  CJVWinApp(const CJVWinApp&) = delete;
  CJVWinApp& operator=(const CJVWinApp&) = delete;

  static CJVWinApp* Instance();

  // The start; false ends the program (no root, no driver, or a print
  // command that has printed).
  bool InitInstance(const QStringList& arguments);
  int ExitInstance();

  CMainFrame* GetMainFrame() const { return mainFrame_.get(); }
  CJVDocTemplate& GetDocTemplate() { return docTemplate_; }
  DMain* GetRoot() const { return root_.get(); }
  SplashDialog* GetSplash() const { return splash_.get(); }
  const CommandLineInfo& GetCommandLine() const { return commandLine_; }
  bool IsSyncAlarms() const { return syncAlarms_; }
  bool AdmissionFlag(int i) const { return admission_[i]; }

  // Version strings of the program file's version block.
  const std::string& GetFileDescription() const { return fileDescription_; }
  const std::string& GetFileVersion() const { return fileVersion_; }
  const std::string& GetLegalCopyright() const { return legalCopyright_; }
  const std::string& GetProductName() const { return productName_; }
  const std::string& GetProductVersion() const { return productVersion_; }
  const std::string& GetDistrCompany() const { return distrCompany_; }
  const std::string& GetVersionText() const { return versionText_; }
  uint32_t GetVersionCheckWord() const { return versionWordB_; }
  static uint32_t ComputeDriverAppFlags() { return 1; }

  // The recent-file list (4 entries, "Recent File List" of the profile).
  void AddToRecentFileList(const std::string& path);
  void RemoveFromRecentFileList(std::string path);
  const std::deque<std::string>& RecentFiles() const { return recent_; }

  // The project file dialog; on OK the chosen path (and for a save the
  // kind of the chosen type).
  bool PromptProjectFileName(std::string& path, uint32_t titleId, bool open, int& kind);

  void OnFileNew();
  void OnFileOpen();
  bool OpenDocument(const std::string& path);
  void OnOpenRecentFile(int id);
  void OnAppAbout();
  void OnTipOfTheDay();
  // An old text project opened by the user becomes an import/export
  // text document ".JVA".
  void ConvertOldProjectDocument();
  // Prints a document without a dialog ("-p", "-pt"); a printer name
  // ending in ".pdf" prints into that file. Answers why nothing was
  // printed (no printer, an unknown one, a file that cannot be written),
  // or empty when it printed.
  std::string PrintDocument(CJVWinDoc& doc, const std::string& printer);
  // Closes the splash (a key or a click, or the idle check after its time).
  void CloseSplash();
  // The idle step: false when no more idle time is wanted.
  bool OnIdle(int count);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  void ReadVersionStrings();
  void ReadTransferSettings();
  void WriteTransferSettings();
  void LoadRecentFiles();
  void WriteRecentFiles();
  void ShowTipAtStartup();

  std::unique_ptr<DMain> root_;
  CJVDocTemplate docTemplate_;
  std::unique_ptr<CMainFrame> mainFrame_;
  std::unique_ptr<SplashDialog> splash_;
  CommandLineInfo commandLine_;
  bool syncAlarms_ = false;
  int exitCode_ = 0;
  bool admission_[2] = {false, false};
  uint32_t versionWordA_ = 0, versionWordB_ = 0;
  std::string companyName_, fileDescription_, fileVersion_, internalName_, originalFileName_, legalCopyright_,
      productName_, productVersion_, distrCompany_, versionText_;
  std::deque<std::string> recent_;
};

// The one rule of every idle update (the application's and the main
// frame's timers): no work while a file's progress or a transfer is busy.
bool IdleWorkAllowed();

// Watches every event of the application: a key or a click anywhere closes
// the splash at once.
class SplashCloser : public QObject {
 public:
  explicit SplashCloser(CJVWinApp& app) : app_(app) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CJVWinApp& app_;
};

// The admission flags of the terminal-type lookup.
bool GetAdmissionFlag(int i);
