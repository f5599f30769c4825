/*
 * Checks reading and writing of INI files against real files in a temporary folder. Reads are
 * answered from memory, while a write first takes in what is on disk and then replaces the file,
 * so several tests open a second IniFile to see what was really stored. The rest covers the text
 * format, lines written by hand, file modes, files that cannot be read, two writers on one file,
 * and batches.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/TempFolder.h"
#include "support/DamagedFile.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The mask drops the file type and keeps the permission bits. A failed stat gives 0, which matches
// none of the modes expected below.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// tmp has to be declared before path, whose initializer uses it. No file exists at path until a
// test writes one.
class IniFileTest : public ::testing::Test {
 protected:
  TempFolder tmp;
  std::string path = tmp / "test.ini";
};

TEST_F(IniFileTest, ValuesKeysAndSectionsRoundTripExactly) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  // Outer blanks are trimmed from raw lines, line ends would split the entry, and a literal \x41
  // could be taken for an escape, so values like these come back whole only if writing protects
  // them.
  const std::string values[] = {
      "",  "plain", " leading blank", "trailing blanks  ", "\ttab\t", "back\\slash\\", "\\n is not a line end",
      "line1\nline2\r\nline3\r", "a=b=c", "[not a section]", ";not a comment", "#nor this", "\\x41", allBytes,
  };
  const std::pair<std::string, std::string> names[] = {
      {"Transfer communication", "Port"}, {"Project directories", "ProjectDir"}, {"Position", "Alarms:Proj=1.jva"},
      {"Odd ] section", "[key"},        {" spaced ", " key "},                  {"Position", ";key"},
  };
  {
    IniFile ini(path);
    int i = 0;
    for (const auto& v : values) ASSERT_TRUE(ini.WriteString("Values", "v" + std::to_string(i++), v));
    for (const auto& [s, k] : names) ASSERT_TRUE(ini.WriteString(s, k, s + "/" + k));
  }
  // A second object has to parse the file, so a match cannot come from the first one's memory.
  IniFile again(path);
  int i = 0;
  for (const auto& v : values) EXPECT_EQ(again.Find("Values", "v" + std::to_string(i++)), v) << i;
  for (const auto& [s, k] : names) EXPECT_EQ(again.GetString(s, k), s + "/" + k) << s << "/" << k;
  // Nothing in the file breaks its line structure.
  const std::string text = ReadFile(path);
  // The pairs name five different sections, as Position comes twice; with Values that makes 6
  // headers and 5 blank lines between them. The 14 values and 6 pairs complete the 31 line feeds.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14 + 6 + 6 + 5);  // entries, headers, blank lines between
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndKeepTheFirstSpelling) {
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("General", "ShowToolBar", "1"));
  EXPECT_EQ(ini.GetString("GENERAL", "showtoolbar"), "1");
  ASSERT_TRUE(ini.WriteString("general", "SHOWTOOLBAR", "0"));
  // The second write finds the entry whatever its case and changes only the value, so the file
  // keeps one line in the first spelling.
  EXPECT_EQ(ReadFile(path), "[General]\nShowToolBar=0\n");
  EXPECT_EQ(ini.GetSectionNames(), std::vector<std::string>{"General"});
}

TEST_F(IniFileTest, Integers) {
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteInt("S", "n", -42));
  EXPECT_EQ(ini.GetString("S", "n"), "-42");
  // Digits are read up to the first other character, so "  -7x" gives -7. Text without a digit
  // gives the default, here 99, and values out of range stop at INT_MAX or INT_MIN.
  const std::pair<const char*, int> cases[] = {
      {"12", 12},          {"  -7x", -7},           {"+3", 3},       {"0", 0},
      {"abc", 99},         {"", 99},                {"-", 99},       {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
  };
  for (const auto& [text, expected] : cases) {
    ASSERT_TRUE(ini.WriteString("S", "k", text));
    EXPECT_EQ(ini.GetInt("S", "k", 99), expected) << '"' << text << '"';
  }
  EXPECT_EQ(ini.GetInt("S", "missing", 5), 5);
  EXPECT_EQ(ini.GetInt("Missing", "k", 6), 6);
}

TEST_F(IniFileTest, BinaryValues) {
  IniFile ini(path);
  const uint8_t data[] = {0x00, 0x2C, 0xFF, 0x0A, 0x0D, 0x5C};
  ASSERT_TRUE(ini.WriteBinary("Settings", "Placement", data, sizeof data));
  EXPECT_EQ(ini.GetString("Settings", "Placement"), "002CFF0A0D5C");
  std::vector<uint8_t> out;
  ASSERT_TRUE(IniFile(path).GetBinary("Settings", "Placement", out));
  EXPECT_EQ(out, std::vector<uint8_t>(data, data + sizeof data));
  ASSERT_TRUE(ini.WriteBinary("Settings", "Empty", nullptr, 0));
  EXPECT_TRUE(ini.GetBinary("Settings", "Empty", out));
  EXPECT_TRUE(out.empty());
  // An odd number of digits, a non-hex digit and a blank between pairs are refused.
  for (const char* bad : {"ABC", "0G", "12 34"}) {
    ASSERT_TRUE(ini.WriteString("Settings", "Bad", bad));
    // Filled beforehand so that the check shows a failed read empties it.
    out = {1};
    EXPECT_FALSE(ini.GetBinary("Settings", "Bad", out)) << bad;
    EXPECT_TRUE(out.empty());
  }
  EXPECT_FALSE(ini.GetBinary("Settings", "Missing", out));
}

TEST_F(IniFileTest, HandWrittenFilesAreReadAndTheirLinesKept) {
  const std::string text =
      "stray line before any section\r\n"
      "; a comment\r\n"
      "[HMI Drivers]\r\n"
      "  Dir = /opt/drivers  \r\n"
      "garbage without equals\r\n"
      "=value without key\r\n"
      "Path1=/opt/one.so\r\n"
      "path1=/opt/shadowed.so\r\n"
      "[ColorScheme]\n"
      "NumberOfColors=16\n"
      "[hmi drivers]\n"
      "Path2=C:\\old\\path\n"
      "[unterminated\n";
  WriteFile(path, text);
  IniFile ini(path);
  EXPECT_EQ(ini.GetString("HMI Drivers", "Dir"), "/opt/drivers");
  EXPECT_EQ(ini.GetString("HMI Drivers", "Path1"), "/opt/one.so");  // the first of a repeated key
  EXPECT_EQ(ini.GetString("HMI Drivers", "Path2"), "C:\\old\\path");  // a repeated section joins the first
  // The repeated path1 is left out, and Path2 comes from the second section of the same name.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Dir", "/opt/drivers"}, {"Path1", "/opt/one.so"}, {"Path2", "C:\\old\\path"}};
  EXPECT_EQ(ini.GetSection("hmi drivers"), expected);
  EXPECT_EQ(ini.GetInt("ColorScheme", "NumberOfColors", 0), 16);
  EXPECT_EQ(ini.GetSectionNames(), (std::vector<std::string>{"HMI Drivers", "ColorScheme"}));
  EXPECT_FALSE(ini.Find("HMI Drivers", "garbage without equals"));

  // This write puts out the whole file again: line ends become plain line feeds, lines that are no
  // entries stay in place, and the new key goes behind the last one of its section.
  ASSERT_TRUE(ini.WriteInt("ColorScheme", "GrLineFgColor", 3));
  const std::string rewritten = ReadFile(path);
  EXPECT_NE(rewritten.find("stray line before any section\n; a comment\n[HMI Drivers]\n"), std::string::npos);
  EXPECT_NE(rewritten.find("garbage without equals\n=value without key\n"), std::string::npos);
  EXPECT_NE(rewritten.find("NumberOfColors=16\nGrLineFgColor=3\n"), std::string::npos);
  EXPECT_EQ(IniFile(path).GetString("HMI Drivers", "Path2"), "C:\\old\\path");
}

TEST_F(IniFileTest, ALineMeansTheSameAfterARewrite) {
  // A section line with two carriage returns before its line feed.
  const std::vector<uint8_t> damaged = testsupport::ReadDamagedFile("profile_section_two_crs.ini");
  ASSERT_FALSE(damaged.empty());
  WriteFile(path, std::string(damaged.begin(), damaged.end()));
  {
    IniFile ini(path);
    EXPECT_EQ(ini.GetSectionNames(), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(ini.WriteInt("a", "n", 5));
  }
  IniFile again(path);
  EXPECT_EQ(again.GetInt("a", "n", 0), 5);
  EXPECT_EQ(again.GetInt("a", "k", 0), 1);
  EXPECT_EQ(again.GetInt("b", "m", 0), 2);
  // The new key must land in section a, not in whichever section ends the file.
  EXPECT_FALSE(again.Find("b", "n"));
  EXPECT_EQ(ReadFile(path), "[a]\nk=1\nn=5\n[b]\nm=2\n");
}

TEST_F(IniFileTest, DeleteKeysAndSections) {
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteString("A", "k1", "1"));
  ASSERT_TRUE(ini.WriteString("A", "k2", "2"));
  ASSERT_TRUE(ini.WriteString("B", "k", "3"));
  // Names match without case here too, and deleting what is not there counts as success.
  EXPECT_TRUE(ini.DeleteKey("a", "K1"));
  EXPECT_TRUE(ini.DeleteKey("A", "missing"));
  EXPECT_TRUE(ini.DeleteSection("missing"));
  EXPECT_EQ(ini.GetKeyNames("A"), std::vector<std::string>{"k2"});
  EXPECT_TRUE(ini.DeleteSection("b"));
  EXPECT_FALSE(ini.HasSection("B"));
  EXPECT_EQ(ReadFile(path), "[A]\nk2=2\n\n");
  EXPECT_FALSE(IniFile(path).Find("A", "k1"));
}

TEST_F(IniFileTest, PrivateFilesAndFoldersAreTheUsersOnly) {
  const std::string nested = tmp / "a/b/profile.ini";
  // Private access creates both missing folders with mode 0700 and the file with 0600; shared
  // access creates no folders, as AFailedWriteKeepsNothing shows.
  IniFile ini(nested, IniFile::Access::Private);
  ASSERT_TRUE(ini.WriteString("General", "Terminal", "R100"));
  EXPECT_EQ(ModeOf(nested), 0600u);
  EXPECT_EQ(ModeOf(tmp / "a"), 0700u);
  EXPECT_EQ(ModeOf(tmp / "a/b"), 0700u);
  // The temporary file of the atomic write is gone.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp / "a/b")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, SharedFilesKeepTheirMode) {
  WriteFile(path, "[ColorScheme]\nNumberOfColors=2\n");
  // 0640 differs from the 0600 of private files, so a rewrite that set that mode would show.
  chmod(path.c_str(), 0640);
  IniFile ini(path);
  ASSERT_TRUE(ini.WriteInt("ColorScheme", "NumberOfColors", 16));
  EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(IniFileTest, AFileThatCannotBeReadReadsEmptyAndIsNeverOverwritten) {
  // A folder where the file should be, and a file beyond the size bound.
  std::filesystem::create_directory(path);
  IniFile folder(path);
  EXPECT_FALSE(folder.Find("A", "k"));
  // Writing replaces the file with what was read plus the change, so after a failed read it would
  // wipe out the contents. It is refused, and the change is not kept in memory either.
  EXPECT_FALSE(folder.WriteString("A", "k", "v"));
  EXPECT_FALSE(folder.Find("A", "k"));
  EXPECT_TRUE(std::filesystem::is_directory(path));

  const std::string big = tmp / "big.ini";
  {
    const int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Extends the file to one byte past the bound without writing any data.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(IniFile::kMaxFileSize) + 1), 0);
    close(fd);
  }
  IniFile huge(big);
  EXPECT_EQ(huge.GetInt("A", "k", 7), 7);
  EXPECT_FALSE(huge.WriteInt("A", "k", 1));
  EXPECT_EQ(std::filesystem::file_size(big), IniFile::kMaxFileSize + 1);
}

TEST_F(IniFileTest, AFailedWriteKeepsNothing) {
  IniFile ini(tmp / "missing-folder/x.ini");  // shared files do not create folders
  EXPECT_FALSE(ini.WriteString("A", "k", "v"));
  EXPECT_FALSE(ini.Find("A", "k"));
}

TEST_F(IniFileTest, ChangesOfAnotherWriterAreNotLost) {
  IniFile first(path);
  IniFile second(path);
  EXPECT_FALSE(second.Find("A", "k1"));  // read before the first writes
  ASSERT_TRUE(first.WriteString("A", "k1", "one"));
  // The second object still remembers a file without k1. Its write has to read the file again
  // first, or it would erase the entry the other one stored.
  ASSERT_TRUE(second.WriteString("A", "k2", "two"));
  IniFile third(path);
  EXPECT_EQ(third.GetString("A", "k1"), "one");
  EXPECT_EQ(third.GetString("A", "k2"), "two");
  // Reads come from memory until the next write or Reload.
  EXPECT_FALSE(first.Find("A", "k2"));
  first.Reload();
  EXPECT_EQ(first.GetString("A", "k2"), "two");
}

TEST_F(IniFileTest, ABatchWritesOnceAtItsEnd) {
  IniFile ini(path);
  {
    // While the batch lives, writes change memory only; its end at the closing brace stores them,
    // so both keys reach the file together.
    IniFile::Batch batch(ini);
    ASSERT_TRUE(ini.WriteInt("Transfer communication", "Port", 1));
    ASSERT_TRUE(ini.WriteInt("Transfer communication", "Baudrate", 19200));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ini.GetInt("Transfer communication", "Baudrate", 0), 19200);
  }
  EXPECT_EQ(ReadFile(path), "[Transfer communication]\nPort=1\nBaudrate=19200\n");
}

}  // namespace
