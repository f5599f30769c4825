/*
 * Moves values between dialog controls and variables, and watches controls for user changes.
 * FieldTable walks the rows a dialog supplies through GetField, to find, validate, prepare or
 * exchange fields; DoDataExchange hands each row that has a window and a variable to
 * ExchangeControl, which picks text or integer transfer by widget type. Save means control to
 * variable, and a failed parse stops the exchange after telling the user. ChangeTracker works
 * apart from this: it notes focus and widget signals and reports through a callback that something
 * was modified.
 */
#include "ui/FieldBinding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "model/core/DBase.h"
#include "model/core/ErrorText.h"
#include "platform/CRuntime.h"
#include "platform/UserPrompt.h"
#include "ui/ColorButton.h"
#include "ui/DialogTemplate.h"

// Asks for rows 0, 1, 2 and so on until GetField answers false. The description is reset before
// each request, so nothing from the previous row leaks into the next; on success field holds the
// matching row. The other walks in this class follow the same pattern.
bool FieldTable::FindFieldByWindow(const QWidget* control, FieldDesc& field) {
  for (int i = 0;; ++i) {
    field = FieldDesc();
    if (!GetField(i, field)) return false;
    if (field.GetWindow() == control) return true;
  }
}

// Compares addresses, not values: variable must be the very object the row is bound to.
bool FieldTable::FindFieldByData(const void* variable, FieldDesc& field) {
  for (int i = 0;; ++i) {
    field = FieldDesc();
    if (!GetField(i, field)) return false;
    if (field.GetData() == variable) return true;
  }
}

bool FieldTable::FindFieldByProperty(const Property* property, FieldDesc& field) {
  for (int i = 0;; ++i) {
    field = FieldDesc();
    if (!GetField(i, field)) return false;
    if (field.GetProperty() == property) return true;
  }
}

// Stops at the first row that fails and leaves it in field, so that the caller can focus its
// control.
bool FieldTable::ValidateAllFields(FieldDesc& field) {
  for (int i = 0;; ++i) {
    field = FieldDesc();
    if (!GetField(i, field)) return true;
    if (!field.Validate()) return false;
  }
}

bool FieldTable::ValidateAllFieldsFocusingFirst() {
  FieldDesc failed;
  if (ValidateAllFields(failed)) return true;
  FocusAndSelect(failed.GetWindow());
  return false;
}

// The object checks itself and may name the property at fault. If it names none, the focus stays
// where it is.
bool FieldTable::ValidateObjectFocusingField(DBase& object) {
  Property* failing = nullptr;
  if (object.Validate(&failing)) return true;
  FocusFieldOf(failing);
  return false;
}

// A property without a row in this table is ignored, as when the failing value is edited
// elsewhere.
void FieldTable::FocusFieldOf(const Property* failing) {
  FieldDesc field;
  if (failing && FindFieldByProperty(failing, field)) FocusAndSelect(field.GetWindow());
}

void FieldTable::PrepareAllFields() {
  for (int i = 0;; ++i) {
    FieldDesc field;
    if (!GetField(i, field)) return;
    // A default of 0 leaves the limit in the description unchanged.
    if (const int limit = FieldDesc::DefaultTextLimit(field.GetDataKind())) field.SetTextLimit(limit);
    field.PrepareControls();
  }
}

// Goes through the whole table without checking values; validation is a separate walk.
void FieldTable::StoreAllFields() {
  for (int i = 0;; ++i) {
    FieldDesc field;
    if (!GetField(i, field)) return;
    field.StoreToProperty();
  }
}

void FieldTable::LoadAllFields() {
  for (int i = 0;; ++i) {
    FieldDesc field;
    if (!GetField(i, field)) return;
    field.LoadFromProperty();
  }
}

