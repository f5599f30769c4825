// The exported entry points of a driver library. Each checks its handle and
// forwards to the driver object (Part of the calling protocol that every
// library shares), or answers from the library's own tables.

#include <cstring>
#include <type_traits>

#include "drivers/abi/LdEntryPoints.h"
#include "drivers/skeleton/LdDriver.h"
#include "drivers/skeleton/LdError.h"
#include "drivers/skeleton/LdHandleTable.h"
#include "drivers/skeleton/LdSettingsSheet.h"

// C linkage keeps the plain function name as the symbol, so a host can bind it by name. The
// visibility attribute keeps that symbol exported even in a build that hides symbols by default.
#define LD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Each export looks its handle up anew and keeps no driver pointer between calls, so a handle that
// has been closed is noticed on the next call.
CLdDriver* Obj(int32_t h) { return LdHandleTable::Instance().Get(h); }

// "via object": the handle's driver object answers, 0 for an invalid handle.
#define LD_VIA(call)                      \
  do {                                    \
    if (CLdDriver* d = Obj(h)) return d->call; \
    return 0;                             \
  } while (0)

uint32_t gAppFlags = 0;

// Turns a protocol index from the host into its table record, or sets -5 and gives null. The
// unsigned casts let one comparison cover both ends: with 3 protocols, index 2 passes, 3 fails,
// and -1 becomes 65535 and fails too.
const LdProtocolRecord* Protocol(int16_t protocol) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  if (static_cast<uint16_t>(protocol) >= static_cast<uint16_t>(lib.protocolCount)) {
    ld::Fail(ld::kErrIndexOutOfRange);
    return nullptr;
  }
  return &lib.protocols[static_cast<uint16_t>(protocol)];
}

// Takes the result of Protocol directly, so calls can be nested. A null record passes through
// without touching the last error, because Protocol has already set it; a bad model index sets the
// same code -5.
const LdPlcModelRecord* Model(const LdProtocolRecord* p, int16_t model) {
  if (!p) return nullptr;
  if (static_cast<uint16_t>(model) >= static_cast<uint32_t>(p->modelCount)) {
    ld::Fail(ld::kErrIndexOutOfRange);
    return nullptr;
  }
  return &p->models[static_cast<uint16_t>(model)];
}

}  // namespace

// ---- Opening, closing and errors ----

LD_EXPORT int16_t ld_SetAppFlags(int32_t flags) {
  gAppFlags = static_cast<uint32_t>(flags);
  return 1;
}

// Creates a driver, initializes it and enters it in the handle table; 0 means that one of these
// steps failed. Both version values are written before the first step, so the caller receives them
// even when the result is 0, and both pointers must be valid.
LD_EXPORT int32_t ld_Init(int32_t /*reserved*/, int16_t* version1, int16_t* version2) {
  *version2 = 0x100;
  *version1 = 0x100;
  CLdDriver* driver = LdCreateDriver();
  if (!driver) return 0;
  // Until the table has accepted the driver, this function owns it, so each failing step from here
  // on has to delete it.
  if (!driver->Init()) {
    delete driver;
    return 0;
  }
  int32_t handle = LdHandleTable::Instance().Enter(driver);
  if (!handle) delete driver;
  return handle;
}

// Ends the life of the driver object behind the handle. Nothing else may use the handle or a
// pointer obtained through it afterwards.
LD_EXPORT int16_t ld_Exit(int32_t h) {
  CLdDriver* d = Obj(h);
  if (!d) return 0;
  // The entry goes first and the object second, so the table never refers to an object that has
  // already been deleted.
  LdHandleTable::Instance().Remove(h);
  delete d;
  return 1;
}

// LD_VIA reads the handle from a parameter that must be called h, and it returns on both of its
// paths. A statement placed after it in an export would not run.
LD_EXPORT int32_t ld_GetAppFlags(int32_t h) { LD_VIA(GetAppFlags()); }

