#pragma once
// The progress window of the driver update: a detail line and a Cancel
// button, modeless, titled with the step in progress. While it is open it is
// the one progress window of the program, which the free functions below
// address; the window a modal dialog would disable (the active one) stays
// disabled until the progress window is destroyed. Cancel only sets a flag
// that the update polls between its steps.

#include <QDialog>

#include <string>

class QLabel;

class CDiaDownloadProgress : public QDialog {
 public:
  explicit CDiaDownloadProgress(const std::string& title, QWidget* parent = nullptr);
  ~CDiaDownloadProgress() override;

  // The window's initialisation: caption, centre, Cancel enabled.
  void OnInitDialog();
  // The Cancel button.
  void OnCancel() { cancelled_ = true; }
  bool IsCancelled() const { return cancelled_; }

  // Shows the waiting detail text when it differs from the one shown, then
  // handles the waiting events (count > 0: at most that many rounds).
  // Answers false, doing nothing, when called from inside a pump.
  bool Pump(int count = 0);
  void SetWaitingDetail(const std::string& text) { waitingDetail_ = text; }
  const std::string& GetShownDetail() const { return shownDetail_; }

  // The open progress window, or null.
  static CDiaDownloadProgress* Current();

 protected:
  void reject() override { OnCancel(); }

 private:
  std::string title_;
  std::string shownDetail_;
  std::string waitingDetail_;
  bool cancelled_ = false;
  bool pumping_ = false;
  QWidget* disabled_ = nullptr;
  QLabel* detail_ = nullptr;
};

// Each does nothing (answers false) without an open progress window.
void SetDownloadProgressText(const std::string& text);
void SetDownloadProgressDetail(const std::string& text);
bool IsDownloadCancelled();
void PumpDownloadProgress();
