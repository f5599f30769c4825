/*
 * Keeps the whole driver interface in one macro table and expands it several times, so that types,
 * fields and counts cannot drift apart. Each expansion passes a small macro as X, which picks the
 * columns it needs from every row and ignores the rest. The first expansion makes the function
 * pointer types, the second uses them for the members of the table of bound functions, and the
 * last two add up the rows at compile time. A row added, removed or moved therefore changes all of
 * them at once. The helper macros are undefined after use, but the table macro stays available, so
 * an including file can expand it with an X of its own.
 */
#pragma once
// The C interface of a PLC driver library: every `ld_*` entry point with its
// argument and result types, in the order in which the host binds them.
//
// Widths: handles and "long" values are signed 32-bit, results and "short"
// values signed 16-bit, buffer lengths unsigned 16-bit. Texts are
// zero-terminated 8-bit ANSI texts. Address texts are passed as writable
// texts: some libraries upper-case the caller's address in place, so callers
// hand them a copy they do not mind losing.
//
// This header holds declarations only and stands on nothing of either side:
// the driver libraries include it to have the compiler check their exports
// against it, the host to bind them.

#include <cstddef>
#include <cstdint>

// X(name, required, result, (arguments)) for every entry point, in binding
// order. `name` is the export name without the "ld_" prefix. A library that
// lacks a required entry point cannot be used; an optional one that is missing
// gets a fixed answer from the host's wrapper.
#define JV_LD_ENTRY_POINTS(X)                                                                    \
  X(Init, 1, int32_t, (int32_t reserved, int16_t * version1, int16_t * version2))                \
  X(Exit, 1, int16_t, (int32_t h))                                                               \
  X(SetAppFlags, 0, int16_t, (int32_t flags))                                                    \
  X(GetAppFlags, 0, int32_t, (int32_t h))                                                        \
  X(GetLastError, 1, int16_t, (int32_t h))                                                       \
  X(GetLastErrorText, 1, int16_t, (int32_t h, char* buf, uint16_t len))                          \
  X(GetVendor, 1, int16_t, (int32_t h, char* buf, uint16_t len))                                 \
  X(GetBrandName, 1, int16_t, (int32_t h, char* buf, uint16_t len))                              \
  X(GetNoOfProtocols, 1, int16_t, (int32_t h))                                                   \
  X(GetProtocol, 1, int16_t,                                                                     \
    (int32_t h, int16_t protocol, char* uiName, uint16_t uiLen, char* name, uint16_t nameLen))   \
  X(FindProtocol, 1, int16_t, (int32_t h, const char* name, int16_t* protocol))                  \
  X(FindProtocolUI, 1, int16_t, (int32_t h, const char* uiName, int16_t* protocol))              \
  X(GetNoOfPLCModels, 1, int16_t, (int32_t h, int16_t protocol))                                 \
  X(GetPLCModel, 1, int16_t,                                                                     \
    (int32_t h, int16_t protocol, int16_t model, char* uiName, uint16_t uiLen, char* name,       \
     uint16_t nameLen))                                                                          \
  X(FindPLCModel, 1, int16_t, (int32_t h, int16_t protocol, const char* name, int16_t* model))   \
  X(FindPLCModelUI, 1, int16_t,                                                                  \
    (int32_t h, int16_t protocol, const char* uiName, int16_t* model))                           \
  X(SelectPLCModel, 1, int16_t, (int32_t h, const char* protocolName, const char* modelName))    \
  X(GetSelectedPLCModel, 1, int16_t,                                                             \
    (int32_t h, char* protocolName, uint16_t protocolLen, char* modelName, uint16_t modelLen))   \
  X(IsFunctionSupported, 1, int16_t, (int32_t h, int16_t function))                              \
  X(IsFunctionValidOnPort, 0, int16_t, (int32_t h, int16_t function, int16_t port))              \
  X(GetInterfaceVersions, 1, int16_t,                                                            \
    (int32_t h, int16_t * v1, int16_t * v2, int16_t * v3, int16_t * v4))                         \
  X(GetDriverInfo, 1, int16_t,                                                                   \
    (int32_t h, char* description, uint16_t len, int32_t* version, int32_t* driverId))           \
  X(GetDriverBinarySize, 1, int32_t, (int32_t h))                                                \
  X(GetDriverBinary, 1, int16_t, (int32_t h, uint8_t * buf, int32_t offset, int32_t length))     \
  X(GetDriverSupportsTerminal, 0, int16_t, (int32_t h, const char* terminalType))                \
  X(GetDriverBinarySizeForTerminal, 0, int32_t, (int32_t h, const char* terminalType))           \
  X(GetDriverBinaryForTerminal, 0, int16_t,                                                      \
    (int32_t h, const char* terminalType, uint8_t* buf, int32_t offset, int32_t length))         \
  X(SetLanguage, 1, int16_t, (int32_t h, int16_t language))                                      \
  X(GetLanguage, 1, int16_t, (int32_t h, int16_t * language))                                    \
  X(ValidateIO, 1, int16_t, (int32_t h, char* address))                                          \
  X(IOToConvNotation, 1, int16_t, (int32_t h, char* address, char* buf, uint16_t len))           \
  X(IOFromConvNotation, 1, int16_t, (int32_t h, char* conv, char* buf, uint16_t len))            \
  X(SubtractIO, 1, int16_t, (int32_t h, char* a, char* b, int32_t* difference))                  \
  X(AddIO, 1, int16_t, (int32_t h, char* address, int32_t n, char* buf, uint16_t len))           \
  X(CmpIO, 1, int16_t, (int32_t h, char* a, char* b, int16_t* order))                            \
  X(IsDatatypeSupported, 1, int16_t, (int32_t h, char* address, int32_t datatype))               \
  X(GetDatatypeString, 1, int16_t,                                                               \
    (int32_t h, int32_t datatype, char* suffix, uint16_t suffixLen, char* name, uint16_t nameLen, \
     int16_t* code))                                                                             \
  X(GetDefaultDatatype, 1, int16_t, (int32_t h, char* address, int32_t* datatype))               \
  X(IsDigital, 1, int16_t, (int32_t h, char* address))                                           \
  X(IsAnalog, 1, int16_t, (int32_t h, char* address))                                            \
  X(AddressBase, 1, int16_t, (int32_t h, char* address))                                         \
  X(MaxLenAddress, 1, int16_t, (int32_t h))                                                      \
  X(SplitIO, 1, int16_t,                                                                         \
    (int32_t h, char* address, char* base, uint16_t len, int32_t* datatype, int16_t* index))     \
  X(BuildIO, 1, int16_t,                                                                         \
    (int32_t h, char* base, int32_t datatype, int16_t index, char* buf, uint16_t len))           \
  X(ION_IsIONamingEnabled, 1, int16_t, (int32_t h))                                              \
  X(ION_NameToIO, 1, int16_t, (int32_t h, char* name, char* io, uint16_t len))                   \
  X(ION_IOToName, 1, int16_t, (int32_t h, char* io, char* name, uint16_t len))                   \
  X(ION_IOToComment, 1, int16_t, (int32_t h, char* io, char* comment, uint16_t len))             \
  X(ION_NameGetDatatype, 1, int16_t, (int32_t h, char* name, int32_t* datatype))                 \
  X(ION_IOFindGE, 1, int16_t,                                                                    \
    (int32_t h, char* key, char* io, uint16_t ioLen, char* name, uint16_t nameLen))              \
  X(ION_IOFindFirst, 1, int16_t, (int32_t h, char* io, uint16_t ioLen, char* name, uint16_t nameLen)) \
  X(ION_IOFindNext, 1, int16_t, (int32_t h, char* io, uint16_t ioLen, char* name, uint16_t nameLen))  \
  X(ION_IOFindPrev, 1, int16_t, (int32_t h, char* io, uint16_t ioLen, char* name, uint16_t nameLen))  \
  X(ION_IOFindLast, 1, int16_t, (int32_t h, char* io, uint16_t ioLen, char* name, uint16_t nameLen))  \
  X(ION_IOFindCurr, 1, int16_t, (int32_t h, char* io, uint16_t ioLen, char* name, uint16_t nameLen))  \
  X(ION_NameFindGE, 1, int16_t,                                                                  \
    (int32_t h, char* key, char* name, uint16_t nameLen, char* io, uint16_t ioLen))              \
  X(ION_NameFindFirst, 1, int16_t, (int32_t h, char* name, uint16_t nameLen, char* io, uint16_t ioLen)) \
  X(ION_NameFindNext, 1, int16_t, (int32_t h, char* name, uint16_t nameLen, char* io, uint16_t ioLen))  \
  X(ION_NameFindPrev, 1, int16_t, (int32_t h, char* name, uint16_t nameLen, char* io, uint16_t ioLen))  \
  X(ION_NameFindLast, 1, int16_t, (int32_t h, char* name, uint16_t nameLen, char* io, uint16_t ioLen))  \
  X(ION_NameFindCurr, 1, int16_t, (int32_t h, char* name, uint16_t nameLen, char* io, uint16_t ioLen))  \
  X(NeedsCompoundValidate, 1, int16_t, (int32_t h))                                              \
  X(CompoundClear, 1, int16_t, (int32_t h))                                                      \
  X(CompoundAddIO, 1, int16_t, (int32_t h, char* address, int32_t datatype, int32_t length))     \
  X(CompoundValidate, 1, int16_t, (int32_t h))                                                   \
  X(GetNCompoundValidateErrors, 1, int32_t, (int32_t h))                                         \
  X(GetCompoundValidationError, 1, int16_t,                                                      \
    (int32_t h, int16_t i, int16_t* code, char* address, uint16_t addressLen, char* text,        \
     uint16_t textLen, int32_t* a, int32_t* b))                                                  \
  X(IOEntry, 1, int16_t, (int32_t h, char* address, char* buf, uint16_t len, int16_t digital))   \
  X(Configure, 1, int16_t,                                                                       \
    (int32_t h, int16_t portCount, const int16_t* portCodes, const char* const* portNames))      \
  X(IsResourceUsed, 1, int16_t, (int32_t h, int16_t resource))                                   \
  X(CanRunWithResources, 1, int16_t, (int32_t h, int16_t count, const int16_t* resources))       \
  X(SetDefaultConfiguration, 1, int16_t, (int32_t h))                                            \
  X(GetNoOfConfigurationStrings, 1, int16_t, (int32_t h))                                        \
  X(GetConfigurationString, 1, int16_t,                                                          \
    (int32_t h, int16_t i, char* key, uint16_t keyLen, char* value, uint16_t valueLen))          \
  X(StartConfigurationStrings, 1, int16_t, (int32_t h))                                          \
  X(SetConfigurationString, 1, int16_t, (int32_t h, const char* key, const char* value))         \
  X(EndConfigurationStrings, 1, int16_t, (int32_t h))                                            \
  X(GetConfigurationTransactionStringLen, 1, int16_t, (int32_t h))                               \
  X(GetConfigurationTransactionString, 1, int16_t, (int32_t h, char* buf, uint16_t len))         \
  X(SetConfigurationTransactionString, 1, int16_t, (int32_t h, const char* text))                \
  X(GetDefaultSerialCommPar, 1, int16_t,                                                         \
    (int32_t h, int16_t * port, int32_t * baud, int16_t * dataBits, int16_t * stopBits,          \
     char* parity))                                                                              \
  X(BWC_GetPLCPortParameters, 1, int16_t, (int32_t h, int16_t * a, int16_t * b))                 \
  X(BWC_SetPLCPortParameters, 1, int16_t, (int32_t h, int32_t a, int32_t b))                     \
  X(BWC_GetPaldorIONaming, 1, int16_t, (int32_t h, char* buf, uint16_t len))                     \
  X(BWC_SetPaldorIONaming, 1, int16_t, (int32_t h, const char* text))                            \
  X(BWC_TerminalSupportsPreset, 1, int16_t, (int32_t h, int16_t flags))                          \
  X(GetDefaultClockIO, 1, int16_t, (int32_t h, char* buf, uint16_t len))                         \
  X(GetBitmaps, 0, int16_t, (int32_t h, void* a, void* b, void* c))                              \
  X(SupportsPaldorIONaming, 0, int16_t, (int32_t ignored))                                       \
  X(SupportsTagrelay, 0, int16_t, (int32_t ignored))                                             \
  X(TerminalSupportsLoadableDrivers, 0, int16_t, (int32_t h, int16_t flag))                      \
  X(GetDatatypeInfo, 0, int16_t,                                                                 \
    (int32_t h, int32_t datatype, int16_t * kind, int16_t * isSigned, double* minimum,           \
     double* maximum, double* lowLimit, double* highLimit, double* factor, double* offset,       \
     int16_t* width, int16_t* decimals))                                                         \
  X(ShowHelp, 0, int16_t, (int32_t command, int32_t data))

