#pragma once
// A project document: the project, the kind of file it was read from (so
// Save writes the same kind), its title, path and modified flag, and its
// child frames. The template makes documents, their frames and views.
//
// File kinds: 0 binary project archive (".jvb"), 1 import/export text file
// (".jva"), 2 old text project file (".jv", read only).

#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"

class CJVMdiChildWnd;
class CJVDocTemplate;
class DProject;
class QWidget;

enum DocumentFileKind : int { kFileBinary = 0, kFileText = 1, kFileOldText = 2 };

class CJVWinDoc : public CommandTarget {
 public:
  explicit CJVWinDoc(CJVDocTemplate& tmpl);
  ~CJVWinDoc() override;
  CJVWinDoc(const CJVWinDoc&) = delete;
  CJVWinDoc& operator=(const CJVWinDoc&) = delete;

  DProject* GetProject() const { return project_; }
  int GetFileKind() const { return fileKind_; }
  void SetFileKind(int kind) { fileKind_ = kind; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title);
  const std::string& GetPathName() const { return pathName_; }
  void SetPathName(const std::string& path, bool addToRecent = true);
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true);

  const std::vector<CJVMdiChildWnd*>& Frames() const { return frames_; }
  void AddFrame(CJVMdiChildWnd* frame);
  void RemoveFrame(CJVMdiChildWnd* frame);
  void UpdateAllViews(QWidget* sender, int hint, const void* hintObject);
  void UpdateFrameTitles();

  bool OnNewDocument();
  bool OnOpenDocument(const std::string& path);
  // Saves to path, or through the save dialog when path is null.
  bool DoSave(const std::string* path);
  bool WriteFile(const std::string& path, int kind);
  // Asks before losing changes; false to stop the close.
  bool SaveModified();
  // Whether Save writes the document's own file: it has one, it may be read
  // and written, and it is not marked read-only; else Save is Save As.
  bool SavesInPlace() const;
  bool CanCloseFrame(CJVMdiChildWnd* frame);
  void OnFileSave();
  void OnFileSaveAs();
  // Transfer > Project...: the transfer dialog on the current project.
  void RunTransferDialog();

  // The save dialog's proposed name for a document without a path.
  static std::string ProposedName(const std::string& title);
  // The proposed name for a document with a path: ".kpa" becomes ".jva".
  static std::string ProposedNameForPath(const std::string& path);

  // A save goes through the save dialog once (after a conversion whose
  // new name is taken by another file).
  void RequireSaveAs() { forceSaveAs_ = true; }

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  CJVDocTemplate& template_;
  DProject* project_ = nullptr;
  int fileKind_ = kFileText;
  std::string title_;
  std::string pathName_;
  bool modified_ = false;
  bool forceSaveAs_ = false;
  std::vector<CJVMdiChildWnd*> frames_;
};

// How the save dialog is asked for a name: the proposed path in, the chosen
// one out, with the file kind in and out; false when cancelled. The
// application installs the real dialog; tests a scripted one.
using SavePrompt = bool (*)(std::string& path, int& kind);
void SetSavePrompt(SavePrompt prompt);

class CJVDocTemplate {
 public:
  CJVDocTemplate() = default;
  ~CJVDocTemplate();

  // Opens a document: with a path it is read, without one a new untitled
  // project is made. Answers the document, or null.
  CJVWinDoc* OpenDocumentFile(const std::string* path, bool makeVisible = true);
  CJVMdiChildWnd* CreateFrame(CJVWinDoc& doc, int kind, int key, bool makeVisible);
  void CloseDocument(CJVWinDoc* doc);
  // Closes every document (asking about changes); false when one refused.
  bool CloseAllDocuments();
  // At the end of the program: every document goes, nothing is asked.
  void CloseAllDocumentsWithoutAsking();
  const std::vector<std::unique_ptr<CJVWinDoc>>& Documents() const { return documents_; }
  // The view kind a document's first frame gets.
  void SetFirstViewKind(int kind) { firstViewKind_ = kind; }
  int GetFirstViewKind() const { return firstViewKind_; }

 private:
  std::vector<std::unique_ptr<CJVWinDoc>> documents_;
  int untitledCount_ = 0;
  int firstViewKind_ = 0;
};
