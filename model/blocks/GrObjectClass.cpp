/*
 * Does the work behind the overrides of the GrObjectClass template that needs no knowledge of the
 * concrete class. The codec-backed functions look up the codec by the object's type id on every
 * call and keep nothing between calls; drawing and geometry then ask it for one rule interface and
 * do nothing without it. A listing runs from PrintListing through PrintItems to PrintListLine, and
 * a false answer from a line ends it.
 */
#include "model/blocks/GrObjectClass.h"

#include "print/PrintContext.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/core/ErrorText.h"
#include "model/core/IOReferenceList.h"
#include "platform/CRuntime.h"

namespace grrecipe {

bool Validate(DGrObject& object, Property** failing, const IOProperty* mainSignal) {
  RecordCodec* codec = CurrentCodecForType(object.GetTypeId());
  bool ok = codec ? ErrorText(codec->ValidateObject(object, failing)) : RefuseUnsupported();
  // ReportError's answer replaces the codec's verdict. The main signal is checked even after a
  // failure, and that check can only turn the result to false.
  ok = object.ReportError(ok);
  if (mainSignal && !object.CheckNotEmpty(*mainSignal)) ok = false;
  return ok;
}

void DrawThroughCodec(DGrObject& object, CTerminalCanvas& canvas, int flags, const FontProperty* drawnFont) {
  auto* rules = RulesOf<ObjectDrawRules>(CurrentCodecForType(object.GetTypeId()));
  if (!rules) return;
  if (!drawnFont) {
    rules->DrawObject(canvas, object, flags);
    return;
  }
  // The draw may alter this very property, so its text is saved first and compared afterwards.
  const std::string before = drawnFont->ToString();
  rules->DrawObject(canvas, object, flags);
  if (drawnFont->ToString() != before) RecomputeSizeInOwner(object);
}

void RecomputeSizeInOwner(DGrObject& object) {
  // The owner gets only the signed difference: a size going from 120 to 132 passes on 12, and back
  // again -12. Without an owner just the object's own size changes.
  int32_t before = object.GetSize();
  object.RecomputeSize();
  int32_t delta = object.GetSize() - before;
  if (delta != 0)
    if (DBase* owner = object.GetOwner()) owner->AdjustSize(delta);
}

bool PlaceThroughCodec(DGrObject& object, const DRect& rect, void (*base)(DGrObject&, const DRect&)) {
  auto* rules = RulesOf<ObjectPlacementRules>(CurrentCodecForType(object.GetTypeId()));
  if (!rules) return false;
  // The rule receives the base class's placement as a plain function, because calling the virtual
  // SetRect from there would lead back here.
  rules->SetRect(object, rect, base);
  return true;
}

bool DrawRectThroughCodec(const DGrObject& object, DRect& rect) {
  auto* rules = RulesOf<ObjectDrawRectRules>(CurrentCodecForType(object.GetTypeId()));
  if (!rules) return false;
  // Written only on success; on false the caller's rectangle is untouched.
  rect = rules->GetDrawRect(object);
  return true;
}

bool PrintListLine(DGrObject& object, PrintContext& ctx, GrListKind kind, const std::string& label,
                   Property* p) {
  // A missing property counts as printed, so the rest of the listing goes on.
  if (!p) return true;
  switch (kind) {
    case GrListKind::Signal: {
      auto* io = dynamic_cast<IOProperty*>(p);
      return io ? object.PrintIOProperty(ctx, label, *io, "") : true;
    }
    case GrListKind::Property:
      return ctx.PrintAttribute(label, *p);
    case GrListKind::YesNo: {
      auto* flag = dynamic_cast<BoolProperty*>(p);
      // A property that is not a BoolProperty is listed like a false one.
      return ctx.PrintLabelValue(label, DBase::FormatYesNo(flag && flag->Get()));
    }
    case GrListKind::Frame:
      return object.PrintFrameLine(ctx, label, *p);
    case GrListKind::Font: {
      auto* font = dynamic_cast<FontProperty*>(p);
      return ctx.PrintLabelValue(label, font ? font->GetSizeText() : std::string());
    }
    case GrListKind::Keyword: {
      auto* choice = dynamic_cast<EnumProperty*>(p);
      const EnumChoiceTable* table = choice ? choice->GetChoiceTable() : nullptr;
      // Row -1 covers a property that is no enum, has no table or holds a value outside it; the
      // line is then skipped without failing the listing.
      int row = table ? table->FindValue(choice->GetValue()) : -1;
      if (row < 0 || !p->IsActive()) return true;
      return ctx.PrintLabelValue(label, table->GetRow(row).name);
    }
    case GrListKind::Value:
      return ctx.PrintLabelValue(label, p->ToString());
  }
  return true;
}

bool PrintListing(DGrObject& object, PrintContext& ctx, std::span<const GrListItem> items,
                  const GrTableTexts& texts, uint32_t nameId) {
  // Zero means that the class has no separate listing name.
  if (nameId == 0) nameId = object.GetTypeNameId();
  if (ctx.IsCompact()) return object.PrintTableRowById(ctx, nameId, texts.signal, texts.name, texts.parameters);
  return object.PrintObjectTitleById(ctx, nameId) && PrintItems(object, ctx, items);
}

bool PrintItems(DGrObject& object, PrintContext& ctx, std::span<const GrListItem> items) {
  for (const GrListItem& item : items)
    if (!PrintListLine(object, ctx, item.kind, LoadOemString(item.labelId), item.get(&object, item.element)))
      return false;
  return true;
}

bool AddRegisterRun(DBase& object, IOReferenceList& list, IOProperty& signal, int64_t count) {
  if (!list.TakesTableCells() || signal.IsEmpty()) return true;
  // The list keeps a copy of each register it takes.
  IOProperty run(signal);
  // A count of 4 adds the three registers after the signal. Those added before an early end stay
  // in the list.
  for (int64_t k = 1; k < count; ++k) {
    std::string previous = run.GetAddress();
    run.Increment();
    // An unchanged address means the driver could not advance; without this test the same register
    // would be added again.
    if (run.GetAddress() == previous || !run.Validate()) return false;
    if (!list.AddReference(object, run)) return false;
  }
  return true;
}

std::string SignalText(DGrObject& object, PrintContext& ctx, IOProperty& signal) {
  return object.FormatIOAddress(ctx, signal, "", 0);
}

std::string ManText() { return LoadOemString(14428); }

std::string RangeText(const Property& minValue, const Property& maxValue, double offset, double gain) {
  // Limits with the texts "0" and "100" give "0 - 100 " followed by the scaling text.
  return minValue.ToString() + " - " + maxValue.ToString() + " " + FormatScaling(offset, gain);
}

}  // namespace grrecipe
