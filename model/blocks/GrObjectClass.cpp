#include "model/blocks/GrObjectClass.h"

#include "app/print/PrintContext.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"
#include "model/core/ErrorText.h"
#include "platform/CRuntime.h"

namespace grrecipe {

bool Validate(DGrObject& object, Property** failing, const IOProperty* mainSignal) {
  RecordCodec* codec = CurrentCodecForType(object.GetTypeId());
  bool ok = codec && ErrorText(codec->ValidateObject(object, failing));
  ok = object.ReportError(ok);
  if (mainSignal && !object.CheckNotEmpty(*mainSignal)) ok = false;
  return ok;
}

void DrawThroughCodec(DGrObject& object, CTerminalCanvas& canvas, int flags) {
  if (auto* rules = RulesOf<ObjectDrawRules>(CurrentCodecForType(object.GetTypeId())))
    rules->DrawObject(canvas, object, flags);
}

void RecomputeSizeInOwner(DGrObject& object) {
  int32_t before = object.GetSize();
  object.RecomputeSize();
  int32_t delta = object.GetSize() - before;
  if (delta != 0)
    if (DBase* owner = object.GetOwner()) owner->AdjustSize(delta);
}

namespace {

bool PrintItem(DGrObject& object, PrintContext& ctx, const GrListItem& item) {
  Property* p = item.get(&object, item.element);
  if (!p) return true;
  switch (item.kind) {
    case GrListKind::Signal: {
      auto* io = dynamic_cast<IOProperty*>(p);
      return io ? object.PrintIOPropertyById(ctx, item.labelId, *io, "") : true;
    }
    case GrListKind::Property:
      return ctx.PrintAttributeById(item.labelId, *p);
    case GrListKind::YesNo: {
      auto* flag = dynamic_cast<BoolProperty*>(p);
      return ctx.PrintLabelValueById(item.labelId, DBase::FormatYesNo(flag && flag->Get()));
    }
    case GrListKind::Frame:
      return object.PrintFrameLineById(ctx, item.labelId, *p);
    case GrListKind::Font: {
      auto* font = dynamic_cast<FontProperty*>(p);
      return ctx.PrintLabelValueById(item.labelId, font ? font->GetSizeText() : std::string());
    }
  }
  return true;
}

}  // namespace

bool PrintListing(DGrObject& object, PrintContext& ctx, std::span<const GrListItem> items,
                  const GrTableTexts& texts) {
  if (ctx.IsCompact())
    return object.PrintTableRowById(ctx, object.GetTypeNameId(), texts.signal, texts.name, texts.parameters);
  if (!object.PrintObjectTitleById(ctx, object.GetTypeNameId())) return false;
  for (const GrListItem& item : items)
    if (!PrintItem(object, ctx, item)) return false;
  return true;
}

std::string ManText() { return LoadOemString(14428); }

std::string RangeText(const Property& minValue, const Property& maxValue, double offset, double gain) {
  return minValue.ToString() + " - " + maxValue.ToString() + " " + FormatScaling(offset, gain);
}

}  // namespace grrecipe
