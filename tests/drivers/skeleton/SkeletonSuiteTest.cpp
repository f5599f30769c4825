// The common suite of every driver library: what the skeleton gives each of
// them, checked through dlopen on every delivered library. A new library
// takes part as soon as it is built with jv_driver_library.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/DriverTestSupport.h"
#include "platform/VersionBlock.h"

using drvtest::LibraryFile;
using drvtest::RawLibrary;

namespace {

// A library exports either none of these or the whole set; the first test counts how many it
// finds.
constexpr const char* kTerminalEntries[] = {"ld_GetDriverSupportsTerminal",
                                            "ld_GetDriverBinarySizeForTerminal",
                                            "ld_GetDriverBinaryForTerminal"};

// Runs its tests once for each delivered library, calling the C entry points directly. Tests that
// depend on handle numbers or on an untouched last error load a FreshCopy; the others load the
// delivered file itself and must give back the handles they open.
class SkeletonSuite : public ::testing::TestWithParam<LibraryFile> {
 protected:
  // A private copy: it loads with its own handle table and last error.
  std::string FreshCopy() {
    // dlopen returns the library already loaded when it is given the same file again, static data
    // included. A copy is a different file and so gets data of its own.
    std::string folder = drvtest::MakeScratchFolder("suite");
    return drvtest::CopyFileTo(GetParam().path, folder, GetParam().name + ".so");
  }
  // An entry point the library lacks is a null pointer in the table, and this one is used to tell
  // the two interface generations apart.
  static bool IsNewerGeneration(const RawLibrary& lib) {
    return lib.ld().GetDriverSupportsTerminal != nullptr;
  }
  // Returns the new handle, or 0 when none could be opened. The two versions are required as
  // output but not looked at.
  static int32_t Open(const LdEntryPoints& ld) {
    int16_t v1 = 0, v2 = 0;
    return ld.Init(4096, &v1, &v2);
  }
  // Handle 0 is accepted for reading the error, so this also works while no handle is open.
  static int16_t ErrorCode(const LdEntryPoints& ld) { return ld.GetLastError(0); }
};

std::string ParamName(const ::testing::TestParamInfo<LibraryFile>& info) { return info.param.name; }

TEST_P(SkeletonSuite, ExportsOneInterfaceGeneration) {
  RawLibrary lib(GetParam().path);
  ASSERT_TRUE(lib.Loaded());
  int missingRequired = 0;
// The entry point list expands this macro once per entry, so a new entry is covered without a
// change here. An optional entry may be null.
#define JV_COUNT_MISSING(name, required, result, args) \
  if (required && !lib.ld().name) ++missingRequired;
  JV_LD_ENTRY_POINTS(JV_COUNT_MISSING)
#undef JV_COUNT_MISSING
  EXPECT_EQ(missingRequired, 0);
  int terminal = 0;
  // The comparison adds 0 or 1 for each name, which makes the sum the number of symbols found.
  for (const char* name : kTerminalEntries) terminal += lib.Symbol(name) != nullptr;
  EXPECT_TRUE(terminal == 0 || terminal == 3) << "the three terminal entry points come together";
  // Either both naming entry points are exported or neither is.
  EXPECT_EQ(lib.Symbol("ld_SupportsPaldorIONaming") != nullptr, lib.Symbol("ld_SupportsTagrelay") != nullptr);
  // Nothing of the skeleton's own code is exported beyond the interface.
  EXPECT_EQ(lib.Symbol("LdGetLibraryInfo"), nullptr);
  EXPECT_EQ(lib.Symbol("vk_ChkVersion"), nullptr);
}

TEST_P(SkeletonSuite, HandlesStartAtOneGrowByTenAndReuseTheLowestSlot) {
  RawLibrary lib(FreshCopy());
  const LdEntryPoints& ld = lib.ld();
  EXPECT_EQ(Open(ld), 1);
  EXPECT_EQ(Open(ld), 2);
  EXPECT_EQ(ld.Exit(1), 1);
  // Slot 2 is still in use, so getting 1 here shows that the lowest free slot is taken and not the
  // next number.
  EXPECT_EQ(Open(ld), 1);
  EXPECT_EQ(ld.Exit(1), 1);
  EXPECT_EQ(ld.Exit(2), 1);
  // Closing a handle twice is an error and not ignored.
  EXPECT_EQ(ld.Exit(2), 0);
  EXPECT_EQ(ErrorCode(ld), -2);

  std::vector<int32_t> handles;
  // The eleventh handle is the first that needs the table to grow beyond ten slots; the numbering
  // must continue across that point.
  for (int i = 0; i < 11; ++i) handles.push_back(Open(ld));
  EXPECT_EQ(handles[9], 10);
  EXPECT_EQ(handles[10], 11);
  for (int32_t h : handles) EXPECT_EQ(ld.Exit(h), 1);
  // The last Exit freed the table: numbering starts again.
  EXPECT_EQ(Open(ld), 1);
  ld.Exit(1);
}

TEST_P(SkeletonSuite, HandleTableStopsAt16390) {
  RawLibrary lib(FreshCopy());
  const LdEntryPoints& ld = lib.ld();
  int32_t last = 0;
  // Leaves the loop at the first wrong handle, so the assertion after it shows where the numbering
  // broke off. The limit of 16390 is 1639 steps of ten.
  for (int i = 0; i < 16390; ++i) {
    last = Open(ld);
    if (last != i + 1) break;
  }
  ASSERT_EQ(last, 16390);
  EXPECT_EQ(Open(ld), 0);
  EXPECT_EQ(ErrorCode(ld), -9);
  EXPECT_EQ(drvtest::LastErrorText(ld), "Memory allocation error");
  // The table is given back only when its last handle is closed, so the closing must cover the
  // full range before numbering can start at 1 again.
  for (int32_t h = 1; h <= 16390; ++h) ld.Exit(h);
  EXPECT_EQ(Open(ld), 1);
  ld.Exit(1);
}

TEST_P(SkeletonSuite, LastErrorIsSharedOverwrittenAndNeverClearedBySuccess) {
  RawLibrary lib(FreshCopy());
  const LdEntryPoints& ld = lib.ld();
  // Holds only in a copy that no other test has used, since the error belongs to the whole module.
  EXPECT_EQ(ErrorCode(ld), 0);
  EXPECT_EQ(drvtest::LastErrorText(ld), "");

  char d100[] = "D100";
  EXPECT_EQ(ld.ValidateIO(99, d100), 0);
  EXPECT_EQ(ErrorCode(ld), -2);
  EXPECT_EQ(drvtest::LastErrorText(ld), "Invalid handle");

  // Opening two handles succeeds in between, yet the -2 from the bad handle must still be there
  // afterwards.
  int32_t h = Open(ld);
  int32_t h2 = Open(ld);
  ASSERT_GT(h, 0);
  EXPECT_EQ(ld.GetLastError(h2), -2) << "every handle sees the module's error";
  // For an open handle the answer -1 is a value and not a failure; an unknown handle gives 0.
  EXPECT_EQ(ld.GetAppFlags(h), -1);
  EXPECT_EQ(ld.GetAppFlags(99), 0);

  char name[256];
  char io[256];
  EXPECT_EQ(ld.ION_NameToIO(h, name, io, sizeof io), 0);
  EXPECT_EQ(ErrorCode(ld), -4);
  EXPECT_EQ(drvtest::LastErrorText(ld), "Not supported/implemented");

  int16_t protocol = 0;
  EXPECT_EQ(ld.FindProtocol(h, "no such protocol", &protocol), 0);
  EXPECT_EQ(ErrorCode(ld), -13);
  EXPECT_EQ(drvtest::LastErrorText(ld), "Unknown error code");
  EXPECT_EQ(ld.GetNoOfProtocols(h) > 0, true);
  EXPECT_EQ(ErrorCode(ld), -13) << "a success leaves the last error";

  // A buffer of exactly the text's length + 1 takes it; one byte less fails
  // and replaces the error being read.
  const char* text = "Unknown error code";
  // The text has 18 characters, so 19 bytes hold it with its terminator and 18 do not. The filling
  // of 'x' shows whether anything was written.
  std::vector<char> exact(std::strlen(text) + 1, 'x');
  EXPECT_EQ(ld.GetLastErrorText(0, exact.data(), static_cast<uint16_t>(exact.size())), 1);
  EXPECT_STREQ(exact.data(), text);
  std::vector<char> shorter(std::strlen(text), 'x');
  EXPECT_EQ(ld.GetLastErrorText(h, shorter.data(), static_cast<uint16_t>(shorter.size())), 0);
  EXPECT_EQ(shorter[0], 'x') << "nothing is copied";
  // Must be read before the next line, because asking with handle 99 replaces this error with -2.
  EXPECT_EQ(ErrorCode(ld), -3);
  EXPECT_EQ(ld.GetLastError(99), 0);
  EXPECT_EQ(ErrorCode(ld), -2);
  ld.Exit(h);
  ld.Exit(h2);
}

TEST_P(SkeletonSuite, LanguageBelongsToOneHandle) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  // Two handles are open at once, so that setting the language of one can be seen to leave the
  // other at 0.
  int32_t a = Open(ld), b = Open(ld);
  int16_t language = -1;
  EXPECT_EQ(ld.SetLanguage(a, 3), 1);
  EXPECT_EQ(ld.GetLanguage(a, &language), 1);
  EXPECT_EQ(language, 3);
  EXPECT_EQ(ld.GetLanguage(b, &language), 1);
  EXPECT_EQ(language, 0);
  ld.Exit(a);
  ld.Exit(b);
}

