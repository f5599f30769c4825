/*
 * Joins the analog, trend and diagram families in that order, in a vector built on the first call
 * and kept for the program's life.
 */
#include "codec/objects/InstrumentCodecs.h"

#include <vector>

#include "codec/objects/InstrumentParts.h"

std::span<const BuiltCodecFamily> InstrumentCodecFamilies() {
  static const std::vector<BuiltCodecFamily> all = [] {
    std::vector<BuiltCodecFamily> families;
    for (auto part : {&AnalogCodecFamilies, &TrendCodecFamilies, &DiagramCodecFamilies})
      for (const BuiltCodecFamily& family : part()) families.push_back(family);
    return families;
  }();
  return all;
}
