#pragma once
// What the SIMATIC driver libraries share: area tables with an English and
// a German mnemonic per row, the datatype suffixes normalised by the size
// letters W and D, the written tail of an address, SplitIO and BuildIO over
// a syntax's own record, the settings of the PPI and MPI addresses, and the
// port rules of the Profibus DP libraries.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"
#include "platform/CRuntime.h"

// One row of an area table: the mnemonic in each language, the area's code
// (or letter) and the syntax kind of the row.
struct SimaticArea {
  const char* english;
  const char* german;
  uint8_t code;
  uint8_t kind;
};

namespace simatic {

// The first row whose mnemonic in the language's column begins text; -1
// for none.
int FindArea(const SimaticArea* rows, size_t count, std::string_view text, bool english);
// The first row with the code (its mnemonic is the one written); null for
// none.
const SimaticArea* AreaOfCode(const SimaticArea* rows, size_t count, uint8_t code);
inline const char* Mnemonic(const SimaticArea& row, bool english) { return english ? row.english : row.german; }

// The sizes an address text gives: a bit, a word (W) or a double word (D).
enum class Size { Bit, Word, Double };

// The suffix indexes of 32-bit datatypes: "L", "L+", "RB", "RF", "LB", "LH"
// and "RD".
bool IsLongSuffix(uint8_t suffix);
// The suffix as the size letter makes it: a double word has the 32-bit form
// of a 16-bit suffix, a word the 16-bit form of a 32-bit one.
uint8_t NormaliseSuffix(uint8_t suffix, Size size);
// The size code of a word or double word: 1 or 3, 2 or 4 with a final "+".
uint8_t SizeCode(Size size, bool plus);

// The written tail: nothing when both are 0; "I" and the digit of an index
// register 1 to 8; the suffix, "L+" written as "+" and "L" as nothing (the
// size letter says it).
std::string Tail(uint8_t indexRegister, uint8_t suffix);

// Reads text against a pattern: '#' a decimal number (digits; refused
// beyond 16 bits, where it would name another address), '?' any one
// character, anything else itself. The numbers go to values in order; the
// text may go on after the pattern. False when the pattern is not matched.
bool Scan(std::string_view text, const char* pattern, std::initializer_list<uint32_t*> values);

// The index register of an address text: the first "I" from the second
// character on, when a digit 1 to 8 follows it.
uint8_t IndexRegister(std::string_view text);

// The Profibus DP libraries run only on the Profibus port (9).
int16_t DpFunctionValidOnPort(int16_t function, int16_t port);
int16_t DpCanRunWithResources(int16_t count, const int16_t* resources);

// The three station addresses of the PPI and MPI libraries: rows of the
// settings table.
enum AddressSetting { kPanelAddress, kPlcAddress, kHighestAddress };

// The page of the three addresses: labels and the edits' ranges. With
// boundedByHighest, OK takes the panel and PLC addresses only up to the
// highest address entered.
struct AddressPageSpec {
  uint32_t captionId;
  const char* panelLabel;
  const char* plcLabel;
  const char* highestLabel;
  uint32_t min;  // of the panel and PLC edits
  uint32_t max;
  uint32_t highestMin;
  bool boundedByHighest;
};
std::unique_ptr<CLdFormPage> MakeAddressPage(const AddressPageSpec& spec, CLdTableDriver& driver);

}  // namespace simatic

// A SIMATIC protocol class over its syntax's record Rec: the language chosen
// by the model name, and SplitIO's datatypes and base.
template <class Rec>
class CSimaticDriver : public CLdRecordDriver<Rec> {
 public:
  CSimaticDriver(const LdDriverSpec& spec, const char* englishModel)
      : CLdRecordDriver<Rec>(spec), englishModel_(englishModel) {}

  bool English() const { return crt::EqualsNoCase(this->SelectedModelName(), englishModel_); }

  // A bit keeps its suffix in the base; other addresses keep the size
  // letter their datatype asked for (a 32-bit suffix makes the base a
  // double word).
  int32_t SplitDatatype(const Rec& a) override {
    return this->IsBit(a) ? kLdBit : LdDatatypeOfSuffix(a.suffix);
  }
  void StripToBase(Rec& a) override {
    if (!this->IsBit(a)) a.suffix = simatic::IsLongSuffix(a.suffix) ? 2 : 0;
    a.indexRegister = 0;
  }

 private:
  const char* englishModel_;
};
