#pragma once
// The alarm list: the upper part of the form edits the working alarm (its
// text with dynamic fields, signals, options, group, info block and mail
// recipients), the list below shows every alarm of the project. Append,
// Insert, Update and Delete store the working alarm or remove entries;
// alarms with their groups travel through the private clipboard.

#include <memory>
#include <string>

#include "ui/CFormViewGeneral.h"
#include "views/ListEditCycle.h"

class CJVWinDoc;
class CQOVTextEditor;
class DAlarm;
class DAlarmContainer;
class DAlarmGroupContainer;
class FullRowListCtrl;
class IOSignalFieldGroup;
class QComboBox;
class QListWidget;

class CViewAlarm : public CFormViewGeneral {
 public:
  enum : int {
    kEditor = 296, kSignal = 297, kAck = 299, kRemoteAck = 995, kReset = 269, kPrinter = 271, kAcknowledge = 268,
    kHistory = 272, kOn = 1083, kOff = 1082, kGroup = 609, kGroupLabel = 307, kInfoBlock = 342, kBlockName = 1005,
    kMailList = 984, kMailLabel = 318, kMailButton = 890, kSynchronise = 469, kImport = 468, kList = 1028,
    kUpdate = 221, kAppend = 303, kInsert = 220, kDelete = 223, kExit = 2,
    kSignalBrowse = 301, kAckBrowse = 302, kRemoteBrowse = 996, kAckName = 327,
  };
  // Kind tag of an alarm list on the private clipboard.
  static constexpr int kAlarmsKind = 15;
  static constexpr int kAnalogField = 32790;
  static constexpr int kDigitalField = 32847;

  explicit CViewAlarm(CJVWinDoc& doc);
  ~CViewAlarm() override;

  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  bool GetField(int index, FieldDesc& field) override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  void RegisterLayout() override;
  bool CollectSelectionIOReferences(IOReferenceList& list) override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  FullRowListCtrl& List() { return *list_; }
  CQOVTextEditor& Editor() { return *editor_; }
  DAlarm& Working();
  ListEditCycle& Cycle() { return *cycle_; }

  void FillList();
  void FillGroupCombo();
  void LoadSelection();
  void Append();
  void Insert();
  void Update();
  void Delete();
  void DeleteSelected(bool confirm);
  void CopySelected();
  void PasteAlarms();
  void ChooseRecipients();
  // Selects the alarm (hint 12): true when the list holds it.
  bool SelectAlarm(const void* alarm);

 private:
  DAlarmContainer* Alarms() const;
  DAlarmGroupContainer* Groups() const;
  bool TerminalHasGroups() const;
  QComboBox* Combo(int id) const;
  void Enable(int id, bool on);
  void Check(int id, bool on);
  bool IsChecked(int id) const;
  void LoadFields();
  void SetForm(bool single, bool enabled);
  // The recipients one a row of the mail list.
  void ShowRecipients(QListWidget& box) const;
  void AfterCommand();
  void SelectGroupText(const std::string& oem);
  void SyncBlockName();
  void OnInfoBlockEdited(bool fromUser);
  void OnBlockNameChosen();
  void OnAcknowledgeClicked();
  void OnAckTextChanged();
  void EnableUpdateWhenListed();
  void RefreshImportButtons();
  std::string RowText(DAlarm& alarm) const;
  void SetRow(int row, DAlarm& alarm);
  void NotifyAlarm(DAlarm& alarm, int hint);
  bool EditorFocused() const;
  bool ListFocused() const;
  bool FieldCommandEnabled(int typeId) const;
  void StoreExtraFields();

  CJVWinDoc& doc_;
  FullRowListCtrl* list_ = nullptr;
  CQOVTextEditor* editor_ = nullptr;
  std::unique_ptr<IOSignalFieldGroup> active_, ack_, remoteAck_;
  std::unique_ptr<ListEditCycle> cycle_;
  // Form variables.
  int32_t printer_ = 0, history_ = 0, reset_ = 0, acknowledge_ = 0, onFalling_ = -1;
  std::string text_, groupText_, infoBlock_, recipients_;
  int lastIndex_ = -1;
  bool browseEnabled_ = false;
  bool loading_ = false;
};

// Registers the alarm list as the view of kind 3 and the editor's
// clipboard and text tools.
void RegisterAlarmView();
