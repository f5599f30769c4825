// The identity of every driver library of the MODBUS, Allen-Bradley and GE
// Fanuc families and their relatives, as a table: vendor and brand,
// protocols and models, driver ids, image sizes and version bytes, the
// interface generation, the version block; and that a project naming a
// library by its protocol and model binds to it through the registered
// driver list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/DriverTestSupport.h"
#include "drivers/host/DriverList.h"
#include "platform/VersionBlock.h"

namespace {

struct Model {
  const char* name;
  const char* uiName;
};

struct Protocol {
  const char* name;
  const char* uiName;
  const char* description;
  std::vector<Model> models;
  int32_t driverId;
};

struct Library {
  const char* name;
  const char* vendor;
  const char* brand;
  std::vector<Protocol> protocols;
  const char* selectedProtocol;  // after ld_Init
  const char* selectedModel;
  int32_t imageSize;
  int32_t imageVersion;  // major << 16 | minor << 8 | patch
  int32_t terminalImageSize;  // 0: the older generation
  const char* fileVersion;
  const char* fileDescription;
  const char* internalName;  // null: none
};

const std::vector<Library>& Libraries() {
  static const std::vector<Library> libraries = {
      {"modbus_drv", "MODICON", "MODICON",
       {{"ModBus ASCII", "Modbus Master ASCII", "MODBUS Master", {{"ModBus", "Generic Modbus"}}, 0x01000801},
        {"ModBus RTU", "Modbus Master RTU", "MODBUS Master", {{"ModBus", "Generic Modbus"}}, 0x01000801}},
       "ModBus RTU", "ModBus", 32767, 0x020000, 137325, "2.0.0.0",
       "MODBUS Master edit component for loadable drivers", nullptr},
      {"modbus_slave_drv", "MODICON", "MODICON",
       {{"ModBus S RTU", "Modbus Slave RTU", "MODBUS Slave", {{"ModBus", "Generic Modbus"}}, 0x01000802}},
       "ModBus S RTU", "ModBus", 32767, 0x010100, 0, "1.1.0.0",
       "MODBUS Slave edit component for loadable drivers", nullptr},
      {"memobus_drv", "YASKAWA", "YASKAWA",
       {{"MemoBus RTU", "MemoBus Master RTU", "MemoBus Master", {{"MemoBus", "MP9xx - Series"}}, 0x01001301}},
       "MemoBus RTU", "MemoBus", 65536, 0x010B00, 0, "1.11.0.0", "MemoBus edit component for loadable drivers",
       nullptr},
      {"unidrive_drv", "Control Techniques", "Control Techniques",
       {{"ANSI", "ANSI", "Unidrive", {{"Unidrive", "Unidrive"}}, 0x02000901}},
       "ANSI", "Unidrive", 65536, 0x010C00, 0, "1.12.0.0", "Unidrive edit component for loadable drivers", nullptr},
      {"comli_drv", "ABB", "ABB",
       {{"COMLI", "COMLI", "COMLI", {{"COMLI", "SattCon series"}}, 0x01000701}},
       "COMLI", "COMLI", 35000, 0x011C00, 0, "1.28.0.0", "COMLI edit component for loadable drivers", nullptr},
      {"vlc_serial_drv", "Steeplechase", "Steeplechase",
       {{"Serial", "Serial", "VLC Serial", {{"Serial", "VLC"}}, 0x01001401}},
       "Serial", "Serial", 32767, 0x010000, 0, "1.0.0.0", "VLC Serial edit component for loadable drivers", nullptr},
      {"vst2_servo_drv", "KESTRAVOLT", "PALSERVO",
       {{"VS-T2-C-S100", "VS-T2-C-S100", "VS-T2-C-S100", {{"VS-T2-C-S100", "VS-T2-C-S100"}}, 0x01000100}},
       "VS-T2-C-S100", "VS-T2-C-S100", 32768, 0x020100, 135771, "2.1.0.0",
       "VST2 -  Kestravolt Servo edit component for loadable drivers", "VST2"},
      {"tqa_inverter_drv", "KESTRAVOLT", "TORQVAN",
       {{"TQ-A", "TQ-A", "TQ-A", {{"TQ-A", "TQ-A"}, {"TQ-E", "TQ-E"}}, 0x02000108}},
       "TQ-A", "TQ-A", 65536, 0x020000, 135133, "2.0.0.0",
       "TORQVAN TQ-A KESTRAVOLT edit component for loadable drivers", "TORQVAN TQ-A"},
      {"df1_drv", "Allen-Bradley", "Allen-Bradley",
       {{"Allen Bradley DF1", "DF1", "DF1", {{"MicroLogix", "MicroLogix"}, {"SLC", "SLC"}}, 0x01000301}},
       "Allen Bradley DF1", "MicroLogix", 36000, 0x020000, 139023, "2.0.0.0", "DF1 edit component for loadable drivers",
       nullptr},
      {"dh485_drv", "Allen-Bradley", "Allen-Bradley",
       {{"DH485", "DH485", "DH485", {{"SLC", "SLC"}}, 0x01000302}},
       "DH485", "SLC", 37000, 0x010100, 0, "1.1.0.0", "DH485 edit component for loadable drivers", nullptr},
      {"fanuc_snp_drv", "GE Fanuc", "GE Fanuc",
       {{"GE Fanuc SNPX", "SNPX", "GE Fanuc SNPX", {{"GE Fanuc", "Generic GE Fanuc"}}, 0x01000401}},
       "GE Fanuc SNPX", "GE Fanuc", 65536, 0x020000, 133963, "2.0.0.0",
       "GE Fanuc SNPX edit component for loadable drivers", nullptr},
  };
  return libraries;
}

class LibraryFacts : public ::testing::TestWithParam<Library> {};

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
      ASSERT_EQ(driver.SelectPLCModel(expected.name, name), 1);
      int16_t v[4];
      ASSERT_EQ(driver.GetInterfaceVersions(v[0], v[1], v[2], v[3]), 1);
      EXPECT_EQ(v[0] + v[1] + v[2] + v[3], 4) << "1, 1, 1, 1";
    }
    std::string description;
    int32_t version = 0, id = 0;
    ASSERT_EQ(driver.GetDriverInfo(description, version, id), 1);
    EXPECT_EQ(description, expected.description);
    EXPECT_EQ(version, lib.imageVersion);
    EXPECT_EQ(id, expected.driverId);
    EXPECT_EQ(driver.GetDriverBinarySize(), lib.imageSize);
    uint8_t head[3];
    ASSERT_EQ(driver.GetDriverBinary(head, 0, 3), 1);
    EXPECT_EQ(head[0] << 16 | head[1] << 8 | head[2], lib.imageVersion);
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
  text[0] = '\0';
  vk_GetVerStr(path.c_str(), "InternalName", text, sizeof text);
  EXPECT_STREQ(text, lib.internalName ? lib.internalName : "");
  EXPECT_EQ(driver.ShowHelp(0, 0), 1) << "no help file: nothing opens";
}

