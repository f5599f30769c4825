// The MEMOBUS master protocol class (RTU, MP9xx controllers): eight
// two-letter registers with decimal M and hexadecimal I numbers and a
// hexadecimal bit digit for the bit registers, datatypes fitted to the
// register size, its own datatype limits; default station, data format and
// block size on pages of the MODBUS drivers.

#include <cstdio>
#include <iterator>
#include <new>
#include <vector>

#include "drivers/modbus/ModbusPages.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "drivers/skeleton/LdScan.h"

namespace {

enum Row { kStation, kFormat, kBlockSize };

constexpr LdPlcModelRecord kModels[] = {{"MemoBus", "MP9xx - Series"}};

constexpr LdProtocolRecord kProtocols[] = {
    {"MemoBus RTU", "MemoBus Master RTU", kModels, 1, "MemoBus Master", "MemoBus", {0x01, 0x13, 0x00, 0x01}, {1, 1, 1, 1}},
};

using K = LdSettingKind;
constexpr LdSettingDef kSettings[] = {{K::Int16, 1, nullptr}, {K::Int32, 0, nullptr}, {K::Int32, 32, nullptr}};
constexpr LdConfigKey kConfig[] = {{"DefaultStation", kStation}, {"BlockSize", kBlockSize}, {"Format", kFormat}};
// An absent station reads as 2 (the default is 1); an absent block size
// keeps its default: a block of 0 bytes carries no message.
constexpr LdTransactionKey kTransaction[] = {
    {"Prot", kLdSelectedProtocol, 0, nullptr, nullptr}, {"Format", kFormat, 0, nullptr, nullptr},
    {"Stn", kStation, 2, nullptr, nullptr}, {"BlockSize", kBlockSize, 32, nullptr, nullptr}};

constexpr LdDriverSpec kSpec = {
    "MemoBus RTU", "MemoBus", LdFunctions({1, 2, 3}), 10, 10, {1, 9600, 8, 1, 'E'},
    kSettings, std::size(kSettings), kConfig, std::size(kConfig),
    kTransaction, std::size(kTransaction)};

enum class Size : uint8_t { None, Bit, Word, Long, Real };

struct Register {
  const char* prefix;
  uint8_t code;
  Size size;
  bool hexadecimal;  // I registers; M registers are decimal
  int64_t highest;
};

// In matching order.
constexpr Register kRegisters[] = {
    {"MB", 1, Size::Bit, false, 32767},  {"MW", 2, Size::Word, false, 32767},
    {"ML", 3, Size::Long, false, 32766}, {"MF", 7, Size::Real, false, 32766},
    {"IB", 4, Size::Bit, true, 0xFFF},   {"IW", 5, Size::Word, true, 0xFFF},
    {"IL", 6, Size::Long, true, 0xFFF},  {"IF", 8, Size::Real, true, 0xFFF},
};

const Register* RegisterOf(uint8_t code) {
  for (const Register& r : kRegisters)
    if (r.code == code) return &r;
  return nullptr;
}

constexpr uint8_t kNone = 255;
constexpr size_t kTextLimit = 19;

struct MemobusAddress {
  Size size = Size::None;
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;  // kNone: none
  uint8_t bit = 0;      // kNone: none
  uint8_t code = 0;     // 0: the empty reference
  uint16_t number = 0;
};

bool IsLongSuffix(uint8_t suffix) {
  switch (suffix) {
    case 2: case 3: case 7: case 8: case 10: case 12: case 13: return true;
    default: return false;
  }
}

// The datatype limits of this library: the six values of each row are the
// low and high limit twice; texts and codes are the shared ones.
std::vector<LdDatatypeRow> MakeTable() {
  struct Limits {
    int32_t flag;
    int16_t kind, isSigned;
    double low, high;
    int16_t width, decimals;
  };
  constexpr Limits kLimits[] = {
      {kLdBit, 1, 0, 0, 0, 5, 0},
      {kLdSigned16, 3, 1, -32768, 32767, 6, 0},
      {kLdPreset16, 3, 1, -32768, 32767, 6, 0},
      {kLdUnsigned16, 3, 0, 0, 65535, 6, 0},
      {kLdSigned32, 4, 1, -2147483647.0, 2147483647.0, 11, 0},
      {kLdPreset32, 4, 1, -2147483647.0, 2147483647.0, 11, 0},
      {kLdUnsigned32, 4, 0, 0, 4294967295.0, 11, 0},
      {kLdBcdFloat, 5, 1, 0, 9999.9999, 9, 4},
      {kLdFloatExp, 5, 1, -3.04e38, 3.04e38, 7, 3},
      {kLdBcd16, 3, 0, 0, 9999, 4, 0},
      {kLdBcd32, 4, 0, 0, 99999999, 8, 0},
      {kLdHex16, 3, 0, 0, 65535, 4, 0},
      {kLdHex32, 4, 0, 0, 4294967295.0, 8, 0},
      {kLdFloatNoExp, 5, 1, -3.04e38, 3.04e38, 9, 2},
  };
  std::vector<LdDatatypeRow> rows;
  for (const Limits& l : kLimits) {
    LdDatatypeRow row = *LdFindDatatype(l.flag);
    row.kind = l.kind;
    row.isSigned = l.isSigned;
    row.minimum = row.lowLimit = l.low;
    row.maximum = row.highLimit = l.high;
    row.width = l.width;
    row.decimals = l.decimals;
    rows.push_back(row);
  }
  rows.push_back(*LdFindDatatype(kLdBcdSystem));
  return rows;
}

class CMemobusDriver : public CLdRecordDriver<MemobusAddress> {
 public:
  CMemobusDriver() : CLdRecordDriver(kSpec) {}

