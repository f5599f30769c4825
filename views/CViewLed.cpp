/*
 * Lists the LEDs of the current terminal and edits the I/O signal of the selected one. Data goes
 * from the project's LED container through LoadSelection into working_, and signal_ carries it on
 * to the controls; Update stores working_ under the row's number and redraws that row from the
 * container. cycle_ handles selection, prompts and the default button, and is given LoadSelection
 * as its callback. Container and terminal are looked up through the current project, so a
 * CurrentProjectScope has to be open around those lookups.
 */
#include "views/CViewLed.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "ui/IOSignalFieldGroup.h"
#include "ui/ResizeLayout.h"
#include "views/PendingSelections.h"

namespace {

using V = CViewLed;

const ControlSpec kControls[] = {
    {V::kLabel, ControlKind::Static, "&L1", 7, 9, 24, 8},
    {V::kSignal, ControlKind::Edit, nullptr, 34, 7, 60, 12},
    {V::kBrowse, ControlKind::PushButton, "I/O", 98, 7, 20, 12},
    {V::kName, ControlKind::Edit, nullptr, 122, 7, 120, 12, kStyleReadOnly},
    {V::kList, ControlKind::ListView, nullptr, 7, 25, 235, 130},
    {V::kUpdate, ControlKind::PushButton, "&Update", 250, 7, 56, 14},
    {V::kClear, ControlKind::PushButton, "&Clear", 250, 25, 56, 14},
    {V::kTextStrip, ControlKind::PushButton, "&Text strip...", 250, 43, 56, 14},
    {V::kExit, ControlKind::PushButton, "&Exit", 250, 61, 56, 14},
};
const DialogTemplate kTemplate{118, nullptr, 313, 162, kControls};

constexpr int kTextStripDialog = 377;
constexpr int kStripsChangedHint = 22;

QString Shown(const std::string& oem) { return FromAnsi(TerminalOemToAnsi(oem)); }

}  // namespace

void RegisterLedView() {
  RegisterViewFactory(kViewLeds, [](CJVWinDoc& doc, int) -> QWidget* { return new CViewLed(doc); });
}

CViewLed::CViewLed(CJVWinDoc& doc) : CFormViewGeneral(&kTemplate), doc_(doc), signal_(std::make_unique<IOSignalFieldGroup>()) {
  list_ = FullRowListCtrl::Replace(*this, kList);
  ListEditRules rules;
  rules.afterUpdate = ListEditRules::AfterLast::FirstRow;
  rules.deleteQuestion = 10063;
  rules.defaultButton = kUpdate;
  cycle_ = std::make_unique<ListEditCycle>(*this, doc_, *list_, rules, [this] { LoadSelection(); });
  struct Button {
    int id;
    void (CViewLed::*run)();
  };
  for (const Button& b : {Button{kUpdate, &CViewLed::Update}, Button{kClear, &CViewLed::Clear},
                          Button{kTextStrip, &CViewLed::EditTextStrip}})
    if (auto* w = FindControlAs<QAbstractButton>(*this, b.id))
      connect(w, &QAbstractButton::clicked, this, [this, run = b.run] { (this->*run)(); });
}

CViewLed::~CViewLed() = default;

std::string CViewLed::GetPrintTitle() const { return LoadString(10062); }
QTreeWidget* CViewLed::GetListCtrl() { return list_; }

// The lookup answers for the current project, hence the scope. The result can be null, and callers
// test it before use.
DLEDContainer* CViewLed::Leds() const {
  CurrentProjectScope scope(doc_.GetProject());
  return GetCurrentLEDContainer();
}

uint32_t CViewLed::LedCount() const {
  CurrentProjectScope scope(doc_.GetProject());
  TerminalModel* t = GetCurrentTerminal();
  TerminalCount* leds = t ? t->GetLEDInfo() : nullptr;
  return leds ? leds->GetCount() : 0;
}

