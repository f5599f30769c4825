#pragma once
// What the list items of a project ask of their record codecs beyond the
// questions every RecordCodec answers (used or not, value checks, whole-object
// check, defaults, records), and the small helpers the list items share.
//
// A codec family of a list item implements the interface of its class next to
// RecordCodec; the items find it on the current terminal's codec with a
// dynamic_cast, so a codec without it answers as "no such limit".

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/Property.h"

class DBase;
class DContainer;
class RecordCodec;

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
