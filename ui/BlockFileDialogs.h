#pragma once
// Block templates (".jvt") and object library files (".jvl"): a whole
// import/export project holding exactly one block, with the terminal type
// and PLC driver of the project it came from and the symbols its objects
// use. Reading converts the block to the current project's terminal and
// driver when they differ.

#include <memory>
#include <string>

#include "ui/FileDialogs.h"

struct DPoint;
class DBase;
class DBlock;
class DGraphicBlock;
class DGrGroup;
class DProject;

class CBlockFileDialog : public CJVFileDialog {
 public:
  // holder: the caller's block (the block to write; null for a read).
  // pattern: "*.jvl" gives the default extension and, when initialName is
  // set, the initial file name; filter: "Description (*.jvl)|*.jvl||".
  CBlockFileDialog(DBase** holder, bool open, const char* pattern, bool initialName, const char* filter,
                   QWidget* parent);
  ~CBlockFileDialog() override;

  // Runs the dialog; on OK the file is written (export mode) or read.
  int DoModal();
  // What the dialog does before it shows: PrepareName and the proposed
  // file name.
  virtual void InitDialog();
  virtual void PrepareName() {}
  // Write or read the file at path; non-zero on success.
  virtual bool WriteFile(const std::string& path);
  virtual bool ReadFile(const std::string& path);

  bool IsExportMode() const { return exportMode_; }
  bool HasWritten() const { return written_; }
  bool HasRead() const { return read_; }
  // The block made from the file read; the caller owns it afterwards.
  std::unique_ptr<DBlock> TakeReadBlock();
  const std::string& GetDefaultFileName() const { return defaultFileName_; }
  const std::string& GetItemName() const { return name_; }

  // The block of a file name without the characters a name cannot hold.
  static std::string CleanFileName(const std::string& text);
  // Copies a symbol the destination lacks (and its terminal does not
  // predefine) from the source project.
  static void CopySymbolIfMissing(DProject& source, DProject& destination, const std::string& name);
  // The remembered folders (initially the program's own folder).
  static std::string& TemplateFolder();
  static std::string& LibraryFolder();

 protected:
  std::string name_;
  std::unique_ptr<DBlock> readBlock_;
  bool written_ = false;
  bool read_ = false;
  DBase** holder_;
  bool exportMode_ = false;
  std::string defaultFileName_;
};

class CTemplateFileDialog : public CBlockFileDialog {
 public:
  // A block of the current project saves; any other block (a new one of
  // the block creation dialog) reads.
  CTemplateFileDialog(DBase** holder, QWidget* parent);
  void PrepareName() override;
};

class CLibraryFileDialog : public CBlockFileDialog {
 public:
  // A group with objects saves; an empty group reads.
  CLibraryFileDialog(DGrGroup& group, QWidget* parent);
  ~CLibraryFileDialog() override;
  void InitDialog() override;
  void PrepareName() override;
  bool WriteFile(const std::string& path) override;
  bool ReadFile(const std::string& path) override;

 private:
  std::unique_ptr<DGraphicBlock> block_;  // holds the group copy while it is written
  DBase* blockHolder_ = nullptr;
  std::unique_ptr<DGrGroup> group_;
  bool hasObjects_ = false;
};

// What the object library command asks of the graphic block editor.
class ObjectLibraryEditor {
 public:
  virtual ~ObjectLibraryEditor() = default;
  virtual int GetSelectionCount() const = 0;
  virtual DBase* GetSelectedObject(int index) const = 0;
  virtual void ClearSelection() = 0;
  // Inserts (copies of) the objects of a block into the edited block.
  virtual void InsertBlockObjects(DBlock& block) = 0;
  // Selects the top-most object at the point.
  virtual void SelectObjectAt(const DPoint& point) = 0;
  virtual void InvalidateView() = 0;
};

// Object > Library on an editor: exactly one selected group is saved into
// a library file; otherwise a library file is read and its objects are
// inserted, the one at the group's top-left corner selected.
void RunObjectLibrary(ObjectLibraryEditor& editor, QWidget* parent);
