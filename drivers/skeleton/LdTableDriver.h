#pragma once
// A protocol class described by tables: the protocol and model that Init
// selects, the functions it supports, its address constants, its serial
// defaults, and its settings with their configuration strings and
// transaction string pairs. Most protocol classes differ from one another
// only in these tables and in their address syntax.
//
// Settings are held here, one value per row of the settings table. An
// integer setting keeps the width of its field (a 16-bit field keeps the low
// 16 bits of what it is given); a text setting never holds ';', '=' or a line
// feed, so that no value can add another key to what the terminal receives.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/skeleton/LdDriver.h"

enum class LdSettingKind : uint8_t {
  Int16,   // signed 16-bit field, written signed
  UInt16,  // unsigned 16-bit field, written unsigned
  Int32,
  Text,    // written with AppendConfigLine, read with ReadConfigLine
  Custom,  // held by the protocol class (CustomSettingText / SetCustomSetting)
};

struct LdSettingDef {
  LdSettingKind kind;
  int32_t defaultValue;     // SetDefaultConfiguration (integers)
  const char* defaultText;  // SetDefaultConfiguration (texts; null: empty)
  // Texts: what the setting takes beyond a safe text (null: any safe text);
  // a text it refuses leaves the setting as it was.
  bool (*accepts)(std::string_view text) = nullptr;
};

// Selections that a transaction string pair may stand for besides settings.
inline constexpr int kLdSelectedProtocol = -1;  // index of the selected protocol
inline constexpr int kLdSelectedModel = -2;     // index of the selected PLC model

// One named configuration string: its key and the setting it shows.
struct LdConfigKey {
  const char* key;
  int setting;
};

// One pair of the transaction string, in writing order.
struct LdTransactionKey {
  const char* key;         // written
  int setting;             // a row of the settings table, or a selection
  int32_t absentValue;     // what reading gives when the key is absent
  const char* absentText;  // the same for texts (null: empty)
  const char* readKey;     // the key searched when reading (null: key)
};

struct LdSerialDefaults {
  int16_t port;
  int32_t baud;
  int16_t dataBits;
  int16_t stopBits;
  char parity;
};

struct LdDriverSpec {
  const char* protocol;  // selected by Init, with the model
  const char* model;
  uint32_t functions;    // bit n set: IsFunctionSupported(n) answers 1
  int16_t addressBase;
  int16_t maxLenAddress;
  LdSerialDefaults serial;
  const LdSettingDef* settings;
  size_t settingCount;
  const LdConfigKey* config;
  size_t configCount;
  const LdTransactionKey* transaction;
  size_t transactionCount;
  int versionListId = 1004;  // the list control of the sheet's version page
  bool tallVersionPage = false;  // the version page of 222 x 145 dialog units
};

class CLdSettingsPage;

// Function masks of IsFunctionSupported.
inline constexpr uint32_t LdFunctions(std::initializer_list<int> numbers) {
  uint32_t mask = 0;
  for (int n : numbers) mask |= uint32_t{1} << n;
  return mask;
}

class CLdTableDriver : public CLdGenericDriver {
 public:
  explicit CLdTableDriver(const LdDriverSpec& spec);

  int16_t Init() override;
  int16_t IsFunctionSupported(int16_t function) override;
  int16_t AddressBase(char*) override { return spec_.addressBase; }
  int16_t MaxLenAddress() override { return spec_.maxLenAddress; }
  int16_t CompoundValidate() override { return 1; }
  int16_t IsResourceUsed(int16_t) override { return 0; }
  int16_t GetDefaultClockIO(char* buf, uint16_t len) override;
  int16_t GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits,
                                  int16_t* stopBits, char* parity) override;

  // The settings sheet with the protocol class's pages; 1 whatever the user
  // did.
  int16_t Configure(int16_t portCount, const int16_t* portCodes, const char* const* portNames) override;
  int16_t SetDefaultConfiguration() override;
  int16_t GetNoOfConfigurationStrings() override;
  int16_t GetConfigurationString(int16_t i, char* key, uint16_t keyLen, char* value,
                                 uint16_t valueLen) override;
  int16_t EndConfigurationStrings() override;
  int16_t GetConfigurationTransactionStringLen() override;
  int16_t GetConfigurationTransactionString(char* buf, uint16_t len) override;
  int16_t SetConfigurationTransactionString(const char* text) override;

  // The settings, by their row in the settings table.
  int32_t Setting(int row) const { return ints_[static_cast<size_t>(row)]; }
  void SetSetting(int row, int32_t value);
  const std::string& TextSetting(int row) const { return texts_[static_cast<size_t>(row)]; }
  // False (the setting unchanged) for a text that could not stand in the
  // transaction string or that the setting does not take.
  bool SetTextSetting(int row, const std::string& text);

  std::string TransactionString();

 protected:
  const LdDriverSpec& Spec() const { return spec_; }
  // The settings pages of the sheet, in their order (the version page
  // follows them).
  virtual std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages();
  // The text of a Custom setting and how a text sets it.
  virtual std::string CustomSettingText(int row);
  virtual void SetCustomSetting(int row, const std::string& text);

 private:
  std::string SettingText(int row);
  void ApplyConfigText(int row, const std::string& text);
  // Selects the protocol (keeping the model where the protocol has it) or
  // the model of the given index. False, with -5 and the selection
  // unchanged, for an index that names none.
  bool SelectProtocolIndex(int32_t index);
  bool SelectModelIndex(int32_t index);

  const LdDriverSpec& spec_;
  std::vector<int32_t> ints_;
  std::vector<std::string> texts_;
};
