/*
 * Answers look-ups from two sorted copies of one list, one ordered by address and one by name.
 * Each order has its own index as cursor, so moving through one leaves the other where it was. The
 * find calls set or step a cursor and then read the entry through At, which does the range check
 * for them all. When a call returns false, the caller's strings are left unchanged.
 */
#pragma once
// A name source over a fixed list of (address, name) entries, sorted by each
// key as plain text, with one cursor per order: the stand-in of a project's
// tag link for the I/O Browser's tests and benchmark. Counts the look-ups.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/core/IONameSource.h"

namespace testsupport {

class SortedNameSource : public IONameSource {
 public:
  using Entry = std::pair<std::string, std::string>;  // address, name
  explicit SortedNameSource(std::vector<Entry> entries) {
    // This copy must come before the move below, which empties the parameter.
    byAddress_ = entries;
    std::sort(byAddress_.begin(), byAddress_.end());
    byName_ = std::move(entries);
    std::sort(byName_.begin(), byName_.end(), [](const Entry& a, const Entry& b) {
      // Equal names fall back to the address, so duplicates have a fixed order.
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
  }
  // "D0" ... and "Name00000" ... for n entries.
  static std::vector<Entry> Numbered(int n) {
    std::vector<Entry> e;
    e.reserve(static_cast<size_t>(n));
    char name[32];
    for (int i = 0; i < n; ++i) {
      // The padding makes the two orders differ: as text D10 sorts before D2, but Name00002 before
      // Name00010. This holds up to 99999, after which the names grow longer.
      std::snprintf(name, sizeof name, "Name%05d", i);
      e.emplace_back("D" + std::to_string(i), name);
    }
    return e;
  }

  // Counts the GE finds and each step, even one refused at an end. First, last, current and the
  // direct conversions are not counted.
  int lookups = 0;

  std::string GetNameFileText() override { return {}; }
  bool HasOwner() override { return true; }
  bool IOToName(const std::string& a, std::string& n) override {
    // A plain scan that moves no cursor. Of several entries with the same address, the one with
    // the lowest name wins.
    for (const Entry& e : byAddress_)
      if (e.first == a) return n = e.second, true;
    return false;
  }
  bool NameToIO(const std::string& n, std::string& a) override {
    // Scanning in address order means a duplicated name gives its lowest address.
    for (const Entry& e : byAddress_)
      if (e.second == n) return a = e.first, true;
    return false;
  }
  bool IOToComment(const std::string&, std::string&) override { return false; }
  bool IOFindGE(const std::string& key, std::string& a, std::string& n) override {
    ++lookups;
    // The cursor lands on the first address not below the key: among D0, D1, D10, D2 the key D11
    // gives index 3, D2. A key above them all gives index 4 and false, and a following IOFindPrev
    // then returns D2.
    io_ = std::lower_bound(byAddress_.begin(), byAddress_.end(), key,
                           [](const Entry& e, const std::string& k) { return e.first < k; }) -
          byAddress_.begin();
    return At(byAddress_, io_, a, n);
  }
  bool IOFindFirst(std::string& a, std::string& n) override { return At(byAddress_, io_ = 0, a, n); }
  bool IOFindNext(std::string& a, std::string& n) override { return Step(byAddress_, io_, 1, a, n); }
  bool IOFindPrev(std::string& a, std::string& n) override { return Step(byAddress_, io_, -1, a, n); }
  bool IOFindLast(std::string& a, std::string& n) override {
    // The cast to a signed type comes before the subtraction, so an empty list gives -1, which At
    // refuses.
    return At(byAddress_, io_ = static_cast<long>(byAddress_.size()) - 1, a, n);
  }
  bool IOFindCurr(std::string& a, std::string& n) override { return At(byAddress_, io_, a, n); }
  bool NameFindGE(const std::string& key, std::string& a, std::string& n) override {
    ++lookups;
    // Comparing names alone suits the list's order, and a duplicated name is entered at its lowest
    // address.
    name_ = std::lower_bound(byName_.begin(), byName_.end(), key,
                             [](const Entry& e, const std::string& k) { return e.second < k; }) -
            byName_.begin();
    return At(byName_, name_, a, n);
  }
  bool NameFindFirst(std::string& a, std::string& n) override { return At(byName_, name_ = 0, a, n); }
  bool NameFindNext(std::string& a, std::string& n) override { return Step(byName_, name_, 1, a, n); }
  bool NameFindPrev(std::string& a, std::string& n) override { return Step(byName_, name_, -1, a, n); }
  bool NameFindLast(std::string& a, std::string& n) override {
    return At(byName_, name_ = static_cast<long>(byName_.size()) - 1, a, n);
  }
  bool NameFindCurr(std::string& a, std::string& n) override { return At(byName_, name_, a, n); }

 private:
  bool At(const std::vector<Entry>& list, long at, std::string& a, std::string& n) {
    if (at < 0 || at >= static_cast<long>(list.size())) return false;
    a = list[static_cast<size_t>(at)].first;
    n = list[static_cast<size_t>(at)].second;
    return true;
  }
  // A step past either end stays at that end.
  bool Step(const std::vector<Entry>& list, long& at, int by, std::string& a, std::string& n) {
    ++lookups;
    const long next = at + by;
    if (next < 0 || next >= static_cast<long>(list.size())) return false;
    // The cursor moves only once the new position is known to be valid, so a refused step can be
    // followed by one the other way.
    at = next;
    return At(list, at, a, n);
  }

  std::vector<Entry> byAddress_;
  std::vector<Entry> byName_;
  // Both cursors start on the first entry, so a current look-up works before any find.
  long io_ = 0;
  long name_ = 0;
};

}  // namespace testsupport
