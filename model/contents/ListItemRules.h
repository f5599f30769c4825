#pragma once
// What the list items of a project ask of their record codecs beyond the
// questions every RecordCodec answers (used or not, value checks, whole-object
// check, defaults, records), and the small helpers the list items share.
//
// A codec family of a list item implements the interface of its class next to
// RecordCodec; the items find it on the current terminal's codec with a
// dynamic_cast, so a codec without it answers as "no such limit".

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "print/PrintTypes.h"
#include "codec/RecordCodec.h"
#include "model/core/Property.h"
#include "model/core/PropertyWalker.h"
#include "platform/CRuntime.h"

class DBase;
class DContainer;
class PrintContext;
class RecordCodec;
class TextFileContext;

// The alarm codecs.
class DAlarmCodecRules {
 public:
  virtual ~DAlarmCodecRules() = default;
  // The longest alarm message in characters (18, 27, 38 or 78 by model).
  virtual int GetMaxTextLength() const = 0;
  // Whether alarm messages may hold dynamic fields of this text-object type
  // (analog numeric 56, digital text 59).
  virtual bool AcceptsDynamicField(int typeId) const = 0;
  // Digits of the alarm list view's number field (3).
  virtual int GetNumberFieldLimit() const = 0;
};

// The alarm-group codecs.
class DAlarmGroupCodecRules {
 public:
  virtual ~DAlarmGroupCodecRules() = default;
  virtual int GetMaxGroupCount() const = 0;
  virtual int GetMaxNameLength() const = 0;
};

// The password codecs.
class DPasswordCodecRules {
 public:
  virtual ~DPasswordCodecRules() = default;
  virtual int GetLevelCount() const = 0;
  virtual int GetMaxPasswordLength() const = 0;
  virtual int GetMaxConfirmTextLength() const = 0;
};

// The time-channel codecs.
class DTimeChannelCodecRules {
 public:
  virtual ~DTimeChannelCodecRules() = default;
  virtual int GetMaxTextLength() const = 0;
};

namespace contents {

// The current terminal's codec of a type id; null without terminal or codec.
RecordCodec* CurrentCodec(int typeId);

// The rules interface of that codec, null when the codec lacks it.
template <class Rules>
const Rules* CurrentRules(int typeId) {
  return dynamic_cast<const Rules*>(CurrentCodec(typeId));
}

// The current codec's defaults for an object (nothing without a codec).
void ApplyCodecDefaults(DBase& object);
// The current codec's whole-object check, as a boolean through ErrorText and
// the report-all list; false without a codec.
bool ValidateWithCodec(DBase& object, Property** failing);

// Recomputes the object's own size and carries the change to its owner's
// total (an object assigned in place keeps its container's total right).
void RecomputeSizeInOwner(DBase& object);

// The property of an object with this keyword, on any level of its walker;
// null when none.
Property* FindPropertyByKey(DBase& object, std::string_view key);
// The unsigned value of such a property (`fallback` when there is none).
uint32_t GetUIntByKey(DBase& object, std::string_view key, uint32_t fallback);
// The text of such a property (empty when there is none).
std::string GetTextByKey(DBase& object, std::string_view key);

// The object's one-based position in its container; `fallback` without one.
int PositionInOwner(const DBase& object, int fallback);

// printf-style formatting into a string (C locale: only integer and text
// conversions are used).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The comparison of a leaf level for verify: equal type ids and, when they
// are equal or verify reporting is on, the level's properties; the result
// passes through ReportValidation.
bool CompareLevel(DBase& self, const DBase& other, PropertyWalker walker);

// The column widths (in characters) of a list printout, installed while the
// object lives; the previous tab stops come back at its end.
class PrintColumns {
 public:
  PrintColumns(PrintContext& ctx, std::initializer_list<int32_t> widths);
  ~PrintColumns();
  PrintColumns(const PrintColumns&) = delete;
  PrintColumns& operator=(const PrintColumns&) = delete;

 private:
  PrintContext& ctx_;
  TabStopArray columns_;
  TabStopArray* previous_;
};

// A list's title: a thick separator and the centred title (a string id).
bool PrintListTitle(PrintContext& ctx, uint32_t titleId);
// A column heading between thin separators, printed as a section value with
// an empty value.
bool PrintListHeading(PrintContext& ctx, const std::string& heading);

// A section of the old text project file, read through the line reader of
// that format (LegacyProjectReader of the block library: one reader walks
// the whole file): when the reader stands on the header of the named section
// (ignoring case), hands every key line up to the next section to `line`
// (key, value) and answers the reader's last line result (0 or 1); -1 when
// the reader stands elsewhere. The reader then stands on the next section
// line.
using LegacyLineFn = std::function<void(std::string_view key, std::string_view value)>;
template <class Reader>
int ReadLegacySection(Reader& reader, const char* section, const LegacyLineFn& line) {
  if (!reader.IsSection() || !crt::EqualsNoCase(reader.GetSection(), section)) return -1;
  bool more;
  while ((more = reader.ReadLine()) && !reader.IsSection())
    if (reader.HasKey()) line(reader.GetKey(), reader.GetValue());
  return more ? 1 : 0;
}
// The section of a list item that reads its key lines with
// ReadLegacyLine (key, value).
template <class Reader, class Item>
int ReadLegacyItem(Reader& reader, const char* section, Item& item) {
  return ReadLegacySection(reader, section, [&item](std::string_view k, std::string_view v) { item.ReadLegacyLine(k, v); });
}
// The decimal number from a text's first digit on ("F12" gives 12); 0
// without a digit.
uint32_t NumberFromFirstDigit(std::string_view text);

// Type ids of the blocks.
inline bool IsBlockType(int typeId) { return typeId == 3 || typeId == 4 || typeId == 5; }

}  // namespace contents

// Deletes a child of any container, found by pointer; true when it was there.
bool DeleteChildObject(DContainer& container, DBase* child);

// A text property whose longest text is a limit of the current codec.
class CodecLimitedStringProperty : public StringProperty {
 public:
  using LimitFn = uint32_t (*)();
  CodecLimitedStringProperty(const PropertyDesc& desc, LimitFn limit, std::string value = {})
      : StringProperty(desc, std::move(value)), limit_(limit) {}
  uint32_t GetMaxLength() const override { return limit_ ? limit_() : 0; }
  std::unique_ptr<Property> MakeProbe() const override {
    return std::make_unique<CodecLimitedStringProperty>(*this);
  }

 private:
  LimitFn limit_;
};
