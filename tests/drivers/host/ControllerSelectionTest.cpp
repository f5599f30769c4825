// The controller system selection against the built driver libraries in a
// temporary registration, for test terminals that decide what they accept,
// which features they have and whether they check interface versions.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "codec/RecordCodec.h"
#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "platform/Clock.h"
#include "support/MinimalTerminal.h"

namespace fs = std::filesystem;

namespace {

// The dialog asks a terminal what it accepts, and the tests steer the answers through the public
// fields, which they set before opening it. The fixture gives each test a registration of its own,
// into which it copies just the libraries it needs. Expected texts mostly come from the libraries
// themselves through NamesOf. The controls are found by number: lists 979, 980 and 981 hold
// brands, protocols and models, and buttons 1 and 2 are OK and Cancel.
class SelectionTerminal : public testsupport::MinimalTerminal {
 public:
  bool SupportsControllerCode(int, uint32_t) const override { return acceptsAll; }
  int HasFeature(int feature) const override {
    for (int f : features)
      if (f == feature) return 1;
    return 0;
  }
  bool ChecksDriverInterfaceVersions() const override { return checksVersions; }
  bool GetDriverVersionLimits(int& a, int& b, int& c, int& d) const override {
    // The four values are the lowest and highest version of one range, then the same for a second
    // range.
    a = ranges[0], b = ranges[1], c = ranges[2], d = ranges[3];
    return true;
  }
  bool acceptsAll = true;
  // The two serial ports, which the libraries of the build need.
  std::vector<int> features{2, 3};
  bool checksVersions = false;
  // These limits matter only while checksVersions is set; with the default false, a library
  // outside them is still offered.
  int ranges[4] = {1, 1, 1, 1};
};

// The first protocol and its models of a library, as the library names them.
struct LibraryNames {
  std::string brand, driver, protocol, protocolUi;
  // The two lists run in parallel: the same index gives a model's key and its display text.
  std::vector<std::string> models, modelUis;
  int16_t protocols = 0;
};

// The library is opened here on its own and released on return; the result holds copies of the
// texts. Return codes are not checked, so a library that failed to answer would show up as empty
// names in the tests.
LibraryNames NamesOf(const std::string& path) {
  DPLCDriver d(path);
  LibraryNames n;
  n.driver = d.GetName();
  d.GetBrandName(n.brand);
  n.protocols = d.GetNoOfProtocols();
  d.GetProtocol(0, n.protocolUi, n.protocol);
  // Only protocol 0 is read, so the models of further protocols are not in the result.
  for (int16_t m = 0; m < d.GetNoOfPLCModels(0); ++m) {
    std::string ui, name;
    d.GetPLCModel(0, m, ui, name);
    n.models.push_back(name);
    n.modelUis.push_back(ui);
  }
  return n;
}

std::string Current(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  // Qt keeps the current item and the selection apart, so an item can be current without being
  // selected. Both are required here, and otherwise the result is an empty string.
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

class ControllerSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is created.
    drvtest::EnsureApplication();
    const std::string root = drvtest::MakeScratchFolder("selection");
    registration = root + "/SharedFiles.ini";
    setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
    // The clock is a member of the fixture, so TearDown has to uninstall it before the member is
    // destroyed.
    Clock::Install(&clock);
    clock.Advance(1000000);
    ResetDriverList();
    dir = root + "/drivers";
    fs::create_directories(dir);
    // The folder's permissions would otherwise depend on the umask of the run.
    fs::permissions(dir, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
    std::ofstream(registration) << "[HMI Drivers]\nDir=" << dir << "\n";
  }
  void TearDown() override {
    // The list is reset while the registration is still set, so that nothing read from this
    // scratch folder carries over into the next test.
    ResetDriverList();
    Clock::Install(nullptr);
    unsetenv("JV_DRIVER_REGISTRATION");
  }
  std::string Add(const std::string& library, const std::string& fileName) {
    // The folder's contents are about to change, so what was remembered about its files is dropped
    // before each copy.
    ClearDriverFileCache();
    // The file name is chosen apart from the library, which lets a test install one library twice
    // under two names. The path of the copy is returned.
    return drvtest::CopyFileTo(drvtest::LibraryPath(library), dir, fileName);
  }
  // A library of the build whose first protocol has two models or more.
  std::string AddMultiModelLibrary() {
    // The first match in the delivered order is taken, so which library it is depends on the
    // delivery. Callers read its names with NamesOf instead of assuming them.
    for (const drvtest::LibraryFile& lib : drvtest::DeliveredLibraries())
      if (NamesOf(lib.path).models.size() >= 2) return Add(lib.name, lib.name + ".so");
    // An empty path means that no library qualifies, and the callers assert on it.
    return {};
  }
  // The dialog is shown but not run modally, so control comes back to the test, which can click
  // and then read the result. The caller owns it. The dialog is given the fixture's terminal, so
  // the terminal's fields have to be set before this call.
  std::unique_ptr<CDiaSelectControllerSystem> Open(const DriverIdentity& identity) {
    auto dlg = std::make_unique<CDiaSelectControllerSystem>(terminal, identity, nullptr);
    EXPECT_TRUE(dlg->InitDialog());
    dlg->show();
    return dlg;
  }
  static QListWidget* List(CDiaSelectControllerSystem& dlg, int id) { return FindControlAs<QListWidget>(dlg, id); }

  std::string registration, dir;
  ManualClock clock;
  drvtest::RecordingPrompt prompt;
  SelectionTerminal terminal;
};

TEST(ControllerSelectionRules, InterfaceVersionRangesMustOverlap) {
  struct Case {
    uint16_t terminal[4];
    uint16_t driver[4];
    bool fits;
  };
  // Both ranges have to overlap, and a shared end is enough: 2 to 4 and 1 to 2 meet at 2 and fit.
  // In the third case the first range fits and the second does not, which refuses the driver. In
  // the last case 0x8000 would be negative as a signed number and fall below the terminal's range.
  const Case cases[] = {
      {{1, 1, 1, 1}, {1, 2, 1, 1}, true},
      {{1, 1, 1, 1}, {2, 3, 1, 1}, false},
      {{1, 1, 1, 1}, {1, 1, 2, 2}, false},
      {{2, 4, 1, 1}, {1, 2, 1, 1}, true},
      {{2, 4, 1, 1}, {5, 6, 1, 1}, false},
      {{1, 1, 3, 5}, {1, 1, 5, 9}, true},
      {{1, 1, 3, 5}, {1, 1, 0, 2}, false},
      // Unsigned: 0xFFFF is the highest version, not -1.
      {{1, 0xFFFF, 1, 1}, {0x8000, 0x9000, 1, 1}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriverInterfaceVersionsFit(c.terminal, c.driver), c.fits)
        << c.terminal[0] << "-" << c.terminal[1] << " vs " << c.driver[0] << "-" << c.driver[1];
}

TEST(ControllerSelectionRules, FeaturesGiveResourceCodesInTheDriversOrder) {
  struct Case {
    std::vector<int> features;
    std::vector<int16_t> codes;
  };
  // Codes come out in a fixed order, not in that of the features: 10 stands before 9 whether the
  // features are given as 10, 11 or as 11, 10. Features 12 and 13 lead to the same code 11, which
  // appears once even when both are present. Features 1 and 14 give no code.
  const Case cases[] = {
      {{}, {}},
      {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 10, 9}},
      {{11, 10}, {10, 9}},
      {{12}, {11}},
      {{13}, {11}},
      {{12, 13, 2}, {1, 11}},
      {{1, 14}, {}},
  };
  for (const Case& c : cases) {
    SelectionTerminal t;
    // Each case replaces the terminal's default features 2 and 3; otherwise the empty case would
    // still yield codes.
    t.features = c.features;
    EXPECT_EQ(TerminalResourceCodes(t), c.codes);
  }
}

TEST(ControllerSelectionRules, AModelWithoutPortsHasNoFeaturesAndChecksNoVersions) {
  SelectionTerminal t;
  TerminalModel& base = t;
  // Naming the class in the call bypasses the overrides, so the base class's own answers are
  // tested. A plain call would reach SelectionTerminal, which has features 2 and 3 by default.
  for (int f = 0; f <= 14; ++f) EXPECT_EQ(base.TerminalModel::HasFeature(f), 0);
  EXPECT_FALSE(base.TerminalModel::ChecksDriverInterfaceVersions());
}

TEST_F(ControllerSelection, TheTemplateHasItsThreeSortedLists) {
  Add("mewtocol_drv", "mewtocol_drv.so");
  auto dlg = Open(DriverIdentity());
  EXPECT_EQ(dlg->GetTemplateId(), 405);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Select controller system");
  for (int id : {979, 980, 981}) {
    QListWidget* list = List(*dlg, id);
    // A missing control would give a null pointer, so the test stops here rather than use it in
    // the next check.
    ASSERT_NE(list, nullptr) << id;
    EXPECT_TRUE(list->isSortingEnabled()) << id;
  }
  EXPECT_NE(FindControlAs<QAbstractButton>(*dlg, 1), nullptr);
  EXPECT_NE(FindControlAs<QAbstractButton>(*dlg, 2), nullptr);
}

TEST_F(ControllerSelection, TheHandedInIdentityIsPreselectedAndOkTakesTheChoice) {
  const std::string path = AddMultiModelLibrary();
  ASSERT_FALSE(path.empty()) << "no library of the build has two models";
  Add("mewtocol_drv", "mewtocol_drv.so");
  const LibraryNames n = NamesOf(path);
  // The second model is handed in on purpose: had the first been used, a dialog that ignored the
  // identity and selected the first model would pass as well.
  auto dlg = Open(DriverIdentity(n.driver, n.protocol, n.models[1]));
  EXPECT_EQ(Current(List(*dlg, 979)), n.brand);
  EXPECT_EQ(Current(List(*dlg, 980)), n.protocolUi);
  EXPECT_EQ(Current(List(*dlg, 981)), n.modelUis[1]);
  // The choice is confirmed without touching the lists, so the preselection alone must be enough
  // for OK to accept.
  FindControlAs<QAbstractButton>(*dlg, 1)->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->GetIdentity(), DriverIdentity(n.driver, n.protocol, n.models[1]));
  EXPECT_EQ(dlg->GetModelText(), n.modelUis[1]);
}

