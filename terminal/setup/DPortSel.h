#pragma once
// The port selection: which physical port each of the nine port functions
// of the terminal uses (printer, no-protocol mode, PC tools, controller,
// transparent mode, network, two TCP/IP connections, modem), kept free of
// conflicts within the rules the terminal model lays down per function and
// port. Also the port codes, their interface classes and the resource codes
// of the port-selection record.

#include <cstdint>

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"

class DSetup;
class DSetupExpansionPorts;

// ---- Port codes ----

namespace portcode {
enum Code : int32_t {
  kNone = 1,
  kRS232 = 2,
  kRS422 = 3,
  kXQB50E_RS232 = 4,
  kXQB50E_RS422 = 5,
  kXQB50E_Parallel = 6,
  kXQBPI_RS232 = 7,
  kXQBPI_RS422 = 8,
  kXQBPI_Parallel = 9,
  kXQBGA = 10,
  kXQBPBDP = 11,
  kEthernetTP = 12,
  kEthernetCX = 13,
};
constexpr int32_t kFirstPort = 2;
constexpr int32_t kLastPort = 13;
constexpr int32_t kFirstCardPort = 4;  // the ports of the expansion cards, up to kLastPort
}  // namespace portcode

// The port functions by number.
namespace portfunction {
enum Function : int {
  kPrinter = 1,
  kNoProtocol = 2,
  kTools = 3,
  kController = 4,
  kTransparentMode = 5,
  kNetwork = 6,
  kTCPIP1 = 7,
  kTCPIP2 = 8,
  kModem = 9,
};
constexpr int kCount = 9;
}  // namespace portfunction

// The interface class of a port code: 1 RS-232, 2 RS-422, 3 Centronics, 4 GA,
// 5 Profibus DP, 6 Ethernet; 0 for "None" and any value outside 2-13.
int InterfaceClassOfPortCode(int32_t code);
// The resource code of the port-selection record for a port code, through
// the current setup's expansion cards: 0 "None", 1 RS-422, 2 RS-232, 17-19
// and 33-35 the connectors of slots 1 and 2; -1 when there is no such port.
int PortCodeToResource(int32_t code);
// The port code of a resource code; 4 and 5 are the current project's TCP/IP
// connections' ports; 0 for an unknown code.
int32_t ResourceToPortCode(int resource);

// The port of one port function.
class PortFunctionProperty : public EnumProperty {
 public:
  PortFunctionProperty(const PropertyDesc& desc, int function) : EnumProperty(desc, portcode::kNone), function_(function) {}

  // Whether the terminal has the function (the codec's answer).
  bool IsActive() const override;
  // The codec's verdict on the port for the function.
  bool IsValidValue(int32_t v) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<PortFunctionProperty>(*this); }

  int GetFunction() const { return function_; }
  int GetResource() const { return PortCodeToResource(GetValue()); }
  void SetFromResource(int resource) { SetValue(ResourceToPortCode(resource)); }
  int GetInterfaceClass() const { return InterfaceClassOfPortCode(GetValue()); }
  // Stores the port; a change marks the active document modified.
  void SetValueMarkModified(int32_t value);

 private:
  int function_;
};

class DPortSel : public SetupPart<DPortSel, CodecGetter::DPortSelCodec> {
  JV_DECLARE_DATA_CLASS(DPortSel)

 public:
  static constexpr int kTypeId = 108;
  // A new port selection needs a current terminal model for its defaults.
  DPortSel();

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  // Every terminal has a port selection.
  bool IsSupported() const override { return true; }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The property of a function (1-9), null for another number.
  PortFunctionProperty* GetFunctionProperty(int function);
  // The port of a function; 0 for a number outside 1-9.
  int32_t GetPort(int function) const;

  // Sets the port of a function and resolves the conflicts; 0 (nothing
  // changed) for a function outside 1-9 and when the assignment was given up.
  int SetPortForFunction(int function, int32_t code);
  // Sets the port of one function (none: only resolves existing conflicts)
  // and moves the other functions aside until no conflict is left, in at
  // most five passes; 1 when that succeeded, else 0 with all nine ports as
  // they were before the call.
  int AssignPort(PortFunctionProperty* property, int32_t code);
  // The controller's port from the PLC driver's default serial parameters.
  int ApplyDriverDefaultPort();
  // The serial line that carries the controller on a terminal without
  // loadable drivers: RS-422 when chosen, RS-232 for any other choice.
  int32_t ControllerLinePort() const {
    return GetPort(portfunction::kController) == portcode::kRS422 ? portcode::kRS422 : portcode::kRS232;
  }
  // After a change: an on-board serial port that has just become the port
  // of a TCP/IP connection gets the line settings of a network link.
  void ApplyNetPortDefaults(const DPortSel& previous);
  // Turns the resource codes of a received record into port codes; the two
  // TCP/IP connections first, since the others may refer to their ports.
  void ConvertFromResourceCodes();
  // The reader of a received record leaves resource codes in all nine
  // choices and says so here; the receive converts them back once the
  // whole project (its expansion cards with it) has arrived, on whichever
  // terminal sent them.
  void MarkResourceCodes() { holdsResourceCodes_ = true; }
  bool HoldsResourceCodes() const { return holdsResourceCodes_; }
  // The transparent-mode service is enabled exactly while transparent mode
  // shares the port of a TCP/IP connection.
  void UpdateTranspModeService();
  bool IsTransparentModeOnTCPIP() const;

  PortFunctionProperty& PrinterPort() { return ports_[portfunction::kPrinter - 1]; }
  PortFunctionProperty& NoProtPort() { return ports_[portfunction::kNoProtocol - 1]; }
  PortFunctionProperty& HMIToolsPort() { return ports_[portfunction::kTools - 1]; }
  PortFunctionProperty& PLCPort() { return ports_[portfunction::kController - 1]; }
  PortFunctionProperty& TranspModePort() { return ports_[portfunction::kTransparentMode - 1]; }
  PortFunctionProperty& NetPort() { return ports_[portfunction::kNetwork - 1]; }
  PortFunctionProperty& TCPIPConn1Port() { return ports_[portfunction::kTCPIP1 - 1]; }
  PortFunctionProperty& TCPIPConn2Port() { return ports_[portfunction::kTCPIP2 - 1]; }
  PortFunctionProperty& ModemPort() { return ports_[portfunction::kModem - 1]; }

  // The port codes: names, display texts, interface classes and resource
  // codes.
  static const EnumChoiceTable kPortCodes;

 private:
  bool HasConflict(const PortFunctionProperty& q);
  int ReassignPort(PortFunctionProperty& q, int32_t avoid);
  void SetPortAndCoupled(PortFunctionProperty& p, int32_t code);
  static bool AreFunctionsCoupled(int a, int b);
  // The setup that holds this selection (else the current project's).
  DSetup* FindSetup() const;
  // The port code of a received resource code, with 4 and 5 this object's
  // own TCP/IP connection ports.
  int32_t ResolveResource(int resource) const;

  // The property of a function from the function table.
  static PortFunctionProperty MakePort(int function);

  // One per function, in function order (= walker order).
  PortFunctionProperty ports_[portfunction::kCount]{MakePort(1), MakePort(2), MakePort(3), MakePort(4), MakePort(5),
                                                    MakePort(6), MakePort(7), MakePort(8), MakePort(9)};
  bool holdsResourceCodes_ = false;
};
