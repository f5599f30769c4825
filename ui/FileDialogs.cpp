/*
 * Runs the file open and save dialogs on Qt's own widget dialog, keeping the typed name and the
 * selected file type in step. Editing the name selects the type with that extension, and choosing
 * a type rewrites the name's extension. On confirming, accept builds the full path, OnFileNameOK
 * checks and completes it and stores it in path_, and only then do the existence questions follow.
 * The project dialog adds its types and start folder, and after an accepted run takes over the
 * kind and the folder. Filter indexes count from 1, with 0 for no selection.
 */
#include "ui/FileDialogs.h"
#include "ui/DialogRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "platform/CRuntime.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "ui/DialogTemplate.h"

namespace fs = std::filesystem;

namespace {

// The extension of a path's name, with its dot ("" without one).
std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/plan" has no extension, while
  // "/a/plan.x.jva" has ".jva".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

// Cuts the old extension by its length, so "plan.jva" becomes "plan.jvb", and a name without one
// simply gets it appended.
std::string WithExtension(const std::string& path, const std::string& extension) {
  const std::string old = ExtensionOf(path);
  return path.substr(0, path.size() - old.size()) + extension;
}

// The extension of a pattern from its first '.' on.
std::string PatternExtension(const std::string& pattern) {
  // Searches from the front, unlike ExtensionOf, so "*.a.b" gives ".a.b".
  const size_t dot = pattern.find('.');
  return dot == std::string::npos ? std::string() : pattern.substr(dot);
}

QString FilterText(const CJVFileDialog::Filter& f) {
  QString text = FromAnsi(f.description);
  // Qt reads a filter's patterns from its parentheses.
  if (!text.contains(QLatin1Char('('))) text += QStringLiteral(" (") + FromAnsi(f.pattern) + QLatin1Char(')');
  return text;
}

}  // namespace

CJVFileDialog::CJVFileDialog(bool open, QWidget* parent) : QFileDialog(parent), open_(open) {
  // The name edit is looked up as a child widget, which a native dialog would not offer.
  setOption(QFileDialog::DontUseNativeDialog, true);
  // Qt's own overwrite question is off because accept asks it.
  setOption(QFileDialog::DontConfirmOverwrite, true);
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  connect(this, &QFileDialog::filterSelected, this, [this] { OnTypeChange(); });
  // textEdited reports only the user's typing, so the setText in SetNameText does not come back to
  // OnFileNameChange.
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    connect(edit, &QLineEdit::textEdited, this, [this] { OnFileNameChange(); });
  // Never the program's working folder: a caller that knows better sets
  // another.
  SetInitialFolder(DocumentsFolder());
}

