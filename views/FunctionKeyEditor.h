#pragma once
// The editor of function keys shared by the project's function key view
// and a block's local function keys dialog: the list of the key numbers of
// one or two ranges over a key container, and below it the selected key's
// function (a signal with an event, an analog step, a block jump or one of
// the terminal's own functions), its security level and its text strip.
// It edits a copy; nothing reaches the container before Update or Clear.
// What the two windows do differently (where a change is reported, the
// dialog's key field column) is their host's.

#include <QObject>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/DialogTemplate.h"

class DKey;
class DKeyContainer;
class FullRowListCtrl;
class IOSignalFieldGroup;
class QTreeWidgetItem;
class QWidget;

class FunctionKeyEditor : public QObject {
 public:
  enum : int {
    kList = 712,
    kIORadio = 1026,
    kSignal = 338,
    kBrowse = 339,
    kIndex = 334,
    kDatatype = 335,
    kComment = 1034,
    kEventLabel = 551,
    kEvent = 565,
    kValueLabel = 336,
    kEventValue = 531,
    kIncRadio = 1029,
    kIncValue = 529,
    kIncSpin = 1041,
    kIncLabel = 1056,
    kDecRadio = 1030,
    kDecValue = 530,
    kDecSpin = 1042,
    kDecLabel = 1057,
    kSetRadio = 1028,
    kSetValue = 1055,
    kSetSpin = 1039,
    kMomentaryRadio = 1040,
    kJumpRadio = 1027,
    kBlockNumber = 564,
    kBlockName = 1005,
    kOtherRadio = 1031,
    kOther = 700,
    kLevelLabel = 573,
    kLevel = 1032,
    kLevelName = 1033,
    kUpdate = 221,
    kClear = 264,
    kTextStrip = 266,
    kKeyField = 267,
    kExit = 2,
  };
  // Hints of a key change.
  enum : int { kHintRemoving = 18, kHintChanged = 19, kHintStrips = 22, kHintAdded = 23, kHintRemoved = 24,
               kHintKeyChanged = 25 };
  static constexpr int kTextStripDialog = 377;

  // The controls of both windows, and the size of their templates.
  static std::span<const ControlSpec> Controls();
  static constexpr int kTemplateWidth = 380;
  static constexpr int kTemplateHeight = 268;

  // What the window around the editor does.
  class Host {
   public:
    virtual ~Host() = default;
    virtual bool ConfirmDiscard() = 0;
    // Exchange, validate, store into the edited key.
    virtual bool ApplyChanges() = 0;
    virtual void ShowModified(bool modified) = 0;
    virtual bool IsModified() const = 0;
    // A change of the keys told to the document's views; `own` marks the
    // hints whose sender is this window.
    virtual void SendHint(int hint, const void* object, bool own) = 0;
    virtual void MarkDocumentModified() = 0;
    // The window's own columns of a row (the dialog's key field).
    virtual void WriteExtraColumns(QTreeWidgetItem& row, uint32_t number) {}
  };

  // form: the window that holds the controls. ranges: (first, count) of
  // the key numbers listed, in order.
  FunctionKeyEditor(QWidget& form, Host& host, DKeyContainer* keys, std::vector<std::pair<int, int>> ranges);
  ~FunctionKeyEditor() override;

  // Columns after the four of every key list (titles), one unit wide.
  void SetExtraColumns(std::vector<std::string> titles);
  // The key field button is shown (the dialog's) or hidden (the view's).
  void SetKeyFieldShown(bool shown) { keyFieldShown_ = shown; }
  // Columns, rows, the selection (the row of key number rowToSelect + 1
  // when listed, else row 0), the signal group and the choices, then the
  // editor synchronisation.
  void Init(int rowToSelect);
  // The column unit: (list width - 20) / 5.
  int Unit() const { return unit_; }
  void SetDefaultButton(int id);
  void FillList();
  void WriteRowTexts(QTreeWidgetItem& row, const DKey& key);
  // The key number of a row, and the row of a key number (-1: not listed).
  uint32_t NumberOfRow(int row) const;
  int RowOfNumber(uint32_t number) const;
  // Selects the row of the key number and loads it (hint 12, pending rows).
  void SelectNumber(uint32_t number);

  void Synchronise();
  void LoadControls();
  void ReadControls(DKey& key);
  void ApplyEnableRules();

  void OnRadio(int id);
  // Checks the radio of the id alone (0: none).
  void CheckRadio(int id);
  void OnBlockNumberChanged();
  void OnBlockNameChosen();
  void OnLevelChosen(bool fromNames);
  void OnEventChosen();
  void OnUpdate();
  void OnClear();
  void OnTextStrip();

  bool Validate();
  void Store();

  FullRowListCtrl& List() const { return *list_; }
  DKey& EditedKey() const { return *edited_; }
  IOSignalFieldGroup& Signal() const { return *signal_; }
  int LoadedRow() const { return loadedRow_; }

  // The row texts of a key: Function, Value and Name (ANSI).
  static std::string FunctionText(DKey& key);
  static std::pair<std::string, std::string> ValueAndName(DKey& key);

  // The availability flags: 1 I/O, 9, 10, 11, 12, 24 and the other
  // functions (0).
  bool Allows(int type) const;

 private:
  QWidget* C(int id) const;
  bool One() const;
  void Focus();
  void ShowBlockNameOfNumber();
  void SetValueText(int editId);
  void SelectNextRow(int row);
  bool TextStripAvailable() const;
  void Connect();

  QWidget& form_;
  Host& host_;
  DKeyContainer* keys_;
  std::vector<std::pair<int, int>> ranges_;
  FullRowListCtrl* list_ = nullptr;
  std::unique_ptr<DKey> edited_;
  std::unique_ptr<IOSignalFieldGroup> signal_;
  bool allowIO_ = false, allowInc_ = false, allowDec_ = false, allowJump_ = false, allowMomentary_ = false,
       allowSet_ = false, allowOther_ = false;
  std::vector<std::string> extraColumns_;
  int unit_ = 0;
  bool keyFieldShown_ = false;
  int loadedRow_ = -1;
  bool synchronising_ = false;
};

// "F" and the key number, a TAB and the key's description: a row of the
// key selection lists of the setup dialogs.
std::string KeyListText(const DKey& key);
