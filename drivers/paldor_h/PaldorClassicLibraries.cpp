// The six H-series libraries as rows of one table: the CPU port, the serial
// unit Z24, Profibus DP, the Ethernet unit U71, the CC-Link unit J4 and the
// bus connection. Each library is built from this file with its row; they
// differ in their protocol record, device set, functions, ports, serial
// defaults, settings and pages.

#include <iterator>
#include <new>

#include "drivers/paldor_h/PaldorClassicDriver.h"
#include "drivers/paldor_h/PaldorU71Page.h"

#ifndef JV_DRIVER_ROW
#error "built once per library with its row (jv_driver_library ROW)"
#endif

namespace {

using K = LdSettingKind;

constexpr LdSettingDef kStationAt0[] = {{K::Int16, 0, nullptr}};
constexpr LdSettingDef kStationAt1[] = {{K::Int16, 1, nullptr}};

// The U71: station, the unit's TCP/IP address and ports, time-out and
// protocol (0 UDP, 1 TCP).
using U71 = PaldorU71Setting;
constexpr LdSettingDef kU71Settings[] = {
    {K::Int32, 255, nullptr}, {K::Text, 0, ""}, {K::Int32, 6010, nullptr},
    {K::Int32, 1280, nullptr}, {K::Int32, 5, nullptr},             {K::Int32, 0, nullptr}};
constexpr LdConfigKey kU71Config[] = {{"DefaultStation", U71::kStation}, {"IP_Addr", U71::kAddress},
                                      {"My_Port", U71::kOwnPort},        {"U71_Port", U71::kUnitPort},
                                      {"TimeOut", U71::kTimeOut},        {"Protocol", U71::kProtocol}};
constexpr LdTransactionKey kU71Transaction[] = {
    {"Station", U71::kStation, 0, nullptr, nullptr},   {"IP_Addr", U71::kAddress, 0, "", nullptr},
    {"My_Port", U71::kOwnPort, 0, nullptr, nullptr},   {"U71_Port", U71::kUnitPort, 0, nullptr, nullptr},
    {"Protocol", U71::kProtocol, 0, nullptr, nullptr}, {"TimeOut", U71::kTimeOut, 0, nullptr, nullptr}};

// The device sets: X, Y, B and W hexadecimal. The lower-case t and c never
// match an address (texts are upper-cased); AddressBase sees them.
constexpr PaldorClassicDevices kDevices = {"XYMTCFBDWRtc", "110000101000", "MBXYFTCM", false};
constexpr PaldorClassicDevices kDevicesNoAR = {"XYMTCFBDWRtc", "110000101000", "MBXYFTCM", true};
constexpr PaldorClassicDevices kProfibusDevices = {"XYMTCBDWRtc", "11000101000", "MBXYM", false};
constexpr PaldorClassicDevices kFieldLinkDevices = {"XYMTCFBDWtc", "11000010100", "MBXYFTCM", true};

constexpr LdProtocolRecord Protocol(const char* name, const char* uiName, const char* description,
                                    const char* image, uint8_t product) {
  return {name, uiName, kPaldorClassicModels, 24, description, image, {product, 0x01, 0x00, 0x01}, {1, 1, 1, 1}};
}

constexpr LdDriverSpec Spec(const char* protocol, uint32_t functions, LdSerialDefaults serial,
                            const LdSettingDef* settings) {
  return {protocol, kPaldorClassicGenericModel, functions, 10, 10, serial, settings, 1,
          paldor::kStationConfig, 1, paldor::kStationTransaction, 1, paldor::kVersionList};
}

struct Library {
  LdProtocolRecord protocol;
  PaldorClassicLibrary library;
};

constexpr uint32_t kAll = LdFunctions({1, 2, 3, 4});
constexpr uint32_t kNoWrite = LdFunctions({1, 3, 4});

constexpr Library kLibraries[] = {
    {Protocol("Paldor H CPU", "H CPU Protocol", "H-SERIES (CPU)", "HCPU", 0x03),
     {Spec("Paldor H CPU", kAll, {2, 9600, 8, 1, 'O'}, kStationAt0), {0, false, 0}, kDevicesNoAR, nullptr}},
    {Protocol("Paldor H Z24", "H Z24 Protocol", "H-SERIES (Z24)", "Z24", 0x04),
     {Spec("Paldor H Z24", kAll, {2, 19200, 8, 1, 'N'}, kStationAt0), {0, true, 63}, kDevices, nullptr}},
    {Protocol("Paldor H DP", "H Profibus DP", "H Profibus DP", "HDP", 0x07),
     {Spec("Paldor H DP", kAll, {9, 9600, 8, 1, 'O'}, kStationAt0), {9, false, 0}, kProfibusDevices, nullptr}},
    {Protocol("Paldor H U71", "H U71 Ethernet", "H-SERIES (U71)", "U71", 0x0C),
     {{"Paldor H U71", kPaldorClassicGenericModel, kNoWrite, 10, 10, {11, 19200, 8, 1, 'N'}, kU71Settings,
       std::size(kU71Settings), kU71Config, std::size(kU71Config), kU71Transaction, std::size(kU71Transaction),
       paldor::kVersionList},
      {11, true, 0},
      kDevices,
      MakePaldorU71Page}},
    {Protocol("Paldor H J4", "H CCLINK Protocol", "H-SERIES (CCLINK)", "J4", 0x0A),
     {Spec("Paldor H J4", kNoWrite, {2, 9600, 8, 1, 'O'}, kStationAt1), {0, false, 255}, kFieldLinkDevices,
      nullptr}},
    {Protocol("Paldor H BUS", "H BUS Protocol", "H-SERIES (BUS)", "HBUS", 0x09),
     {Spec("Paldor H BUS", kNoWrite, {10, 9600, 8, 1, 'O'}, kStationAt0), {10, false, 0}, kDevices, nullptr}},
};

constexpr const Library& kLibrary = kLibraries[JV_DRIVER_ROW];

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = paldor::LibraryInfo(&kLibrary.protocol);
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CPaldorClassicDriver(kLibrary.library); }
