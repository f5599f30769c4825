#include "platform/CachedCast.h"

#include <gtest/gtest.h>

namespace {

// A hierarchy where the answer lies at an offset from the pointer asked
// about: a second base, a cross cast between the two bases, a class that is
// neither.
struct Base {
  virtual ~Base() = default;
  int base = 1;
};
struct Rules {
  virtual ~Rules() = default;
  int rules = 2;
};
struct Object : Base {
  int object = 3;
};
struct Both : Object, Rules {
  int both = 4;
};
struct Other : Base {};

TEST(CachedCastTest, AnswersAsDynamicCastDoesTimeAfterTime) {
  Both both;
  Object object;
  Other other;
  Base* asBase[] = {&both, &object, &other};
  Rules* asRules = &both;
  // Asked twice in a row and interleaved: the kept answers must be the same
  // as the first, offsets included.
  for (int round = 0; round < 3; ++round) {
    for (Base* b : asBase) {
      EXPECT_EQ(CachedCast<Object>(b), dynamic_cast<Object*>(b));
      EXPECT_EQ(CachedCast<Rules>(b), dynamic_cast<Rules*>(b));
      EXPECT_EQ(CachedCast<Both>(b), dynamic_cast<Both*>(b));
      const Base* constant = b;
      EXPECT_EQ(CachedCast<const Rules>(constant), dynamic_cast<const Rules*>(constant));
    }
    EXPECT_EQ(CachedCast<Both>(asRules), &both);
    EXPECT_EQ(CachedCast<Object>(asRules), static_cast<Object*>(&both));
    EXPECT_EQ(CachedCast<Rules>(asRules)->rules, 2);
  }
  EXPECT_EQ(CachedCast<Object>(static_cast<Base*>(nullptr)), nullptr);
}

TEST(CachedCastTest, ObjectsOfOneClassAtOtherAddressesGetTheirOwnAnswer) {
  Both first, second;
  second.rules = 7;
  EXPECT_EQ(CachedCast<Rules>(static_cast<Base*>(&first))->rules, 2);
  EXPECT_EQ(CachedCast<Rules>(static_cast<Base*>(&second)), static_cast<Rules*>(&second));
  EXPECT_EQ(CachedCast<Rules>(static_cast<Base*>(&second))->rules, 7);
}

}  // namespace