// One function pointer type per entry point: LdFn_ValidateIO and so on.
#define JV_LD_DECLARE_FN(name, required, result, args) using LdFn_##name = result(*) args;
// The argument column carries its own parentheses, which keeps its commas from splitting the macro
// call and lets it serve directly as the parameter list: the Exit row becomes using LdFn_Exit =
// int16_t(*) (int32_t h). These are aliases, not distinct types, so rows with equal signatures
// share one type. ION_IOFindNext and ION_NameFindNext are such a pair, although one takes the
// address buffer first and the other the name buffer; the compiler will not notice if the two are
// exchanged. The aliases must stand before LdEntryPoints, whose fields use them.
JV_LD_ENTRY_POINTS(JV_LD_DECLARE_FN)
#undef JV_LD_DECLARE_FN

// The bound entry points of one library; null where the library does not
// offer the name. Filled by looking up "ld_<name>" in a loaded library, or by
// hand with test functions.
struct LdEntryPoints {
// Type and field both come from the name column, so the Init row gives LdFn_Init Init = nullptr,
// and a prefix inside the name stays: ION_NameToIO is the field for the export ld_ION_NameToIO.
// The null initialiser matters because a plain function pointer in a local object would otherwise
// hold an indeterminate value, and a missing entry point could not be told from a bound one.
#define JV_LD_DECLARE_FIELD(name, required, result, args) LdFn_##name name = nullptr;
  // The fields follow the order of the table, so moving a row also changes the layout of the
  // struct and the meaning of any positional initialiser. The required column is not used here: a
  // required entry point starts as null just like an optional one, and the struct itself does not
  // enforce the difference. Code that fills it has to compare against the required flag, and a
  // call through a field that is still null is undefined behaviour. The fields are plain pointers
  // and do not keep the library loaded, so they must not be called after it has been unloaded.
  JV_LD_ENTRY_POINTS(JV_LD_DECLARE_FIELD)
#undef JV_LD_DECLARE_FIELD
};

