// The codecs of digital fills and symbols: fields of each generation, read
// back, the symbol-name and signal checks, sizes and the fill's marker.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/DescribedCodec.h"
#include "comm/TransferFrame.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/core/EnumProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "render/PixelBackEnd.h"
#include "render/TerminalCanvas.h"
#include "terminal/models/ObjectProperties.h"
#include "tests/codec/ObjectCodecFixture.h"

namespace {

// The helper is public because the lambdas in the test bodies call it through a reference to this
// base class, which protected access from a derived test would not allow.
class FillAndSymbolCodecs : public codectest::ObjectCodecFixture {
 public:
  // A symbol the terminal has built in.
  std::string BuiltInSymbol() {
    // Asks the current terminal, so Use must come first. A failed lookup or an entry without a
    // name gives an empty string, which the symbol checks then report as 1037.
    BuiltInSymbolEntry entry;
    return model_->GetBuiltInSymbol(0, entry) && entry.name ? entry.name : "";
  }
};

TEST_F(FillAndSymbolCodecs, FieldsOfEachGeneration) {
  // The settings are the same for each terminal; the expected fields show what each one writes.
  // R700V4 has no place for the pattern and sends the on and off colours, here the defaults 4 and
  // 2.
  auto fill = [](DBase& o) {
    Set(o, "IO", "M3");
    Set(o, "Pattern", "2");
    Set(o, "Man", "TRUE");
  };
  // The security level 2 appears only in the R300V1 row, as an eighth field; the QOV90_110 entry
  // ends before it.
  auto digSymbol = [](DBase& o) {
    Set(o, "IO", "M3");
    Set(o, "SymbolOff", "OFFSYM");
    Set(o, "SymbolOn", "ONSYM");
    Set(o, "SecurityLevel", "2");
  };
  auto multi = [](DBase& o) {
    Set(o, "IO", "D1");
    Set(o, "IOMove", "D2");
    Set(o, "IOMoveY", "D3");
    Set(o, "Symbol", "S2", 2);
  };
  // The eight symbol names are written in index order, empty ones included, so index 2 is the
  // third.
  const std::vector<std::string> names = {"", "", "S2", "", "", "", "", ""};
  // Takes the head by value because it is extended and returned; the shared tail stays unchanged
  // for the next row.
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const EntryCase cases[] = {
      {ModelId::QOV90_100, 35, fill, "FI", {"5", "6", "M3", "0", "1", "1"}},
      {ModelId::R700V4, 35, fill, "FI", {"5", "6", "M3", "0", "1", "4", "2", "0"}},
      {ModelId::R300V4, 35, fill, "FI", {"5", "6", "M3", "0", "1", "1", "0"}},
      {ModelId::QOV90_110, 36, digSymbol, "DS", {"5", "6", "M3", "0", "OFFSYM", "ONSYM", "0"}},
      {ModelId::R300V1, 36, digSymbol, "DS", {"5", "6", "M3", "0", "OFFSYM", "ONSYM", "0", "2"}},
      {ModelId::QOV90_100, 50, [](DBase& o) { Set(o, "Symbol", "ARROW"); }, "SY", {"5", "6", "ARROW", "0"}},
      {ModelId::R700V1, 50, [](DBase& o) { Set(o, "Symbol", "ARROW"); }, "SB", {"5", "6", "ARROW", "0"}},
      {ModelId::QOV90_100, 46, multi, "MS", with({"5", "6", "D1", "0", "D2", "0"}, names)},
      // The R700's second move signal has no type code of its own.
      {ModelId::R700V2, 46, multi, "MS", with({"5", "6", "D1", "0", "D2", "D3", "0"}, names)},
      {ModelId::R600V4, 46, multi, "MS", with({"5", "6", "D1", "0", "D2", "0", "D3", "0"}, names)},
  };
  ExpectEntries(cases, 5, 6);
}

TEST_F(FillAndSymbolCodecs, TheRSeriesStartsFromItsDefaults) {
  Use(ModelId::R700V4);
  // The sixth field is the on colour, empty here, so its default 4 remains; the seventh is the off
  // colour. The entry stops one field short of what R700V4 writes, and reading accepts that.
  auto fill = ReadNew(35, {"", "9", "", "", "", "", "7"});
  EXPECT_EQ(static_cast<DGrObject&>(*fill).GetRowOrX(), 0);
  EXPECT_EQ(static_cast<DGrObject&>(*fill).GetColOrY(), 9);
  EXPECT_EQ(Text(*fill, "OnColor"), "4");
  EXPECT_EQ(Text(*fill, "OffColor"), "7");
  // The static symbol reads its position from 0 and skips the last field.
  auto symbol = ReadNew(50, {"", "", "LAMP", "123"});
  EXPECT_EQ(static_cast<DGrObject&>(*symbol).GetRowOrX(), 0);
  EXPECT_EQ(Text(*symbol, "Symbol"), "LAMP");
}

// An R-series record of empty fields, read into an object whose every
// defaulted property was changed, gives that object its defaults back.
TEST_F(FillAndSymbolCodecs, EmptyFieldsOnTheRSeriesLeaveEveryDefault) {
  // An index of -1 stands for a property that is not an array; the multi-symbol's names use 0 to
  // 7.
  struct Setting {
    const char* key;
    int index;
    const char* value;
  };
  struct Case {
    ModelId model;
    int type;
    int fieldCount;
    std::vector<Setting> changed;
  };
  // The colours are changed for R300V4 too, although its seven fields do not carry them. They must
  // still return to their defaults, so it is not enough to reset a property when its own field is
  // read.
  const std::vector<Setting> fill = {{"x", -1, "5"},       {"y", -1, "6"},        {"IO", -1, "M3"},
                                     {"Man", -1, "TRUE"},  {"OnColor", -1, "9"},  {"OffColor", -1, "9"},
                                     {"SecurityLevel", -1, "3"}};
  const std::vector<Setting> digSymbol = {{"x", -1, "5"},         {"y", -1, "6"},         {"IO", -1, "M3"},
                                          {"SymbolOff", -1, "OFF"}, {"SymbolOn", -1, "ON"}, {"Man", -1, "TRUE"},
                                          {"SecurityLevel", -1, "3"}};
  const std::vector<Setting> staticSymbol = {{"x", -1, "5"}, {"y", -1, "6"}, {"Symbol", -1, "LAMP"}};
  // The multi-symbol's defaults leave its position.
  const std::vector<Setting> multi = {{"IO", -1, "D1"},   {"IOMove", -1, "D2"}, {"IOMoveY", -1, "D3"},
                                      {"Symbol", 0, "S0"}, {"Symbol", 7, "S7"}};
  const Case cases[] = {
      {ModelId::R700V4, 35, 8, fill},          {ModelId::R300V4, 35, 7, fill},
      {ModelId::R700V4, 36, 8, digSymbol},     {ModelId::R300V4, 36, 8, digSymbol},
      {ModelId::R700V4, 50, 4, staticSymbol},  {ModelId::R300V4, 50, 4, staticSymbol},
      {ModelId::R700V4, 46, 15, multi},        {ModelId::R300V4, 46, 16, multi},
  };
  for (const Case& c : cases) {
    Use(c.model);
    // Never read into, so it supplies the expected defaults of this terminal without listing them
    // here.
    std::unique_ptr<DBase> fresh = New(c.type);
    std::unique_ptr<DBase> object = New(c.type);
    // Without these changes the object would hold its defaults from the start, and a reader that
    // did nothing would pass.
    for (const Setting& s : c.changed) Set(*object, s.key, s.value, s.index);
    EXPECT_TRUE(ReadEntry(*object, std::vector<std::string>(static_cast<size_t>(c.fieldCount), "")));
    for (const Setting& s : c.changed)
      EXPECT_EQ(Text(*object, s.key, s.index), Text(*fresh, s.key, s.index))
          << GetModelClassName(c.model) << " " << c.type << " " << s.key;
  }
}

TEST_F(FillAndSymbolCodecs, Checks) {
  struct Case {
    ModelId model;
    int type;
    std::function<void(FillAndSymbolCodecs&, DBase&)> set;
    int code;
    const char* failingKey;
    int failingIndex = -1;
  };
  // A null key marks a case that must pass. Colour 16 is refused on R700V1 but passes on
  // QOV90_100, which does not write the colours. A digital symbol needs just one of its two names:
  // both empty gives 1037 on SymbolOff, while a valid SymbolOn alone is accepted. The multi-symbol
  // likewise needs one of eight and reports index 0 when it has none.
  const Case cases[] = {
      {ModelId::R700V4, 35, [](auto&, DBase& o) { Set(o, "IO", "D1"); }, 1009, "IO"},
      {ModelId::R700V1, 35, [](auto&, DBase& o) { Set(o, "OnColor", "16"); }, 1031, "OnColor"},
      {ModelId::QOV90_100, 35, [](auto&, DBase& o) { Set(o, "OnColor", "16"); }, 0, nullptr},
      {ModelId::R700V4, 35, [](auto&, DBase& o) { Set(o, "SecurityLevel", "9"); }, 1032, "SecurityLevel"},
      {ModelId::R700V4, 36, [](auto&, DBase&) {}, 1037, "SymbolOff"},
      {ModelId::R700V4, 36, [](auto& t, DBase& o) { Set(o, "SymbolOn", t.BuiltInSymbol()); }, 0, nullptr},
      {ModelId::R700V4, 36, [](auto&, DBase& o) { Set(o, "SymbolOn", "NO_SUCH_SYMBOL"); }, 1016, "SymbolOn"},
      {ModelId::QOV90_100, 50, [](auto&, DBase&) {}, 1037, "Symbol"},
      {ModelId::QOV90_100, 50, [](auto&, DBase& o) { Set(o, "Symbol", "NO_SUCH_SYMBOL"); }, 1016, "Symbol"},
      {ModelId::R300V4, 50, [](auto& t, DBase& o) { Set(o, "Symbol", t.BuiltInSymbol()); }, 0, nullptr},
      {ModelId::R700V4, 46, [](auto&, DBase&) {}, 1037, "Symbol", 0},
      {ModelId::R700V4, 46,
       [](auto& t, DBase& o) {
         // One valid name, at whatever index, gets the object past 1037, so that the check of the
         // move signal is reached. M1 then fails because a move signal must be analog.
         Set(o, "Symbol", t.BuiltInSymbol(), 4);
         Set(o, "IOMove", "M1");
       },
       1011, "IOMove"},
      {ModelId::R700V4, 46,
       [](auto& t, DBase& o) {
         Set(o, "Symbol", t.BuiltInSymbol(), 4);
         Set(o, "IOMoveY", "M1");
       },
       1011, "IOMoveY"},
      // The QOV 90 has no second move signal to check.
      {ModelId::QOV90_100, 46,
       [](auto& t, DBase& o) {
         Set(o, "Symbol", t.BuiltInSymbol(), 4);
         Set(o, "IOMoveY", "M1");
       },
       0, nullptr},
  };
  for (const Case& c : cases) {
    Use(c.model);
    std::unique_ptr<DBase> object(TypeTableFindFactory(c.type));
    // Runs after Use, since BuiltInSymbol takes its name from the terminal in use.
    c.set(*this, *object);
    Property* failing = nullptr;
    EXPECT_EQ(Codec(c.type).ValidateObject(*object, &failing), c.code) << GetModelClassName(c.model) << " " << c.type;
    if (c.failingKey) { EXPECT_EQ(failing, FindObjectProperty(*object, c.failingKey, c.failingIndex)); }
  }
}

TEST_F(FillAndSymbolCodecs, PropertiesInUse) {
  Use(ModelId::R700V4);
  // Both objects outlive the change of terminal: IsActive answers for the terminal in use at the
  // call, so the same property can switch from one state to the other.
  DGrDigFill fill;
  EXPECT_FALSE(fill.m_Pattern.IsActive());
  EXPECT_TRUE(fill.m_OnColor.IsActive());
  DGrMultiSymbol multi;
  EXPECT_TRUE(multi.m_IOMoveY.IsActive());
  Use(ModelId::R300V4);
  EXPECT_TRUE(fill.m_Pattern.IsActive());
  EXPECT_FALSE(fill.m_OnColor.IsActive());
  Use(ModelId::QOV90_100);
  EXPECT_FALSE(multi.m_IOMoveY.IsActive());
}

TEST_F(FillAndSymbolCodecs, Sizes) {
  // A null setter measures a new object. The sums keep the parts apart: on R700V4 a plain fill
  // takes 6, and a changed on colour makes it 6 + 2 = 8. The same change is free on R300V4, where
  // the on colour is not in use.
  const SizeCase sizes[] = {
      {ModelId::QOV90_100, 35, nullptr, 9},
      {ModelId::QOV90_100, 36, nullptr, 24},
      {ModelId::QOV90_100, 50, nullptr, 12},
      {ModelId::QOV90_100, 46, nullptr, 75},
      // The default colours cost nothing; another on colour its byte and 1.
      {ModelId::R700V4, 35, nullptr, 6},
      {ModelId::R700V4, 35, [](DBase& o) { Set(o, "OnColor", "9"); }, 8},
      {ModelId::R700V4, 35, [](DBase& o) { Set(o, "x", "3"); Set(o, "IO", "M1"); }, 6 + 2 + 19},
      {ModelId::R300V4, 35, [](DBase& o) { Set(o, "OnColor", "9"); }, 3},
      {ModelId::R700V1, 36, [](DBase& o) { Set(o, "SymbolOn", "ABC"); }, 3 + 2 + 3 + 7 + 0 + 1},
      {ModelId::R700V4, 50, [](DBase& o) { Set(o, "Symbol", "AB"); }, 2 + 3 + 2 + 2 + 2},
      {ModelId::R700V4, 46, [](DBase& o) { Set(o, "Symbol", "AB", 7); }, 6 + 5},
  };
  ExpectSizes(sizes);
}

TEST_F(FillAndSymbolCodecs, TheFillsSeedMarker) {
  Use(ModelId::R700V4);
  CTerminalColorCanvas& canvas = Canvas(7);
  DGrDigFill fill;
  fill.SetRowOrX(20);
  fill.SetColOrY(20);
  fill.DrawObject(canvas, 0);
  // The marker is a diagonal cross whose arms reach 2 pixels from the position, so (20, 20) spans
  // 18 to 22 both ways.
  for (auto [x, y] : {std::pair{19, 19}, {18, 18}, {21, 19}, {22, 22}, {18, 22}, {20, 20}})
    EXPECT_EQ(canvas.GetPixel(x, y), 0) << x << "," << y;
  // The pixel straight above the centre lies between the arms and must stay background. It is
  // compared with a far corner, so the test needs no fixed background value.
  EXPECT_EQ(canvas.GetPixel(20, 19), canvas.GetPixel(0, 0));
  const DRect drawn = fill.GetDrawRect();
  // The drawn rectangle includes its last pixels: 20 - 2 = 18 on the left and 20 + 2 = 22 at the
  // bottom.
  EXPECT_EQ(drawn.Left(), 18);
  EXPECT_EQ(drawn.Bottom(), 22);
}

}  // namespace
