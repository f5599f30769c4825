// The project settings dialog: new projects for every terminal of the list
// with every driver the controller selection offers for it (the build's
// driver libraries), and the settings mode's terminal and driver changes
// over test terminals and the in-memory test driver, with the program's
// main frame and views.

#include <gtest/gtest.h>

#include "support/QtTestApplication.h"

#include <QAbstractButton>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Application.h"
#include "app/CDiaProjectSettings.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "drivers/host/DriverList.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/blocks/DBlock.h"
#include "model/core/CurrentContext.h"
#include "model/project/ProjectFile.h"
#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "platform/Profile.h"
#include "render/RendererC.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "support/TestDriver.h"
#include "support/TestProfile.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "views/CViewBlockList.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ProjectTestTerminal;

// The driver name is what LoadDriver below compares. SettingsMode makes its project with this
// identity, and the driver change test moves away from it to test2_drv.
const DriverIdentity kTestIdentity("test_drv", "TEST", "TEST-PLC");

// Picks an entry the way a user would. Qt emits activated for user input but not for
// setCurrentIndex, so the signal is sent by hand; without it a dialog that listens to activated
// would not notice the choice. The entry must exist: ASSERT_GE ends this helper with a fatal
// failure, but the calling test runs on.
void Choose(QComboBox* combo, const std::string& text) {
  const int index = combo->findText(FromAnsi(text));
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// A click on a disabled button does nothing in Qt, so a press that has no effect may mean the
// control was disabled. The tests press 1 for OK and 2 for Cancel.
void Press(QWidget& dlg, int id) { FindControlAs<QAbstractButton>(dlg, id)->click(); }

// ---------------------------------------------------------------- new projects

class NewProjects : public testing::Test {
 protected:
  // The registration variable is set before the driver list is reset, so that whatever fills the
  // list afterwards finds the build's drivers. The root comes last, once types, modes and drivers
  // are in place.
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    testsupport::ResetDataModelModes();
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 1);
    ResetDriverList();
    root = std::make_unique<DMain>();
  }
  // The root goes first, and its projects with it, while the model modes are still those of the
  // test; only then are the modes reset for the next one.
  void TearDown() override {
    root.reset();
    testsupport::ResetDataModelModes();
  }
  // What the controller selection offers for a terminal: each protocol of
  // each brand with its first model (with every model: all of them).
  static std::vector<DriverIdentity> Offers(TerminalModel& terminal, bool everyModel = false) {
    // Drives the real selection dialog without showing it: a row is selected in one list and the
    // next list is read again. The protocol and model counts are evaluated inside the loops
    // because they depend on the rows selected before them, so they must not be cached ahead of
    // the loops.
    std::vector<DriverIdentity> offers;
    CDiaSelectControllerSystem dlg(terminal, DriverIdentity(), nullptr);
    dlg.InitDialog();
    auto* brands = FindControlAs<QListWidget>(dlg, CDiaSelectControllerSystem::kBrandList);
    auto* protocols = FindControlAs<QListWidget>(dlg, CDiaSelectControllerSystem::kProtocolList);
    auto* models = FindControlAs<QListWidget>(dlg, CDiaSelectControllerSystem::kModelList);
    for (int b = 0; b < brands->count(); ++b) {
      brands->setCurrentRow(b);
      for (int p = 0; p < protocols->count(); ++p) {
        protocols->setCurrentRow(p);
        // Without everyModel the loop body runs once and selects no row, so the choice is the
        // model the dialog itself stands on after the protocol was selected. It also runs once
        // when the model list is empty; then the result of GetCurrentChoice decides whether there
        // is an offer.
        for (int m = 0; m < (everyModel ? models->count() : 1); ++m) {
          if (everyModel) models->setCurrentRow(m);
          DriverIdentity identity;
          std::string text;
          if (dlg.GetCurrentChoice(identity, text)) offers.push_back(identity);
        }
      }
    }
    return offers;
  }

  // The lines the project's own test lists, but for what only the user can
  // give a new project (its main block on a terminal with text blocks, the
  // PLC addresses of a key card): none for a project made right for its
  // hardware.
  static std::vector<std::string> ProjectTestLines(DProject& project) {
    // The project is made current for the length of the test, and the scope ends with the
    // function. Reporting is switched on before Validate so that its lines are collected, and the
    // texts are copied out before CloseErrorList gives the list up.
    CurrentProjectScope scope(&project);
    SetErrorReporting(true);
    const bool valid = project.Validate(nullptr);
    std::vector<std::string> lines;
    if (const ErrorList* list = GetErrorList())
      for (const ErrorListEntry& e : *list) lines.push_back(e.text);
    SetErrorReporting(false);
    CloseErrorList();
    // Callers check for an empty result, so a refusal that left no line gets a line of its own;
    // otherwise it would look like a pass.
    if (!valid && lines.empty()) lines.push_back("(refused without a line)");
    // The erase compares whole lines, so a message about another block, or the same one worded
    // differently, stays in the result and fails the caller.
    std::erase(lines, std::string("Block list - Block 0 is missing"));
    // The key card the R900 VT holds by default waits for its addresses.
    std::erase(lines, std::string("Setup of XQ64E:card - The object is not connected to an IO"));
    return lines;
  }
  // Each line starts with a line break and an indent, so the list stands below the failure
  // message; an empty list gives an empty text.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "\n  " + l;
    return text;
  }

  // Lives as long as the fixture, so questions asked while a test runs get an answer without a
  // user.
  testsupport::DefaultAnswerPrompt prompt;
  std::unique_ptr<DMain> root;
};

