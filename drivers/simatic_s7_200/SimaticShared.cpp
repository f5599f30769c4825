/*
 * Supplies the steps from which a SIMATIC syntax is read and written, and builds the page for its
 * station addresses. A parser takes the area from FindArea and the numbers from Scan, then lets
 * SizeCode and NormaliseSuffix bring size and suffix into agreement; a formatter goes back through
 * AreaOfCode, IsLongSuffix and Tail. The text functions keep no state, so the row order of the
 * table passed in decides what both lookups return.
 */
#include "drivers/simatic_s7_200/SimaticShared.h"

#include "drivers/skeleton/LdScan.h"

namespace simatic {

int FindArea(const SimaticArea* rows, size_t count, std::string_view text, bool english) {
  for (size_t i = 0; i < count; ++i)
    if (text.starts_with(Mnemonic(rows[i], english))) return static_cast<int>(i);
  return -1;
}

const SimaticArea* AreaOfCode(const SimaticArea* rows, size_t count, uint8_t code) {
  // Code 0 is refused even if a row had it, so an empty record finds no area.
  for (size_t i = 0; i < count; ++i)
    if (code && rows[i].code == code) return &rows[i];
  return nullptr;
}

bool IsLongSuffix(uint8_t suffix) {
  switch (suffix) {
    case 2: case 3: case 7: case 8: case 10: case 12: case 13: return true;
    default: return false;
  }
}

// With Double, 9 becomes 10; with Word, 10 becomes 9. Bits and suffixes outside the pairs come
// back unchanged.
uint8_t NormaliseSuffix(uint8_t suffix, Size size) {
  struct Pair {
    uint8_t word, longWord;
  };
  // (none, "L"), ("+", "L+"), ("SB", "LB"), ("SH", "LH").
  constexpr Pair kPairs[] = {{0, 2}, {1, 3}, {9, 10}, {11, 12}};
  for (const Pair& p : kPairs) {
    if (size == Size::Double && suffix == p.word) return p.longWord;
    if (size == Size::Word && suffix == p.longWord) return p.word;
  }
  return suffix;
}

uint8_t SizeCode(Size size, bool plus) {
  if (size == Size::Bit) return 0;
  return static_cast<uint8_t>((size == Size::Word ? 1 : 3) + (plus ? 1 : 0));
}

std::string Tail(uint8_t indexRegister, uint8_t suffix) {
  if (indexRegister == 0 && suffix == 0) return {};
  std::string text;
  if (indexRegister >= 1 && indexRegister <= 8) {
    text = 'I';
    text += static_cast<char>('0' + indexRegister);
  }
  // Only 2 and 3 are shortened, since the D before the number lets NormaliseSuffix restore them on
  // reading. Others, such as 10, are written in full.
  return text + LdSuffixText(suffix == 3 ? 1 : suffix == 2 ? 0 : suffix);
}

// Pattern "#.#" on "100.3+" stores 100 and 3 and leaves the "+" unread. A failure can come after
// some values were stored: "100." has already written the 100.
bool Scan(std::string_view text, const char* pattern, std::initializer_list<uint32_t*> values) {
  auto value = values.begin();
  size_t at = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '#') {
      size_t digits = 0;
      const int64_t v = ld::LeadingNumber(text.substr(at), 10, &digits);
      if (digits == 0 || v > 0xFFFF || value == values.end()) return false;
      **value++ = static_cast<uint32_t>(v);
      at += digits;
    } else if (at >= text.size() || (*p != '?' && text[at] != *p)) {
      return false;
    } else {
      ++at;
    }
  }
  return true;
}

uint8_t IndexRegister(std::string_view text) {
  // The length test also keeps substr(1) from throwing on an empty text.
  return text.size() > 1 ? ld::IndexRegisterAfterFirstI(text.substr(1)) : 0;
}

int16_t DpFunctionValidOnPort(int16_t function, int16_t port) { return function == 5 && port == 9 ? 1 : 0; }

// One entry of 9 is enough; a null list or a count of 0 gives 0.
int16_t DpCanRunWithResources(int16_t count, const int16_t* resources) {
  for (int16_t i = 0; i < count && resources; ++i)
    if (resources[i] == 9) return 1;
  return 0;
}

std::unique_ptr<CLdFormPage> MakeAddressPage(const AddressPageSpec& spec, CLdTableDriver& driver) {
  constexpr const char* kNotNumber = "Please enter an integer.";
  auto page = std::make_unique<CLdFormPage>(spec.captionId);
  // OK checks the highest address first: the other two may be bounded by
  // it.
  page->Number(1011, spec.highestLabel, {spec.highestMin, spec.max, true, kNotNumber}, driver, kHighestAddress)
      .UpDown(1012, static_cast<int>(spec.highestMin), static_cast<int>(spec.max))
      .Number(1004, spec.panelLabel, {spec.min, spec.max, true, kNotNumber}, driver, kPanelAddress)
      .UpDown(1005, static_cast<int>(spec.min), static_cast<int>(spec.max))
      .Number(1008, spec.plcLabel, {spec.min, spec.max, true, kNotNumber}, driver, kPlcAddress)
      .UpDown(1009, static_cast<int>(spec.min), static_cast<int>(spec.max));
  if (spec.boundedByHighest) {
    // Copied because the lambda stays with the page, while spec may be a temporary that is gone
    // when the page is used.
    const uint32_t min = spec.min;
    // Reads the highest address from its edit field at each call, not from the stored setting:
    // with 31 just typed there, the panel and PLC addresses are limited to 31.
    auto bounded = [min](const CLdFormPage& p) {
      uint32_t highest = 0;
      LdParseUnsigned(p.FieldText(1011), highest);
      return LdNumberRule{min, highest, true, kNotNumber};
    };
    page->Bounds(1004, bounded).Bounds(1008, bounded);
  }
  return page;
}

}  // namespace simatic
