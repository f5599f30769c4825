#pragma once
// The driver list file (".jvd"): one driver a line, lines ended by CR LF or
// LF, up to four fields separated by TAB: driver name (the library's file
// name without folder and extension), description, version ("2.1") and
// location (everything after the third TAB). Every line, empty ones too,
// is one row.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct DriverListRow {
  std::string name;
  std::string description;
  std::string version;
  std::string location;
};

// The rows of a list's bytes; at most maxRows rows (the rest is dropped).
std::vector<DriverListRow> ParseDriverList(std::string_view text, size_t maxRows);

// A location of a list read from disk: a bare file name is taken in the
// list file's own folder; a location that names a folder stays as written.
std::string ResolveDiskLocation(const std::string& listFilePath, const std::string& location);

// The major and minor numbers of a version text read as "%d.%d"; a number
// that cannot be read counts as 0 ("Not installed" is 0.0).
struct DriverVersion {
  int major = 0;
  int minor = 0;
};
DriverVersion ParseDriverVersion(const std::string& text);
// Whether the offered version is above the installed one.
bool IsNewerVersion(const DriverVersion& offered, const DriverVersion& installed);