LD_EXPORT int16_t ld_GetLastError(int32_t h) {
  // Handle 0 reads the module-wide error instead of a driver's. This is how a host can ask for a
  // reason after ld_Init has returned 0 and there is no driver object to question.
  if (h == 0) return static_cast<int16_t>(ld::LastErrorCode());
  LD_VIA(GetLastError());
}

LD_EXPORT int16_t ld_GetLastErrorText(int32_t h, char* buf, uint16_t len) {
  if (h == 0) {
    // Works on a copy because CopyOut can itself set the last error. If buf is too small, the
    // stored text is replaced by the one for -3, and a second call with a larger buffer then
    // returns that text.
    const std::string text = ld::LastErrorText();
    return ld::CopyOut(text, buf, len);
  }
  LD_VIA(GetLastErrorText(buf, len));
}

// ---- Identification and selection ----

LD_EXPORT int16_t ld_GetVendor(int32_t h, char* buf, uint16_t len) {
  // The answer comes from the library's table and is the same for each handle, yet a valid handle
  // is still required.
  if (!Obj(h)) return 0;
  return ld::CopyOut(LdGetLibraryInfo().vendor, buf, len);
}

LD_EXPORT int16_t ld_GetBrandName(int32_t h, char* buf, uint16_t len) {
  if (!Obj(h)) return 0;
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  // A library without a brand of its own has a null brand and reports its vendor name instead.
  return ld::CopyOut(lib.brand ? lib.brand : lib.vendor, buf, len);
}

LD_EXPORT int16_t ld_GetNoOfProtocols(int32_t h) {
  if (!Obj(h)) return 0;
  return LdGetLibraryInfo().protocolCount;
}

// Fills two buffers one after the other. If the second is too small the result is 0, although
// uiName has already been written, so a caller should use neither text unless the result is 1.
LD_EXPORT int16_t ld_GetProtocol(int32_t h, int16_t protocol, char* uiName, uint16_t uiLen,
                                 char* name, uint16_t nameLen) {
  if (!Obj(h)) return 0;
  const LdProtocolRecord* p = Protocol(protocol);
  // A null record has already set -5 and a short buffer sets -3, so the plain 0 returned here
  // leaves the more exact code in place.
  if (!p || !ld::CopyOut(p->uiName, uiName, uiLen)) return 0;
  return ld::CopyOut(p->name, name, nameLen);
}

// Shared by both protocol searches; byUiName picks which of the two names of a record is compared.
// The index is written on success only, so the caller's variable keeps its old value when the name
// is not found.
static int16_t FindProtocolBy(int32_t h, const char* text, int16_t* protocol, bool byUiName) {
  if (!Obj(h)) return 0;
  int i = LdFindProtocol(text, byUiName);
  // A negative index is the search's sign for no match. Index 0 is a valid hit, so the test must
  // not be changed to treat 0 as a failure.
  if (i < 0) return ld::Fail(ld::kErrNameNotFound);
  *protocol = static_cast<int16_t>(i);
  return 1;
}

LD_EXPORT int16_t ld_FindProtocol(int32_t h, const char* name, int16_t* protocol) {
  return FindProtocolBy(h, name, protocol, false);
}

LD_EXPORT int16_t ld_FindProtocolUI(int32_t h, const char* uiName, int16_t* protocol) {
  return FindProtocolBy(h, uiName, protocol, true);
}

LD_EXPORT int16_t ld_GetNoOfPLCModels(int32_t h, int16_t protocol) {
  if (!Obj(h)) return 0;
  const LdProtocolRecord* p = Protocol(protocol);
  // A result of 0 can stand for a bad handle, a bad protocol index or a protocol without models.
  // The bad index is the case in which Protocol sets -5.
  return p ? static_cast<int16_t>(p->modelCount) : 0;
}

