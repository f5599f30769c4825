// The terminal font files, the bitmap fonts and their strips, the stand-ins
// of the built-in symbols, and the models reaching all of it through the
// table the rendering registers.

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdlib>
#include <fstream>

#include "platform/TempFolder.h"
#include "render/BitmapResources.h"
#include "render/GlyphTables.h"
#include "render/RenderFixtures.h"
#include "render/RenderRegistration.h"
#include "render/TerminalFonts.h"
#include "support/RecordingPrompt.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/ModelValues.h"

namespace rendertest {
namespace {

// A driver registration file for the test, with or without a font folder.
class Registration {
 public:
  explicit Registration(const std::string& fontDir) {
    std::ofstream(folder_ / "SharedFiles.ini") << "[HMI Drivers]\n"
                                               << (fontDir.empty() ? "" : "[Terminal Fonts]\nDir=" + fontDir + "\n");
    setenv("JV_DRIVER_REGISTRATION", (folder_ / "SharedFiles.ini").c_str(), 1);
  }
  ~Registration() { unsetenv("JV_DRIVER_REGISTRATION"); }
  const TempFolder& Folder() const { return folder_; }

 private:
  TempFolder folder_;
};

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication();
    ClearTerminalFonts();
  }
  void TearDown() override { ClearTerminalFonts(); }

