#include "terminal/models/PortTables.h"

#include <cstdint>
#include <initializer_list>
#include <span>

#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"

namespace {

using enum ModelId;

// Sets of port functions (bit f) and of port codes (bit c, code 0 is bit 0).
constexpr uint16_t Fn(std::initializer_list<int> functions) {
  uint16_t s = 0;
  for (int f : functions) s = static_cast<uint16_t>(s | (1u << f));
  return s;
}
constexpr uint16_t At(std::initializer_list<int> codes) {
  uint16_t s = 0;
  for (int c : codes) s = static_cast<uint16_t>(s | (1u << c));
  return s;
}
constexpr uint16_t kEveryCode = 0x3FFF;  // codes 0-13
constexpr uint16_t kEveryFunction = Fn({1, 2, 3, 4, 5, 6, 7, 8, 9});

enum class Op : uint8_t {
  Set,     // the answer becomes the flags
  Add,     // the flags are added
  Remove,  // the flags are taken out
  SetT,    // the answer becomes 0x001 when the driver has the transparent mode, else 0
};

// One step of a rule: for the functions at the codes, when the code is one
// the model has (supportedOnly) and the driver accepts the port (driver).
struct Term {
  uint16_t functions;
  uint16_t codes;
  Op op;
  uint16_t flags;
  bool supportedOnly = false;
  bool driver = false;
};

constexpr Term Set(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Set, flags}; }
constexpr Term Add(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Add, flags}; }
constexpr Term AddIfHas(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Add, flags, true}; }
constexpr Term AddIfHasD(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Add, flags, true, true}; }
constexpr Term AddD(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Add, flags, false, true}; }
constexpr Term SetIfHas(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Set, flags, true}; }
constexpr Term Remove(uint16_t f, uint16_t c, uint16_t flags) { return {f, c, Op::Remove, flags}; }

// ---- The base rules ----

// Rule A (QOV 50_230).
constexpr Term kRuleA[] = {
    Set(Fn({1, 2, 5}), kEveryCode, 0x00B),
    Set(Fn({4}), kEveryCode, 0x007),
    AddIfHas(Fn({1, 2, 3, 6, 7, 8, 9}), At({2, 3}), 0x100),
    AddIfHasD(Fn({4, 5}), At({2, 3}), 0x100),
};
// Rule A2 (R700 V1.10 to V2.00, R710 V1.10 to V2.00, R300 V1.00 and V1.10): A, then these.
constexpr Term kRuleA2[] = {
    Set(Fn({4}), At({11}), 0x007),
    AddD(Fn({4}), At({11}), 0x300),
    Set(Fn({6}), kEveryCode, 0x001),
    Set(Fn({6}), At({1, 5}), 0x101),
};
// Rule B (KELVRA 20).
constexpr Term kRuleB[] = {
    Set(Fn({1, 2, 3}), kEveryCode, 0x001),
    Set(Fn({4}), kEveryCode, 0x007),
    {Fn({5}), kEveryCode, Op::SetT, 0},
    AddIfHas(Fn({1, 2, 3, 6, 7, 8, 9}), At({2, 3}), 0x100),
    AddIfHasD(Fn({4, 5}), At({2, 3}), 0x100),
};
// Rule C (KELVRA 30): B, then these.
constexpr Term kRuleC[] = {
    AddIfHasD(Fn({4}), At({10, 11}), 0x300),
    AddIfHasD(Fn({4}), At({12, 13}), 0x301),
};
// Rule D (R900 V4.00, V4.10, R900 VT, R910 V4.00).
constexpr Term kRuleD[] = {
    Set(Fn({1, 2, 3}), kEveryCode, 0x001),
    Set(Fn({4}), kEveryCode, 0x005),
    {Fn({5}), kEveryCode, Op::SetT, 0},
    Set(Fn({7, 8}), kEveryCode, 0x005),
    Set(Fn({7, 8}), At({1, 2, 3, 5, 12, 13}), 0x105),
    Set(Fn({9}), kEveryCode, 0x001),
    Set(Fn({9}), At({1, 2, 3, 5}), 0x101),
    AddIfHas(Fn({1, 2, 3, 6}), At({2, 3}), 0x100),
    AddIfHasD(Fn({4, 5}), At({2, 3}), 0x100),
    SetIfHas(Fn({1}), At({9}), 0x105),
    AddIfHasD(Fn({4}), At({10, 11}), 0x300),
    AddIfHasD(Fn({4}), At({12, 13}), 0x303),
};

