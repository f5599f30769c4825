#pragma once
// The project's time channels (view kind 4): the channels in their order,
// and below them the selected channel's interval text, signal and four
// weekly intervals. Channels are appended, inserted, updated, deleted, and
// copied, cut and pasted as a time-channel container.

#include <array>
#include <memory>
#include <string>

#include "ui/CFormViewGeneral.h"

class CJVWinDoc;
class DBase;
class DTimeChannel;
class DTimeChContainer;
class FullRowListCtrl;
class IOSignalFieldGroup;
class ListEditCycle;

class CViewTimeCh : public CFormViewGeneral {
 public:
  static constexpr int kTemplateId = 121;
  enum : int { kList = 984, kText = 160, kSignalLabel = 305, kSignal = 297, kBrowse = 301, kComment = 298,
               kUpdate = 221, kAppend = 303, kInsert = 220, kDelete = 223, kExit = 2, kIntervalGroup = 287 };
  static constexpr int kStartDay[4] = {345, 222, 344, 229};
  static constexpr int kEndDay[4] = {225, 226, 227, 230};
  static constexpr int kStartTime[4] = {275, 276, 277, 278};
  static constexpr int kEndTime[4] = {279, 280, 281, 282};
  static constexpr int kClipboardKind = 21;

  explicit CViewTimeCh(CJVWinDoc& doc);
  ~CViewTimeCh() override;

  void Init() override;
  void RegisterLayout() override;
  bool GetField(int index, FieldDesc& field) override;
  bool Validate() override;
  void Store() override;
  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  bool CollectSelectionIOReferences(IOReferenceList& list) override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  void FillList();
  void Synchronise();
  void OnAppend();
  void OnInsert();
  void OnUpdateChannel();
  void DeleteSelected(bool ask);
  void Copy();
  void Cut();
  void Paste();
  void SelectChannel(const DTimeChannel* channel);

  FullRowListCtrl& List() const { return *list_; }
  DTimeChannel& Edited() const { return *edited_; }
  DTimeChContainer* Channels() const;

 private:
  void LoadEditor(bool enable);
  void WriteRow(int row, DTimeChannel& channel);
  void FocusText();
  // After a store: the row selected and loaded, the document modified, the
  // object announced.
  void AfterStore(int row, const DBase* channel, int hint);
  struct ListRowCommands RowCommands();

  CJVWinDoc& doc_;
  FullRowListCtrl* list_ = nullptr;
  std::unique_ptr<DTimeChannel> edited_;
  std::unique_ptr<IOSignalFieldGroup> signal_;
  std::unique_ptr<ListEditCycle> cycle_;
  std::string text_;
  std::array<std::string, 16> entries_;
  int count_ = 0;
  int loaded_ = -1;
  bool browseEnabled_ = true;
  bool synchronising_ = false;
};

void RegisterTimeChannelView();
