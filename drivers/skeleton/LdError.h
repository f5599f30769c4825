#pragma once
// The module-wide last error of a driver library and the rule by which text
// results are copied into caller buffers.
//
// One last error per library, shared by all handles: every failure overwrites
// code and text, a success never clears them.

#include <cstdint>
#include <string>
#include <string_view>

namespace ld {

enum ErrorCode : int32_t {
  kErrUndefined = -1,
  kErrInvalidHandle = -2,
  kErrBufferTooSmall = -3,
  kErrNotSupported = -4,
  kErrIndexOutOfRange = -5,
  kErrValidation = -6,
  kErrInvalidParameter = -7,
  kErrArithmetic = -8,
  kErrMemory = -9,
  kErrResourceMissing = -12,
  kErrNameNotFound = -13,
};

// The text the library stores with a code: the fixed texts of -1 to -9,
// "Unknown error code" for every other code.
const char* StandardErrorText(int32_t code);

// Sets the last error with its standard text; returns 0 so that callers can
// write `return ld::Fail(...)`.
int16_t Fail(int32_t code);
// Sets the last error with the driver's own text (validation failures).
int16_t Fail(int32_t code, std::string_view text);

int32_t LastErrorCode();
const std::string& LastErrorText();
// Back to the state of a freshly loaded library (code 0, empty text).
void ResetLastError();

// Copies text and its terminating zero into buf when len >= text length + 1
// and returns 1; otherwise leaves buf unchanged, sets -3 and returns 0.
int16_t CopyOut(std::string_view text, char* buf, uint16_t len);

}  // namespace ld
