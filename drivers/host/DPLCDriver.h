#pragma once
// The host's wrapper of one PLC driver library. Every use of a driver library
// in the program goes through a DPLCDriver: it loads the library by path,
// binds the ld_* entry points by name, opens one driver handle and forwards
// each operation with that handle. I/O addresses may carry a station prefix
// ("3>D100"); the wrapper strips it before the library sees the address and
// puts it back on every address it returns.
//
// Texts that the library returns come back through buffers of 255 characters,
// so an output string holds at most 254 characters; it is defined only when
// the operation returned success. Address texts are handed to the library as
// writable copies (some libraries upper-case them in place); the caller's
// strings are never changed except the documented outputs.
//
// Tests of other subsystems bind a wrapper to test functions with the
// LdEntryPoints constructor (see tests/support/TestDriver.h).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "drivers/host/LdEntryPoints.h"
#include "platform/Archive.h"

// The application flags handed to every library that offers ld_SetAppFlags.
// 0xFFFFFFFF until the program sets its flags at the end of its start-up.
void SetDriverAppFlags(uint32_t flags);
uint32_t GetDriverAppFlags();

// An address text split at its station prefix: the characters up to and
// including the first '>'.
struct StationAddress {
  std::string prefix;   // "3>" (empty when the text has no '>')
  std::string address;  // "D100" (the whole text when there is no '>')
  int32_t station = 0;  // the leading signed decimal number; 0 without '>' or digits
};
StationAddress SplitStationPrefix(const std::string& text);

// True when a text can be a key or value of a driver configuration string:
// it holds no ';', '=' or line feed (the driver's transaction string has no
// escaping, so such a text would carry other settings to the terminal).
bool IsSafeDriverConfigText(const std::string& text);

// How every wrapper opens its library: dlopen(path, RTLD_NOW | RTLD_LOCAL),
// unless another opener is installed (tests count the loads through one
// that calls OpenDriverLibrary). Answers the module or null.
using DriverLibraryOpener = std::function<void*(const std::string& path)>;
void* OpenDriverLibrary(const std::string& path);
// Installs an opener (an empty one puts the default back); answers the one
// it replaces.
DriverLibraryOpener SetDriverLibraryOpener(DriverLibraryOpener opener);

// Looks every entry point up by name in a library opened with dlopen; null
// where the library does not offer the name.
LdEntryPoints LookUpDriverEntryPoints(void* module);

class DPLCDriver {
 public:
  // Loads the library at path and binds it. Test IsValid afterwards; an
  // invalid wrapper may only be destroyed.
  explicit DPLCDriver(const std::string& path);
  // Binds the wrapper to entry points that are already in memory (no library
  // is loaded or unloaded). Validity, the application flags and ld_Init follow
  // the same rules as for a loaded library. path is what GetPath/GetName say.
  DPLCDriver(const LdEntryPoints& entries, const std::string& path);
  ~DPLCDriver();
  DPLCDriver(const DPLCDriver&) = delete;
  DPLCDriver& operator=(const DPLCDriver&) = delete;

  int32_t IsValid() const { return valid_; }
  const std::string& GetPath() const { return path_; }
  // The file name without folder and extension ("/x/modbus_drv.so" gives
  // "modbus_drv").
  std::string GetName() const;
  int32_t GetDriverHandle() const { return driverHandle_; }
  const LdEntryPoints& GetEntryPoints() const { return entries_; }

  // Errors.
  std::string GetLastErrorText(std::string& text);
  std::string GetLastErrorText();
  // The last address call that failed (ValidateIO, SplitIO, BuildIO, AddIO,
  // SubtractIO, CmpIO, IOToConvNotation, GetDefaultDatatype): its address,
  // and the library's error text when that call set one (empty when it set
  // none). A library that cannot parse an address sets no error, and its
  // last error then belongs to an earlier call (a "Not supported" of
  // another entry), which says nothing of the address.
  const std::string& GetFailedAddress() const { return failedAddress_; }
  const std::string& GetFailedAddressError() const { return addressError_; }

