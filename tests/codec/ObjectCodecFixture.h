#pragma once
// What the tests of the block-object codecs share: the block types and the
// built codecs registered, one entry's fields as a codec writes them, an
// object read back from fields, properties set by keyword, a terminal canvas
// as the renderers' target, and a table of record sizes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "comm/TransferFrame.h"
#include "model/blocks/BlockTypes.h"
#include "model/core/BlockObject.h"
#include "model/core/EnumProperty.h"
#include "model/core/Geometry.h"
#include "model/core/ObjectTypeTable.h"
#include "render/PixelBackEnd.h"
#include "render/TerminalCanvas.h"
#include "terminal/models/ObjectProperties.h"
#include "tests/codec/ListCodecFixture.h"

namespace codectest {

class ObjectCodecFixture : public ListCodecFixture {
 public:
  // One entry of a class: the object code and the fields of an object at a
  // position with what `set` sets.
  struct EntryCase {
    ModelId model;
    int type;
    std::function<void(DBase&)> set;  // null: a new object
    std::string code;
    std::vector<std::string> fields;
  };
  struct SizeCase {
    ModelId model;
    int type;
    std::function<void(DBase&)> set;  // null: a new object
    int size;
  };

 protected:
  void SetUp() override {
    RegisterModelBlocksTypes();
    ListCodecFixture::SetUp();
  }
  void TearDown() override {
    SetRasterTarget(nullptr);
    SetRasterWindowTarget(nullptr);
    ResetPixelBackEnd();
    ListCodecFixture::TearDown();
  }

  static std::unique_ptr<DBase> New(int type) { return std::unique_ptr<DBase>(TypeTableFindFactory(type)); }
  // A new object of the type read from the fields.
  std::unique_ptr<DBase> ReadNew(int type, const std::vector<std::string>& fields) {
    std::unique_ptr<DBase> object = New(type);
    EXPECT_TRUE(ReadEntry(*object, fields));
    return object;
  }

  // A new object of the type at a position (x and y, or row and column).
  static std::unique_ptr<DBase> NewAt(int type, int first, int second) {
    std::unique_ptr<DBase> object = New(type);
    auto& placed = dynamic_cast<DBlockObject&>(*object);
    placed.SetRowOrX(first);
    placed.SetColOrY(second);
    return object;
  }

  static Property& P(DBase& object, const char* key, int index = -1) {
    Property* p = FindObjectProperty(object, key, index);
    if (!p) throw std::runtime_error(std::string("no property ") + key);
    return *p;
  }
  // Choices by their number, other properties by their text.
  static void Set(DBase& object, const char* key, const std::string& text, int index = -1) {
    Property& p = P(object, key, index);
    if (auto* choice = dynamic_cast<EnumProperty*>(&p))
      choice->SetValue(std::stoi(text));
    else
      p.SetText(text);
  }
  static std::string Text(DBase& object, const char* key, int index = -1) { return P(object, key, index).GetText(); }
  static std::string Str(const DRect& r) {
    return std::to_string(r.Left()) + "," + std::to_string(r.Top()) + " - " + std::to_string(r.Right()) + "," +
           std::to_string(r.Bottom());
  }

  // A canvas the size of the current screen, background colour index
  // `background`, as both targets of the renderers.
  CTerminalColorCanvas& Canvas(int background) {
    TerminalScreenInfo* screen = model_->GetScreenInfo();
    // Two-colour screens show colour number 1 as the background 0.
    const int number = screen->GetColorCount() <= 2 ? (background == 0 ? 1 : 0) : background;
    canvas_ = std::make_unique<CTerminalColorCanvas>(screen->GetWidth(), screen->GetHeight(), number);
    canvas_->Clear();
    window_.canvas = canvas_.get();
    SetRasterTarget(canvas_.get());
    SetRasterWindowTarget(&window_);
    return *canvas_;
  }

  // Each entry as the case says; read into a new object, written again, the
  // same fields.
  void ExpectEntries(std::span<const EntryCase> cases, int first, int second) {
    for (const EntryCase& c : cases) {
      Use(c.model);
      std::unique_ptr<DBase> object = NewAt(c.type, first, second);
      if (c.set) c.set(*object);
      EXPECT_EQ(model_->GetObjectMnemonic(*object), c.code) << GetModelClassName(c.model) << " " << c.type;
      const std::vector<std::string> fields = Entry(*object);
      EXPECT_EQ(fields, c.fields) << GetModelClassName(c.model) << " " << c.type;
      std::unique_ptr<DBase> back = ReadNew(c.type, fields);
      EXPECT_EQ(Entry(*back), fields) << GetModelClassName(c.model) << " " << c.type << " read back";
    }
  }

  void ExpectSizes(std::span<const SizeCase> cases) {
    for (const SizeCase& c : cases) {
      Use(c.model);
      std::unique_ptr<DBase> object = New(c.type);
      if (c.set) c.set(*object);
      EXPECT_EQ(Codec(c.type).GetRecordSize(*object), c.size) << GetModelClassName(c.model) << " " << c.type;
    }
  }

  std::unique_ptr<CTerminalColorCanvas> canvas_;
  RasterWindow window_;
};

}  // namespace codectest
