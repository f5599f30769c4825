#pragma once
// The dialogs of this library by template id: each row names a dialog and
// how it runs from a registry request. RegisterSetupDialogs() registers every
// row; the program and the tests' fixtures call it once.

#include <QDialog>

#include "model/core/DBase.h"
#include "ui/DialogRegistry.h"

struct SetupDialogRow {
  int id;
  int (*run)(DialogRequest& request);
};

void RegisterSetupDialogs();

class CDiaGeneral;

// The ways a dialog of this library is made from a request.
namespace setupdialogs {
// Checks or clears a radio button; clearing works in an exclusive group too
// (which would keep its checked button).
void SetRadioChecked(const QWidget& dialog, int id, bool checked);

// On nothing but the current project.
template <class Dialog>
int RunPlain(DialogRequest& r) {
  Dialog dlg(r.parent);
  return dlg.DoModal();
}
// On the request's number (a connection, a slot ...).
template <class Dialog>
int RunOnNumber(DialogRequest& r) {
  Dialog dlg(static_cast<int>(r.number), r.parent);
  return dlg.DoModal();
}
// On the request's object, a data object of the dialog's class; a request
// without one (or with another kind) opens nothing.
template <class Dialog, class Object>
int RunOnObject(DialogRequest& r) {
  auto* object = dynamic_cast<Object*>(static_cast<DBase*>(r.object));
  if (!object) return QDialog::Rejected;
  Dialog dlg(*object, r.parent);
  return dlg.DoModal();
}
// On the object the current project holds (its document header, its
// setup's disk ...); without one nothing opens.
template <class Dialog, class Object, Object* (*current)()>
int RunOnCurrent(DialogRequest& r) {
  Object* object = current();
  if (!object) return QDialog::Rejected;
  Dialog dlg(*object, r.parent);
  return dlg.DoModal();
}
}  // namespace setupdialogs
