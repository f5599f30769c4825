/*
 * Holds the labels for the terminal's function keys and ties them to whatever key range and codec
 * the current terminal offers. Defaults, checking and drawing are left to the codec found by the
 * type id, so each of those steps first asks whether there is one. A walker presents the settings
 * and text pairs under one running index, and the clean-up for another terminal goes through it.
 * Printing and clean-up both take the number of usable keys from the terminal's range.
 */
#include "model/blocks/DKeyField.h"

#include <algorithm>
#include <cstdio>

#include "print/PrintContext.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/core/ErrorText.h"

namespace blockprops {
const PropertyDesc kKeyFieldSize{.key = "Size", .ownerType = DKeyField::kTypeId};
const PropertyDesc kKeyFieldShowEmpty{.key = "ShowEmpty", .ownerType = DKeyField::kTypeId};
const PropertyDesc kKeyFieldUpper{.key = "Upper", .ownerType = DKeyField::kTypeId};
const PropertyDesc kKeyFieldLower{.key = "Lower", .ownerType = DKeyField::kTypeId};
}  // namespace blockprops

JV_IMPLEMENT_DATA_CLASS(DKeyField)

DKeyField::DKeyField() { ApplyDefaults(); }

void DKeyField::ApplyDefaults() {
  if (RecordCodec* codec = CurrentCodecForType(kTypeId)) codec->SetDefaults(*this);
}

// Indexes 0 to 21 are valid: two single settings, then the pairs. Index 5 gives k = 3, which is
// odd, so it is the lower text of pair 1.
bool DKeyField::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  auto* field = static_cast<DKeyField*>(object);
  if (index < 0 || index >= 2 + 2 * kKeys) return false;
  entry.exportFlag = entry.serialise = entry.compare = true;
  if (index < 2) {
    entry.property = index == 0 ? static_cast<Property*>(&field->m_Size) : &field->m_ShowEmpty;
    entry.arrayIndex = -1;
    return true;
  }
  int k = index - 2;
  entry.property = k % 2 == 0 ? &field->m_Upper[k / 2] : &field->m_Lower[k / 2];
  entry.arrayIndex = k / 2;
  return true;
}

void DKeyField::Reset() {
  DBase::Reset();
  ApplyDefaults();
}

DBase* DKeyField::CopyFrom(const DBase& other) {
  DataLevel::CopyFrom(other);
  RecomputeSize();
  return this;
}

// Without a codec the field is refused as unsupported; it does not pass unchecked.
bool DKeyField::Validate(Property** failing) {
  RecordCodec* codec = CurrentCodecForType(kTypeId);
  return ReportError(codec ? ErrorText(codec->ValidateObject(*this, failing)) : RefuseUnsupported());
}

bool DKeyField::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }

bool DKeyField::RemoveUnsupported(bool remove) {
  TerminalModel* terminal = GetCurrentTerminal();
  if (NumberRange* range = terminal ? terminal->GetKeyFieldRange() : nullptr) {
    // With a range of 4 keys, i runs from 9 down to 4. The lower bound of 0 keeps a negative count
    // from becoming a negative index.
    for (int i = kKeys - 1; i >= std::max(range->GetCount(), 0); --i) {
      m_Upper[i].Set("");
      m_Lower[i].Set("");
    }
  }
  CheckAgainstTypeDefaults(remove, *this, &DKeyField::OwnPropertyWalker);
  return false;
}

bool DKeyField::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  TerminalModel* terminal = GetCurrentTerminal();
  NumberRange* range = terminal ? terminal->GetKeyFieldRange() : nullptr;
  if (!range || m_Size.Get() == 0) return true;

  int32_t widths[12];
  widths[0] = 9;
  std::fill(widths + 1, widths + 12, 10);
  TabStopArray columns(widths, 12);
  TabStopArray* previous = ctx.SetColumns(columns);

  std::string names = "\t", upper = "\t", lower = "\t";
  int count = std::min(range->GetCount(), kKeys);
  for (int i = 0; i < count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "F%d\t", range->GetFirst() + i);
    names += name;
    upper += m_Upper[i].Get() + "\t";
    lower += m_Lower[i].Get() + "\t";
  }
  bool ok = ctx.PrintLine(names);
  // Size 2 prints both rows; another nonzero size prints just the lower one.
  if (ok && m_Size.Get() == 2) ok = ctx.PrintLine(upper);
  if (ok) ok = ctx.PrintLine(lower);
  // Also reached after a failed line, because the columns set above are local to this method.
  ctx.SetTabStops(previous);
  return ok;
}

void DKeyField::DrawPreview(CTerminalCanvas& canvas) {
  if (auto* rules = RulesOf<KeyFieldRules>(CurrentCodecForType(kTypeId))) rules->DrawKeyField(canvas, *this);
}