// The descriptor of one entry point: its export name and whether a library
// must offer it.
struct LdEntryPointInfo {
  // The full name to look up, with the prefix already in front, unlike the name column of the
  // table, which leaves it out. The struct only points to the text and does not own it, so the
  // text must outlive the descriptor; a string literal, such as one built from the name column by
  // the preprocessor, lives for the whole program.
  const char* exportName;  // "ld_Init"
  // Corresponds to the second column of the table, where 1 turns into true and 0 into false: Init
  // is required, GetBitmaps is not. A missing name is therefore a reason to refuse the library
  // only when this is true.
  bool required;
};

// Number of entry points the host binds (93) and of the required ones (81).
#define JV_LD_COUNT_ONE(name, required, result, args) +1
// Adds the flag itself instead of 1, so an optional row contributes 0. This is why the required
// column has to stay a plain 0 or 1: another nonzero number would still convert to true as a flag
// but would distort the sum. The parentheses keep the flag a single operand of the addition.
#define JV_LD_COUNT_REQUIRED(name, required, result, args) +(required)
// Expands to 0 +1 +1 and so on, one term for each row, and the leading 0 would keep the expression
// valid even for an empty table. Being a constant expression, the result can size an array with
// one element per entry point. As an inline variable it may be defined in a header that several
// source files include. The number follows the table by itself, while the figures written in the
// comment above have to be updated by hand when a row is added or removed.
inline constexpr int kLdEntryPointCount = 0 JV_LD_ENTRY_POINTS(JV_LD_COUNT_ONE);
// Sums the second column: the first four rows, Init, Exit, SetAppFlags and GetAppFlags, give 1 + 1
// + 0 + 0 = 2, although they count as 4 in the total. Over the whole table 12 rows carry a 0,
// which leaves 93 - 12 = 81. Changing a row from required to optional lowers this number by one
// and leaves kLdEntryPointCount alone, and the difference between the two constants is the number
// of entry points a usable library may lack.
inline constexpr int kLdRequiredEntryPointCount = 0 JV_LD_ENTRY_POINTS(JV_LD_COUNT_REQUIRED);
#undef JV_LD_COUNT_ONE
#undef JV_LD_COUNT_REQUIRED
