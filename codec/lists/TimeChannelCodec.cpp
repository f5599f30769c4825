/*
 * Sends, receives, sizes and checks time channels, each an address, a text and a set of weekly
 * intervals with days and times. Write and Read walk the same field order, in which an interval is
 * two days, then both hours, then both minutes, and they translate day 7 to code 0 and back. The
 * progress count and the closing of a record both need the record size, which is a constant of the
 * variant or is computed against a new channel with the codec's defaults. The checks take their
 * limits from the same variant, so a model's differences lie in one constant at the end.
 */
#include "codec/lists/TimeChannelCodec.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "codec/framework/DescribedCodec.h"
#include "codec/framework/FieldHelpers.h"
#include "comm/TransferFrame.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/TimeChannel.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr int kTimeChannelType = 13;

// A description's variant replaces that of its base as a whole. A member left out falls back to
// the value here, not to the base model's.
struct TimeChannelVariant {
  int size = 0;            // 0: computed
  int maxText = 18;
  bool characterCheck = true;
  int latestEnd = 2399;
};

// The hours and minutes of a time text: with a ':' the numbers before and
// after it, else characters 1-2 and 3-4. False for an empty text.
bool SplitTime(std::string_view text, int& hours, int& minutes) {
  // The outputs stay untouched on an empty text, so the caller's starting values count: Write
  // begins with 0, the size computation with -1.
  if (text.empty()) return false;
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    hours = crt::Atoi(text.substr(0, colon));
    minutes = crt::Atoi(text.substr(colon + 1));
  } else {
    hours = crt::Atoi(text.substr(0, 2));
    // "0705" gives 7 and 5, "07" gives 7 and 0. The length test is needed because substr(2) on a
    // single character would throw.
    minutes = text.size() > 2 ? crt::Atoi(text.substr(2, 2)) : 0;
  }
  return true;
}

// 5 gives "05", 123 gives "23", and a negative number gives "00".
std::string TwoDigits(int value) {
  std::string digits = std::to_string(value < 0 ? 0 : value % 100);
  return digits.size() < 2 ? "0" + digits : digits;
}

// Day 7 travels as 0 and DayOfCode turns 0 back into 7. Day 0, meaning no day, must therefore be
// handled by the caller before this mapping.
int DayCode(int64_t day) { return day >= 1 && day <= 6 ? static_cast<int>(day) : 0; }
int DayOfCode(int64_t code) { return code >= 1 && code <= 6 ? static_cast<int>(code) : 7; }

class TimeChannelCodec : public DescribedCodec, public DTimeChannelCodecRules {
 public:
  using DescribedCodec::DescribedCodec;
  const TimeChannelVariant& Variant() const { return GetFamily<TimeChannelVariant>(); }
  int GetMaxTextLength() const override { return Variant().maxText; }

