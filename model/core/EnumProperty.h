#pragma once
// Enumerated properties: one value out of a fixed list of choices. Every
// choice has a number (archive and terminal), a keyword (text file) and a
// display text (string table, shown in the terminal's code page). The choices
// of one keyword class live in one static table shared by all instances.

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "model/core/Property.h"

struct EnumChoice {
  int32_t value;
  const char* name;      // the keyword in the text file
  uint32_t stringId;     // the display text's string id; 0 = the literal text
  const char* literal;   // the display text when stringId is 0 (null: the name)
};

// A static table of choices; display texts are loaded once, on first use.
struct EnumChoiceTable {
  EnumChoiceTable(std::initializer_list<EnumChoice> rows) : rows_(rows) {}
  // The choices of a table whose rows carry more than the choice.
  explicit EnumChoiceTable(std::vector<EnumChoice> rows) : rows_(std::move(rows)) {}
  int GetCount() const { return static_cast<int>(rows_.size()); }
  const EnumChoice& GetRow(int i) const { return rows_[static_cast<size_t>(i)]; }
  // The display text of row i (terminal code page).
  const std::string& GetText(int i) const;
  int FindValue(int32_t value) const;
  bool IsLoaded() const { return loaded_; }
  // Forgets the loaded texts (the terminal's code page changed).
  void ResetTexts();

 private:
  void Load() const;
  std::vector<EnumChoice> rows_;
  mutable std::vector<std::string> texts_;
  mutable bool loaded_ = false;
};

class EnumProperty : public Property {
 public:
  explicit EnumProperty(const PropertyDesc& desc, int32_t value = 0) : Property(desc), value_(value) {}

  bool Equals(const Property& other) const override;
  void Assign(const Property& other) override;
  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool IsValidText(std::string_view text) const override;
  bool Validate() const override { return IsValidValue(GetValue()); }
  bool ExportText(TextFileContext& ctx, int arrayIndex) const override;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  const char* GetChoiceText(int i) const override;
  int GetChoiceCount() const override { return GetTableCount(); }
  bool IsKind(int code) const override { return code == kKindEnum || Property::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<EnumProperty>(*this); }

  virtual int32_t* GetValuePtr() { return &value_; }
  virtual const EnumChoiceTable* GetChoiceTable() const { return GetDesc().choices; }
  virtual int GetTableCount() const;
  virtual void SetValue(int32_t v) { value_ = v; }
  virtual int32_t GetValue() const { return value_; }
  bool GetNumber(int64_t& value) const override {
    value = GetValue();
    return true;
  }
  bool SetNumber(int64_t value) override {
    // A choice number its file form (16 bits) cannot hold is left out, as
    // a text file's reading leaves it: the choice keeps what it held.
    if (value >= 0 && value <= UINT16_MAX) SetValue(static_cast<int32_t>(value));
    return true;
  }
  virtual bool IsValidValue(int32_t v) const;
  virtual int32_t GetInvalidValue() const { return GetDesc().invalidValue; }

 protected:
  int32_t value_;
};

namespace props {
// Shared choice tables and keyword classes.
extern const EnumChoiceTable kParityChoices;
extern const EnumChoiceTable kPatternChoices;
extern const EnumChoiceTable kAdjustChoices;
extern const EnumChoiceTable kPortChoices;
}  // namespace props
