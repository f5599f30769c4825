#include "support/PdfLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace testprint {

namespace {

// Pictures of the pages at 2 pixels per point, without smoothing, so that
// a hairline is one dark pixel wide.
constexpr int kDotsPerInch = 144;
constexpr double kPixelsPerPoint = kDotsPerInch / 72.0;

bool IsDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 160; }

QImage PageImage(const std::string& pdf, int pageNumber) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  QProcess process;
  process.start("pdftoppm", {"-r", QString::number(kDotsPerInch), "-gray", "-aa", "no", "-aaVector", "no", "-f",
                             QString::number(pageNumber), "-l", QString::number(pageNumber), "-singlefile",
                             QString::fromStdString(pdf), prefix});
  EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0) << pdf;
  QImage image(prefix + QStringLiteral(".pgm"));
  EXPECT_FALSE(image.isNull()) << pdf << " page " << pageNumber;
  return image;
}

// The lowest row crossed by a line at least `share` of the picture wide.
int LowestRuledRow(const QImage& image, double share) {
  const int wanted = static_cast<int>(image.width() * share);
  for (int y = image.height() - 1; y >= 0; --y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
      run = IsDark(image, x, y) ? run + 1 : 0;
      if (run >= wanted) return y;
    }
  }
  return -1;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The word's text: entities resolved, and the ligatures the printout's font
// joins letters into ("fi" in a folder name) taken apart again.
std::string WordText(QString text) {
  text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
  text.replace(QChar(0xFB00), "ff").replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
  text.replace(QChar(0xFB03), "ffi").replace(QChar(0xFB04), "ffl");
  return text.toStdString();
}

}  // namespace

std::vector<PdfPage> ReadPdfWords(const std::string& pdf) {
  QProcess process;
  process.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext -bbox " << pdf;
    return {};
  }
  const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression tag(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  for (QRegularExpressionMatchIterator it = tag.globalMatch(xhtml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (!pages.empty()) {
      pages.back().words.push_back({m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                                    m.captured(6).toDouble(), WordText(m.captured(7))});
    }
  }
  return pages;
}

PdfFooter ReadPdfFooter(const std::string& pdf, const PdfPage& page, int pageNumber, int rows) {
  PdfFooter footer;
  const QImage image = PageImage(pdf, pageNumber);
  if (image.isNull()) return footer;
  // The block's bottom line is the lowest line across most of the page.
  const int bottom = LowestRuledRow(image, 0.6);
  if (bottom < 0) {
    ADD_FAILURE() << "no ruled block on page " << pageNumber;
    return footer;
  }
  std::vector<double> heights;
  for (const PdfWord& w : page.words) heights.push_back(w.yMax - w.yMin);
  const double line = Median(heights);  // most words are of the normal font
  // Half a line of slack: the text just above the block ends a line above
  // its top, its own first row starts half a line below it.
  const double top = bottom / kPixelsPerPoint - (rows + 0.5) * line;
  for (const PdfWord& w : page.words)
    if (w.yMin >= top && w.yMax <= bottom / kPixelsPerPoint + 1) footer.words.push_back(w);
  // Vertical lines: runs of dark pixels inside the block longer than any
  // letter of the normal font.
  const int from = std::max(0, static_cast<int>(top * kPixelsPerPoint));
  const int longest = static_cast<int>(1.5 * line * kPixelsPerPoint);
  for (int x = 0; x < image.width(); ++x) {
    int run = 0;
    for (int y = from; y <= bottom && y < image.height(); ++y) {
      run = IsDark(image, x, y) ? run + 1 : 0;
      if (run == longest) {
        int end = y;
        while (end + 1 < image.height() && IsDark(image, x, end + 1)) ++end;
        footer.rules.push_back({x / kPixelsPerPoint, (y - run + 1) / kPixelsPerPoint, end / kPixelsPerPoint});
        y = end;
        run = 0;
      }
    }
  }
  return footer;
}

std::vector<std::string> TextsOverLines(const PdfFooter& footer) {
  std::vector<std::string> faults;
  if (footer.rules.empty()) return {"no vertical lines"};
  auto [leftmost, rightmost] = std::minmax_element(footer.rules.begin(), footer.rules.end(),
                                                   [](const PdfRule& a, const PdfRule& b) { return a.x < b.x; });
  // A line is half a point wide; letters that end right at it touch it.
  constexpr double kSlack = 0.5;
  for (const PdfWord& w : footer.words) {
    const std::string at = w.text + " (" + std::to_string(w.xMin) + " to " + std::to_string(w.xMax) + ")";
    if (w.xMin < leftmost->x || w.xMax > rightmost->x + kSlack) faults.push_back(at + ": outside the block");
    for (const PdfRule& r : footer.rules)
      if (r.yTop < w.yMax && r.yBottom > w.yMin && r.x > w.xMin + kSlack && r.x < w.xMax - kSlack)
        faults.push_back(at + ": over the line at " + std::to_string(r.x));
  }
  return faults;
}

bool ShowsWholeOrElided(const std::vector<PdfWord>& words, const std::string& text) {
  std::vector<PdfWord> ordered = words;
  std::sort(ordered.begin(), ordered.end(), [](const PdfWord& a, const PdfWord& b) {
    return std::lround(a.yMin) != std::lround(b.yMin) ? a.yMin < b.yMin : a.xMin < b.xMin;
  });
  std::string shown;
  for (const PdfWord& w : ordered) shown += (shown.empty() ? "" : " ") + w.text;
  if (shown.find(text) != std::string::npos) return true;
  const std::string ellipsis = "\xE2\x80\xA6";
  // Less than this is no sign of the text.
  constexpr size_t kShownAtLeast = 8;
  for (size_t at = shown.find(ellipsis); at != std::string::npos; at = shown.find(ellipsis, at + 1)) {
    size_t start = std::min(at, text.size());
    while (start > 0 && shown.compare(at - start, start, text, 0, start) != 0) --start;
    const size_t after = at + ellipsis.size();
    size_t end = std::min(shown.size() - after, text.size() - start);
    while (end > 0 && shown.compare(after, end, text, text.size() - end, end) != 0) --end;
    if (start + end >= kShownAtLeast && start + end < text.size()) return true;
  }
  return false;
}

}  // namespace testprint
