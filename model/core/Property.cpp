/*
 * Gives property values their text form, their archive form and their checks, one section per
 * property type. A check goes to the current terminal's record codec when the property has rules,
 * and otherwise to the range or length in its description. The codec look-ups share the pending
 * mark, which has to be cleared before the look-up and read after a null answer. On import a
 * property whose key does not match the line answers false and keeps its value. ImportKeyFilter
 * condenses the keys into a small bit set, so that a line can be ruled out without asking the
 * properties one by one.
 */
#include "model/core/Property.h"
#include "model/core/PendingCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"
#include "platform/Clock.h"
#include "terminal/models/TerminalModel.h"

namespace props {
// Properties refer to their description by pointer, so these need static storage to outlive them.
const PropertyDesc kCreateTime{.key = "CreateTime"};
const PropertyDesc kModTime{.key = "ModTime"};
const PropertyDesc kDoc{.key = "Doc"};
const PropertyDesc kColor{.key = "Color"};
const PropertyDesc kFont{.key = "Font"};
}  // namespace props

// ---------------------------------------------------------------- Property

RecordCodec* Property::FindRules() const {
  TerminalModel* terminal = GetCurrentTerminal();
  if (!terminal) return nullptr;
  // A rules function in the description wins over the look-up by owner type; with neither, the
  // answer is null just as it is without a terminal.
  if (desc_->rules) return desc_->rules(*terminal);
  if (desc_->ownerType) return terminal->GetCodecForType(desc_->ownerType);
  return nullptr;
}

// A property without rules is active whatever the terminal; one whose codec is still pending
// counts as active too, so that its value is not lost on saving.
bool Property::IsActive() const {
  if (!HasRules()) return true;
  ClearCodecPendingMark();
  RecordCodec* rules = FindRules();
  if (!rules) return IsCodecPendingMarked();
  return rules->IsPropertyActive(*this);
}

bool Property::CheckWithRules(const Property& probe) const {
  // The probe carries the candidate value, so the property's own value plays no part here. Without
  // a codec the tests below run left to right, and RefuseUnsupported is reached only when neither
  // the description nor the pending mark lets the value stand.
  ClearCodecPendingMark();
  RecordCodec* rules = FindRules();
  // A codec not built yet cannot judge the value: it stands.
  if (!rules) return desc_->validWithoutRules || IsCodecPendingMarked() || RefuseUnsupported();
  return ErrorText(rules->CheckPropertyValue(probe));
}

uint32_t Property::GetHexValue() const {
  const std::string text = ToString();
  // At most four characters are parsed: of the text 12AB34 the parser is given 12AB, and a shorter
  // text is passed with its own length.
  return ParseHexText(text.data(), static_cast<int>(std::min<size_t>(text.size(), 4)));
}

void Property::SetHexValue(uint32_t value) {
  // There is no room for a terminating NUL; the view built below carries the length instead.
  char digits[4];
  WriteHexDigits(digits, value, 4);
  FromString(std::string_view(digits, 4));
}

// The old key is tried after the current one fails, so a file written with the former keyword
// still loads. A null old key means there is no second try.
bool Property::KeyMatchesLine(const TextFileContext& ctx, int arrayIndex) const {
  if (ctx.KeyMatches(GetKey(), arrayIndex)) return true;
  const char* old = GetOldKey();
  return old && ctx.KeyMatches(old, arrayIndex);
}

// ---------------------------------------------------------- ImportKeyFilter

void ImportKeyFilter::Clear() {
  for (uint64_t& bits : bits_) bits = 0;
  all_ = false;
}

// Strips trailing _Name and _digits parts in turn until neither is left, so that an indexed line
// key and the plain keyword share one hash: Text_3_Name becomes Text_3 and then Text.
std::string_view ImportKeyFilter::Stem(std::string_view key) {
  for (;;) {
    if (key.size() > 5 && key.ends_with("_Name")) {
      key.remove_suffix(5);
      continue;
    }
    size_t digits = 0;
    while (digits < key.size() && key[key.size() - 1 - digits] >= '0' && key[key.size() - 1 - digits] <= '9')
      ++digits;
    // The size test leaves at least one character before the underscore, so _12 stays whole. Key12
    // stays whole too, because no underscore precedes its digits.
    if (digits > 0 && key.size() > digits + 1 && key[key.size() - 1 - digits] == '_') {
      key.remove_suffix(digits + 1);
      continue;
    }
    return key;
  }
}

