#pragma once
// The LEDs of the terminal's front panel: one row per LED the terminal
// model has (L1 .. LN), with the signal the project gives it, if any; the
// form edits the selected LED's signal. Update stores it (an empty signal
// removes the LED's entry), Clear removes it, Text strip edits the strip
// beside the LED.

#include <memory>
#include <string>

#include "model/contents/LED.h"
#include "ui/CFormViewGeneral.h"
#include "views/ListEditCycle.h"

class CJVWinDoc;
class DLEDContainer;
class FullRowListCtrl;
class IOSignalFieldGroup;

class CViewLed : public CFormViewGeneral {
 public:
  enum : int { kLabel = 257, kSignal = 253, kBrowse = 256, kName = 254, kList = 984, kUpdate = 221, kClear = 264,
               kTextStrip = 265, kExit = 2 };

  explicit CViewLed(CJVWinDoc& doc);
  ~CViewLed() override;

  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  void RegisterLayout() override;
  bool CollectSelectionIOReferences(IOReferenceList& list) override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;

  FullRowListCtrl& List() { return *list_; }
  ListEditCycle& Cycle() { return *cycle_; }
  DLED& Working() { return working_; }
  // The LED number of a row (its item data).
  uint32_t RowNumber(int row) const;

  void FillList(uint32_t first, uint32_t last);
  void LoadSelection();
  void Update();
  void Clear();
  void EditTextStrip();

 private:
  DLEDContainer* Leds() const;
  uint32_t LedCount() const;
  void SetRow(int row, uint32_t number);
  void SetLabel(uint32_t number);
  // The text strip beside LED n, or 0.
  int StripOf(uint32_t number) const;
  void MoveOn(int row);

  CJVWinDoc& doc_;
  FullRowListCtrl* list_ = nullptr;
  DLED working_;
  std::unique_ptr<IOSignalFieldGroup> signal_;
  std::unique_ptr<ListEditCycle> cycle_;
  int lastIndex_ = -1;
};

void RegisterLedView();
