/*
 * A push button that shows its terminal colour in a small well and lets the user pick another in
 * the colour selection dialog. The button owns a copy of the caller's ColorProperty, and
 * DDX_ColorButton moves the value between button and variable. The well is made at the first paint
 * and refreshed after changes of colour, state or input. A pick stores the new colour first, then
 * tells the owning dialog or form and sends the command.
 */
#include "ui/ColorButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalModel.h"
#include "ui/CDiaGeneral.h"
#include "ui/CFormViewGeneral.h"
#include "ui/CommandTarget.h"
#include "ui/DialogRegistry.h"
#include "ui/widgets/DialogTemplate.h"

void InstallColorButtonMaker() {
  SetColorButtonMaker([](QWidget& parent, const QString& text) -> QWidget* { return new ColorButton(&parent, text); });
}

namespace {
// Any program holding the button builds it, whichever base builds its dialog.
const bool kColorButtonMakerInstalled = (InstallColorButtonMaker(), true);
}  // namespace

// Only the low byte counts, so 0x107 gives colour 7 and the index stays within 0 to 255. The
// standard palette serves when no terminal screen is available.
QColor TerminalColor(uint32_t number) {
  const int index = static_cast<int>(number & 0xFF);
  TerminalRgb rgb = terminal_palette::Palette256()[static_cast<size_t>(index)];
  if (TerminalModel* t = GetCurrentTerminal())
    if (TerminalScreenInfo* s = t->GetScreenInfo()) rgb = s->GetColor(index);
  return QColor(static_cast<int>(TerminalRgbRed(rgb)), static_cast<int>(TerminalRgbGreen(rgb)),
                static_cast<int>(TerminalRgbBlue(rgb)));
}

int TerminalColorCount() {
  if (TerminalModel* t = GetCurrentTerminal())
    if (TerminalScreenInfo* s = t->GetScreenInfo()) return s->GetColorCount();
  return 16;
}

CColorWell::CColorWell(QWidget* parent) : QWidget(parent) {
  // Clicks on the well reach the button beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CColorWell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  if (color_) p.fillRect(r, TerminalColor(color_->Get()));
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

ColorButton::ColorButton(QWidget* parent, const QString& text)
    : QPushButton(text, parent), color_(std::make_unique<ColorProperty>()) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (PicksOnClick()) PickColor();
  });
}

ColorButton::~ColorButton() = default;

// The old value is compared before the reset destroys it. The well is then handed the new copy,
// even when the value is equal, because the former object is gone.
void ColorButton::SetColor(const ColorProperty& color) {
  const bool update = !color_ || color_->Get() != color.Get();
  auto copy = color.Clone();
  color_.reset(static_cast<ColorProperty*>(copy.release()));
  if (well_) {
    well_->SetColor(color_.get());
    if (update) UpdateWell();
  }
}

void ColorButton::UpdateWell() {
  if (!well_) return;
  const bool shown = isEnabled() && color_->Get() != kNoColor;
  well_->setVisible(shown);
  if (shown) well_->repaint();
  update();
}

// Runs once, from the first paint, when the button has its size. A captioned button of 100 by 24
// gets a well from x 81 to 94 and y 5 to 18; without a caption it starts at x 5. The 256-character
// limit ends the padding even if the width is not reached.
void ColorButton::CreateWell() {
  wellCreated_ = true;
  QRect r = rect();
  int left = r.left();
  if (!text().isEmpty()) {
    // The caption is padded with blanks to the button's width less 15, so
    // that it stands left of the well.
    QString caption = text();
    const QFontMetrics fm(font());
    while (fm.horizontalAdvance(caption) < width() - 15 && caption.size() < 256) caption += ' ';
    if (caption != text()) setText(caption);
    left = r.right() + 1 - r.height() + 5;
  } else {
    left += 5;
  }
  well_ = new CColorWell(this);
  well_->setObjectName(QStringLiteral("23"));
  well_->setGeometry(QRect(QPoint(left, r.top() + 5), QPoint(r.right() - 5, r.bottom() - 5)));
  well_->SetColor(color_.get());
  well_->show();
}

void ColorButton::paintEvent(QPaintEvent* e) {
  if (!wellCreated_) CreateWell();
  QPushButton::paintEvent(e);
  if (well_) {
    // CreateWell shows the well regardless, so a disabled button or one without a colour hides it
    // here.
    const bool shown = isEnabled() && color_->Get() != kNoColor;
    if (well_->isVisible() != shown) well_->setVisible(shown);
  }
}

void ColorButton::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) UpdateWell();
}

void ColorButton::mousePressEvent(QMouseEvent* e) {
  QPushButton::mousePressEvent(e);
  UpdateWell();
}

void ColorButton::mouseMoveEvent(QMouseEvent* e) {
  QPushButton::mouseMoveEvent(e);
  if (e->buttons() & Qt::LeftButton) UpdateWell();
}

void ColorButton::keyPressEvent(QKeyEvent* e) {
  QPushButton::keyPressEvent(e);
  if (e->key() == Qt::Key_Space) UpdateWell();
}

// The request points at the button's own property; the dialog's answer comes back in the request's
// chosen and modified.
bool ColorButton::RunSelection(ColorSelectionRequest& request) {
  request.color = color_.get();
  DialogRequest r;
  r.parent = this;
  r.object = &request;
  return RunDialogOk(kColorSelectionDialog, r);
}

// The nearest dialog or form above the button is marked. The search ends at the first window, so a
// window's owner is not marked.
void ColorButton::MarkParentModified(bool modified) {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* dialog = dynamic_cast<CDiaGeneral*>(w)) {
      dialog->ShowModified(modified);
      return;
    }
    if (auto* form = dynamic_cast<CFormViewGeneral*>(w)) {
      form->ShowModified(modified);
      return;
    }
    if (w->isWindow()) return;
  }
}

// The colour is stored on OK, but owner and command hear of it only when the dialog reports a
// modification.
bool ColorButton::PickColor() {
  UpdateWell();
  ColorSelectionRequest request;
  const bool ok = RunSelection(request);
  if (ok) color_->Set(request.chosen);
  UpdateWell();
  if (ok && request.modified) {
    if (notify_) MarkParentModified(true);
    if (commandId_) SendMainWindowCommand(commandId_);
  }
  return ok;
}

int PaletteColorButton::Pick() {
  ColorSelectionRequest request;
  if (!RunSelection(request)) return 0;
  ColorProperty chosen(GetColor());
  chosen.Set(request.chosen);
  SetColor(chosen);
  if (GetNotify()) MarkParentModified(request.modified);
  return 1;
}

// The scheme's selection is refreshed even after a cancelled dialog.
bool SchemeColorButton::PickColor() {
  const bool ok = ColorButton::PickColor();
  if (scheme_) scheme_->RefreshColorSchemeSelection();
  return ok;
}

void DDX_ColorButton(bool save, ColorButton& button, ColorProperty& variable) {
  if (save)
    variable.Set(button.GetColorValue());
  else
    button.SetColor(variable);
}
