/*
 * Opens a shared library, looks up its functions on request and closes it with the object.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

CDynamicLibrary::CDynamicLibrary(std::string fileName) : fileName_(std::move(fileName)) {
  // RTLD_NOW resolves the library's undefined symbols here, so one that cannot be satisfied fails
  // the load instead of a later call.
  module_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  allFound_ = module_ ? 1 : 0;
}

// module_ stays null, so the destructor closes nothing, and a GetFunction call would store null
// and clear the flag.
CDynamicLibrary::CDynamicLibrary(std::string fileName, Linked) : allFound_(1), fileName_(std::move(fileName)) {}

CDynamicLibrary::~CDynamicLibrary() {
  if (module_) dlclose(module_);
}

void CDynamicLibrary::GetFunction(const char* name, void** slot) {
  if (allFound_ != 1) return;
  void* address = module_ ? dlsym(module_, name) : nullptr;
  *slot = address;
  allFound_ = address ? 1 : 0;
}