// FNV-1a over the stem's bytes, with the high bits folded down before BitOf takes its remainder.
// The cast keeps a byte above 0x7F from being sign-extended, which would change the hash.
uint32_t ImportKeyFilter::Hash(std::string_view stem) {
  uint32_t h = 2166136261u;
  for (char c : stem) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h ^ (h >> 15);
}

// Marking and asking both go through here. If they reduced or hashed a key differently, a line
// could be ruled out although its property had been marked.
uint32_t ImportKeyFilter::BitOf(std::string_view key) { return Hash(Stem(key)) % (64 * kWords); }

void ImportKeyFilter::Mark(std::string_view key) { SetBit(BitOf(key)); }

// Remembers the bit by the text's address, not by its characters. The key must therefore point to
// text that stays unchanged for the life of the thread; a reused buffer would get the bit of its
// earlier content.
void ImportKeyFilter::MarkFixed(const char* key) {
  struct Kept {
    const char* key = nullptr;
    uint32_t bit = 0;
  };
  thread_local Kept kept[256];
  // The shift drops the lowest address bits before the slot is chosen. Two keys that fall into one
  // slot just replace each other, since the full address is compared before the kept bit is used.
  Kept& k = kept[(reinterpret_cast<uintptr_t>(key) >> 3) % std::size(kept)];
  if (k.key != key) k = Kept{key, BitOf(key)};
  SetBit(k.bit);
}

// Different stems can share a bit, so a yes means only that the line is worth offering, not that
// its key was marked.
bool ImportKeyFilter::MayTake(std::string_view lineKey) const { return MayTakeBit(BitOf(lineKey)); }

void ImportKeyFilter::Merge(const ImportKeyFilter& other) {
  for (uint32_t i = 0; i < kWords; ++i) bits_[i] |= other.bits_[i];
  all_ = all_ || other.all_;
}

// Bit i of the result is set when bit i is set in at least one word. Two filters whose folded
// words have no bit in common therefore have no mark in common, which one AND can tell.
uint64_t ImportKeyFilter::Folded() const {
  if (all_) return ~uint64_t{0};
  uint64_t folded = 0;
  for (uint64_t bits : bits_) folded |= bits;
  return folded;
}

void Property::MarkImportKeys(ImportKeyFilter& filter) const {
  const char* key = GetKey();
  // Without a keyword there is nothing to hash, so the whole filter is opened; otherwise this
  // property's lines could be ruled out.
  if (!key || !key[0]) {
    filter.MarkAll();
    return;
  }
  // The keywords of the descriptions are fixed texts, marked for thousands
  // of objects each: their bits are kept by the text's address. A key made
  // at run time is hashed every time.
  auto mark = [&](const char* text, bool fixed) {
    if (fixed)
      filter.MarkFixed(text);
    else
      filter.Mark(text);
  };
  // Pointers are compared, not texts: a key that GetKey builds in a buffer of its own must take
  // the hashing path, since that address may later hold another key.
  mark(key, key == desc_->key);
  // The old key needs its mark as well, because KeyMatchesLine accepts either of the two.
  if (const char* old = GetOldKey(); old && old[0]) mark(old, old == desc_->oldKey);
}

bool Property::ExportText(TextFileContext& ctx, int arrayIndex) const {
  return ctx.WriteKeyValue(GetKey(), ToString(), arrayIndex);
}

bool Property::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  FromString(ctx.GetValue());
  return true;
}

// ---------------------------------------------------------- StringProperty

bool StringProperty::Equals(const Property& other) const { return value_ == other.ToString(); }

void StringProperty::Assign(const Property& other) { value_ = other.ToString(); }

void StringProperty::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar.WriteString(value_);
  else
    value_ = ar.ReadString();
}