INSTANTIATE_TEST_SUITE_P(Families, LibraryFacts, ::testing::ValuesIn(Libraries()), NameOf);

// A project names its driver by library, protocol and model; each of these
// libraries is found in the registered driver folder and comes up with that
// selection.
TEST(LibraryBinding, ProjectsBindByProtocolAndModel) {
  namespace fs = std::filesystem;
  const std::string root = drvtest::MakeScratchFolder("binding");
  const std::string folder = root + "/drivers";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
  for (const Library& lib : Libraries())
    drvtest::CopyFileTo(drvtest::LibraryPath(lib.name), folder, std::string(lib.name) + ".so");
  const std::string registration = root + "/SharedFiles.ini";
  std::ofstream(registration) << "[HMI Drivers]\nDir=" << folder << "\n";
  setenv("JV_DRIVER_REGISTRATION", registration.c_str(), 1);
  ResetDriverList();
  SetDriverTerminalLookup(nullptr);
  drvtest::RecordingPrompt prompt;

  for (const Library& lib : Libraries()) {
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
    EXPECT_EQ(LoadDriverByIdentity(DriverIdentity(lib.name, "no such protocol", lib.selectedModel), 0), nullptr);
  }
  EXPECT_TRUE(prompt.asked.empty());
  ResetDriverList();
  unsetenv("JV_DRIVER_REGISTRATION");
}

}  // namespace
