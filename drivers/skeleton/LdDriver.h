#pragma once
// The driver objects behind the handles of a driver library.
//
// CLdDriver has one virtual operation per handle-taking entry point, with the
// entry point's arguments without the handle; its defaults answer "not
// supported" (-4, result 0). CLdGenericDriver implements what all drivers
// share; each library derives one protocol class from it, usually through
// CLdTableDriver (settings and constants as tables) and CLdAddressDriver
// (the address syntax engine on a device table) or CLdRecordDriver (the
// address operations on a syntax of the protocol's own).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/skeleton/LdTables.h"

class CLdDriver {
 public:
  CLdDriver() = default;
  virtual ~CLdDriver() = default;
  CLdDriver(const CLdDriver&) = delete;
  CLdDriver& operator=(const CLdDriver&) = delete;

  virtual int16_t Init();
  virtual int32_t GetAppFlags();
  virtual int16_t GetLastError();
  virtual int16_t GetLastErrorText(char* buf, uint16_t len);
  virtual int16_t SelectPLCModel(const char* protocolName, const char* modelName);
  virtual int16_t GetSelectedPLCModel(char* protocolName, uint16_t protocolLen, char* modelName,
                                      uint16_t modelLen);
  virtual int16_t IsFunctionSupported(int16_t function);
  virtual int16_t IsFunctionValidOnPort(int16_t function, int16_t port);
  virtual int16_t GetInterfaceVersions(int16_t* v1, int16_t* v2, int16_t* v3, int16_t* v4);
  virtual int16_t GetDriverInfo(char* description, uint16_t len, int32_t* version,
                                int32_t* driverId);
  virtual int32_t GetDriverBinarySize();
  virtual int16_t GetDriverBinary(uint8_t* buf, int32_t offset, int32_t length);
  virtual int16_t GetDriverSupportsTerminal(const char* terminalType);
  virtual int32_t GetDriverBinarySizeForTerminal(const char* terminalType);
  virtual int16_t GetDriverBinaryForTerminal(const char* terminalType, uint8_t* buf,
                                             int32_t offset, int32_t length);
  virtual int16_t SetLanguage(int16_t language);
  virtual int16_t GetLanguage(int16_t* language);
  virtual int16_t ValidateIO(char* address);
  virtual int16_t IOToConvNotation(char* address, char* buf, uint16_t len);
  virtual int16_t IOFromConvNotation(char* conv, char* buf, uint16_t len);
  virtual int16_t SubtractIO(char* a, char* b, int32_t* difference);
  virtual int16_t AddIO(char* address, int32_t n, char* buf, uint16_t len);
  virtual int16_t CmpIO(char* a, char* b, int16_t* order);
  virtual int16_t IsDatatypeSupported(char* address, int32_t datatype);
  virtual int16_t GetDatatypeString(int32_t datatype, char* suffix, uint16_t suffixLen,
                                    char* name, uint16_t nameLen, int16_t* code);
  virtual int16_t GetDefaultDatatype(char* address, int32_t* datatype);
  virtual int16_t IsDigital(char* address);
  virtual int16_t IsAnalog(char* address);
  virtual int16_t AddressBase(char* address);
  virtual int16_t MaxLenAddress();
  virtual int16_t SplitIO(char* address, char* base, uint16_t len, int32_t* datatype,
                          int16_t* index);
  virtual int16_t BuildIO(char* base, int32_t datatype, int16_t index, char* buf, uint16_t len);
  virtual int16_t ION_IsIONamingEnabled();
  virtual int16_t ION_NameToIO(char* name, char* io, uint16_t len);
  virtual int16_t ION_IOToName(char* io, char* name, uint16_t len);
  virtual int16_t ION_IOToComment(char* io, char* comment, uint16_t len);
  virtual int16_t ION_NameGetDatatype(char* name, int32_t* datatype);
  virtual int16_t ION_IOFindGE(char* key, char* io, uint16_t ioLen, char* name, uint16_t nameLen);
  virtual int16_t ION_IOFindFirst(char* io, uint16_t ioLen, char* name, uint16_t nameLen);
  virtual int16_t ION_IOFindNext(char* io, uint16_t ioLen, char* name, uint16_t nameLen);
  virtual int16_t ION_IOFindPrev(char* io, uint16_t ioLen, char* name, uint16_t nameLen);
  virtual int16_t ION_IOFindLast(char* io, uint16_t ioLen, char* name, uint16_t nameLen);
  virtual int16_t ION_IOFindCurr(char* io, uint16_t ioLen, char* name, uint16_t nameLen);
  virtual int16_t ION_NameFindGE(char* key, char* name, uint16_t nameLen, char* io,
                                 uint16_t ioLen);
  virtual int16_t ION_NameFindFirst(char* name, uint16_t nameLen, char* io, uint16_t ioLen);
  virtual int16_t ION_NameFindNext(char* name, uint16_t nameLen, char* io, uint16_t ioLen);
  virtual int16_t ION_NameFindPrev(char* name, uint16_t nameLen, char* io, uint16_t ioLen);
  virtual int16_t ION_NameFindLast(char* name, uint16_t nameLen, char* io, uint16_t ioLen);
  virtual int16_t ION_NameFindCurr(char* name, uint16_t nameLen, char* io, uint16_t ioLen);
  virtual int16_t NeedsCompoundValidate();
  virtual int16_t CompoundClear();
  virtual int16_t CompoundAddIO(char* address, int32_t datatype, int32_t length);
  virtual int16_t CompoundValidate();
  virtual int32_t GetNCompoundValidateErrors();
  virtual int16_t GetCompoundValidationError(int16_t i, int16_t* code, char* address,
                                             uint16_t addressLen, char* text, uint16_t textLen,
                                             int32_t* a, int32_t* b);
  virtual int16_t IOEntry(char* address, char* buf, uint16_t len, int16_t digital);
  virtual int16_t Configure(int16_t portCount, const int16_t* portCodes,
                            const char* const* portNames);
  virtual int16_t IsResourceUsed(int16_t resource);
  virtual int16_t CanRunWithResources(int16_t count, const int16_t* resources);
  virtual int16_t SetDefaultConfiguration();
  virtual int16_t GetNoOfConfigurationStrings();
  virtual int16_t GetConfigurationString(int16_t i, char* key, uint16_t keyLen, char* value,
                                         uint16_t valueLen);
  virtual int16_t StartConfigurationStrings();
  virtual int16_t SetConfigurationString(const char* key, const char* value);
  virtual int16_t EndConfigurationStrings();
  virtual int16_t GetConfigurationTransactionStringLen();
  virtual int16_t GetConfigurationTransactionString(char* buf, uint16_t len);
  virtual int16_t SetConfigurationTransactionString(const char* text);
  virtual int16_t GetDefaultSerialCommPar(int16_t* port, int32_t* baud, int16_t* dataBits,
                                          int16_t* stopBits, char* parity);
  virtual int16_t BWC_GetPLCPortParameters(int16_t* a, int16_t* b);
  virtual int16_t BWC_SetPLCPortParameters(int32_t a, int32_t b);
  virtual int16_t BWC_GetPaldorIONaming(char* buf, uint16_t len);
  virtual int16_t BWC_SetPaldorIONaming(const char* text);
  virtual int16_t BWC_TerminalSupportsPreset(int16_t flags);
  virtual int16_t GetDefaultClockIO(char* buf, uint16_t len);
  virtual int16_t GetBitmaps(void* a, void* b, void* c);
  virtual int16_t TerminalSupportsLoadableDrivers(int16_t flag);
  virtual int16_t GetDatatypeInfo(int32_t datatype, int16_t* kind, int16_t* isSigned,
                                  double* minimum, double* maximum, double* lowLimit,
                                  double* highLimit, double* factor, double* offset,
                                  int16_t* width, int16_t* decimals);
};

