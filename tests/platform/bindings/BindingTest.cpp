// Libraries bound by name, the cabinet extractor and detached signatures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/CabinetLibrary.h"
#include "platform/DetachedSignature.h"
#include "platform/DynamicLibrary.h"
#include "platform/TempFolder.h"
#include "support/CabinetWriter.h"
#include "support/SigningKeyPair.h"

namespace {

// Returns the whole file as bytes. A file that cannot be opened gives an empty string, so a test
// that cares about the difference must check for existence itself.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A marker that is compared but never dereferenced. It tells a slot that was left alone from one
// that was set to null.
void* const kUntouched = reinterpret_cast<void*>(0x1234);

TEST(DynamicLibrary, AMissingLibraryFindsNothingAndLeavesTheSlotAlone) {
  CDynamicLibrary library("libjv-no-such-library.so.9");
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.AllFound(), 0);
  void* slot = kUntouched;
  library.GetFunction("mspack_create_cab_decompressor", &slot);
  EXPECT_EQ(slot, kUntouched);
  EXPECT_EQ(library.GetFileName(), "libjv-no-such-library.so.9");
}

// Follows the flag through three lookups: a hit keeps it at 1, a miss sets its slot to null and
// the flag to 0, and after that a lookup returns without touching its slot. A caller can therefore
// do all its lookups and check AllFound once, but must not use the slots when it is 0.
TEST(DynamicLibrary, AMissingFunctionClearsTheFlagAndLaterLookupsStop) {
  CDynamicLibrary library(CCabinetLibrary::kFileName);
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.AllFound(), 1);
  void* found = nullptr;
  library.GetFunction("mspack_create_cab_decompressor", &found);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(library.AllFound(), 1);
  void* missing = kUntouched;
  library.GetFunction("no_such_function", &missing);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(library.AllFound(), 0);
  void* later = kUntouched;
  library.GetFunction("mspack_destroy_cab_decompressor", &later);
  EXPECT_EQ(later, kUntouched);
  EXPECT_EQ(library.AllFound(), 0);
}

TEST(DetachedSignature, VerifiesOnlyTheSignedBytesWithTheSigningKey) {
  testsupport::SigningKeyPair keys, other;
  const std::string data = "drvA\tDriver A\t2.1\tdrva.cab\n";
  const std::string signature = keys.Sign(data);
  // The span is a view and owns nothing. Passing a temporary such as signature.substr(0, 63) works
  // because it lives until the end of the full expression; storing the span would leave it
  // dangling.
  auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_TRUE(DetachedSignature::Verify(bytes(data), bytes(signature), keys.PublicKey()));

  std::string tampered = data;
  // Index 5 is the 'D' after the first tab; flipping its lowest bit makes it 'E', the smallest
  // change the check has to notice.
  tampered[5] ^= 1;
  std::string badSignature = signature;
  badSignature[0] ^= 1;
  EXPECT_FALSE(DetachedSignature::Verify(bytes(tampered), bytes(signature), keys.PublicKey()));
  EXPECT_FALSE(DetachedSignature::Verify(bytes(data), bytes(badSignature), keys.PublicKey()));
  EXPECT_FALSE(DetachedSignature::Verify(bytes(data), bytes(signature.substr(0, 63)), keys.PublicKey()));
  EXPECT_FALSE(DetachedSignature::Verify(bytes(data), bytes(signature + "x"), keys.PublicKey()));
  // Data and signature are both intact here, so the foreign key alone must cause the refusal.
  EXPECT_FALSE(DetachedSignature::Verify(bytes(data), bytes(signature), other.PublicKey()));
}

