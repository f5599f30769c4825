#pragma once
// The graphic block editor's commands as data: the tool commands (tool,
// object type, the filled flag and frame style they set, and the rule that
// enables them on the project's terminal) and the menu rows of the Object,
// Layout, Edit and Window popups.

#include <span>

class CGraphEditor;
class DGraphicBlock;

enum class ToolRule : int {
  Always,       // enabled whatever the block
  Editable,     // while the block accepts edits
  Supported,    // ... and the terminal has rules for the type
  Colours,      // ... and the screen has more than two colours
  Trend,        // ... and the project holds fewer trends than the terminal allows
};

struct ToolCommand {
  int id;
  int tool;
  int type;
  int filled;      // -1: left as it is
  int frameStyle;  // -1: left as it is
  ToolRule rule;
  bool polyLine = false;
  bool palette = false;  // the decorations button: shows the graphic palette
};

std::span<const ToolCommand> GraphToolCommands();
const ToolCommand* FindGraphToolCommand(int id);
// Whether the command is enabled for the block on the current terminal.
bool IsGraphToolEnabled(const ToolCommand& command, DGraphicBlock* block);
// Whether the engine's tool is the one the command chooses (its check).
bool IsGraphToolChecked(const ToolCommand& command, const CGraphEditor& editor);
// The command made the engine's tool.
void ChooseGraphTool(const ToolCommand& command, CGraphEditor& editor);
