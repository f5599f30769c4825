#pragma once
// What the graphic editing engine and its canvas need of the window that
// shows them. The editor window answers it; tests answer it with a plain
// picture as the window surface, so that every edit runs without a window.
//
// Coordinates here are window pixels; the canvas maps them to terminal
// pixels.

#include <QColor>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

#include "model/core/Geometry.h"

class DBase;
class DGrObject;
class QPainter;

class GraphEditorView {
 public:
  virtual ~GraphEditorView() = default;

  // The drawing surface of the window (its device context): a painter on
  // the window's picture, null when none can be had. Every fetch is paired
  // with a release.
  virtual QPainter* FetchSurface() = 0;
  virtual void ReleaseSurface() = 0;
  // A rectangle of the window to be painted again (without erasing), and
  // the painting of whatever is invalid, at once.
  virtual void InvalidateWindow(const QRect& rect) = 0;
  virtual void UpdateWindow() {}
  // The window contents move by (dx, dy) window pixels; what is uncovered
  // is painted again. The engine does not bring the window up to date
  // first: a view that moves the pixels it shows does that itself.
  virtual void ScrollWindow(int dx, int dy) { InvalidateWindow(QRect()); }
  // The client size in window pixels.
  virtual QSize ClientSize() const = 0;

  // The editor's colours of the block (text and ground).
  virtual QColor ForegroundColor() const { return Qt::black; }
  virtual QColor BackgroundColor() const { return Qt::white; }
  // The main frame's "ShowBackgroundBlock" option as the view holds it.
  virtual bool ShowsBackgroundBlock() const { return false; }

  // The text caret of a static text being typed.
  virtual void ShowTextCaret(const QRect& caret) {}
  virtual void HideTextCaret() {}
  // The toolbar, palettes and tool windows follow the selection.
  virtual void UpdateToolbarState() {}
  // The picture that follows the mouse while objects are dragged.
  virtual void BeginDragImage(int state) {}
  virtual void DragImageStep(const DPoint& start, const DPoint& current) {}
  virtual void EndDragImage() {}
  // The mouse capture ends (a dialog is about to open, a press is over).
  virtual void ReleaseCapture() {}
  // A scroll bar shown with its range and position, or hidden.
  virtual void SetScrollBar(bool horizontal, bool shown, int maximum, int position) {}
  // The mouse cursor's client position.
  virtual QPoint CursorPosition() const { return {}; }

  // The views of the document told of a change; whether a project test or
  // a cross-reference view is open (they follow object changes one by one).
  virtual void SendHint(int hint, const void* object) {}
  virtual bool FollowsObjectChanges() const { return false; }
  // The document has changed.
  virtual void MarkDocumentModified() {}

  // The choice among objects at one point (dialog 332); the chosen index,
  // -1 when cancelled.
  virtual int ChooseObject(const std::vector<DGrObject*>& objects) { return objects.empty() ? -1 : 0; }
  // The series asked for (dialog 366): kind 0 rows, 1 columns; direction 0
  // down or right, 1 up or left; the count of new rows or columns. False
  // when cancelled.
  virtual bool AskSeries(int& kind, int& direction, int& count) { return false; }
  // The name of a new symbol (the Create Symbol dialog); false when
  // cancelled or when there is no such dialog.
  virtual bool AskSymbolName(std::string& name) { return false; }
};