// ---- The exceptions of the classes ----

// The QOV 10, 10_21X, 12 and 40 classes: a rule of their own.
constexpr Term kQOV10[] = {
    Set(Fn({4}), kEveryCode, 0x007),
    AddIfHas(kEveryFunction, At({3}), 0x100),
};
// QOV 50_300 and the QOV 90 classes: the network.
constexpr Term kQOVNetwork[] = {
    Set(Fn({6}), kEveryCode, 0x001),
    Set(Fn({6}), At({1}), 0x101),
    SetIfHas(Fn({6}), kEveryCode, 0x101),
};
// R700 V1.00: no network.
constexpr Term kNoNetwork[] = {Set(Fn({6}), kEveryCode, 0)};
// R200 V1.00: the tool connection.
constexpr Term kR200V1[] = {
    Set(Fn({3}), kEveryCode, 0x00B),
    SetIfHas(Fn({3}), kEveryCode, 0x10B),
};
// R900 V1.00: rule A2, then these.
constexpr Term kR900V1[] = {
    Set(Fn({3}), kEveryCode, 0x00B),
    Set(Fn({3}), At({2, 3}), 0x10B),
    Set(Fn({9}), kEveryCode, 0x001),
    Set(Fn({9}), At({2, 3}), 0x101),
    Set(Fn({4}), At({10}), 0x007),
    AddD(Fn({4}), At({10}), 0x300),
    Add(Fn({1}), kEveryCode, 0x010),
    Add(Fn({1}), At({9}), 0x100),
};
// R100, R150 and R200 V4.00: rule B with their modem.
constexpr Term kModemB[] = {
    Set(Fn({9}), kEveryCode, 0x001),
    Set(Fn({9}), At({1, 2, 3, 5}), 0x101),
};
// R50: a rule of its own, without a driver question.
constexpr Term kR50[] = {
    Set(kEveryFunction, At({1, 2, 3}), 0x100),
    Add(Fn({4}), kEveryCode, 0x005),
};
// R300 and R600 V4.00: rule C, then these.
constexpr Term kR300V4[] = {
    Remove(Fn({4}), kEveryCode, 0x002),
    Set(Fn({7, 8}), kEveryCode, 0x005),
    Set(Fn({7, 8}), At({1, 2, 3, 4, 5, 12, 13}), 0x105),
    Set(Fn({9}), kEveryCode, 0x001),
    Set(Fn({9}), At({1, 2, 3, 5}), 0x101),
    SetIfHas(Fn({1}), At({9}), 0x105),
};
// R700 and R710 V4.00: rule D, but the controller adds 0x301 at 12 and 13.
constexpr Term kR700V4[] = {
    Set(Fn({4}), At({12, 13}), 0x005),
    AddIfHasD(Fn({4}), At({12, 13}), 0x301),
};
// The V5.00 classes: their base class, then these.
constexpr Term kV5[] = {
    AddD(Fn({5}), At({12, 13}), 0x100),
    Remove(Fn({7, 8}), kEveryCode, 0x004),
};

// The port codes of the models.
constexpr uint16_t kCodes3 = At({3});
constexpr uint16_t kCodes23 = At({2, 3});
constexpr uint16_t kCodesA2 = At({2, 3, 5, 11});
constexpr uint16_t kCodesR900V1 = At({2, 3, 5, 9, 10, 11});
constexpr uint16_t kCodesKELVRA30 = At({2, 3, 11});
constexpr uint16_t kCodesV4 = At({2, 3, 5, 9, 10, 11, 12, 13});

using Terms = std::span<const Term>;

struct ClassPorts {
  ModelId id;
  uint16_t codes;
  Terms terms[4];  // applied in order
};

