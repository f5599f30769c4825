#pragma once
// Tables of address and configuration cases run against one driver library.
// The address calls go to the library's own entry points (no station prefix
// handling, no shortcut for the empty text), each with a fresh writable copy
// of the text, so every case sees what the library itself answers.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "common/DriverTestSupport.h"

namespace drvtest {

// written: the address as AddIO by 0 writes it back; null: ValidateIO refuses.
struct ReadCase {
  const char* text;
  const char* written;
};

// base null: SplitIO answers 0.
struct SplitCase {
  const char* text;
  const char* base;
  int32_t datatype;
  int16_t index;
};

// built null: BuildIO answers 0.
struct BuildCase {
  const char* base;
  int32_t datatype;
  int16_t index;
  const char* built;
};

// result null: AddIO answers 0.
struct AddCase {
  const char* text;
  int32_t n;
  const char* result;
};

// ok false: SubtractIO answers 0.
struct DifferenceCase {
  const char* a;
  const char* b;
  int32_t difference;
  bool ok = true;
};

inline constexpr int16_t kUnreadable = 2;  // CmpIO answers 0
struct OrderCase {
  const char* a;
  const char* b;
  int16_t order;
};

struct KindCase {
  const char* text;
  int16_t digital;
  int16_t analog;
};

struct DatatypeCase {
  const char* text;
  int32_t datatype;
  int16_t supported;
};

struct DatatypeStringCase {
  int32_t datatype;
  const char* suffix;
  const char* name;
  int16_t code;
};

// result 0: GetDatatypeInfo answers 0 (the other fields are not looked at).
struct DatatypeInfoCase {
  int32_t datatype;
  int16_t result;
  int16_t kind = 0;
  int16_t isSigned = 0;
  double minimum = 0, maximum = 0, lowLimit = 0, highLimit = 0;
  int16_t width = 0;
  int16_t decimals = 0;
};

// datatype -1: GetDefaultDatatype answers 0.
struct DefaultDatatypeCase {
  const char* text;
  int32_t datatype;
};

// After SetConfigurationTransactionString(text) (which answers result), the
// transaction string is `transaction`.
struct TransactionCase {
  const char* text;
  const char* transaction;
  int16_t result = 1;
};

struct SerialDefaults {
  int16_t port;
  int32_t baud;
  int16_t dataBits;
  int16_t stopBits;
  char parity;
};

class DriverTest : public ::testing::Test {
 protected:
  void Open(const std::string& library);

  // The library's own answers.
  int16_t Validate(const std::string& text);
  int16_t LastError();
  // Sets the last error to -13 (a failed look-up), so that a call that sets
  // no error is seen to leave it.
  void MarkLastError();
  // ValidateIO of text must answer 0; the last error it leaves (-13 when it
  // sets none).
  int16_t ValidationError(const std::string& text);

  void ExpectReads(std::initializer_list<ReadCase> cases);
  void ExpectSplits(std::initializer_list<SplitCase> cases);
  void ExpectBuilds(std::initializer_list<BuildCase> cases);
  void ExpectAdds(std::initializer_list<AddCase> cases);
  void ExpectDifferences(std::initializer_list<DifferenceCase> cases);
  void ExpectOrders(std::initializer_list<OrderCase> cases);
  void ExpectKinds(std::initializer_list<KindCase> cases);
  void ExpectDatatypes(std::initializer_list<DatatypeCase> cases);
  void ExpectTransactions(std::initializer_list<TransactionCase> cases);
  void ExpectDatatypeStrings(std::initializer_list<DatatypeStringCase> cases);
  void ExpectDatatypeInfos(std::initializer_list<DatatypeInfoCase> cases);
  void ExpectDefaultDatatypes(std::initializer_list<DefaultDatatypeCase> cases);
  // SplitIO then BuildIO gives back an address that compares equal.
  void ExpectSplitBuildRoundTrips(std::initializer_list<const char*> texts);
  // The named configuration strings as key=value pairs, in index order,
  // and -5 past the last.
  void ExpectConfigurationStrings(std::initializer_list<std::pair<const char*, const char*>> pairs);
  void ExpectSerialDefaults(const SerialDefaults& expected);

  std::string Transaction();
  // Start, the pairs, End.
  void SetConfigurationStrings(std::initializer_list<std::pair<const char*, const char*>> pairs);

  std::unique_ptr<DPLCDriver> driver;

 private:
  const LdEntryPoints& ld() const { return driver->GetEntryPoints(); }
  int32_t h() const { return driver->GetDriverHandle(); }
};

}  // namespace drvtest
