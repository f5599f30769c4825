#pragma once
// The list of a project's blocks, the first view of every document: number,
// kind, size in terminal bytes and name of each block; the buttons open,
// edit the header of, create and delete blocks.

#include <cstdint>
#include <string>

#include "app/Commands.h"
#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class DBlockContainer;
class FullRowListCtrl;

class CViewBlockList : public CFormViewGeneral {
 public:
  static constexpr int kList = 984;
  static constexpr int kNew = 5;
  static constexpr int kOpen = 4;
  static constexpr int kHeader = 3;
  static constexpr int kDelete = 223;
  static constexpr int kExit = 1;
  static constexpr uint32_t kDropNone = 65535;

  explicit CViewBlockList(CJVWinDoc& doc);

  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  void Init() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;

  FullRowListCtrl& List() { return *list_; }
  // The rows again from the project's blocks; the block numbered drop
  // loses its row.
  void Refresh(uint32_t drop = kDropNone);
  void UpdateButtons();
  // Delete with the question (the button, the Delete key, Edit > Clear) or
  // without it (Cut).
  void DeleteSelected(bool ask);
  bool IsCutNotAllowed() const { return cutNotAllowed_; }
  // The block number of a row.
  uint32_t RowNumber(int row) const;
  // The selected blocks to the clipboard as a block container (graphic
  // blocks with the project symbols they show); the container from the
  // clipboard into the project, asking a new number for a block whose
  // number is taken (Cancel skips that block).
  void CopySelected();
  void PasteBlocks();
  // New...: after the project's size and block-count checks agree, the
  // Block Header dialog without a block makes the new block.
  void NewBlock();
  // Header: the Block Header dialog on the one selected block.
  void EditHeader();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;
  // The buttons follow the right edge; the list takes the rest.
  void RegisterLayout() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  DBlockContainer* Blocks() const;

  CJVWinDoc& doc_;
  FullRowListCtrl* list_;
  bool cutNotAllowed_ = true;
};

// Makes the block list the view of kind 0.
void RegisterBlockListView();
// The private clipboard format of project objects.
void RegisterPrivateClipboardFormat();
unsigned GetPrivateClipboardFormat();
// Pastes the clipboard's blocks into the document's project as the block
// list does (a taken number asks the Block No dialog, a block of the other
// kind is replaced, hints 1 and 2 from the sender); the count pasted.
int PasteBlocksIntoProject(CJVWinDoc& doc, QWidget* sender);