TEST_F(ControllerSelection, WhatIsNotOfferedFallsBackToTheFirstItems) {
  const std::string path = AddMultiModelLibrary();
  ASSERT_FALSE(path.empty());
  Add("mewtocol_drv", "mewtocol_drv.so");
  const LibraryNames n = NamesOf(path);
  {
    // A driver the terminal is not offered: first brand, protocol, model.
    auto dlg = Open(DriverIdentity("nosuch_drv", n.protocol, n.models[1]));
    // The protocol and model named here do exist in an installed library, but with an unknown
    // driver they are not used, and all three lists start at row 0.
    for (int id : {979, 980, 981}) EXPECT_EQ(List(*dlg, id)->currentRow(), 0) << id;
  }
  {
    // The protocol is offered, the model is not.
    auto dlg = Open(DriverIdentity(n.driver, n.protocol, "NoSuchModel"));
    EXPECT_EQ(Current(List(*dlg, 979)), n.brand);
    EXPECT_EQ(Current(List(*dlg, 980)), n.protocolUi);
    // The fallback reaches only as far as needed: brand and protocol keep what was asked for, and
    // only the model goes to the first item.
    EXPECT_EQ(List(*dlg, 981)->currentRow(), 0);
  }
}

TEST_F(ControllerSelection, TwoLibrariesOfOneBrandShareTheBrandItem) {
  Add("mewtocol_drv", "mewtocol_drv.so");
  // The same library is installed again under another file name, which gives two drivers with the
  // same brand, protocols and models.
  const std::string second = Add("mewtocol_drv", "mewtocol_b_drv.so");
  const LibraryNames n = NamesOf(second);
  auto dlg = Open(DriverIdentity("mewtocol_b_drv", n.protocol, n.models[0]));
  QListWidget* brands = List(*dlg, 979);
  ASSERT_EQ(brands->count(), 1);
  EXPECT_EQ(brands->item(0)->text().toStdString(), n.brand);
  // Brands are merged but protocols are not: a library with 2 protocols would give 4 items here.
  EXPECT_EQ(List(*dlg, 980)->count(), 2 * n.protocols) << "the protocols of both libraries";
  // The user's choice of a protocol fills the models of that library.
  List(*dlg, 980)->setCurrentRow(1);
  // The count is that of one library, so the models are replaced when the protocol changes and not
  // added to those already listed.
  EXPECT_EQ(List(*dlg, 981)->count(), static_cast<int>(n.models.size()));
}

