#pragma once
// The targets of each group of readers (one file each).

#include <vector>

#include "fuzz/FuzzHarness.h"

namespace fuzz {

// The project files, old text projects and the received project.
std::vector<Target> ProjectTargets();
// The private clipboard record into each paste.
std::vector<Target> PasteTargets();
// Picture files into the symbol browser and the symbol editor.
std::vector<Target> PictureTargets();
// Block templates and object libraries.
std::vector<Target> BlockFileTargets();
// The tag-sharing client: server answers and notifications, stored settings.
std::vector<Target> TagTargets();
// Name files, name lists, driver lists and cabinets.
std::vector<Target> ListFileTargets();

}  // namespace fuzz
