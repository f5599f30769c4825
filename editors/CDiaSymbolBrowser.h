#pragma once
// The symbol browser (368): a file chooser that lists every picture file of
// a folder as its name over a preview in the terminal's colours, with its
// own list of file-system roots ("Drives:") and of folders
// ("Directories:"), and that turns the chosen file into a new symbol named
// through Create Symbol. It keeps its folder for the next time instead of
// changing the program's current folder.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/BitmapFileItem.h"
#include "ui/CDiaGeneral.h"

class DSymbol;
class QComboBox;
class QListWidget;

namespace symbolbrowser {

// The extensions searched, in this order.
const std::vector<std::string>& PictureExtensions();

struct PictureFile {
  std::string name;  // the file name
  std::string path;
  int width = 0;
  int height = 0;
};
// The picture files of a folder, extension by extension (names in
// ascending order within one): files whose picture header cannot be read,
// whose size exceeds the bitmaps the program takes, or TIFF files of LZW
// compression are left out, as are hidden files and folders.
std::vector<PictureFile> ListPictureFiles(const std::string& folder);
// The same, telling `step` before the first file and after each file read
// how many bytes of how many are done (the sizes of the files to read); a
// step that answers false ends the list with the files found so far. A
// folder without candidate files tells no step.
using ScanStep = std::function<bool(uint64_t done, uint64_t total)>;
std::vector<PictureFile> ListPictureFiles(const std::string& folder, const ScanStep& step);
// Whether a TIFF file's first image says LZW compression (tag 259 = 5).
bool IsLzwTiff(const std::string& path);
// The height of a list entry: the text lines and the picture (at most the
// screen's height), at most 255.
int EntryHeight(int textHeight, int pictureHeight, int screenHeight);
// The name proposed for a file: cut before its first '.', then to the
// longest symbol name (when above 0).
std::string ProposedName(const std::string& fileName, int maxLength);

// The entries of the folder list: the parts of the path from the root down
// (kind 21, the last one kind 22: the current folder) and the sub-folders
// (kind 20), with their indent levels.
struct FolderEntry {
  std::string text;
  int kind = 20;
  int level = 0;
};
std::vector<FolderEntry> FolderEntries(const std::string& folder);
// Where a double click on a folder entry goes: nothing ("") for the
// current folder; a path part other than the root: the path cut after the
// first part of that name; else the root or the sub-folder.
std::string FolderTarget(const std::string& current, const FolderEntry& entry);
// The file-system roots the drive list offers: the root, the home folder
// and the mounted volumes.
std::vector<std::string> Roots();

}  // namespace symbolbrowser

class CDiaSymbolBrowser : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 368;
  static constexpr int kSymbols = 864;
  static constexpr int kDrives = 100;
  static constexpr int kFolders = 101;
  static constexpr int kHiddenDrives = 102;

  // target receives the imported picture on OK.
  CDiaSymbolBrowser(DSymbol& target, QWidget* parent = nullptr);
  ~CDiaSymbolBrowser() override;

  void Init() override;
  void OnOK() override;
  void OnCancel() override { done(QDialog::Rejected); }

  // Lists the folder's pictures and its folders.
  void OpenFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  int EntryCount() const;
  BitmapFileItem* Entry(int row) const;

  // The folder the next browser opens in (the last one shown).
  static std::string RememberedFolder();
  static void SetRememberedFolder(const std::string& folder);

 private:
  void FillFolders();
  void FillDrives();
  void Scan();

  DSymbol& target_;
  std::string folder_;
  std::vector<std::unique_ptr<BitmapFileItem>> items_;
  std::vector<symbolbrowser::FolderEntry> folders_;
  QListWidget* symbols_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QComboBox* drives_ = nullptr;
};

// Registers 368 (DialogRequest::object: the DSymbol that takes the picture).
void RegisterSymbolBrowser();