TEST_F(ControllerSelection, VersionsCountOnlyOnTerminalsThatCheckThem) {
  const std::string path = Add("mewtocol_drv", "mewtocol_drv.so");
  const LibraryNames n = NamesOf(path);
  DPLCDriver d(path);
  ASSERT_EQ(d.SelectPLCModel(n.protocol, n.models[0]), 1);
  // The order is the one GetDriverVersionLimits uses, so the values can later be copied straight
  // into the terminal's ranges.
  int16_t v[4] = {};
  ASSERT_EQ(d.GetInterfaceVersions(v[0], v[1], v[2], v[3]), 1);
  // Ranges above the library's versions.
  terminal.ranges[0] = terminal.ranges[1] = v[1] + 1;
  // The terminal's first range now starts and ends one above the library's highest version: for a
  // highest version of 2 it is 3 to 3. The library is still offered, because the check is off.
  EXPECT_EQ(Open(DriverIdentity())->findChild<QListWidget*>("979")->count(), 1) << "versions are not checked";
  terminal.checksVersions = true;
  // Only the switch has changed since the last dialog, so the empty list is due to the version
  // check. A new dialog is opened each time, since the list is read from a freshly built one.
  EXPECT_EQ(List(*Open(DriverIdentity()), 979)->count(), 0);
  terminal.ranges[0] = v[0];
  terminal.ranges[1] = v[1];
  terminal.ranges[2] = v[2];
  terminal.ranges[3] = v[3];
  // With the library's own ranges the overlap is complete, and it is offered again while the check
  // stays on.
  EXPECT_EQ(List(*Open(DriverIdentity()), 979)->count(), 1);
}