  bool Parse(char* text, MemobusAddress& out) override {
    out = MemobusAddress{};
    std::string_view source(text);
    // The reader works on a copy of 19 characters; a longer text is
    // refused, never cut.
    if (source.size() > kTextLimit) return false;
    const std::string copy = ld::Upper(source);
    std::string_view t(copy);
    if (t.empty() || t == "\n") return true;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    out.station = kNone;
    out.bit = kNone;
    if (size_t colon = t.find(':'); colon != std::string_view::npos) {
      // Read back as the writer writes it: two hexadecimal digits.
      size_t digits = 0;
      const int64_t station = ld::LeadingNumber(t.substr(0, colon), 16, &digits);
      if (digits == 0 || digits != colon || digits > 2 || station == kNone) return false;
      out.station = static_cast<uint8_t>(station);
      t.remove_prefix(colon + 1);
    }
    const Register* reg = nullptr;
    for (const Register& r : kRegisters)
      if (t.substr(0, 2) == r.prefix) {
        reg = &r;
        break;
      }
    if (!reg) return false;
    std::string_view after = t.substr(2);
    size_t n = 0;
    while (n < after.size() && ld::IsHexDigitUpper(after[n])) ++n;
    std::string_view number = after.substr(0, n);
    const std::string_view tail = after.substr(n);
    if (number.empty() || (!reg->hexadecimal && !ld::IsDecimalDigit(number.front()))) return false;
    if (reg->size == Size::Bit) {
      // The last digit is the bit; a lone digit is the bit of register 0.
      out.bit = static_cast<uint8_t>(ld::LeadingNumber(number.substr(number.size() - 1), 16));
      number.remove_suffix(1);
    }
    const int64_t value = ld::LeadingNumber(number, reg->hexadecimal ? 16 : 10);
    if (value > reg->highest) return false;
    out.code = reg->code;
    out.size = reg->size;
    out.number = static_cast<uint16_t>(value);

    out.suffix = static_cast<uint8_t>(ld::FindSuffix(tail));
    if (out.suffix == 5 || out.suffix == 6) return false;
    if (reg->size == Size::Word && IsLongSuffix(out.suffix)) out.suffix = 0;
    if (reg->size == Size::Long && !IsLongSuffix(out.suffix)) out.suffix = 2;
    if (reg->size == Size::Real && !IsLongSuffix(out.suffix)) out.suffix = 8;
    out.indexRegister = ld::IndexRegisterAfterFirstI(tail);
    return true;
  }