std::string CJVFileDialog::DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when the platform names no documents folder or the named one
  // does not exist.
  return ToAnsi(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

void CJVFileDialog::AddFilter(const std::string& description, const std::string& pattern, bool makeDefault) {
  filters_.push_back({description, pattern});
  if (makeDefault) {
    // Drops the leading "*.", so "*.jva" leaves "jva", the form without a dot that
    // setDefaultSuffix is given.
    defaultExtension_ = pattern.size() > 2 ? pattern.substr(2) : std::string();
    // Counted after the push, so the size is the new filter's index from 1.
    defaultIndex_ = static_cast<int>(filters_.size());
  }
  RebuildNameFilters();
}

void CJVFileDialog::RebuildNameFilters() {
  QStringList list;
  for (const Filter& f : filters_) list << FilterText(f);
  setNameFilters(list);
  setDefaultSuffix(FromAnsi(defaultExtension_));
  // Replacing the list resets the selection, so the default is selected again. A type chosen with
  // SetFilterIndex therefore has to be set after the last AddFilter.
  if (defaultIndex_ > 0) SetFilterIndex(defaultIndex_);
}

void CJVFileDialog::AddExtension(const std::string& extension) { extensions_.push_back(extension); }
void CJVFileDialog::SetTitleFromId(uint32_t stringId) { setWindowTitle(FromAnsi(LoadString(stringId))); }
void CJVFileDialog::SetInitialFolder(const std::string& folder) { setDirectory(FromAnsi(folder)); }
void CJVFileDialog::SetInitialFolderFromPath(const std::string& path) { SetInitialFolder(FolderOf(path)); }
void CJVFileDialog::SetFileName(const std::string& name) {
  // Only the name part is used; the folder is set separately.
  selectFile(FromAnsi(fs::path(name).filename().string()));
}

// Gives "/a" for "/a/x.jva", "/" for "/x.jva" and an empty string for a bare name.
std::string CJVFileDialog::FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int CJVFileDialog::GetFilterIndex() const {
  // Found by text, so filters need distinct texts; of two equal ones the first would be reported.
  const int i = nameFilters().indexOf(selectedNameFilter());
  return i < 0 ? 0 : i + 1;
}

void CJVFileDialog::SetFilterIndex(int index) {
  // An index out of range is ignored and the selection stays.
  if (index >= 1 && index <= static_cast<int>(filters_.size())) selectNameFilter(nameFilters().at(index - 1));
}

std::string CJVFileDialog::GetTypeExtension() const {
  const int index = GetFilterIndex();
  // With no type selected the first allowed extension stands in.
  if (index == 0) return extensions_.empty() ? std::string() : extensions_.front();
  return PatternExtension(filters_[static_cast<size_t>(index - 1)].pattern);
}

bool CJVFileDialog::SelectTypeByExtension(const std::string& extension) {
  for (size_t i = 0; i < filters_.size(); ++i) {
    // Case does not matter, so "plan.JVB" selects the "*.jvb" type. Without a match the first type
    // is selected and the result is false.
    if (crt::EqualsNoCase(PatternExtension(filters_[i].pattern), extension)) {
      if (GetFilterIndex() != static_cast<int>(i) + 1) SetFilterIndex(static_cast<int>(i) + 1);
      return true;
    }
  }
  if (!filters_.empty() && GetFilterIndex() != 1) SetFilterIndex(1);
  return false;
}

std::string CJVFileDialog::GetNameText() const {
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) return ToAnsi(edit->text());
  const QStringList files = selectedFiles();
  return files.isEmpty() ? std::string() : fs::path(ToAnsi(files.first())).filename().string();
}

void CJVFileDialog::SetNameText(const std::string& text) {
  // A name that is only an extension is shown as a pattern, ".jvb" as "*.jvb".
  const std::string shown = (!text.empty() && text[0] == '.') ? "*" + text : text;
  if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    edit->setText(FromAnsi(shown));
  else
    selectFile(FromAnsi(shown));
}

