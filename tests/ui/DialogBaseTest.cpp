#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "model/contents/ListPartServices.h"
#include "model/core/ErrorText.h"
#include "model/core/Property.h"
#include "platform/Profile.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/CDiaGeneral.h"
#include "ui/CFormViewGeneral.h"
#include "ui/DialogRegistry.h"
#include "ui/ToolWindows.h"
#include "support/QtTestApplication.h"

namespace {

const PropertyDesc kCountDesc{"Count", nullptr, 0, 0, nullptr, false, 0, true, 0, 100};
const PropertyDesc kNameDesc{"Name"};

const ControlSpec kControls[] = {
    {100, ControlKind::Edit, nullptr, 5, 5, 60, 12},
    {101, ControlKind::ThreeState, "three", 5, 20, 60, 12},
    {102, ControlKind::RadioButton, "left", 5, 35, 40, 12, kStyleGroup},
    {103, ControlKind::RadioButton, "right", 50, 35, 40, 12},
    {104, ControlKind::Edit, "fixed", 5, 50, 60, 12, kStyleReadOnly},
    {105, ControlKind::ComboDropList, nullptr, 5, 65, 60, 40},
    {106, ControlKind::Edit, nullptr, 5, 80, 60, 12},
    {1, ControlKind::DefPushButton, "OK", 5, 100, 40, 14},
    {2, ControlKind::PushButton, "Cancel", 50, 100, 40, 14},
};
const DialogTemplate kTemplate{901, "Test dialog", 120, 120, kControls};

// A dialog with two fields: a count (edit 100) and a name (edit 106).
class TestDialog : public CDiaGeneral {
 public:
  TestDialog() : CDiaGeneral(&kTemplate, nullptr) {}
  bool GetField(int index, FieldDesc& f) override {
    switch (index) {
      case 0:
        f.SetUnsignedProperty(&count);
        f.SetUnsignedData(&countValue);
        f.SetWindow(Control(100));
        return true;
      case 1:
        f.SetStringProperty(&name);
        f.SetTextData(&nameValue);
        f.SetWindow(Control(106));
        return true;
      default:
        return false;
    }
  }
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override {
    PrepareAllFields();
    ++inits;
  }
  bool Validate() override {
    FieldDesc failing;
    if (ValidateAllFields(failing)) return true;
    if (failing.GetWindow()) failing.GetWindow()->setFocus();
    return false;
  }
  void Store() override {
    StoreAllFields();
    ++stores;
  }

  UIntProperty count{kCountDesc, 42};
  StringProperty name{kNameDesc, "pump"};
  uint32_t countValue = 0;
  std::string nameValue;
  int inits = 0;
  int stores = 0;
};

struct FakeHost : ToolWindowHost {
  FakeHost() { Install(this); }
  ~FakeHost() override { Install(nullptr); }
  void HideAllToolWindows() override { shown = false; }
  void ShowActiveToolWindows() override { shown = true; }
  bool shown = true;
};

int g_modifiedCalls = 0;

class DialogBase : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    g_modifiedCalls = 0;
    ActiveDocumentHooks hooks;
    hooks.setModified = [] { ++g_modifiedCalls; };
    InstallActiveDocumentHooks(hooks);
  }
  void TearDown() override {
    InstallActiveDocumentHooks({});
    while (ResumeToolWindows()) {
    }
  }
  testsupport::RecordingPrompt prompt;
};

