#pragma once
// Typed property members of the data objects. Every value of a project object
// is a property that knows its keyword, an older keyword still read on import,
// equality, assignment, its text and archive forms, and how to check a value.
//
// A keyword class is described by data (PropertyDesc): its keyword, the kind
// code of the keyword, and the data class whose rules object (the record
// codec of that class on the current terminal) answers whether the property is
// active and whether a value is valid. One question, asked in one place.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CachedCast.h"

class Archive;
class FontProperty;
class TextFileContext;
class RecordCodec;
class TerminalModel;
struct EnumChoiceTable;

// Kind codes answered by IsKind: the value kinds and the shared keyword kinds.
enum PropertyKindCode : int {
  kKindString = 1,
  kKindUInt = 3,
  kKindULong = 4,
  kKindEnum = 5,
  kKindBool = 6,
  kKindDouble = 7,
  kKindInt = 8,
  kKindFont = 9,
  kKindIO = 10,
  kKindBaudrate = 11,
  kKindBgColor = 12,
  kKindBlockNo = 13,
  kKindColor = 14,
  kKindDate = 15,
  kKindDecimals = 16,
  kKindDirection = 17,
  kKindFgColor = 18,
  kKindGain = 20,
  kKindGroupName = 23,
  kKindIOActive = 24,
  kKindIODisplay = 25,
  kKindIOPrinter = 26,
  kKindIOUnAck = 27,
  kKindLineWidth = 28,
  kKindMan = 29,
  kKindMaxValue = 30,
  kKindMinValue = 31,
  kKindName = 32,
  kKindNo = 34,
  kKindOffset = 35,
  kKindParity = 36,
  kKindPassword = 37,
  kKindPattern = 38,
  kKindPositions = 39,
  kKindReverse = 40,
  kKindSecurityLevel = 44,
  kKindSize = 45,
  kKindStation = 46,
  kKindText = 50,
  kKindAdjust = 51,
  kKindTextOff = 53,
  kKindTextOn = 54,
  kKindTime = 55,
  kKindType = 56,
  kKindWeekday = 58,
  kKindColorText = 60,
  kKindFontText = 61,
};

// Finds the rules object of a property on a terminal model, for rules that
// are not reached through the owner's type id.
using RulesGetter = RecordCodec* (*)(TerminalModel& terminal);

// The description of one keyword class.
struct PropertyDesc {
  const char* key;                  // the keyword
  const char* oldKey = nullptr;     // an older keyword still accepted on import
  int keywordKind = 0;              // the keyword's own kind code (Name 32 ...), 0 = none
  int ownerType = 0;                // type id of the data class whose rules answer; 0 = plain property
  RulesGetter rules = nullptr;      // rules reached otherwise (takes precedence over ownerType)
  bool validWithoutRules = false;   // the value check's answer when the terminal has no rules object
  uint32_t maxLength = 0;           // strings: the longest text, 0 = no limit (plain properties)
  bool hasRange = false;            // numbers: minValue/maxValue replace the kind's own range
  double minValue = 0;
  double maxValue = 0;
  const EnumChoiceTable* choices = nullptr;  // enumerations: the choice table
  int32_t invalidValue = 0;         // enumerations: the value that is not a choice
};

// The keys a set of properties may take from a text file, kept as a small
// set of hashes of their stems (the key without its "_Name" and "_<index>"
// endings): a line whose stem is not in it is taken by none of them, and a
// line that is in it may be.
class ImportKeyFilter {
 public:
  void Clear();
  void MarkAll() { all_ = true; }
  void Mark(std::string_view key);
  // The same for a text that never changes (a keyword of a description).
  void MarkFixed(const char* key);
  bool MayTake(std::string_view lineKey) const;
  // The same by the key's bit (BitOf), for a key asked of many filters.
  bool MayTakeBit(uint32_t bit) const { return all_ || ((bits_[bit / 64] >> (bit % 64)) & 1); }
  static uint32_t BitOf(std::string_view key);
  // Takes in the keys of another filter.
  void Merge(const ImportKeyFilter& other);
  // The filter folded into one word: bit (b % 64) for every bit b marked,
  // every bit when all lines pass. A key's bit that is not in it is taken by
  // none of the filter's properties.
  uint64_t Folded() const;
  static bool FoldedMayTake(uint64_t folded, uint32_t bit) { return (folded >> (bit % 64)) & 1; }
  // The key without its trailing "_Name" and "_<digits>" parts.
  static std::string_view Stem(std::string_view key);

 private:
  static uint32_t Hash(std::string_view stem);
  void SetBit(uint32_t bit) { bits_[bit / 64] |= uint64_t{1} << (bit % 64); }
  static constexpr uint32_t kWords = 8;
  uint64_t bits_[kWords] = {};
  bool all_ = false;
};

