// Damaged entries of the operator controls, keys, library texts,
// instruments, trends, monitors, diagrams, tables and banners: cut short or
// with any field replaced by numbers out of every range, text or nothing,
// an entry is read or refused, and what was read can be checked, sized,
// written and fitted, never a crash.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/blocks/DGrObject.h"
#include "model/core/ObjectTypeTable.h"
#include "tests/codec/ControlCodecFixture.h"

namespace {

using codectest::ControlCodecFixture;
using Fields = std::vector<std::string>;

// OP, touch key, key box, analog numeric, bar, VU, slide, speedometer,
// fill, trend, system monitor, diagram, numeric table, alarm banner and the
// two library texts.
constexpr int kTypes[] = {48, 52, 43, 26, 24, 29, 27, 28, 25, 54, 53, 34, 47, 23, 95, 96};

const char* const kDamage[] = {"99999999999999999999", "-99999999999999999999", "4294967296", "-1",
                               "1e308", "x", ""};

class DamagedObjectEntries : public ControlCodecFixture {
 protected:
  std::unique_ptr<DBase> Make(int type) { return std::unique_ptr<DBase>(TypeTableFindFactory(type)); }
  Fields Written(DBase& object) {
    frame_.ClearRecords();
    frame_.BeginRecord(RecordKind::TX);
    const bool written = Codec(object.GetTypeId()).Write(frame_, object);
    frame_.EndRecord(0, false);
    return written ? SentFields() : Fields();
  }
  // What the transfer and the editor's checks do with an object read:
  // check, size, write back and fit it to the screen.
  void UseAfterRead(DBase& object) {
    Validate(object);
    Codec(object.GetTypeId()).GetRecordSize(object);
    Written(object);
    if (auto* graphic = dynamic_cast<DGrObject*>(&object)) graphic->SetRect(graphic->GetRect());
  }
};

TEST_F(DamagedObjectEntries, AreReadOrRefusedAndNeverCrash) {
  for (ModelId id : {ModelId::QOV90_110, ModelId::R700V1, ModelId::R710V5, ModelId::R300V4, ModelId::R600V5}) {
    Use(id);
    for (int type : kTypes) {
      if (!model_->GetCodecForType(type)) continue;
      auto sent = Make(type);
      ASSERT_NE(sent, nullptr) << type;
      const Fields fields = Written(*sent);
      ASSERT_FALSE(fields.empty()) << GetModelClassName(id) << " type " << type;
      for (size_t length = 0; length < fields.size(); ++length) {
        auto received = Make(type);
        ReadEntry(*received, Fields(fields.begin(), fields.begin() + length));
        UseAfterRead(*received);
      }
      for (size_t i = 0; i < fields.size(); ++i) {
        for (const char* damage : kDamage) {
          Fields damaged = fields;
          damaged[i] = damage;
          auto received = Make(type);
          ReadEntry(*received, damaged);
          UseAfterRead(*received);
        }
      }
    }
  }
}

TEST_F(DamagedObjectEntries, RequiredFieldsRefuseAnEmptyEntry) {
  // The OP, touch key, key box, system monitor and text-block library text
  // need their fields; the R-series instruments start from their defaults.
  struct Case {
    ModelId model;
    int type;
    bool read;
  };
  const Case cases[] = {
      {ModelId::R700V4, 48, false}, {ModelId::R710V5, 52, false}, {ModelId::R700V4, 43, false},
      {ModelId::R700V4, 53, false}, {ModelId::R700V4, 96, false}, {ModelId::R700V4, 26, true},
      {ModelId::R700V4, 54, true},  {ModelId::R700V4, 34, true},
  };
  for (const Case& c : cases) {
    Use(c.model);
    auto object = Make(c.type);
    EXPECT_EQ(ReadEntry(*object, {}), c.read) << GetModelClassName(c.model) << " type " << c.type;
  }
}

}  // namespace