TEST(CaptionMark, ComesAndGoes) {
  struct Case {
    const char* caption;
    bool modified;
    const char* result;
  };
  const Case cases[] = {
      {"Alarm", true, "Alarm *"}, {"Alarm *", false, "Alarm"}, {"Alarm *", true, "Alarm *"},
      {"*", false, "*"},          {" *", false, ""},           {"", true, " *"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionWithModifiedMark(QString::fromLatin1(c.caption), c.modified).toStdString(), c.result) << c.caption;
}

TEST_F(DialogBase, InitLoadsFieldsAndTrackingMarksUserChanges) {
  FakeHost host;
  TestDialog dlg;
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(FindControlAs<QLineEdit>(dlg, 100)->text(), "42");
  EXPECT_EQ(FindControlAs<QLineEdit>(dlg, 106)->text(), "pump");
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_FALSE(dlg.IsModified());
  EXPECT_FALSE(host.shown);
  EXPECT_EQ(dlg.windowTitle(), "Test dialog");

  // A read-only edit changes without marking the dialog.
  FindControlAs<QLineEdit>(dlg, 104)->setText("other");
  EXPECT_FALSE(dlg.IsModified());
  // A three-state box clicked into its indeterminate state does not count.
  auto* three = FindControlAs<QCheckBox>(dlg, 101);
  three->click();
  ASSERT_EQ(three->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(dlg.IsModified());
  // A radio button back at its state when it got the focus does not count.
  auto* left = FindControlAs<QRadioButton>(dlg, 102);
  left->setChecked(true);
  dlg.Tracker().NoteFocus(left);
  left->click();
  EXPECT_FALSE(dlg.IsModified());
  auto* right = FindControlAs<QRadioButton>(dlg, 103);
  dlg.Tracker().NoteFocus(right);
  right->click();
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_EQ(dlg.windowTitle(), "Test dialog *");
  dlg.ShowModified(false);
  EXPECT_EQ(dlg.windowTitle(), "Test dialog");
  FindControlAs<QLineEdit>(dlg, 100)->setText("43");
  EXPECT_EQ(dlg.windowTitle(), "Test dialog *");
}

TEST_F(DialogBase, OkStoresValidFieldsAndResumesTheToolWindows) {
  FakeHost host;
  TestDialog dlg;
  ASSERT_TRUE(dlg.InitDialog());
  FindControlAs<QLineEdit>(dlg, 100)->setText("17");
  FindControlAs<QLineEdit>(dlg, 106)->setText("valve");
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.count.Get(), 17u);
  EXPECT_EQ(dlg.name.Get(), "valve");
  EXPECT_EQ(dlg.stores, 1);
  EXPECT_EQ(g_modifiedCalls, 1);
  EXPECT_TRUE(host.shown);
  EXPECT_FALSE(AreToolWindowsSuspended());
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(DialogBase, FailedValidationReportsAndRefocusesWithTheTextSelected) {
  TestDialog dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  auto* edit = FindControlAs<QLineEdit>(dlg, 100);
  edit->setText("500");  // above the range 0..100
  ClearErrorText();
  dlg.OnOK();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.count.Get(), 42u);
  ASSERT_EQ(prompt.asked.size(), 1u);
  // The range check left its own text pending, which is what is shown.
  EXPECT_NE(prompt.asked[0].text, "Undefined validation error.");
  EXPECT_EQ(dlg.focusWidget(), edit);
  EXPECT_EQ(edit->selectedText(), "500");

  // Without a pending text the generic message is shown.
  class NoText : public TestDialog {
    bool Validate() override {
      ClearErrorText();
      return false;
    }
  } plain;
  ASSERT_TRUE(plain.InitDialog());
  prompt.asked.clear();
  plain.OnOK();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Undefined validation error.");
  EXPECT_EQ(prompt.asked[0].caption, "Validation error!");
  EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Warning);
  dlg.done(0);
  plain.done(0);
}

TEST_F(DialogBase, ATextThatIsNoNumberFailsTheExchange) {
  TestDialog dlg;
  ASSERT_TRUE(dlg.InitDialog());
  FindControlAs<QLineEdit>(dlg, 100)->setText("12a");
  EXPECT_FALSE(dlg.ApplyChanges());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Please enter a positive integer.");
  EXPECT_EQ(dlg.stores, 0);
  FindControlAs<QLineEdit>(dlg, 100)->setText(" 12 ");
  EXPECT_TRUE(dlg.ApplyChanges());
  EXPECT_EQ(dlg.count.Get(), 12u);
}