TEST_P(SkeletonSuite, ProtocolAndModelTables) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  int32_t h = Open(ld);
  char vendor[64], brand[64];
  EXPECT_EQ(ld.GetVendor(h, vendor, sizeof vendor), 1);
  EXPECT_EQ(ld.GetBrandName(h, brand, sizeof brand), 1);
  EXPECT_GT(std::strlen(vendor), 0u);

  const int16_t protocols = ld.GetNoOfProtocols(h);
  ASSERT_GT(protocols, 0);
  char ui[64], name[64];
  // Valid indexes run from 0 to count - 1, so the count itself is the first one refused.
  EXPECT_EQ(ld.GetProtocol(h, protocols, ui, sizeof ui, name, sizeof name), 0);
  EXPECT_EQ(ErrorCode(ld), -5);
  // Taken as an unsigned 16-bit number, -1 is 65535 and lies past the end like any other index
  // that is too large.
  EXPECT_EQ(ld.GetNoOfPLCModels(h, -1), 0) << "indexes are compared unsigned";
  EXPECT_EQ(ErrorCode(ld), -5);
  for (int16_t p = 0; p < protocols; ++p) {
    ASSERT_EQ(ld.GetProtocol(h, p, ui, sizeof ui, name, sizeof name), 1);
    int16_t found = -1;
    EXPECT_EQ(ld.FindProtocol(h, name, &found), 1);
    // The search by internal name must lead back to the same index, so these names have to be
    // unique within a library. The display name below only has to be found; its index is not
    // compared.
    EXPECT_EQ(found, p);
    EXPECT_EQ(ld.FindProtocolUI(h, ui, &found), 1);
    const int16_t models = ld.GetNoOfPLCModels(h, p);
    ASSERT_GT(models, 0);
    char mui[64], mname[64];
    EXPECT_EQ(ld.GetPLCModel(h, p, models, mui, sizeof mui, mname, sizeof mname), 0);
    EXPECT_EQ(ErrorCode(ld), -5);
    for (int16_t m = 0; m < models; ++m) {
      ASSERT_EQ(ld.GetPLCModel(h, p, m, mui, sizeof mui, mname, sizeof mname), 1);
      int16_t model = -1;
      EXPECT_EQ(ld.FindPLCModel(h, p, mname, &model), 1);
      EXPECT_EQ(model, m);
      // Selection goes by the internal names, and the pair read back must be the same, for each
      // combination of protocol and model.
      ASSERT_EQ(ld.SelectPLCModel(h, name, mname), 1);
      char sp[64], sm[64];
      ASSERT_EQ(ld.GetSelectedPLCModel(h, sp, sizeof sp, sm, sizeof sm), 1);
      EXPECT_STREQ(sp, name);
      EXPECT_STREQ(sm, mname);
      int16_t v[4];
      EXPECT_EQ(ld.GetInterfaceVersions(h, &v[0], &v[1], &v[2], &v[3]), 1);
    }
  }
  // A failed selection keeps the previous one.
  char before[64], beforeModel[64], after[64], afterModel[64];
  ld.GetSelectedPLCModel(h, before, sizeof before, beforeModel, sizeof beforeModel);
  EXPECT_EQ(ld.SelectPLCModel(h, "no such protocol", "x"), 0);
  EXPECT_EQ(ErrorCode(ld), -13);
  ld.GetSelectedPLCModel(h, after, sizeof after, afterModel, sizeof afterModel);
  EXPECT_STREQ(before, after);
  EXPECT_STREQ(beforeModel, afterModel);
  ld.Exit(h);
}

