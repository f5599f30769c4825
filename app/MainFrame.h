#pragma once
// The program's main window: the MDI area holding the child frames of all
// open documents (its empty background shows the version text), the menus
// and the main toolbar made from the command tables, and the status bar.
// It restores and saves its placement and display options in the profile
// section "General", adjusts the document menu to the active view's kind,
// and routes every command to the active view, its document, itself and
// the application.

#include <QImage>
#include <QMainWindow>
#include <QMdiArea>

#include <map>
#include <vector>
#include <string>

#include <memory>

#include "app/Commands.h"
#include "ui/ToolBarEx.h"
#include "ui/ToolWindows.h"

class OemCharCombo;
class PaletteColorButton;
class GraphicPalettes;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolBar;

// The MDI area whose empty background shows the program's version text.
class MdiBackground : public QMdiArea {
 public:
  explicit MdiBackground(QWidget* parent = nullptr) : QMdiArea(parent) {}
  void SetText(const QString& text) { text_ = text; }
  // Draws the text as the empty area shows it.
  static void PaintBackgroundText(QPainter& p, const QRect& client, const QString& text);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QString text_;
  // The text drawn for the area's size, and where it goes.
  QImage textPicture_;
  QRect textRect_;
  QSize textSize_;
  QString textOf_;
};

// The project line of the toolbar: terminal name, size and driver.
std::string ProjectLineText(const std::string& terminalName, int32_t projectSize, const std::string& driverText);

class CMainFrame : public CMDIFrameWndEx, public CommandTarget, public ToolWindowHost {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The creation steps that read the profile and make bars and menus.
  bool OnCreate();
  // Moves the palettes to their places once the frame has its own: saved
  // ones (kept on the screen), else their default places within the
  // frame's part of its screen.
  void PlaceToolWindows();
  QMdiArea& MdiArea() { return *mdi_; }
  MdiBackground& Background() { return *mdi_; }
  QAction* Action(int id) const;
  // The main toolbar's host (shown and hidden as one) and its buttons.
  QToolBar* ToolBar() const { return toolbar_; }
  CToolBarEx* MainToolBar() const { return mainBar_; }
  // The graphic block editor's palettes (null before OnCreate).
  GraphicPalettes* Palettes() const { return graphicPalettes_.get(); }

  // ---- ToolWindowHost ----
  void HideAllToolWindows() override;
  // The palettes of the active child frame's view kind shown, all others
  // hidden; without an active frame all hidden.
  void ShowActiveToolWindows() override;

  // Routing: the active view, its document, this frame, the application.
  bool RouteCommand(int id);
  CommandState RouteUpdate(int id, bool* handled = nullptr);
  // A menu item's, button's or shortcut's command: its state is asked
  // first, and a command that is disabled now does not run.
  bool RunCommand(int id);
  // Enabled and checked states of every command (menus about to show and
  // the idle timer).
  void UpdateCommandStates();
  // The states of the commands whose shortcut the key event is, asked
  // before the shortcut is looked up.
  void UpdateShortcutStates(const QKeyEvent& key);
  // The idle timer's step: the command states, unless idle work waits.
  void OnIdleUpdate();

 protected:
  // The menus' mouse moves: a disabled item's reason in the status bar.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // The document menu follows the active view's kind.
  void PostMenuAdjustment();
  void AdjustMenu();
  int LastAdjustedViewKind() const { return lastKind_; }
  bool IsPopupShown(int popup) const;
  // The open child windows at the end of the Window menu, numbered in the
  // order they were opened, the active one checked; a row activates its
  // window.
  void ListChildWindows(QMenu& menu);
  bool HasDocumentMenu() const { return documentMenu_; }
  // The submenu whose first command is id, or null.
  QMenu* SubmenuOf(int id) const {
    auto it = submenuOf_.find(id);
    return it == submenuOf_.end() ? nullptr : it->second;
  }

  // The text block palette: the object and clipboard buttons of the text
  // block editor, the character combo 20018 and the colour buttons 20023
  // and 20024. Shown for the alarm list and the text block editor (view
  // kinds 3 and 6) while its option is on.
  PaletteBar* TextPalette() const { return textPalette_; }
  OemCharCombo* CharacterCombo() const { return oemCombo_; }
  PaletteColorButton* PaletteButton(int id) const;
  void ShowTextTools(bool show);
  void SetPaletteColor(int id, uint32_t colour);
  uint32_t GetPaletteColor(int id) const;
  // The character last taken from the combo (what command 20018 inserts).
  char ChosenCharacter() const { return chosen_; }
  // The palette buttons of the text block editor; the editors' library
  // installs them at start-up.
  static void SetTextPaletteButtons(std::vector<int> ids);

  bool IsInPrintPreview() const;
  int GetOption(const char* key) const;
  void SetOption(const char* key, int value);

  // Writes placement, bars and options to "General".
  void SaveState();
  // Whether the palettes' saved places were saved on this screen.
  static bool SamePalettePlaces();

  // Timer 1 (every second): each open project, made current in turn, polls
  // its tag link; then the tag-link pane shows the active project's state.
  void PollTagLinks();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;
  // The toolbars' commands go the way of the menus.
  void OnToolBarCommand(int id) override { RunCommand(id); }
  bool UpdateToolBarCommand(int id, CommandState& state) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // A command's status and tool tip: the reason it is disabled, or its
  // prompt and toolbar tip.
  void ShowReason(QAction& action, const char* reason);
  // The command's state asked and shown by its action; answers whether it
  // may run.
  bool UpdateCommandState(int id, QAction& action);
  void BuildMenus();
  void FillMenuBar(const MenuTable& table, bool document);
  void BuildToolbar();
  void BuildStatusBar();
  void BuildTextPalette();
  void PlaceTextPalette(const QRect& area, const QRect& screenArea, bool useSavedPlace);
  // A palette control's command goes to the active view of a kind.
  void ForwardToView(int id, int kind);
  void UpdateProjectLine();
  void UpdateStatusPanes();
  void UpdateTagLinkPane();

  MdiBackground* mdi_;
  QToolBar* toolbar_ = nullptr;
  CToolBarEx* mainBar_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, QMenu*> documentPopups_;
  // The submenus by the id of their first command.
  std::map<int, QMenu*> submenuOf_;
  std::map<std::string, int> options_;
  bool documentMenu_ = false;
  int lastKind_ = -1;
  bool adjustmentPosted_ = false;
  QLabel* projectLine_ = nullptr;
  PaletteBar* textPalette_ = nullptr;
  OemCharCombo* oemCombo_ = nullptr;
  PaletteColorButton* fgButton_ = nullptr;
  PaletteColorButton* bgButton_ = nullptr;
  char chosen_ = 0;
  std::unique_ptr<GraphicPalettes> graphicPalettes_;
};
