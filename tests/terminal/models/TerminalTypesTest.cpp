// Type keys, older names, the admission gates and the model factory.

#include <gtest/gtest.h>

#include "terminal/models/ModelClasses.h"
#include "terminal/models/TerminalModel.h"
#include "tests/terminal/models/ModelTestSupport.h"

namespace {

// The gates are static, so a test that opens one would leave it open for the tests after it.
// TearDown also runs after a failed ASSERT, which ends the test body early.
class TerminalTypes : public ::testing::Test {
 protected:
  void TearDown() override {
    TerminalTypeGate::SetGateA(false);
    TerminalTypeGate::SetGateB(false);
  }
};

// A type of 0 marks a text that the lookup must not find.
struct NameCase {
  const char* text;
  int type;
};

// Every text of the table, with the number it gives while both gates are
// open, and a few spellings and near misses.
constexpr NameCase kNames[] = {
    {"QOV10", 1}, {"QOV10_21X", 2}, {"QOV12", 3}, {"QOV40", 4}, {"QOV50_230", 5}, {"QOV50_300", 6},
    {"QOV90_100", 7}, {"QOV90_110", 8}, {"QOVR50_100", 9}, {"QOVR100_400", 10}, {"QOVR150_400", 11},
    {"QOVR200_100", 12}, {"QOVR200_400", 13}, {"QOVR300_100", 14}, {"QOVR300_110", 15}, {"QOVR300_400", 16},
    {"QOVR600_400", 17}, {"QOVR700_100", 18}, {"QOVR700_110", 19}, {"QOVR700_120", 20}, {"QOVR700_120z", 21},
    {"QOVR700_200", 22}, {"QOVR700_400", 23}, {"QOVR710_100", 24}, {"QOVR710_110", 24}, {"QOVR710_120", 25},
    {"QOVR710_200", 26}, {"QOVR710_400", 27}, {"QOVR900_100", 28}, {"QOVR900_400", 29}, {"QOVR900_410", 30},
    {"QOVR900_VT", 33}, {"QOVR910_400", 31}, {"PNL900_100", 28}, {"QOVR300_500", 34}, {"QOVR600_500", 35},
    {"QOVR700_500", 36}, {"QOVR710_500", 37}, {"QOVR900_500", 38}, {"QOVR900_VT_500", 40},
    {"QOVR910_500", 39}, {"TALVIK-2000", 41}, {"QOVR700_121p", 41}, {"KELVRA5_100", 42},
    {"KELVRA10_200", 43}, {"KELVRA20_100", 44}, {"KELVRA20_200", 45}, {"KELVRA30_100", 46},
    {"KELVRA30_200", 47}, {"KELVRA60_200", 48}, {"KELVRA70_200", 49}, {"KELVRA71_200", 50},
    {"KELVRA90_200", 51}, {"KELVRA91_200", 52}, {"KELVRA30_300", 53}, {"KELVRA60_300", 54},
    {"KELVRA70_300", 55}, {"KELVRA71_300", 56}, {"KELVRA90_300", 57}, {"KELVRA91_300", 58},
    {"QOV 10", 1}, {"QOV 10 2.0x", 1}, {"KVX-10", 1}, {"KVX-10 2.0x", 1}, {"QOV 10 2.1x", 2},
    {"QOV 10 4k", 2}, {"KVX-10 2.1x", 2}, {"KVX-10 4k", 2}, {"QOV 12", 3}, {"KVX-12", 3}, {"QOV 40+", 4},
    {"KVX-100", 4}, {"(KVX-100)", 4}, {"QOV 200C 2.4", 5}, {"KVX-2000C 2.4", 5}, {"QOV 50  2.0", 5},
    {"QOV 50/200 2.x", 5}, {"QOV-50  2.0", 5}, {"KVX-250  2.0", 5}, {"KVX-250/2000  2.x", 5},
    {"QOV 50/200 3.x", 6}, {"KVX-250/2000  3.x", 6},
    // Spellings.
    {"qovr700_400", 23}, {"QoVr700_400", 23}, {"kvx-250/2000  3.X", 6}, {"qovr700_120Z", 21},
    // Near misses.
    {"QOV 50 2.0", 0}, {"QOVR700_400 ", 0}, {"", 0}, {"QOVR700", 0},
};

// Both gates must be open, since the table holds the gated texts of types 21 and 11, which read as
// 0 otherwise. Case does not matter in the lookup, but every space does: "QOV 50  2.0" with two
// spaces is 5, with one space 0, and a trailing space also makes a key unknown.
TEST_F(TerminalTypes, EveryKeyAndOlderNameIsFound) {
  TerminalTypeGate::SetGateA(true);
  TerminalTypeGate::SetGateB(true);
  for (const NameCase& c : kNames) EXPECT_EQ(FindTerminalTypeByName(c.text), c.type) << '"' << c.text << '"';
}

TEST_F(TerminalTypes, GatedTypesNeedTheirGate) {
  struct Gate {
    const char* key;
    int type;
    void (*set)(bool);
  };
  // Each row opens only its own gate, so a key tied to the wrong gate fails here. The closed state
  // expected at the start of a row comes from TearDown and from the close at the end of the row
  // before.
  for (const Gate& g : {Gate{"QOVR700_120z", 21, &TerminalTypeGate::SetGateA},
                        Gate{"QOVR150_400", 11, &TerminalTypeGate::SetGateB}}) {
    SCOPED_TRACE(g.key);
    EXPECT_EQ(FindTerminalTypeByName(g.key), 0);
    EXPECT_EQ(CreateTerminalModel(g.type), nullptr);
    EXPECT_EQ(CreateTerminalModelByName(g.key), nullptr);
    g.set(true);
    EXPECT_EQ(FindTerminalTypeByName(g.key), g.type);
    auto model = CreateTerminalModelByName(g.key);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTypeNumber(), g.type);
    g.set(false);
  }
  // The key of a gated type is still its key.
  EXPECT_EQ(GetTerminalTypeKey(21), "QOVR700_120z");
}

