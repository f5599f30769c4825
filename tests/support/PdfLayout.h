#pragma once
// Where a printout's texts and lines stand on its PDF pages, read back the
// way a reader sees them: the words and their boxes from pdftotext -bbox,
// the ruled lines from a picture of the page (pdftoppm). All positions are
// PDF points from the page's top-left corner.

#include <string>
#include <vector>

namespace testprint {

struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;  // UTF-8, ligatures taken apart
};

struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

// The pages of a PDF file with their words; empty (and a test failure) when
// pdftotext fails.
std::vector<PdfPage> ReadPdfWords(const std::string& pdf);

// A vertical line drawn on a page.
struct PdfRule {
  double x = 0, yTop = 0, yBottom = 0;
};

// The ruled block at the bottom of a page (the project printout's title
// block): the words inside it and its vertical lines. `rows` is the
// block's height in text lines (8 for the full block, 2 for the strip).
struct PdfFooter {
  std::vector<PdfWord> words;
  std::vector<PdfRule> rules;
};
PdfFooter ReadPdfFooter(const std::string& pdf, const PdfPage& page, int pageNumber, int rows);

// The footer's words that run over one of its vertical lines or stand
// outside its outer lines, each as "word: why"; empty when every text keeps
// to its cell.
std::vector<std::string> TextsOverLines(const PdfFooter& footer);

// Whether the words, read in order, contain the text whole, or elided: a
// start of it and an end of it (either may be empty; together at least
// eight characters) joined by the ellipsis.
bool ShowsWholeOrElided(const std::vector<PdfWord>& words, const std::string& text);

}  // namespace testprint
