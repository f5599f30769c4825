#pragma once
// The base of the program's modal dialogs. A dialog describes its controls
// (a template) and its fields (descriptors by index) and fills a few hooks;
// the base loads the fields from the properties, prepares the controls,
// tracks user changes with " *" on the caption, asks before discarding
// changes, validates with the focus put back into the offending control,
// and hides the main frame's tool windows while it is open.

#include <QDialog>

#include <cstdint>
#include <memory>

#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

class CDiaGeneral : public QDialog, public FieldTable {
 public:
  // Builds the template's controls (when given); buttons with the ids 1
  // (OK) and 2 (Cancel) end the dialog through OnOK and OnCancel.
  CDiaGeneral(const DialogTemplate* tmpl, QWidget* parent);
  ~CDiaGeneral() override;

  int GetTemplateId() const { return templateId_; }

  // Hooks.
  virtual void PreInitDialog() {}
  virtual bool Validate() { return true; }
  virtual void Init() {}
  virtual void Store() {}
  virtual void AfterStore() {}
  // Whether what Store changes belongs to the open project, so that OK
  // marks it modified; a dialog of the program's own settings says no.
  virtual bool EditsProject() const { return true; }

  // The dialog's initialisation: suspends the tool windows, PreInitDialog,
  // the data exchange into the controls, Init. DoModal runs it; tests may
  // run it on a dialog they show themselves.
  bool InitDialog();
  // Runs the dialog modally (InitDialog, then the event loop).
  int DoModal();

  // Data exchange, validation and Store; true when the changes were taken.
  virtual bool ApplyChanges();
  // OK: ApplyChanges, then the dialog ends accepted.
  virtual void OnOK();
  // Cancel: asks first when modified; No keeps the dialog open with the
  // focus back on the control that had it before.
  virtual void OnCancel();

  void ShowModified(bool modified);
  bool IsModified() const { return tracker_->IsModified(); }
  void SetChangeTracking(bool on) { tracker_->SetTracking(on); }
  ChangeTracker& Tracker() { return *tracker_; }

  QWidget* Control(int id) const { return FindControl(*this, id); }

  // QDialog's own ends come here too (Escape, the close box).
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }
  // The views of kinds 13 and 8 (cross reference, project test) are asked
  // for through this hook; the shell installs it.
  using ViewOpenQuery = bool (*)(int viewKind);
  static void SetViewOpenQuery(ViewOpenQuery query);

 protected:
  QWidget* FieldOwner() override { return this; }
  // Validate refuses without a message (the user was asked already and
  // chose to stay in the dialog).
  void RefuseQuietly() { quietRefusal_ = true; }

 private:
  int templateId_ = 0;
  ChangeTracker* tracker_;
  bool suspended_ = false;
  bool quietRefusal_ = false;
};
