#pragma once
// The I/O cross-reference: a tree with one item per PLC signal the project
// uses (its base address and symbolic name) and one child per object that
// uses it. The range of addresses is asked when the view opens; the tree
// follows the project through the update hints, keeping expanded signals
// expanded and the selection by its text. "Print view" prints the tree as
// shown: expanded signals with their objects, collapsed ones alone.

#include <functional>
#include <memory>
#include <string>

#include "model/core/IOReferenceList.h"
#include "model/core/PrintOptions.h"
#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class QTreeWidget;
class QTreeWidgetItem;

class CViewIOXReference : public CFormViewGeneral, public PrintSectionObject {
 public:
  enum : int { kTree = 1062, kExpandAll = 738, kContractAll = 739, kEdit = 737, kPrintView = 740, kExit = 2 };
  static constexpr int kRangeDialog = 391;

  explicit CViewIOXReference(CJVWinDoc& doc);
  ~CViewIOXReference() override;

  std::string GetPrintTitle() const override;
  void Init() override;
  void RegisterLayout() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;
  bool CollectSelectionIOReferences(IOReferenceList& list) override;
  bool PrintSection(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  QTreeWidget& Tree() { return *tree_; }
  IOReferenceList& References() { return list_; }

  // The references of the project in the range, collected again.
  void Collect();
  void BuildTree();
  void Edit();
  void PrintView();
  void CopySelected();
  void ExpandAll(bool expand);

  // How Print view prints once the options are replaced (the print command
  // of the form by default); answers whether a job ran.
  using PrintRunner = std::function<bool(CViewIOXReference& view)>;
  void SetPrintRunner(PrintRunner runner) { runner_ = std::move(runner); }

 private:
  QTreeWidgetItem* SelectedItem() const;
  void RestorePrintOptions();

  CJVWinDoc& doc_;
  QTreeWidget* tree_ = nullptr;
  IOReferenceList list_;
  PrintOptions saved_;
  bool replaced_ = false;
  PrintRunner runner_;
};

void RegisterIOXReferenceView();
