#pragma once
// The protocol class that the six H-series libraries share: the H-series
// address syntax on the library's device set, the range check of the
// selected model (none under the generic model), the default station, and
// the answers of the library's connection. Each library is a row of tables
// (PaldorClassicLibrary) and, where its Part names one, a class of its own
// name over this one.

#include <string>

#include "drivers/paldor_h/PaldorClassicSyntax.h"
#include "drivers/paldor_h/PaldorFamily.h"

// The 24 PLC models of every H-series library, the generic one first.
extern const LdPlcModelRecord kPaldorClassicModels[24];

struct PaldorClassicLibrary {
  LdDriverSpec spec;
  paldor::Connection connection;
  PaldorClassicDevices devices;
  // The library's own settings page (null: the family's station page, when
  // the connection has one).
  std::unique_ptr<CLdSettingsPage> (*page)(CLdTableDriver& driver);
};

class CPaldorClassicDriver : public paldor::CDriver<PaldorClassicAddress> {
 public:
  explicit CPaldorClassicDriver(const PaldorClassicLibrary& library)
      : CDriver(library.spec, library.connection), library_(library), devices_(library.devices) {}

  bool Parse(char* text, PaldorClassicAddress& out) override {
    return ParsePaldorClassicAddress(text, out, devices_);
  }
  bool Format(const PaldorClassicAddress& address, std::string& out) override {
    return FormatPaldorClassicAddress(out, address, devices_);
  }
  bool IsEmpty(const PaldorClassicAddress& a) const override { return a.device == 0; }
  bool IsBit(const PaldorClassicAddress& a) const override { return IsPaldorClassicBitDevice(a, devices_); }
  // Timers and counters have a contact and a current value.
  bool IsWord(const PaldorClassicAddress& a) const override {
    return !IsBit(a) || a.device == 'C' || a.device == 'T';
  }
  // Failures set no error code.
  int16_t CheckRange(const char* text, const PaldorClassicAddress& a) override {
    if (*text == '\0' || SelectedModelName() == kPaldorClassicGenericModel) return 1;
    return CheckPaldorClassicModelRange(SelectedModelName(), a) ? 1 : 0;
  }
  int Compare(const PaldorClassicAddress& a, const PaldorClassicAddress& b) override {
    if (int r = LdOrder(a.station, b.station)) return r;
    if (int r = LdOrder(static_cast<uint8_t>(a.device), static_cast<uint8_t>(b.device))) return r;
    return LdOrder(a.number, b.number);
  }
  // A bit device gives Bit; a word (timers and counters too) adds the
  // datatype of its suffix.
  int32_t SplitDatatype(const PaldorClassicAddress& a) override {
    return (IsBit(a) ? kLdBit : 0) | (IsWord(a) ? LdDatatypeOfSuffix(a.suffix) : 0);
  }
  // The base of the text's first character as it stands.
  int16_t AddressBase(char* text) override {
    return static_cast<int16_t>(PaldorClassicBase(devices_, text ? text[0] : '\0'));
  }

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override {
    if (library_.page) return LdPageList(library_.page(*this));
    return CDriver::SettingsPages();
  }

 private:
  const PaldorClassicLibrary& library_;
  const PaldorClassicDevices& devices_;
};
