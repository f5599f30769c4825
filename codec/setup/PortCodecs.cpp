// The serial port codecs (the controller, pass-through and network ports,
// the two connector configurations and the PC's transfer port) and the port
// selection codecs. The ports differ by row: baud-rate set, port rule and
// station rule; what a port kind writes and defaults to is written once.

#include <algorithm>
#include <string>
#include <string_view>

#include "codec/framework/FieldHelpers.h"
#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/SetupRules.h"

namespace {

using namespace setupcodec;

// ---------------------------------------------------------------- baud-rate sets

constexpr int64_t kBaudA[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
// Differs from kBaudA only at the top: 57600 takes the place of 38400, so a port set to 38400
// passes under A and fails under B.
constexpr int64_t kBaudB[] = {600, 1200, 2400, 4800, 9600, 19200, 57600};
constexpr int64_t kBaudC[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};
constexpr int64_t kBaudD[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int64_t kBaudE[] = {9600, 19200, 38400};
constexpr int64_t kBaudF[] = {9600};
constexpr int64_t kBothConnectors[] = {2, 3};
constexpr int64_t kRS422Only[] = {3};
constexpr int64_t kEightBits[] = {8};

// A value missing from the set is reported as 1005. The span is only a view, so pass one of the
// arrays above, never a temporary.
constexpr PropertyRule OneOf(const char* key, std::span<const int64_t> values) {
  return {.key = key, .check = ValueCheck::OneOf, .highCode = 1005, .values = values};
}
// One code serves both ends: with 0, 31 and 1004, a station of -1 and one of 32 both give 1004.
constexpr PropertyRule Range(const char* key, int64_t low, int64_t high, int code) {
  return {.key = key, .check = ValueCheck::Range, .low = low, .high = high, .lowCode = code, .highCode = code};
}
constexpr PropertyRule Plain(const char* key, Usage usage = Usage::Always) { return {.key = key, .usage = usage}; }

// Rules in validate-all order: station, baud rate, port.
constexpr std::array<PropertyRule, 3> PortRules(std::span<const int64_t> bauds, std::span<const int64_t> ports,
                                                PropertyRule station) {
  // ValidateObject stops at its first failure, so this order decides which property is reported
  // when several are bad. An empty port set still yields a Port rule, marked Never, instead of
  // leaving the key out, so the table keeps its three entries.
  return {station, OneOf("Baudrate", bauds), ports.empty() ? Plain("Port", Usage::Never) : OneOf("Port", ports)};
}
constexpr PropertyRule kStationBelow32 = Range("Station", 0, 31, 1004);
// One wider than the controller's range: 32 passes here, 33 gives 1004.
constexpr PropertyRule kStationUpTo32 = Range("Station", 0, 32, 1004);
// Zero is refused here, and with 1005 rather than the 1004 of the other two station ranges.
constexpr PropertyRule kStationOneToNine = Range("Station", 1, 9, 1005);
constexpr PropertyRule kAnyStation = Plain("Station");


// The project driver's default line settings (9600, 'N', 8, 1 without a
// driver or an answer); answers the driver's port number.
int ApplyDriverLineDefaults(DBase& port) {
  // These values stand when there is no driver. A port code of 0 then goes back to the caller,
  // which treats anything but 1 as a wish for the RS-422 line.
  int16_t portCode = 0, dataBits = 8, stopBits = 1;
  int32_t baud = 9600;
  char parity = 'N';
  if (DPLCDriver* driver = GetCurrentDriver()) driver->GetDefaultSerialCommPar(portCode, baud, dataBits, stopBits, parity);
  // The four settings are written unconditionally, so a caller that also wants the defaults of its
  // description must apply those first, or they would overwrite the driver's values.
  SetNumberOf(port, "Baudrate", baud);
  SetNumberOf(port, "StopBits", stopBits);
  SetNumberOf(port, "DataBits", dataBits);
  // Stored as 1 for none, 2 for odd and 3 for even; a letter other than 'E' or 'O' counts as none.
  SetNumberOf(port, "Parity", parity == 'E' ? 3 : parity == 'O' ? 2 : 1);
  return portCode;
}

// ---------------------------------------------------------------- the port codecs

enum class PortKind { Controller, PassThrough, Network, Connector, PC };

// One row of a port table: the codec's description, the network port's
// default baud rate and whether the row carries its line settings inside
// another record.
struct PortRow {
  // Only the description is chained to another row through its base pointer. The two fields below
  // are not inherited, so a derived row has to repeat them or it falls back to 9600 and false.
  CodecDescription description;
  // Read only by the network port's SetDefaults.
  uint32_t defaultBaud = 9600;
  // Gates Write and Read alike; with false, neither touches the frame.
  bool carriesLineSettings = false;
};

// The kind is fixed at compile time and selects the defaults and the hidden properties, while the
// row supplies the data that differs between models of one kind.
template <PortKind Kind>
class PortCodec : public PortRecordCodec {
 public:
  // The codec keeps a pointer to the row, so the row must outlive it. The rows below are
  // namespace-scope constants, which meets this.
  PortCodec(TerminalModel& owner, const PortRow& row) : PortRecordCodec(owner, row.description), row_(&row) {}

  // The controller port's HJ71 settings are never offered (its station
  // follows them), though validate-all still checks the station.
  bool IsPropertyActive(const Property& property) const override {
    if constexpr (Kind == PortKind::Controller) {
      // Answered before the base class is asked, so no rule in a row can bring these three
      // properties back.
      const std::string_view key = property.GetKey();
      if (key == "UseHJ71" || key == "ThisNode" || key == "Station") return false;
    }
    return PortRecordCodec::IsPropertyActive(property);
  }

  // Walks the rules and returns the first failing code, with the property in failing when the
  // caller passed a pointer. A rule whose property the object lacks, or that is not in use, is
  // skipped, so one table can serve objects with fewer properties.
  int ValidateObject(DBase& object, Property** failing) const override {
    for (const PropertyRule* rule : GetRules()) {
      if (rule->check == ValueCheck::None) continue;
      Property* p = FindObjectProperty(object, rule->key);
      if (!p || !IsUsed(*rule, *p)) continue;
      const int code = RunCheck(*rule, *p);
      // Code 1001 does not count as a failure here: the walk goes on, and the object can still
      // validate as 0.
      if (code != 0 && code != 1001) {
        if (failing) *failing = p;
        return code;
      }
    }
    return 0;
  }

  void SetDefaults(DBase& port) const override {
    // Where a case calls ApplyPortDefaults, it does so first; the writes after it replace what the
    // description supplied, so the order must stay.
    switch (Kind) {
      case PortKind::Controller: {
        ApplyPortDefaults(port);
        // A line its own check takes ("None" is no line): the driver's port
        // as the port selection takes it for the controller (1 RS-232C,
        // 2 RS-422), else the RS-422 line of the selection's defaults; the
        // other line where the model has only that one.
        const int driverPort = ApplyDriverLineDefaults(port);
        SetNumberOf(port, "Port", driverPort == 1 ? 2 : 3);
        // Puts the chosen line through the row's own Port rule. Under kPLCQOV10Rules, which takes
        // only 3, a driver port of 1 first gives 2, the check fails and the line becomes 3. Under
        // a rule that takes both 2 and 3 the first choice stands.
        if (Property* line = FindObjectProperty(port, "Port"))
          for (const PropertyRule* rule : GetRules())
            if (std::string_view(rule->key) == "Port" && RunCheck(*rule, *line) != 0)
              SetNumberOf(port, "Port", driverPort == 1 ? 3 : 2);
        SetNumberOf(port, "UseHJ71", 0);
        SetNumberOf(port, "Station", 0);
        break;
      }
      case PortKind::Connector:
        // No port or station is set, in line with the connector rules, which cover the baud rate
        // only.
        ApplyDriverLineDefaults(port);
        break;
      case PortKind::PassThrough: {
        ApplyPortDefaults(port);
        // Stands only where the model has no controller port codec; otherwise the block below
        // replaces it.
        SetNumberOf(port, "Port", 2);
        if (GetOwner().GetDPLCPortCodec()) {
          // The other connector than the controller's, with its line settings.
          DPLCPort controller;
          // Works on a temporary port filled with defaults, not on the project's controller port,
          // so a controller setting the user has changed has no influence here. With driver port 1
          // the controller defaults to 2 and this port to 3; with driver port 2 they are 3 and 2.
          GetOwner().GetDPLCPortCodec()->SetDefaults(controller);
          SetNumberOf(port, "Port", controller.Port().GetValue() == 3 ? 2 : 3);
          for (const char* key : {"Baudrate", "Parity", "StopBits", "DataBits"})
            SetNumberOf(port, key, NumberOf(controller, key));
        }
        SetNumberOf(port, "Station", 0);
        break;
      }
      case PortKind::Network:
        ApplyPortDefaults(port);
        SetNumberOf(port, "Port", 2);
        // The lowest station that kStationOneToNine takes; the 0 used by the other kinds would
        // fail it.
        SetNumberOf(port, "Station", 1);
        // Comes after ApplyPortDefaults so that the row's rate wins over one from the description.
        SetNumberOf(port, "Baudrate", row_->defaultBaud);
        break;
      case PortKind::PC:
        ApplyPortDefaults(port);
        // The lowest value the JVPort rule takes, its range being 1 to 9.
        SetNumberOf(port, "JVPort", 1);
        break;
    }
  }

  // The network port and the connector configurations of the R-series carry
  // their line settings inside another record; the others carry nothing.
  bool Write(TransferFrame& frame, DBase& port) const override {
    // True means that nothing went wrong, not that something was written; a caller cannot tell
    // from it whether the four fields are in the frame.
    if (!CarriesLineSettings()) return true;
    // The order is baud rate, parity, stop bits, data bits, and Read relies on the same order. The
    // chain stops at the first field the frame refuses, and the result is then false.
    return frame.WriteText(BaudText(static_cast<uint32_t>(NumberOf(port, "Baudrate")))) &&
           frame.WriteShort(kParityCodes.ToCode(static_cast<int32_t>(NumberOf(port, "Parity")))) &&
           frame.WriteShort(static_cast<int32_t>(NumberOf(port, "StopBits"))) &&
           frame.WriteShort(static_cast<int32_t>(NumberOf(port, "DataBits")));
  }
  bool Read(TransferFrame& frame, DBase& port) const override {
    if (!CarriesLineSettings()) return true;
    // Must match the field order in Write, since the loop below picks its conversions by index: 0
    // is the baud rate and 1 the parity.
    const char* keys[] = {"Baudrate", "Parity", "StopBits", "DataBits"};
    for (int i = 0; i < 4; ++i) {
      uint32_t v = 0;
      // A frame that ends early is no error: the fields read so far are kept, the rest stay as
      // they were, and Read still answers true.
      if (!frame.ReadDword(v)) break;
      // An empty field keeps the property's present value but uses up its place, so the next field
      // still lands on the right key.
      if (frame.LastFieldEmpty()) continue;
      // Baud rate and parity arrive as codes and are converted before they are stored; stop bits
      // and data bits are stored as received.
      if (i == 0) v = BaudFromCode(v);
      if (i == 1) v = static_cast<uint32_t>(kParityCodes.ToValue(static_cast<int32_t>(v)));
      SetNumberOf(port, keys[i], v);
    }
    return true;
  }

 private:
  bool CarriesLineSettings() const { return row_->carriesLineSettings; }

  const PortRow* row_;
};

// The controller port.
constexpr auto kPLCQOV50_230Rules = PortRules(kBaudA, kBothConnectors, kStationBelow32);
constexpr auto kPLCQOV90_100Rules = PortRules(kBaudB, kBothConnectors, kStationBelow32);
// With one line allowed, this table makes SetDefaults switch to 3 when the driver asks for port 1.
constexpr auto kPLCQOV10Rules = PortRules(kBaudA, kRS422Only, kStationBelow32);
constexpr auto kPLCR700V1Rules = PortRules(kBaudC, kBothConnectors, kStationBelow32);
constexpr auto kPLCR700V1_10Rules = PortRules(kBaudD, kBothConnectors, kStationBelow32);
// The station has no range here, unlike in the tables above; baud rate and port are still checked.
constexpr auto kPLCR300V1Rules = PortRules(kBaudD, kBothConnectors, kAnyStation);
constexpr PropertyRule kPLCHiddenRules[] = {Plain("UseHJ71"), Plain("ThisNode")};
// Not built as a codec itself; it is the root of the controller rows' base chain, which brings the
// two HJ71 keys to them.
const PortRow kPLCBase{.description = {.rules = kPLCHiddenRules}};
const PortRow kPLCQOV50_230{.description = {.base = &kPLCBase.description, .rules = kPLCQOV50_230Rules}};
const PortRow kPLCQOV90_100{.description = {.base = &kPLCQOV50_230.description, .rules = kPLCQOV90_100Rules}};
const PortRow kPLCQOV10{.description = {.base = &kPLCQOV50_230.description, .rules = kPLCQOV10Rules}};
// Shares its rule table with kPLCQOV10, so a change to kPLCQOV10Rules alters both rows.
const PortRow kPLCQOV40{.description = {.base = &kPLCQOV50_230.description, .rules = kPLCQOV10Rules}};
const PortRow kPLCR700V1{.description = {.base = &kPLCQOV90_100.description, .rules = kPLCR700V1Rules}};
const PortRow kPLCR700V1_10{.description = {.base = &kPLCR700V1.description, .rules = kPLCR700V1_10Rules}};
const PortRow kPLCR300V1{.description = {.base = &kPLCR700V1_10.description, .rules = kPLCR300V1Rules}};

// The pass-through port.
constexpr auto kPTNQOV50_230Rules = PortRules(kBaudA, kBothConnectors, kStationUpTo32);
constexpr auto kPTNQOV90_100Rules = PortRules(kBaudB, kBothConnectors, kStationUpTo32);
constexpr auto kPTNR700V1Rules = PortRules(kBaudC, kBothConnectors, kStationUpTo32);
// Neither this row nor the two after it sets carriesLineSettings, so the pass-through codecs write
// and read no fields of their own.
const PortRow kPTNQOV50_230{.description = {.rules = kPTNQOV50_230Rules}};
const PortRow kPTNQOV90_100{.description = {.base = &kPTNQOV50_230.description, .rules = kPTNQOV90_100Rules}};
const PortRow kPTNR700V1{.description = {.base = &kPTNQOV90_100.description, .rules = kPTNR700V1Rules}};

// The network port.
constexpr auto kNetQOV50_300Rules = PortRules(kBaudA, kBothConnectors, kStationOneToNine);
constexpr auto kNetQOV90_100Rules = PortRules(kBaudB, kBothConnectors, kStationOneToNine);
// The empty port set marks Port as Never, replacing the two-line choice of the network tables
// above.
constexpr auto kNetR700V1_10Rules = PortRules(kBaudD, {}, kStationOneToNine);
// The default rate has to be in the row's own set: 38400 is in kBaudA but not in kBaudB, which is
// why the rows on set B and after use 57600.
const PortRow kNetQOV50_300{.description = {.rules = kNetQOV50_300Rules}, .defaultBaud = 38400, .carriesLineSettings = true};
const PortRow kNetQOV90_100{.description = {.base = &kNetQOV50_300.description, .rules = kNetQOV90_100Rules},
                             .defaultBaud = 57600,
                             .carriesLineSettings = true};
// The rate and the flag are repeated because the base link reaches only the description; without
// them this row would default to 9600 and write no line settings.
const PortRow kNetR700V1_10{.description = {.base = &kNetQOV90_100.description, .rules = kNetR700V1_10Rules},
                             .defaultBaud = 57600,
                             .carriesLineSettings = true};

// The connector configurations.
constexpr PropertyRule kConnA[] = {OneOf("Baudrate", kBaudA)};
constexpr PropertyRule kConnB[] = {OneOf("Baudrate", kBaudB)};
constexpr PropertyRule kConnC[] = {OneOf("Baudrate", kBaudC)};
constexpr PropertyRule kConnD[] = {OneOf("Baudrate", kBaudD)};
constexpr PropertyRule kConnE[] = {OneOf("Baudrate", kBaudE)};
const PortRow kConnQOV50_230{.description = {.rules = kConnA}};
const PortRow kConnQOV90_100{.description = {.base = &kConnQOV50_230.description, .rules = kConnB}};
// From this row on the connector codecs carry line settings; for the two rows above, Write and
// Read leave the frame alone.
const PortRow kConnR700V1{.description = {.base = &kConnQOV90_100.description, .rules = kConnC}, .carriesLineSettings = true};
const PortRow kConnR700V1_10{.description = {.base = &kConnR700V1.description, .rules = kConnD}, .carriesLineSettings = true};
const PortRow kConnR50V1{.description = {.base = &kConnR700V1_10.description, .rules = kConnE}, .carriesLineSettings = true};

// The PC's transfer port.
constexpr std::array<PropertyRule, 3> PCRules(std::span<const int64_t> bauds) {
  // The JVPort rule takes the place that the station has in PortRules. Only 8 data bits pass,
  // whatever the baud-rate set.
  return {Range("JVPort", 1, 9, 1005), OneOf("Baudrate", bauds), OneOf("DataBits", kEightBits)};
}
constexpr auto kPCA = PCRules(kBaudA), kPCB = PCRules(kBaudB), kPCC = PCRules(kBaudC), kPCD = PCRules(kBaudD),
               kPCE = PCRules(kBaudE), kPCF = PCRules(kBaudF);
const PortRow kPCQOV50_230{.description = {.rules = kPCA}};
const PortRow kPCQOV90_100{.description = {.base = &kPCQOV50_230.description, .rules = kPCB}};
// Branches from the first PC row rather than continuing the chain, and accepts a single rate,
// 9600.
const PortRow kPCQOV12{.description = {.base = &kPCQOV50_230.description, .rules = kPCF}};
const PortRow kPCR700V1{.description = {.base = &kPCQOV90_100.description, .rules = kPCC}};
const PortRow kPCR200V1{.description = {.base = &kPCR700V1.description, .rules = kPCD}};
const PortRow kPCR50V1{.description = {.base = &kPCR200V1.description, .rules = kPCE}};

// ---------------------------------------------------------------- port selection

using namespace portfunction;

// The nine port choices by function, with whether a choice is checked only
// while its function is offered.
struct PortChoice {
  int function;
  const char* key;
  bool checkedWhenOffered;
};
// The table serves two purposes: IsPropertyActive finds a function by its key, and ValidateObject
// checks the choices in this order, so the first bad entry is the one reported.
constexpr PortChoice kPortChoices[] = {
    {kPrinter, "PrinterPort", false},   {kNoProtocol, "NoProtPort", false}, {kTools, "HMIToolsPort", true},
    {kController, "PLCPort", false},    {kTransparentMode, "TranspModePort", false},
    {kNetwork, "NetPort", true},        {kTCPIP1, "TCPIPConn1Port", true},  {kTCPIP2, "TCPIPConn2Port", true},
    {kModem, "ModemPort", true},
};

// PLCPort starts at 3 while the four choices compared with it in ValidateObject start at 2, so a
// fresh selection has no clash with the controller.
constexpr PropertyDefault kPortSelDefaults[] = {
    {.key = "PrinterPort", .fromModel = &Const<2>},    {.key = "NoProtPort", .fromModel = &Const<2>},
    {.key = "HMIToolsPort", .fromModel = &Const<2>},   {.key = "PLCPort", .fromModel = &Const<3>},
    {.key = "TranspModePort", .fromModel = &Const<2>}, {.key = "NetPort", .fromModel = &Const<1>},
    {.key = "TCPIPConn1Port", .fromModel = &Const<1>}, {.key = "TCPIPConn2Port", .fromModel = &Const<1>},
    {.key = "ModemPort", .fromModel = &Const<1>}};
// Lists only the two choices that differ; the other seven come from the base description.
constexpr PropertyDefault kPortSelNoPrinter[] = {{.key = "PrinterPort", .fromModel = &Const<1>},
                                                 {.key = "NoProtPort", .fromModel = &Const<1>}};
const CodecDescription kPortSelQOV50_230{.defaults = kPortSelDefaults};
const CodecDescription kPortSelKELVRA20V1{.base = &kPortSelQOV50_230, .defaults = kPortSelNoPrinter};

// CheckPort holds the rules for one choice. It is reached for a single property through
// CheckPropertyValue and ValidatePortForFunction, and for a whole selection through
// ValidateObject.
class PortSelCodec : public DescribedCodec, public DPortSelRules {
 public:
  using DescribedCodec::DescribedCodec;

  // Asks with port 0, which is no valid choice, to learn about the function itself; bit 0x001
  // tells whether it is offered.
  bool IsFunctionActive(int function) const override { return (GetOwner().GetPortFunction(function, 0) & 1) != 0; }

  int ValidatePortForFunction(int function, int v) const override {
    // Judges against the cards of the current setup, whereas ValidateObject looks up the setup
    // that owns the selection; the two can differ for a selection that belongs elsewhere.
    return CheckPort(GetCurrentSetup(), function, v);
  }

  // The port checks against the cards of the setup the selection belongs to.
  int CheckPort(DSetup* setup, int function, int v) const {
    const int flags = GetOwner().GetPortFunction(function, v);
    // Zero is refused outright. No port at all is refused only where flag 0x002 is set; otherwise
    // the next line accepts it before the port tests, which make no sense for it.
    if (v == 0 || (v == portcode::kNone && (flags & 0x002))) return 1005;
    if (v == portcode::kNone) return 0;
    // Both bits are needed: flags of 0x001 alone give 1005, while 0x101 goes on to the next test.
    if ((flags & 0x001) == 0 || (flags & 0x100) == 0) return 1005;
    // Zero means that the function is not tied to one port.
    const int fixed = GetOwner().GetFixedPort(function);
    if (fixed != 0 && v != fixed) return 1005;
    if (!GetOwner().IsExpansionPortFunction(v)) return 1005;
    // The two serial lines need no card, so they are accepted before the card search, though only
    // after the model's own restrictions above.
    if (v == portcode::kRS232 || v == portcode::kRS422) return 0;
    DSetupExpansionPorts* cards = setup ? setup->GetExpansionPorts() : nullptr;
    // A port that sits on a card is valid only if one of the two slots reports it under one of the
    // three kinds. Without a setup or a card record the search is skipped and the answer is 1005.
    if (cards)
      for (int slot = 1; slot <= 2; ++slot)
        for (int kind = 1; kind <= 3; ++kind)
          if (cards->GetSlotCapability(slot, kind) == v) return 0;
    return 1005;
  }

  bool IsPropertyActive(const Property& property) const override {
    for (const PortChoice& c : kPortChoices)
      if (property.GetKey() == std::string_view(c.key)) return IsFunctionActive(c.function);
    // A property that is not one of the nine choices is left active.
    return true;
  }
  int CheckPropertyValue(const Property& property) const override {
    auto* p = dynamic_cast<const PortFunctionProperty*>(&property);
    return p ? ValidatePortForFunction(p->GetFunction(), p->GetValue()) : 0;
  }

  int ValidateObject(DBase& object, Property** failing) const override {
    auto* sel = dynamic_cast<DPortSel*>(&object);
    if (!sel) return 0;
    // The failure is held back instead of returned at once, because a clash with the controller
    // found later takes its place.
    int error = 0;
    Property* errorProperty = nullptr;
    for (const PortChoice& c : kPortChoices) {
      if (c.checkedWhenOffered && !IsFunctionActive(c.function)) continue;
      PortFunctionProperty& p = *sel->GetFunctionProperty(c.function);
      if (const int code = CheckPort(FindSetupOf(*sel), c.function, p.GetValue()); code != 0 && code != 1001) {
        error = code;
        errorProperty = &p;
        break;
      }
    }
    // A clash outranks a check that failed.
    const int32_t plc = sel->PLCPort().GetValue();
    // Several functions may be without a port at the same time, so an unassigned controller port
    // clashes with nothing.
    if (plc != portcode::kNone) {
      for (PortFunctionProperty* other :
           {&sel->PrinterPort(), &sel->NoProtPort(), &sel->TranspModePort(), &sel->HMIToolsPort()}) {
        // The property reported is the other function, not PLCPort. If several share the
        // controller's port, the first in the list above is named.
        if (other->GetValue() == plc) {
          if (failing) *failing = other;
          return 1056;
        }
      }
    }
    if (error) {
      if (failing) *failing = errorProperty;
      return error;
    }
    // Reached only when nothing failed before, so this clash, unlike the controller's, does not
    // outrank a failed check. The second connection is the one reported.
    const int32_t conn1 = sel->TCPIPConn1Port().GetValue();
    if (conn1 != portcode::kNone && conn1 == sel->TCPIPConn2Port().GetValue()) {
      if (failing) *failing = &sel->TCPIPConn2Port();
      return 1056;
    }
    return 0;
  }

  // A field that does not fit fails the write, so that the setup record
  // that carries the selection is not sent without it.
  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* sel = dynamic_cast<DPortSel*>(&object);
    if (!sel) return true;
    bool ok = true;
    // Once a field has failed, the later calls write nothing, so no field can slip into the place
    // of the missing one.
    auto write = [&](int32_t code) { ok = ok && frame.WriteShort(code); };
    for (int f : {kPrinter, kNoProtocol, kTools, kController}) write(sel->GetFunctionProperty(f)->GetResource());
    PortFunctionProperty& transp = sel->TranspModePort();
    int transpCode = transp.GetResource();
    // Sharing a connection's port is sent as code 3 for the first connection and 4 for the second,
    // in place of the port's own code. Without this test, a transparent mode with no port would
    // match a connection that has none either.
    if (transp.GetValue() != portcode::kNone) {
      if (transp.GetValue() == sel->TCPIPConn1Port().GetValue())
        transpCode = 3;
      else if (transp.GetValue() == sel->TCPIPConn2Port().GetValue())
        transpCode = 4;
    }
    write(transpCode);
    // These three fields exist only where the function is offered. Read applies the same test,
    // which keeps both sides on the same field positions.
    for (int f : {kTCPIP1, kTCPIP2, kModem})
      if (IsFunctionActive(f)) write(sel->GetFunctionProperty(f)->GetResource());
    return ok;
  }

  // Leaves terminal codes in all nine choices; the selection converts them
  // back once the project's expansion cards have been received. A selection
  // that holds them already (a record read before this one) keeps them: a
  // second conversion would take them for port codes.
  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* sel = dynamic_cast<DPortSel*>(&object);
    if (!sel) return true;
    if (!sel->HoldsResourceCodes()) {
      // Converts every function, including the network port, which has no field in this record;
      // the later conversion back can then treat the nine alike.
      for (int f = 1; f <= portfunction::kCount; ++f) {
        PortFunctionProperty& p = *sel->GetFunctionProperty(f);
        p.SetValue(p.GetResource());
      }
      // Set before the first field is read, so a record that ends early still leaves the mark and
      // the values in agreement.
      sel->MarkResourceCodes();
    }
    auto readInto = [&](int function) {
      uint32_t v = 0;
      if (!frame.ReadDword(v)) return false;
      // An empty field leaves the choice with the terminal code it already holds.
      if (frame.LastFieldEmpty()) return true;
      // Applies to transparent mode only: 3 is stored as 4 and 4 as 5, while other codes are
      // stored as received.
      if (function == kTransparentMode && (v == 3 || v == 4)) v += 1;
      sel->GetFunctionProperty(function)->SetValue(static_cast<int32_t>(v));
      return true;
    };
    // Running out of fields ends the reading without an error; the remaining choices keep their
    // terminal codes.
    for (int f : {kPrinter, kNoProtocol, kTools, kController, kTransparentMode})
      if (!readInto(f)) return true;
    for (int f : {kTCPIP1, kTCPIP2, kModem})
      if (IsFunctionActive(f) && !readInto(f)) return true;
    return true;
  }
};

// The row is a template argument, so each row gets its own plain function that can sit in the
// table below, and the codec's row pointer refers to a static object.
template <const PortRow& R, class Codec>
std::unique_ptr<RecordCodec> Make(TerminalModel& owner) {
  return std::make_unique<Codec>(owner, R);
}
template <const CodecDescription& D>
std::unique_ptr<RecordCodec> MakeSelection(TerminalModel& owner) {
  return std::make_unique<PortSelCodec>(owner, D);
}
using Controller = PortCodec<PortKind::Controller>;
using PassThrough = PortCodec<PortKind::PassThrough>;
using Network = PortCodec<PortKind::Network>;
using Connector = PortCodec<PortKind::Connector>;
using PC = PortCodec<PortKind::PC>;

// The only way out of this unnamed namespace: a new row or description has to be entered here
// before it can be built by name.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DPLCPortCodecQOV50_230", &Make<kPLCQOV50_230, Controller>},
    {"DPLCPortCodecQOV90_100", &Make<kPLCQOV90_100, Controller>},
    {"DPLCPortCodecQOV10", &Make<kPLCQOV10, Controller>},
    {"DPLCPortCodecQOV40", &Make<kPLCQOV40, Controller>},
    {"DPLCPortCodecR700V1", &Make<kPLCR700V1, Controller>},
    {"DPLCPortCodecR700V1_10", &Make<kPLCR700V1_10, Controller>},
    {"DPLCPortCodecR300V1", &Make<kPLCR300V1, Controller>},
    {"DPTNPortCodecQOV50_230", &Make<kPTNQOV50_230, PassThrough>},
    {"DPTNPortCodecQOV90_100", &Make<kPTNQOV90_100, PassThrough>},
    {"DPTNPortCodecR700V1", &Make<kPTNR700V1, PassThrough>},
    {"DNetPortCodecQOV50_300", &Make<kNetQOV50_300, Network>},
    {"DNetPortCodecQOV90_100", &Make<kNetQOV90_100, Network>},
    {"DNetPortCodecR700V1_10", &Make<kNetR700V1_10, Network>},
    {"ObjectType106CodecQOV50_230", &Make<kConnQOV50_230, Connector>},
    {"ObjectType106CodecQOV90_100", &Make<kConnQOV90_100, Connector>},
    {"ObjectType106CodecR700V1", &Make<kConnR700V1, Connector>},
    {"ObjectType106CodecR700V1_10", &Make<kConnR700V1_10, Connector>},
    {"ObjectType106CodecR50V1", &Make<kConnR50V1, Connector>},
    {"DJVPortCodecQOV50_230", &Make<kPCQOV50_230, PC>},
    {"DJVPortCodecQOV90_100", &Make<kPCQOV90_100, PC>},
    {"DJVPortCodecQOV12", &Make<kPCQOV12, PC>},
    {"DJVPortCodecR700V1", &Make<kPCR700V1, PC>},
    {"DJVPortCodecR200V1", &Make<kPCR200V1, PC>},
    {"DJVPortCodecR50V1", &Make<kPCR50V1, PC>},
    {"DPortSelCodecQOV50_230", &MakeSelection<kPortSelQOV50_230>},
    {"DPortSelCodecKELVRA20V1", &MakeSelection<kPortSelKELVRA20V1>},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run and the caller owns nothing.
std::span<const BuiltCodecFamily> setupcodec::PortFamilies() { return kFamilies; }
