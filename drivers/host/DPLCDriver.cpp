/*
 * Turns the C-style entry points of a PLC driver library into methods that take strings and
 * reference outputs. Construction opens the module, and Bind hands over the application flags,
 * checks the required entries and gets the driver handle that later calls pass along. Result texts
 * travel through TextBuffer, while addresses are split by SplitStationPrefix and copied into a
 * Writable; WithStationPrefix joins both steps. AddressCall surrounds many of the address
 * operations and records which address failed and why. The opener and the application flags are
 * shared by the whole process and read during construction, so they must be set before a wrapper
 * is built.
 */
#include "drivers/host/DPLCDriver.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/CRuntime.h"
#include "platform/UserPrompt.h"
#include "platform/VersionBlock.h"

namespace {

// Bind reads this once per wrapper. A later SetDriverAppFlags does not reach libraries that are
// already bound; those need DPLCDriver::SetAppFlags.
uint32_t gDriverAppFlags = 0xFFFFFFFFu;

// Being a function-local static, the opener is constructed on first use, so it is ready even for a
// wrapper built during static initialisation. Empty means the default, OpenDriverLibrary.
DriverLibraryOpener& Opener() {
  static DriverLibraryOpener opener;
  return opener;
}

// Library texts come back through buffers of 255 characters.
constexpr uint16_t kTextBuffer = 255;

// A buffer of 255 characters that starts with the string's own text, as the
// library may read what the caller put there; afterwards the string is cut
// at the terminating zero.
class TextBuffer {
 public:
  // Copies at most 254 characters, so the terminating zero still lies inside the 255 bytes
  // announced to the library. A library that writes nothing thus hands the old text back, cut to
  // that length.
  explicit TextBuffer(std::string& target) : target_(target) {
    size_t n = std::min(target.size(), size_t{kTextBuffer - 1});
    std::memcpy(buf_, target.data(), n);
    buf_[n] = '\0';
  }
  // The target string changes here, not during the library call, so code that needs the new text
  // must first let the buffer go out of scope. The zero at index 255 lies beyond the size told to
  // the library and stops strlen even when all 255 bytes were filled without a terminator.
  ~TextBuffer() {
    buf_[kTextBuffer] = '\0';
    target_.assign(buf_, std::strlen(buf_));
  }
  char* data() { return buf_; }

 private:
  std::string& target_;
  char buf_[kTextBuffer + 1];
};

// An address text handed to a library: a copy it may change.
struct Writable {
  explicit Writable(std::string text) : text_(std::move(text)) {}
  char* data() { return text_.data(); }
  std::string text_;
};

// Calls a library operation on the address part of input (a writable copy)
// with a text buffer for result; on success the result gets input's station
// prefix (when prefixEmpty is false, not in front of an empty result).
template <class Call>
int16_t WithStationPrefix(const std::string& input, std::string& result, Call call,
                          bool prefixEmpty = true) {
  // The split copies the input before anything is written to result. With "3>D100" the library
  // sees "D100"; if it answers "D105", result ends as "3>D105".
  StationAddress s = SplitStationPrefix(input);
  Writable in(s.address);
  int16_t r;
  {
    // The inner block matters: the buffer's destructor assigns result, so it has to run before the
    // prefix is added. In the outer scope it would overwrite the prefixed text on return.
    TextBuffer out(result);
    r = call(in.data(), out.data());
  }
  if (r && (prefixEmpty || !result.empty())) result = s.prefix + result;
  return r;
}

// Expands the entry point list into one test per row. A missing optional entry does not count, so
// its pointer can be null in a valid wrapper and the method using it has to test it first.
bool AllRequiredFound(const LdEntryPoints& e) {
  bool found = true;
#define JV_CHECK_REQUIRED(name, required, result, args) \
  if (required && !e.name) found = false;
  JV_LD_ENTRY_POINTS(JV_CHECK_REQUIRED)
#undef JV_CHECK_REQUIRED
  return found;
}

}  // namespace

