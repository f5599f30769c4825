/*
 * Builds the settings controls that the MODBUS drivers share, each bound to a settings row chosen
 * by the caller, so drivers with different tables can use them.
 */
#include "drivers/modbus/ModbusPages.h"

void AddModbusStation(CLdFormPage& page, CLdTableDriver& driver, int row, const char* label) {
  page.Group("Station selection").Number(191, label, {0, 63, true}, driver, row);
}

void AddModbusBlockSize(CLdFormPage& page, CLdTableDriver& driver, int row, LdNumberRule rule) {
  page.Group("Comm setting").Number(192, "&Max block size", rule, driver, row, "&bytes per message");
}

std::unique_ptr<CLdFormPage> MakeModbusDataFormatPage(CLdTableDriver& driver, int formatRow) {
  auto page = std::make_unique<CLdFormPage>(3);
  // The radio values 0 and 1 are what the format row stores, so swapping them would reverse the
  // meaning of saved settings.
  page->Radios({{1011, "&Motorola", 0, "W0: MSB   W1: LSB"}, {1012, "&Intel", 1, "W0: LSB   W1: MSB"}},
               driver, formatRow);
  return page;
}
