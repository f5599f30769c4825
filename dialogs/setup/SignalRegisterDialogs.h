#pragma once
// The setup dialogs that are mainly PLC signals: System Signals (109),
// Index Registers (108) and Alarm Settings (111). Each signal is one row of
// controls (label, address, "I/O", datatype choice, comment) handled by a
// signal field group; a dialog is its rows, the order in which they are
// checked and stored, and its other fields. All three edit the live setup
// part of the current project.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DBase;
class DSetupAlarm;
class DSetupIndex;
class DSetupSystemSignals;
class IOProperty;
class IOSignalFieldGroup;

// One signal row: its label text and the ids of its controls (type 0: the
// row has no datatype choice).
struct SetupSignalRow {
  const char* label;
  int labelId, edit, button, comment, type;
};

// The controls of rows one under another: label, address, "I/O", datatype
// choice and comment from x, y, each row dy further down.
void AppendSignalRowControls(std::vector<ControlSpec>& controls, std::span<const SetupSignalRow> rows, int x, int y,
                             int dy);

// The base of the three: the rows' groups over their properties.
class CDiaSignalRows : public CDiaGeneral {
 public:
  ~CDiaSignalRows() override;
  IOSignalFieldGroup& Group(int row) const { return *groups_[static_cast<size_t>(row)]; }

 protected:
  CDiaSignalRows(const DialogTemplate* tmpl, std::span<const SetupSignalRow> rows, QWidget* parent);
  // Attaches every row to its property (rows_[i] to props[i]); the
  // datatype choice only where the terminal offers datatypes.
  void AttachRows(const std::vector<IOProperty*>& props);
  // The active rows in the order given (row indexes), stopping at the first
  // failure, whose group has put the focus on its address.
  bool CheckRows(std::span<const int> order);
  void StoreRows(std::span<const int> order);
  // The fields whose properties the terminal uses; an unused one keeps its
  // value.
  void LoadActiveFields();
  void StoreActiveFields();
  // The setup part stored: hint 19 with it.
  void SendSetupHint(const DBase& part);

 private:
  std::span<const SetupSignalRow> rows_;
  std::vector<std::unique_ptr<IOSignalFieldGroup>> groups_;
};

class CDiaSystemSignals : public CDiaSignalRows {
 public:
  static constexpr int kTemplateId = 109;
  enum Row : int {
    kDisplay, kNewDisplay, kPrinter, kBeep, kVFLum, kBacklight, kReverse, kCursorCtrl, kRecipeCtrl,
    kCurrentRecipe, kLibraryIndex, kRowCount
  };
  enum : int { kCommandsLabel = 158, kCommands = 157 };
  static const SetupSignalRow kRows[kRowCount];
  static constexpr int kCheckOrder[] = {kVFLum, kPrinter, kNewDisplay, kDisplay, kBeep, kBacklight,
                                        kReverse, kCursorCtrl, kRecipeCtrl, kCurrentRecipe, kLibraryIndex};
  static constexpr int kStoreOrder[] = {kVFLum, kPrinter, kReverse, kNewDisplay, kDisplay, kBeep,
                                        kBacklight, kCursorCtrl, kRecipeCtrl, kCurrentRecipe, kLibraryIndex};

  explicit CDiaSystemSignals(DSetupSystemSignals& part, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadActiveFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;

 private:
  DSetupSystemSignals& part_;
  std::string commands_;
};

class CDiaIndexRegisters : public CDiaSignalRows {
 public:
  static constexpr int kTemplateId = 108;
  static constexpr int kRowCount = 8;
  static const SetupSignalRow kRows[kRowCount];
  static constexpr int kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7};

  explicit CDiaIndexRegisters(DSetupIndex& index, QWidget* parent = nullptr);

  void Init() override;
  bool Validate() override { return CheckRows(kOrder); }
  void Store() override { StoreRows(kOrder); }
  void AfterStore() override;

 private:
  DSetupIndex& index_;
};

class CDiaAlarmSettings : public CDiaSignalRows {
 public:
  static constexpr int kTemplateId = 111;
  enum Row : int { kActive, kUnAck, kListClear, kRowCount };
  enum : int {
    kReset = 562, kListLengthLabel = 183, kListLength = 182, kSymbolGroup = 184, kSymbolNo = 165,
    kSymbolUnack = 166, kSymbolActive = 167, kSymbolAll = 168, kBacklightGroup = 189, kBacklightOn = 169,
    kBacklightOff = 170, kBacklightTimer = 171, kCursorColor = 1322, kImport = 468,
  };
  static constexpr int kAlarmImportDialog = 351;
  static constexpr int kListLengthLimit = 5;
  static const SetupSignalRow kRows[kRowCount];
  static constexpr int kOrder[] = {kActive, kUnAck, kListClear};

  explicit CDiaAlarmSettings(DSetupAlarm& alarm, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;

 private:
  void OpenImport();

  DSetupAlarm& alarm_;
  int32_t symbol_ = -1;
  int32_t backlight_ = -1;
  uint32_t listLength_ = 0;
  int32_t reset_ = 0;
  WordPair cursorColor_;
};