// Model indexes count within one protocol, so the same model number under another protocol names a
// different record.
LD_EXPORT int16_t ld_GetPLCModel(int32_t h, int16_t protocol, int16_t model, char* uiName,
                                 uint16_t uiLen, char* name, uint16_t nameLen) {
  if (!Obj(h)) return 0;
  // The two lookups are chained: a bad protocol index ends in Protocol, a bad model index in
  // Model, and either way a null record arrives here with the error set.
  const LdPlcModelRecord* m = Model(Protocol(protocol), model);
  if (!m || !ld::CopyOut(m->uiName, uiName, uiLen)) return 0;
  return ld::CopyOut(m->name, name, nameLen);
}

// The model counterpart of FindProtocolBy. The protocol index is checked first, so a wrong one
// gives -5, while an unknown name within a valid protocol gives -13.
static int16_t FindModelBy(int32_t h, int16_t protocol, const char* text, int16_t* model,
                           bool byUiName) {
  if (!Obj(h)) return 0;
  const LdProtocolRecord* p = Protocol(protocol);
  // Leaves the code set by Protocol as it is; calling Fail again here would hide that the index
  // was the cause.
  if (!p) return 0;
  int i = LdFindPlcModel(*p, text, byUiName);
  if (i < 0) return ld::Fail(ld::kErrNameNotFound);
  *model = static_cast<int16_t>(i);
  return 1;
}

LD_EXPORT int16_t ld_FindPLCModel(int32_t h, int16_t protocol, const char* name, int16_t* model) {
  return FindModelBy(h, protocol, name, model, false);
}

LD_EXPORT int16_t ld_FindPLCModelUI(int32_t h, int16_t protocol, const char* uiName,
                                    int16_t* model) {
  return FindModelBy(h, protocol, uiName, model, true);
}

// Selection goes by the pair of names, not by the table indexes that the queries above use.
LD_EXPORT int16_t ld_SelectPLCModel(int32_t h, const char* protocolName, const char* modelName) {
  LD_VIA(SelectPLCModel(protocolName, modelName));
}
LD_EXPORT int16_t ld_GetSelectedPLCModel(int32_t h, char* protocolName, uint16_t protocolLen,
                                         char* modelName, uint16_t modelLen) {
  LD_VIA(GetSelectedPLCModel(protocolName, protocolLen, modelName, modelLen));
}
// A 0 does not tell a negative answer of the driver from an invalid handle, which LD_VIA answers
// with 0 as well.
LD_EXPORT int16_t ld_IsFunctionSupported(int32_t h, int16_t function) {
  LD_VIA(IsFunctionSupported(function));
}
LD_EXPORT int16_t ld_IsFunctionValidOnPort(int32_t h, int16_t function, int16_t port) {
  LD_VIA(IsFunctionValidOnPort(function, port));
}
LD_EXPORT int16_t ld_GetInterfaceVersions(int32_t h, int16_t* v1, int16_t* v2, int16_t* v3,
                                          int16_t* v4) {
  LD_VIA(GetInterfaceVersions(v1, v2, v3, v4));
}
LD_EXPORT int16_t ld_SetLanguage(int32_t h, int16_t language) { LD_VIA(SetLanguage(language)); }
LD_EXPORT int16_t ld_GetLanguage(int32_t h, int16_t* language) { LD_VIA(GetLanguage(language)); }

// Takes no handle, so it can be called before ld_Init, and it reports 1 whatever LdShowHelp does.
LD_EXPORT int16_t ld_ShowHelp(int32_t command, int32_t data) {
  LdShowHelp(command, data);
  return 1;
}

// ---- Driver images ----

