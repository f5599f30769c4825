/*
 * Runs the library's C interface against small name files built in a temporary folder, and checks
 * the answers an application sees. Signals become records in three indexes: names by address,
 * addresses by name, and comments by address. A test opens such a file to get an integer handle,
 * then does exact look-ups or walks with the find functions. The I/O and name walks each keep a
 * cursor inside the library, so the order of calls within a test matters. Output buffers carry
 * guard bytes that show a write past their size.
 */
#include "modules/namefiles/NmVinta.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "modules/support/NameFileWriter.h"
#include "platform/TempFolder.h"

namespace {

using namefiletest::Layout;
using namefiletest::Record;
using namefiletest::Signal;

// The expectations below depend on these values. The list is in neither address order nor name
// order, "Motor 1 running" is exactly 15 characters long, M123456 has one digit more than the five
// that shorter numbers are padded to, and some comments are empty.
const std::vector<Signal> kSignals = {
    {"X12", "Start", "start button"},
    {"X0", "Zero", ""},
    {"Y5", "Lamp", "signal lamp"},
    {"M123", "Marker", ""},
    {"D100", "Setpoint", "speed setpoint"},
    {"M123456", "Wide", ""},
    {"L7", "Motor 1 running", ""},
};

// Output buffers with a guard after them: a write past the buffer's size
// shows in the guard.
template <size_t N>
struct Out {
  // Filled with '#' and no zero byte, so Str() may be called only after the library has written a
  // terminated text, which it does on a failed look-up too.
  char text[N + 8];
  Out() { std::memset(text, '#', sizeof text); }
  operator char*() { return text; }
  std::string Str() const { return text; }
  bool GuardIntact() const {
    for (size_t i = N; i < sizeof text; ++i)
      if (text[i] != '#') return false;
    return true;
  }
};
using IO = Out<NM_VINTA_IO_SIZE>;
using Name = Out<NM_VINTA_NAME_SIZE>;
using Comment = Out<NM_VINTA_COMMENT_SIZE>;

// Takes names of at most 15 characters: the subtraction is unsigned, so a longer one would wrap to
// a huge count.
std::string Padded(const std::string& name) { return name + std::string(15 - name.size(), ' '); }

class NmVintaTest : public ::testing::Test {
 protected:
  // Three entries to a leaf spread the seven signals over several leaves, so that walks have to
  // cross from node to node.
  void SetUp() override { handle = Open(namefiletest::NameFileRecords(kSignals), Layout{3, 2, 250}); }
  // Runs before the members are destroyed, so the files are closed before the folder object goes.
  // A handle that a test has closed itself does no harm here, as closing a free slot just returns
  // 0.
  void TearDown() override {
    for (int h : opened) nmVintaClose(h);
  }
  // Only a successful open is recorded for TearDown; a failure is passed on as a negative handle.
  // A second file in the same test needs its own name, since names.dat is already open under the
  // fixture's handle.
  int Open(const std::vector<Record>& records, const Layout& layout = {}, const std::string& name = "names.dat") {
    std::string path = tmp / name;
    namefiletest::Build(records, layout).Save(path);
    int h = nmVintaOpen(path.c_str());
    if (h >= 0) opened.push_back(h);
    return h;
  }
  // A walk with one step function from a starting function, as (I/O, name) pairs.
  std::vector<std::pair<std::string, std::string>> Walk(int (*start)(int, char*, char*),
                                                         int (*step)(int, char*, char*)) {
    std::vector<std::pair<std::string, std::string>> seen;
    IO io;
    Name name;
    // Walks the fixture's file only, and ends at the first call that returns 0, whose outputs are
    // not collected.
    for (int ok = start(handle, io, name); ok; ok = step(handle, io, name)) seen.emplace_back(io.Str(), name.Str());
    return seen;
  }