struct DatatypeCase {
  int32_t flag;
  const char* suffix;
  const char* name;
  int16_t code;
  int16_t info;  // GetDatatypeInfo result
};

// The libraries that carry a variant of the shared datatype table.
enum class DatatypeVariant {
  Shared,
  WithByte,        // "Byte 8-bit" added as code 2, the other codes from 2 one higher
  WithoutBcdSystem,  // the older table: no entry for 0x8000
  OwnLimits,       // the shared texts and codes with limits of the library's own
};

// Only the deviating libraries are listed; a name not found here is held to the shared table.
DatatypeVariant VariantOf(const std::string& library) {
  static const std::pair<const char*, DatatypeVariant> variants[] = {
      {"vst2_servo_drv", DatatypeVariant::WithByte},
      {"modbus_slave_drv", DatatypeVariant::WithByte},
      {"dh485_drv", DatatypeVariant::WithoutBcdSystem},
      {"prosec_t_drv", DatatypeVariant::WithoutBcdSystem},
      {"directnet_drv", DatatypeVariant::WithoutBcdSystem},
      {"memobus_drv", DatatypeVariant::OwnLimits},
  };
  for (const auto& [name, variant] : variants)
    if (library == name) return variant;
  return DatatypeVariant::Shared;
}

TEST_P(SkeletonSuite, DatatypeTable) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  int32_t h = Open(ld);
  const DatatypeVariant variant = VariantOf(GetParam().name);
  // Expectations for the shared table, adapted below to the variant of the library. In the row for
  // 3, clearing bit 0 leaves 2, so it answers as signed 16-bit.
  std::vector<DatatypeCase> cases = {
      {1, "", "Bit", 1, 1},
      {2, "", "Signed 16-bit", 2, 1},
      {3, "", "Signed 16-bit", 2, 1},  // odd flags lose bit 0
      {4, "PRE", "Preset 16-bit", 4, 1},
      {8, "+", "Unsigned 16-bit", 3, 1},
      {16, "L", "Signed 32-bit", 5, 1},
      {32, "LP", "Preset 32-bit", 7, 1},
      {64, "L+", "Unsigned 32-bit", 6, 1},
      {128, "RB", "BCD Float", 10, 1},
      {256, "RF", "Float with exponent", 8, 1},
      {512, "", "", 0, 0},
      {1024, "SB", "BCD 16-bit", 11, 1},
      {2048, "LB", "BCD 32-bit", 12, 1},
      {4096, "SH", "HEX 16-bit", 13, 1},
      {8192, "LH", "HEX 32-bit", 14, 1},
      {0x4000, "RD", "Float without exp.", 9, 1},
      {0x8000, "SB", "BCD System", 15, 0},
      {0, "", "", 0, 0},
  };
  for (DatatypeCase& c : cases) {
    // The added byte type takes code 2, so signed 16-bit moves from 2 to 3 and so on up. Bit keeps
    // 1, and the empty rows keep 0.
    if (variant == DatatypeVariant::WithByte && c.code >= 2) ++c.code;
    if (variant == DatatypeVariant::WithoutBcdSystem && c.flag == 0x8000) c = {0x8000, "", "", 0, 0};
  }
  // Added after the loop, because the adjustment above would otherwise raise its code from 2 to 3.
  cases.push_back(variant == DatatypeVariant::WithByte ? DatatypeCase{0x10000, "B", "Byte 8-bit", 2, 1}
                                                       : DatatypeCase{0x10000, "", "", 0, 0});
  for (const DatatypeCase& c : cases) {
    SCOPED_TRACE(c.flag);
    char suffix[16], name[64];
    int16_t code = -1;
    // The call succeeds for unknown flags too, and answers them with empty texts and code 0.
    EXPECT_EQ(ld.GetDatatypeString(h, c.flag, suffix, sizeof suffix, name, sizeof name, &code), 1);
    EXPECT_STREQ(suffix, c.suffix);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(code, c.code);
    int16_t kind, isSigned, width, decimals;
    double mn, mx, lo, hi, factor, offset;
    EXPECT_EQ(ld.GetDatatypeInfo(h, c.flag, &kind, &isSigned, &mn, &mx, &lo, &hi, &factor, &offset,
                                 &width, &decimals),
              c.info);
    // Factor, offset and width are filled in even when the call returns 0, so a caller finds
    // usable values for an unknown type.
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(offset, 0.0);
    if (!c.info) {
      EXPECT_EQ(width, 5);
    }
  }
  if (variant == DatatypeVariant::OwnLimits) {
    ld.Exit(h);
    return;  // its limits are checked with the library
  }
  int16_t kind, isSigned, width, decimals;
  double mn, mx, lo, hi, factor, offset;
  // The limits of the type and those for display are separate: the type spans the full 32 bits,
  // while the display stops at -999999, whose seven characters match the width.
  ASSERT_EQ(ld.GetDatatypeInfo(h, 16, &kind, &isSigned, &mn, &mx, &lo, &hi, &factor, &offset, &width,
                               &decimals),
            1);
  EXPECT_EQ(mn, -2147483648.0);
  EXPECT_EQ(mx, 2147483647.0);
  EXPECT_EQ(lo, -999999.0);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(width, 7);
  ASSERT_EQ(ld.GetDatatypeInfo(h, 0x4000, &kind, &isSigned, &mn, &mx, &lo, &hi, &factor, &offset,
                               &width, &decimals),
            1);
  EXPECT_EQ(hi, 99999.99);
  EXPECT_EQ(decimals, 2);
  ld.Exit(h);
}