TEST_F(NewProjects, EveryTerminalWithEveryOfferedDriverMakesItsProject) {
  DriverIdentity next;
  // Takes the place of the controller selection. It holds next by reference, so assigning next
  // before the button is pressed decides what the dialog gets back.
  ScopedDialog scripted(405, [&next](DialogRequest& r) {
    *static_cast<DriverIdentity*>(r.object) = next;
    return static_cast<int>(QDialog::Accepted);
  });
  TerminalListEntry entry;
  int pairs = 0, keyed = 0;
  // The list has no count here: the index runs up until GetTerminalListEntry returns false.
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    std::unique_ptr<TerminalModel> terminal = CreateTerminalModel(entry.typeNumber);
    ASSERT_NE(terminal, nullptr) << entry.name;
    for (const DriverIdentity& offer : Offers(*terminal)) {
      SCOPED_TRACE(entry.name + " " + offer.GetDriver() + "/" + offer.GetProtocol() + "/" + offer.GetModel());
      next = offer;
      DProject* made = nullptr;
      {
        CDiaProjectSettings dlg(true, nullptr);
        ASSERT_TRUE(dlg.InitDialog());
        Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), entry.name);
        Press(dlg, CDiaProjectSettings::kControllerChange);
        Press(dlg, 1);
        ASSERT_EQ(dlg.result(), QDialog::Accepted) << ErrorTextCopy();
        // The pointer is fetched while the dialog still exists, but the project outlives it,
        // because it belongs to the root, from which it is deleted below.
        made = dlg.GetMadeProject();
      }
      ASSERT_EQ(GetCurrentProject(), made);
      int type = 0;
      DriverIdentity identity;
      ASSERT_TRUE(made->GetHardwareSelection(type, identity));
      EXPECT_EQ(type, entry.typeNumber);
      EXPECT_EQ(identity, offer);
      // A new project passes its own test.
      const std::vector<std::string> lines = ProjectTestLines(*made);
      EXPECT_TRUE(lines.empty()) << Joined(lines);
      // The terminal's default keys, only those that define something.
      auto* keys = dynamic_cast<DKeyContainer*>(made->GetMember(DProject::kKeys));
      // The range may be null for a terminal that brings no default keys. It is therefore checked
      // inside the loop, where a key exists and a range must exist too.
      NumberRange* range = made->GetTerminal()->GetFunctionKeyRange();
      std::vector<DBase*> children;
      keys->AppendChildrenTo(children);
      for (DBase* key : children) {
        EXPECT_FALSE(static_cast<DKey*>(key)->IsEmpty());
        ASSERT_NE(range, nullptr);
        ++keyed;
      }
      // Each round removes its project, so the root does not grow with the number of pairs. The
      // current project was just this one, so it is cleared as well and no later round meets a
      // pointer to a deleted project.
      root->DeleteAt(root->FindPosition(made));
      SetCurrentProject(nullptr);
      ++pairs;
    }
  }
  // Guards against a pass without work: an empty terminal list, or terminals without offers, would
  // skip the checks above and leave both counters at 0.
  EXPECT_GT(pairs, 0);
  EXPECT_GT(keyed, 0) << "some terminal has default keys";
}

// The QOV 90 models' renderer draws its patterned lines, arcs and
// ellipses only once a pattern is selected: the dialog's renderer reset at
// the end of its OK gives it the solid one; the other models leave it.
TEST_F(NewProjects, AQov90ProjectStartsItsRendererWithTheSolidPattern) {
  DriverIdentity next;
  ScopedDialog scripted(405, [&next](DialogRequest& r) {
    *static_cast<DriverIdentity*>(r.object) = next;
    return static_cast<int>(QDialog::Accepted);
  });
  // One entry for each of the eight pattern flags: all ones is the solid line, all zeros is what
  // the renderer reset leaves.
  const std::vector<int> solid(8, 1), clear(8, 0);
  TerminalListEntry entry;
  int qov90 = 0;
  for (int i = 0; GetTerminalListEntry(i, entry); ++i) {
    std::unique_ptr<TerminalModel> terminal = CreateTerminalModel(entry.typeNumber);
    const std::vector<DriverIdentity> offers = Offers(*terminal);
    // A terminal without an offer cannot get a project here and is passed over; the count at the
    // end makes sure that this did not happen to either QOV 90 type.
    if (offers.empty()) continue;
    next = offers.front();
    // The flags are global and survive from one round to the next. Without this reset the ones set
    // for type 7 or 8 would still stand when another terminal follows, and that terminal would
    // fail although its dialog left the flags alone.
    termC::ResetRendererC();
    {
      CDiaProjectSettings dlg(true, nullptr);
      ASSERT_TRUE(dlg.InitDialog());
      Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), entry.name);
      Press(dlg, CDiaProjectSettings::kControllerChange);
      Press(dlg, 1);
      ASSERT_EQ(dlg.result(), QDialog::Accepted) << entry.name << ErrorTextCopy();
    }
    const bool isQov90 = entry.typeNumber == 7 || entry.typeNumber == 8;
    // The bool adds 0 or 1, so the sum reaches 2 when both type 7 and type 8 came through the
    // dialog.
    qov90 += isQov90;
    EXPECT_EQ(std::vector<int>(termC::PatternFlags, termC::PatternFlags + 8), isQov90 ? solid : clear) << entry.name;
    root->DeleteAt(root->FindPosition(GetCurrentProject()));
    SetCurrentProject(nullptr);
  }
  EXPECT_EQ(qov90, 2);
}

