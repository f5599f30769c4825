/*
 * Seals secrets with a key file kept in the user's profile folder and checks what comes back, both
 * as a status and as the text left in the result string. The fixture points JV_PROFILE_DIR at a
 * scratch folder, and the first Protect of a test makes the key there, so tests that look at the
 * key file must seal something first. Pointing the variable at a second folder plays another user.
 */
#include "platform/ProtectedSecret.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/TempFolder.h"

namespace {

using ProtectedSecret::Status;

class ProtectedSecretTest : public ::testing::Test {
 protected:
  TempFolder tmp;
  std::string userA = tmp / "userA";
  std::string userB = tmp / "userB";
  // Takes its value from userA, so it must stay declared after it. Members are destroyed in
  // reverse order, so the variable is restored before tmp removes the folder.
  ScopedEnv dir{"JV_PROFILE_DIR", userA.c_str()};
};

TEST_F(ProtectedSecretTest, SecretsRoundTripThroughTheProtectedForm) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  const std::string secrets[] = {"a", "secret", "p\xE4ssw\xF6rd", allBytes, std::string(1000, 'x')};
  for (const std::string& secret : secrets) {
    const std::optional<std::string> sealed = ProtectedSecret::Protect(secret);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(ProtectedSecret::IsProtected(*sealed));
    // The one-letter secret is left out, because a single "a" can turn up in the sealed text by
    // chance.
    if (secret.size() > 3) {
      EXPECT_EQ(sealed->find(secret), std::string::npos);
    }
    for (char c : *sealed) EXPECT_TRUE(c > 0x20 && c < 0x7F) << static_cast<int>(c);  // fits any text file
    // Starts with other content, so a result that was never written would show.
    std::string clear = "stale";
    EXPECT_EQ(ProtectedSecret::Unprotect(*sealed, clear), Status::Ok);
    EXPECT_EQ(clear, secret);
  }
  // The nonce is new each time.
  EXPECT_NE(*ProtectedSecret::Protect("secret"), *ProtectedSecret::Protect("secret"));
  // Nothing to protect stays nothing.
  EXPECT_EQ(ProtectedSecret::Protect(""), std::string());
}

TEST_F(ProtectedSecretTest, TheKeyFileIsTheUsersOnly) {
  ASSERT_TRUE(ProtectedSecret::Protect("secret"));
  const std::string key = ProtectedSecret::KeyFilePath();
  EXPECT_EQ(key, userA + "/secret.key");
  struct stat st;
  ASSERT_EQ(stat(key.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions to
  // compare.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(stat(userA.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Later secrets use the same key.
  const auto before = std::filesystem::last_write_time(key);
  const std::string sealed = *ProtectedSecret::Protect("other");
  EXPECT_EQ(std::filesystem::last_write_time(key), before);
  std::string clear;
  EXPECT_EQ(ProtectedSecret::Unprotect(sealed, clear), Status::Ok);
}

TEST_F(ProtectedSecretTest, ClearValuesOfOlderFilesAreReadAsTheyAre) {
  // "JVP1" lacks the colon and "jvp1:" has the wrong case, so neither counts as the marker and
  // both come back unchanged.
  for (const char* old : {"", "plain password", "JVP1", "jvp1:lowercase is no marker"}) {
    std::string clear;
    EXPECT_EQ(ProtectedSecret::Unprotect(old, clear), Status::Clear) << old;
    EXPECT_EQ(clear, old);
  }
  // The caller's own string may be both text and result.
  std::string s = "plain";
  EXPECT_EQ(ProtectedSecret::Unprotect(s, s), Status::Clear);
  EXPECT_EQ(s, "plain");
  s = *ProtectedSecret::Protect("secret");
  EXPECT_EQ(ProtectedSecret::Unprotect(s, s), Status::Ok);
  EXPECT_EQ(s, "secret");
}

TEST_F(ProtectedSecretTest, DamagedTextsAreErrorsNeverEmptySecrets) {
  const std::string sealed = *ProtectedSecret::Protect("secret");
  std::string flipped = sealed;
  // Picks a letter that is sure to differ: an 'A' becomes 'B', anything else becomes 'A'. Both are
  // base64 letters, so the damage is not a character outside that alphabet.
  flipped[sealed.size() / 2] = flipped[sealed.size() / 2] == 'A' ? 'B' : 'A';
  const std::string damaged[] = {
      flipped, sealed.substr(0, sealed.size() - 4), "JVP1:", "JVP1:!!not base64!!", "JVP1:AAAA",
      "JVP1:" + std::string(100000, 'A'),
  };
  for (const std::string& text : damaged) {
    std::string clear = "stale";
    const Status s = ProtectedSecret::Unprotect(text, clear);
    EXPECT_EQ(s, Status::Undecryptable) << text.substr(0, 40);
    EXPECT_FALSE(ProtectedSecret::Succeeded(s));
    EXPECT_EQ(clear, "");
  }
}

TEST_F(ProtectedSecretTest, AnotherUsersSecretCannotBeRead) {
  const std::string sealed = *ProtectedSecret::Protect("secret");
  // Hides the fixture's value until the end of this test, then puts userA back.
  ScopedEnv other("JV_PROFILE_DIR", userB.c_str());
  std::string clear;
  EXPECT_EQ(ProtectedSecret::Unprotect(sealed, clear), Status::NoKey);  // reading makes no key
  EXPECT_FALSE(std::filesystem::exists(userB + "/secret.key"));
  // Gives the second user a key, so the same sealed text now fails as Undecryptable instead of
  // NoKey.
  ASSERT_TRUE(ProtectedSecret::Protect("mine"));
  EXPECT_EQ(ProtectedSecret::Unprotect(sealed, clear), Status::Undecryptable);
  EXPECT_EQ(clear, "");
  EXPECT_FALSE(ProtectedSecret::StatusMessage(Status::Undecryptable).empty());
}

TEST_F(ProtectedSecretTest, ADamagedKeyFileIsNeverReplaced) {
  const std::string sealed = *ProtectedSecret::Protect("secret");
  const std::string key = ProtectedSecret::KeyFilePath();
  // One byte short of the 32 a key file holds. Sealing must then fail too, since a fresh key would
  // make the older secrets unreadable for good.
  std::filesystem::resize_file(key, 31);
  EXPECT_FALSE(ProtectedSecret::Protect("new"));
  std::string clear;
  EXPECT_EQ(ProtectedSecret::Unprotect(sealed, clear), Status::NoKey);
  EXPECT_EQ(std::filesystem::file_size(key), 31u);
}

}  // namespace
