/*
 * Runs a form inside a child frame: OnInitialUpdate loads the fields, sets up the layout and
 * places the frame; ApplyChanges reads the fields back and stores them. The frame's caption does
 * double duty, carrying the modified mark and naming the profile entries, so the mark must be off
 * whenever a key is made from it. Free functions do the placement arithmetic on plain rectangles,
 * and a filter object on the frame remembers its last normal rectangle for saving. Edit and print
 * commands arrive through OnCommand, with their menu state from OnUpdateCommand.
 */
#include "ui/CFormViewGeneral.h"

#include "ui/ColorButton.h"
#include "ui/OemControls.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/contents/ListPartServices.h"
#include "model/core/CurrentContext.h"
#include "platform/CRuntime.h"
#include "platform/Profile.h"
#include "model/print/ProjectPrint.h"
#include "ui/ProjectPrintDialog.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "ui/ToolWindows.h"

namespace {
// The check state of the last button that got the focus in any form view;
// separate from the dialogs' value.
int16_t g_lastButtonState = 0;
CFormViewGeneral::PreviewQuery g_previewQuery = nullptr;

// With no query installed the answer is no preview, so OK and Cancel work.
bool InPrintPreview() { return g_previewQuery && g_previewQuery(); }

constexpr const char* kSection = "Position";

// Keeps the frame's normal rectangle while it is minimised or maximised.
class NormalRectKeeper : public QObject {
 public:
  // The frame owns the keeper as its child, so nobody deletes it. Keep runs at once because a
  // frame already on screen may send no further move or resize before it is maximised.
  explicit NormalRectKeeper(QWidget* frame) : QObject(frame), frame_(frame) {
    Keep();
    frame->installEventFilter(this);
  }
  // The frame's last normal rectangle while shown; invalid before it was.
  QRect Rect() const { return rect_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == frame_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show))
      Keep();
    // False lets the frame handle the event itself; the filter only watches.
    return false;
  }

 private:
  void Keep() {
    // A hidden, minimised or maximised frame leaves the last good rectangle untouched, which is
    // what SaveFramePlacement later asks for.
    if (frame_->isVisible() && !frame_->isMinimized() && !frame_->isMaximized()) rect_ = frame_->geometry();
  }
  QWidget* frame_;
  QRect rect_;
};
// The frame's keeper. It is no QObject of its own meta type, so a typed
// findChild would answer any child of the frame.
NormalRectKeeper* KeeperOf(const QWidget& frame) {
  for (QObject* child : frame.children())
    if (auto* keeper = dynamic_cast<NormalRectKeeper*>(child)) return keeper;
  return nullptr;
}
// A frame not yet shown goes where the cascade puts it among the frames
// its area shows already.
void PlaceInCascade(QWidget& frame) {
  QWidget* area = frame.parentWidget();
  if (!area) return;
  int shown = 0;
  for (QMdiSubWindow* other : area->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly))
    if (other != &frame && other->isVisible()) ++shown;
  const int step = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
  frame.move(CascadePlace(shown, step, frame.size(), area->size()));
}
}  // namespace

bool StoredPlacementFits(const QRect& stored, const QSize& minimum, const QRect& area) {
  // Touching the area is enough here, since KeptInArea later moves the rectangle fully inside. A
  // null area intersects nothing and gives false.
  return stored.isValid() && stored.width() >= minimum.width() && stored.height() >= minimum.height() &&
         area.intersects(stored);
}

QPoint CascadePlace(int shownChildren, int step, const QSize& frame, const QSize& area) {
  // At least 1, as the step divides below.
  step = std::max(1, step);
  // The steps that keep the whole frame inside the area (at least one).
  const int across = (area.width() - frame.width()) / step + 1;
  // With an area of 800x600, a frame of 400x300 and a step of 30, across is 14 and down is 11, so
  // there are 11 places. Twelve children already shown give k = 1 and the point (30, 30). A frame
  // larger than the area still gets one place, the corner.
  const int down = (area.height() - frame.height()) / step + 1;
  const int places = std::max(1, std::min(across, down));
  const int k = std::max(0, shownChildren) % places;
  return {k * step, k * step};
}

