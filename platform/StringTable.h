#pragma once
// The program's string table: its message texts, captions, labels and
// listing words by id, compiled in (platform/strings/StringTable.inc), in the
// ANSI code page (Windows-1252). The terminal-side form of a text is the
// caller's conversion (CodePage::AnsiToOem).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StringTableEntry {
  uint32_t id;
  std::string_view text;
};

// A table of texts by id over entries in ascending id order. Libraries with
// resources of their own (the driver libraries) keep their texts in a table
// of this kind too.
class StringTable {
 public:
  // The entries must stay alive; they must be sorted by ascending id without
  // repeats (checked: a table that is not is empty).
  StringTable(const StringTableEntry* entries, size_t count);

  // The text of the id, or null when there is none.
  const std::string_view* Find(uint32_t id) const;
  size_t Size() const { return count_; }
  const StringTableEntry* begin() const { return entries_; }
  const StringTableEntry* end() const { return entries_ + count_; }

  // The program's own table.
  static const StringTable& Program();

 private:
  const StringTableEntry* entries_;
  size_t count_;
};

// The ANSI text of a string of the program's table; empty for an unknown id,
// with *found (when given) telling the two apart.
std::string LoadString(uint32_t id, bool* found = nullptr);
// The same in the style of the original string loader: false for an unknown
// id, which leaves text empty.
bool LoadString(uint32_t id, std::string& text);