bool StringProperty::IsValidText(std::string_view text) const {
  if (HasRules()) {
    // The codec judges a property object, not a text, so the candidate goes into a probe and
    // value_ stays unchanged.
    auto probe = MakeProbe();
    probe->FromString(text);
    return CheckWithRules(*probe);
  }
  // A maximum of 0 means no limit. The length is counted in bytes, and a text of exactly the
  // maximum passes.
  uint32_t max = GetMaxLength();
  if (max != 0 && text.size() > max) {
    ErrorText(1013);
    return false;
  }
  return true;
}

bool StringProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  value_.assign(ctx.GetValue());
  return true;
}

// Counts line feeds plus one, so an empty text has one line and a text ending in a line feed has
// an empty last line.
int StringProperty::CountLines() const {
  int n = 1;
  for (char c : value_)
    if (c == '\n') ++n;
  return n;
}

std::string StringProperty::GetLine(int n) const {
  size_t pos = 0;
  // Lines count from 0. A negative n skips the loop and gives the first line, while an n past the
  // last line gives an empty text.
  for (int i = 0; i < n; ++i) {
    size_t lf = value_.find('\n', pos);
    if (lf == std::string::npos) return {};
    pos = lf + 1;
  }
  // Lines are stepped by line feeds but cut at either character, so the carriage return of a CR LF
  // pair does not end up in the line.
  size_t end = value_.find_first_of("\r\n", pos);
  return value_.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

namespace {

// Printable ASCII reads the same in the ANSI page and every OEM page.
bool IsPlainAscii(const std::string& text) {
  // Where char is signed, a byte above 0x7F is negative and is caught by the first test; where it
  // is unsigned, by the second.
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

namespace {

// Windows-1252 letters: ASCII, and the accented range where upper and lower
// case lie 0x20 apart (but for the multiplication and division signs); the
// three letters of the 0x80 row pair with their own partners.
char UpperAnsi(unsigned char u) {
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // 0xFF is left to its own line below: its capital lies at 0x9F, and a step of 0x20 would turn it
  // into 0xDF, the sharp s.
  if (u >= 0xE0 && u != 0xF7 && u != 0xFF) return static_cast<char>(u - 0x20);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 0x10);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return static_cast<char>(u);
}

char LowerAnsi(unsigned char u) {
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
  // Stops at 0xDE because 0xDF, the sharp s, has no capital in this page; UpperAnsi leaves it
  // alone as well.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 0x10);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return static_cast<char>(u);
}

// The terminal's text with its letters' case changed through the ANSI page,
// one character at a time: a character the ANSI page lacks (a box-drawing
// character of the OEM page), or whose other case the OEM page lacks, stays
// as it is rather than becoming a '?'.
std::string ChangeCase(const std::string& oem, char (*change)(unsigned char)) {
  std::string out = oem;
  const bool plain = IsPlainAscii(oem);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (plain || (u >= 0x20 && u <= 0x7E)) {
      c = change(u);
      continue;
    }
    const std::string ansi = TerminalOemToAnsi(std::string(1, c));
    // A real question mark was handled above as ASCII, so a '?' here can only mean that the ANSI
    // page has no such character.
    if (ansi.size() != 1 || ansi[0] == '?') continue;
    const char changed = change(static_cast<unsigned char>(ansi[0]));
    // A character without another case skips the way back, which need not return the byte it came
    // from.
    if (changed == ansi[0]) continue;
    const std::string back = AnsiToTerminalOem(std::string(1, changed));
    if (back.size() == 1 && back[0] != '?') c = back[0];
  }
  return out;
}

}  // namespace

void StringProperty::MakeUpper() { value_ = ChangeCase(value_, &UpperAnsi); }

void StringProperty::MakeLower() { value_ = ChangeCase(value_, &LowerAnsi); }

std::string StringProperty::ToOem() const { return AnsiToTerminalOem(value_); }
std::string StringProperty::ToAnsi() const { return TerminalOemToAnsi(value_); }

// ------------------------------------------------- MultiLineStringProperty

std::string MultiLineStringProperty::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      // Doubled, since a backslash followed by the letter n in the text would otherwise come back
      // as a line feed.
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes Escape in one pass from the left. A pair is consumed together, so two backslashes and an
// n give one backslash and an n; replacing the escapes one kind after another would find a line
// feed there.
std::string MultiLineStringProperty::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) break;  // a backslash at the end is dropped
    char n = text[i];
    if (n == 'n')
      out += '\n';
    else if (n == 'r')
      out += '\r';
    else
      out += n;  // "\\" gives a backslash; any other escape keeps the character
  }
  return out;
}

