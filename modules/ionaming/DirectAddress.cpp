/*
 * Rewrites IEC addresses into device notation and ranks device addresses for sorting, from
 * constant tables and without state between calls. Conversion finds the address in its flavour's
 * prefix table; the form gives the device and where the number text starts, which is read as value
 * and bit and rewritten in the device's base. Sorting expects device notation, turns the start of
 * each address into a kind number and compares the rest only when the kinds are equal. The two
 * halves share no table, so a new device needs an entry in both.
 */
#include "modules/ionaming/DirectAddress.h"

#include <cstdint>

#include "platform/CRuntime.h"

namespace ionaming {

namespace {

enum class Rule {
  Device,   // the prefix gives the device
  DOrM,     // D for a bit of a data word (".n.b"), else M
  Emptied,  // a malformed form
};

// One recognised form: the characters the address starts with, the device
// it gives and where its number text starts.
struct Form {
  std::string_view prefix;
  std::string_view device;
  // An offset into the whole address, not the prefix length: "%MX10" has five characters but its
  // number starts at 6, past the dot.
  size_t numberAt;
  Rule rule = Rule::Device;
};

// Tried in order; the first form whose prefix matches decides.
constexpr Form kPaldorForms[] = {
    {"%IX", "X", 3},   {"%QX", "Y", 3},
    {"%M0", "D", 3},   {"%M1", "W", 3},   {"%M5", "A", 3},   {"%M6", "V", 3},  {"%M7", "Z", 3},
    {"%MX0", "", 5, Rule::DOrM},
    {"%MX1.", "B", 5}, {"%MX10", "SM", 6}, {"%MX11", "SB", 6}, {"%MX1", "", 0, Rule::Emptied},
    {"%MX2", "S", 5},  {"%MX3", "T", 5},  {"%MX4", "C", 5},  {"%MX5", "T", 5}, {"%MX6", "C", 5},
    {"%MX7", "F", 5},  {"%MX8", "L", 5},
    {"%MW0", "D", 5},  {"%MW1.", "W", 5}, {"%MW10", "SD", 6}, {"%MW11", "SW", 6}, {"%MW1", "", 0, Rule::Emptied},
    {"%MW2", "R", 5},  {"%MW3", "T", 5},  {"%MW4", "C", 5},  {"%MW5", "A", 5}, {"%MW6", "V", 5},
    {"%MW7", "Z", 5},
    {"%MD0", "D", 5},  {"%MD1.", "W", 5}, {"%MD10", "SD", 6}, {"%MD11", "SW", 6}, {"%MD1", "", 0, Rule::Emptied},
    {"%MD2", "R", 5},  {"%MD3", "T", 5},  {"%MD4", "C", 5},  {"%MD5", "A", 5}, {"%MD6", "V", 5},
    {"%MD7", "Z", 5},
};

// No prefix here begins another, so the order of the rows does not matter, unlike the Paldor
// table, where "%MX1.", "%MX10" and "%MX11" must come before the catch-all "%MX1".
constexpr Form kMewtocolForms[] = {
    {"%IX", "X", 3},    {"%IW", "WX", 3},   {"%ID", "DWX", 3},
    {"%QX", "Y", 3},    {"%QW", "WY", 3},   {"%QD", "DWY", 3},
    {"%MX0", "R", 5},   {"%MX1", "T", 5},   {"%MX2", "C", 5},   {"%MX7", "L", 5},
    {"%MW0", "WR", 5},  {"%MW3", "SV", 5},  {"%MW4", "EV", 5},  {"%MW5", "DT", 5},
    {"%MW7", "WL", 5},  {"%MW8", "Ld", 5},  {"%MW9", "FL", 5},
    {"%MD0", "DWR", 5}, {"%MD3", "DSV", 5}, {"%MD4", "DEV", 5}, {"%MD5", "DDT", 5},
    {"%MD7", "DWL", 5}, {"%MD8", "DLd", 5}, {"%MD9", "DFL", 5},
};

template <size_t N>
const Form* Match(const Form (&forms)[N], std::string_view address) {
  for (const Form& f : forms)
    if (address.starts_with(f.prefix)) return &f;
  return nullptr;
}

std::string InBase(uint32_t value, unsigned base) {
  const char digits[] = "0123456789ABCDEF";
  std::string text;
  // Runs at least once so that 0 gives "0". The lowest digit comes first, hence the insertion at
  // the front: 31 in base 16 gives F, then 1, so "1F".
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value);
  return text;
}

std::string Hex(int32_t value) { return InBase(static_cast<uint32_t>(value), 16); }
std::string Unsigned(int32_t value) { return std::to_string(static_cast<uint32_t>(value)); }

// The value of the number text and the bit number after its first ".".
struct Number {
  int32_t value = 0;
  int32_t bit = 0;
  bool dotted = false;
};

Number ReadNumber(std::string_view text) {
  Number n;
  n.value = crt::Atol(text);
  size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    n.dotted = true;
    n.bit = crt::Atol(text.substr(dot + 1));
  }
  return n;
}

