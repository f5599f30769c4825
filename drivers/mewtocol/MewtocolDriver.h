#pragma once
// The MEWTOCOL-COM protocol class: the address syntax of the FP-series PLCs
// (27 device prefixes, word-and-bit numbering of the bit devices, station
// prefix "n:"), one setting (the default station) and its settings page.

#include "drivers/skeleton/LdAddressSyntax.h"

class CMewtocolDriver : public CLdAddressDriver {
 public:
  static constexpr const char* kStationKey = "DefaultStation";
  static constexpr int16_t kDefaultStation = 1;

  CMewtocolDriver();

  int16_t Init() override;
  int16_t CompoundValidate() override { return 1; }
  int16_t Configure(int16_t portCount, const int16_t* portCodes,
                    const char* const* portNames) override;
  int16_t IsResourceUsed(int16_t) override { return 0; }
  int16_t SetDefaultConfiguration() override;
  int16_t GetNoOfConfigurationStrings() override { return 1; }
  int16_t GetConfigurationString(int16_t i, char* key, uint16_t keyLen, char* value,
                                 uint16_t valueLen) override;
  int16_t EndConfigurationStrings() override;
  int16_t GetConfigurationTransactionStringLen() override;
  int16_t GetConfigurationTransactionString(char* buf, uint16_t len) override;
  int16_t SetConfigurationTransactionString(const char* text) override;
  int16_t GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits,
                                  int16_t* stopBits, char* parity) override;
  int16_t GetDefaultClockIO(char* buf, uint16_t len) override;

  int16_t GetDefaultStation() const { return defaultStation_; }
  void SetDefaultStation(int16_t station) { defaultStation_ = station; }

 private:
  std::string TransactionString() const;

  int16_t defaultStation_ = kDefaultStation;
};