// Checks one S-record line (without its CR LF): hex pairs, count and checksum.
::testing::AssertionResult ValidSRecord(const std::string& line) {
  // Ensures at least one whole byte pair, so the reads of the first and last byte below have
  // something to look at.
  if (line.size() < 4 || line[0] != 'S' || (line.size() - 2) % 2 != 0)
    return ::testing::AssertionFailure() << "malformed line " << line;
  std::vector<unsigned> bytes;
  for (size_t i = 2; i < line.size(); i += 2) bytes.push_back(std::stoul(line.substr(i, 2), nullptr, 16));
  // The count byte covers what follows it, checksum included, but not itself. In S804000000FB the
  // count 4 is followed by four bytes.
  if (bytes[0] != bytes.size() - 1) return ::testing::AssertionFailure() << "count of " << line;
  unsigned sum = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
  // The checksum is the complement of the low byte of the sum, count included. For S804000000FB
  // the sum is 4, and its complement is FB.
  if (((~sum) & 0xFF) != bytes.back()) return ::testing::AssertionFailure() << "checksum of " << line;
  return ::testing::AssertionSuccess();
}

TEST_P(SkeletonSuite, DriverImagesOfEveryProtocol) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  int32_t h = Open(ld);
  // Starts empty, so the search for ".1111" below has a terminated string to work on even if
  // nothing is written into it.
  char generated[260] = "";
  vk_GetVerStr(GetParam().path.c_str(), "GeneratedDriverImages", generated, sizeof generated);
  const std::set<int32_t> sizes = {32767, 32768, 34000, 35000, 36000, 37000, 38000, 39000, 40000, 42000, 65536};

  const int16_t protocols = ld.GetNoOfProtocols(h);
  for (int16_t p = 0; p < protocols; ++p) {
    char ui[64], name[64], mui[64], mname[64];
    ld.GetProtocol(h, p, ui, sizeof ui, name, sizeof name);
    // The first model is enough here, because the loop is after the image of each protocol.
    ld.GetPLCModel(h, p, 0, mui, sizeof mui, mname, sizeof mname);
    ASSERT_EQ(ld.SelectPLCModel(h, name, mname), 1);
    SCOPED_TRACE(name);

    const int32_t size = ld.GetDriverBinarySize(h);
    EXPECT_TRUE(sizes.count(size)) << size;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_EQ(ld.GetDriverBinary(h, image.data(), 0, size), 1);
    uint8_t tail[10];
    // The last ten bytes may be read. Starting one byte later, the same length would end at size +
    // 1, and the request is refused as a whole.
    EXPECT_EQ(ld.GetDriverBinary(h, tail, size - 10, 10), 1);
    EXPECT_EQ(ld.GetDriverBinary(h, tail, size - 9, 10), 0);
    EXPECT_EQ(ErrorCode(ld), -5);

    char description[80];
    int32_t version = 0, id = 0;
    ASSERT_EQ(ld.GetDriverInfo(h, description, sizeof description, &version, &id), 1);
    // The version is held in the first three bytes, highest first: 1, 2, 3 would give 65536 + 512
    // + 3 = 66051.
    EXPECT_EQ(version, image[0] * 65536 + image[1] * 256 + image[2]);
    EXPECT_GT(std::strlen(description), 0u);
    // The fixed layout below is expected only where the version block carries this mark; other
    // images go unchecked here.
    if (std::strstr(generated, ".1111")) {
      EXPECT_EQ(image[7], 2);
      for (int i = 3; i < 7; ++i) EXPECT_EQ(image[i], 0);
      for (int i = 76; i < 256; ++i) EXPECT_EQ(image[i], 0xFF);
      EXPECT_EQ(image.back(), 0xFF);
    }

    // In an older library the terminal entry points are null, so calling them would crash.
    if (!IsNewerGeneration(lib)) continue;
    EXPECT_EQ(ld.GetDriverSupportsTerminal(h, "R-series"), 1);
    EXPECT_EQ(ld.GetDriverSupportsTerminal(h, "R50 v1.0"), 1);
    // Terminal names are compared with regard to case.
    EXPECT_EQ(ld.GetDriverSupportsTerminal(h, "r-series"), 0);
    // Without a terminal name the size is that of the plain image. "R-series" is reported as
    // supported above, yet has no image of its own and gives 0 with -12.
    EXPECT_EQ(ld.GetDriverBinarySizeForTerminal(h, nullptr), size);
    EXPECT_EQ(ld.GetDriverBinarySizeForTerminal(h, "R-series"), 0);
    EXPECT_EQ(ErrorCode(ld), -12);
    const int32_t srecSize = ld.GetDriverBinarySizeForTerminal(h, "R50 v1.0");
    ASSERT_GT(srecSize, 0);
    std::string text(static_cast<size_t>(srecSize), '\0');
    ASSERT_EQ(ld.GetDriverBinaryForTerminal(h, "R50 v1.0", reinterpret_cast<uint8_t*>(text.data()), 0,
                                            srecSize),
              1);
    // Starting at 1 with the full length would run one byte past the end.
    EXPECT_EQ(ld.GetDriverBinaryForTerminal(h, "R50 v1.0", reinterpret_cast<uint8_t*>(text.data()), 1,
                                            srecSize),
              0);
    // Two sections of S-records, the boot loader's after "BBOOTV101".
    size_t boot = text.find("\r\nBBOOTV101\r\n");
    ASSERT_NE(boot, std::string::npos);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    // Walks the text line by line. The check above that it ends in CR LF means the last line is
    // terminated as well.
    size_t pos = 0;
    int headers = 0, ends = 0;
    while (pos < text.size()) {
      size_t eol = text.find("\r\n", pos);
      ASSERT_NE(eol, std::string::npos);
      std::string line = text.substr(pos, eol - pos);
      pos = eol + 2;
      // The separator is no S-record, so it must be passed over before the record check.
      if (line == "BBOOTV101") continue;
      ASSERT_TRUE(ValidSRecord(line));
      // The digit after "S" is the record type: 0 opens a section and 8 closes it, so two sections
      // give two of each.
      headers += line[1] == '0';
      ends += line[1] == '8';
    }
    EXPECT_EQ(headers, 2);
    EXPECT_EQ(ends, 2);
  }
  ld.Exit(h);
}

