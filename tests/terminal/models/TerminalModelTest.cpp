// Behaviour of the terminal models beyond their constant values: name
// matching, checks, key positions, mnemonic chains, capability members.

#include <gtest/gtest.h>

#include "codec/RecordCodec.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/TestDataObject.h"
#include "tests/terminal/models/ModelTestSupport.h"

namespace {

// Each call builds a new model that the caller owns. Used as a temporary it is destroyed at the
// end of the full expression, so tests that keep a pointer obtained from a model hold the model in
// a variable first.
std::unique_ptr<TerminalQOV50_230> Make(ModelId id) { return CreateModelOfClass(id); }

// The abstract base's own answers, through a model that overrides only what
// it must.
class BareModel : public TerminalModel {
 public:
  std::string GetFamilyName() const override { return "bare"; }
  int GetTypeNumber() const override { return 0; }
  int GetMemorySize() const override { return 0; }
  int GetTypeOfMnemonic(std::string_view) const override { return 0; }
  bool DecodeIOAppWord(IOProperty&, int) const override { return true; }
  int EncodeIOAppWord(const IOProperty&) const override { return 0; }
};

// Leading blanks, letter case and words after the version do not count either. One digit after the
// point is enough, so "R700 V1.2" matches V1.20, but "R700 V1" has no such digit and is refused.
TEST(TerminalModel, MatchModelNameIgnoresTheThirdVersionDigit) {
  auto r700 = Make(ModelId::R700V1_20);
  EXPECT_TRUE(r700->MatchModelName("  r700 v1.29 and further words"));
  EXPECT_TRUE(r700->MatchModelName("R700 V1.2"));
  EXPECT_FALSE(r700->MatchModelName("R700 V2.00"));
  EXPECT_FALSE(r700->MatchModelName("R700 V1"));
  EXPECT_FALSE(r700->MatchModelName(""));
  // "R700 V1.20z" still parses to four numbers.
  EXPECT_TRUE(Make(ModelId::R700V1_20z)->MatchModelName("R700 V1.21"));
  // Names without the pattern match everything.
  BareModel bare;
  EXPECT_TRUE(bare.MatchModelName("anything at all"));
  EXPECT_TRUE(Make(ModelId::QOV90_110)->MatchModelName("R700 V1.00"));
  EXPECT_TRUE(Make(ModelId::R900VT)->MatchModelName("R300 V5.00"));
}

// 0 accepts the size and 1034 refuses it. The same size can go either way by model: 12x16 passes
// on the R300 V4.00 and is refused on the R700 V2.00. A place in the font list does not make a
// size valid: the QOV 90_100 refuses 6x8 here, though GraphicFontList finds it at index 1.
TEST(TerminalModel, ValidateFontBySizeRule) {
  struct Case {
    ModelId model;
    const char* size;
    int expected;
  };
  const Case cases[] = {
      {ModelId::QOV90_100, "8x16", 0},   {ModelId::QOV90_100, "5x8", 1034},  {ModelId::QOV90_100, "16x8", 0},
      {ModelId::QOV90_100, "5x5", 0},    {ModelId::QOV90_100, "32x32", 0},   {ModelId::QOV90_100, "6x8", 1034},
      {ModelId::QOV90_100, "32x16", 1034}, {ModelId::R300V4, "12x16", 0},    {ModelId::R300V4, "6x8", 0},
      {ModelId::R300V4, "6x16", 1034},   {ModelId::R50V1, "12x16", 0},      {ModelId::R700V2, "12x16", 1034},
      {ModelId::R700V2, "6x8", 0},       {ModelId::R910V5, "16x16", 0},     {ModelId::R910V5, "12x8", 1034},
  };
  for (const Case& c : cases) {
    FontProperty font;
    font.SetSizeText(c.size);
    EXPECT_EQ(Make(c.model)->ValidateFont(font), c.expected) << ShortName(c.model) << " " << c.size;
    // Both entry points must give the same code, so a change to the size rule has to reach them
    // together.
    EXPECT_EQ(Make(c.model)->CheckFontSize(font), c.expected);
  }
  FontProperty font;
  font.SetSizeText("8x16");
  BareModel bare;
  EXPECT_EQ(bare.ValidateFont(font), 0);
}

TEST(TerminalModel, ColourFrameAndLevelChecks) {
  // 16 is the first number outside a screen of sixteen colours, which run from 0 to 15, so it
  // separates the R700 V1.00 from the V2.00 with its 256. Setting 15 afterwards tests the highest
  // number that still fits.
  ColorProperty color(16);
  EXPECT_EQ(Make(ModelId::R300V4)->ValidateColor(color), 1001);  // no colours: no test
  EXPECT_EQ(Make(ModelId::R700V1)->ValidateColor(color), 1031);  // 16 colours
  EXPECT_EQ(Make(ModelId::R700V2)->ValidateColor(color), 0);     // 256 on the screen
  color.Set(15);
  EXPECT_EQ(Make(ModelId::R700V1)->ValidateColor(color), 0);

  static const PropertyDesc kFrame{"Frame"};
  // Type 2 separates the models: the R700 takes it, the R300 and the QOV 90_110 answer 1033. Type
  // 3 is then too high for the R700 as well.
  UIntProperty frame(kFrame, 2);
  EXPECT_EQ(Make(ModelId::R700V4)->ValidateFrameType(frame), 0);
  EXPECT_EQ(Make(ModelId::R300V4)->ValidateFrameType(frame), 1033);
  EXPECT_EQ(Make(ModelId::QOV90_110)->ValidateFrameType(frame), 1033);
  frame.Set(3);
  EXPECT_EQ(Make(ModelId::R700V4)->ValidateFrameType(frame), 1033);
  frame.Set(1);
  BareModel bare;
  EXPECT_EQ(bare.ValidateFrameType(frame), 0);

  static const PropertyDesc kLevel{"SecurityLevel"};
  // The two refusals differ: the R50 answers 1032 to level 9, while the QOV 90_110 answers 1001,
  // the code the R300 gave above for a colour it does not test.
  UIntProperty level(kLevel, 9);
  EXPECT_EQ(Make(ModelId::R50V1)->ValidateSecurityLevel(level), 1032);
  EXPECT_EQ(Make(ModelId::QOV90_110)->ValidateSecurityLevel(level), 1001);
}

TEST(TerminalModel, BlockNumbersOnEveryModel) {
  for (ModelId id : AllModelIds()) {
    auto model = Make(id);
    EXPECT_FALSE(model->IsValidBlockNumber(994)) << ShortName(id);
    EXPECT_FALSE(model->IsValidBlockNumber(-1)) << ShortName(id);
    // This ties the three questions together without fixing which numbers a model has: a number is
    // valid exactly when it is a user block or a system block. The samples lie around the changes,
    // such as 49 and 50 or 989 and 990.
    for (int n : {0, 49, 50, 989, 990, 991, 997, 999})
      EXPECT_EQ(model->IsValidBlockNumber(n), model->IsUserBlockNumber(n) || model->IsSystemBlockNumber(n));
    EXPECT_EQ(model->GetLowestUserBlock(), 0);
  }
  EXPECT_TRUE(Make(ModelId::R700V4)->IsValidBlockNumber(989));
  // The R50 already refuses 50, a number far below the 989 that the R700 V4.00 still accepts.
  EXPECT_FALSE(Make(ModelId::R50V1)->IsValidBlockNumber(50));
  BareModel bare;
  EXPECT_TRUE(bare.IsValidBlockNumber(989));
  EXPECT_TRUE(bare.IsValidBlockNumber(990));
  EXPECT_FALSE(bare.IsValidBlockNumber(992));
}

TEST(TerminalModel, FunctionKeyPositions) {
  struct Case {
    ModelId model;
    int key;
    bool found;
    int side;
    KeyRect rect;
  };
  // Sides 1 and 2 give a fixed x and a span in y, side 4 a span in x with both y values 0, and
  // side 0 a key without a place. On the R300 V5.00 the bottom cells are 40 wide and start with
  // key 2, so key 7 begins at (7 - 2) * 40 = 200 and ends at 239. On the R700 V1.00 the side cells
  // are 60 high, so key 4 spans 180 to 239.
  const Case cases[] = {
      {ModelId::QOV90_110, 1, true, 2, {239, 0, 239, 20}},
      {ModelId::QOV90_110, 3, true, 2, {239, 49, 239, 76}},
      {ModelId::QOV90_110, 5, true, 2, {239, 105, 239, 127}},
      {ModelId::QOV90_110, 6, false, 0, {}},
      {ModelId::R300V1, 1, true, 0, {}},
      {ModelId::R300V1, 3, true, 4, {40, 0, 79, 0}},
      {ModelId::R300V5, 7, true, 4, {200, 0, 239, 0}},
      {ModelId::R300V5, 8, true, 0, {}},
      {ModelId::R300V5, 9, false, 0, {}},
      {ModelId::R200V4, 4, true, 4, {40, 0, 59, 0}},
      {ModelId::R200V4, 5, true, 0, {}},
      {ModelId::R100V4, 3, true, 4, {24, 0, 47, 0}},
      {ModelId::R50V1, 4, true, 0, {}},
      {ModelId::R150V4, 5, true, 4, {72, 0, 95, 0}},
      {ModelId::R150V4, 7, false, 0, {}},
      {ModelId::R700V1, 4, true, 1, {0, 180, 0, 239}},
      {ModelId::R700V1, 5, true, 2, {319, 0, 319, 59}},
      {ModelId::R700V1, 9, false, 0, {}},   // outside its on-screen keys
      {ModelId::R700V2, 9, true, 0, {}},    // on-screen key without a place
      {ModelId::R900VT, 12, true, 2, {639, 400, 639, 479}},
      {ModelId::R900VT, 13, true, 0, {}},
      {ModelId::R600V4, 5, true, 2, {239, 0, 239, 31}},
      {ModelId::R600V4, 10, true, 4, {0, 0, 39, 0}},
      {ModelId::R600V4, 15, true, 4, {200, 0, 239, 0}},
      {ModelId::R600V4, 9, false, 0, {}},
      {ModelId::R710V4, 8, true, 0, {}},
      {ModelId::R710V4, 9, false, 0, {}},
      {ModelId::R910V4, 1, false, 0, {}},
      {ModelId::QOV50_300, 1, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShortName(c.model) + " key " + std::to_string(c.key));
    // The outputs start at 9, a value no case expects for the side, so a model that answers true
    // without writing them fails. This matters for keys without a place, where side and rectangle
    // must be set to 0.
    KeyRect rect{9, 9, 9, 9};
    int side = 9;
    EXPECT_EQ(Make(c.model)->GetFunctionKeyRect(c.key, rect, side), c.found);
    // For a key that is not found, the outputs are left unchecked and callers should not rely on
    // them.
    if (!c.found) continue;
    EXPECT_EQ(side, c.side);
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.top, c.rect.top);
    EXPECT_EQ(rect.right, c.rect.right);
    EXPECT_EQ(rect.bottom, c.rect.bottom);
  }
}

