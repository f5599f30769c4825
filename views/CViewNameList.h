#pragma once
// The project's I/O name list (view kind 15): names of PLC addresses with
// comments, added, changed and deleted in the form below the list;
// exported and imported as name files (and a node's OID file); every I/O
// reference of the project rebound to the names, and a name made for every
// address used without one. While the driver or a PLC tool's name file
// gives the names, the list shows those and only Export is open.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class DIONaming;
class DIONamingContainer;
class FullRowListCtrl;
class IOProperty;
class IOSignalFieldGroup;
class ProjectTagLink;
class ListEditCycle;

class CViewNameList : public CFormViewGeneral {
 public:
  static constexpr int kTemplateId = 406;
  enum : int { kList = 984, kName = 328, kAddress = 338, kComment = 340, kDatatypeLabel = 830, kDatatype = 335,
               kTagLabel = 1087, kTagName = 908, kTagEditor = 222, kUpdate = 221, kAdd = 744, kDelete = 223,
               kExport = 469, kImport = 468, kRebind = 470, kUndefined = 471, kExit = 2 };
  static constexpr int kSeparatorDialog = 411;

  explicit CViewNameList(CJVWinDoc& doc);
  ~CViewNameList() override;

  void Init() override;
  void RegisterLayout() override;
  void Store() override;
  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  void Refresh();
  void UpdateButtons();
  void ShowSelection();
  bool IsNameUnique(const std::string& ansiName) const;
  // An empty tag-sharing name is never a clash.
  bool IsTagNameUnique(const std::string& ansiTag) const;
  int FindInsertIndex(const DIONaming& entry) const;
  void OnAdd();
  void OnUpdateEntry();
  void OnDelete();
  void ClearDeletedNames();
  void Rebind();
  void OnUndefined();
  void CopyRows();
  void OnExport();
  void OnImport();
  void OnHeaderClicked(int column);

  bool IsOutsideMode() const;
  FullRowListCtrl& List() const { return *list_; }
  DIONamingContainer* Names() const;
  int SortKey() const { return sortKey_; }

  // The file dialogs (answer the path, "" for Cancel); tests replace them.
  using FileChooser = std::function<std::string(QWidget* parent, bool save, bool oid)>;
  static void SetFileChooser(FileChooser chooser);

 private:
  // The form read: the name (trailing blanks off), the address and
  // datatype from the signal group, the comment.
  bool ReadForm(std::string& name, std::string& address, uint32_t& datatype, std::string& comment);
  void ClearForm();
  // The tag-sharing name typed (trailing blanks off); empty without a server.
  std::string FormTagName() const;
  ProjectTagLink* TagLink() const;
  // The entry's row among the listed ones, in the container's order;
  // answers its row.
  int InsertRow(DIONaming& entry);
  DIONaming* EntryOfRow(int row) const;
  int RowOfEntry(const DIONaming* entry) const;
  bool ValidAddress(const std::string& address) const;
  void Message(int stringId) const;
  // Every I/O property of the project, each offered to f.
  void ForEachProjectSignal(const std::function<void(IOProperty&)>& f);

  CJVWinDoc& doc_;
  FullRowListCtrl* list_ = nullptr;
  std::unique_ptr<IOSignalFieldGroup> signal_;
  std::unique_ptr<IOProperty> signalObject_;
  std::unique_ptr<ListEditCycle> cycle_;
  std::vector<std::string> deletedNames_;
  int sortKey_ = 1;
  bool refreshing_ = false;
  bool showing_ = false;
  bool connected_ = false;
};

void RegisterNameListView();