// Stops at the first field that fails, so when saving, variables of earlier rows have already been
// written.
bool FieldTable::DoDataExchange(bool save) {
  for (int i = 0;; ++i) {
    FieldDesc field;
    if (!GetField(i, field)) return true;
    // Rows without a control or a plain variable take no part in this exchange.
    if (!field.GetWindow() || !field.GetData()) continue;
    if (!ExchangeControl(field.GetWindow(), field.GetDataKind(), field.GetData(), save)) return false;
  }
}

namespace {

// Both the int and long kinds are read as 32-bit values, so a bound variable must be exactly that
// wide. The real kinds are formatted with precision 6 for float and 15 for double.
QString NumberText(int dataKind, const void* v) {
  switch (dataKind) {
    case kDataInt:
    case kDataLong: return QString::number(*static_cast<const int32_t*>(v));
    case kDataUnsigned:
    case kDataULong: return QString::number(*static_cast<const uint32_t*>(v));
    case kDataFloat: return FromAnsi(crt::Formatg(*static_cast<const float*>(v), 6));
    case kDataDouble: return FromAnsi(crt::Formatg(*static_cast<const double*>(v), 15));
    default: return {};
  }
}

// Reads the text as the variable's number: blanks around it are allowed,
// anything else after it is not.
bool ParseNumber(const std::string& text, int dataKind, void* v) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // The conversions set errno on overflow but do not clear it on success, so an old ERANGE would
  // make the test at the end refuse a good number.
  errno = 0;
  switch (dataKind) {
    case kDataInt:
    case kDataLong: {
      // Base 10 is fixed, so leading zeros do not mean octal: "010" is ten.
      const long x = std::strtol(begin, &end, 10);
      // Matters where long has 64 bits: 3000000000 fits in it but not in int32_t. Where long has
      // 32 bits, the ERANGE test below catches the overflow.
      if (x < INT32_MIN || x > INT32_MAX) return false;
      *static_cast<int32_t*>(v) = static_cast<int32_t>(x);
      break;
    }
    case kDataUnsigned:
    case kDataULong: {
      const char* p = begin;
      while (*p == ' ') ++p;
      // strtoul accepts a minus sign and wraps the result into the unsigned range, so a negative
      // entry has to be refused before the call.
      if (*p == '-') return false;
      const unsigned long x = std::strtoul(begin, &end, 10);
      if (x > UINT32_MAX) return false;
      *static_cast<uint32_t*>(v) = static_cast<uint32_t>(x);
      break;
    }
    case kDataFloat:
    case kDataDouble: {
      // In the C locale, whatever locale the program runs in.
      const char* p = begin;
      while (*p == ' ') ++p;
      // from_chars takes no leading plus, so one is skipped here. In "+-5" the plus is kept, which
      // makes the conversion fail instead of reading -5.
      if (*p == '+' && p[1] != '-') ++p;
      double x = 0;
      const auto r = std::from_chars(p, text.c_str() + text.size(), x);
      // Covers text that is no number as well as values out of range for a double. from_chars
      // reports these in its result and not through errno.
      if (r.ec != std::errc() || r.ptr == p) return false;
      end = const_cast<char*>(r.ptr);
      if (dataKind == kDataFloat)
        *static_cast<float*>(v) = static_cast<float>(x);
      else
        *static_cast<double*>(v) = x;
      break;
    }
    default:
      return false;
  }
  // end equal to begin means that no digits were read, as for an empty field.
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  return *end == '\0';
}

// The message comes first and the focus last, so that the user returns to the field with its text
// selected for retyping.
void ReportParseFailure(QWidget* control, int dataKind) {
  const bool real = dataKind == kDataFloat || dataKind == kDataDouble;
  const bool positive = dataKind == kDataUnsigned || dataKind == kDataULong;
  ShowMessage(real ? "Please enter a number." : positive ? "Please enter a positive integer." : "Please enter an integer.",
              {}, PromptIcon::Warning);
  FocusAndSelect(control);
}

