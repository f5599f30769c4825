/*
 * Runs a modal picker that shows one page of signal entries and writes the choice back into the
 * controls of the caller's field group. IOBrowserPage holds the lines, the selection and the mode;
 * the dialog passes typing, clicks, keys and scroll buttons to it and then redraws the list with
 * Render. The search field and the list update each other, so suppressRefill_ and rendering_ mark
 * changes made by code. Text in the controls is ANSI, while the signal and the driver get it
 * converted to the terminal's OEM set. Open starts the dialog, InitDialog prepares it once, and
 * accept writes the result.
 */
#include "dialogs/setup/IOBrowserDialog.h"
#include "dialogs/setup/SetupDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "model/core/OemText.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using D = CDiaIOBrowser;

const ControlSpec kControls[] = {
    {D::kPrompt, ControlKind::Static, "&Enter device/name or select from list.", 7, 6, 170, 8},
    {D::kSearch, ControlKind::Edit, nullptr, 7, 17, 170, 12, kStyleNone, 99},
    {D::kModeGroup, ControlKind::GroupBox, "&Search for", 185, 4, 78, 40},
    {D::kByDevice, ControlKind::RadioButton, "I/O &Device", 191, 15, 66, 10, kStyleGroup},
    {D::kByName, ControlKind::RadioButton, "I/O &Name", 191, 28, 66, 10},
    {D::kDeviceHeading, ControlKind::Static, "Device:", 9, 36, 50, 8},
    {D::kNameHeading, ControlKind::Static, "Name:", 64, 36, 90, 8},
    {D::kList, ControlKind::ListBox, nullptr, 7, 46, 156, 106},
    {D::kLineUp, ControlKind::PushButton, nullptr, 164, 47, 13, 13},
    {D::kPageUp, ControlKind::PushButton, nullptr, 164, 60, 13, 13},
    {D::kPageDown, ControlKind::PushButton, nullptr, 164, 125, 13, 13},
    {D::kLineDown, ControlKind::PushButton, nullptr, 164, 138, 13, 13},
    {D::kButtonFrame, ControlKind::Frame, nullptr, 163, 46, 15, 106},
    {D::kIndexLabel, ControlKind::Static, "&Index register:", 185, 50, 78, 8},
    {D::kIndex, ControlKind::ComboDropList, nullptr, 185, 60, 78, 80},
    {D::kTypeLabel, ControlKind::Static, "Data &type", 185, 78, 78, 8},
    {D::kType, ControlKind::ComboDropList, nullptr, 185, 88, 78, 80},
    {D::kControllerHelp, ControlKind::PushButton, "&Controller Help", 185, 112, 78, 14},
    {D::kControllerIO, ControlKind::PushButton, "C&ontroller IO", 185, 130, 78, 14},
    {1, ControlKind::DefPushButton, "OK", 78, 160, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 138, 160, 50, 14},
};
const DialogTemplate kTemplate{D::kTemplateId, "I/O Browser", 270, 181, kControls, "Sans Serif", 8};

// The list's tab stops in dialog units.
constexpr int kTabStops[] = {55, 90, 130};

// The drivers whose users find their signals by name.
bool OpensByName(DPLCDriver* driver) {
  // Without a driver the browser opens by device, the same as for a driver not named here.
  if (!driver) return false;
  const std::string name = driver->GetName();
  return crt::EqualsNoCase(name, "KESTO32") || crt::EqualsNoCase(name, "KESTO_eth32");
}

// Lines of the list: each tab moves to the next tab stop.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  // The stops are pixels from the item's left edge and must ascend, because paint takes the first
  // one beyond the current position.
  TabStopDelegate(std::vector<int> stops, QObject* parent) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QStringList parts = o.text.split(QLatin1Char('\t'));
    o.text.clear();
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws the item with its text emptied, which gives the background and the
    // selection; the columns are then painted on top by hand.
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
    painter->save();
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm(o.font);
    int x = o.rect.left() + 2;
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        const int at = x - o.rect.left();
        // The stop must lie strictly beyond the text so far. With stops at 100 and 180, text
        // ending at 42 continues at 100 and text ending at 112 continues at 180. An empty column
        // at 100 moves on to 180, so two tabs in a row skip a column. Past the last stop a tab is
        // as wide as one space.
        auto next = std::find_if(stops_.begin(), stops_.end(), [at](int s) { return s > at; });
        x = next == stops_.end() ? x + fm.horizontalAdvance(QLatin1Char(' ')) : o.rect.left() + *next;
      }
      const QRect r(x, o.rect.top(), std::max(0, o.rect.right() - x), o.rect.height());
      painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[i]);
      x += fm.horizontalAdvance(parts[i]);
    }
    painter->restore();
  }

 private:
  std::vector<int> stops_;
};

