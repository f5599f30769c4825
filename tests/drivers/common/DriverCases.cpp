/*
 * Runs tables of cases against the driver library that a test has opened, checking both the answer
 * of each call and what it wrote. Open has to come first, because the helpers reach the library
 * through driver and its handle. Outputs are mostly preset to values that no case should expect,
 * so a call that reports success without writing is noticed. A null text or a reserved number in a
 * row means that the call must refuse. A failed ASSERT ends only the helper it stands in, skipping
 * the rows after it, while a failed EXPECT lets them run.
 */
#include "common/DriverCases.h"

#include <vector>

namespace drvtest {
namespace {

// A writable copy of a text for one call.
struct Copy {
  // The entry points take char*, so a string literal can't be handed over. The vector gets its own
  // terminating zero; an empty text thus becomes one zero byte and still has valid data.
  explicit Copy(const std::string& text) : bytes(text.begin(), text.end()) { bytes.push_back('\0'); }
  char* data() { return bytes.data(); }
  std::vector<char> bytes;
};

// Used both as the array size and as the size told to the library, so the two can't drift apart.
constexpr uint16_t kBuffer = 256;

}  // namespace

// A library that does not load is a fatal failure. When Open is called from SetUp, gtest then
// skips the test body, so no test runs on an invalid driver.
void DriverTest::Open(const std::string& library) {
  driver = std::make_unique<DPLCDriver>(LibraryPath(library));
  ASSERT_TRUE(driver->IsValid()) << library;
}

int16_t DriverTest::Validate(const std::string& text) {
  Copy c(text);
  return ld().ValidateIO(h(), c.data());
}

// The error is asked for under 0, not under the driver's handle.
int16_t DriverTest::LastError() { return ld().GetLastError(0); }

void DriverTest::MarkLastError() {
  int16_t index;
  // Only the failure of the look-up matters; index is there because the call demands it.
  driver->FindProtocol("no such protocol", index);
}

// The mark must come before the validation and the reading right after it, as another failing call
// between them could replace the error.
int16_t DriverTest::ValidationError(const std::string& text) {
  MarkLastError();
  EXPECT_EQ(Validate(text), 0) << text;
  return LastError();
}

// For "17" with "0017" expected, the text must validate, adding 0 must write "0017", and "0017"
// must in turn validate and write itself. The written form is thus shown to be stable, not merely
// accepted once.
void DriverTest::ExpectReads(std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    EXPECT_EQ(Validate(c.text), c.written ? 1 : 0);
    if (!c.written) continue;
    Copy in(c.text);
    // The preset also serves rows that expect an empty text: an untouched buffer would otherwise
    // look right.
    char out[kBuffer] = "unchanged";
    ASSERT_EQ(ld().AddIO(h(), in.data(), 0, out, kBuffer), 1);
    EXPECT_STREQ(out, c.written);
    // What was written reads back as the same address.
    if (*c.written) {
      EXPECT_EQ(Validate(c.written), 1) << c.written;
      Copy again(c.written);
      char twice[kBuffer] = "";
      ASSERT_EQ(ld().AddIO(h(), again.data(), 0, twice, kBuffer), 1);
      EXPECT_STREQ(twice, c.written);
    }
  }
}

// Splitting "M10I2", for example, must give the base "M0010", datatype 2 and index 2. A refused
// text is checked by its answer alone; the outputs are then not looked at.
void DriverTest::ExpectSplits(std::initializer_list<SplitCase> cases) {
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "split \"" << c.text << "\"");
    Copy in(c.text);
    char base[kBuffer] = "unchanged";
    int32_t datatype = -1;
    int16_t index = -1;
    const int16_t r = ld().SplitIO(h(), in.data(), base, kBuffer, &datatype, &index);
    ASSERT_EQ(r, c.base ? 1 : 0);
    if (!c.base) continue;
    EXPECT_STREQ(base, c.base);
    EXPECT_EQ(datatype, c.datatype);
    EXPECT_EQ(index, c.index);
  }
}

