#pragma once
// A block's own function keys (dialog 540): the key editor of the function
// key view over the block's key list and the terminal's local key range,
// with the block's key field texts in a column of their own and the key
// field dialog behind a button. Every change is stored by Update or Clear;
// Exit writes nothing. The dialog keeps its place and column widths.
//
// The question of dialog 376: what a double click on a front panel key
// edits, its text strip, the block's local key or the project's global key.

#include <memory>
#include <string>

#include "ui/CDiaGeneral.h"
#include "views/FunctionKeyEditor.h"

class CJVWinDoc;
class DBlock;

class CDiaLocalFunctionkeys : public CDiaGeneral, public FunctionKeyEditor::Host {
 public:
  static constexpr int kTemplateId = 540;
  static constexpr int kKeyfieldDialog = 390;
  static constexpr int kBlockChangedHint = 2;

  // doc: the document the changes are told to (null: the active one).
  CDiaLocalFunctionkeys(DBlock& block, CJVWinDoc* doc = nullptr, QWidget* parent = nullptr);
  ~CDiaLocalFunctionkeys() override;

  void Init() override;
  bool Validate() override;
  void Store() override;
  void done(int result) override;

  FunctionKeyEditor& Editor() { return *editor_; }
  bool HasKeyFieldColumn() const { return keyFieldColumn_ >= 0; }
  void OnKeyField();

  // FunctionKeyEditor::Host
  bool ConfirmDiscard() override;
  bool ApplyChanges() override { return CDiaGeneral::ApplyChanges(); }
  void ShowModified(bool modified) override { CDiaGeneral::ShowModified(modified); }
  bool IsModified() const override { return CDiaGeneral::IsModified(); }
  void SendHint(int hint, const void* object, bool own) override;
  void MarkDocumentModified() override;
  void WriteExtraColumns(QTreeWidgetItem& row, uint32_t number) override;

  // The row the next dialog selects when it opens (key number - 1; 0 after).
  static void SetRowToSelect(int row);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool KeyFieldText(uint32_t number, std::string& text) const;
  void RestorePlacement();
  void SavePlacement();

  DBlock& block_;
  CJVWinDoc* doc_;
  std::unique_ptr<FunctionKeyEditor> editor_;
  std::unique_ptr<class ResizeLayout> layout_;
  int keyFieldColumn_ = -1;
  bool saved_ = false;
};

class CDiaEditTextstripOrFunctionKey : public QDialog {
 public:
  static constexpr int kTemplateId = 376;
  enum : int { kTextStrip = 3, kLocal = 4, kGlobal = 5 };

  explicit CDiaEditTextstripOrFunctionKey(QWidget* parent = nullptr);

  bool globalAllowed = true;
  bool localAllowed = false;
  bool textStripAllowed = false;
  bool globalChosen = false;
  bool localChosen = false;
  bool textStripChosen = false;

  // Caption, enabled buttons and the default (what the dialog's opening
  // does; DoModal runs it).
  void Prepare();
  int DoModal();

 private:
  void Choose(bool& chosen);
};

// Registers dialogs 540 (the request's object is the block, its number the
// row to select) and 376 (number: the key; text "strip" when a text strip
// lies under the point; on OK number is 1 local, 2 global, 3 text strip).
void RegisterLocalFunctionKeyDialogs();
