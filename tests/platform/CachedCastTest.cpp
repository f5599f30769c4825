#include "platform/CachedCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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

// More classes than the table has slots, half of them of the class asked
// for: every slot is shared and answers are pushed out and made again, and
// each is still dynamic_cast's.
template <int N>
struct Many : std::conditional_t<N % 2 == 0, Object, Other> {};

template <int... N>
std::vector<std::unique_ptr<Base>> MakeMany(std::integer_sequence<int, N...>) {
  // An array of makers, not a fold over the pack: clang nests a fold
  // expression once per element and stops at 256.
  using Maker = std::unique_ptr<Base> (*)();
  static constexpr Maker makers[] = {[]() -> std::unique_ptr<Base> { return std::make_unique<Many<N>>(); }...};
  std::vector<std::unique_ptr<Base>> made;
  for (Maker make : makers) made.push_back(make());
  return made;
}

TEST(CachedCastTest, ManyClassesSharingSlotsAnswerAsDynamicCastDoes) {
  const std::vector<std::unique_ptr<Base>> objects = MakeMany(std::make_integer_sequence<int, 300>());
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < objects.size(); ++i) {
      Base* b = objects[(i * 7 + static_cast<size_t>(round)) % objects.size()].get();
      EXPECT_EQ(CachedCast<Object>(b), dynamic_cast<Object*>(b));
    }
}

}  // namespace