class Property {
 public:
  explicit Property(const PropertyDesc& desc) : desc_(&desc) {}
  Property(const Property&) = default;
  Property& operator=(const Property&) = default;
  virtual ~Property() = default;

  // The virtual operations, in the order the data model uses them.
  virtual const char* GetOldKey() const { return desc_->oldKey; }
  virtual const char* GetKey() const { return desc_->key; }
  virtual bool Equals(const Property& other) const = 0;
  virtual void Assign(const Property& other) = 0;
  virtual bool IsActive() const;
  virtual std::string ToString() const = 0;
  virtual void FromString(std::string_view text) = 0;
  virtual void Serialize(Archive& ar) = 0;
  virtual bool IsValidText(std::string_view text) const { return true; }
  virtual bool Validate() const { return true; }
  virtual bool ExportText(TextFileContext& ctx, int arrayIndex) const;
  virtual bool ImportText(TextFileContext& ctx, int arrayIndex);
  // Marks in the filter every key whose line ImportText may take: the
  // keyword and the older keyword (an index or "_Name" only follows them).
  // A property without a keyword lets every line through.
  virtual void MarkImportKeys(ImportKeyFilter& filter) const;
  virtual const char* GetChoiceText(int i) const { return nullptr; }
  virtual int GetChoiceCount() const { return 0; }
  virtual bool IsKind(int code) const { return code != 0 && code == desc_->keywordKind; }
  virtual std::unique_ptr<Property> Clone() const { return nullptr; }
  // The value of the numeric kinds (unsigned, long, signed, choice, yes/no
  // and floating, cut to an integer) as a number, and setting it from one
  // without a range check; false for the other kinds.
  virtual bool GetNumber(int64_t& value) const { return false; }
  virtual bool SetNumber(int64_t value) { return false; }
  // This property as a terminal font, or null: what a dynamic_cast to
  // FontProperty gives, without the type search (the fitting of a text
  // object asks it several times a font size).
  virtual const FontProperty* AsFont() const { return nullptr; }

  // A copy of this property of the same kind and keyword, to carry a
  // candidate value to the rules object.
  virtual std::unique_ptr<Property> MakeProbe() const = 0;

  // Helpers.
  std::string GetText() const { return ToString(); }
  std::string SetAndGetText(std::string_view text) {
    FromString(text);
    return ToString();
  }
  // Sets the property through its text setter, dropping the text it answers.
  void SetText(std::string_view text) { FromString(text); }
  Property* AssignFrom(const Property& other) {
    Assign(other);
    return this;
  }
  const PropertyDesc& GetDesc() const { return *desc_; }
  // Whether the line at the context names this property (key or older key,
  // with the array index).
  bool KeyMatchesLine(const TextFileContext& ctx, int arrayIndex) const;

  // A text of hexadecimal digits read and written as a number: the value of
  // its first four characters (either case; a shorter text gives the value
  // of the digits it has), and the number's low four digits in upper case.
  uint32_t GetHexValue() const;
  void SetHexValue(uint32_t value);

 protected:
  // Whether this keyword class is checked by a rules object at all.
  bool HasRules() const { return desc_->ownerType != 0 || desc_->rules != nullptr; }
  // The rules object on the current terminal, or null.
  RecordCodec* FindRules() const;
  // The rules object's verdict on a probe that holds the candidate value:
  // its error code becomes the current error text; true only for no error.
  // Without a rules object the class's validWithoutRules answers.
  bool CheckWithRules(const Property& probe) const;

 private:
  const PropertyDesc* desc_;
};

// Text of a string kind: ANSI bytes as held in the project.
class StringProperty : public Property {
 public:
  explicit StringProperty(const PropertyDesc& desc, std::string value = {})
      : Property(desc), value_(std::move(value)) {}

  bool Equals(const Property& other) const override;
  void Assign(const Property& other) override;
  std::string ToString() const override { return value_; }
  void FromString(std::string_view text) override { value_.assign(text); }
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidText(value_); }
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  bool IsKind(int code) const override { return code == kKindString || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<StringProperty>(*this); }

  // The longest valid text; 0 = no limit.
  virtual uint32_t GetMaxLength() const { return GetDesc().maxLength; }

  const std::string& Get() const { return value_; }
  void Set(std::string v) { value_ = std::move(v); }
  bool IsEmpty() const { return value_.empty(); }
  int CountLines() const;
  std::string GetLine(int n) const;
  // Upper and lower case of a text held in the terminal's OEM code page.
  void MakeUpper();
  void MakeLower();
  std::string ToOem() const;
  std::string ToAnsi() const;

 protected:
  std::string value_;
};

