// The identity of the Paldor family's and the Idec libraries as a table, the
// two entry points only the Paldor family exports, and projects binding to
// these libraries, also under the protocol name of an earlier program
// generation.

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "families/LibraryFacts.h"

namespace {

using namespace drvfacts;

// Two model lists feed a helper that builds one row per Paldor library. Libraries() joins these
// rows to three Idec rows written out in full, and the suite and the binding test both read the
// result. The export test works from the delivered files instead and keeps its own set of names,
// which has to follow the table by hand. The order of a list matters, since its first entry
// becomes the model expected after loading. The keys are irregular, PaldorH1SS1 beside
// PaldorH2S-S1, so they cannot be derived from the display texts.
const std::vector<Model> kHModels = {
    {"PaldorH", "H Series"},   {"PaldorH1N", "H1N"},         {"PaldorH2N", "H2N"},     {"PaldorH2N-S1", "H2N-S1"},
    {"PaldorH3N", "H3N"},      {"PaldorH1S", "H1S"},         {"PaldorH1SS1", "H1S-S1"}, {"PaldorH2S", "H2S"},
    {"PaldorH2S-S1", "H2S-S1"}, {"PaldorH2A", "H2A"},        {"PaldorH2AS1", "H2A-S1"}, {"PaldorH3A", "H3A"},
    {"PaldorH2AS", "H2AS"},    {"PaldorH2AS-S1", "H2AS-S1"}, {"PaldorH2U", "H2U"},     {"PaldorH2U-S1", "H2U-S1"},
    {"PaldorH3U", "H3U"},      {"PaldorH4U", "H4U"},         {"PaldorH1SH", "H1SH"},   {"PaldorH2SH", "H2SH"},
    {"PaldorH2SH-S1", "H2SH-S1"}, {"PaldorH2C", "H2C"},      {"PaldorH3H", "H3H"},     {"PaldorH3M", "H3M"}};

// The prefixes and the case of these keys vary from entry to entry and belong to the identity, so
// they must not be made uniform. PaldorKZn comes first and is therefore the expected selection of
// both KZ rows.
const std::vector<Model> kKzModels = {{"PaldorKZn", "KZ Series"}, {"PaldorKZ0", "KZ0"},    {"Paldor_KZ0n", "KZ0N"},
                                      {"KZ0s", "KZ0S"},           {"PaldorKZ2", "KZ"},     {"Paldor_KZ2C", "KZ2C"},
                                      {"KZ2n", "KZ2N"},           {"KZu", "KZU"}};

// One protocol, selected after ld_Init with the first model.
Library Paldor(const char* name, const char* protocol, const char* uiName, const char* description,
               const std::vector<Model>& models, int32_t id, int32_t imageSize, int32_t imageVersion,
               int32_t terminalImageSize, const char* fileVersion, const char* descriptionPrefix,
               const char* internalName) {
  // The rows hold bare character pointers, so the strings behind them must neither move nor die.
  // Adding at the end of a deque leaves its existing elements where they are. A vector could move
  // them when it grows and leave the pointers of earlier rows dangling.
  static std::deque<std::string> descriptions;  // the texts the rows point to (they stay in place)
  // The prefix "HCPU" gives "HCPU -  PALDOR edit component for loadable drivers". The two blanks
  // after the dash are part of the expected text.
  descriptions.push_back(std::string(descriptionPrefix) + " -  PALDOR edit component for loadable drivers");
  // The protocol name is used twice, as the key of the only protocol and as the selected one. The
  // model list must not be empty, because front() is taken without a check. It may be a temporary,
  // as in the W rows: the list is copied into the row, and the name taken from it points to a
  // string literal.
  return {name, "KESTRAVOLT", "PALDOR", {{protocol, uiName, description, models, id}}, protocol,
          models.front().name, imageSize, imageVersion, terminalImageSize, fileVersion,
          descriptions.back().c_str(), internalName};
}

const std::vector<Library>& Libraries() {
  // The lambda runs once, at the first call. It is needed because the rows are added step by step,
  // while the finished table is const.
  static const std::vector<Library> libraries = [] {
    // The two FA rows share this text. The pointer is local, but the literal it points to lasts as
    // long as the program, so the rows may keep it.
    const char* idecFa = "1:1 PC link system -  idec edit component for loadable drivers";
    std::vector<Library> rows = {
        {"idec_fa12_drv", "Idec", "Idec",
         {{"idecfa11", "FA series 1:1 protocol", "FA series 1:1 protocol",
           {{"fa1/2", "FA-1/2 Junior"}, {"MICRO-1", "MICRO-1"}}, 0x01000C01}},
         "idecfa11", "fa1/2", 65536, 0x010100, 0, "1.1.0.0", idecFa, nullptr},
        {"idec_fa3_drv", "Idec", "Idec",
         {{"IDECFA3", "FA series 1:1 prot.(expanded)", "FA 1:1 prot.(exp.)", {{"fa3", "FA-3 CP12/13"}}, 0x01000C02}},
         "IDECFA3", "fa3", 65536, 0x010100, 0, "1.1.0.0", idecFa, nullptr},
        {"idec_micro3_drv", "Idec", "Idec",
         {{"MICRO", "MICRO3 series protocol", "MICRO", {{"MICRO3", "MICRO3/3C"}}, 0x01000C05}},
         "MICRO", "MICRO3", 65536, 0x020000, 133963, "2.0.0.0",
         "IDEC MICRO3-series IDEC edit component for loadable drivers", nullptr},
    };
    // The six H rows from here on share one model list. Only the protocol therefore decides which
    // of these libraries a project means.
    rows.push_back(Paldor("paldor_hcpu_drv", "Paldor H CPU", "H CPU Protocol", "H-SERIES (CPU)", kHModels,
                          0x01000103, 40000, 0x020000, 135985, "2.0.0.0", "HCPU", "HCPU"));
    rows.push_back(Paldor("paldor_z24_drv", "Paldor H Z24", "H Z24 Protocol", "H-SERIES (Z24)", kHModels,
                          0x01000104, 35000, 0x010600, 0, "1.6.0.0", "Z24/H", "Z24"));
    rows.push_back(Paldor("paldor_hdp_drv", "Paldor H DP", "H Profibus DP", "H Profibus DP", kHModels, 0x01000107,
                          32768, 0x010500, 0, "1.5.0.0", "H/DP", "HDP"));
    rows.push_back(Paldor("paldor_u71_drv", "Paldor H U71", "H U71 Ethernet", "H-SERIES (U71)", kHModels,
                          0x0100010C, 36000, 0x010004, 0, "1.4.0.0", "U71/H", "U71"));
    rows.push_back(Paldor("paldor_j4_drv", "Paldor H J4", "H CCLINK Protocol", "H-SERIES (CCLINK)", kHModels,
                          0x0100010A, 39000, 0x010000, 0, "1.0.0.0", "j4", "j4"));
    rows.push_back(Paldor("paldor_hbus_drv", "Paldor H BUS", "H BUS Protocol", "H-SERIES (BUS)", kHModels,
                          0x01000109, 35000, 0x010100, 0, "1.1.0.0", "HBUS", "hbus"));
    // The W rows cannot share a list as the H and KZ rows do, because the model key is PALDOR_WnH
    // here and Paldor_WnH in the next row.
    rows.push_back(Paldor("paldor_wcpu_drv", "Paldor W CPU", "W CPU Protocol", "W-SERIES (CPU)",
                          {{"PALDOR_WnH", "W Series"}}, 0x01000105, 65536, 0x010400, 0, "1.4.0.0", "WCPU", "WCPU"));
    rows.push_back(Paldor("paldor_wz24_drv", "Paldor W Z24", "W Z24 Protocol", "W-SERIES (Z24)",
                          {{"Paldor_WnH", "W Series"}}, 0x01000106, 35000, 0x010500, 0, "1.5.0.0", "WZ24", "WZ24"));
    rows.push_back(Paldor("paldor_kzcpu_drv", "Paldor KZ CPU", "KZ CPU Protocol", "KZ-SERIES (CPU)", kKzModels,
                          0x01000102, 38000, 0x020000, 137411, "2.0.0.0", "KZ CPU", "KZCPU"));
    rows.push_back(Paldor("paldor_kzadp_drv", "Paldor KZ ADP", "KZ 485ADP", "KZ-SERIES (ADP)", kKzModels,
                          0x0100010B, 35000, 0x010000, 0, "1.0.0.0", "KZ ADP", "kzadp"));
    return rows;
  }();
  return libraries;
}

INSTANTIATE_TEST_SUITE_P(PaldorIdec, LibraryFacts, ::testing::ValuesIn(Libraries()), NameOf);

// A project that names the protocol of the all-in-one library of an earlier
// generation binds to the library that replaced it.
TEST(PaldorIdecBinding, ProjectsBindByProtocolAndModel) {
  // The look-up is passed in as a function because it needs the registration that
  // ExpectProjectsBind sets up. A failed ASSERT inside it leaves only the lambda, not the whole
  // test.
  ExpectProjectsBind(Libraries(), [] {
    // Neither this driver name nor this protocol appears in the table, and the model belongs to
    // all six H rows. None of the three parts alone points to the expected library by a plain
    // comparison with the rows.
    auto driver = LoadDriverByIdentity(DriverIdentity("paldor_legacy_drv", "Paldor H PB", "PaldorH2A"), 0);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetName(), "paldor_hdp_drv");
    std::string protocol, model;
    // The protocol comes back under the new library's own name, while the model is kept. PaldorH2A
    // is not the first model of the list, so a library merely left at its starting selection would
    // fail here.
    ASSERT_EQ(driver->GetSelectedPLCModel(protocol, model), 1);
    EXPECT_EQ(protocol, "Paldor H DP");
    EXPECT_EQ(model, "PaldorH2A");
  });
}