LD_EXPORT int16_t ld_GetDriverInfo(int32_t h, char* description, uint16_t len, int32_t* version,
                                   int32_t* driverId) {
  LD_VIA(GetDriverInfo(description, len, version, driverId));
}
// The size is returned in 32 bits, unlike the 16-bit status of most entry points, and an invalid
// handle gives size 0.
LD_EXPORT int32_t ld_GetDriverBinarySize(int32_t h) { LD_VIA(GetDriverBinarySize()); }
// The offset and length let a host fetch the image in pieces. Both are passed on unchanged, so
// holding them to the image size is the task of the driver method.
LD_EXPORT int16_t ld_GetDriverBinary(int32_t h, uint8_t* buf, int32_t offset, int32_t length) {
  LD_VIA(GetDriverBinary(buf, offset, length));
}
LD_EXPORT int16_t ld_GetDriverSupportsTerminal(int32_t h, const char* terminalType) {
  LD_VIA(GetDriverSupportsTerminal(terminalType));
}
LD_EXPORT int32_t ld_GetDriverBinarySizeForTerminal(int32_t h, const char* terminalType) {
  LD_VIA(GetDriverBinarySizeForTerminal(terminalType));
}
LD_EXPORT int16_t ld_GetDriverBinaryForTerminal(int32_t h, const char* terminalType, uint8_t* buf,
                                                int32_t offset, int32_t length) {
  LD_VIA(GetDriverBinaryForTerminal(terminalType, buf, offset, length));
}

// ---- Address syntax ----

LD_EXPORT int16_t ld_ValidateIO(int32_t h, char* address) { LD_VIA(ValidateIO(address)); }
// The address parameters in this group are plain char pointers because that is the type the host
// binds. Making one const here would fail the type check at the end of the file.
LD_EXPORT int16_t ld_IOToConvNotation(int32_t h, char* address, char* buf, uint16_t len) {
  LD_VIA(IOToConvNotation(address, buf, len));
}
LD_EXPORT int16_t ld_IOFromConvNotation(int32_t h, char* conv, char* buf, uint16_t len) {
  LD_VIA(IOFromConvNotation(conv, buf, len));
}
// Both operands have the same type, so exchanging them would still compile but would change the
// operation; keep a before b all the way to the driver.
LD_EXPORT int16_t ld_SubtractIO(int32_t h, char* a, char* b, int32_t* difference) {
  LD_VIA(SubtractIO(a, b, difference));
}
LD_EXPORT int16_t ld_AddIO(int32_t h, char* address, int32_t n, char* buf, uint16_t len) {
  LD_VIA(AddIO(address, n, buf, len));
}
// The order comes back through the pointer because the return value is needed as the status, with
// 0 for an invalid handle.
LD_EXPORT int16_t ld_CmpIO(int32_t h, char* a, char* b, int16_t* order) {
  LD_VIA(CmpIO(a, b, order));
}
LD_EXPORT int16_t ld_IsDatatypeSupported(int32_t h, char* address, int32_t datatype) {
  LD_VIA(IsDatatypeSupported(address, datatype));
}
LD_EXPORT int16_t ld_GetDatatypeString(int32_t h, int32_t datatype, char* suffix,
                                       uint16_t suffixLen, char* name, uint16_t nameLen,
                                       int16_t* code) {
  LD_VIA(GetDatatypeString(datatype, suffix, suffixLen, name, nameLen, code));
}
LD_EXPORT int16_t ld_GetDefaultDatatype(int32_t h, char* address, int32_t* datatype) {
  LD_VIA(GetDefaultDatatype(address, datatype));
}
LD_EXPORT int16_t ld_IsDigital(int32_t h, char* address) { LD_VIA(IsDigital(address)); }
LD_EXPORT int16_t ld_IsAnalog(int32_t h, char* address) { LD_VIA(IsAnalog(address)); }
LD_EXPORT int16_t ld_AddressBase(int32_t h, char* address) { LD_VIA(AddressBase(address)); }
LD_EXPORT int16_t ld_MaxLenAddress(int32_t h) { LD_VIA(MaxLenAddress()); }
LD_EXPORT int16_t ld_SplitIO(int32_t h, char* address, char* base, uint16_t len,
                             int32_t* datatype, int16_t* index) {
  LD_VIA(SplitIO(address, base, len, datatype, index));
}
// Takes the same three parts that ld_SplitIO hands out: base, datatype and index.
LD_EXPORT int16_t ld_BuildIO(int32_t h, char* base, int32_t datatype, int16_t index, char* buf,
                             uint16_t len) {
  LD_VIA(BuildIO(base, datatype, index, buf, len));
}
// Six double pointers stand in a row here, from minimum to offset. Exchanging two of them would
// pass both the compiler and the type check at the end, so compare the order with the driver
// method after each change.
LD_EXPORT int16_t ld_GetDatatypeInfo(int32_t h, int32_t datatype, int16_t* kind,
                                     int16_t* isSigned, double* minimum, double* maximum,
                                     double* lowLimit, double* highLimit, double* factor,
                                     double* offset, int16_t* width, int16_t* decimals) {
  LD_VIA(GetDatatypeInfo(datatype, kind, isSigned, minimum, maximum, lowLimit, highLimit, factor,
                         offset, width, decimals));
}
LD_EXPORT int16_t ld_IOEntry(int32_t h, char* address, char* buf, uint16_t len, int16_t digital) {
  LD_VIA(IOEntry(address, buf, len, digital));
}
LD_EXPORT int16_t ld_GetDefaultClockIO(int32_t h, char* buf, uint16_t len) {
  LD_VIA(GetDefaultClockIO(buf, len));
}