// A text whose line in the text file escapes line ends and backslashes.
class MultiLineStringProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  bool ExportText(TextFileContext& ctx, int arrayIndex) const override;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<MultiLineStringProperty>(*this); }

  static std::string Escape(std::string_view text);
  static std::string Unescape(std::string_view text);
};

// Today's UTC date as eight digits, stamped when built and by Stamp.
class DateStampProperty : public StringProperty {
 public:
  explicit DateStampProperty(const PropertyDesc& desc);
  void Stamp();
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<DateStampProperty>(*this); }
  static std::string Today();
};

// The common part of the kinds that hold one plain value: equality and
// assignment by value (or by text with a property of another kind), and the
// rules object's verdict on a candidate value.
template <class T>
class ValueProperty : public Property {
 public:
  ValueProperty(const PropertyDesc& desc, T value) : Property(desc), value_(value) {}

  // Both are asked of every value a size count or a copy compares.
  bool Equals(const Property& other) const override {
    auto* o = CachedCast<const ValueProperty>(&other);
    return o ? value_ == o->value_ : ToString() == other.ToString();
  }
  void Assign(const Property& other) override {
    if (auto* o = CachedCast<const ValueProperty>(&other))
      value_ = o->value_;
    else
      FromString(other.ToString());
  }
  T Get() const { return value_; }
  void Set(T v) { value_ = v; }
  bool GetNumber(int64_t& value) const override {
    value = static_cast<int64_t>(value_);
    return true;
  }
  bool SetNumber(int64_t value) override {
    value_ = static_cast<T>(value);
    return true;
  }

 protected:
  bool CheckValueWithRules(T v) const {
    auto probe = MakeProbe();
    static_cast<ValueProperty&>(*probe).value_ = v;
    return CheckWithRules(*probe);
  }
  // The kind's own range check when no rules object applies.
  bool CheckRange(T v, T min, T max) const;

  T value_;
};

// A 16-bit unsigned value kept in a 32-bit word.
class UIntProperty : public ValueProperty<uint32_t> {
 public:
  explicit UIntProperty(const PropertyDesc& desc, uint32_t value = 0) : ValueProperty(desc, value) {}

  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidValue(value_); }
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  // A number beyond the 16 bits both project files carry is taken as a text
  // file's reading takes it, as 0 (a binary file would keep another number).
  bool SetNumber(int64_t value) override {
    value_ = value < 0 || value > kLargestHeld ? 0 : static_cast<uint32_t>(value);
    return true;
  }
  bool IsKind(int code) const override { return code == kKindUInt || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<UIntProperty>(*this); }

  // The value's check: the class's own (CheckValue), and a number above
  // the 16 bits both project files carry is refused as too large whatever
  // that check allows, so that no dialog takes a value a save would lose.
  bool IsValidValue(uint32_t v) const;
  // Whether the number a typed text gives is one both files keep, for the
  // editors that keep a number their other checks leave to the project
  // test: false above 65535 ("Value is too large"), true for any smaller
  // number and for a text that is no number.
  static bool IsHeldText(std::string_view text);
  virtual uint32_t GetMin() const;
  virtual uint32_t GetMax() const;
  static constexpr uint32_t kLargestHeld = 65535;

  UIntProperty* SetValueFrom(const uint32_t* p) {
    value_ = *p;
    return this;
  }

 protected:
  // The class's own check of a value: the rules object's verdict, else the
  // range.
  virtual bool CheckValue(uint32_t v) const;
};

// A 32-bit unsigned value.
class ULongProperty : public ValueProperty<uint32_t> {
 public:
  explicit ULongProperty(const PropertyDesc& desc, uint32_t value = 0) : ValueProperty(desc, value) {}

  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidValue(value_); }
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  bool IsKind(int code) const override { return code == kKindULong || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<ULongProperty>(*this); }

  virtual bool IsValidValue(uint32_t v) const;
  virtual uint32_t GetMin() const;
  virtual uint32_t GetMax() const;
};

// A 32-bit signed value.
class IntProperty : public ValueProperty<int32_t> {
 public:
  explicit IntProperty(const PropertyDesc& desc, int32_t value = 0) : ValueProperty(desc, value) {}

  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidValue(value_); }
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  bool IsKind(int code) const override { return code == kKindInt || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<IntProperty>(*this); }

  virtual bool IsValidValue(int32_t v) const;
  virtual int32_t GetMin() const;
  virtual int32_t GetMax() const;
};

// A boolean: 0 or 1.
class BoolProperty : public ValueProperty<bool> {
 public:
  explicit BoolProperty(const PropertyDesc& desc, bool value = false) : ValueProperty(desc, value) {}