// The scroll buttons' pictures: one arrow for a line, two for a page.
QIcon ScrollIcon(bool up, bool page, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QApplication::palette().color(QPalette::ButtonText));
  const int arrows = page ? 2 : 1;
  // The arrows are centred as a block. For a page button of size 16 each arrow is 16 / 3.2 = 5
  // high, the block is 10 high, and the arrows start at 3 and 8.
  const double h = size / (page ? 3.2 : 2.2);
  const double top = (size - arrows * h) / 2.0;
  for (int i = 0; i < arrows; ++i) {
    const double y0 = top + i * h;
    QPainterPath path;
    if (up) {
      path.moveTo(size / 2.0, y0);
      path.lineTo(size * 0.85, y0 + h);
      path.lineTo(size * 0.15, y0 + h);
    } else {
      path.moveTo(size * 0.15, y0);
      path.lineTo(size * 0.85, y0);
      path.lineTo(size / 2.0, y0 + h);
    }
    path.closeSubpath();
    p.drawPath(path);
  }
  return QIcon(pixmap);
}

// Ties a button's control id to the page's scroll kind and to its picture. The kind also indexes
// held_, so it must stay below that array's four entries.
struct ScrollButton {
  int id;
  int kind;
  bool up;
  bool page;
};
constexpr ScrollButton kScrollButtons[] = {
    {D::kLineUp, IOBrowserPage::kLineUp, true, false},
    {D::kPageUp, IOBrowserPage::kPageUp, true, true},
    {D::kPageDown, IOBrowserPage::kPageDown, false, true},
    {D::kLineDown, IOBrowserPage::kLineDown, false, false},
};
const ScrollButton* ButtonById(int id) {
  for (const ScrollButton& b : kScrollButtons)
    if (b.id == id) return &b;
  return nullptr;
}

// Maps the keys that the event filter takes from the list to the page's own key codes; other keys
// pass through.
struct KeyMove {
  int qtKey;
  int pageKey;
};
constexpr KeyMove kKeys[] = {
    {Qt::Key_Up, IOBrowserPage::kKeyUp},
    {Qt::Key_Down, IOBrowserPage::kKeyDown},
    {Qt::Key_PageUp, IOBrowserPage::kKeyPageUp},
    {Qt::Key_PageDown, IOBrowserPage::kKeyPageDown},
};

// Shows the wait cursor for the length of a scope. Qt stacks override cursors, so each set needs
// its restore, and the destructor gives it on early returns too.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

CDiaIOBrowser::CDiaIOBrowser(IOSignalFieldGroup& group, QWidget* parent)
    : CDiaIOBrowser(group, GetCurrentTagLink(), parent) {}

