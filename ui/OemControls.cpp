/*
 * Switches edits and combo boxes between their own font with ANSI text and the terminal's font
 * with OEM text, and draws a list of OEM characters. The option, the font and the bitmap font come
 * through three replaceable function pointers shared by all controls. TerminalFontSwitch keeps the
 * control's former font, and holding one is what marks the control as applied; key handling in
 * both controls depends on that mark. A control picks up a later change of the option when its
 * ApplyTerminalFont is called.
 */
#include "ui/OemControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/KeyPredicates.h"
#include "model/core/OemText.h"
#include "platform/CodePage.h"
#include "render/TerminalFonts.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupCountry.h"
#include "ui/DialogTemplate.h"

namespace {
OemFontOptionQuery g_option = nullptr;
TerminalFontSource g_font = nullptr;
ActiveBitmapFontSource g_bitmapFont = nullptr;

// Without a country setup, character set 1 is used. A missing terminal or font file gives no font,
// which leaves the control's look alone in Apply.
std::optional<QFont> TerminalFontOfCurrentProject() {
  TerminalModel* terminal = GetCurrentTerminal();
  DSetupCountry* country = GetCurrentSetupCountry();
  if (!terminal) return std::nullopt;
  const TerminalFontFile* file = terminal->GetTerminalFont(country ? country->CharacterSet().GetValue() : 1);
  if (!file) return std::nullopt;
  return file->GetFont();
}
}  // namespace

void SetUseOemFontQuery(OemFontOptionQuery query) { g_option = query; }
bool UseOemFont() { return g_option && g_option(); }
void SetTerminalFontSource(TerminalFontSource source) { g_font = source; }
// An installed source replaces the lookup completely: if it answers no font, the current terminal
// is not tried.
std::optional<QFont> CurrentTerminalFont() { return g_font ? g_font() : TerminalFontOfCurrentProject(); }
void SetActiveBitmapFontSource(ActiveBitmapFontSource source) { g_bitmapFont = source; }
TerminalBitmapFont* ActiveBitmapFont() { return g_bitmapFont ? g_bitmapFont() : nullptr; }

// May be called repeatedly, for example after each change of the option. With the option on but no
// font, it returns without touching the control, so a font applied earlier stays.
void TerminalFontSwitch::Apply() {
  if (UseOemFont()) {
    const std::optional<QFont> font = CurrentTerminalFont();
    if (!font) return;
    // Kept on the first switch only. A second Apply with the option on would otherwise save the
    // terminal font as the control's own, and switching off could not bring the original back.
    if (!saved_) saved_ = control_.font();
    control_.setFont(*font);
    SetTerminalFontShown(control_, true);
  } else if (saved_) {
    control_.setFont(*saved_);
    saved_.reset();
    SetTerminalFontShown(control_, false);
  }
  control_.update();
}

// While the terminal font shows, the control's characters are those of
// the terminal's OEM code page, each one OEM byte.
QString TerminalFontSwitch::Typed(const QString& typed) const {
  if (!saved_) return typed;
  return FromControlBytes(&control_, ToControlBytes(&control_, typed));
}

QString TerminalFontSwitch::FromBytes(const std::string& bytes) const { return FromControlBytes(&control_, bytes); }

std::string TerminalFontSwitch::ToBytes(const QString& text) const { return ToControlBytes(&control_, text); }

void InstallTerminalTextControls() {
  // The maker passes the parent to the new control, so Qt deletes the control along with that
  // parent.
  SetTerminalTextControlMaker([](QWidget& parent, bool combo) -> QWidget* {
    if (combo) return new CQOVComboBox(&parent);
    return new CQOVEditOem(&parent);
  });
}

CQOVEditOem::CQOVEditOem(QWidget* parent) : CQOVEdit(parent) {
  if (UseOemFont()) font_.Apply();
}