bool MultiLineStringProperty::ExportText(TextFileContext& ctx, int arrayIndex) const {
  return ctx.WriteKeyValue(GetKey(), Escape(value_), arrayIndex);
}

bool MultiLineStringProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  value_ = Unescape(ctx.GetValue());
  return true;
}

// ------------------------------------------------------- DateStampProperty

std::string DateStampProperty::Today() {
  // Formatted once per day: every data object built stamps two dates.
  static Clock::Date last{0, 0, 0};
  static std::string text;
  Clock::Date d = Clock::Get().TodayUtc();
  // last starts with month and day 0, which no real date has, so the first call fills text; 5
  // March 2024 gives 20240305. The day changes at midnight UTC, not at local midnight.
  if (d.year != last.year || d.month != last.month || d.day != last.day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    text = buf;
    last = d;
  }
  return text;
}

DateStampProperty::DateStampProperty(const PropertyDesc& desc) : StringProperty(desc, Today()) {}

void DateStampProperty::Stamp() { value_ = Today(); }

// ------------------------------------------------------------ ValueProperty

template <class T>
bool ValueProperty<T>::CheckRange(T v, T min, T max) const {
  // Both limits belong to the range, and separate codes tell a value that is too small from one
  // that is too large.
  if (v < min) return ErrorText(1003);
  if (v > max) return ErrorText(1004);
  return true;
}

// CheckRange has its body in this file, so a further value type needs its own line here before it
// will link.
template class ValueProperty<uint32_t>;
template class ValueProperty<int32_t>;
template class ValueProperty<bool>;
template class ValueProperty<double>;

// ------------------------------------------------------------ UIntProperty

std::string UIntProperty::ToString() const { return crt::Ultoa(value_); }

void UIntProperty::FromString(std::string_view text) { value_ = static_cast<uint32_t>(crt::Atol(text)); }

void UIntProperty::Serialize(Archive& ar) {
  // The archive form has 16 bits: a held 70000 would be stored as 4464.
  if (ar.IsStoring())
    ar.WriteU16(static_cast<uint16_t>(value_));
  else
    value_ = ar.ReadU16();
}

bool UIntProperty::IsValidText(std::string_view text) const {
  int32_t v = crt::Atol(text);
  // A nonzero result proves that a number was there, but 0 may also mean no number at all, so the
  // scan below tells a real 0 from error 1005. A minus sign wraps: -1 becomes 4294967295 and,
  // without rules, fails the default maximum of 65535.
  if (v != 0) return IsValidValue(static_cast<uint32_t>(v));
  uint32_t scanned = 0;
  if (!crt::ScanUInt(text, scanned)) {
    ErrorText(1005);
    return false;
  }
  return IsValidValue(scanned);
}

bool UIntProperty::IsValidValue(uint32_t v) const {
  if (!CheckValue(v)) return false;
  // Applies even after a codec, or a description with a wider range, has accepted the value.
  return v <= kLargestHeld || ErrorText(1004);
}

bool UIntProperty::CheckValue(uint32_t v) const {
  if (HasRules()) return CheckValueWithRules(v);
  return CheckRange(v, GetMin(), GetMax());
}

bool UIntProperty::IsHeldText(std::string_view text) {
  // As FromString reads it: blanks, a sign, digits.
  size_t i = text.find_first_not_of(" \t\n\r\v\f");
  if (i == std::string_view::npos) return true;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  // The sum is capped at kLargestHeld + 1 after each digit, so a long run of digits cannot
  // overflow the 64 bits and still reads as too large.
  uint64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = std::min<uint64_t>(v * 10 + static_cast<uint64_t>(text[i] - '0'), uint64_t{kLargestHeld} + 1);
  // Text without digits and -0 both end at 0 and pass, while -5 is refused although its digits
  // alone would fit.
  return v == 0 || (!negative && v <= kLargestHeld) || ErrorText(1004);
}

uint32_t UIntProperty::GetMin() const {
  return GetDesc().hasRange ? static_cast<uint32_t>(GetDesc().minValue) : 0;
}