// ---- Driver-side symbolic I/O names ----

LD_EXPORT int16_t ld_ION_IsIONamingEnabled(int32_t h) { LD_VIA(ION_IsIONamingEnabled()); }
LD_EXPORT int16_t ld_ION_NameToIO(int32_t h, char* name, char* io, uint16_t len) {
  LD_VIA(ION_NameToIO(name, io, len));
}
LD_EXPORT int16_t ld_ION_IOToName(int32_t h, char* io, char* name, uint16_t len) {
  LD_VIA(ION_IOToName(io, name, len));
}
LD_EXPORT int16_t ld_ION_IOToComment(int32_t h, char* io, char* comment, uint16_t len) {
  LD_VIA(ION_IOToComment(io, comment, len));
}
LD_EXPORT int16_t ld_ION_NameGetDatatype(int32_t h, char* name, int32_t* datatype) {
  LD_VIA(ION_NameGetDatatype(name, datatype));
}
LD_EXPORT int16_t ld_ION_IOFindGE(int32_t h, char* key, char* io, uint16_t ioLen, char* name,
                                  uint16_t nameLen) {
  LD_VIA(ION_IOFindGE(key, io, ioLen, name, nameLen));
}
// Writes one cursor export for each operation. The pasted name gives both the exported symbol and
// the driver method, so IOFindNext becomes ld_ION_IOFindNext and calls ION_IOFindNext.
#define LD_ION_CURSOR(op)                                                                    \
  LD_EXPORT int16_t ld_ION_##op(int32_t h, char* a, uint16_t aLen, char* b, uint16_t bLen) { \
    LD_VIA(ION_##op(a, aLen, b, bLen));                                                      \
  }
// The position of a search has to live in the driver object, since these exports store nothing
// between calls.
LD_ION_CURSOR(IOFindFirst)
LD_ION_CURSOR(IOFindNext)
LD_ION_CURSOR(IOFindPrev)
LD_ION_CURSOR(IOFindLast)
LD_ION_CURSOR(IOFindCurr)
LD_ION_CURSOR(NameFindFirst)
LD_ION_CURSOR(NameFindNext)
LD_ION_CURSOR(NameFindPrev)
LD_ION_CURSOR(NameFindLast)
LD_ION_CURSOR(NameFindCurr)
#undef LD_ION_CURSOR
LD_EXPORT int16_t ld_ION_NameFindGE(int32_t h, char* key, char* name, uint16_t nameLen, char* io,
                                    uint16_t ioLen) {
  // The results start with the kind that is searched for: name before io here, io before name in
  // ld_ION_IOFindGE. The two pairs have equal types, so a swap would go unnoticed by the compiler.
  LD_VIA(ION_NameFindGE(key, name, nameLen, io, ioLen));
}