QRect KeptInArea(const QRect& frame, const QRect& area) {
  // Cutting the size first guarantees that the moves below can succeed. In an area of 800x600 at
  // the origin, a 300x200 frame at (700, 500) ends up at (500, 400).
  QRect r(frame.topLeft(), frame.size().boundedTo(area.size()));
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

QRect ResizedInPlace(const QRect& frame, const QSize& wanted, const QRect& area) {
  if (!area.contains(frame.topLeft())) return KeptInArea(QRect(frame.topLeft(), wanted), area);
  // QRect::right() is left + width - 1, hence the + 1. For an area of 800x600 at the origin and a
  // 200x200 frame at (500, 100), the room is 300x500, so a wanted 400x400 becomes 300x400.
  const QSize room(area.right() + 1 - frame.left(), area.bottom() + 1 - frame.top());
  // A frame that already reaches past the area's edge keeps its present size as the limit, so it
  // is not shrunk merely for being large.
  const QSize most = room.expandedTo(frame.size());
  return QRect(frame.topLeft(), wanted.boundedTo(most));
}

void CFormViewGeneral::SetPrintPreviewQuery(PreviewQuery query) { g_previewQuery = query; }

std::string FramePlacement::ToText() const {
  char buffer[200];
  // Nine ints of at most 11 characters, eight commas and the terminator need 108 bytes, so the
  // buffer cannot cut the text.
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d,%d,%d,%d,%d,%d", showCommand, minX, minY, maxX, maxY, left, top,
                right, bottom);
  return buffer;
}

bool FramePlacement::FromText(const std::string& text, FramePlacement& p) {
  // The numbers are written straight into p, so after a false answer p may hold a mix of read and
  // default values and must not be used.
  return std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &p.showCommand, &p.minX, &p.minY, &p.maxX, &p.maxY,
                     &p.left, &p.top, &p.right, &p.bottom) == 9;
}

std::vector<int> ParseColumnWidths(const std::string& text, int columns) {
  // Starts with -1 for each column, so columns the text does not reach keep that value. "80,
  // 120,,60" for four columns gives 80, 120, 60, -1: the double comma does not stand for an empty
  // column.
  std::vector<int> widths(static_cast<size_t>(std::max(columns, 0)), -1);
  size_t pos = 0;
  for (int i = 0; i < columns; ++i) {
    while (pos < text.size() && (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ',')) ++pos;
    if (pos >= text.size()) break;
    // The cast keeps the low 16 bits as a signed number: 40000 turns into -25536, which
    // RestorePlacement skips like any negative width.
    widths[static_cast<size_t>(i)] = static_cast<int16_t>(crt::Atoi(std::string_view(text).substr(pos)));
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
  }
  return widths;
}

std::string FormatColumnWidths(const std::vector<int>& widths) {
  std::string out;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(widths[i]);
  }
  return out;
}

CFormViewGeneral::CFormViewGeneral(const DialogTemplate* tmpl, QWidget* parent)
    : QWidget(parent), project_(GetCurrentProject()) {
  if (tmpl) {
    templateId_ = tmpl->id;
    InstallColorButtonMaker();
    InstallTerminalTextControls();
    WatchTextLimits();
    BuildDialogControls(*this, *tmpl);
    // Taken right after the controls are built, before a frame can resize the view; the layout and
    // the frame's first size both start from it.
    templateSize_ = size();
    // The caption belongs to the child frame.
    setWindowTitle({});
  }
  tracker_ = new ChangeTracker(*this, g_lastButtonState, [this](bool on) { ShowModified(on); });
  tracker_->SetRequireFocus(true);
  if (auto* ok = FindControlAs<QAbstractButton>(*this, 1))
    connect(ok, &QAbstractButton::clicked, this, [this] { ApplyAndClose(); });
  if (auto* cancel = FindControlAs<QAbstractButton>(*this, 2))
    connect(cancel, &QAbstractButton::clicked, this, [this] { CloseView(); });
}

CFormViewGeneral::~CFormViewGeneral() = default;

std::string CFormViewGeneral::GetPrintTitle() const { return LoadString(17504); }

QWidget* CFormViewGeneral::Frame() const {
  // The view may sit several widgets deep, so the search climbs to the nearest subwindow. Outside
  // one the direct parent serves as the frame, and without a parent the result is null.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) return w;
  return parentWidget();
}

void CFormViewGeneral::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Resizes that arrive before OnInitialUpdate find no layout yet.
  if (layout_) layout_->Resize(width(), height());
}

