/*
 * Supplies the base driver, whose operations mostly fail as not supported, and the generic driver
 * that answers what does not depend on an address syntax. Selecting a protocol and model by name
 * stores their indexes, and the version, driver information and image calls later look up the
 * library record through them. Failures are mostly recorded through ld::Fail, whose zero result is
 * handed straight back, and the caller then fetches the code and text with GetLastError and
 * GetLastErrorText. Address work such as splitting, building and validating is reached through
 * virtual calls that a derived class has to override. Configuration strings are collected as
 * pending pairs between a start and an end call, and the derived class applies them.
 */
#include "drivers/skeleton/LdDriver.h"

#include <cstring>
#include <new>

#include "drivers/skeleton/LdConfig.h"
#include "drivers/skeleton/LdError.h"
#include "drivers/skeleton/LdResources.h"

// ---- CLdDriver: every operation not offered answers "not supported" ----

namespace {
// Records the error and returns 0. The operations with a 32-bit result widen that same 0, so a
// size or count of 0 can also mean failure.
int16_t NotSupported() { return ld::Fail(ld::kErrNotSupported); }
}  // namespace

int16_t CLdDriver::Init() { return NotSupported(); }
// Answers -1 without recording an error, so the last error stays as it was.
int32_t CLdDriver::GetAppFlags() { return -1; }
// Only reads the recorded code. Going through NotSupported here would overwrite the very error the
// caller is asking about.
int16_t CLdDriver::GetLastError() { return static_cast<int16_t>(ld::LastErrorCode()); }
int16_t CLdDriver::GetLastErrorText(char* buf, uint16_t len) {
  // Copy first: a too small buffer replaces the text being read.
  const std::string text = ld::LastErrorText();
  return ld::CopyOut(text, buf, len);
}
int16_t CLdDriver::SelectPLCModel(const char*, const char*) { return NotSupported(); }
int16_t CLdDriver::GetSelectedPLCModel(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::IsFunctionSupported(int16_t) { return NotSupported(); }
int16_t CLdDriver::IsFunctionValidOnPort(int16_t, int16_t) { return NotSupported(); }
int16_t CLdDriver::GetInterfaceVersions(int16_t*, int16_t*, int16_t*, int16_t*) { return NotSupported(); }
int16_t CLdDriver::GetDriverInfo(char*, uint16_t, int32_t*, int32_t*) { return NotSupported(); }
int32_t CLdDriver::GetDriverBinarySize() { return NotSupported(); }
int16_t CLdDriver::GetDriverBinary(uint8_t*, int32_t, int32_t) { return NotSupported(); }
int16_t CLdDriver::GetDriverSupportsTerminal(const char*) { return NotSupported(); }
int32_t CLdDriver::GetDriverBinarySizeForTerminal(const char*) { return NotSupported(); }
int16_t CLdDriver::GetDriverBinaryForTerminal(const char*, uint8_t*, int32_t, int32_t) { return NotSupported(); }
int16_t CLdDriver::SetLanguage(int16_t) { return NotSupported(); }
int16_t CLdDriver::GetLanguage(int16_t*) { return NotSupported(); }
int16_t CLdDriver::ValidateIO(char*) { return NotSupported(); }
int16_t CLdDriver::IOToConvNotation(char*, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::IOFromConvNotation(char*, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::SubtractIO(char*, char*, int32_t*) { return NotSupported(); }
int16_t CLdDriver::AddIO(char*, int32_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::CmpIO(char*, char*, int16_t*) { return NotSupported(); }
int16_t CLdDriver::IsDatatypeSupported(char*, int32_t) { return NotSupported(); }
int16_t CLdDriver::GetDatatypeString(int32_t, char*, uint16_t, char*, uint16_t, int16_t*) { return NotSupported(); }
int16_t CLdDriver::GetDefaultDatatype(char*, int32_t*) { return NotSupported(); }
int16_t CLdDriver::IsDigital(char*) { return NotSupported(); }
int16_t CLdDriver::IsAnalog(char*) { return NotSupported(); }
int16_t CLdDriver::AddressBase(char*) { return NotSupported(); }
int16_t CLdDriver::MaxLenAddress() { return NotSupported(); }
int16_t CLdDriver::SplitIO(char*, char*, uint16_t, int32_t*, int16_t*) { return NotSupported(); }
int16_t CLdDriver::BuildIO(char*, int32_t, int16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IsIONamingEnabled() { return NotSupported(); }
int16_t CLdDriver::ION_NameToIO(char*, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOToName(char*, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOToComment(char*, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameGetDatatype(char*, int32_t*) { return NotSupported(); }
int16_t CLdDriver::ION_IOFindGE(char*, char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOFindFirst(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOFindNext(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOFindPrev(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOFindLast(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_IOFindCurr(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameFindGE(char*, char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameFindFirst(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameFindNext(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameFindPrev(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameFindLast(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::ION_NameFindCurr(char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::NeedsCompoundValidate() { return NotSupported(); }
int16_t CLdDriver::CompoundClear() { return NotSupported(); }
int16_t CLdDriver::CompoundAddIO(char*, int32_t, int32_t) { return NotSupported(); }
int16_t CLdDriver::CompoundValidate() { return NotSupported(); }
int32_t CLdDriver::GetNCompoundValidateErrors() { return NotSupported(); }
int16_t CLdDriver::GetCompoundValidationError(int16_t, int16_t*, char*, uint16_t, char*, uint16_t, int32_t*, int32_t*) { return NotSupported(); }
int16_t CLdDriver::IOEntry(char*, char*, uint16_t, int16_t) { return NotSupported(); }
int16_t CLdDriver::Configure(int16_t, const int16_t*, const char* const*) { return NotSupported(); }
int16_t CLdDriver::IsResourceUsed(int16_t) { return NotSupported(); }
int16_t CLdDriver::CanRunWithResources(int16_t, const int16_t*) { return NotSupported(); }
int16_t CLdDriver::SetDefaultConfiguration() { return NotSupported(); }
int16_t CLdDriver::GetNoOfConfigurationStrings() { return NotSupported(); }
int16_t CLdDriver::GetConfigurationString(int16_t, char*, uint16_t, char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::StartConfigurationStrings() { return NotSupported(); }
int16_t CLdDriver::SetConfigurationString(const char*, const char*) { return NotSupported(); }
int16_t CLdDriver::EndConfigurationStrings() { return NotSupported(); }
int16_t CLdDriver::GetConfigurationTransactionStringLen() { return NotSupported(); }
int16_t CLdDriver::GetConfigurationTransactionString(char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::SetConfigurationTransactionString(const char*) { return NotSupported(); }
int16_t CLdDriver::GetDefaultSerialCommPar(int16_t*, int32_t*, int16_t*, int16_t*, char*) { return NotSupported(); }
int16_t CLdDriver::BWC_GetPLCPortParameters(int16_t*, int16_t*) { return NotSupported(); }
int16_t CLdDriver::BWC_SetPLCPortParameters(int32_t, int32_t) { return NotSupported(); }
int16_t CLdDriver::BWC_GetPaldorIONaming(char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::BWC_SetPaldorIONaming(const char*) { return NotSupported(); }
int16_t CLdDriver::BWC_TerminalSupportsPreset(int16_t) { return NotSupported(); }
int16_t CLdDriver::GetDefaultClockIO(char*, uint16_t) { return NotSupported(); }
int16_t CLdDriver::GetBitmaps(void*, void*, void*) { return NotSupported(); }
int16_t CLdDriver::TerminalSupportsLoadableDrivers(int16_t) { return NotSupported(); }
int16_t CLdDriver::GetDatatypeInfo(int32_t, int16_t*, int16_t*, double*, double*, double*, double*, double*, double*, int16_t*, int16_t*) { return NotSupported(); }

// ---- CLdGenericDriver ----

int16_t CLdGenericDriver::InitWith(const char* protocolName, const char* modelName) {
  // Both calls are virtual, so a protocol class can refine either step. The selection comes first,
  // so that the defaults can depend on the chosen protocol and model. SetDefaultConfiguration must
  // be overridden, because the inherited one reports not supported and would make every InitWith
  // fail.
  int16_t selected = SelectPLCModel(protocolName, modelName);
  if (!selected) return selected;
  return SetDefaultConfiguration();
}

// Looks up the protocol first and then the model within that protocol's own list, so a model name
// belonging to another protocol is not found.
int16_t CLdGenericDriver::SelectPLCModel(const char* protocolName, const char* modelName) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  int p = LdFindProtocol(protocolName, false);
  if (p < 0) return ld::Fail(ld::kErrNameNotFound);
  int m = LdFindPlcModel(lib.protocols[p], modelName, false);
  if (m < 0) return ld::Fail(ld::kErrNameNotFound);
  // Members change only after both lookups have succeeded, so a failed call keeps the previous
  // selection whole. The names come from the library record, not from the arguments, and always
  // belong to the stored indexes.
  protocolName_ = lib.protocols[p].name;
  modelName_ = lib.protocols[p].models[m].name;
  protocolIndex_ = static_cast<int16_t>(p);
  modelIndex_ = static_cast<int16_t>(m);
  return 1;
}

// Before any successful selection both names are empty, although both indexes already stand at 0.
// If the protocol name cannot be copied, the model buffer is not touched.
int16_t CLdGenericDriver::GetSelectedPLCModel(char* protocolName, uint16_t protocolLen,
                                              char* modelName, uint16_t modelLen) {
  if (!ld::CopyOut(protocolName_, protocolName, protocolLen)) return 0;
  return ld::CopyOut(modelName_, modelName, modelLen);
}

// A plain yes or no: the 0 for an unknown function is an answer, and no error is recorded for it.
int16_t CLdGenericDriver::IsFunctionSupported(int16_t function) {
  return function >= 1 && function <= 3;
}

// Both numbers must be accepted. Function 2 on port 4 gives 1, while function 2 on port 5 gives 0
// because 5 is missing from the port list. No error is recorded for a 0.
int16_t CLdGenericDriver::IsFunctionValidOnPort(int16_t function, int16_t port) {
  if (function != 2 && function != 5) return 0;
  switch (port) {
    case 1: case 2: case 3: case 4: case 6: case 7: return 1;
    default: return 0;
  }
}

const LdProtocolRecord* CLdGenericDriver::SelectedProtocol() {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  // The unsigned casts let one comparison catch negative indexes too: -1 becomes 65535, which lies
  // beyond the protocol count.
  if (static_cast<uint16_t>(protocolIndex_) >= static_cast<uint16_t>(lib.protocolCount)) {
    ld::Fail(ld::kErrIndexOutOfRange);
    return nullptr;
  }
  // The pointer refers into the library's own table, so the caller must not free it.
  return &lib.protocols[protocolIndex_];
}

// All four output pointers must be valid, since they are written without a test. They are written
// only after both indexes have been checked, so on failure the caller's variables keep their
// values.
int16_t CLdGenericDriver::GetInterfaceVersions(int16_t* v1, int16_t* v2, int16_t* v3,
                                               int16_t* v4) {
  const LdProtocolRecord* p = SelectedProtocol();
  // SelectedProtocol has already recorded the error, so only the result 0 is left to return.
  if (!p) return 0;
  if (static_cast<uint16_t>(modelIndex_) >= static_cast<uint32_t>(p->modelCount))
    return ld::Fail(ld::kErrIndexOutOfRange);
  *v1 = p->interfaceVersions[0];
  *v2 = p->interfaceVersions[1];
  *v3 = p->interfaceVersions[2];
  *v4 = p->interfaceVersions[3];
  return 1;
}

// ---- Driver images ----

namespace {

// Accepts the null that SelectedProtocol returns for a bad index and passes it on without a new
// error, so the first cause stays the one reported. Callers can therefore nest the two calls and
// test only the final pointer.
const LdResource* ImageOf(const LdProtocolRecord* p, uint32_t type) {
  if (!p) return nullptr;
  const LdResource* r = LdFindResource(type, p->imageName);
  if (!r) ld::Fail(ld::kErrResourceMissing);
  return r;
}

// Copies part of an image so that a caller can fetch it in blocks. A null resource means that
// ImageOf or SelectedProtocol has already recorded why, so nothing is added here.
int16_t CopySlice(const LdResource* r, uint8_t* buf, int32_t offset, int32_t length) {
  if (!r) return 0;
  // Offset and length are unsigned 32-bit numbers for the caller.
  uint64_t off = static_cast<uint32_t>(offset);
  // Going through uint32_t first stops sign extension: an offset of -1 becomes 4294967295, not a
  // huge 64-bit number.
  uint64_t len = static_cast<uint32_t>(length);
  // The sum is made in 64 bits and cannot wrap. In 32 bits, offset 4294967295 plus length 2 would
  // give 1 and pass. For a 100-byte image, offset 90 with length 10 is accepted and length 11 is
  // refused. A block that reaches past the end is refused as a whole, not shortened.
  if (off + len > r->size) return ld::Fail(ld::kErrIndexOutOfRange);
  std::memcpy(buf, r->data + off, len);
  return 1;
}

// Both names are compared with strcmp, so case and spacing must match exactly.
constexpr const char* kSeriesName = "R-series";
constexpr const char* kTerminalImageType = "R50 v1.0";

}  // namespace

// Returns 0 when the image cannot be found, with the error recorded by the helpers. The size is
// the upper limit for offset plus length in GetDriverBinary.
int32_t CLdGenericDriver::GetDriverBinarySize() {
  const LdResource* r = ImageOf(SelectedProtocol(), kLdImageGeneral);
  return r ? static_cast<int32_t>(r->size) : 0;
}

int16_t CLdGenericDriver::GetDriverBinary(uint8_t* buf, int32_t offset, int32_t length) {
  return CopySlice(ImageOf(SelectedProtocol(), kLdImageGeneral), buf, offset, length);
}

// The series name is accepted here as well as the exact terminal type, whereas the two image calls
// for a terminal take only the exact type. A null type gives 0 without recording an error.
int16_t CLdGenericDriver::GetDriverSupportsTerminal(const char* terminalType) {
  if (!terminalType) return 0;
  return std::strcmp(terminalType, kSeriesName) == 0 ||
         std::strcmp(terminalType, kTerminalImageType) == 0;
}

int32_t CLdGenericDriver::GetDriverBinarySizeForTerminal(const char* terminalType) {
  // A null terminal type means the general image, and GetDriverBinaryForTerminal makes the same
  // choice. The two must stay alike, or a caller would read one image using the size of the other.
  if (!terminalType) return GetDriverBinarySize();
  if (std::strcmp(terminalType, kTerminalImageType) != 0)
    return ld::Fail(ld::kErrResourceMissing);
  const LdResource* r = ImageOf(SelectedProtocol(), kLdImageTerminal);
  return r ? static_cast<int32_t>(r->size) : 0;
}

// The terminal type is compared before the selected protocol is looked at, so an unknown type is
// reported as a missing resource even when the selection is invalid too.
int16_t CLdGenericDriver::GetDriverBinaryForTerminal(const char* terminalType, uint8_t* buf,
                                                     int32_t offset, int32_t length) {
  if (!terminalType) return GetDriverBinary(buf, offset, length);
  if (std::strcmp(terminalType, kTerminalImageType) != 0)
    return ld::Fail(ld::kErrResourceMissing);
  return CopySlice(ImageOf(SelectedProtocol(), kLdImageTerminal), buf, offset, length);
}

// Takes the protocol index as an argument and uses no driver object, so it can describe any
// protocol in the library without selecting it first.
int16_t LdGetDriverInfoOf(int protocolIndex, char* description, uint16_t len, int32_t* version,
                          int32_t* driverId) {
  const LdLibraryInfo& lib = LdGetLibraryInfo();
  if (protocolIndex < 0 || protocolIndex >= lib.protocolCount)
    return ld::Fail(ld::kErrIndexOutOfRange);
  const LdProtocolRecord& p = lib.protocols[protocolIndex];
  const LdResource* r = LdFindResource(kLdImageGeneral, p.imageName);
  // The version is built from the first three bytes of the image, so a shorter image is refused
  // before they are read. Bytes 3, 1 and 4 give 3 * 65536 + 1 * 256 + 4 = 196868. The driver id is
  // put together the other way round, with its lowest byte first.
  if (!r || r->size < 3) return ld::Fail(ld::kErrIndexOutOfRange);
  *version = r->data[0] * 65536 + r->data[1] * 256 + r->data[2];
  *driverId = static_cast<int32_t>(uint32_t{p.driverId[0]} | uint32_t{p.driverId[1]} << 8 |
                                   uint32_t{p.driverId[2]} << 16 |
                                   uint32_t{p.driverId[3]} << 24);
  // The version and id are already written at this point, so they are set even when the
  // description cannot be copied and the call returns 0.
  return ld::CopyOut(p.description, description, len);
}

int16_t CLdGenericDriver::GetDriverInfo(char* description, uint16_t len, int32_t* version,
                                        int32_t* driverId) {
  // The cast turns a negative index into a large positive one, which the range test of
  // LdGetDriverInfoOf then rejects.
  return LdGetDriverInfoOf(static_cast<uint16_t>(protocolIndex_), description, len, version,
                           driverId);
}

// ---- Language, datatypes ----

int16_t CLdGenericDriver::SetLanguage(int16_t language) {
  // Any number is stored without a range check, and GetLanguage hands it back unchanged. Until the
  // first call it is 0.
  language_ = language;
  return 1;
}

int16_t CLdGenericDriver::GetLanguage(int16_t* language) {
  *language = language_;
  return 1;
}

int16_t CLdGenericDriver::GetDatatypeString(int32_t datatype, char* suffix, uint16_t suffixLen,
                                            char* name, uint16_t nameLen, int16_t* code) {
  // An unknown datatype is not an error here: the code becomes 0, both texts are empty, and the
  // result depends only on the copies. GetDatatypeInfo, in contrast, returns 0 for it.
  const LdDatatypeRow* row = DatatypeRow(datatype);
  *code = row ? row->code : 0;
  if (!ld::CopyOut(row ? row->suffix : "", suffix, suffixLen)) return 0;
  return ld::CopyOut(row ? row->name : "", name, nameLen);
}

int16_t CLdGenericDriver::GetDatatypeInfo(int32_t datatype, int16_t* kind, int16_t* isSigned,
                                          double* minimum, double* maximum, double* lowLimit,
                                          double* highLimit, double* factor, double* offset,
                                          int16_t* width, int16_t* decimals) {
  *kind = 0;
  *isSigned = 0;
  *minimum = *maximum = *lowLimit = *highLimit = 0.0;
  *factor = 1.0;
  *offset = 0.0;
  *width = 5;
  *decimals = 0;
  // The outputs already hold neutral values, so a caller that ignores a 0 result still reads
  // defined numbers. The factor of 1 and the offset of 0 are never replaced from the row.
  const LdDatatypeRow* row = DatatypeRow(datatype);
  // A row may exist for its name and suffix alone; without hasInfo its numbers are not used. No
  // error is recorded in either case.
  if (!row || !row->hasInfo) return 0;
  *kind = row->kind;
  *isSigned = row->isSigned;
  *minimum = row->minimum;
  *maximum = row->maximum;
  *lowLimit = row->lowLimit;
  *highLimit = row->highLimit;
  *width = row->width;
  *decimals = row->decimals;
  return 1;
}

// Tests a datatype by trying it: the address is split, its base is rebuilt with the wanted
// datatype, and the new address is validated. All three steps are virtual, so the answer follows
// the address syntax of the derived class.
int16_t CLdGenericDriver::IsDatatypeSupported(char* address, int32_t datatype) {
  char base[256];
  char built[256];
  int32_t splitType = 0;
  int16_t index = 0;
  // The length given is 255 for a 256-byte buffer, which leaves one byte spare. The split datatype
  // and index are only received because SplitIO needs somewhere to put them.
  if (!SplitIO(address, base, 255, &splitType, &index)) return 0;
  // The index is fixed at 0, so the answer concerns the base address with the new datatype and not
  // the element that the caller named.
  if (!BuildIO(base, datatype, 0, built, 255)) return 0;
  return ValidateIO(built) ? 1 : 0;
}

// ---- The conversion notation: one text pair "SimplIO=<address>;" ----

namespace {
constexpr const char* kConvKey = "SimplIO";
}  // namespace

// Only an address that the derived class validates is written; "D10", if valid, becomes
// "SimplIO=D10;". An address holding ';', '=' or a line feed is refused by AppendConfigPair, since
// it could not be read back whole.
int16_t CLdGenericDriver::IOToConvNotation(char* address, char* buf, uint16_t len) {
  if (!ValidateIO(address)) return 0;
  std::string conv;
  if (!ld::AppendConfigPair(conv, kConvKey, address)) return 0;
  return ld::CopyOut(conv, buf, len);
}

int16_t CLdGenericDriver::IOFromConvNotation(char* conv, char* buf, uint16_t len) {
  // Text without the key gives an empty address, which is copied like any other, so the result
  // does not show that the key was absent. The address is not validated on the way back.
  return ld::CopyOut(ld::ReadConfigText(conv, kConvKey, ""), buf, len);
}

// ---- Compound validation, resources, pending configuration pairs ----

int16_t CLdGenericDriver::CompoundClear() {
  // Entries and errors are cleared together, so that no error outlives the entries it was reported
  // for.
  compoundEntries_.clear();
  compoundErrors_.clear();
  return 1;
}

int16_t CLdGenericDriver::CompoundAddIO(char* address, int32_t datatype, int32_t length) {
  try {
    // A null address is stored as empty text, because a std::string must not be built from a null
    // pointer. The entry keeps its own copy, so the caller may reuse its buffer.
    compoundEntries_.push_back({address ? address : "", datatype, length});
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an error code and a 0 result instead of an exception reaching
    // the caller. The entries added earlier stay in place.
    return ld::Fail(ld::kErrMemory);
  }
  return 1;
}

int32_t CLdGenericDriver::GetNCompoundValidateErrors() {
  return static_cast<int32_t>(compoundErrors_.size());
}

int16_t CLdGenericDriver::GetCompoundValidationError(int16_t i, int16_t* code, char* address,
                                                     uint16_t addressLen, char* text,
                                                     uint16_t textLen, int32_t* a, int32_t* b) {
  // Valid indexes run from 0 to the count from GetNCompoundValidateErrors less one. A negative
  // index turns into a large number through the cast: -1 is tested as 65535.
  if (static_cast<uint16_t>(i) >= compoundErrors_.size()) return ld::Fail(ld::kErrIndexOutOfRange);
  const LdCompoundError& e = compoundErrors_[static_cast<uint16_t>(i)];
  *code = e.code;
  *a = e.a;
  *b = e.b;
  // The numbers are written before the texts, so they are valid even when a text buffer is too
  // small. If the address cannot be copied, the message is not attempted.
  if (!ld::CopyOut(e.address, address, addressLen)) return 0;
  return ld::CopyOut(e.message, text, textLen);
}

int16_t CLdGenericDriver::CanRunWithResources(int16_t count, const int16_t* resources) {
  // One match is enough: the list 5, 2 gives 1. With a count of zero or less the array is never
  // read and the answer is 0.
  for (int i = 0; i < count; ++i)
    if (resources[i] == 1 || resources[i] == 2) return 1;
  return 0;
}

int16_t CLdGenericDriver::StartConfigurationStrings() {
  // Drops pairs left over from a batch that was started but never ended, so they cannot be applied
  // along with the new one.
  pending_.clear();
  return 1;
}

// Only collects the pair; no setting changes until the derived class ends the batch. The null
// tests come before the text tests, because a string_view cannot be built from a null pointer.
int16_t CLdGenericDriver::SetConfigurationString(const char* key, const char* value) {
  // A pair that could not stand in the transaction string is dropped; the
  // call still succeeds, as callers expect of a batch of settings.
  if (!key || !value || !ld::IsSafeConfigText(key) || !ld::IsSafeConfigText(value)) return 1;
  try {
    // Both texts are copied, so the caller's buffers may change afterwards. A repeated key is
    // added again and does not replace the earlier pair; ApplyPendingPairs goes through them in
    // order, so the later value is applied last.
    pending_.push_back({key, value});
  } catch (const std::bad_alloc&) {
    return ld::Fail(ld::kErrMemory);
  }
  return 1;
}
