/*
 * Builds a dialog's Qt widgets from a table of control rows and converts text between them and the
 * ANSI or OEM code page. BuildDialogControls sets the font, derives the dialog units from it,
 * makes a widget per row, lays them out and then links mnemonics to their targets. The row id
 * becomes the widget's object name, by which FindControl, ControlId and ReplaceControl work later.
 * Two dynamic properties on a widget decide which code page its text uses. Shared state is the
 * catalogue of living templates and the two installed control makers, which have to be set before
 * the dialogs that need them are built.
 */
#include "ui/widgets/DialogTemplate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QTreeWidget>

#include "platform/CodePage.h"
#include "ui/widgets/TemplateLayout.h"

#include <algorithm>
#include <climits>

namespace {

// Names of dynamic widget properties. Either one being true makes HasAnsiFont false and so
// switches the control's text to the OEM code page.
constexpr const char* kOemProperty = "jvOemFont";
constexpr const char* kTerminalFontProperty = "jvTerminalFont";

// Returns a reference to the stored maker, so the setter assigns through it and MakeControl reads
// it. It is null until a maker is installed.
ControlMaker& ColourButtonMaker() {
  static ControlMaker maker = nullptr;
  return maker;
}

TerminalTextControlMaker& TerminalTextMaker() {
  static TerminalTextControlMaker maker = nullptr;
  return maker;
}

// A terminal-text control of the installed maker, when the row asks for
// one and a maker is there.
template <class W>
W* MadeTerminalText(QWidget& parent, const ControlSpec& spec, bool combo) {
  // Null tells the caller to make an ordinary Qt control instead, so every failure here falls back
  // quietly.
  if (!(spec.style & kStyleOemFont) || !TerminalTextMaker()) return nullptr;
  QWidget* made = TerminalTextMaker()(parent, combo);
  auto* w = qobject_cast<W*>(made);
  // The maker returns a plain QWidget; one of the wrong class is of no use to the caller and is
  // deleted here so that it does not linger in the parent.
  if (!w) {
    delete made;
    return nullptr;
  }
  w->setParent(&parent);
  return w;
}

// A local static is created on first use. Templates that are themselves static objects can
// therefore register from their constructors, whatever order the source files are initialised in.
std::vector<const DialogTemplate*>& Catalogue() {
  static std::vector<const DialogTemplate*> templates;
  return templates;
}

// A group box's mnemonic moves the focus to the control after it in the
// template: the box holds its controls by place only, not as children.
class GroupMnemonic : public QObject {
 public:
  // Being a child of the box, the filter is freed with it, and MnemonicBuddy can find it among the
  // box's children.
  GroupMnemonic(QGroupBox& box, QWidget& buddy) : QObject(&box), buddy_(&buddy) { box.installEventFilter(this); }
  QWidget* Buddy() const { return buddy_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Returning false lets the box handle the event as usual; only a shortcut with a living buddy
    // is consumed.
    if (event->type() != QEvent::Shortcut || !buddy_) return false;
    buddy_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }

 private:
  // A QPointer turns null when the widget is destroyed, as ReplaceControl does to the old control,
  // so no dangling pointer is followed.
  QPointer<QWidget> buddy_;
};

// Controls a mnemonic can move to: those that take the focus.
bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::Static && kind != ControlKind::GroupBox && kind != ControlKind::Frame;
}

// The templates are written in the platform's dialog face at its size, 8
// points. That face is the desktop's font, which the platform theme gives
// the application: a template in it shows the user's font at the user's
// size (another size keeps its ratio to the dialog size). Any other face is
// the template's own.
QFont DialogFont(const DialogTemplate& tmpl) {
  const QString family = QString::fromLatin1(tmpl.fontFamily ? tmpl.fontFamily : "");
  constexpr int kDialogPoints = 8;
  for (const char* face : {"Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif"}) {
    if (family.compare(QLatin1String(face), Qt::CaseInsensitive) != 0) continue;
    QFont font = QApplication::font();
    // With a desktop font of 10 points, a 12-point template gets 10 * 12 / 8 = 15 points. A font
    // sized in pixels reports -1 as its point size and is left unscaled.
    if (tmpl.fontPointSize > 0 && tmpl.fontPointSize != kDialogPoints && font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() * tmpl.fontPointSize / kDialogPoints);
    return font;
  }
  return QFont(family, tmpl.fontPointSize);
}

