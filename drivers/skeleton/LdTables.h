#pragma once
// The constant tables of a driver library: its protocols with their PLC
// models, its vendor and brand, its string table; and the datatype
// vocabulary that all libraries share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct LdPlcModelRecord {
  const char* name;    // stored in projects, used to select the model
  const char* uiName;  // shown to the user
};

struct LdProtocolRecord {
  const char* name;
  const char* uiName;
  const LdPlcModelRecord* models;
  int32_t modelCount;
  const char* description;    // "Driver" column of the version page, GetDriverInfo
  const char* imageName;      // name of the protocol's driver image resources
  uint8_t driverId[4];        // product, vendor code, 0, 1 or 2
  int16_t interfaceVersions[4];
};

struct LdStringEntry {
  uint32_t id;
  const char* text;  // ANSI
};

// Everything a library tells about itself besides its protocol class.
struct LdLibraryInfo {
  const char* vendor;
  const char* brand;  // null: the vendor text
  const LdProtocolRecord* protocols;
  int16_t protocolCount;
  const LdStringEntry* strings;
  size_t stringCount;
};

// Defined by each library: its tables, and the factory of its protocol
// object (null when the object cannot be allocated).
const LdLibraryInfo& LdGetLibraryInfo();
class CLdDriver;
CLdDriver* LdCreateDriver();

// Look-ups over the library's own tables (exact, case-sensitive names).
// Each answers the index or -1.
int LdFindProtocol(std::string_view name, bool byUiName);
int LdFindPlcModel(const LdProtocolRecord& protocol, std::string_view name, bool byUiName);

// A text of the library's string table; empty when the id has none.
std::string LdLoadString(uint32_t id);
// The same, converted from the ANSI to the OEM code page.
std::string LoadDriverOemString(uint32_t id);

// Datatype flags (LdDatatypeFlags).
enum LdDatatypeFlags : int32_t {
  kLdBit = 1,
  kLdSigned16 = 2,
  kLdPreset16 = 4,
  kLdUnsigned16 = 8,
  kLdSigned32 = 16,
  kLdPreset32 = 32,
  kLdUnsigned32 = 64,
  kLdBcdFloat = 128,
  kLdFloatExp = 256,
  kLdBcd16 = 1024,
  kLdBcd32 = 2048,
  kLdHex16 = 4096,
  kLdHex32 = 8192,
  kLdFloatNoExp = 0x4000,
  kLdBcdSystem = 0x8000,
};

struct LdDatatypeRow {
  int32_t flag;
  const char* name;
  const char* suffix;
  int16_t code;
  bool hasInfo;  // false: GetDatatypeInfo answers 0
  int16_t kind;
  int16_t isSigned;
  double minimum, maximum, lowLimit, highLimit;
  int16_t width;
  int16_t decimals;
};

// The row of a flag (after clearing bit 0 of odd flags other than 1), or null.
const LdDatatypeRow* LdFindDatatype(int32_t flag);
// The row in the older table that some libraries carry: the same rows
// without BCD System (0x8000).
const LdDatatypeRow* LdFindOlderDatatype(int32_t flag);
// The same in a library's own variant of the table.
const LdDatatypeRow* LdFindDatatypeIn(const LdDatatypeRow* rows, size_t count, int32_t flag);
int32_t LdNormalizeDatatype(int32_t flag);

// The 18 address suffixes: index 1 "+" to 18 "ALARM"; index 0 none.
inline constexpr int kLdSuffixCount = 18;
const char* LdSuffixText(int index);  // "" for 0 and unknown indexes