// Without a range in the description the limits are those of 16 unsigned bits, the width of the
// archive form.
uint32_t UIntProperty::GetMax() const {
  return GetDesc().hasRange ? static_cast<uint32_t>(GetDesc().maxValue) : 65535;
}

bool UIntProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  // Once the key matches, the line counts as taken, whatever ReadWord makes of the value.
  ctx.ReadWord(value_);
  return true;
}

// ----------------------------------------------------------- ULongProperty

std::string ULongProperty::ToString() const { return crt::Ultoa(value_); }

void ULongProperty::FromString(std::string_view text) { value_ = static_cast<uint32_t>(crt::Atol(text)); }

void ULongProperty::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar.WriteU32(value_);
  else
    value_ = ar.ReadU32();
}

bool ULongProperty::IsValidText(std::string_view text) const {
  uint32_t v = 0;
  int32_t dec = crt::Atol(text);
  if (dec != 0) {
    // Atol tells here only that a number is present. The value comes from ScanULong, because
    // 3000000000, for one, lies beyond a signed 32-bit result.
    crt::ScanULong(text, v);
    return IsValidValue(v);
  }
  if (!crt::ScanULong(text, v)) {
    ErrorText(1005);
    return false;
  }
  return IsValidValue(v);
}

bool ULongProperty::IsValidValue(uint32_t v) const {
  if (HasRules()) return CheckValueWithRules(v);
  return CheckRange(v, GetMin(), GetMax());
}

uint32_t ULongProperty::GetMin() const {
  return GetDesc().hasRange ? static_cast<uint32_t>(GetDesc().minValue) : 0;
}

uint32_t ULongProperty::GetMax() const {
  return GetDesc().hasRange ? static_cast<uint32_t>(GetDesc().maxValue) : 4294967295u;
}

bool ULongProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  ctx.ReadScanf(value_);
  return true;
}

// ------------------------------------------------------------- IntProperty

std::string IntProperty::ToString() const { return crt::Itoa(value_); }

void IntProperty::FromString(std::string_view text) { value_ = crt::Atoi(text); }

void IntProperty::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar.WriteI32(value_);
  else
    value_ = ar.ReadI32();
}

// There is no separate scan as in the unsigned types: a text that Atoi reads as 0 is judged as the
// value 0.
bool IntProperty::IsValidText(std::string_view text) const { return IsValidValue(crt::Atoi(text)); }

bool IntProperty::IsValidValue(int32_t v) const {
  if (HasRules()) return CheckValueWithRules(v);
  return CheckRange(v, GetMin(), GetMax());
}

// Without a range the limits are those of 16 signed bits, narrower than the 32 bits the archive
// form stores.
int32_t IntProperty::GetMin() const {
  return GetDesc().hasRange ? static_cast<int32_t>(GetDesc().minValue) : -32768;
}

int32_t IntProperty::GetMax() const {
  return GetDesc().hasRange ? static_cast<int32_t>(GetDesc().maxValue) : 32767;
}

bool IntProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  ctx.ReadInt(value_);
  return true;
}

// ------------------------------------------------------------ BoolProperty

void BoolProperty::FromString(std::string_view text) {
  // Whatever matches none of these reads as false. The words are compared without regard to case.
  value_ = crt::EqualsNoCase(text, GetTrueText()) || crt::EqualsNoCase(text, "On") || text == "1" ||
           crt::EqualsNoCase(text, "true");
}

// Takes 16 bits in the archive; a nonzero word other than 1 also loads as true.
void BoolProperty::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar.WriteU16(value_ ? 1 : 0);
  else
    value_ = ar.ReadU16() != 0;
}

// ---------------------------------------------------------- DoubleProperty

std::string DoubleProperty::ToString() const { return crt::FormatG(value_); }

void DoubleProperty::FromString(std::string_view text) { crt::ScanDouble(text, value_); }

void DoubleProperty::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar.WriteDouble(value_);
  else
    value_ = ar.ReadDouble();
}

bool DoubleProperty::IsValidText(std::string_view text) const {
  double v = 0;
  if (!crt::ScanDouble(text, v)) {
    ErrorText(1005);
    return false;
  }
  return IsValidValue(v);
}