std::string PaldorNumber(std::string_view device, const Number& n, bool octalXY) {
  // A dotted D address is a bit of a word: "%MX0.5.11" has the number text "5.11" and becomes
  // D5.B, the word in decimal and the bit in hexadecimal.
  if (device.starts_with('D') && n.dotted)
    return Unsigned(n.value) + "." + Hex(n.bit);
  unsigned base = 10;
  // Octal mode replaces the hexadecimal rule altogether, so B, W, SB and SW are decimal in it.
  // "%IX12" becomes X14 in octal mode and XC otherwise.
  if (octalXY) {
    if (device == "X" || device == "Y") base = 8;
  } else if (device == "B" || device == "W" || device == "X" || device == "Y" || device == "SB" || device == "SW") {
    base = 16;
  }
  return InBase(static_cast<uint32_t>(n.value), base);
}

std::string MewtocolNumber(std::string_view device, const Number& n) {
  const char first = device.empty() ? 0 : device[0];
  const bool bitDevice = (first == 'L' || first == 'R' || first == 'X' || first == 'Y') && device != "Ld";
  if (!bitDevice) return std::to_string(n.value);
  // The decimal word and the hexadecimal bit are joined without a dot: "%IX1.15" gives X1F. Word 0
  // is left out, so "%IX0.5" gives X5.
  return n.value == 0 ? Hex(n.bit) : Unsigned(n.value) + Hex(n.bit);
}

struct Kind {
  std::string_view prefix;
  int kind;
};

constexpr Kind kPaldorKinds[] = {
    {"X", 65}, {"Y", 66}, {"M", 67}, {"L", 68}, {"B", 69}, {"T", 70}, {"C", 71}, {"F", 72}, {"D", 74},
    {"W", 75}, {"R", 76}, {"P", 77}, {"I", 78}, {"K", 79}, {"H", 80}, {"A", 81}, {"Z", 82}, {"V", 83},
    {"N", 84},
};
// Step relays and the special devices, by the character after S.
constexpr Kind kPaldorSKinds[] = {{"", 73}, {"M", 85}, {"D", 86}, {"B", 88}, {"W", 89}};

constexpr Kind kMewtocolFirstLetterKinds[] = {{"X", 65}, {"Y", 68}, {"R", 71}, {"T", 74}, {"C", 75}};
// Compared case-sensitively in this order: the link data registers (Ld)
// before the link relays (L).
constexpr Kind kMewtocolPrefixKinds[] = {
    {"WX", 66},  {"DWX", 67}, {"WY", 69},  {"DWY", 70}, {"WR", 72}, {"DWR", 73}, {"SV", 76},
    {"DSV", 77}, {"EV", 78},  {"DEV", 79}, {"DT", 80},  {"DDT", 81}, {"FL", 82}, {"DFL", 83},
    {"Ld", 88},  {"LD", 88},  {"L", 84},   {"WL", 85},  {"DWL", 86}, {"DLd", 89}, {"DLD", 89},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <size_t N>
int KindOfLetter(const Kind (&kinds)[N], char letter) {
  for (const Kind& k : kinds)
    if (k.prefix.size() == 1 && k.prefix[0] == letter) return k.kind;
  return 0;
}

// The device number field: at most the first five characters, right-aligned
// in five places.
std::string NumberField(std::string_view text) {
  text = text.substr(0, 5);
  // A space sorts below the digits, so padding on the left makes text order follow number order: 9
  // comes before 10.
  return std::string(5 - text.size(), ' ').append(text);
}

}  // namespace