// The driver information of one protocol of the library: the version of its
// general image (major, minor, patch bytes), its driver id and description.
int16_t LdGetDriverInfoOf(int protocolIndex, char* description, uint16_t len, int32_t* version,
                          int32_t* driverId);

struct LdConfigPair {
  std::string key;
  std::string value;
};

struct LdCompoundEntry {
  std::string address;
  int32_t datatype;
  int32_t length;
};

struct LdCompoundError {
  int16_t code;
  std::string address;
  std::string message;
  int32_t a;
  int32_t b;
};

class CLdGenericDriver : public CLdDriver {
 public:
  // Selects the given protocol and model by name and, when that succeeds,
  // sets the default configuration: the Init of every protocol class.
  int16_t InitWith(const char* protocolName, const char* modelName);

  int16_t SelectPLCModel(const char* protocolName, const char* modelName) override;
  int16_t GetSelectedPLCModel(char* protocolName, uint16_t protocolLen, char* modelName,
                              uint16_t modelLen) override;
  int16_t IsFunctionSupported(int16_t function) override;
  int16_t IsFunctionValidOnPort(int16_t function, int16_t port) override;
  int16_t GetInterfaceVersions(int16_t* v1, int16_t* v2, int16_t* v3, int16_t* v4) override;
  int16_t GetDriverInfo(char* description, uint16_t len, int32_t* version,
                        int32_t* driverId) override;
  int32_t GetDriverBinarySize() override;
  int16_t GetDriverBinary(uint8_t* buf, int32_t offset, int32_t length) override;
  int16_t GetDriverSupportsTerminal(const char* terminalType) override;
  int32_t GetDriverBinarySizeForTerminal(const char* terminalType) override;
  int16_t GetDriverBinaryForTerminal(const char* terminalType, uint8_t* buf, int32_t offset,
                                     int32_t length) override;
  int16_t SetLanguage(int16_t language) override;
  int16_t GetLanguage(int16_t* language) override;
  // Every library writes an address for conversion the same way: the pair
  // SimplIO=<address>; of a valid address.
  int16_t IOToConvNotation(char* address, char* buf, uint16_t len) override;
  int16_t IOFromConvNotation(char* conv, char* buf, uint16_t len) override;
  int16_t IsDatatypeSupported(char* address, int32_t datatype) override;
  int16_t GetDatatypeString(int32_t datatype, char* suffix, uint16_t suffixLen, char* name,
                            uint16_t nameLen, int16_t* code) override;
  int16_t NeedsCompoundValidate() override { return 0; }
  int16_t CompoundClear() override;
  int16_t CompoundAddIO(char* address, int32_t datatype, int32_t length) override;
  int32_t GetNCompoundValidateErrors() override;
  int16_t GetCompoundValidationError(int16_t i, int16_t* code, char* address,
                                     uint16_t addressLen, char* text, uint16_t textLen,
                                     int32_t* a, int32_t* b) override;
  int16_t CanRunWithResources(int16_t count, const int16_t* resources) override;
  int16_t StartConfigurationStrings() override;
  int16_t SetConfigurationString(const char* key, const char* value) override;
  int16_t GetDatatypeInfo(int32_t datatype, int16_t* kind, int16_t* isSigned, double* minimum,
                          double* maximum, double* lowLimit, double* highLimit, double* factor,
                          double* offset, int16_t* width, int16_t* decimals) override;