// The controller last chosen on one terminal is the next new project's
// default; on a terminal that does not offer it the new project takes one
// it does offer (its own default when offered), whether the terminal is the
// profile's or is chosen in the dialog, and the project passes its own test.
TEST_F(NewProjects, ADefaultControllerTheTerminalDoesNotOfferGivesWayToOneItDoes) {
  // Runs the same check along two ways. In the first the profile names the R100 and the dialog has
  // to replace the saved controller as it opens; in the second it opens on the R900, which offers
  // that controller, and has to replace it when the terminal is changed.
  TerminalListEntry r100, r900;
  ASSERT_TRUE(FindTerminalListEntryByName("R100 V4.00", r100));
  ASSERT_TRUE(FindTerminalListEntryByName("R900 V4.00", r900));
  std::unique_ptr<TerminalModel> r100Model = CreateTerminalModel(r100.typeNumber);
  std::unique_ptr<TerminalModel> r900Model = CreateTerminalModel(r900.typeNumber);
  // All models are asked for, not just the first of each protocol: the dialog may settle on a
  // later model, and a comparison with the short list would then call a valid choice not offered.
  const std::vector<DriverIdentity> r100Offers = Offers(*r100Model, true);
  auto offeredOnR100 = [&](const DriverIdentity& id) {
    return std::find(r100Offers.begin(), r100Offers.end(), id) != r100Offers.end();
  };
  // The H bus driver, offered on the R900 V4.00 (with its GA card) and not
  // on the R100 V4.00.
  DriverIdentity hbus;
  for (const DriverIdentity& offer : Offers(*r900Model))
    if (offer.GetDriver() == "paldor_hbus_drv") hbus = offer;
  // These three checks secure the premise: the H bus identity was found, the R100 lacks it, and
  // the R100 has something to take instead. If the driver lists change, the test stops here rather
  // than pass without meaning.
  ASSERT_FALSE(hbus.IsEmpty());
  ASSERT_FALSE(offeredOnR100(hbus));
  ASSERT_FALSE(r100Offers.empty());
  for (bool chosenInTheDialog : {false, true}) {
    SCOPED_TRACE(chosenInTheDialog ? "R900 V4.00 in the profile, R100 V4.00 chosen" : "R100 V4.00 in the profile");
    // Terminal and default controller are stored before the dialog is built, since they are what
    // it starts from. Both are written again in each round because the OK of the round before may
    // have stored other ones.
    Profile::App().WriteProfileString("General", "Terminal", chosenInTheDialog ? r900.name : r100.name);
    hbus.SaveAsDefault();
    DProject* made = nullptr;
    {
      CDiaProjectSettings dlg(true, nullptr);
      ASSERT_TRUE(dlg.InitDialog());
      if (chosenInTheDialog) {
        EXPECT_EQ(dlg.GetChosenIdentity(), hbus) << "the R900 V4.00 offers it";
        Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), r100.name);
      }
      // Both ways must meet here: the R100 is chosen and the controller has already been
      // exchanged, before OK is pressed.
      EXPECT_EQ(dlg.GetChosenType(), r100.typeNumber);
      EXPECT_TRUE(offeredOnR100(dlg.GetChosenIdentity())) << dlg.GetChosenIdentity().GetDriver();
      // The controller text shows the controller taken.
      EXPECT_EQ(FindControlAs<QLineEdit>(dlg, CDiaProjectSettings::kControllerEdit)->text().toStdString().find("H BUS"),
                std::string::npos);
      Press(dlg, 1);
      ASSERT_EQ(dlg.result(), QDialog::Accepted) << ErrorTextCopy();
      made = dlg.GetMadeProject();
    }
    ASSERT_NE(made, nullptr);
    int type = 0;
    DriverIdentity identity;
    ASSERT_TRUE(made->GetHardwareSelection(type, identity));
    EXPECT_EQ(type, r100.typeNumber);
    EXPECT_TRUE(offeredOnR100(identity));
    const std::vector<std::string> lines = ProjectTestLines(*made);
    EXPECT_TRUE(lines.empty()) << Joined(lines);
    root->DeleteAt(root->FindPosition(made));
    SetCurrentProject(nullptr);
  }
}