// radioGroup is carried from row to row by the caller: this function starts a new group or adds to
// the running one. Each widget is a direct child of parent, which owns it.
QWidget* MakeControl(QWidget& parent, const ControlSpec& spec, QButtonGroup*& radioGroup) {
  const QString text = spec.text ? FromAnsi(spec.text) : QString();
  switch (spec.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* b = new QPushButton(text, &parent);
      // In a QDialog, push buttons are auto-default and would take over the Enter key when
      // focused. Turning that off leaves it with the template's default button.
      b->setAutoDefault(false);
      b->setDefault(spec.kind == ControlKind::DefPushButton);
      return b;
    }
    case ControlKind::CheckBox:
    case ControlKind::ThreeState: {
      auto* b = new QCheckBox(text, &parent);
      b->setTristate(spec.kind == ControlKind::ThreeState);
      return b;
    }
    case ControlKind::RadioButton: {
      // Radio buttons of one group exclude each other; a group starts at a
      // row with the group style (or the first radio button).
      if (!radioGroup || (spec.style & kStyleGroup)) {
        radioGroup = new QButtonGroup(&parent);
        radioGroup->setExclusive(true);
      }
      auto* b = new QRadioButton(text, &parent);
      // Qt's own exclusion works across all radio buttons of one parent, which would merge
      // separate groups. The button group does the job instead.
      b->setAutoExclusive(false);
      radioGroup->addButton(b);
      return b;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(text, &parent);
    case ControlKind::Static: {
      auto* l = new QLabel(text, &parent);
      // Keeps Qt from reading text that looks like markup as rich text.
      l->setTextFormat(Qt::PlainText);
      return l;
    }
    case ControlKind::Frame: {
      auto* f = new QFrame(&parent);
      f->setFrameShape(QFrame::NoFrame);
      if (spec.style & kStyleBlackFrame) {
        QPalette black = f->palette();
        black.setColor(QPalette::Window, Qt::black);
        f->setPalette(black);
        f->setAutoFillBackground(true);
      }
      return f;
    }
    case ControlKind::Edit: {
      // Multi-line fields return early, so the password, digits and length settings below apply to
      // single-line fields only.
      if (spec.style & kStyleMultiLine) {
        auto* e = new QPlainTextEdit(text, &parent);
        e->setReadOnly(spec.style & kStyleReadOnly);
        return e;
      }
      auto* e = MadeTerminalText<QLineEdit>(parent, spec, false);
      if (e)
        e->setText(text);
      else
        e = new QLineEdit(text, &parent);
      e->setReadOnly(spec.style & kStyleReadOnly);
      if (spec.style & kStylePassword) e->setEchoMode(QLineEdit::Password);
      if (spec.style & kStyleDigits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
      if (spec.textLimit > 0) e->setMaxLength(spec.textLimit);
      return e;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
      auto* c = MadeTerminalText<QComboBox>(parent, spec, true);
      if (!c) c = new QComboBox(&parent);
      // Must come before the length limit: a combo box has a line edit only while it is editable,
      // so a drop list skips the limit.
      c->setEditable(spec.kind == ControlKind::ComboDropDown);
      if (c->lineEdit() && spec.textLimit > 0) c->lineEdit()->setMaxLength(spec.textLimit);
      if (spec.style & kStyleSorted) c->setInsertPolicy(QComboBox::InsertAlphabetically);
      return c;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(&parent);
      l->setSortingEnabled(spec.style & kStyleSorted);
      return l;
    }
    case ControlKind::ColorButton:
      if (ColourButtonMaker()) return ColourButtonMaker()(parent, text);
      return new QPushButton(text, &parent);
    case ControlKind::ListView: {
      // A tree without root decoration serves as a flat list with columns. It starts with none, so
      // the dialog code has to add its own.
      auto* t = new QTreeWidget(&parent);
      t->setRootIsDecorated(false);
      t->setAllColumnsShowFocus(true);
      t->setColumnCount(0);
      t->header()->setStretchLastSection(false);
      return t;
    }
  }
  return nullptr;
}

}  // namespace

