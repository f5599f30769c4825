// The libFuzzer program of every target: the target is named by
// JV_FUZZ_TARGET, or by the program's own name when it is called
// fuzz_<target> (a link to it).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzHarness.h"

namespace {

const fuzz::Target* g_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name;
  if (const char* env = std::getenv("JV_FUZZ_TARGET")) {
    name = env;
  } else if (*argc > 0) {
    const char* program = std::strrchr((*argv)[0], '/');
    program = program ? program + 1 : (*argv)[0];
    if (std::strncmp(program, "fuzz_", 5) == 0) name = program + 5;
  }
  g_target = fuzz::FindTarget(name);
  if (!g_target) {
    std::fprintf(stderr, "Set JV_FUZZ_TARGET to one of:\n");
    for (const fuzz::Target& t : fuzz::Targets()) std::fprintf(stderr, "  %s\n", t.name.c_str());
    std::exit(2);
  }
  fuzz::EnsureWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BeginInput();
  g_target->run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