// A project moved to a terminal that does not offer its controller is
// refused with the reason, the dialog stays open and the project keeps its
// terminal and controller.
TEST_F(NewProjects, ATerminalThatDoesNotOfferTheControllerIsRefused) {
  TerminalListEntry r100, r900;
  ASSERT_TRUE(FindTerminalListEntryByName("R100 V4.00", r100));
  ASSERT_TRUE(FindTerminalListEntryByName("R900 V4.00", r900));
  std::unique_ptr<TerminalModel> r900Model = CreateTerminalModel(r900.typeNumber);
  DriverIdentity hbus;
  for (const DriverIdentity& offer : Offers(*r900Model))
    if (offer.GetDriver() == "paldor_hbus_drv") hbus = offer;
  ASSERT_FALSE(hbus.IsEmpty());
  // The project is made straight through the root, without the dialog, so the test starts from a
  // known terminal and controller pair.
  ASSERT_TRUE(root->CreateProjectFor(r900.typeNumber, hbus));
  DProject* project = GetCurrentProject();
  testsupport::RecordingPrompt asked;
  {
    CDiaProjectSettings dlg(nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    // The dialog has to be shown, because isVisible is how the test sees that it stayed open; a
    // dialog never shown would report false in either case.
    dlg.show();
    Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), r100.name);
    Press(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_FALSE(asked.asked.empty());
    EXPECT_EQ(asked.asked.back().text, "Controller not supported by this terminal");
    // Cancel ends the dialog, and the checks after the block then read the project itself, which
    // must still hold the pair it was made with.
    Press(dlg, 2);
  }
  int type = 0;
  DriverIdentity identity;
  ASSERT_TRUE(project->GetHardwareSelection(type, identity));
  EXPECT_EQ(type, r900.typeNumber);
  EXPECT_EQ(identity, hbus);
}

