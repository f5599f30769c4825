/*
 * Turns a table of ControlSpec rows into live child widgets and later finds and classifies them.
 * BuildDialogControls sets the font first and derives DialogUnits from that same font, so that
 * sizes match the text; it then walks the rows in order, because the current radio group is
 * carried from one row to the next. The id written as objectName is what FindControl and ControlId
 * read back, and the dynamic property set by SetOemFont is what HasAnsiFont reads.
 */
#include "ui/DialogTemplate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

#include "platform/CodePage.h"
#include "ui/ColorButton.h"

namespace {

constexpr const char* kOemProperty = "jvOemFont";

// radioGroup is both input and output: a radio button joins the group passed in or replaces it
// with a new one, and the caller resets it between runs. Widgets and groups are children of
// parent, which deletes them.
QWidget* MakeControl(QWidget& parent, const ControlSpec& spec, QButtonGroup*& radioGroup) {
  const QString text = spec.text ? FromAnsi(spec.text) : QString();
  switch (spec.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* b = new QPushButton(text, &parent);
      // Inside a QDialog a push button is auto-default unless told otherwise, and would take over
      // Enter when focused. Turning that off leaves Enter to the DefPushButton row.
      b->setAutoDefault(false);
      b->setDefault(spec.kind == ControlKind::DefPushButton);
      return b;
    }
    case ControlKind::CheckBox:
    case ControlKind::ThreeState: {
      auto* b = new QCheckBox(text, &parent);
      b->setTristate(spec.kind == ControlKind::ThreeState);
      return b;
    }
    case ControlKind::RadioButton: {
      // Radio buttons of one group exclude each other; a group starts at a
      // row with the group style (or the first radio button).
      if (!radioGroup || (spec.style & kStyleGroup)) {
        radioGroup = new QButtonGroup(&parent);
        radioGroup->setExclusive(true);
      }
      auto* b = new QRadioButton(text, &parent);
      // Exclusion comes from the button group alone, not from sharing a parent, so several groups
      // can live side by side in one dialog.
      b->setAutoExclusive(false);
      radioGroup->addButton(b);
      return b;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(text, &parent);
    case ControlKind::Static: {
      auto* l = new QLabel(text, &parent);
      // QLabel guesses the format by default; plain text makes a caption with angle brackets
      // appear as written.
      l->setTextFormat(Qt::PlainText);
      return l;
    }
    case ControlKind::Frame: {
      auto* f = new QFrame(&parent);
      f->setFrameShape(QFrame::NoFrame);
      return f;
    }
    case ControlKind::Edit: {
      if (spec.style & kStyleMultiLine) {
        auto* e = new QPlainTextEdit(text, &parent);
        e->setReadOnly(spec.style & kStyleReadOnly);
        return e;
      }
      auto* e = new QLineEdit(text, &parent);
      e->setReadOnly(spec.style & kStyleReadOnly);
      if (spec.style & kStylePassword) e->setEchoMode(QLineEdit::Password);
      // The pattern also accepts an empty field, so the user can clear it. The validator restricts
      // typing, not text set by code.
      if (spec.style & kStyleDigits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
      if (spec.textLimit > 0) e->setMaxLength(spec.textLimit);
      return e;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
      auto* c = new QComboBox(&parent);
      c->setEditable(spec.kind == ControlKind::ComboDropDown);
      // Only an editable combo box has a line edit, so a text limit on a ComboDropList row has no
      // effect.
      if (c->lineEdit() && spec.textLimit > 0) c->lineEdit()->setMaxLength(spec.textLimit);
      if (spec.style & kStyleSorted) c->setInsertPolicy(QComboBox::InsertAlphabetically);
      return c;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(&parent);
      l->setSortingEnabled(spec.style & kStyleSorted);
      return l;
    }
    case ControlKind::ColorButton:
      return new ColorButton(&parent, text);
    case ControlKind::ListView: {
      auto* t = new QTreeWidget(&parent);
      t->setRootIsDecorated(false);
      t->setAllColumnsShowFocus(true);
      // Columns are left to the owner, which sets their count, labels and widths; without
      // stretching, the last column keeps the width it is given.
      t->setColumnCount(0);
      t->header()->setStretchLastSection(false);
      return t;
    }
  }
  return nullptr;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  // The average width of the 52 letters, as the original platform measures
  // a dialog font.
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Halves the width per letter pair, rounding up: 338 pixels for 52 letters give 338 / 26 = 13,
  // then (13 + 1) / 2 = 7. The floor of 1 keeps the conversions from collapsing to zero.
  cx_ = std::max(1, (letters / 26 + 1) / 2);
  cy_ = std::max(1, fm.height());
}

// Place and size are rounded separately. With a width of 6 and a height of 13, a 50 by 14 button
// becomes (300 + 2) / 4 = 75 by (182 + 4) / 8 = 23 pixels.
QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

DialogUnits BuildDialogControls(QWidget& parent, const DialogTemplate& tmpl) {
  QFont font(QString::fromLatin1(tmpl.fontFamily), tmpl.fontPointSize);
  parent.setFont(font);
  const DialogUnits units(font);
  if (tmpl.caption) parent.setWindowTitle(FromAnsi(tmpl.caption));
  QButtonGroup* radioGroup = nullptr;
  for (const ControlSpec& spec : tmpl.controls) {
    // Any other kind of control ends the run of radio buttons, so the next radio button starts a
    // new group even without kStyleGroup.
    if (spec.kind != ControlKind::RadioButton) radioGroup = nullptr;
    QWidget* w = MakeControl(parent, spec, radioGroup);
    if (!w) continue;
    // Controls with id -1 stay nameless; ControlId answers 0 for them.
    if (spec.id != -1) w->setObjectName(QString::number(spec.id));
    w->setGeometry(units.ToPixels(spec.x, spec.y, spec.width, spec.height));
    if (spec.style & kStyleDisabled) w->setEnabled(false);
    // An explicit hide is remembered, so the control stays hidden when the parent is shown later.
    if (spec.style & kStyleHidden) w->setVisible(false);
    if (spec.style & kStyleOemFont) SetOemFont(*w, true);
  }
  parent.resize(units.ToPixelsX(tmpl.width), units.ToPixelsY(tmpl.height));
  return units;
}

// One match is returned, so ids must be unique below parent for the result to be definite.
QWidget* FindControl(const QWidget& parent, int id) {
  return parent.findChild<QWidget*>(QString::number(id));
}

int ControlId(const QWidget* control) {
  if (!control) return 0;
  bool ok = false;
  // An empty or non-numeric name fails the conversion and counts as no id.
  const int id = control->objectName().toInt(&ok);
  return ok ? id : 0;
}

// The casts accept subclasses too, so a specialised list or edit reports the class of its base.
// Group boxes and plain frames match nothing.
std::string ControlClassName(const QWidget* control) {
  if (!control) return {};
  if (qobject_cast<const QAbstractButton*>(control)) return "button";
  if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control)) return "edit";
  if (qobject_cast<const QComboBox*>(control)) return "combobox";
  if (qobject_cast<const QListWidget*>(control)) return "listbox";
  if (qobject_cast<const QTreeWidget*>(control)) return "syslistview32";
  if (qobject_cast<const QLabel*>(control)) return "static";
  // The edit field inside an editable combo box is an edit of its own.
  return {};
}

bool HasAnsiFont(const QWidget* control) {
  // A property that was never set reads as false, so unmarked controls count as ANSI.
  return !control || !control->property(kOemProperty).toBool();
}

void SetOemFont(QWidget& control, bool oem) { control.setProperty(kOemProperty, oem); }

QString FromAnsi(const std::string& ansi) { return QString::fromStdString(CodePage::AnsiToUtf8(ansi)); }

std::string ToAnsi(const QString& text) { return CodePage::Utf8ToAnsi(text.toStdString()); }
