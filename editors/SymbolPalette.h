#pragma once
// The symbol editor's floating palette: the 21 buttons of the Draw menu's
// tools and commands and the zoom in three columns, the line-width combo
// (20032, "1" to "10"), the foreground and background colour buttons
// (20033, 20034) and "Update" (20035). It is shown while a symbol editor
// is the active window and its option ("ShowSymbolEditorPalette") is on,
// never while a modal dialog hides the tool windows, and it sends what is
// pressed to the active symbol editor.

#include <QWidget>

#include <functional>
#include <vector>

#include "ui/ColorButton.h"

class CSymbolView;
class QComboBox;

// A colour button that hands a picked colour to its owner.
class NotifyingColorButton : public ColorButton {
 public:
  NotifyingColorButton(QWidget* parent, const QString& text, std::function<void(int)> chosen)
      : ColorButton(parent, text), chosen_(std::move(chosen)) {
    SetNotify(false);
  }
  bool PickColor() override {
    if (!ColorButton::PickColor()) return false;
    chosen_(static_cast<int>(GetColorValue()));
    return true;
  }

 private:
  std::function<void(int)> chosen_;
};

class SymbolPalette : public QWidget {
 public:
  static constexpr int kLineWidth = 20032;
  static constexpr int kForeground = 20033;
  static constexpr int kBackground = 20034;
  static constexpr int kUpdate = 20035;
  // The buttons in their order.
  static const std::vector<int>& ButtonIds();

  // Makes the palette (once) when a main frame exists.
  static void Install();
  static SymbolPalette* Instance();
  // The "ShowSymbolEditorPalette" option.
  static bool OptionOn();
  // Window > Toolbox: flips the option and shows or hides the palette.
  void ToggleOption();
  // Shows the palette exactly while it is wanted.
  void UpdateVisibility();
  // The line width and colours of the editor that became active.
  void ShowState(int lineWidth, int primary, int secondary);

  explicit SymbolPalette(QWidget* owner);
  ~SymbolPalette() override;

 private:
  CSymbolView* ActiveEditor() const;
  void Send(int id);

  QComboBox* width_ = nullptr;
  ColorButton* foreground_ = nullptr;
  ColorButton* background_ = nullptr;
};
