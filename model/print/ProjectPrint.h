#pragma once
// The printout of the current project, as the list views, the block editors
// and the block manager print it: one report object (a PrintContext) made
// when printing begins, a measuring pass that counts the pages, one pass per
// page, and the report object deleted when printing ends.

#include <functional>

#include "print/PrintContext.h"
#include "model/core/PrintOptions.h"

class QPagedPaintDevice;

// What the printout needs of the project side: the root object's print
// selection, the current terminal's screen width, the current project's print
// operation and its document header's title block. The program installs it
// at start-up; without one a printout is a single empty page.
class ProjectPrintSource {
 public:
  virtual ~ProjectPrintSource() = default;
  // The root object's print selection; null when there is no root object.
  virtual const PrintOptions* GetPrintOptions() = 0;
  // The current terminal's screen width in pixels (1 without a terminal).
  virtual int GetTerminalScreenWidth() = 0;
  // Prints the current project (its sections) with the report object.
  virtual bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) = 0;
  // Draws the title block of the project's document header on the page
  // being printed.
  virtual void PrintTitleBlock(PrintContext& ctx, const PrintOptions& options) = 0;

  // Not owned; null uninstalls.
  static void Install(ProjectPrintSource* source);
  static ProjectPrintSource* Installed();
};

// The report object: null outside printing.
PrintContext* GetReportObject();

// Makes the report object and runs the measuring pass; sets the drawing
// rectangle of the print information to the whole page and its page range to
// the pages the project takes.
void PrintProjectBegin(PrintDevice& device, PrintInfo& info);
// The page needs no preparation: the formatter works in device units.
void PrintProjectPrepareDC(PrintDevice& device, PrintInfo& info);
// Prints the page info.currentPage.
void PrintProjectPage(PrintDevice& device, PrintInfo& info);
// Deletes the report object.
void PrintProjectEnd();

// The whole print job on a paged device (a printer or a PDF writer): begin,
// the pages fromPage to toPage (0 = the first or last page of the printout,
// clamped to the printout's range), end. canBitBlt false prints as on a
// text-only printer. Answers the number of pages printed, 0 when the device
// could not be painted on.
// keepGoing, when given, is asked before each page after the first (with
// that page's number): false ends the job there.
int PrintProjectTo(QPagedPaintDevice& device, bool canBitBlt, int fromPage = 0, int toPage = 0,
                   const std::function<bool(int page)>& keepGoing = {});
