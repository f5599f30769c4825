#include "platform/Component.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string GuidToString(const GUID& g) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.data1), g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2],
                g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

// A BSTR is preceded by its 32-bit length. The block comes from malloc, so
// that a text allocated in one module is freed in another with the same C
// runtime, whichever copy of this layer each module carries.

namespace {
constexpr size_t kPrefix = sizeof(uint32_t);
}

BSTR SysAllocStringLen(const char* text, uint32_t length) {
  if (length > UINT32_MAX - kPrefix - 1) return nullptr;
  auto* block = static_cast<char*>(std::malloc(kPrefix + length + 1));
  if (!block) return nullptr;
  std::memcpy(block, &length, kPrefix);
  char* s = block + kPrefix;
  if (text)
    std::memcpy(s, text, length);
  else
    std::memset(s, 0, length);
  s[length] = '\0';
  return s;
}

BSTR SysAllocString(std::string_view text) {
  if (text.size() > UINT32_MAX) return nullptr;
  return SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

void SysFreeString(BSTR text) {
  if (text) std::free(text - kPrefix);
}

uint32_t SysStringLen(BSTR text) {
  if (!text) return 0;
  uint32_t length;
  std::memcpy(&length, text - kPrefix, kPrefix);
  return length;
}
