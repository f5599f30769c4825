#include "ui/widgets/DialogTemplate.h"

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

#include <algorithm>
#include <climits>

namespace {

constexpr const char* kOemProperty = "jvOemFont";

ControlMaker& ColourButtonMaker() {
  static ControlMaker maker = nullptr;
  return maker;
}

std::vector<const DialogTemplate*>& Catalogue() {
  static std::vector<const DialogTemplate*> templates;
  return templates;
}

// A group box's mnemonic moves the focus to the control after it in the
// template: the box holds its controls by place only, not as children.
class GroupMnemonic : public QObject {
 public:
  GroupMnemonic(QGroupBox& box, QWidget& buddy) : QObject(&box), buddy_(&buddy) { box.installEventFilter(this); }
  QWidget* Buddy() const { return buddy_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Shortcut || !buddy_) return false;
    buddy_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }

 private:
  QPointer<QWidget> buddy_;
};

// Controls a mnemonic can move to: those that take the focus.
bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::Static && kind != ControlKind::GroupBox && kind != ControlKind::Frame;
}

// The width a text needs at the control's font.
int TextWidth(const QWidget& control, const QString& caption) {
  return control.fontMetrics().horizontalAdvance(ShownText(caption)) + 1;
}

// Where the style draws a titled group box's frame line, from its top.
int GroupFrameTop(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &group).top();
}

// A box too small for its text at our font grows; the text never shrinks.
void FitText(QWidget& control, const ControlSpec& spec) {
  const QString caption = spec.text ? FromAnsi(spec.text) : QString();
  QRect box = control.geometry();
  const QFontMetrics fm = control.fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(&control)) {
    if (caption.isEmpty()) return;
    // A static text wraps at word breaks when its box has room for more
    // than one line; a one-line box grows to the text's width.
    if (box.height() >= 2 * fm.height()) {
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      const QRect need = fm.boundingRect(QRect(0, 0, box.width(), INT_MAX),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ShownText(caption));
      box.setWidth(std::max(box.width(), need.width()));
      box.setHeight(std::max(box.height(), need.height()));
    } else {
      box.setWidth(std::max(box.width(), TextWidth(control, caption)));
      box.setHeight(std::max(box.height(), fm.height()));
    }
  } else if (qobject_cast<QCheckBox*>(&control) || qobject_cast<QRadioButton*>(&control)) {
    if (caption.isEmpty()) return;
    box.setWidth(std::max(box.width(), control.sizeHint().width()));
  } else if (qobject_cast<QPushButton*>(&control)) {
    if (caption.isEmpty()) return;
    const QStyle* style = control.style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control));
    box.setWidth(std::max(box.width(), TextWidth(control, caption) + margins));
    box.setHeight(std::max(box.height(), fm.height() + 4));
  } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    if (caption.isEmpty()) return;
    box.setWidth(std::max(box.width(), TextWidth(control, caption) + 2 * fm.averageCharWidth()));
    // A template's box has its frame line through the middle of its title,
    // half a text line below its top; the style draws the title above the
    // frame instead, so the box moves up by the difference (its bottom
    // stays) and the frame keeps clear of the first row it holds.
    const int shift = GroupFrameTop(*group) - fm.height() / 2;
    if (shift > 0) box.setTop(std::max(0, box.top() - shift));
  } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    // The template's height is the dropped-down list's; the closed box is
    // one line high.
    const int closed = combo->sizeHint().height();
    const int item = fm.height() + 2;
    combo->setMaxVisibleItems(std::max(1, (box.height() - closed) / item));
    box.setHeight(closed);
  } else if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    box.setHeight(std::max(box.height(), edit->minimumSizeHint().height()));
  }
  control.setGeometry(box);
}