TEST(TerminalModel, MnemonicChains) {
  struct Case {
    ModelId model;
    const char* text;
    int type;
  };
  // A type of 0 means that the model does not know the text. The text must match as a whole, so
  // "F" and "FSX" fail where "FS" gives 49. Case matters: R700 V1.10 knows "ST" but not "st". The
  // spelling also varies by model, as type 55 is "Cp" on the R710 V5.00, "cp" on the R300 V4.00
  // and "CP" on the R600 V5.00.
  const Case cases[] = {
      {ModelId::R700V4, "FS", 49},    {ModelId::QOV50_230, "FS", 0},  {ModelId::QOV10, "1", 59},
      {ModelId::QOV12, "9", 62},      {ModelId::QOV40, "TD", 0},      {ModelId::QOV40, "4", 0},
      {ModelId::QOV90_100, "AB", 0},  {ModelId::QOV90_110, "AB", 23}, {ModelId::QOV90_100, "1", 0},
      {ModelId::R700V1, "ST", 0},     {ModelId::R700V1_10, "ST", 64}, {ModelId::R700V1_10, "st", 0},
      {ModelId::R700V1_20, "DL", 0},  {ModelId::R700V1_20z, "DL", 95}, {ModelId::R700V2, "nt", 47},
      {ModelId::R700V2, "CP", 0},     {ModelId::R700V5, "sn", 53},    {ModelId::R710V1_20, "TK", 52},
      {ModelId::R710V2, "TK", 52},    {ModelId::R700V2, "TK", 0},     {ModelId::R710V5, "Cp", 55},
      {ModelId::R900V1, "sn", 0},     {ModelId::R900V1, "SN", 53},    {ModelId::R900VTV5, "cp", 55},
      {ModelId::R910V4, "TK", 52},    {ModelId::R910V4, "NT", 47},    {ModelId::R50V1, "DL", 95},
      {ModelId::R50V1, "OP", 48},     {ModelId::R50V1, "NT", 0},      {ModelId::R300V4, "cp", 55},
      {ModelId::R300V4, "SN", 0},     {ModelId::R600V5, "Nt", 47},    {ModelId::R600V5, "CP", 55},
      {ModelId::KELVRA30V1, "XT", 96}, {ModelId::R700V4, "AG", 7},    {ModelId::R700V4, "ZZ", 0},
      {ModelId::R700V4, "F", 0},      {ModelId::R700V4, "FSX", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.model)->GetTypeOfMnemonic(c.text), c.type) << ShortName(c.model) << " " << c.text;
    EXPECT_EQ(Make(c.model)->GetTypeIdFromMnemonic(c.text), c.type);
  }
}

