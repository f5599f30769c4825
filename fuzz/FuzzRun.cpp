// Runs inputs through a fuzz target without libFuzzer (any build, a
// debugger's too): fuzz_run <target> <file>... [-t <target> <file>...]...
// Each finding is told and the run goes on with the next input; the exit
// status is 1 when there was one.

#include <cstdio>
#include <string>

#include "fuzz/FuzzHarness.h"

namespace {

void ThrowFinding(const std::string& what) { throw fuzz::FindingThrown{what}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <target> <file>...\n", argv[0]);
    return 2;
  }
  fuzz::EnsureWorld();
  fuzz::SetFindingHandler(&ThrowFinding);
  const fuzz::Target* target = nullptr;
  int findings = 0;
  for (int i = 1; i < argc; ++i) {
    if (!target || std::string(argv[i]) == "-t") {
      if (target) ++i;
      target = i < argc ? fuzz::FindTarget(argv[i]) : nullptr;
      if (!target) {
        std::fprintf(stderr, "no target %s\n", i < argc ? argv[i] : "");
        return 2;
      }
      continue;
    }
    try {
      fuzz::BeginInput();
      target->run(fuzz::ReadWholeFile(argv[i]));
    } catch (const fuzz::FindingThrown& f) {
      std::printf("%s: %s\n", argv[i], f.what.c_str());
      ++findings;
    }
  }
  return findings ? 1 : 0;
}
