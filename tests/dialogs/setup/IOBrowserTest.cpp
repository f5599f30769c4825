// The I/O Browser (104): its page over a sorted name source (search, steps,
// scrolls, key moves, refused addresses) and the dialog on a signal field
// group (modes, held scroll buttons, OK with and without a selection).

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "dialogs/setup/IOBrowserDialog.h"
#include "dialogs/setup/IOBrowserPage.h"
#include "model/core/IOProperty.h"
#include "model/project/ProjectFile.h"
#include "support/SortedNameSource.h"
#include "support/TestDriver.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using namespace setupdialogtest;
using testsupport::SortedNameSource;
using P = IOBrowserPage;
using D = CDiaIOBrowser;

// 10,000 entries, and two the test driver refuses: "X5" (no such device)
// and "D10000" (beyond D9999), placed inside both orders.
std::vector<SortedNameSource::Entry> Names() {
  auto e = SortedNameSource::Numbered(10000);
  e.emplace_back("X5", "Name05000a");
  e.emplace_back("D10000", "Name00001a");
  return e;
}

class IOBrowserPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    driver = MakeTestDriver();
    context.SetDriver(driver.get());
  }
  P MakePage(int mode, int pageSize = 11) {
    P page(&names, [this](const std::string& a) { return driver->ValidateIO(a) != 0; });
    page.SetMode(mode);
    page.SetPageSize(pageSize);
    return page;
  }
  static std::string Key(const P& page, int line) { return page.KeyOfLine(page.Lines()[static_cast<size_t>(line)]); }

  FixedContext context;
  std::unique_ptr<DPLCDriver> driver;
  SortedNameSource names{Names()};
};

TEST_F(IOBrowserPageTest, AMatchingPrefixShowsMidPageAndOneMatchingNothingItsLongestStart) {
  struct Case {
    int mode;
    std::string search;
    bool matched;
    std::string firstKey;     // the first line's key
    std::string selectedKey;  // "" = no selection
  };
  // The source orders addresses as plain text: the five above D5000 are
  // D4998, D4999, D5, D50 and D500.
  const Case cases[] = {
      {P::kByName, "Name050", true, "Name04995", "Name05000"},
      {P::kByDevice, "D5000", true, "D4998", "D5000"},
      {P::kByName, "Name05x", false, "Name05000", ""},
      {P::kByDevice, "D12Q", false, "D12", ""},
      {P::kByName, "Zed", false, "Name00000", ""},
  };
  for (const Case& c : cases) {
    P page = MakePage(c.mode);
    EXPECT_EQ(page.FillList(true, c.search), c.matched) << c.search;
    ASSERT_EQ(page.Lines().size(), 11u) << c.search;
    EXPECT_EQ(Key(page, 0), c.firstKey) << c.search;
    if (c.selectedKey.empty()) {
      EXPECT_EQ(page.Selected(), -1) << c.search;
    } else {
      ASSERT_GE(page.Selected(), 0) << c.search;
      EXPECT_EQ(Key(page, page.Selected()), c.selectedKey) << c.search;
      EXPECT_EQ(page.Selected(), 5) << c.search;  // the middle of 11 lines
    }
  }
}

TEST_F(IOBrowserPageTest, KeysAtTheEdgeMoveThePageByOneLineOrPageMinusOne) {
  P page = MakePage(P::kByName);
  page.FillList(false, "Name00100");
  ASSERT_EQ(Key(page, 0), "Name00100");
  page.SelectLine(10);
  const std::string lastBefore = Key(page, 10);
  page.KeyNavigation(P::kKeyDown);
  EXPECT_EQ(Key(page, 0), "Name00101");  // the first line dropped
  EXPECT_EQ(Key(page, 10), "Name00111");
  EXPECT_EQ(Key(page, 9), lastBefore);
  EXPECT_EQ(page.Selected(), 10);
  page.KeyNavigation(P::kKeyPageDown);
  EXPECT_EQ(Key(page, 10), "Name00121");  // page - 1 = 10 more
  EXPECT_EQ(page.Lines().size(), 11u);
  // Inside the page the selection moves as the list's own would.
  page.KeyNavigation(P::kKeyUp);
  EXPECT_EQ(page.Selected(), 9);
  EXPECT_EQ(Key(page, 0), "Name00111");
  page.SelectLine(0);
  page.KeyNavigation(P::kKeyUp);
  EXPECT_EQ(Key(page, 0), "Name00110");
  EXPECT_EQ(page.Selected(), 0);
  EXPECT_EQ(page.Lines().size(), 11u);
}

