// Every graphic-object class of the object-type table whose codec exists on
// a terminal of each renderer (an R300 V4.00 for renderer A, an R700 V2 and
// an R900 V4 for B, a QOV 90 for C) is drawn on its canvas: nothing crashes
// and the changed area stays within the object's drawing rectangle. Classes
// and codecs join the gallery as their libraries register them. Until the
// rectangle codec exists, the fixture stands in for it: a codec that draws
// any object as its renderer's frame and a text.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DGrBases.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/CurrentContext.h"
#include "model/core/ObjectTypeTable.h"
#include "render/RenderFixtures.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "render/RenderRegistration.h"
#include "support/ModelTestState.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/RendererHooks.h"

namespace rendertest {
namespace {

// Draws an object as its frame with a letter in it, through the renderer
// of its terminal.
class GalleryCodec : public RecordCodec, public ObjectDrawRules {
 public:
  GalleryCodec(TerminalModel& owner, TerminalRenderer renderer) : RecordCodec(owner), renderer_(renderer) {}
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  void DrawObject(CTerminalCanvas&, DBase& object, int) const override {
    auto& g = dynamic_cast<DGrObject&>(object);
    const DRect r = g.GetRect();
    switch (renderer_) {
      case TerminalRenderer::B:
        termB::LineWidth = 1;
        termB::TermDrawObjectFrame(r.Left(), r.Top(), r.Right(), r.Bottom(), 7, 1);
        termB::TermDrawString(r.Left() + 5, r.Top() + 5, "R\x8E", 1, kNoColour, 1);
        break;
      case TerminalRenderer::C:
        termC::TermDrawShadowFrame(r.Left(), r.Top(), r.Right(), r.Bottom());
        termC::TermDrawString(r.Left() + 5, r.Top() + 5, "R\x8E", 1);
        break;
      default:
        termA::LineWidth = 1;
        termA::TermDrawObjectFrame(r.Left(), r.Top(), r.Right(), r.Bottom(), 1, 3);
        termA::TermDrawString(r.Left() + 5, r.Top() + 5, "R\x8E", 1);
        break;
    }
  }

 private:
  TerminalRenderer renderer_;
};

// The renderer the stand-in codec draws with (its factory takes no state).
TerminalRenderer g_standInRenderer = TerminalRenderer::A;

// A terminal of the gallery and its screen.
struct GalleryTerminal {
  ModelId model;
  TerminalRenderer renderer;
  int width, height;
};

// Classes that draw beyond their drawing rectangle on a renderer, with the
// reason; a class that must is listed here rather than the test weakened.
struct GalleryException {
  int typeId;
  TerminalRenderer renderer;
  const char* reason;
};
constexpr std::array<GalleryException, 2> kExceptions{{
    {32, TerminalRenderer::A,
     "an unframed dial of radius 40 or more has its 3 x 3 hour marks at its edge, one pixel beyond it"},
    {23, TerminalRenderer::C,
     "renderer C clears the field one column and one row beyond the QOV 90 text rule's count x cell extent"},
}};

bool IsException(int typeId, TerminalRenderer renderer) {
  for (const GalleryException& e : kExceptions)
    if (e.typeId == typeId && e.renderer == renderer) return true;
  return false;
}

class Gallery : public CanvasFixture, public ::testing::WithParamInterface<GalleryTerminal> {
 protected:
  void SetUp() override {
    RegisterModelCoreTypes();
    RegisterModelContentsTypes();
    RegisterModelBlocksTypes();
    RegisterCodecFamilies();
    RegisterTerminalRendering();
    testsupport::ResetDataModelModes();
    const GalleryTerminal terminal = GetParam();
    g_standInRenderer = terminal.renderer;
    family_ = FindAssignedFamily(CodecGetter::DGrRectangleCodec, terminal.model);
    if (family_ && !FindCodecFamily(family_))
      RegisterCodecFamily(family_, [](TerminalModel& m) -> std::unique_ptr<RecordCodec> {
        return std::make_unique<GalleryCodec>(m, g_standInRenderer);
      });
    else
      family_ = nullptr;
    model_ = CreateModelOfClass(terminal.model);
    context_.SetTerminal(model_.get());
    CanvasFixture::SetUp();
    project_.width = terminal.width;
    project_.height = terminal.height;
    canvas = std::make_unique<CTerminalColorCanvas>(terminal.width, terminal.height, 15);
    window.canvas = canvas.get();
    SetRasterTarget(canvas.get());
  }
  void TearDown() override {
    CanvasFixture::TearDown();
    termB::ResetRendererB();
    termC::ResetRendererC();
    if (family_) UnregisterCodecFamily(family_);
  }

  const char* family_ = nullptr;
  FakeRenderSource project_;
  FixedContext context_;
  std::unique_ptr<TerminalQOV50_230> model_;
};

TEST_P(Gallery, EveryClassWithACodecDrawsWithinItsRectangle) {
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  std::vector<std::string> drawn;
  size_t standInPixels = 0;
  for (int i = 0; i < count; ++i) {
    const int id = rows[i].typeId;
    if (!TypeTableHasFactory(id)) continue;
    std::unique_ptr<DBase> object(TypeTableFindFactory(id));
    auto* graphic = dynamic_cast<DGrObject*>(object.get());
    if (!graphic) continue;
    if (!RulesOf<ObjectDrawRules>(model_->GetCodecForType(id))) continue;
    graphic->SetRect(DRect(40, 8, 150, 50));
    canvas->Clear();
    termA::ResetRendererA();
    termB::ResetRendererB();
    termC::ResetRendererC();
    model_->ResetLinePattern();
    model_->SelectCodePage(850);
    graphic->Draw(*canvas, 0);
    drawn.push_back(rows[i].keyword);
    if (model_->GetCodecForType(id) == model_->GetDGrRectangleCodec()) standInPixels = SetPixels().size();
    if (IsException(id, GetParam().renderer)) continue;
    const DRect area = graphic->GetDrawRect();
    if (!canvas->IsChanged()) continue;  // a class may show nothing at all
    // A text object's extent comes from the text rules of the terminal; on
    // a terminal without them it has none to hold its drawing to.
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    uint32_t l, t, r, b;
    canvas->GetDirtyRect(l, t, r, b);
    EXPECT_GE(static_cast<int>(l), area.Left()) << rows[i].keyword;
    EXPECT_GE(static_cast<int>(t), area.Top()) << rows[i].keyword;
    EXPECT_LE(static_cast<int>(r), area.Right()) << rows[i].keyword;
    EXPECT_LE(static_cast<int>(b), area.Bottom()) << rows[i].keyword;
  }
  EXPECT_FALSE(drawn.empty());
  // The stand-in codec drew the frame and a letter of the upper half.
  if (family_) { EXPECT_GT(standInPixels, 100u); }
}

INSTANTIATE_TEST_SUITE_P(Renderers, Gallery,
                         ::testing::Values(GalleryTerminal{ModelId::R300V4, TerminalRenderer::A, 240, 64},
                                           GalleryTerminal{ModelId::R700V2, TerminalRenderer::B, 320, 240},
                                           GalleryTerminal{ModelId::R900V4, TerminalRenderer::B, 640, 480},
                                           GalleryTerminal{ModelId::QOV90_110, TerminalRenderer::C, 240, 128}),
                         [](const auto& info) { return std::string(GetModelClassName(info.param.model)); });

}  // namespace
}  // namespace rendertest