TEST_P(SkeletonSuite, VersionBlockIsReadFromTheFile) {
  uint32_t a = 0, b = 0;
  // Takes the path and not a handle: the block can be read without loading the library.
  EXPECT_EQ(vk_ChkVersion(GetParam().path.c_str(), &a, &b), 1);
  EXPECT_NE(a, 0u);
  char description[260];
  EXPECT_EQ(vk_GetVerStr(GetParam().path.c_str(), "FileDescription", description, sizeof description), 1);
  EXPECT_GT(std::strlen(description), 0u);
}

TEST_P(SkeletonSuite, ItoaWritesTheLow16BitsWithASign) {
  RawLibrary lib(GetParam().path);
  auto itoa = reinterpret_cast<char* (*)(int32_t, char*, int32_t)>(lib.Symbol("itoa"));
  // Some libraries do not export the symbol, so its absence counts as a skip and not as a failure.
  if (!itoa) GTEST_SKIP() << "this library does not export itoa";
  char buf[16];
  EXPECT_STREQ(itoa(-123, buf, 10), "-123");
  EXPECT_STREQ(itoa(0, buf, 10), "0");
  // 70000 - 65536 = 4464. The sign comes from the full 32-bit value and not from bit 15, which is
  // why 65535 below is not printed as -1.
  EXPECT_STREQ(itoa(70000, buf, 10), "4464");
  EXPECT_STREQ(itoa(65535, buf, 10), "65535");
  EXPECT_STREQ(itoa(1002, buf, 10), "1002");
}