TEST_F(IOBrowserPageTest, RefusedAddressesNeverShowInEitherOrderOrDirection) {
  for (int mode : {P::kByDevice, P::kByName}) {
    P page = MakePage(mode, 7);
    page.FillList(true, "");
    std::set<std::string> seen;
    for (int i = 0; i < 10000 / 6 + 2; ++i) {
      for (const std::string& line : page.Lines()) seen.insert(line.substr(0, line.find('\t')));
      page.Scroll(P::kPageDown);
    }
    for (int i = 0; i < 10000 / 6 + 2; ++i) {
      for (const std::string& line : page.Lines()) seen.insert(line.substr(0, line.find('\t')));
      page.Scroll(P::kPageUp);
    }
    EXPECT_EQ(seen.size(), 10000u) << mode;
    EXPECT_EQ(seen.count("X5"), 0u);
    EXPECT_EQ(seen.count("D10000"), 0u);
    // Searching a refused entry's own key lands on the next usable one.
    page.FillList(false, mode == P::kByName ? "Name05000a" : "X5");
    for (const std::string& line : page.Lines()) {
      EXPECT_EQ(line.find("X5"), std::string::npos);
    }
  }
}

TEST_F(IOBrowserPageTest, AnEmptyListAndNoSourceStayEmpty) {
  SortedNameSource empty({});
  P page(&empty, nullptr);
  page.SetPageSize(5);
  EXPECT_FALSE(page.FillList(true, "D1"));
  page.Scroll(P::kLineDown);
  page.KeyNavigation(P::kKeyDown);
  EXPECT_TRUE(page.Lines().empty());
  P none(nullptr, nullptr);
  none.SetMode(P::kByName);
  EXPECT_EQ(none.GetMode(), P::kNoSource);
  none.FillList(true, "D1");
  EXPECT_TRUE(none.Lines().empty());
}

TEST_F(IOBrowserPageTest, PagingAsksOnlyForTheLinesComingIntoView) {
  P page = MakePage(P::kByDevice, 20);
  page.FillList(true, "D5");
  names.lookups = 0;
  page.Scroll(P::kPageDown);
  // One positioning look-up and page - 1 steps.
  EXPECT_LE(names.lookups, 21);
}

// The dialog on a group in a window of its own.
class IOBrowserDialogTest : public SetupDialogTest {
 protected:
  void SetUp() override {
    SetupDialogTest::SetUp();
    ASSERT_NE(MakeProject(kR700V4), nullptr);
    holder = std::make_unique<QWidget>();
    address = new QLineEdit(holder.get());
    browse = new QPushButton("I/O", holder.get());
    index = new QComboBox(holder.get());
    datatype = new QComboBox(holder.get());
    name = new QLineEdit(holder.get());
    group = std::make_unique<IOSignalFieldGroup>();
    group->Attach(nullptr, address, browse, index, datatype, name, &signal);
    group->Exchange(false);
    group->RefreshEnable();
  }
  // A context like the shell's with the test's name source and driver.
  std::unique_ptr<FixedContext> WithNames(IONameSource* source, DPLCDriver* drv = nullptr) {
    DProject* project = GetCurrentProject();
    TerminalModel* terminal = GetCurrentTerminal();
    DPLCDriver* driver = drv ? drv : GetCurrentDriver();
    auto c = std::make_unique<FixedContext>();
    c->SetProject(project);
    c->SetTerminal(terminal);
    c->SetDriver(driver);
    c->SetTagLink(source);
    return c;
  }
  static QListWidget* List(const QWidget& dlg) { return FindControlAs<QListWidget>(dlg, D::kList); }