// The dialog makes its new project as early as InitDialog, so that there is something to set up:
// the root counts one more and the current project changes. Cancel has to take both back, which is
// why count and current project are noted beforehand.
TEST_F(NewProjects, CancelLeavesTheRootAndTheCurrentProjectAsTheyWere) {
  ASSERT_TRUE(root->CreateProject());
  DProject* before = GetCurrentProject();
  const int count = root->GetChildCount();
  {
    CDiaProjectSettings dlg(true, nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_NE(GetCurrentProject(), before) << "the dialog made a project";
    EXPECT_EQ(root->GetChildCount(), count + 1);
    Press(dlg, 2);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(root->GetChildCount(), count);
  EXPECT_EQ(GetCurrentProject(), before);
}

// ---------------------------------------------------------------- settings mode

// Terminals the settings tests bind to: the project test terminal (type
// 99) and, under the first three names of the terminal list, one without
// LEDs and colours, one that refuses every controller and one whose
// terminal model cannot be made.
class AcceptingTerminal : public ProjectTestTerminal {
 public:
  // Takes any controller code, so that a terminal change in the tests below fails for the reason
  // under test and not because of the controller.
  bool SupportsControllerCode(int, uint32_t) const override { return true; }
};
// Its type number is passed in because it is read from the terminal list at run time. A null LED
// codec is how the model says that it has no LEDs, which makes the project's LEDs objects to
// delete.
class NarrowTerminal : public AcceptingTerminal {
 public:
  explicit NarrowTerminal(int type) : type_(type) { family = "NARROW"; }
  int GetTypeNumber() const override { return type_; }
  bool IsColorTerminal() const override { return false; }
  RecordCodec* GetDLEDCodec() override { return nullptr; }
  int type_;
};
class RefusingTerminal : public NarrowTerminal {
 public:
  using NarrowTerminal::NarrowTerminal;
  // Turns the acceptance of AcceptingTerminal round again. The LEDs are still missing through
  // NarrowTerminal, so both reasons to object are present and the test can see which one is
  // raised.
  bool SupportsControllerCode(int, uint32_t) const override { return false; }
};
// Without LEDs and without graphic blocks.
class TextTerminal : public NarrowTerminal {
 public:
  using NarrowTerminal::NarrowTerminal;
  // With this codec missing as well, graphic blocks go together with the LEDs, while text blocks
  // stay.
  RecordCodec* GetDGraphicBlockCodec() override { return nullptr; }
};
// Without alarm groups.
class GroupLessTerminal : public AcceptingTerminal {
 public:
  explicit GroupLessTerminal(int type) : type_(type) {}
  int GetTypeNumber() const override { return type_; }
  RecordCodec* GetDAlarmGroupCodec() override { return nullptr; }
  int type_;
};

// The hardware source is given plain functions, which cannot carry fixture state, so the type
// numbers reach MakeTerminal through these globals. SettingsMode::SetUp fills them before it
// installs the functions.
int g_narrowType = 0, g_refusingType = 0, g_missingType = 0, g_textType = 0, g_groupLessType = 0;

// g_missingType has no branch on purpose of the tests: it falls through to null like any unknown
// number, and that null is what stands for a terminal model that cannot be made.
std::unique_ptr<TerminalModel> MakeTerminal(int type) {
  if (type == ProjectTestTerminal::kType) return std::make_unique<AcceptingTerminal>();
  if (type == g_narrowType) return std::make_unique<NarrowTerminal>(type);
  if (type == g_refusingType) return std::make_unique<RefusingTerminal>(type);
  if (type == g_textType) return std::make_unique<TextTerminal>(type);
  if (type == g_groupLessType) return std::make_unique<GroupLessTerminal>(type);
  return nullptr;
}
// Knows a single key; any other gives 0.
int FindType(const std::string& key) { return key == "TESTTERMINAL" ? ProjectTestTerminal::kType : 0; }
// test_drv and test2_drv: the same in-memory driver under two names.
std::unique_ptr<DPLCDriver> LoadDriver(const DriverIdentity& identity, int) {
  // Both names end in the same entry points, so a change between them is a change of identity with
  // equal behaviour underneath, and the call counts of test_driver are shared by the two.
  if (identity.GetDriver() == "test_drv") return MakeTestDriver();
  if (identity.GetDriver() == "test2_drv")
    return std::make_unique<DPLCDriver>(test_driver::EntryPoints(), "/drivers/test2_drv.so");
  return nullptr;
}
std::unique_ptr<DPLCDriver> LoadFirst(int) { return MakeTestDriver(); }

// A view that keeps the hints it is told.
class RecordingView : public QWidget, public ProjectView {
 public:
  // Hints are appended in the order they arrive and never cleared, so a test sees all that were
  // sent since the view was opened and looks for single values instead of comparing the whole
  // list.
  void OnUpdate(QWidget*, int hint, const void*) override { hints.push_back(hint); }
  std::string GetPrintTitle() const override { return "test view"; }
  std::vector<int> hints;
};

// Runs the started program with one open document whose project sits on the accepting test
// terminal and holds LED 1. The tests open the settings dialog on it, press OK or Cancel, and then
// compare project, views, prompts and profile with the state made here.
class SettingsMode : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    RegisterBlockListView();
    testsupport::ResetDataModelModes();
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 1);
    ResetDriverList();
    Profile::App().WriteProfileInt("Tip", "StartUp", 1);
    ASSERT_TRUE(app.InitInstance({}));
    app.CloseSplash();
    // Entries 0 to 4 of the real terminal list lend their names and type numbers. The dialog can
    // thus offer them by names it knows, while the functions installed below answer for those
    // numbers with the test terminals.
    TerminalListEntry e;
    ASSERT_TRUE(GetTerminalListEntry(0, e));
    g_narrowType = e.typeNumber;
    narrowName = e.name;
    ASSERT_TRUE(GetTerminalListEntry(1, e));
    g_refusingType = e.typeNumber;
    refusingName = e.name;
    ASSERT_TRUE(GetTerminalListEntry(2, e));
    g_missingType = e.typeNumber;
    missingName = e.name;
    ASSERT_TRUE(GetTerminalListEntry(3, e));
    g_textType = e.typeNumber;
    textName = e.name;
    ASSERT_TRUE(GetTerminalListEntry(4, e));
    g_groupLessType = e.typeNumber;
    groupLessName = e.name;
    // The former source is kept for TearDown. The exchange comes after the type numbers are known
    // and before the first project is made, so that project already gets the test terminal and the
    // test driver.
    previousHardware = SetProjectHardwareSource({&MakeTerminal, &FindType, &LoadDriver, &LoadFirst, nullptr, nullptr});
    // The factories have to be in place before the views are opened below; ViewOf relies on them
    // having made RecordingView objects.
    for (int kind : {kViewLeds, kViewTextLibrary, kViewSymbols})
      RegisterViewFactory(kind, [](CJVWinDoc&, int) -> QWidget* { return new RecordingView; });
    ASSERT_TRUE(app.GetRoot()->CreateProjectFor(ProjectTestTerminal::kType, kTestIdentity));
    doc = app.GetDocTemplate().OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    auto* leds = dynamic_cast<DLEDContainer*>(project->GetMember(DProject::kLEDs));
    ASSERT_NE(leds, nullptr);
    // LED 1 is what the narrow terminals take away: it is the "LED L1" of the warning and the 1
    // that LEDCount gives while nothing has been deleted.
    ASSERT_NE(leds->GetOrCreateLED(1), nullptr);
    for (int kind : {kViewLeds, kViewTextLibrary, kViewSymbols}) ASSERT_TRUE(OpenViewOfKind(kind));
    QApplication::processEvents();
  }
  // Closes the documents while the test terminals, drivers and view factories still serve them,
  // and without a question that would wait for an answer. Then the factories and the hardware
  // source are handed back, and the program ends last.
  void TearDown() override {
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    for (int kind : {kViewLeds, kViewTextLibrary, kViewSymbols}) RegisterViewFactory(kind, nullptr);
    SetProjectHardwareSource(previousHardware);
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }
  // Sorted, so the order in which frames were opened does not matter. An expected list must
  // therefore name the kinds in rising order of their values; a kind open twice appears twice.
  std::vector<int> OpenKinds() const {
    std::vector<int> kinds;
    for (CJVMdiChildWnd* f : doc->Frames()) kinds.push_back(f->GetViewKind());
    std::sort(kinds.begin(), kinds.end());
    return kinds;
  }
  // Looks the container up at each call instead of keeping a pointer, so the count is that of the
  // project as it stands after a change.
  int LEDCount() const { return dynamic_cast<DContainer*>(project->GetMember(DProject::kLEDs))->GetChildCount(); }
  int Type() const {
    int type = 0;
    DriverIdentity identity;
    project->GetHardwareSelection(type, identity);
    return type;
  }
  // Null when no view of that kind is open or when it is not a RecordingView, so ask for a kind
  // that the change under test leaves open.
  RecordingView* ViewOf(int kind) const { return dynamic_cast<RecordingView*>(FindViewOfKind(kind, 0)); }

  // Declared before the application, so it is built first and destroyed last, and questions from
  // the program's start to its end reach it.
  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  ProjectHardwareSource previousHardware;
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  std::string narrowName, refusingName, missingName, textName, groupLessName;
};

