#pragma once
// The alarm groups: the form edits the working group (name, signals and
// the colours of its four states), the list shows the project's groups.
// Alarms and alarm banners name their group, so the view guards names:
// "DEFAULT" stands in only while the project has no group of its own,
// names are unique, and a group that alarms use is renamed or removed
// through the group replacement dialog.

#include <memory>
#include <string>

#include "model/contents/AlarmGroup.h"
#include "ui/CFormViewGeneral.h"
#include "ui/FieldDesc.h"
#include "views/ListEditCycle.h"

class CJVWinDoc;
class DAlarmGroupContainer;
class FullRowListCtrl;
class IOSignalFieldGroup;

class CViewAlarmGroup : public CFormViewGeneral {
 public:
  enum : int {
    kName = 595, kActive = 179, kUnAck = 175, kGrpAck = 300, kList = 1028, kUpdate = 221, kAppend = 303,
    kInsert = 220, kDelete = 223, kExit = 2, kColorChanged = 20028,
  };
  static constexpr int kGroupsKind = 16;
  // The colour buttons in walker order of the group's colours.
  static constexpr int kColorIds[DAlarmGroup::kColorCount] = {590, 598, 599, 600, 601, 602, 603, 604};

  explicit CViewAlarmGroup(CJVWinDoc& doc);
  ~CViewAlarmGroup() override;

  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  bool GetField(int index, FieldDesc& field) override;
  void PreInitialUpdate() override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  void RegisterLayout() override;
  bool CollectSelectionIOReferences(IOReferenceList& list) override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  FullRowListCtrl& List() { return *list_; }
  ListEditCycle& Cycle() { return *cycle_; }
  DAlarmGroup& Working() { return working_; }

  void FillList();
  void LoadSelection();
  void UpdateButtons();
  void Append();
  void Insert();
  void Update();
  void DeleteSelected(bool confirm);
  void CopySelected();
  void PasteGroups();
  bool SelectGroup(const void* group);

 private:
  DAlarmGroupContainer* Groups() const;
  int MaxGroups() const;
  void PrepareFields();
  void LoadForm(bool enabled);
  bool AlarmsUse(const std::string& name) const;
  bool NameTaken(const std::string& name) const;
  // The replacement dialog (group, proposed name); true on OK.
  bool Replace(const std::string& group, const std::string& proposed);
  void AddWorking(int row);
  void SendGroupsChanged();
  void AfterStore(int row);
  // "DEFAULT" goes (told with hint 18 first); its former index or -1.
  int RemoveDefault();
  void Rewrite();

  CJVWinDoc& doc_;
  FullRowListCtrl* list_ = nullptr;
  DAlarmGroup working_;
  std::unique_ptr<IOSignalFieldGroup> active_, unAck_, grpAck_;
  std::unique_ptr<ListEditCycle> cycle_;
  std::string name_;
  WordPair colors_[DAlarmGroup::kColorCount];
  int lastIndex_ = -1;
  int lastCount_ = 0;
};

void RegisterAlarmGroupView();