  bool Format(const MemobusAddress& a, std::string& out) override {
    const Register* reg = RegisterOf(a.code);
    if (!reg || a.suffix == 5 || a.suffix == 6) return false;
    char buf[48];
    std::string text;
    if (a.station != kNone) {
      std::snprintf(buf, sizeof buf, "%02X:", a.station);
      text = buf;
    }
    if (reg->size == Size::Bit)
      std::snprintf(buf, sizeof buf, reg->hexadecimal ? "%s%04X%X" : "%s%05d%X", reg->prefix, a.number, a.bit & 15);
    else
      std::snprintf(buf, sizeof buf, reg->hexadecimal ? "%s%04X" : "%s%05d", reg->prefix, a.number);
    text += buf;
    if (a.indexRegister >= 1 && a.indexRegister <= 8) {
      text += 'I';
      text += static_cast<char>('0' + a.indexRegister);
    }
    // "L" is the long registers' own type and is never written.
    if (a.suffix != 2) text += LdSuffixText(a.suffix);
    out = text;
    return true;
  }

  bool IsEmpty(const MemobusAddress& a) const override { return a.code == 0; }
  bool IsBit(const MemobusAddress& a) const override { return a.size == Size::Bit; }

  // A missing bit counts as -1.
  static int BitValue(const MemobusAddress& a) { return a.bit == kNone ? -1 : a.bit; }

  bool Difference(const MemobusAddress& a, const MemobusAddress& b, int32_t& d) override {
    const int32_t registers = int32_t{a.number} - int32_t{b.number};
    d = a.bit == kNone && b.bit == kNone ? registers : registers * 16 + BitValue(a) - BitValue(b);
    return true;
  }

  void Step(MemobusAddress& a, int32_t n) override {
    if (a.bit == kNone) {
      a.number = static_cast<uint16_t>(a.number + static_cast<uint32_t>(n));
      return;
    }
    // Sixteen bits to a register, carrying and borrowing across registers.
    const int64_t position = int64_t{a.number} * 16 + a.bit + n;
    int64_t number = position / 16, bit = position % 16;
    if (bit < 0) {
      bit += 16;
      --number;
    }
    a.number = static_cast<uint16_t>(number);
    a.bit = static_cast<uint8_t>(bit);
  }

  int Compare(const MemobusAddress& a, const MemobusAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(a.code, b.code)) return r;
    if (int r = LdOrder(a.number, b.number)) return r;
    return LdOrder(BitValue(a), BitValue(b));
  }

  // The bit registers keep their suffix in the base.
  void StripToBase(MemobusAddress& a) override {
    a.indexRegister = 0;
    if (a.size != Size::Bit) a.suffix = 0;
  }

  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    auto settings = std::make_unique<CLdFormPage>(1);
    AddModbusStation(*settings, *this, kStation, "&Default station:");
    AddModbusBlockSize(*settings, *this, kBlockSize, {});
    auto addressing = std::make_unique<CLdFormPage>(7);
    const std::pair<const char*, const char*> ranges[] = {
        {"Coil", "MB000000 - MB32767F"},      {"Holding reg", "MW00000 - MW32767"},
        {"Float Holding reg", "MF00000 - MF32766"}, {"Long Holding reg", "ML00000 - ML32766"},
        {"Input Relay", "IB00000 - IB0FFFF"}, {"Input reg", "IW0000 - IW0FFF"},
        {"Float Input reg", "IF0000-IF0FFE"}, {"Long Input reg", "IL0000-IL0FFE"}};
    for (const auto& [name, range] : ranges) addressing->Static(0, name, std::string(range));
    return LdPageList(std::move(settings), std::move(addressing), MakeModbusDataFormatPage(*this, kFormat));
  }

 protected:
  const LdDatatypeRow* DatatypeRow(int32_t flag) const override {
    static const std::vector<LdDatatypeRow> rows = MakeTable();
    return LdFindDatatypeIn(rows.data(), rows.size(), flag);
  }
};

}  // namespace

const LdLibraryInfo& LdGetLibraryInfo() {
  static const LdLibraryInfo info = {"YASKAWA", nullptr, kProtocols, 1, kModbusFamilyStrings, std::size(kModbusFamilyStrings)};
  return info;
}

CLdDriver* LdCreateDriver() { return new (std::nothrow) CMemobusDriver; }
