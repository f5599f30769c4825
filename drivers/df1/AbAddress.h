#pragma once
// The Allen-Bradley data-table address: a file type letter, a file number,
// an element, an optional word (sub-element) and bit, with the mnemonics of
// the timer, counter and control status bits and words, the short bit form
// of bit files ("B3/17"), and the datatype suffix and index register. The
// DH485 syntax adds a node prefix "n:" and asks timer, counter and control
// addresses to name a word or a bit.

#include <cstdint>
#include <string>

struct AbAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  char fileType = 0;  // one of "OISBTCRNF"; 0 in the empty address
  uint8_t fileNumber = 0;
  uint16_t element = 0;
  uint8_t word = 0;  // kAbNone: none
  uint8_t bit = 0;   // kAbNone: none
  uint8_t node = 0;  // 0: none (the configured remote node)
};

inline constexpr uint8_t kAbNone = 255;

struct AbSyntax {
  bool nodePrefix;     // "n:" before the file, n up to 32
  bool timerNeedsPart; // T, C and R addresses name a word or a bit
};

inline constexpr AbSyntax kDf1Syntax = {false, false};
inline constexpr AbSyntax kDh485Syntax = {true, true};

// Reads an address, upper-casing the caller's text in place; false when it
// cannot be read. The empty text and a single line feed are the empty
// address.
bool ParseAbAddress(char* text, AbAddress& out, const AbSyntax& syntax);
// Writes an address; false (out untouched) for the empty address. Words and
// bits of timers, counters and control files are written as their
// mnemonics unless `numbers` is set.
bool FormatAbAddress(std::string& out, const AbAddress& address, bool numbers = false);
// The same address, field by field.
bool SameAbAddress(const AbAddress& a, const AbAddress& b);
// Timers, counters and control files: their bits and words have mnemonics.
bool IsAbStructureFile(char fileType);