uint32_t CViewLed::RowNumber(int row) const {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

// Redraws a row from what the container holds, not from working_, so it must run after SetLED or
// DeleteAt to show the new state. Without a signal the address and name columns turn blank, while
// the label and the number in the item data are set in either case.
void CViewLed::SetRow(int row, uint32_t number) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  if (!item) return;
  CurrentProjectScope scope(doc_.GetProject());
  DLED led;
  if (DLEDContainer* leds = Leds()) leds->CopyLEDTo(number, led);
  std::string address, name;
  if (!led.IO().IsEmpty()) {
    uint32_t index = 0;
    int32_t datatype = 0;
    if (!led.IO().SplitAddress(address, index, datatype, name)) {
      address = led.IO().GetAddress();
      name.clear();
    }
  }
  item->setText(0, QString("L%1").arg(number));
  item->setText(1, Shown(address));
  item->setText(2, Shown(name));
  item->setData(0, Qt::UserRole, number);
}

void CViewLed::FillList(uint32_t first, uint32_t last) {
  const int selected = list_->GetSingleSelection();
  list_->Programmatic([&] {
    list_->clear();
    // The test n >= 1 ends the loop if n wraps to 0 after the largest uint32_t, and a first of 0
    // lists nothing. With first 1 and last 3, L1, L2 and L3 land in rows 0, 1 and 2.
    for (uint32_t n = first; n <= last && n >= 1; ++n) {
      list_->addTopLevelItem(new QTreeWidgetItem);
      SetRow(list_->topLevelItemCount() - 1, n);
    }
  });
  if (selected >= 0) cycle_->SelectQuietly(selected);
}

void CViewLed::SetLabel(uint32_t number) {
  if (QWidget* label = Control(kLabel)) label->setProperty("text", QString("&L%1\t").arg(number));
}

void CViewLed::Init() {
  list_->setColumnCount(3);
  list_->setHeaderLabels({"LED", "I/O Address", "Name"});
  for (int i = 0; i < 3; ++i) list_->setColumnWidth(i, i == 0 ? 50 : 100);
  FillList(1, LedCount());
  // A pending row past the end falls back to the first one: with 8 LEDs the rows are 0 to 7, so a
  // pending 8 selects L1.
  if (const int row = TakePendingRow(kViewLeds); list_->topLevelItemCount() > 0)
    cycle_->SelectQuietly(row < list_->topLevelItemCount() ? row : 0);
  SetLabel(list_->topLevelItemCount() ? RowNumber(0) : 1);
  // Binds the controls to the I/O property inside working_. Later loads therefore copy into
  // working_ in place and then call Exchange.
  signal_->AttachAndLoad(Control(kLabel), FindControlAs<QLineEdit>(*this, kSignal), Control(kBrowse), nullptr, nullptr,
                         Control(kName), &working_.IO());
  ShowModified(false);
  LoadSelection();
  if (QWidget* edit = Control(kSignal)) edit->setFocus();
  cycle_->MakeDefault(kUpdate);
}

int CViewLed::StripOf(uint32_t number) const {
  CurrentProjectScope scope(doc_.GetProject());
  TerminalModel* t = GetCurrentTerminal();
  FrontPanel* panel = t ? t->GetFrontPanel() : nullptr;
  const FrontPanelItem* label = panel ? panel->FindLabelByLED(static_cast<int>(number)) : nullptr;
  return label ? label->number : 0;
}

// Without a selection only the text strip button is turned off, and the fields keep their content.
// If ConfirmDiscard returns false, working_ and the controls are left untouched, so the pending
// edit is not lost.
void CViewLed::LoadSelection() {
  const int row = list_->GetSingleSelection();
  if (row < 0) {
    if (QWidget* b = Control(kTextStrip)) b->setEnabled(false);
    return;
  }
  if (ConfirmDiscard()) {
    CurrentProjectScope scope(doc_.GetProject());
    const uint32_t n = RowNumber(row);
    SetLabel(n);
    if (DLEDContainer* leds = Leds())
      leds->CopyLEDTo(n, working_);
    else
      working_.No().Set(n);
    // Exchange(false) moves working_ to the controls; Exchange(true), in Store, goes the other
    // way. It must follow CopyLEDTo, or the controls would show the previous LED.
    signal_->Exchange(false);
    EnableForDialog(Control(kTextStrip), kTextStripDialog, StripOf(n) != 0);
    ShowModified(false);
  }
  lastIndex_ = row;
  cycle_->MakeDefault(kUpdate);
}

bool CViewLed::Validate() {
  CurrentProjectScope scope(doc_.GetProject());
  return !signal_->IsSignalActive() || signal_->Check(true);
}

void CViewLed::Store() {
  CurrentProjectScope scope(doc_.GetProject());
  signal_->Exchange(true);
}

