#pragma once
// The shape every fuzz target shares: one reader of outside input fed
// arbitrary bytes, in the program's own world (its classes registered, the
// test driver as the only PLC driver, a scratch profile and folder, every
// question answered with its default, widgets offscreen), and, where the
// input opens, the round trip of what it opened (save, open, save: the same
// bytes). A target is a row of the table in FuzzTargets.cpp: its name, what
// it does with one input and the seeds the build makes for it.
//
// A finding (a crash, a sanitizer report, our own save that does not open
// again or changes on the way) stops a fuzz run; the reproducer test takes
// the findings that are plain differences as test failures instead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DProject;

namespace fuzz {

// The seeds of a target: named inputs, written by fuzz_make_seeds into the
// target's folder.
struct Seed {
  std::string name;
  std::string bytes;
};
using Seeds = std::vector<Seed>;

struct Target {
  std::string name;
  // What the target does with one input.
  std::function<void(const std::string& input)> run;
  // Its seeds (made in the same world).
  std::function<Seeds()> seeds;
};

// Every target, in the table's order; null when there is none of that name.
const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

// Sets up the world once (any thread, any number of calls).
void EnsureWorld();

// A finding: what went wrong. It ends a fuzz run (abort); a test installs a
// handler that throws instead.
[[noreturn]] void Finding(const std::string& what);
using FindingHandler = void (*)(const std::string& what);
void SetFindingHandler(FindingHandler handler);
// The finding a test's handler throws (no std::exception, so that no reader
// on the way takes it for one of its own).
struct FindingThrown {
  std::string what;
};

// Stops with the first difference of two saves (the bytes around it in the
// message; with JV_FUZZ_DUMP=<folder> both saves whole in that folder).
void ExpectSameBytes(const std::string& first, const std::string& again, const char* what);

// A private folder of the process (made once) and a file in it holding the
// bytes; EmptyScratch removes what the last input left there.
const std::string& ScratchFolder();
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
void EmptyScratch();
std::string ReadWholeFile(const std::string& path);

// The terminal types of the program's list, and a new project of one of
// them bound to the test driver, its setup at the terminal's defaults (as
// the project settings make one).
const std::vector<int>& TerminalTypes();
std::unique_ptr<DProject> NewProject(int type);
// A byte of the input as the terminal type it chooses.
int TypeFromByte(uint8_t byte);
// The terminal types the targets' seeds are made for: a text terminal and a
// graphic one of the fourth generation. Few enough that a target runs
// through its seeds in the first seconds of a fuzz run and mutates them for
// the rest, they reach the readers of text and graphic blocks with the most
// object classes, their lists and their setups (the mutations and the kept
// inputs reach the other terminal types).
const std::vector<int>& SeedTypes();

// The round trip of a project the input opened: its binary save opens and
// saves to the same bytes, its text save too, and the binary save opened
// and saved as text gives the direct text save.
void ExpectProjectRoundTrips(DProject& project);
// What a user runs next on a project that opened: the project test, and
// the printout with every section chosen (its counting pass and each of its
// pages, printed onto small pictures of the pages). Only a crash or a
// sanitizer report is a finding.
void RunProjectTestAndPrintout(DProject& project);
// The project file kinds as the program saves them.
std::string BinaryBytes(DProject& project);
std::string TextBytes(DProject& project);
// Our own save opened again; not opening is a finding.
std::unique_ptr<DProject> Reopen(const std::string& bytes, const char* what);

// Per input: the program's modes as a new document has them, no terminal
// remembered as the last one chosen, and what the test hardware remembers
// of the last input forgotten.
void BeginInput();

}  // namespace fuzz