  TempFolder tmp;
  std::vector<int> opened;
  int handle = -1;
};

TEST(NmVintaLibraryTest, ExportsItsFunctionsUnmangledAndNothingElse) {
  // RTLD_LOCAL keeps the symbols out of the global scope, so they are asked for through this
  // handle. The mangled name below is namefile::Reader::Close().
  void* library = dlopen(JV_NMVIN32_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  for (const char* name :
       {"nmVintaOpen", "nmVintaClose", "nmVintaNameToIO", "nmVintaIOToName", "nmVintaIOToComment", "nmVintaIOFindGE",
        "nmVintaIOFindFirst", "nmVintaIOFindNext", "nmVintaIOFindPrev", "nmVintaIOFindLast", "nmVintaIOFindCurr",
        "nmVintaNameFindGE", "nmVintaNameFindFirst", "nmVintaNameFindNext", "nmVintaNameFindPrev",
        "nmVintaNameFindLast", "nmVintaNameFindCurr"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  // The reader inside stays inside.
  EXPECT_EQ(dlsym(library, "_ZN8namefile6Reader5CloseEv"), nullptr);
  dlclose(library);
}

TEST_F(NmVintaTest, HandlesAreTheLowestFreeSlotsOfTwenty) {
  ASSERT_EQ(handle, 0);
  std::string path = tmp / "names.dat";
  // SetUp holds slot 0, so these nineteen opens fill slots 1 to 19 and the next one finds no room.
  // One file may be open under many handles at once.
  for (int h = 1; h < 20; ++h) {
    ASSERT_EQ(nmVintaOpen(path.c_str()), h);
    opened.push_back(h);
  }
  EXPECT_EQ(nmVintaOpen(path.c_str()), -1);
  EXPECT_EQ(nmVintaClose(3), 1);
  EXPECT_EQ(nmVintaClose(3), 0);
  // Slot 3 is still listed in opened from the loop, so it is not added again.
  EXPECT_EQ(nmVintaOpen(path.c_str()), 3);
  for (int h : {-1, 20, 1000}) {
    Name name;
    IO io;
    EXPECT_EQ(nmVintaClose(h), 0);
    EXPECT_EQ(nmVintaIOToName(h, "X12", name), 0);
    Comment comment;
    EXPECT_EQ(nmVintaIOToComment(h, "X12", comment), 0);
    EXPECT_EQ(nmVintaNameFindNext(h, io, name), 0);
  }
  EXPECT_EQ(nmVintaOpen((tmp / "missing.dat").c_str()), -1);
}

// A program may end with files still open: the library closes them as it
// is unloaded, after or before its shared nodes are gone. A file of more
// nodes than are kept shows nodes passing from reader to reader.
TEST_F(NmVintaTest, AProgramEndsCleanlyWithFilesStillOpen) {
  std::vector<Signal> signals;
  for (int i = 0; i < 30000; ++i) signals.push_back({"M" + std::to_string(i), "N" + std::to_string(i), ""});
  const std::string path = tmp / "large.nam";
  namefiletest::WriteNameFile(path, signals);
  // The statement runs in a child process, where std::exit runs the static destructors with the
  // handle still open. Steps of 7 from 0 to 29995 make 4286 look-ups; a single miss, or a failed
  // open, gives exit code 3 instead.
  EXPECT_EXIT(
      {
        const int h = nmVintaOpen(path.c_str());
        IO io;
        int found = 0;
        for (int i = 0; i < 30000; i += 7) found += nmVintaNameToIO(h, ("N" + std::to_string(i)).c_str(), io);
        std::exit(found == 4286 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(NmVintaTest, AddressesAreLookedUpByTheirIOKey) {
  struct Case {
    const char* address;
    const char* name;  // null: not found
  };
  // An address is turned into a key before the search: the letter's case is ignored and the number
  // is brought to five digits, so M123 and M00123 both become 00123 behind the device's order
  // letter. Q has no order letter and is not found.
  const Case cases[] = {
      {"M123", "Marker"}, {"m123", "Marker"},  {"M00123", "Marker"},
      {"X0", "Zero"},     {"X00000", "Zero"},  {"x12", "Start"},
      {"M123456", "Wide"}, {"M1234567", "Wide"},  // a longer number keeps its first six characters
      {"Q5", nullptr},    {"X13", nullptr},    {"", nullptr},
      {"L7", "Motor 1 running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Name name;
    ASSERT_EQ(nmVintaIOToName(handle, c.address, name), c.name ? 1 : 0);
    EXPECT_EQ(name.Str(), c.name ? Padded(c.name) : "");  // the record as stored
    EXPECT_TRUE(name.GuardIntact());
  }
}

// The name is upper-cased, cut to 15 characters and compared as a whole key, so "Star" does not
// match "Start" although the latter is the next entry. A miss empties the output.
TEST_F(NmVintaTest, NamesAreLookedUpByTheirFirstFifteenCharacters) {
  IO io;
  ASSERT_EQ(nmVintaNameToIO(handle, "SETPOINT", io), 1);
  EXPECT_EQ(io.Str(), "D100");  // the stored D00100 cleaned up
  ASSERT_EQ(nmVintaNameToIO(handle, "Motor 1 running and more", io), 1);
  EXPECT_EQ(io.Str(), "L7");
  ASSERT_EQ(nmVintaNameToIO(handle, "Wide", io), 1);
  EXPECT_EQ(io.Str(), "M123456");  // seven characters fit the I/O output
  EXPECT_TRUE(io.GuardIntact());
  EXPECT_EQ(nmVintaNameToIO(handle, "Star", io), 0);
  EXPECT_EQ(io.Str(), "");
}

// This index is keyed by the device letter, as in X00001, where the I/O index has an order letter,
// as in A00001. A signal whose comment is empty answers 0, just like an address that is not in the
// file.
TEST_F(NmVintaTest, CommentsUseTheDeviceLetterItself) {
  Comment comment;
  ASSERT_EQ(nmVintaIOToComment(handle, "y5", comment), 1);
  EXPECT_EQ(comment.Str(), "signal lamp");
  EXPECT_EQ(nmVintaIOToComment(handle, "X0", comment), 0);
  EXPECT_EQ(nmVintaIOToComment(handle, "Q5", comment), 0);  // no order letter needed, none stored
}

TEST_F(NmVintaTest, IOOrderRunsByDeviceAndStopsAtTheEndMarker) {
  // The order letters put the devices in the sequence X, Y, M, L, D. Within a device the padded
  // digits decide: 00123 sorts before 123456.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"X0", Padded("Zero")},       {"X12", Padded("Start")},    {"Y5", Padded("Lamp")},
      {"M123", Padded("Marker")},   {"M123456", Padded("Wide")}, {"L7", Padded("Motor 1 running")},
      {"D100", Padded("Setpoint")},
  };
  EXPECT_EQ(Walk(nmVintaIOFindFirst, nmVintaIOFindNext), expected);
  // Last steps back over the end marker to the last signal.
  auto backward = Walk(nmVintaIOFindLast, nmVintaIOFindPrev);
  EXPECT_EQ(std::vector(backward.rbegin(), backward.rend()), expected);

  IO io;
  Name name;
  ASSERT_EQ(nmVintaIOFindGE(handle, "", io, name), 1);  // an empty key: the first entry
  EXPECT_EQ(io.Str(), "X0");
  // X5 becomes A00005, and the next key at or above it is A00012, that is X12. FindCurr then reads
  // the same entry again without moving.
  ASSERT_EQ(nmVintaIOFindGE(handle, "X5", io, name), 1);
  EXPECT_EQ(io.Str(), "X12");
  ASSERT_EQ(nmVintaIOFindCurr(handle, io, name), 1);
  EXPECT_EQ(name.Str(), Padded("Start"));
  EXPECT_EQ(nmVintaIOFindGE(handle, "D101", io, name), 0);  // only the end marker is above
  EXPECT_EQ(name.Str(), "");
  EXPECT_EQ(nmVintaIOFindGE(handle, "Q1", io, name), 0);
}

// In this index the name is the key and the address is the record. Names therefore come back in
// upper case, unlike in the I/O order, where the name is a record and keeps its spelling.
TEST_F(NmVintaTest, NameOrderGivesTheStoredNameAndTheCleanAddress) {
  const auto names = Walk(nmVintaNameFindFirst, nmVintaNameFindNext);
  ASSERT_EQ(names.size(), kSignals.size());
  EXPECT_EQ(names[0], std::make_pair(std::string("Y5"), Padded("LAMP")));
  EXPECT_EQ(names[1], std::make_pair(std::string("M123"), Padded("MARKER")));
  EXPECT_EQ(names[2], std::make_pair(std::string("L7"), std::string("MOTOR 1 RUNNING")));
  EXPECT_EQ(names.back(), std::make_pair(std::string("X0"), Padded("ZERO")));
  IO io;
  Name name;
  ASSERT_EQ(nmVintaNameFindGE(handle, "s", io, name), 1);
  EXPECT_EQ(name.Str(), Padded("SETPOINT"));
  // Steps back from SETPOINT, where the search for "s" left the cursor.
  ASSERT_EQ(nmVintaNameFindPrev(handle, io, name), 1);
  EXPECT_EQ(name.Str(), "MOTOR 1 RUNNING");
  EXPECT_EQ(nmVintaNameFindGE(handle, "ZZ", io, name), 0);
}

TEST_F(NmVintaTest, TheTwoCursorsAreIndependent) {
  IO io;
  Name name;
  ASSERT_EQ(nmVintaIOFindFirst(handle, io, name), 1);
  ASSERT_EQ(nmVintaNameFindFirst(handle, io, name), 1);
  ASSERT_EQ(nmVintaIOFindNext(handle, io, name), 1);
  EXPECT_EQ(io.Str(), "X12");
  ASSERT_EQ(nmVintaNameFindNext(handle, io, name), 1);
  EXPECT_EQ(io.Str(), "M123");
  // An exact look-up moves its own index's cursor.
  ASSERT_EQ(nmVintaIOToName(handle, "L7", name), 1);
  // The look-up of L7 moved the I/O cursor there from X12, so the next entry is D100. The name
  // cursor still stands on MARKER, as the last check shows.
  ASSERT_EQ(nmVintaIOFindNext(handle, io, name), 1);
  EXPECT_EQ(io.Str(), "D100");
  ASSERT_EQ(nmVintaNameFindCurr(handle, io, name), 1);
  EXPECT_EQ(io.Str(), "M123");
}

TEST_F(NmVintaTest, EntriesWithoutANameArePassedOver) {
  // Entries of index 1 carry a signal's name under the word 0x40000000; these three have other
  // words and must not show up as signals. They lie on both sides of the real X12 entry, so that
  // steps in either direction meet them.
  std::vector<Record> extra = {{1, namefiletest::IOKey("X12"), 7, "other"},
                               {1, namefiletest::IOKey("X12"), 0x40000001, "later"},
                               {1, namefiletest::IOKey("X3"), 1, "no name"}};
  int h = Open(namefiletest::NameFileRecords({{"X1", "One", ""}, {"X12", "Twelve", ""}}, extra), Layout{2, 2, 250},
               "extra.dat");
  ASSERT_GE(h, 0);
  IO io;
  Name name;
  // Passes over X3 with word 1 and X12 with word 7 before it stops at the named X12 entry.
  ASSERT_EQ(nmVintaIOFindGE(h, "X2", io, name), 1);
  EXPECT_EQ(io.Str(), "X12");
  ASSERT_EQ(nmVintaIOFindNext(h, io, name), 0);  // the end marker
  ASSERT_EQ(nmVintaIOFindLast(h, io, name), 1);
  EXPECT_EQ(io.Str(), "X12");
  // Going back, the same two entries are passed over again, down to X1.
  ASSERT_EQ(nmVintaIOFindPrev(h, io, name), 1);
  EXPECT_EQ(io.Str(), "X1");
}

TEST_F(NmVintaTest, RecordsFromTheFileNeverOverrunTheOutputs) {
  // Records that fill their whole size without a terminator, a key longer
  // than an address, an order letter outside the table.
  std::vector<Record> records = {
      {1, "A00001", 0x40000000, std::string(16, 'N')},
      {1, "AX123456789", 0x40000000, "long key"},
      {1, "Y00002", 0x40000000, "bad order"},
      {2, std::string(15, 'N'), 0, std::string(7, '9')},
      {3, "X00001", 0, std::string(60, 'c')},
  };
  int h = Open(records, {}, "full.dat");
  ASSERT_GE(h, 0);
  Name name;
  IO io;
  Comment comment;
  // Also places the I/O cursor on A00001, from which the two FindNext calls below go on. The
  // look-ups of comment and name in between work on other indexes and leave it alone.
  ASSERT_EQ(nmVintaIOToName(h, "X1", name), 1);
  EXPECT_EQ(name.Str(), std::string(15, 'N'));
  ASSERT_EQ(nmVintaIOToComment(h, "X1", comment), 1);
  EXPECT_EQ(comment.Str(), std::string(41, 'c'));
  ASSERT_EQ(nmVintaNameToIO(h, std::string(15, 'N').c_str(), io), 1);
  EXPECT_EQ(io.Str(), std::string(7, '9'));
  ASSERT_EQ(nmVintaIOFindNext(h, io, name), 1);
  // The leading A is turned into X and the rest of the key is cut so that seven characters remain
  // in all: AX123456789 gives XX12345.
  EXPECT_EQ(io.Str(), "XX12345");
  ASSERT_EQ(nmVintaIOFindNext(h, io, name), 1);
  EXPECT_EQ(io.Str(), "Y2");  // no device has the order letter Y: the letter stays
  EXPECT_TRUE(name.GuardIntact() && io.GuardIntact() && comment.GuardIntact());
}

TEST_F(NmVintaTest, ADamagedFileAnswersNotFound) {
  namefiletest::Image image = namefiletest::Build(namefiletest::NameFileRecords(kSignals), Layout{3, 2, 250});
  // Opening still succeeds, because the wrong level is met only when a search comes down to this
  // leaf. X0, the first I/O entry, lies in it; D100 lies in a later one.
  image.Put16(namefiletest::Image::NodeOffset(0), 3);  // a leaf with a wrong level
  std::string path = tmp / "damaged.dat";
  image.Save(path);
  int h = nmVintaOpen(path.c_str());
  ASSERT_GE(h, 0);
  opened.push_back(h);
  Name name;
  IO io;
  EXPECT_EQ(nmVintaIOToName(h, "X0", name), 0);
  EXPECT_EQ(nmVintaIOFindFirst(h, io, name), 0);
  EXPECT_EQ(nmVintaIOToName(h, "D100", name), 1);  // the rest of the tree still answers

  // A changed header byte, by contrast, is refused at the opening. Only two slots are in use here,
  // so the -1 does not come from a full table.
  image.bytes[23] = 'e';
  image.Save(path);
  EXPECT_EQ(nmVintaOpen(path.c_str()), -1);
}

}  // namespace
