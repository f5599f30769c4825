#pragma once
// Small selection dialogs other windows call: Select terminal (a terminal
// and its version out of the project settings' terminal entries), I/O
// crossreference (the address range of the cross-reference view's list),
// and Deleting or replacing an Alarmgroup (the alarms and alarm banners of
// a group move to another group, or its alarms go).

#include <memory>
#include <string>
#include <vector>

#include "model/core/IOProperty.h"
#include "ui/CDiaGeneral.h"

class IOReferenceList;
class IOSignalFieldGroup;
class QListWidget;
struct DialogRequest;

// An entry "terminal version": the terminal part before the last blank,
// the version part from that blank on (the blank included).
std::string TerminalPartOf(const std::string& entry);
std::string VersionPartOf(const std::string& entry);

// Through the dialog registry: text is the current entry, context the
// entries (const std::vector<std::string>*); on OK textOut is the chosen one.
class CDiaSelectTerminal : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 422;
  enum : int { kTerminals = 984, kVersions = 985 };

  CDiaSelectTerminal(std::string current, std::vector<std::string> entries, QWidget* parent = nullptr);
  void Init() override;
  void OnOK() override;
  const std::string& GetResult() const { return result_; }

  static int Run(DialogRequest& request);

 private:
  void FillVersions();
  QListWidget* List(int id) const;

  std::string result_;
  std::vector<std::string> entries_;
};

// Through the dialog registry: the request's object is the view's list.
class CDiaIOCrossreference : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 391;

  CDiaIOCrossreference(IOReferenceList& list, QWidget* parent = nullptr);
  ~CDiaIOCrossreference() override;
  void Init() override;
  bool Validate() override;

  static int Run(DialogRequest& request);

 private:
  IOReferenceList& list_;
  std::unique_ptr<IOSignalFieldGroup> start_, end_;
  IOProperty startValue_, endValue_;
};

// Through the dialog registry: text is the group's name, context the
// proposed new name (const std::string*, may be null).
class CDiaReplaceAlarmgroup : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 333;
  enum : int { kTargets = 609, kNewName = 528, kNewNameLabel = 756, kOldName = 758, kMove = 755, kDelete = 223 };

  CDiaReplaceAlarmgroup(std::string group, std::string proposed, QWidget* parent = nullptr);
  void Init() override;

  static int Run(DialogRequest& request);

 private:
  void OnMove();
  void OnDelete();

  std::string group_, proposed_;
};
