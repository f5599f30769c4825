#pragma once
// Shows the wait cursor while it lives, when there is a user interface (the
// tests and the command-line printout run without one).

#include <QCursor>
#include <QGuiApplication>

class WaitCursor {
 public:
  WaitCursor() : shown_(qGuiApp != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};
