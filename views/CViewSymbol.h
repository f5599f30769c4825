#pragma once
// The symbol manager (view kind 5): the project's bitmap symbols with name,
// size and comment, the selected one in a form (name, colour depth,
// transparent colour, preview), and the buttons that store the form,
// export, import, describe, delete, create, edit and duplicate symbols.

#include <functional>
#include <memory>
#include <string>

#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class DSymbol;
class DSymbolContainer;
class FullRowListCtrl;
class NotifyingColorButton;
class QLabel;
class QTreeWidgetItem;

class CViewSymbol : public CFormViewGeneral {
 public:
  static constexpr int kTemplateId = 179;
  static constexpr int kList = 984;
  static constexpr int kNameEdit = 328;
  static constexpr int kUpdate = 221;
  static constexpr int kExport = 469;
  static constexpr int kImport = 468;
  static constexpr int kMore = 222;
  static constexpr int kDelete = 223;
  static constexpr int kExit = 2;
  static constexpr int kPreview = 467;
  static constexpr int kTransparentGroup = 616;
  static constexpr int kEnable = 615;
  static constexpr int kColor = 614;
  static constexpr int kColorsGroup = 872;
  static constexpr int k16 = 702;
  static constexpr int k256 = 703;
  static constexpr int kCreate = 744;
  static constexpr int kEdit = 737;
  static constexpr int kDuplicate = 746;

  explicit CViewSymbol(CJVWinDoc& doc);
  ~CViewSymbol() override;

  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  void Init() override;
  void RegisterLayout() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;

  void Reinitialise();
  void FillList();
  int InsertItem(DSymbol* symbol, bool replace);
  void RemoveItem(DSymbol* symbol);
  void SelectSymbol(DSymbol* symbol);
  void LoadSelection();
  void ShowSymbol();
  void UpdateButtons();
  // The symbol of the selected row (null: none, or no longer a symbol of
  // the project).
  DSymbol* SelectedSymbol() const;
  const DSymbol& FormSymbol() const { return *form_; }
  FullRowListCtrl& List() { return *list_; }

  void OnUpdateSymbol();
  void OnExport();
  void OnImport();
  void OnMore();
  void OnDelete();
  void OnCreate();
  void OnEdit();
  void OnDuplicate();

  // The symbol the manager selects when it opens (the project-object
  // editor sets it).
  static void SetSymbolToSelect(DSymbol* symbol);
  // Export's file chooser (answers the path, "" for Cancel); tests
  // replace it.
  using ExportChooser = std::function<std::string(QWidget* parent, const std::string& proposal)>;
  static void SetExportChooser(ExportChooser chooser);
  // Opens a symbol's editor (whether it starts modified); tests replace it
  // where no main frame runs.
  using EditorOpener = std::function<bool(DSymbol* symbol, bool startsModified)>;
  static void SetEditorOpener(EditorOpener opener);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  DSymbolContainer* Symbols() const;
  int RowOf(const DSymbol* symbol) const;
  QTreeWidgetItem* MakeRow(const DSymbol& symbol) const;
  void DrawPreview();
  void MarkModified();
  void OnFormEdited();
  void OnColorDepth(int value);
  bool AskName(std::string& name);
  // Adds the symbol at the end of the project's and selects its row.
  DSymbol* AddAndSelect(std::unique_ptr<DSymbol> fresh);

  CJVWinDoc& doc_;
  FullRowListCtrl* list_;
  NotifyingColorButton* color_ = nullptr;
  std::unique_ptr<DSymbol> form_;
  bool showing_ = false;
};

// Makes the symbol manager the view of kind 5.
void RegisterSymbolListView();
