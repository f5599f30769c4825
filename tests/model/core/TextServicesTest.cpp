// Character classes, the compression buffers, the comma string list and
// the parameter readers.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/core/CommaStringList.h"
#include "model/core/CompressionBuffers.h"
#include "model/core/KeyPredicates.h"
#include "model/core/ParameterString.h"
#include "platform/Archive.h"

namespace {

// One predicate with a text it accepts throughout and a text holding at least one character it
// refuses.
struct FilterCase {
  KeyPredicate filter;
  const char* name;
  const char* accepted;
  const char* refused;
};

// The classes differ in small ways that these rows pin down: a format takes letters and separators
// but no digits, a signed number takes a minus but no plus, and a real number takes a point but no
// comma.
const FilterCase kFilterCases[] = {
    {AcceptHexDigit, "hex", "0A1f", "G"},
    {AcceptNameChar, "name", "ABC_12", "A.B"},
    {AcceptNameChar, "name blank", "X", "A B"},
    {AcceptDateFormatChar, "date", "YY-MM-DD", "YY1"},
    {AcceptDateFormatChar, "date slashes", "dd/mm/yy", "HH:MM"},
    {AcceptTimeFormatChar, "time", "hh:mm:ss", "HH.2"},
    {AcceptDigitOrBlank, "unsigned", "12 3", "-1"},
    {AcceptSignedDigit, "signed", "-12 3", "+1"},
    {AcceptRealChar, "real", "-1.5E+3", "1,5"},
    {AcceptTimeChar, "time text", "12:30", "12.30"},
    {AcceptPrintableNoBlank, "no blank", "a!~", "a b"},
    {AcceptAsciiChar, "ascii", "a~\x7f", "\x80"},
    {IsPrintableChar, "printable", "a \x7f\x80\xff", "\x1f"},
};

TEST(KeyPredicates, TextsPassOrFailByClass) {
  for (const FilterCase& c : kFilterCases) {
    EXPECT_TRUE(StringPassesFilter(c.accepted, c.filter)) << c.name;
    EXPECT_FALSE(StringPassesFilter(c.refused, c.filter)) << c.name;
    // An empty text has no character to refuse, so it passes each filter; a caller that needs a
    // value must test for emptiness itself.
    EXPECT_TRUE(StringPassesFilter("", c.filter)) << c.name;
  }
}

TEST(KeyPredicates, HighBytesAreNeitherDigitsNorLettersNorBlanks) {
  for (int c = 128; c < 256; ++c) {
    // Kept unsigned, so that bytes from 128 up do not turn into negative numbers where char is
    // signed.
    const auto b = static_cast<unsigned char>(c);
    EXPECT_FALSE(AcceptDigitOrBlank(b) || AcceptHexDigit(b) || AcceptRealChar(b) || AcceptTimeChar(b)) << c;
    // Not a letter, so a format takes it.
    EXPECT_TRUE(AcceptDateFormatChar(b) && AcceptNameChar(b)) << c;
  }
}

TEST(KeyPredicates, StringPassesFilterStopsAtTheTerminatingZero) {
  // The length 4 brings the x into the view; it would be refused if the scan went past the zero.
  EXPECT_TRUE(StringPassesFilter(std::string_view("12\0x", 4), AcceptDigitOrBlank));
}

TEST(CompressionBuffers, SizesFollowTheWorstCaseOfIncompressibleData) {
  CompressionBuffers b;
  ASSERT_TRUE(b.Allocate(6400));
  EXPECT_EQ(b.InputSize(), 6400u);
  // The output has 119 bytes more than the input, because data that cannot be compressed grows a
  // little when packed.
  EXPECT_EQ(b.OutputSize(), 6519u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b.AlignedWork()) % 16, 0u);
  for (size_t i = 0; i < b.OutputSize(); ++i) ASSERT_EQ(b.Output()[i], 0);
}

std::vector<uint8_t> Picture(size_t size, bool noise) {
  std::vector<uint8_t> bytes(size);
  // A fixed seed gives the same noise on each run.
  std::mt19937 random(7);
  // Without noise the bytes form flat bands 640 wide whose right part is one higher. Byte 1000 is
  // in row 1 at column 360, so it is 1 + 1 = 2.
  for (size_t i = 0; i < size; ++i)
    bytes[i] = noise ? static_cast<uint8_t>(random()) : static_cast<uint8_t>((i / 640) % 16 + (i % 640 > 320));
  return bytes;
}

TEST(CompressionBuffers, BitmapsRoundTrip) {
  for (bool noise : {false, true}) {
    const std::vector<uint8_t> bitmap = Picture(640 * 480, noise);
    CompressionBuffers pack(bitmap.size());
    std::copy(bitmap.begin(), bitmap.end(), pack.Input());
    size_t packed = 0;
    ASSERT_TRUE(pack.Compress(bitmap.size(), packed));
    ASSERT_LE(packed, pack.OutputSize());
    // Only the flat picture has to shrink, to under 30720 of its 307200 bytes; noise may even
    // grow.
    if (!noise) { EXPECT_LT(packed, bitmap.size() / 10); }

    CompressionBuffers unpack(bitmap.size());
    // The buffers keep their roles in both directions: Compress goes from Input to Output,
    // Decompress from Output back to Input. Packed data is therefore placed in Output.
    std::copy(pack.Output(), pack.Output() + packed, unpack.Output());
    size_t unpacked = 0;
    ASSERT_TRUE(unpack.Decompress(packed, unpacked));
    EXPECT_EQ(unpacked, bitmap.size());
    EXPECT_TRUE(std::equal(bitmap.begin(), bitmap.end(), unpack.Input())) << noise;
  }
}

