/*
 * Draws a graphic block into an image by pointing the global raster targets at a temporary canvas,
 * painting the objects in two passes and then the key field. The size and the code page come from
 * the current terminal, so without a terminal screen there is no picture. The object walk and the
 * background lookup are separate functions, which lets other views draw a block in the same order
 * on their own canvas.
 */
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
  // The previous targets are read in the initializers, before the body replaces them, so scopes
  // can be nested. The window target points at a member of this object, which is why the scope
  // must not be copied and must outlive the drawing.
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

}  // namespace

// Each missing link (setting off, no project, no container, no such block, not a graphic block)
// gives null. A block that names itself as its background gives null too, otherwise its objects
// would be painted twice.
DGraphicBlock* FindBackgroundBlock(DGraphicBlock& block) {
  if (!block.PreloadBlock().IsActive() || !block.PreloadBlock().Get()) return nullptr;
  auto* project = dynamic_cast<DProject*>(FindProjectOf(block));
  ProjectAccess* access = project ? ProjectAccess::Find(project) : nullptr;
  DBlockContainer* blocks = access ? access->GetBlockContainer() : nullptr;
  auto* background = blocks ? dynamic_cast<DGraphicBlock*>(blocks->FindBlock(block.PreloadBlockNo().Get())) : nullptr;
  return background == &block ? nullptr : background;
}

namespace {

void DrawPass(DGraphicBlock& block, CTerminalCanvas& canvas, const DRect& area, bool staticPass,
              const BlockObjectFilter* skip) {
  DContainer::Position pos;
  // Walks from the last child to the first, so the front object is painted last and covers the
  // others.
  for (DBase* child = block.GetLastChild(pos); child; child = block.GetPrevChild(pos)) {
    auto* object = dynamic_cast<DGrObject*>(child);
    if (!object || !object->IntersectsRect(area) || object->GetParentGroup()) continue;
    // The filter may be a null pointer (background block) or an empty function (the default
    // argument); calling an empty one would throw, so both are tested first.
    if (skip && *skip && (*skip)(*object)) continue;
    if (staticPass)
      object->DrawFirstPass(canvas, 0);
    else
      object->DrawSecondPass(canvas, 0);
  }
}

}  // namespace

void DrawBlockObjects(DGraphicBlock& block, DGraphicBlock* background, CTerminalCanvas& canvas, const DRect& area,
                      const BlockObjectFilter& skip) {
  // The static pass covers both blocks before the dynamic one starts, so a dynamic object of the
  // background is painted over a static object of the block itself.
  for (bool staticPass : {true, false}) {
    if (background) DrawPass(*background, canvas, area, staticPass, nullptr);
    DrawPass(block, canvas, area, staticPass, &skip);
  }
}

void DrawBlockKeyField(DGraphicBlock& block, CTerminalCanvas& canvas) {
  if (DKeyField* keys = block.GetKeyField())
    if (auto* rules = RulesOf<KeyFieldRules>(CurrentCodecForType(DKeyField::kTypeId)))
      rules->DrawKeyField(canvas, *keys);
}

namespace {

// The code page a block's picture is drawn with. Only the Russian set (9)
// draws with the Cyrillic page here; the Cyrillic set (7), which the
// terminal's own fonts give the Cyrillic page (CodePageOfCharacterSet),
// draws its block pictures with the 850 page, as every set not named.
int BlockCodePageOfCharacterSet(int characterSet) {
  return characterSet == 7 ? 850 : CodePageOfCharacterSet(characterSet);
}

}  // namespace

void SelectBlockCodePage() {
  TerminalModel* terminal = GetCurrentTerminal();
  DSetupCountry* country = terminal ? GetCurrentSetupCountry() : nullptr;
  // Without a terminal or setup country the code page stays as it was.
  if (country) terminal->SelectCodePage(BlockCodePageOfCharacterSet(country->CharacterSet().GetValue()));
}

bool DrawGraphicBlockPicture(DGraphicBlock& block, QImage& picture) {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  if (!screen || screen->GetWidth() <= 0 || screen->GetHeight() <= 0) return false;
  SelectBlockCodePage();

  const int width = screen->GetWidth(), height = screen->GetHeight();
  CTerminalColorCanvas canvas(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              static_cast<int>(block.BgColor().Get()));
  if (canvas.GetWidth() == 0 || canvas.GetHeight() == 0) return false;
  {
    // The inner block ends the scope before the image is taken, so the earlier targets are back on
    // every way out. The area's corners are pixels: a screen 240 wide gives 0 to 239.
    DrawingScope scope(canvas);
    DrawBlockObjects(block, FindBackgroundBlock(block), canvas, DRect(0, 0, width - 1, height - 1));
    DrawBlockKeyField(block, canvas);
  }
  QImage image = canvas.GetImage();
  if (image.isNull()) return false;
  // Assigned only after the last check, so a failure leaves the caller's picture alone.
  picture = image;
  return true;
}

void InstallBlockPictureRenderer() { SetBlockPictureRenderer(&DrawGraphicBlockPicture); }