bool DoubleProperty::IsValidValue(double v) const {
  if (HasRules()) return CheckValueWithRules(v);
  return CheckRange(v, GetMin(), GetMax());
}

double DoubleProperty::GetMin() const { return GetDesc().hasRange ? GetDesc().minValue : -1.7e300; }
double DoubleProperty::GetMax() const { return GetDesc().hasRange ? GetDesc().maxValue : 1.7e300; }

bool DoubleProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  ctx.ReadDouble(value_);
  return true;
}

// ----------------------------------------------------------- ColorProperty

ColorProperty::ColorProperty(uint32_t value) : UIntProperty(props::kColor, value) {}

uint32_t ColorProperty::GetHighestColor() const {
  TerminalModel* terminal = GetCurrentTerminal();
  return terminal ? terminal->GetHighestColor() : 0;
}

// ------------------------------------------------------------ FontProperty

FontProperty::FontProperty(const PropertyDesc& desc, std::string name, std::string size)
    : Property(desc), name_(std::move(name)), size_(std::move(size)) {
  ParseSize();
}

FontProperty::FontProperty() : FontProperty(props::kFont) {}

// Derives width_ and height_ from size_, so code that sets size_ has to run this or copy the
// numbers along. 8x16 gives 8 and 16, 8 alone gives 8 and 0, and a text with no number in front
// gives 0 and 0.
void FontProperty::ParseSize() {
  width_ = height_ = 0;
  // "%ux%u": two unsigned numbers around an 'x'.
  std::string_view s = size_;
  uint32_t w = 0, h = 0;
  if (!crt::ScanUInt(s, w)) return;
  // Skips the rest of the first number to the next other character, which must be a lower-case x:
  // 8*16 keeps the width 8 and leaves the height 0.
  size_t x = s.find_first_not_of(" \t0123456789+-");
  if (x == std::string_view::npos || s[x] != 'x') {
    width_ = w;
    return;
  }
  width_ = w;
  if (crt::ScanUInt(s.substr(x + 1), h)) height_ = h;
}

namespace {
// Name and size are each held in a buffer of 99 characters; longer parts
// are cut at that length, and the text ends at a NUL (a line may hold one,
// which no save gives back).
constexpr size_t kFontPartMax = 99;

// A part the text form gives back as it is: no separator, no NUL, not cut.
bool KeptWhole(const std::string& part) {
  if (part.size() > kFontPartMax) return false;
  for (const char c : part)
    if (c == ',' || c == '\0') return false;
  return true;
}
}  // namespace

void FontProperty::Assign(const Property& other) {
  // Another font whose parts its text form gives back whole is copied as
  // its text would be read (the size's numbers are those of the same text);
  // the fitting of a text object assigns fonts many times an object.
  const FontProperty* font = other.AsFont();
  if (font && KeptWhole(font->name_) && KeptWhole(font->size_)) {
    if (font != this) TakeParts(*font);
    return;
  }
  // Taken by other property types, and by a font with an overlong part or one holding a comma or
  // NUL; such a part is cut just as it would be on reading a text file.
  FromString(other.ToString());
}

void FontProperty::FromString(std::string_view text) {
  constexpr size_t kMax = kFontPartMax;
  // Without a NUL, find gives npos and substr keeps the whole text; the comma searches below rely
  // on the same.
  text = text.substr(0, text.find('\0'));
  size_t comma = text.find(',');
  std::string_view name = text.substr(0, comma);
  std::string_view size;
  if (comma != std::string_view::npos) {
    size = text.substr(comma + 1);
    // What follows a second comma is dropped: Small,8x16,x gives the name Small and the size 8x16.
    size = size.substr(0, size.find(','));
  }
  name_.assign(name.substr(0, kMax));
  size_.assign(size.substr(0, kMax));
  ParseSize();
}

// Takes the size without the cutting that FromString does, so IsValidText hands the terminal the
// text exactly as it was given.
void FontProperty::SetSizeText(std::string_view size) {
  size_.assign(size);
  ParseSize();
}

void FontProperty::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(name_);
    ar.WriteString(size_);
  } else {
    // Held as its text form gives it back (a name or size from an archive
    // may be longer than the text form keeps, or hold its separator).
    const std::string name = ar.ReadString();
    const std::string size = ar.ReadString();
    // A comma inside the name shifts the parts as it would in a text file: the name A,B with the
    // size 8x8 loads as name A and size B.
    FromString(TextFileContext::LineValue(name + "," + size));
  }
}