  // The rows of a glyph as '#' and '.'.
  static std::vector<std::string> GlyphRows(GlyphSet set, int codePage, int code) {
    const GlyphSetFormat& f = FormatOf(set);
    const uint8_t* g = FindGlyph(set, GetUpperGlyphs(set, codePage), code);
    std::vector<std::string> rows;
    for (int r = 0; r < f.bytesPerGlyph; ++r) {
      std::string row;
      for (int c = 0; c < f.width; ++c) row += (g[r] & (1 << (f.width - 1 - c))) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> ImageRows(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
      std::string row;
      for (int x = 0; x < image.width(); ++x) row += qGray(image.pixel(x, y)) < 128 ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  testsupport::RecordingPrompt prompt_;
};

TEST_F(Fonts, TerminalFontFileDrawsTheTerminalsGlyphs) {
  Registration registration("");  // no folder named: the program's font folder
  const TerminalFontFile* font = LoadTerminalFont("6x8_850.fnt", "Vornak Terminal 6x8_850");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(prompt_.asked.empty());
  EXPECT_EQ(LoadTerminalFont("6x8_850.fnt", "Vornak Terminal 6x8_850"), font);
  for (const char* text : {"A", "g", "\xC3\x84"}) {  // A, g and A umlaut (0x8E in 850)
    QImage image(6, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setFont(font->GetFont());
      painter.setPen(Qt::black);
      painter.drawText(0, 8, QString::fromUtf8(text));
    }
    const int code = text[0] == 'A' ? 'A' : text[0] == 'g' ? 'g' : 0x8E;
    EXPECT_EQ(ImageRows(image), GlyphRows(GlyphSet::Set6x8, 850, code)) << code;
  }
}

TEST_F(Fonts, AFontFileMissingFromTheFolderIsReported) {
  Registration registration("/no/such/folder");
  const TerminalFontFile* font = LoadTerminalFont("6x8_437.fnt", "Vornak Terminal 6x8_437");
  ASSERT_NE(font, nullptr);  // the system's substitute
  ASSERT_EQ(prompt_.asked.size(), 1u);
  EXPECT_EQ(prompt_.asked[0].text,
            "Could not load font Vornak Terminal 6x8_437 from font file /no/such/folder/6x8_437.fnt");
  EXPECT_EQ(prompt_.asked[0].buttons, PromptButtons::Ok);
  EXPECT_EQ(TerminalFontFolder(), "/no/such/folder");
}

TEST_F(Fonts, BitmapFontsComeFromTheirStrips) {
  const Dib* strip = FindBitmapResource(446);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetWidth(), 6 * 256);
  EXPECT_EQ(strip->GetHeight(), 8);
  EXPECT_EQ(FindBitmapResource(440)->GetWidth(), 8 * 256);
  EXPECT_EQ(FindBitmapResource(504)->GetWidth(), 6 * 256);
  EXPECT_EQ(FindBitmapResource(444), nullptr);
  EXPECT_EQ(FindBitmapResource(446), strip);  // made once

  TerminalBitmapFont* font = FindOrCreateBitmapFont(8, 6, 0, 0, 0, 255, 446, 1);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(FindOrCreateBitmapFont(8, 6, 0, 0, 0, 255, 446, 1), font);
  EXPECT_EQ(font->GetUseCount(), 2);
  ReleaseBitmapFont(font);
  EXPECT_EQ(font->GetUseCount(), 1);
  EXPECT_NE(FindOrCreateBitmapFont(8, 6, 0, 0, 0, 255, 446, 2), font);
  EXPECT_EQ(FindOrCreateBitmapFont(8, 6, 0, 0, 0, 255, 9999, 1), nullptr);

  // A glyph drawn doubled, in the two colours asked for.
  QImage image(12, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  {
    QPainter painter(&image);
    font->DrawChar(painter, 0, 0, 0x9D, Qt::black, Qt::white, 2);  // an O with stroke in 850
  }
  std::vector<std::string> expected;
  for (const std::string& row : GlyphRows(GlyphSet::Set6x8, 850, 0x9D)) {
    std::string wide;
    for (char c : row) wide += std::string(2, c);
    expected.push_back(wide);
    expected.push_back(wide);
  }
  EXPECT_EQ(ImageRows(image), expected);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(BuiltInSymbols, EveryModelSymbolHasAStandIn) {
  int checked = 0;
  for (int i = 0; i < kModelCount; ++i) {
    const ModelValues& values = GetModelValues(static_cast<ModelId>(i));
    for (const BuiltInSymbolEntry& e : values.builtInSymbols) {
      const Dib* dib = FindBitmapResource(e.bitmap);
      ASSERT_NE(dib, nullptr) << e.name;
      // The symbols of the key column at the screen's right edge fit in it.
      const std::string name = e.name;
      const bool keyColumn =
          name == "A_UP" || name == "A_DOWN" || name == "ACK" || name == "MAGNIFY" || name == "WATCH";
      const int size = !values.colorTerminal ? 16 : keyColumn ? 20 : 32;
      EXPECT_EQ(dib->GetWidth(), size) << e.name;
      EXPECT_EQ(dib->GetHeight(), size) << e.name;
      std::set<int> used;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) used.insert(dib->GetPixel(x, y));
      EXPECT_EQ(used.size(), 2u) << e.name;  // a figure on its background
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(StandInFigure("a_up"), "arrow");
  EXPECT_EQ(StandInFigure("A_RGHT2"), "double arrow");
  EXPECT_EQ(StandInFigure("LAMP1"), "lamp on");
  EXPECT_EQ(StandInFigure("vornaks"), "name");
  EXPECT_EQ(StandInFigure("R910"), "name");
  // A colour symbol shows its colour: the arrows of the R700 in blue.
  const Dib* arrow = FindBitmapResource(304);
  EXPECT_EQ(arrow->GetColor(arrow->GetPixel(0, 0)), 0x0000FFu);
  // Two-colour stand-ins: white background, black figure.
  const Dib* lamp = FindBitmapResource(206);
  EXPECT_EQ(lamp->GetColor(lamp->GetPixel(0, 0)), 0xFFFFFFu);
  EXPECT_EQ(lamp->GetPixel(8, 8), 1);
}

TEST(Registration, ModelsReachRendererAAndTheFontCaches) {
  EnsureGuiApplication();
  ClearTerminalFonts();
  RegisterTerminalRendering();
  termA::ResetRendererA();
  auto r300 = CreateModelOfClass(ModelId::R300V4);
  EXPECT_EQ(r300->SelectCodePage(852), 852);
  EXPECT_EQ(SharedUpperGlyphTables().set8x16, GetUpperGlyphs(GlyphSet::Set8x16, 852));
  // QOV 10 to 50 draw with no renderer.
  EXPECT_EQ(CreateModelOfClass(ModelId::QOV40)->SelectCodePage(437), 0);
  EXPECT_EQ(SharedUpperGlyphTables().set8x16, GetUpperGlyphs(GlyphSet::Set8x16, 852));

  // The font of a text's screen format: the format of the screen's second
  // text size (R300 20 x 4, R600 20 x 8) shows it doubled, every other
  // format (a column count is none) as it is.
  const struct {
    ModelId model;
    int format;
    int scale;
  } formats[] = {{ModelId::R300V4, 4, 2}, {ModelId::R300V4, 2, 1}, {ModelId::R300V4, 1, 1}, {ModelId::R300V4, 20, 1},
                 {ModelId::R600V4, 3, 2}, {ModelId::R600V4, 4, 1}, {ModelId::R600V5, 3, 2}};
  for (const auto& f : formats) {
    auto model = CreateModelOfClass(f.model);
    TerminalBitmapFont* system = model->GetSystemFont(f.format, 0, 9);
    ASSERT_NE(system, nullptr) << f.format;
    EXPECT_EQ(system->GetResourceId(), 448);
    EXPECT_EQ(system->GetScale(), f.scale) << static_cast<int>(f.model) << " format " << f.format;
    model->ReleaseSystemFont(system);
  }

  Registration registration("");
  testsupport::RecordingPrompt prompt;
  const TerminalFontFile* font = CreateModelOfClass(ModelId::R700V4)->GetTerminalFont(9);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFace(), "Vornak Terminal 6x8_866");
  EXPECT_TRUE(prompt.asked.empty());
  termA::ResetRendererA();
  ClearTerminalFonts();
}

}  // namespace
}  // namespace rendertest
