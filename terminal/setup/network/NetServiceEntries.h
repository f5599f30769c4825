#pragma once
// The sixteen numbered text entries of a network service (the VNTP client's
// server addresses, the SMTP client's e-mail addresses), with the operations
// the dialogs and the other subsystems use on them. Numbers are the entry
// numbers 1-16 by which other project objects refer to an entry; indexes are
// 0-15. An entry is empty when its text is empty.

#include <string>
#include <vector>

#include "terminal/setup/StringEntryProperty.h"

class NetServiceEntries {
 public:
  static constexpr int kCount = 16;

  // Entry i gets the key `keyPattern` with i + 1 for its "%d".
  NetServiceEntries(const PropertyDesc& desc, const std::string& keyPattern);
  // A copy takes the entries; its walk starts afresh.
  NetServiceEntries(const NetServiceEntries& other) : entries_(other.entries_) {}
  NetServiceEntries& operator=(const NetServiceEntries&) = delete;

  StringEntryProperty& At(int index) { return entries_[static_cast<size_t>(index)]; }
  const StringEntryProperty& At(int index) const { return entries_[static_cast<size_t>(index)]; }

  // Stores the text in the first empty entry; false when all are in use.
  bool Add(const std::string& text);
  // The first non-empty entry and its number; the position is kept for Next.
  // False (and the position given up) when there is none.
  bool First(StringEntryProperty*& entry, int& number);
  bool Next(StringEntryProperty*& entry, int& number);
  // The entry of a number 1-16; false for any other number.
  bool Get(int number, StringEntryProperty*& entry);
  // Empties the entry of a number 1-16 (other numbers change nothing);
  // answers number - 1.
  int Clear(int number);
  // A number 1-16 whose entry is not empty.
  bool IsDefined(int number) const;
  // Index of the first empty / non-empty entry at or after `start`; -1 when
  // none (a negative start counts from 0).
  int FindEmpty(int start) const;
  int FindNonEmpty(int start) const;
  // Index j of the later entry of the first pair i < j of equal non-empty
  // texts (exact comparison); -1 when all texts differ.
  int FindDuplicate() const;
  // The numbers of the non-empty entries, in order.
  std::vector<int> DefinedNumbers() const;

 private:
  int Find(int start, bool empty) const;
  bool FoundAt(int index, StringEntryProperty*& entry, int& number);

  std::vector<StringEntryProperty> entries_;
  // The iteration position of First/Next (0-16, -1 after the last); not
  // archived, not copied between services.
  int position_ = 0;
};
