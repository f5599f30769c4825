#pragma once
// Helpers of the print formatter tests: a GUI application for the font
// database, a page-sized image to print on, a project side whose printout a
// test writes, and the text of a PDF as pdftotext reads it back.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/PrintContext.h"
#include "model/print/ProjectPrint.h"

// Makes the process's GUI application once (fonts need one).
void EnsureGuiApplication();

// A white A4 page at 150 dpi with an active painter: a print device for tests
// that check the formatter's arithmetic and pixels.
class ImagePage {
 public:
  explicit ImagePage(bool canBitBlt = true, int dpi = 150, int width = 1240, int height = 1754);
  PrintDevice& Device() { return device_; }
  PrintInfo& Info() { return info_; }
  QImage& Image() { return image_; }
  void End() { painter_.end(); }

 private:
  QImage image_;
  QPainter painter_;
  PrintDevice device_;
  PrintInfo info_;
};

// The project side of a test printout: the test's own print routine, a
// selection and a screen width, installed for the object's lifetime.
class TestPrintSource : public ProjectPrintSource {
 public:
  using Body = std::function<bool(PrintContext&, PrintExtent&, const PrintOptions&)>;
  explicit TestPrintSource(Body body);
  ~TestPrintSource() override;

  const PrintOptions* GetPrintOptions() override { return &options; }
  int GetTerminalScreenWidth() override { return screenWidth; }
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& opts) override;
  void PrintTitleBlock(PrintContext& ctx, const PrintOptions& opts) override;

  PrintOptions options;
  int screenWidth = 320;
  Body body;
  // Drawn after each page's content; counts its calls.
  std::function<void(PrintContext&)> titleBlock;
  int titleBlockCalls = 0;

 private:
  ProjectPrintSource* previous_;
};

// One printed object in the way data objects print: enter the extent, mark
// its start, print the body, mark its end, answer whether to go on.
bool PrintObject(PrintContext& ctx, PrintExtent& extent, const std::function<bool()>& body);

// A file name in the test scratch folder.
std::string ScratchPath(const std::string& name);
// Prints the current project to a PDF file; answers the pages printed.
int PrintToPdf(const std::string& path, bool canBitBlt, int fromPage = 0, int toPage = 0);
// The pages of a PDF as pdftotext -layout reads them (one string per page).
std::vector<std::string> PdfPages(const std::string& path);

// One word of a PDF page with its position (points), as pdftotext -bbox gives it.
struct PdfWord {
  int page;
  double xMin, yMin, xMax, yMax;
  std::string text;
};
std::vector<PdfWord> PdfWords(const std::string& path);