// The base goes in without a suffix and the library appends what datatype and index call for: "R5"
// with 16 and 1 gives "R0005I1L".
void DriverTest::ExpectBuilds(std::initializer_list<BuildCase> cases) {
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "build \"" << c.base << "\" " << c.datatype << " " << c.index);
    Copy in(c.base);
    char out[kBuffer] = "unchanged";
    ASSERT_EQ(ld().BuildIO(h(), in.data(), c.datatype, c.index, out, kBuffer), c.built ? 1 : 0);
    if (c.built) {
      EXPECT_STREQ(out, c.built);
    }
  }
}

void DriverTest::ExpectAdds(std::initializer_list<AddCase> cases) {
  for (const AddCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "add \"" << c.text << "\" " << c.n);
    Copy in(c.text);
    char out[kBuffer] = "unchanged";
    ASSERT_EQ(ld().AddIO(h(), in.data(), c.n, out, kBuffer), c.result ? 1 : 0);
    if (c.result) {
      EXPECT_STREQ(out, c.result);
    }
  }
}

void DriverTest::ExpectDifferences(std::initializer_list<DifferenceCase> cases) {
  for (const DifferenceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "subtract \"" << c.a << "\" - \"" << c.b << "\"");
    Copy a(c.a), b(c.b);
    // An unlikely difference, so an answer of 1 with nothing written fails the comparison.
    int32_t difference = -12345;
    ASSERT_EQ(ld().SubtractIO(h(), a.data(), b.data(), &difference), c.ok ? 1 : 0);
    if (c.ok) {
      EXPECT_EQ(difference, c.difference);
    }
  }
}

void DriverTest::ExpectOrders(std::initializer_list<OrderCase> cases) {
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "compare \"" << c.a << "\" with \"" << c.b << "\"");
    Copy a(c.a), b(c.b);
    int16_t order = 9;
    const int16_t r = ld().CmpIO(h(), a.data(), b.data(), &order);
    // kUnreadable is 2, outside the orders -1, 0 and 1 used for readable pairs, so it can share
    // their field. The preset 9 is none of these and shows whether a refused comparison wrote
    // anything.
    if (c.order == kUnreadable) {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(order, 9) << "the result is left untouched";
    } else {
      ASSERT_EQ(r, 1);
      EXPECT_EQ(order, c.order);
    }
  }
}

void DriverTest::ExpectKinds(std::initializer_list<KindCase> cases) {
  for (const KindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind of \"" << c.text << "\"");
    // Two copies, so the second question sees the original text even if the first call wrote into
    // its buffer.
    Copy a(c.text), b(c.text);
    EXPECT_EQ(ld().IsDigital(h(), a.data()), c.digital);
    EXPECT_EQ(ld().IsAnalog(h(), b.data()), c.analog);
  }
}

void DriverTest::ExpectDatatypes(std::initializer_list<DatatypeCase> cases) {
  for (const DatatypeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "datatype " << c.datatype << " on \"" << c.text << "\"");
    Copy a(c.text);
    EXPECT_EQ(ld().IsDatatypeSupported(h(), a.data(), c.datatype), c.supported);
  }
}

// The result is compared as an address, not as text, because the library may write it differently:
// "2:17" can come back padded as "2:0017" and still be equal.
void DriverTest::ExpectSplitBuildRoundTrips(std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    SCOPED_TRACE(testing::Message() << "round trip of \"" << text << "\"");
    Copy in(text);
    char base[kBuffer], built[kBuffer];
    int32_t datatype = 0;
    int16_t index = 0;
    ASSERT_EQ(ld().SplitIO(h(), in.data(), base, kBuffer, &datatype, &index), 1);
    // base is already a writable buffer filled by SplitIO, so it is passed on without a Copy.
    ASSERT_EQ(ld().BuildIO(h(), base, datatype, index, built, kBuffer), 1);
    Copy a(text), b(built);
    int16_t order = 9;
    ASSERT_EQ(ld().CmpIO(h(), a.data(), b.data(), &order), 1);
    EXPECT_EQ(order, 0) << built;
  }
}

void DriverTest::ExpectDatatypeStrings(std::initializer_list<DatatypeStringCase> cases) {
  for (const DatatypeStringCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "datatype string " << c.datatype);
    std::string suffix, name;
    int16_t code = -1;
    ASSERT_EQ(driver->GetDatatypeString(c.datatype, suffix, name, code), 1);
    EXPECT_EQ(suffix, c.suffix);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(code, c.code);
  }
}

