#pragma once
// Peripheral configuration (414): the peripheral tree in a tree control. A
// function is dragged onto another port (the drop targets blink), and
// "&Edit..." or a right click opens the settings of the item. The dialog
// changes the project directly; "E&xit" closes it.

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "dialogs/setup/PeripheralTree.h"
#include "ui/CDiaGeneral.h"

class CBubble;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
struct DialogRequest;

class CDiaPeripheralConfiguration : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 414;
  enum : int { kTree = 987, kEdit = 737, kPorts = 738, kExpandAll = 739, kCollapseAll = 740, kExit = 2 };
  static constexpr int kBlinkMs = 300;
  // The item data roles of the tree control: the item's index in the
  // peripheral tree, the image it shows now.
  static constexpr int kIndexRole = Qt::UserRole;
  static constexpr int kImageRole = Qt::UserRole + 1;

  explicit CDiaPeripheralConfiguration(QWidget* parent = nullptr);
  ~CDiaPeripheralConfiguration() override;
  // Opens on the current project's setup; nothing without one.
  static int Run(DialogRequest& request);

  void Init() override;
  // "E&xit": the changes are in the project already.
  void OnCancel() override;

  PeripheralTree& Model() { return tree_; }
  QTreeWidget* Tree() const { return view_; }
  // The control item of a peripheral item, and back (-1 for none).
  QTreeWidgetItem* WidgetItem(int item) const;
  int ItemOf(const QTreeWidgetItem* widgetItem) const;
  int SelectedItem() const;
  // The image an item shows now.
  int ShownImage(int item) const;

  // Builds the tree again from the project, keeping the items' states.
  void Rebuild();
  // Opens the item's settings; rebuilds where the item's edit says so.
  void EditItem(int item);
  void OpenPortSelections();
  void ExpandAll(bool expand);

  // The drag of a function item: started on a function with targets,
  // moved over the viewport's points, ended by the release.
  bool BeginDrag(int item);
  void MoveDrag(const QPoint& viewportPoint);
  void EndDrag();
  bool Dragging() const { return dragItem_ >= 0; }
  int Highlighted() const { return highlighted_; }
  const QTimer& BlinkTimer() const { return blink_; }
  // One step of the blinking (the timer's).
  void Blink();

  // The tip for a mouse move over a control of the dialog; shown through
  // the bubble while the main frame's tips are on and the dialog is active.
  QString TipAt(const QWidget* source, const QPoint& localPoint) const;
  void RelayMouseMove(const QWidget* source, const QPoint& localPoint);
  CBubble& Bubble() const { return *bubble_; }

  // What a refused drop does (the system beep unless a test installs
  // another; null restores it).
  using BeepHook = void (*)();
  static void SetBeep(BeepHook beep);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void UpdateEditButton();
  void ShowImage(int item, int image);
  void SetHighlight(int item);
  bool RunEdit(const PeripheralTree::Edit& edit);

  PeripheralTree tree_;
  QTreeWidget* view_ = nullptr;
  std::vector<QTreeWidgetItem*> widgetItems_;
  std::unique_ptr<CBubble> bubble_;
  QTimer blink_;
  int blinkPhase_ = 0;
  std::vector<int> targets_;
  int dragItem_ = -1;
  int dragFunction_ = 0;
  int highlighted_ = -1;
  int pressItem_ = -1;
  QPoint pressPoint_;
  std::unique_ptr<QLabel> dragImage_;
  QString tipText_;
  int tipItem_ = -1;
};

// The item images by index (16 x 16, drawn here: the strip has no file).
QPixmap PeripheralImage(int index);