CDiaIOBrowser::CDiaIOBrowser(IOSignalFieldGroup& group, IONameSource* names, QWidget* parent)
    : QDialog(parent),
      group_(group),
      page_(names, [this](const std::string& address) { return UsableAddress(address); }),
      timer_(new QTimer(this)) {
  const DialogUnits units = BuildDialogControls(*this, kTemplate);
  // Single shot, because the first delay differs from the later ones: PressScroll starts the timer
  // and OnRepeatTick starts it again while a button is held.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { OnRepeatTick(); });
  if (QListWidget* list = List()) {
    // The tab stops are given in dialog units and turned into pixels here, since the delegate
    // compares them with font metrics.
    std::vector<int> stops;
    for (int s : kTabStops) stops.push_back(units.ToPixelsX(s));
    list->setItemDelegate(new TabStopDelegate(stops, list));
    list->setUniformItemSizes(true);
    // The filter sees the arrow and page keys before the list does, so they can move through the
    // whole source and not just through the lines on show.
    list->installEventFilter(this);
    connect(list, &QListWidget::currentRowChanged, this, [this] { OnLineSelected(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  }
  if (QLineEdit* e = SearchEdit()) connect(e, &QLineEdit::textChanged, this, [this] { OnSearchChanged(); });
  for (int mode : {0, 1})
    if (auto* r = qobject_cast<QAbstractButton*>(Control(mode == 0 ? kByDevice : kByName)))
      connect(r, &QAbstractButton::clicked, this, [this, mode] { OnModeClicked(mode); });
  for (const ScrollButton& b : kScrollButtons)
    if (auto* button = qobject_cast<QAbstractButton*>(Control(b.id))) {
      button->setText(QString());
      // Clicking a scroll button leaves the keyboard focus where it was, for instance in the
      // search field.
      button->setFocusPolicy(Qt::NoFocus);
      const int side = std::min(button->width(), button->height());
      button->setIcon(ScrollIcon(b.up, b.page, std::max(8, side - 4)));
      button->setIconSize(QSize(side - 4, side - 4));
      button->setToolTip(QString::fromLatin1(b.page ? (b.up ? "Page up" : "Page down") : (b.up ? "Line up" : "Line down")));
      const int id = b.id;
      connect(button, &QAbstractButton::pressed, this, [this, id] { PressScroll(id); });
      connect(button, &QAbstractButton::released, this, [this, id] { ReleaseScroll(id); });
      button->installEventFilter(this);
    }
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kControllerHelp)))
    connect(b, &QAbstractButton::clicked, this, [this] { ShowControllerHelp(); });
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kControllerIO)))
    connect(b, &QAbstractButton::clicked, this, [this] { ControllerIO(); });
  if (auto* b = qobject_cast<QAbstractButton*>(Control(1))) connect(b, &QAbstractButton::clicked, this, [this] { accept(); });
  if (auto* b = qobject_cast<QAbstractButton*>(Control(2))) connect(b, &QAbstractButton::clicked, this, [this] { reject(); });
}

CDiaIOBrowser::~CDiaIOBrowser() = default;

QWidget* CDiaIOBrowser::Control(int id) const { return FindControl(*this, id); }
QLineEdit* CDiaIOBrowser::SearchEdit() const { return qobject_cast<QLineEdit*>(Control(kSearch)); }
QListWidget* CDiaIOBrowser::List() const { return qobject_cast<QListWidget*>(Control(kList)); }

std::string CDiaIOBrowser::SearchText() const {
  QLineEdit* e = SearchEdit();
  return e ? ToAnsi(e->text()) : std::string();
}

void CDiaIOBrowser::SetSearchTextQuietly(const std::string& ansi) {
  QLineEdit* e = SearchEdit();
  if (!e) return;
  // setText emits textChanged synchronously, so OnSearchChanged runs inside this call and finds
  // the flag set: it skips the refill but still refreshes the datatypes. If the text is already
  // the same, no signal comes, and the reset below keeps the flag from swallowing the user's next
  // edit.
  suppressRefill_ = true;
  e->setText(FromAnsi(ansi));
  suppressRefill_ = false;
}

// An address the serving group's signal may take, as the driver judges it.
bool CDiaIOBrowser::UsableAddress(const std::string& address) const {
  // The group's signal decides when there is one; otherwise the current driver does, and with
  // neither no address is usable.
  if (IOProperty* signal = group_.Signal()) return signal->IsValidText(address);
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->ValidateIO(address);
}

int CDiaIOBrowser::exec() {
  // A caller may have run InitDialog already; running it again would reset the mode and the search
  // text.
  if (!initialised_) InitDialog();
  ActiveWindowKeeper keeper(parentWidget());
  const int result = QDialog::exec();
  return result;
}