  // Identification and selection.
  int16_t GetBrandName(std::string& brand);
  int16_t GetNoOfProtocols();
  int16_t GetProtocol(int16_t protocol, std::string& uiName, std::string& name);
  int16_t FindProtocol(const std::string& name, int16_t& protocol);
  int16_t GetNoOfPLCModels(int16_t protocol);
  int16_t GetPLCModel(int16_t protocol, int16_t model, std::string& uiName, std::string& name);
  int16_t FindPLCModel(int16_t protocol, const std::string& name, int16_t& model);
  int16_t SelectPLCModel(const std::string& protocolName, const std::string& modelName);
  int16_t GetSelectedPLCModel(std::string& protocolName, std::string& modelName);
  int16_t IsFunctionSupported(int16_t function);
  // 1 when the library does not offer the entry point.
  int16_t IsFunctionValidOnPort(int16_t function, int16_t port);
  int16_t GetInterfaceVersions(int16_t& v1, int16_t& v2, int16_t& v3, int16_t& v4);

  // Driver images and information. A null terminal type asks for the general
  // image. Libraries of the older generation answer -4 for
  // GetDriverSupportsTerminal and 0 for the two terminal image calls.
  int16_t GetDriverInfo(std::string& description, int32_t& version, int32_t& driverId);
  int32_t GetDriverBinarySize();
  int16_t GetDriverBinary(uint8_t* buffer, int32_t offset, int32_t length);
  int16_t GetDriverSupportsTerminal(const std::string& terminalType);
  int32_t GetDriverBinarySizeForTerminal(const char* terminalType);
  int16_t GetDriverBinaryForTerminal(const char* terminalType, uint8_t* buffer, int32_t offset,
                                     int32_t length);
  // True when the library's version block lists generated driver images:
  // placeholders of the right size and layout without terminal-side code,
  // which must not be downloaded into a terminal.
  bool HasGeneratedDriverImages() const;

  // Address operations; every address may carry a station prefix.
  // An empty address is valid without asking the library.
  int16_t ValidateIO(const std::string& address);
  // On success the result gets the text's prefix.
  int16_t IOToConvNotation(const std::string& address, std::string& neutral);
  int16_t IOFromConvNotation(const std::string& neutral, std::string& address);
  int16_t SubtractIO(const std::string& a, const std::string& b, int32_t& difference);
  // On success the result gets the address's prefix.
  int16_t AddIO(const std::string& address, int32_t n, std::string& result);
  // Addresses of different stations compare by station number (order -1 or
  // 1, result 1) without asking the library.
  int16_t CmpIO(const std::string& a, const std::string& b, int16_t& order);
  int16_t IsDatatypeSupported(const std::string& address, int32_t datatype);
  int16_t GetDatatypeString(int32_t datatype, std::string& suffix, std::string& name,
                            int16_t& code);
  int16_t GetDefaultDatatype(const std::string& address, int32_t& datatype);
  int16_t IsDigital(const std::string& address);
  int16_t IsAnalog(const std::string& address);
  int16_t AddressBase(const std::string& address);
  int16_t MaxLenAddress();
  // Empties base first; on success a non-empty address gives prefix + base.
  int16_t SplitIO(const std::string& address, std::string& base, int32_t& datatype,
                  int16_t& index);
  // On success a non-empty built address gets the base's prefix.
  int16_t BuildIO(const std::string& base, int32_t datatype, int16_t index, std::string& address);
  // 0 when the library does not offer the entry point.
  int16_t GetDatatypeInfo(int32_t datatype, int16_t& kind, int16_t& isSigned, double& minimum,
                          double& maximum, double& lowLimit, double& highLimit, double& factor,
                          double& offset, int16_t& width, int16_t& decimals);
  // The library's own address entry, started with the address; edited holds
  // the result (with the address's prefix) on success.
  int16_t IOEntry(const std::string& address, std::string& edited);