// Only the ten libraries of the Paldor family export the two Supports entry
// points; they answer 1 whatever their argument, without a handle.
TEST(PaldorIdecExports, SupportsEntryPointsOfThePaldorFamily) {
  // The names are listed again rather than taken from the table, so a Paldor library that is added
  // or renamed has to be changed here too.
  const std::set<std::string> paldor = {"paldor_wz24_drv", "paldor_z24_drv",  "paldor_wcpu_drv", "paldor_hdp_drv",
                                        "paldor_u71_drv",  "paldor_j4_drv",   "paldor_hcpu_drv", "paldor_hbus_drv",
                                        "paldor_kzcpu_drv", "paldor_kzadp_drv"};
  size_t found = 0;
  // The loop covers every delivered library, not just the rows above, since the absence of the two
  // exports is checked as well.
  for (const drvtest::LibraryFile& file : drvtest::DeliveredLibraries()) {
    SCOPED_TRACE(file.name);
    drvtest::RawLibrary lib(file.path);
    ASSERT_TRUE(lib.Loaded());
    const bool expected = paldor.count(file.name) != 0;
    // The bool counts as 0 or 1, so this adds up the delivered libraries whose name is in the set.
    found += expected;
    for (const char* name : {"ld_SupportsPaldorIONaming", "ld_SupportsTagrelay"}) {
      auto fn = reinterpret_cast<int16_t (*)(int32_t)>(lib.Symbol(name));
      // The check works both ways: a Paldor library without the export fails, and so does another
      // library that has it. It also comes before the call, so a null pointer is not called.
      ASSERT_EQ(fn != nullptr, expected) << name;
      if (fn) {
        EXPECT_EQ(fn(0), 1);
        EXPECT_EQ(fn(-12345), 1);
      }
    }
  }
  // This catches a name in the set that no delivered library carries. The loop would pass over it
  // in silence, and the count would stay at nine.
  EXPECT_EQ(found, paldor.size());
}

}  // namespace