// A rectangle codec of the tests: its code is the plain one.
class RectangleCodec : public RecordCodec {
 public:
  using RecordCodec::RecordCodec;
  // Write and Read leave the frame and the object alone, since the tests below are concerned with
  // GetCode.
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  std::string GetCode() const override { return "SQ"; }
};

const PropertyDesc kFilled{"Filled"};

// The caller owns the returned object. The function also serves as the factory of type 49, so what
// CreateObjectForMnemonic makes is a TestDataObject too, which the static casts in the tests
// depend on. The shape starts unfilled.
DBase* MakeRectangle() {
  auto* shape = new TestDataObject(49);
  shape->Emplace<BoolProperty>(kFilled, false);
  return shape;
}

// CodecAssignment finds a codec family by its name, so SetUp must register the names before a test
// asks a model for a code, and TearDown takes the same names out again.
class ShapeMnemonics : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both families get the same codec with the code "SQ", so a different answer from the QOV 90
    // comes from the model and not from its codec.
    for (const char* family : {"DGrRectangleCodecQOV90_100", "DGrRectangleCodecR700V1"})
      RegisterCodecFamily(family, [](TerminalModel& owner) -> std::unique_ptr<RecordCodec> {
        return std::make_unique<RectangleCodec>(owner);
      });
    TypeTableRegisterFactory(49, &MakeRectangle);
  }
  void TearDown() override {
    UnregisterCodecFamily("DGrRectangleCodecQOV90_100");
    UnregisterCodecFamily("DGrRectangleCodecR700V1");
  }
};

