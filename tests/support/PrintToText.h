#pragma once
// Printing one data object through the project printout to a PDF file and
// reading the text back with pdftotext, for the printout tests of the data
// classes. The file goes to the test's scratch folder (JV_TEST_TMP). Or
// printing it onto pictures of the pages, for the tests of what it draws.

#include <string>
#include <vector>

#include "model/core/PrintOptions.h"

class DBase;
// Not included here: Qt's keyword macros would reach every test that prints.
class QImage;

namespace testprint {

// The text of the object's printout (pages separated by form feeds), printed
// with the given selection into "<name>.pdf"; empty (and a test failure)
// when pdftotext fails.
std::string PrintObjectToText(DBase& object, const PrintOptions& options, const std::string& name);

// The pages of the object's printout, each an A4 page of white paper at
// that resolution, through the same passes as a print job: the counting
// pass, then one pass per page. Block pictures are scaled for a terminal
// screen of that width in pixels.
std::vector<QImage> PrintObjectToImages(DBase& object, const PrintOptions& options, int dotsPerInch,
                                        int screenWidth);

}  // namespace testprint