// The order matters: the mode and the search text must be set and the page size measured before
// FillList, and the datatype list must be filled before the group's current datatype can be looked
// up in it.
void CDiaIOBrowser::InitDialog() {
  initialised_ = true;
  DPLCDriver* driver = GetCurrentDriver();
  page_.SetMode(OpensByName(driver) ? IOBrowserPage::kByName : IOBrowserPage::kByDevice);
  if (auto* r = qobject_cast<QAbstractButton*>(Control(page_.GetMode() == IOBrowserPage::kByName ? kByName : kByDevice)))
    r->setChecked(true);
  std::string text, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  group_.ReadControls(text, index, datatype, name);
  std::string search = TerminalOemToAnsi(text);
  if (search.size() > 80) search.resize(80);
  // Set quietly, as the page size is not known yet; the explicit FillList below does the first
  // fill.
  SetSearchTextQuietly(search);
  LayOutScrollButtons();
  MeasurePage();
  FillList(true);
  RefreshTypeChoices();
  if (QComboBox* mine = qobject_cast<QComboBox*>(Control(kType)); mine && group_.DatatypeCombo()) {
    // A datatype the driver does not offer for this address is not found, and the selection then
    // stays as RefreshTypeChoices left it.
    const int at = mine->findText(group_.DatatypeCombo()->currentText(), Qt::MatchExactly);
    if (at >= 0) mine->setCurrentIndex(at);
  }
  RefreshIndexChoices();
  if (QWidget* io = Control(kControllerIO)) io->setEnabled(driver && driver->IsFunctionSupported(6) != 0);
  // The driver's help is its library's help file: without one the button
  // would open nothing.
  if (QWidget* help = Control(kControllerHelp)) help->setEnabled(driver && driver->HasHelp());
  if (QLineEdit* e = SearchEdit()) e->setFocus(Qt::OtherFocusReason);
}

// The buttons beside the list's right edge: line up and page up from its
// top, page down and line down from its bottom; the frame behind them.
void CDiaIOBrowser::LayOutScrollButtons() {
  QListWidget* list = List();
  if (!list) return;
  const QRect l = list->geometry();
  QWidget* lineUp = Control(kLineUp);
  QWidget* pageUp = Control(kPageUp);
  QWidget* pageDown = Control(kPageDown);
  QWidget* lineDown = Control(kLineDown);
  if (!lineUp || !pageUp || !pageDown || !lineDown) return;
  // QRect's right and bottom are the last pixels inside, hence the additions of one. For a list
  // from top 100 to bottom 299 and buttons 20 high, line up sits at 101, page up at 121, page down
  // at 260 and line down at 280, whose last row is 299.
  lineUp->move(l.right() + 1, l.top() + 1);
  pageUp->move(l.right() + 1, lineUp->geometry().bottom() + 1);
  lineDown->move(l.right() + 1, l.bottom() - lineDown->height() + 1);
  pageDown->move(l.right() + 1, lineDown->y() - pageDown->height());
  if (QWidget* frame = Control(kButtonFrame)) {
    // The frame is two pixels wider than a button, one on each side, and is lowered so that it
    // does not cover the buttons.
    frame->setGeometry(l.right(), l.top(), pageDown->width() + 2, l.height());
    frame->lower();
  }
}

// The lines that fit in the list.
void CDiaIOBrowser::MeasurePage() {
  QListWidget* list = List();
  if (!list) return;
  list->clear();
  // A dummy line is needed because an empty list has no row height to ask for.
  list->addItem(QStringLiteral(" "));
  const int row = std::max(1, list->sizeHintForRow(0));
  // The list's own height: a list not shown yet has no laid-out viewport.
  const int height = list->height() - 2 * list->frameWidth();
  list->clear();
  // The division drops a partly visible line: a height of 200 with rows of 16 gives 12 lines. At
  // least one line is kept however small the list is.
  page_.SetPageSize(std::max(1, height / row));
}

void CDiaIOBrowser::Render() {
  QListWidget* list = List();
  if (!list) return;
  // Clearing the list and setting its row emit currentRowChanged; the flag keeps OnLineSelected
  // from taking that for a user's choice and overwriting the search text.
  rendering_ = true;
  list->setUpdatesEnabled(false);
  list->clear();
  for (const std::string& line : page_.Lines()) list->addItem(FromAnsi(line));
  list->setCurrentRow(page_.Selected(), page_.Selected() < 0 ? QItemSelectionModel::Clear
                                                             : QItemSelectionModel::ClearAndSelect);
  if (page_.Selected() < 0) list->clearSelection();
  list->setUpdatesEnabled(true);
  rendering_ = false;
}

