/*
 * Keeps the entries of one declaration text and sorts pointers to them into two views, each with
 * its own comparison and cursor. Entries are added first; the index's Build then fills both views
 * from the shared list, drops duplicates and sets the cursors. Searches rely on a view still being
 * in the order of its stored comparison. The views own nothing: an entry dropped from a view lives
 * on in the index.
 */
#include "modules/ionaming/NameIndex.h"

#include <algorithm>
#include <new>

#include "platform/CRuntime.h"

namespace ionaming {

namespace {
// Up to this many adjacent inversions the list is nearly in order: a bubble
// sort finishes it in a few passes and keeps equal entries in reading order.
constexpr int kBubbleSortInversions = 12;
}  // namespace

bool CSortedEntryArray::Build(const std::vector<std::unique_ptr<CNameEntry>>& entries, EntryCompare compare) {
  compare_ = std::move(compare);
  items_.clear();
  cursor_ = -1;
  if (entries.empty()) return false;
  items_.reserve(entries.size());
  int inversions = 0;
  for (const auto& e : entries) {
    // Counting stops at 13: the choice of std::sort is then settled and more comparisons would
    // change nothing.
    if (!items_.empty() && inversions <= kBubbleSortInversions && compare_(*items_.back(), *e) > 0) ++inversions;
    items_.push_back(e.get());
  }
  if (inversions > kBubbleSortInversions) {
    std::sort(items_.begin(), items_.end(),
              [this](const CNameEntry* a, const CNameEntry* b) { return compare_(*a, *b) < 0; });
  } else if (inversions > 0) {
    // Each pass ends where the previous one made its last exchange: the
    // entries after it are in place.
    size_t limit = items_.size() - 1;
    for (;;) {
      size_t last = 0;
      bool exchanged = false;
      for (size_t j = 0; j < limit; ++j) {
        if (compare_(*items_[j], *items_[j + 1]) > 0) {
          std::swap(items_[j], items_[j + 1]);
          last = j;
          exchanged = true;
        }
      }
      // A last exchange at 0 leaves no pair before it to check: 2 1 3 becomes 1 2 3 in one pass
      // and ends here.
      if (!exchanged || last == 0) break;
      limit = last;
    }
  }
  return true;
}

void CSortedEntryArray::RemoveDuplicates() {
  // The position stays put after a removal, so a run of equals shrinks to its last: A1 A2 A3 B
  // becomes A3 B.
  for (size_t i = 0; i + 1 < items_.size();) {
    if (compare_(*items_[i], *items_[i + 1]) == 0)
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (cursor_ >= Count()) cursor_ = -1;
}

const CNameEntry* CSortedEntryArray::Find(const CNameEntry& key) {
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    int c = compare_(*items_[static_cast<size_t>(mid)], key);
    if (c == 0) {
      cursor_ = mid;
      return items_[static_cast<size_t>(mid)];
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

const CNameEntry* CSortedEntryArray::FindGE(const CNameEntry& key) {
  if (const CNameEntry* exact = Find(key)) return exact;
  // With entries 10, 20, 30 and key 15 the partition point is index 1, the entry 20.
  auto it = std::partition_point(items_.begin(), items_.end(),
                                 [&](const CNameEntry* e) { return compare_(*e, key) < 0; });
  if (it == items_.end()) return nullptr;
  cursor_ = static_cast<int>(it - items_.begin());
  return *it;
}

// Running off either end sets the cursor to -1; Next and Prev then stay there until First, Last or
// a successful search places it again.
const CNameEntry* CSortedEntryArray::Move(Step step) {
  switch (step) {
    case Step::First: cursor_ = Count() > 0 ? 0 : -1; break;
    case Step::Last: cursor_ = Count() - 1; break;
    case Step::Next:
      if (cursor_ >= 0 && ++cursor_ >= Count()) cursor_ = -1;
      break;
    case Step::Prev:
      if (cursor_ >= 0) --cursor_;
      break;
    case Step::Curr: break;
  }
  return cursor_ >= 0 ? items_[static_cast<size_t>(cursor_)] : nullptr;
}

CNameEntry* CNameIndex::Add(std::string name, std::string address) {
  try {
    // Each entry is allocated on its own, so pointers to it stay valid when the vector grows.
    entries_.push_back(std::make_unique<CNameEntry>(CNameEntry{std::move(name), std::move(address), std::nullopt}));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return entries_.back().get();
}

bool CNameIndex::Build(EntryCompare names, EntryCompare addresses) {
  valid_ = byName_.Build(entries_, std::move(names)) && byAddress_.Build(entries_, std::move(addresses));
  if (valid_) {
    byName_.RemoveDuplicates();
    byAddress_.RemoveDuplicates();
    // Sorting left the cursors at -1, from where Next would return null.
    byName_.Move(Step::First);
    byAddress_.Move(Step::First);
  }
  return valid_;
}

int CompareNamesNoCase(const CNameEntry& a, const CNameEntry& b) { return crt::Stricmp(a.name, b.name); }

}  // namespace ionaming
