// Printing of data objects: the two-pass protocol of one object and the
// helpers of the property listings, all written through the print formatter.

#include <cstdio>

#include "print/PrintContext.h"
#include "print/PrintExtent.h"
#include "model/core/DBase.h"
#include "model/core/ErrorText.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"

// ---- the formatter's property and string-table helpers ----
//
// The formatter knows nothing of properties or of the string table; these
// members of it are the data model's, so they are defined here.

bool PrintContext::PrintLabelValueById(uint32_t labelId, const std::string& value) {
  return PrintLabelValue(LoadOemString(labelId), value);
}

bool PrintContext::PrintAttribute(const std::string& label, const Property& property) {
  // An inactive property prints nothing but still answers true, so a caller that stops at the
  // first false goes on to its next line.
  if (!property.IsActive()) return true;
  return PrintLabelValue(label, property.ToString());
}

bool PrintContext::PrintAttributeById(uint32_t labelId, const Property& property) {
  if (!property.IsActive()) return true;
  return PrintLabelValue(LoadOemString(labelId), property.ToString());
}

bool PrintContext::PrintSectionValueById(uint32_t labelId, const std::string& value, int wrap) {
  return PrintSectionValue(LoadOemString(labelId), value, wrap);
}

bool PrintContext::PrintCentredTitleById(uint32_t textId) { return PrintCentredTitle(LoadOemString(textId)); }

// ---- one object ----

bool DBase::Print(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // Answering true for an object that is left out matters to DContainer::PrintBody, which ends its
  // list at the first false.
  if (!IsSupported() || !IsPrinted(ctx, options)) return true;
  if (extent.Enter(ctx)) {
    bool newPage = WantsNewPage(ctx, options);
    // The test for the page start avoids an empty page when the previous object has just ended
    // one.
    if (newPage && !ctx.IsAtPageStart()) ctx.NewPage();
    // Position, extent and tab stops are taken before the body runs, because the body may change
    // all three and a second layout must start from the same state.
    PrintPosition saved = ctx.GetPosition();
    PrintExtent savedExtent = extent;
    TabStopArray* savedTabs = ctx.GetTabStops();
    extent.MarkStart(ctx);
    PrintBody(ctx, extent, options);
    // Only the measuring pass may move the body. An object that asked for a new page is left
    // alone, since it already starts at the top of one. Example: a body that starts on page 3 and
    // ends on page 4 is laid out again from the top of a new page.
    if (!newPage && ctx.IsMeasuring() && KeepTogether(ctx, options) && ctx.GetPosition().page != saved.page) {
      // The body ran over a page end: lay it out again from the top of the
      // next page so that it stays in one piece.
      ctx.SetPosition(saved);
      // Going back to the copy drops what the first layout recorded, so the start and end marks
      // belong to the second one.
      extent = savedExtent;
      ctx.SetTabStops(savedTabs);
      ctx.NewPage();
      extent.MarkStart(ctx);
      PrintBody(ctx, extent, options);
    }
    extent.MarkEnd(ctx);
    // The body may have set its own tab stops; the next object must find the earlier ones.
    ctx.SetTabStops(savedTabs);
  }
  return extent.MoreToPrint(ctx);
}

bool DBase::PrintAllProperties(PrintContext& ctx) {
  ctx.PrintThinSeparator(true);
  if (!ctx.PrintSectionValue(GetDisplayName(), "", 0)) return false;
  // Inactive properties and those with empty text are passed over. A line that cannot be printed
  // answers Stop, which makes VisitProperties, and so this method, answer false.
  return VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    if (!p.IsActive()) return Visit::Next;
    std::string text = p.ToString();
    if (text.empty()) return Visit::Next;
    return ctx.PrintLine("\t" + std::string(p.GetKey()) + "\t: " + text, 2) ? Visit::Next : Visit::Stop;
  });
}

// Builds address, index, optional type name, extra text and symbol in that order. Base "A", index
// 2, type "WORD", extra "x" and symbol "Motor" give "A I2 WORD x", a tab, then "Motor ". An index
// of 0 is not shown.
std::string DBase::FormatIOAddress(PrintContext& ctx, IOProperty& io, const std::string& extra, int width) {
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  io.SplitAddress(base, index, datatype, name);
  std::string text = base + " ";
  if (index != 0) text += "I" + crt::Ultoa(index);
  if (io.ShowsDatatypeInListing()) {
    std::string suffix, typeName;
    int16_t code = 0;
    io.GetDatatypeString(datatype, suffix, typeName, code);
    text += " " + typeName;
  }
  text += " " + extra + "\t";
  std::string symbol = io.GetName();
  // A width of 0 means no limit. Otherwise the symbol loses one char at a time from its end until
  // it measures at most width - 10, so a width of 100 leaves room for 90; it may end up empty.
  if (width != 0) {
    while (!symbol.empty() && ctx.GetTextWidth(symbol) > width - 10) symbol.pop_back();
  }
  text += symbol + " ";
  return text;
}

bool DBase::PrintIOProperty(PrintContext& ctx, const std::string& label, IOProperty& io, const std::string& extra) {
  if (!io.IsActive()) return true;
  std::string base, name;
  uint32_t index = 0;
  int32_t datatype = 0;
  io.SplitAddress(base, index, datatype, name);
  // A property without an address is left out of the listing and does not count as a failure.
  if (base.empty()) return true;
  return ctx.PrintLine("\t" + label + "\t: " + FormatIOAddress(ctx, io, extra, 0), 2);
}

bool DBase::PrintIOPropertyById(PrintContext& ctx, uint32_t labelId, IOProperty& io, const std::string& extra) {
  return PrintIOProperty(ctx, LoadOemString(labelId), io, extra);
}

bool DBase::PrintLineById(PrintContext& ctx, uint32_t stringId) {
  return PrintPositionLine(ctx, LoadOemString(stringId));
}

bool DBase::PrintPositionLine(PrintContext& ctx, const std::string& text) {
  uint32_t a = 0, b = 0;
  GetPrintPosition(a, b);
  char pos[48];
  // Position 1, 2 after the text "Name" gives "NAME  [1,2]". Objects that do not override
  // GetPrintPosition show [0,0].
  std::snprintf(pos, sizeof pos, "  [%u,%u]", a, b);
  ctx.PrintThinSeparator(true);
  return ctx.PrintSectionText(crt::ToUpperAscii(text + pos), 0);
}

bool DBase::PrintPositionPropertyLine(PrintContext& ctx, uint32_t labelId, const std::string& a, const std::string& b,
                                      const std::string& c) {
  uint32_t first = 0, second = 0;
  GetPrintPosition(first, second);
  char pos[48];
  // Each number is padded to three places so that the column lines up: 7 and 12 give "[  7, 12]".
  std::snprintf(pos, sizeof pos, "[%3u,%3u]", first, second);
  std::string label = crt::ToUpperAscii(LoadOemString(labelId));
  return ctx.PrintLine(label + "\t" + pos + "\t" + a + "\t" + b + "\t" + c, 2);
}

std::string DBase::FormatTwoValues(const std::string& a, const std::string& b) {
  char buf[600];
  // The values are right-aligned in at least eight places, and longer ones are not shortened to
  // eight. The buffer limits the whole result to 599 chars.
  std::snprintf(buf, sizeof buf, "0[%8s] 1[%8s]", a.c_str(), b.c_str());
  return buf;
}