  void TearDown() override {
    group.reset();
    holder.reset();
    SetupDialogTest::TearDown();
  }

  std::unique_ptr<QWidget> holder;
  QLineEdit* address = nullptr;
  QPushButton* browse = nullptr;
  QComboBox* index = nullptr;
  QComboBox* datatype = nullptr;
  QLineEdit* name = nullptr;
  IOProperty signal;
  std::unique_ptr<IOSignalFieldGroup> group;
  SortedNameSource names{Names()};
};

TEST_F(IOBrowserDialogTest, TheGroupsIOButtonRunsTheRegisteredBrowserOnTheGroup) {
  EXPECT_TRUE(HasDialog(D::kTemplateId));
  EXPECT_TRUE(browse->isEnabled());
  void* asked = nullptr;
  ScopedDialog scripted(D::kTemplateId, [&](DialogRequest& r) {
    asked = r.object;
    return int(QDialog::Accepted);
  });
  browse->click();
  EXPECT_EQ(asked, group.get());
}

TEST_F(IOBrowserDialogTest, OkWritesTheSelectedEntryOrTheTypedTextWithAnEmptyComment) {
  auto c = WithNames(&names);
  address->setText("D7");
  name->setText("old comment");
  {
    D dlg(*group);
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle(), "I/O Browser");
    EXPECT_TRUE(Button(dlg, D::kByDevice)->isChecked());
    ASSERT_GT(List(dlg)->count(), 2);
    ASSERT_GE(List(dlg)->currentRow(), 0);
    EXPECT_EQ(List(dlg)->currentItem()->text(), "D7\tName00007");
    // A click on the next line, then OK.
    const int row = List(dlg)->currentRow() + 1;
    QTest::mouseClick(List(dlg)->viewport(), Qt::LeftButton, {},
                      List(dlg)->visualItemRect(List(dlg)->item(row)).center());
    EXPECT_EQ(Edit(dlg, D::kSearch)->text(), "D70");
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(address->text(), "D70");
  EXPECT_EQ(name->text(), "Name00070");
  {
    D dlg(*group);
    dlg.InitDialog();
    Type(dlg, D::kSearch, "M12Q");
    EXPECT_EQ(List(dlg)->currentRow(), -1);
    Click(dlg, 1);
  }
  EXPECT_EQ(address->text(), "M12Q");
  EXPECT_EQ(name->text(), "");
}

TEST_F(IOBrowserDialogTest, WithoutANameSourceTheModeControlsAreDisabledAndTypingStillWorks) {
  auto c = WithNames(nullptr);
  D dlg(*group);
  dlg.InitDialog();
  for (int id : {D::kModeGroup, D::kByDevice, D::kByName}) {
    EXPECT_FALSE(Enabled(dlg, id)) << id;
  }
  EXPECT_FALSE(Button(dlg, D::kByDevice)->isChecked());
  EXPECT_EQ(List(dlg)->count(), 0);
  Type(dlg, D::kSearch, "D100");
  Click(dlg, 1);
  EXPECT_EQ(address->text(), "D100");
}

