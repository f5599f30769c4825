#pragma once
// The check that the codec getters answer on every model the assignment
// gives them a family: each such model answers a codec of it, every other
// model none. Answers the (getter, model) pairs and families seen.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"

namespace codectest {

struct GetterPairs {
  int pairs = 0;
  std::set<std::string> families;
};

inline GetterPairs CheckGettersOnEveryModel(std::span<const CodecGetter> getters) {
  GetterPairs seen;
  for (int m = 0; m < kModelCount; ++m) {
    const auto id = static_cast<ModelId>(m);
    auto model = CreateModelOfClass(id);
    for (CodecGetter getter : getters) {
      const char* family = FindAssignedFamily(getter, id);
      if (!family) {
        EXPECT_EQ(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << GetCodecGetterName(getter);
        continue;
      }
      ++seen.pairs;
      seen.families.insert(family);
      EXPECT_NE(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << family;
    }
  }
  return seen;
}

}  // namespace codectest
