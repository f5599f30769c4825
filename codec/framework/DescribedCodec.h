#pragma once
// A record codec described by data instead of code: the ordered fields of
// its records (which property, how it travels, when it is there, whether an
// empty field keeps the value on reading, what it adds to the size), how it
// reads and sizes, the rules of its properties (used or not, value checks,
// in validate-all order) and its defaults. A variant of a family is its base
// description plus what differs.
//
// The described codec keeps nothing between calls; whatever a transfer
// carries from one record to the next is the frame's business.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "codec/RecordCodec.h"
#include "codec/framework/CodeMap.h"
#include "model/core/FlatKeywordMap.h"

class Property;

// How a field travels.
enum class FieldKind : uint8_t {
  Dword,              // unsigned decimal
  Long,               // signed decimal
  Word,               // unsigned 16-bit decimal
  Short,              // signed 16-bit decimal
  Double,             // "%g", read with atof
  Text,               // the property's text, byte for byte
  YesNo,              // "Y" / "N"
  Flag01,             // 0 / 1
  Code,               // the value through a code map, as a signed decimal
  IOAddress,          // the address as the terminal takes it (split, octal translation)
  IOWithReset,        // a signal and its reset flag, two fields by terminal generation
  IOWithResetSuffix,  // a signal and its reset flag, one field with "R"
  IOTypeCode,         // the type code of the address `key` (CodecIOTypeCode), signed decimal
  FontCode,           // the model's number of the font `key`, signed decimal
  Row,                // a text object's row (the position the codec is handed)
  Column,             // a text object's column
};

// What an empty field does on reading.
enum class EmptyField : uint8_t {
  ByPolicy,  // as the codec's read policy says
  Keep,      // the property keeps its value
  Store,     // the empty value is stored
};

// What a field adds to the record size.
enum class FieldCost : uint8_t {
  Bytes,        // `bytes`
  IOReference,  // the model's I/O reference size + 1, for a non-empty address
};

struct RecordFieldDesc {
  const char* key = nullptr;  // the property's keyword
  FieldKind kind = FieldKind::Text;
  int arrayIndex = -1;
  const CodeMap* codes = nullptr;       // FieldKind::Code
  const char* flagKey = nullptr;        // the reset flag's keyword (IOWithReset*)
  // Whether the field is in the record on this terminal for this object;
  // null: always.
  bool (*present)(const RecordCodec& codec, const DBase& object) = nullptr;
  EmptyField empty = EmptyField::ByPolicy;
  FieldCost cost = FieldCost::Bytes;
  int bytes = 0;
};

// How received fields are stored.
enum class ReadPolicy : uint8_t {
  Inherit,         // as the base description
  StoreEveryField, // the older terminals: every field is stored as read
  StoreNonEmpty,   // the R-series: an empty field leaves the property as it was
};

// What a record that ends before its last field does. A cut-off record is a
// failed read by default, so that an upload or verify of a damaged record
// never passes; only records whose readers are meant to be tolerant (the
// setup records) describe that the fields past the end keep their values.
enum class MissingFields : uint8_t {
  Inherit,  // as the base description
  Fail,     // the read fails (the default)
  Keep,     // the properties of the missing fields keep their values
};

// How the record size is counted.
enum class SizePolicy : uint8_t {
  Inherit,
  Constant,  // sizeBytes
  Fields,    // sizeBytes + the cost of every field that is in the record
  Sparse,    // sizeBytes + the cost of every field whose property differs from a fresh object's
  Custom,    // the description's size function
};

// Whether a property is used on this terminal.
enum class Usage : uint8_t { Always, Never, If };

// The value check of a property; the probe holds the candidate value.
enum class ValueCheck : uint8_t {
  None,         // every value
  Range,        // low..high inclusive, else lowCode / highCode
  OneOf,        // one of `values`, else highCode
  MaxLength,    // a text of at most `high` characters, else highCode (1013 by default: set it)
  IOReference,  // the driver accepts the address (1008); an empty one is valid
  DigitalIO,    // IOReference, then 1009 for a non-bit address
  AnalogIO,     // IOReference, then 1011 for a non-word address
  Color,        // the model's colour check
  FrameType,    // the model's frame-type check
  SecurityLevel,// the model's security-level check
  Font,         // the model's font check
  FloatRange,   // 0 or 1e-37 .. 3.4e38 in absolute value
  Gain,         // not 0, then FloatRange
  Custom,       // the rule's own function
};

struct PropertyRule {
  const char* key = nullptr;
  Usage usage = Usage::Always;
  bool (*usedIf)(const RecordCodec& codec, const Property& property) = nullptr;
  ValueCheck check = ValueCheck::None;
  int64_t low = 0;
  int64_t high = 0;
  int lowCode = 1003;
  int highCode = 1004;
  std::span<const int64_t> values = {};
  int (*custom)(const RecordCodec& codec, const Property& probe) = nullptr;
  // Whether validate-all runs this check (in the order of the rules).
  bool inValidateAll = true;
};

struct PropertyDefault {
  const char* key = nullptr;
  const char* text = nullptr;  // set through the property's text setter
  int (*fromModel)(const TerminalModel& model) = nullptr;  // or a number the model gives
  int arrayIndex = -1;
};