  // The record carries all four intervals on every model, also on those
  // whose own value table counts none: the terminal takes the record as
  // written, and intervals the user entered must not be lost on the way.
  static constexpr int Intervals() { return DTimeChannel::kIntervals; }

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* channel = dynamic_cast<DTimeChannel*>(&object);
    if (!channel) return false;
    frame.BeginRecord(RecordKind::TO);
    if (!frame.WriteText(FormatIOForTerminal(GetOwner(), channel->IO())) || !frame.WriteText(channel->Text().Get()))
      return false;
    for (int i = 0; i < Intervals(); ++i) {
      TimeIntervalProperty& interval = channel->Interval(i);
      const int64_t startDay = interval.StartDay().GetValue();
      for (int64_t day : {startDay, static_cast<int64_t>(interval.EndDay().GetValue())}) {
        // An unset day goes out as an empty field, because the code 0 already stands for day 7.
        const bool ok = day != 0 ? frame.WriteShort(DayCode(day)) : frame.WriteText("");
        if (!ok) return false;
      }
      int sh = 0, sm = 0, eh = 0, em = 0;
      SplitTime(interval.StartTime().Get(), sh, sm);
      SplitTime(interval.EndTime().Get(), eh, em);
      // Hours come before minutes: 08:30 to 17:45 is sent as 8, 17, 30, 45.
      for (int value : {sh, eh, sm, em}) {
        // The start day decides for all four time fields; without it they are empty even if times
        // are entered.
        const bool ok = startDay != 0 ? frame.WriteWord(static_cast<uint32_t>(value)) : frame.WriteText("");
        if (!ok) return false;
      }
    }
    // The size is asked from the codec the model holds for this type; without one the record
    // closes with size 0.
    RecordCodec* sizing = GetOwner().GetCodecForType(object.GetTypeId());
    return frame.EndRecord(static_cast<uint32_t>(sizing ? sizing->GetRecordSize(object) : 0), false);
  }

  // A field missing at the end of the record reads as empty.
  bool Read(TransferFrame& frame, DBase& object) const override {
    frame.SetStatus(TransferStatus::TimeChannels);
    auto* channel = dynamic_cast<DTimeChannel*>(&object);
    if (!channel) {
      frame.SetStatus(TransferStatus::MemoryAllocFailed);
      return false;
    }
    auto field = [&]() {
      std::string text;
      frame.ReadText(text);
      return text;
    };
    channel->IO().SetAndGetText(ParseIOFromTerminal(field()));
    channel->Text().SetAndGetText(field());
    for (int i = 0; i < Intervals(); ++i) {
      TimeIntervalProperty& interval = channel->Interval(i);
      for (WeekdayProperty* day : {&interval.StartDay(), &interval.EndDay()}) {
        const std::string code = field();
        // Empty must be tested first, since the number 0 would otherwise become day 7.
        day->SetValue(code.empty() ? 0 : DayOfCode(crt::Atol(code)));
      }
      // Declarators are evaluated from left to right, which ties each name to its field. As
      // arguments of one call the reads would have no fixed order.
      const std::string sh = field(), eh = field(), sm = field(), em = field();
      auto time = [](const std::string& h, const std::string& m) {
        // Only two empty parts give an empty time; "8" with an empty minute gives "0800".
        return h.empty() && m.empty() ? std::string() : TwoDigits(crt::Atoi(h)) + TwoDigits(crt::Atoi(m));
      };
      interval.StartTime().Set(time(sh, sm));
      interval.EndTime().Set(time(eh, em));
    }
    // Counted after the fields are stored, because a computed size depends on them.
    frame.AddDoneBytes(static_cast<uint32_t>(GetRecordSize(object)));
    return true;
  }

  // The computed size starts from the text and adds what differs from a new channel. The new
  // channel is owned by `made`; `fresh` only borrows it. If it cannot be created, the address and
  // interval parts are left out.
  int GetRecordSize(const DBase& object) const override {
    if (Variant().size > 0) return Variant().size;
    auto* channel = dynamic_cast<const DTimeChannel*>(&object);
    if (!channel) return 0;
    TerminalModel& m = GetOwner();
    std::unique_ptr<DBase> made(TypeTableFindFactory(kTimeChannelType));
    auto* fresh = dynamic_cast<DTimeChannel*>(made.get());
    if (fresh) SetDefaults(*fresh);
    auto& self = const_cast<DTimeChannel&>(*channel);
    const std::string text = self.Text().Get();
    // An empty text counts 1, "Pump" counts 4 + 3 = 7.
    int size = text.empty() ? 1 : static_cast<int>(text.size()) + 3;
    if (fresh && self.IO().Differs(fresh->IO())) size += m.GetIORefSize() + 1;
    if (fresh) {
      // Collected over the intervals, so start hours that differ in two of them add 9 once, not
      // 18.
      bool parts[4] = {false, false, false, false};  // start h, start m, end h, end m
      bool startDayDefault = false, endDayDefault = false;
      for (int i = 0; i < DTimeChannel::kIntervals; ++i) {
        TimeIntervalProperty& a = self.Interval(i);
        TimeIntervalProperty& b = fresh->Interval(i);
        // -1 keeps an empty time distinct from 00:00.
        int ah = -1, am = -1, bh = -1, bm = -1;
        SplitTime(a.StartTime().Get(), ah, am);
        SplitTime(b.StartTime().Get(), bh, bm);
        parts[0] = parts[0] || ah != bh;
        parts[1] = parts[1] || am != bm;
        // Reset before the end times, since an empty text would leave the start time's numbers in
        // place.
        ah = am = bh = bm = -1;
        SplitTime(a.EndTime().Get(), ah, am);
        SplitTime(b.EndTime().Get(), bh, bm);
        parts[2] = parts[2] || ah != bh;
        parts[3] = parts[3] || am != bm;
        startDayDefault = startDayDefault || a.StartDay().GetValue() == b.StartDay().GetValue();
        endDayDefault = endDayDefault || a.EndDay().GetValue() == b.EndDay().GetValue();
      }
      for (bool differs : parts)
        if (differs) size += 9;
      if (startDayDefault) size += 5;
      if (endDayDefault) size += 5;
    }
    return size + m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
  }
};

// The cast holds because the rules below are attached to descriptions built as TimeChannelCodec.
const TimeChannelVariant& VariantOf(const RecordCodec& c) { return static_cast<const TimeChannelCodec&>(c).Variant(); }

