/*
 * Gathers the codec families of eight sources into one list in a fixed order, built on the first
 * call and kept, so the returned span stays valid.
 */
#include "codec/objects/ControlCodecs.h"

#include <vector>

std::span<const BuiltCodecFamily> ControlCodecFamilies() {
  static const std::vector<BuiltCodecFamily> all = [] {
    using namespace controlcodecs;
    std::vector<BuiltCodecFamily> families;
    for (auto part : {&RulesFamilies, &OperatorControlFamilies, &TouchKeyFamilies, &KeyBoxFamilies, &LibTextFamilies,
                      &SysMonitorFamilies, &NumericTableFamilies, &AlarmBannerFamilies})
      for (const BuiltCodecFamily& family : part()) families.push_back(family);
    return families;
  }();
  return all;
}
