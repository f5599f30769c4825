#pragma once
// A QApplication for widget tests (offscreen under CTest).

#include <QApplication>
#include <QWidget>

namespace uitest {

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "ui_tests";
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

}  // namespace uitest