TEST(DetachedSignature, KeysAreTheBase64OfThirtyTwoBytes) {
  testsupport::SigningKeyPair keys;
  const std::string text = keys.PublicKeyText();
  // 32 bytes are ten groups of three, giving 40 characters, plus two bytes that give three
  // characters and one '=': 44.
  EXPECT_EQ(text.size(), 44u);
  EXPECT_EQ(DetachedSignature::DecodePublicKey(text), keys.PublicKey());
  EXPECT_EQ(DetachedSignature::DecodePublicKey("  " + text + "\r\n"), keys.PublicKey());
  // Encodings of 31, 32 and 33 bytes are all 44 characters long, so the length of the text cannot
  // decide; the decoded length has to be checked.
  const struct {
    const char* what;
    std::string text;
  } refused[] = {
      {"empty", ""},
      {"31 bytes", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="},
      {"33 bytes", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {"not base64", "this is not a key at all, not even close!!!!"},
      {"trailing text", text + " extra"},
  };
  for (const auto& c : refused) EXPECT_FALSE(DetachedSignature::DecodePublicKey(c.text)) << c.what;
}

class Cabinet : public ::testing::Test {
 protected:
  // Uses the same path on each call, so a second cabinet in one test would take the place of the
  // first. The check is an EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  std::string Write(const std::vector<testsupport::CabinetFile>& files) {
    const std::string path = folder / "test.cab";
    EXPECT_TRUE(testsupport::WriteCabinet(path, files));
    return path;
  }
  TempFolder folder;
  CCabinetLibrary cabinets;
};

TEST_F(Cabinet, ExtractsEachFileWhereTheNotificationSaysInCabinetOrder) {
  ASSERT_EQ(cabinets.AllFound(), 1);
  // A cabinet data block holds at most 32768 uncompressed bytes, so 40000 need a second one.
  const std::string big(40000, 'b');  // more than one data block
  const std::string path = Write({{"sub\\first.so", "library bytes"}, {"skip.txt", "skipped"}, {"big.pdf", big}});
  std::vector<CCabinetLibrary::FileInCabinet> seen;
  std::string reason;
  const bool ok = cabinets.IterateCabinet(
      path,
      [&](const CCabinetLibrary::FileInCabinet& f, std::string& target, std::string&) {
        seen.push_back(f);
        // The number is taken after push_back, so it counts skipped files too: first.so goes to
        // out-1, skip.txt would have been out-2, and big.pdf goes to out-3. Leaving the target
        // empty skips the file while the walk goes on.
        if (f.name != "skip.txt") target = folder / ("out-" + std::to_string(seen.size()));
        return true;
      },
      reason);
  ASSERT_TRUE(ok) << reason;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].name, "sub\\first.so");
  EXPECT_EQ(seen[0].length, 13u);
  EXPECT_EQ(seen[2].length, big.size());
  EXPECT_EQ(ReadFile(folder / "out-1"), "library bytes");
  EXPECT_FALSE(std::filesystem::exists(folder / "out-2"));
  EXPECT_EQ(ReadFile(folder / "out-3"), big);
}

// Returning false stops the walk at the first of two files, and the text set by the callback
// reaches the caller as the reason.
TEST_F(Cabinet, ARefusingNotificationEndsTheExtraction) {
  const std::string path = Write({{"a.so", "a"}, {"b.so", "b"}});
  int calls = 0;
  std::string reason;
  EXPECT_FALSE(cabinets.IterateCabinet(
      path,
      [&](const CCabinetLibrary::FileInCabinet&, std::string&, std::string& why) {
        ++calls;
        why = "too many";
        return false;
      },
      reason));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reason, "too many");
}

TEST_F(Cabinet, DamagedCabinetsAndCabinetSetsFail) {
  std::vector<uint8_t> good = testsupport::MakeCabinet({{"a.so", std::string(100, 'a')}});
  std::vector<uint8_t> set = good;
  // Byte 30 is the low byte of the flags in the cabinet header, where 0x02 says that another
  // cabinet follows.
  set[30] = 0x02;  // continues in a next cabinet
  std::vector<uint8_t> truncatedData(good.begin(), good.end() - 50);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not a cabinet", std::vector<uint8_t>(200, 'x')},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"data cut short", truncatedData},
      {"part of a set", set},
  };
  for (const auto& c : cases) {
    const std::string path = folder / "bad.cab";
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the cabinet is opened. Truncating matters because the rows share one path and differ
    // in length.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    std::string reason;
    EXPECT_FALSE(cabinets.IterateCabinet(
        path,
        [&](const CCabinetLibrary::FileInCabinet&, std::string& target, std::string&) {
          // Names a target so that the file's data is asked for, not just its entry in the
          // listing.
          target = folder / "out";
          return true;
        },
        reason))
        << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
  }
}

// The callback accepts everything, so the failure can come from the binding alone. The reason has
// to name the library that was not loaded.
TEST_F(Cabinet, ABindingThatCannotLoadExtractsNothing) {
  CCabinetLibrary missing("libjv-no-such-mspack.so.0");
  EXPECT_EQ(missing.AllFound(), 0);
  std::string reason;
  EXPECT_FALSE(missing.IterateCabinet(
      Write({{"a.so", "a"}}), [](const auto&, std::string&, std::string&) { return true; }, reason));
  EXPECT_NE(reason.find("libjv-no-such-mspack.so.0"), std::string::npos);
}

}  // namespace
