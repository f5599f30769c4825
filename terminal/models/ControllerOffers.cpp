/*
 * Decides which driver, protocol and PLC model combinations a terminal can be given.
 * ModelFitsTerminal is the common gate: it puts one combination through its tests in turn and
 * stops at the first refusal. IsControllerOffered reaches it by turning stored names into indexes,
 * FirstOfferedController by walking the driver files until a combination passes. No state is kept
 * here between calls, but the tests make their selection on the driver they are given.
 */
#include "terminal/models/ControllerOffers.h"

#include "codec/RecordCodec.h"
#include "drivers/host/DPLCDriver.h"
#include "drivers/host/DriverList.h"
#include "model/core/EnumProperty.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Feature number and the resource code it brings, in the drivers' order.
struct ResourceRow {
  int feature;
  int16_t code;
};
constexpr ResourceRow kResources[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6},
                                      {8, 7}, {9, 8}, {10, 10}, {11, 9}};
// The ten table rows and the shared code 11 add up to exactly this number, so a new row needs a
// larger maximum or codes are cut from the end.
constexpr size_t kResourceMax = 11;

// The expansion card a driver's own port is on, by the driver's port number
// (its default serial parameters): 9 the fieldbus card, 10 the GA card, 11
// the Ethernet card (the card kinds of the expansion-ports setup); 0 for
// the on-board ports.
int32_t CardOfDriverPort(int16_t port) {
  switch (port) {
    case 9: return 2;    // XQB-PBDP
    case 10: return 7;   // XQB-GA
    case 11: return 10;  // XQB_Ethernet_CX
    default: return 0;
  }
}

// Whether a slot of the terminal takes the card (its expansion-ports codec
// accepts the card kind in the first slot).
bool TakesCard(TerminalModel& terminal, int32_t card) {
  // A terminal without this codec takes no card; otherwise a check result of 0 means the card kind
  // is accepted.
  RecordCodec* codec = terminal.GetCodec(CodecGetter::DSetupExpansionPortsCodec);
  if (!codec) return false;
  static const PropertyDesc kSlot{.key = "Card1Type"};
  const EnumProperty probe(kSlot, card);
  return codec->CheckPropertyValue(probe) == 0;
}

}  // namespace

bool DriverInterfaceVersionsFit(const uint16_t t[4], const uint16_t d[4]) {
  // Both ends count and both pairs must overlap: terminal 1 to 3 meets driver 3 to 5 because 1 <=
  // 5 and 3 <= 3, while driver 4 to 5 fails on 4 <= 3.
  return t[0] <= d[1] && d[0] <= t[1] && d[2] <= t[3] && t[2] <= d[3];
}

std::vector<int16_t> TerminalResourceCodes(const TerminalModel& terminal) {
  std::vector<int16_t> codes;
  for (const ResourceRow& r : kResources)
    if (terminal.HasFeature(r.feature)) codes.push_back(r.code);
  // Features 12 and 13 bring one code between them, so having both adds 11 once; features 2, 11
  // and 12 give 1, 9, 11.
  if (terminal.HasFeature(13) || terminal.HasFeature(12)) codes.push_back(11);
  if (codes.size() > kResourceMax) codes.resize(kResourceMax);
  return codes;
}

bool ModelFitsTerminal(TerminalModel& terminal, DPLCDriver& d, int16_t p, int16_t m, std::string* protocolOut,
                       std::string* modelOut) {
  std::string protocolUi, protocolName, modelUi, modelName;
  if (d.GetProtocol(p, protocolUi, protocolName) != 1 || d.GetPLCModel(p, m, modelUi, modelName) != 1) return false;
  if (!terminal.AcceptsDriver(DriverIdentity(d.GetName(), protocolName, modelName))) return false;
  // Selecting comes before the resource, version and port questions, which name no model and so
  // are put to the driver as it is now set.
  if (d.SelectPLCModel(protocolName, modelName) != 1) return false;
  std::vector<int16_t> resources = TerminalResourceCodes(terminal);
  if (d.CanRunWithResources(static_cast<int16_t>(resources.size()), resources.data()) != 1) return false;
  if (terminal.ChecksDriverInterfaceVersions()) {
    uint16_t t[4] = {1, 1, 1, 1};
    terminal.GetDriverInterfaceRanges(t[0], t[1], t[2], t[3]);
    int16_t v[4] = {0, 0, 0, 0};
    if (d.GetInterfaceVersions(v[0], v[1], v[2], v[3]) != 1) return false;
    // The driver hands out signed numbers; the cast makes the comparison unsigned, so -1 counts as
    // 65535.
    const uint16_t dv[4] = {static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]),
                            static_cast<uint16_t>(v[3])};
    if (!DriverInterfaceVersionsFit(t, dv)) return false;
  }
  int16_t port = 0, dataBits = 8, stopBits = 1;
  int32_t baud = 9600;
  char parity = 'N';
  d.GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity);
  if (const int32_t card = CardOfDriverPort(port); card && !TakesCard(terminal, card)) return false;
  // The names are written only on success, so a refused model leaves the caller's strings alone.
  if (protocolOut) *protocolOut = protocolName;
  if (modelOut) *modelOut = modelName;
  return true;
}

bool IsControllerOffered(TerminalModel& terminal, DPLCDriver& driver, const DriverIdentity& identity) {
  int16_t protocol = 0, model = 0;
  if (driver.FindProtocol(identity.GetProtocol(), protocol) != 1) return false;
  if (driver.FindPLCModel(protocol, identity.GetModel(), model) != 1) return false;
  return ModelFitsTerminal(terminal, driver, protocol, model);
}

bool FirstOfferedController(TerminalModel& terminal, DriverIdentity& identity) {
  std::vector<std::string> paths;
  ListDriverFiles(paths, terminal.GetTypeNumber());
  for (const std::string& path : paths) {
    DPLCDriver d(path);
    if (!d.IsValid()) continue;
    const int16_t protocols = d.GetNoOfProtocols();
    for (int16_t p = 0; p < protocols; ++p) {
      const int16_t models = d.GetNoOfPLCModels(p);
      for (int16_t m = 0; m < models; ++m) {
        std::string protocolName, modelName;
        if (!ModelFitsTerminal(terminal, d, p, m, &protocolName, &modelName)) continue;
        identity = DriverIdentity(d.GetName(), protocolName, modelName);
        return true;
      }
    }
  }
  return false;
}
