/*
 * Collects pointers to I/O properties inside an address range and then rewrites their addresses
 * one at a time. After collecting and, if wanted, sorting, the caller runs Start, which seeks the
 * first matching reference and computes its proposal; Next writes or skips that proposal and seeks
 * on. The walk keeps only an index into the caller's list, so the list must stay alive and in the
 * same order, and the objects behind it alive, until the walk ends.
 */
#include "model/contents/IOChangeWalk.h"

#include <algorithm>
#include <cctype>

#include "drivers/host/DPLCDriver.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"

// An empty bound leaves its side open, and a reference equal to a bound is taken. True is also the
// answer for a reference that is left out.
bool IOChangeReferences::AddReference(DBase& object, IOProperty& property) {
  if (property.IsEmpty()) return true;
  const IOProperty& start = GetRangeStart();
  const IOProperty& end = GetRangeEnd();
  if (!start.IsEmpty() && property.IsLess(start)) return true;
  if (!end.IsEmpty() && property.IsGreater(end)) return true;
  references_.push_back({&object, &property});
  return true;
}

void IOChangeReferences::SortByAddress() {
  std::stable_sort(references_.begin(), references_.end(),
                   [](const Reference& a, const Reference& b) { return a.property->IsLess(*b.property); });
}

bool DatatypeFlagsAgree(int32_t from, int32_t to) {
  // The shift drops the lowest bit: 6 and 7 both give 3 and agree, while 5 gives 2 and does not
  // agree with 6.
  return (static_cast<uint32_t>(from) >> 1) == (static_cast<uint32_t>(to) >> 1);
}

bool ParseStationText(const std::string& text, int& station) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "none") {
    station = -1;
    return true;
  }
  // At most nine digits are read, so the number fits an int and std::stoi cannot overflow; "12abc"
  // gives 12.
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) && digits < 9) ++digits;
  if (digits == 0) return false;
  station = std::stoi(text.substr(0, digits));
  return true;
}

int StationOfAddress(const std::string& address) {
  std::string station;
  if (!SplitStationAddress(address, nullptr, &station)) return -1;
  int n = -1;
  return ParseStationText(station, n) ? n : -1;
}

IOChangeWalk::IOChangeWalk(IOChangeReferences& list, const IOProperty& from, const IOProperty& to)
    : list_(list), stationMode_(false), from_(from), to_(to) {}

IOChangeWalk::IOChangeWalk(IOChangeReferences& list, int oldStation, int newStation)
    : list_(list), stationMode_(true), oldStation_(oldStation), newStation_(newStation) {}

DBase* IOChangeWalk::CurrentOwner() const { return HasCurrent() ? list_.References()[index_].owner : nullptr; }

const IOProperty* IOChangeWalk::Current() const {
  return HasCurrent() ? list_.References()[index_].property : nullptr;
}

bool IOChangeWalk::Matches(const IOProperty& reference) const {
  return !stationMode_ || StationOfAddress(reference.GetAddress()) == oldStation_;
}

void IOChangeWalk::Seek(size_t from) {
  index_ = from;
  while (HasCurrent() && !Matches(*list_.References()[index_].property)) ++index_;
  if (HasCurrent()) ComputeProposal();
}

bool IOChangeWalk::Start() {
  Seek(0);
  return HasCurrent();
}

void IOChangeWalk::ComputeProposal() {
  const IOProperty& current = *Current();
  // The present address is the fallback when there is no driver or no split below; Next then finds
  // nothing to write.
  proposal_ = current;
  if (stationMode_) {
    std::string address;
    SplitStationAddress(current.GetAddress(), &address, nullptr);
    // With a new station of 5, "3>X" becomes "5>X"; with -1 only "X" is left.
    proposal_.FromString(newStation_ < 0 ? address : std::to_string(newStation_) + ">" + address);
    return;
  }
  DPLCDriver* driver = GetCurrentDriver();
  if (!driver) return;
  std::string base;
  int32_t datatype = 0;
  int16_t index = 0;
  if (!driver->SplitIO(current.GetAddress(), base, datatype, index)) return;
  // The distance in the driver's units; an address between two units of
  // the source counts as the next one.
  int32_t d = current.Distance(from_);
  // If Distance gives 1 but the source start moved by 1 is not this reference, the move uses 2.
  if (from_.Offset(d).Differs(current)) d += 1;
  IOProperty moved = to_.Offset(d);
  std::string movedBase, rebuilt;
  int32_t movedType = 0;
  int16_t movedIndex = 0;
  // The reference keeps its own datatype suffix and index register.
  if (driver->SplitIO(moved.GetAddress(), movedBase, movedType, movedIndex) &&
      driver->BuildIO(movedBase, datatype, index, rebuilt))
    moved.FromString(rebuilt);
  proposal_ = moved;
}

bool IOChangeWalk::Next(bool apply) {
  if (apply && HasCurrent()) {
    const auto& ref = list_.References()[index_];
    // An equal proposal is neither written nor counted, so its owner is not marked as modified.
    if (ref.property->GetAddress() != proposal_.GetAddress()) {
      ref.property->FromString(proposal_.GetAddress());
      ref.owner->SetModified(true);
      ++changed_;
    }
  }
  if (!HasCurrent()) return false;
  Seek(index_ + 1);
  return HasCurrent();
}

int IOChangeWalk::ApplyRest() {
  while (Next(true)) {
  }
  return changed_;
}