void CDiaIOBrowser::FillList(bool extend) {
  // Without a name source there is nothing to search, so the mode choice is switched off and
  // unchecked; the search field still accepts a typed address.
  if (!page_.HasSource()) {
    for (int id : {kModeGroup, kByName, kByDevice})
      if (QWidget* w = Control(id)) w->setEnabled(false);
    for (int id : {kByDevice, kByName}) setupdialogs::SetRadioChecked(*this, id, false);
    page_.FillList(extend, {});
    return;
  }
  WaitCursor wait;
  page_.FillList(extend, SearchText());
  Render();
}

void CDiaIOBrowser::OnSearchChanged() {
  // A change by the user refills the page from the new text, while one made through
  // SetSearchTextQuietly leaves the lines alone.
  if (!suppressRefill_) FillList(false);
  suppressRefill_ = false;
  RefreshTypeChoices();
}

void CDiaIOBrowser::OnModeClicked(int mode) {
  if (!page_.HasSource()) return;
  page_.Clear();
  Render();
  EnableChoices(true);
  page_.SetMode(mode);
  FillList(true);
  // The search text is emptied for the next search in the new order, as a
  // change of the text: the page starts again at the first entry.
  SetSearchTextQuietly({});
  // The quiet change above skipped the refill, so it is done here by hand with the now empty text.
  OnSearchChanged();
  if (QLineEdit* e = SearchEdit()) e->setFocus(Qt::OtherFocusReason);
  RefreshTypeChoices();
  RefreshIndexChoices();
}

void CDiaIOBrowser::OnLineSelected() {
  if (rendering_) return;
  QListWidget* list = List();
  if (!list || list->currentRow() < 0) return;
  // The selected line's key goes into the search field quietly; a normal change would refill the
  // list while the user is clicking in it.
  SetSearchTextQuietly(page_.SelectLine(list->currentRow()));
  RefreshTypeChoices();
}

void CDiaIOBrowser::Scroll(int kind) {
  if (page_.Lines().empty()) return;
  WaitCursor wait;
  page_.Scroll(kind);
  Render();
}

void CDiaIOBrowser::PressScroll(int id) {
  const ScrollButton* b = ButtonById(id);
  if (!b) return;
  // The first move happens at once, the next after kFirstDelay and the following ones kRepeatDelay
  // apart. A button held for 650 ms moves at 0, 300, 400, 500 and 600 ms, five times in all,
  // leaving aside the time the scrolling itself takes.
  held_[static_cast<size_t>(b->kind)] = true;
  Scroll(b->kind);
  timer_->start(kFirstDelay);
}

void CDiaIOBrowser::ReleaseScroll(int id) {
  const ScrollButton* b = ButtonById(id);
  if (!b) return;
  held_[static_cast<size_t>(b->kind)] = false;
  // The timer runs on while another button is still marked as held.
  if (std::none_of(held_.begin(), held_.end(), [](bool h) { return h; })) timer_->stop();
}

void CDiaIOBrowser::OnRepeatTick() {
  bool any = false;
  for (int kind : {IOBrowserPage::kLineUp, IOBrowserPage::kLineDown, IOBrowserPage::kPageUp, IOBrowserPage::kPageDown})
    if (held_[static_cast<size_t>(kind)]) {
      Scroll(kind);
      any = true;
    }
  // The timer is started after the scrolling, so a slow source stretches the interval and ticks do
  // not pile up. With nothing held it is not started again and the repeat ends.
  if (any) timer_->start(kRepeatDelay);
}

bool CDiaIOBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (const KeyMove& k : kKeys)
      if (k.qtKey == key) {
        // The key is consumed on an empty page as well, so the list's own navigation does not act
        // on it.
        if (page_.Lines().empty()) return true;
        page_.KeyNavigation(k.pageKey);
        Render();
        // After a key move the search field follows the selection, as it does after a click;
        // Render has suppressed the signal that would otherwise have done this.
        SetSearchTextQuietly(page_.SelectLine(page_.Selected()));
        RefreshTypeChoices();
        return true;
      }
  }
  if (event->type() == QEvent::MouseButtonDblClick)
    if (const ScrollButton* b = ButtonById(ControlId(qobject_cast<QWidget*>(watched)))) Scroll(b->kind);
  return QDialog::eventFilter(watched, event);
}