// The tab goes through the controls in the template's order, also past
// the colour scheme list that the dialog puts in place of the template's.
TEST_F(SettingsMode, TheTabOrderIsTheTemplates) {
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  // Control numbers in the order the tab should visit them, with OK (1) and Cancel (2) at the end.
  const std::vector<int> expected = {480, 1007, 520, 978, 865, 483, 1, 2};
  std::vector<int> chain;
  // Qt's focus chain is a ring, so the walk ends when it is back at the dialog. It also holds
  // labels and the inner widgets of compound controls; the filter keeps direct children whose
  // number is expected, and a missing or misplaced one shows in the comparison.
  for (QWidget* w = dlg.nextInFocusChain(); w && w != &dlg; w = w->nextInFocusChain())
    if (w->parentWidget() == &dlg && std::find(expected.begin(), expected.end(), ControlId(w)) != expected.end())
      chain.push_back(ControlId(w));
  EXPECT_EQ(chain, expected);
}

TEST_F(SettingsMode, ATerminalChangeWarnsThenDeletesWhatTheTerminalLacksAndClosesItsViews) {
  // The answer is set before OK is pressed, because the question is asked and answered within that
  // press.
  prompt.answer = PromptAnswer::Ok;
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), narrowName);
  // A terminal without colours has no colour scheme.
  for (int id : {865, 483, 1042}) EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
  Press(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text,
            "The project contains objects not supported by this terminal. These will be deleted.\n\nLED L1");
  EXPECT_EQ(prompt.asked[0].caption, "Terminal change");
  EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(Type(), g_narrowType);
  EXPECT_EQ(LEDCount(), 0);
  // The LED view and the message library view closed; the others stay.
  EXPECT_EQ(OpenKinds(), (std::vector<int>{kViewBlockList, kViewSymbols}));
  // The symbols view is asked because it survives the change; the LED and message library views
  // are closed by then.
  const std::vector<int> hints = ViewOf(kViewSymbols)->hints;
  for (int hint : {10, 4, 14}) EXPECT_NE(std::find(hints.begin(), hints.end(), hint), hints.end()) << hint;
  EXPECT_EQ(std::find(hints.begin(), hints.end(), 16), hints.end()) << "the driver did not change";
  EXPECT_EQ(Profile::App().GetProfileString("General", "Terminal"), narrowName);
}

TEST_F(SettingsMode, CancellingTheWarningKeepsTheDialogOpenAndEverythingAsItWas) {
  prompt.answer = PromptAnswer::Cancel;
  // A marker that is no terminal name: if the cancelled change wrote the profile, this text would
  // be gone.
  Profile::App().WriteProfileString("General", "Terminal", "before");
  // The driver is given a setting that a newly made one would not have, so a driver exchanged and
  // not restored during the cancelled attempt would show.
  project->GetDriver()->StartConfigurationStrings();
  project->GetDriver()->SetConfigurationString("Speed", "19200");
  project->GetDriver()->EndConfigurationStrings();
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  dlg.show();
  Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), narrowName);
  Press(dlg, 1);
  EXPECT_EQ(prompt.asked.size(), 1u) << "the warning alone, no validation message";
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Type(), ProjectTestTerminal::kType);
  EXPECT_EQ(LEDCount(), 1);
  EXPECT_EQ(OpenKinds(), (std::vector<int>{kViewBlockList, kViewLeds, kViewSymbols, kViewTextLibrary}));
  EXPECT_EQ(Profile::App().GetProfileString("General", "Terminal"), "before");
  std::string key, value;
  ASSERT_TRUE(project->GetDriver()->GetConfigurationString(0, key, value));
  EXPECT_EQ(value, "19200");
  Press(dlg, 2);
}

// The project as the two file kinds hold it.
std::string ProjectBytes(DProject& project) {
  // Joins both file forms into one string, so a single comparison covers whatever either of them
  // holds. Both are written to the same path, one after the other, and each is read back before
  // the next overwrites it; binary mode keeps the bytes as they are.
  std::string bytes;
  const fs::path folder = fs::path(std::getenv("JV_TEST_TMP") ? std::getenv("JV_TEST_TMP") : "/tmp");
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    const std::string path = (folder / "settings-bytes").string();
    EXPECT_TRUE(SaveProjectFile(project, path, kind));
    std::ifstream in(path, std::ios::binary);
    bytes += std::string(std::istreambuf_iterator<char>(in), {});
  }
  return bytes;
}

