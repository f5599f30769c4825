/*
 * Models a channel as an IO address, a text and four intervals, and converts them between text,
 * archive, listing and the old project format. Setting a value normalises it but does not judge
 * it; the IsValidText and IsValidValue methods do that and report error 1005. An interval has no
 * storage of its own beyond its four parts and passes each operation on to them, in the order
 * start day, end day, start time, end time. Channel limits and defaults come from the codec of the
 * current terminal, so they can differ with the terminal chosen.
 */
#include "model/contents/TimeChannel.h"

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"

namespace {

// Handed to m_Text as a function, not as a fixed number, because the limit belongs to the current
// terminal. The result is 0 when there are no rules for type 13.
uint32_t MaxChannelTextLength() {
  auto* rules = contents::CurrentRules<DTimeChannelCodecRules>(13);
  return rules ? static_cast<uint32_t>(rules->GetMaxTextLength()) : 0;
}

// Reads a two-character piece of a time text as a number (sscanf "%d").
bool ReadPiece(std::string_view piece, int32_t& value) { return crt::ScanInt(piece, value); }

}  // namespace

namespace timeprops {
// Value 0 has a row of its own, so "no day" passes IsValidValue just as 1 to 7 do.
const EnumChoiceTable kWeekdayChoices{
    {0, "", 0, ""},          {1, "MO", 11800, nullptr}, {2, "TU", 11801, nullptr}, {3, "WE", 11802, nullptr},
    {4, "TH", 11803, nullptr}, {5, "FR", 11804, nullptr}, {6, "SA", 11805, nullptr}, {7, "SU", 11806, nullptr},
};
const PropertyDesc kIO{.key = "IO", .ownerType = 13};
const PropertyDesc kText{.key = "Text", .keywordKind = kKindText, .ownerType = 13};
const PropertyDesc kInterval{.key = "Interval"};
const PropertyDesc kStartDay{.key = "StartDay", .keywordKind = kKindWeekday, .ownerType = 13, .choices = &kWeekdayChoices,
                             .invalidValue = -1};
const PropertyDesc kEndDay{.key = "EndDay", .keywordKind = kKindWeekday, .ownerType = 13, .choices = &kWeekdayChoices,
                           .invalidValue = -1};
const PropertyDesc kStartTime{.key = "StartTime", .keywordKind = kKindTime};
const PropertyDesc kEndTime{.key = "EndTime", .keywordKind = kKindTime};
}  // namespace timeprops

// ------------------------------------------------------------ weekday

void WeekdayProperty::FromString(std::string_view text) {
  int32_t number = 0;
  if (crt::ScanInt(text, number)) {
    // No range check here: a 9 is passed on as it is, and it is IsValidValue that refuses it.
    SetValue(number);
    return;
  }
  EnumProperty::FromString(text);
}

bool WeekdayProperty::IsValidValue(int32_t v) const {
  const EnumChoiceTable* table = GetChoiceTable();
  // Without a choice table every value is refused.
  if (table && table->FindValue(v) >= 0) return true;
  ErrorText(1005);
  return false;
}

bool WeekdayProperty::IsValidText(std::string_view text) const {
  int32_t number = 0;
  // Tries the number before the names, in the same order as FromString, so both read a text the
  // same way. A number outside the table is refused at once and not compared with the names.
  if (crt::ScanInt(text, number)) return IsValidValue(number);
  const EnumChoiceTable* table = GetChoiceTable();
  for (int i = 0; table && i < table->GetCount(); ++i)
    if (crt::EqualsNoCase(table->GetText(i), text)) return true;
  ErrorText(1005);
  return false;
}

// ------------------------------------------------------------ time text

