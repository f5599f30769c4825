// Symbols drawn by name into the editor's canvas, as the window shows them:
// on a two-colour terminal the light pixels of a symbol let the ground show
// through and the dark ones are drawn dark; on a colour terminal every pixel
// keeps its colour (no mask colour set).

#include "editors/GraphEditorFixture.h"

#include <QColor>
#include <QImage>

#include "model/blocks/graphic/Symbols.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "render/Dib.h"
#include "ui/imaging/Imaging.h"

namespace editortest {
namespace {

// What a pixel of the window shows.
enum class Seen { Ground, Filled, White, Black };

struct SymbolCase {
  const char* name;
  int terminalType;
  // What the window shows of the symbol's white and its black pixel, drawn
  // over the block's ground and over a filled rectangle.
  Seen whiteOnGround, blackOnGround, whiteOnFilled, blackOnFilled;
};

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

const SymbolCase kCases[] = {
    {"TwoColours", 14, Seen::Ground, Seen::Black, Seen::Filled, Seen::Black},  // 240 x 64, white ground
    {"Colours", 36, Seen::White, Seen::Black, Seen::White, Seen::Black},       // 320 x 240
};

class CanvasSymbol : public GraphEditorTest, public testing::WithParamInterface<SymbolCase> {
 protected:
  int TerminalType() const override { return GetParam().terminalType; }
  // The colour the window shows at a terminal pixel.
  QRgb Shown(int x, int y) const { return view.surface.pixel(canvas.ToWindowPoint(DPoint(x, y))) | 0xFF000000u; }
};

TEST_P(CanvasSymbol, AProjectSymbolShowsItsOwnPixelsOverTheGround) {
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, kWhite);
  picture.setPixel(1, 0, kBlack);
  std::unique_ptr<Dib> bits = imaging::ImageToDib(picture, 24);
  ASSERT_NE(bits, nullptr);
  DSymbol symbol;
  symbol.SetName("PIC");
  ASSERT_TRUE(symbol.SetBitmap(*bits));
  ASSERT_NE(GetCurrentSymbolContainer()->AddSymbol(symbol), nullptr);

  AddRect(0, 0, 10, 10)->Filled().Set(true);
  for (int x : {2, 22}) {
    auto* shown = new DGrStaticSymbol;
    shown->m_Symbol.Set("PIC");
    shown->SetRect(DRect(x, 2, x + 1, 2));
    block->AddHead(shown);
  }
  {
    CanvasScope scope(canvas);
    ASSERT_TRUE(scope.ok());
    canvas.DrawArea(DRect(0, 0, W() - 1, H() - 1), false);
  }
  const QRgb ground = Shown(40, 40), filled = Shown(5, 5);
  ASSERT_NE(ground, filled);
  auto seen = [&](Seen s) {
    switch (s) {
      case Seen::Ground: return ground;
      case Seen::Filled: return filled;
      case Seen::White: return kWhite;
      default: return kBlack;
    }
  };
  const SymbolCase& c = GetParam();
  EXPECT_EQ(Shown(22, 2), seen(c.whiteOnGround));
  EXPECT_EQ(Shown(23, 2), seen(c.blackOnGround));
  EXPECT_EQ(Shown(2, 2), seen(c.whiteOnFilled));
  EXPECT_EQ(Shown(3, 2), seen(c.blackOnFilled));
}

INSTANTIATE_TEST_SUITE_P(Terminals, CanvasSymbol, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editortest
