#pragma once
// What the dialog base and the form-view base share: the walks over their
// field descriptors, the data exchange between controls and dialog
// variables, change tracking with the " *" caption mark, the discard
// question and the report of a failed validation.

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "ui/FieldDesc.h"

class DBase;
class Property;
class QWidget;

// A table of fields, filled by index. The walks stop at the first index
// GetField refuses.
class FieldTable {
 public:
  virtual ~FieldTable() = default;

  // Fills the descriptor of field index (0-based); false past the last.
  virtual bool GetField(int index, FieldDesc& field) { return false; }
  virtual bool FindFieldByWindow(const QWidget* control, FieldDesc& field);
  virtual bool FindFieldByData(const void* variable, FieldDesc& field);
  virtual bool FindFieldByProperty(const Property* property, FieldDesc& field);
  // False at the first failing field, which field then holds.
  virtual bool ValidateAllFields(FieldDesc& field);
  // The same, the failing field's control then focused with its text
  // selected.
  bool ValidateAllFieldsFocusingFirst();
  // The object's own check after its fields; when it fails, the field of
  // the property it reports gets the focus with its text selected (no such
  // field: the focus stays where it is).
  bool ValidateObjectFocusingField(DBase& object);
  void FocusFieldOf(const Property* failing);
  // The data kind's default text limit, then PrepareControls, per field.
  virtual void PrepareAllFields();
  // Every field in order; a failing field does not stop the walk.
  virtual void StoreAllFields();
  virtual void LoadAllFields();

  // The data exchange between the fields' controls and their variables:
  // save = controls to variables. A text that does not read as the
  // variable's number is reported, its control focused, and the exchange
  // fails. Dialogs with controls no field describes override it and call
  // the base.
  virtual bool DoDataExchange(bool save);

 protected:
  // The window that owns the fields (for messages).
  virtual QWidget* FieldOwner() = 0;
};

// The exchange of one control with one variable.
bool ExchangeControl(QWidget* control, int dataKind, void* variable, bool save);

// One control of a dialog's own exchange list: its id, the variable's kind
// and the variable.
struct ControlExchange {
  int id;
  int dataKind;
  void* variable;
};
// Exchanges the listed controls of the owner in order; false at the first
// one that fails.
bool ExchangeControls(const QWidget& owner, std::initializer_list<ControlExchange> exchanges, bool save);

// The caption with the " *" mark removed (a caption of at least two
// characters ending in a blank and an asterisk) and, when modified, added.
QString CaptionWithModifiedMark(const QString& caption, bool modified);

// Watches the controls of a window: focus records and user changes.
class ChangeTracker : public QObject {
 public:
  // lastButtonState: the process-wide check state of the last button that
  // got the focus (each base keeps its own). showModified is called to mark
  // the owner modified.
  ChangeTracker(QWidget& owner, int16_t& lastButtonState, std::function<void(bool)> showModified);

  // Connects the change signals of every control under the owner that is
  // not connected yet.
  void TrackControls();
  // The focus moved to now (a child of the owner, else ignored).
  void NoteFocus(QWidget* now);
  // Form views track nothing while no window has the focus.
  void SetRequireFocus(bool on) { requireFocus_ = on; }

  bool IsTracking() const { return tracking_; }
  void SetTracking(bool on) { tracking_ = on; }
  bool IsModified() const { return modified_; }
  void SetModifiedBit(bool on) { modified_ = on; }
  QWidget* Focus() const { return focus_; }
  QWidget* PreviousFocus() const { return previous_; }
  void Reset();

  // A tracked control changed.
  void ControlChanged(QWidget* control);

 private:
  void Connect(QWidget* control);

  QWidget& owner_;
  int16_t& lastButtonState_;
  std::function<void(bool)> showModified_;
  bool tracking_ = true;
  bool modified_ = false;
  bool requireFocus_ = false;
  QPointer<QWidget> focus_;
  QPointer<QWidget> previous_;
};

// "Changes have been made. These will be discarded. Proceed?" (Yes/No);
// true for Yes.
bool AskDiscardChanges();
// The pending error text, or "Undefined validation error.", then the focus
// back to the control with its text selected.
void ReportValidationFailure(QWidget* focus);
// Gives a control the focus with all its text selected.
void FocusAndSelect(QWidget* control);
