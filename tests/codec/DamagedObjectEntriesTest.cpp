// What every codec of the operator controls, keys, library texts,
// instruments, trends, monitors, diagrams, tables and banners does alike.
// Damaged entries, cut short or with any field replaced by numbers out of
// every range, text or nothing, are read or refused, and what was read can
// be checked, sized, written, fitted and previewed, never a crash (and a
// preview of coordinates near the 32-bit limits ends as an ordinary one
// does). A preview draws a character count from outside no wider than a
// screen row. A codec sizes an object for its own model, whatever terminal
// is current.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/ObjectProperties.h"
#include "tests/codec/ControlCodecFixture.h"
// After the fixture: Qt's headers define `signals`, a member name there.
#include "render/PixelBackEnd.h"
#include "render/RenderSource.h"
#include "render/TerminalCanvas.h"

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
  // What the transfer and the editor do with an object read: preview it
  // as read, check, size, write back and fit it to the screen.
  void UseAfterRead(DBase& object) {
    if (canvas_)
      if (auto* rules = dynamic_cast<ObjectDrawRules*>(&Codec(object.GetTypeId())))
        rules->DrawObject(*canvas_, object, 0);
    Validate(object);
    Codec(object.GetTypeId()).GetRecordSize(object);
    Written(object);
    if (auto* graphic = dynamic_cast<DGrObject*>(&object)) graphic->SetRect(graphic->GetRect());
  }
  // A canvas of the current model's screen as both drawing targets.
  void PreviewOnScreen() {
    canvas_ = std::make_unique<CTerminalColorCanvas>(RenderScreenWidth(), RenderScreenHeight(), 0);
    window_.canvas = canvas_.get();
    SetRasterTarget(canvas_.get());
    SetRasterWindowTarget(&window_);
  }
  void TearDown() override {
    SetRasterTarget(nullptr);
    SetRasterWindowTarget(nullptr);
    ControlCodecFixture::TearDown();
  }

  std::unique_ptr<CTerminalColorCanvas> canvas_;
  RasterWindow window_;
};

TEST_F(DamagedObjectEntries, AreReadOrRefusedAndNeverCrash) {
  for (ModelId id : {ModelId::QOV90_110, ModelId::R700V1, ModelId::R710V5, ModelId::R300V4, ModelId::R600V5}) {
    Use(id);
    PreviewOnScreen();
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

TEST_F(DamagedObjectEntries, PreviewsDrawNoMoreCharactersThanARowHolds) {
  // The library text, numeric field, numeric table and banner: a width past
  // 32 bits draws as one past any screen, not as a negative one.
  struct Case {
    ModelId model;
    int type;
  };
  const Case cases[] = {{ModelId::R700V4, 95}, {ModelId::R300V4, 95}, {ModelId::R700V4, 26},
                        {ModelId::R300V4, 26}, {ModelId::QOV90_110, 26}, {ModelId::R700V4, 47},
                        {ModelId::R600V4, 47}, {ModelId::R700V4, 23}};
  CTerminalColorCanvas canvas(640, 480, 0);
  RasterWindow window{&canvas};
  SetRasterTarget(&canvas);
  SetRasterWindowTarget(&window);
  for (const Case& c : cases) {
    Use(c.model);
    auto object = Make(c.type);
    static_cast<DGrObject&>(*object).SetColOrY(10);
    auto preview = [&](int64_t positions) {
      // Held as a dialog's text can leave it: a received number beyond the
      // 16 bits of the files reads as 0.
      Property& p = *FindObjectProperty(*object, "Positions");
      if (auto* word = dynamic_cast<UIntProperty*>(&p))
        word->Set(static_cast<uint32_t>(positions));
      else
        SetPropertyNumber(p, positions);
      canvas.Clear();
      canvas.ResetDirtyRect();
      dynamic_cast<ObjectDrawRules&>(Codec(c.type)).DrawObject(canvas, *object, 0);
      EXPECT_TRUE(canvas.IsChanged()) << GetModelClassName(c.model) << " type " << c.type;
      return canvas.GetImage();
    };
    const QImage widest = preview(255);
    EXPECT_EQ(preview(4294967295), widest) << GetModelClassName(c.model) << " type " << c.type;
  }
  SetRasterTarget(nullptr);
  SetRasterWindowTarget(nullptr);
}

TEST_F(DamagedObjectEntries, SizesAskTheCodecsOwnModel) {
  // The R700 V1.00 and V4 models differ in their coordinate, address and
  // header sizes; the sparse sizes compare with a default of the codec's own.
  for (int type : kTypes) {
    auto own = CreateModelOfClass(ModelId::R700V1);
    context_.SetTerminal(own.get());
    RecordCodec* codec = own->GetCodecForType(type);
    if (!codec) continue;
    auto object = Make(type);
    if (auto* graphic = dynamic_cast<DGrObject*>(object.get())) graphic->SetRowOrX(7);
    const int size = codec->GetRecordSize(*object);
    Use(ModelId::R910V5);
    EXPECT_EQ(codec->GetRecordSize(*object), size) << "type " << type;
  }
}

}  // namespace
