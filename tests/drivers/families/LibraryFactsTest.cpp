// The identity of every driver library of the MODBUS, Allen-Bradley and GE
// Fanuc families and their relatives, as a table: vendor and brand,
// protocols and models, driver ids, image sizes and version bytes, the
// interface generation, the version block; and that a project naming a
// library by its protocol and model binds to it through the registered
// driver list.

#include <gtest/gtest.h>

#include <vector>

#include "families/LibraryFacts.h"

namespace {

using namespace drvfacts;

// Each row serves two checks: the parameterised suite turns it into a test case of its own, and
// the binding test hands the whole table to a single registration. The vector is a static built at
// the first call and returned by reference, so both users read the same rows. A new library needs
// just one more row to come under both checks.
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

// NameOf supplies the last part of each case name. gtest accepts such names only if they are
// unique within the suite and made of letters, digits and underscores, so two rows that gave the
// same name would stop the run at registration.
INSTANTIATE_TEST_SUITE_P(Families, LibraryFacts, ::testing::ValuesIn(Libraries()), NameOf);

// All rows are registered together, so each look-up has to pick its library from among the others.
// The Modbus master and slave rows both have the model "ModBus", and only the protocol tells them
// apart.
TEST(LibraryBinding, ProjectsBindByProtocolAndModel) { ExpectProjectsBind(Libraries()); }

}  // namespace
