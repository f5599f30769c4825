// The port selection: conflicts resolved by the model's port rules, the
// coupled functions, the five-pass limit, the resource codes of the record
// and their conversion, the driver's port, the network defaults of a port,
// the transparent-mode service and the listing.

#include <gtest/gtest.h>

#include "SetupFixtures.h"
#include "model/contents/ListPartServices.h"
#include "support/PrintToText.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace setuptest {
namespace {

using namespace portfunction;
using Ports = DSetupExpansionPorts;

// The port-selection codec of the models: its answers come from the model's
// port rules; the test can make it refuse every port of some functions.
class PortSelCodec : public RecordCodec, public DPortSelRules {
 public:
  using RecordCodec::RecordCodec;
  // Transfers report success without touching the frame or the object, because the tests use this
  // codec only for its rules and defaults.
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  void SetDefaults(DBase& object) const override {
    // Indexed by function number minus one, so function 4, the controller, starts on code 3
    // (RS-422), while functions 1, 2, 3 and 5 share code 2 (RS-232) and functions 6 to 9 have code
    // 1 (none). Several tests below build on this starting point.
    const int32_t ports[] = {2, 2, 2, 3, 2, 1, 1, 1, 1};
    auto& selection = static_cast<DPortSel&>(object);
    for (int f = 1; f <= 9; ++f) selection.GetFunctionProperty(f)->SetValue(ports[f - 1]);
  }
  // Asked with port 0, the model answers for the function as a whole, and bit 0 says whether the
  // terminal has it.
  bool IsFunctionActive(int function) const override { return (GetOwner().GetPortFunction(function, 0) & 1) != 0; }
  // Answers 0 for an acceptable port and 1005 otherwise. The order matters: the refusal set is
  // asked before "none" is considered, so a refused function cannot fall back to having no port.
  int ValidatePortForFunction(int function, int code) const override {
    const TerminalModel& m = GetOwner();
    if (refused.count(function) || code == 0) return 1005;
    // "None" is judged by its own flag, since it would not pass the port checks below. Bit 0x002
    // means that the function must have a port.
    if (code == portcode::kNone) return (m.GetPortFunction(function, 1) & 0x002) ? 1005 : 0;
    const int flags = m.GetPortFunction(function, code);
    // Both bits, 0x100 and 0x001, must be set; a port with just one of them is refused.
    if ((flags & 0x101) != 0x101) return 1005;
    // A fixed port of 0 means that the model does not tie the function to one port.
    const int fixed = m.GetFixedPort(function);
    if (fixed && fixed != code) return 1005;
    if (!m.IsExpansionPortFunction(code)) return 1005;
    // The on-board codes, up to RS-422, need no further check. A higher code belongs to a card, so
    // the port must also be available with the cards now in the slots.
    return code <= portcode::kRS422 || m.IsPortAvailable(code) ? 0 : 1005;
  }
  int ValidateObject(DBase& object, Property** failing) const override {
    auto& s = static_cast<DPortSel&>(object);
    // Each active function is checked by itself before any are compared, so a port that is not
    // allowed gives 1005 even when there is a conflict as well. With several bad ports, the order
    // of this list decides which property is reported.
    for (int f : {kPrinter, kNoProtocol, kTools, kController, kTransparentMode, kNetwork, kTCPIP1, kTCPIP2, kModem}) {
      PortFunctionProperty& p = *s.GetFunctionProperty(f);
      if (!IsFunctionActive(f)) continue;
      if (int code = ValidatePortForFunction(f, p.GetValue())) {
        *failing = &p;
        return code;
      }
    }
    // The controller may not share a port with these four functions. The TCP/IP connections are
    // left out of the comparison, which is why a controller and a connection on the same Ethernet
    // port pass. Two functions that both have "none" are no conflict.
    const int32_t plc = s.GetPort(kController);
    for (int f : {kPrinter, kNoProtocol, kTransparentMode, kTools}) {
      if (plc != portcode::kNone && plc == s.GetPort(f)) {
        *failing = &s.PrinterPort();
        return 1056;
      }
    }
    // The two connections may both be without a port, but they may not use the same one.
    if (s.GetPort(kTCPIP1) != portcode::kNone && s.GetPort(kTCPIP1) == s.GetPort(kTCPIP2)) {
      *failing = &s.TCPIPConn2Port();
      return 1056;
    }
    return 0;
  }
  // Functions for which each port, "none" included, is answered with 1005. A test can change the
  // set between two assignments, as it is read on each check.
  std::set<int> refused;
};

// A real terminal model with two of its codecs replaced. The port rules still come from the model,
// because PortSelCodec asks its owner, which is this object.
template <class Model>
class PortTerminal : public Model {
 public:
  RecordCodec* GetDPortSelCodec() override { return &portSel; }
  RecordCodec* GetDSetupExpansionPortsCodec() override { return &expansion; }
  PortSelCodec portSel{*this};
  FakeSetupCodec expansion{*this};
};

// Tests that need a certain model's port rules go through Project; the others call MakeProject and
// run on the fixture's fake terminal.
class PortSelTest : public SetupTest {
 protected:
  // A project of the model, with cards in the slots.
  DSetup& Project(TerminalModel& model, int32_t card1 = Ports::kNotUsed, int32_t card2 = Ports::kNotUsed) {
    // The model has to be current before the project is made, so that the setup is built against
    // this model's codecs. The cards follow, since they belong to the finished setup.
    Use(&model);
    DSetup& setup = *MakeProject().setup;
    setup.GetExpansionPorts()->Card1Type().SetValue(card1);
    setup.GetExpansionPorts()->Card2Type().SetValue(card2);
    return setup;
  }
  // The ports of functions 1 to 9 in order, function f at index f - 1, for comparing a whole
  // selection before and after a step.
  std::vector<int32_t> PortsOf(const DPortSel& s) {
    std::vector<int32_t> ports;
    for (int f = 1; f <= 9; ++f) ports.push_back(s.GetPort(f));
    return ports;
  }
};

TEST_F(PortSelTest, TheControllerMayShareItsPortWithATCPIPConnection) {
  PortTerminal<TerminalR700V4> r700;
  DPortSel& s = *Project(r700, Ports::kEthernetTP).GetPortSel();
  ASSERT_EQ(s.SetPortForFunction(kTCPIP1, portcode::kEthernetTP), 1);
  ASSERT_EQ(s.SetPortForFunction(kController, portcode::kEthernetTP), 1);
  EXPECT_EQ(s.GetPort(kController), portcode::kEthernetTP);
  EXPECT_EQ(s.GetPort(kTCPIP1), portcode::kEthernetTP);
  EXPECT_TRUE(s.ValidateSelf());
  // Function numbers run from 1 to 9; the numbers just outside that range are answered with 0 and
  // assign nothing.
  EXPECT_EQ(s.SetPortForFunction(0, 2), 0);
  EXPECT_EQ(s.SetPortForFunction(10, 2), 0);
}

TEST_F(PortSelTest, APortTakenFromATCPIPConnectionMovesTheConnection) {
  PortTerminal<TerminalR700V4> r700;
  DPortSel& s = *Project(r700).GetPortSel();
  ASSERT_EQ(s.SetPortForFunction(kTCPIP1, portcode::kRS232), 1);
  // The printer is first put on RS-422, and the assertion after it makes sure that the connection
  // still has RS-232. The next assignment is therefore the one that takes the port away.
  s.SetPortForFunction(kPrinter, portcode::kRS422);
  ASSERT_EQ(s.GetPort(kTCPIP1), portcode::kRS232);
  EXPECT_EQ(s.SetPortForFunction(kPrinter, portcode::kRS232), 1);
  EXPECT_EQ(s.GetPort(kPrinter), portcode::kRS232);
  // "None" is acceptable for the connection on this model.
  EXPECT_EQ(s.GetPort(kTCPIP1), portcode::kNone);
}

TEST_F(PortSelTest, TwoTCPIPConnectionsNeedTwoKindsOfLink) {
  PortTerminal<TerminalR700V4> r700;
  DPortSel& s = *Project(r700, Ports::kEthernetTP).GetPortSel();
  // The defaults put these four functions on RS-232. Without a port they cannot take part in the
  // conflict, which leaves the controller and the two connections.
  s.SetPortForFunction(kPrinter, portcode::kNone);
  s.SetPortForFunction(kNoProtocol, portcode::kNone);
  s.SetPortForFunction(kTransparentMode, portcode::kNone);
  s.SetPortForFunction(kTools, portcode::kNone);
  ASSERT_EQ(s.SetPortForFunction(kTCPIP1, portcode::kRS232), 1);
  // Two serial ports: the first connection gives way.
  EXPECT_EQ(s.SetPortForFunction(kTCPIP2, portcode::kRS422), 1);
  EXPECT_EQ(s.GetPort(kTCPIP2), portcode::kRS422);
  // Where the first connection ends up is left open. It must only have left RS-232 and must not be
  // on another port of interface class 1.
  EXPECT_NE(s.GetPort(kTCPIP1), portcode::kRS232);
  EXPECT_NE(InterfaceClassOfPortCode(s.GetPort(kTCPIP1)), 1);
  // One serial and one Ethernet link stay as they are.
  ASSERT_EQ(s.SetPortForFunction(kTCPIP1, portcode::kEthernetTP), 1);
  EXPECT_EQ(s.GetPort(kTCPIP1), portcode::kEthernetTP);
  EXPECT_EQ(s.GetPort(kTCPIP2), portcode::kRS422);
}

TEST_F(PortSelTest, AFunctionTheTerminalLacksHasNoPort) {
  PortTerminal<TerminalR700V4> r700;
  DPortSel& s = *Project(r700).GetPortSel();
  // The R700 V4.00 has no network function.
  s.NetPort().SetValue(portcode::kRS232);
  EXPECT_FALSE(s.NetPort().IsActive());
  // With no property and port 0 nothing new is requested, so the call just settles the selection
  // as it stands. The value set directly above is replaced by "none" because the function is
  // inactive.
  EXPECT_EQ(s.AssignPort(nullptr, 0), 1);
  EXPECT_EQ(s.GetPort(kNetwork), portcode::kNone);
}

// A port the terminal does not have for a function is never assigned to
// it, by the user or by the driver: the QOV 10 and QOV 12 have no RS-232C
// for the controller, whose port stays where it is.
TEST_F(PortSelTest, APortTheTerminalLacksIsNotAssigned) {
  PortTerminal<TerminalQOV10> qov10;
  PortTerminal<TerminalQOV12> qov12;
  // The casts give both list elements the same pointer type; a braced list of two different model
  // types would not compile here.
  for (TerminalModel* model : {static_cast<TerminalModel*>(&qov10), static_cast<TerminalModel*>(&qov12)}) {
    SCOPED_TRACE(model->GetFullName());
    DPortSel& s = *Project(*model).GetPortSel();
    ASSERT_TRUE(s.PLCPort().IsActive());
    ASSERT_FALSE(s.PLCPort().IsValidValue(portcode::kRS232));
    ASSERT_TRUE(s.PLCPort().IsValidValue(portcode::kRS422));
    s.PLCPort().SetValue(portcode::kRS422);
    // A refused assignment must leave all nine functions as they were, not just the controller.
    const std::vector<int32_t> before = PortsOf(s);
    EXPECT_EQ(s.AssignPort(&s.PLCPort(), portcode::kRS232), 0);
    EXPECT_EQ(PortsOf(s), before);
    // A driver asking for RS-232C gets the terminal's first port instead.
    Answers().port = 1;
    // Driver port 1 stands for RS-232, which this model refuses for the controller. The call still
    // succeeds, with a port the model accepts.
    EXPECT_EQ(s.ApplyDriverDefaultPort(), 1);
    EXPECT_TRUE(s.PLCPort().IsValidValue(s.GetPort(kController))) << s.GetPort(kController);
  }
}

TEST_F(PortSelTest, AnAssignmentThatDoesNotSettleInFivePassesIsGivenUp) {
  PortTerminal<TerminalR700V4> r700;
  DPortSel& s = *Project(r700).GetPortSel();
  const std::vector<int32_t> before = PortsOf(s);
  // A controller that no port satisfies keeps moving.
  r700.portSel.refused = {kController};
  // The printer's request is valid in itself, but the controller fails on whatever port it is
  // moved to, so the passes run out. The answer is 0 and the ports already moved are put back.
  EXPECT_EQ(s.SetPortForFunction(kPrinter, portcode::kRS422), 0);
  EXPECT_EQ(PortsOf(s), before);
  // The same request succeeds once the controller can be satisfied, which shows that the refusal
  // caused the failure above.
  r700.portSel.refused.clear();
  EXPECT_EQ(s.SetPortForFunction(kPrinter, portcode::kRS422), 1);
}

TEST_F(PortSelTest, CoupledFunctionsMoveTogetherButLeaveTheParallelPortAlone) {
  PortTerminal<TerminalQOV50_230> qov;
  DPortSel& s = *Project(qov).GetPortSel();
  // The printer takes the port that the controller has by default, so one assignment both pulls
  // the coupled functions along and pushes the controller to RS-232.
  ASSERT_EQ(s.SetPortForFunction(kPrinter, portcode::kRS422), 1);
  EXPECT_EQ(s.GetPort(kNoProtocol), portcode::kRS422);
  EXPECT_EQ(s.GetPort(kTransparentMode), portcode::kRS422);
  // The controller needs its port alone: it moves to the other port.
  EXPECT_EQ(s.GetPort(kController), portcode::kRS232);

  PortTerminal<TerminalR900V1> r900;
  DPortSel& t = *Project(r900, Ports::kPI).GetPortSel();
  ASSERT_EQ(t.GetPort(kNoProtocol), portcode::kRS232);
  // The parallel port is the exception to the coupling: the printer moves to it alone, and the
  // no-protocol function stays on RS-232.
  ASSERT_EQ(t.SetPortForFunction(kPrinter, portcode::kXQBPI_Parallel), 1);
  EXPECT_EQ(t.GetPort(kPrinter), portcode::kXQBPI_Parallel);
  EXPECT_EQ(t.GetPort(kNoProtocol), portcode::kRS232);
}

TEST_F(PortSelTest, ThePortsOfTheRecordAreResourceCodes) {
  PortTerminal<TerminalR700V4> r700;
  DSetup& setup = Project(r700, Ports::k50E, Ports::kPI);
  struct Case {
    int32_t code;
    int resource;
  };
  // On board, codes 2 and 3 become resources 2 and 1, so the numbers cross over. The three ports
  // of the card in slot 1 count from 17 and those of slot 2 from 33, so code 5, the second port of
  // the 50E, is 18.
  const Case onBoardAnd50EAndPI[] = {{1, 0}, {2, 2}, {3, 1}, {4, 17}, {5, 18}, {6, 19}, {7, 33}, {8, 34}, {9, 35}};
  for (const Case& c : onBoardAnd50EAndPI) {
    EXPECT_EQ(PortCodeToResource(c.code), c.resource) << c.code;
    EXPECT_EQ(ResourceToPortCode(c.resource), c.code) << c.resource;
  }
  // An unknown code gives -1, because 0 is already the resource of code 1. In the other direction
  // 0 can mean unknown, as it is no port code.
  EXPECT_EQ(PortCodeToResource(10), -1);
  EXPECT_EQ(PortCodeToResource(0), -1);
  EXPECT_EQ(ResourceToPortCode(99), 0);
  // Resource 20 would be a fourth port in slot 1, but the 50E has three, 17 to 19.
  EXPECT_EQ(ResourceToPortCode(20), 0);
  Ports& ports = *setup.GetExpansionPorts();
  // The resource depends on the slot and not on the card: the first port is 17 in slot 1 and 33 in
  // slot 2 for each of these cards. The way back needs the cards, since 17 gives a different code
  // after each change.
  for (auto cards : {std::pair{Ports::kGA, Ports::kPBDP}, std::pair{Ports::kEthernetTP, Ports::kEthernetCX}}) {
    ports.Card1Type().SetValue(cards.first);
    ports.Card2Type().SetValue(cards.second);
    const int32_t first = ports.GetSlotCapability(1, 1);
    const int32_t second = ports.GetSlotCapability(2, 1);
    EXPECT_EQ(PortCodeToResource(first), 17);
    EXPECT_EQ(PortCodeToResource(second), 33);
    EXPECT_EQ(ResourceToPortCode(17), first);
    EXPECT_EQ(ResourceToPortCode(33), second);
  }
  // A property gives its value as a resource code and takes one.
  DPortSel& s = *setup.GetPortSel();
  // The loop leaves the Ethernet CX card in slot 2, so resource 33 now means that card's port.
  s.PrinterPort().SetFromResource(33);
  EXPECT_EQ(s.GetPort(kPrinter), portcode::kEthernetCX);
  EXPECT_EQ(s.PrinterPort().GetResource(), 33);
  EXPECT_EQ(s.PrinterPort().GetInterfaceClass(), 6);
  s.PrinterPort().SetValue(portcode::kRS422);
  EXPECT_EQ(s.PrinterPort().GetInterfaceClass(), 2);
}

TEST_F(PortSelTest, AReceivedRecordResolvesTheConnectionsPortsFirst) {
  PortTerminal<TerminalR700V4> r700;
  DSetup& setup = Project(r700, Ports::k50E);
  DPortSel& s = *setup.GetPortSel();
  // As the record holds them: resource codes.
  auto receive = [&](std::vector<int> resources) {
    // The raw resource codes go straight into the properties, without conflict handling, so until
    // the conversion they are not valid port codes.
    for (int f = 1; f <= 9; ++f) s.GetFunctionProperty(f)->SetValue(resources[f - 1]);
    // Resources 4 and 5 refer to the ports of connection 1 and 2, so those must be converted
    // first. In the first case below, connection 1 holds resource 2, which becomes code 2, and
    // transparent mode's 4 then takes that same code 2.
    s.ConvertFromResourceCodes();
    return PortsOf(s);
  };
  // Transparent mode on the port of connection 1.
  EXPECT_EQ(receive({0, 0, 0, 1, 4, 0, 2, 0, 0}), (std::vector<int32_t>{1, 1, 1, 3, 2, 1, 2, 1, 1}));
  // A printer on connection 1's RS-422 port, and on its card port.
  EXPECT_EQ(receive({4, 0, 0, 2, 0, 0, 1, 0, 0})[kPrinter - 1], portcode::kRS422);
  // The 5 points to connection 2, whose resource 17 is the first port of the 50E in slot 1.
  EXPECT_EQ(receive({5, 0, 0, 2, 0, 0, 0, 17, 0})[kPrinter - 1], portcode::kXQB50E_RS232);
}

TEST_F(PortSelTest, TheTextFileNamesThePorts) {
  DSetup& setup = *MakeProject().setup;
  DPortSel& s = *setup.GetPortSel();
  // COM7 is not a known port name, so the no-protocol function keeps its default RS-232.
  ImportInto(s, "[PortSel]\nPLCPort=RS422\nPrinterPort=XQB_Ethernet_CX\nNoProtPort=COM7\n");
  EXPECT_EQ(s.GetPort(kController), portcode::kRS422);
  EXPECT_EQ(s.GetPort(kPrinter), portcode::kEthernetCX);
  EXPECT_EQ(s.GetPort(kNoProtocol), portcode::kRS232);
  EXPECT_NE(ExportText(s).find("TranspModePort=RS232"), std::string::npos);
  EXPECT_EQ(s.PrinterPort().ToString(), "XQB ETCX");
}

TEST_F(PortSelTest, TheControllerTakesTheDriversPort) {
  DPortSel& s = *MakeProject().setup->GetPortSel();
  struct Case {
    int16_t driverPort;
    int32_t code;
  };
  // The driver numbers its ports in its own way, and the codes do not follow in the same order: 9
  // becomes 11, but 10 stays 10.
  for (Case c : {Case{1, 2}, {2, 3}, {9, 11}, {10, 10}, {11, 13}}) {
    Answers().port = c.driverPort;
    EXPECT_EQ(s.ApplyDriverDefaultPort(), 1);
    EXPECT_EQ(s.GetPort(kController), c.code) << c.driverPort;
  }
  // A port the mapping does not know leaves the controller where it is.
  Answers().port = 5;
  s.ApplyDriverDefaultPort();
  EXPECT_EQ(s.GetPort(kController), portcode::kEthernetCX);

  // A port that changes marks the active document modified.
  static int modified = 0;
  // The counter is static so that the hook can reach it without a capture.
  InstallActiveDocumentHooks({[] { ++modified; }, [](int) {}});
  // The controller is already on this port after the loop, so the assignment succeeds without
  // counting as a change.
  s.SetPortForFunction(kController, portcode::kEthernetCX);
  EXPECT_EQ(modified, 0);
  s.SetPortForFunction(kController, portcode::kRS232);
  EXPECT_EQ(modified, 1);
  // The hooks outlive the test, so they are taken out again before the next one runs.
  InstallActiveDocumentHooks({});
}

TEST_F(PortSelTest, AnOnBoardPortThatBecomesAConnectionsPortGetsNetworkLineSettings) {
  DSetup& setup = *MakeProject().setup;
  DPortSel& s = *setup.GetPortSel();
  // All four settings are given values that differ from the network ones, so each expectation
  // below proves a write. RS-422 gets 1200 too, as the port that must stay untouched.
  setup.GetRS232()->Baudrate().Set(1200);
  setup.GetRS232()->DataBits().Set(7);
  setup.GetRS232()->Parity().SetValue(3);
  setup.GetRS232()->StopBits().Set(2);
  setup.GetRS422()->Baudrate().Set(1200);
  DPortSel previous;
  // The copy has to be taken before the assignment, because the defaults go only to ports that
  // became a connection's port since then.
  previous.CopyFrom(s);
  s.SetPortForFunction(kTCPIP1, portcode::kRS232);
  s.ApplyNetPortDefaults(previous);
  EXPECT_EQ(setup.GetRS232()->Baudrate().Get(), 57600u);
  EXPECT_EQ(setup.GetRS232()->DataBits().Get(), 8u);
  EXPECT_EQ(setup.GetRS232()->Parity().ToString(), "None");
  EXPECT_EQ(setup.GetRS232()->StopBits().Get(), 1u);
  EXPECT_EQ(setup.GetRS422()->Baudrate().Get(), 1200u);
  // A port a connection used before keeps its settings.
  setup.GetRS232()->Baudrate().Set(1200);
  // Now the copy already has the connection on RS-232, so nothing is new and the 1200 set by hand
  // survives.
  previous.CopyFrom(s);
  s.ApplyNetPortDefaults(previous);
  EXPECT_EQ(setup.GetRS232()->Baudrate().Get(), 1200u);
}

TEST_F(PortSelTest, TheTransparentModeServiceFollowsTheTransparentModesPort) {
  DSetup& setup = *MakeProject().setup;
  DPortSel& s = *setup.GetPortSel();
  auto* service = new DSetupNetServiceTranspMode;
  setup.GetNetServices()->AddTail(service);
  // The service is enabled by transparent mode sharing a port with a connection, so connection 2
  // gets the Ethernet port first.
  s.SetPortForFunction(kTCPIP2, portcode::kEthernetTP);
  s.SetPortForFunction(kTransparentMode, portcode::kEthernetTP);
  EXPECT_TRUE(service->IsEnabled());
  EXPECT_TRUE(setup.IsTransparentModeOnTCPIP());
  s.SetPortForFunction(kTransparentMode, portcode::kRS422);
  EXPECT_FALSE(service->IsEnabled());
  EXPECT_FALSE(setup.IsTransparentModeOnTCPIP());
  // "None" is never attached, even to a connection without a port.
  s.SetPortForFunction(kTransparentMode, portcode::kNone);
  EXPECT_FALSE(setup.IsTransparentModeOnTCPIP());
}

TEST_F(PortSelTest, TheCodecsCheckOfTheWholeSelection) {
  PortTerminal<TerminalR700V4> r700;
  DPortSel& s = *Project(r700).GetPortSel();
  Property* failing = nullptr;
  EXPECT_TRUE(s.ValidateSelf(&failing));
  // SetValue bypasses the conflict handling of SetPortForFunction, which is how the test gets a
  // selection that the check must reject. No PI card is in a slot, so the port is not available.
  s.ModemPort().SetValue(portcode::kXQBPI_RS232);
  EXPECT_FALSE(s.ValidateSelf(&failing));
  EXPECT_EQ(LastErrorCode(), 1005);
  EXPECT_EQ(failing, &s.ModemPort());
  // The modem must be put right first, or its 1005 would hide the conflict. The printer then meets
  // the controller on RS-422, the controller's default.
  s.ModemPort().SetValue(portcode::kNone);
  s.PrinterPort().SetValue(portcode::kRS422);
  EXPECT_FALSE(s.ValidateSelf(&failing));
  EXPECT_EQ(LastErrorCode(), 1056);
  EXPECT_EQ(failing, &s.PrinterPort());
}

TEST_F(PortSelTest, TheListingNamesThePCToolsAfterTheBrand) {
  DSetup& setup = *MakeProject().setup;
  PrintOptions options;
  std::string text = testprint::PrintObjectToText(*setup.GetPortSel(), options, "port_sel");
  EXPECT_NE(text.find("Port selections"), std::string::npos) << text;
  EXPECT_NE(text.find("HMI Tools"), std::string::npos);
  EXPECT_NE(text.find("RS-422"), std::string::npos);
  // Neither connection has a port in the defaults, and the listing does not mention them.
  EXPECT_EQ(text.find("TCPIP"), std::string::npos);
  terminal.secondBrand = true;
  text = testprint::PrintObjectToText(*setup.GetPortSel(), options, "port_sel_second_brand");
  EXPECT_NE(text.find("KELVRA Tools"), std::string::npos) << text;
}

}  // namespace
}  // namespace setuptest
