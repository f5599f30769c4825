#pragma once
// The file dialogs of project, template and library files: a filter list
// built entry by entry with a default, a list of allowed extensions (a name
// with another one is refused with a message), the extension of the chosen
// file type given to a name without one and changed with the type, and a
// check that the chosen path can be used before the dialog closes.

#include <QFileDialog>

#include <string>
#include <vector>

class CJVFileDialog : public QFileDialog {
 public:
  struct Filter {
    std::string description;
    std::string pattern;  // "*.jva"
  };

  CJVFileDialog(bool open, QWidget* parent = nullptr);
  // Gives the keyboard back to the window that had it when the dialog
  // closes.
  int exec() override;

  void AddFilter(const std::string& description, const std::string& pattern, bool makeDefault);
  void AddExtension(const std::string& extension);  // with its dot
  void SetTitleFromId(uint32_t stringId);
  void SetInitialFolder(const std::string& folder);
  void SetInitialFolderFromPath(const std::string& path);
  void SetFileName(const std::string& name);

  bool IsOpenDialog() const { return open_; }
  const std::vector<Filter>& Filters() const { return filters_; }
  const std::vector<std::string>& AllowedExtensions() const { return extensions_; }
  const std::string& DefaultExtension() const { return defaultExtension_; }
  // The filter index (from 1) selected now.
  int GetFilterIndex() const;
  void SetFilterIndex(int index);
  // The extension of the selected type (".jva"), or the first allowed one
  // when no type is selected.
  std::string GetTypeExtension() const;
  // Selects the first filter of that extension (case-insensitive); else the
  // first filter, answering false.
  bool SelectTypeByExtension(const std::string& extension);
  std::string GetNameText() const;
  void SetNameText(const std::string& text);
  // The chosen path after OK.
  const std::string& GetPathName() const { return path_; }
  std::string GetChosenFolder() const;

  // Whether a path can be used: it exists, holds a wildcard, or a file can
  // be made there (made and removed again at once).
  static bool IsUsablePath(const std::string& path);
  // The folder part of a path ("/" stays "/").
  static std::string FolderOf(const std::string& path);
  // Where a file dialog starts unless told otherwise: the user's documents
  // folder, or home where that folder is not there.
  static std::string DocumentsFolder();

  // The check before the name is taken: false keeps the dialog open, with
  // the message shown.
  virtual bool OnFileNameOK(const std::string& chosen);
  // The typed name changed / another type was chosen.
  void OnFileNameChange();
  void OnTypeChange();

  void accept() override;

 private:
  void RebuildNameFilters();
  std::string ChosenPath() const;

  bool open_;
  std::vector<Filter> filters_;
  std::vector<std::string> extensions_;
  std::string defaultExtension_;
  int defaultIndex_ = 0;
  std::string path_;
};

// The project file dialog: the three file kinds as file types.
class CProjectFileDialog : public CJVFileDialog {
 public:
  // fileKind: 0 binary, 1 import/export text, 2 old text project.
  CProjectFileDialog(const std::string& fileName, uint32_t titleStringId, int fileKind, bool open,
                     QWidget* parent = nullptr);
  int GetKind() const { return kind_; }
  // Runs the dialog; on OK the kind follows the chosen type (save
  // dialogs) and the root's project directory becomes the chosen folder.
  int DoModal();
  // What DoModal does after OK (for callers that ran the dialog themselves).
  void TakeResult();
  // The folder an open dialog, and a save of a name without folder, start
  // in: the root's project directory (the folder of the project last
  // opened or saved), else the user's documents folder.
  static std::string ProjectFolder();

 private:
  int kind_;
};
