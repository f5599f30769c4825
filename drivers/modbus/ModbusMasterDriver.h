#pragma once
// The MODBUS master protocol class (ASCII and RTU framing): the register
// reference syntax in its three addressing forms, the data format, default
// station, block size and controller clock register, and a four-page
// settings sheet.

#include <string>

#include "drivers/modbus/ModbusFamilyDriver.h"

class CModbusMasterDriver : public CModbusFamilyDriver {
 public:
  // Rows of the settings table.
  enum Row { kStation, kFormat, kAddrForm, kBlockSize, kMaxAddress, kAddressBase, kClock };

  CModbusMasterDriver();

  ModbusAddressing Addressing() const override;
  int16_t GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits,
                                  int16_t* stopBits, char* parity) override;

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override;
  std::string CustomSettingText(int row) override;
  void SetCustomSetting(int row, const std::string& text) override;

 private:
  ModbusAddress clock_;
};
