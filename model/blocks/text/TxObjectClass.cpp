#include "model/blocks/text/TxObjectClass.h"

#include "app/print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "terminal/models/TerminalModel.h"

// ------------------------------------------------------------ properties

bool TxDoubleProperty::IsValidValue(double v) const {
  if (!CheckRange(v, -1.7e300, 1.7e300)) return false;
  return DoubleProperty::IsValidValue(v);
}

bool TxSecurityLevelProperty::IsValidValue(uint32_t v) const {
  TerminalModel* terminal = GetCurrentTerminal();
  RecordCodec* rules = terminal ? terminal->GetSecurityLevelRules() : nullptr;
  if (!rules) return false;
  TxSecurityLevelProperty probe(*this);
  probe.Set(v);
  return ErrorText(rules->CheckPropertyValue(probe));
}

namespace txrecipe {

RecordCodec* CodecOf(const DBase& object) { return CurrentCodecForType(object.GetTypeId()); }

void ApplyDefaults(DBase& object) {
  if (RecordCodec* codec = CodecOf(object)) codec->SetDefaults(object);
}

bool Validate(DTxObject& object, Property** failing, const IOProperty* requiredSignal) {
  RecordCodec* codec = CodecOf(object);
  bool ok = codec && ErrorText(codec->ValidateObject(object, failing));
  ok = object.ReportError(ok);
  if (requiredSignal && !object.CheckNotEmpty(*requiredSignal)) ok = false;
  return ok;
}

std::string SignalText(PrintContext& ctx, DBase& object, IOProperty& signal) {
  if (!signal.IsActive()) return {};
  return object.FormatIOAddress(ctx, signal, "", 0);
}

std::string ManText() { return LoadOemString(14428); }

namespace {

bool PrintItem(DTxObject& object, PrintContext& ctx, const TxListItem& item) {
  if (item.kind == TxListKind::Text) return ctx.PrintLabelValueById(item.labelId, item.text(object));
  Property* p = item.get(&object, item.element);
  if (!p || !p->IsActive()) return true;
  switch (item.kind) {
    case TxListKind::Signal: {
      auto* io = dynamic_cast<IOProperty*>(p);
      return io ? object.PrintIOPropertyById(ctx, item.labelId, *io, "") : true;
    }
    case TxListKind::Attribute:
      return ctx.PrintAttributeById(item.labelId, *p);
    case TxListKind::YesNo: {
      auto* flag = dynamic_cast<BoolProperty*>(p);
      return ctx.PrintLabelValueById(item.labelId, DBase::FormatYesNo(flag && flag->Get()));
    }
    case TxListKind::Text:
      break;
  }
  return true;
}

}  // namespace

bool PrintListing(DTxObject& object, PrintContext& ctx, uint32_t nameId, uint32_t headingId,
                  std::span<const TxListItem> items, const TxTableTexts& texts) {
  if (ctx.IsCompact()) return object.PrintPositionPropertyLine(ctx, nameId, texts.first, texts.second, texts.third);
  if (!object.PrintLineById(ctx, headingId)) return false;
  for (const TxListItem& item : items)
    if (!PrintItem(object, ctx, item)) return false;
  return true;
}

void RecomputeSizeInOwner(DBase& object) {
  int32_t before = object.GetSize();
  object.RecomputeSize();
  int32_t delta = object.GetSize() - before;
  if (delta != 0)
    if (DBase* owner = object.GetOwner()) owner->AdjustSize(delta);
}

bool QuietlyEqual(DBase& object, const DBase& other) {
  const bool reporting = IsVerifyReporting();
  SetVerifyReporting(false);
  bool equal = object.Compare(other);
  SetVerifyReporting(reporting);
  return equal;
}

int ReadLegacyFields(LegacyProjectReader& reader, std::span<const KeywordRow> keys, int& handle,
                     const std::function<void(int id)>& apply) {
  KeywordTable table(keys);
  while (!reader.AtEnd() && reader.IsBlank()) reader.ReadLine();
  if (reader.IsSection() && table.Find(reader.GetSection()) == 0) reader.ReadLine();
  while (!reader.AtEnd() && !reader.IsSection()) {
    if (reader.HasKey()) {
      int id = table.Find(reader.GetKey());
      if (id == 1)
        handle = reader.GetInt();
      else if (id > 1)
        apply(id);
    }
    reader.ReadLine();
  }
  return reader.AtEnd() ? 0 : 1;
}

void SetAddressSubNumber(IOProperty& signal, int32_t value) {
  signal.SetIndexRegister(static_cast<uint32_t>(value));
}

void SetAddressFromAppNumber(IOProperty& signal, uint32_t value) {
  if (TerminalModel* terminal = GetCurrentTerminal()) terminal->DecodeIOAppWord(signal, static_cast<int>(value));
}

}  // namespace txrecipe
