/*
 * Answers look-ups by scanning constant tables from the start: the library's own protocols, models
 * and strings, fetched through LdGetLibraryInfo, and the datatype and suffix tables held here. A
 * miss is an ordinary answer (-1, null or an empty text), so callers have to test for it. Datatype
 * flags pass through LdNormalizeDatatype before they are compared.
 */
#include "drivers/skeleton/LdTables.h"

#include "platform/CodePage.h"

int LdFindProtocol(std::string_view name, bool byUiName) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  for (int i = 0; i < lib.protocolCount; ++i) {
    const LdProtocolRecord& p = lib.protocols[i];
    if ((byUiName ? p.uiName : p.name) == name) return i;
  }
  return -1;
}

int LdFindPlcModel(const LdProtocolRecord& protocol, std::string_view name, bool byUiName) {
  for (int i = 0; i < protocol.modelCount; ++i) {
    const LdPlcModelRecord& m = protocol.models[i];
    if ((byUiName ? m.uiName : m.name) == name) return i;
  }
  return -1;
}

std::string LdLoadString(uint32_t id) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  for (size_t i = 0; i < lib.stringCount; ++i)
    if (lib.strings[i].id == id) return lib.strings[i].text;
  return {};
}

std::string LoadDriverOemString(uint32_t id) { return CodePage::AnsiToOem(LdLoadString(id)); }

namespace {

// Rows are found by flag, not by position. The suffix "SB" stands in two rows, so a suffix alone
// does not name a datatype. The limits are doubles because 4294967295 does not fit an int32_t.
constexpr LdDatatypeRow kDatatypes[] = {
    {kLdBit, "Bit", "", 1, true, 1, 0, 0, 0, 0, 0, 5, 0},
    {kLdSigned16, "Signed 16-bit", "", 2, true, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
    {kLdPreset16, "Preset 16-bit", "PRE", 4, true, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
    {kLdUnsigned16, "Unsigned 16-bit", "+", 3, true, 3, 0, 0, 65535, 0, 65535, 6, 0},
    {kLdSigned32, "Signed 32-bit", "L", 5, true, 4, 1, -2147483648.0, 2147483647.0, -999999, 999999, 7, 0},
    {kLdPreset32, "Preset 32-bit", "LP", 7, true, 4, 1, -2147483648.0, 2147483647.0, -999999, 999999, 7, 0},
    {kLdUnsigned32, "Unsigned 32-bit", "L+", 6, true, 4, 0, 0, 4294967295.0, 0, 999999, 6, 0},
    {kLdBcdFloat, "BCD Float", "RB", 10, true, 5, 1, 0, 9999.9999, 0, 9999.9999, 9, 4},
    {kLdFloatExp, "Float with exponent", "RF", 8, true, 5, 1, -3.0e38, 3.0e38, -3.0e38, 3.0e38, 5, 0},
    {kLdBcd16, "BCD 16-bit", "SB", 11, true, 3, 0, 0, 9999, 0, 9999, 4, 0},
    {kLdBcd32, "BCD 32-bit", "LB", 12, true, 4, 0, 0, 99999999, 0, 99999999, 8, 0},
    {kLdHex16, "HEX 16-bit", "SH", 13, true, 3, 0, 0, 65535, 0, 65535, 4, 0},
    {kLdHex32, "HEX 32-bit", "LH", 14, true, 4, 0, 0, 4294967295.0, 0, 4294967295.0, 8, 0},
    {kLdFloatNoExp, "Float without exp.", "RD", 9, true, 5, 1, -3.0e38, 3.0e38, -99999.99, 99999.99, 9, 2},
    {kLdBcdSystem, "BCD System", "SB", 15, false, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The position is the suffix index that parsed addresses store, so the order must stay as it is.
constexpr const char* kSuffixes[kLdSuffixCount + 1] = {
    "", "+", "L", "L+", "R", "PRE", "LP", "RB", "RF", "SB", "LB", "SH", "LH", "RD", "RH", "AR", "ST", "BI", "ALARM"};

}  // namespace

// Clears bit 0 unless it is the whole flag: 17 becomes 16 and finds Signed 32-bit, while 1 stays
// Bit. 0 stays 0 and matches no row.
int32_t LdNormalizeDatatype(int32_t flag) { return (flag & 1) && flag != 1 ? flag & ~1 : flag; }

const LdDatatypeRow* LdFindDatatypeIn(const LdDatatypeRow* rows, size_t count, int32_t flag) {
  flag = LdNormalizeDatatype(flag);
  for (size_t i = 0; i < count; ++i)
    if (rows[i].flag == flag) return &rows[i];
  return nullptr;
}

const LdDatatypeRow* LdFindDatatype(int32_t flag) {
  return LdFindDatatypeIn(kDatatypes, sizeof kDatatypes / sizeof kDatatypes[0], flag);
}

const LdDatatypeRow* LdFindOlderDatatype(int32_t flag) {
  // Normalizing before the comparison makes 0x8001 answer null as well.
  return LdNormalizeDatatype(flag) == kLdBcdSystem ? nullptr : LdFindDatatype(flag);
}

const char* LdSuffixText(int index) {
  // The upper bound is inclusive because entry 0 comes on top of the 18 suffixes.
  return index >= 0 && index <= kLdSuffixCount ? kSuffixes[index] : "";
}
