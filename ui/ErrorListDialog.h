#pragma once
// The list of the differences a verify found (dialog 502): object and
// error description per row, the selected rows copied to the clipboard as
// text.

#include <QDialog>

#include <string>

class FullRowListCtrl;
class VerifyLog;

class ErrorListDialog : public QDialog {
 public:
  ErrorListDialog(const VerifyLog& log, QWidget* parent = nullptr);

  FullRowListCtrl& List() { return *list_; }
  // The text of the selected rows: object, tab, message, CR LF each.
  std::string SelectedText() const;
  // Button 3: the selected rows to the clipboard.
  void CopySelectedToClipboard();

  // Shows every verify log through this dialog (ShowVerifyLog).
  static void InstallAsVerifyLogViewer();

 private:
  void Fill();

  const VerifyLog& log_;
  FullRowListCtrl* list_;
  int objectColumn_ = 0;
  int messageColumn_ = 1;
};
