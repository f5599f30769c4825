/*
 * Prints a network list by switching the print context to the list's columns, printing the
 * children through the base container, then putting the previous tab stops back.
 */
#include "terminal/setup/network/NetSetupList.h"

#include "print/PrintContext.h"
#include "model/core/PrintOptions.h"

namespace netlist {

bool IsPrinted(const PrintOptions& options) { return options.printSetup != 0; }

bool WantsNewPage(PrintContext& ctx) { return !ctx.IsCompact(); }

bool PrintList(DContainer& list, PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (list.IsEmpty()) return true;
  static constexpr int32_t kColumns[] = {9, 40, 40};
  TabStopArray columns(kColumns, 3);
  TabStopArray* previous = ctx.SetColumns(columns);
  bool ok = ctx.PrintThickSeparator();
  if (ok) {
    ctx.PrintCentredTitle(list.GetDisplayName());
    // The qualified call bypasses the list's PrintBody override, which calls PrintList and would
    // recurse.
    ok = list.DContainer::PrintBody(ctx, extent, options);
  }
  ctx.SetTabStops(previous);
  return ok;
}

}  // namespace netlist
