#pragma once
// Dialog templates as data: a caption, a size in dialog units, a font and a
// table of controls (id, kind, text, place, style). One builder makes the
// widgets; every control carries its id as objectName, so code and tests
// address controls by the ids the program has always used.
//
// Dialog units convert to pixels from the dialog font: x by the average
// character width / 4, y by the character height / 8. A template in the
// platform's dialog face shows the desktop's font (the application's).
//
// The builder keeps what a template means rather than its raw numbers: a
// drop-down combo's height is its dropped-down list's, so the closed box
// is one line high; a label's "&" marks the mnemonic of the next control
// in the template; a text always fits its control at the dialog font
// (a box too small for the font grows and the columns and rows after it
// move on, the text never shrinks). Every template alive registers
// itself, so one test lays out all of them.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>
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
  kStyleBlackFrame = 1u << 9,  // a frame filled black: a drawn line or box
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
  DialogTemplate(int id, const char* caption, int width, int height, std::span<const ControlSpec> controls,
                 const char* fontFamily = "Sans Serif", int fontPointSize = 8,
                 const char* sourceFile = __builtin_FILE(), int sourceLine = __builtin_LINE());
  DialogTemplate(const DialogTemplate& other);
  DialogTemplate& operator=(const DialogTemplate&) = default;
  ~DialogTemplate();

  int id;               // the template's resource id
  const char* caption;  // ANSI caption
  int width, height;    // dialog units
  std::span<const ControlSpec> controls;
  const char* fontFamily = "Sans Serif";
  int fontPointSize = 8;
  // Where the template is written (the source file and line).
  const char* sourceFile = "";
  int sourceLine = 0;
};

// Every template alive now, in the order they were made.
std::vector<const DialogTemplate*> DialogTemplates();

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

// The colour button edits a property of the data model, which this library
// stands below: the library that holds it installs its maker at start-up.
// Until then the kind is made as a plain push button.
using ControlMaker = QWidget* (*)(QWidget& parent, const QString& text);
void SetColorButtonMaker(ControlMaker maker);
// The terminal-text controls (an edit or a combo box the template marks as
// showing terminal text) stand above this library too: with a maker
// installed such a control is made by it (combo: whether a combo box is
// wanted) and then given the template's settings; without one it is a
// plain edit or combo box holding terminal text.
using TerminalTextControlMaker = QWidget* (*)(QWidget& parent, bool combo);
void SetTerminalTextControlMaker(TerminalTextControlMaker maker);

// Makes the template's controls as children of parent, sized in the
// template's font, and gives parent the template's caption and size.
// Answers the conversion used.
DialogUnits BuildDialogControls(QWidget& parent, const DialogTemplate& tmpl);

// The control a mnemonic in the control's text moves to: a label's or a
// group box's buddy (the next control of the template that takes focus),
// a button itself; null when there is none.
QWidget* MnemonicBuddy(const QWidget* control);
// The text a control shows: its caption without the mnemonic marks
// ("&&" is one "&").
QString ShownText(const QString& caption);
// Whether the caption marks a mnemonic (a single "&" before a character).
bool HasMnemonic(const QString& caption);

// Puts a widget of the dialog's own in the place of the template's control
// with the id: its id, rectangle, stacking and tab order; the template's
// control is deleted. Answers the replacement, or null (and deletes it)
// when there is no such control.
QWidget* ReplaceControl(QWidget& parent, int id, QWidget* replacement);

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

// Whether the control shows ANSI text: false for a control that holds
// terminal (OEM) text, as its template says or while it shows the terminal
// font; a missing control counts as ANSI.
bool HasAnsiFont(const QWidget* control);
// The template's mark: the control holds terminal text whatever font it
// shows (a replacement in its place keeps the mark).
void SetOemFont(QWidget& control, bool oem);
// The terminal-font switch of the terminal-text controls: on while the
// terminal's own font shows.
void SetTerminalFontShown(QWidget& control, bool shown);

// The bytes a control's text stands for and back: OEM bytes of the current
// terminal page for a control that holds terminal text (each shown as the
// character the terminal shows, so every byte comes back as it was and a
// typed character becomes the terminal's byte for it), ANSI bytes for any
// other control.
QString FromControlBytes(const QWidget* control, const std::string& bytes);
std::string ToControlBytes(const QWidget* control, const QString& text);
// A stored terminal (OEM) text as the control shows it, and the stored form
// of a control's text: converted through the ANSI page for a control that
// shows ANSI text, byte for byte for one that holds terminal text.
QString ShowTerminalText(const QWidget* control, const std::string& oem);
std::string TerminalTextOf(const QWidget* control, const QString& text);

// ANSI bytes of the project to and from Qt text.
QString FromAnsi(const std::string& ansi);
std::string ToAnsi(const QString& text);