TEST_F(SettingsMode, TheWarningNamesWhatGoesAndTheProjectStaysAsItWasUntilOK) {
  auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
  auto* leds = dynamic_cast<DLEDContainer*>(project->GetMember(DProject::kLEDs));
  {
    CurrentProjectScope scope(project);
    // The second argument makes 20 and 21 graphic blocks, which the text terminal lacks; block 5
    // is made with false as a text block and has to survive.
    for (auto [number, name] : {std::pair<uint32_t, const char*>{20, "Start"}, {21, "Motor"}})
      dynamic_cast<DBlock*>(blocks->GetOrCreateBlock(number, true))->Name().Set(name);
    blocks->GetOrCreateBlock(5, false);
    // With LED 1 from SetUp this makes 15 LEDs. Together with the two graphic blocks 17 objects
    // go: the warning names ten, the two blocks and L1 to L8, and counts the other 7.
    for (int n = 2; n <= 15; ++n) ASSERT_NE(leds->GetOrCreateLED(n), nullptr);
    // Brings the stored size up to date after the additions, so the size noted below is the right
    // one to compare with.
    project->RecomputeSize();
  }
  CMainFrame* main = app.GetMainFrame();
  // Refreshes the command states first, because the label would otherwise still show the text of
  // an earlier update.
  auto projectLine = [main] {
    main->UpdateCommandStates();
    return main->findChild<QLabel*>(QStringLiteral("20015"))->text().toStdString();
  };
  const std::string lineBefore = projectLine();
  const int32_t sizeBefore = project->GetSize();
  const std::string bytesBefore = ProjectBytes(*project);
  std::string lineAsked;
  int32_t sizeAsked = 0;
  // Runs while the question is open, the one moment at which a trial change of the project could
  // show in the main window. The size starts at 0, so a callback that never ran fails the
  // comparison too.
  prompt.whileAsked = [&](const PromptRequest&) {
    lineAsked = projectLine();
    sizeAsked = project->GetSize();
  };
  // The list is bounded: ten of what goes, the rest counted.
  const std::string warning =
      "The project contains objects not supported by this terminal. These will be deleted.\n\n"
      "Graphic block 20 \"Start\"\nGraphic block 21 \"Motor\"\nLED L1\nLED L2\nLED L3\nLED L4\nLED L5\nLED L6\nLED L7\n"
      "LED L8\nand 7 more.";
  {
    prompt.answer = PromptAnswer::Cancel;
    CDiaProjectSettings dlg(nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), textName);
    Press(dlg, 1);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, warning);
    // Until OK the main window shows the project as it is.
    EXPECT_EQ(lineAsked, lineBefore);
    EXPECT_EQ(sizeAsked, sizeBefore);
    EXPECT_TRUE(dlg.isVisible());
    Press(dlg, 2);
  }
  EXPECT_EQ(Type(), ProjectTestTerminal::kType);
  EXPECT_EQ(project->GetSize(), sizeBefore);
  EXPECT_EQ(projectLine(), lineBefore);
  // Covers what size and status line cannot show, such as an object removed and put back in
  // another place or with other contents.
  EXPECT_TRUE(ProjectBytes(*project) == bytesBefore) << "Cancel leaves the project byte for byte as it was";
  // OK deletes what the warning named, and only that.
  prompt.answer = PromptAnswer::Ok;
  {
    CDiaProjectSettings dlg(nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), textName);
    Press(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
  }
  // The last question is taken, since the one from the cancelled round is still in the list. The
  // same text must come again, which also shows that Cancel left all 17 objects there.
  EXPECT_EQ(prompt.asked.back().text, warning);
  EXPECT_EQ(Type(), g_textType);
  // The container pointer taken at the start is used again here, so the test also relies on the
  // container staying the same object through the terminal change.
  EXPECT_EQ(blocks->FindBlock(20), nullptr);
  EXPECT_EQ(blocks->FindBlock(21), nullptr);
  EXPECT_NE(blocks->FindBlock(5), nullptr);
  EXPECT_EQ(LEDCount(), 0);
}

// An object known by its name is listed by what it is and its name in
// quotes.
TEST_F(SettingsMode, TheWarningQuotesTheNamesOfWhatGoes) {
  auto* groups = dynamic_cast<DAlarmGroupContainer*>(project->GetMember(DProject::kAlarmGroups));
  ASSERT_NE(groups, nullptr);
  {
    CurrentProjectScope scope(project);
    // Makes the group the warning has to name; this terminal differs from the accepting one in
    // lacking the alarm group codec, so the LED is no reason for a warning.
    groups->EnsureDefaultGroup();
  }
  prompt.answer = PromptAnswer::Cancel;
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), groupLessName);
  Press(dlg, 1);
  ASSERT_EQ(prompt.asked.size(), 1u);
  // The search text begins with the line break, so the entry has to start a line of its own.
  EXPECT_NE(prompt.asked[0].text.find("\nAlarm Group \"DEFAULT\""), std::string::npos) << prompt.asked[0].text;
  Press(dlg, 2);
}

