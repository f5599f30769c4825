/*
 * Keeps, for one signal, a record per object that uses it, sorted so that a record can be found by
 * bisection. AddUse locates or creates the object's record and lets the record decide whether the
 * property is new to it. The entry owns its records, and the pointers it answers last until the
 * record is removed. All four First and Next methods move the same cursor, so two walks over one
 * entry cannot be interleaved.
 */
#include "model/core/IOXRefEntry.h"

#include <cstring>
#include <functional>

#include "model/core/DBase.h"

bool IOUseRecord::Add(const IOProperty& property) {
  // Compares where the property lives, not its address text: two properties of one object with
  // equal addresses count as two.
  for (const Use& use : properties_)
    if (use.identity == &property) return false;
  properties_.push_back({&property, property});
  return true;
}

IOXRefEntry::IOXRefEntry(const IOProperty& signal) : signal_(signal) {}

IOXRefEntry::~IOXRefEntry() {
  while (!uses_.empty()) uses_.pop_back();
}

namespace {

// The order of the use records: the owners' display names in the locale's
// collation, then the owners' identity.
int CompareOwners(const DBase* a, const DBase* b) {
  if (a == b) return 0;
  const int byName = std::strcoll(a->GetDisplayName().c_str(), b->GetDisplayName().c_str());
  if (byName != 0) return byName;
  // Answers never 0 for two different owners, so owners with equal names still get separate
  // records.
  return std::less<const DBase*>()(a, b) ? -1 : 1;
}

}  // namespace

size_t IOXRefEntry::Locate(const DBase* object, bool& found) const {
  return BisectSorted(uses_.size(), [&](size_t i) { return CompareOwners(uses_[i]->GetOwner(), object); }, found);
}

IOUseRecord* IOXRefEntry::FindUse(const DBase* object) const {
  bool found = false;
  // A null object skips the search, since the comparison reads the object's display name; found
  // then stays false.
  const size_t at = object ? Locate(object, found) : 0;
  return found ? uses_[at].get() : nullptr;
}

bool IOXRefEntry::AddUse(DBase& object, const IOProperty& property) {
  bool found = false;
  const size_t at = Locate(&object, found);
  if (!found) uses_.insert(uses_.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<IOUseRecord>(&object));
  uses_[at]->Add(property);
  return true;
}

int IOXRefEntry::TotalCount() const {
  int total = 0;
  for (const auto& use : uses_) total += use->GetCount();
  return total;
}

IOUseRecord* IOXRefEntry::GetUse(int index) const {
  return index >= 0 && static_cast<size_t>(index) < uses_.size() ? uses_[static_cast<size_t>(index)].get() : nullptr;
}

IOUseRecord* IOXRefEntry::FirstUse() {
  cursor_ = 0;
  return GetUse(0);
}

IOUseRecord* IOXRefEntry::NextUse() {
  if (cursor_ < uses_.size()) ++cursor_;
  return GetUse(static_cast<int>(cursor_));
}

DBase* IOXRefEntry::FirstUserObject() {
  IOUseRecord* use = FirstUse();
  return use ? use->GetOwner() : nullptr;
}

DBase* IOXRefEntry::NextUserObject() {
  IOUseRecord* use = NextUse();
  return use ? use->GetOwner() : nullptr;
}

// Scans every record by owner instead of bisecting, so the result does not depend on the object's
// current display name.
void IOXRefEntry::RemoveObject(const DBase* object) {
  for (size_t i = uses_.size(); i-- > 0;)
    if (uses_[i]->GetOwner() == object) uses_.erase(uses_.begin() + static_cast<std::ptrdiff_t>(i));
  if (cursor_ > uses_.size()) cursor_ = uses_.size();
}
