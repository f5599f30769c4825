// Driver identities and the legacy controller table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "common/DriverTestSupport.h"
#include "platform/Profile.h"

namespace {

// Uses EXPECT, so a wrong identity shows all its wrong parts at once.
void ExpectIdentity(const DriverIdentity& id, const char* driver, const char* protocol, const char* model) {
  EXPECT_EQ(id.GetDriver(), driver);
  EXPECT_EQ(id.GetProtocol(), protocol);
  EXPECT_EQ(id.GetModel(), model);
}

// The answer is a controller code, and 0 stands for a name that no row has.
TEST(LegacyControllerTable, FindsModelCodesByAnyNameColumn) {
  EXPECT_EQ(FindLegacyModelCode("h2/s"), 3);
  EXPECT_EQ(FindLegacyModelCode("KZ"), 21);
  // Several rows can share a name, so the order of the table is part of its behaviour: moving a
  // row can change the code that is found.
  EXPECT_EQ(FindLegacyModelCode("hseries"), 1) << "the first entry that has the name";
  EXPECT_EQ(FindLegacyModelCode("PALDOR_WNH"), 35);
  EXPECT_EQ(FindLegacyModelCode("SLC"), 38);
  EXPECT_EQ(FindLegacyModelCode("nothing"), 0);
  EXPECT_EQ(FindLegacyModelCode(""), 0) << "empty columns match nothing";
}

// The controller code alone does not settle the library: for code 1 the last two numbers choose, 0
// and 0 giving paldor_hcpu_drv, 1 and 0 paldor_z24_drv, 0 and 1 paldor_hdp_drv.
TEST(LegacyControllerTable, IdentitiesFromCodes) {
  ExpectIdentity(DriverIdentity(1, int16_t{0}, 0, 0), "paldor_hcpu_drv", "Paldor H CPU", "PaldorH");
  ExpectIdentity(DriverIdentity(1, int16_t{0}, 1, 0), "paldor_z24_drv", "Paldor H Z24", "PaldorH");
  ExpectIdentity(DriverIdentity(1, int16_t{0}, 0, 1), "paldor_hdp_drv", "Paldor H DP", "PaldorH");
  // The second argument is the variant, as a number or as a language name. The typed int16_t and
  // std::string values choose between the two constructors; here variant 1 gives the model ending
  // in GER.
  ExpectIdentity(DriverIdentity(37, int16_t{1}, 0, 0), "s7_dp_drv", "SIS7DP", "S7_SIMATIC_GER");
  ExpectIdentity(DriverIdentity(36, std::string("german"), 0, 1), "s5_dp_drv", "SIS5DP", "S5DP_GER");
  ExpectIdentity(DriverIdentity(36, std::string("English"), 0, 0), "s5_pg_drv", "SIS5PG", "S5PG_ENG");
  // A code that the table lacks gives an empty identity, and so does a known code such as 36 with
  // a pair of numbers that no row has.
  EXPECT_TRUE(DriverIdentity(99, int16_t{0}, 0, 0).IsEmpty());
  EXPECT_TRUE(DriverIdentity(36, int16_t{1}, 5, 5).IsEmpty());
}

TEST(LegacyControllerTable, LegacyQueriesByNames) {
  DriverIdentity kz("paldor_kzcpu_drv", "paldor kz cpu", "paldor_kz0n");
  // The answer is in the spelling of the table, not in the lower case the identity was given.
  EXPECT_EQ(kz.GetLegacyModelName(), "Paldor_KZ0n");
  EXPECT_EQ(kz.GetLegacyModelCode(), 23);
  DriverIdentity s7("s7_dp_drv", "SIS7DP", "S7_SIMATIC_GER");
  EXPECT_EQ(s7.GetLegacyProtocolFlags(), 1) << "the first of the two rows decides";
  EXPECT_EQ(s7.GetLegacyModelSubCode(), 1);
  EXPECT_EQ(s7.GetLegacyModelText(), "SIMATIC");
  DriverIdentity z24("paldor_z24_drv", "Paldor H Z24", "PaldorH3A");
  EXPECT_EQ(z24.GetLegacyProtocolCode(), 1);
  EXPECT_EQ(z24.GetLegacyModelCode(), 12);
  // A driver outside the table is no error: the numbers come back as 0 and the texts empty.
  DriverIdentity unknown("mewtocol_drv", "MEWTOCOL-COM", "MEWTOCOL-COM");
  EXPECT_EQ(unknown.GetLegacyModelCode(), 0);
  EXPECT_EQ(unknown.GetLegacyModelSubCode(), 0);
  EXPECT_EQ(unknown.GetLegacyModelText(), "");
  EXPECT_EQ(unknown.GetLegacyModelName(), "");
  EXPECT_EQ(unknown.GetLegacyProtocolCode(), 0);
  EXPECT_EQ(unknown.GetLegacyProtocolFlags(), 0);
}

// The renaming happens when an identity is constructed, so whoever reads old names from a file
// gets the new library without a step of its own. The old library name is found in any letter
// case, the protocol only as written.
TEST(LegacyControllerTable, OldAllInOneLibrariesMapToTheirSuccessors) {
  struct Case {
    const char* driver;
    const char* protocol;
    const char* newDriver;
    const char* newProtocol;
  } cases[] = {
      {"PALDOR_LEGACY_DRV", "Paldor H CPU", "paldor_hcpu_drv", "Paldor H CPU"},
      {"paldor_legacy_drv", "Paldor KZ CPU", "paldor_kzcpu_drv", "Paldor KZ CPU"},
      {"paldor_legacy_drv", "Paldor H Z24", "paldor_z24_drv", "Paldor H Z24"},
      // The library names this protocol "Paldor H DP": the old name is mapped too.
      {"paldor_legacy_drv", "Paldor H PB", "paldor_hdp_drv", "Paldor H DP"},
      {"simatic_legacy_drv", "SIS5PG", "s5_pg_drv", "SIS5PG"},
      {"simatic_legacy_drv", "SIS5DP", "s5_dp_drv", "SIS5DP"},
      {"simatic_legacy_drv", "SIS7MPI", "s7_mpi_drv", "SIS7MPI"},
      {"simatic_legacy_drv", "SIS7DP", "s7_dp_drv", "SIS7DP"},
      {"ab_legacy_drv", "Allen Bradley DF1", "df1_drv", "Allen Bradley DF1"},
      // Protocols are compared case-sensitively; other pairs stay.
      {"paldor_legacy_drv", "paldor h cpu", "paldor_legacy_drv", "paldor h cpu"},
      {"paldor_legacy_drv", "SIS5PG", "paldor_legacy_drv", "SIS5PG"},
  };
  for (const Case& c : cases) {
    // The model is passed on untouched, even where it does not belong to the library, as with the
    // simatic rows.
    DriverIdentity id(c.driver, c.protocol, "PaldorH1N");
    SCOPED_TRACE(c.protocol);
    ExpectIdentity(id, c.newDriver, c.newProtocol, "PaldorH1N");
  }
  DriverIdentity hdp("paldor_legacy_drv", "Paldor H PB", "PaldorH2A");
  EXPECT_EQ(hdp.GetLegacyModelCode(), 10) << "the mapped identity is in the legacy table";
  // The same 1, given as the last constructor argument with controller code 1, selects
  // paldor_hdp_drv in IdentitiesFromCodes.
  EXPECT_EQ(hdp.GetLegacyProtocolFlags(), 1);

  DriverIdentity assigned;
  DriverIdentity plain;
  // The temporary is mapped when it is made, so the assignment copies names that are already new.
  assigned = DriverIdentity("simatic_legacy_drv", "SIS7DP", "x");
  EXPECT_EQ(assigned.GetDriver(), "s7_dp_drv");
  EXPECT_FALSE(assigned == plain);
}

// Older files and terminals name a controller by codes; the identity they
// give must select a model of the library that is delivered under its name,
// or the project opens without its driver.
TEST(LegacyControllerTable, IdentitiesFromCodesSelectInTheDeliveredLibraries) {
  // The members stand in the order of the constructor's arguments, and variant is an int16_t so
  // that the numeric constructor is taken.
  struct Codes {
    int32_t code;
    int16_t variant;
    int32_t a, b;
  } cases[] = {{1, 0, 0, 0},  {2, 0, 0, 0},  {3, 0, 0, 0},  {4, 0, 0, 0},  {6, 0, 0, 0},  {7, 0, 0, 0},
               {8, 0, 0, 0},  {10, 0, 0, 0}, {11, 0, 0, 0}, {12, 0, 0, 0}, {14, 0, 0, 0}, {16, 0, 0, 0},
               {18, 0, 0, 0}, {19, 0, 0, 0}, {1, 0, 1, 0},  {19, 0, 1, 0}, {1, 0, 0, 1},  {19, 0, 0, 1},
               {20, 0, 0, 0}, {21, 0, 0, 0}, {22, 0, 0, 0}, {23, 0, 0, 0}, {24, 0, 0, 0}, {25, 0, 0, 0},
               {35, 0, 0, 0}, {36, 0, 0, 0}, {36, 1, 0, 0}, {36, 0, 0, 1}, {36, 1, 0, 1}, {37, 0, 0, 1},
               {37, 1, 0, 1}, {37, 0, 0, 0}, {38, 0, 0, 0}};
  for (const Codes& c : cases) {
    const DriverIdentity id(c.code, c.variant, c.a, c.b);
    SCOPED_TRACE(id.GetDriver() + " / " + id.GetProtocol() + " / " + id.GetModel());
    // An empty name would give no library to open. ASSERT ends the whole test here, so rows after
    // a failing one are not tried.
    ASSERT_FALSE(id.GetDriver().empty());
    // Opens the built library directly by its path, so no registration or driver list is needed.
    DPLCDriver driver(drvtest::LibraryPath(id.GetDriver()));
    ASSERT_TRUE(driver.IsValid());
    // 1 means that the library knows the protocol and has the model under it; a table name that is
    // spelled otherwise than in the library fails here.
    EXPECT_EQ(driver.SelectPLCModel(id.GetProtocol(), id.GetModel()), 1);
  }
  // The successors of the all-in-one libraries offer the protocol kept.
  const std::pair<const char*, const char*> legacy[] = {
      {"paldor_legacy_drv", "Paldor H CPU"}, {"paldor_legacy_drv", "Paldor KZ CPU"},
      {"paldor_legacy_drv", "Paldor H Z24"}, {"paldor_legacy_drv", "Paldor H PB"},
      {"simatic_legacy_drv", "SIS5PG"},      {"simatic_legacy_drv", "SIS5DP"},
      {"simatic_legacy_drv", "SIS7MPI"},     {"simatic_legacy_drv", "SIS7DP"},
      {"ab_legacy_drv", "Allen Bradley DF1"}};
  for (const auto& [name, protocol] : legacy) {
    // The model stays empty because only the protocol is looked up in the successor.
    const DriverIdentity id(name, protocol, "");
    DPLCDriver driver(drvtest::LibraryPath(id.GetDriver()));
    int16_t index = -1;
    // The return value is what counts; the index found is not checked.
    EXPECT_EQ(driver.FindProtocol(id.GetProtocol(), index), 1) << name << " / " << protocol;
  }
}

// The model differs in one letter's case. Look-ups of library names are more lenient, so two
// identities can lead to the same library and still compare as different.
TEST(DriverIdentity, EqualityIsCaseSensitive) {
  EXPECT_EQ(DriverIdentity("a_drv", "P", "M"), DriverIdentity("a_drv", "P", "M"));
  EXPECT_NE(DriverIdentity("a_drv", "P", "M"), DriverIdentity("a_drv", "P", "m"));
}

TEST(DriverIdentity, DefaultLivesInTheProfile) {
  const std::string folder = drvtest::MakeScratchFolder("profile");
  // The folder has to be set before ResetApp, so that the profile opened next is the scratch one
  // and not the user's.
  setenv("JV_PROFILE_DIR", folder.c_str(), 1);
  Profile::ResetApp();
  DriverIdentity empty;
  empty.LoadDefault();
  // A profile without the entries loads as an empty identity, which counts as not installed.
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.IsInstalled(), 0);

  // The constructor has already mapped the old names, so the new ones are what gets saved.
  DriverIdentity("paldor_legacy_drv", "Paldor H PB", "PaldorH").SaveAsDefault();
  EXPECT_EQ(Profile::App().GetProfileString("General", "DefaultPLCDriverName"), "paldor_hdp_drv");
  EXPECT_EQ(Profile::App().GetProfileString("General", "DefaultPLCProtocol"), "Paldor H DP");
  // Written past DriverIdentity to get old names into the profile, as an older program would leave
  // them. The model PaldorH is still there from the save above.
  Profile::App().WriteProfileString("General", "DefaultPLCDriverName", "paldor_legacy_drv");
  Profile::App().WriteProfileString("General", "DefaultPLCProtocol", "Paldor H Z24");
  DriverIdentity loaded;
  loaded.LoadDefault();
  // LoadDefault maps old names as the constructor does: paldor_legacy_drv with Paldor H Z24 comes
  // back as paldor_z24_drv.
  ExpectIdentity(loaded, "paldor_z24_drv", "Paldor H Z24", "PaldorH");
  unsetenv("JV_PROFILE_DIR");
  // Drops the scratch profile after the variable is gone, so later tests do not go on using it.
  Profile::ResetApp();
}

}  // namespace