// Shared by the widgets that hold text; get and set hide which widget it is. Text kinds are copied
// as bytes in the control's character set, number kinds go through NumberText and ParseNumber.
// Loading cannot fail, saving can.
bool ExchangeText(QWidget* control, int dataKind, void* v, bool save, const std::function<QString()>& get,
                  const std::function<void(const QString&)>& set) {
  if (dataKind == kDataText) {
    auto* s = static_cast<std::string*>(v);
    // A control that holds terminal text shows the terminal's characters.
    if (save)
      *s = ToControlBytes(control, get());
    else
      set(FromControlBytes(control, *s));
    return true;
  }
  // A pair belongs to a colour button; on a text control it is skipped and counts as success.
  if (dataKind == kDataPair) return true;
  if (!save) {
    set(NumberText(dataKind, v));
    return true;
  }
  if (ParseNumber(ToAnsi(get()), dataKind, v)) return true;
  ReportParseFailure(control, dataKind);
  return false;
}

bool ExchangeInteger(int dataKind, void* v, bool save, const std::function<int()>& get,
                     const std::function<void(int)>& set) {
  // Kinds outside the integer range are left untouched and count as success. The test depends on
  // the numbering of the kinds, so a new kind placed between these two would be treated as an
  // integer.
  if (dataKind < kDataInt || dataKind > kDataULong) return true;
  if (save) {
    const int x = get();
    // The casts keep "none" intact for unsigned variables: index -1 is stored as 4294967295 and
    // becomes -1 again on loading.
    if (dataKind == kDataUnsigned || dataKind == kDataULong)
      *static_cast<uint32_t*>(v) = static_cast<uint32_t>(x);
    else
      *static_cast<int32_t*>(v) = x;
  } else {
    set((dataKind == kDataUnsigned || dataKind == kDataULong) ? static_cast<int>(*static_cast<uint32_t*>(v))
                                                               : *static_cast<int32_t*>(v));
  }
  return true;
}

}  // namespace

// v must point to the type that dataKind stands for, since it is cast without a check. A null
// control or an unsupported widget matches no branch and answers true, leaving the variable alone.
bool ExchangeControl(QWidget* control, int dataKind, void* v, bool save) {
  if (auto* b = dynamic_cast<ColorButton*>(control)) {
    // A colour field: the colour number is the pair's second word.
    if (dataKind != kDataPair) return true;
    auto* pair = static_cast<WordPair*>(v);
    // Starts from the stored colour and writes back only when saving; the first word of the pair
    // is never touched.
    ColorProperty color(pair->second);
    DDX_ColorButton(save, *b, color);
    if (save) pair->second = color.Get();
    return true;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control))
    return ExchangeText(control, dataKind, v, save, [e] { return e->text(); }, [e](const QString& t) { e->setText(t); });
  if (auto* e = qobject_cast<QPlainTextEdit*>(control))
    return ExchangeText(
        control, dataKind, v, save, [e] { return e->toPlainText(); }, [e](const QString& t) { e->setPlainText(t); });
  if (auto* c = qobject_cast<QComboBox*>(control)) {
    // An editable combo box goes by its text even for number kinds, so a typed 250 is parsed as
    // 250. A fixed list goes by text for kDataText and otherwise by index.
    if (c->isEditable() || dataKind == kDataText)
      return ExchangeText(
          control, dataKind, v, save, [c] { return c->currentText(); },
          [c](const QString& t) {
            if (c->isEditable()) {
              c->setEditText(t);
            } else {
              // Text that is not in the list gives -1 from findText, which leaves nothing
              // selected.
              c->setCurrentIndex(c->findText(t));
            }
          });
    return ExchangeInteger(dataKind, v, save, [c] { return c->currentIndex(); }, [c](int i) { c->setCurrentIndex(i); });
  }
  if (auto* b = qobject_cast<QCheckBox*>(control))
    return ExchangeInteger(
        dataKind, v, save, [b] { return static_cast<int>(b->checkState()); },
        [b](int s) { b->setCheckState(static_cast<Qt::CheckState>(s == 2 && b->isTristate() ? 2 : s ? 2 : 0)); });
  if (auto* r = qobject_cast<QRadioButton*>(control)) {
    // The variable is the index of the checked button of the group that
    // starts at this button, -1 for none.
    QButtonGroup* g = r->group();
    // The index is the place in the group's list: with the second of three buttons checked, the
    // variable becomes 1. A button without a group counts as a group of one.
    const QList<QAbstractButton*> buttons = g ? g->buttons() : QList<QAbstractButton*>{r};
    return ExchangeInteger(
        dataKind, v, save,
        [buttons] {
          for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) return i;
          return -1;
        },
        [buttons, g](int index) {
          // An exclusive group keeps its checked button unless told otherwise:
          // index -1 must leave none checked.
          const bool exclusive = g && g->exclusive();
          if (exclusive) g->setExclusive(false);
          // An index beyond the list, like -1, matches no button and so clears them all.
          for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == index);
          if (exclusive) g->setExclusive(true);
        });
  }
  if (auto* l = qobject_cast<QLabel*>(control))
    return ExchangeText(control, dataKind, v, save, [l] { return l->text(); }, [l](const QString& t) { l->setText(t); });
  if (auto* l = qobject_cast<QListWidget*>(control)) {
    if (dataKind == kDataText)
      return ExchangeText(
          control, dataKind, v, save, [l] { return l->currentItem() ? l->currentItem()->text() : QString(); },
          [l](const QString& t) {
            const auto found = l->findItems(t, Qt::MatchExactly);
            // The first exact match wins; without one, the current item is cleared.
            l->setCurrentItem(found.isEmpty() ? nullptr : found.first());
          });
    return ExchangeInteger(dataKind, v, save, [l] { return l->currentRow(); }, [l](int i) { l->setCurrentRow(i); });
  }
  return true;
}