// ---- Compound validation ----

LD_EXPORT int16_t ld_NeedsCompoundValidate(int32_t h) { LD_VIA(NeedsCompoundValidate()); }
// A compound check spans several calls on one handle. The entries collected in between belong to
// the driver object, so two handles do not share them through this layer.
LD_EXPORT int16_t ld_CompoundClear(int32_t h) { LD_VIA(CompoundClear()); }
LD_EXPORT int16_t ld_CompoundAddIO(int32_t h, char* address, int32_t datatype, int32_t length) {
  LD_VIA(CompoundAddIO(address, datatype, length));
}
LD_EXPORT int16_t ld_CompoundValidate(int32_t h) { LD_VIA(CompoundValidate()); }
LD_EXPORT int32_t ld_GetNCompoundValidateErrors(int32_t h) { LD_VIA(GetNCompoundValidateErrors()); }
// Fetches one error by its index i. The address and the text have separate buffers, each with its
// own length, followed by two further numbers.
LD_EXPORT int16_t ld_GetCompoundValidationError(int32_t h, int16_t i, int16_t* code,
                                                char* address, uint16_t addressLen, char* text,
                                                uint16_t textLen, int32_t* a, int32_t* b) {
  LD_VIA(GetCompoundValidationError(i, code, address, addressLen, text, textLen, a, b));
}

// ---- Settings and configuration ----

LD_EXPORT int16_t ld_Configure(int32_t h, int16_t portCount, const int16_t* portCodes,
                               const char* const* portNames) {
  LD_VIA(Configure(portCount, portCodes, portNames));
}
LD_EXPORT int16_t ld_IsResourceUsed(int32_t h, int16_t resource) { LD_VIA(IsResourceUsed(resource)); }
// The array travels as a bare pointer, so count is the only statement of its length and must not
// exceed the entries the host really supplies.
LD_EXPORT int16_t ld_CanRunWithResources(int32_t h, int16_t count, const int16_t* resources) {
  LD_VIA(CanRunWithResources(count, resources));
}
LD_EXPORT int16_t ld_SetDefaultConfiguration(int32_t h) { LD_VIA(SetDefaultConfiguration()); }
LD_EXPORT int16_t ld_GetNoOfConfigurationStrings(int32_t h) { LD_VIA(GetNoOfConfigurationStrings()); }
LD_EXPORT int16_t ld_GetConfigurationString(int32_t h, int16_t i, char* key, uint16_t keyLen,
                                            char* value, uint16_t valueLen) {
  LD_VIA(GetConfigurationString(i, key, keyLen, value, valueLen));
}
// Start, set and end are separate calls, and this layer does not check that they come in that
// order.
LD_EXPORT int16_t ld_StartConfigurationStrings(int32_t h) { LD_VIA(StartConfigurationStrings()); }
LD_EXPORT int16_t ld_SetConfigurationString(int32_t h, const char* key, const char* value) {
  LD_VIA(SetConfigurationString(key, value));
}
LD_EXPORT int16_t ld_EndConfigurationStrings(int32_t h) { LD_VIA(EndConfigurationStrings()); }
LD_EXPORT int16_t ld_GetConfigurationTransactionStringLen(int32_t h) {
  LD_VIA(GetConfigurationTransactionStringLen());
}
LD_EXPORT int16_t ld_GetConfigurationTransactionString(int32_t h, char* buf, uint16_t len) {
  LD_VIA(GetConfigurationTransactionString(buf, len));
}
LD_EXPORT int16_t ld_SetConfigurationTransactionString(int32_t h, const char* text) {
  LD_VIA(SetConfigurationTransactionString(text));
}
LD_EXPORT int16_t ld_GetDefaultSerialCommPar(int32_t h, int16_t* port, int32_t* baud,
                                             int16_t* dataBits, int16_t* stopBits, char* parity) {
  LD_VIA(GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity));
}