void SetColorButtonMaker(ControlMaker maker) { ColourButtonMaker() = maker; }
void SetTerminalTextControlMaker(TerminalTextControlMaker maker) { TerminalTextMaker() = maker; }

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  // The average width of the 52 letters, as the original platform measures
  // a dialog font.
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Integer rounding to the nearest pixel: a total of 390 gives 390 / 26 = 15 and (15 + 1) / 2 = 8
  // for an average of 7.5. The minimum of 1 keeps the units usable with a font that measures as
  // nothing.
  cx_ = std::max(1, (letters / 26 + 1) / 2);
  cy_ = std::max(1, fm.height());
}

// The edges convert, not the sizes: rectangles that meet in dialog units
// meet in pixels, never overlap by a rounding.
QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  // QRect's corner points are inclusive, hence the - 1. A control at x 10 with width 20 ends one
  // pixel before ToPixelsX(30), exactly where a neighbour at x 30 begins.
  return QRect(QPoint(ToPixelsX(x), ToPixelsY(y)), QPoint(ToPixelsX(x + width) - 1, ToPixelsY(y + height) - 1));
}

DialogTemplate::DialogTemplate(int id, const char* caption, int width, int height,
                               std::span<const ControlSpec> controls, const char* fontFamily, int fontPointSize,
                               const char* sourceFile, int sourceLine)
    : id(id),
      caption(caption),
      width(width),
      height(height),
      controls(controls),
      fontFamily(fontFamily),
      fontPointSize(fontPointSize),
      sourceFile(sourceFile),
      sourceLine(sourceLine) {
  // The catalogue stores the address, so the entry stays valid only as long as this object; the
  // destructor takes it out.
  Catalogue().push_back(this);
}

DialogTemplate::DialogTemplate(const DialogTemplate& other)
    : id(other.id),
      caption(other.caption),
      width(other.width),
      height(other.height),
      controls(other.controls),
      fontFamily(other.fontFamily),
      fontPointSize(other.fontPointSize),
      sourceFile(other.sourceFile),
      sourceLine(other.sourceLine) {
  // A copy lives at its own address and needs its own entry, which a compiler-generated copy
  // constructor would not add.
  Catalogue().push_back(this);
}

DialogTemplate::~DialogTemplate() { std::erase(Catalogue(), this); }

// Returns a copy of the list, so templates made or destroyed during a caller's loop do not disturb
// it. The pointers still belong to the templates.
std::vector<const DialogTemplate*> DialogTemplates() { return Catalogue(); }

