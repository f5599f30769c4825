/*
 * Keeps a separate set of property copies per curve, made as probes of the object's own
 * properties. Loading and storing copy values between the two by keyword and index, while stepping
 * and checking work on the records alone and call the dialog back to show or read a curve.
 */
#include "dialogs/objects/CurveRecords.h"

#include <algorithm>

#include "model/core/DBase.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"

namespace {

// Curve c's entry of the array; for the first curve a lone property stands
// for its array.
Property* Find(DBase& object, const char* key, size_t c) {
  Property* p = FindObjectProperty(object, key, static_cast<int>(c));
  // The fallback stops at the first curve; otherwise a lone property would answer for each index
  // and the count would never be limited.
  return p || c != 0 ? p : FindObjectProperty(object, key);
}

}  // namespace

CurveRecords::CurveRecords(DBase& object, std::span<const CurveField> fields, int count) : fields_(fields) {
  for (int c = 0; c < std::max(count, 1); ++c) {
    std::vector<std::unique_ptr<Property>> record;
    for (const CurveField& f : fields_) {
      Property* p = Find(object, f.key, static_cast<size_t>(c));
      if (!p) break;
      record.push_back(p->MakeProbe());
    }
    // An incomplete record is dropped and ends the list, so each kept record has all fields. Count
    // 8 over arrays of 4 gives 4 records.
    if (record.size() != fields_.size()) break;
    records_.push_back(std::move(record));
  }
}

CurveRecords::~CurveRecords() = default;

void CurveRecords::SetCurrent(int curve) { current_ = std::clamp(curve, 1, std::max(GetCount(), 1)); }

Property& CurveRecords::Get(int curve, size_t field) {
  return *records_.at(static_cast<size_t>(std::clamp(curve, 1, GetCount()) - 1)).at(field);
}

void CurveRecords::LoadFrom(DBase& object) {
  for (size_t c = 0; c < records_.size(); ++c)
    for (size_t f = 0; f < fields_.size(); ++f)
      if (Property* p = Find(object, fields_[f].key, c)) records_[c][f]->Assign(*p);
}

void CurveRecords::StoreInto(DBase& object) const {
  for (size_t c = 0; c < records_.size(); ++c)
    for (size_t f = 0; f < fields_.size(); ++f)
      if (Property* p = Find(object, fields_[f].key, c)) p->Assign(*records_[c][f]);
}

bool CurveRecords::Step(int delta) {
  const int to = current_ + delta;
  if (delta == 0 || to < 1 || to > GetCount()) return false;
  // Must come before current_ changes, or the old curve's input would land in the new curve's
  // record.
  ReadBackCurrent();
  current_ = to;
  ShowCurrent();
  return true;
}

int CurveRecords::ValidateAll() {
  for (size_t c = 0; c < records_.size(); ++c)
    for (size_t f = 0; f < fields_.size(); ++f)
      if (!records_[c][f]->Validate()) {
        current_ = static_cast<int>(c) + 1;
        ShowCurrent();
        return fields_[f].focusId;
      }
  return 0;
}