void CDiaIOBrowser::EnableChoices(bool on) {
  for (int id : {kTypeLabel, kType, kIndex, kIndexLabel})
    if (QWidget* w = Control(id)) w->setEnabled(on);
}

// The datatypes the driver offers for the address the search text leads
// to, in the driver's order; only for an analog signal of a group that has
// a datatype choice.
void CDiaIOBrowser::RefreshTypeChoices() {
  auto* combo = qobject_cast<QComboBox*>(Control(kType));
  if (!combo) return;
  const int previous = combo->currentIndex();
  combo->clear();
  IOProperty* signal = group_.Signal();
  const std::string search = SearchText();
  // A scratch property tests whether the typed text is analog, so the group's signal is not
  // touched for text that cannot lead to a datatype.
  IOProperty typed;
  typed.FromString(AnsiToTerminalOem(search));
  bool inserted = false;
  if (signal && group_.DatatypeCombo() && !search.empty() && typed.IsAnalog()) {
    std::string address = AnsiToTerminalOem(search);
    if (page_.HasSource()) {
      // The search text may be a whole list entry, so it is cut down to a key. By name, everything
      // up to the first tab is dropped; by device, the text ends at the first blank or tab, so
      // "D100 Pump" gives "D100". Text without a separator is used whole.
      std::string key = search;
      if (page_.GetMode() == IOBrowserPage::kByName) {
        const size_t tab = key.find('\t');
        if (tab != std::string::npos) key = key.substr(tab + 1);
      } else {
        key = key.substr(0, key.find_first_of(" \t"));
      }
      // When the source has no entry at or after the key, the address stays empty and the list of
      // datatypes with it.
      address = page_.FindAtOrAfter(key) ? page_.CurrentAddress() : std::string();
    }
    // The group's own signal is borrowed to question the driver about another address. Its address
    // and name are saved here and must be put back below on every path, or browsing alone would
    // change the signal.
    const std::string before = signal->GetAddress();
    const std::string beforeName = signal->GetName();
    signal->FromString(address);
    if (!address.empty() && signal->Validate()) {
      const bool analog = signal->IsAnalog();
      // Each datatype is one bit of a 32-bit mask, so all 32 are tried in turn; bit 0 is passed
      // over for an analog signal.
      for (int bit = 0; bit < 32; ++bit) {
        const int32_t flag = static_cast<int32_t>(1u << bit);
        if (flag == 1 && analog) continue;
        if (!signal->SupportsDatatype(flag)) continue;
        std::string suffix, name;
        int16_t order = 0;
        if (!signal->GetDatatypeString(flag, suffix, name, order) || name.empty()) continue;
        int at = combo->count();
        // Insertion sort by the driver's order number, which is kept as the item's data. Orders
        // arriving as 3, 1, 2 are placed at 0, at 0 and at 1, which gives 1, 2, 3.
        for (int i = 0; i < combo->count(); ++i)
          if (combo->itemData(i).toInt() >= order) {
            at = i;
            break;
          }
        combo->insertItem(at, FromAnsi(TerminalOemToAnsi(name)), static_cast<int>(order));
        inserted = true;
      }
      // The earlier choice is restored by position, not by name; a position beyond the new list
      // leaves nothing selected.
      if (inserted) combo->setCurrentIndex(previous < combo->count() ? previous : -1);
    }
    signal->FromString(before);
    signal->SetName(beforeName);
  }
  // The choice is usable just when at least one datatype was inserted; in the other cases the
  // combo is empty and greyed.
  for (int id : {kTypeLabel, kType})
    if (QWidget* w = Control(id)) w->setEnabled(inserted);
}

