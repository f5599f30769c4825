#pragma once
// The signals of a declaration text in memory: every entry in reading order,
// and two sorted views of them, by name and by address, each with its own
// cursor. Duplicates are removed from each view (the last of equal entries
// in sorted order stays), so an entry taken out of one view can still be
// found through the other.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/ionaming/NameSource.h"

namespace ionaming {

struct CNameEntry {
  std::string name;
  std::string address;
  std::optional<std::string> comment;
};

using EntryCompare = std::function<int(const CNameEntry&, const CNameEntry&)>;

class CSortedEntryArray {
 public:
  // Sorts the entries: a list already in order stays as read; with up to 12
  // adjacent inversions a bubble sort (which keeps equal entries in reading
  // order), with more a quick sort. False when there are no entries.
  bool Build(const std::vector<std::unique_ptr<CNameEntry>>& entries, EntryCompare compare);
  // Takes out every entry that compares equal to the one after it.
  void RemoveDuplicates();

  int Count() const { return static_cast<int>(items_.size()); }
  const CNameEntry* At(int i) const { return items_[static_cast<size_t>(i)]; }

  // Exact search; the cursor moves to the entry found, else stays.
  const CNameEntry* Find(const CNameEntry& key);
  // The first entry not below the key; the cursor moves to it. Null (cursor
  // unchanged) when every entry is below.
  const CNameEntry* FindGE(const CNameEntry& key);
  // Moves the cursor; null when it stands on no entry afterwards.
  const CNameEntry* Move(Step step);

 private:
  std::vector<CNameEntry*> items_;
  int cursor_ = -1;
  EntryCompare compare_;
};

class CNameIndex {
 public:
  // Appends an entry; null when it cannot be allocated.
  CNameEntry* Add(std::string name, std::string address);
  // Builds the name order, then the I/O order; when both succeed removes
  // their duplicates and puts both cursors on the first entry.
  bool Build(EntryCompare names, EntryCompare addresses);
  bool Valid() const { return valid_; }
  size_t EntryCount() const { return entries_.size(); }

  CSortedEntryArray& ByName() { return byName_; }
  CSortedEntryArray& ByAddress() { return byAddress_; }

 private:
  std::vector<std::unique_ptr<CNameEntry>> entries_;
  bool valid_ = false;
  CSortedEntryArray byName_;
  CSortedEntryArray byAddress_;
};

// Case-insensitive order of names.
int CompareNamesNoCase(const CNameEntry& a, const CNameEntry& b);

}  // namespace ionaming