TEST_F(TerminalTypes, GatesOpenFromTheProfile) {
  {
    // The values are compared exactly: "Yes" opens gate A, while "yes" leaves gate B closed. Both
    // values are gone when this block ends, which the second load below relies on.
    ScopedGeneralValue a("R700_120z", "Yes");
    ScopedGeneralValue b("R150_400", "yes");
    TerminalTypeGate::LoadFromProfile();
    EXPECT_TRUE(TerminalTypeGate::IsGateA());
    EXPECT_FALSE(TerminalTypeGate::IsGateB());
  }
  // Gate A was opened by the first load, so this also shows that a load sets the gates anew and
  // closes one whose value is gone.
  TerminalTypeGate::LoadFromProfile();  // missing values read as "No"
  EXPECT_FALSE(TerminalTypeGate::IsGateA());
}

// Where two texts share a number, one of them is the key given back: 24 is also QOVR710_110, 28 is
// also PNL900_100 and 41 is also QOVR700_121p. Numbers without a type, such as 0 and 99, fall back
// to the key of type 14 instead of an empty text.
TEST_F(TerminalTypes, KeysOfTypeNumbers) {
  EXPECT_EQ(GetTerminalTypeKey(24), "QOVR710_100");
  EXPECT_EQ(GetTerminalTypeKey(28), "QOVR900_100");
  EXPECT_EQ(GetTerminalTypeKey(41), "TALVIK-2000");
  EXPECT_EQ(GetTerminalTypeKey(99), "QOVR300_100");
  EXPECT_EQ(GetTerminalTypeKey(0), "QOVR300_100");
  // The name used to make a model is not kept: one made as QOVR710_110 reports the key of number
  // 24.
  auto r710 = CreateTerminalModelByName("QOVR710_110");
  ASSERT_NE(r710, nullptr);
  EXPECT_EQ(r710->GetTypeNumber(), 24);
  EXPECT_EQ(r710->GetTypeKey(), "QOVR710_100");
}

TEST_F(TerminalTypes, FactoryMakesTheClassOfEveryNumber) {
  TerminalTypeGate::SetGateA(true);
  TerminalTypeGate::SetGateB(true);
  // The range runs past both ends of the numbers. 32 is a gap in them, and 41 to 58 have names in
  // the table above but get no model from this factory.
  for (int type = -1; type <= 60; ++type) {
    auto model = CreateTerminalModel(type);
    if (type < 1 || type == 32 || type > 40) {
      EXPECT_EQ(model, nullptr) << type;
      continue;
    }
    ASSERT_NE(model, nullptr) << type;
    EXPECT_EQ(model->GetTypeNumber(), type);
    // The class of the number: the one whose own type number it is.
    auto* concrete = dynamic_cast<TerminalQOV50_230*>(model.get());
    // The cast gives access to GetModelId, and its success shows that the models made here all
    // derive from this class.
    ASSERT_NE(concrete, nullptr);
    // Two round trips: the model's class id must make a model of the same number, and its key must
    // lead back to that number.
    EXPECT_EQ(CreateModelOfClass(concrete->GetModelId())->GetTypeNumber(), type);
    EXPECT_EQ(FindTerminalTypeByName(model->GetTypeKey()), type);
  }
  // The two second-brand bases exist only as bases.
  EXPECT_EQ(CreateTerminalModel(44), nullptr);
  EXPECT_EQ(CreateTerminalModel(46), nullptr);
  EXPECT_EQ(CreateModelOfClass(ModelId::KELVRA20V1)->GetTypeNumber(), 44);
}

}  // namespace
