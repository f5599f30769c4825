/*
 * Joins the three family lists into one static vector, built on the first call, so the returned
 * span stays valid afterwards.
 */
#include "codec/objects/ObjectCodecFamilies.h"

#include <vector>

std::span<const BuiltCodecFamily> ShapeFillAndTextObjectCodecFamilies() {
  static const std::vector<BuiltCodecFamily> all = [] {
    std::vector<BuiltCodecFamily> families;
    for (auto list : {ShapeCodecFamilies(), FillAndSymbolCodecFamilies(), TextObjectCodecFamilies()})
      families.insert(families.end(), list.begin(), list.end());
    return families;
  }();
  return all;
}