TEST_F(ShapeMnemonics, FilledShapesHaveTheirOwnCodeOnTheQOV90) {
  std::unique_ptr<DBase> rectangle(MakeRectangle());
  // A reference into the rectangle itself, so setting it below changes what the models see on the
  // next question.
  auto& filled = static_cast<BoolProperty&>(static_cast<TestDataObject&>(*rectangle).GetProperty(0));
  auto qov90 = Make(ModelId::QOV90_100);
  auto r700 = Make(ModelId::R700V4);
  EXPECT_EQ(qov90->GetObjectMnemonic(*rectangle), "SQ");
  filled.Set(true);
  EXPECT_EQ(qov90->GetObjectMnemonic(*rectangle), "FS");
  // The R700 gives the codec's plain code for the filled shape as well.
  EXPECT_EQ(r700->GetObjectMnemonic(*rectangle), "SQ");
  EXPECT_EQ(r700->GetMnemonicOfType(49), "SQ");
  // A model without a codec for the type has no code for it.
  EXPECT_EQ(Make(ModelId::QOV50_300)->GetObjectMnemonic(*rectangle), "");
  // Neither family registered in SetUp serves type 26, and the missing code comes back as an empty
  // string.
  EXPECT_EQ(r700->GetMnemonicOfType(26), "");
}

