#pragma once
// Controls on the border between the program's ANSI text and the
// terminal's OEM text. While View > Use terminal font is on they show the
// terminal's own font and hold OEM text (each byte one character), and a
// typed character is converted to OEM; otherwise they hold ANSI text.
// HasAnsiFont answers from them: OEM exactly while the terminal font shows.

#include <QComboBox>
#include <QLineEdit>

#include <optional>
#include <string>

class TerminalBitmapFont;

// Where the controls learn whether the terminal font is wanted and which
// font it is. The main frame installs the option; the font comes from the
// current terminal for its country setup's character set.
using OemFontOptionQuery = bool (*)();
void SetUseOemFontQuery(OemFontOptionQuery query);
bool UseOemFont();
using TerminalFontSource = std::optional<QFont> (*)();
void SetTerminalFontSource(TerminalFontSource source);  // null: the current terminal's
std::optional<QFont> CurrentTerminalFont();

// The state shared by the edit and the combo box.
class TerminalFontSwitch {
 public:
  explicit TerminalFontSwitch(QWidget& control) : control_(control) {}
  // On with a font: the present font is kept and the terminal font set;
  // off: the kept font comes back.
  void Apply();
  bool IsApplied() const { return saved_.has_value(); }
  // The typed text as the control takes it: OEM bytes while applied.
  QString Typed(const QString& typed) const;
  // Bytes to and from the control's text.
  QString FromBytes(const std::string& bytes) const;
  std::string ToBytes(const QString& text) const;

 private:
  QWidget& control_;
  std::optional<QFont> saved_;
};

class CQOVEdit : public QLineEdit {
 public:
  explicit CQOVEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};

class CQOVEditOem : public CQOVEdit {
 public:
  explicit CQOVEditOem(QWidget* parent = nullptr);

  virtual void SetText(const std::string& bytes);
  virtual std::string GetText() const;
  virtual void SetTextAsOem(const std::string& ansi);
  virtual std::string GetTextAsAnsi() const;
  void ApplyTerminalFont() { font_.Apply(); }
  bool IsTerminalFontApplied() const { return font_.IsApplied(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TerminalFontSwitch font_{*this};
};

class CQOVComboBox : public QComboBox {
 public:
  explicit CQOVComboBox(QWidget* parent = nullptr);
  void ApplyTerminalFont() { font_.Apply(); }
  bool IsTerminalFontApplied() const { return font_.IsApplied(); }
  void SetText(const std::string& bytes);
  std::string GetText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TerminalFontSwitch font_{*this};
};

// Makes the dialog builder build the edits and combo boxes that templates
// mark as terminal text as CQOVEditOem and CQOVComboBox (so they show the
// terminal font while the option is on). The dialog and form-view bases
// install it.
void InstallTerminalTextControls();

// The drop-down list of the 224 terminal characters 32-255, drawn with the
// active text block editor's bitmap font (16 x 16 squares without one).
class OemCharCombo : public QComboBox {
 public:
  explicit OemCharCombo(QWidget* parent = nullptr);
  bool Create(const QRect& rect, QWidget* parent, int id);
  // The code of an entry.
  static int CodeOf(const QString& entry) { return entry.isEmpty() ? 0 : entry.at(0).unicode(); }
};

// What the text block editor answers: its terminal bitmap font (null when
// the active view is no text block editor).
using ActiveBitmapFontSource = TerminalBitmapFont* (*)();
void SetActiveBitmapFontSource(ActiveBitmapFontSource source);
TerminalBitmapFont* ActiveBitmapFont();