void DriverTest::ExpectDatatypeInfos(std::initializer_list<DatatypeInfoCase> cases) {
  for (const DatatypeInfoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "datatype info " << c.datatype);
    int16_t kind, isSigned, width, decimals;
    double mn, mx, lo, hi, factor, offset;
    ASSERT_EQ(driver->GetDatatypeInfo(c.datatype, kind, isSigned, mn, mx, lo, hi, factor, offset, width, decimals),
              c.result);
    // Factor and offset are checked before the refused rows are skipped: they must be 1 and 0 even
    // when the datatype is unknown.
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(offset, 0.0);
    if (!c.result) continue;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(isSigned, c.isSigned);
    EXPECT_EQ(mn, c.minimum);
    EXPECT_EQ(mx, c.maximum);
    EXPECT_EQ(lo, c.lowLimit);
    EXPECT_EQ(hi, c.highLimit);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(decimals, c.decimals);
  }
}

void DriverTest::ExpectDefaultDatatypes(std::initializer_list<DefaultDatatypeCase> cases) {
  for (const DefaultDatatypeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "default datatype of \"" << c.text << "\"");
    Copy in(c.text);
    int32_t datatype = -7;
    // A row with -1 expects a refusal that leaves the preset -7 in place, so the output is checked
    // in both cases.
    ASSERT_EQ(ld().GetDefaultDatatype(h(), in.data(), &datatype), c.datatype == -1 ? 0 : 1);
    EXPECT_EQ(datatype, c.datatype == -1 ? -7 : c.datatype);
  }
}

// The reported length must equal the text's size, so it does not count a terminating zero.
std::string DriverTest::Transaction() {
  std::string text;
  EXPECT_EQ(driver->GetConfigurationTransactionString(text), 1);
  EXPECT_EQ(driver->GetConfigurationTransactionStringLen(), static_cast<int16_t>(text.size()));
  return text;
}

// The rows share one driver and its configuration, so their order can matter. The string is read
// back even when the call is expected to refuse, which shows what a refusal leaves behind.
void DriverTest::ExpectTransactions(std::initializer_list<TransactionCase> cases) {
  for (const TransactionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "transaction string \"" << c.text << "\"");
    EXPECT_EQ(driver->SetConfigurationTransactionString(c.text), c.result);
    EXPECT_EQ(Transaction(), c.transaction);
  }
}

void DriverTest::ExpectConfigurationStrings(
    std::initializer_list<std::pair<const char*, const char*>> pairs) {
  EXPECT_EQ(driver->GetNoOfConfigurationStrings(), static_cast<int16_t>(pairs.size()));
  int16_t i = 0;
  for (const auto& [key, value] : pairs) {
    std::string k, v;
    ASSERT_EQ(driver->GetConfigurationString(i, k, v), 1) << i;
    EXPECT_EQ(k, key) << i;
    EXPECT_EQ(v, value) << i;
    ++i;
  }
  std::string k, v;
  // i now equals the number of pairs, the first index past the end. The error is read directly
  // afterwards, before another call can change it.
  EXPECT_EQ(driver->GetConfigurationString(i, k, v), 0);
  EXPECT_EQ(LastError(), -5);
}

// Values go in between Start and End, and each step must answer 1. A failure inside the loop
// leaves the helper before End is called.
void DriverTest::SetConfigurationStrings(
    std::initializer_list<std::pair<const char*, const char*>> pairs) {
  ASSERT_EQ(driver->StartConfigurationStrings(), 1);
  for (const auto& [key, value] : pairs) ASSERT_EQ(driver->SetConfigurationString(key, value), 1);
  ASSERT_EQ(driver->EndConfigurationStrings(), 1);
}

void DriverTest::ExpectSerialDefaults(const SerialDefaults& e) {
  int16_t port = 0, dataBits = 0, stopBits = 0;
  int32_t baud = 0;
  char parity = 0;
  ASSERT_EQ(driver->GetDefaultSerialCommPar(port, baud, dataBits, stopBits, parity), 1);
  EXPECT_EQ(port, e.port);
  EXPECT_EQ(baud, e.baud);
  EXPECT_EQ(dataBits, e.dataBits);
  EXPECT_EQ(stopBits, e.stopBits);
  EXPECT_EQ(parity, e.parity);
}

}  // namespace drvtest
