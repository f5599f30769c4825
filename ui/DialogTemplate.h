#pragma once
// Dialog templates as data: a caption, a size in dialog units, a font and a
// table of controls (id, kind, text, place, style). One builder makes the
// widgets; every control carries its id as objectName, so code and tests
// address controls by the ids the program has always used.
//
// Dialog units convert to pixels from the dialog font: x by the average
// character width / 4, y by the character height / 8.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <string>

class QFont;

// Kinds of controls a template can hold.
enum class ControlKind {
  PushButton,
  DefPushButton,
  CheckBox,      // automatic check box
  ThreeState,    // automatic three-state check box
  RadioButton,   // automatic radio button; kStyleGroup starts a new group
  GroupBox,
  Static,        // a text label
  Frame,         // a placeholder area (pictures, bars drawn by their owner)
  Edit,
  ComboDropDown, // editable combo box
  ComboDropList, // drop-down list
  ListBox,
  ListView,      // report-style list (the full-row list control)
  ColorButton,   // a colour field: a button with the colour's swatch
};

// Styles a table row may carry (bits).
enum : uint32_t {
  kStyleNone = 0,
  kStyleDigits = 1u << 0,     // an edit that takes digits only
  kStylePassword = 1u << 1,   // an edit that hides what is typed
  kStyleReadOnly = 1u << 2,
  kStyleMultiLine = 1u << 3,
  kStyleGroup = 1u << 4,      // starts a group of radio buttons
  kStyleDisabled = 1u << 5,
  kStyleOemFont = 1u << 6,    // the control shows terminal (OEM) text
  kStyleSorted = 1u << 7,     // a sorted list or combo box
  kStyleHidden = 1u << 8,
};

struct ControlSpec {
  int id;              // objectName; -1 for controls nobody addresses
  ControlKind kind;
  const char* text;    // ANSI caption or initial text (may be null)
  int x, y, width, height;  // dialog units
  uint32_t style = kStyleNone;
  int textLimit = 0;   // edits and combo boxes: the longest text, 0 = none
};

struct DialogTemplate {
  int id;               // the template's resource id
  const char* caption;  // ANSI caption
  int width, height;    // dialog units
  std::span<const ControlSpec> controls;
  const char* fontFamily = "Sans Serif";
  int fontPointSize = 8;
};

// The conversion of one dialog font.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int averageCharWidth, int charHeight) : cx_(averageCharWidth), cy_(charHeight) {}
  int ToPixelsX(int units) const { return (units * cx_ + 2) / 4; }
  int ToPixelsY(int units) const { return (units * cy_ + 4) / 8; }
  QRect ToPixels(int x, int y, int width, int height) const;
  int AverageCharWidth() const { return cx_; }
  int CharHeight() const { return cy_; }

 private:
  int cx_;
  int cy_;
};

// Makes the template's controls as children of parent, sized in the
// template's font, and gives parent the template's caption and size.
// Answers the conversion used.
DialogUnits BuildDialogControls(QWidget& parent, const DialogTemplate& tmpl);

// The control with the id among parent's descendants, or null.
QWidget* FindControl(const QWidget& parent, int id);
template <class W>
W* FindControlAs(const QWidget& parent, int id) {
  return qobject_cast<W*>(FindControl(parent, id));
}
// The id of a control (its objectName as a number), or 0.
int ControlId(const QWidget* control);

// The window class a control stands for, in the lower-case names the
// program's rules use: "button", "edit", "combobox", "listbox", "static",
// "syslistview32", or "" for anything else.
std::string ControlClassName(const QWidget* control);

// Whether the control shows ANSI text: false only for a control marked as
// showing terminal (OEM) text; a missing control counts as ANSI.
bool HasAnsiFont(const QWidget* control);
void SetOemFont(QWidget& control, bool oem);

// ANSI bytes of the project to and from Qt text.
QString FromAnsi(const std::string& ansi);
std::string ToAnsi(const QString& text);
