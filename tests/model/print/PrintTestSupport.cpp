/*
 * Runs project printouts without a printer and turns the result into data that tests can compare.
 * A TestPrintSource installs itself as the project side and passes each print call to the test's
 * body; PrintToPdf or an ImagePage supplies the device to print on. PdfPages and PdfWords then run
 * pdftotext on the finished file and split its output into pages or positioned words. The source
 * must be alive while printing, since its destructor puts the earlier one back.
 */
#include "PrintTestSupport.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

void EnsureGuiApplication() {
  // QGuiApplication keeps references to argc and argv for as long as it lives, so these are static
  // and not locals.
  static int argc = 1;
  static char name[] = "model_print_tests";
  static char* argv[] = {name, nullptr};
  // The static initializer runs once, and an application that already exists is used as it is. The
  // new one is never deleted, so it outlasts every test.
  static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

ImagePage::ImagePage(bool canBitBlt, int dpi, int width, int height)
    : image_(width, height, QImage::Format_RGB32) {
  EnsureGuiApplication();
  // QImage takes its resolution in dots per metre. Adding 0.5 rounds to the nearest: 150 / 0.0254
  // = 5905.51 becomes 5906.
  const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  image_.fill(Qt::white);
  painter_.begin(&image_);
  // The device points to this object's own painter, so it can be used only while the page exists
  // and before End.
  device_ = {&painter_, canBitBlt};
  info_.drawRect = {0, 0, width, height};
}

TestPrintSource::TestPrintSource(Body b) : body(std::move(b)), previous_(ProjectPrintSource::Installed()) {
  // A new PrintOptions holds 0 here; 999 is the default that a profile without the key gives.
  options.printTo = 999;
  ProjectPrintSource::Install(this);
}

TestPrintSource::~TestPrintSource() { ProjectPrintSource::Install(previous_); }

bool TestPrintSource::PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& opts) {
  return PrintObject(ctx, extent, [&] { return body(ctx, extent, opts); });
}

void TestPrintSource::PrintTitleBlock(PrintContext& ctx, const PrintOptions&) {
  ++titleBlockCalls;
  if (titleBlock) titleBlock(ctx);
}

bool PrintObject(PrintContext& ctx, PrintExtent& extent, const std::function<bool()>& body) {
  if (extent.Enter(ctx)) {
    extent.MarkStart(ctx);
    // The body's result is dropped. Whether to go on is decided by the extent alone, also when the
    // body was not entered.
    body();
    extent.MarkEnd(ctx);
  }
  return extent.MoreToPrint(ctx);
}

std::string ScratchPath(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "model_print";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

int PrintToPdf(const std::string& path, bool canBitBlt, int fromPage, int toPage) {
  EnsureGuiApplication();
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(300);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  return PrintProjectTo(writer, canBitBlt, fromPage, toPage);
}

namespace {

std::string Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A program that cannot be started also makes waitForFinished return false. The test is then
  // marked as failed and gets an empty text, which yields no pages or words.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

}  // namespace

std::vector<std::string> PdfPages(const std::string& path) {
  std::string text = Run("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  std::vector<std::string> pages;
  size_t start = 0;
  // pdftotext ends each page with a form feed, so a page is what stands before one: "a\fb\f" gives
  // "a" and "b", with no empty third page.
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(text.substr(start, ff - start));
  return pages;
}

std::vector<PdfWord> PdfWords(const std::string& path) {
  QString html = QString::fromStdString(Run("pdftotext", {"-bbox", QString::fromStdString(path), "-"}));
  // Matches page openings as well as words, in document order, so counting the page tags tells
  // which page a word belongs to.
  static const QRegularExpression tag(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  int page = 0;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith("<page")) {
      ++page;
      continue;
    }
    QString text = m.captured(5);
    // The ampersand is replaced last. Done first, the escaped text "&amp;lt;" would turn into "<"
    // instead of "&lt;".
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), text.toStdString()});
  }
  return words;
}
