/*
 * Runs two modal windows that hand their results back through a request object. The registered
 * handlers check the request, fill the dialog from it, run it and copy the values back only when
 * it was accepted, so a cancelled window leaves the request as it was. The text window takes
 * whatever was typed, while the size window stays open until both numbers lie between 1 and the
 * screen size. The font chooser is one replaceable function shared by every text window.
 */
#include "dialogs/setup/SymbolToolDialogs.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "platform/UserPrompt.h"
#include "ui/DialogRegistry.h"
#include "ui/SymbolToolRequests.h"

namespace {

constexpr ControlSpec kTextControls[] = {
    {CDiaSymbolText::kGroup, ControlKind::GroupBox, "Text", 7, 7, 176, 34},
    {CDiaSymbolText::kTextEdit, ControlKind::Edit, "", 14, 20, 162, 13},
    {CDiaSymbolText::kFontButton, ControlKind::PushButton, "Font", 7, 48, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 77, 48, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 133, 48, 50, 14},
};
const DialogTemplate kTextTemplate{CDiaSymbolText::kTemplateId, "Text", 190, 69, kTextControls};

constexpr ControlSpec kResizeControls[] = {
    {870, ControlKind::Static, "New width:", 7, 9, 50, 8},
    {CDiaResize::kWidthEdit, ControlKind::Edit, "", 60, 7, 40, 12, kStyleDigits},
    {871, ControlKind::Static, "New height:", 7, 27, 50, 8},
    {CDiaResize::kHeightEdit, ControlKind::Edit, "", 60, 25, 40, 12, kStyleDigits},
    {1, ControlKind::DefPushButton, "OK", 110, 6, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 110, 24, 50, 14},
};
const DialogTemplate kResizeTemplate{CDiaResize::kTemplateId, "Resize", 167, 46, kResizeControls};

// The font is both the starting choice and the result; it is written only when the chooser was
// confirmed, so cancelling keeps the earlier one.
bool ChooseFont(QFont& font, QWidget* parent) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent);
  if (ok) font = chosen;
  return ok;
}
// Set for the whole process, so a replacement stays in force for later windows until it is set
// again.
CDiaSymbolText::FontChooser g_chooser = &ChooseFont;

}  // namespace

// ------------------------------------------------------------ Text

CDiaSymbolText::CDiaSymbolText(QWidget* parent) : CDiaGeneral(&kTextTemplate, parent) {
  font_ = QFont(QStringLiteral("Arial"));
  font_.setPixelSize(12);
  if (auto* font = FindControlAs<QPushButton>(*this, kFontButton))
    QObject::connect(font, &QPushButton::clicked, this, [this] { OnFont(); });
}

// Null brings back the Qt font dialog, which keeps the pointer callable in OnFont without a check.
void CDiaSymbolText::SetFontChooser(FontChooser chooser) { g_chooser = chooser ? chooser : &ChooseFont; }

void CDiaSymbolText::Init() {
  SetChangeTracking(false);
  if (QWidget* edit = Control(kTextEdit)) edit->setFocus(Qt::OtherFocusReason);
}

void CDiaSymbolText::OnFont() { g_chooser(font_, this); }

// No check is made here, so an empty text is accepted too.
void CDiaSymbolText::OnOK() {
  if (auto* edit = FindControlAs<QLineEdit>(*this, kTextEdit)) text_ = ToAnsi(edit->text());
  done(QDialog::Accepted);
}

// ------------------------------------------------------------ Resize

CDiaResize::CDiaResize(int screenWidth, int screenHeight, QWidget* parent)
    : CDiaGeneral(&kResizeTemplate, parent), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void CDiaResize::Init() {
  SetChangeTracking(false);
  if (auto* w = FindControlAs<QLineEdit>(*this, kWidthEdit)) {
    w->setText(QString::number(width_));
    w->setFocus(Qt::OtherFocusReason);
    // With the old width selected, the first typed digit replaces it.
    w->selectAll();
  }
  if (auto* h = FindControlAs<QLineEdit>(*this, kHeightEdit)) h->setText(QString::number(height_));
}

void CDiaResize::OnOK() {
  auto* w = FindControlAs<QLineEdit>(*this, kWidthEdit);
  auto* h = FindControlAs<QLineEdit>(*this, kHeightEdit);
  if (!w || !h) return;
  // Digits only; a text too long for a number counts as above the screen.
  const auto read = [](const QLineEdit* e) {
    bool ok = false;
    const qlonglong v = e->text().toLongLong(&ok);
    return ok ? std::min<qlonglong>(v, 1LL << 30) : 0;
  };
  const qlonglong width = read(w), height = read(h);
  // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when its
  // upper bound is below the lower one.
  const int limitedW = static_cast<int>(std::clamp<qlonglong>(width, 1, std::max(1, screenWidth_)));
  const int limitedH = static_cast<int>(std::clamp<qlonglong>(height, 1, std::max(1, screenHeight_)));
  // The limited size is kept even when the window stays open. On a 320 x 240 screen, 900 x 100
  // becomes 320 x 100, the message appears, and a second OK accepts the corrected fields.
  width_ = limitedW;
  height_ = limitedH;
  if (limitedW == width && limitedH == height) {
    done(QDialog::Accepted);
    return;
  }
  ShowMessage("Invalid size.", "Resize", PromptIcon::None);
  w->setText(QString::number(limitedW));
  h->setText(QString::number(limitedH));
}

void RegisterSymbolToolDialogs() {
  RegisterDialog(CDiaResize::kTemplateId, [](DialogRequest& r) {
    auto* size = static_cast<SymbolResizeRequest*>(r.object);
    // The cast to int gives both returns of the lambda the same type, which its deduced result
    // needs.
    if (!size) return int(QDialog::Rejected);
    CDiaResize dlg(size->screenWidth, size->screenHeight, r.parent);
    dlg.SetSize(size->width, size->height);
    const int result = dlg.DoModal();
    if (result == QDialog::Accepted) {
      size->width = dlg.GetWidth();
      size->height = dlg.GetHeight();
    }
    return result;
  });
  RegisterDialog(CDiaSymbolText::kTemplateId, [](DialogRequest& r) {
    auto* text = static_cast<SymbolTextRequest*>(r.object);
    if (!text) return int(QDialog::Rejected);
    CDiaSymbolText dlg(r.parent);
    // Must come before DoModal, or the window would start from the constructor's 12 pixel Arial.
    dlg.SetFont(text->font);
    const int result = dlg.DoModal();
    if (result == QDialog::Accepted) {
      text->text = dlg.GetText();
      text->font = dlg.GetFont();
    }
    return result;
  });
}
