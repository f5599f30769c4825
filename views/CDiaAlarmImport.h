#pragma once
// Alarm Import: alarms made in bulk from the PLC name file of the project's
// I/O-naming link. For every address of the file from the start to the end
// of the range that has a comment, one alarm is appended with that address
// as its signal and the comment as its text, with the acknowledge signal,
// flags and group the dialog gives. The alarm settings' "Import" opens it.

#include <memory>
#include <string>

#include "model/contents/Alarm.h"
#include "ui/CDiaGeneral.h"

class IONameSource;
class IOSignalFieldGroup;
struct DialogRequest;

class CDiaAlarmImport : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 351;
  enum : int {
    kStart = 1001, kStartBrowse = 682, kEnd = 1002, kEndBrowse = 340, kAck = 1003, kAckBrowse = 683,
    kAcknowledge = 1013, kHistory = 1014, kGroup = 1000, kImport = 1, kExit = 2,
  };
  // Texts from the name file are cut to this many characters.
  static constexpr size_t kMaxNameFileText = 255;

  explicit CDiaAlarmImport(QWidget* parent = nullptr);
  ~CDiaAlarmImport() override;

  void Init() override;
  void OnOK() override;
  void OnCancel() override;
  // Imports the range; the number of alarms made, -1 when a check refused.
  int Import();
  int CheckFlag() const { return check_; }

  static int Run(DialogRequest& request);

 private:
  std::string Text(int id) const;
  void Refuse(const std::string& message, int focus);
  bool ExistsInFile(const std::string& typed, std::string& address, std::string& name);
  bool GroupsOnTerminal() const;

  IONameSource* link_;
  DAlarm first_, second_;
  std::unique_ptr<IOSignalFieldGroup> start_, end_, ack_;
  int check_ = 0;
};

void RegisterAlarmImportDialog();