bool FontProperty::IsValidText(std::string_view text) const {
  // The copy keeps this font's name, so the terminal judges the new size together with it while
  // the font itself stays as it was.
  FontProperty probe(*this);
  probe.SetSizeText(text);
  TerminalModel* terminal = GetCurrentTerminal();
  if (!terminal) return ErrorText(1034);  // "Illegal font": no terminal to have it
  return ErrorText(terminal->CheckFontSize(probe));
}

bool FontProperty::Validate() const { return IsValidText(size_); }

std::string FontProperty::GetSizeName(int index) {
  static const char* const names[] = {"5x5", "6x8", "8x8", "8x16", "12x16", "16x8", "16x16", "32x32"};
  // The 7 is the last index of names; a size added to the list is not given out until this limit
  // is raised.
  if (index < 0 || index > 7) return {};
  return names[index];
}

// -------------------------------------------------------- FontTextProperty

FontTextProperty::FontTextProperty(const PropertyDesc& desc) : StringProperty(desc, kDefault) {}

FontTextProperty::LogFont FontTextProperty::GetLogFont() const {
  LogFont f;
  // This order is the order of the numbers in the text and must match the list in SetLogFont item
  // by item.
  int32_t* fields[] = {&f.pointSize,  &f.height,    &f.width,        &f.escapement,    &f.orientation,
                       &f.weight,     &f.italic,    &f.underline,    &f.strikeOut,     &f.charSet,
                       &f.outPrecision, &f.clipPrecision, &f.quality, &f.pitchAndFamily};
  std::string_view s = value_;
  size_t pos = 0;
  for (int32_t* field : fields) {
    if (pos > s.size()) break;
    int32_t v = 0;
    // An item that is not a number ends the loop, and the remaining fields keep what a fresh
    // LogFont holds.
    if (!crt::ScanInt(s.substr(pos), v)) break;
    *field = v;
    size_t comma = s.find(',', pos);
    if (comma == std::string_view::npos) {
      pos = s.size() + 1;
      break;
    }
    pos = comma + 1;
  }
  // The face name is found apart from the numbers, as whatever follows the last comma; a text
  // without a comma is taken whole as the name.
  size_t last = s.rfind(',');
  f.faceName = last == std::string_view::npos ? std::string(s) : std::string(s.substr(last + 1));
  return f;
}

void FontTextProperty::SetLogFont(const LogFont& f) {
  const int32_t fields[] = {f.pointSize, f.height,   f.width,        f.escapement,   f.orientation,
                            f.weight,    f.italic,   f.underline,    f.strikeOut,    f.charSet,
                            f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily};
  std::string out;
  // Each number brings its own comma, so the 14 numbers leave 14 commas before the face name, even
  // if that name is empty.
  for (int32_t v : fields) out += crt::Itoa(v) + ",";
  out += f.faceName;
  value_ = out;
}

// ------------------------------------------------------- ColorTextProperty

void ColorTextProperty::GetRGB(int& r, int& g, int& b) const {
  // Zeroes first, so a short text leaves the missing parts at 0: 255,128 gives 255, 128 and 0.
  r = g = b = 0;
  std::string_view s = value_;
  int32_t v = 0;
  if (crt::ScanInt(s, v)) r = v;
  size_t c1 = s.find(',');
  if (c1 == std::string_view::npos) return;
  // A part that is not a number stays 0 without stopping the later ones: 10,x,30 gives 10, 0 and
  // 30.
  if (crt::ScanInt(s.substr(c1 + 1), v)) g = v;
  size_t c2 = s.find(',', c1 + 1);
  if (c2 == std::string_view::npos) return;
  if (crt::ScanInt(s.substr(c2 + 1), v)) b = v;
}

// Writes the parts as given, without limiting them to 0 to 255, in the order GetRGB reads them.
void ColorTextProperty::SetRGB(int r, int g, int b) {
  value_ = crt::Itoa(r) + "," + crt::Itoa(g) + "," + crt::Itoa(b);
}
