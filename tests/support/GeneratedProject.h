#pragma once
// Project content made from a seed, as a user's editing leaves it: every
// property the files carry takes a value its dialog would take, a block
// holds one object of every class its terminal has, placed as an editor
// places it, and every list and setup part gets a few generated entries.
// For the generated round trips and the fuzz targets' seeds.

#include <cstdint>

class DBase;
class DContainer;
class DProject;
class ProjectAccess;

namespace testsupport {

// Every property the files carry takes a value made from the seed; a value
// the terminal's rules refuse leaves the one before.
void GenerateValues(DBase& object, uint32_t seed);
// Every class the block takes that the terminal has, each filled from the
// seed; answers how many were placed.
int FillBlock(DContainer& block, uint32_t& seed);
// A few entries of every list the terminal has.
void FillLists(ProjectAccess& access, uint32_t& seed);
// Every setup part and the entries of those that are lists.
void FillSetup(DProject& project, uint32_t& seed);
// Block 2 (graphic on a graphic terminal) filled, the lists and the setup
// too, then what the terminal does not take removed and the sizes counted:
// the objects placed in the block (-1 when there is no block).
int FillProject(DProject& project, uint32_t seed);

}  // namespace testsupport