TEST_F(ControllerSelection, WithoutTheResourcesADriverNeedsItIsNotOffered) {
  Add("mewtocol_drv", "mewtocol_drv.so");
  terminal.features = {};
  EXPECT_EQ(List(*Open(DriverIdentity()), 979)->count(), 0);
  // One of the two default ports is enough, so the library needs either of them and not both.
  terminal.features = {3};
  EXPECT_EQ(List(*Open(DriverIdentity()), 979)->count(), 1) << "RS-422 alone will do";
}

TEST_F(ControllerSelection, NothingFitsAndOkStaysOpenCancelKeepsTheIdentity) {
  Add("mewtocol_drv", "mewtocol_drv.so");
  terminal.acceptsAll = false;
  // The driver is installed, so the empty lists below come from the terminal's refusal and not
  // from a missing library.
  const DriverIdentity handed("mewtocol_drv", "X", "Y");
  auto dlg = Open(handed);
  for (int id : {979, 980, 981}) EXPECT_EQ(List(*dlg, id)->count(), 0) << id;
  // There is no model to take, so the click must not close the dialog. The Cancel click below
  // relies on it still being open.
  FindControlAs<QAbstractButton>(*dlg, 1)->click();
  EXPECT_TRUE(dlg->isVisible()) << "OK without a model does nothing";
  FindControlAs<QAbstractButton>(*dlg, 2)->click();
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  // Cancel hands back the identity exactly as it came in, although nothing in the lists matched
  // it.
  EXPECT_EQ(dlg->GetIdentity(), handed);
  EXPECT_TRUE(dlg->GetModelText().empty());
}

TEST_F(ControllerSelection, OnlyTheUsersModelChoiceEnablesOk) {
  Add("mewtocol_drv", "mewtocol_drv.so");
  auto dlg = Open(DriverIdentity());
  auto* ok = FindControlAs<QAbstractButton>(*dlg, 1);
  QListWidget* models = List(*dlg, 981);
  // Row -1 leaves the list without a current item, which is the state in which OK has to be
  // disabled.
  models->setCurrentRow(-1);
  EXPECT_FALSE(ok->isEnabled());
  models->setCurrentRow(0);
  EXPECT_TRUE(ok->isEnabled());
}

// The mouse selects as the keys do: a click on another brand fills its
// protocols and models, a click on a model enables OK, and a protocol of a
// single model can be confirmed.
TEST_F(ControllerSelection, AClickSelectsAsTheKeysDo) {
  const std::string other = AddMultiModelLibrary();
  ASSERT_FALSE(other.empty());
  const std::string mewtocol = Add("mewtocol_drv", "mewtocol_drv.so");
  const LibraryNames n = NamesOf(mewtocol);
  // The single-model case depends on this. If the library gained a second model in its first
  // protocol, the later count of one would fail too, and the message here tells why.
  ASSERT_EQ(n.models.size(), 1u) << "the first protocol has one model";
  // The dialog starts on the other library, so the click on the brand below has to change all
  // three lists.
  auto dlg = Open(DriverIdentity(NamesOf(other).driver, NamesOf(other).protocol, NamesOf(other).models[1]));
  QListWidget* brands = List(*dlg, 979);
  QListWidget* protocols = List(*dlg, 980);
  QListWidget* models = List(*dlg, 981);
  auto* ok = FindControlAs<QAbstractButton>(*dlg, 1);
  const auto click = [](QListWidget* list, const std::string& text) {
    // The whole text has to match, without regard to case. Exactly one hit is required, as the
    // click would otherwise be ambiguous.
    const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(text), Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << text;
    // Item views take mouse events on their viewport, and visualItemRect gives the item's place in
    // the same coordinates. The dialog has to be laid out for this, which Open sees to by showing
    // it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
  };
  // With a single brand, the click would land on the item already selected and prove nothing.
  ASSERT_NE(brands->count(), 1) << "two brands";
  click(brands, n.brand);
  EXPECT_EQ(Current(brands), n.brand);
  ASSERT_GT(protocols->count(), 0);
  click(protocols, n.protocolUi);
  EXPECT_EQ(Current(protocols), n.protocolUi);
  // Only the models of the clicked protocol may be left, so those of the library selected at the
  // start must be gone.
  ASSERT_EQ(models->count(), 1);
  click(models, n.modelUis[0]);
  EXPECT_EQ(Current(models), n.modelUis[0]);
  EXPECT_TRUE(ok->isEnabled());
  // This is a real mouse event, which a disabled button ignores, so acceptance also shows that OK
  // was enabled.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->GetIdentity(), DriverIdentity(n.driver, n.protocol, n.models[0]));
}

}  // namespace
