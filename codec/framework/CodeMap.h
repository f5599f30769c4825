#pragma once
// A small two-way map between the values a project keeps and the codes a
// record carries, each way with its own answer for what the map does not
// hold. Every such map of the codecs is one constant of this type.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/CRuntime.h"

template <class Value, class Code = int32_t>
struct BasicCodeMap {
  struct Pair {
    Value value;
    Code code;
  };

  std::span<const Pair> pairs;
  Code codeOfOther;    // the code of a value the map does not hold
  Value valueOfOther;  // the value of a code the map does not hold

  // The code of the first pair with the value.
  Code ToCode(const Value& value) const {
    for (const Pair& p : pairs)
      if (Same(p.value, value)) return p.code;
    return codeOfOther;
  }
  // The value of the first pair with the code.
  Value ToValue(const Code& code) const {
    for (const Pair& p : pairs)
      if (Same(p.code, code)) return p.value;
    return valueOfOther;
  }
  bool HoldsValue(const Value& value) const {
    for (const Pair& p : pairs)
      if (Same(p.value, value)) return true;
    return false;
  }
  bool HoldsCode(const Code& code) const {
    for (const Pair& p : pairs)
      if (Same(p.code, code)) return true;
    return false;
  }

 private:
  template <class T>
  static bool Same(const T& a, const T& b) {
    return a == b;
  }
  // Names (driver files and the like) compare without case.
  static bool Same(std::string_view a, std::string_view b) { return crt::EqualsNoCase(a, b); }
};

using CodeMap = BasicCodeMap<int32_t, int32_t>;
using NameCodeMap = BasicCodeMap<std::string_view, int32_t>;