TEST_F(SettingsMode, TheSameDriverKeepsItsConfigurationAcrossATerminalChange) {
  prompt.answer = PromptAnswer::Ok;
  // The setting is stored in the driver, not in the dialog. A driver loaded anew for the other
  // terminal would start without it, so finding it at index 0 afterwards shows that it was kept or
  // carried over.
  project->GetDriver()->StartConfigurationStrings();
  project->GetDriver()->SetConfigurationString("Speed", "19200");
  project->GetDriver()->EndConfigurationStrings();
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), narrowName);
  Press(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  std::string key, value;
  ASSERT_TRUE(project->GetDriver()->GetConfigurationString(0, key, value));
  EXPECT_EQ(key, "Speed");
  EXPECT_EQ(value, "19200");
}

TEST_F(SettingsMode, ADriverChangeConvertsTheAddressesAndTellsTheViews) {
  const DriverIdentity other("test2_drv", "TEST", "TEST-PLC");
  // Stands in for the controller selection and returns test2_drv, which LoadDriver knows; another
  // name would give no driver.
  ScopedDialog scripted(405, [&other](DialogRequest& r) {
    *static_cast<DriverIdentity*>(r.object) = other;
    return static_cast<int>(QDialog::Accepted);
  });
  const int conversions = test_driver::Calls("IOToConvNotation");
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  Press(dlg, CDiaProjectSettings::kControllerChange);
  // The text is read before OK and compared afterwards with the project's own description, so the
  // dialog must announce the driver in the words the project later uses.
  const std::string shown = ToAnsi(FindControlAs<QLineEdit>(dlg, CDiaProjectSettings::kControllerEdit)->text());
  Press(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << ErrorTextCopy();
  int type = 0;
  DriverIdentity identity;
  ASSERT_TRUE(project->GetHardwareSelection(type, identity));
  EXPECT_EQ(identity, other);
  EXPECT_EQ(type, ProjectTestTerminal::kType);
  std::string name, driverText;
  project->GetHardwareDescription(name, driverText);
  EXPECT_EQ(shown, driverText);
  // The terminal and what it supports stay the same, so there is nothing to delete and no question
  // to ask.
  EXPECT_TRUE(prompt.asked.empty());
  const std::vector<int> hints = ViewOf(kViewSymbols)->hints;
  EXPECT_NE(std::find(hints.begin(), hints.end(), 16), hints.end());
  EXPECT_GE(test_driver::Calls("IOToConvNotation"), conversions);
  EXPECT_EQ(OpenKinds(), (std::vector<int>{kViewBlockList, kViewLeds, kViewSymbols, kViewTextLibrary}))
      << "the terminal stayed";
}

TEST_F(SettingsMode, ARefusedControllerKeepsTheDialogOpenWithItsMessage) {
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  dlg.show();
  Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), refusingName);
  Press(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  // This terminal lacks LEDs too, yet just one question came and it is the refusal: the controller
  // is checked before any warning about objects to delete, and LED 1 is still there.
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Controller not supported by this terminal");
  EXPECT_EQ(Type(), ProjectTestTerminal::kType);
  EXPECT_EQ(LEDCount(), 1);
  Press(dlg, 2);
}

TEST_F(SettingsMode, ANewProjectThatCannotBeMadeRefusesAndLeavesTheOtherDocumentAlone) {
  // Taken before the dialog exists, so a project that the dialog adds and does not remove after
  // the refused OK would show in the second count, which is made while the dialog is still open.
  const int count = app.GetRoot()->GetChildCount();
  CDiaProjectSettings dlg(true, nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  dlg.show();
  Choose(FindControlAs<QComboBox>(dlg, CDiaProjectSettings::kTerminalList), missingName);
  Press(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "The project could not be made for this terminal and controller system.");
  // The open document's project is not touched.
  EXPECT_EQ(GetCurrentProject(), project);
  EXPECT_EQ(Type(), ProjectTestTerminal::kType);
  EXPECT_EQ(LEDCount(), 1);
  EXPECT_EQ(app.GetRoot()->GetChildCount(), count);
  Press(dlg, 2);
}

TEST_F(SettingsMode, TheWindowsThatAreNotBuiltDisableTheirButtons) {
  CDiaProjectSettings dlg(nullptr);
  ASSERT_TRUE(dlg.InitDialog());
  for (int id : {CDiaProjectSettings::kTerminalChange, CDiaProjectSettings::kSchemeChange}) {
    EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
    EXPECT_EQ(dlg.Control(id)->statusTip().toStdString(), kDialogNotInThisBuild) << id;
  }
  // Compared with the dialog registry instead of a fixed true, so the test holds whether or not
  // the controller selection is registered.
  EXPECT_TRUE(dlg.Control(CDiaProjectSettings::kControllerChange)->isEnabled() ==
              HasDialog(CDiaSelectControllerSystem::kTemplateId));
}

}  // namespace
