#pragma once
// The helpers every codec shares: I/O address fields (with the octal
// translation of the older terminals), signals with their reset flag, "Y"/"N"
// fields, the choice and flag codes, the shared I/O and value validators, the
// controller codes of the older terminals and the scale check.

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/framework/CodeMap.h"

class DriverIdentity;
class IOProperty;
class Property;
class RecordCodec;
class TerminalModel;
class TransferFrame;

// ---- I/O address fields ----

// Whether the per-user setting "Settings"/"OctalTranslation" is on (read on
// every call).
bool IsOctalTranslationOn();
// The address text a terminal receives: the whole text on terminals that
// take addresses in full, else the driver's split address (no datatype
// suffix, no index register, station prefix kept), with the octal
// translation where it applies.
std::string FormatIOForTerminal(const TerminalModel& model, const IOProperty& address);
// The address text to store for a received one: the octal translation undone
// where it applies (no datatype suffix is restored).
std::string ParseIOFromTerminal(std::string_view received);
// The translation itself: the digits after the first character (after a
// station prefix, which stays as it is) read in one base and written in the
// other, as far as the leading digits go (0 for none).
std::string OctalToHexAddress(std::string_view address);
std::string HexToOctalAddress(std::string_view address);

// A signal with its reset flag as two fields: on terminals that take full
// addresses the text with "R" for a set flag and the number 0, on the others
// the text and 4 for a set flag (0 otherwise). False when a field does not fit.
bool WriteIOWithReset(TransferFrame& frame, const TerminalModel& model, const IOProperty& address,
                      const Property& resetFlag);
bool ReadIOWithReset(TransferFrame& frame, const TerminalModel& model, IOProperty& address, Property& resetFlag);
// The one-field form on every terminal: the text with "R" for a set flag.
bool WriteIOWithResetSuffix(TransferFrame& frame, const IOProperty& address, const Property& resetFlag);
bool ReadIOWithResetSuffix(TransferFrame& frame, IOProperty& address, Property& resetFlag);

// The terminal's type code of an address (its datatype and index register):
// 0 for an empty address and on terminals that take addresses in full; on
// the QOV models the datatype's base code plus 0x20 times the index register
// (1-3); on the other R-series models the index register times 16 plus the
// base code. The base codes: datatype 8 1, 16 and 32 2, 64 3, 128 7, 256 8,
// any other 0.
int CodecIOTypeCode(const TerminalModel& model, const IOProperty& address);
// Applies a received type code to a (non-empty) address: the datatype of a
// known base code and a non-zero index register; nothing on terminals that
// take addresses in full.
void CodecSetIOTypeCode(const TerminalModel& model, IOProperty& address, int64_t code);

// ---- Booleans, flags and choices ----

const char* BoolToYN(const Property& flag);
const char* FlagToYN(int64_t value);
// True when the first character is 'Y' or 'y'.
bool YNToBool(std::string_view text);

// Choice 2 is the set flag (value: choice, code: flag); any other choice
// gives 0, any other flag choice 1.
extern const CodeMap kChoiceFlagMap;
// Choices 1 and 3 travel as codes 2 and 1; another choice as 0, another code
// as choice 2.
extern const CodeMap kChoiceCodeMap;
int CodecFlagFromChoice(int64_t choice);
void CodecChoiceFromFlag(int64_t flag, Property& choice);
int CodecCodeFromChoice(const Property& choice);
void CodecChoiceFromCode(int64_t code, Property& choice);

// ---- I/O tests and validators ----

bool CodecIsAnalogIO(const IOProperty& address);
bool CodecIsDigitalIO(const IOProperty& address);
bool CodecHasIO(const IOProperty& address);
// The codec's I/O reference check, then 1009 for a non-empty address that is
// not of bit type.
int CodecCheckDigitalIO(const RecordCodec& codec, const IOProperty& address);
// The codec's I/O reference check, then 1011 for a non-empty address that is
// not of word type.
int CodecCheckAnalogIO(const RecordCodec& codec, const IOProperty& address);

// 0 for 0 and for absolute values from 1e-37 to 3.4e38; 1038 below, 1039 above.
int ValidateFloatRange(const Property& value);
// 1003 for 0, else ValidateFloatRange.
int ValidateGain(const Property& gain);

// Scale division and tic against the range |max - min| and a limit count of
// divisions; the failing property is the tic or the division.
int CodecValidateScale(Property& division, Property& tic, const Property& minimum, const Property& maximum,
                       Property** failing, int limitCount);

// ---- Controller codes of the older terminals ----

// The code of a driver file name (0 for any other driver).
int ControllerCodeFromDriverName(std::string_view driverFile);
// The file, protocol and model names of a code (code 0 and unknown codes
// name the default driver).
void DriverNamesFromControllerCode(int code, std::string& driverFile, std::string& protocol,
                                   std::string& model);
int ControllerCodeFromDriver(const DriverIdentity& identity);
void DriverFromControllerCode(int code, DriverIdentity& identity);
