#pragma once
// A QApplication for widget tests (offscreen under CTest).

#include <QApplication>
#include <QWidget>

namespace uitest {

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "jv_widget_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Shows a window and makes it the active one, so focus changes are real.
inline void ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
}

// A window that takes the keyboard and goes, leaving it to no one, as a
// window system without a window manager does when a modal dialog closes.
inline void DropKeyboard() {
  QWidget passing;
  passing.show();
  passing.activateWindow();
  QApplication::processEvents();
  passing.hide();
  QApplication::processEvents();
}

// The first member of a fixture that holds widgets: the application is
// made before them.
struct ApplicationGuard {
  ApplicationGuard() { EnsureApplication(); }
};

}  // namespace uitest