const ClassPorts kClasses[] = {
    {QOV50_230, kCodes23, {kRuleA}},
    {QOV50_300, kCodes23, {kRuleA, kQOVNetwork}},
    {QOV90_100, kCodes23, {kRuleA, kQOVNetwork}},
    {QOV90_110, kCodes23, {kRuleA, kQOVNetwork}},
    {QOV40, kCodes3, {kQOV10}},
    {QOV10, kCodes3, {kQOV10}},
    {QOV10_21X, kCodes3, {kQOV10}},
    {QOV12, kCodes3, {kQOV10}},
    {R700V1, kCodes23, {kRuleA, kNoNetwork}},
    {R700V1_10, kCodesA2, {kRuleA, kRuleA2}},
    {R700V1_20, kCodesA2, {kRuleA, kRuleA2}},
    {R700V1_20z, kCodesA2, {kRuleA, kRuleA2}},
    {R700V2, kCodesA2, {kRuleA, kRuleA2}},
    {R700V4, kCodesV4, {kRuleD, kR700V4}},
    {R700V5, kCodesV4, {kRuleD, kR700V4, kV5}},
    {R710V1_10, kCodesA2, {kRuleA, kRuleA2}},
    {R710V1_20, kCodesA2, {kRuleA, kRuleA2}},
    {R710V2, kCodesA2, {kRuleA, kRuleA2}},
    {R710V4, kCodesV4, {kRuleD, kR700V4}},
    {R710V5, kCodesV4, {kRuleD, kR700V4, kV5}},
    {R900V1, kCodesR900V1, {kRuleA, kRuleA2, kR900V1}},
    {R900V4, kCodesV4, {kRuleD}},
    {R900V4_10, kCodesV4, {kRuleD}},
    {R900V5, kCodesV4, {kRuleD, kV5}},
    {R910V4, kCodesV4, {kRuleD}},
    {R910V5, kCodesV4, {kRuleD, kV5}},
    {R900VT, kCodesV4, {kRuleD}},
    {R900VTV5, kCodesV4, {kRuleD, kV5}},
    {R300V1, kCodesA2, {kRuleA, kRuleA2}},
    {R300V1_10, kCodesA2, {kRuleA, kRuleA2}},
    {KELVRA30V1, kCodesKELVRA30, {kRuleB, kRuleC}},
    {R300V4, kCodesV4, {kRuleB, kRuleC, kR300V4}},
    {R300V5, kCodesV4, {kRuleB, kRuleC, kR300V4, kV5}},
    {R600V4, kCodesV4, {kRuleB, kRuleC, kR300V4}},
    {R600V5, kCodesV4, {kRuleB, kRuleC, kR300V4, kV5}},
    {R200V1, kCodes23, {kRuleA, kR200V1}},
    {KELVRA20V1, kCodes23, {kRuleB}},
    {R200V4, kCodes23, {kRuleB, kModemB}},
    {R100V4, kCodes23, {kRuleB, kModemB}},
    {R150V4, kCodes23, {kRuleB, kModemB}},
    {R50V1, kCodes23, {kR50}},
};
static_assert(std::size(kClasses) == kModelCount);

const ClassPorts& Find(ModelId id) {
  for (const ClassPorts& c : kClasses)
    if (c.id == id) return c;
  return kClasses[0];
}

bool Has(uint16_t set, int bit) { return bit >= 0 && bit < 16 && (set & (1u << bit)) != 0; }

// The driver's transparent mode (its function 2); none without a driver.
int TransparentModeFlag() {
  DPLCDriver* driver = GetCurrentDriver();
  return driver && driver->IsFunctionSupported(2) != 0 ? 0x001 : 0;
}

}  // namespace

bool ModelHasPortCode(ModelId id, int code) { return code != 0 && Has(Find(id).codes, code); }

int ModelPortFunctionFlags(ModelId id, const TerminalModel& model, int function, int code) {
  if (function < 1 || function > 9 || code < 0 || code > 13) return 0;
  const ClassPorts& c = Find(id);
  int flags = 0;
  for (Terms terms : c.terms) {
    for (const Term& t : terms) {
      if (!Has(t.functions, function) || !Has(t.codes, code)) continue;
      if (t.supportedOnly && !Has(c.codes, code)) continue;
      if (t.driver && !model.CheckPortFunctionWithDriver(function, code)) continue;
      switch (t.op) {
        case Op::Set: flags = t.flags; break;
        case Op::Add: flags |= t.flags; break;
        case Op::Remove: flags &= ~t.flags; break;
        case Op::SetT: flags = TransparentModeFlag(); break;
      }
    }
  }
  return flags;
}