TEST_F(ShapeMnemonics, ObjectsFromMnemonics) {
  // The way back from a code has to restore what the code says about the shape: on the QOV 90 "FS"
  // yields a filled rectangle and "SQ" an unfilled one.
  auto qov90 = Make(ModelId::QOV90_100);
  std::unique_ptr<DBase> made = qov90->CreateObjectForMnemonic("FS");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTypeId(), 49);
  EXPECT_TRUE(static_cast<BoolProperty&>(static_cast<TestDataObject&>(*made).GetProperty(0)).Get());
  made = qov90->CreateObjectForMnemonic("SQ");
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(static_cast<BoolProperty&>(static_cast<TestDataObject&>(*made).GetProperty(0)).Get());
  // On the R700 "FS" is simply a name for type 49, so the object is made but keeps the unfilled
  // state of the factory.
  made = Make(ModelId::R700V4)->CreateObjectForMnemonic("FS");
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(static_cast<BoolProperty&>(static_cast<TestDataObject&>(*made).GetProperty(0)).Get());
  // An unknown code yields no object, so callers have to test the result for null.
  EXPECT_EQ(qov90->CreateObjectForMnemonic("ZZ"), nullptr);
}

TEST(TerminalCapabilities, IndexRegisterAnswersByModel) {
  // A model without index registers answers null and not a count of zero, so the pointer must be
  // tested before use.
  EXPECT_EQ(Make(ModelId::QOV50_230)->GetIndexRegisters(), nullptr);
  EXPECT_EQ(Make(ModelId::R50V1)->GetIndexRegisterInfo(), nullptr);
  auto qov = Make(ModelId::QOV90_110);
  IndexRegisterCount* three = qov->GetIndexRegisters();
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->GetCount(), 3u);
  EXPECT_TRUE(three->GetFlag());
  EXPECT_EQ(three->GetKind(), 4);
  auto r700 = Make(ModelId::R700V4);
  IndexRegisterCount* eight = r700->GetIndexRegisters();
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->GetCount(), 8u);
  // A second call returns the same object, so the pointer stays good for repeated use while the
  // model lives.
  EXPECT_EQ(r700->GetIndexRegisters(), eight);
}

TEST(TerminalCapabilities, MembersAreMadeOnceAndKept) {
  auto model = Make(ModelId::R600V4);
  // These comparisons are between pointers: two calls must return one object, not two equal ones.
  EXPECT_EQ(model->GetScreenInfo(), model->GetScreenInfo());
  EXPECT_EQ(model->GetKeyRange(), model->GetKeyRange());
  EXPECT_EQ(model->GetKeyFieldRange(), model->GetKeyFieldRange());
  EXPECT_EQ(model->GetLEDSet(), model->GetLEDSet());
  EXPECT_EQ(model->GetTimeChannelIntervals(), model->GetTimeChannelIntervals());
  EXPECT_EQ(model->GetKeyRange()->GetKind(), 1);
  EXPECT_EQ(model->GetLEDSet()->GetKind(), 7);
  EXPECT_EQ(model->GetScreenInfo()->GetKind(), 2);
  EXPECT_EQ(model->GetTimeChannelIntervals()->GetKind(), 5);
  EXPECT_EQ(model->GetKeyFieldRange()->GetLast(), 15);
  // An empty range walks nothing.
  NumberRange* plc = model->GetPLCKeyRange();
  ASSERT_NE(plc, nullptr);
  EXPECT_TRUE(plc->IsEmpty());
  EXPECT_LT(plc->GetLast(), plc->GetFirst());
  // The base has none of these members and answers null, so code that works on any TerminalModel
  // must test for it.
  BareModel bare;
  EXPECT_EQ(bare.GetScreenInfo(), nullptr);
  EXPECT_EQ(bare.GetKeyRange(), nullptr);
  EXPECT_EQ(bare.GetFrontPanel(), nullptr);
}

