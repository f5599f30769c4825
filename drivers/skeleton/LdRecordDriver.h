#pragma once
// The address operations of a protocol class over its own parsed record:
// every operation reads its text into the record, works on the record and
// writes it back, as the address syntax engine does; the protocol class
// gives the reader, the writer and the few rules in which the operations of
// one syntax differ from another's.
//
// Rec is the parsed address of the syntax; it has the members `suffix`
// (datatype suffix index) and `indexRegister`.

#include <string>

#include "drivers/skeleton/LdAddressSyntax.h"
#include "drivers/skeleton/LdError.h"
#include "drivers/skeleton/LdTableDriver.h"

template <class Rec>
class CLdRecordDriver : public CLdTableDriver {
 public:
  using CLdTableDriver::CLdTableDriver;

  // Reads an address text (the empty text included); false when it cannot
  // be read. Some syntaxes upper-case the caller's text in place. Sets no
  // error code.
  virtual bool Parse(char* text, Rec& out) = 0;
  // Writes the record, with its index register and suffix; false when
  // nothing was written.
  virtual bool Format(const Rec& address, std::string& out) = 0;
  // The record of the empty text.
  virtual bool IsEmpty(const Rec& address) const = 0;
  virtual bool IsBit(const Rec& address) const = 0;
  virtual bool IsWord(const Rec& address) const { return !IsBit(address); }
  // The check after a successful read of text (1, or -6 with a message and
  // 0).
  virtual int16_t CheckRange(const char* /*text*/, const Rec&) { return 1; }
  // a - b; false when the two cannot be subtracted. For a record with a
  // `number`, the difference of the two numbers as unsigned 16-bit values.
  virtual bool Difference(const Rec& a, const Rec& b, int32_t& difference) {
    if constexpr (requires { a.number; }) {
      difference = int32_t{static_cast<uint16_t>(a.number)} - int32_t{static_cast<uint16_t>(b.number)};
      return true;
    }
    return false;
  }
  // Moves the address n steps: n added to the `number`, in 16 bits.
  virtual void Step(Rec& address, int32_t n) {
    if constexpr (requires { address.number; })
      address.number = static_cast<decltype(address.number)>(static_cast<uint16_t>(address.number) +
                                                             static_cast<uint32_t>(n));
  }
  // -1, 0 or 1.
  virtual int Compare(const Rec& a, const Rec& b) = 0;
  virtual int32_t SplitDatatype(const Rec& address) {
    return IsBit(address) ? kLdBit : LdDatatypeOfSuffix(address.suffix);
  }
  // The record as SplitIO writes its base.
  virtual void StripToBase(Rec& address) {
    address.suffix = 0;
    address.indexRegister = 0;
  }
  // The suffix index BuildIO writes for a datatype, -1 for none.
  virtual int SuffixOfDatatype(int32_t datatype) { return LdSuffixOfDatatype(datatype); }
  // The same for a datatype built onto the base address (some syntaxes
  // write a datatype only on some devices).
  virtual int SuffixOnBase(const Rec& /*base*/, int32_t datatype) { return SuffixOfDatatype(datatype); }
  // What validation answers for a text that cannot be read: 0 without an
  // error code, unless the syntax sets one.
  virtual int16_t Unreadable() { return 0; }

  bool Valid(char* text, Rec& out) { return Parse(text, out) ? CheckRange(text, out) != 0 : Unreadable() != 0; }

  int16_t ValidateIO(char* address) override {
    Rec r{};
    return Valid(address, r) ? 1 : 0;
  }
  int16_t SubtractIO(char* a, char* b, int32_t* difference) override {
    Rec ra{}, rb{};
    if (!Valid(a, ra) || !Valid(b, rb)) return 0;
    return Difference(ra, rb, *difference) ? 1 : 0;
  }
  int16_t AddIO(char* address, int32_t n, char* buf, uint16_t len) override {
    Rec r{};
    if (!Valid(address, r)) return 0;
    Step(r, n);
    return CopyWritten(r, buf, len);
  }
  int16_t CmpIO(char* a, char* b, int16_t* order) override {
    Rec ra{}, rb{};
    if (!Parse(a, ra) || !Parse(b, rb)) return 0;
    *order = static_cast<int16_t>(Compare(ra, rb));
    return 1;
  }
  int16_t IsDigital(char* address) override {
    Rec r{};
    return Valid(address, r) && IsBit(r) ? 1 : 0;
  }
  int16_t IsAnalog(char* address) override {
    Rec r{};
    return Valid(address, r) && IsWord(r) ? 1 : 0;
  }
  int16_t SplitIO(char* address, char* base, uint16_t len, int32_t* datatype,
                  int16_t* index) override {
    Rec r{};
    if (!Valid(address, r)) return 0;
    *index = r.indexRegister;
    *datatype = SplitDatatype(r);
    StripToBase(r);
    return CopyWritten(r, base, len);
  }
  int16_t BuildIO(char* base, int32_t datatype, int16_t index, char* buf, uint16_t len) override {
    Rec r{};
    if (!Parse(base, r)) return 0;
    const int suffix = SuffixOnBase(r, datatype);
    if (suffix < 0) return 0;
    r.suffix = static_cast<uint8_t>(suffix);
    r.indexRegister = static_cast<uint8_t>(index & 0xFF);
    std::string text;
    if (!Format(r, text)) return 0;
    return ld::CopyOut(text, buf, len);
  }

 protected:
  // The written record into the caller's buffer; the empty address writes
  // the empty text, any other record that cannot be written gives 0.
  int16_t CopyWritten(const Rec& r, char* buf, uint16_t len) {
    std::string text;
    if (!Format(r, text)) {
      if (!IsEmpty(r)) return 0;
      text.clear();
    }
    return ld::CopyOut(text, buf, len);
  }
};

// Three-way order of two numbers.
template <class T>
int LdOrder(T a, T b) {
  return a > b ? 1 : a < b ? -1 : 0;
}