LdEntryPoints LookUpDriverEntryPoints(void* module) {
  LdEntryPoints e;
// The member name and the exported name come from the same list row: AddIO fills e.AddIO from the
// symbol "ld_AddIO". dlsym gives null for an absent symbol, which AllRequiredFound later judges.
#define JV_LOOK_UP(name, required, result, args) \
  e.name = reinterpret_cast<LdFn_##name>(dlsym(module, "ld_" #name));
  JV_LD_ENTRY_POINTS(JV_LOOK_UP)
#undef JV_LOOK_UP
  return e;
}

// RTLD_NOW resolves the library's undefined symbols at once, so an incomplete one fails here
// instead of in the middle of an operation. RTLD_LOCAL keeps its symbols out of the lookup for
// libraries loaded later, as drivers export the same ld_ names.
void* OpenDriverLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

// A caller that wants to replace the opener for a while keeps the returned one and installs it
// again afterwards; this also works when the returned one is empty.
DriverLibraryOpener SetDriverLibraryOpener(DriverLibraryOpener opener) {
  DriverLibraryOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

void SetDriverAppFlags(uint32_t flags) { gDriverAppFlags = flags; }
uint32_t GetDriverAppFlags() { return gDriverAppFlags; }

StationAddress SplitStationPrefix(const std::string& text) {
  StationAddress s;
  // Only the first '>' splits: "3>D100" gives prefix "3>", address "D100" and station 3, while
  // "3>4>D1" leaves "4>D1" as the address. Without '>' the station stays 0, even for a text that
  // starts with digits.
  size_t gt = text.find('>');
  if (gt == std::string::npos) {
    s.address = text;
    return s;
  }
  s.prefix = text.substr(0, gt + 1);
  s.address = text.substr(gt + 1);
  s.station = crt::Atol(text);
  return s;
}

// ---- Construction ----

DPLCDriver::DPLCDriver(const std::string& path) : path_(path) {
  module_ = Opener() ? Opener()(path) : OpenDriverLibrary(path);
  // Leaves valid_, driverHandle_ and module_ at zero, so the destructor has nothing to release.
  if (!module_) return;
  Bind(LookUpDriverEntryPoints(module_));
}

// module_ stays null, so the destructor unloads nothing, but it still calls Exit when Init gave a
// handle.
DPLCDriver::DPLCDriver(const LdEntryPoints& entries, const std::string& path) : path_(path) {
  Bind(entries);
}

void DPLCDriver::Bind(const LdEntryPoints& entries) {
  entries_ = entries;
  valid_ = AllRequiredFound(entries_) ? 1 : 0;
  // The flags go out before Init, and even to a library that lacks required entries. The default
  // 0xFFFFFFFF arrives as -1 after the cast.
  if (entries_.SetAppFlags) entries_.SetAppFlags(static_cast<int32_t>(gDriverAppFlags));
  // Init is called below without a null test, so an incomplete library has to stop here. Its
  // module stays loaded until the destructor closes it.
  if (!valid_) return;
  int16_t version1 = 0, version2 = 0;
  driverHandle_ = entries_.Init(4096, &version1, &version2);
  // A handle of 0 means that Init failed. The wrapper is then invalid although its entries were
  // found, and the destructor skips Exit.
  if (driverHandle_ == 0) valid_ = 0;
}

DPLCDriver::~DPLCDriver() {
  // Exit is code inside the library, so it must run before dlclose unmaps it.
  if (driverHandle_ != 0) entries_.Exit(driverHandle_);
  if (module_) dlclose(module_);
}

std::string DPLCDriver::GetName() const {
  // Both slash and backslash end the folder part. Only the last extension goes, so "a.b.so" gives
  // "a.b", and a name whose only dot comes first, such as ".so", is kept whole.
  size_t slash = path_.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

// ---- Errors ----

std::string DPLCDriver::GetLastErrorText(std::string& text) {
  // The returned copy is made before the buffer's destructor assigns text, so the caller gets the
  // same message both ways.
  TextBuffer buf(text);
  entries_.GetLastErrorText(driverHandle_, buf.data(), kTextBuffer);
  return buf.data();
}

std::string DPLCDriver::GetLastErrorText() {
  std::string text;
  GetLastErrorText(text);
  return text;
}

// Without a GetLastError entry this answers 0, so AddressCall sees the same code before and after
// the operation.
int16_t DPLCDriver::LastErrorCode() { return entries_.GetLastError ? entries_.GetLastError(driverHandle_) : 0; }

// Suppose the code was 0 and a failed call leaves 7: the text is kept and becomes the mark. If the
// next address fails with 7 and the same text, the code has not changed but the mark matches, so
// the text is kept again. If an unrelated call then leaves 9 and an address fails without setting
// an error, neither test holds and addressError_ becomes empty, while the mark stays at 7.
void DPLCDriver::NoteAddressFailure(const std::string& address, int16_t codeBefore) {
  failedAddress_ = address;
  ErrorMark after;
  after.code = LastErrorCode();
  if (entries_.GetLastErrorText) GetLastErrorText(after.text);
  // The error is this call's when the call changed it, or when it stands as
  // an address call left it (the same refusal again); otherwise it is
  // another call's, which says nothing of the address.
  const bool own = after.code != codeBefore || (after.code == addressMark_.code && after.text == addressMark_.text);
  addressError_ = own ? after.text : std::string();
  if (own) addressMark_ = after;
}

template <class Call>
int16_t DPLCDriver::AddressCall(const std::string& address, Call&& call) {
  // Must be read before the operation runs, since NoteAddressFailure compares it with the code
  // left behind. A success records nothing, so GetFailedAddress goes on naming the last failure
  // after later calls succeed.
  const int16_t before = LastErrorCode();
  const int16_t result = call();
  if (!result) NoteAddressFailure(address, before);
  return result;
}

// ---- Identification and selection ----

int16_t DPLCDriver::GetBrandName(std::string& brand) {
  // The library's result is evaluated before the buffer is destroyed, and brand is filled before
  // the caller resumes. The other methods that return directly with a TextBuffer in scope rely on
  // the same order.
  TextBuffer buf(brand);
  return entries_.GetBrandName(driverHandle_, buf.data(), kTextBuffer);
}

int16_t DPLCDriver::GetNoOfProtocols() { return entries_.GetNoOfProtocols(driverHandle_); }

int16_t DPLCDriver::GetProtocol(int16_t protocol, std::string& uiName, std::string& name) {
  TextBuffer ui(uiName), n(name);
  return entries_.GetProtocol(driverHandle_, protocol, ui.data(), kTextBuffer, n.data(), kTextBuffer);
}

int16_t DPLCDriver::FindProtocol(const std::string& name, int16_t& protocol) {
  return entries_.FindProtocol(driverHandle_, name.c_str(), &protocol);
}

int16_t DPLCDriver::GetNoOfPLCModels(int16_t protocol) {
  return entries_.GetNoOfPLCModels(driverHandle_, protocol);
}

int16_t DPLCDriver::GetPLCModel(int16_t protocol, int16_t model, std::string& uiName,
                                std::string& name) {
  TextBuffer ui(uiName), n(name);
  return entries_.GetPLCModel(driverHandle_, protocol, model, ui.data(), kTextBuffer, n.data(),
                              kTextBuffer);
}

int16_t DPLCDriver::FindPLCModel(int16_t protocol, const std::string& name, int16_t& model) {
  return entries_.FindPLCModel(driverHandle_, protocol, name.c_str(), &model);
}

int16_t DPLCDriver::SelectPLCModel(const std::string& protocolName, const std::string& modelName) {
  return entries_.SelectPLCModel(driverHandle_, protocolName.c_str(), modelName.c_str());
}

int16_t DPLCDriver::GetSelectedPLCModel(std::string& protocolName, std::string& modelName) {
  TextBuffer p(protocolName), m(modelName);
  return entries_.GetSelectedPLCModel(driverHandle_, p.data(), kTextBuffer, m.data(), kTextBuffer);
}

int16_t DPLCDriver::IsFunctionSupported(int16_t function) {
  return entries_.IsFunctionSupported(driverHandle_, function);
}

int16_t DPLCDriver::IsFunctionValidOnPort(int16_t function, int16_t port) {
  // A library that cannot tell is taken to accept the function on every port.
  if (!entries_.IsFunctionValidOnPort) return 1;
  return entries_.IsFunctionValidOnPort(driverHandle_, function, port);
}

int16_t DPLCDriver::GetInterfaceVersions(int16_t& v1, int16_t& v2, int16_t& v3, int16_t& v4) {
  return entries_.GetInterfaceVersions(driverHandle_, &v1, &v2, &v3, &v4);
}

// ---- Driver images ----

int16_t DPLCDriver::GetDriverInfo(std::string& description, int32_t& version, int32_t& driverId) {
  TextBuffer d(description);
  return entries_.GetDriverInfo(driverHandle_, d.data(), kTextBuffer, &version, &driverId);
}

int32_t DPLCDriver::GetDriverBinarySize() { return entries_.GetDriverBinarySize(driverHandle_); }

int16_t DPLCDriver::GetDriverBinary(uint8_t* buffer, int32_t offset, int32_t length) {
  // The range is passed on unchecked, so a caller that reads in pieces must keep offset plus
  // length within the image size and supply a buffer of at least length bytes.
  return entries_.GetDriverBinary(driverHandle_, buffer, offset, length);
}

int16_t DPLCDriver::GetDriverSupportsTerminal(const std::string& terminalType) {
  if (!entries_.GetDriverSupportsTerminal) return -4;
  return entries_.GetDriverSupportsTerminal(driverHandle_, terminalType.c_str());
}

int32_t DPLCDriver::GetDriverBinarySizeForTerminal(const char* terminalType) {
  if (!entries_.GetDriverBinarySizeForTerminal) return 0;
  return entries_.GetDriverBinarySizeForTerminal(driverHandle_, terminalType);
}

int16_t DPLCDriver::GetDriverBinaryForTerminal(const char* terminalType, uint8_t* buffer,
                                               int32_t offset, int32_t length) {
  if (!entries_.GetDriverBinaryForTerminal) return 0;
  return entries_.GetDriverBinaryForTerminal(driverHandle_, terminalType, buffer, offset, length);
}

bool DPLCDriver::HasGeneratedDriverImages() const {
  // The list is read from the file at path_, not through the entry points or the handle. It starts
  // empty, and a key that is present with an empty value counts as no generated images.
  char list[260] = "";
  return vk_GetVerStr(path_.c_str(), "GeneratedDriverImages", list, sizeof list) && list[0];
}

// ---- Address operations ----

int16_t DPLCDriver::ValidateIO(const std::string& address) {
  // Tests the whole text: an empty address returns before AddressCall and leaves the failure
  // record alone, whereas "3>" goes on and the library is asked about an empty address.
  if (address.empty()) return 1;
  // The copy is made outside the lambda so that it outlives the library call. The failure record
  // still gets the full address, including its station.
  Writable a(SplitStationPrefix(address).address);
  return AddressCall(address, [&] { return entries_.ValidateIO(driverHandle_, a.data()); });
}

int16_t DPLCDriver::IOToConvNotation(const std::string& address, std::string& neutral) {
  // AddressCall is outermost, so it judges the library's own result and records the address with
  // its prefix.
  return AddressCall(address, [&] {
    return WithStationPrefix(address, neutral, [&](char* a, char* out) {
      return entries_.IOToConvNotation(driverHandle_, a, out, kTextBuffer);
    });
  });
}

int16_t DPLCDriver::IOFromConvNotation(const std::string& neutral, std::string& address) {
  // Runs without AddressCall, so a failure here does not change GetFailedAddress.
  return WithStationPrefix(neutral, address, [&](char* n, char* out) {
    return entries_.IOFromConvNotation(driverHandle_, n, out, kTextBuffer);
  });
}

int16_t DPLCDriver::SubtractIO(const std::string& a, const std::string& b, int32_t& difference) {
  // Both stations are dropped, so they play no part in the difference. A failure is recorded under
  // a, even if b was the address refused.
  Writable wa(SplitStationPrefix(a).address), wb(SplitStationPrefix(b).address);
  return AddressCall(a, [&] { return entries_.SubtractIO(driverHandle_, wa.data(), wb.data(), &difference); });
}

int16_t DPLCDriver::AddIO(const std::string& address, int32_t n, std::string& result) {
  return AddressCall(address, [&] {
    return WithStationPrefix(address, result, [&](char* a, char* out) {
      return entries_.AddIO(driverHandle_, a, n, out, kTextBuffer);
    });
  });
}

int16_t DPLCDriver::CmpIO(const std::string& a, const std::string& b, int16_t& order) {
  StationAddress sa = SplitStationPrefix(a), sb = SplitStationPrefix(b);
  // Stations compare as numbers: "2>D500" against "10>D1" gives order -1 because 2 is less than
  // 10, whatever the addresses are. An address without a prefix counts as station 0.
  if (sa.station != sb.station) {
    order = sa.station < sb.station ? -1 : 1;
    return 1;
  }
  Writable wa(sa.address), wb(sb.address);
  return AddressCall(a, [&] { return entries_.CmpIO(driverHandle_, wa.data(), wb.data(), &order); });
}

int16_t DPLCDriver::IsDatatypeSupported(const std::string& address, int32_t datatype) {
  Writable a(SplitStationPrefix(address).address);
  // Bypasses AddressCall, so an answer of 0 is not recorded as an address failure. IsDigital,
  // IsAnalog and AddressBase work the same way.
  return entries_.IsDatatypeSupported(driverHandle_, a.data(), datatype);
}

int16_t DPLCDriver::GetDatatypeString(int32_t datatype, std::string& suffix, std::string& name,
                                      int16_t& code) {
  TextBuffer s(suffix), n(name);
  return entries_.GetDatatypeString(driverHandle_, datatype, s.data(), kTextBuffer, n.data(),
                                    kTextBuffer, &code);
}

int16_t DPLCDriver::GetDefaultDatatype(const std::string& address, int32_t& datatype) {
  Writable a(SplitStationPrefix(address).address);
  return AddressCall(address, [&] { return entries_.GetDefaultDatatype(driverHandle_, a.data(), &datatype); });
}

int16_t DPLCDriver::IsDigital(const std::string& address) {
  Writable a(SplitStationPrefix(address).address);
  return entries_.IsDigital(driverHandle_, a.data());
}

int16_t DPLCDriver::IsAnalog(const std::string& address) {
  Writable a(SplitStationPrefix(address).address);
  return entries_.IsAnalog(driverHandle_, a.data());
}

int16_t DPLCDriver::AddressBase(const std::string& address) {
  Writable a(SplitStationPrefix(address).address);
  return entries_.AddressBase(driverHandle_, a.data());
}

int16_t DPLCDriver::MaxLenAddress() { return entries_.MaxLenAddress(driverHandle_); }

int16_t DPLCDriver::SplitIO(const std::string& address, std::string& base, int32_t& datatype,
                            int16_t& index) {
  // TextBuffer offers the string's old text to the library, so clearing it first makes the buffer
  // start empty.
  base.clear();
  return AddressCall(address, [&] {
    // For a non-empty address the prefix is added even if the base comes back empty, so "3>" can
    // give the base "3>".
    return WithStationPrefix(
        address, base,
        [&](char* a, char* out) {
          return entries_.SplitIO(driverHandle_, a, out, kTextBuffer, &datatype, &index);
        },
        !address.empty());
  });
}

int16_t DPLCDriver::BuildIO(const std::string& base, int32_t datatype, int16_t index,
                            std::string& address) {
  return AddressCall(base, [&] {
    // The final false keeps an empty built address empty; otherwise a base such as "3>D100" would
    // turn it into a bare "3>", which no longer tests as empty.
    return WithStationPrefix(
        base, address,
        [&](char* b, char* out) {
          return entries_.BuildIO(driverHandle_, b, datatype, index, out, kTextBuffer);
        },
        false);
  });
}

int16_t DPLCDriver::GetDatatypeInfo(int32_t datatype, int16_t& kind, int16_t& isSigned,
                                    double& minimum, double& maximum, double& lowLimit,
                                    double& highLimit, double& factor, double& offset,
                                    int16_t& width, int16_t& decimals) {
  // The output references keep the caller's values in this case, so they may be used only after a
  // nonzero result.
  if (!entries_.GetDatatypeInfo) return 0;
  return entries_.GetDatatypeInfo(driverHandle_, datatype, &kind, &isSigned, &minimum, &maximum,
                                  &lowLimit, &highLimit, &factor, &offset, &width, &decimals);
}

int16_t DPLCDriver::IOEntry(const std::string& address, std::string& edited) {
  // IsDigital strips the prefix itself, so it gets the full address. Its answer is passed to the
  // library's entry as the last argument.
  const int16_t digital = IsDigital(address);
  return WithStationPrefix(address, edited, [&](char* a, char* out) {
    return entries_.IOEntry(driverHandle_, a, out, kTextBuffer, digital);
  });
}

// ---- Driver-side I/O names ----

int16_t DPLCDriver::ION_IsIONamingEnabled() { return entries_.ION_IsIONamingEnabled(driverHandle_); }

int16_t DPLCDriver::ION_NameToIO(const std::string& name, std::string& address) {
  // The name may carry a station too: "3>Pump" is looked up as "Pump", and the address found gets
  // "3>" in front.
  return WithStationPrefix(name, address, [&](char* n, char* out) {
    return entries_.ION_NameToIO(driverHandle_, n, out, kTextBuffer);
  });
}

int16_t DPLCDriver::ION_IOToName(const std::string& address, std::string& name) {
  return WithStationPrefix(address, name, [&](char* a, char* out) {
    return entries_.ION_IOToName(driverHandle_, a, out, kTextBuffer);
  });
}

int16_t DPLCDriver::ION_IOToComment(const std::string& address, std::string& comment) {
  Writable a(SplitStationPrefix(address).address);
  TextBuffer out(comment);
  return entries_.ION_IOToComment(driverHandle_, a.data(), out.data(), kTextBuffer);
}

int16_t DPLCDriver::ION_IOFindGE(const std::string& key, std::string& address, std::string& name) {
  StationAddress s = SplitStationPrefix(key);
  Writable k(s.address);
  int16_t r;
  {
    // Same scoping as in WithStationPrefix, here for two outputs: both buffers must write back
    // before the prefix is added to address and name. On failure neither gets a prefix.
    TextBuffer io(address), n(name);
    r = entries_.ION_IOFindGE(driverHandle_, k.data(), io.data(), kTextBuffer, n.data(), kTextBuffer);
  }
  if (r) {
    address = s.prefix + address;
    name = s.prefix + name;
  }
  return r;
}

// Generates the ten methods that step through the names without a search key. The IOFind group
// returns the address first and the NameFind group the name first, as the arguments below set. No
// prefix is added, and the wrapper itself keeps no position.
#define JV_ION_CURSOR(op, first, second)                                                  \
  int16_t DPLCDriver::ION_##op(std::string& first, std::string& second) {                 \
    TextBuffer a(first), b(second);                                                       \
    return entries_.ION_##op(driverHandle_, a.data(), kTextBuffer, b.data(), kTextBuffer); \
  }
JV_ION_CURSOR(IOFindFirst, address, name)
JV_ION_CURSOR(IOFindNext, address, name)
JV_ION_CURSOR(IOFindPrev, address, name)
JV_ION_CURSOR(IOFindLast, address, name)
JV_ION_CURSOR(IOFindCurr, address, name)
JV_ION_CURSOR(NameFindFirst, name, address)
JV_ION_CURSOR(NameFindNext, name, address)
JV_ION_CURSOR(NameFindPrev, name, address)
JV_ION_CURSOR(NameFindLast, name, address)
JV_ION_CURSOR(NameFindCurr, name, address)
#undef JV_ION_CURSOR

int16_t DPLCDriver::ION_NameFindGE(const std::string& key, std::string& name, std::string& address) {
  Writable k(key);
  TextBuffer n(name), io(address);
  return entries_.ION_NameFindGE(driverHandle_, k.data(), n.data(), kTextBuffer, io.data(), kTextBuffer);
}

// ---- Compound validation ----

int16_t DPLCDriver::NeedsCompoundValidate() { return entries_.NeedsCompoundValidate(driverHandle_); }
int16_t DPLCDriver::CompoundClear() { return entries_.CompoundClear(driverHandle_); }

int16_t DPLCDriver::CompoundAddIO(const std::string& address, int32_t datatype, int32_t length) {
  // The station is lost here, so the library cannot tell "3>D100" from "5>D100" in the set.
  Writable a(SplitStationPrefix(address).address);
  return entries_.CompoundAddIO(driverHandle_, a.data(), datatype, length);
}

int16_t DPLCDriver::CompoundValidate() { return entries_.CompoundValidate(driverHandle_); }

int32_t DPLCDriver::GetNCompoundValidateErrors() {
  return entries_.GetNCompoundValidateErrors(driverHandle_);
}

int16_t DPLCDriver::GetCompoundValidationError(int16_t index, int16_t& code, std::string& address,
                                               std::string& text, int32_t& a, int32_t& b) {
  // The address comes back as the library reports it, without a station prefix.
  TextBuffer ad(address), t(text);
  return entries_.GetCompoundValidationError(driverHandle_, index, &code, ad.data(), kTextBuffer,
                                             t.data(), kTextBuffer, &a, &b);
}

// ---- Settings ----

int16_t DPLCDriver::Configure(int16_t portCount, const int16_t* portCodes,
                              const char* const* portNames) {
  return entries_.Configure(driverHandle_, portCount, portCodes, portNames);
}

int16_t DPLCDriver::CanRunWithResources(int16_t count, const int16_t* resources) {
  return entries_.CanRunWithResources(driverHandle_, count, resources);
}

int16_t DPLCDriver::GetNoOfConfigurationStrings() {
  return entries_.GetNoOfConfigurationStrings(driverHandle_);
}

int16_t DPLCDriver::GetConfigurationString(int16_t index, std::string& key, std::string& value) {
  TextBuffer k(key), v(value);
  return entries_.GetConfigurationString(driverHandle_, index, k.data(), kTextBuffer, v.data(),
                                         kTextBuffer);
}

int16_t DPLCDriver::StartConfigurationStrings() {
  return entries_.StartConfigurationStrings(driverHandle_);
}

// An empty text passes, and so does a carriage return without a line feed; just the three listed
// characters are refused.
bool IsSafeDriverConfigText(const std::string& text) {
  return text.find_first_of(";=\n") == std::string::npos;
}

int16_t DPLCDriver::SetConfigurationString(const std::string& key, const std::string& value) {
  // The transaction string has no escaping: such a pair would smuggle other
  // settings to the terminal. It is left out, and the batch goes on.
  if (!IsSafeDriverConfigText(key) || !IsSafeDriverConfigText(value)) {
    ShowMessage("The driver setting \"" + key +
                    "\" was left out: driver settings cannot contain ';', '=' or a line break.",
                {}, PromptIcon::Warning);
    return 1;
  }
  return entries_.SetConfigurationString(driverHandle_, key.c_str(), value.c_str());
}

int16_t DPLCDriver::EndConfigurationStrings() { return entries_.EndConfigurationStrings(driverHandle_); }

int16_t DPLCDriver::GetConfigurationTransactionStringLen() {
  return entries_.GetConfigurationTransactionStringLen(driverHandle_);
}

int16_t DPLCDriver::GetConfigurationTransactionString(std::string& text) {
  // The length excludes the terminating zero, hence the extra byte: a length of 5 gives a buffer
  // of 6. A negative length is treated as 0, and the largest 16-bit length, 32767, plus one still
  // fits the uint16_t size.
  int32_t n = GetConfigurationTransactionStringLen();
  if (n < 0) n = 0;
  std::string buf(static_cast<size_t>(n) + 1, '\0');
  int16_t r = entries_.GetConfigurationTransactionString(driverHandle_, buf.data(),
                                                         static_cast<uint16_t>(n + 1));
  // Cuts at the first zero, so a text shorter than announced carries no padding: "A=1" in a buffer
  // of 6 ends with size 3. The caller's text is replaced whatever the result is.
  buf.resize(std::strlen(buf.c_str()));
  text = std::move(buf);
  return r;
}

int16_t DPLCDriver::SetConfigurationTransactionString(const std::string& text) {
  // This text is a whole set of settings and contains the separators itself, so the check made in
  // SetConfigurationString does not apply.
  return entries_.SetConfigurationTransactionString(driverHandle_, text.c_str());
}

int16_t DPLCDriver::GetDefaultSerialCommPar(int16_t& port, int32_t& baud, int16_t& dataBits,
                                            int16_t& stopBits, char& parity) {
  return entries_.GetDefaultSerialCommPar(driverHandle_, &port, &baud, &dataBits, &stopBits, &parity);
}

// ---- Backward compatibility ----

int16_t DPLCDriver::BWC_GetPLCPortParameters(int16_t& station, int16_t& node) {
  return entries_.BWC_GetPLCPortParameters(driverHandle_, &station, &node);
}

int16_t DPLCDriver::BWC_SetPLCPortParameters(int32_t station, int32_t node) {
  return entries_.BWC_SetPLCPortParameters(driverHandle_, station, node);
}

int16_t DPLCDriver::BWC_GetPaldorIONaming(std::string& nameFile) {
  TextBuffer buf(nameFile);
  return entries_.BWC_GetPaldorIONaming(driverHandle_, buf.data(), kTextBuffer);
}

int16_t DPLCDriver::BWC_SetPaldorIONaming(const std::string& nameFile) {
  return entries_.BWC_SetPaldorIONaming(driverHandle_, nameFile.c_str());
}

int16_t DPLCDriver::BWC_TerminalSupportsPreset(int16_t flags) {
  return entries_.BWC_TerminalSupportsPreset(driverHandle_, flags);
}

// ---- Optional entries without the handle ----

int16_t DPLCDriver::SupportsPaldorIONaming() {
  if (!entries_.SupportsPaldorIONaming) return 0;
  // Passes the driver handle, unlike SetAppFlags and ShowHelp below.
  return entries_.SupportsPaldorIONaming(driverHandle_);
}

void DPLCDriver::SetAppFlags(uint32_t flags) {
  // Reaches this library alone; the process-wide flags stay as they are, and wrappers built later
  // still start with those.
  if (entries_.SetAppFlags) entries_.SetAppFlags(static_cast<int32_t>(flags));
}

int16_t DPLCDriver::ShowHelp(int32_t command, int32_t data) {
  if (!entries_.ShowHelp) return 0;
  return entries_.ShowHelp(command, data);
}

std::string DPLCDriver::GetHelpFile() const {
  if (!entries_.ShowHelp) return {};
  const size_t slash = path_.find_last_of('/');
  const size_t dot = path_.rfind('.');
  // A dot counts as the start of the extension only if it lies in the file name and not at its
  // beginning. In "/x.d/lib" the dot belongs to the folder, giving "/x.d/lib.hlp", and "/x/.so"
  // gives "/x/.so.hlp".
  std::string file = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? path_.substr(0, dot)
                                                                                                   : path_;
  file += ".hlp";
  struct stat info {};
  // The disk is checked on each call, so a help file added or removed later is noticed. A folder
  // with that name does not count.
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? file : std::string();
}