TEST(TerminalCapabilities, PaletteByColourCount) {
  // The last three arguments are width, height and number of colours, and the last one decides the
  // palette: two entries here, 256 for the full screen below.
  TerminalScreenInfo two(2, 40, 8, 75, 240, 64, 2);
  EXPECT_EQ(two.GetPalette().size(), 2u);
  EXPECT_EQ(two.GetColor(0), 0xFFFFFFu);
  EXPECT_EQ(two.GetColor(1), 0x000000u);
  TerminalScreenInfo sixteen(2, 40, 30, 75, 320, 240, 16);
  EXPECT_EQ(sixteen.GetColor(1), 0x000080u);
  EXPECT_EQ(sixteen.GetColor(7), 0xC0C0C0u);
  EXPECT_EQ(sixteen.GetColor(8), 0x808080u);
  EXPECT_EQ(sixteen.GetColor(12), 0xFF0000u);
  // A number past the palette gives black and does not read beyond the table; with sixteen colours
  // 16 is the first such number.
  EXPECT_EQ(sixteen.GetColor(16), 0x000000u);  // past the count
  EXPECT_EQ(sixteen.GetPropertyColor(ColorProperty(12)), 0xFF0000u);
  EXPECT_EQ(two.GetPropertyColor(ColorProperty(0)), 0xFFFFFFu);
  TerminalScreenInfo full(2, 80, 60, 75, 640, 480, 256);
  EXPECT_EQ(full.GetColor(14), 0xFFFF00u);
  EXPECT_EQ(full.GetColor(16), 0xC0DCC0u);
  EXPECT_EQ(full.GetColor(19), 0xA0A0A4u);
  for (int i = 252; i < 256; ++i) EXPECT_EQ(full.GetColor(i), 0x000000u);
  // The grey ramp stands just before the closing black entries.
  EXPECT_EQ(full.GetColor(242), 0x191919u);
  EXPECT_EQ(full.GetColor(251), 0xFAFAFAu);
  const TerminalBitmapHeader& header = full.GetBitmapHeader();
  EXPECT_EQ(header.headerSize, 40u);
  EXPECT_EQ(header.width, 640);
  // 256 colours need 8 bits, as 2 to the power of 8 is 256, and the colour table has one entry for
  // each of them.
  EXPECT_EQ(header.bitsPerPixel, 8);
  ASSERT_EQ(header.colors.size(), 256u);
  // Entry 16 is the colour 0xC0DCC0 checked above, split into its bytes.
  EXPECT_EQ(header.colors[16][0], 0xC0);  // blue, green, red, 0
  EXPECT_EQ(header.colors[16][1], 0xDC);
  EXPECT_EQ(header.colors[16][2], 0xC0);
}

