/*
 * Converts Allen-Bradley data-table addresses between text and the AbAddress record. Parsing works
 * from the front of the text: node prefix, file letter, file number, element, then word and bit,
 * and last the suffix and index register. Formatting puts the parts back in the same order. Both
 * directions use one mnemonic table, so "DN" on a timer and bit 13 stand for each other. A
 * field-by-field comparison lets a caller check that written text reads back as the same address.
 */
#include "drivers/df1/AbAddress.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "drivers/skeleton/LdScan.h"
#include "drivers/skeleton/LdTables.h"

namespace {

// A letter's position is its own file number.
constexpr std::string_view kFileTypes = "OISBTCRNF";

// The mnemonics of a file type: bits from bit 15 down, words from word 0 up.
struct Mnemonics {
  char fileType;
  bool bits;
  const char* entries[8];
};

// Position carries the value: the third bit entry "DN" is bit 15 - 2 = 13, the third word entry
// "ACC" is word 2. The "0" entries hold the place of word 0 and are what it is written as.
constexpr Mnemonics kMnemonics[] = {
    {'T', true, {"EN", "TT", "DN"}},
    {'T', false, {"0", "PRE", "ACC"}},
    {'C', true, {"CU", "CD", "DN", "OV", "UN", "UA"}},
    {'C', false, {"0", "PRE", "ACC"}},
    {'R', true, {"EN", "EU", "DN", "EM", "ER", "UL", "IN", "FD"}},
    {'R', false, {"0", "LEN", "POS"}},
};

// Null for file types without mnemonics, which makes "N7:0/DN" unreadable.
const Mnemonics* GroupOf(char fileType, bool bits) {
  for (const Mnemonics& m : kMnemonics)
    if (m.fileType == fileType && m.bits == bits) return &m;
  return nullptr;
}

// The bit (15, 14, ...) or word (0, 1, ...) whose mnemonic begins text; -1
// when none does.
int LookupMnemonic(std::string_view text, char fileType, bool bits) {
  const Mnemonics* group = GroupOf(fileType, bits);
  if (!group) return -1;
  // Shorter lists end at a null entry, but the control bits fill all eight places, so the count
  // has to stop the loop too.
  for (int i = 0; i < 8 && group->entries[i]; ++i) {
    const std::string_view entry = group->entries[i];
    // Only the start of the text is compared, because a suffix or index register may follow the
    // mnemonic.
    if (text.substr(0, entry.size()) == entry) return bits ? 15 - i : i;
  }
  return -1;
}

const char* MnemonicOf(char fileType, bool bits, int value) {
  const Mnemonics* group = GroupOf(fileType, bits);
  if (!group) return nullptr;
  const int i = bits ? 15 - value : value;
  // Null, for a value outside the list or on an unused entry, tells the formatter to write the
  // number instead.
  return i >= 0 && i < 8 ? group->entries[i] : nullptr;
}

// The decimal digits at pos, -1 when there are none.
int64_t NumberAt(std::string_view text, size_t pos) {
  // substr throws when pos is past the end; pos equal to the size is allowed and finds no digits.
  if (pos > text.size()) return -1;
  size_t digits = 0;
  const int64_t v = ld::LeadingNumber(text.substr(pos), 10, &digits);
  return digits ? v : -1;
}

// Decides whether a part is looked up as a mnemonic or read as a number.
bool LetterAt(std::string_view text, size_t pos) { return pos < text.size() && ld::IsAsciiLetter(text[pos]); }

}  // namespace

bool IsAbStructureFile(char fileType) { return fileType == 'T' || fileType == 'C' || fileType == 'R'; }