QWidget* MakeControl(QWidget& parent, const ControlSpec& spec, QButtonGroup*& radioGroup) {
  const QString text = spec.text ? FromAnsi(spec.text) : QString();
  switch (spec.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* b = new QPushButton(text, &parent);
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
      b->setAutoExclusive(false);
      radioGroup->addButton(b);
      return b;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(text, &parent);
    case ControlKind::Static: {
      auto* l = new QLabel(text, &parent);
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
      if (spec.style & kStyleMultiLine) {
        auto* e = new QPlainTextEdit(text, &parent);
        e->setReadOnly(spec.style & kStyleReadOnly);
        return e;
      }
      auto* e = new QLineEdit(text, &parent);
      e->setReadOnly(spec.style & kStyleReadOnly);
      if (spec.style & kStylePassword) e->setEchoMode(QLineEdit::Password);
      if (spec.style & kStyleDigits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
      if (spec.textLimit > 0) e->setMaxLength(spec.textLimit);
      return e;
    }
    case ControlKind::ComboDropDown:
    case ControlKind::ComboDropList: {
      auto* c = new QComboBox(&parent);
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

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  // The average width of the 52 letters, as the original platform measures
  // a dialog font.
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  cx_ = std::max(1, (letters / 26 + 1) / 2);
  cy_ = std::max(1, fm.height());
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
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
  Catalogue().push_back(this);
}

DialogTemplate::~DialogTemplate() { std::erase(Catalogue(), this); }

std::vector<const DialogTemplate*> DialogTemplates() { return Catalogue(); }

DialogUnits BuildDialogControls(QWidget& parent, const DialogTemplate& tmpl) {
  QFont font(QString::fromLatin1(tmpl.fontFamily), tmpl.fontPointSize);
  parent.setFont(font);
  const DialogUnits units(font);
  if (tmpl.caption) parent.setWindowTitle(FromAnsi(tmpl.caption));
  QButtonGroup* radioGroup = nullptr;
  std::vector<QWidget*> made(tmpl.controls.size(), nullptr);
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    const ControlSpec& spec = tmpl.controls[i];
    if (spec.kind != ControlKind::RadioButton) radioGroup = nullptr;
    QWidget* w = MakeControl(parent, spec, radioGroup);
    if (!w) continue;
    made[i] = w;
    if (spec.id != -1) w->setObjectName(QString::number(spec.id));
    w->setGeometry(units.ToPixels(spec.x, spec.y, spec.width, spec.height));
    if (spec.style & kStyleDisabled) w->setEnabled(false);
    if (spec.style & kStyleHidden) w->setVisible(false);
    if (spec.style & kStyleOemFont) SetOemFont(*w, true);
    FitText(*w, spec);
  }
  // A label's or a group box's mnemonic belongs to the next control of
  // the template that takes the focus.
  for (size_t i = 0; i < made.size(); ++i) {
    const ControlSpec& spec = tmpl.controls[i];
    if (!made[i] || !spec.text || !HasMnemonic(FromAnsi(spec.text))) continue;
    if (spec.kind != ControlKind::Static && spec.kind != ControlKind::GroupBox) continue;
    QWidget* buddy = nullptr;
    for (size_t j = i + 1; j < made.size() && !buddy; ++j)
      if (made[j] && TakesFocus(tmpl.controls[j].kind)) buddy = made[j];
    auto* label = qobject_cast<QLabel*>(made[i]);
    if (label && buddy) {
      label->setBuddy(buddy);
    } else if (label) {
      label->setText(ShownText(label->text()));
    } else if (buddy) {
      new GroupMnemonic(*static_cast<QGroupBox*>(made[i]), *buddy);
    }
  }
  parent.resize(units.ToPixelsX(tmpl.width), units.ToPixelsY(tmpl.height));
  return units;
}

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

bool HasMnemonic(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return true;
    ++i;
  }
  return false;
}

QWidget* ReplaceControl(QWidget& parent, int id, QWidget* replacement) {
  QWidget* old = FindControl(parent, id);
  if (!old || !replacement) {
    delete replacement;
    return nullptr;
  }
  replacement->setParent(old->parentWidget());
  replacement->setObjectName(old->objectName());
  replacement->setGeometry(old->geometry());
  replacement->setEnabled(old->isEnabled());
  replacement->setVisible(!old->isHidden());
  replacement->stackUnder(old);
  // The tab goes through the controls that take the focus in the order it
  // went, the replacement where the old control was.
  std::vector<QWidget*> order;
  for (QWidget* w = parent.nextInFocusChain(); w && w != &parent; w = w->nextInFocusChain()) {
    if (w == replacement || !parent.isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus) continue;
    order.push_back(w == old ? replacement : w);
  }
  delete old;
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  return replacement;
}

QWidget* FindControl(const QWidget& parent, int id) {
  return parent.findChild<QWidget*>(QString::number(id));
}

int ControlId(const QWidget* control) {
  if (!control) return 0;
  bool ok = false;
  const int id = control->objectName().toInt(&ok);
  return ok ? id : 0;
}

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

bool HasAnsiFont(const QWidget* control) {
  return !control || !control->property(kOemProperty).toBool();
}

void SetOemFont(QWidget& control, bool oem) { control.setProperty(kOemProperty, oem); }

QString FromAnsi(const std::string& ansi) { return QString::fromStdString(CodePage::AnsiToUtf8(ansi)); }

std::string ToAnsi(const QString& text) { return CodePage::Utf8ToAnsi(text.toStdString()); }
