/*
 * Fits instrument objects to the limits of a terminal model: addresses travel with a type code,
 * rules and properties are looked up by key, and sizes come from the model's screen or the
 * generation's renderer. FitPlotToScreen rests on ScreenWidth and ScreenHeight, so it has bounds
 * to work with even for a model without a screen. The layout itself stays with the caller, who
 * passes it in as a function.
 */
#include "codec/objects/InstrumentSupport.h"

#include <algorithm>

#include "codec/framework/FieldHelpers.h"
#include "comm/TransferFrame.h"
#include "model/blocks/DGrObject.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "codec/lists/PropertyAccess.h"
#include "platform/CachedCast.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "render/RendererC.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace instrument {

bool IsQovModel(const TerminalModel& model) {
  // The class alone does not decide: an object of this class with an id from R700V1 on is refused,
  // so the answer depends on the order of the ModelId values.
  auto* m = dynamic_cast<const TerminalQOV50_230*>(&model);
  return m && static_cast<int>(m->GetModelId()) < static_cast<int>(ModelId::R700V1);
}

bool WriteIOField(TransferFrame& frame, const TerminalModel& model, const IOProperty& address) {
  return frame.WriteText(FormatIOForTerminal(model, address)) && frame.WriteShort(CodecIOTypeCode(model, address));
}

bool ReadIOField(TransferFrame& frame, const TerminalModel& model, IOProperty& address, bool keepEmpty) {
  std::string text;
  if (!frame.ReadText(text)) return false;
  if (!frame.LastFieldEmpty() || !keepEmpty) address.SetAndGetText(ParseIOFromTerminal(text));
  uint32_t code = 0;
  // The address is stored by now, so a record that ends here answers false with the address
  // already changed.
  if (!frame.ReadDword(code)) return false;
  // An empty code leaves the type alone, whatever keepEmpty says.
  if (!frame.LastFieldEmpty()) CodecSetIOTypeCode(model, address, code);
  return true;
}

int CheckRulesInOrder(const DescribedCodec& codec, DBase& object, Property** failing) {
  for (const PropertyRule* rule : codec.GetRules()) {
    if (!rule->inValidateAll || rule->check == ValueCheck::None) continue;
    Property* p = FindObjectProperty(object, rule->key);
    // A property the object lacks is passed over, not reported, and the null test must come before
    // IsUsed takes the reference.
    if (!p || !codec.IsUsed(*rule, *p)) continue;
    if (const int code = codec.RunCheck(*rule, *p)) {
      if (failing) *failing = p;
      return code;
    }
  }
  return 0;
}

bool PropertyDiffers(const DBase& object, const DBase& reference, const char* key, int index) {
  return PropertyDiffers(FindObjectProperty(object, key, index), reference, key, index);
}

bool PropertyDiffers(const Property* p, const DBase& reference, const char* key, int index) {
  // A property missing from the object counts as no difference.
  return p && codecprops::PropertyDiffers(p, FindObjectProperty(reference, key, index));
}

int ScreenWidth(TerminalModel& model) {
  TerminalScreenInfo* screen = model.GetScreenInfo();
  return screen && screen->GetWidth() > 0 ? screen->GetWidth() : 240;
}

int ScreenHeight(TerminalModel& model) {
  TerminalScreenInfo* screen = model.GetScreenInfo();
  return screen && screen->GetHeight() > 0 ? screen->GetHeight() : 128;
}

void FontZeroCell(Generation generation, int& width, int& height) {
  // This cell stands when the switch matches no generation.
  width = 5;
  height = 5;
  switch (generation) {
    case Generation::Qov: termC::TermGetFontCellSize(0, width, height); break;
    case Generation::R700: termB::TermGetFontCellSize(0, width, height); break;
    case Generation::R300: termA::TermGetFontCellSize(0, width, height); break;
  }
}

int LongestLabel(std::span<const double> values) {
  size_t longest = 0;
  // For 0.5 and -12.5 the lengths are 3 and 5, so the answer is 5; no values give 0.
  for (double v : values) longest = std::max(longest, crt::Formatg(v).size());
  return static_cast<int>(longest);
}

DRect FitPlotToScreen(TerminalModel& model, DRect rect, bool byMissing,
                      const std::function<DRect(const DRect&)>& layout) {
  const int width = ScreenWidth(model), height = ScreenHeight(model);
  // Left and top are corrected last, so they win when the rectangle is too large: on a 240 pixel
  // screen, 10 to 300 moves to -51 to 239 and then to 0 to 290.
  auto keepOn = [&] {
    if (rect.Right() > width - 1) rect.Offset(DPoint(width - 1 - rect.Right(), 0));
    if (rect.Bottom() > height - 1) rect.Offset(DPoint(0, height - 1 - rect.Bottom()));
    if (rect.Left() < 0) rect.Offset(DPoint(-rect.Left(), 0));
    if (rect.Top() < 0) rect.Offset(DPoint(0, -rect.Top()));
  };
  keepOn();
  // Each round grows the rectangle; the screen bounds the rounds.
  for (int round = 0; round < width + height; ++round) {
    const DRect plot = layout(rect);
    // A positive number means crossed edges: a plot from 30 to 22 misses 8 pixels, while equal
    // edges miss 0 and pass.
    const int missingWidth = plot.Left() - plot.Right(), missingHeight = plot.Top() - plot.Bottom();
    if (missingWidth <= 0 && missingHeight <= 0) break;
    const DRect before = rect;
    if (byMissing) {
      if (missingHeight > 0) rect.bottomRight.y += missingHeight;
      if (missingWidth > 0) rect.bottomRight.x += missingWidth;
      keepOn();
    } else {
      if (missingHeight > 0) {
        if (rect.Bottom() < height - 1)
          ++rect.bottomRight.y;
        else if (rect.Top() > 0)
          --rect.topLeft.y;
      }
      if (missingWidth > 0) {
        if (rect.Right() < width - 1)
          ++rect.bottomRight.x;
        else if (rect.Left() > 0)
          --rect.topLeft.x;
      }
    }
    // Growth by single pixels can stall once the short side spans the screen. The whole screen
    // then gets one more layout, and a stall there ends the search.
    if (rect == before) {
      const DRect screen(0, 0, width - 1, height - 1);
      if (rect == screen) break;
      rect = screen;
    }
  }
  return rect;
}

// Asked of every object a count of the sizes or a default meets.
DGrObject* AsGraphic(DBase& object) { return CachedCast<DGrObject>(&object); }
const DGrObject* AsGraphic(const DBase& object) { return CachedCast<const DGrObject>(&object); }

}  // namespace instrument
