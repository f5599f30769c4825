// What the setup dialogs tell the open document's views after OK: the
// setup hint with the edited part, the country hint, the refill after a
// date format that resizes date fields, and the keyboard cards' hints of
// Expansion Slots (322) with the port selection re-resolved.

#include <functional>
#include <memory>

#include "dialogs/setup/DateTimeFormatDialog.h"
#include "dialogs/setup/ExpansionSlotsDialog.h"
#include "dialogs/setup/OptionDialogs.h"
#include "dialogs/setup/PasswordDialog.h"
#include "dialogs/setup/SignalRegisterDialogs.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "tests/editors/ProgramFixture.h"
#include "views/DocumentViewFixture.h"

namespace {

using listviewtest::HintRecorder;
using E = DSetupExpansionPorts;

constexpr int kR700V4 = 23;
constexpr int kR900VT = 33;  // the model with the key and LED card
constexpr int kSetupHint = 19;
constexpr int kRefillHint = 4;
constexpr int kCountryHint = 30;
// The I/O cross reference: while it is open the dialogs' AfterStore runs.
constexpr int kCrossReferenceView = 13;

class SetupDialogHints : public testing::Test, protected uitest::DialogDriving {
 protected:
  void SetUp() override { Start(kR700V4); }
  void Start(int terminal) {
    editortest::StartProgram(app, terminal);
    if (HasFatalFailure()) return;
    started = true;
    doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    ASSERT_EQ(project->GetTerminal()->GetTypeNumber(), terminal);
    recorder = new HintRecorder;
    SetPendingViewKind(kCrossReferenceView);
    frame = new CJVMdiChildWnd(*doc, recorder);
    SetPendingViewKind(0);
    // The program's own question (its start-up seams are not installed
    // here): is a view of the kind open in the active document.
    CDiaGeneral::SetViewOpenQuery([](int kind) { return FindViewOfKind(kind, 0) != nullptr; });
  }
  void Stop() {
    CDiaGeneral::SetViewOpenQuery(nullptr);
    delete frame;
    frame = nullptr;
    if (!started) return;
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
    started = false;
  }
  void TearDown() override { Stop(); }

  // OK on the dialog; answers the hints the views got, with their objects.
  std::vector<HintRecorder::Hint> PressOk(CDiaGeneral& dlg) {
    EXPECT_TRUE(dlg.InitDialog());
    recorder->hints.clear();
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << dlg.GetTemplateId();
    return recorder->hints;
  }
  // The slot's card chosen (OK reads the combos).
  static void ChooseCard(const QWidget& dlg, int combo, const QString& card) {
    QComboBox* c = Combo(dlg, combo);
    ASSERT_NE(c, nullptr);
    c->setCurrentText(card);
    ASSERT_EQ(c->currentText(), card);
  }
  static bool Has(const std::vector<HintRecorder::Hint>& hints, int hint, const void* object) {
    for (const HintRecorder::Hint& h : hints)
      if (h.hint == hint && h.object == object) return true;
    return false;
  }

  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  bool started = false;
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  HintRecorder* recorder = nullptr;
  CJVMdiChildWnd* frame = nullptr;
};

TEST_F(SetupDialogHints, SetupPartsAndCountryTellTheViews) {
  struct Case {
    int hint;
    const void* object;
    std::function<std::unique_ptr<CDiaGeneral>()> make;
  };
  const Case cases[] = {
      {kSetupHint, GetCurrentSetupSystemSignals(),
       [] { return std::make_unique<CDiaSystemSignals>(*GetCurrentSetupSystemSignals()); }},
      {kSetupHint, GetCurrentSetupIndex(), [] { return std::make_unique<CDiaIndexRegisters>(*GetCurrentSetupIndex()); }},
      {kSetupHint, GetCurrentSetupAlarm(), [] { return std::make_unique<CDiaAlarmSettings>(*GetCurrentSetupAlarm()); }},
      {kSetupHint, GetCurrentPassword(), [] { return std::make_unique<CDiaPassword>(*GetCurrentPassword()); }},
      {kCountryHint, nullptr,
       [] { return std::make_unique<CDiaCountrySettings>(*GetCurrentSetupCountry()); }},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.hint == kCountryHint ? static_cast<const void*>(GetCurrentSetupCountry()) : c.object, nullptr);
    std::unique_ptr<CDiaGeneral> dlg = c.make();
    const std::vector<HintRecorder::Hint> hints = PressOk(*dlg);
    EXPECT_TRUE(Has(hints, c.hint, c.object)) << dlg->GetTemplateId();
  }
}

