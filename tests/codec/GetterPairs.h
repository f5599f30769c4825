#pragma once
// The check that a set of codec getters answers a codec on exactly the
// models the assignment gives them: a codec for every (getter, model) pair
// of the assignment, null for every other model.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "codec/RecordCodec.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"

namespace codectest {

struct GetterPairs {
  int pairs = 0;                    // the (getter, model) pairs with a family
  std::set<std::string> families;  // the families they name
};

inline GetterPairs CheckGettersOnEveryModel(std::span<const CodecGetter> getters) {
  GetterPairs found;
  for (int m = 0; m < kModelCount; ++m) {
    const auto id = static_cast<ModelId>(m);
    auto model = CreateModelOfClass(id);
    for (CodecGetter getter : getters) {
      const char* family = FindAssignedFamily(getter, id);
      if (!family) {
        EXPECT_EQ(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << GetCodecGetterName(getter);
        continue;
      }
      ++found.pairs;
      found.families.insert(family);
      EXPECT_NE(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << family;
    }
  }
  return found;
}

}  // namespace codectest
