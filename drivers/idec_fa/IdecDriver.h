#pragma once
// The address syntax of the Idec libraries: a device prefix from a table,
// the IDEC word-and-bit number of the inputs, outputs and markers (the last
// digit is the bit, 0 to 7, the digits before it the word), decimal numbers
// for the others, an optional "station:" prefix, a datatype suffix and an
// index register. The FA 1:1 link libraries and the MICRO3 library differ
// in their tables: devices, stations, ranges and what the range check and
// the order of two addresses look at.

#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/skeleton/LdAddressSyntax.h"
#include "drivers/skeleton/LdRecordDriver.h"

struct IdecDevice {
  const char* prefix;  // upper case
  char letter;         // the internal letter the ranges and the order use
  bool wordBit;        // IDEC word-and-bit number (else decimal)
  bool word;           // a word device (else a bit device)
};

struct IdecSyntax {
  // In matching order: a longer prefix before a shorter one it begins with.
  const IdecDevice* devices;
  size_t deviceCount;
  bool stationAccepted;  // false: any ':' refuses the text
  int stationMin;
  int stationMax;
  uint8_t stationNone;
  const LdRangeTable* ranges;
  size_t rangeCount;
  const char* rangeMessage;  // the text of the -6 of a failed range check
  bool rangeChecksStation;   // stations up to stationMax, 254 and 255 pass
  bool orderByStation;       // CmpIO looks at the station after the number
};

struct IdecAddress {
  uint8_t word = 0;  // 1 for a word device
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  uint8_t station = 0;
  char letter = 0;  // 0: the empty address
  uint16_t number = 0;
};

// The IDEC digits of a word-and-bit number: the word without leading zeros,
// then the bit (word 0 writes only the bit).
std::string IdecWordBitText(uint16_t number);

class CIdecDriver : public CLdRecordDriver<IdecAddress> {
 public:
  CIdecDriver(const LdDriverSpec& spec, const IdecSyntax& syntax) : CLdRecordDriver(spec), syntax_(syntax) {}

  bool Parse(char* text, IdecAddress& out) override;
  bool Format(const IdecAddress& address, std::string& out) override;
  bool IsEmpty(const IdecAddress& a) const override { return a.letter == 0; }
  // By the word flag, as the terminal's driver tells bits from words.
  bool IsBit(const IdecAddress& a) const override { return a.word == 0; }
  bool IsWord(const IdecAddress& a) const override { return a.word != 0; }
  int16_t CheckRange(const char* text, const IdecAddress& a) override;
  int Compare(const IdecAddress& a, const IdecAddress& b) override;

 private:
  const IdecSyntax& syntax_;
};
