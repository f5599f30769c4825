#pragma once
// An I/O change over collected references: every reference moves from one
// address range to another (address mode), or the station prefix of the
// references of one station is replaced (station mode). The walk proposes
// each change in turn; the caller applies it, skips it or applies the rest.
// A reference the driver cannot split keeps its address and the walk goes
// on.

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/IOProperty.h"
#include "model/core/IOReferenceList.h"

class DBase;

// The references an I/O change rewrites: the I/O properties the objects
// hold themselves (no table cells made for the call), with their objects,
// within the list's range.
class IOChangeReferences : public IOReferenceList {
 public:
  struct Reference {
    DBase* owner;
    IOProperty* property;
  };
  bool AddReference(DBase& object, IOProperty& property) override;
  bool TakesTableCells() const override { return false; }
  const std::vector<Reference>& References() const { return references_; }
  int Count() const { return static_cast<int>(references_.size()); }
  // In address order (equal addresses in the order collected).
  void SortByAddress();
  void ClearReferences() { references_.clear(); }

 private:
  std::vector<Reference> references_;
};

// Whether a target address may take the references of a source address:
// their datatype flags agree but for the lowest bit.
bool DatatypeFlagsAgree(int32_t from, int32_t to);
// A station as typed: "None" in any case is -1, a text that begins with a
// decimal number is that number; false for anything else.
bool ParseStationText(const std::string& text, int& station);
// The station of an address: its prefix before ">" as a number, -1 without.
int StationOfAddress(const std::string& address);

class IOChangeWalk {
 public:
  // Address mode: the references move by their distance from `from` to `to`.
  IOChangeWalk(IOChangeReferences& list, const IOProperty& from, const IOProperty& to);
  // Station mode: the references of the old station (-1 none) get the new
  // station (-1 drops the prefix).
  IOChangeWalk(IOChangeReferences& list, int oldStation, int newStation);

  // The first matching reference with its proposal; false when none.
  bool Start();
  // Applies the shown proposal when asked, then the next matching
  // reference; false at the end.
  bool Next(bool apply);
  // Applies the shown proposal and every one after it; answers how many
  // references changed in the whole walk.
  int ApplyRest();

  bool HasCurrent() const { return index_ < list_.References().size(); }
  DBase* CurrentOwner() const;
  const IOProperty* Current() const;
  const IOProperty& Proposal() const { return proposal_; }
  int Changed() const { return changed_; }

 private:
  bool Matches(const IOProperty& reference) const;
  void Seek(size_t from);
  void ComputeProposal();

  IOChangeReferences& list_;
  bool stationMode_;
  IOProperty from_, to_;
  int oldStation_ = -1, newStation_ = -1;
  size_t index_ = 0;
  IOProperty proposal_;
  int changed_ = 0;
};
