#include "model/project/BlockPicture.h"

#include <QImage>

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "render/PixelBackEnd.h"
#include "render/TerminalCanvas.h"
#include "terminal/models/RendererHooks.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DSetupCountry.h"

namespace {

// Makes the canvas both targets of the pixel back end while the block is
// drawn, and puts back whatever drawing was under way before.
class DrawingScope {
 public:
  explicit DrawingScope(CTerminalCanvas& canvas)
      : previousRaster_(GetRasterTarget()), previousWindow_(GetRasterWindowTarget()) {
    window_.canvas = &canvas;
    SetRasterTarget(&canvas);
    SetRasterWindowTarget(&window_);
    canvas.ResetDirtyRect();
  }
  ~DrawingScope() {
    SetRasterTarget(previousRaster_);
    SetRasterWindowTarget(previousWindow_);
  }
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

 private:
  RasterWindow window_;
  CTerminalCanvas* previousRaster_;
  RasterWindow* previousWindow_;
};

// The block shown behind this one: only while its background-block setting
// applies on this terminal and is on.
DGraphicBlock* FindBackgroundBlock(DGraphicBlock& block) {
  if (!block.PreloadBlock().IsActive() || !block.PreloadBlock().Get()) return nullptr;
  auto* project = dynamic_cast<DProject*>(FindProjectOf(block));
  ProjectAccess* access = project ? ProjectAccess::Find(project) : nullptr;
  DBlockContainer* blocks = access ? access->GetBlockContainer() : nullptr;
  return blocks ? dynamic_cast<DGraphicBlock*>(blocks->FindBlock(block.PreloadBlockNo().Get())) : nullptr;
}

// One drawing pass over the objects on the screen, from the tail of the
// list to its head: the head is the front object.
void DrawPass(DGraphicBlock& block, CTerminalCanvas& canvas, const DRect& screen, bool staticPass) {
  DContainer::Position pos;
  for (DBase* child = block.GetLastChild(pos); child; child = block.GetPrevChild(pos)) {
    auto* object = dynamic_cast<DGrObject*>(child);
    if (!object || !object->IntersectsRect(screen)) continue;
    if (staticPass)
      object->DrawFirstPass(canvas, 0);
    else
      object->DrawSecondPass(canvas, 0);
  }
}

}  // namespace

bool DrawGraphicBlockPicture(DGraphicBlock& block, QImage& picture) {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  if (!screen || screen->GetWidth() <= 0 || screen->GetHeight() <= 0) return false;
  // Texts are drawn in the code page of the terminal's character set.
  if (DSetupCountry* country = GetCurrentSetupCountry())
    terminal->SelectCodePage(CodePageOfCharacterSet(country->CharacterSet().GetValue()));

  const int width = screen->GetWidth(), height = screen->GetHeight();
  CTerminalColorCanvas canvas(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              static_cast<int>(block.BgColor().Get()));
  if (canvas.GetWidth() == 0 || canvas.GetHeight() == 0) return false;
  {
    DrawingScope scope(canvas);
    const DRect all(0, 0, width - 1, height - 1);
    DGraphicBlock* background = FindBackgroundBlock(block);
    // Every static object (lines, rectangles, texts, symbols) under every
    // dynamic one, the background block's under the block's own.
    for (bool staticPass : {true, false}) {
      if (background) DrawPass(*background, canvas, all, staticPass);
      DrawPass(block, canvas, all, staticPass);
    }
    if (DKeyField* keys = block.GetKeyField())
      if (auto* rules = RulesOf<KeyFieldRules>(CurrentCodecForType(DKeyField::kTypeId)))
        rules->DrawKeyField(canvas, *keys);
  }
  QImage image = canvas.GetImage();
  if (image.isNull()) return false;
  picture = image;
  return true;
}

void InstallBlockPictureRenderer() { SetBlockPictureRenderer(&DrawGraphicBlockPicture); }
