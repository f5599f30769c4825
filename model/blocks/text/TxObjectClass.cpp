/*
 * Gives the text objects shared behaviour that depends on the current terminal or on a table:
 * validation, defaults, listings, comparison and the reading of older project files. The checks
 * fetch the terminal's codec or rules at the time of the call and refuse when there are none.
 * Listing and legacy reading walk rows of descriptors that name a property getter and how to treat
 * its value, so a new field is a new row and not new code.
 */
#include "model/blocks/text/TxObjectClass.h"

#include "print/PrintContext.h"
#include "model/core/EnumProperty.h"
#include "model/core/ErrorText.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"

// ------------------------------------------------------------ properties

bool TxDoubleProperty::IsValidValue(double v) const {
  if (!CheckRange(v, -1.7e300, 1.7e300)) return false;
  return DoubleProperty::IsValidValue(v);
}

bool TxSecurityLevelProperty::CheckValue(uint32_t v) const {
  TerminalModel* terminal = GetCurrentTerminal();
  RecordCodec* rules = terminal ? terminal->GetSecurityLevelRules() : nullptr;
  if (!rules) return RefuseUnsupported();
  // The rules judge a property and not a bare number, so the candidate goes into a copy and the
  // real property keeps its value while it is being asked about.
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
  bool ok = codec ? ErrorText(codec->ValidateObject(object, failing)) : RefuseUnsupported();
  // The signal test below runs even if the codec has already refused, so one validation can bring
  // up both problems. A null requiredSignal means the object has no mandatory signal.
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
  // Text items come first because they supply a text function; the property getter is not used for
  // them.
  if (item.kind == TxListKind::Text) return ctx.PrintLabelValueById(item.labelId, item.text(object));
  Property* p = item.get(&object, item.element);
  // A missing or inactive property is left out of the listing and counts as success, since false
  // would end the whole printout.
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
      // A property that is not a BoolProperty prints like a false one.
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
  // The compact form is a single table line built from the three texts; the items and the heading
  // belong to the long form.
  if (ctx.IsCompact()) return object.PrintPositionPropertyLine(ctx, nameId, texts.first, texts.second, texts.third);
  if (!object.PrintLineById(ctx, headingId)) return false;
  for (const TxListItem& item : items)
    if (!PrintItem(object, ctx, item)) return false;
  return true;
}

bool QuietlyEqual(DBase& object, const DBase& other) {
  // The reporting switch is global, so its earlier state is put back and not simply turned on: a
  // caller already comparing quietly stays quiet.
  const bool reporting = IsVerifyReporting();
  SetVerifyReporting(false);
  bool equal = object.Compare(other);
  SetVerifyReporting(reporting);
  return equal;
}

namespace {

void StoreLegacyValue(const LegacyKey& key, Property& p, const LegacyProjectReader& reader) {
  switch (key.how) {
    case LegacyRead::Text: p.FromString(reader.GetValue()); break;
    // Going through text lets one case serve properties of different types, each parsing the
    // number itself. The cases with a cast drop the value if the property has another type.
    case LegacyRead::Number: p.FromString(crt::Itoa(reader.GetInt())); break;
    case LegacyRead::Flag:
      if (auto* flag = dynamic_cast<BoolProperty*>(&p)) flag->Set(reader.GetInt() != 0);
      break;
    case LegacyRead::Double:
      if (auto* number = dynamic_cast<DoubleProperty*>(&p)) number->Set(reader.GetDouble());
      break;
    case LegacyRead::SubNumber:
      if (auto* io = dynamic_cast<IOProperty*>(&p)) io->SetIndexRegister(static_cast<uint32_t>(reader.GetInt()));
      break;
    case LegacyRead::AppNumber:
      // Decoding the word depends on the terminal; without a current one the property stays
      // unchanged.
      if (auto* io = dynamic_cast<IOProperty*>(&p))
        if (TerminalModel* terminal = GetCurrentTerminal())
          terminal->DecodeIOAppWord(*io, static_cast<int>(reader.GetUInt()));
      break;
    case LegacyRead::Choice:
      if (auto* choice = dynamic_cast<EnumProperty*>(&p))
        choice->SetValue(reader.GetInt() == 0 ? key.whenZero : key.whenOther);
      break;
    case LegacyRead::Section:
    case LegacyRead::Handle:
    case LegacyRead::Ignore:
      break;
  }
}

}  // namespace

// Reads one section and returns 0 at the end of the file or 1 with the reader on the next section
// heading. The handle keeps the caller's value if no line supplies one.
int ReadLegacyFields(LegacyProjectReader& reader, DBase& object, std::span<const LegacyKey> keys, int& handle) {
  std::vector<KeywordRow> rows;
  rows.reserve(keys.size());
  // A keyword's number is its index in keys, so a hit in the table leads straight back to its
  // descriptor.
  for (size_t i = 0; i < keys.size(); ++i) rows.push_back({keys[i].keyword, static_cast<int>(i)});
  KeywordTable table(rows);
  while (!reader.AtEnd() && reader.IsBlank()) reader.ReadLine();
  if (reader.IsSection()) {
    int id = table.Find(reader.GetSection());
    // The object's own heading is stepped over if the table lists it. Another heading stays
    // current, the loop below does not run, and the result is 1 with no field read.
    if (id >= 0 && keys[static_cast<size_t>(id)].how == LegacyRead::Section) reader.ReadLine();
  }
  while (!reader.AtEnd() && !reader.IsSection()) {
    int id = reader.HasKey() ? table.Find(reader.GetKey()) : -1;
    if (id >= 0) {
      const LegacyKey& key = keys[static_cast<size_t>(id)];
      if (key.how == LegacyRead::Handle)
        handle = reader.GetInt();
      else if (key.get)
        if (Property* p = key.get(&object, key.element)) StoreLegacyValue(key, *p, reader);
    }
    // Lines without a known key are passed over, so unfamiliar fields do not stop the reading.
    reader.ReadLine();
  }
  return reader.AtEnd() ? 0 : 1;
}

}  // namespace txrecipe
