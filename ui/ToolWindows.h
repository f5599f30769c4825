#pragma once
// The main frame's floating tool windows (the palettes of the block,
// diagram and symbol editors) are hidden while a modal dialog, a print job
// or a save runs, with one nesting counter: only the outermost resume shows
// them again, and only those that the active child frame's view kind uses.

// What the main frame does with its palettes. The frame installs itself;
// without a host the counter still counts.
class ToolWindowHost {
 public:
  virtual ~ToolWindowHost() = default;
  // Hides every palette that is visible.
  virtual void HideAllToolWindows() = 0;
  // Shows the palettes of the active child frame's view kind, if any.
  virtual void ShowActiveToolWindows() = 0;

  static void Install(ToolWindowHost* host);  // not owned; null removes
  static ToolWindowHost* Installed();
  // A host of further palettes made outside the main frame (the symbol
  // editor's): hidden and shown together with the installed host's.
  static void Attach(ToolWindowHost* host);  // not owned
  static void Detach(ToolWindowHost* host);
  // Every host's palettes: all hidden; those of the active view kind shown.
  static void HideAll();
  static void ShowActive();
};

// Hides the palettes when the counter is 0; adds 1 in every case.
void SuspendToolWindows();
// Does nothing at 0 (answers false); otherwise takes 1 off and, when that
// ends the suspension, shows the active frame's palettes. Answers true.
bool ResumeToolWindows();
bool AreToolWindowsSuspended();
int ToolWindowSuspensionDepth();

// Suspends for the life of a scope.
class ToolWindowSuspension {
 public:
  ToolWindowSuspension() { SuspendToolWindows(); }
  ~ToolWindowSuspension() { ResumeToolWindows(); }
  ToolWindowSuspension(const ToolWindowSuspension&) = delete;
  ToolWindowSuspension& operator=(const ToolWindowSuspension&) = delete;
};
