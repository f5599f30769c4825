/*
 * Holds the graphic editor's tool commands as one table and answers from a row whether its command
 * is enabled, whether it is checked, and how it is put into the engine. Enabling depends on the
 * block and the current terminal, while the check mark depends only on the engine's state.
 */
#include "editors/GraphCommands.h"

#include <algorithm>

#include "editors/CGraphEditor.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"

namespace {

using R = ToolRule;

// Values follow the field order of ToolCommand, with the polyLine and palette flags last. Rows
// 32872 and 32823 agree in type, fill and frame style; only the palette flag makes their check
// marks differ.
constexpr ToolCommand kTools[] = {
    {32797, 1, 0, -1, -1, R::Always},
    {32798, 2, 0, -1, -1, R::Always},
    {32799, 3, 0, -1, -1, R::Always},
    {32800, 4, 44, -1, -1, R::Supported},
    {32923, 4, 44, -1, -1, R::Supported, true},
    {32801, 4, 39, 0, -1, R::Supported},
    {32844, 4, 39, 1, -1, R::Supported},
    {32802, 4, 49, 0, 0, R::Supported},
    {32845, 4, 49, 1, 0, R::Supported},
    {32872, 4, 49, 0, 1, R::Colours},
    {32860, 4, 49, 0, 2, R::Colours},
    {32873, 4, 49, 1, 1, R::Colours},
    {32861, 4, 49, 1, 2, R::Colours},
    {32823, 4, 49, 0, 1, R::Colours, false, true},
    {32803, 4, 30, -1, -1, R::Supported},
    {32804, 4, 50, -1, -1, R::Supported},
    {32805, 4, 51, -1, -1, R::Supported},
    {32830, 4, 40, -1, -1, R::Supported},
    {32874, 4, 43, -1, -1, R::Supported},
    {32875, 4, 52, -1, -1, R::Supported},
    {32806, 4, 37, -1, -1, R::Supported},
    {32807, 4, 36, -1, -1, R::Supported},
    {32808, 4, 35, -1, -1, R::Supported},
    {32876, 4, 48, -1, -1, R::Supported},
    {32810, 4, 26, -1, -1, R::Supported},
    {32811, 4, 24, -1, -1, R::Supported},
    {32812, 4, 29, -1, -1, R::Supported},
    {32813, 4, 54, -1, -1, R::Trend},
    {32814, 4, 27, -1, -1, R::Supported},
    {32815, 4, 28, -1, -1, R::Supported},
    {32816, 4, 46, -1, -1, R::Supported},
    {32817, 4, 45, -1, -1, R::Supported},
    {32818, 4, 31, -1, -1, R::Supported},
    {32851, 4, 34, -1, -1, R::Supported},
    {32856, 4, 25, -1, -1, R::Supported},
    {33100, 4, 47, -1, -1, R::Supported},
    {32819, 4, 32, -1, -1, R::Supported},
    {32820, 4, 33, -1, -1, R::Supported},
    {32852, 4, 23, -1, -1, R::Supported},
    {32899, 4, 95, -1, -1, R::Supported},
    {35000, 4, 55, -1, -1, R::Supported},
};

int ColourCount() {
  TerminalModel* t = GetCurrentTerminal();
  TerminalScreenInfo* s = t ? t->GetScreenInfo() : nullptr;
  // Without a terminal or screen the answer is 2, which disables the Colours commands, since they
  // need more than 2.
  return s ? s->GetColorCount() : 2;
}

// The trend objects of every graphic block of the project.
int ProjectTrends() {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  int n = 0;
  if (blocks)
    blocks->ForEachChild([&](DBase& b) {
      if (auto* g = dynamic_cast<DGraphicBlock*>(&b)) n += g->CountTrends();
    });
  return n;
}

}  // namespace

std::span<const ToolCommand> GraphToolCommands() { return kTools; }

const ToolCommand* FindGraphToolCommand(int id) {
  // The first match wins, so an id may stand in the table only once.
  auto it = std::find_if(std::begin(kTools), std::end(kTools), [&](const ToolCommand& c) { return c.id == id; });
  return it == std::end(kTools) ? nullptr : it;
}

bool IsGraphToolEnabled(const ToolCommand& c, DGraphicBlock* block) {
  // This comes before the block test, so these commands stay enabled with no block at all.
  if (c.rule == R::Always) return true;
  if (!block || !block->IsOutsideReservedBlock()) return false;
  if (c.rule == R::Editable) return true;
  // The Trend rule below dereferences the result of the same lookup, so this null test has to come
  // first.
  if (!CurrentCodecForType(c.type)) return false;
  if (c.rule == R::Colours) return ColourCount() > 2;
  if (c.rule == R::Trend) {
    const int maximum = CurrentCodecForType(c.type)->GetMaxTrends();
    // A maximum of 0 means no limit. With a maximum of 4 the command is enabled at 3 trends in the
    // project and disabled at 4.
    return maximum == 0 || ProjectTrends() < maximum;
  }
  return true;
}

bool IsGraphToolChecked(const ToolCommand& c, const CGraphEditor& e) {
  if (e.GetTool() != c.tool) return false;
  if (c.tool != CGraphEditor::kCreateObject) return true;
  if (e.GetObjectType() != c.type) return false;
  // The straight line and polyline rows share tool and type, so only the engine's mode tells them
  // apart.
  if (c.type == CGraphEditor::kLineType) return c.polyLine == e.IsPolyLineMode();
  // The palette row is checked for every frame style but 0, not just for the style it sets itself.
  if (c.palette) return e.GetFrameStyle() != 0;
  // A -1 skips the comparison: row 32844 is checked for any frame style as long as the engine is
  // set to filled.
  if (c.filled >= 0 && e.IsFilled() != (c.filled != 0)) return false;
  if (c.frameStyle >= 0 && e.GetFrameStyle() != c.frameStyle) return false;
  return true;
}

void ChooseGraphTool(const ToolCommand& c, CGraphEditor& e) {
  // Starting a polyline replaces the whole tool choice, so the row's type, fill and frame style
  // are not applied.
  if (c.polyLine) {
    e.StartPolyLine();
    return;
  }
  e.SetTool(c.tool, c.type);
  if (c.filled >= 0) e.SetFilled(c.filled != 0);
  if (c.frameStyle >= 0) e.SetFrameStyle(c.frameStyle);
}
