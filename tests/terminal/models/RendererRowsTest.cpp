// Renderer, fonts, character sets and built-in symbols by model, through
// recording renderer entries and font caches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "terminal/models/RendererHooks.h"

namespace {

// What the fakes were asked, as text.
std::vector<std::string> g_calls;

// Each letter makes a separate function with its own address, so both the recorded text and the
// returned number tell which renderer's hook was reached. The letter's character code is added to
// the code page: 'A' is 65, so Select<'A'>(866) returns 931.
template <char Name>
int Select(int codePage) {
  g_calls.push_back(std::string(1, Name) + " page " + std::to_string(codePage));
  return codePage + Name;
}
template <char Name>
void Pattern(int index) {
  g_calls.push_back(std::string(1, Name) + " pattern " + std::to_string(index));
}

// Spacing, line spacing and first are written without separators: "bitmap 8x6 000 255 450 x1" is
// height 8, width 6, three zeros, extra 255, resource 450 and scale 1. The null answer is what
// GetSystemFont hands back in the test below.
TerminalBitmapFont* FindFont(int height, int width, int spacing, int lineSpacing, int first, int extra, int resource,
                             int scale) {
  g_calls.push_back("bitmap " + std::to_string(height) + "x" + std::to_string(width) + " " +
                    std::to_string(spacing) + std::to_string(lineSpacing) + std::to_string(first) + " " +
                    std::to_string(extra) + " " + std::to_string(resource) + " x" + std::to_string(scale));
  return nullptr;
}
const TerminalFontFile* LoadFont(const char* file, const char* face) {
  g_calls.push_back(std::string(file) + " / " + face);
  return nullptr;
}

// The hooks and the font cache are registered for the whole program, so SetUp keeps what was there
// and TearDown puts it back. Without that, later tests in the same run would reach these fakes.
class RendererRows : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_[0] = GetRendererHooks(TerminalRenderer::A);
    saved_[1] = GetRendererHooks(TerminalRenderer::B);
    saved_[2] = GetRendererHooks(TerminalRenderer::C);
    savedCache_ = GetTerminalFontCache();
    RegisterRendererHooks(TerminalRenderer::A, {&Select<'A'>, &Pattern<'A'>});
    RegisterRendererHooks(TerminalRenderer::B, {&Select<'B'>, &Pattern<'B'>});
    RegisterRendererHooks(TerminalRenderer::C, {&Select<'C'>, &Pattern<'C'>});
    TerminalFontCache cache;
    cache.findOrCreateBitmapFont = &FindFont;
    cache.loadTerminalFont = &LoadFont;
    RegisterTerminalFontCache(cache);
    // The list is global and outlives a test, so it has to be emptied before the next one records.
    g_calls.clear();
  }
  void TearDown() override {
    RegisterRendererHooks(TerminalRenderer::A, saved_[0]);
    RegisterRendererHooks(TerminalRenderer::B, saved_[1]);
    RegisterRendererHooks(TerminalRenderer::C, saved_[2]);
    RegisterTerminalFontCache(savedCache_);
  }
  RendererHooks saved_[3];
  TerminalFontCache savedCache_;
};

// The expected renderer is written out here and not asked from the model, so that a wrong
// assignment in a model shows up. '-' stands for a class without a renderer. A class that is not
// listed counts as 'B', so a new model on another renderer needs its own case.
char RendererOf(ModelId id) {
  using enum ModelId;
  switch (id) {
    case QOV10: case QOV10_21X: case QOV12: case QOV40: case QOV50_230: case QOV50_300: return '-';
    case QOV90_100: case QOV90_110: return 'C';
    case R50V1: case R100V4: case R150V4: case R200V1: case KELVRA20V1: case R200V4: case R300V1:
    case R300V1_10: case KELVRA30V1: case R300V4: case R300V5: case R600V4: case R600V5: return 'A';
    default: return 'B';
  }
}