  const std::string& SelectedProtocolName() const { return protocolName_; }
  const std::string& SelectedModelName() const { return modelName_; }
  int16_t SelectedProtocolIndex() const { return protocolIndex_; }
  int16_t SelectedModelIndex() const { return modelIndex_; }

 protected:
  // The pending pairs between StartConfigurationStrings and
  // EndConfigurationStrings, in the order they were set.
  const std::vector<LdConfigPair>& PendingPairs() const { return pending_; }
  void ClearPendingPairs() { pending_.clear(); }

  // The EndConfigurationStrings of most protocol classes: for each pending
  // pair whose key equals one of keys exactly, apply(index of the key, value);
  // then the pairs are deleted. Returns 1.
  template <class Apply>
  int16_t ApplyPendingPairs(std::initializer_list<const char*> keys, Apply apply) {
    for (const LdConfigPair& pair : pending_) {
      int index = 0;
      for (const char* key : keys) {
        if (pair.key == key) apply(index, pair.value);
        ++index;
      }
    }
    pending_.clear();
    return 1;
  }

  // The protocol record of the selected protocol (null when the index is out
  // of range, -5).
  const LdProtocolRecord* SelectedProtocol();

  // The row of the library's datatype table that GetDatatypeString and
  // GetDatatypeInfo answer from (the shared table unless the library has a
  // variant of its own); null for a flag it does not know.
  virtual const LdDatatypeRow* DatatypeRow(int32_t flag) const { return LdFindDatatype(flag); }

 private:
  std::string protocolName_;
  int16_t protocolIndex_ = 0;
  std::string modelName_;
  int16_t modelIndex_ = 0;
  std::vector<LdCompoundEntry> compoundEntries_;
  std::vector<LdCompoundError> compoundErrors_;
  int16_t language_ = 0;
  std::vector<LdConfigPair> pending_;
};
