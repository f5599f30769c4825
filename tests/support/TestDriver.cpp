/*
 * Implements a scripted PLC driver in memory: a table of plain function pointers that a DPLCDriver
 * is built on, with one process-wide state behind it. The captureless lambdas in the table read
 * and change that state through S(), while the setters and getters outside the table let a test
 * prepare answers and look at what was called. Address entry points parse their text into an Addr,
 * work on it, and format it back into the caller's buffer. Failures go through one helper that
 * keeps a code and text until the next failure or Reset(). Since the state outlives each driver
 * object, a test that needs the defaults has to call Reset() first.
 */
#include "support/TestDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace test_driver {
namespace {

// Everything a test can script or inspect. The member initialisers are the defaults that Reset()
// brings back, so a new field needs one too.
struct State {
  std::map<std::string, int> calls;
  std::string lastAddress;
  uint32_t appFlags = 0;
  int32_t speed = 9600;
  // Holds the speed between StartConfigurationStrings and EndConfigurationStrings; until the
  // latter runs, the speed in force stays as it was.
  std::string pendingSpeed;
  int32_t errorCode = 0;
  std::string errorText;
  bool silentErrors = false;
  bool quietParsing = false;
  std::string image = DefaultImage();
  std::map<std::string, std::string> seriesImages;
  int32_t version = 0x010200;
  int32_t id = 0x7E000001;
  // Pairs of address and error text, in the order GetCompoundValidationError hands them out. A
  // non-empty list also makes CompoundValidate answer 0.
  std::vector<std::pair<std::string, std::string>> compoundErrors;
  // The first list collects addresses as they are added; the second is the copy taken at the last
  // CompoundValidate, which a later CompoundClear leaves alone.
  std::vector<std::string> compoundList, validatedList;
  static std::string DefaultImage() {
    // 256 bytes where each byte equals its offset, so a chunk read from the wrong place shows up
    // in a comparison, and each byte value occurs once.
    std::string bytes(256, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    return bytes;
  }
};

// Built on first use. Captureless lambdas can't carry a pointer to a state object, so they reach
// it through this function.
State& S() {
  static State s;
  return s;
}

// Answers 1, the success value, so an entry point that only has to be counted can return this call
// directly.
int16_t Count(const char* op) {
  ++S().calls[op];
  return 1;
}

// Answers 0 so that callers can write "return Fail(...)". With silent errors the code is still
// kept and only the text is empty. No success clears either of them, so the last failure stays
// readable.
int16_t Fail(int32_t code, const char* text) {
  S().errorCode = code;
  S().errorText = S().silentErrors ? "" : text;
  return 0;
}

// The terminator counts towards len: "TEST" needs a buffer of 5. Text that doesn't fit is not cut;
// the buffer stays untouched and the call fails with -3.
int16_t Copy(const std::string& text, char* buf, uint16_t len) {
  if (text.size() + 1 > len) return Fail(-3, "Too small output buffer");
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return 1;
}

int16_t CopyImage(const std::string& image, uint8_t* buf, int32_t offset, int32_t length) {
  // Negative values are ruled out before the casts, and the sum is taken unsigned because two
  // large int32_t values could overflow a signed one. Reading right up to the end is allowed:
  // offset 250 with length 6 passes for a 256-byte image, length 7 does not.
  if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > image.size())
    return Fail(-5, "Index value out of range");
  std::memcpy(buf, image.data() + offset, static_cast<size_t>(length));
  return 1;
}

struct Addr {
  char device = 0;  // 'D' or 'M'
  int number = 0;
  // 0 means no index was given; a written one runs from 1 to 8.
  int index = 0;
  int32_t datatype = 0;  // 1 for M, else the suffix's type
};

struct SuffixType {
  const char* suffix;
  int32_t datatype;
};
// Each suffix is compared with the whole rest of the address, so the order of the rows doesn't
// matter. The empty suffix stands for type 2, which makes a plain "D5" signed 16-bit.
constexpr SuffixType kSuffixes[] = {{"L+", 64}, {"RF", 256}, {"SH", 4096}, {"+", 8}, {"L", 16}, {"", 2}};

// Parses (and upper-cases in place) an address; false on any syntax error.
bool Parse(char* text, Addr& a, const char* op) {
  // Counted and recorded before any check, so rejected addresses show up too, and LastAddress()
  // gives the text as the caller wrote it, before upper-casing. For example "d12i3l+" becomes
  // device D, number 12, index 3, datatype 64.
  Count(op);
  S().lastAddress = text;
  for (char* c = text; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  const char* p = text;
  if (*p != 'D' && *p != 'M') return false;
  a.device = *p++;
  int digits = 0;
  a.number = 0;
  while (*p >= '0' && *p <= '9') {
    // At most four digits, leading zeros included, which keeps the number within 0 to 9999:
    // "D9999" passes, "D10000" and "D00001" don't.
    if (++digits > 4) return false;
    a.number = a.number * 10 + (*p++ - '0');
  }
  if (digits == 0) return false;
  a.index = 0;
  if (*p == 'I') {
    // One digit only. In "D5I12" the index is taken as 1 and the remaining "2" then matches no
    // suffix, so the address is refused. Reading p[1] stays inside the string, as at worst it is
    // the terminator.
    if (p[1] < '1' || p[1] > '8') return false;
    a.index = p[1] - '0';
    p += 2;
  }
  if (a.device == 'M') {
    a.datatype = 1;
    // An M address takes no type suffix, so nothing may follow the number or index.
    return *p == '\0';
  }
  for (const SuffixType& s : kSuffixes) {
    if (std::strcmp(p, s.suffix) == 0) {
      a.datatype = s.datatype;
      return true;
    }
  }
  return false;
}

// With quiet parsing a bad address still answers false, but the previous error code and text
// remain as they were.
bool ParseOrFail(char* text, Addr& a, const char* op) {
  if (Parse(text, a, op)) return true;
  if (!S().quietParsing) Fail(-6, "Invalid address");
  return false;
}

// Rebuilds the text from the parsed parts, so leading zeros disappear: "D0012L" comes back as
// "D12L". Without the suffix the index is dropped as well, leaving just device and number.
std::string Format(const Addr& a, bool withSuffix = true) {
  std::string out(1, a.device);
  out += std::to_string(a.number);
  if (!withSuffix) return out;
  if (a.index) out += "I" + std::to_string(a.index);
  for (const SuffixType& s : kSuffixes)
    if (a.device == 'D' && s.datatype == a.datatype) out += s.suffix;
  return out;
}

// One datatype as the datatype queries report it. The flag is the same value that Addr::datatype
// and kSuffixes use, so a new type needs a row in both tables.
struct TypeRow {
  int32_t flag;
  const char* suffix;
  const char* name;
  int16_t code;
  int16_t kind;
  int16_t isSigned;
  double minimum, maximum;
  int16_t width;
};
constexpr TypeRow kTypes[] = {
    {1, "", "Bit", 1, 1, 0, 0, 0, 5},
    {2, "", "Signed 16-bit", 2, 3, 1, -32768, 32767, 6},
    {8, "+", "Unsigned 16-bit", 3, 3, 0, 0, 65535, 6},
    {16, "L", "Signed 32-bit", 5, 4, 1, -2147483648.0, 2147483647.0, 7},
    {64, "L+", "Unsigned 32-bit", 6, 4, 0, 0, 4294967295.0, 6},
    {256, "RF", "Float with exponent", 8, 5, 1, -3.0e38, 3.0e38, 5},
    {4096, "SH", "HEX 16-bit", 13, 3, 0, 0, 65535, 4},
};

// Null for a flag without a row; callers have to check before using the result.
const TypeRow* FindType(int32_t flag) {
  for (const TypeRow& r : kTypes)
    if (r.flag == flag) return &r;
  return nullptr;
}

// M takes type 1 alone; D takes each of the other types in kTypes.
bool ValidFor(char device, int32_t datatype) {
  return device == 'M' ? datatype == 1 : datatype != 1 && FindType(datatype) != nullptr;
}

std::string Transaction() { return "Speed=" + std::to_string(S().speed) + "\n"; }

// Every entry point not offered answers 0.
template <class Fn>
struct Zero;
// Matches a function pointer type and takes it apart, so that Call gets exactly the signature of
// the entry point it stands in for.
template <class R, class... Args>
struct Zero<R (*)(Args...)> {
  static R Call(Args...) { return 0; }
};

}  // namespace

// Assigns over the existing object, so references from LastAddress() and CompoundList() stay valid
// but see their contents emptied.
void Reset() { S() = State(); }
void SetSilentErrors(bool on) { S().silentErrors = on; }
void SetQuietParsing(bool on) { S().quietParsing = on; }
void SetCompoundErrors(const std::vector<std::pair<std::string, std::string>>& errors) {
  S().compoundErrors = errors;
}
// The list as it stood at the last CompoundValidate, not what has been added since.
const std::vector<std::string>& CompoundList() { return S().validatedList; }
void SetImage(const std::string& bytes) { S().image = bytes; }
void SetSeriesImage(const std::string& series, const std::string& bytes) { S().seriesImages[series] = bytes; }
void SetDriverInfo(int32_t version, int32_t id) {
  S().version = version;
  S().id = id;
}
int Calls(const std::string& entryPoint) {
  auto it = S().calls.find(entryPoint);
  return it == S().calls.end() ? 0 : it->second;
}
const std::string& LastAddress() { return S().lastAddress; }
uint32_t LastAppFlags() { return S().appFlags; }

LdEntryPoints EntryPoints() {
  LdEntryPoints e;
#define JV_TEST_ZERO(name, required, result, args) \
  if (required) e.name = &Zero<LdFn_##name>::Call;
  // Gives each required entry a stub that answers 0. This has to come before the assignments
  // below, which replace the stubs; run afterwards, it would overwrite the real answers.
  JV_LD_ENTRY_POINTS(JV_TEST_ZERO)
#undef JV_TEST_ZERO

  e.Init = [](int32_t, int16_t* v1, int16_t* v2) -> int32_t {
    Count("Init");
    *v1 = *v2 = 0x100;
    return 1;
  };
  e.Exit = [](int32_t) -> int16_t { return Count("Exit"); };
  e.SetAppFlags = [](int32_t flags) -> int16_t {
    S().appFlags = static_cast<uint32_t>(flags);
    return Count("SetAppFlags");
  };
  e.GetLastError = [](int32_t) -> int16_t { return static_cast<int16_t>(S().errorCode); };
  e.GetLastErrorText = [](int32_t, char* buf, uint16_t len) -> int16_t {
    return Copy(S().errorText, buf, len);
  };
  e.GetVendor = [](int32_t, char* buf, uint16_t len) -> int16_t { return Copy("TEST", buf, len); };
  e.GetBrandName = e.GetVendor;
  e.GetNoOfProtocols = [](int32_t) -> int16_t { return 1; };
  e.GetProtocol = [](int32_t, int16_t p, char* ui, uint16_t uiLen, char* n, uint16_t nLen) -> int16_t {
    if (p != 0) return Fail(-5, "Index value out of range");
    // The second name is written only if the first one fitted; the result is 1 when both did.
    return Copy("TEST", ui, uiLen) && Copy("TEST", n, nLen);
  };
  e.FindProtocol = [](int32_t, const char* name, int16_t* p) -> int16_t {
    if (std::strcmp(name, "TEST") != 0) return Fail(-13, "Unknown error code");
    *p = 0;
    return 1;
  };
  e.GetNoOfPLCModels = [](int32_t, int16_t p) -> int16_t { return p == 0 ? 1 : 0; };
  e.GetPLCModel = [](int32_t, int16_t p, int16_t m, char* ui, uint16_t uiLen, char* n,
                     uint16_t nLen) -> int16_t {
    if (p != 0 || m != 0) return Fail(-5, "Index value out of range");
    return Copy("Test PLC", ui, uiLen) && Copy("TEST-PLC", n, nLen);
  };
  e.FindPLCModel = [](int32_t, int16_t p, const char* name, int16_t* m) -> int16_t {
    if (p != 0 || std::strcmp(name, "TEST-PLC") != 0) return Fail(-13, "Unknown error code");
    *m = 0;
    return 1;
  };
  e.SelectPLCModel = [](int32_t, const char* protocol, const char* model) -> int16_t {
    Count("SelectPLCModel");
    if (std::strcmp(protocol, "TEST") != 0 || std::strcmp(model, "TEST-PLC") != 0)
      return Fail(-13, "Unknown error code");
    return 1;
  };
  e.GetSelectedPLCModel = [](int32_t, char* p, uint16_t pLen, char* m, uint16_t mLen) -> int16_t {
    return Copy("TEST", p, pLen) && Copy("TEST-PLC", m, mLen);
  };
  e.IsFunctionSupported = [](int32_t, int16_t f) -> int16_t { return f >= 1 && f <= 3; };
  e.IsFunctionValidOnPort = [](int32_t, int16_t f, int16_t port) -> int16_t {
    return (f == 2 || f == 5) && port >= 1 && port <= 4;
  };
  e.GetInterfaceVersions = [](int32_t, int16_t* a, int16_t* b, int16_t* c, int16_t* d) -> int16_t {
    *a = *b = *c = *d = 1;
    return 1;
  };
  e.GetDriverInfo = [](int32_t, char* d, uint16_t len, int32_t* version, int32_t* id) -> int16_t {
    *version = S().version;
    *id = S().id;
    return Copy("Test driver", d, len);
  };
  e.GetDriverBinarySize = [](int32_t) -> int32_t { return static_cast<int32_t>(S().image.size()); };
  e.GetDriverBinary = [](int32_t, uint8_t* buf, int32_t offset, int32_t length) -> int16_t {
    return CopyImage(S().image, buf, offset, length);
  };
  e.GetDriverSupportsTerminal = [](int32_t, const char* t) -> int16_t {
    return std::strcmp(t, "R-series") == 0 || S().seriesImages.count(t) != 0;
  };
  e.GetDriverBinarySizeForTerminal = [](int32_t h, const char* t) -> int32_t {
    // A null series name means the general image. A series without an image of its own has size 0
    // here, and reading its bytes fails with -12.
    if (!t) return static_cast<int32_t>(S().image.size());
    auto it = S().seriesImages.find(t);
    return it == S().seriesImages.end() ? 0 : static_cast<int32_t>(it->second.size());
  };
  e.GetDriverBinaryForTerminal = [](int32_t h, const char* t, uint8_t* buf, int32_t offset,
                                    int32_t length) -> int16_t {
    if (!t) return CopyImage(S().image, buf, offset, length);
    auto it = S().seriesImages.find(t);
    if (it == S().seriesImages.end()) return Fail(-12, "Unknown error code");
    return CopyImage(it->second, buf, offset, length);
  };

  e.ValidateIO = [](int32_t, char* address) -> int16_t {
    Addr a;
    return ParseOrFail(address, a, "ValidateIO");
  };
  e.IOToConvNotation = [](int32_t, char* address, char* buf, uint16_t len) -> int16_t {
    Addr a;
    if (!ParseOrFail(address, a, "IOToConvNotation")) return 0;
    // "d5l" gives "SimplIO=D5L;", which IOFromConvNotation turns back into "D5L".
    return Copy("SimplIO=" + Format(a) + ";", buf, len);
  };
  e.IOFromConvNotation = [](int32_t, char* conv, char* buf, uint16_t len) -> int16_t {
    Count("IOFromConvNotation");
    const char* at = std::strstr(conv, "SimplIO=");
    // Text without the tag is no error: the answer is an empty address and success.
    if (!at) return Copy("", buf, len);
    // Skips the eight characters of "SimplIO="; the address then runs to the semicolon, or to the
    // end of the text if there is none.
    at += 8;
    const char* end = std::strchr(at, ';');
    return Copy(std::string(at, end ? end - at : std::strlen(at)), buf, len);
  };
  e.SubtractIO = [](int32_t, char* x, char* y, int32_t* difference) -> int16_t {
    Addr a, b;
    // Each parse counts, so one successful call adds 2 to Calls("SubtractIO"); when the first
    // address is bad the second is never parsed and only 1 is added. CmpIO behaves the same way.
    if (!ParseOrFail(x, a, "SubtractIO") || !ParseOrFail(y, b, "SubtractIO")) return 0;
    if (a.device != b.device) return Fail(-8, "Arithmetic impossible");
    *difference = a.number - b.number;
    return 1;
  };
  e.AddIO = [](int32_t, char* address, int32_t n, char* buf, uint16_t len) -> int16_t {
    Addr a;
    if (!ParseOrFail(address, a, "AddIO")) return 0;
    // Added in 64 bits so that a large n can't overflow before the range check. The limits match
    // the four digits Parse accepts: "D10L" plus 2 gives "D12L", "D9999" plus 1 fails with -8.
    int64_t number = int64_t{a.number} + n;
    if (number < 0 || number > 9999) return Fail(-8, "Arithmetic impossible");
    a.number = static_cast<int>(number);
    return Copy(Format(a), buf, len);
  };
  e.CmpIO = [](int32_t, char* x, char* y, int16_t* order) -> int16_t {
    Addr a, b;
    if (!ParseOrFail(x, a, "CmpIO") || !ParseOrFail(y, b, "CmpIO")) return 0;
    // The offset of 100000 lies above the highest number, 9999, so each D address sorts before
    // each M address. Index and suffix don't count: "D5L" and "D5I2" compare equal.
    auto key = [](const Addr& v) { return (v.device == 'D' ? 0 : 100000) + v.number; };
    *order = static_cast<int16_t>(key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0);
    return 1;
  };
  e.IsDatatypeSupported = [](int32_t, char* address, int32_t datatype) -> int16_t {
    Addr a;
    if (!ParseOrFail(address, a, "IsDatatypeSupported")) return 0;
    return ValidFor(a.device, datatype);
  };
  e.GetDatatypeString = [](int32_t, int32_t datatype, char* suffix, uint16_t suffixLen, char* name,
                           uint16_t nameLen, int16_t* code) -> int16_t {
    const TypeRow* r = FindType(datatype);
    *code = r ? r->code : 0;
    // An unknown datatype still succeeds, with code 0 and two empty strings.
    return Copy(r ? r->suffix : "", suffix, suffixLen) && Copy(r ? r->name : "", name, nameLen);
  };
  e.GetDefaultDatatype = [](int32_t, char* address, int32_t* datatype) -> int16_t {
    Addr a;
    if (!ParseOrFail(address, a, "GetDefaultDatatype")) return 0;
    *datatype = a.device == 'M' ? 1 : 2;
    return 1;
  };
  e.IsDigital = [](int32_t, char* address) -> int16_t {
    Addr a;
    // 0 can mean a D address or a bad one; only the bad one records an error, and not even that
    // when parsing is quiet.
    return ParseOrFail(address, a, "IsDigital") && a.device == 'M';
  };
  e.IsAnalog = [](int32_t, char* address) -> int16_t {
    Addr a;
    return ParseOrFail(address, a, "IsAnalog") && a.device == 'D';
  };
  e.AddressBase = [](int32_t, char*) -> int16_t { return 10; };
  // The longest text Format() makes, such as "D9999I8L+", has nine characters.
  e.MaxLenAddress = [](int32_t) -> int16_t { return 10; };
  e.SplitIO = [](int32_t, char* address, char* base, uint16_t len, int32_t* datatype,
                 int16_t* index) -> int16_t {
    // An empty address is accepted here, although Parse would refuse it. It is counted by hand
    // because Parse isn't reached, and LastAddress() keeps its earlier value.
    if (*address == '\0') {
      Count("SplitIO");
      *datatype = 0;
      *index = 0;
      return Copy("", base, len);
    }
    Addr a;
    if (!ParseOrFail(address, a, "SplitIO")) return 0;
    *datatype = a.datatype;
    *index = static_cast<int16_t>(a.index);
    // "D12I3L" is split into base "D12", datatype 16 and index 3; BuildIO puts the same parts
    // together again.
    return Copy(Format(a, false), base, len);
  };
  e.BuildIO = [](int32_t, char* base, int32_t datatype, int16_t index, char* buf,
                 uint16_t len) -> int16_t {
    Addr a;
    if (!ParseOrFail(base, a, "BuildIO")) return 0;
    if (!ValidFor(a.device, datatype) || index < 0 || index > 8) return Fail(-6, "Invalid address");
    // Datatype and index replace whatever the base text carried, so only its device and number
    // survive: "D12L" with datatype 8 and index 0 gives "D12+".
    a.datatype = datatype;
    a.index = index;
    return Copy(Format(a), buf, len);
  };
  e.GetDatatypeInfo = [](int32_t, int32_t datatype, int16_t* kind, int16_t* isSigned, double* minimum,
                         double* maximum, double* lowLimit, double* highLimit, double* factor,
                         double* offset, int16_t* width, int16_t* decimals) -> int16_t {
    const TypeRow* r = FindType(datatype);
    *factor = 1.0;
    *offset = 0.0;
    *decimals = 0;
    // An unknown datatype answers 0 without recording an error; by then only factor, offset and
    // decimals have been set.
    if (!r) return 0;
    *kind = r->kind;
    *isSigned = r->isSigned;
    *minimum = *lowLimit = r->minimum;
    *maximum = *highLimit = r->maximum;
    *width = r->width;
    return 1;
  };
  // Validation is asked for only when the test has scripted errors; otherwise the answer is 0.
  e.NeedsCompoundValidate = [](int32_t) -> int16_t { return S().compoundErrors.empty() ? 0 : 1; };
  e.CompoundClear = [](int32_t) -> int16_t {
    S().compoundList.clear();
    return Count("CompoundClear");
  };
  e.CompoundAddIO = [](int32_t, char* address, int32_t, int32_t) -> int16_t {
    S().compoundList.emplace_back(address);
    return 1;
  };
  e.CompoundValidate = [](int32_t) -> int16_t {
    Count("CompoundValidate");
    // Copied, not moved, so further addresses can be added to the working list and a second
    // validation sees all of them.
    S().validatedList = S().compoundList;
    return S().compoundErrors.empty() ? 1 : 0;
  };
  e.GetNCompoundValidateErrors = [](int32_t) -> int32_t { return static_cast<int32_t>(S().compoundErrors.size()); };
  e.GetCompoundValidationError = [](int32_t, int16_t i, int16_t* code, char* address, uint16_t addressLen,
                                    char* text, uint16_t textLen, int32_t* a, int32_t* b) -> int16_t {
    if (i < 0 || static_cast<size_t>(i) >= S().compoundErrors.size()) return Fail(-5, "Index value out of range");
    *code = 1;
    *a = *b = 0;
    const auto& error = S().compoundErrors[static_cast<size_t>(i)];
    return Copy(error.first, address, addressLen) && Copy(error.second, text, textLen);
  };
  e.Configure = [](int32_t, int16_t, const int16_t*, const char* const*) -> int16_t { return 1; };
  e.CanRunWithResources = [](int32_t, int16_t, const int16_t*) -> int16_t { return 1; };
  e.SetDefaultConfiguration = [](int32_t) -> int16_t {
    S().speed = 9600;
    return 1;
  };
  e.GetNoOfConfigurationStrings = [](int32_t) -> int16_t { return 1; };
  e.GetConfigurationString = [](int32_t, int16_t i, char* key, uint16_t keyLen, char* value,
                                uint16_t valueLen) -> int16_t {
    if (i != 0) return Fail(-5, "Index value out of range");
    return Copy("Speed", key, keyLen) && Copy(std::to_string(S().speed), value, valueLen);
  };
  e.StartConfigurationStrings = [](int32_t) -> int16_t {
    S().pendingSpeed.clear();
    return 1;
  };
  e.SetConfigurationString = [](int32_t, const char* key, const char* value) -> int16_t {
    Count("SetConfigurationString");
    // Other keys are counted and accepted but have no effect. If "Speed" comes twice, the later
    // value wins.
    if (std::strcmp(key, "Speed") == 0) S().pendingSpeed = value;
    return 1;
  };
  e.EndConfigurationStrings = [](int32_t) -> int16_t {
    // Without a pending value the speed stays as it was; text that doesn't start with a number
    // becomes 0 through atoi.
    if (!S().pendingSpeed.empty()) S().speed = std::atoi(S().pendingSpeed.c_str());
    S().pendingSpeed.clear();
    return 1;
  };
  e.GetConfigurationTransactionStringLen = [](int32_t) -> int16_t {
    // The length leaves out the terminator: "Speed=9600\n" counts 11, while the buffer for the
    // string itself must hold 12.
    return static_cast<int16_t>(Transaction().size());
  };
  e.GetConfigurationTransactionString = [](int32_t, char* buf, uint16_t len) -> int16_t {
    return Copy(Transaction(), buf, len);
  };
  e.SetConfigurationTransactionString = [](int32_t, const char* text) -> int16_t {
    const char* at = std::strstr(text, "Speed=");
    // Skips the six characters of "Speed="; atoi stops at the line end. Text without the key sets
    // the speed back to 9600.
    S().speed = at ? std::atoi(at + 6) : 9600;
    return 1;
  };
  e.GetDefaultSerialCommPar = [](int32_t, int16_t* port, int32_t* baud, int16_t* dataBits,
                                 int16_t* stopBits, char* parity) -> int16_t {
    *port = 1;
    *baud = 9600;
    *dataBits = 8;
    *stopBits = 1;
    *parity = 'N';
    return 1;
  };
  e.GetDefaultClockIO = [](int32_t, char* buf, uint16_t len) -> int16_t { return Copy("", buf, len); };
  return e;
}

}  // namespace test_driver

// Each driver made here gets its own table but shares the one state, so calls made through two
// drivers add up in the same counters.
std::unique_ptr<DPLCDriver> MakeTestDriver() {
  return std::make_unique<DPLCDriver>(test_driver::EntryPoints(), "test_drv");
}