// Goes in list order and stops at the first failure. An id with no control yields a null pointer,
// which ExchangeControl accepts, so it is passed over silently.
bool ExchangeControls(const QWidget& owner, std::initializer_list<ControlExchange> exchanges, bool save) {
  for (const ControlExchange& e : exchanges) {
    if (!ExchangeControl(FindControl(owner, e.id), e.dataKind, e.variable, save)) return false;
  }
  return true;
}

// Removes an existing mark before adding one, so repeated calls do not pile up: "Signals *"
// becomes "Signals", then "Signals *" again if modified.
QString CaptionWithModifiedMark(const QString& caption, bool modified) {
  QString text = caption;
  if (text.size() >= 2 && text.endsWith(QLatin1String(" *"))) text.chop(2);
  if (modified) text += QLatin1String(" *");
  return text;
}

// The tracker is a child of owner and dies with it, and its connections end then because it is
// their context object.
ChangeTracker::ChangeTracker(QWidget& owner, int16_t& lastButtonState, std::function<void(bool)> showModified)
    : QObject(&owner), owner_(owner), lastButtonState_(lastButtonState), showModified_(std::move(showModified)) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { NoteFocus(now); });
}

// Opens the gate that ControlChanged checks before reporting, and forgets the focus history.
void ChangeTracker::Reset() {
  tracking_ = true;
  modified_ = false;
  focus_ = nullptr;
  previous_ = nullptr;
}

void ChangeTracker::NoteFocus(QWidget* now) {
  // Focus leaving the application, staying on the same control or going to another window is
  // ignored, so focus_ and previous_ refer to controls inside owner.
  if (!now || now == focus_ || !owner_.isAncestorOf(now)) return;
  previous_ = focus_;
  focus_ = now;
  if (auto* b = qobject_cast<QAbstractButton*>(now)) {
    auto* c = qobject_cast<QCheckBox*>(now);
    // Records the state before the click that may follow, which ControlChanged compares for radio
    // buttons. Check boxes store their check state, other buttons 1 or 0.
    lastButtonState_ = static_cast<int16_t>(c ? static_cast<int>(c->checkState()) : (b->isChecked() ? 1 : 0));
  }
}

