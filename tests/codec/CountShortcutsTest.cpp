// The short ways a project's reading counts and places its objects give
// what the full ways give: every class on every terminal model, with values
// made from seeds as a user's editing leaves them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/blocks/BlockServices.h"
#include "model/blocks/DGrObject.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/CurrentContext.h"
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
    DGrObject::SetPlacingShortcut(true);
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

// Everything an object holds: each property's text, in walker order.
std::vector<std::string> StateOf(DBase& object) {
  std::vector<std::string> state;
  ForEachWalkerPlace(object, [&state](int, int, PropertyWalkerEntry& e) {
    state.push_back(std::string(e.property->GetKey() ? e.property->GetKey() : "") + "=" + e.property->ToString());
    return true;
  });
  return state;
}

// A new object takes the codec's defaults, and a codec sets them again on
// a filled one, the same with the keywords found where the class keeps them
// as with every keyword looked up.
TEST_F(CountShortcuts, DefaultsByTheClassPlacesAreThoseOfTheLookUps) {
  ForEveryClassAndModel([&](DBase& object, RecordCodec& codec, const std::string& what) {
    const int type = object.GetTypeId();
    KeywordPlaces::SetShortcut(false);
    std::unique_ptr<DBase> fullNew(TypeTableFindFactory(type)), full(object.CreateSameType());
    full->CopyFrom(object);
    codec.SetDefaults(*full);
    KeywordPlaces::SetShortcut(true);
    std::unique_ptr<DBase> fastNew(TypeTableFindFactory(type)), fast(object.CreateSameType());
    fast->CopyFrom(object);
    codec.SetDefaults(*fast);
    EXPECT_EQ(StateOf(*fastNew), StateOf(*fullNew)) << what << " new";
    EXPECT_EQ(StateOf(*fast), StateOf(*full)) << what;
  });
}

// An object that says it is where placing puts it is left as the full
// placing leaves it, in a project's reading (where the fits of the text
// objects' fonts are kept): at its generated place, at the screen's edges
// and past them, each placed in full first and then the short way.
TEST_F(CountShortcuts, AnObjectLeftWhereItIsIsWherePlacingItPutsIt) {
  int shortened = 0, placed = 0;
  ForEveryClassAndModel([&](DBase& made, RecordCodec&, const std::string& what) {
    auto* object = dynamic_cast<DGrObject*>(&made);
    if (!object || object->IsGroup()) return;
    ProjectReadingScope reading;
    const int32_t w = CurrentScreenWidth(), h = CurrentScreenHeight();
    const DPoint places[] = {{object->GetRowOrX(), object->GetColOrY()}, {0, 0}, {w - 1, h - 1},
                             {w - object->GetWidth(), h - object->GetHeight()}, {-3, 5}, {w / 2, h + 4}};
    for (const DPoint& at : places) {
      object->SetRowOrX(at.x);
      object->SetColOrY(at.y);
      std::unique_ptr<DBase> full(made.CreateSameType()), fast(made.CreateSameType());
      full->CopyFrom(made);
      fast->CopyFrom(made);
      DGrObject::SetPlacingShortcut(false);
      static_cast<DGrObject&>(*full).KeepOnScreenAsRead();
      DGrObject::SetPlacingShortcut(true);
      if (static_cast<DGrObject&>(*fast).IsWherePlacingPutsIt()) ++shortened;
      static_cast<DGrObject&>(*fast).KeepOnScreenAsRead();
      EXPECT_EQ(StateOf(*fast), StateOf(*full)) << what << " at " << at.x << "," << at.y;
      ++placed;
    }
  });
  EXPECT_GT(placed, 1000);
  EXPECT_GT(shortened, placed / 10);
}

}  // namespace
}  // namespace codectest
