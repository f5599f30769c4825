#include "ui/widgets/TemplateLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A closed combo box's room: the template's height is its dropped-down
// list's, the closed box stands in the first line of it.
constexpr int kComboRoomUnits = 12;
// Where a control that grew comes nearer to a neighbour (or to the edge of
// its box or of the dialog) than the template has it and nearer than the
// least gap, room is made for the gap the template gives, up to a usual one
// (dialog units: the least, between controls, to the dialog's edge).
constexpr int kLeastGap = 1;
constexpr int kUsualGap = 3;
constexpr int kLeastMargin = 2;
constexpr int kUsualMargin = 7;
// Against runaway: more insertions than this per control and axis are a
// fault of the rules, and the layout stops where it is.
constexpr int kInsertionsPerControl = 4;

struct Placed {
  QWidget* widget = nullptr;
  const ControlSpec* spec = nullptr;
  QRect room;                 // the template's place, moved and grown by insertions
  QSize need;                 // the least size of what it shows (0: the room decides)
  int rise = 0;               // a group box's top stands this much above its room
  int frameTop = -1;          // a titled group box: its frame line, from its top
  bool exactHeight = false;   // a closed combo box is its own height, whatever its room
  bool growsTaller = false;   // its room grows when a row is inserted through it
  bool wraps = false;         // a static text that wraps at word breaks
  bool holds = false;         // a group box or frame: holds what its room contains
  bool active = false;        // shown: it takes part in the layout's rules
};

int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

// The rectangle a control takes: its room grown to what it needs.
QRect Taken(const Placed& p) {
  QRect r = p.room;
  r.setWidth(std::max(r.width(), p.need.width()));
  r.setHeight(p.exactHeight ? p.need.height() : std::max(r.height(), p.need.height()));
  r.setTop(r.top() - p.rise);
  return r;
}

QString Shown(const ControlSpec& spec) { return spec.text ? ShownText(FromAnsi(spec.text)) : QString(); }

// The width a text needs at the control's font.
int TextWidth(const QWidget& control, const QString& shown) { return control.fontMetrics().horizontalAdvance(shown) + 1; }

// Where the style draws a titled group box's frame line, from its top.
int GroupFrameTop(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &group).top();
}

QRect WrappedBounds(const QFontMetrics& fm, int width, const QString& shown, bool wraps) {
  const int flags = Qt::AlignLeft | Qt::AlignTop | (wraps ? Qt::TextWordWrap : Qt::TextSingleLine);
  return fm.boundingRect(QRect(0, 0, width, INT_MAX), flags, shown);
}

// What a control shows, across: the width its text needs. A group box's
// title stands above its frame, so the box rises by the difference between
// where the style draws its frame line and the template's (through the
// middle of the title).
void NeedAcross(Placed& p) {
  const QString shown = Shown(*p.spec);
  QWidget& w = *p.widget;
  const QFontMetrics fm = w.fontMetrics();
  if (auto* label = qobject_cast<QLabel*>(&w)) {
    if (shown.isEmpty()) return;
    // A static text wraps at word breaks when its room has more than one
    // line; a one-line text takes its whole width.
    p.wraps = p.room.height() >= 2 * fm.height();
    label->setWordWrap(p.wraps);
    if (p.wraps) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    p.growsTaller = p.wraps;
    p.need.setWidth(p.wraps ? WrappedBounds(fm, p.room.width(), shown, true).width() : TextWidth(w, shown));
  } else if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w)) {
    if (!shown.isEmpty()) p.need.setWidth(w.sizeHint().width());
  } else if (qobject_cast<QPushButton*>(&w)) {
    if (shown.isEmpty()) return;
    const QStyle* style = w.style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w));
    p.need.setWidth(TextWidth(w, shown) + margins);
  } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
    if (shown.isEmpty()) return;
    p.need.setWidth(TextWidth(w, shown) + 2 * fm.averageCharWidth());
    p.frameTop = GroupFrameTop(*group);
    p.rise = std::max(0, p.frameTop - fm.height() / 2);
  }
}

