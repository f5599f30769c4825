#pragma once
// The resources compiled into a driver library: its terminal driver images,
// found by type and image name (case-insensitive).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t kLdImageGeneral = 1111;   // every terminal
inline constexpr uint32_t kLdImageTerminal = 1112;  // the newer R-series terminal (S-records)

struct LdResource {
  uint32_t type;
  const char* name;
  const uint8_t* data;
  uint32_t size;
};

// Defined by the resource file that the build generates for each library.
extern const LdResource kLdResources[];
extern const size_t kLdResourceCount;

const LdResource* LdFindResource(uint32_t type, std::string_view name);

// The full path of the library file this code is part of (empty when the
// system cannot tell).
std::string LdModulePath();
