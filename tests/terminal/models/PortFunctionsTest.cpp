// The port functions by model: the golden table of every class's answers
// under a driver that allows every port and one that refuses them, the
// cases the rules single out, the coupled functions, the ports a model has
// now, the fixed port and the driver's verdict.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/TestDriver.h"
#include "tests/terminal/models/ModelTestSupport.h"

namespace {

// A driver that supports the transparent mode and allows or refuses every
// port; it counts its port verdicts.
struct PortDriver {
  static inline bool allows = true;
  static inline bool transparentMode = true;
  static inline int verdicts = 0;
  static std::unique_ptr<DPLCDriver> Make() {
    LdEntryPoints e = test_driver::EntryPoints();
    e.IsFunctionSupported = [](int32_t, int16_t f) -> int16_t { return f == 2 ? transparentMode : 1; };
    e.IsFunctionValidOnPort = [](int32_t, int16_t, int16_t) -> int16_t {
      ++verdicts;
      return allows;
    };
    return std::make_unique<DPLCDriver>(e, "port_test_drv");
  }
};

// The cards and connections of the current setup, as the test sets them.
struct SetupAnswers {
  static inline std::set<int> cardPorts;
  static inline int connectionPorts[2] = {0, 0};
};

class PortFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    PortDriver::allows = true;
    PortDriver::transparentMode = true;
    PortDriver::verdicts = 0;
    SetupAnswers::cardPorts.clear();
    SetupAnswers::connectionPorts[0] = SetupAnswers::connectionPorts[1] = 0;
    SetPortSetupProbes({[](int code) { return SetupAnswers::cardPorts.count(code) != 0; },
                        [](int connection) { return SetupAnswers::connectionPorts[connection - 1]; }});
    driver = PortDriver::Make();
    context.SetDriver(driver.get());
  }
  void TearDown() override { SetPortSetupProbes({}); }
  std::unique_ptr<TerminalQOV50_230> Model(ModelId id) {
    std::unique_ptr<TerminalQOV50_230> model = CreateModelOfClass(id);
    context.SetTerminal(model.get());
    return model;
  }

  FixedContext context;
  std::unique_ptr<DPLCDriver> driver;
};

// One line per class, driver and function: the fourteen answers at the
// codes 0 to 13.
std::string Describe(ModelId id, const TerminalModel& model, const char* driver, int function) {
  std::string line = ShortName(id) + " " + driver + " f" + std::to_string(function) + ":";
  for (int code = 0; code <= 13; ++code) {
    char hex[8];
    std::snprintf(hex, sizeof hex, " %03X", model.GetPortFunction(function, code));
    line += hex;
  }
  return line;
}

TEST_F(PortFunctions, EveryClassAnswersItsGoldenTable) {
  std::map<std::string, std::string> golden;
  for (const std::string& line : ReadGoldenLines("port_functions.txt")) golden[line.substr(0, line.find(':'))] = line;
  ASSERT_EQ(golden.size(), static_cast<size_t>(kModelCount * 2 * 9));
  for (ModelId id : AllModelIds()) {
    auto model = Model(id);
    for (bool allows : {true, false}) {
      PortDriver::allows = allows;
      const char* name = allows ? "allow" : "refuse";
      for (int f = 1; f <= 9; ++f) {
        std::string line = Describe(id, *model, name, f);
        EXPECT_EQ(line, golden[line.substr(0, line.find(':'))]);
      }
    }
  }
}

TEST_F(PortFunctions, TheCasesTheRulesSingleOut) {
  struct Case {
    ModelId id;
    int function, code, flags;
    bool allows;
  };
  const Case cases[] = {
      // The TCP/IP connections lose 0x004 from V5.00 on.
      {ModelId::R700V4, 7, 0, 0x005, true},
      {ModelId::R700V5, 7, 0, 0x001, true},
      // "None" is refused for the controller on KELVRA 30, allowed on R300 V4.00.
      {ModelId::KELVRA30V1, 4, 1, 0x007, true},
      {ModelId::R300V4, 4, 1, 0x005, true},
      // The printer at code 9: a port of R900 V4.00 and V1.00, not of R700 V1.10.
      {ModelId::R900V4, 1, 9, 0x105, true},
      {ModelId::R900V1, 1, 9, 0x11B, true},
      {ModelId::R700V1_10, 1, 9, 0x00B, true},
      // A driver that refuses the controller on the RS-422 port.
      {ModelId::QOV50_230, 4, 3, 0x007, false},
      {ModelId::R900V4, 4, 3, 0x005, false},
      {ModelId::QOV50_230, 4, 3, 0x107, true},
      // The controller's fixed ports of the cards.
      {ModelId::R700V4, 4, 12, 0x305, true},
      {ModelId::R900V4, 4, 12, 0x307, true},
      {ModelId::R700V2, 4, 11, 0x307, true},
      {ModelId::R700V2, 4, 11, 0x007, false},
      // The network of QOV 50_300: at "None" and at the ports it has.
      {ModelId::QOV50_300, 6, 1, 0x101, true},
      {ModelId::QOV50_300, 6, 2, 0x101, true},
      {ModelId::QOV50_300, 6, 5, 0x001, true},
      {ModelId::R700V1, 6, 2, 0x000, true},
      // R50: every function at "None" and the on-board ports, no driver question.
      {ModelId::R50V1, 1, 0, 0x000, true},
      {ModelId::R50V1, 4, 2, 0x105, false},
  };
  for (const Case& c : cases) {
    auto model = Model(c.id);
    PortDriver::allows = c.allows;
    EXPECT_EQ(model->GetPortFunction(c.function, c.code), c.flags)
        << ShortName(c.id) << " (" << c.function << ", " << c.code << ")";
  }
  // The transparent mode of rule B and D follows the driver's function 2.
  auto r900 = Model(ModelId::R900V4);
  EXPECT_EQ(r900->GetPortFunction(5, 0), 0x001);
  PortDriver::transparentMode = false;
  EXPECT_EQ(r900->GetPortFunction(5, 0), 0x000);
  // Without a driver the driver's additions apply and the transparent mode
  // is not there.
  context.SetDriver(nullptr);
  EXPECT_EQ(r900->GetPortFunction(5, 0), 0x000);
  EXPECT_EQ(r900->GetPortFunction(4, 12), 0x307);
  auto qov = Model(ModelId::QOV50_230);
  EXPECT_EQ(qov->GetPortFunction(4, 3), 0x107);
}