void CFormViewGeneral::OnInitialUpdate() {
  PreInitialUpdate();
  DoDataExchange(false);
  tracker_->TrackControls();
  ShowModified(false);
  Init();
  tracker_->TrackControls();
  // Created after Init, so RegisterLayout can count on the controls Init has prepared. The Resize
  // that follows fits them to a view whose size already differs from the template's.
  layout_ = std::make_unique<ResizeLayout>(*this, templateSize_);
  RegisterLayout();
  layout_->Resize(width(), height());
  // Must come before RestorePlacement, which takes the caption as its profile key without removing
  // the mark; a marked caption would look up an entry that SavePlacement never writes.
  ShowModified(false);
  if (QWidget* frame = Frame()) {
    KeepNormalRect(*frame);
    // Without a stored placement the frame takes the view's own size with
    // its title and edges around it. A frame not yet shown has not laid out
    // its view, so the difference of their sizes is no measure of those.
    // A frame maximised already (the active one was) keeps the area.
    if (!RestorePlacement() && !frame->isMaximized()) {
      // On a visible frame the difference of the sizes is its border and title. A 420x340 frame
      // around a 400x300 view with a 500x350 template becomes 520x390.
      QSize wanted = frame->isVisible() ? frame->size() - size() + templateSize_ : frame->sizeHint();
      // A template larger than the area gets the area's size.
      if (QWidget* area = frame->parentWidget(); area && !area->size().isEmpty())
        wanted = wanted.boundedTo(area->size());
      // The size is set first because the cascade computes its places from the frame's size.
      frame->resize(wanted);
      if (!frame->isVisible()) PlaceInCascade(*frame);
    }
  }
}

void KeepNormalRect(QWidget& frame) {
  // One keeper per frame, so calling this again is harmless.
  if (!KeeperOf(frame)) new NormalRectKeeper(&frame);
}

bool RestoreFramePlacement(QWidget& frame, const QSize& least) {
  const std::string key = ToAnsi(frame.windowTitle());
  FramePlacement p;
  // A stored rectangle off the frame's area or smaller than the frame's
  // least is not used.
  const QRect area = frame.parentWidget() ? frame.parentWidget()->rect() : QRect();
  if (!FramePlacement::FromText(Profile::App().GetProfileString(kSection, key), p) ||
      !StoredPlacementFits(QRect(p.left, p.top, p.right - p.left, p.bottom - p.top), least, area))
    return false;
  // Saved in a larger main window, or partly off it: brought inside. A
  // frame maximised already keeps the area.
  const QRect stored(p.left, p.top, p.right - p.left, p.bottom - p.top);
  if (!frame.isMaximized()) frame.setGeometry(area.isValid() ? KeptInArea(stored, area) : stored);
  // A frame saved minimised comes back restored.
  if (p.showCommand == 3)
    frame.showMaximized();
  else if (p.showCommand == 2 || frame.isMinimized())
    frame.showNormal();
  return true;
}

bool SaveFramePlacement(QWidget& frame) {
  const std::string key = ToAnsi(CaptionWithModifiedMark(frame.windowTitle(), false));
  FramePlacement p;
  p.showCommand = frame.isMinimized() ? 2 : frame.isMaximized() ? 3 : 1;
  // Only the frame's real normal rectangle is stored: a frame never shown
  // in its normal state leaves the stored one as it was.
  QRect r = frame.geometry();
  // While minimised, maximised or hidden, the frame's geometry is not the one to return to, so the
  // keeper's rectangle is taken. Without a keeper the rectangle is invalid and nothing is written.
  if (p.showCommand != 1 || !frame.isVisible()) {
    const NormalRectKeeper* keeper = KeeperOf(frame);
    r = keeper ? keeper->Rect() : QRect();
  }
  if (!r.isValid()) return false;
  p.left = r.left();
  p.top = r.top();
  // Right and bottom are stored one past the last pixel, unlike QRect::right(): left 10 and width
  // 300 store 310. RestoreFramePlacement relies on this when it subtracts left to get the width.
  p.right = r.left() + r.width();
  p.bottom = r.top() + r.height();
  Profile::App().WriteProfileString(kSection, key, p.ToText());
  return true;
}

bool CFormViewGeneral::RestorePlacement() {
  QWidget* frame = Frame();
  if (!frame) return false;
  const std::string key = ToAnsi(frame->windowTitle());
  // The frame's least: its title and a quarter of the view.
  const bool found = RestoreFramePlacement(*frame, frame->minimumSizeHint().expandedTo(QSize(0, 0)) + templateSize_ / 4);
  // Column widths are restored even when the frame's own placement was missing or refused; the
  // return value speaks for the frame alone.
  if (QTreeWidget* list = GetListCtrl()) {
    const std::string entry = Profile::App().GetProfileString(kSection, key + "_ListCtrl");
    const std::vector<int> widths = ParseColumnWidths(entry, list->columnCount());
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
      if (widths[static_cast<size_t>(i)] >= 0) list->setColumnWidth(i, widths[static_cast<size_t>(i)]);
  }
  return found;
}

