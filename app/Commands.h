#pragma once
// The program's commands as data: every command id with its menu place and
// text (accelerator after a tab), the toolbar's buttons, and the routing of
// a command to the active view, its document, the main frame and the
// application, each a command target.

#include <string>
#include <vector>

#include "ui/CommandTarget.h"
#include "ui/DialogRegistry.h"

// The ids the shell itself names.
enum CommandId : int {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_PAGE_SETUP = 57605,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_DIRECT = 57608,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_FILE_MRU_FIRST = 57616,
  ID_FILE_MRU_LAST = 57619,
  ID_EDIT_CLEAR = 57632,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_UNDO = 57643,
  ID_WINDOW_ARRANGE = 57649,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_INDEX = 57666,
  ID_HELP_USING = 57668,
  ID_CONTEXT_HELP = 57669,
  ID_HELP = 57670,
  ID_DEFAULT_HELP = 57671,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  ID_TIP_OF_THE_DAY = 61218,
  ID_VIEW_BLOCK_LIST = 32788,
  ID_BLOCK_HEADER = 32787,
  ID_PROJECT_TEST = 32843,
  ID_TRANSFER_PROJECT = 32822,
  ID_BITMAP_EDITOR = 32785,
  ID_PROJECT_SETTINGS = 32836,
  ID_WINDOW_REVERSE = 32842,
  ID_USE_BLOCK_LIST = 34000,
  ID_USE_TERMINAL_FONT = 34200,
  ID_DRIVERS_FROM_INTERNET = 34027,
  ID_DRIVERS_FROM_DISK = 34032,
};

// One row of the menu table: the popup (index into the popup list of its
// menu), the command (0 for a separator), its text and, for a submenu
// entry, the submenu's text (nested submenus separated by '>').
struct MenuRow {
  int popup;
  int id;
  const char* text;
  const char* submenu = nullptr;
};

struct MenuTable {
  std::vector<const char*> popups;
  std::vector<MenuRow> rows;
};

// The document menu (the popups File ... Help) and the frame's own menu
// (while no document is open).
const MenuTable& DocumentMenu();
const MenuTable& FrameMenu();
// The block manager's context menu (333): submenus Global, Block and
// Reference.
const MenuTable& BlockManagerContextMenu();
// The main toolbar's buttons (0: a separator).
const std::vector<int>& ToolbarButtons();
// The menu text of a command, without the accelerator; empty when the
// tables do not name it.
std::string CommandText(int id);
// The status-bar prompt of a command that has no menu place, or empty.
std::string CommandPrompt(int id);
// The place of a command in the document menu as shown ("Setup > Network
// > Services..."), or empty.
std::string CommandMenuPath(int id);
// The submenus of a row, outermost first (the row's submenu text holds
// them separated by '>').
std::vector<std::string> SubmenuPath(const char* submenu);
// The accelerator of a command ("Ctrl+N"), or empty.
std::string CommandShortcut(int id);

// The status tip of a command whose window is not in this build yet.
constexpr const char* kNotInThisBuild = kDialogNotInThisBuild;
constexpr const char* kNoHelpFile = "There is no help file for this program.";

// The popups of the document menu that a view kind keeps (indexes into
// DocumentMenu().popups: 5 Object, 6 Layout, 7 Object, 8 Object, 9 Block
// Manager, 10 Draw).
std::vector<int> PopupsKeptForViewKind(int viewKind);
constexpr int kOptionalPopups[] = {5, 6, 7, 8, 9, 10};