DialogUnits BuildDialogControls(QWidget& parent, const DialogTemplate& tmpl) {
  // The same font goes to the parent and to the units, so the layout is measured in the face the
  // controls inherit.
  const QFont font = DialogFont(tmpl);
  parent.setFont(font);
  const DialogUnits units(font);
  if (tmpl.caption) parent.setWindowTitle(FromAnsi(tmpl.caption));
  QButtonGroup* radioGroup = nullptr;
  // Runs parallel to tmpl.controls: a row without a widget keeps its null, so an index means the
  // same row in both.
  std::vector<QWidget*> made(tmpl.controls.size(), nullptr);
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    const ControlSpec& spec = tmpl.controls[i];
    // Any other control ends the run, so the next radio button opens a new group even without the
    // group style.
    if (spec.kind != ControlKind::RadioButton) radioGroup = nullptr;
    QWidget* w = MakeControl(parent, spec, radioGroup);
    if (!w) continue;
    made[i] = w;
    // An id of -1 marks a control nobody looks up, so it stays unnamed.
    if (spec.id != -1) w->setObjectName(QString::number(spec.id));
    if (spec.style & kStyleDisabled) w->setEnabled(false);
    if (spec.style & kStyleHidden) w->setVisible(false);
    if (spec.style & kStyleOemFont) SetOemFont(*w, true);
  }
  // Layout waits until all widgets exist, since it takes the whole array and returns the size for
  // the parent.
  parent.resize(LayOutTemplate(tmpl.controls, made, units, QSize(tmpl.width, tmpl.height)));
  // A label's or a group box's mnemonic belongs to the next control of
  // the template that takes the focus.
  for (size_t i = 0; i < made.size(); ++i) {
    const ControlSpec& spec = tmpl.controls[i];
    if (!made[i] || !spec.text || !HasMnemonic(FromAnsi(spec.text))) continue;
    if (spec.kind != ControlKind::Static && spec.kind != ControlKind::GroupBox) continue;
    QWidget* buddy = nullptr;
    // Searches forward only and stops at the first match: a label followed by a frame and then an
    // edit field gets the edit field.
    for (size_t j = i + 1; j < made.size() && !buddy; ++j)
      if (made[j] && TakesFocus(tmpl.controls[j].kind)) buddy = made[j];
    auto* label = qobject_cast<QLabel*>(made[i]);
    if (label && buddy) {
      label->setBuddy(buddy);
    } else if (label) {
      // Without a buddy QLabel would show the ampersand as a character, so it is removed from the
      // text.
      label->setText(ShownText(label->text()));
    } else if (buddy) {
      new GroupMnemonic(*static_cast<QGroupBox*>(made[i]), *buddy);
    }
  }
  return units;
}

// Tells where a control's mnemonic leads: a label or group box to its linked control, a button to
// itself. Null means there is no target.
QWidget* MnemonicBuddy(const QWidget* control) {
  if (!control) return nullptr;
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->buddy();
  if (qobject_cast<const QGroupBox*>(control)) {
    for (QObject* child : control->children())
      if (auto* mnemonic = dynamic_cast<GroupMnemonic*>(child)) return mnemonic->Buddy();
    return nullptr;
  }
  if (qobject_cast<const QAbstractButton*>(control)) return const_cast<QWidget*>(control);
  return nullptr;
}

// Gives a caption as the user sees it: an ampersand is dropped and the character after it kept,
// whatever it is. "Save && E&xit" becomes "Save & Exit", and a lone ampersand at the end
// disappears.
QString ShownText(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == u'&') continue;
    shown += caption[i];
  }
  return shown;
}

// A doubled ampersand is skipped as a pair, so "R&&D" has no mnemonic while "A&&&B" has one on B.
// One at the very end does not count, having no character to mark.
bool HasMnemonic(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return true;
    ++i;
  }
  return false;
}

// Takes ownership of replacement in every case: on failure it is deleted and null returned. On
// success the old control is destroyed, so pointers to it must not be used afterwards.
QWidget* ReplaceControl(QWidget& parent, int id, QWidget* replacement) {
  QWidget* old = FindControl(parent, id);
  if (!old || !replacement) {
    delete replacement;
    return nullptr;
  }
  // First, because setParent hides a widget and stackUnder works only between siblings; visibility
  // and stacking have to follow it.
  replacement->setParent(old->parentWidget());
  replacement->setObjectName(old->objectName());
  replacement->setGeometry(old->geometry());
  replacement->setEnabled(old->isEnabled());
  // isHidden tells whether the control itself was hidden. isVisible would be false for every
  // control while the dialog is not yet on screen.
  replacement->setVisible(!old->isHidden());
  if (old->property(kOemProperty).toBool()) SetOemFont(*replacement, true);
  replacement->stackUnder(old);
  // The tab goes through the controls that take the focus in the order it
  // went, the replacement where the old control was.
  std::vector<QWidget*> order;
  // The chain is a ring, so the walk ends on coming back to parent. It needs the old control still
  // alive to find its place, which is why the deletion comes after.
  for (QWidget* w = parent.nextInFocusChain(); w && w != &parent; w = w->nextInFocusChain()) {
    // The replacement is passed over where it stands in the chain, as it is entered at the old
    // control's place instead.
    if (w == replacement || !parent.isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus) continue;
    order.push_back(w == old ? replacement : w);
  }
  delete old;
  // setTabOrder links two widgets at a time, so going through the list pair by pair restores the
  // whole sequence.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  return replacement;
}

