/*
 * Checks each driver library against a table of expected facts and checks that a project can find
 * it again. The parameterized test loads one library and walks its protocols and models by index,
 * selecting each model before it reads the versions and images that depend on the selection, then
 * reads the version block from the library file itself. ExpectProjectsBind instead copies the
 * libraries into a scratch folder, registers that folder through an environment variable and loads
 * a driver for each combination of library, protocol and model.
 */
#include "families/LibraryFacts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "platform/VersionBlock.h"

namespace drvfacts {

// The library name becomes the suffix of the test name, so a failure shows which library it
// concerns.
std::string NameOf(const ::testing::TestParamInfo<Library>& info) { return info.param.name; }

TEST_P(LibraryFacts, IdentityImagesAndVersionBlock) {
  const Library& lib = GetParam();
  DPLCDriver driver(drvtest::LibraryPath(lib.name));
  ASSERT_TRUE(driver.IsValid());
  std::string brand;
  ASSERT_EQ(driver.GetBrandName(brand), 1);
  EXPECT_EQ(brand, lib.brand);
  char vendor[64] = "";
  ASSERT_EQ(driver.GetEntryPoints().GetVendor(driver.GetDriverHandle(), vendor, sizeof vendor), 1);
  EXPECT_STREQ(vendor, lib.vendor);

  std::string protocol, model;
  // Has to come before the loops, because they select one model after another and the initial
  // selection is then gone.
  ASSERT_EQ(driver.GetSelectedPLCModel(protocol, model), 1);
  EXPECT_EQ(protocol, lib.selectedProtocol);
  EXPECT_EQ(model, lib.selectedModel);

  ASSERT_EQ(driver.GetNoOfProtocols(), static_cast<int16_t>(lib.protocols.size()));
  for (size_t p = 0; p < lib.protocols.size(); ++p) {
    const Protocol& expected = lib.protocols[p];
    SCOPED_TRACE(expected.name);
    std::string ui, name;
    ASSERT_EQ(driver.GetProtocol(static_cast<int16_t>(p), ui, name), 1);
    EXPECT_EQ(name, expected.name);
    EXPECT_EQ(ui, expected.uiName);
    ASSERT_EQ(driver.GetNoOfPLCModels(static_cast<int16_t>(p)), static_cast<int16_t>(expected.models.size()));
    for (size_t m = 0; m < expected.models.size(); ++m) {
      ASSERT_EQ(driver.GetPLCModel(static_cast<int16_t>(p), static_cast<int16_t>(m), ui, name), 1);
      EXPECT_EQ(name, expected.models[m].name);
      EXPECT_EQ(ui, expected.models[m].uiName);
      // Here `name` holds the model name just read from the driver, so the selection uses the
      // driver's own spelling.
      ASSERT_EQ(driver.SelectPLCModel(expected.name, name), 1);
      int16_t v[4];
      ASSERT_EQ(driver.GetInterfaceVersions(v[0], v[1], v[2], v[3]), 1);
      EXPECT_EQ(v[0] + v[1] + v[2] + v[3], 4) << "1, 1, 1, 1";
    }
    std::string description;
    int32_t version = 0, id = 0;
    // Describes the current selection, which is now the last model of this protocol; that is why
    // the description and id are expected per protocol.
    ASSERT_EQ(driver.GetDriverInfo(description, version, id), 1);
    EXPECT_EQ(description, expected.description);
    EXPECT_EQ(version, lib.imageVersion);
    EXPECT_EQ(id, expected.driverId);
    EXPECT_EQ(driver.GetDriverBinarySize(), lib.imageSize);
    uint8_t head[3];
    ASSERT_EQ(driver.GetDriverBinary(head, 0, 3), 1);
    // The image starts with its version, high byte first: bytes 1, 2, 3 would give 65536 + 512 + 3
    // = 66051.
    EXPECT_EQ(head[0] << 16 | head[1] << 8 | head[2], lib.imageVersion);
    // A size of 0 in the table marks a library without images per terminal, which must answer -4
    // and a size of 0.
    if (lib.terminalImageSize) {
      EXPECT_EQ(driver.GetDriverSupportsTerminal("R50 v1.0"), 1);
      EXPECT_EQ(driver.GetDriverBinarySizeForTerminal("R50 v1.0"), lib.terminalImageSize);
    } else {
      EXPECT_EQ(driver.GetDriverSupportsTerminal("R50 v1.0"), -4) << "the older generation";
      EXPECT_EQ(driver.GetDriverBinarySizeForTerminal("R50 v1.0"), 0);
    }
  }
  EXPECT_TRUE(driver.HasGeneratedDriverImages());

  const std::string path = drvtest::LibraryPath(lib.name);
  char text[260] = "";
  ASSERT_EQ(vk_GetVerStr(path.c_str(), "FileVersion", text, sizeof text), 1);
  EXPECT_STREQ(text, lib.fileVersion);
  ASSERT_EQ(vk_GetVerStr(path.c_str(), "FileDescription", text, sizeof text), 1);
  EXPECT_STREQ(text, lib.fileDescription);
  // Cleared because the next call's result is not checked: without an InternalName the buffer
  // could still hold the file description, and the comparison with "" would fail.
  text[0] = '\0';
  vk_GetVerStr(path.c_str(), "InternalName", text, sizeof text);
  EXPECT_STREQ(text, lib.internalName ? lib.internalName : "");
  EXPECT_EQ(driver.ShowHelp(0, 0), 1) << "no help file: nothing opens";
  // The build installs no help file beside a library, so the commands that
  // open a driver's help stay disabled.
  EXPECT_FALSE(driver.HasHelp());
  EXPECT_EQ(driver.GetHelpFile(), "");
}

// A project names its driver by library, protocol and model; each library
// is found in the registered driver folder and comes up with that
// selection.
void ExpectProjectsBind(const std::vector<Library>& libraries, const std::function<void()>& more) {
  namespace fs = std::filesystem;
  const std::string root = drvtest::MakeScratchFolder("binding");
  const std::string folder = root + "/drivers";
  fs::create_directories(folder);
  // Takes write permission from group and others, whatever the umask allowed; the owner can still
  // copy the libraries in.
  fs::permissions(folder, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
  for (const Library& lib : libraries)
    drvtest::CopyFileTo(drvtest::LibraryPath(lib.name), folder, std::string(lib.name) + ".so");
  const std::string registration = root + "/SharedFiles.ini";
  // The temporary stream closes at the end of this statement, so the registration is fully on disk
  // before the driver list is used.
  std::ofstream(registration) << "[HMI Drivers]\nDir=" << folder << "\n";
  setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
  // Reset after the variable is set, so that a list from an earlier test does not hide the new
  // folder.
  ResetDriverList();
  SetDriverTerminalLookup(nullptr);
  // Lives through all the loads below; the check after the loop requires that none of them asked
  // anything.
  drvtest::RecordingPrompt prompt;

  for (const Library& lib : libraries) {
    for (const Protocol& protocol : lib.protocols) {
      for (const Model& model : protocol.models) {
        SCOPED_TRACE(testing::Message() << lib.name << " " << protocol.name << " " << model.name);
        auto driver = LoadDriverByIdentity(DriverIdentity(lib.name, protocol.name, model.name), 0);
        ASSERT_NE(driver, nullptr);
        std::string selectedProtocol, selectedModel;
        ASSERT_EQ(driver->GetSelectedPLCModel(selectedProtocol, selectedModel), 1);
        EXPECT_EQ(selectedProtocol, protocol.name);
        EXPECT_EQ(selectedModel, model.name);
        EXPECT_EQ(driver->GetName(), lib.name);
      }
    }
    // Library and model are valid here, so the unknown protocol alone must make the load fail, and
    // without a question.
    EXPECT_EQ(LoadDriverByIdentity(DriverIdentity(lib.name, "no such protocol", lib.selectedModel), 0), nullptr);
  }
  EXPECT_TRUE(prompt.asked.empty());
  // Runs while the scratch folder is still registered, so extra checks can load drivers by
  // identity too; an empty function is skipped.
  if (more) more();
  ResetDriverList();
  unsetenv("JV_DRIVER_REGISTRATION");
}

}  // namespace drvfacts
