// The controller codes of the older terminals' setup record: a fixed table
// of driver libraries by file name.

#include <string>

#include "codec/framework/FieldHelpers.h"
#include "drivers/host/DPLCDriver.h"

namespace {

constexpr NameCodeMap::Pair kDriverPairs[] = {
    {"paldor_kzcpu_drv", 1}, {"paldor_hcpu_drv", 2}, {"paldor_hdp_drv", 2}, {"paldor_z24_drv", 3},
    {"s5_pg_drv", 4},        {"s5_dp_drv", 4},       {"s7_dp_drv", 5},      {"df1_drv", 6},
    {"paldor_wcpu_drv", 8},
};
// Lookup by code gives the first pair, so the order of the pairs matters where drivers share a
// code: s5_dp_drv is sent as 4, but 4 comes back as s5_pg_drv.
const NameCodeMap kDriverCodes{kDriverPairs, 0, "paldor_hcpu_drv"};

struct ControllerNames {
  int code;
  const char* protocol;
  const char* model;
};
constexpr ControllerNames kNames[] = {
    {1, "Paldor KZ CPU", "PaldorKZn"},      {2, "Paldor H CPU", "PaldorH"}, {3, "Paldor H Z24", "PaldorH"},
    {4, "SIS5PG", "S5PG_GER"},              {5, "SIS7DP", "S7_SIMATIC"},    {6, "Allen Bradley DF1", "MicroLogix"},
    {8, "Paldor W CPU", "Paldor_WnH"},
};

}  // namespace

int ControllerCodeFromDriverName(std::string_view driverFile) { return kDriverCodes.ToCode(driverFile); }

void DriverNamesFromControllerCode(int code, std::string& driverFile, std::string& protocol, std::string& model) {
  // The fallback is taken by position, so the row of code 2 must stay second in kNames.
  const ControllerNames* names = &kNames[1];  // code 0 and unknown codes: as code 2
  for (const ControllerNames& n : kNames)
    if (n.code == code) names = &n;
  // Looking up the code of the chosen row, not the argument, keeps the driver in step with the
  // names: code 7 has no row, so row 2 supplies paldor_hcpu_drv, "Paldor H CPU" and "PaldorH"
  // together.
  driverFile = std::string(kDriverCodes.ToValue(names->code));
  protocol = names->protocol;
  model = names->model;
}

int ControllerCodeFromDriver(const DriverIdentity& identity) {
  return ControllerCodeFromDriverName(identity.GetDriver());
}

void DriverFromControllerCode(int code, DriverIdentity& identity) {
  std::string driver, protocol, model;
  DriverNamesFromControllerCode(code, driver, protocol, model);
  identity = DriverIdentity(driver, protocol, model);
}
