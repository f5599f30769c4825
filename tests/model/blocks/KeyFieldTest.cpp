// The key field of a block: walker order, the terminal's key range, listing.

#include "BlockFixtures.h"

namespace blocktest {
namespace {

// Checks the two rows of key texts of a text block against what the fake terminal allows. Fill
// sets the size to 2 and gives each key an upper and a lower text of its own, so a shifted or
// swapped index shows. The tests then change the key range, the codec's defaults or its inactive
// members, and look at the export, the clean-up, validation and the listing.
class KeyFieldTest : public BlockTest {
 protected:
  static void Fill(DKeyField& field) {
    field.Size().Set(2);
    for (int i = 0; i < DKeyField::kKeys; ++i) {
      field.Upper(i).Set("U" + std::to_string(i));
      field.Lower(i).Set("L" + std::to_string(i));
    }
  }
};

TEST_F(KeyFieldTest, TextFileListsSizeShowEmptyThenTheTextPairs) {
  DKeyField field;
  Fill(field);
  std::string text = ExportText(field);
  std::vector<std::string> keys;
  // Splits the export at its line feeds and keeps the part before the equals sign; lines without
  // one are not keys and are skipped.
  for (size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = text.substr(start, nl - start);
    size_t eq = line.find('=');
    if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
  }
  std::vector<std::string> expected = {"CreateTime", "ModTime", "Doc", "Size", "ShowEmpty"};
  for (int i = 0; i < DKeyField::kKeys; ++i) {
    expected.push_back("Upper_" + std::to_string(i));
    expected.push_back("Lower_" + std::to_string(i));
  }
  EXPECT_EQ(keys, expected);

  auto back = ImportText(text);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Compare(field));
  EXPECT_EQ(static_cast<DKeyField&>(*back).Lower(9).Get(), "L9");

  // Inactive members are left out.
  terminal.Codec(DKeyField::kTypeId).inactive["Upper"] = true;
  text = ExportText(field);
  EXPECT_EQ(text.find("Upper_"), std::string::npos);
  EXPECT_NE(text.find("Lower_3=L3"), std::string::npos);
}

TEST_F(KeyFieldTest, KeysBeyondTheTerminalsRangeLoseTheirTexts) {
  DKeyField field;
  Fill(field);
  terminal.SetKeyFieldRange(1, 6);
  EXPECT_FALSE(field.RemoveUnsupported(false));  // also in a reporting-only pass
  // The range counts keys from 1 and the texts count from 0, so keys 1 to 6 keep the texts 0 to 5
  // and the clearing starts at index 6.
  EXPECT_EQ(field.Upper(5).Get(), "U5");
  for (int i = 6; i < DKeyField::kKeys; ++i) {
    EXPECT_EQ(field.Upper(i).Get(), "") << i;
    EXPECT_EQ(field.Lower(i).Get(), "") << i;
  }
}

TEST_F(KeyFieldTest, CodecDefaultsValidationAndDrawing) {
  // The codec's defaults are applied on construction and again by Reset, which is why the size
  // returns from 2 to 1 below.
  terminal.Codec(DKeyField::kTypeId).defaults = [](DBase& o) { static_cast<DKeyField&>(o).Size().Set(1); };
  DKeyField field;
  EXPECT_EQ(field.Size().Get(), 1u);
  field.Size().Set(2);
  field.Reset();
  EXPECT_EQ(field.Size().Get(), 1u);
  EXPECT_TRUE(field.Validate(nullptr));
  alignas(std::max_align_t) char storage[64];
  field.DrawPreview(*reinterpret_cast<CTerminalCanvas*>(storage));
  EXPECT_EQ(terminal.Codec(DKeyField::kTypeId).keyFieldDraws, 1);

  // Without a codec the field is neither supported nor valid, and a new one starts with size 0
  // because no defaults are applied.
  terminal.Drop(DKeyField::kTypeId);
  EXPECT_FALSE(field.IsSupported());
  EXPECT_FALSE(field.Validate(nullptr));
  EXPECT_EQ(DKeyField().Size().Get(), 0u);
}

TEST_F(KeyFieldTest, ListingShowsTheKeysOfTheRange) {
  DKeyField field;
  Fill(field);
  // The field is captured by reference, so each call lists it with the size set last.
  auto print = [&] {
    return ListingLines([&](PrintContext& ctx, PrintExtent& e, const PrintOptions& o) {
      return field.PrintBody(ctx, e, o);
    }, false);
  };
  EXPECT_TRUE(print().empty());  // no key-field range: nothing

  terminal.SetKeyFieldRange(1, 8);
  std::vector<std::string> lines = print();
  ASSERT_EQ(lines.size(), 3u);
  // The label F1 stands above the texts with index 0, and the range of 8 keys ends the row at
  // index 7.
  EXPECT_EQ(lines[0], "F1 F2 F3 F4 F5 F6 F7 F8");
  EXPECT_EQ(lines[1], "U0 U1 U2 U3 U4 U5 U6 U7");
  EXPECT_EQ(lines[2], "L0 L1 L2 L3 L4 L5 L6 L7");

  field.Size().Set(1);
  lines = print();
  // Size 1 drops the upper row and keeps the labels and the lower row, although the upper texts
  // are still stored. Size 0 lists nothing at all.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "L0 L1 L2 L3 L4 L5 L6 L7");
  field.Size().Set(0);
  EXPECT_TRUE(print().empty());
}

}  // namespace
}  // namespace blocktest