// "Index 1" ... "Index n" when the group offers an index register on a
// terminal that has them.
void CDiaIOBrowser::RefreshIndexChoices() {
  auto* combo = qobject_cast<QComboBox*>(Control(kIndex));
  if (!combo) return;
  QComboBox* theirs = group_.IndexCombo();
  TerminalModel* terminal = GetCurrentTerminal();
  IndexRegisterCount* range = terminal ? terminal->GetIndexRegisters() : nullptr;
  const unsigned count = range ? range->GetCount() : 0;
  // The group's own combo has to be visible and enabled too, so this dialog does not offer an
  // index where the group takes none.
  const bool offered = theirs && !theirs->isHidden() && theirs->isEnabled() && count > 0;
  combo->clear();
  if (offered) {
    // The blank first entry carries 0, and entry n carries n. Text such as "I2" in the group's
    // combo parses to 2 and selects "Index 2"; text that does not parse, or a number above the
    // count, selects nothing.
    combo->addItem(QString(), 0);
    for (unsigned n = 1; n <= count; ++n) combo->addItem(QStringLiteral("Index %1").arg(n), static_cast<int>(n));
    unsigned current = 0;
    if (std::sscanf(ToAnsi(theirs->currentText()).c_str(), "I%u", &current) == 1)
      combo->setCurrentIndex(combo->findData(static_cast<int>(current)));
    else
      combo->setCurrentIndex(-1);
  }
  combo->setEnabled(offered);
}

void CDiaIOBrowser::ShowControllerHelp() {
  if (DPLCDriver* driver = GetCurrentDriver(); driver && driver->HasHelp()) driver->ShowHelp(1, 0x10000);
}

void CDiaIOBrowser::ControllerIO() {
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return;
  std::string edited;
  driver->IOEntry(AnsiToTerminalOem(SearchText()), edited);
  // An empty result leaves the search as it was. The text is not set quietly here, so the list
  // refills around the address that came back.
  if (!edited.empty())
    if (QLineEdit* e = SearchEdit()) e->setText(FromAnsi(TerminalOemToAnsi(edited)));
}

void CDiaIOBrowser::accept() {
  std::string address, name;
  bool write = true;
  // A selected line is resolved through the page, which supplies both address and name. Typed text
  // without a selection is taken as the address itself, with an empty name.
  if (page_.Selected() >= 0) {
    const std::string key = page_.SelectLine(page_.Selected());
    SetSearchTextQuietly(key);
    // If the entry cannot be found again, write turns false and the group keeps the address and
    // name it had.
    write = page_.FindAtOrAfter(key);
    address = page_.CurrentAddress();
    name = page_.CurrentName();
  } else {
    EnableChoices(true);
    address = AnsiToTerminalOem(SearchText());
  }
  // Ends any running repeat, so a late tick does not scroll the page once the dialog has closed.
  timer_->stop();
  held_.fill(false);
  EnableChoices(true);
  // This hides the dialog and sets its result, but exec returns to the caller after this method
  // has finished, so the group's controls are already filled by then.
  QDialog::accept();
  // The index and the datatype chosen here go back with the signal.
  std::string text, comment;
  uint32_t index = 0;
  int32_t datatype = 0;
  // The current values are read first, so whatever is not chosen here is written back unchanged.
  group_.ReadControls(text, index, datatype, comment);
  if (write) {
    text = address;
    comment = name;
  }
  // The blank entry counts as a choice and writes 0; with no entry selected, the group's index
  // stays.
  if (auto* combo = qobject_cast<QComboBox*>(Control(kIndex)); combo && combo->currentIndex() >= 0)
    index = static_cast<uint32_t>(combo->currentData().toInt());
  if (auto* combo = qobject_cast<QComboBox*>(Control(kType)); combo && !combo->currentText().isEmpty())
    if (const int32_t chosen = group_.DatatypeByName(AnsiToTerminalOem(ToAnsi(combo->currentText())))) datatype = chosen;
  group_.WriteControls(text, index, datatype, comment);
  if (QLineEdit* e = group_.AddressEdit()) e->setFocus(Qt::OtherFocusReason);
}

int CDiaIOBrowser::Run(DialogRequest& request) {
  // The cast is unchecked: the request's object must be an IOSignalFieldGroup, as Open sets it. A
  // null object counts as a cancelled dialog.
  auto* group = static_cast<IOSignalFieldGroup*>(request.object);
  if (!group) return QDialog::Rejected;
  CDiaIOBrowser dlg(*group, request.parent);
  return dlg.exec();
}

bool CDiaIOBrowser::Open(IOSignalFieldGroup& group) {
  DialogRequest request;
  // The window holding the group's address field becomes the parent; a group without that field
  // opens the browser with no parent.
  request.parent = group.AddressEdit() ? group.AddressEdit()->window() : nullptr;
  request.object = &group;
  return RunDialogOk(kTemplateId, request);
}