TEST_F(PortFunctions, TheCoupledFunctionsOfAFunction) {
  int list[10] = {};
  auto qov = Model(ModelId::QOV50_230);
  ASSERT_EQ(qov->GetPortFunctionList(1, list, 10), 4);
  EXPECT_EQ((std::vector<int>(list, list + 4)), (std::vector<int>{1, 5, 2, 3}));
  // The tool connection of QOV 50_230 is not there: it has no list.
  EXPECT_EQ(qov->GetPortFunctionList(3, list, 10), 0);
  EXPECT_EQ(qov->GetPortFunctionList(4, list, 10), 0);
  EXPECT_EQ(qov->GetPortFunctionList(1, list, 3), 3);
  EXPECT_EQ(qov->GetPortFunctionList(1, list, 2), 0);
  auto r50 = Model(ModelId::R50V1);
  ASSERT_EQ(r50->GetPortFunctionList(1, list, 10), 3);
  EXPECT_EQ((std::vector<int>(list, list + 3)), (std::vector<int>{1, 5, 2}));
  auto r200 = Model(ModelId::R200V1);
  EXPECT_EQ(r200->GetPortFunctionList(3, list, 10), 4);
}

TEST_F(PortFunctions, APortIsThereWhileTheModelHasItAndACardOffersIt) {
  auto r200 = Model(ModelId::R200V4);
  SetupAnswers::cardPorts = {5, 12};
  EXPECT_FALSE(r200->IsPortAvailable(0));
  EXPECT_TRUE(r200->IsPortAvailable(1));
  EXPECT_TRUE(r200->IsPortAvailable(2));
  EXPECT_FALSE(r200->IsPortAvailable(5));
  auto r700 = Model(ModelId::R700V4);
  EXPECT_TRUE(r700->IsPortAvailable(5));
  EXPECT_TRUE(r700->IsPortAvailable(12));
  EXPECT_FALSE(r700->IsPortAvailable(13));
  SetupAnswers::cardPorts.clear();
  EXPECT_FALSE(r700->IsPortAvailable(5));

  // Only the controller has fixed ports: the first card port that is there.
  EXPECT_EQ(r700->GetFixedPort(4), 0);
  SetupAnswers::cardPorts = {13, 11};
  EXPECT_EQ(r700->GetFixedPort(4), 11);
  EXPECT_EQ(r700->GetFixedPort(1), 0);
  PortDriver::allows = false;
  EXPECT_EQ(r700->GetFixedPort(4), 0);
}

TEST_F(PortFunctions, TheDriversVerdictOnAPort) {
  auto r700v1 = Model(ModelId::R700V1_10);
  PortDriver::allows = false;
  // Functions other than the controller and the transparent mode may.
  EXPECT_EQ(r700v1->CheckPortFunctionWithDriver(1, 2), 1);
  // The transparent mode on an on-board port before the fourth generation.
  PortDriver::verdicts = 0;
  EXPECT_EQ(r700v1->CheckPortFunctionWithDriver(5, 2), 1);
  EXPECT_EQ(PortDriver::verdicts, 0);
  auto r700v4 = Model(ModelId::R700V4);
  EXPECT_EQ(r700v4->CheckPortFunctionWithDriver(5, 2), 0);
  PortDriver::allows = true;
  EXPECT_EQ(r700v4->CheckPortFunctionWithDriver(5, 2), 1);
  // Ports the driver has no number for.
  for (ModelId id : AllModelIds()) {
    auto model = Model(id);
    EXPECT_EQ(model->CheckPortFunctionWithDriver(4, 9), 0) << ShortName(id);
    EXPECT_EQ(model->CheckPortFunctionWithDriver(4, 1), 0) << ShortName(id);
  }
  // On a fifth-generation model the transparent mode may use the Ethernet
  // card while a TCP/IP connection does, without the driver's port verdict.
  auto r900v5 = Model(ModelId::R900V5);
  PortDriver::allows = false;
  EXPECT_EQ(r900v5->CheckPortFunctionWithDriver(5, 12), 0);
  SetupAnswers::connectionPorts[1] = 13;
  PortDriver::verdicts = 0;
  EXPECT_EQ(r900v5->CheckPortFunctionWithDriver(5, 12), 1);
  EXPECT_EQ(PortDriver::verdicts, 0);
  // Without a driver the verdict allows.
  context.SetDriver(nullptr);
  SetupAnswers::connectionPorts[1] = 0;
  EXPECT_EQ(r700v4->CheckPortFunctionWithDriver(4, 3), 1);
}

}  // namespace