  // Driver-side symbolic I/O names.
  int16_t ION_IsIONamingEnabled();
  int16_t ION_NameToIO(const std::string& name, std::string& address);
  int16_t ION_IOToName(const std::string& address, std::string& name);
  int16_t ION_IOToComment(const std::string& address, std::string& comment);
  int16_t ION_IOFindGE(const std::string& key, std::string& address, std::string& name);
  int16_t ION_IOFindFirst(std::string& address, std::string& name);
  int16_t ION_IOFindNext(std::string& address, std::string& name);
  int16_t ION_IOFindPrev(std::string& address, std::string& name);
  int16_t ION_IOFindLast(std::string& address, std::string& name);
  int16_t ION_IOFindCurr(std::string& address, std::string& name);
  // The key is passed as it is (no station handling).
  int16_t ION_NameFindGE(const std::string& key, std::string& name, std::string& address);
  int16_t ION_NameFindFirst(std::string& name, std::string& address);
  int16_t ION_NameFindNext(std::string& name, std::string& address);
  int16_t ION_NameFindPrev(std::string& name, std::string& address);
  int16_t ION_NameFindLast(std::string& name, std::string& address);
  int16_t ION_NameFindCurr(std::string& name, std::string& address);

  // Compound validation.
  int16_t NeedsCompoundValidate();
  int16_t CompoundClear();
  int16_t CompoundAddIO(const std::string& address, int32_t datatype, int32_t length);
  int16_t CompoundValidate();
  int32_t GetNCompoundValidateErrors();
  int16_t GetCompoundValidationError(int16_t index, int16_t& code, std::string& address,
                                     std::string& text, int32_t& a, int32_t& b);

  // Settings.
  int16_t Configure(int16_t portCount, const int16_t* portCodes, const char* const* portNames);
  int16_t CanRunWithResources(int16_t count, const int16_t* resources);
  int16_t GetNoOfConfigurationStrings();
  int16_t GetConfigurationString(int16_t index, std::string& key, std::string& value);
  int16_t StartConfigurationStrings();
  // A pair that is not safe (IsSafeDriverConfigText) is not passed on: the
  // user is warned and the call answers 1, so the rest of the batch is kept.
  int16_t SetConfigurationString(const std::string& key, const std::string& value);
  int16_t EndConfigurationStrings();
  int16_t GetConfigurationTransactionStringLen();
  int16_t GetConfigurationTransactionString(std::string& text);
  int16_t SetConfigurationTransactionString(const std::string& text);
  int16_t GetDefaultSerialCommPar(int16_t& port, int32_t& baud, int16_t& dataBits,
                                  int16_t& stopBits, char& parity);

  // Backward compatibility.
  int16_t BWC_GetPLCPortParameters(int16_t& station, int16_t& node);
  int16_t BWC_SetPLCPortParameters(int32_t station, int32_t node);
  int16_t BWC_GetPaldorIONaming(std::string& nameFile);
  int16_t BWC_SetPaldorIONaming(const std::string& nameFile);
  int16_t BWC_TerminalSupportsPreset(int16_t flags);

  // Optional entries without the handle.
  // 0 when the library does not offer it (only the Paldor family does).
  int16_t SupportsPaldorIONaming();
  // Does nothing when the library does not offer it.
  void SetAppFlags(uint32_t flags);
  // 0 when the library does not offer it.
  int16_t ShowHelp(int32_t command, int32_t data);
  // The help file ShowHelp opens: the library's path with the extension
  // ".hlp" ("/x/modbus_drv.so" gives "/x/modbus_drv.hlp"); empty when the
  // library offers no help or the file is not there.
  std::string GetHelpFile() const;
  bool HasHelp() const { return !GetHelpFile().empty(); }

