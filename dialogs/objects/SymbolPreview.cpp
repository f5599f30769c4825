/*
 * Finds the picture of a symbol by name, shrinks it to the preview's size and paints it. The
 * PreviewSymbol functions take an ANSI name from an edit, a combo or a buffer, convert it to OEM
 * for the lookup and hand it to DrawSymbolPreview. That resizes the widget, builds a complete
 * image and gives it to SetPicture, so painting itself only copies the image.
 */
#include "dialogs/objects/SymbolPreview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "render/BitmapResources.h"
#include "render/Dib.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"

void SymbolPreview::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  // Paints before returning, where update() would wait for the event loop.
  repaint();
}

void SymbolPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull())
    p.fillRect(rect(), Qt::white);
  else
    p.drawImage(0, 0, picture_);
}

QSize SymbolPreviewSize() {
  // Used when there is no current terminal or it has no screen info.
  int width = 320, height = 240;
  if (TerminalModel* t = GetCurrentTerminal())
    if (TerminalScreenInfo* s = t->GetScreenInfo()) width = s->GetWidth(), height = s->GetHeight();
  // A 640x480 screen gives 160x120, 240x128 stays whole, and 320x240 gives 160x120.
  if (width == 640) return QSize(width / 4, height / 4);
  if (width <= 240) return QSize(width, height);
  return QSize(width / 2, height / 2);
}

namespace {

QRgb RgbOf(uint32_t rgb) { return qRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The picture of a name: a project symbol wins over a built-in one.
const Dib* FindPicture(const std::string& name, int& transparent) {
  // Lies above every index a picture of up to 8 bits can hold, so a built-in symbol has no
  // transparent pixels.
  transparent = 0xFFFF;
  const Dib* dib = nullptr;
  if (TerminalModel* t = GetCurrentTerminal()) {
    BuiltInSymbolEntry entry;
    if (!name.empty() && t->FindBuiltInSymbol(name, entry)) dib = FindBitmapResource(entry.bitmap);
  }
  // Comes second so that a project symbol replaces the built-in one; a project symbol without a
  // picture leaves the built-in one in place.
  if (DSymbolContainer* symbols = GetCurrentSymbolContainer())
    if (const DSymbol* s = name.empty() ? nullptr : symbols->FindByName(name); s && s->GetDIB()) {
      dib = s->GetDIB();
      transparent = s->GetTransparentColor();
    }
  return dib;
}

}  // namespace

void DrawSymbolPreview(const std::string& oemName, SymbolPreview& preview) {
  const QSize size = SymbolPreviewSize();
  preview.resize(size.width() + 3, size.height() + 3);
  const QRect client = preview.rect();
  QImage picture(client.size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  int transparent = 0xFFFF;
  const Dib* dib = FindPicture(oemName, transparent);
  // With no picture, an empty one or one of more than 8 bits, the preview is plain white.
  if (dib && dib->GetWidth() > 0 && dib->GetHeight() > 0 && dib->GetBitCount() <= 8) {
    const int w = dib->GetWidth(), h = dib->GetHeight();
    // One whole divisor for both sides keeps the proportions. In a client area of 163x123, a
    // 320x240 symbol gets d = 2 and is drawn 160x120, leaving a one-pixel margin at the left and
    // top.
    int d = 1;
    while (w / d > client.width() - 2) ++d;
    while (h / d > client.height() - 2) ++d;
    const int dw = w / d, dh = h / d;
    // The colour table of the picture; transparent pixels show colour 15.
    std::vector<QRgb> table(static_cast<size_t>(dib->GetColorTableEntries()));
    for (size_t i = 0; i < table.size(); ++i) table[i] = RgbOf(dib->GetColor(static_cast<int>(i)));
    // White stands in when the table has fewer than 16 colours.
    const QRgb fifteen = table.size() > 15 ? table[15] : qRgb(255, 255, 255);
    for (int y = 0; y < dh; ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(1 + y));
      // Picks one source row per drawn row: with h = 240 and dh = 120, row 5 reads row 10. A side
      // shrunk to 0 skips its loop, so dh and dw are not 0 when divided by.
      const int sy = y * h / dh;
      for (int x = 0; x < dw; ++x) {
        const int index = dib->GetPixel(x * w / dw, sy);
        // The range checks come before the table is read, so an index without a table entry also
        // shows colour 15.
        line[1 + x] = index == transparent || index < 0 || static_cast<size_t>(index) >= table.size()
                          ? fifteen
                          : table[static_cast<size_t>(index)];
      }
    }
  }
  preview.SetPicture(std::move(picture));
}

void PreviewSymbol(std::string& buffer, SymbolPreview& preview) {
  buffer = AnsiToTerminalOem(buffer);
  DrawSymbolPreview(buffer, preview);
  // Callers keep the buffer as an ANSI name, so it must not be left in OEM.
  buffer = TerminalOemToAnsi(buffer);
}

void PreviewSymbolOfEdit(const QLineEdit& source, SymbolPreview& preview, std::string& buffer) {
  buffer = ToAnsi(source.text());
  PreviewSymbol(buffer, preview);
}

void PreviewSymbolOfListChoice(const QComboBox& combo, SymbolPreview& preview, std::string& buffer) {
  // On an empty combo, itemText(0) returns an empty text.
  const int index = combo.currentIndex() >= 0 ? combo.currentIndex() : 0;
  buffer = ToAnsi(combo.itemText(index));
  PreviewSymbol(buffer, preview);
}

void PreviewSymbolOfCombo(const QComboBox& combo, SymbolPreview& preview, std::string& buffer) {
  if (combo.view() && combo.view()->isVisible()) {
    PreviewSymbolOfListChoice(combo, preview, buffer);
    return;
  }
  buffer = ToAnsi(combo.currentText());
  PreviewSymbol(buffer, preview);
}
