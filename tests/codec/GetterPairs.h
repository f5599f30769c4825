#pragma once
<<<<<<< HEAD
// The check that a set of codec getters answers a codec on exactly the
// models the assignment gives them: a codec for every (getter, model) pair
// of the assignment, null for every other model.
=======
// The check that the codec getters answer on every model the assignment
// gives them a family: each such model answers a codec of it, every other
// model none. Answers the (getter, model) pairs and families seen.
>>>>>>> main

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

<<<<<<< HEAD
#include "codec/RecordCodec.h"
=======
>>>>>>> main
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"

namespace codectest {

struct GetterPairs {
<<<<<<< HEAD
  int pairs = 0;                    // the (getter, model) pairs with a family
  std::set<std::string> families;  // the families they name
};

inline GetterPairs CheckGettersOnEveryModel(std::span<const CodecGetter> getters) {
  GetterPairs found;
=======
  int pairs = 0;
  std::set<std::string> families;
};

inline GetterPairs CheckGettersOnEveryModel(std::span<const CodecGetter> getters) {
  GetterPairs seen;
>>>>>>> main
  for (int m = 0; m < kModelCount; ++m) {
    const auto id = static_cast<ModelId>(m);
    auto model = CreateModelOfClass(id);
    for (CodecGetter getter : getters) {
      const char* family = FindAssignedFamily(getter, id);
      if (!family) {
        EXPECT_EQ(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << GetCodecGetterName(getter);
        continue;
      }
<<<<<<< HEAD
      ++found.pairs;
      found.families.insert(family);
      EXPECT_NE(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << family;
    }
  }
  return found;
=======
      ++seen.pairs;
      seen.families.insert(family);
      EXPECT_NE(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << family;
    }
  }
  return seen;
>>>>>>> main
}

}  // namespace codectest