TEST_F(RendererRows, EveryClassReachesItsRendererOrNone) {
  for (ModelId id : AllModelIds()) {
    g_calls.clear();
    auto model = CreateModelOfClass(id);
    const char renderer = RendererOf(id);
    const int answer = model->SelectCodePage(866);
    model->ResetLinePattern();
    std::vector<std::string> expected;
    if (renderer != '-') expected.push_back(std::string(1, renderer) + " page 866");
    // Fakes A and B have a pattern hook too, so a reset that reached them would record "A pattern
    // 0" or "B pattern 0" and fail the comparison.
    if (renderer == 'C') expected.push_back("C pattern 0");
    EXPECT_EQ(g_calls, expected) << ShortName(id);
    // The added letter proves that the hook's result is passed through: on renderer C the answer
    // must be 866 + 67 = 933.
    EXPECT_EQ(answer, renderer == '-' ? 0 : 866 + renderer) << ShortName(id);
  }
  // Until the rendering registers, nothing is reached.
  RegisterRendererHooks(TerminalRenderer::A, RendererHooks{});
  // Drops what the last class of the loop recorded, so the check for an empty list speaks for the
  // R300 V4.00 alone.
  g_calls.clear();
  EXPECT_EQ(CreateModelOfClass(ModelId::R300V4)->SelectCodePage(850), 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(RendererRows, SystemFontsByCharacterSet) {
  using enum ModelId;
  struct Case {
    ModelId model;
    int size, characterSet;
    const char* call;
  };
  // The resource depends on model and character set together: set 2 is 453 on the KELVRA 20 and
  // 445 on the R300 V1.00, while the R50 with set 9 and the R150 with set 1 share 504.
  const Case cases[] = {
      {R700V4, 0, 9, "bitmap 8x8 000 255 443 x1"},   {R700V4, 0, 1, "bitmap 8x8 000 255 440 x1"},
      {QOV90_110, 0, 10, "bitmap 8x8 000 255 442 x1"}, {QOV50_230, 0, 5, "bitmap 8x6 000 255 450 x1"},
      {QOV50_300, 0, 8, "bitmap 8x6 000 255 449 x1"}, {QOV10, 0, 3, "bitmap 8x6 000 255 452 x1"},
      {R200V4, 0, 6, "bitmap 8x6 000 255 451 x1"},   {KELVRA20V1, 0, 2, "bitmap 8x6 000 255 453 x1"},
      {R300V1, 0, 2, "bitmap 8x6 000 255 445 x1"},   {R600V5, 0, 7, "bitmap 8x6 000 255 448 x1"},
      // The R300 doubles the font for the code of its second text size's
      // format (4 x 20 is code 4), not for a count of columns.
      {R300V4, 4, 10, "bitmap 8x6 000 255 447 x2"},  {R300V4, 20, 10, "bitmap 8x6 000 255 447 x1"},
      {R300V4, 40, 4, "bitmap 8x6 000 255 446 x1"},
      {R50V1, 0, 9, "bitmap 8x6 000 255 504 x1"},    {R150V4, 20, 1, "bitmap 8x6 000 255 504 x1"},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    EXPECT_EQ(CreateModelOfClass(c.model)->GetSystemFont(c.size, 0, c.characterSet), nullptr);
    // The whole list is compared, so a second lookup after the first one came back null would fail
    // as well.
    EXPECT_EQ(g_calls, std::vector<std::string>{c.call}) << ShortName(c.model) << " " << c.size << " " << c.characterSet;
  }
}

TEST_F(RendererRows, TerminalFontFilesByCharacterSet) {
  using enum ModelId;
  struct Case {
    ModelId model;
    int characterSet;
    const char* call;
  };
  // Set 9 loads the 866 file on the R700 but the 850 file on the R100, and set 2 loads another
  // file on the QOV 50_230 than on the R300.
  const Case cases[] = {
      {R700V4, 9, "6x8_866.fnt / Vornak Terminal 6x8_866"},
      {R300V4, 2, "6x8_437.fnt / Vornak Terminal 6x8_437"},
      {QOV12, 10, "6x8_852.fnt / Vornak Terminal 6x8_852"},
      {QOV90_100, 5, "6x8_850.fnt / Vornak Terminal 6x8_850"},
      {QOV50_300, 7, "Q50MV_6X8.fnt / Vornak Terminal Q50MV_6X8"},
      {QOV50_230, 2, "Q50MV_6X8_INT.fnt / Vornak Terminal Q50MV_6X8_INT"},
      {R100V4, 9, "R100_850.fnt / Vornak Terminal R100_850"},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    EXPECT_EQ(CreateModelOfClass(c.model)->GetTerminalFont(c.characterSet), nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{c.call}) << ShortName(c.model);
  }
  EXPECT_EQ(CodePageOfCharacterSet(1), 437);
  EXPECT_EQ(CodePageOfCharacterSet(7), 866);
  EXPECT_EQ(CodePageOfCharacterSet(10), 852);
  EXPECT_EQ(CodePageOfCharacterSet(11), 850);
}

TEST(BuiltInSymbolRows, ListsByModel) {
  using enum ModelId;
  struct Case {
    ModelId model;
    int count;
    int index;
    const char* name;
    int bitmap, colour;
  };
  const Case cases[] = {
      {QOV90_100, 27, 25, "vornaks", 166, -1}, {R300V4, 13, 12, "A_RIGHT", 195, -1},
      {KELVRA20V1, 13, 8, "HOURGLA", 190, -1}, {R700V4, 32, 31, "R700", 285, 9},
      {R700V1, 32, 7, "ROCKER0", 292, 15},     {R710V4, 34, 32, "H_DOWN", 327, 9},
      {R710V1_10, 34, 33, "R710", 328, 9},     {R900VT, 32, 31, "R900", 389, 9},
      {R910V5, 32, 31, "R910", 416, 9},        {R910V5, 32, 26, "BULB", 284, 0},
      {QOV40, 0, 0, nullptr, 0, 0},            {QOV50_300, 0, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    auto model = CreateModelOfClass(c.model);
    BuiltInSymbolEntry e;
    // Counts by asking for 0, 1, 2 and so on until the model refuses, which relies on a list
    // without gaps.
    int count = 0;
    while (model->GetBuiltInSymbol(count, e)) ++count;
    EXPECT_EQ(count, c.count) << ShortName(c.model);
    EXPECT_FALSE(model->GetBuiltInSymbol(-1, e));
    // An expected count of 0 comes with a null name, as there is no entry to compare.
    if (!c.name) continue;
    ASSERT_TRUE(model->GetBuiltInSymbol(c.index, e)) << ShortName(c.model);
    EXPECT_STREQ(e.name, c.name);
    EXPECT_EQ(e.bitmap, c.bitmap);
    EXPECT_EQ(e.color, c.colour);
  }
  // With 32 symbols the last index is 31, so 32 is the first one past the end.
  BuiltInSymbolEntry e;
  EXPECT_FALSE(CreateModelOfClass(R700V4)->GetBuiltInSymbol(32, e));
}

// On the two-colour R300 number 0 becomes 1 and 15 becomes 0, so the result stays a valid colour
// number and is not 1 - 15. The R700 returns its number unchanged.
TEST(CanvasBackground, TwoColourScreensInvertTheNumber) {
  EXPECT_EQ(CreateModelOfClass(ModelId::R300V4)->GetCanvasBackground(0), 1);
  EXPECT_EQ(CreateModelOfClass(ModelId::R300V4)->GetCanvasBackground(15), 0);
  EXPECT_EQ(CreateModelOfClass(ModelId::R700V4)->GetCanvasBackground(7), 7);
}

}  // namespace
