// The print selection in the profile section "Settings", and its two kinds
// of copy.

#include "model/core/PrintOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Profile.h"
#include "platform/TempFolder.h"

namespace {

// Ties a profile key to the field it fills through a member pointer, so one loop can set or check
// the fields without naming them. The table's order is part of the test, because the saved
// section's key names are compared with it as a sequence.
struct Key {
  const char* name;
  int32_t PrintOptions::*member;
  int32_t defaultValue;
};

// The keys in record order with the defaults of a profile that lacks them.
const Key kKeys[] = {
    {"PrintAll", &PrintOptions::printAll, 0},
    {"PrintFrom", &PrintOptions::printFrom, 0},
    {"PrintTo", &PrintOptions::printTo, 999},
    {"PrintBlockList", &PrintOptions::printBlockList, 1},
    {"PrintAlarms", &PrintOptions::printAlarms, 1},
    {"PrintTimeChannels", &PrintOptions::printTimeChannels, 1},
    {"PrintFunctionKeys", &PrintOptions::printFunctionKeys, 1},
    {"PrintLeds", &PrintOptions::printLeds, 1},
    {"PrintSymbol", &PrintOptions::printSymbol, 1},
    {"PrintSetup", &PrintOptions::printSetup, 1},
    {"PrintTextLibrary", &PrintOptions::printTextLibrary, 1},
    {"PrintBlockDiagram", &PrintOptions::printBlockDiagram, 1},
    {"BlockDiagramScale", &PrintOptions::blockDiagramScale, 0},
    {"PrintTextStrips", &PrintOptions::printTextStrips, 1},
    {"PrintXRef", &PrintOptions::printXRef, 1},
    {"PrintXRefAsView", &PrintOptions::printXRefAsView, 0},
    {"PrintBDiaAsView", &PrintOptions::printBDiaAsView, 0},
    {"PrintIONameList", &PrintOptions::printIONameList, 1},
    {"PrintPasswords", &PrintOptions::printPasswords, 1},
    {"PrintContents", &PrintOptions::printContents, 1},
    {"PrintFlyLeaf", &PrintOptions::printFlyLeaf, 1},
    {"PrintDoc", &PrintOptions::printDoc, 1},
    {"PrintDates", &PrintOptions::printDates, 1},
    {"PrintTestList", &PrintOptions::printTestList, 1},
    {"FillTextstripPage", &PrintOptions::fillTextstripPage, 0},
    {"PrintCompact", &PrintOptions::printCompact, 0},
};

struct View : PrintSectionObject {
  bool PrintSection(PrintContext&, PrintExtent&, const PrintOptions&) override { return true; }
};

class PrintOptionsTest : public ::testing::Test {
 protected:
  // The fixture's members are built before SetUp runs, so JV_PROFILE_DIR already names the
  // temporary folder when the profile is reset. TearDown resets it again while folder and variable
  // still exist.
  void SetUp() override { Profile::ResetApp(); }
  void TearDown() override { Profile::ResetApp(); }

  TempFolder tmp;
  // Must stay declared after tmp, whose path its initializer reads. Members are destroyed in
  // reverse order, so this one also goes before the folder does.
  ScopedEnv dir{"JV_PROFILE_DIR", tmp.Path().c_str()};
};

TEST_F(PrintOptionsTest, AFreshRecordIsClearedAndAMissingSectionGivesTheDefaults) {
  PrintOptions options;
  for (const Key& k : kKeys) EXPECT_EQ(options.*k.member, 0) << k.name;
  EXPECT_EQ(options.locked, 0);
  EXPECT_EQ(options.xrefView, nullptr);
  EXPECT_EQ(options.blockDiagramView, nullptr);

  // Writes to a different section, so the profile has content but no "Settings". The defaults
  // checked below then come from missing keys.
  ASSERT_TRUE(Profile::App().WriteProfileInt("General", "Other", 5));
  options.Load();
  for (const Key& k : kKeys) EXPECT_EQ(options.*k.member, k.defaultValue) << k.name;
}

TEST_F(PrintOptionsTest, SaveWritesTheKeysThatLoadReadsBack) {
  PrintOptions options;
  // Gives each field its own value, so two keys swapped in Save or Load would show. The values run
  // from -20 in steps of 7, which covers negative numbers too: PrintTo at index 2 gets 2 * 7 - 20
  // = -6.
  for (size_t i = 0; i < std::size(kKeys); ++i) options.*kKeys[i].member = static_cast<int32_t>(i) * 7 - 20;
  ASSERT_TRUE(options.Save());

  std::vector<std::string> names;
  for (const Key& k : kKeys) names.push_back(k.name);
  Profile::ResetApp();  // read back from the file
  EXPECT_EQ(Profile::App().File().GetKeyNames("Settings"), names);
  EXPECT_EQ(Profile::App().GetProfileString("Settings", "PrintTo"), "-6");

  PrintOptions loaded;
  loaded.Load();
  for (size_t i = 0; i < std::size(kKeys); ++i)
    EXPECT_EQ(loaded.*kKeys[i].member, static_cast<int32_t>(i) * 7 - 20) << kKeys[i].name;
}

TEST_F(PrintOptionsTest, AssigningKeepsTheTargetsViewsWhileACopyTakesThemAlong) {
  View xref, diagram, other;
  PrintOptions source;
  source.Load();
  source.printXRefAsView = 1;
  source.printCompact = 1;
  source.locked = 1;
  source.xrefView = &xref;
  source.blockDiagramView = &diagram;

  PrintOptions target;
  target.blockDiagramView = &other;
  // The assignment operator copies the selection but leaves locked and both view pointers as the
  // target had them: locked stays 0 although the source has 1, and blockDiagramView still points
  // to other.
  target = source;
  EXPECT_EQ(target.printXRefAsView, 1);
  EXPECT_EQ(target.printCompact, 1);
  EXPECT_EQ(target.printTo, 999);
  EXPECT_EQ(target.locked, 0);
  EXPECT_EQ(target.xrefView, nullptr);
  EXPECT_EQ(target.blockDiagramView, &other);

  PrintOptions printed;
  // Assign and the copy constructor take the whole record, including locked and the view pointers.
  // The pointers are shared, so both copies refer to the source's own views.
  printed.Assign(source);
  PrintOptions copy(source);
  for (const PrintOptions* o : {&printed, &copy}) {
    EXPECT_EQ(o->printCompact, 1);
    EXPECT_EQ(o->locked, 1);
    EXPECT_EQ(o->xrefView, &xref);
    EXPECT_EQ(o->blockDiagramView, &diagram);
  }
}

}  // namespace
