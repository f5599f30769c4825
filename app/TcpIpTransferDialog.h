#pragma once
// The terminal's host address, ports and login for a TCP/IP transfer
// (dialog 433), kept in the project. The typed password always goes to the
// caller for the login of this transfer; the project keeps it only when
// "Save password in project" is checked.

#include <QDialog>

#include <cstdint>
#include <string>

class DProject;

class CDiaTCPIPTransfer : public QDialog {
 public:
  // checkAccount: warn when the user's account may not switch the terminal
  // between RUN and TRANSFER (the transfer switches automatically).
  CDiaTCPIPTransfer(DProject* project, const std::string& title, std::string& password, bool checkAccount,
                    QWidget* parent = nullptr);

  // The start: caption, fields from the project, the focus on the first
  // empty field. DoModal runs it; tests may call it and then OnOK.
  void Start();
  int DoModal();
  // Data exchange, the account check, the project's fields; the dialog
  // ends accepted unless the check keeps it open.
  void OnOK();

  void accept() override { OnOK(); }

 private:
  bool DoDataExchange(bool save);

  DProject* project_;
  std::string title_;
  std::string& password_;
  bool checkAccount_;
  std::string host_;
  std::string user_;
  std::string typedPassword_;
  uint32_t transferPort_ = 0;
  uint32_t controlPort_ = 0;
  int32_t savePassword_ = 0;
};