// ---- Backward compatibility and terminal capabilities ----

LD_EXPORT int16_t ld_BWC_GetPLCPortParameters(int32_t h, int16_t* a, int16_t* b) {
  LD_VIA(BWC_GetPLCPortParameters(a, b));
}
// The setter takes 32-bit values while the getter writes through 16-bit pointers. Both forms are
// fixed by the types the host binds, so they cannot be aligned here alone.
LD_EXPORT int16_t ld_BWC_SetPLCPortParameters(int32_t h, int32_t a, int32_t b) {
  LD_VIA(BWC_SetPLCPortParameters(a, b));
}
LD_EXPORT int16_t ld_BWC_GetPaldorIONaming(int32_t h, char* buf, uint16_t len) {
  LD_VIA(BWC_GetPaldorIONaming(buf, len));
}
LD_EXPORT int16_t ld_BWC_SetPaldorIONaming(int32_t h, const char* text) {
  LD_VIA(BWC_SetPaldorIONaming(text));
}
LD_EXPORT int16_t ld_BWC_TerminalSupportsPreset(int32_t h, int16_t flags) {
  LD_VIA(BWC_TerminalSupportsPreset(flags));
}
LD_EXPORT int16_t ld_TerminalSupportsLoadableDrivers(int32_t h, int16_t flag) {
  LD_VIA(TerminalSupportsLoadableDrivers(flag));
}
// The three pointers are untyped at this boundary and are passed through unread; only the driver
// method gives them a meaning.
LD_EXPORT int16_t ld_GetBitmaps(int32_t h, void* a, void* b, void* c) { LD_VIA(GetBitmaps(a, b, c)); }

// Exported only by the libraries of the Paldor family (the build decides).
LD_EXPORT int16_t ld_SupportsPaldorIONaming(int32_t) { return 1; }
// The handle is ignored, so the answer is 1 even for one that was never opened.
LD_EXPORT int16_t ld_SupportsTagrelay(int32_t) { return 1; }

// ---- itoa: decimal (or other base) text of the low 16 bits, with a sign ----

LD_EXPORT char* itoa(int32_t value, char* out, int32_t base) {
  char* p = out;
  // Widened to 64 bits so that the lowest 32-bit value, -2147483648, can be negated without
  // overflow.
  int64_t v = value;
  if (v < 0) {
    *p++ = '-';
    v = -v;
  }
  // The mask comes after the sign has been handled, so it cuts the magnitude only: -70000 becomes
  // 70000, then 4464, and the text is "-4464". In base 10 the result needs at most seven
  // characters: sign, five digits and terminator.
  v &= 0xFFFF;
  // A base below 2 would never shrink the divisor; such calls write decimal.
  if (base < 2) base = 10;
  bool started = false;
  // Takes digits from the highest place down. For 305 in base 10, the divisors 10000 and 1000 give
  // leading zeros that are skipped, 100 gives 3, 10 gives a 0 that is kept because a digit has
  // been written, and 1 gives 5.
  for (int64_t divisor = 10000; divisor > 0; divisor /= base) {
    int64_t digit = v / divisor;
    // The test for divisor 1 makes the value 0 come out as "0" and not as an empty text.
    if (digit != 0 || started || divisor == 1) {
      *p++ = static_cast<char>('0' + digit);
      started = true;
      v -= digit * divisor;
    }
  }
  *p = '\0';
  // Returns the start of the buffer, not p, which by now points at the terminator.
  return out;
}

// Every export has exactly the type the host binds it with.
#define LD_CHECK_EXPORT(name, required, result, args) \
  static_assert(std::is_same_v<decltype(&ld_##name), LdFn_##name>, "ld_" #name);
// Expands to one compile-time check for each listed entry point. A changed parameter or result
// type stops the build here instead of failing when a host calls through the wrong type.
JV_LD_ENTRY_POINTS(LD_CHECK_EXPORT)
#undef LD_CHECK_EXPORT