TEST_P(SkeletonSuite, CompoundValidationKeepsNoErrors) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  int32_t h = Open(ld);
  char address[] = "X";
  // "X" alone is accepted without being judged, and the list of errors stays empty, so even index
  // 0 is past its end.
  EXPECT_EQ(ld.CompoundAddIO(h, address, 2, 1), 1);
  EXPECT_EQ(ld.CompoundValidate(h), 1);
  EXPECT_EQ(ld.GetNCompoundValidateErrors(h), 0);
  int16_t code;
  int32_t x, y;
  char a[64], t[64];
  EXPECT_EQ(ld.GetCompoundValidationError(h, 0, &code, a, sizeof a, t, sizeof t, &x, &y), 0);
  EXPECT_EQ(ErrorCode(ld), -5);
  EXPECT_EQ(ld.CompoundClear(h), 1);
  ld.Exit(h);
}

// Every setting read one by one and written back gives the same transaction
// string; an unsafe value never reaches it.
TEST_P(SkeletonSuite, ConfigurationStringsRoundTripAndRefuseUnsafePairs) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  int32_t h = Open(ld);
  // Captures h by reference: after h is set to the second handle further down, the same lambda
  // reads the new object. The reported length leaves out the terminator, so one more byte is
  // reserved and cut off again.
  auto transaction = [&] {
    int16_t n = ld.GetConfigurationTransactionStringLen(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    EXPECT_EQ(ld.GetConfigurationTransactionString(h, s.data(), static_cast<uint16_t>(n + 1)), 1);
    s.resize(static_cast<size_t>(n));
    return s;
  };
  const std::string before = transaction();
  const int16_t count = ld.GetNoOfConfigurationStrings(h);
  char key[256], value[256];
  // The FA 1:1 link and the 3964R/RK512 libraries have no setting and answer
  // every index with an empty pair; the others refuse the index past the
  // last.
  static const std::set<std::string> kEmptyPairs = {"idec_fa12_drv", "idec_fa3_drv", "s7_3964r_drv",
                                                    "s5_3964r_drv"};
  if (kEmptyPairs.count(GetParam().name)) {
    EXPECT_EQ(ld.GetConfigurationString(h, count, key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "");
    EXPECT_STREQ(value, "");
  } else {
    EXPECT_EQ(ld.GetConfigurationString(h, count, key, sizeof key, value, sizeof value), 0);
    EXPECT_EQ(ErrorCode(ld), -5);
  }
  // The single pairs are set between this call and EndConfigurationStrings.
  ASSERT_EQ(ld.StartConfigurationStrings(h), 1);
  for (int16_t i = 0; i < count; ++i) {
    ASSERT_EQ(ld.GetConfigurationString(h, i, key, sizeof key, value, sizeof value), 1);
    EXPECT_EQ(ld.SetConfigurationString(h, key, value), 1);
    std::string injected = std::string(value) + ";Injected=1\n";
    // A value with a separator or line break in it could add a setting of its own to the
    // transaction string. The call still returns 1, so the refusal only shows in the unchanged
    // string below.
    EXPECT_EQ(ld.SetConfigurationString(h, key, injected.c_str()), 1);
  }
  EXPECT_EQ(ld.EndConfigurationStrings(h), 1);
  EXPECT_EQ(transaction(), before);
  EXPECT_EQ(transaction().find("Injected"), std::string::npos);

  // A fresh object takes the string back.
  int32_t h2 = Open(ld);
  EXPECT_EQ(ld.SetConfigurationTransactionString(h2, before.c_str()), 1);
  ld.Exit(h);
  // From here on the lambda reads the second object, which has seen nothing but the transaction
  // string.
  h = h2;
  EXPECT_EQ(transaction(), before);
  ld.Exit(h);
}

// Every library wraps an address for conversion as one text pair and reads
// it back.
TEST_P(SkeletonSuite, ConversionNotationIsOnePair) {
  RawLibrary lib(GetParam().path);
  const LdEntryPoints& ld = lib.ld();
  int32_t h = Open(ld);
  char out[64] = "x";
  // Pairs may be separated by a line break or a semicolon, and the wanted key need not come first.
  char conv[] = "Other=1\nSimplIO=R5;";
  EXPECT_EQ(ld.IOFromConvNotation(h, conv, out, sizeof out), 1);
  EXPECT_STREQ(out, "R5");
  // Without a SimplIO pair the call still succeeds and empties the output, which held "R5" until
  // then.
  char none[] = "Other=1;";
  EXPECT_EQ(ld.IOFromConvNotation(h, none, out, sizeof out), 1);
  EXPECT_STREQ(out, "");
  char empty[] = "";
  // Not every library has to accept the empty address, so the pair is checked only where
  // validation passes.
  if (ld.ValidateIO(h, empty)) {
    EXPECT_EQ(ld.IOToConvNotation(h, empty, out, sizeof out), 1);
    EXPECT_STREQ(out, "SimplIO=;");
  }
  ld.Exit(h);
}

// The list of libraries is obtained at run time, so the suite needs no change when one is added.
INSTANTIATE_TEST_SUITE_P(AllDrivers, SkeletonSuite, ::testing::ValuesIn(drvtest::DeliveredLibraries()),
                         ParamName);

}  // namespace