  std::string ToString() const override { return value_ ? GetTrueText() : GetFalseText(); }
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsKind(int code) const override { return code == kKindBool || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<BoolProperty>(*this); }

  virtual const char* GetTrueText() const { return "TRUE"; }
  virtual const char* GetFalseText() const { return "FALSE"; }
  virtual bool IsValidValue(bool v) const { return true; }
};

// A double.
class DoubleProperty : public ValueProperty<double> {
 public:
  explicit DoubleProperty(const PropertyDesc& desc, double value = 0) : ValueProperty(desc, value) {}

  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidValue(value_); }
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  bool IsKind(int code) const override { return code == kKindDouble || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<DoubleProperty>(*this); }

  virtual bool IsValidValue(double v) const;
  virtual double GetMin() const;
  virtual double GetMax() const;
};

// A colour number of the terminal palette (key "Color" unless a keyword
// class names another).
class ColorProperty : public UIntProperty {
 public:
  explicit ColorProperty(const PropertyDesc& desc, uint32_t value = 0) : UIntProperty(desc, value) {}
  ColorProperty(uint32_t value = 0);  // the plain "Color" property
  bool IsKind(int code) const override { return code == kKindColor || UIntProperty::IsKind(code); }
  std::unique_ptr<Property> Clone() const override { return std::make_unique<ColorProperty>(*this); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<ColorProperty>(*this); }
  // The current terminal's highest colour number.
  virtual uint32_t GetHighestColor() const;
};

// A terminal font: a name and a size text "WxH".
class FontProperty : public Property {
 public:
  explicit FontProperty(const PropertyDesc& desc, std::string name = "Standard", std::string size = "8x8");
  FontProperty();  // the plain "Font" property

  // As their text forms compare; two fonts by their parts where the text
  // form is the name and the size around the one comma (a size count
  // compares every text object's font).
  bool Equals(const Property& other) const override {
    const FontProperty* font = other.AsFont();
    if (font && name_.find(',') == std::string::npos && font->name_.find(',') == std::string::npos)
      return name_ == font->name_ && size_ == font->size_;
    return ToString() == other.ToString();
  }
  // As FromString(other.ToString()) takes it.
  void Assign(const Property& other) override;
  // Final: Assign copies another font's parts as these two give them.
  std::string ToString() const final { return name_ + "," + size_; }
  void FromString(std::string_view text) final;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override;
  bool IsKind(int code) const override { return code == kKindFont || Property::IsKind(code); }
  const FontProperty* AsFont() const final { return this; }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<FontProperty>(*this); }

  void SetSizeText(std::string_view size);
  // The other font's name and size exactly as it holds them (Assign takes
  // them as their text form would be read).
  void TakeParts(const FontProperty& other) {
    name_ = other.name_;
    size_ = other.size_;
    width_ = other.width_;
    height_ = other.height_;
  }
  const std::string& GetSizeText() const { return size_; }
  const std::string& GetFontName() const { return name_; }
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  static std::string GetSizeName(int index);
  uint32_t GetWidthClass() const { return width_ / 8; }
  uint32_t GetHeightClass() const { return height_ >= 32 ? 2 : height_ / 8; }

 private:
  void ParseSize();
  std::string name_;
  std::string size_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

// A Windows logical font held as text: point size, thirteen numbers, face.
class FontTextProperty : public StringProperty {
 public:
  struct LogFont {
    int32_t pointSize = 8;
    int32_t height = -11, width = 0, escapement = 0, orientation = 0, weight = 0;
    int32_t italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 4;
    int32_t clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string faceName = "Arial";
  };
  explicit FontTextProperty(const PropertyDesc& desc);
  bool IsKind(int code) const override { return code == kKindFontText || StringProperty::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<FontTextProperty>(*this); }
  LogFont GetLogFont() const;
  void SetLogFont(const LogFont& font);
  static constexpr const char* kDefault = "8,-11,0,0,0,0,0,0,0,0,4,0,0,0,Arial";
};

// An RGB colour held as text "r,g,b".
class ColorTextProperty : public StringProperty {
 public:
  explicit ColorTextProperty(const PropertyDesc& desc) : StringProperty(desc, "0,0,0") {}
  bool IsKind(int code) const override { return code == kKindColorText || StringProperty::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<ColorTextProperty>(*this); }
  void GetRGB(int& r, int& g, int& b) const;
  void SetRGB(int r, int g, int b);
};

// Descriptions of the keywords every class shares.
namespace props {
extern const PropertyDesc kCreateTime;
extern const PropertyDesc kModTime;
extern const PropertyDesc kDoc;
extern const PropertyDesc kColor;
extern const PropertyDesc kFont;
}  // namespace props
