#pragma once
// The message library: the library view (kind 10) lists the numbered
// message tables, the table view (kind 11, one per table) the numbered
// messages of one table. Both are one form: a number and a text edited in
// a working copy, Add, Update and Delete, and row copy, cut and paste; what
// differs is the container and the item, given by each view.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class DBase;
class DContainer;
class FullRowListCtrl;
class ListEditCycle;
class StringProperty;
class UIntProperty;

// What tells the two views apart, as data.
struct TextLibraryShape {
  const DialogTemplate* tmpl;
  int numberEdit, textEdit;
  const char* textColumn;    // "Name" or "Text"
  int deleteQuestion;        // string id
  int clipboardKind;         // 97 or 98
  bool signedNumber;         // "%d" or "%u"
};

class CViewTextLibraryBase : public CFormViewGeneral {
 public:
  enum : int { kList = 984, kUpdate = 221, kAdd = 744, kDelete = 223, kExit = 2 };

  CViewTextLibraryBase(CJVWinDoc& doc, const TextLibraryShape& shape);
  ~CViewTextLibraryBase() override;

  void Init() override;
  void RegisterLayout() override;
  bool GetField(int index, FieldDesc& field) override;
  bool Validate() override;
  void Store() override;
  QTreeWidget* GetListCtrl() override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  void FillList();
  void ShowSelection();
  void UpdateButtons();
  void OnAdd();
  void OnUpdateItem();
  void DeleteSelected(bool ask);
  void Copy();
  void Cut();
  void Paste();

  FullRowListCtrl& List() const { return *list_; }

 protected:
  // The container the rows show (null: none) and its items.
  virtual DContainer* Items() const = 0;
  virtual int IndexOfNumber(uint32_t number) const = 0;
  virtual DBase& Working() = 0;
  virtual UIntProperty& WorkingNumber() = 0;
  virtual StringProperty& WorkingText() = 0;
  // An empty item, or a copy of the one given.
  virtual void SetWorking(const DBase* item) = 0;
  virtual uint32_t NumberOf(const DBase& item) const = 0;
  virtual std::string TextOf(const DBase& item) const = 0;
  // What Add stores for the working item (its size is what the project
  // grows by): a copy of it, or a new empty table for the library.
  virtual std::unique_ptr<DBase> ItemToAdd() const = 0;
  // Adds the working item in number order; its index or -1.
  virtual int AddWorking() = 0;
  virtual bool SetWorkingAt(int index) = 0;
  virtual bool CanAddMore() const { return true; }
  // A pasted item: inserted when its number is new (while there is room),
  // else copied over the item of its number.
  virtual void PasteItem(const DBase& item) = 0;
  virtual std::unique_ptr<DContainer> MakeClipboardContainer() const = 0;
  virtual void AddToClipboardContainer(DContainer& container, const DBase& item) const = 0;
  // After Update and Delete (the library view tells the table views).
  virtual void AfterChange() {}
  void RefillOnBlockChanges();

  CJVWinDoc& doc_;
  const TextLibraryShape& shape_;
  FullRowListCtrl* list_ = nullptr;
  std::unique_ptr<ListEditCycle> cycle_;
  uint32_t number_ = 0;
  int32_t signedNumber_ = 0;
  std::string text_;
  int loadedRow_ = -1;
  int loadedCount_ = 0;
  bool showing_ = false;

 private:
  bool ParsedNumber(uint32_t& number) const;
  struct ListRowCommands RowCommands();
};

class DTextLibrary;
class DTextLibraryTable;
class DTextLibraryText;

class CViewTextLibrary : public CViewTextLibraryBase {
 public:
  static constexpr int kTemplateId = 392;
  static constexpr int kEdit = 737;

  explicit CViewTextLibrary(CJVWinDoc& doc);
  ~CViewTextLibrary() override;

  std::string GetPrintTitle() const override;
  void Init() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  void OnEdit();

 protected:
  DContainer* Items() const override;
  int IndexOfNumber(uint32_t number) const override;
  DBase& Working() override;
  UIntProperty& WorkingNumber() override;
  StringProperty& WorkingText() override;
  void SetWorking(const DBase* item) override;
  uint32_t NumberOf(const DBase& item) const override;
  std::string TextOf(const DBase& item) const override;
  std::unique_ptr<DBase> ItemToAdd() const override;
  int AddWorking() override;
  bool SetWorkingAt(int index) override;
  void PasteItem(const DBase& item) override;
  std::unique_ptr<DContainer> MakeClipboardContainer() const override;
  void AddToClipboardContainer(DContainer& container, const DBase& item) const override;
  void AfterChange() override;

 private:
  DTextLibrary* Library() const;
  std::unique_ptr<DTextLibraryTable> working_;
};

class CViewTextLibraryTable : public CViewTextLibraryBase {
 public:
  static constexpr int kTemplateId = 393;

  // The table is the one SetPendingTextLibraryTable left.
  explicit CViewTextLibraryTable(CJVWinDoc& doc);
  ~CViewTextLibraryTable() override;

  int GetTable() const { return tableNumber_; }
  std::string GetPrintTitle() const override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;

 protected:
  DContainer* Items() const override;
  int IndexOfNumber(uint32_t number) const override;
  DBase& Working() override;
  UIntProperty& WorkingNumber() override;
  StringProperty& WorkingText() override;
  void SetWorking(const DBase* item) override;
  uint32_t NumberOf(const DBase& item) const override;
  std::string TextOf(const DBase& item) const override;
  std::unique_ptr<DBase> ItemToAdd() const override;
  int AddWorking() override;
  bool SetWorkingAt(int index) override;
  bool CanAddMore() const override;
  void PasteItem(const DBase& item) override;
  std::unique_ptr<DContainer> MakeClipboardContainer() const override;
  void AddToClipboardContainer(DContainer& container, const DBase& item) const override;

 private:
  DTextLibraryTable* Lookup() const;
  int tableNumber_;
  DTextLibraryTable* table_ = nullptr;
  std::unique_ptr<DTextLibraryText> working_;
};

// The table the next table view edits; the opening of a table view sets it.
void SetPendingTextLibraryTable(int number);
// Opens (or activates) the view of the table.
bool OpenTextLibraryTableView(int number);
void RegisterTextLibraryViews();
