#pragma once
// The address operations that the MODBUS master's protocol class shares with
// the slave and the VLC drivers, over the register reference record. The
// drivers differ in how the reference is read, in whether a bit reference
// sorts before a plain one, and in when SubtractIO counts bits.

#include "drivers/modbus/ModbusAddress.h"
#include "drivers/skeleton/LdRecordDriver.h"

struct ModbusFamilyRules {
  const ModbusDialect* dialect;
  bool bitReferencesFirst;      // CmpIO: a reference with a bit before the same without
  bool bitDifferenceNeedsBoth;  // SubtractIO counts bits only when both carry one
};

class CModbusFamilyDriver : public CLdRecordDriver<ModbusAddress> {
 public:
  CModbusFamilyDriver(const LdDriverSpec& spec, const ModbusFamilyRules& rules)
      : CLdRecordDriver(spec), rules_(rules) {}

  // The addressing settings in force.
  virtual ModbusAddressing Addressing() const = 0;

  bool Parse(char* text, ModbusAddress& out) override;
  bool Format(const ModbusAddress& address, std::string& out) override;
  bool IsEmpty(const ModbusAddress& address) const override { return address.registerClass == 0; }
  bool IsBit(const ModbusAddress& address) const override { return IsModbusBitAddress(address); }
  bool Difference(const ModbusAddress& a, const ModbusAddress& b, int32_t& difference) override;
  void Step(ModbusAddress& address, int32_t n) override;
  int Compare(const ModbusAddress& a, const ModbusAddress& b) override;

 private:
  const ModbusFamilyRules& rules_;
};
