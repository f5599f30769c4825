#pragma once
// The launchers of the object property dialogs: one row per object class
// (its type id and the launcher that opens its dialog), registered with the
// block objects' edit operation by RegisterObjectDialogs().
//
// Rows are contributed file by file, so that the dialogs of different
// object families never share one list: a file of this folder whose name
// ends in "Dialogs.cpp" (TextFieldDialogs.cpp, say) writes
//   JV_OBJECT_LAUNCHER_ROWS(TextFieldDialogs) {
//     static constexpr ObjectLauncherRow rows[] = {{57, &LaunchObjectDialog<CDiaTxBarGraph>}, ...};
//     return rows;
//   }
// with its own file name in the parentheses; the build collects every such
// file into the registration.

#include <span>
#include <vector>

#include "model/blocks/BlockServices.h"

struct ObjectLauncherRow {
  int typeId;
  ObjectDialogLauncher launch;
};

#define JV_OBJECT_LAUNCHER_ROWS(file) std::span<const ObjectLauncherRow> file##LauncherRows()

// Every contributed row, in the files' name order.
std::vector<ObjectLauncherRow> ObjectLauncherRows();

// One object class with a property dialog: its type id, the dialog's
// template id and caption.
struct ObjectDialogEntry {
  int typeId;
  int dialogId;
  const char* caption;
};
// The 39 classes that have a property dialog (the multiple choice's two
// dialogs share its row; the terminal model picks one).
std::span<const ObjectDialogEntry> ObjectDialogClasses();

// Registers the launcher of every contributed row and the dialogs of this
// library that other windows run by id (the offset-gain calculator 402).
void RegisterObjectDialogs();
