// The instrument, trend and diagram getters: every model the assignment
// gives one of their families answers a codec of it, and no other does.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "model/blocks/BlockTypes.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"

namespace {

// The assignment table and the models are compared pair by pair here, and the totals at the end
// guard the table itself.
TEST(InstrumentAssignment, EveryAssignedModelAnswersACodec) {
  using G = CodecGetter;
  const G getters[] = {G::DGrAnaBarCodec,    G::DGrAnaFillCodec, G::DGrAnaNumericCodec, G::DGrAnaSlideCodec,
                       G::DGrAnaSMeterCodec, G::DGrAnaVUCodec,   G::DGrTrendCodec,       G::DGrDiagramCodec};
  RegisterModelBlocksTypes();
  RegisterCodecFamilies();
  int pairs = 0;
  std::set<std::string> families;
  for (int m = 0; m < kModelCount; ++m) {
    const auto id = static_cast<ModelId>(m);
    auto model = CreateModelOfClass(id);
    for (G getter : getters) {
      const char* family = FindAssignedFamily(getter, id);
      RecordCodec* codec = model->GetCodec(getter);
      // A null family also must not reach families.insert below, since building a std::string from
      // a null pointer is undefined.
      if (!family) {
        EXPECT_EQ(codec, nullptr) << GetModelClassName(id) << " " << GetCodecGetterName(getter);
        continue;
      }
      ++pairs;
      families.insert(family);
      EXPECT_NE(codec, nullptr) << GetModelClassName(id) << " " << family;
    }
  }
  // The loop alone would still pass if the table lost an entry and the model answered null to
  // match. The pair count catches that; the set counts a family shared by several models once.
  EXPECT_EQ(pairs, 222);
  EXPECT_EQ(families.size(), 32u);
}

}  // namespace