TEST(CompressionBuffers, DamagedOrShortDataIsRefused) {
  const std::vector<uint8_t> bitmap = Picture(20000, false);
  CompressionBuffers pack(bitmap.size());
  std::copy(bitmap.begin(), bitmap.end(), pack.Input());
  size_t packed = 0;
  ASSERT_TRUE(pack.Compress(bitmap.size(), packed));

  // Cut short.
  CompressionBuffers shortData(bitmap.size());
  // With half the stream the end is never reached, which must count as a failure even though some
  // bytes were unpacked.
  std::copy(pack.Output(), pack.Output() + packed / 2, shortData.Output());
  size_t n = 0;
  EXPECT_FALSE(shortData.Decompress(packed / 2, n));
  // Expands past the buffer it may fill.
  CompressionBuffers small(bitmap.size() / 2);
  // The smaller object has room for 10000 of the 20000 bytes. The copy is limited to its Output
  // size so that the test itself stays within the buffer.
  std::copy(pack.Output(), pack.Output() + std::min(packed, small.OutputSize()), small.Output());
  EXPECT_FALSE(small.Decompress(std::min(packed, small.OutputSize()), n));
  // Garbage.
  CompressionBuffers garbage(bitmap.size());
  std::fill(garbage.Output(), garbage.Output() + 100, 0xFF);
  EXPECT_FALSE(garbage.Decompress(100, n));
  // More bytes than the output buffer holds.
  EXPECT_FALSE(garbage.Decompress(garbage.OutputSize() + 1, n));
}

TEST(CommaStringList, KeepsNumericOrderAndRoundTripsThroughAnArchive) {
  CCommaStringList list("10,2,33,2");
  EXPECT_EQ(list.Join(), "2,2,10,33");
  // Remove takes out one match, so the second 2 stays.
  EXPECT_TRUE(list.Remove("2"));
  EXPECT_EQ(list.Join(), "2,10,33");
  EXPECT_FALSE(list.Remove("7"));
  // Items are ordered by their leading number but kept as text: "5x" counts as 5 and goes between
  // 2 and 10.
  list.Add("5x");
  EXPECT_EQ(list.Join(), "2,5x,10,33");
  EXPECT_EQ(CCommaStringList("").GetCount(), 0);
  // Empty items between commas are kept, unlike an empty text, which gives no items.
  EXPECT_EQ(CCommaStringList(",").Join(), ",");

  Archive out;
  list.Serialize(out);
  Archive in(out.GetData());
  CCommaStringList back;
  back.Serialize(in);
  EXPECT_EQ(back.Join(), "2,5x,10,33");
}

TEST(CommaStringList, LoadingKeepsTheStoredOrder) {
  Archive out;
  // Built by hand in the layout Serialize reads: a count, then that many strings. Loading does not
  // sort, so 9 stays ahead of 1.
  out.WriteCount(3);
  for (const char* s : {"9", "1", "5"}) out.WriteString(s);
  Archive in(out.GetData());
  CCommaStringList list;
  list.Serialize(in);
  EXPECT_EQ(list.Join(), "9,1,5");
}

TEST(CommaStringList, ACountPastTheEndIsAFileError) {
  Archive out;
  // The count promises 60000 strings and only one follows, so reading runs into the end of the
  // archive and throws.
  out.WriteCount(60000);
  out.WriteString("1");
  Archive in(out.GetData());
  CCommaStringList list;
  EXPECT_ANY_THROW(list.Serialize(in));
}

TEST(ParameterString, ReadsItemsByKey) {
  const std::string text = std::string("A=5") + kParameterSeparator + "JVPROJECT=plant one" + kParameterSeparator +
                           "PLCID=12x";
  // The last argument is returned when the key is missing. A number is read as far as its digits
  // go, so "12x" gives 12, while GetParameterText returns the whole item.
  EXPECT_EQ(GetParameterValue(text, "A", -1), 5);
  EXPECT_EQ(GetParameterValue(text, "B", -1), -1);
  EXPECT_EQ(GetParameterValue(text, "PLCID", -1), 12);
  EXPECT_EQ(GetParameterText(text, "JVPROJECT", "-"), "plant one");
  EXPECT_EQ(GetParameterText(text, "PLCID", "-"), "12x");
  EXPECT_EQ(GetParameterText(text, "B", "-"), "-");
  // A key that is present with nothing after it gives an empty text, not the default.
  EXPECT_EQ(GetParameterText("A=", "A", "-"), "");
}

TEST(ParameterString, AKeyCountsOnlyWhereAnItemStarts) {
  // The project name holds "PLCID=": it is not the PLCID item.
  const std::string text = std::string("JVPROJECT=xPLCID=7") + kParameterSeparator + "PLCID=3";
  EXPECT_EQ(GetParameterValue(text, "PLCID", -1), 3);
  // With no item of that name the default comes back, not the 7 inside the project name.
  EXPECT_EQ(GetParameterValue("JVPROJECT=xPLCID=7", "PLCID", -1), -1);
  EXPECT_EQ(GetParameterText("XA=1", "A", "-"), "-");
}

}  // namespace
