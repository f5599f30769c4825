#pragma once
// A time channel: the terminal switches a PLC signal on by the clock during up
// to four weekly intervals (a span of weekdays and a span of the time of
// day). The checks and limits come from the time-channel codec of the current
// terminal model.

#include <cstdint>
#include <string>

#include "model/contents/ListItemRules.h"
#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"
#include "model/core/IOProperty.h"

class TextFileContext;

namespace timeprops {
extern const EnumChoiceTable kWeekdayChoices;
extern const PropertyDesc kIO;
extern const PropertyDesc kText;
extern const PropertyDesc kInterval;
extern const PropertyDesc kStartDay;
extern const PropertyDesc kEndDay;
extern const PropertyDesc kStartTime;
extern const PropertyDesc kEndTime;
}  // namespace timeprops

// A weekday: 0 no day, 1 Monday ... 7 Sunday. Set from a text it takes a
// decimal number first, else a display text.
class WeekdayProperty : public EnumProperty {
 public:
  explicit WeekdayProperty(const PropertyDesc& desc) : EnumProperty(desc, 0) {}
  void FromString(std::string_view text) override;
  bool IsValidText(std::string_view text) const override;
  bool IsValidValue(int32_t v) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<WeekdayProperty>(*this); }
};

// A time of day as four digits "HHMM"; set from a text it is normalised
// ("8" gives "0800").
class TimeTextProperty : public StringProperty {
 public:
  explicit TimeTextProperty(const PropertyDesc& desc) : StringProperty(desc) {}
  void FromString(std::string_view text) override;
  // An archive's time is taken as a text file's is.
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TimeTextProperty>(*this); }

  static std::string Normalise(std::string_view text);
};

// One interval: start and end day, start and end time. In the text file its
// four members are four lines of their own with the interval's index.
class TimeIntervalProperty : public Property {
 public:
  explicit TimeIntervalProperty(const PropertyDesc& desc = timeprops::kInterval) : Property(desc) {}

  bool Equals(const Property& other) const override { return ToString() == other.ToString(); }
  void Assign(const Property& other) override;
  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidText(ToString()); }
  bool ExportText(TextFileContext& ctx, int arrayIndex) const override;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  // The lines of its four parts.
  void MarkImportKeys(ImportKeyFilter& filter) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TimeIntervalProperty>(*this); }

  WeekdayProperty& StartDay() { return m_StartDay; }
  WeekdayProperty& EndDay() { return m_EndDay; }
  TimeTextProperty& StartTime() { return m_StartTime; }
  TimeTextProperty& EndTime() { return m_EndTime; }
  const WeekdayProperty& StartDay() const { return m_StartDay; }
  const WeekdayProperty& EndDay() const { return m_EndDay; }
  const TimeTextProperty& StartTime() const { return m_StartTime; }
  const TimeTextProperty& EndTime() const { return m_EndTime; }

 private:
  WeekdayProperty m_StartDay{timeprops::kStartDay};
  WeekdayProperty m_EndDay{timeprops::kEndDay};
  TimeTextProperty m_StartTime{timeprops::kStartTime};
  TimeTextProperty m_EndTime{timeprops::kEndTime};
};

class DTimeChannel : public DataLevel<DTimeChannel, DBase> {
  JV_DECLARE_DATA_CLASS(DTimeChannel)

 public:
  static constexpr int kIntervals = 4;

  DTimeChannel();
  DTimeChannel(const DTimeChannel& other);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 13; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DTimeChannel; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool apply) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext&, const PrintOptions&) override { return false; }
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }
  bool IsPrinted(PrintContext&, const PrintOptions&) override { return true; }

  DTimeChannel* Assign(const DTimeChannel& source);
  // Reads a time-channel section of the old text project file with its line
  // reader; 0 when the reader does not stand in a "TimeChannel" section.
  template <class Reader>
  bool ReadLegacy(Reader& reader) {
    return contents::ReadLegacyItem(reader, "TimeChannel", *this) != -1;
  }
  // One key line of that section; other keys are ignored.
  void ReadLegacyLine(std::string_view key, std::string_view value);

  IOProperty& IO() { return m_IO; }
  StringProperty& Text() { return m_Text; }
  TimeIntervalProperty& Interval(int i) { return m_Interval[i]; }

 private:
  IOProperty m_IO{timeprops::kIO};
  CodecLimitedStringProperty m_Text;
  TimeIntervalProperty m_Interval[kIntervals];
};
