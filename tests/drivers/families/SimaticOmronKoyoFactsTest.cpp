// The identity of the SIMATIC, OMRON, PMAC, Toshiba, IAI, Koyo and demo
// driver libraries as a table; that projects bind to them through the
// registered driver list; and that the registered list holds all 39
// delivered libraries, each answering its identity.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "families/LibraryFacts.h"

namespace {

using namespace drvfacts;

// The table drives the per-row suite and the binding test, as in the other families, while the
// last test leaves the table aside and works on all delivered files. That test copies them into a
// scratch folder, registers the folder, and asks each library for its own names before looking it
// up by them. The list here serves the MPI and Profibus DP rows. English comes first, yet those
// rows expect the German model to be selected, so the selection is written out in each row.
const std::vector<Model> kS7Models = {{"S7_SIMATIC_ENG", "SIMATIC S7-series (English)"},
                                      {"S7_SIMATIC_GER", "SIMATIC S7-series (German)"}};

const std::vector<Library>& Libraries() {
  static const std::vector<Library> libraries = {
      {"s7_ppi_drv", "Siemens", "SIMATIC",
       {{"SIS7PPI", "S7 200 PPI ", "S7-200 PPI",
         {{"S7_SIMATIC_ENG", "SIMATIC S7-200 PPI (English)"}, {"S7_SIMATIC_GER", "SIMATIC S7-200 PPI (German)"}},
         0x01000207}},
       "SIS7PPI", "S7_SIMATIC_GER", 65536, 0x020000, 139387, "2.0.0.0",
       "S7-200 PPI edit component for loadable drivers", nullptr},
      {"s7_mpi_drv", "Siemens", "SIMATIC", {{"SIS7MPI", "S7 MPI (HMI adapter)", "S7MPI", kS7Models, 0x01000204}},
       "SIS7MPI", "S7_SIMATIC_GER", 42000, 0x011600, 0, "1.22.0.0", "S7 MPI edit component for loadable drivers",
       nullptr},
      {"s7_dp_drv", "Siemens", "SIMATIC", {{"SIS7DP", "S7 Profibus DP", "S7 Profibus DP", kS7Models, 0x01000202}},
       "SIS7DP", "S7_SIMATIC_GER", 32768, 0x010A00, 0, "1.10.0.0",
       "S7 Profibus DP edit component for loadable drivers", nullptr},
      {"s7_3964r_drv", "Siemens", "SIMATIC",
       {{"S7_3964R/RK512", "S7 3964R/RK512", "S7_3964R",
         {{"S7_3964R/RK512_GER", "SIMATIC S7-series (German)"}, {"S7_3964R/RK512_ENG", "SIMATIC S7-series (English)"}},
         0x01000206}},
       "S7_3964R/RK512", "S7_3964R/RK512_GER", 35000, 0x010300, 0, "1.3.0.0",
       "S7 3964R/RK512 edit component for loadable drivers", nullptr},
      {"s5_3964r_drv", "Siemens", "SIMATIC",
       {{"S5_3964R/RK512", "S5 3964R/RK512", "S5_3964R",
         {{"S5_3964R/RK512_GER", "SIMATIC S5-series (German)"}, {"S5_3964R/RK512_ENG", "SIMATIC S5-series (English)"}},
         0x01000205}},
       "S5_3964R/RK512", "S5_3964R/RK512_GER", 35000, 0x010600, 0, "1.6.0.0",
       "S5 3964R/RK512 edit component for loadable drivers", nullptr},
      {"s5_dp_drv", "Siemens", "SIMATIC",
       {{"SIS5DP", "S5 Profibus DP", "S5 Profibus DP",
         {{"S5DP_GER", "SIMATIC S5-series (German)"}, {"S5DP_ENG", "SIMATIC S5-series (English)"}}, 0x01000201}},
       "SIS5DP", "S5DP_GER", 40000, 0x010900, 0, "1.9.0.0", "S5 Profibus DP edit component for loadable drivers",
       nullptr},
      {"s5_pg_drv", "Siemens", "SIMATIC",
       {{"SIS5PG", "S5 PG/AS511", "S5 PG/AS511",
         {{"S5PG_GER", "SIMATIC S5-series (German)"}, {"S5PG_ENG", "SIMATIC S5-series (English)"}}, 0x01000203}},
       "SIS5PG", "S5PG_GER", 40000, 0x010600, 0, "1.6.0.0", "S5 PG/AS511 edit component for loadable drivers",
       nullptr},
      {"omron_drv", "OMRON", "OMRON",
       {{"OMRON Host Link", "Host Link", "OMRON Host Link", {{"OMRON", "Generic OMRON"}}, 0x01000501}},
       "OMRON Host Link", "OMRON", 65536, 0x020000, 136137, "2.0.0.0",
       "OMRON -  OMRON edit component for loadable drivers", nullptr},
      {"pmac_drv", "DELTA TAU", "DELTA TAU", {{"PMAC", "PMAC", "PMAC", {{"PMAC", "PMAC"}, {"UMAC", "UMAC"}}, 0x02001001}},
       "PMAC", "PMAC", 65536, 0x010101, 0, "1.1.1.0", "PMAC edit component for loadable drivers", nullptr},
      {"demo_drv", "DEMO", "DEMO", {{"DEMO", "DEMO", "DEMO", {{"DEMO", "DEMO"}}, 0x01000001}}, "DEMO", "DEMO", 35000,
       0x020000, 122211, "2.0.0.0", "DEMO edit component for loadable drivers", nullptr},
      {"prosec_t_drv", "TOSHIBA", "PROSEC",
       {{"Computer link", "Computer link", "T-series", {{"T-series", "T-series"}}, 0x01000A01}}, "Computer link",
       "T-series", 65536, 0x010000, 0, "1.0.0.0", "T-series edit component for loadable drivers", nullptr},
      {"iai_sel_drv", "IAI", "IAI",
       {{"SSEL", "Serial Communication Protocol", "SSEL", {{"SSEL", "Super SEL Controller"}}, 0x02000D01}}, "SSEL",
       "SSEL", 65536, 0x010200, 0, "1.2.0.0", "Super SEL edit component for loadable drivers", nullptr},
      {"ksequence_drv", "Koyo", "Koyo", {{"KSEQ", "K-Sequence", "K-Sequence", {{"Kseq", "DL Series"}}, 0x02000601}},
       "KSEQ", "Kseq", 34000, 0x020000, 135423, "2.0.0.0", "K-Sequence edit component for loadable drivers", nullptr},
      {"directnet_drv", "Koyo", "Koyo", {{"DNET", "DirectNET", "DirectNET", {{"Dnet", "DL Series"}}, 0x02000602}},
       "DNET", "Dnet", 34000, 0x010008, 0, "1.0.8.0", "DirectNET edit component for loadable drivers", nullptr},
  };
  return libraries;
}

// The prefix sets these cases apart from those that other files create from the same LibraryFacts
// suite. It must differ from theirs if they are linked into one program.
INSTANTIATE_TEST_SUITE_P(SimaticOmronKoyo, LibraryFacts, ::testing::ValuesIn(Libraries()), NameOf);

// The PPI, MPI and Profibus DP rows use the same two model keys, so this also shows that the
// protocol settles which S7 library is bound.
TEST(SimaticOmronKoyoBinding, ProjectsBindByProtocolAndModel) { ExpectProjectsBind(Libraries()); }

// Every delivered library is found by the host's scan of the registered
// folder and comes up, by its first protocol and model, as itself.
TEST(DeliveredLibraries, AllThirtyNineLoadThroughTheRegisteredList) {
  namespace fs = std::filesystem;
  const auto& delivered = drvtest::DeliveredLibraries();
  // The number is fixed on purpose: a library that drops out of the delivery fails here, while the
  // later counts only compare against the delivered list. It has to be raised when a library is
  // added.
  EXPECT_EQ(delivered.size(), 39u);
  const std::string root = drvtest::MakeScratchFolder("all_drivers");
  const std::string folder = root + "/drivers";
  fs::create_directories(folder);
  // How the folder is created depends on the umask of whoever runs the test, which may leave it
  // writable for the group. Taking these bits away gives the same permissions everywhere.
  fs::permissions(folder, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
  for (const drvtest::LibraryFile& file : delivered) drvtest::CopyFileTo(file.path, folder, file.name + ".so");
  const std::string registration = root + "/SharedFiles.ini";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the host reads it.
  std::ofstream(registration) << "[HMI Drivers]\nDir=" << folder << "\n";
  // The variable holds for the whole process and replaces any earlier value, so the test removes
  // it again at its end.
  setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
  // The reset follows the change of the variable, so that a list left by an earlier test in the
  // same process is not used for this registration.
  ResetDriverList();
  SetDriverTerminalLookup(nullptr);
  // The recorder is created before the first scan and lives until the end of the test, so
  // questions raised in between are seen by the check on asked.
  drvtest::RecordingPrompt prompt;

  std::vector<std::string> listed;
  // The scan must list as many files as were copied. The cast avoids comparing a signed with an
  // unsigned number.
  EXPECT_EQ(ListDriverFiles(listed, 0), static_cast<int32_t>(delivered.size()));
  std::set<std::string> names;
  for (const std::string& path : listed) {
    SCOPED_TRACE(path);
    // The probe is opened straight from the path, without a look-up by identity. It supplies the
    // names that the look-up is then tested with.
    DPLCDriver probe(path);
    ASSERT_TRUE(probe.IsValid());
    std::string ui, protocol, model;
    // Both calls give the display text first and the key second. The display text is not needed,
    // so one variable takes it twice and is overwritten.
    ASSERT_EQ(probe.GetProtocol(0, ui, protocol), 1);
    ASSERT_EQ(probe.GetPLCModel(0, 0, ui, model), 1);
    // The library is now looked up by what it said of itself. If another library answered to the
    // same identity, the name comparison below would show it.
    auto driver = LoadDriverByIdentity(DriverIdentity(probe.GetName(), protocol, model), 0);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetName(), probe.GetName());
    names.insert(driver->GetName());
  }
  // A set drops duplicates, so two files that answer with the same name would give 38 here instead
  // of 39.
  EXPECT_EQ(names.size(), delivered.size());
  EXPECT_TRUE(prompt.asked.empty());
  ResetDriverList();
  unsetenv("JV_DRIVER_REGISTRATION");
}

}  // namespace
