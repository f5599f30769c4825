#pragma once
// What the protocol classes of the Paldor family (the H, W and compact KZ
// series) share besides their address syntaxes: the vendor and brand, the
// string table, the default station as a configuration string whose
// transaction key is `Station`, the connection's port and resource, the
// station as the backward-compatible port parameter, and the station page.
//
// The station is row 0 of every library's settings table.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"

namespace paldor {

inline constexpr const char* kVendor = "KESTRAVOLT";
inline constexpr const char* kBrand = "PALDOR";
inline constexpr LdStringEntry kStrings[] = {
    {1, "Settings"}, {4, "About"}, {5, "Version"}, {10001, "Driver configuration"}};
// The list control of the version page.
inline constexpr int kVersionList = 1011;

// The library information of a library with one protocol.
inline LdLibraryInfo LibraryInfo(const LdProtocolRecord* protocol) {
  return {kVendor, kBrand, protocol, 1, kStrings, sizeof kStrings / sizeof kStrings[0]};
}

inline constexpr int kStationRow = 0;
// The named key and the transaction key differ: the transaction string never
// holds `DefaultStation`, and an absent `Station` reads as 0.
inline constexpr LdConfigKey kStationConfig[] = {{"DefaultStation", kStationRow}};
inline constexpr LdTransactionKey kStationTransaction[] = {{"Station", kStationRow, 0, nullptr, nullptr}};

// The address texts of the family are upper-cased in place; the empty text
// and a single line feed are the empty address (true).
inline bool UpperEmptyAddress(char* text, std::string_view& t) {
  ld::UpperInPlace(text);
  t = text;
  return t.empty() || t == "\n";
}

// The part of an address text before its first ':' (the whole text without
// one) is read in a scratch area of 20 characters: a longer part is no
// address (cutting it could leave another one).
inline constexpr size_t kScratchChars = 19;

// Where the serial syntaxes of the H and W series find station and device.
struct StationPart {
  bool readable = true;  // false: the part before the ':' does not fit the scratch area
  bool present = false;  // a ':' was found
  // The atoi value of the text before the ':', saturated: a syntax refuses a
  // station beyond its range rather than keep its low 8 bits.
  int64_t station = 0;
  size_t device = 0;        // where the device part starts: after the blanks, or after the ':'
  size_t afterStation = 0;  // where the text after the station prefix starts (0 without one)
};

inline StationPart ReadStationPart(std::string_view t) {
  StationPart part;
  const size_t colon = t.find(':');
  if ((colon == std::string_view::npos ? t.size() : colon) > kScratchChars) {
    part.readable = false;
    return part;
  }
  while (part.device < t.size() && t[part.device] == ' ') ++part.device;
  if (colon != std::string_view::npos) {
    part.present = true;
    ld::ScanSigned(t.substr(0, colon), part.station);
    part.device = part.afterStation = colon + 1;
  }
  return part;
}

// How a library reaches the PLC, as far as the host asks.
struct Connection {
  // 0: the skeleton's answers; else function 5 is valid on this port only
  // and the driver runs only where this resource is offered.
  int16_t port;
  // BWC_GetPLCPortParameters and BWC_SetPLCPortParameters give and take the
  // station (else they are not supported).
  bool stationPortParameters;
  // 0: no station page; else the page takes a station of 0 to this.
  uint32_t stationPageMax;
};

template <class Rec>
class CDriver : public CLdRecordDriver<Rec> {
 public:
  CDriver(const LdDriverSpec& spec, const Connection& connection)
      : CLdRecordDriver<Rec>(spec), connection_(connection) {}

  int16_t IsFunctionValidOnPort(int16_t function, int16_t port) override {
    if (!connection_.port) return CLdGenericDriver::IsFunctionValidOnPort(function, port);
    return function == 5 && port == connection_.port ? 1 : 0;
  }
  int16_t CanRunWithResources(int16_t count, const int16_t* resources) override {
    if (!connection_.port) return CLdGenericDriver::CanRunWithResources(count, resources);
    for (int16_t i = 0; i < count; ++i)
      if (resources[i] == connection_.port) return 1;
    return 0;
  }
  int16_t BWC_GetPLCPortParameters(int16_t* station, int16_t* b) override {
    if (!connection_.stationPortParameters) return CLdDriver::BWC_GetPLCPortParameters(station, b);
    *station = static_cast<int16_t>(this->Setting(kStationRow));
    return 1;
  }
  // The low 16 bits of the station are kept.
  int16_t BWC_SetPLCPortParameters(int32_t station, int32_t b) override {
    if (!connection_.stationPortParameters) return CLdDriver::BWC_SetPLCPortParameters(station, b);
    this->SetSetting(kStationRow, static_cast<int16_t>(station));
    return 1;
  }
  // No address has a default datatype; no error is set.
  int16_t GetDefaultDatatype(char*, int32_t*) override { return 0; }

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    if (!connection_.stationPageMax) return {};
    auto page = std::make_unique<CLdFormPage>(1);
    page->Group("Station selection")
        .Number(191, "&Default station:", {0, connection_.stationPageMax, true}, *this, kStationRow);
    return LdPageList(std::move(page));
  }

 private:
  const Connection& connection_;
};

}  // namespace paldor
