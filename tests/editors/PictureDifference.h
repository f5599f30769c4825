#pragma once
// What an editor's window shows, and how two pictures of it differ.

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace editortest {

// Every posted event and paint handled.
inline void SettleWindows() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

// What the screen shows of a widget, taken from its top-level window's
// backing store (what the screen gets), not painted afresh.
inline QImage ShownPart(QWidget& topLevel, QWidget& part) {
  SettleWindows();
  const QImage all = topLevel.screen()->grabWindow(topLevel.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  return all.copy(QRect(part.mapTo(&topLevel, QPoint(0, 0)), part.size()));
}

// The count of pixels that differ and the box around them.
inline std::string PictureDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  int count = 0;
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++count;
        box |= QRect(x, y, 1, 1);
      }
  char text[120];
  std::snprintf(text, sizeof text, "%d pixels differ within %d,%d %dx%d", count, box.x(), box.y(), box.width(),
                box.height());
  return text;
}

// A test name made of an edit's name without its blanks.
inline std::string EditTestName(const char* name) {
  std::string out;
  for (const char* c = name; *c; ++c)
    if (*c != ' ') out += *c;
  return out;
}

// One edit of a shown-picture test: what it does to the fixture.
template <class Fixture>
struct ShownEdit {
  const char* name;
  std::function<void(Fixture&)> run;
};

// Runs the edit, then holds what the window shows against a full repaint
// of the same state (the fixture's Shown and Repainted).
template <class Fixture>
void ExpectShownAsRepainted(Fixture& fixture, const ShownEdit<Fixture>& edit) {
  edit.run(fixture);
  if (testing::Test::HasFatalFailure()) return;
  const QImage shown = fixture.Shown();
  const QImage repainted = fixture.Repainted();
  EXPECT_TRUE(shown == repainted) << edit.name << ": " << PictureDifference(shown, repainted);
}

}  // namespace editortest