void CFormViewGeneral::SavePlacement() {
  QWidget* frame = Frame();
  if (!frame || placementSaved_) return;
  // Set before anything is written, so a view saves once at most, even if that one attempt finds
  // no rectangle to store.
  placementSaved_ = true;
  const std::string key = ToAnsi(CaptionWithModifiedMark(frame->windowTitle(), false));
  if (!SaveFramePlacement(*frame)) return;
  if (QTreeWidget* list = GetListCtrl()) {
    std::vector<int> widths;
    for (int i = 0; i < list->columnCount(); ++i) widths.push_back(list->columnWidth(i));
    Profile::App().WriteProfileString(kSection, key + "_ListCtrl", FormatColumnWidths(widths));
  }
}

bool CFormViewGeneral::ApplyChanges() {
  // A failed exchange returns without a report from here; only a refusal by Validate gets one
  // below.
  if (!DoDataExchange(true)) return false;
  if (Validate()) {
    Store();
    // Clearing the mark here lets the close that ApplyAndClose queues pass ConfirmDiscard without
    // a question.
    ShowModified(false);
    SetActiveDocumentModified();
    return true;
  }
  ReportValidationFailure(focusWidget() ? focusWidget() : tracker_->Focus());
  return false;
}

void CFormViewGeneral::ApplyAndClose() {
  if (InPrintPreview()) return;
  if (!ApplyChanges()) return;
  // Queued, because this runs inside the click of a button that lives in the frame; the close
  // waits until that handler has returned to the event loop.
  if (QWidget* frame = Frame()) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

void CFormViewGeneral::CloseView() {
  if (InPrintPreview()) return;
  if (QWidget* frame = Frame()) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

bool CFormViewGeneral::ConfirmDiscard() {
  if (IsModified() && !AskDiscardChanges()) {
    if (QWidget* back = tracker_->PreviousFocus()) back->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Once the user has agreed to discard, the mark goes, so a further close attempt does not ask
  // again.
  ShowModified(false);
  return true;
}

void CFormViewGeneral::ShowModified(bool modified) {
  if (tracker_->IsModified() == modified) return;
  tracker_->SetModifiedBit(modified);
  if (QWidget* frame = Frame()) frame->setWindowTitle(CaptionWithModifiedMark(frame->windowTitle(), modified));
}

namespace {
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintDirect = 57608;
constexpr int kFilePrintPreview = 57609;

QLineEdit* FocusedEdit(const QWidget& view) {
  auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // An edit with the focus in another window or view does not count, so this view's commands
  // cannot change it.
  return e && view.isAncestorOf(e) ? e : nullptr;
}

bool ClipboardHasText() {
  const QClipboard* c = QApplication::clipboard();
  return c && !c->text().isEmpty();
}
}  // namespace

std::string CFormViewGeneral::GetPrintJobName() const { return PrintJobNameOf(*this); }

bool CFormViewGeneral::PrintProject(bool direct) { return RunProjectPrint(this, GetPrintJobName(), direct); }

bool CFormViewGeneral::PrintPreview() { return RunProjectPreview(this, GetPrintJobName()); }

bool CFormViewGeneral::OnCommand(int id) {
  switch (id) {
    case kEditCopy:
      // The command counts as handled even when no edit has the focus.
      if (QLineEdit* e = FocusedEdit(*this)) e->copy();
      return true;
    case kEditCut:
      if (QLineEdit* e = FocusedEdit(*this)) e->cut();
      return true;
    case kEditPaste:
      if (QLineEdit* e = FocusedEdit(*this); e && !e->isReadOnly() && ClipboardHasText()) e->paste();
      return true;
    case kFilePrint:
    case kFilePrintDirect:
      PrintProject(id == kFilePrintDirect);
      return true;
    case kFilePrintPreview:
      PrintPreview();
      return true;
    default:
      return false;
  }
}

bool CFormViewGeneral::OnUpdateCommand(int id, CommandState& s) {
  switch (id) {
    case kEditCopy:
    case kEditCut: {
      QLineEdit* e = FocusedEdit(*this);
      s.enabled = e && e->hasSelectedText();
      return true;
    }
    case kEditPaste: {
      QLineEdit* e = FocusedEdit(*this);
      // The same conditions as in OnCommand, so paste is offered exactly when it would act.
      s.enabled = e && !e->isReadOnly() && ClipboardHasText();
      return true;
    }
    case kFilePrint:
    case kFilePrintDirect:
    case kFilePrintPreview:
      // Answers for the print commands but leaves the enabled state as the caller set it.
      return true;
    default:
      return false;
  }
}
