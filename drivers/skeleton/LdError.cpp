/*
 * Holds one process-wide error record that every failing call overwrites and that the readers and
 * the reset share. Fail answers 0, so the failing path of a caller records and returns in one
 * statement, as CopyOut does.
 */
#include "drivers/skeleton/LdError.h"

#include <cstring>

namespace ld {
namespace {

struct LastError {
  int32_t code = 0;
  std::string text;
};

LastError& State() {
  static LastError state;
  return state;
}

}  // namespace

// The codes -12 and -13 have no case here and yield "Unknown error code".
const char* StandardErrorText(int32_t code) {
  switch (code) {
    case kErrUndefined: return "Undefined error";
    case kErrInvalidHandle: return "Invalid handle";
    case kErrBufferTooSmall: return "Too small output buffer";
    case kErrNotSupported: return "Not supported/implemented";
    case kErrIndexOutOfRange: return "Index value out of range";
    case kErrValidation: return "Validation error";
    case kErrInvalidParameter: return "Invalid parameter";
    case kErrArithmetic: return "Arithmetic impossible";
    case kErrMemory: return "Memory allocation error";
    default: return "Unknown error code";
  }
}

int16_t Fail(int32_t code) { return Fail(code, StandardErrorText(code)); }

int16_t Fail(int32_t code, std::string_view text) {
  LastError& e = State();
  e.code = code;
  e.text.assign(text);
  return 0;
}

int32_t LastErrorCode() { return State().code; }
const std::string& LastErrorText() { return State().text; }

void ResetLastError() {
  State().code = 0;
  State().text.clear();
}

int16_t CopyOut(std::string_view text, char* buf, uint16_t len) {
  // The terminator counts: a five-character text needs len 6, and len 0 fails even for an empty
  // text, before buf is touched.
  if (static_cast<size_t>(len) < text.size() + 1) return Fail(kErrBufferTooSmall);
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = '\0';
  return 1;
}

}  // namespace ld
