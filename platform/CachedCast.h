#pragma once
// dynamic_cast with its answer kept per dynamic type. The class levels of the
// data objects run deep, and a dynamic_cast walks them all and compares the
// type names on its way (a few hundred instructions for a graphic object);
// loops over thousands of objects asking the same question of a handful of
// classes spend most of their time there. For one dynamic type, seen through
// the same subobject, the cast always ends the same way at the same offset,
// so that answer is kept in a small table per target class and reused.
// A type is known by the address of its type record, so the classes cast
// this way are the program's own: none of a library that is unloaded while
// the program runs (the driver and component libraries hand no C++ objects
// across).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <typeinfo>

template <class To, class From>
To* CachedCast(From* p) {
  static_assert(std::is_polymorphic_v<From> && std::is_polymorphic_v<To>);
  if (!p) return nullptr;
  using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
  using Whole = std::conditional_t<std::is_const_v<From>, const void, void>;
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t top = 0;    // where `p` lies in the whole object
    std::ptrdiff_t delta = 0;  // from `p` to the answer
    bool found = false;
  };
  thread_local Slot kept[128];
  const std::type_info* type = &typeid(*p);
  Byte* here = reinterpret_cast<Byte*>(p);
  const std::ptrdiff_t top = here - static_cast<Byte*>(dynamic_cast<Whole*>(p));
  const std::uint64_t hash = (reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull;
  // Two slots a type: two types of one slot (which ones do depends on where
  // the linker put their type records) are both kept instead of pushing each
  // other out at every turn of a loop over objects of both.
  const std::size_t at = (hash >> 32) % std::size(kept);
  Slot& first = kept[at];
  if (first.type == type && first.top == top)
    return first.found ? reinterpret_cast<To*>(here + first.delta) : nullptr;
  Slot& second = kept[at ^ 1];
  if (second.type == type && second.top == top)
    return second.found ? reinterpret_cast<To*>(here + second.delta) : nullptr;
  To* to = dynamic_cast<To*>(p);
  second = first;
  first = Slot{type, top, to ? reinterpret_cast<Byte*>(to) - here : 0, to != nullptr};
  return to;
}