std::string TimeTextProperty::Normalise(std::string_view text) {
  // An empty text means no time and must not turn into "0000".
  if (text.empty()) return std::string(text);
  int32_t hours = 0, minutes = 0;
  // A text that cannot be read is handed back unchanged, which lets IsValidText refuse it. Minutes
  // are read only if there is a third character: "8" gives 8 and 0, so "0800"; "073" gives 7 and
  // 3, so "0703". Characters after the fourth are not looked at.
  if (!ReadPiece(text.substr(0, 2), hours)) return std::string(text);
  if (text.size() > 2 && !ReadPiece(text.substr(2, 2), minutes)) return std::string(text);
  return contents::Format("%02d%02d", hours, minutes);
}

void TimeTextProperty::FromString(std::string_view text) { value_ = Normalise(text); }

void TimeTextProperty::Serialize(Archive& ar) {
  StringProperty::Serialize(ar);
  // What a line of the text file holds of it (up to a NUL or line break),
  // normalised as that line's reading normalises it.
  if (ar.IsLoading()) value_ = Normalise(TextFileContext::LineValue(value_));
}

bool TimeTextProperty::IsValidText(std::string_view text) const {
  if (text.empty()) return true;
  // Tested on the text as entered, because the normalised form no longer shows which characters
  // were typed.
  bool plain = text.find_first_not_of("0123456789 ") == std::string_view::npos;
  std::string normal = Normalise(text);
  int32_t hours = -1, minutes = -1;
  // The size test catches texts that Normalise handed back unread, such as a single letter.
  bool read = normal.size() == 4 && ReadPiece(std::string_view(normal).substr(0, 2), hours) &&
              ReadPiece(std::string_view(normal).substr(2, 2), minutes);
  // Hour 24 is allowed with minute 0 only: 2359 and 2400 pass, 2401 and 0860 do not.
  bool inRange = (hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59) || (hours == 24 && minutes == 0);
  if (plain && read && inRange) return true;
  ErrorText(1005);
  return false;
}

bool TimeTextProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  // False means that the line belongs to another property, so the caller can offer it to the next
  // one. True means the line was taken, not that its time is valid.
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  FromString(ctx.GetValue());
  return true;
}

// ------------------------------------------------------------ interval

void TimeIntervalProperty::Assign(const Property& other) {
  // Another interval is copied part by part; any other kind of property has to go through its
  // comma-separated text.
  if (auto* o = dynamic_cast<const TimeIntervalProperty*>(&other)) {
    m_StartDay.SetValue(o->m_StartDay.GetValue());
    m_EndDay.SetValue(o->m_EndDay.GetValue());
    m_StartTime.Set(o->m_StartTime.Get());
    m_EndTime.Set(o->m_EndTime.Get());
  } else {
    FromString(other.ToString());
  }
}

std::string TimeIntervalProperty::ToString() const {
  // FromString expects the same order and separator. Equals and Validate also work on this text,
  // so a change here affects them too.
  return m_StartDay.ToString() + "," + m_EndDay.ToString() + "," + m_StartTime.Get() + "," + m_EndTime.Get();
}

namespace {
// A text split at its first three commas into four parts (missing ones empty).
void SplitInterval(std::string_view text, std::string_view (&parts)[4]) {
  // "1,5,0800" gives "1", "5", "0800" and an empty fourth part. The parts point into the given
  // text and must not outlive it.
  for (int i = 0; i < 4; ++i) {
    // The fourth part takes all that is left, further commas included. "1,5,0800,1700,x" ends in
    // "1700,x", which the character test for times refuses.
    if (i == 3) {
      parts[i] = text;
      break;
    }
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
      parts[i] = text;
      text = {};
      for (int j = i + 1; j < 4; ++j) parts[j] = {};
      break;
    }
    parts[i] = text.substr(0, comma);
    text.remove_prefix(comma + 1);
  }
}
}  // namespace

void TimeIntervalProperty::FromString(std::string_view text) {
  // Missing parts are set from empty texts, so "1,5" clears both times and does not leave the old
  // ones standing.
  std::string_view parts[4];
  SplitInterval(text, parts);
  m_StartDay.FromString(parts[0]);
  m_EndDay.FromString(parts[1]);
  m_StartTime.FromString(parts[2]);
  m_EndTime.FromString(parts[3]);
}

