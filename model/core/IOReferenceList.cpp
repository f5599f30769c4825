/*
 * Collects signal references into a list with one entry per distinct address and answers searches
 * and walks over it. AddReference drops empty and out-of-range addresses, asks Locate for the
 * place, creates an entry if there is none and passes the use on to it. Locate bisects only when
 * the list is sorted, so the sort mode has to be chosen before the first entry goes in. The walk
 * over uses combines cursor_ with the cursor inside each entry, while the walk over entries has
 * entryCursor_ to itself.
 */
#include "model/core/IOReferenceList.h"

#include "model/core/ErrorText.h"

IOReferenceList::IOReferenceList() = default;

IOReferenceList::~IOReferenceList() { Clear(); }

bool IOReferenceList::SetRange(const IOProperty& start, const IOProperty& end) {
  // Checked before either side is assigned, so a refused call leaves both old limits in place.
  // Equal start and end pass and limit the list to that one address.
  if (!start.IsEmpty() && !end.IsEmpty() && start.IsGreater(end)) {
    SetErrorText("The start I/O lies after the end I/O");
    return false;
  }
  rangeStart_.Assign(start);
  rangeEnd_.Assign(end);
  return true;
}

bool IOReferenceList::InRange(const IOProperty& address) const {
  if (!rangeStart_.IsEmpty() && rangeStart_.IsGreater(address)) return false;
  if (!rangeEnd_.IsEmpty() && address.IsGreater(rangeEnd_)) return false;
  return true;
}

size_t IOReferenceList::Locate(const IOProperty& address, bool& found) const {
  found = false;
  if (!sorted_) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->Signal().Compare(address) == 0) {
        found = true;
        return i;
      }
    return entries_.size();
  }
  // Needs entries_ in Compare order, which holds only if all entries were inserted while sorted_
  // was set.
  return BisectSorted(entries_.size(), [&](size_t i) { return entries_[i]->Signal().Compare(address); }, found);
}

bool IOReferenceList::AddReference(DBase& object, IOProperty& property) {
  if (property.IsEmpty() || !InRange(property)) return true;
  bool found = false;
  const size_t at = Locate(property, found);
  // When unsorted, Locate answers the entry count for a new address, so the same insert appends.
  if (!found) entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<IOXRefEntry>(property));
  return collectUses_ ? entries_[at]->AddUse(object, property) : true;
}

IOXRefEntry* IOReferenceList::FindEntry(const IOProperty& address) const {
  bool found = false;
  const size_t at = Locate(address, found);
  return found ? entries_[at].get() : nullptr;
}

IOXRefEntry* IOReferenceList::FindEntryByText(const std::string& text) const {
  IOProperty address;
  address.FromString(text);
  return FindEntry(address);
}

int IOReferenceList::CountAll() const {
  int total = 0;
  for (const auto& entry : entries_) total += entry->GetUseCount();
  return total;
}

IOXRefEntry* IOReferenceList::GetEntry(int index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() ? entries_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

IOUseRecord* IOReferenceList::FirstUse() {
  for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_)
    if (IOUseRecord* use = entries_[cursor_]->FirstUse()) return use;
  return nullptr;
}

IOUseRecord* IOReferenceList::NextUse() {
  if (cursor_ >= entries_.size()) return nullptr;
  if (IOUseRecord* use = entries_[cursor_]->NextUse()) return use;
  // Moves on only when the current entry's own walk is over, and skips entries without uses. With
  // entries of 2, 0 and 1 uses, the calls answer both records of entry 0, then the one of entry 2,
  // then null.
  while (++cursor_ < entries_.size())
    if (IOUseRecord* use = entries_[cursor_]->FirstUse()) return use;
  return nullptr;
}

IOXRefEntry* IOReferenceList::FirstEntry() {
  entryCursor_ = 0;
  return GetEntry(0);
}

IOXRefEntry* IOReferenceList::NextEntry() {
  if (entryCursor_ < entries_.size()) ++entryCursor_;
  return GetEntry(static_cast<int>(entryCursor_));
}

std::string IOReferenceList::GetEntryText(int index) const {
  IOXRefEntry* entry = GetEntry(index);
  if (!entry) return {};
  std::string base, name;
  uint32_t register_ = 0;
  int32_t datatype = 0;
  entry->Signal().SplitAddress(base, register_, datatype, name);
  return base;
}

void IOReferenceList::RemoveObject(const DBase* object) {
  // Runs backwards so that an erase shifts only entries already visited. The test is on the count,
  // so an entry that never had a use goes too.
  for (size_t i = entries_.size(); i-- > 0;) {
    entries_[i]->RemoveObject(object);
    if (entries_[i]->GetUseCount() == 0) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  cursor_ = entryCursor_ = 0;
}

// Destroys the entries from last to first; entry and use pointers handed out earlier are dangling
// afterwards.
void IOReferenceList::Clear() {
  while (!entries_.empty()) entries_.pop_back();
  cursor_ = entryCursor_ = 0;
}
