/*
 * Answers for eight entries that share one descriptor, and so one keyword; the number stored in
 * each entry tells them apart when the codec is asked.
 */
#include "terminal/setup/DSetupIndex.h"

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "terminal/setup/SetupRules.h"

namespace {
constexpr CodecGetter kGetter = CodecGetter::DSetupIndexCodec;
}  // namespace

const PropertyDesc DSetupIndex::kIO{.key = "IO", .rules = &SetupCodecOf<kGetter>};

JV_IMPLEMENT_DATA_CLASS(DSetupIndex)

bool IndexEntryProperty::IsActive() const {
  RecordCodec* codec = CurrentSetupCodec(kGetter);
  if (!codec) return false;
  if (auto* rules = dynamic_cast<const DSetupIndexRules*>(codec)) return rules->IsEntryUsed(*this, number_);
  // A codec without the index rules is asked the general question, without the entry's number.
  return codec->IsPropertyActive(*this);
}

bool DSetupIndex::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {PropArray<DSetupIndex, &DSetupIndex::m_IO, kEntries>()};
  return WalkRows(rows, object, index, entry);
}

bool DSetupIndex::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  if (!setuppart::PrintListItem(*this, ctx, ListHeading(14960))) return false;
  const std::string label = LoadOemString(14961);
  // Printed labels count from 1: entry 0 appears as 1 and entry 7 as 8.
  for (int n = 1; n <= kEntries; ++n)
    if (!PrintIOProperty(ctx, label + " " + std::to_string(n), m_IO[n - 1], "")) return false;
  return true;
}