std::string CJVFileDialog::ChosenPath() const {
  const std::string name = GetNameText();
  // A typed absolute path overrides the folder shown. An empty name yields the folder with a
  // trailing slash, which accept treats as a folder and so stays open.
  if (!name.empty() && name[0] == '/') return name;
  const std::string folder = ToAnsi(directory().absolutePath());
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string CJVFileDialog::GetChosenFolder() const { return FolderOf(path_); }

bool CJVFileDialog::IsUsablePath(const std::string& path) {
  std::error_code ec;
  // Wildcards and existing paths pass without the probe below.
  if (path.find_first_of("*?") != std::string::npos || fs::exists(path, ec)) return true;
  // The probe creates the file to learn whether the folder permits it. O_EXCL makes the call fail
  // if the file has appeared meanwhile, so the unlink removes only a file made here.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

namespace {
void ShowInvalidFileName() { ShowMessage("Invalid filename", LoadString(32900), PromptIcon::Warning); }
}  // namespace

bool CJVFileDialog::OnFileNameOK(const std::string& chosen) {
  // Anything past 258 bytes is dropped before the checks, and the shortened path is what path_
  // receives.
  std::string path = chosen.substr(0, 258);
  if (!IsUsablePath(path)) {
    ShowInvalidFileName();
    return false;
  }
  const std::string extension = ExtensionOf(path);
  // A missing extension or a lone dot is not refused, as it is filled in further down.
  if (!extensions_.empty() && !extension.empty() && extension != ".") {
    bool allowed = false;
    for (const std::string& e : extensions_) allowed = allowed || crt::EqualsNoCase(e, extension);
    if (!allowed) {
      std::string message = LoadString(18000);
      for (const std::string& e : extensions_) message += " '" + e + "' ";
      message += LoadString(18002);
      ShowMessage(message, LoadString(32900), PromptIcon::Warning);
      return false;
    }
  }
  // With the "*.jva" type selected, both "plan" and "plan." become "plan.jva", and the name edit
  // shows the result.
  if (extension.empty() || extension == ".") {
    path = WithExtension(path, GetTypeExtension());
    SetNameText(fs::path(path).filename().string());
  }
  SelectTypeByExtension(GetTypeExtension());
  // Set only after the checks have passed; accept and GetChosenFolder read it from here.
  path_ = path;
  return true;
}

void CJVFileDialog::OnFileNameChange() {
  const std::string extension = ExtensionOf(GetNameText());
  // Runs on each edit, so a half-typed ".jv" with no type of its own selects the first type until
  // the extension matches.
  if (!extension.empty()) SelectTypeByExtension(extension);
}

void CJVFileDialog::OnTypeChange() {
  // Without a selected type there is no extension to put on the name.
  if (GetFilterIndex() == 0) return;
  const std::string name = GetNameText();
  if (name.empty()) return;
  SetNameText(WithExtension(name, GetTypeExtension()));
}

void CJVFileDialog::accept() {
  const std::string chosen = ChosenPath();
  std::error_code ec;
  // A folder is entered instead of chosen, and the name is cleared for the next entry.
  if (fs::is_directory(chosen, ec)) {
    setDirectory(FromAnsi(chosen));
    SetNameText({});
    return;
  }
  if (!OnFileNameOK(chosen)) return;
  // Tests path_, not the typed text, because OnFileNameOK may have added the extension.
  if (open_ && !fs::exists(path_, ec)) {
    ShowMessage(fs::path(path_).filename().string() + "\nFile not found.\nPlease verify the correct file name was given.",
                ToAnsi(windowTitle()), PromptIcon::Warning);
    return;
  }
  // No is the default answer, and anything but Yes keeps the dialog open.
  if (!open_ && fs::exists(path_, ec) &&
      AskUser(fs::path(path_).filename().string() + " already exists.\nDo you want to replace it?",
              ToAnsi(windowTitle()), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No) != PromptAnswer::Yes)
    return;
  // Closes through QDialog directly, so QFileDialog's own accept and its checks do not run.
  QDialog::done(QDialog::Accepted);
}

CProjectFileDialog::CProjectFileDialog(const std::string& fileName, uint32_t titleStringId, int fileKind, bool open,
                                       QWidget* parent)
    : CJVFileDialog(open, parent), kind_(fileKind) {
  SetTitleFromId(titleStringId);
  AddExtension(".jva");
  AddExtension(".jvb");
  if (open) AddExtension(".jv");
  // The order fixes the indexes: 1 for ".jva", 2 for ".jvb" and, when opening, 3 for ".jv". The
  // start type and TakeResult depend on it.
  AddFilter("JVQ Ascii (*.jva)", "*.jva", true);
  AddFilter("JVQ Binary file (*.jvb)", "*.jvb", false);
  if (open) AddFilter("JV Ascii (*.jv)", "*.jv", false);
  const std::string folder = FolderOf(fileName);
  // Opening starts in the project folder even if the file name has a folder; saving stays with the
  // file's own folder when it has one.
  if (open || folder.empty())
    SetInitialFolder(ProjectFolder());
  else
    SetInitialFolder(folder);
  if (!fileName.empty()) SetFileName(fileName);
  // A save starts on the type of the document's kind.
  SetFilterIndex(open ? 1 : fileKind == 0 ? 2 : fileKind == 2 ? 3 : 1);
}

std::string CProjectFileDialog::ProjectFolder() {
  std::error_code ec;
  // A project folder that is not set or no longer exists gives way to the documents folder. The
  // error code keeps is_directory from throwing.
  if (DMain* main = GetCurrentMain(); main && !main->GetProjectDirectory().empty() &&
                                      fs::is_directory(main->GetProjectDirectory(), ec))
    return main->GetProjectDirectory();
  return DocumentsFolder();
}

void CProjectFileDialog::TakeResult() {
  // After saving, the selected type decides the kind: index 2 gives 0, index 1 gives 1. Opening
  // leaves the kind passed in.
  if (!IsOpenDialog()) {
    const int index = GetFilterIndex();
    kind_ = index == 2 ? 0 : index == 3 ? 2 : 1;
  }
  // The next project dialog that opens a file starts in this folder.
  if (DMain* main = GetCurrentMain()) main->SetProjectDirectory(GetChosenFolder());
}

int CJVFileDialog::exec() {
  // A local object, so it lasts until the modal loop has returned.
  ActiveWindowKeeper keeper(parentWidget());
  return QFileDialog::exec();
}

int CProjectFileDialog::DoModal() {
  const int result = exec();
  // A cancelled dialog changes neither the kind nor the project folder, and path_ is only sure to
  // be filled after acceptance.
  if (result == QDialog::Accepted) TakeResult();
  return result;
}
