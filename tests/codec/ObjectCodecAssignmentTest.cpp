// The getters of the shapes, fills, symbols and text-block objects: every
// model the assignment gives one of their families answers a codec of it,
// and the others none.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"

namespace {

TEST(ObjectCodecAssignment, EveryAssignedModelAnswersACodec) {
  using G = CodecGetter;
  const G getters[] = {
      G::DGrRectangleCodec,    G::DGrEllipseCodec,     G::DGrArcCodec,        G::DGrLineCodec,
      G::DGrDigFillCodec,      G::DGrDigSymbolCodec,   G::DGrStaticSymbolCodec, G::DGrMultiSymbolCodec,
      G::DTxStaticCharCodec,   G::DTxStaticStringCodec, G::DTxJumpCodec,      G::DTxDigTextCodec,
      G::DTxTextCodec,         G::DTxAnaNumericCodec,  G::DTxAnaBarCodec,     G::DTxDateTimeCodec,
      G::DTxMultipleChoiceCodec,
  };
  RegisterCodecFamilies();
  int pairs = 0;
  std::set<std::string> families;
  for (int m = 0; m < kModelCount; ++m) {
    const auto id = static_cast<ModelId>(m);
    auto model = CreateModelOfClass(id);
    for (G getter : getters) {
      const char* family = FindAssignedFamily(getter, id);
      if (!family) {
        EXPECT_EQ(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << GetCodecGetterName(getter);
        continue;
      }
      ++pairs;
      families.insert(family);
      EXPECT_NE(model->GetCodec(getter), nullptr) << GetModelClassName(id) << " " << family;
    }
  }
  EXPECT_EQ(pairs, 588);
  EXPECT_EQ(families.size(), 73u);
}

}  // namespace
