#pragma once
// Two small windows of the symbol editor's tools: "Text" (386) asks for a
// text and the font to draw it with, "Resize" (383) for a new bitmap size
// within the terminal's screen.

#include <QFont>

#include <string>

#include "ui/CDiaGeneral.h"

class CDiaSymbolText : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 386;
  static constexpr int kGroup = 304;
  static constexpr int kTextEdit = 296;
  static constexpr int kFontButton = 781;
  explicit CDiaSymbolText(QWidget* parent = nullptr);

  const std::string& GetText() const { return text_; }
  const QFont& GetFont() const { return font_; }
  void SetFont(const QFont& font) { font_ = font; }

  void Init() override;
  void OnOK() override;
  void OnCancel() override { done(QDialog::Rejected); }
  // Font: the font chooser from the current font; the tests replace it.
  using FontChooser = bool (*)(QFont& font, QWidget* parent);
  static void SetFontChooser(FontChooser chooser);

 private:
  void OnFont();
  std::string text_;
  QFont font_;
};

class CDiaResize : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 383;
  static constexpr int kWidthEdit = 528;
  static constexpr int kHeightEdit = 529;
  CDiaResize(int screenWidth, int screenHeight, QWidget* parent = nullptr);

  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

  void Init() override;
  void OnOK() override;
  void OnCancel() override { done(QDialog::Rejected); }

 private:
  int width_ = 0, height_ = 0;
  int screenWidth_, screenHeight_;
};

// Registers 383 and 386 (DialogRequest::object: a SymbolResizeRequest or a
// SymbolTextRequest).
void RegisterSymbolToolDialogs();
