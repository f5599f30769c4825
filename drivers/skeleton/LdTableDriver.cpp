/*
 * Implements a protocol class from the tables of its LdDriverSpec. Settings live in two arrays
 * indexed by table row, integers and texts, and the configuration and transaction calls convert
 * between those rows and named strings. Incoming integers are narrowed by SetSetting, incoming
 * texts may be refused by SetTextSetting, and Custom rows go to the protocol class through virtual
 * calls. Configuration pairs wait until EndConfigurationStrings, while a transaction string is
 * applied at once.
 */
#include "drivers/skeleton/LdTableDriver.h"

#include "drivers/skeleton/LdConfig.h"
#include "drivers/skeleton/LdError.h"
#include "platform/CRuntime.h"

namespace {

// The cast keeps the low 16 bits and the kind decides the sign: 40000 becomes -25536 as Int16, and
// -1 becomes 65535 as UInt16.
int32_t ToWidth(LdSettingKind kind, int32_t value) {
  switch (kind) {
    case LdSettingKind::Int16: return static_cast<int16_t>(value);
    case LdSettingKind::UInt16: return static_cast<uint16_t>(value);
    default: return value;
  }
}

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

// The spec is held by reference and must outlive the driver. Both arrays have a slot for every
// row, so a row number fits either one whatever its kind. Custom rows are left to
// SetDefaultConfiguration, because a virtual call from this constructor would not reach the
// protocol class.
CLdTableDriver::CLdTableDriver(const LdDriverSpec& spec)
    : spec_(spec), ints_(spec.settingCount, 0), texts_(spec.settingCount) {
  for (size_t i = 0; i < spec_.settingCount; ++i) {
    ints_[i] = ToWidth(spec_.settings[i].kind, spec_.settings[i].defaultValue);
    texts_[i] = Text(spec_.settings[i].defaultText);
  }
}

int16_t CLdTableDriver::Init() { return InitWith(spec_.protocol, spec_.model); }

int16_t CLdTableDriver::IsFunctionSupported(int16_t function) {
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined. With functions 0x5, function 2 answers 1 and function 1 answers 0.
  return function >= 0 && function < 32 && (spec_.functions >> function & 1) ? 1 : 0;
}

int16_t CLdTableDriver::GetDefaultClockIO(char* buf, uint16_t len) {
  return ld::CopyOut("", buf, len);
}

int16_t CLdTableDriver::GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits,
                                                int16_t* stopBits, char* parity) {
  *port = spec_.serial.port;
  *baud = spec_.serial.baud;
  *dataBits = spec_.serial.dataBits;
  *stopBits = spec_.serial.stopBits;
  *parity = spec_.serial.parity;
  return 1;
}

void CLdTableDriver::SetSetting(int row, int32_t value) {
  ints_[static_cast<size_t>(row)] = ToWidth(spec_.settings[row].kind, value);
}

bool CLdTableDriver::SetTextSetting(int row, const std::string& text) {
  if (!ld::IsSafeConfigText(text)) return false;
  const auto accepts = spec_.settings[row].accepts;
  if (accepts && !accepts(text)) return false;
  texts_[static_cast<size_t>(row)] = text;
  return true;
}

// These defaults suit tables without Custom rows: the text reads as empty and a new value is
// ignored. A class that has such rows needs to override both.
std::string CLdTableDriver::CustomSettingText(int) { return {}; }
void CLdTableDriver::SetCustomSetting(int, const std::string&) {}

int16_t CLdTableDriver::SetDefaultConfiguration() {
  for (size_t i = 0; i < spec_.settingCount; ++i) {
    const LdSettingDef& def = spec_.settings[i];
    // Defaults go straight into the arrays without the checks of SetTextSetting, so a default text
    // has to meet those rules already. A Custom row is told its default after the rows above it
    // have been reset.
    if (def.kind == LdSettingKind::Custom)
      SetCustomSetting(static_cast<int>(i), Text(def.defaultText));
    ints_[i] = ToWidth(def.kind, def.defaultValue);
    texts_[i] = Text(def.defaultText);
  }
  return 1;
}

int16_t CLdTableDriver::GetNoOfConfigurationStrings() {
  return static_cast<int16_t>(spec_.configCount);
}

std::string CLdTableDriver::SettingText(int row) {
  switch (spec_.settings[row].kind) {
    case LdSettingKind::Text: return TextSetting(row);
    case LdSettingKind::Custom: return CustomSettingText(row);
    case LdSettingKind::UInt16: return crt::Ultoa(static_cast<uint32_t>(Setting(row)));
    default: return crt::Itoa(Setting(row));
  }
}

int16_t CLdTableDriver::GetConfigurationString(int16_t i, char* key, uint16_t keyLen, char* value,
                                               uint16_t valueLen) {
  if (i < 0 || static_cast<size_t>(i) >= spec_.configCount) return ld::Fail(ld::kErrIndexOutOfRange);
  const LdConfigKey& entry = spec_.config[i];
  // If the key cannot be copied, the call ends before value is written.
  if (!ld::CopyOut(entry.key, key, keyLen)) return 0;
  return ld::CopyOut(SettingText(entry.setting), value, valueLen);
}