bool TimeIntervalProperty::IsValidText(std::string_view text) const {
  std::string_view parts[4];
  SplitInterval(text, parts);
  // Stops at the first bad part, so one call reports at most one error.
  return m_StartDay.IsValidText(parts[0]) && m_EndDay.IsValidText(parts[1]) && m_StartTime.IsValidText(parts[2]) &&
         m_EndTime.IsValidText(parts[3]);
}

void TimeIntervalProperty::Serialize(Archive& ar) {
  // The archive holds no keys for the parts here, only this order; reading and writing share it,
  // and a new order would misread existing archives.
  m_StartDay.Serialize(ar);
  m_EndDay.Serialize(ar);
  m_StartTime.Serialize(ar);
  m_EndTime.Serialize(ar);
}

bool TimeIntervalProperty::ExportText(TextFileContext& ctx, int arrayIndex) const {
  // All four lines have to be written, hence &&; the first failure ends the export.
  return m_StartDay.ExportText(ctx, arrayIndex) && m_EndDay.ExportText(ctx, arrayIndex) &&
         m_StartTime.ExportText(ctx, arrayIndex) && m_EndTime.ExportText(ctx, arrayIndex);
}

bool TimeIntervalProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  // One line holds one part, hence ||: the first part whose key matches takes the line and the
  // others are not asked.
  return m_StartDay.ImportText(ctx, arrayIndex) || m_EndDay.ImportText(ctx, arrayIndex) ||
         m_StartTime.ImportText(ctx, arrayIndex) || m_EndTime.ImportText(ctx, arrayIndex);
}

void TimeIntervalProperty::MarkImportKeys(ImportKeyFilter& filter) const {
  // Marks the keys of the parts and not "Interval" itself, since ImportText matches lines against
  // the parts alone.
  for (const Property* part : {static_cast<const Property*>(&m_StartDay), static_cast<const Property*>(&m_EndDay),
                               static_cast<const Property*>(&m_StartTime), static_cast<const Property*>(&m_EndTime)})
    part->MarkImportKeys(filter);
}

// ------------------------------------------------------------ channel

JV_IMPLEMENT_DATA_CLASS(DTimeChannel)

DTimeChannel::DTimeChannel() : m_Text(timeprops::kText, &MaxChannelTextLength) {
  contents::ApplyCodecDefaults(*this);
}

// m_IO and m_Interval are missing from the initialiser list, so they start from their descriptors
// and get their values from Assign. Assign must come after the codec defaults, which would
// otherwise overwrite the copied values.
DTimeChannel::DTimeChannel(const DTimeChannel& other) : DataLevel(other), m_Text(timeprops::kText, &MaxChannelTextLength) {
  contents::ApplyCodecDefaults(*this);
  Assign(other);
}

// Assign, Compare and RemoveUnsupported all work from this table; a new property without a row
// here is neither copied nor compared by them.
bool DTimeChannel::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTimeChannel, &DTimeChannel::m_IO>(),
      Prop<DTimeChannel, &DTimeChannel::m_Text>(),
      PropArray<DTimeChannel, &DTimeChannel::m_Interval, kIntervals>(),
  };
  return WalkRows(rows, object, index, entry);
}

void DTimeChannel::Reset() {
  DBase::Reset();
  contents::ApplyCodecDefaults(*this);
}

DTimeChannel* DTimeChannel::Assign(const DTimeChannel& source) {
  CopyBaseProperties(source);
  AssignProperties(*this, source, &DTimeChannel::OwnPropertyWalker);
  // Comes last, when the new values are already in place.
  contents::RecomputeSizeInOwner(*this);
  return this;
}

DBase* DTimeChannel::CopyFrom(const DBase& other) {
  if (auto* channel = dynamic_cast<const DTimeChannel*>(&other)) return Assign(*channel);
  // An object of another class gives its base properties only.
  return CopyBaseProperties(other);
}

