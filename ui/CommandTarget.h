#pragma once
// A place a command can go: the active view, its document, the main frame,
// the application. Each handles the ids it knows and tells their states.

#include <string>

class QWidget;

// The state a target gives a command.
struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool checkable = false;
  std::string text;  // a new menu text, when not empty
  // The command's window is not in this build: disabled, and the status
  // tip says so.
  bool notInBuild = false;
  // The first command of a submenu tells the submenu's state too: 1
  // enabled, 0 greyed, -1 (the default) left as it is.
  int submenu = -1;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Runs the command; false when this target does not handle it.
  virtual bool OnCommand(int id) { return false; }
  // Fills the state of a command this target handles; false otherwise.
  virtual bool OnUpdateCommand(int id, CommandState& state) { return false; }
};

// What every view of a document answers: the document's update hints and
// the title of its printout.
class ProjectView {
 public:
  virtual ~ProjectView() = default;
  // A change told to the views of the document (sender: the view that
  // made it, or null).
  virtual void OnUpdate(QWidget* sender, int hint, const void* hintObject) {}
  virtual std::string GetPrintTitle() const = 0;
};

// The main window's command entry: controls that send a command to the
// main window (a colour button after a pick, the toolbars) go through it.
// The main frame installs its routing; without one nothing is sent.
using MainWindowCommandSink = bool (*)(int id);
void SetMainWindowCommandSink(MainWindowCommandSink sink);
// Answers whether a sink took the command.
bool SendMainWindowCommand(int id);