 private:
  void Bind(const LdEntryPoints& entries);
  int16_t LastErrorCode();
  // An address call: when it fails, what it left of the library's last
  // error (the code before it tells whether it set one).
  template <class Call>
  int16_t AddressCall(const std::string& address, Call&& call);
  void NoteAddressFailure(const std::string& address, int16_t codeBefore);
  struct ErrorMark {
    int16_t code = 0;
    std::string text;
  };

  void* module_ = nullptr;  // dlopen handle; null when bound in memory or not loaded
  int32_t valid_ = 0;
  int32_t driverHandle_ = 0;
  std::string path_;
  LdEntryPoints entries_;
  std::string failedAddress_;
  std::string addressError_;  // the library's own text for it; empty when it set none
  ErrorMark addressMark_;     // the last error an address call set
};

// One configuration string of the project's driver: a (key, value) pair as
// the driver named it.
class DriverConfigEntry : public ArchiveObject {
  JV_DECLARE_SERIAL(DriverConfigEntry)
 public:
  DriverConfigEntry() = default;
  DriverConfigEntry(std::string key, std::string value);
  DriverConfigEntry(const DriverConfigEntry&) = default;
  DriverConfigEntry& operator=(const DriverConfigEntry& other);

  const std::string& GetKey() const { return key_; }
  const std::string& GetValue() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }

  // 1 when key and value are both byte-for-byte equal.
  int32_t Equals(const DriverConfigEntry& other) const;
  int32_t Differs(const DriverConfigEntry& other) const { return !Equals(other); }
  // Key, then value, as archive strings.
  void Serialize(Archive& ar) override;
  // 0 for keys beginning with "NoTrans_" (any case): those are left out when
  // two projects' driver configurations are compared.
  int32_t IsTransferable() const;

 private:
  std::string key_;
  std::string value_;
};

// The controller system of a project: driver library file name (no folder,
// no extension), protocol name and PLC model name.
class DriverIdentity {
 public:
  DriverIdentity() = default;
  // Maps the names of the old all-in-one libraries to their successors.
  DriverIdentity(std::string driver, std::string protocol, std::string model);
  // From the legacy controller table: the first row whose link codes match
  // and whose model list has the model code with this variant (or, in the
  // second form, this variant text, any case). Not found: the empty identity.
  DriverIdentity(int32_t modelCode, int16_t variant, int32_t linkCodeA, int32_t linkCodeB);
  DriverIdentity(int32_t modelCode, const std::string& variantText, int32_t linkCodeA,
                 int32_t linkCodeB);
  DriverIdentity(const DriverIdentity& other) = default;
  DriverIdentity& operator=(const DriverIdentity& other);

  bool operator==(const DriverIdentity& other) const;
  bool operator!=(const DriverIdentity& other) const { return !(*this == other); }

  const std::string& GetDriver() const { return driver_; }
  const std::string& GetProtocol() const { return protocol_; }
  const std::string& GetModel() const { return model_; }
  bool IsEmpty() const { return driver_.empty() && protocol_.empty() && model_.empty(); }

  // The user's default controller system (profile section "General").
  void SaveAsDefault() const;
  void LoadDefault();
  // 1 when no text is empty and the driver list can load this identity.
  int32_t IsInstalled() const;

  // Look-ups in the legacy controller table by the identity's names.
  int32_t GetLegacyModelCode() const;
  int16_t GetLegacyModelSubCode() const;
  std::string GetLegacyModelText() const;
  std::string GetLegacyModelName() const;
  int32_t GetLegacyProtocolCode() const;
  int32_t GetLegacyProtocolFlags() const;

  void MapLegacyDriverName();

 private:
  std::string driver_;
  std::string protocol_;
  std::string model_;
};

// The model code of a controller model name in the legacy controller table
// (any of its four name columns, any case); 0 when unknown.
int32_t FindLegacyModelCode(const std::string& name);
