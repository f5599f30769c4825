/*
 * Prints one object through the project printout, either to a PDF whose text is read back with
 * pdftotext or onto one picture per page. Both ways wrap the object in a source that installs
 * itself on construction, so it must exist before printing starts and outlive the last print call.
 * The picture route counts pages first, then draws each with the same print info.
 */
#include "support/PrintToText.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model/print/ProjectPrint.h"
#include "model/core/DBase.h"

namespace testprint {
namespace {

void EnsureGuiApplication() {
  // An application that already exists is kept. Otherwise the statics matter: QGuiApplication
  // holds argc by reference, so it must live as long as the application.
  if (qGuiApp) return;
  static int argc = 1;
  static char name[] = "jv_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The project side of the printout: the one object as the project's only
// section, on a screen one pixel wide unless the caller says otherwise.
class SingleObjectSource : public ProjectPrintSource {
 public:
  SingleObjectSource(DBase& object, const PrintOptions& options, int screenWidth = 1)
      : object_(object), options_(options), screenWidth_(screenWidth) {
    Install(this);
  }
  ~SingleObjectSource() override { Install(nullptr); }
  const PrintOptions* GetPrintOptions() override { return &options_; }
  int GetTerminalScreenWidth() override { return screenWidth_; }
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    // When the extent is not entered, the object is not printed and neither mark is set.
    if (!extent.Enter(ctx)) return extent.MoreToPrint(ctx);
    extent.MarkStart(ctx);
    if (PrintExtent* child = extent.GetChild(0)) object_.Print(ctx, *child, options);
    extent.MarkEnd(ctx);
    return extent.MoreToPrint(ctx);
  }
  void PrintTitleBlock(PrintContext&, const PrintOptions&) override {}

 private:
  DBase& object_;
  PrintOptions options_;
  int screenWidth_;
};

}  // namespace

std::string PrintObjectToText(DBase& object, const PrintOptions& options, const std::string& name) {
  EnsureGuiApplication();
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "printouts";
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".pdf")).string();
  {
    // The inner scope destroys the writer, then the source, before pdftotext opens the file.
    SingleObjectSource source(object, options);
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    PrintProjectTo(writer, true);
  }
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  // waitForFinished also answers false when the program never started, so the exit code is read
  // only after a finished run.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

std::vector<QImage> PrintObjectToImages(DBase& object, const PrintOptions& options, int dotsPerInch,
                                        int screenWidth) {
  EnsureGuiApplication();
  const QSize size = QPageSize(QPageSize::A4).sizePixels(dotsPerInch);
  auto paper = [&] {
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    // An inch is 0.0254 metres: 144 dots per inch give 5669 per metre.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    return page;
  };
  SingleObjectSource source(object, options, screenWidth);
  QImage counting = paper();
  QPainter countingPainter(&counting);
  PrintDevice countingDevice{&countingPainter, true};
  PrintInfo info;
  PrintProjectBegin(countingDevice, info);
  std::vector<QImage> pages;
  // Both ends count: pages 1 to 3 give three pictures, and a maximum below the minimum gives none.
  for (int n = info.minPage; n <= info.maxPage; ++n) {
    QImage page = paper();
    {
      // The painter must end before its picture is copied into the list.
      QPainter painter(&page);
      PrintDevice device{&painter, true};
      info.currentPage = n;
      PrintProjectPrepareDC(device, info);
      PrintProjectPage(device, info);
    }
    pages.push_back(page);
  }
  PrintProjectEnd();
  return pages;
}

}  // namespace testprint