// Common end of Update and Clear. The modified mark is cleared before LoadSelection, because that
// goes through ConfirmDiscard and the edit just handled is no longer pending.
void CViewLed::MoveOn(int row) {
  cycle_->SelectQuietly(cycle_->RowAfterUpdate(row));
  ShowModified(false);
  LoadSelection();
  if (QWidget* edit = Control(kSignal)) FocusAndSelect(edit);
  cycle_->Stored();
  cycle_->MakeDefault(kUpdate);
}

void CViewLed::Update() {
  const int row = list_->GetSingleSelection();
  DLEDContainer* leds = Leds();
  if (row < 0 || !leds || !cycle_->ApplyForUpdate()) return;
  CurrentProjectScope scope(doc_.GetProject());
  const uint32_t n = RowNumber(row);
  // The number is taken from the row, so the entry is stored under the LED it was edited for.
  // FindLED can return null after SetLED, as an empty signal leaves no entry; then there is no
  // object to report.
  working_.No().Set(n);
  leds->SetLED(n, working_);
  if (DLED* stored = leds->FindLED(n)) cycle_->NotifyObjectChange(stored, ListEditCycle::kChanged);
  SetRow(row, n);
  MoveOn(row);
}

void CViewLed::Clear() {
  const int row = list_->GetSingleSelection();
  DLEDContainer* leds = Leds();
  if (row < 0 || !leds || !cycle_->ConfirmDelete()) return;
  CurrentProjectScope scope(doc_.GetProject());
  const uint32_t n = RowNumber(row);
  if (DLED* stored = leds->FindLED(n)) {
    // The notice goes out while the object still exists, since DeleteAt ends it. The list row
    // itself stays, because rows stand for the terminal's LEDs and not for stored entries.
    cycle_->NotifyObjectChange(stored, ListEditCycle::kRemoving);
    DContainer::Position pos = leds->FindPosition(stored);
    leds->DeleteAt(pos);
  }
  SetRow(row, n);
  MoveOn(row);
}

void CViewLed::EditTextStrip() {
  const int row = list_->GetSingleSelection();
  // Strip 0 covers both a missing selection and an LED without a strip; either way no dialog
  // opens.
  const int strip = row >= 0 ? StripOf(RowNumber(row)) : 0;
  if (!strip) return;
  DialogRequest request;
  request.parent = this;
  request.number = strip;
  if (RunDialogOk(kTextStripDialog, request)) doc_.UpdateAllViews(nullptr, kStripsChangedHint, nullptr);
}

bool CViewLed::CollectSelectionIOReferences(IOReferenceList& list) {
  DLEDContainer* leds = Leds();
  if (!leds) return true;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->IsRowSelected(row))
      if (DLED* led = leds->FindLED(RowNumber(row)); led && !led->CollectIOReferences(list)) return false;
  return true;
}

void CViewLed::OnUpdate(QWidget*, int hint, const void* hintObject) {
  switch (hint) {
    case 4: {
      const int row = list_->GetSingleSelection();
      FillList(1, LedCount());
      if (row >= 0) cycle_->SelectAndLoad(row);
      break;
    }
    case 11:
      signal_->RefreshEnable();
      break;
    case 12: {
      // An LED that go-to-object names: its row.
      DLEDContainer* leds = Leds();
      // hintObject may be some other kind of object, so its address is first compared with the
      // container's children. The cast to DLED is made only after a match.
      bool found = false;
      if (leds && hintObject)
        leds->ForEachChild([&](DBase& each) {
          if (&each == hintObject) found = true;
        });
      if (found) {
        // Rows start at L1, so LED 3 is row 2. An LED numbered beyond the terminal's count has no
        // row and selects nothing.
        const int row = static_cast<int>(static_cast<const DLED*>(hintObject)->No().Get()) - 1;
        if (row >= 0 && row < list_->topLevelItemCount()) cycle_->SelectAndLoad(row);
        TakePendingRow(kViewLeds);
      }
      break;
    }
    case 16:
      FillList(1, LedCount());
      break;
    default:
      break;
  }
}

void CViewLed::RegisterLayout() {
  for (int id : {kUpdate, kClear, kTextStrip, kExit}) Layout()->AddControlById(id, 1, 0, 0, 0);
  Layout()->AddControl(list_, 0, 1, 0, 1);
  Layout()->AddControlById(kName, 0, 1, 0, 0);
}
