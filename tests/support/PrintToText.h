#pragma once
// Printing one data object through the project printout to a PDF file and
// reading the text back with pdftotext, for the printout tests of the data
// classes. The file goes to the test's scratch folder (JV_TEST_TMP).

#include <string>

#include "model/core/PrintOptions.h"

class DBase;

namespace testprint {

// The text of the object's printout (pages separated by form feeds), printed
// with the given selection into "<name>.pdf"; empty (and a test failure)
// when pdftotext fails.
std::string PrintObjectToText(DBase& object, const PrintOptions& options, const std::string& name);

}  // namespace testprint
