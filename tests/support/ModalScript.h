#pragma once
// Answers the modal windows a piece of code opens, one step per window, in
// order: a step waits for a new modal window with its caption and acts on
// it through its widgets. A step that ends its window or opens the next one
// posts the button press (Later), so that the window's own event loop runs
// it and the script keeps watching. A window nobody expects is closed after
// a few seconds, so that a test fails instead of hanging.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace uitest {

class ModalScript {
 public:
  using Action = std::function<void(QWidget& window)>;

  ModalScript& Then(const QString& caption, Action action) {
    steps_.push_back({caption, std::move(action)});
    return *this;
  }

  // Runs the code while the script answers its windows; answers the code's
  // result.
  template <class F>
  auto Run(F&& code) {
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    timer.start();
    struct Stop {
      QTimer& t;
      ~Stop() { t.stop(); }
    } stop{timer};
    return code();
  }

  bool Done() const { return steps_.empty(); }
  // The captions of the windows closed because no step expected them.
  const std::vector<std::string>& Unexpected() const { return unexpected_; }

  // Presses the button with the id once the window's event loop runs.
  static void Later(QWidget& window, int id) {
    auto* button = window.findChild<QAbstractButton*>(QString::number(id));
    if (!button) return;
    QTimer::singleShot(0, button, [b = QPointer<QAbstractButton>(button)] {
      if (b) b->click();
    });
  }

 private:
  struct Step {
    QString caption;
    Action action;
  };
  void Tick() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (w == last_) {
      if (waiting_.elapsed() > 5000) {
        unexpected_.push_back(w->windowTitle().toStdString());
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        waiting_.restart();
      }
      return;
    }
    last_ = w;
    waiting_.restart();
    // A dialog marks its changes on its caption (" *").
    if (steps_.empty() || !w->windowTitle().startsWith(steps_.front().caption)) return;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step.action(*w);
  }

  std::deque<Step> steps_;
  QPointer<QWidget> last_;
  QElapsedTimer waiting_;
  std::vector<std::string> unexpected_;
};

}  // namespace uitest
