#include "model/core/EnumProperty.h"

#include <cstdint>
#include <string>

#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"

namespace {
constexpr int kErrBlank = 1037;     // "Field must not be blank"
constexpr int kErrNoChoice = 1063;  // "The choice is not valid"
}  // namespace

namespace props {
const EnumChoiceTable kParityChoices{{1, "None", 11403, nullptr}, {2, "Odd", 11404, nullptr}, {3, "Even", 11405, nullptr}};
const EnumChoiceTable kPatternChoices{{1, "Solid", 11000, nullptr}, {2, "Dashed", 11001, nullptr}};
const EnumChoiceTable kAdjustChoices{{1, "Right", 11002, nullptr}, {2, "Left", 11003, nullptr}, {3, "Center", 11004, nullptr}};
const EnumChoiceTable kPortChoices{{1, "None", 0, "None"}, {2, "RS232", 0, "RS-232C"}, {3, "RS422", 0, "RS-422"}};
}  // namespace props

void EnumChoiceTable::Load() const {
  if (loaded_) return;
  texts_.clear();
  texts_.reserve(rows_.size());
  for (const EnumChoice& row : rows_) {
    if (row.stringId != 0) {
      std::string text = LoadOemString(row.stringId);
      // A text the string table lacks falls back to the keyword rather than
      // leaving the choice blank.
      texts_.push_back(text.empty() ? AnsiToTerminalOem(row.name) : text);
    } else {
      texts_.push_back(AnsiToTerminalOem(row.literal ? row.literal : row.name));
    }
  }
  loaded_ = true;
}

const std::string& EnumChoiceTable::GetText(int i) const {
  Load();
  return texts_[static_cast<size_t>(i)];
}

int EnumChoiceTable::FindValue(int32_t value) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].value == value) return static_cast<int>(i);
  return -1;
}

void EnumChoiceTable::ResetTexts() {
  texts_.clear();
  loaded_ = false;
}

int EnumProperty::GetTableCount() const {
  const EnumChoiceTable* t = GetChoiceTable();
  return t ? t->GetCount() : 0;
}

bool EnumProperty::Equals(const Property& other) const {
  auto* o = dynamic_cast<const EnumProperty*>(&other);
  return o ? GetValue() == o->GetValue() : ToString() == other.ToString();
}

void EnumProperty::Assign(const Property& other) {
  if (auto* o = dynamic_cast<const EnumProperty*>(&other))
    SetValue(o->GetValue());
  else
    FromString(other.ToString());
}

std::string EnumProperty::ToString() const {
  const EnumChoiceTable* t = GetChoiceTable();
  if (!t) return {};
  int i = t->FindValue(GetValue());
  return i < 0 ? std::string() : t->GetText(i);
}

void EnumProperty::FromString(std::string_view text) {
  const EnumChoiceTable* t = GetChoiceTable();
  if (!t) return;
  for (int i = 0; i < t->GetCount(); ++i) {
    if (crt::EqualsNoCase(t->GetText(i), text)) {
      SetValue(t->GetRow(i).value);
      return;
    }
  }
}

void EnumProperty::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar.WriteU16(static_cast<uint16_t>(GetValue()));
  else
    SetValue(ar.ReadU16());
}

bool EnumProperty::IsValidText(std::string_view text) const {
  const EnumChoiceTable* t = GetChoiceTable();
  if (t)
    for (int i = 0; i < t->GetCount(); ++i)
      if (crt::EqualsNoCase(t->GetText(i), text)) return IsValidValue(t->GetRow(i).value);
  // Nothing chosen, or a text that is none of the choices.
  return ErrorText(text.empty() ? kErrBlank : kErrNoChoice);
}

bool EnumProperty::IsValidValue(int32_t v) const {
  if (HasRules()) {
    auto probe = MakeProbe();
    static_cast<EnumProperty&>(*probe).value_ = v;
    return CheckWithRules(*probe);
  }
  return v != GetInvalidValue() || ErrorText(kErrNoChoice);
}

namespace {

// The keyword of a row named by this text, -1 for none (case matters).
int FindKeyword(const EnumChoiceTable& t, std::string_view text) {
  for (int i = 0; i < t.GetCount(); ++i)
    if (text == t.GetRow(i).name) return i;
  return -1;
}

// A value without a choice is written as its decimal number: a setup that
// was never reset, or a binary file, holds values no keyword names, and a
// line left out would reopen as the default. Readers that know only the
// keywords skip the line.
std::string ValueText(int32_t value) { return std::to_string(value); }

bool ParseValueText(std::string_view text, int32_t& value) {
  if (text.empty() || text.size() > 11) return false;
  size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  int64_t v = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    v = v * 10 + (text[at] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool EnumProperty::ExportText(TextFileContext& ctx, int arrayIndex) const {
  const EnumChoiceTable* t = GetChoiceTable();
  if (!t) return true;
  int i = t->FindValue(GetValue());
  if (i >= 0) return ctx.WriteKeyValue(GetKey(), t->GetRow(i).name, arrayIndex);
  // A number that is another row's keyword (tables of counts) cannot stand
  // for the value: no line, as before.
  const std::string number = ValueText(GetValue());
  if (FindKeyword(*t, number) >= 0) return true;
  return ctx.WriteKeyValue(GetKey(), number.c_str(), arrayIndex);
}

bool EnumProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  const EnumChoiceTable* t = GetChoiceTable();
  if (!t) return false;
  char buffer[81];
  if (!ctx.ReadChars(buffer, sizeof buffer)) return false;
  std::string_view value(buffer);
  if (const int i = FindKeyword(*t, value); i >= 0) {
    SetValue(t->GetRow(i).value);
    return true;
  }
  int32_t number = 0;
  if (!ParseValueText(value, number) || t->FindValue(number) >= 0) return false;
  // Only a number the binary file holds (16 bits): another would come back
  // from a binary save as a different one.
  if (number < 0 || number > UINT16_MAX) return false;
  SetValue(number);
  return true;
}

const char* EnumProperty::GetChoiceText(int i) const {
  const EnumChoiceTable* t = GetChoiceTable();
  if (!t || i < 0 || i >= t->GetCount()) return nullptr;
  return t->GetText(i).c_str();
}
