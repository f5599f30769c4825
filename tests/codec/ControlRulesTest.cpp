// The codecs without records: the shape and font rules of the graphic-object
// bases and the setup placeholder; and validate-all of a codec that ends at
// the first answer that is not 0.

#include <gtest/gtest.h>

#include "codec/framework/CodecBases.h"
#include "codec/framework/FieldHelpers.h"
#include "model/blocks/graphic/Shapes.h"
#include "tests/codec/GetterPairs.h"
#include "tests/codec/ListCodecFixture.h"
#include "tests/support/TestDataObject.h"

namespace {

using codectest::ListCodecFixture;

// Each test picks a terminal model with Use, then asks the codecs through model_. The expected
// numbers are the answers of CheckPropertyValue and ValidateObject: 0 accepts the value, 1001
// means no test was made, and other codes name a failed check.
class ControlRules : public ListCodecFixture {};

TEST_F(ControlRules, ShapeRulesByGeneration) {
  struct Case {
    ModelId model;
    bool patternUsed;
    int patternCheck;
    bool colorUsed;
  };
  // Pattern and foreground colour exclude each other in these rows. Where the pattern is in use
  // its value checks as 0; where it is not, the check answers 1001 instead of judging the value.
  const Case cases[] = {
      {ModelId::QOV90_110, true, 0, false},
      {ModelId::R700V1, false, 1001, true},
      {ModelId::R910V5, false, 1001, true},
      {ModelId::R300V4, true, 0, false},
  };
  for (const Case& c : cases) {
    Use(c.model);
    RecordCodec* rules = model_->GetPrimitiveRulesCodec();
    ASSERT_NE(rules, nullptr) << GetModelClassName(c.model);
    DGrRectangle rect;
    EXPECT_EQ(rules->IsPropertyActive(rect.Pattern()), c.patternUsed) << GetModelClassName(c.model);
    EXPECT_EQ(rules->CheckPropertyValue(rect.Pattern()), c.patternCheck) << GetModelClassName(c.model);
    EXPECT_EQ(rules->IsPropertyActive(rect.FgColor()), c.colorUsed) << GetModelClassName(c.model);
    // The shape's own members ask the same rules.
    EXPECT_EQ(rect.Pattern().IsActive(), c.patternUsed) << GetModelClassName(c.model);
  }
  // A null rules codec is a different answer from a codec that reports a property as inactive, so
  // callers have to test the pointer first.
  for (ModelId id : {ModelId::QOV50_300, ModelId::R200V1, ModelId::R50V1})
    EXPECT_EQ(Use(id).GetPrimitiveRulesCodec(), nullptr) << GetModelClassName(id);
}

TEST_F(ControlRules, ShapeColoursAreTheModelsColours) {
  Use(ModelId::R700V1);
  RecordCodec* rules = model_->GetPrimitiveRulesCodec();
  DGrRectangle rect;
  // 15 is the highest colour accepted here, and 16 is the first one refused, with 1031.
  rect.FgColor().Set(15);
  EXPECT_EQ(rules->CheckPropertyValue(rect.FgColor()), 0);
  rect.FgColor().Set(16);
  EXPECT_EQ(rules->CheckPropertyValue(rect.FgColor()), 1031);
  // Without colours the colour is not checked at all.
  Use(ModelId::QOV90_100);
  // The rectangle still holds 16, which the previous model refused with 1031. Getting 1001 now
  // shows that an unused property is answered before its range is looked at.
  EXPECT_EQ(model_->GetPrimitiveRulesCodec()->CheckPropertyValue(rect.FgColor()), 1001);
}

TEST_F(ControlRules, FontRulesAndThePlaceholderWriteNothing) {
  for (ModelId id : {ModelId::QOV90_100, ModelId::R50V1, ModelId::R700V4}) {
    Use(id);
    RecordCodec* font = model_->GetFontRulesCodec();
    ASSERT_NE(font, nullptr) << GetModelClassName(id);
    // Type 22 leads to the same codec object as the font getter, not merely to an equal one.
    EXPECT_EQ(model_->GetCodecForType(22), font);
    FontProperty probe;
    EXPECT_FALSE(font->IsPropertyActive(probe));
    EXPECT_EQ(font->CheckPropertyValue(probe), 1001);

    RecordCodec* placeholder = model_->GetCodecForType(78);
    ASSERT_NE(placeholder, nullptr) << GetModelClassName(id);
    TestDataObject nothing(78);
    // One record is opened for both codecs, so the write position must still be 0 after the second
    // one too. Write and Read return true although they move no data, which lets a caller treat
    // them like any other codec.
    frame_.BeginRecord(RecordKind::TX);
    for (RecordCodec* codec : {font, placeholder}) {
      EXPECT_TRUE(codec->Write(frame_, nothing));
      EXPECT_EQ(frame_.GetWritePosition(), 0);
      EXPECT_TRUE(codec->Read(frame_, nothing));
      EXPECT_EQ(codec->GetRecordSize(nothing), 0);
      EXPECT_EQ(codec->GetCode(), "??");
    }
  }
  for (ModelId id : {ModelId::QOV50_230, ModelId::QOV10, ModelId::QOV12, ModelId::QOV40}) {
    Use(id);
    EXPECT_EQ(model_->GetFontRulesCodec(), nullptr) << GetModelClassName(id);
    EXPECT_EQ(model_->GetCodecForType(78), nullptr) << GetModelClassName(id);
  }
}

// Validate-all of a codec whose description ends at the first answer that is
// not 0 stops at a "no test" answer too, naming its property.
TEST_F(ControlRules, ValidateAllStopsAtNoTestWhenTheDescriptionSaysSo) {
  // First always answers 1001 through its custom check. Second accepts 0 to 5 and holds 9, so it
  // answers 1004, but only if validation gets that far.
  static const PropertyDesc kFirst{.key = "First"};
  static const PropertyDesc kSecond{.key = "Second"};
  static constexpr PropertyRule kRules[] = {
      {.key = "First", .check = ValueCheck::Custom,
       .custom = [](const RecordCodec&, const Property&) { return 1001; }},
      {.key = "Second", .check = ValueCheck::Range, .low = 0, .high = 5},
  };
  static const CodecDescription kGoesOn{.rules = kRules};
  static const CodecDescription kStops{.base = &kGoesOn, .validateStopsAtNoTest = 1};
  // The descriptions form a chain through base, and the rules come from kGoesOn at its root. An
  // explicit 0 here overrides the 1 set in kStops, so validation passes over the 1001 of First
  // again and ends at Second with 1004.
  static const CodecDescription kGoesOnAgain{.base = &kStops, .validateStopsAtNoTest = 0};
  TestDataObject object(13);
  Property& first = object.Emplace<UIntProperty>(kFirst);
  Property& second = object.Emplace<UIntProperty>(kSecond, 9u);
  struct Case {
    const CodecDescription* description;
    int code;
    Property* failing;
  };
  for (const Case& c : {Case{&kGoesOn, 1004, &second}, Case{&kStops, 1001, &first},
                        Case{&kGoesOnAgain, 1004, &second}}) {
    // Reset for each case, so that a pointer left by the previous one cannot satisfy the check.
    Property* failing = nullptr;
    EXPECT_EQ(DescribedCodec(*model_, *c.description).ValidateObject(object, &failing), c.code);
    EXPECT_EQ(failing, c.failing);
  }
}

// The type code of an address: datatype and index register by generation,
// and back.
TEST_F(ControlRules, IOTypeCodesByGeneration) {
  struct Case {
    ModelId model;
    const char* address;
    int code;
  };
  // The same address codes differently by generation: "D10I2+" gives 1 + 0x40 = 65 on QOV90_110,
  // but 2 * 16 + 1 = 33 on R700V2, where the index register is multiplied by 16. An empty address
  // gives 0, and so does R700V4 even for a filled one.
  const Case cases[] = {
      {ModelId::QOV90_110, "D10I2+", 1 + 0x40}, {ModelId::QOV90_110, "D10L", 2},
      {ModelId::R700V2, "D10I2+", 2 * 16 + 1},  {ModelId::R300V1, "D10L+", 3},
      {ModelId::R700V4, "D10I2+", 0},           {ModelId::R700V2, "", 0},
  };
  const PropertyDesc kSignal{.key = "IO"};
  for (const Case& c : cases) {
    Use(c.model);
    IOProperty address(kSignal);
    address.FromString(c.address);
    EXPECT_EQ(CodecIOTypeCode(*model_, address), c.code) << GetModelClassName(c.model) << " " << c.address;
    // Code 0 carries neither datatype nor index register, so there is nothing to convert back.
    if (c.code == 0) continue;
    IOProperty back(kSignal);
    // Starts from the bare address, so the datatype and index register compared below have to come
    // from the code alone.
    back.FromString("D10");
    CodecSetIOTypeCode(*model_, back, c.code);
    EXPECT_EQ(back.GetDatatype(), address.GetDatatype()) << c.address;
    EXPECT_EQ(back.GetIndexRegister(), address.GetIndexRegister()) << c.address;
  }
}

// Every model the assignment gives a family of these getters answers a real
// codec of it, and the others none.
TEST_F(ControlRules, EveryAssignedModelAnswersACodec) {
  using G = CodecGetter;
  const G getters[] = {
      G::DGrOPCCodec,         G::LineStyleRules,  G::ObjectType22Codec,   G::ObjectType78Codec,
      G::DGrTouchKeyCodec,    G::DGrKeyBoxCodec,  G::DGrLibTextCodec,     G::DTxLibTextCodec,
      G::DGrSysMonitorCodec,  G::DGrNumericTableCodec, G::DGrAlarmBannerCodec,
  };
  const codectest::GetterPairs seen = codectest::CheckGettersOnEveryModel(getters);
  // The totals also catch a changed assignment whose getters all still answer. There are fewer
  // families than pairs because one family can serve several models or getters.
  EXPECT_EQ(seen.pairs, 264);
  EXPECT_EQ(seen.families.size(), 29u);
}

}  // namespace