AddressFlavour FlavourOf(std::string_view protocol) {
  return crt::Strnicmp(protocol, "MEWTOCOL-COM", 12) == 0 ? AddressFlavour::Mewtocol : AddressFlavour::Paldor;
}

Conversion ConvertDirectAddress(std::string& address, std::string_view protocol) {
  const AddressFlavour flavour = FlavourOf(protocol);
  const Form* form = flavour == AddressFlavour::Mewtocol ? Match(kMewtocolForms, address) : Match(kPaldorForms, address);
  if (!form) return Conversion::NotRecognised;
  if (form->rule == Rule::Emptied) {
    address.clear();
    return Conversion::Emptied;
  }
  // "%MX0" ends before its number offset 5, where substr would throw, so it gets an empty text.
  // The view points into address, which must stay unchanged until the number is read.
  std::string_view numberText =
      form->numberAt < address.size() ? std::string_view(address).substr(form->numberAt) : std::string_view();
  const Number n = ReadNumber(numberText);
  std::string device(form->device);
  // Index 4 follows "%MX0": "%MX0.5.3" has a dot there and another in the number text, so it
  // becomes D5.3, while "%MX0.100" becomes M100.
  if (form->rule == Rule::DOrM)
    device = address.size() > 4 && address[4] == '.' && numberText.find('.') != std::string_view::npos ? "D" : "M";
  std::string number = flavour == AddressFlavour::Mewtocol
                           ? MewtocolNumber(device, n)
                           : PaldorNumber(device, n, crt::Strnicmp(protocol, "Paldor KZ CPU", 13) == 0);
  address = device + number;
  return Conversion::Converted;
}

int GetDeviceKindIndex(std::string_view address, AddressFlavour flavour) {
  if (address.empty()) return 0;
  const char first = Upper(address[0]);
  if (flavour == AddressFlavour::Paldor) {
    if (first != 'S') return KindOfLetter(kPaldorKinds, first);
    const char letter = address.size() > 1 ? Upper(address[1]) : 0;
    const std::string_view second = letter ? std::string_view(&letter, 1) : std::string_view();
    for (const Kind& k : kPaldorSKinds)
      if (k.prefix == second) return k.kind;
    return 0;
  }
  // X, Y, R, T and C are settled by the first letter in either case; the other prefixes are
  // matched as written.
  if (int kind = KindOfLetter(kMewtocolFirstLetterKinds, first)) return kind;
  for (const Kind& k : kMewtocolPrefixKinds)
    if (address.starts_with(k.prefix)) return k.kind;
  return 0;
}

int CompareAddresses(std::string_view a, std::string_view b, AddressFlavour flavour) {
  const int ka = GetDeviceKindIndex(a, flavour);
  const int kb = GetDeviceKindIndex(b, flavour);
  if (ka != kb) return ka < kb ? -1 : 1;
  const std::string_view ra = a.empty() ? a : a.substr(1);
  const std::string_view rb = b.empty() ? b : b.substr(1);
  // Kind 0 is compared without padding, so Q10 comes before Q9 in the Paldor flavour.
  if (ka == 0) return crt::Stricmp(ra, rb);
  // Only five characters count, so D100000 and D100001 compare equal in the Paldor flavour.
  return crt::Stricmp(NumberField(ra), NumberField(rb));
}

}  // namespace ionaming