// Where the codec's records go.
enum class RecordForm : uint8_t {
  Inherit,
  OwnRecord,  // a record of its own kind
  Entry,      // an entry of another record: object code, fields, marker
  Fields,     // only the fields, inside a record that another codec writes
};

struct CodecDescription {
  // The description this one varies; null for the first of a family.
  const CodecDescription* base = nullptr;
  const char* code = nullptr;     // the object code; null: the base's, "??" at the root
  RecordForm form = RecordForm::Inherit;
  int recordKind = 0;             // OwnRecord: the record kind (0: the base's)
  int readStatus = 0;             // OwnRecord: the transfer status while reading (0: the base's)
  const char* itemKey = nullptr;  // OwnRecord: the property that names the item in the dialog
  // The fields of the records; empty: the base's.
  std::span<const RecordFieldDesc> fields = {};
  ReadPolicy readPolicy = ReadPolicy::Inherit;
  MissingFields missingFields = MissingFields::Inherit;
  int defaultsBeforeRead = -1;    // 1: the defaults are set before a record is read; -1: the base's
  SizePolicy sizePolicy = SizePolicy::Inherit;
  int sizeBytes = -1;             // -1: the base's
  int (*size)(const RecordCodec& codec, const DBase& object) = nullptr;  // SizePolicy::Custom
  // Rules by keyword. A variant's rule replaces the base's of the same key in
  // its place; new keys follow the base's.
  std::span<const PropertyRule> rules = {};
  // 1: validate-all ends at the first answer that is not 0, the "no test"
  // answer 1001 included (its property is named as failing); 0: it goes on
  // past 1001; -1: the base's.
  int validateStopsAtNoTest = -1;
  // Defaults, the base's first; a variant's default of a key replaces it.
  std::span<const PropertyDefault> defaults = {};
  // What a family's own codec class reads of the variant beyond these
  // (record layouts, action sets, limits); null: the base's. Only the
  // family's codec class knows its type.
  const void* family = nullptr;
};

class DescribedCodec : public RecordCodec {
 public:
  DescribedCodec(TerminalModel& owner, const CodecDescription& description)
      : RecordCodec(owner), description_(&description) {}

  const CodecDescription& GetDescription() const { return *description_; }

  bool Write(TransferFrame& frame, DBase& object) const override;
  bool Read(TransferFrame& frame, DBase& object) const override;
  int GetRecordSize(const DBase& object) const override;
  std::string GetCode() const override;
  bool IsPropertyActive(const Property& property) const override;
  int CheckPropertyValue(const Property& property) const override;
  int ValidateObject(DBase& object, Property** failing) const override;
  void SetDefaults(DBase& object) const override;

  // The fields alone, for a codec whose record carries this one's.
  bool WriteFields(TransferFrame& frame, DBase& object, int row = 0, int column = 0) const;
  bool ReadFields(TransferFrame& frame, DBase& object, int* row = nullptr, int* column = nullptr) const;

  // The rule of a keyword through the variants; null when none.
  const PropertyRule* FindRule(const char* key) const;
  // The rules in validate-all order, a variant's in its base's places.
  std::vector<const PropertyRule*> GetRules() const;
  // The check of one rule on a probe.
  int RunCheck(const PropertyRule& rule, const Property& probe) const;
  bool IsUsed(const PropertyRule& rule, const Property& property) const;

  // What the description and its bases say.
  RecordForm GetForm() const;
  int GetRecordKind() const;
  int GetReadStatus() const;
  const char* GetItemKey() const;
  std::span<const RecordFieldDesc> GetFields() const;
  ReadPolicy GetReadPolicy() const;
  MissingFields GetMissingFields() const;
  bool SetsDefaultsBeforeRead() const;
  bool ValidateStopsAtNoTest() const;
  SizePolicy GetSizePolicy() const;
  int GetSizeBytes() const;
  // The family's variant data through the bases; null when none has any.
  template <class T>
  const T& GetFamily() const {
    for (const CodecDescription* d = description_; d; d = d->base)
      if (d->family) return *static_cast<const T*>(d->family);
    static const T kNone{};
    return kNone;
  }

 private:
  bool WriteField(TransferFrame& frame, DBase& object, const RecordFieldDesc& field, int row, int column) const;
  // -1: no field left; 0: the object cannot take it; 1: read.
  int ReadField(TransferFrame& frame, DBase& object, const RecordFieldDesc& field, int* row, int* column) const;
  int FieldSize(const RecordFieldDesc& field, const Property* property) const;

  const CodecDescription* description_;
  // The first rule of each keyword through the variants, made at the first
  // question: a size count or a check asks for one per property of every
  // object.
  mutable std::once_flag rulesIndexed_;
  mutable FlatKeywordMap<const PropertyRule*> rulesByKey_;
};

// The factory of a described family: CodecFactory for RegisterCodecFamily.
template <const CodecDescription& Description, class Codec = DescribedCodec>
std::unique_ptr<RecordCodec> MakeDescribedCodec(TerminalModel& owner) {
  return std::make_unique<Codec>(owner, Description);
}