TEST(TerminalModel, DefaultControllerAndControllerRules) {
  // The strings are outputs and are reused for the three models, so each call must replace all of
  // them; a name left over from the model before would fail the comparison.
  std::string driver, protocol, model;
  Make(ModelId::KELVRA20V1)->GetDefaultControllerNames(driver, protocol, model);
  EXPECT_EQ(driver + "|" + protocol + "|" + model, "demo_drv|DEMO|DEMO");
  Make(ModelId::R200V4)->GetDefaultControllerNames(driver, protocol, model);
  EXPECT_EQ(driver + "|" + protocol + "|" + model, "paldor_kzcpu_drv|Paldor KZ CPU|PaldorKZn");
  Make(ModelId::R200V1)->GetDefaultControllerNames(driver, protocol, model);
  EXPECT_EQ(driver + "|" + protocol + "|" + model, "paldor_hcpu_drv|Paldor H CPU|PaldorH");

  struct Case {
    ModelId model;
    int code;
    uint32_t flags;
    bool expected;
  };
  // The answer depends on code and flags together: the QOV 40 takes code 1 with flags 0 but not
  // with flags 1. Versions of one family differ too, as code 25 is refused by the R300 V1.00 and
  // accepted by V1.10. The R50 even takes 999, so a high code is not refused everywhere.
  const Case cases[] = {
      {ModelId::QOV10, 20, 0, true},      {ModelId::QOV10, 19, 0, false},     {ModelId::QOV12, 24, 5, true},
      {ModelId::QOV40, 1, 0, true},       {ModelId::QOV40, 1, 1, false},      {ModelId::QOV90_110, 25, 0, false},
      {ModelId::R700V1_10, 36, 0, false}, {ModelId::R700V1_20, 19, 3, true},  {ModelId::R700V1_20, 20, 3, false},
      {ModelId::R700V1_20, 37, 9, true},  {ModelId::R710V1_20, 19, 3, false}, {ModelId::R710V1_20, 36, 0, true},
      {ModelId::R700V2, 38, 0, true},     {ModelId::R710V2, 35, 0, true},     {ModelId::R900V1, 26, 0, false},
      {ModelId::R300V1, 38, 0, true},     {ModelId::R300V1, 25, 0, false},    {ModelId::R300V1_10, 25, 0, true},
      {ModelId::R200V1, 37, 0, false},    {ModelId::R200V1, 36, 0, true},     {ModelId::R200V1, 35, 0, true},
      {ModelId::R50V1, 999, 7, true},     {ModelId::KELVRA30V1, 0, 0, true},  {ModelId::R900VTV5, 77, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Make(c.model)->SupportsControllerCode(c.code, c.flags), c.expected)
        << ShortName(c.model) << " " << c.code << "/" << c.flags;
  BareModel bare;
  EXPECT_FALSE(bare.SupportsControllerCode(1, 0));
}

TEST(TerminalModel, DefaultColoursByRole) {
  struct Case {
    ModelId model;
    int plot1, plot2, grid, needle, on, off, button, fill;
  };
  // The two colour models share the plot, needle, on and off colours but differ in grid, button
  // and fill: 7, 7, 7 on the R700 V1.00 against 8, 3, 4 on the R910 V4.00. The two-colour R300
  // answers 0 for all roles.
  for (const Case& c : {Case{ModelId::R700V1, 4, 14, 7, 4, 4, 2, 7, 7}, Case{ModelId::R910V4, 4, 14, 8, 4, 4, 2, 3, 4},
                        Case{ModelId::R300V4, 0, 0, 0, 0, 0, 0, 0, 0}}) {
    auto m = Make(c.model);
    EXPECT_EQ(m->GetDefaultPlotColor1(), c.plot1);
    EXPECT_EQ(m->GetDefaultPlotColor2(), c.plot2);
    EXPECT_EQ(m->GetDefaultGridColor(), c.grid);
    EXPECT_EQ(m->GetDefaultNeedleColor(), c.needle);
    EXPECT_EQ(m->GetDefaultOnColor(), c.on);
    EXPECT_EQ(m->GetDefaultOffColor(), c.off);
    EXPECT_EQ(m->GetDefaultButtonColor(), c.button);
    EXPECT_EQ(m->GetDefaultFillColor(), c.fill);
  }
}

TEST(TerminalModel, GraphicFontList) {
  struct Case {
    ModelId model;
    const char* size;
    int index;
  };
  // An index has a meaning only within its model's list: 12x16 is number 5 on the R300 V1.00 and
  // number 1 on the R700 V4.00, where 5 is 16x16.
  const Case cases[] = {
      {ModelId::R300V1, "12x16", 5}, {ModelId::R300V1, "32x32", 7}, {ModelId::R700V4, "16x16", 5},
      {ModelId::R700V4, "12x16", 1}, {ModelId::QOV90_100, "5x8", 0}, {ModelId::QOV90_100, "6x8", 1},
      {ModelId::QOV90_100, "16x8", 3}, {ModelId::QOV50_300, "8x8", 0},
  };
  for (const Case& c : cases) {
    FontProperty font;
    font.SetSizeText(c.size);
    EXPECT_EQ(Make(c.model)->GetFontIndex(font), c.index) << ShortName(c.model) << " " << c.size;
  }
  FontProperty font;
  EXPECT_TRUE(Make(ModelId::R700V4)->SetFontByIndex(6, font));
  EXPECT_EQ(font.GetSizeText(), "32x32");
  // Index 6 is the last on the R700 V4.00. The refused 7 must leave the font as it was, which is
  // why the size is still 32x32 afterwards.
  EXPECT_FALSE(Make(ModelId::R700V4)->SetFontByIndex(7, font));
  EXPECT_EQ(font.GetSizeText(), "32x32");
  // The QOV 10 refuses even index 0, so a caller cannot assume that a first font exists.
  EXPECT_FALSE(Make(ModelId::QOV10)->SetFontByIndex(0, font));
}

}  // namespace
