#pragma once
// Printing one data object to a PDF file and reading the text back with
// pdftotext, for the printout tests of the project contents.

#include <string>

#include "model/core/PrintOptions.h"
#include "support/PrintToText.h"

class DBase;

namespace contentstest {

// The text of the printout of the object (pages separated by form feeds),
// printed with the given selection; the file is named after `name`.
inline std::string PrintToText(DBase& object, const PrintOptions& options, const std::string& name) {
  return testprint::PrintObjectToText(object, options, name);
}

}  // namespace contentstest
