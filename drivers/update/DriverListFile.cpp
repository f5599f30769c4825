/*
 * Splits the bytes of a driver list into rows and supplies the two decisions made on them: where a
 * listed cabinet lies and whether its version is newer. Nothing is rejected here; missing fields
 * stay empty and unreadable version numbers stay 0.
 */
#include "drivers/update/DriverListFile.h"

#include <cstdio>

namespace {

// The text up to the next TAB (all of it when there is none); the rest
// starts after that TAB, or is empty with has cleared.
std::string TakeField(std::string_view& rest, bool& has) {
  // Without a TAB the position is npos, and substr then takes the whole rest.
  const size_t tab = rest.find('\t');
  std::string field(rest.substr(0, tab));
  if (tab == std::string_view::npos) {
    rest = {};
    has = false;
  } else {
    rest.remove_prefix(tab + 1);
  }
  return field;
}

}  // namespace

std::vector<DriverListRow> ParseDriverList(std::string_view text, size_t maxRows) {
  std::vector<DriverListRow> rows;
  while (!text.empty() && rows.size() < maxRows) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A final line break adds no row, but a blank line between others does: "A\n\nB\n" gives three
    // rows.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    DriverListRow row;
    bool has = true;
    row.name = TakeField(line, has);
    if (has) row.description = TakeField(line, has);
    if (has) row.version = TakeField(line, has);
    if (has) row.location = std::string(line);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ResolveDiskLocation(const std::string& listFilePath, const std::string& location) {
  if (location.find_first_of("/\\") != std::string::npos || location.empty()) return location;
  const size_t slash = listFilePath.rfind('/');
  // For "/a/b.jvd" and "x.cab" the result is "/a/x.cab".
  return slash == std::string::npos ? location : listFilePath.substr(0, slash + 1) + location;
}

DriverVersion ParseDriverVersion(const std::string& text) {
  DriverVersion v;
  std::sscanf(text.c_str(), "%d.%d", &v.major, &v.minor);
  return v;
}

bool IsNewerVersion(const DriverVersion& offered, const DriverVersion& installed) {
  // Numbers are compared, not text: 2.10 is newer than 2.9.
  return offered.major > installed.major || (offered.major == installed.major && offered.minor > installed.minor);
}
