/*
 * Prints the current project through one report that lives from the begin call to the end call and
 * is shared by the calls between. The begin call runs the page code once in measuring mode to find
 * the page range. Each real page then runs the same code again, so the source goes through the
 * whole project every time, with the context restarted for the page in the print information. The
 * project side is reached through the installed source pointer, which is not owned.
 */
#include "model/print/ProjectPrint.h"
#include "print/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

ProjectPrintSource* g_source = nullptr;

// Column widths in characters of a project printout's default tab stops.
constexpr int32_t kDefaultColumns[] = {9, 35, 48, 50, 52, 53, 55, 60, 65, 70, 80};

struct Report {
  std::unique_ptr<PrintContext> context;
  PrintOptions options;  // the selection this printout prints
  TabStopArray defaultColumns;
};
std::unique_ptr<Report> g_report;

// Falls back to default options without a source or root object, so nothing of an earlier
// selection stays.
void CopyRootOptions(PrintOptions& options) {
  const PrintOptions* root = g_source ? g_source->GetPrintOptions() : nullptr;
  if (root)
    options.Assign(*root);
  else
    options.Assign(PrintOptions());
}

}  // namespace

void ProjectPrintSource::Install(ProjectPrintSource* source) { g_source = source; }
ProjectPrintSource* ProjectPrintSource::Installed() { return g_source; }

PrintContext* GetReportObject() { return g_report ? g_report->context.get() : nullptr; }

void PrintProjectBegin(PrintDevice& device, PrintInfo& info) {
  WaitCursor wait;
  g_report = std::make_unique<Report>();
  CopyRootOptions(g_report->options);
  const QPaintDevice* paintDevice = device.painter->device();
  info.drawRect = {0, 0, paintDevice->width(), paintDevice->height()};
  int screenWidth = g_source ? g_source->GetTerminalScreenWidth() : 1;
  // The options must be copied before this, since the context takes its compact setting when it is
  // made.
  g_report->context =
      std::make_unique<PrintContext>(device, info, g_report->options.printCompact != 0, screenWidth);
  PrintContext& ctx = *g_report->context;

  const PrintPosition start = ctx.GetPosition();
  ctx.SetMeasuring(true);
  PrintProjectPage(device, info);
  ctx.SetMeasuring(false);

  const PrintExtent& root = ctx.GetRootExtent();
  // Measured pages 1 to 4 with the position at the top of page 4 give the range 1 to 3. The range
  // never shrinks below one page, as last is raised to first.
  int first = std::max(1, root.GetStartPage());
  int last = root.GetEndPage();
  if (ctx.IsAtPageStart()) --last;  // the last page would stay empty
  info.minPage = first;
  info.maxPage = std::max(first, last);
  ctx.SetPosition(start);
}

void PrintProjectPrepareDC(PrintDevice&, PrintInfo&) {}

void PrintProjectPage(PrintDevice& device, PrintInfo& info) {
  if (!g_report) return;
  Report& report = *g_report;
  PrintContext& ctx = *report.context;
  CopyRootOptions(report.options);
  report.defaultColumns.Set(kDefaultColumns, static_cast<int>(std::size(kDefaultColumns)));
  ctx.SetColumns(report.defaultColumns);
  ctx.Restart(device, info);
  if (!g_source) return;
  g_source->PrintProject(ctx, ctx.GetRootExtent(), report.options);
  // The title block only draws; the measuring pass has nothing to draw.
  if (!ctx.IsMeasuring()) g_source->PrintTitleBlock(ctx, report.options);
}

void PrintProjectEnd() { g_report.reset(); }

int PrintProjectTo(QPagedPaintDevice& device, bool canBitBlt, int fromPage, int toPage,
                   const std::function<bool(int page)>& keepGoing) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  PrintDevice printDevice{&painter, canBitBlt};
  PrintInfo info;
  PrintProjectBegin(printDevice, info);
  // In a printout of pages 1 to 5, asking for 4 to 9 prints 4 and 5; asking for 7 onwards leaves
  // the loop empty and answers 0.
  int first = fromPage > 0 ? std::max(fromPage, info.minPage) : info.minPage;
  int last = toPage > 0 ? std::min(toPage, info.maxPage) : info.maxPage;
  int printed = 0;
  for (int page = first; page <= last; ++page) {
    // Asked before newPage, so a refused page leaves no blank sheet. The first page needs neither,
    // as beginning to paint has opened it.
    if (printed > 0 && keepGoing && !keepGoing(page)) break;
    if (printed > 0 && !device.newPage()) break;
    info.currentPage = page;
    PrintProjectPrepareDC(printDevice, info);
    PrintProjectPage(printDevice, info);
    ++printed;
  }
  PrintProjectEnd();
  painter.end();
  return printed;
}
