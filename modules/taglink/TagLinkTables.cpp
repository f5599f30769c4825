/*
 * Translates PLC models, terminals, datatypes and device names between the program's terms and
 * those of the tag server, and takes addresses apart and puts them together. The lookups scan
 * constant tables from the top, and the number and datatype lookups fall back to a fixed answer
 * when nothing matches, so a caller sees no error. Not every datatype survives a round trip, since
 * several flags share one server code.
 */
#include "modules/taglink/TagLinkTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <iterator>

namespace taglink {

namespace {

struct ModelRow {
  const char* key;
  int32_t number;
};

// In this order: the first row of a number gives its key.
constexpr ModelRow kPlcModels[] = {
    {"PaldorH", 200},       {"PaldorH1N", 1000},     {"PaldorH2N", 1004},    {"PaldorH2N-S1", 1004},
    {"PaldorH3N", 1008},    {"PaldorH1S", 1028},     {"PaldorH1SS1", 1030},  {"PaldorH2S", 1032},
    {"PaldorH2S-S1", 1034}, {"PaldorH2A", 1012},     {"PaldorH2AS1", 1016},  {"PaldorH3A", 1019},
    {"PaldorH2AS", 1035},   {"PaldorH2AS-S1", 1036}, {"PaldorH2U", 1023},    {"PaldorH2U-S1", 1024},
    {"PaldorH3U", 1025},    {"PaldorH4U", 1026},     {"PaldorH1SH", 1029},   {"PaldorH2SH", 1033},
    {"PaldorH2SH-S1", 1033}, {"PaldorH2C", 1012},    {"PaldorH3H", 1019},    {"PaldorH3M", 1019},
    {"PaldorKZn", 201},     {"PaldorKZ0", 2001},     {"Paldor_KZ0n", 2001},  {"KZ0s", 2000},
    {"PaldorKZ2", 2003},    {"Paldor_KZ2C", 2002},   {"KZ2n", 2003},         {"KZu", 201},
    {"Paldor_WnH", 202},
};
// Catches a row lost or added by an edit, but not a change of order, which matters as well.
static_assert(std::size(kPlcModels) == 33);

// The position is the model number: "QOV12" is 3. Inserting or moving a name renumbers the others
// behind it.
constexpr const char* kTerminals[] = {
    "Undefined",   "QOV10",       "QOV10_21X",   "QOV12",       "QOV40",        "QOV50_230",   "QOV50_300",
    "QOV90_100",   "QOV90_110",   "QOVR100_400", "QOVR200_100", "QOVR200_400",  "QOVR300_100", "QOVR300_110",
    "QOVR300_400", "QOVR600_400", "QOVR700_100", "QOVR700_110", "QOVR700_120",  "QOVR700_120z", "QOVR700_200",
    "QOVR700_400", "QOVR710_110", "QOVR710_120", "QOVR710_200", "QOVR710_400",  "QOVR900_100", "QOVR900_400",
    "QOVR910_400", "QOVR50_100",  "QOVR150_400", "QOVR900_410", "QOVR910_410",  "QOVR900_VT",  "QOVR300_500",
    "QOVR600_500", "QOVR700_500", "QOVR710_500", "QOVR900_500", "QOVR910_500",  "QOVR900_VT_500",
};
static_assert(std::size(kTerminals) == 41);

struct DatatypeRow {
  int32_t flag;
  const char* name;
  int16_t code;
  int16_t size;
};

constexpr DatatypeRow kDatatypes[] = {
    {1, "Bit", 10, 0},
    {2, "Signed 16-bit", 30, 2},
    {4, "Signed 16-bit preset", 30, 2},
    {8, "Unsigned 16-bit", 60, 2},
    {16, "Signed 32-bit", 40, 4},
    {32, "Signed 32-bit preset", 40, 4},
    {64, "Unsigned 32-bit", 70, 4},
    {128, "BCD encoded float", 80, 4},
    {256, "Float", 80, 4},
    {512, "PMAC 48-bit float", 30, 2},
    {1024, "BCD 16-bit", 30, 2},
    {2048, "BCD 32-bit", 40, 4},
    {4096, "HEX 16-bit", 60, 2},
    {8192, "HEX32-bit", 70, 4},
    {16384, "", 80, 4},
};
// The answer for a flag without a row, which includes combined flags such as 3.
constexpr DatatypeRow kOtherDatatype{0, "", 30, 2};

const DatatypeRow& Datatype(int32_t flag) {
  for (const DatatypeRow& row : kDatatypes)
    if (row.flag == flag) return row;
  return kOtherDatatype;
}

struct DeviceRow {
  const char* program;
  const char* server;
};
constexpr DeviceRow kDevices[] = {{"C", "CN"}, {"T", "TN"}, {"ST", "STN"}};
constexpr const char* kRefusedDevices[] = {"CC", "CS", "TC", "TS", "STC", "STS"};

std::string Upper(std::string text) {
  // The cast matters for characters above 127: where char is signed they are negative, and toupper
  // is undefined for such values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int32_t GetPLCModelNumber(const std::string& key) {
  for (const ModelRow& row : kPlcModels)
    if (key == row.key) return row.number;
  return 0;
}

// When several keys share a number the first row wins: 1012 gives "PaldorH2A", not "PaldorH2C". An
// unknown number gives an empty key.
std::string GetPLCModelKey(int32_t number) {
  for (const ModelRow& row : kPlcModels)
    if (row.number == number) return row.key;
  return "";
}

// An unknown name gives 0, the same answer as "Undefined".
int32_t GetTerminalModelNumber(const std::string& name) {
  for (size_t i = 0; i < std::size(kTerminals); ++i)
    if (name == kTerminals[i]) return static_cast<int32_t>(i);
  return 0;
}

std::string GetDatatypeName(int32_t flag) { return Datatype(flag).name; }
int16_t ToServerDatatype(int32_t flag) { return Datatype(flag).code; }
int16_t ServerDatatypeSize(int32_t flag) { return Datatype(flag).size; }

// Flags that share a code come back as one of them: 128 and 256 both go out as 80 and return as
// 256. Code 30 has no case of its own and returns as 2 through the default.
int32_t FromServerDatatype(int32_t code) {
  switch (code) {
    case 10: return 1;
    case 40: return 16;
    case 50: case 60: case 140: return 8;
    case 70: case 150: return 64;
    case 80: return 256;
    default: return 2;
  }
}

std::string ToServerDevice(const std::string& device) {
  std::string d = Upper(device);
  for (const DeviceRow& row : kDevices)
    if (d == row.program) return row.server;
  return d;
}

bool FromServerDevice(std::string& device) {
  device = Upper(device);
  for (const char* refused : kRefusedDevices)
    if (device == refused) {
      device.clear();
      return false;
    }
  // No program text is also a server text, so a replaced device cannot match a later row and the
  // loop needs no break.
  for (const DeviceRow& row : kDevices)
    if (device == row.server) device = row.program;
  return true;
}

std::optional<int32_t> BitNumber(const std::string& io) {
  size_t dot = io.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  // Reading stops at the first character that is not a hexadecimal digit: "D10.F" gives 15, and a
  // text ending in '.' gives 0. The mask keeps the low 16 bits.
  return static_cast<int32_t>(std::strtoul(io.c_str() + dot + 1, nullptr, 16) & 0xFFFF);
}

std::string InBase(int32_t number, int32_t base) {
  char buf[32];
  if (base == 8 || base == 16)
    std::snprintf(buf, sizeof buf, base == 8 ? "%o" : "%x", static_cast<unsigned>(number));
  else
    std::snprintf(buf, sizeof buf, "%d", number);
  return buf;
}

SplitAddressParts SplitAddress(const std::string& io, int32_t base) {
  const char* digits = base == 8 ? "01234567" : base == 10 ? "0123456789" : base == 16 ? "0123456789ABCDEF" : nullptr;
  if (!digits || io.empty()) return {io.substr(0, 1), 0};
  // The search starts at 1 so that a device such as "B" is not taken for a digit. "SB" needs its
  // own case because its B is a hexadecimal digit: "SB1F" would split into "S" and 0xB1F instead
  // of "SB" and 31.
  size_t start = base == 16 && io.rfind("SB", 0) == 0 ? 2 : io.find_first_of(digits, 1);
  // Without a digit the whole text is the device.
  if (start == std::string::npos) return {io, 0};
  return {io.substr(0, start), static_cast<int32_t>(std::strtoul(io.c_str() + start, nullptr, base))};
}

bool IsBitDevice(const std::string& device) {
  static const char* kBitDevices[] = {"M", "X", "Y", "B", "L", "SB", "SM"};
  return std::any_of(std::begin(kBitDevices), std::end(kBitDevices), [&](const char* d) { return device == d; });
}

std::string ChangeAddress(const std::string& device, int32_t number, const std::string& io, int32_t datatype,
                          int32_t base) {
  // For example "D", 100, "D100.A", datatype 1 and base 10 give "D100.a": the bit is taken from io
  // and written back in lower case.
  std::string address = device + InBase(number, base);
  if (datatype == 1)
    if (std::optional<int32_t> bit = BitNumber(io)) address.append(".").append(InBase(*bit, 16));
  return address;
}

}  // namespace taglink