TEST_F(IOBrowserDialogTest, AKesto32DriverOpensByNameAndAModeSwitchReordersThePage) {
  auto kesto = std::make_unique<DPLCDriver>(test_driver::EntryPoints(), "/opt/drivers/KESTO32.so");
  auto c = WithNames(&names, kesto.get());
  D dlg(*group);
  dlg.InitDialog();
  EXPECT_TRUE(Button(dlg, D::kByName)->isChecked());
  EXPECT_EQ(dlg.Page().GetMode(), P::kByName);
  EXPECT_TRUE(List(dlg)->item(0)->text().endsWith("Name00000"));
  Click(dlg, D::kByDevice);
  EXPECT_EQ(dlg.Page().GetMode(), P::kByDevice);
  EXPECT_TRUE(List(dlg)->item(0)->text().startsWith("D0\t"));
  EXPECT_EQ(Edit(dlg, D::kSearch)->text(), "");
}

// A mode switch empties the search text as a change of the text: the page
// of the new order starts at its first entry with that line selected, even
// where the old text matched an entry of the new order.
TEST_F(IOBrowserDialogTest, AModeSwitchEmptiesTheSearchAndStartsThePageAtTheFirstEntry) {
  auto c = WithNames(&names);
  D dlg(*group);
  dlg.InitDialog();
  ASSERT_TRUE(Button(dlg, D::kByDevice)->isChecked());
  Type(dlg, D::kSearch, "Name0500");
  Click(dlg, D::kByName);
  EXPECT_EQ(dlg.Page().GetMode(), P::kByName);
  EXPECT_EQ(Edit(dlg, D::kSearch)->text(), "");
  ASSERT_GT(List(dlg)->count(), 0);
  EXPECT_TRUE(List(dlg)->item(0)->text().endsWith("\tName00000")) << List(dlg)->item(0)->text().toStdString();
  EXPECT_EQ(List(dlg)->currentRow(), 0);
}

