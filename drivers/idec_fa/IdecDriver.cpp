/*
 * Turns address text into an IdecAddress and back, checks addresses against range tables and puts
 * two of them in order. Parse picks the first device row whose prefix fits, and that row decides
 * how the number is read. Format finds the row again by the stored letter, so a letter has to be
 * unique within its table. What differs between libraries comes from the IdecSyntax, which the
 * driver holds by reference and which has to outlive it.
 */
#include "drivers/idec_fa/IdecDriver.h"

#include <string_view>

#include "drivers/skeleton/LdError.h"
#include "drivers/skeleton/LdScan.h"
#include "platform/CRuntime.h"

namespace {

// At most four digits: up to three of the word and the bit.
constexpr size_t kWordBitDigits = 4;

// The IDEC word-and-bit number at the start of text; false when there is no
// digit or the bit digit is 8 or 9. Digits after the fourth are not read.
bool ReadWordBit(std::string_view text, uint16_t& number) {
  size_t digits = 0;
  while (digits < text.size() && digits < kWordBitDigits && ld::IsDecimalDigit(text[digits])) ++digits;
  if (digits == 0) return false;
  const int bit = text[digits - 1] - '0';
  if (bit > 7) return false;
  const int64_t word = ld::LeadingNumber(text.substr(0, digits - 1), 10);
  // Eight bits to a word: "12" is word 1, bit 2, so 1 * 8 + 2 = 10. Four digits reach at most
  // "9997", 999 * 8 + 7 = 7999, so the cast loses nothing.
  number = static_cast<uint16_t>(word * 8 + bit);
  return true;
}

// An unsigned decimal number of 16 bits after optional blanks and sign; a
// number beyond 16 bits (or below 0) is refused, since cutting it would
// name another address.
bool ReadDecimal(std::string_view text, uint16_t& number) {
  int64_t value = 0;
  if (!ld::ScanSigned(text, value) || value < 0 || value > 0xFFFF) return false;
  number = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

// The reverse of ReadWordBit: 10 gives "12", 7 gives just "7".
std::string IdecWordBitText(uint16_t number) {
  std::string text;
  if (number / 8) text = crt::Ultoa(number / 8u);
  text += static_cast<char>('0' + number % 8);
  return text;
}

// The letter is set only after the number was read, so a refused text leaves an address that
// IsEmpty reports as empty. Empty text gives the same address but is accepted.
bool CIdecDriver::Parse(char* text, IdecAddress& out) {
  out = IdecAddress{};
  std::string work;
  const ld::WorkText kind = ld::ReadWorkText(text, work, true);
  if (kind != ld::WorkText::Address) return kind == ld::WorkText::Empty;
  std::string_view rest(work);
  out.station = syntax_.stationNone;
  if (const ld::StationPrefix prefix = ld::TakeStationPrefix(rest); prefix.present) {
    if (!syntax_.stationAccepted || prefix.text.empty() || prefix.number < syntax_.stationMin ||
        prefix.number > syntax_.stationMax)
      return false;
    out.station = static_cast<uint8_t>(prefix.number);
  }
  const IdecDevice* device = nullptr;
  for (size_t i = 0; i < syntax_.deviceCount && !device; ++i)
    if (rest.substr(0, std::string_view(syntax_.devices[i].prefix).size()) == syntax_.devices[i].prefix)
      device = &syntax_.devices[i];
  if (!device) return false;
  const std::string_view tail = rest.substr(std::string_view(device->prefix).size());
  if (!(device->wordBit ? ReadWordBit(tail, out.number) : ReadDecimal(tail, out.number))) return false;
  out.letter = device->letter;
  out.word = device->word ? 1 : 0;
  out.suffix = static_cast<uint8_t>(ld::FindSuffix(tail));
  out.indexRegister = ld::IndexRegisterAfterFirstI(tail);
  return true;
}

bool CIdecDriver::Format(const IdecAddress& a, std::string& out) {
  const IdecDevice* device = nullptr;
  for (size_t i = 0; i < syntax_.deviceCount && !device; ++i)
    if (syntax_.devices[i].letter == a.letter) device = &syntax_.devices[i];
  if (!a.letter || !device) return false;
  std::string text;
  if (a.station != syntax_.stationNone) text = crt::Ultoa(a.station) + ":";
  text += device->prefix;
  text += device->wordBit ? IdecWordBitText(a.number) : crt::Ultoa(a.number);
  text += LdTailText(a.indexRegister, a.suffix);
  // Assigned last, so out keeps its old content when the letter is unknown.
  out = text;
  return true;
}

int16_t CIdecDriver::CheckRange(const char* text, const IdecAddress& a) {
  if (*text == '\0') return 1;
  const LdRangeTable* table = LdFindRangeTable(syntax_.ranges, syntax_.rangeCount, SelectedModelName());
  const bool stationOk = !syntax_.rangeChecksStation || a.station <= syntax_.stationMax || a.station == 254 ||
                         a.station == 255;
  // A model without a range table fails like a number out of range.
  if (table && stationOk && LdInRange(*table, static_cast<uint8_t>(a.letter), a.number)) return 1;
  return ld::Fail(ld::kErrValidation, syntax_.rangeMessage);
}

// Without orderByStation, addresses that differ only in the station compare as equal.
int CIdecDriver::Compare(const IdecAddress& a, const IdecAddress& b) {
  if (int r = LdOrder(static_cast<uint8_t>(a.letter), static_cast<uint8_t>(b.letter))) return r;
  if (int r = LdOrder(a.number, b.number)) return r;
  return syntax_.orderByStation ? LdOrder(a.station, b.station) : 0;
}