TEST_F(DialogBase, CancelOnAModifiedDialogAsksFirst) {
  FakeHost host;
  TestDialog dlg;
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  auto* name = FindControl(dlg, 106);
  auto* count = FindControl(dlg, 100);
  dlg.Tracker().NoteFocus(name);
  dlg.Tracker().NoteFocus(count);
  FindControlAs<QLineEdit>(dlg, 100)->setText("1");
  ASSERT_TRUE(dlg.IsModified());
  prompt.answer = PromptAnswer::No;
  dlg.OnCancel();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Changes have been made. These will be discarded. Proceed?");
  EXPECT_EQ(prompt.asked[0].caption, "Discard changes");
  EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.focusWidget(), name);
  EXPECT_FALSE(host.shown);
  prompt.answer = PromptAnswer::Yes;
  dlg.OnCancel();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.count.Get(), 42u);
  EXPECT_TRUE(host.shown);

  // Not modified: no question.
  TestDialog quiet;
  ASSERT_TRUE(quiet.InitDialog());
  prompt.asked.clear();
  quiet.OnCancel();
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(DialogBase, NestedSuspensionsShowThePalettesOnlyAtTheOutermostResume) {
  FakeHost host;
  SuspendToolWindows();
  SuspendToolWindows();
  EXPECT_FALSE(host.shown);
  EXPECT_TRUE(ResumeToolWindows());
  EXPECT_FALSE(host.shown);
  EXPECT_TRUE(AreToolWindowsSuspended());
  EXPECT_TRUE(ResumeToolWindows());
  EXPECT_TRUE(host.shown);
  EXPECT_FALSE(ResumeToolWindows());  // never below 0
  EXPECT_EQ(ToolWindowSuspensionDepth(), 0);
}

TEST_F(DialogBase, AFieldlessDialogValidatesAndWalksNothing) {
  CDiaGeneral dlg(nullptr, nullptr);
  FieldDesc f;
  EXPECT_TRUE(dlg.ValidateAllFields(f));
  dlg.LoadAllFields();
  dlg.StoreAllFields();
  dlg.PrepareAllFields();
  EXPECT_FALSE(dlg.FindFieldByData(&f, f));
  EXPECT_TRUE(dlg.ApplyChanges());
}

// A list view with one list of three columns.
const ControlSpec kFormControls[] = {
    {984, ControlKind::ListView, nullptr, 5, 5, 150, 80},
    {106, ControlKind::Edit, nullptr, 5, 90, 60, 12},
    {1, ControlKind::PushButton, "OK", 5, 110, 40, 14},
    {2, ControlKind::PushButton, "Cancel", 50, 110, 40, 14},
};
const DialogTemplate kForm{902, nullptr, 160, 130, kFormControls};

class TestForm : public CFormViewGeneral {
 public:
  TestForm() : CFormViewGeneral(&kForm) {
    auto* list = FindControlAs<QTreeWidget>(*this, 984);
    list->setColumnCount(3);
  }
  QTreeWidget* GetListCtrl() override { return FindControlAs<QTreeWidget>(*this, 984); }
};

