/*
 * Prints one object into a PDF through the project print path and hands back the text that
 * pdftotext extracts from it. PrintToText first makes sure a GUI application exists, then installs
 * a print source that passes the print context on to the object, and runs the external tool once
 * the PDF is finished. The source has to be installed while PrintProjectTo runs, and the writer
 * has to be gone before the file is read.
 */
#include "ContentsPrint.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/print/ProjectPrint.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DBase.h"

namespace contentstest {
namespace {

// Reuses an application that already exists. Otherwise the one made here is static, and so are
// argc and argv, because Qt keeps referring to them for as long as the application lives.
void EnsureGuiApplication() {
  if (qGuiApp) return;
  static int argc = 1;
  static char name[] = "model_contents_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The project side of the printout: the one object.
class ObjectPrintSource : public ProjectPrintSource {
 public:
  ObjectPrintSource(DBase& object, const PrintOptions& options) : object_(object), options_(options) {
    Install(this);
  }
  ~ObjectPrintSource() override { Install(nullptr); }
  const PrintOptions* GetPrintOptions() override { return &options_; }
  int GetTerminalScreenWidth() override { return ::GetTerminalScreenWidth(); }
  // A refused Enter skips the content but still reports whether more is to print. Without a child
  // extent the object is left out, while the start and end marks stay paired.
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    if (!extent.Enter(ctx)) return extent.MoreToPrint(ctx);
    extent.MarkStart(ctx);
    PrintExtent* child = extent.GetChild(0);
    if (child) object_.Print(ctx, *child, options);
    extent.MarkEnd(ctx);
    return extent.MoreToPrint(ctx);
  }
  void PrintTitleBlock(PrintContext&, const PrintOptions&) override {}

 private:
  DBase& object_;
  PrintOptions options_;
};

}  // namespace

std::string PrintToText(DBase& object, const PrintOptions& options, const std::string& name) {
  EnsureGuiApplication();
  // An unset variable and an empty one both fall back to /tmp.
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "contents_print";
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".pdf")).string();
  {
    // Leaving this block destroys the writer first, which completes the PDF, and then the source,
    // which uninstalls itself.
    ObjectPrintSource source(object, options);
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    PrintProjectTo(writer, true);
  }
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  // A timeout after 60 seconds counts as a failure too. The test is marked failed but goes on with
  // an empty text.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

}  // namespace contentstest