TEST_F(SetupDialogHints, ADateFormatThatResizesDateFieldsRefillsTheViews) {
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  ASSERT_NE(blocks, nullptr);
  auto* block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(4, false));
  ASSERT_NE(block, nullptr);
  auto* date = new DTxDateTime;
  date->m_Date.Set(true);
  date->NotifyUpdate();
  block->AddTail(date);
  DSetupClock* clock = GetCurrentSetupClock();
  ASSERT_NE(clock, nullptr);
  const uint32_t before = date->GetLength();
  CDiaDateTimeFormat dlg(*clock);
  ASSERT_TRUE(dlg.InitDialog());
  // A four-digit year: two more characters in every date field.
  ASSERT_EQ(clock->DateFormat().Get(), "YY-MM-DD");
  QComboBox* formats = Combo(dlg, CDiaDateTimeFormat::kDate);
  ASSERT_NE(formats, nullptr);
  ASSERT_NE(formats->lineEdit(), nullptr);
  formats->lineEdit()->clear();
  QTest::keyClicks(formats->lineEdit(), "YYYY-MM-DD");
  recorder->hints.clear();
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(clock->DateFormat().Get(), "YYYY-MM-DD");
  EXPECT_EQ(date->GetLength(), before + 2);
  EXPECT_TRUE(Has(recorder->hints, kRefillHint, nullptr));
  EXPECT_TRUE(Has(recorder->hints, kSetupHint, clock));
}

// On the model with the key and LED card.
class SetupDialogHintsVT : public SetupDialogHints {
 protected:
  void SetUp() override { Start(kR900VT); }
};

TEST_F(SetupDialogHintsVT, KeyboardCardsChangedInTheSlotsTellTheViewsOfEach) {
  DSetup* setup = GetCurrentSetup();
  E* cards = setup->GetExpansionPorts();
  ASSERT_NE(cards, nullptr);
  cards->Card1Type().SetValue(E::k128E);
  // The key and LED card needs both of its signals to be taken.
  cards->XQ64E().StartIO().FromString("M30");
  cards->XQ64E().StartIOLed().FromString("M31");
  CDiaExpansionSlots dlg(*setup, 0);
  ASSERT_TRUE(dlg.InitDialog());
  ChooseCard(dlg, CDiaExpansionSlots::kSlot1, "XQB 64E");
  recorder->hints.clear();
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(cards->Card1Type().GetValue(), E::k64E);
  // The 128E card that went, the 64E card that came, each once.
  std::vector<std::pair<int, const void*>> got;
  for (const HintRecorder::Hint& h : recorder->hints) got.emplace_back(h.hint, h.object);
  const std::vector<std::pair<int, const void*>> want = {{CDiaExpansionSlots::kCardRemovedHint, &cards->XQ128E()},
                                                         {CDiaExpansionSlots::kCardFittedHint, &cards->XQ64E()}};
  EXPECT_EQ(got, want);
}

TEST_F(SetupDialogHints, OkMovesAFunctionOffTheCardThatWent) {
  DSetup* setup = GetCurrentSetup();
  E* cards = setup->GetExpansionPorts();
  DPortSel* ports = setup->GetPortSel();
  ASSERT_NE(cards, nullptr);
  ASSERT_NE(ports, nullptr);
  // A function on a port of a card in slot 1: the first card, port and
  // function the model allows together.
  int function = 0;
  int32_t cardPort = 0;
  for (int kind : {E::kPI, E::kGA, E::kEthernetTP, E::kEthernetCX, E::kPBDP}) {
    cards->Card1Type().SetValue(kind);
    for (int portKind = 1; portKind <= 3 && !function; ++portKind) {
      cardPort = cards->GetSlotCapability(1, portKind);
      for (int f = 1; f <= 9 && cardPort && !function; ++f)
        if (PortFunctionProperty* p = ports->GetFunctionProperty(f); p && p->IsActive() && p->IsValidValue(cardPort))
          function = f;
    }
    if (function) break;
  }
  ASSERT_NE(function, 0);
  ASSERT_NE(ports->SetPortForFunction(function, cardPort), 0);
  ASSERT_EQ(ports->GetPort(function), cardPort);
  CDiaExpansionSlots dlg(*setup, 0);
  ASSERT_TRUE(dlg.InitDialog());
  ChooseCard(dlg, CDiaExpansionSlots::kSlot1, "Not used");
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(cards->Card1Type().GetValue(), E::kNotUsed);
  const int32_t now = ports->GetPort(function);
  EXPECT_NE(now, cardPort) << function;
  EXPECT_TRUE(ports->GetFunctionProperty(function)->IsValidValue(now)) << function << " " << now;
}

}  // namespace
