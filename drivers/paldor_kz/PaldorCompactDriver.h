#pragma once
// The protocol class of the two compact-series (KZ) libraries: octal inputs
// and outputs, decimal markers, states, timers, counters and data
// registers, a "-n" group that makes any device a word, the range tables of
// the specific models, the device entry dialog and the terminal's preset
// capability. The adapter library adds a station prefix, which may name an
// index register ("I3:"); the CPU library builds and splits the preset
// datatypes of timers and counters.

#include <cstdint>
#include <string>

#include "drivers/paldor_h/PaldorFamily.h"

struct PaldorCompactAddress {
  uint8_t suffix = 0;
  uint8_t indexRegister = 0;
  char device = 0;  // one of "XYMSTCD"; 0: the empty address
  uint8_t group = 0;
  uint16_t number = 0;
  // kPaldorCompactNoStation none; else a station 0 to 254, or with
  // stationRegister the index register 1 to 8 that holds the station. (Kept
  // apart, so that a station of 128 or more is never written back as an
  // index register.)
  uint8_t station = 0;
  bool stationRegister = false;
};

inline constexpr uint8_t kPaldorCompactNoStation = 255;

struct PaldorCompactLibrary {
  LdDriverSpec spec;
  paldor::Connection connection;
  bool stationPrefix;      // "n:" and "In:" before the device
  bool presetDatatypes;    // timers and counters split and build Preset 16-bit and 32-bit
  const char* fastModel;   // the model whose serial default is 19200 baud (null: none)
};

inline constexpr int kPaldorCompactPresetRow = 1;
inline constexpr const char* kPaldorCompactGenericModel = "PaldorKZn";

bool ParsePaldorCompactAddress(char* text, PaldorCompactAddress& out, bool stationPrefix);
bool FormatPaldorCompactAddress(std::string& out, const PaldorCompactAddress& address);
// True when a range of the model's table holds the address; false for a
// model without a table.
bool CheckPaldorCompactModelRange(std::string_view model, const PaldorCompactAddress& address);

class CPaldorCompactDriver : public paldor::CDriver<PaldorCompactAddress> {
 public:
  explicit CPaldorCompactDriver(const PaldorCompactLibrary& library)
      : CDriver(library.spec, library.connection), library_(library) {}

  bool Parse(char* text, PaldorCompactAddress& out) override {
    return ParsePaldorCompactAddress(text, out, library_.stationPrefix);
  }
  bool Format(const PaldorCompactAddress& address, std::string& out) override {
    return FormatPaldorCompactAddress(out, address);
  }
  bool IsEmpty(const PaldorCompactAddress& a) const override { return a.device == 0; }
  bool IsBit(const PaldorCompactAddress& a) const override;
  bool IsWord(const PaldorCompactAddress& a) const override;
  int16_t Unreadable() override;
  int16_t CheckRange(const char* text, const PaldorCompactAddress& a) override;
  int Compare(const PaldorCompactAddress& a, const PaldorCompactAddress& b) override;
  int32_t SplitDatatype(const PaldorCompactAddress& a) override;
  int SuffixOnBase(const PaldorCompactAddress& base, int32_t datatype) override;

  // 8 for X and Y, 10 for the other devices, 0 for any other first
  // character.
  int16_t AddressBase(char* text) override;
  // Counters C200 to C255 count in 32 bits.
  int16_t GetDefaultDatatype(char* address, int32_t* datatype) override;
  int16_t BWC_TerminalSupportsPreset(int16_t flags) override;
  int16_t GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits, int16_t* stopBits,
                                  char* parity) override;
  // The device entry dialog (KzEntryDialog.cpp).
  int16_t IOEntry(char* address, char* buf, uint16_t len, int16_t digital) override;

 private:
  const PaldorCompactLibrary& library_;
};
