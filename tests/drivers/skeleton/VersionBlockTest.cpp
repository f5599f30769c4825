// The version calls read a file's version block from disk without loading
// the file; anything that is not a file with a block reads as version 0.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/DriverTestSupport.h"
#include "platform/VersionBlock.h"

namespace {

// These tests read the version block of the running test program through /proc/self/exe, so the
// expected numbers and texts are the ones built into this binary. Formatting and parsing are
// checked on plain values, with no file involved. The last test writes cut, foreign and altered
// copies of the same program into a scratch folder and expects both read calls to answer 0 and to
// reset their outputs.
const char* kSelf = "/proc/self/exe";

TEST(VersionBlock, ReadsWordsAndTextsOfAProgram) {
  uint32_t a = 0, b = 0;
  EXPECT_EQ(vk_ChkVersion(kSelf, &a, &b), 1);
  // Each word packs two 16-bit numbers, the first in the high half: 3 and 4 give 0x00030004.
  EXPECT_EQ(a, (3u << 16) | 4u);
  EXPECT_EQ(b, (5u << 16) | 6u);
  char text[260];
  EXPECT_EQ(vk_GetVerStr(kSelf, "FileDescription", text, sizeof text), 1);
  EXPECT_STREQ(text, "Driver skeleton tests");
  EXPECT_EQ(vk_GetVerStr(kSelf, "Comment", text, sizeof text), 1);
  EXPECT_STREQ(text, "quote \" and backslash \\ kept");
  // An unknown key also empties the buffer, so the text of the previous call does not linger.
  EXPECT_EQ(vk_GetVerStr(kSelf, "NoSuchKey", text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  // Six bytes hold five characters and the terminator; a cut text still counts as found.
  char small[6];
  EXPECT_EQ(vk_GetVerStr(kSelf, "FileDescription", small, sizeof small), 1);
  EXPECT_STREQ(small, "Drive");
}

TEST(VersionBlock, FormatsMajorAndTwoDigitMinor) {
  char text[260];
  // The last argument adds the high half of b (7), the one before it the low half as the build
  // (33).
  const uint32_t a = (2u << 16) | 1u, b = (7u << 16) | 33u;
  vk_FmtVersion(text, a, b, 0, 0);
  EXPECT_STREQ(text, "2.01");
  vk_FmtVersion(text, a, b, 0, 1);
  EXPECT_STREQ(text, "2.01.7");
  vk_FmtVersion(text, a, b, 1, 1);
  EXPECT_STREQ(text, "2.01.7 build 33");
}

TEST(VersionBlock, ParsesFileVersionTexts) {
  using VersionBlock::ParseFileVersion;
  EXPECT_EQ(ParseFileVersion("1.2.0.0"), std::make_pair((1u << 16) | 2u, 0u));
  EXPECT_EQ(ParseFileVersion("1.1.5.0"), std::make_pair((1u << 16) | 1u, 5u << 16));
  EXPECT_EQ(ParseFileVersion("2.1"), std::make_pair((2u << 16) | 1u, 0u));
  // Each part keeps its low 16 bits: 65537 is 0x10001 and leaves 1.
  EXPECT_EQ(ParseFileVersion("65537.0.0.0").first, 1u << 16);
  EXPECT_EQ(ParseFileVersion("").first, 0u);
}

// Damaged or foreign files never crash the reader: they have no version.
TEST(VersionBlock, FilesWithoutABlockReadAsVersionZero) {
  const std::string folder = drvtest::MakeScratchFolder("version");
  std::string self;
  {
    std::ifstream in(kSelf, std::ios::binary);
    self.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(self.size(), 4096u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string noClose = self;
  // The explicit length 13 keeps both zero bytes around the 11 letters; without it the string
  // would end at the first one and match any bare magic.
  size_t magic = noClose.find(std::string(VersionBlock::kMagic) + std::string("\0FileVersion\0", 13));
  ASSERT_NE(magic, std::string::npos);
  // A block whose texts run to the end of the section.
  for (size_t i = magic + 16; i < magic + 400 && i < noClose.size(); ++i)
    if (noClose[i] == '\0') noClose[i] = 'x';
  const Case cases[] = {
      {"empty", ""},
      {"text", "not an ELF file at all"},
      {"truncated", self.substr(0, 64)},
      {"headers-cut", self.substr(0, self.size() / 2)},
      {"unterminated", noClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder + "/" + c.name;
    std::ofstream(path, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    // Starting from 7 shows that a failing call writes zeros rather than leaving its outputs
    // alone.
    uint32_t a = 7, b = 7;
    EXPECT_EQ(vk_ChkVersion(path.c_str(), &a, &b), 0);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
    char text[260] = "x";
    EXPECT_EQ(vk_GetVerStr(path.c_str(), "FileDescription", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
  }
  uint32_t a = 7, b = 7;
  EXPECT_EQ(vk_ChkVersion((folder + "/missing").c_str(), &a, &b), 0);
  EXPECT_EQ(a, 0u);
}

}  // namespace
