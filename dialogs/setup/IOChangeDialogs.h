#pragma once
// The I/O change dialogs: I/O change moves one address or a range of
// addresses to another, VNTP Station change replaces one data-exchange
// station by another; both collect the references of the whole project or
// of the active view's selection and hand them to Confirm I/O change, which
// rewrites them at once or one by one as the user answers. Both stay open
// after a run, for several changes in a row.

#include <array>
#include <memory>
#include <string>

#include "model/contents/IOChangeWalk.h"
#include "ui/CDiaGeneral.h"

class IOSignalFieldGroup;
struct DialogRequest;

// Confirm I/O change: shows the proposed change of each reference.
// Through the dialog registry: the request's object is the walk, its number
// non-zero to ask for each change.
class CDiaConfirmIOChange : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 342;
  enum : int {
    kOwner = 832, kFromAddress = 528, kFromIndex = 822, kFromType = 824, kFromName = 826,
    kToAddress = 820, kToIndex = 823, kToType = 825, kToName = 827, kYes = 3, kYesToAll = 4, kNo = 5,
  };
  static constexpr const char* kDone = "Done.";

  CDiaConfirmIOChange(IOChangeWalk& walk, QWidget* parent = nullptr);
  void Init() override;

  // The walk from its start: without confirm every change is made at once;
  // "Done." ends it. Answers 0 when the walk ended, Rejected for Cancel.
  static int RunWalk(IOChangeWalk& walk, bool confirm, QWidget* parent);
  static int Run(DialogRequest& request);

 private:
  // The current reference and its proposal; a reference either side of
  // which does not split is left as it is and the next one shown.
  void ShowCurrent();
  void Answer(bool apply);
  void Finish();

  IOChangeWalk& walk_;
};

// Where the references come from and how they are handed to the walk.
struct IOChangeScope {
  enum : int { kWholeProject = 0, kSelectedObjects = 1 };
  static constexpr int kWholeRadio = 702, kSelectedRadio = 703, kConfirm = 706;
  // Collects into the list; false (after "No references found.") when
  // nothing was collected.
  static bool Collect(IOChangeReferences& list, int scope);
};

class CDiaIOChange : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 359;
  enum : int { kSingle = 704, kRange = 705, kFromLabel = 816, kToLabel = 817 };
  struct GroupRow {
    int label, edit, browse, comment;
  };
  static constexpr std::array<GroupRow, 3> kGroups = {{
      {816, 808, 812, 814},   // from
      {152, 1002, 340, 143},  // end
      {817, 809, 813, 815},   // to
  }};

  explicit CDiaIOChange(QWidget* parent = nullptr);
  ~CDiaIOChange() override;

  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;
  // "&Start": the changes, and the dialog stays open.
  void OnOK() override;
  // "E&xit": nothing to discard.
  void OnCancel() override;

 private:
  void OnMode(bool range);

  std::array<std::unique_ptr<IOSignalFieldGroup>, 3> groups_;
  IOProperty from_, end_, to_;
  int32_t scope_ = 0, mode_ = 0, confirm_ = 0;
  IOChangeReferences list_;
};

class CDiaVNTPStationChange : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 534;
  enum : int { kFrom = 1059, kTo = 1060 };
  static constexpr const char* kNone = "None";

  explicit CDiaVNTPStationChange(QWidget* parent = nullptr);

  void Init() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  IOChangeReferences list_;
};
