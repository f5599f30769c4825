#pragma once
// The setup and data-log sections of the older text project file, read into
// a project's terminal setup: one keyword table per section, and a fixed
// target and conversion for each old key.
//
// The reading is written over the reader's interface (the older text project
// reader of the block library: ReadLine, IsBlank, IsSection, GetSection,
// HasKey, GetKey, GetValue), so that this library needs no link to that one;
// the project's import of the old file instantiates it with its reader.

#include <string_view>

#include "platform/CRuntime.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupDataBuffert.h"

namespace oldsetup {

// Whether the reader, after the blank lines it skips, stands on the header
// of the named section (ignoring case).
template <class Reader>
bool AtSection(Reader& reader, std::string_view name) {
  while (reader.IsBlank())
    if (!reader.ReadLine()) return false;
  return reader.IsSection() && crt::EqualsNoCase(reader.GetSection(), name);
}

// Every key line after the header up to the next section goes to `line`
// (key, value); the answer is the result of the last line read (0 at the
// end; else 1 with the reader on the next header).
template <class Reader, class LineFn>
int ReadKeyLines(Reader& reader, LineFn line) {
  bool more;
  while ((more = reader.ReadLine()) && !reader.IsSection())
    if (reader.HasKey()) line(reader.GetKey(), reader.GetValue());
  return more ? 1 : 0;
}

// The reading of one "Setup" section: the controller port's working values
// are taken at the start and stored at the end.
class SetupSection {
 public:
  // Clears the clock's dump register and takes the working values.
  explicit SetupSection(DSetup& setup);
  // One key line; unknown keys and the keys without a target change nothing.
  void Line(std::string_view key, std::string_view value);
  // Stores the working values into the controller port.
  void Finish();

 private:
  DSetup& setup_;
  DPLCPort working_;
};

// One key line of the "Datalog" section; other keys are ignored.
void DatalogLine(DSetupDataBuffert& buffer, std::string_view key, std::string_view value);

}  // namespace oldsetup

template <class Reader>
int DSetup::ImportOldSetupSection(Reader& reader) {
  if (!oldsetup::AtSection(reader, "Setup")) return 0;
  oldsetup::SetupSection section(*this);
  int result = oldsetup::ReadKeyLines(reader, [&](std::string_view key, std::string_view value) {
    section.Line(key, value);
  });
  section.Finish();
  return result;
}

template <class Reader>
int DSetupDataBuffert::ImportOldDatalogSection(Reader& reader) {
  if (!oldsetup::AtSection(reader, "Datalog")) return 0;
  return oldsetup::ReadKeyLines(reader, [this](std::string_view key, std::string_view value) {
    oldsetup::DatalogLine(*this, key, value);
  });
}
