#pragma once
// Colour fields: a push button that shows the terminal colour of its
// colour number on a small swatch (the colour well) beside its caption and
// opens the "Color Selection" dialog when clicked. The number 0xFFFF means
// no colour (several objects with different colours): the well is hidden,
// as it is on a disabled button.

#include <QPushButton>

#include <cstdint>
#include <memory>

#include "model/core/Property.h"

constexpr uint32_t kNoColor = 0xFFFF;

// The swatch: painted in the palette colour of the low byte of the number
// it is given, with a one-pixel black frame. The mouse passes through it,
// so a click on it is a click on its button.
class CColorWell : public QWidget {
 public:
  explicit CColorWell(QWidget* parent = nullptr);
  void SetColor(const ColorProperty* color) { color_ = color; }
  const ColorProperty* GetColor() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const ColorProperty* color_ = nullptr;
};

// The current terminal's colour of a number (its low byte), and its colour
// count (16 without a current terminal).
QColor TerminalColor(uint32_t number);
int TerminalColorCount();

// What the Color Selection dialog (268) is handed through the dialog
// registry (DialogRequest::object): the colour it starts from; on OK it
// writes the chosen number and whether the user changed the selection.
struct ColorSelectionRequest {
  const ColorProperty* color = nullptr;
  uint32_t chosen = 0;
  bool modified = false;
};
constexpr int kColorSelectionDialog = 268;

// Makes the dialog builder build this button for a template's colour
// controls (the dialog and form-view bases call it before they build).
void InstallColorButtonMaker();

class ColorButton : public QPushButton {
 public:
  explicit ColorButton(QWidget* parent = nullptr, const QString& text = {});
  ~ColorButton() override;

  // Keeps a copy of the property; the well is updated when there was no
  // colour before or the number differs.
  void SetColor(const ColorProperty& color);
  const ColorProperty& GetColor() const { return *color_; }
  uint32_t GetColorValue() const { return color_->Get(); }
  // After a pick: whether the parent is marked modified (1 after
  // construction), and the command sent to the main window after a pick
  // that changed the colour (0 = none).
  void SetNotify(bool notify) { notify_ = notify; }
  bool GetNotify() const { return notify_; }
  void SetCommandId(int id) { commandId_ = id; }
  int GetCommandId() const { return commandId_; }

  // Runs the Color Selection dialog on the colour; on OK takes the chosen
  // number; a changed selection marks the parent dialog or form view
  // modified and sends the command id. Answers whether the dialog ended
  // with OK.
  virtual bool PickColor();

  // The well, once the button has painted (null before).
  CColorWell* Well() const { return well_; }
  // Shows or hides the well as the button's state and colour say.
  void UpdateWell();

 protected:
  // A click picks (a palette's button leaves that to its owner).
  virtual bool PicksOnClick() const { return true; }
  // Runs the dialog: true for OK, with the result in the request.
  bool RunSelection(ColorSelectionRequest& request);
  void MarkParentModified(bool modified);

  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CreateWell();

  CColorWell* well_ = nullptr;
  bool notify_ = true;
  bool wellCreated_ = false;
  int commandId_ = 0;
  std::unique_ptr<ColorProperty> color_;
  QString caption_;
};

// A button of the main frame's palettes: a click does not pick; the owner
// calls Pick when the command comes.
class PaletteColorButton : public ColorButton {
 public:
  using ColorButton::ColorButton;
  // The dialog on the colour; on OK the number is taken and, with the
  // notify flag, the parent's modified mark set to the dialog's. 1 on OK.
  int Pick();

 protected:
  bool PicksOnClick() const override { return false; }
};

// What the colour-scheme dialog does after a pick on one of its buttons.
class ColorSchemeRefresh {
 public:
  virtual ~ColorSchemeRefresh() = default;
  virtual void RefreshColorSchemeSelection() = 0;
};

// A button of the colour-scheme dialog: after a pick, that dialog refreshes
// its choice of scheme.
class SchemeColorButton : public ColorButton {
 public:
  using ColorButton::ColorButton;
  void SetSchemeDialog(ColorSchemeRefresh* dialog) { scheme_ = dialog; }
  bool PickColor() override;

 private:
  ColorSchemeRefresh* scheme_ = nullptr;
};

// The data exchange of a colour button with a colour variable (the second
// word of the pair; the field descriptors' pair kind): save copies the
// button's number into the variable, load gives the button the number.
void DDX_ColorButton(bool save, ColorButton& button, ColorProperty& variable);