TEST(ColumnWidths, ReadAsTheEntrySays) {
  EXPECT_EQ(ParseColumnWidths("80, 120,,60", 3), (std::vector<int>{80, 120, 60}));
  EXPECT_EQ(ParseColumnWidths("80", 3), (std::vector<int>{80, -1, -1}));
  EXPECT_EQ(ParseColumnWidths("", 2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(ParseColumnWidths("70000", 1), (std::vector<int>{4464}));  // low 16 bits
  EXPECT_EQ(FormatColumnWidths({50, 75, 50, 100}), "50,75,50,100");
  FramePlacement p;
  ASSERT_TRUE(FramePlacement::FromText("1,-1,-1,-1,-1,10,20,310,220", p));
  EXPECT_EQ(p.ToText(), "1,-1,-1,-1,-1,10,20,310,220");
  EXPECT_FALSE(FramePlacement::FromText("1,2,3", p));
}

// New child frames cascade by a title bar's step and start again at the
// corner before one would leave its area.
TEST(CascadePlace, StepsDownAndRightAndWrapsInsideTheArea) {
  const struct {
    int shown, step;
    QSize frame, area;
    QPoint place;
  } cases[] = {
      {0, 20, {300, 200}, {800, 600}, {0, 0}},
      {1, 20, {300, 200}, {800, 600}, {20, 20}},
      {5, 20, {300, 200}, {800, 600}, {100, 100}},
      {20, 20, {300, 200}, {800, 600}, {400, 400}},  // the last of the 21 places that fit down
      {21, 20, {300, 200}, {800, 600}, {0, 0}},      // the next starts over
      {22, 20, {300, 200}, {800, 600}, {20, 20}},
      {3, 20, {790, 200}, {800, 600}, {0, 0}},       // no room to step across
      {2, 0, {300, 200}, {800, 600}, {2, 2}},        // a style without a title bar steps by 1
      {4, 20, {900, 700}, {800, 600}, {0, 0}},       // larger than its area: the corner
  };
  for (const auto& c : cases)
    EXPECT_EQ(CascadePlace(c.shown, c.step, c.frame, c.area), c.place) << c.shown << " " << c.frame.width();
}

// A frame is kept inside its area; a zoom resizes it where it stands.
TEST(FrameInArea, KeptInsideAndResizedInPlace) {
  const QRect area(0, 0, 800, 600);
  const struct {
    QRect frame;
    QRect kept;
  } kept[] = {
      {{10, 20, 300, 200}, {10, 20, 300, 200}},    // inside already
      {{700, 500, 300, 200}, {500, 400, 300, 200}},  // past the right and bottom edges: moved in
      {{-40, -10, 300, 200}, {0, 0, 300, 200}},    // past the left and top edges
      {{100, 50, 900, 700}, {0, 0, 800, 600}},     // larger than the area: the area
      {{1058, 643, 400, 300}, {400, 300, 400, 300}},  // saved in a larger window
  };
  for (const auto& c : kept) EXPECT_EQ(KeptInArea(c.frame, area), c.kept) << c.frame.x();
  const struct {
    QRect frame;
    QSize wanted;
    QRect resized;
  } zoomed[] = {
      {{100, 50, 300, 200}, {400, 300}, {100, 50, 400, 300}},   // room enough: the wanted size in place
      {{100, 50, 300, 200}, {200, 100}, {100, 50, 200, 100}},   // smaller: in place
      {{500, 300, 300, 200}, {600, 500}, {500, 300, 300, 300}}, // to the area's edges, no further
      {{600, 500, 300, 200}, {400, 300}, {600, 500, 300, 200}}, // partly off already: not grown, not moved
      {{900, 50, 300, 200}, {400, 300}, {400, 50, 400, 300}},   // corner off the area: kept inside
  };
  for (const auto& c : zoomed) EXPECT_EQ(ResizedInPlace(c.frame, c.wanted, area), c.resized) << c.frame.x();
}

TEST_F(DialogBase, AFormViewKeepsPlacementAndColumnWidthsUnderPosition) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  Profile::App().WriteProfileString("Position", "Test list_ListCtrl", "80, 120,,60");
  Profile::App().WriteProfileString("Position", "Test list", "2,-1,-1,-1,-1,10,20,310,220");
  auto* form = new TestForm;
  QMdiSubWindow* frame = area.addSubWindow(form);
  frame->setWindowTitle("Test list");
  frame->show();
  form->OnInitialUpdate();
  QTreeWidget* list = form->GetListCtrl();
  EXPECT_EQ(list->columnWidth(0), 80);
  EXPECT_EQ(list->columnWidth(1), 120);
  EXPECT_EQ(list->columnWidth(2), 60);
  // Saved minimised, it comes back restored at its normal place.
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(frame->geometry(), QRect(10, 20, 300, 200));

  list->setColumnWidth(1, 99);
  frame->setGeometry(30, 40, 200, 150);
  form->SavePlacement();
  EXPECT_EQ(Profile::App().GetProfileString("Position", "Test list"), "1,-1,-1,-1,-1,30,40,230,190");
  EXPECT_EQ(Profile::App().GetProfileString("Position", "Test list_ListCtrl"), "80,99,60");
}

// A stored rectangle of title-bar size or off the area is not used; a
// maximised frame stores its real normal rectangle.
TEST_F(DialogBase, AFormViewStoresAndTakesOnlyARealNormalRectangle) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  for (const char* stored : {"1,-1,-1,-1,-1,0,0,100,26", "1,-1,-1,-1,-1,2000,2000,2300,2200",
                             "3,-1,-1,-1,-1,-1763573760,22029,1006790873,32659"}) {
    Profile::App().WriteProfileString("Position", "Test list", stored);
    auto* form = new TestForm;
    QMdiSubWindow* frame = area.addSubWindow(form);
    frame->setWindowTitle("Test list");
    frame->show();
    form->OnInitialUpdate();
    EXPECT_GE(form->width(), form->TemplateSize().width()) << stored;
    EXPECT_GE(form->height(), form->TemplateSize().height()) << stored;
    EXPECT_TRUE(area.rect().intersects(frame->geometry())) << stored;
    delete frame;
  }
  auto* form = new TestForm;
  QMdiSubWindow* frame = area.addSubWindow(form);
  frame->setWindowTitle("Test list");
  frame->show();
  form->OnInitialUpdate();
  frame->setGeometry(30, 40, 300, 250);
  frame->showMaximized();
  form->SavePlacement();
  EXPECT_EQ(Profile::App().GetProfileString("Position", "Test list"), "3,-1,-1,-1,-1,30,40,330,290");
}

