// The port rules every terminal model shares, and the class answers from the
// port tables.

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/PortTables.h"

namespace {

PortSetupProbes g_probes;

// A probe that is not set means no card port, and connection port 0, which matches no code tested
// below.
bool CardOffersPort(int code) { return g_probes.cardOffersPort && g_probes.cardOffersPort(code); }
int ConnectionPort(int connection) { return g_probes.connectionPort ? g_probes.connectionPort(connection) : 0; }

// The driver's numbers of the two functions and of the ports (0: a port the
// driver has no number for).
constexpr int kDriverController = 5;
constexpr int kDriverTransparentMode = 2;
int DriverPortNumber(int code) {
  switch (code) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 7: return 6;
    case 8: return 7;
    case 10: return 10;
    case 11: return 9;
    case 12:
    case 13: return 11;
    default: return 0;
  }
}

}  // namespace

void SetPortSetupProbes(const PortSetupProbes& probes) { g_probes = probes; }

// Codes 2 and 3 need only the model's own port codes; higher ones must also be offered by the
// card, so a model with code 11 still lacks it without such a card.
bool TerminalModel::IsPortAvailable(int code) const {
  if (code == 0) return false;
  if (code == 1) return true;
  if (!IsExpansionPortFunction(code)) return false;
  if (code == 2 || code == 3) return true;
  return CardOffersPort(code);
}

// The lowest code wins. On a KELVRA 30, function 4 at code 11 gives 0x007 | 0x300 = 0x307 once
// card and driver accept it, so 11 is returned; 0 means no fixed port.
int TerminalModel::GetFixedPort(int function) const {
  for (int code = 2; code <= 13; ++code)
    if (IsPortAvailable(code) && (GetPortFunction(function, code) & 0x200) != 0) return code;
  return 0;
}

int TerminalModel::CheckPortFunctionWithDriver(int function, int code) const {
  if (function != 4 && function != 5) return 1;
  const int driverFunction = function == 4 ? kDriverController : kDriverTransparentMode;
  const int driverPort = DriverPortNumber(code);
  // Tested before the missing-driver case, so codes 1, 6 and 9 are refused even without a driver.
  if (driverPort == 0) return 0;
  if (function == 5 && (code == 2 || code == 3) && !IsFourthGeneration()) return 1;
  DPLCDriver* driver = GetCurrentDriver();
  if (function == 5 && (code == 12 || code == 13) && IsFifthGeneration() && driver &&
      driver->IsFunctionSupported(kDriverTransparentMode) != 0) {
    // One connection on 12 or 13 is enough to accept both codes; otherwise the driver's own port
    // check decides.
    for (int connection = 1; connection <= 2; ++connection) {
      int port = ConnectionPort(connection);
      if (port == 12 || port == 13) return 1;
    }
  }
  if (!driver) return 1;
  return driver->IsFunctionValidOnPort(static_cast<int16_t>(driverFunction), static_cast<int16_t>(driverPort)) != 0;
}

// ---- The model classes ----

int TerminalQOV50_230::GetPortFunction(int function, int code) const {
  return ModelPortFunctionFlags(id_, *this, function, code);
}

bool TerminalQOV50_230::IsExpansionPortFunction(int code) const { return ModelHasPortCode(id_, code); }

int TerminalQOV50_230::GetPortFunctionList(int function, int* list, int max) const {
  const bool coupling = function == 1 || function == 2 || function == 5 ||
                        (function == 3 && (GetPortFunction(3, 0) & 0x001) != 0);
  if (!coupling || !list || max < 3) return 0;
  list[0] = 1;
  list[1] = 5;
  list[2] = 2;
  // Code 0 reads the flags apart from any real port: rule A gives 0x00B for function 1, so a
  // fourth entry follows, while rule B gives 0 for function 5 without a driver and the list ends
  // at three.
  if (max < 4 || (GetPortFunction(function, 0) & 0x001) == 0) return 3;
  list[3] = 3;
  return 4;
}
