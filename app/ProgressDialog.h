#pragma once
// The modeless progress dialog of long operations (reading and writing
// project files): a percentage bar and a Cancel button. While it is on
// screen it is the sink of the process-wide progress operations, and the
// window it belongs to is disabled. Cancel only sets a flag: the next
// SetProgressPosition ends the operation with a file exception. The bar and
// the window's events follow the clock, not the positions: a file read line
// by line turns the event loop every kProgressPumpMs at most.

#include <QDialog>
#include <QPointer>

#include <cstddef>
#include <string>

#include "model/core/Progress.h"

class PercentBar;

class ProgressDialog : public QDialog, public ProgressSink {
 public:
  explicit ProgressDialog(QWidget* parent = nullptr);
  ~ProgressDialog() override;

  void EnableCancel(bool allowed);
  bool IsCancelAllowed() const { return cancelAllowed_; }
  void SetTotal(size_t total) { total_ = total; }
  size_t GetTotal() const { return total_; }
  // Lets waiting events run (count > 0: at most that many rounds); a pump
  // never starts inside another.
  void PumpMessages(int count = 0);
  // The Cancel button.
  void OnCancelButton() { cancelled_ = true; }
  PercentBar& Bar() { return *bar_; }

  // ProgressSink.
  void SetPosition(size_t position) override;
  size_t GetPosition() const override { return position_; }
  bool IsCancelled() const override { return cancelled_; }
  void SetText(const std::string& text) override;

  // The progress dialog whose window exists, or null.
  static ProgressDialog* Current();

 protected:
  void reject() override { OnCancelButton(); }

 private:
  PercentBar* bar_;
  bool cancelAllowed_ = false;
  bool cancelled_ = false;
  size_t total_ = 0;
  size_t position_ = 0;
  ProgressPace pace_;
  bool pumping_ = false;
  QWidget* disabled_ = nullptr;
  QPointer<QWidget> focus_;  // the focus inside the disabled window
  ProgressSink* previousSink_ = nullptr;
};
