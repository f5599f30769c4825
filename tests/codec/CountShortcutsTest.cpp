// The short ways a project's reading counts and places its objects give
// what the full ways give: every class on every terminal model, with values
// made from seeds as a user's editing leaves them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/contents/ContentsTypes.h"
#include "model/core/DBase.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/PropertyPlaces.h"
#include "model/core/SizeReference.h"
#include "tests/codec/ObjectCodecFixture.h"
#include "tests/support/GeneratedProject.h"

namespace codectest {
namespace {

class CountShortcuts : public ObjectCodecFixture {
 protected:
  void SetUp() override {
    ObjectCodecFixture::SetUp();
    RegisterModelContentsTypes();  // the alarms, keys and lists too
  }
  void TearDown() override {
    KeywordPlaces::SetShortcut(true);
    ObjectCodecFixture::TearDown();
  }

  // fn(object, codec, what) for objects of every class the model has a
  // codec for, new and filled from a few seeds, on every model.
  void ForEveryClassAndModel(const std::function<void(DBase&, RecordCodec&, const std::string&)>& fn) {
    int count = 0;
    const ObjectTypeRow* rows = TypeTableRows(count);
    for (int m = 0; m < kModelCount; ++m) {
      const auto model = static_cast<ModelId>(m);
      Use(model);
      for (int r = 0; r < count; ++r) {
        const int type = rows[r].typeId;
        RecordCodec* codec = model_->GetCodecForType(type);
        if (!codec || !TypeTableHasFactory(type)) continue;
        for (uint32_t seed = 0; seed < 4; ++seed) {
          std::unique_ptr<DBase> object(TypeTableFindFactory(type));
          if (!object) continue;
          if (seed > 0) testsupport::GenerateValues(*object, seed * 7919u + static_cast<uint32_t>(type));
          fn(*object, *codec, std::string(GetModelClassName(model)) + " type " + std::to_string(type) + " seed " +
                                  std::to_string(seed));
        }
      }
    }
  }
};

// The record size that finds each keyword where the object's class keeps
// it is the one a look-up of every keyword gives, inside a count (the
// references kept) and outside one.
TEST_F(CountShortcuts, RecordSizesByTheClassPlacesAreThoseOfTheLookUps) {
  int counted = 0;
  ForEveryClassAndModel([&](DBase& object, RecordCodec& codec, const std::string& what) {
    for (const bool inCount : {false, true}) {
      std::unique_ptr<SizeCountScope> count(inCount ? new SizeCountScope : nullptr);
      KeywordPlaces::SetShortcut(false);
      const int full = codec.GetRecordSize(object);
      KeywordPlaces::SetShortcut(true);
      const int fast = codec.GetRecordSize(object);
      EXPECT_EQ(fast, full) << what << (inCount ? " in a count" : "");
    }
    ++counted;
  });
  EXPECT_GT(counted, 1000);
}

}  // namespace
}  // namespace codectest
