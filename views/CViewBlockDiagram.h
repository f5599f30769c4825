#pragma once
// The block manager window (view kind 12): the project's blocks as a tree of
// boxes joined by reference arrows, zoomable and scrollable. Boxes and links
// are selected by click, Ctrl+click and rubber band; a drag from a box to
// another makes a jump (or a function key or touch key), a drag into empty
// space makes a new block and the reference to it. It follows the changes
// other windows make through the document's update hints.

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/PrintOptions.h"
#include "ui/CommandTarget.h"
#include "views/BlockDiagramLayout.h"

class CJVWinDoc;
class DProject;
class QMenu;

class CViewBlockDiagram : public QAbstractScrollArea, public CommandTarget, public ProjectView, public PrintSectionObject {
 public:
  // Commands.
  enum : int {
    kPointer = 32905,
    kAddBlock = 32898,
    kAddJump = 32906,
    kAddLocalKey = 32907,
    kAddTouchKey = 32908,
    kAddGlobalKey = 32909,
    kDelete = 32910,
    kErase = 57632,
    kOpen = 32911,
    kHeader = 32904,
    kEditHeader = 32787,
    kSettings = 34013,
    kFunctionKeys = 34022,
    kKeyFields = 34023,
    kCopy = 57634,
    kCut = 57635,
    kPaste = 57637,
    kSelectAll = 34011,
    kZoomIn = 32839,
    kZoomOut = 32840,
    kToolbox = 32912,
    kPrint = 57607,
    kPrintDirect = 57608,
    kPrintPreview = 57609,
  };
  enum ToolMode { kModePointer = 0, kModeJump = 2, kModeLocalKey = 3, kModeTouchKey = 4, kModeGlobalKey = 5 };
  // Dialogs it runs (their requests: ui/BlockReferenceDialogs.h).
  static constexpr int kNewBlockDialog = 398;
  static constexpr int kBlockHeaderDialog = 123;
  static constexpr int kLocalKeyDialog = 335;
  static constexpr int kDisplayIODialog = 336;
  static constexpr int kGlobalKeyDialog = 353;
  static constexpr int kKeyfieldDialog = 390;
  static constexpr int kLocalKeysDialog = 540;

  explicit CViewBlockDiagram(CJVWinDoc& doc, QWidget* parent = nullptr);
  ~CViewBlockDiagram() override;

  void OnInitialUpdate();
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  std::string GetPrintTitle() const override { return "Block Manager"; }
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;
  bool PrintSection(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  BlockDiagramLayout* Layout() const { return layout_.get(); }
  int Zoom() const { return zoom_; }
  int GetToolMode() const { return mode_; }
  // Logical units and widget pixels of the viewport.
  QPoint ToLogical(const QPoint& client) const;
  QPoint ToClient(const QPoint& logical) const;
  // The tip of a logical point; empty when it has none.
  std::string TipText(int x, int y) const;
  // Counts of repaints asked (tests see that an unchanged hint asks none).
  int RepaintCount() const { return repaints_; }
  // The scroll extent in logical units.
  QSize Extent() const;
  void ClearSelection();
  // Deletes the selection, asking first unless ask is false.
  void DeleteSelection(bool ask);
  // The selection's blocks to the clipboard with the diagram's picture.
  void CopySelection();
  // The block list's paste, then a new layout (hint 4 to the others).
  void PasteBlocks();
  // The submenu of the context menu for a logical point: 1 over a box, 2
  // over a link, 0 elsewhere; and that submenu with the commands' states.
  int ContextSubmenuAt(int x, int y) const;
  QMenu* MakeContextMenu(int submenu, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  double Scale() const;
  void SetExtent();
  void Repaint();
  void NewLayout();
  void Metrics();
  void SetZoom(int zoom);
  bool Deletable() const;
  bool CanOpen() const;
  // The one selected box's user block, or null.
  DBlock* SingleSelectedBlock() const;
  void Open();
  void Click(const QPoint& press, const QPoint& release, bool ctrl);
  void FinishReferenceDrag(const QPoint& press, const QPoint& release, bool ctrl);
  // The reference step from a block (or the global root) to a block;
  // answers 1 when a jump or touch key was made, 2 for a function key, 0
  // for nothing.
  int MakeReference(BlockDiagramBox& source, BlockDiagramBox& target, int mode);
  bool MakeJump(DBlock& source, BlockDiagramBox& target);
  // A function key from a block (or from the global root when source is
  // null) to the target; true when a key was stored.
  bool MakeFunctionKey(DBlock* source, BlockDiagramBox& target);
  bool MakeTouchKey(DBlock& source, BlockDiagramBox& target);
  // The target's display I/O, asked for with dialog 336 when it has none;
  // false when the user cancelled.
  bool TargetDisplayIO(BlockDiagramBox& target);
  // Writes the key's label (terminal text) into the block's key field, or
  // draws a key field group beside the key on a graphic block.
  void WriteKeyField(DBlock& block, uint32_t key, const std::string& label);
  // Clears the key's texts of the block's key field and deletes the key
  // field groups drawn for it.
  void RemoveKeyField(DBlock& block, uint32_t key);
  // Runs the new block dialog; the new block's number or -1.
  int NewBlock();
  bool StartsDrag(const BlockDiagramBox* box) const;
  // One mouse step at a client point while the left button is down: the
  // drag starts, follows the pointer, and scrolls when the pointer is
  // outside the window (again and again while it stays there).
  void DragStep(QPoint client);
  std::string BoxText(const BlockDiagramBox& box) const;
  std::string LinkText(const BlockDiagramLink& link) const;

  CJVWinDoc& doc_;
  DProject* project_ = nullptr;
  std::unique_ptr<BlockDiagramLayout> layout_;
  int zoom_ = 100;
  int mode_ = kModePointer;
  int drag_ = 0;  // 1 reference, 2 rectangle
  QPoint press_, current_;
  bool pressed_ = false;
  int repaints_ = 0;
  bool placementRestored_ = false;
  bool stepPending_ = false;
  QPoint lastClient_;
};

// Makes the block manager the view of kind 12 and its layout the printout's
// block manager section.
void RegisterBlockManagerView();
