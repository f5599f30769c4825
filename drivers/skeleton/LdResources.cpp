/*
 * Looks up compiled-in resources by linear search and finds the library's own path through the
 * dynamic loader.
 */
#include "drivers/skeleton/LdResources.h"

#include <dlfcn.h>

#include "platform/CRuntime.h"

const LdResource* LdFindResource(uint32_t type, std::string_view name) {
  for (size_t i = 0; i < kLdResourceCount; ++i) {
    const LdResource& r = kLdResources[i];
    if (r.type == type && crt::EqualsNoCase(r.name, name)) return &r;
  }
  return nullptr;
}

std::string LdModulePath() {
  Dl_info info{};
  // The function's own address makes dladdr name the module that contains it.
  if (dladdr(reinterpret_cast<const void*>(&LdModulePath), &info) && info.dli_fname)
    return info.dli_fname;
  return {};
}