void CQOVEditOem::SetText(const std::string& bytes) { setText(font_.FromBytes(bytes)); }
std::string CQOVEditOem::GetText() const { return font_.ToBytes(text()); }
void CQOVEditOem::SetTextAsOem(const std::string& ansi) { SetText(AnsiToTerminalOem(ansi)); }
std::string CQOVEditOem::GetTextAsAnsi() const { return TerminalOemToAnsi(GetText()); }

// Typed characters are converted before the line edit sees them. Codes below 32, such as Backspace
// (8) and Enter (13), and keys held with Ctrl go on unchanged, so editing keys and shortcuts keep
// working.
void CQOVEditOem::keyPressEvent(QKeyEvent* e) {
  const QString typed = e->text();
  if (font_.IsApplied() && !typed.isEmpty() && typed.at(0).unicode() >= 32 && !(e->modifiers() & Qt::ControlModifier)) {
    // Key, modifiers and repeat data are carried over and just the text differs, so the line edit
    // treats it as the same key press.
    QKeyEvent converted(e->type(), e->key(), e->modifiers(), font_.Typed(typed), e->isAutoRepeat(),
                        static_cast<ushort>(e->count()));
    QLineEdit::keyPressEvent(&converted);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

CQOVComboBox::CQOVComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Keys go to the inner line edit, not to the combo box, so they are caught by a filter.
  // setEditable must come first, because there is no line edit before it.
  lineEdit()->installEventFilter(this);
  if (UseOemFont()) font_.Apply();
}

void CQOVComboBox::SetText(const std::string& bytes) { setEditText(font_.FromBytes(bytes)); }
std::string CQOVComboBox::GetText() const { return font_.ToBytes(currentText()); }

// Returning true ends the key press here, after the converted text has been inserted over any
// selection. Returning false lets the line edit handle the key itself.
bool CQOVComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != lineEdit() || event->type() != QEvent::KeyPress || !font_.IsApplied()) return false;
  auto* e = static_cast<QKeyEvent*>(event);
  const QString typed = e->text();
  if (typed.isEmpty() || typed.at(0).unicode() < 32 || (e->modifiers() & Qt::ControlModifier)) return false;
  lineEdit()->insert(font_.Typed(typed));
  return true;
}

namespace {

// Draws each character with the active bitmap font, doubled for the small
// fonts.
class OemCharDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    TerminalBitmapFont* font = ActiveBitmapFont();
    if (!font) return QSize(16, 16);
    const int scale = font->GetScale();
    // Fonts up to 8 pixels high after scaling are doubled: scale 1 and height 8 give 2, height 16
    // gives 1. The limit must match the one in paint, or glyph and cell would differ in size.
    const int twice = scale * font->GetHeight() <= 8 ? 2 : 1;
    return QSize(scale * font->GetWidth() * twice, (font->GetLineSpacing() + font->GetHeight()) * scale * twice);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TerminalBitmapFont* font = ActiveBitmapFont();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor back = pal.color(selected ? QPalette::Highlight : QPalette::Base);
    p->fillRect(option.rect, back);
    const int code = OemCharCombo::CodeOf(index.data().toString());
    if (font) {
      const int magnify = font->GetScale() * font->GetHeight() < 9 ? 2 : 1;
      font->DrawChar(*p, option.rect.left(), option.rect.top(), code, text, back, magnify);
    } else {
      p->setPen(text);
      // Without a bitmap font the code is taken as one OEM byte and converted to ANSI, so the
      // painter's font shows the matching character.
      p->drawText(option.rect, Qt::AlignCenter, FromAnsi(TerminalOemToAnsi(std::string(1, static_cast<char>(code)))));
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(text, 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
  }
};

}  // namespace

OemCharCombo::OemCharCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new OemCharDelegate(this));
  // The entry's text is the OEM code itself stored as a character, not its Unicode equivalent.
  // CodeOf relies on this to get the code back.
  for (int c = 0; c < 256; ++c)
    if (IsPrintableChar(static_cast<unsigned char>(c))) addItem(QString(QChar(c)));
}

bool OemCharCombo::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setGeometry(rect);
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::StrongFocus);
  // Needed even for a bar that was visible before, since setParent hides the widget.
  show();
  return true;
}
