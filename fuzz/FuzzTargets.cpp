/*
 * Gathers every group's targets into one table, built on first use, and looks them up by name.
 */
#include "fuzz/FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = [] {
    std::vector<Target> all;
    for (auto group : {&ProjectTargets, &PasteTargets, &PictureTargets, &BlockFileTargets, &TagTargets,
                       &ListFileTargets})
      for (Target& t : group()) all.push_back(std::move(t));
    return all;
  }();
  return targets;
}

const Target* FindTarget(std::string_view name) {
  // Of two equal names the earlier group's wins; the pointer stays valid because the table never
  // changes.
  for (const Target& t : Targets())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace fuzz
