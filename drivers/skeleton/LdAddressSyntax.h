#pragma once
// The address syntax engine that the protocol classes share: an address text
// is parsed into an LdAddress, worked on, and written back. The common form
// (a device prefix from a table, a number, an optional "station:" prefix, a
// datatype suffix and an index register) is described by an LdSyntax table;
// a protocol class whose syntax differs overrides ParseAddress,
// FormatAddress or CheckAddressRange.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/skeleton/LdTableDriver.h"

struct LdAddress {
  uint32_t spare = 0;
  uint8_t suffix = 0;         // 0 none, 1 to 18 (LdSuffixText)
  uint8_t indexRegister = 0;  // 0 none, 1 to 8
  uint8_t station = 0;        // LdSyntax::stationNone when the text has none
  uint8_t device = 0;         // 1-based position in the device table; 0 none
  uint8_t format = 0;         // the device's number format code
  uint16_t number = 0;
  int16_t extra = 0;
};

enum class LdNumberForm : uint8_t {
  Decimal,  // decimal digits
  WordBit,  // decimal word followed by one hexadecimal bit digit: word * 16 + bit
};

struct LdDevice {
  const char* prefix;  // upper case
  LdNumberForm form;
  uint8_t format;         // kept in LdAddress::format
  bool bit;               // a bit device (IsDigital)
  uint8_t defaultSuffix;  // suffix index taken when the text has none
};

struct LdRange {
  uint8_t device;
  uint16_t lowest;
  uint16_t highest;
};

struct LdRangeTable {
  const char* model;  // PLC model name, compared without regard to case
  const LdRange* entries;
  size_t count;
};

// The range table of a model (names compared without regard to case), or
// null when the model has none.
const LdRangeTable* LdFindRangeTable(const LdRangeTable* tables, size_t count, std::string_view model);
// True when one of the table's ranges of the device holds the number.
bool LdInRange(const LdRangeTable& table, uint8_t device, uint32_t number);

struct LdSyntax {
  // In matching order: a longer prefix comes before a shorter one that
  // begins with the same letters.
  const LdDevice* devices;
  size_t deviceCount;
  int stationMin;
  int stationMax;
  uint8_t stationNone;   // marker of "no station prefix"
  unsigned stationLimit; // the range check passes stations up to this (or none)
  const LdRangeTable* ranges;
  size_t rangeCount;
  const char* rangeMessage;  // text of the -6 of a failed range check
  int16_t addressBase;
  int16_t maxLenAddress;
};

// Texts longer than this (after leading blanks) are no address of any driver.
inline constexpr size_t kLdMaxAddressText = 31;

// Datatype flag <-> suffix index of SplitIO and BuildIO (-1: no suffix for
// that datatype).
int32_t LdDatatypeOfSuffix(uint8_t suffix);
int LdSuffixOfDatatype(int32_t datatype);

// The tail of an address text: "I" and the digit of an index register 1 to
// 8, then the suffix text (empty when neither is set).
std::string LdTailText(uint8_t indexRegister, uint8_t suffix);

class CLdAddressDriver : public CLdTableDriver {
 public:
  CLdAddressDriver(const LdDriverSpec& spec, const LdSyntax& syntax) : CLdTableDriver(spec), syntax_(syntax) {}

  // 0 on success, -1 on a syntax error. Sets no error code.
  virtual int ParseAddress(const char* text, LdAddress& out);
  // 0 when a text was written, -1 otherwise.
  virtual int FormatAddress(const LdAddress& address, std::string& out, bool withoutStation);
  // 1 when the address fits the model's ranges; otherwise -6 with the
  // driver's message and 0.
  virtual int16_t CheckAddressRange(const std::string& model, const LdAddress& address);
  virtual bool IsBitAddress(const LdAddress& address);

  int16_t ValidateIO(char* address) override;
  int16_t SubtractIO(char* a, char* b, int32_t* difference) override;
  int16_t AddIO(char* address, int32_t n, char* buf, uint16_t len) override;
  int16_t CmpIO(char* a, char* b, int16_t* order) override;
  int16_t IsDigital(char* address) override;
  int16_t IsAnalog(char* address) override;
  int16_t AddressBase(char* address) override { return syntax_.addressBase; }
  int16_t MaxLenAddress() override { return syntax_.maxLenAddress; }
  int16_t SplitIO(char* address, char* base, uint16_t len, int32_t* datatype,
                  int16_t* index) override;
  int16_t BuildIO(char* base, int32_t datatype, int16_t index, char* buf, uint16_t len) override;

 protected:
  const LdSyntax& Syntax() const { return syntax_; }
  const LdDevice* Device(uint8_t code) const;

 private:
  const LdSyntax& syntax_;
};