bool DTimeChannel::Validate(Property** failing) {
  // With no codec for the current terminal the channel counts as invalid, and failing is left
  // untouched.
  if (!contents::CurrentCodec(13)) return false;
  bool ok = contents::ValidateWithCodec(*this, failing);
  // CheckNotEmpty stands first so that it runs even when the codec check has already failed.
  return CheckNotEmpty(m_IO) && ok;
}

bool DTimeChannel::Compare(const DBase& other) {
  return contents::CompareLevel(*this, other, &DTimeChannel::OwnPropertyWalker);
}

std::string DTimeChannel::GetDisplayName() const {
  std::string typeName;
  TypeTableGetDisplayName(GetTypeId(), typeName);
  return contents::Format("%s %s", typeName.c_str(), m_Text.Get().c_str());
}

bool DTimeChannel::RemoveUnsupported(bool apply) {
  // The outcome of the check is not passed on; the answer is false with or without apply.
  CheckAgainstTypeDefaults(apply, *this, &DTimeChannel::OwnPropertyWalker);
  return false;
}

bool DTimeChannel::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  int number = contents::PositionInOwner(*this, 0);
  bool ok;
  if (ctx.IsCompact()) {
    std::string line = contents::Format("%4d %30s", number, m_Text.Get().c_str()) + "\t" +
                       FormatIOAddress(ctx, m_IO, "", 0);
    ok = ctx.PrintSectionValue(line, "");
  } else {
    if (!ctx.PrintLabelValue(LoadOemString(15283) + contents::Format(" %d", number), m_Text.Get())) return false;
    ok = PrintIOPropertyById(ctx, 15282, m_IO, "");
  }
  if (!ok) return false;
  const TimeIntervalProperty& first = m_Interval[0];
  // Day names are cut to three characters; shorter ones stay whole.
  std::string value = first.StartDay().ToString().substr(0, 3) + " - " + first.EndDay().ToString().substr(0, 3) +
                      "\t" + first.StartTime().Get() + " - " + first.EndTime().Get();
  // The separators alone make 7 characters: " - ", a tab and " - ". A shorter value than 8
  // therefore means that days and times are all empty, and the line is left out.
  if (value.size() < 8) return true;
  return ctx.PrintLabelValue(LoadOemString(15284) + contents::Format(" %d", 0), value);
}

void DTimeChannel::ReadLegacyLine(std::string_view key, std::string_view value) {
  if (crt::EqualsNoCase(key, "IO")) {
    m_IO.FromString(value);
    return;
  }
  if (crt::EqualsNoCase(key, "Text")) {
    m_Text.Set(std::string(value));
    return;
  }
  // StartDay1 .. StartDay4, StopDay1 .., StartTime1 .., StopTime1 ..
  struct Field {
    const char* prefix;
    // Picks the case in the switch below. The old keys say "Stop" where the members say End.
    int member;
  } fields[] = {{"StartDay", 0}, {"StopDay", 1}, {"StartTime", 2}, {"StopTime", 3}};
  for (const Field& f : fields) {
    std::string_view prefix(f.prefix);
    // The key must be the prefix plus exactly one character. "StartTime2" has 10 characters, so it
    // fails against "StartDay" (8 + 1) and matches "StartTime" (9 + 1).
    if (key.size() != prefix.size() + 1 || !crt::EqualsNoCase(key.substr(0, prefix.size()), prefix)) continue;
    char digit = key.back();
    // An interval number outside 1 to 4 drops the line, which also keeps the index below within
    // the array.
    if (digit < '1' || digit > '4') return;
    TimeIntervalProperty& interval = m_Interval[digit - '1'];
    switch (f.member) {
      // The old format counts days from 0, WeekdayProperty from 1: "0" becomes 1 (Monday), "6"
      // becomes 7 (Sunday), and "-1" becomes 0, no day.
      case 0: interval.StartDay().SetValue(crt::Atoi(value) + 1); break;
      case 1: interval.EndDay().SetValue(crt::Atoi(value) + 1); break;
      case 2: interval.StartTime().FromString(value); break;
      default: interval.EndTime().FromString(value); break;
    }
    return;
  }
}