// Filters out signals that are no user change, then reports. Take a radio button: focused while
// unchecked it records 0, and a click makes it 1, a change; focused while already checked it
// records 1, and clicking it again changes nothing.
void ChangeTracker::ControlChanged(QWidget* control) {
  if (requireFocus_ && !QApplication::focusWidget()) return;
  if (auto* c = qobject_cast<QCheckBox*>(control)) {
    // A three-state box clicked into its indeterminate state is no change.
    if (c->isTristate() && c->checkState() == Qt::PartiallyChecked) return;
  } else if (auto* r = qobject_cast<QRadioButton*>(control)) {
    // A radio button back at the state it had when it got the focus.
    if ((r->isChecked() ? 1 : 0) == lastButtonState_) return;
  } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
    // Text in a read-only field is changed by the program, not by the user.
    if (e->isReadOnly()) return;
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
    if (p->isReadOnly()) return;
  }
  if (tracking_) showModified_(true);
}

void ChangeTracker::TrackControls() {
  for (QWidget* w : owner_.findChildren<QWidget*>()) {
    // The mark makes it possible to call this again after adding controls: those already connected
    // are skipped, so one edit does not report twice.
    if (w->property("jvTracked").toBool()) continue;
    Connect(w);
  }
}

void ChangeTracker::Connect(QWidget* w) {
  bool connected = true;
  // Push buttons are marked as tracked but not connected, since pressing one changes no value.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
      connect(b, &QAbstractButton::clicked, this, [this, w] { ControlChanged(w); });
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // The edit inside a combo box reports through its combo box.
    if (qobject_cast<QComboBox*>(w->parentWidget())) return;
    // textChanged also fires when code sets the text, so loading a field while tracking is on can
    // count as a change.
    connect(e, &QLineEdit::textChanged, this, [this, w] { ControlChanged(w); });
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    connect(p, &QPlainTextEdit::textChanged, this, [this, w] { ControlChanged(w); });
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // activated and textEdited fire for user actions only, so selecting an entry from code is not
    // reported. The line edit is connected as well because typing does not raise activated by
    // itself.
    connect(c, &QComboBox::activated, this, [this, w] { ControlChanged(w); });
    if (c->lineEdit()) connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, w] { ControlChanged(w); });
  } else {
    connected = false;
  }
  if (connected) w->setProperty("jvTracked", true);
}

// True only for an explicit Yes, so other answers keep the changes.
bool AskDiscardChanges() {
  return AskUser("Changes have been made. These will be discarded. Proceed?", "Discard changes", PromptButtons::YesNo,
                 PromptIcon::Warning, PromptAnswer::Yes) == PromptAnswer::Yes;
}

// The general message appears only when ShowErrorText answers false. The focus moves after the
// message, back to the field to correct.
void ReportValidationFailure(QWidget* focus) {
  if (!ShowErrorText()) ShowMessage("Undefined validation error.", "Validation error!", PromptIcon::Warning);
  FocusAndSelect(focus);
}

void FocusAndSelect(QWidget* control) {
  if (!control) return;
  // The control that loses the focus may check itself again (a signal field
  // checks its address and lists its data types), which sets or clears the
  // error text: the text pending for the control that failed is the one the
  // user must see.
  const std::string pending = ErrorTextCopy();
  // Focus handlers run inside this call, which is why the error text is copied before it and put
  // back right after.
  control->setFocus(Qt::OtherFocusReason);
  SetErrorText(pending);
  // Selecting the content lets the user type over the rejected value. A combo box without a line
  // edit, or another kind of control, just gets the focus.
  if (auto* e = qobject_cast<QLineEdit*>(control))
    e->selectAll();
  else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
    c->lineEdit()->selectAll();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
    p->selectAll();
}
