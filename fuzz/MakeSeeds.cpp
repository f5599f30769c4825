// Writes the seeds of the fuzz targets: fuzz_make_seeds <folder> [target...]
// makes <folder>/<target>/ holding each seed of every target (or of the
// targets named).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzHarness.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [target...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  fuzz::EnsureWorld();
  int failed = 0;
  for (const fuzz::Target& target : fuzz::Targets()) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || target.name == argv[i];
    if (!wanted) continue;
    const std::filesystem::path into = folder / target.name;
    std::filesystem::remove_all(into);
    std::filesystem::create_directories(into);
    fuzz::BeginInput();
    const fuzz::Seeds seeds = target.seeds();
    for (const fuzz::Seed& seed : seeds)
      std::ofstream(into / seed.name, std::ios::binary).write(seed.bytes.data(),
                                                               static_cast<std::streamsize>(seed.bytes.size()));
    std::printf("%s: %zu seeds\n", target.name.c_str(), seeds.size());
    if (seeds.empty()) ++failed;
  }
  return failed ? 1 : 0;
}