TEST_F(DialogBase, AFormViewMarksItsFrameAndAsksBeforeDiscarding) {
  QMdiArea area;
  area.show();
  auto* form = new TestForm;
  QMdiSubWindow* frame = area.addSubWindow(form);
  frame->setWindowTitle("Block List:Project1");
  frame->show();
  area.setActiveSubWindow(frame);
  form->OnInitialUpdate();
  form->ShowModified(true);
  EXPECT_EQ(frame->windowTitle(), "Block List:Project1 *");
  prompt.answer = PromptAnswer::No;
  EXPECT_FALSE(form->CanClose());
  EXPECT_TRUE(form->IsModified());
  prompt.answer = PromptAnswer::Yes;
  EXPECT_TRUE(form->CanClose());
  EXPECT_EQ(frame->windowTitle(), "Block List:Project1");
  EXPECT_EQ(prompt.asked.size(), 2u);
  // OK and Cancel do nothing while a print preview is shown.
  CFormViewGeneral::SetPrintPreviewQuery([] { return true; });
  form->ShowModified(true);
  form->ApplyAndClose();
  EXPECT_TRUE(form->IsModified());
  CFormViewGeneral::SetPrintPreviewQuery(nullptr);
  form->ApplyAndClose();
  EXPECT_FALSE(form->IsModified());
}

}  // namespace

// A window system that hands the keyboard to no one when a modal dialog
// closes (no window manager): the window that had it takes it back, for a
// registered dialog and for one of the field-descriptor base alike; a
// window the dialog opened and left active keeps it.
TEST_F(DialogBase, AModalDialogGivesTheKeyboardBackToTheWindowThatHadIt) {
  QWidget main;
  main.resize(300, 200);
  main.show();
  main.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &main);
  // A window that takes the keyboard and goes, leaving it to no one.
  auto dropKeyboard = [] {
    uitest::DropKeyboard();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
  };
  ScopedDialog registered(9001, [&](DialogRequest&) {
    dropKeyboard();
    return int(QDialog::Accepted);
  });
  DialogRequest request;
  request.parent = &main;
  EXPECT_TRUE(RunDialogOk(9001, request));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &main);

  {
    TestDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
      dialog.reject();
      dropKeyboard();
    });
    dialog.DoModal();
  }
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &main);

  QWidget opened;
  ScopedDialog opening(9002, [&](DialogRequest&) {
    opened.show();
    opened.activateWindow();
    QApplication::processEvents();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(RunDialogOk(9002, request));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &opened);
}