// A refused text is dropped silently and the old one stays. A number is narrowed by SetSetting, so
// "70000" for a UInt16 row stores 4464.
void CLdTableDriver::ApplyConfigText(int row, const std::string& text) {
  switch (spec_.settings[row].kind) {
    case LdSettingKind::Text: SetTextSetting(row, text); break;
    case LdSettingKind::Custom: SetCustomSetting(row, text); break;
    default: SetSetting(row, crt::Atoi(text)); break;
  }
}

// The inner loop does not stop at a match, so a key listed twice sets both its rows; a pair that
// matches no key has no effect.
int16_t CLdTableDriver::EndConfigurationStrings() {
  // Pairs are applied in the order they were set: a later pair of the same
  // key wins, and a setting read from text sees the settings before it.
  for (const LdConfigPair& pair : PendingPairs())
    for (size_t i = 0; i < spec_.configCount; ++i)
      if (pair.key == spec_.config[i].key) ApplyConfigText(spec_.config[i].setting, pair.value);
  ClearPendingPairs();
  return 1;
}

std::string CLdTableDriver::TransactionString() {
  std::string text;
  for (size_t i = 0; i < spec_.transactionCount; ++i) {
    const LdTransactionKey& entry = spec_.transaction[i];
    // Selections are tested first because their codes are negative and would index outside the
    // settings table.
    if (entry.setting == kLdSelectedProtocol) {
      ld::AppendInfoLine(text, entry.key, SelectedProtocolIndex());
    } else if (entry.setting == kLdSelectedModel) {
      ld::AppendInfoLine(text, entry.key, SelectedModelIndex());
    } else {
      switch (spec_.settings[entry.setting].kind) {
        case LdSettingKind::Text:
        case LdSettingKind::Custom:
          ld::AppendConfigLine(text, entry.key, SettingText(entry.setting));
          break;
        default:
          ld::AppendInfoLine(text, entry.key, Setting(entry.setting));
          break;
      }
    }
  }
  return text;
}

// Builds the whole string to measure it, so the answer holds until a setting or selection changes.
// The terminating zero is not counted.
int16_t CLdTableDriver::GetConfigurationTransactionStringLen() {
  return static_cast<int16_t>(TransactionString().size());
}

int16_t CLdTableDriver::GetConfigurationTransactionString(char* buf, uint16_t len) {
  return ld::CopyOut(TransactionString(), buf, len);
}

bool CLdTableDriver::SelectProtocolIndex(int32_t index) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  if (index < 0 || index >= lib.protocolCount) return ld::Fail(ld::kErrIndexOutOfRange);
  const LdProtocolRecord& protocol = lib.protocols[index];
  // The current model's name is looked up in the new protocol; if it is not there, the first model
  // is taken, which is why a protocol without models is refused before the array is read.
  int model = LdFindPlcModel(protocol, SelectedModelName(), false);
  if (model < 0) model = 0;
  if (protocol.modelCount <= 0) return ld::Fail(ld::kErrIndexOutOfRange);
  return SelectPLCModel(protocol.name, protocol.models[model].name) != 0;
}

bool CLdTableDriver::SelectModelIndex(int32_t index) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  // The index counts in the model list of the protocol selected at this moment, so the same number
  // can name another model after SelectProtocolIndex.
  const int16_t p = SelectedProtocolIndex();
  if (p < 0 || p >= lib.protocolCount) return ld::Fail(ld::kErrIndexOutOfRange);
  const LdProtocolRecord& protocol = lib.protocols[p];
  if (index < 0 || index >= protocol.modelCount) return ld::Fail(ld::kErrIndexOutOfRange);
  return SelectPLCModel(protocol.name, protocol.models[index].name) != 0;
}

int16_t CLdTableDriver::SetConfigurationTransactionString(const char* text) {
  const std::string source = text ? text : "";
  // A selection index that names no protocol or model leaves the selection
  // as it was and makes the call answer 0; the settings are read all the
  // same.
  int16_t result = 1;
  // Pairs are read in table order, whatever their order in the text. The protocol row has to stand
  // before the model row for the model index to count in the new protocol's list.
  for (size_t i = 0; i < spec_.transactionCount; ++i) {
    const LdTransactionKey& entry = spec_.transaction[i];
    const char* key = entry.readKey ? entry.readKey : entry.key;
    if (entry.setting == kLdSelectedProtocol || entry.setting == kLdSelectedModel) {
      int32_t index = ld::ReadConfigInt(source, key, entry.absentValue);
      bool selected = entry.setting == kLdSelectedProtocol ? SelectProtocolIndex(index)
                                                           : SelectModelIndex(index);
      if (!selected) result = 0;
      continue;
    }
    switch (spec_.settings[entry.setting].kind) {
      case LdSettingKind::Text: {
        // A value that could not be written back unchanged is dropped.
        std::string value = ld::ReadConfigLine(source, key, Text(entry.absentText));
        // If the absent text is refused as well, the setting keeps what it held.
        if (!SetTextSetting(entry.setting, value)) SetTextSetting(entry.setting, Text(entry.absentText));
        break;
      }
      case LdSettingKind::Custom:
        SetCustomSetting(entry.setting, ld::ReadConfigLine(source, key, Text(entry.absentText)));
        break;
      default:
        SetSetting(entry.setting, ld::ReadConfigInt(source, key, entry.absentValue));
        break;
    }
  }
  return result;
}