// The index choice: an empty entry and "Index 1" ... "Index n" of the
// terminal, the group's register chosen; the one picked here goes back to
// the group with the signal on OK. A group without a usable index choice
// leaves it disabled and empty.
TEST_F(IOBrowserDialogTest, TheIndexChoiceShowsTheGroupsRegisterAndOkWritesThePickedOne) {
  auto c = WithNames(&names);
  IndexRegisterCount* registers = GetCurrentTerminal()->GetIndexRegisters();
  ASSERT_NE(registers, nullptr);
  const int n = static_cast<int>(registers->GetCount());
  ASSERT_GE(n, 3);
  ASSERT_TRUE(index->isEnabled());
  address->setText("D7");
  index->setCurrentIndex(index->findText("I2"));
  ASSERT_EQ(index->currentText(), "I2");
  {
    D dlg(*group);
    dlg.InitDialog();
    auto* mine = FindControlAs<QComboBox>(dlg, D::kIndex);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isEnabled());
    ASSERT_EQ(mine->count(), n + 1);
    EXPECT_EQ(mine->itemText(0), "");
    for (int i = 1; i <= n; ++i) EXPECT_EQ(mine->itemText(i), QString("Index %1").arg(i));
    EXPECT_EQ(mine->currentText(), "Index 2");
    mine->setCurrentIndex(mine->findText("Index 3"));
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(address->text(), "D7");
  EXPECT_EQ(index->currentText(), "I3");
  EXPECT_EQ(name->text(), "Name00007");
  // Cancel writes nothing back.
  {
    D dlg(*group);
    dlg.InitDialog();
    FindControlAs<QComboBox>(dlg, D::kIndex)->setCurrentIndex(1);
    Type(dlg, D::kSearch, "D9");
    Click(dlg, 2);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(address->text(), "D7");
  EXPECT_EQ(index->currentText(), "I3");
  index->setEnabled(false);
  D dlg(*group);
  dlg.InitDialog();
  EXPECT_FALSE(FindControlAs<QComboBox>(dlg, D::kIndex)->isEnabled());
  EXPECT_EQ(FindControlAs<QComboBox>(dlg, D::kIndex)->count(), 0);
}

TEST_F(IOBrowserDialogTest, AHeldScrollButtonStepsAtOnceAfter300msThenEvery100ms) {
  auto c = WithNames(&names);
  address->setText("D1");
  D dlg(*group);
  dlg.InitDialog();
  const QString first = List(dlg)->item(0)->text();
  auto* lineDown = Button(dlg, D::kLineDown);
  ASSERT_NE(lineDown, nullptr);
  QTest::mousePress(lineDown, Qt::LeftButton);
  EXPECT_EQ(List(dlg)->item(0)->text(), FromAnsi(dlg.Page().Lines()[1 - 1]));
  EXPECT_NE(List(dlg)->item(0)->text(), first);
  ASSERT_TRUE(dlg.RepeatTimer()->isActive());
  EXPECT_EQ(dlg.RepeatTimer()->interval(), D::kFirstDelay);
  const QString afterOne = List(dlg)->item(0)->text();
  emit dlg.RepeatTimer()->timeout({});
  EXPECT_NE(List(dlg)->item(0)->text(), afterOne);
  EXPECT_EQ(dlg.RepeatTimer()->interval(), D::kRepeatDelay);
  EXPECT_TRUE(dlg.RepeatTimer()->isActive());
  QTest::mouseRelease(lineDown, Qt::LeftButton);
  EXPECT_FALSE(dlg.RepeatTimer()->isActive());
  // Down on the last line through the keyboard moves the page by one.
  List(dlg)->setFocus();
  List(dlg)->setCurrentRow(List(dlg)->count() - 1);
  const QString last = List(dlg)->item(List(dlg)->count() - 1)->text();
  QTest::keyClick(List(dlg), Qt::Key_Down);
  EXPECT_EQ(List(dlg)->item(List(dlg)->count() - 2)->text(), last);
  EXPECT_EQ(List(dlg)->currentRow(), List(dlg)->count() - 1);
}

// The help calls a driver of the next test was asked.
std::vector<std::pair<int32_t, int32_t>> helpCalls;

// "Controller Help" opens the driver's help, its library's help file (the
// library's path with ".hlp"): the button is enabled only where the library
// offers help and that file is there, and a click asks the driver for it
// with 1 and 0x10000. Cancel leaves the project byte for byte as it was.
TEST_F(IOBrowserDialogTest, ControllerHelpOnlyWhereTheDriversHelpFileIs) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/jv-driver-help-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  struct Case {
    bool offersHelp;  // the library exports ld_ShowHelp
    bool file;        // help_drv.hlp lies beside it
    bool enabled;
  };
  const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  DProject* project = GetCurrentProject();
  const std::string before = ProjectFileBytes(*project, ProjectFileKind::Binary);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offersHelp << c.file);
    LdEntryPoints entries = test_driver::EntryPoints();
    if (c.offersHelp)
      entries.ShowHelp = [](int32_t command, int32_t data) -> int16_t {
        helpCalls.emplace_back(command, data);
        return 1;
      };
    fs::remove(folder / "help_drv.hlp");
    if (c.file) std::ofstream(folder / "help_drv.hlp") << "help";
    DPLCDriver driver(entries, (folder / "help_drv.so").string());
    EXPECT_EQ(driver.GetHelpFile(), c.enabled ? (folder / "help_drv.hlp").string() : "");
    auto context = WithNames(&names, &driver);
    helpCalls.clear();
    D dlg(*group);
    uitest::ShowActive(dlg);
    dlg.InitDialog();
    EXPECT_EQ(Enabled(dlg, D::kControllerHelp), c.enabled);
    Click(dlg, D::kControllerHelp);
    const std::vector<std::pair<int32_t, int32_t>> asked =
        c.enabled ? std::vector<std::pair<int32_t, int32_t>>{{1, 0x10000}} : std::vector<std::pair<int32_t, int32_t>>{};
    EXPECT_EQ(helpCalls, asked);
    EXPECT_TRUE(dlg.isVisible());
    Click(dlg, 2);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(ProjectFileBytes(*project, ProjectFileKind::Binary), before);
  }
  fs::remove_all(folder);
}

}  // namespace
