#pragma once
// The small window beside a symbol's name in the symbol objects' dialogs:
// it shows the picture of the symbol of that name, a project symbol before
// a built-in one of the same name, reduced to fit a window sized from the
// terminal screen (transparent pixels in colour 15 on a white ground).

#include <QImage>
#include <QWidget>

#include <string>

class QComboBox;
class QLineEdit;

class SymbolPreview : public QWidget {
 public:
  explicit SymbolPreview(QWidget* parent = nullptr) : QWidget(parent) {}
  // The picture shown (the client area's size).
  const QImage& Picture() const { return picture_; }
  void SetPicture(QImage picture);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage picture_;
};

// The preview's size on the current terminal's screen: a quarter of a
// 640-pixel screen, the whole of one up to 240 pixels, else a half.
QSize SymbolPreviewSize();

// Draws the symbol of the OEM name into the preview at once.
void DrawSymbolPreview(const std::string& oemName, SymbolPreview& preview);
// The buffer (ANSI) converted to OEM, previewed, and converted back.
void PreviewSymbol(std::string& buffer, SymbolPreview& preview);
// The source's text into the buffer, then previewed.
void PreviewSymbolOfEdit(const QLineEdit& source, SymbolPreview& preview, std::string& buffer);
// The combo's list selection (item 0 when none).
void PreviewSymbolOfListChoice(const QComboBox& combo, SymbolPreview& preview, std::string& buffer);
// The list selection while the list is dropped down, else the edit text.
void PreviewSymbolOfCombo(const QComboBox& combo, SymbolPreview& preview, std::string& buffer);