// The search includes nested children, so a control inside another container is found too. Null
// when no widget bears the id as its name.
QWidget* FindControl(const QWidget& parent, int id) {
  return parent.findChild<QWidget*>(QString::number(id));
}

// The reverse of the naming in BuildDialogControls: "1005" gives 1005. A null control, an unnamed
// one or a name that is not a number gives 0.
int ControlId(const QWidget* control) {
  if (!control) return 0;
  bool ok = false;
  const int id = control->objectName().toInt(&ok);
  return ok ? id : 0;
}

// Tests by base class, so check boxes and radio buttons are "button" too, and a derived control
// counts as its base. Group boxes and plain frames match nothing and give an empty string.
std::string ControlClassName(const QWidget* control) {
  if (!control) return {};
  if (qobject_cast<const QAbstractButton*>(control)) return "button";
  if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control)) return "edit";
  if (qobject_cast<const QComboBox*>(control)) return "combobox";
  if (qobject_cast<const QListWidget*>(control)) return "listbox";
  if (qobject_cast<const QTreeWidget*>(control)) return "syslistview32";
  if (qobject_cast<const QLabel*>(control)) return "static";
  // The edit field inside an editable combo box is an edit of its own.
  return {};
}

// A null control counts as ANSI, so the conversions below also work without one.
bool HasAnsiFont(const QWidget* control) {
  return !control || !(control->property(kOemProperty).toBool() || control->property(kTerminalFontProperty).toBool());
}

// Only marks the control; no font is changed here. The mark is separate from the terminal-font
// one, so clearing either leaves the other in force.
void SetOemFont(QWidget& control, bool oem) { control.setProperty(kOemProperty, oem); }
void SetTerminalFontShown(QWidget& control, bool shown) { control.setProperty(kTerminalFontProperty, shown); }

// For bytes already in the control's own code page. ToControlBytes is its inverse and has to
// choose the page by the same test.
QString FromControlBytes(const QWidget* control, const std::string& bytes) {
  if (HasAnsiFont(control)) return FromAnsi(bytes);
  return QString::fromStdString(CodePage::OemToUtf8(bytes, CodePage::GetCurrentOem()));
}

std::string ToControlBytes(const QWidget* control, const QString& text) {
  if (HasAnsiFont(control)) return ToAnsi(text);
  return CodePage::Utf8ToOem(text.toStdString(), CodePage::GetCurrentOem());
}

// Here the bytes are OEM whatever the control. An ANSI control gets them by way of the ANSI page,
// while an OEM one takes them directly.
QString ShowTerminalText(const QWidget* control, const std::string& oem) {
  return HasAnsiFont(control) ? FromAnsi(CodePage::OemToAnsi(oem)) : FromControlBytes(control, oem);
}

// The way back from ShowTerminalText: the result is in the OEM page for both kinds of control.
std::string TerminalTextOf(const QWidget* control, const QString& text) {
  return HasAnsiFont(control) ? CodePage::AnsiToOem(ToAnsi(text)) : ToControlBytes(control, text);
}

// A C string passed here is turned into a std::string first, which must not be done with a null
// pointer; the template code therefore tests its text and caption before calling.
QString FromAnsi(const std::string& ansi) { return QString::fromStdString(CodePage::AnsiToUtf8(ansi)); }

std::string ToAnsi(const QString& text) { return CodePage::Utf8ToAnsi(text.toStdString()); }
