#pragma once
// The base of the text and graphic block editors: a scroll view bound to
// one block of the project by its number, which follows the block
// container (the view closes when its block goes or changes kind), gives
// the editors the block's display colours and the project's Reverse option,
// and tells the other views when the block's size changed.

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <string>

#include "model/core/Property.h"
#include "ui/CommandTarget.h"

class DBase;
class DProject;
class QLabel;

class CViewBlockEditor : public QAbstractScrollArea, public CommandTarget, public ProjectView {
 public:
  static constexpr int kReverseCommand = 32842;

  explicit CViewBlockEditor(QWidget* parent = nullptr);

  std::string GetPrintTitle() const override { return "Undefined block title"; }
  // The print job's name: the document's title, at most 31 characters.
  std::string GetPrintJobName() const;
  // Binds the view to a block (null: none); the editors keep it.
  virtual void SetBlock(DBase* block) { block_ = block; }
  virtual DBase* GetBlock() const { return block_; }
  // The editor's tip for a point: text and an identifier of the object.
  virtual bool GetToolTipText(int x, int y, uintptr_t& id, std::string& text) { return false; }
  // The block's screen size was stored (its header changed): an editor
  // that draws the block's text takes the font again, and when the grid
  // changed fits its frame to the block and repaints. The dialogs that
  // store it reach the editor through this base, below the editors.
  virtual void ScreenSizeStored(bool gridChanged) {}

  // Finds (or makes) the block with the number and binds the view to it.
  bool OpenBlock(uint32_t number, bool graphic);
  // The block with the stored number again: rebound when it is another
  // object of the same kind; otherwise the view lets go of it and asks its
  // frame to close. False then.
  bool RebindBlock();
  // The idle check: a changed block size is told to the views (hint 26).
  void IdleCheck();
  // The idle check once the event in hand is done (an edit recomputes the
  // block's size after it marks the document modified); one per turn.
  void ScheduleIdleCheck();

  QColor GetBackgroundColor() const;
  QColor GetForegroundColor() const;
  uint32_t GetBlockNumber() const { return number_.Get(); }
  const UIntProperty& GetNumberProperty() const { return number_; }
  bool IsGraphic() const { return graphic_; }
  DProject* GetViewProject() const { return project_; }
  bool CloseRequested() const { return closeRequested_; }

  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // How the view tells the views of its document (the shell installs it).
  using ViewUpdater = void (*)(QWidget* sender, int hint, const void* hintObject);
  static void SetViewUpdater(ViewUpdater updater);
  // The main frame's "ShowToolTips" option (the shell installs it; without
  // one tips are on).
  using ToolTipOption = bool (*)();
  static void SetToolTipOption(ToolTipOption option);
  // Whether that option lets tips show now (on without one installed).
  static bool AreToolTipsWanted();

  // The tip follows the mouse: asked of GetToolTipText at a client point,
  // shown while the point has a tip of the same object. The tip holds at
  // most 79 characters on a light yellow ground.
  void RelayToolTip(const QPoint& clientPoint);
  // The tip window (made on first use), for tests.
  QLabel* ToolTipWindow() const { return tip_; }
  bool AreToolTipsActive() const { return tipsActive_; }
  static constexpr int kToolTipLength = 79;

  // The client size with the scroll bars the window shows, and their
  // sizes; true when the client is wider and higher than the bars.
  static bool GetClientSizeWithScrollBars(const QAbstractScrollArea& window, QSize& size, QSize& scrollBars);

  // Compares the current project with each other open project, in the
  // root's order, and shows the verify log of the first that differs.
  // True when one differed.
  static bool CompareWithOtherProjects();

 private:
  void RequestClose();
  QColor BlockColor(bool background) const;
  void HideToolTip();

 protected:
  bool viewportEvent(QEvent* e) override;
  // Keys, the focus lost and whatever takes the mouse from the view put
  // the tip away until the mouse moves over an object again.
  bool event(QEvent* e) override;

 private:

  int32_t size_ = 0;
  UIntProperty number_;
  DProject* project_;
  bool graphic_ = false;
  DBase* block_ = nullptr;
  bool closeRequested_ = false;
  bool idleCheckPosted_ = false;
  QLabel* tip_ = nullptr;
  uintptr_t tipId_ = 0;
  // While the tip shows: hides it when the mouse goes anywhere else, also
  // where the view is told no leave (a menu that takes the mouse).
  QObject* tipWatcher_ = nullptr;
  bool tipsActive_ = true;
};