int CheckText(const RecordCodec& c, const Property& p) {
  const std::string text = p.GetText();
  if (static_cast<int>(text.size()) > VariantOf(c).maxText) return 1013;
  if (text.empty()) return 1036;
  if (VariantOf(c).characterCheck)
    for (char ch : text)
      if (static_cast<unsigned char>(ch) < 32) return 1040;
  return 0;
}

// A time as hours x 100 + minutes; -1 for an empty text.
int TimeValue(const std::string& text) {
  int hours = 0, minutes = 0;
  if (!SplitTime(text, hours, minutes)) return -1;
  return hours * 100 + minutes;
}

// An interval with nothing set is valid. Once anything is set, the start day and both times are
// required, while the end day may stay 0. Start and end are not compared, so 2200 to 0600 passes.
int CheckInterval(const RecordCodec& c, const Property& p) {
  auto* interval = dynamic_cast<const TimeIntervalProperty*>(&p);
  if (!interval) return 0;
  const bool noDays = interval->StartDay().GetValue() == 0 && interval->EndDay().GetValue() == 0;
  const int start = TimeValue(interval->StartTime().Get());
  const int end = TimeValue(interval->EndTime().Get());
  if (noDays && start < 0 && end < 0) return 0;
  if (interval->StartDay().GetValue() == 0 || start < 0 || end < 0) return 1044;
  // An end of 2400 passes only where the variant allows it; a start stops at 2399.
  if (start > 2399 || end > VariantOf(c).latestEnd) return 1044;
  return 0;
}

const PropertyRule kTimeChannelRules[] = {
    {.key = "Text", .check = ValueCheck::Custom, .custom = &CheckText},
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "Interval", .check = ValueCheck::Custom, .custom = &CheckInterval},
};
const PropertyDefault kTimeChannelDefaults[] = {
    {.key = "IO", .text = ""},
    {.key = "Text", .text = ""},
    {.key = "Interval", .text = "", .arrayIndex = 0},
    {.key = "Interval", .text = "", .arrayIndex = 1},
    {.key = "Interval", .text = "", .arrayIndex = 2},
    {.key = "Interval", .text = "", .arrayIndex = 3},
};

constexpr TimeChannelVariant kQOV50_230{.size = 67, .maxText = 18};
constexpr TimeChannelVariant kQOV10{.size = 63, .maxText = 15};
constexpr TimeChannelVariant kQOV90_100{.size = 75, .maxText = 27, .characterCheck = false};
constexpr TimeChannelVariant kQOV90_110{.size = 75, .maxText = 27, .characterCheck = false, .latestEnd = 2400};
// No size is given here, so this model and the next compute theirs.
constexpr TimeChannelVariant kR700V1{.maxText = 37, .characterCheck = false, .latestEnd = 2400};
constexpr TimeChannelVariant kR200V1{.maxText = 17, .characterCheck = false, .latestEnd = 2400};

const CodecDescription kDTimeChannelCodecQOV50_230{.rules = kTimeChannelRules, .defaults = kTimeChannelDefaults,
                                                   .family = &kQOV50_230};
const CodecDescription kDTimeChannelCodecQOV10{.base = &kDTimeChannelCodecQOV50_230, .family = &kQOV10};
const CodecDescription kDTimeChannelCodecQOV90_100{.base = &kDTimeChannelCodecQOV50_230, .family = &kQOV90_100};
const CodecDescription kDTimeChannelCodecQOV90_110{.base = &kDTimeChannelCodecQOV90_100, .family = &kQOV90_110};
const CodecDescription kDTimeChannelCodecR700V1{.base = &kDTimeChannelCodecQOV90_110, .family = &kR700V1};
const CodecDescription kDTimeChannelCodecR200V1{.base = &kDTimeChannelCodecR700V1, .family = &kR200V1};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DTimeChannelCodecQOV50_230", &MakeDescribedCodec<kDTimeChannelCodecQOV50_230, TimeChannelCodec>},
    {"DTimeChannelCodecQOV10", &MakeDescribedCodec<kDTimeChannelCodecQOV10, TimeChannelCodec>},
    {"DTimeChannelCodecQOV90_100", &MakeDescribedCodec<kDTimeChannelCodecQOV90_100, TimeChannelCodec>},
    {"DTimeChannelCodecQOV90_110", &MakeDescribedCodec<kDTimeChannelCodecQOV90_110, TimeChannelCodec>},
    {"DTimeChannelCodecR700V1", &MakeDescribedCodec<kDTimeChannelCodecR700V1, TimeChannelCodec>},
    {"DTimeChannelCodecR200V1", &MakeDescribedCodec<kDTimeChannelCodecR200V1, TimeChannelCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> TimeChannelCodecFamilies() { return kFamilies; }