// What a control shows, down, at the width it now has.
void NeedDown(Placed& p) {
  const QString shown = Shown(*p.spec);
  QWidget& w = *p.widget;
  const QFontMetrics fm = w.fontMetrics();
  if (qobject_cast<QLabel*>(&w)) {
    if (!shown.isEmpty()) p.need.setHeight(WrappedBounds(fm, Taken(p).width(), shown, p.wraps).height());
  } else if (qobject_cast<QPushButton*>(&w)) {
    if (!shown.isEmpty()) p.need.setHeight(fm.height() + 4);
  } else if (qobject_cast<QComboBox*>(&w)) {
    p.need.setHeight(w.sizeHint().height());
  } else if (qobject_cast<QLineEdit*>(&w)) {
    p.need.setHeight(w.minimumSizeHint().height());
  }
}

// One place where room is short: an insertion of at least `deficit` pixels
// at `line` gives it.
struct Shortage {
  int line = INT_MAX;
  int deficit = 0;
};

// The rules along one axis. Across, a control's extent is what it takes
// across and its room down; down, what it takes both ways.
class Axis {
 public:
  Axis(bool across, const DialogUnits& units, std::vector<Placed>& all, QSize& dialog)
      : across_(across), all_(all), dialog_(dialog) {
    least_ = across ? units.ToPixelsX(kLeastGap) : units.ToPixelsY(kLeastGap);
    usual_ = across ? units.ToPixelsX(kUsualGap) : units.ToPixelsY(kUsualGap);
    leastMargin_ = across ? units.ToPixelsX(kLeastMargin) : units.ToPixelsY(kLeastMargin);
    usualMargin_ = across ? units.ToPixelsX(kUsualMargin) : units.ToPixelsY(kUsualMargin);
  }

  void Resolve() {
    const size_t limit = kInsertionsPerControl * (all_.size() + 1);
    for (size_t n = 0; n < limit; ++n) {
      const Shortage s = Worst();
      if (s.deficit <= 0) return;
      Insert(s.line, s.deficit);
    }
  }

 private:
  // Start and end of a rectangle along the axis, and across it.
  int Start(const QRect& r) const { return across_ ? r.x() : r.y(); }
  int End(const QRect& r) const { return across_ ? Right(r) : Bottom(r); }
  int OtherStart(const QRect& r) const { return across_ ? r.y() : r.x(); }
  int OtherEnd(const QRect& r) const { return across_ ? Bottom(r) : Right(r); }
  int DialogEnd() const { return across_ ? dialog_.width() : dialog_.height(); }

  QRect Extent(const Placed& p) const {
    const QRect taken = Taken(p);
    if (!across_) return taken;
    return QRect(taken.x(), p.room.y(), taken.width(), p.room.height());
  }

  // A gap the template gives (`given`) that is now `have`: short when
  // nearer than the least gap (or the template's, when that is less), and
  // then short of the usual gap (or the template's).
  static void Gap(int given, int have, int least, int usual, int line, Shortage& s) {
    if (given < 0 || have >= std::min(given, least)) return;
    const int deficit = std::min(given, usual) - have;
    if (deficit <= 0) return;
    if (line < s.line) s = Shortage{line, deficit};
    else if (line == s.line) s.deficit = std::max(s.deficit, deficit);
  }