bool ParseAbAddress(char* text, AbAddress& out, const AbSyntax& syntax) {
  out = AbAddress{};
  ld::UpperInPlace(text);
  std::string_view t(text);
  // In the empty address word and bit are 0, not kAbNone, so only fileType tells it apart.
  if (t.empty() || t == "\n") return true;
  uint8_t node = 0;
  // File types are letters, so a leading digit can only start a node: "3:N7:0" gives node 3 and
  // leaves "N7:0". Node 0 is stored the same as no prefix.
  if (syntax.nodePrefix && ld::IsDecimalDigit(t.front())) {
    const size_t colon = t.find(':');
    if (colon == std::string_view::npos) return false;
    const int64_t n = ld::LeadingNumber(t.substr(0, colon), 10);
    if (n > 32) return false;
    node = static_cast<uint8_t>(n);
    t.remove_prefix(colon + 1);
  }
  // A leading blank is no file type.
  const size_t own = t.empty() ? std::string_view::npos : kFileTypes.find(t.front());
  if (own == std::string_view::npos) return false;
  const char letter = t.front();
  // The file number defaults to the letter's own, so "N:5" means N7:5. Here -1 marks a missing
  // word or bit until the fields are stored.
  int64_t file = static_cast<int64_t>(own), element = 0, word = -1, bit = -1;

  if (const size_t colon = t.find(':'); colon != std::string_view::npos) {
    if (colon > 1) file = ld::LeadingNumber(t.substr(1), 10);
    const std::string_view after = t.substr(colon + 1);
    const size_t dot = after.find('.');
    const size_t slash = after.find('/');
    const bool hasDot = dot != std::string_view::npos, hasSlash = slash != std::string_view::npos;
    if (hasDot && !IsAbStructureFile(letter)) return false;
    // A missing element number counts as element 0.
    element = std::max<int64_t>(NumberAt(after, 0), 0);
    if (hasSlash && LetterAt(after, slash + 1)) {
      bit = LookupMnemonic(after.substr(slash + 1), letter, true);
      if (bit < 0) return false;
    } else if (hasSlash) {
      if (slash == 0) return false;
      bit = NumberAt(after, slash + 1);
    }
    // A word mnemonic is read only when there is no bit. "T4:1.ACC/3" gives bit 3 and no word,
    // which is why CAbDriver::Format falls back to numbers for such addresses.
    if (hasDot && !hasSlash && LetterAt(after, dot + 1)) {
      word = LookupMnemonic(after.substr(dot + 1), letter, false);
      if (word < 0) return false;
    } else if (hasDot) {
      word = NumberAt(after, dot + 1);
    }
    if (element > 255) return false;
  } else {
    // The short bit form of bit files: a bit count from the start of the file.
    const size_t slash = t.find('/');
    if (letter != 'B' || t.find('.') != std::string_view::npos || slash == std::string_view::npos) return false;
    if (slash > 1) file = ld::LeadingNumber(t.substr(1), 10);
    const int64_t count = NumberAt(t, slash + 1);
    if (count < 0 || count > 4095) return false;
    // "B3/17" becomes element 1, bit 1, and is written back as "B3:1/1". The highest count, 4095,
    // is element 255, bit 15, the same element limit as in the colon form.
    element = count / 16;
    bit = count % 16;
  }
  // File numbers 0 to 8 belong to one letter each, so "N3:0" fails; from 9 to 255 each of the
  // letters is accepted.
  if (file > 255 || (file < 9 && file != static_cast<int64_t>(own))) return false;
  // Word 255 is excluded because that value is kAbNone.
  if (bit > 15 || word > 254) return false;
  if (syntax.timerNeedsPart && IsAbStructureFile(letter) && word < 0 && bit < 0) return false;

  out.node = node;
  out.fileType = letter;
  out.fileNumber = static_cast<uint8_t>(file);
  out.element = static_cast<uint16_t>(element);
  out.word = word < 0 ? kAbNone : static_cast<uint8_t>(word);
  out.bit = bit < 0 ? kAbNone : static_cast<uint8_t>(bit);
  out.suffix = static_cast<uint8_t>(ld::FindSuffix(t.size() > 2 ? t.substr(2) : std::string_view()));
  if (letter == 'F') {
    // A float address without a suffix gets one here, so its written form carries the suffix even
    // if the input did not.
    if (out.suffix == 0) out.suffix = 13;  // "RD"
    if (out.suffix != 7 && out.suffix != 8 && out.suffix != 13) return false;
  }
  // The search starts behind the file letter, since the "I" of an input file would otherwise be
  // the first one found.
  out.indexRegister = ld::IndexRegisterAfterFirstI(t.substr(1));
  return true;
}

// Suffix, index register and node count as well, so two references to the same data with different
// suffixes are not the same.
bool SameAbAddress(const AbAddress& a, const AbAddress& b) {
  return a.suffix == b.suffix && a.indexRegister == b.indexRegister && a.fileType == b.fileType &&
         a.fileNumber == b.fileNumber && a.element == b.element && a.word == b.word && a.bit == b.bit &&
         a.node == b.node;
}

bool FormatAbAddress(std::string& out, const AbAddress& a, bool numbers) {
  // out is assigned only at the end, so a failure leaves it as it was.
  if (!a.fileType || kFileTypes.find(a.fileType) == std::string_view::npos) return false;
  char buf[64];
  std::string text;
  if (a.node) {
    std::snprintf(buf, sizeof buf, "%d:", a.node);
    text = buf;
  }
  text += a.fileType;
  if (a.fileNumber > 2) text += std::to_string(a.fileNumber);
  text += ':' + std::to_string(a.element);
  if (a.word != kAbNone) {
    const char* mnemonic = numbers ? nullptr : MnemonicOf(a.fileType, false, a.word);
    text += '.';
    text += mnemonic ? mnemonic : std::to_string(a.word);
  }
  if (a.bit != kAbNone) {
    const char* mnemonic = numbers ? nullptr : MnemonicOf(a.fileType, true, a.bit);
    text += '/';
    text += mnemonic ? mnemonic : std::to_string(a.bit);
  }
  if (a.indexRegister >= 1 && a.indexRegister <= 8) {
    text += 'I';
    text += static_cast<char>('0' + a.indexRegister);
  }
  out = text + LdSuffixText(a.suffix);
  return true;
}
