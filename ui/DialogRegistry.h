#pragma once
// The program's dialogs by their template id. A dialog library registers
// how its dialog is run; callers run a dialog by id and learn whether it
// ended with OK. A dialog that is not registered is not in this build:
// it opens nothing, and the commands and buttons that run it are disabled
// with a status tip that says so.

#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

// What a caller hands a dialog and what it gets back. Each dialog reads
// the fields its own header names.
struct DialogRequest {
  QWidget* parent = nullptr;
  int number = 0;              // a selector (port, mode, connection ...)
  void* object = nullptr;      // the object the dialog works on, if any
  const void* context = nullptr;
  std::string text;            // a text handed in (a current choice ...)
  std::string textOut;         // a text handed back on OK
  void* objectOut = nullptr;   // an object handed back on OK
};

// Keeps the window that has the keyboard when a modal dialog opens and gives
// the keyboard back to it when the dialog is gone: a window system without
// a window manager hands it to no one when a dialog closes, and the first
// keys a user types next would be lost. Every registered dialog and every
// dialog of the field-descriptor base runs under one.
class ActiveWindowKeeper {
 public:
  explicit ActiveWindowKeeper(QWidget* owner = nullptr);
  ~ActiveWindowKeeper();
  ActiveWindowKeeper(const ActiveWindowKeeper&) = delete;
  ActiveWindowKeeper& operator=(const ActiveWindowKeeper&) = delete;

 private:
  QPointer<QWidget> window_;
};

// Runs the dialog modally; answers QDialog::Accepted for OK.
using DialogRunner = std::function<int(DialogRequest& request)>;

// Registers (or replaces, or with an empty runner removes) a dialog.
void RegisterDialog(int dialogId, DialogRunner runner);
bool HasDialog(int dialogId);
// The dialog's result; QDialog::Rejected without running anything when
// the dialog is not registered.
int RunDialog(int dialogId, DialogRequest& request);
bool RunDialogOk(int dialogId, DialogRequest& request);
// The ids registered now, in ascending order.
std::vector<int> RegisteredDialogs();

// The status tip of a command or button whose dialog is not in this build.
constexpr const char* kDialogNotInThisBuild = "This command's window is not part of this build yet.";
// Enables a control when its dialog is registered; otherwise disables it
// and gives it the status and tool tip above.
void EnableForDialog(QWidget* control, int dialogId, bool enabled = true);

// Puts the previous runner of a dialog back at the end of a scope (tests
// that replace a dialog by a scripted one).
class ScopedDialog {
 public:
  ScopedDialog(int dialogId, DialogRunner runner);
  ~ScopedDialog();
  ScopedDialog(const ScopedDialog&) = delete;
  ScopedDialog& operator=(const ScopedDialog&) = delete;

 private:
  int id_;
  DialogRunner previous_;
};
