#pragma once
// The I/O reference list: every PLC signal a project uses, one entry per
// distinct address in the PLC driver's address order, each with the objects
// that use it. Objects offer each of their I/O address properties with
// themselves (CollectIOReferences); an address range limits what is taken.
// Other receivers of the references (the project check, tests) derive from
// it and take the references themselves.
//
// Address order is IOProperty::Compare under the current driver, so the
// project whose signals are listed is current while the list is filled and
// searched.

#include <memory>
#include <string>
#include <vector>

#include "model/core/IOProperty.h"
#include "model/core/IOXRefEntry.h"

class DBase;

class IOReferenceList {
 public:
  IOReferenceList();
  IOReferenceList(const IOReferenceList&) = delete;
  IOReferenceList& operator=(const IOReferenceList&) = delete;
  virtual ~IOReferenceList();

  // One use of an address: empty addresses and addresses outside the range
  // are ignored (true). Answers false to refuse the reference (the rest of
  // the object's level is then skipped). The property is offered for this
  // call only: a list keeps copies of what it needs.
  virtual bool AddReference(DBase& object, IOProperty& property);
  // Whether objects that show a table of consecutive signals also hand in
  // the further cells' addresses (a new list takes them).
  virtual bool TakesTableCells() const { return true; }

  // Sets the range (an empty address leaves its side open); with both set,
  // the start must not be after the end, else the range stays, the error
  // text says so and the answer is false.
  bool SetRange(const IOProperty& start, const IOProperty& end);
  const IOProperty& GetRangeStart() const { return rangeStart_; }
  const IOProperty& GetRangeEnd() const { return rangeEnd_; }
  // An unsorted list appends new entries; one that does not collect uses
  // keeps the addresses only.
  void SetSorted(bool sorted) { sorted_ = sorted; }
  void SetCollectUses(bool collect) { collectUses_ = collect; }

  IOXRefEntry* FindEntry(const IOProperty& address) const;
  IOXRefEntry* FindEntryByText(const std::string& text) const;
  // The uses over all entries.
  int CountAll() const;
  // Every use of every entry in address order; null at the end.
  IOUseRecord* FirstUse();
  IOUseRecord* NextUse();
  IOXRefEntry* FirstEntry();
  IOXRefEntry* NextEntry();
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  IOXRefEntry* GetEntry(int index) const;
  // The base part of entry i's address as the driver splits it; empty past
  // the end.
  std::string GetEntryText(int index) const;
  // Removes every use of the object, deleting the entries left without one.
  void RemoveObject(const DBase* object);
  void Clear();

 private:
  // The index of the address's entry (found) or where it belongs.
  size_t Locate(const IOProperty& address, bool& found) const;
  bool InRange(const IOProperty& address) const;

  IOProperty rangeStart_;
  IOProperty rangeEnd_;
  std::vector<std::unique_ptr<IOXRefEntry>> entries_;
  bool sorted_ = true;
  bool collectUses_ = true;
  size_t cursor_ = 0;
  size_t entryCursor_ = 0;
};