  // The shortage nearest the start: the rooms beyond it move and shift
  // what comes later, so one insertion at a time, from the start on.
  Shortage Worst() const {
    Shortage s;
    for (const Placed& a : all_) {
      if (!a.active) continue;
      const QRect ea = Extent(a);
      // Against the dialog's edges.
      Gap(DialogEnd() - End(a.room), DialogEnd() - End(ea), leastMargin_, usualMargin_, End(a.room), s);
      Gap(Start(a.room), Start(ea), leastMargin_, usualMargin_, Start(a.room), s);
      for (const Placed& b : all_) {
        if (!b.active || &a == &b) continue;
        const QRect eb = Extent(b);
        if (b.holds && b.room.contains(a.room)) {
          // A box holds what its room contains: the end of what it holds
          // stays inside it, and a titled group box's first row below its
          // frame line.
          Gap(End(b.room) - End(a.room), End(eb) - End(ea), least_, usual_, End(a.room), s);
          if (!across_ && b.frameTop >= 0) {
            const int clear = b.frameTop + 2;
            const int have = Start(ea) - Start(eb);
            if (have < clear) Gap(clear, have, clear, clear, Start(b.room) + 1, s);
          }
          continue;
        }
        // b stands after a, side by side with it.
        if (Start(b.room) < End(a.room)) continue;
        if (OtherStart(ea) >= OtherEnd(eb) || OtherStart(eb) >= OtherEnd(ea)) continue;
        Gap(Start(b.room) - End(a.room), Start(eb) - End(ea), least_, usual_, End(a.room), s);
      }
    }
    return s;
  }

  // A column (row) of `size` pixels at `line`: rooms beyond it move on,
  // rooms it runs through widen (down: those that can grow taller).
  void Insert(int line, int size) {
    for (Placed& p : all_) {
      if (Start(p.room) >= line) {
        p.room.translate(across_ ? size : 0, across_ ? 0 : size);
      } else if (End(p.room) >= line && (across_ || p.growsTaller)) {
        if (across_) p.room.setWidth(p.room.width() + size);
        else p.room.setHeight(p.room.height() + size);
      }
    }
    if (across_) dialog_.setWidth(dialog_.width() + size);
    else dialog_.setHeight(dialog_.height() + size);
  }

  bool across_;
  std::vector<Placed>& all_;
  QSize& dialog_;
  int least_, usual_, leastMargin_, usualMargin_;
};

}  // namespace

QSize LayOutTemplate(std::span<const ControlSpec> specs, std::span<QWidget* const> made, const DialogUnits& units,
                     QSize templateSize) {
  std::vector<Placed> all;
  all.reserve(specs.size());
  for (size_t i = 0; i < specs.size() && i < made.size(); ++i) {
    if (!made[i]) continue;
    const ControlSpec& spec = specs[i];
    Placed p;
    p.widget = made[i];
    p.spec = &spec;
    p.room = units.ToPixels(spec.x, spec.y, spec.width, spec.height);
    p.active = !(spec.style & kStyleHidden);
    switch (spec.kind) {
      case ControlKind::GroupBox:
      case ControlKind::Frame:
        p.holds = true;
        p.growsTaller = true;
        break;
      case ControlKind::ListBox:
      case ControlKind::ListView:
        p.growsTaller = true;
        break;
      case ControlKind::Edit:
        p.growsTaller = spec.style & kStyleMultiLine;
        break;
      case ControlKind::ComboDropDown:
      case ControlKind::ComboDropList:
        if (auto* combo = qobject_cast<QComboBox*>(p.widget)) {
          // The list shows as many items as the template's height holds.
          const int item = combo->fontMetrics().height() + 2;
          combo->setMaxVisibleItems(std::max(1, (p.room.height() - combo->sizeHint().height()) / item));
          p.exactHeight = true;
          p.room.setHeight(std::min(p.room.height(), units.ToPixelsY(kComboRoomUnits)));
        }
        break;
      default:
        break;
    }
    all.push_back(p);
  }
  QSize dialog(units.ToPixelsX(templateSize.width()), units.ToPixelsY(templateSize.height()));
  for (Placed& p : all) NeedAcross(p);
  Axis(true, units, all, dialog).Resolve();
  for (Placed& p : all) NeedDown(p);
  Axis(false, units, all, dialog).Resolve();
  for (Placed& p : all) p.widget->setGeometry(Taken(p));
  return dialog;
}
