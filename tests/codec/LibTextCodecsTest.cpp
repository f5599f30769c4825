// The library-text codecs of graphic and text blocks: entries by
// generation, read back, the range and width checks, sizes.

#include <gtest/gtest.h>

#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/text/DTxFields.h"
#include "tests/codec/ControlCodecFixture.h"

namespace {

using codectest::ControlCodecFixture;
using Fields = std::vector<std::string>;

class LibTextCodecs : public ControlCodecFixture {};

// Nine fields are common to the four models, and the rest is added by class: the R700V2 has the
// two colours, the R300V4 the security level and range, the R700V4 all five. The signal differs
// too: D1L goes out as "D1L" with code 0 on the V4 models, and as "D1" with code 2 on the others.
TEST_F(LibTextCodecs, GraphicEntriesByGeneration) {
  struct Case {
    ModelId model;
    Fields fields;
  };
  // x, y, IO, its type code, No, Positions, font, Adjust, Frame, then the
  // colours, the security level and the range where the model has them.
  const Case cases[] = {
      {ModelId::R300V1, {"3", "4", "D1", "2", "5", "6", "2", "2", "1"}},
      {ModelId::R300V4, {"3", "4", "D1L", "0", "5", "6", "2", "2", "1", "2", "10", "20"}},
      {ModelId::R700V2, {"3", "4", "D1", "2", "5", "6", "2", "2", "1", "7", "1"}},
      {ModelId::R700V4, {"3", "4", "D1L", "0", "5", "6", "2", "2", "1", "7", "1", "2", "10", "20"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrLibText text;
    text.SetRowOrX(3);
    text.SetColOrY(4);
    text.m_IO.FromString("D1L");
    text.m_No.Set(5);
    text.m_Positions.Set(6);
    // Adjust is sent as the value plus one: 1 goes out as "2", the field before Frame.
    text.m_Adjust.SetValue(1);
    text.m_Frame.SetValue(1);
    text.m_BgColor.Set(7);
    text.m_TextColor.Set(1);
    text.m_SecurityLevel.Set(2);
    text.m_StartIndex.Set(10);
    text.m_EndIndex.Set(20);
    // The font is picked by the current model's own code, so this has to follow Use. The 2 comes
    // out again as the field after Positions.
    model_->SetFontFromCode(2, text.Font());
    const Fields fields = Entry(text);
    EXPECT_EQ(fields, c.fields) << GetModelClassName(c.model);
    DGrLibText back;
    ASSERT_TRUE(ReadEntry(back, fields));
    // Writing the read object again compares just what this model's entry carries. Adjust is also
    // checked directly, since an offset missed in both directions would cancel out here.
    EXPECT_EQ(Entry(back), fields) << GetModelClassName(c.model);
    EXPECT_EQ(back.m_Adjust.GetValue(), 1);
  }
  for (ModelId id : {ModelId::R700V1_20, ModelId::R710V1_20, ModelId::QOV90_110})
    EXPECT_EQ(Use(id).GetCodecForType(95), nullptr) << GetModelClassName(id);
}

// The defaults come from the model that is current when the object is made, so Frame starts as 1
// on the R700V4 and 0 on the R300V1.
TEST_F(LibTextCodecs, GraphicDefaultsAndSize) {
  Use(ModelId::R700V4);
  DGrLibText text;
  EXPECT_EQ(text.m_Frame.GetValue(), 1);
  EXPECT_EQ(text.m_Adjust.GetValue(), 3);
  EXPECT_EQ(text.m_BgColor.Get(), 7u);
  EXPECT_EQ(model_->GetFontCode(text.Font()), 1);
  text.m_IO.FromString("D3");
  EXPECT_EQ(Size(text), 1 + (18 + 1) + 2 + 2 + 1);
  Use(ModelId::R300V1);
  DGrLibText plain;
  EXPECT_EQ(plain.m_Frame.GetValue(), 0);
  plain.SetRowOrX(1);
  plain.m_No.Set(2);
  EXPECT_EQ(Size(plain), 1 + 2 + 3 + 0 + 1 + 1);
}

TEST_F(LibTextCodecs, RangeAndWidthChecks) {
  Use(ModelId::R700V4);
  DGrLibText text;
  std::string failing;
  text.m_StartIndex.Set(10);
  struct Case {
    uint32_t end;
    int code;
  };
  // With the start at 10, an end of 73 spans 64 entries and is the widest range taken; 74 makes 65
  // and gives 1002. An end of 9 lies before the start. 65536 is also too wide, but its own limit
  // is reported first, as 1004.
  for (const Case& c : {Case{73, 0}, Case{74, 1002}, Case{9, 1006}, Case{65536, 1004}}) {
    text.m_EndIndex.Set(c.end);
    EXPECT_EQ(Validate(text, &failing), c.code) << c.end;
    if (c.code == 1002 || c.code == 1006) { EXPECT_EQ(failing, "StartIndex"); }
  }
  // Brings the range back to a single valid entry, so that Positions is the only fault left.
  text.m_EndIndex.Set(10);
  text.m_Positions.Set(41);
  EXPECT_EQ(Validate(text, &failing), 1002);
  EXPECT_EQ(failing, "Positions");

  // Positions 0 is refused only while the setup names a library index signal.
  text.m_Positions.Set(0);
  EXPECT_EQ(Validate(text), 0);
  DSetupSystemSignals signals;
  project_.systemSignals = &signals;
  // Having the system signals object is not enough: the library index signal has to be set in it
  // before 0 positions are refused.
  EXPECT_EQ(Validate(text), 0);
  signals.IOLibraryIndex().FromString("D100");
  EXPECT_EQ(Validate(text, &failing), 1070);
  // The fixture outlives this local object, so the pointer is taken out again; the library below
  // is handled the same way.
  project_.systemSignals = nullptr;

  // A table the project's library lacks.
  text.m_Positions.Set(4);
  text.m_No.Set(3);
  DTextLibrary library;
  project_.textLibrary = &library;
  EXPECT_EQ(Validate(text, &failing), 1059);
  EXPECT_EQ(failing, "No");
  project_.textLibrary = nullptr;
  text.m_IO.FromString("M1");
  EXPECT_EQ(Validate(text, &failing), 1011);
}

// The V4 models add the range to the six common fields, and of these two only the R300V4 puts the
// security level, here 1, before it.
TEST_F(LibTextCodecs, TextBlockEntries) {
  struct Case {
    ModelId model;
    Fields fields;
  };
  const Case cases[] = {
      {ModelId::R700V2, {"2", "3", "D1", "2", "5", "6"}},
      {ModelId::R700V4, {"2", "3", "D1L", "0", "5", "6", "10", "20"}},
      {ModelId::R300V4, {"2", "3", "D1L", "0", "5", "6", "1", "10", "20"}},
      {ModelId::R200V1, {"2", "3", "D1", "2", "5", "6"}},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DTxLibText text;
    text.Row().Set(2);
    text.Col().Set(3);
    text.m_IO.FromString("D1L");
    text.m_No.Set(5);
    text.m_Positions.Set(6);
    text.m_SecurityLevel.Set(1);
    text.m_StartIndex.Set(10);
    text.m_EndIndex.Set(20);
    const Fields fields = Entry(text);
    EXPECT_EQ(fields, c.fields) << GetModelClassName(c.model);
    DTxLibText back;
    ASSERT_TRUE(ReadEntry(back, fields));
    EXPECT_EQ(Entry(back), fields) << GetModelClassName(c.model);
  }
  // The row and column are required, the rest keeps the defaults.
  DTxLibText text;
  EXPECT_FALSE(ReadEntry(text, {"2"}));
  ASSERT_TRUE(ReadEntry(text, {"2", "7"}));
  EXPECT_EQ(text.Col().Get(), 7u);
  EXPECT_EQ(Use(ModelId::R50V1).GetCodecForType(96), nullptr);
}

TEST_F(LibTextCodecs, TextBlockWidthsAndSize) {
  struct Case {
    ModelId model;
    uint32_t positions;
    int code;
  };
  // The width limit depends on the class: 41 positions are too many on the R700 models but fit the
  // R900V4, which refuses 81. The R200V1 already refuses 21.
  for (const Case& c : {Case{ModelId::R700V2, 41, 1002}, Case{ModelId::R700V4, 41, 1002},
                        Case{ModelId::R900V4, 41, 0}, Case{ModelId::R900V4, 81, 1002},
                        Case{ModelId::R200V1, 21, 1002}}) {
    Use(c.model);
    DTxLibText text;
    text.m_Positions.Set(c.positions);
    std::string failing;
    EXPECT_EQ(Validate(text, &failing), c.code) << GetModelClassName(c.model);
  }
  Use(ModelId::R700V4);
  DTxLibText text;
  text.m_IO.FromString("D2");
  EXPECT_EQ(Size(text), 1 + 18 + 1 + 2 + 2 + 1);
  text.Row().Set(1);
  // A row of 1 adds 3 to the size, from 25 to 28; a row left at its default adds nothing.
  EXPECT_EQ(Size(text), 1 + 3 + 18 + 1 + 2 + 2 + 1);
  text.m_IO.FromString("M2");
  EXPECT_EQ(Validate(text), 1011);
}

}  // namespace
