// The driver list's lines, disk locations, the versions Mark newer compares
// and the routes of cabinet entries.

#include <gtest/gtest.h>

#include "drivers/update/DriverInstaller.h"
#include "drivers/update/DriverListFile.h"

namespace {

// The tests cover the steps from a driver list to an installed file as plain functions on text,
// with no dialog, server or disk. A list is split into rows, a row's location is resolved against
// the list's own path, its version is compared with the installed one, and each cabinet entry is
// given a route and a bare file name. Each test is a table whose failure message names the input.
TEST(DriverListFile, LinesGiveRowsOfUpToFourFields) {
  // Missing fields stay empty. The fourth field takes the rest of the line, so a fifth part stays
  // in it with its TAB: "c\td". A blank line still makes an empty row, but the end of the text
  // after a final line break does not.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"four fields", "drvA\tDriver A\t2.1\tdrva.cab\r\n", {{"drvA", "Driver A", "2.1", "drva.cab"}}},
      {"no TAB", "drvB\n", {{"drvB", "", "", ""}}},
      {"five parts", "a\tb\t1.0\tc\td\n", {{"a", "b", "1.0", "c\td"}}},
      {"two fields", "a\tb", {{"a", "b", "", ""}}},
      {"empty lines count", "a\n\r\n\nb", {{"a", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}, {"b", "", "", ""}}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    const std::vector<DriverListRow> rows = ParseDriverList(c.text, 100);
    // This must be an ASSERT, because the loop below indexes the expected rows by the parsed
    // count.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].name, c.rows[i][0]) << c.what;
      EXPECT_EQ(rows[i].description, c.rows[i][1]) << c.what;
      EXPECT_EQ(rows[i].version, c.rows[i][2]) << c.what;
      EXPECT_EQ(rows[i].location, c.rows[i][3]) << c.what;
    }
  }
  // The second argument caps the rows: four lines with a limit of 2 give two rows.
  EXPECT_EQ(ParseDriverList("a\nb\nc\nd\n", 2).size(), 2u);
}

TEST(DriverListFile, ABareCabinetNameLiesBesideTheList) {
  EXPECT_EQ(ResolveDiskLocation("/upd/list.jvd", "drva.cab"), "/upd/drva.cab");
  EXPECT_EQ(ResolveDiskLocation("/x/drva.cab", "drva.cab"), "/x/drva.cab");
  // A location with a slash or a backslash, or an empty one, is returned unchanged, even when it
  // is relative.
  for (const char* kept : {"/d/x/drva.cab", "sub/drva.cab", "sub\\drva.cab", ""})
    EXPECT_EQ(ResolveDiskLocation("/upd/list.jvd", kept), kept);
}

TEST(DriverListFile, MarkNewerComparesMajorThenMinor) {
  // Parts compare as numbers, so 2.1 and 2.01 are equal (minor 1 in both). "Not installed"
  // compares like 0.0: an offered 0.1 is newer, 0.0 is not.
  const struct {
    const char* offered;
    const char* installed;
    bool newer;
  } cases[] = {
      {"2.1", "2.0", true},          {"2.1", "2.1", false}, {"2.1", "3.0", false},
      {"2.1", "Not installed", true}, {"0.0", "Not installed", false}, {"0.1", "Not installed", true},
      {"2.1", "2.01", false},         {"3", "2.9", true},    {"", "1.0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNewerVersion(ParseDriverVersion(c.offered), ParseDriverVersion(c.installed)), c.newer)
        << c.offered << " / " << c.installed;
}

TEST(DriverListFile, CabinetEntriesCountByBaseNameAndExtension) {
  using DriverUpdate::EntryRoute;
  // Both kinds of slash separate folders, so no folder part reaches baseName. The extension is
  // matched without regard to case, but the name keeps its spelling: "X.SO" is a driver called
  // "X.SO". A name that is only an extension, like ".so", is skipped.
  const struct {
    const char* name;
    EntryRoute route;
    const char* baseName;
  } cases[] = {
      {"drva.so", EntryRoute::Driver, "drva.so"},
      {"../x.so", EntryRoute::Driver, "x.so"},
      {"/abs/x.so", EntryRoute::Driver, "x.so"},
      {"a\\..\\..\\X.SO", EntryRoute::Driver, "X.SO"},
      {"drva.hlp", EntryRoute::Driver, "drva.hlp"},
      {"drva.cnt", EntryRoute::Driver, "drva.cnt"},
      {"doc/Manual.PDF", EntryRoute::Manual, "Manual.PDF"},
      {"demo.jva", EntryRoute::Demo, "demo.jva"},
      {"demo.jvb", EntryRoute::Demo, "demo.jvb"},
      {"demo.kpa", EntryRoute::Demo, "demo.kpa"},
      {"demo.kpb", EntryRoute::Demo, "demo.kpb"},
      {"drva.dll", EntryRoute::Skip, "drva.dll"},
      {"readme.txt", EntryRoute::Skip, "readme.txt"},
      {"noextension", EntryRoute::Skip, "noextension"},
      {".so", EntryRoute::Skip, ".so"},
      {"..", EntryRoute::Skip, ".."},
      {"dir/", EntryRoute::Skip, ""},
  };
  for (const auto& c : cases) {
    const DriverUpdate::RoutedEntry routed = DriverUpdate::RouteCabinetEntry(c.name);
    EXPECT_EQ(routed.route, c.route) << c.name;
    EXPECT_EQ(routed.baseName, c.baseName) << c.name;
  }
}

}  // namespace
