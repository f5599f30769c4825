#include "modules/namefiles/NameFileReader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "modules/support/NameFileWriter.h"
#include "platform/TempFolder.h"
#include "support/DamagedFile.h"

namespace {

using namefile::Reader;
using namefiletest::Build;
using namefiletest::Image;
using namefiletest::Layout;
using namefiletest::Record;

std::string Key(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "K%04d", i);
  return text;
}

// Records 0..n-1 of index 1 with the data "data<i>", and a few of index 2.
std::vector<Record> Numbered(int n) {
  std::vector<Record> records;
  for (int i = 0; i < n; ++i) records.push_back({1, Key(i), 0, "data" + std::to_string(i)});
  for (int i = 0; i < 3; ++i) records.push_back({2, Key(i), 0, "two" + std::to_string(i)});
  return records;
}

// A tree of four levels: three entries per leaf, two per branch.
const Layout kDeep{3, 2, 250};

class NameFileReaderTest : public ::testing::Test {
 protected:
  std::string Write(const Image& image, const std::string& name = "names.dat") {
    std::string path = tmp / name;
    image.Save(path);
    return path;
  }
  int Open(const Image& image) { return reader.Open(Write(image)); }

  TempFolder tmp;
  Reader reader;
  std::string record;
};

TEST_F(NameFileReaderTest, FindAnswersExactGreaterWordAndGreaterKey) {
  ASSERT_EQ(Open(Build({{1, "B", 5, "b5"}, {1, "B", 9, "b9"}, {1, "D", 0, "d"}, {2, "A", 0, "two"}})), 0);
  EXPECT_EQ(reader.Find(1, "B", 5, record, 100), namefile::kExact);
  EXPECT_EQ(record, "b5");
  EXPECT_EQ(reader.Find(1, "B", 6, record, 100), namefile::kGreaterWord);
  EXPECT_EQ(record, "b9");
  EXPECT_EQ(reader.CurrentKey(), "B");
  EXPECT_EQ(reader.CurrentWord(), 9);
  EXPECT_EQ(reader.Find(1, "C", 0, record, 100), namefile::kGreaterKey);
  EXPECT_EQ(record, "d");
  // Above every key of index 1 but below index 2: nothing, not an entry of index 2.
  EXPECT_EQ(reader.Find(1, "E", 0, record, 100), namefile::kNotFound);
  // The copy is limited to the buffer.
  EXPECT_EQ(reader.Find(2, "A", 0, record, 2), namefile::kExact);
  EXPECT_EQ(record, "tw");
}

TEST_F(NameFileReaderTest, AnEmptyIndexFindsNothingAndClearsItsCursor) {
  ASSERT_EQ(Open(Build({{1, "A", 0, "one"}, {5, "A", 0, "five"}})), 0);
  ASSERT_EQ(reader.Find(4, "", 0, record, 100), namefile::kNotFound);
  // With the cursor cleared, Next starts from the first entry, which does not exist.
  EXPECT_EQ(reader.Next(4, record, 100), namefile::kNotFound);
  EXPECT_EQ(reader.Prev(4, record, 100), namefile::kNotFound);
  EXPECT_EQ(reader.Last(4, record, 100), namefile::kNotFound);
  EXPECT_EQ(reader.First(5, record, 100), 0);
  EXPECT_EQ(record, "five");
}

TEST_F(NameFileReaderTest, WalksEveryLevelOfADeepTreeBothWays) {
  const int n = 40;
  Image image = Build(Numbered(n), kDeep);
  ASSERT_GE(image.levels, 4);
  ASSERT_EQ(Open(image), 0);

  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(reader.Find(1, Key(i), 0, record, 100), 0) << i;
    EXPECT_EQ(record, "data" + std::to_string(i));
  }
  std::vector<std::string> forward, backward;
  for (int st = reader.First(1, record, 100); st == 0; st = reader.Next(1, record, 100))
    forward.push_back(reader.CurrentKey());
  for (int st = reader.Last(1, record, 100); st == 0; st = reader.Prev(1, record, 100))
    backward.push_back(reader.CurrentKey());
  ASSERT_EQ(forward.size(), static_cast<size_t>(n));
  ASSERT_EQ(backward.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(forward[static_cast<size_t>(i)], Key(i));
    EXPECT_EQ(backward[static_cast<size_t>(n - 1 - i)], Key(i));
  }
}

TEST_F(NameFileReaderTest, StepsStopAtTheEndsOfTheirIndex) {
  // Index 1 and index 2 share the one leaf.
  ASSERT_EQ(Open(Build({{1, "A", 0, "a"}, {1, "B", 0, "b"}, {2, "A", 0, "two"}, {3, "Z", 0, "last"}})), 0);
  ASSERT_EQ(reader.Find(1, "B", 0, record, 100), 0);
  EXPECT_EQ(reader.Next(1, record, 100), namefile::kNotFound);
  // That cleared the cursor: Prev does not start from the end, Next starts from the first entry.
  EXPECT_EQ(reader.Prev(1, record, 100), namefile::kNotFound);
  EXPECT_EQ(reader.Next(1, record, 100), 0);
  EXPECT_EQ(reader.CurrentKey(), "A");
  EXPECT_EQ(reader.Prev(1, record, 100), namefile::kNotFound);  // the start
  // Index 3 is the last of the file: Last positions after the end and steps back.
  EXPECT_EQ(reader.Last(3, record, 100), 0);
  EXPECT_EQ(record, "last");
  EXPECT_EQ(reader.Current(3, record, 100), 0);
  EXPECT_EQ(reader.CurrentKey(), "Z");
  EXPECT_EQ(reader.Next(3, record, 100), namefile::kNotFound);
  // Current answers only for the index of the cursor.
  EXPECT_EQ(reader.Current(2, record, 100), namefile::kNotFound);
}

TEST_F(NameFileReaderTest, ARecordInPiecesReadsBackWholeAndPiecesAreStepOver) {
  const std::string sixty(60, 'x');
  std::vector<Record> records = {{1, "A", 0, "a"}, {1, "B", 0, sixty}, {1, "C", 0, "c"}};
  for (const Layout& layout : {Layout{150, 150, 30}, Layout{1, 2, 30}}) {  // pieces in one leaf, pieces in two
    SCOPED_TRACE(layout.maxLeafEntries);
    Image image = Build(records, layout);
    // Piece bytes 0x00 and 0x81 in consecutive entries.
    const int leaf = layout.maxLeafEntries == 1 ? 1 : 0;
    const size_t first = image.EntryOffset(leaf, layout.maxLeafEntries == 1 ? 0 : 1);
    EXPECT_EQ(image.bytes[first + 1 + 3 + 4], 0x00);
    ASSERT_EQ(reader.Open(Write(image)), 0);
    ASSERT_EQ(reader.Find(1, "B", 0, record, 100), 0);
    EXPECT_EQ(record, sixty);
    EXPECT_EQ(reader.Next(1, record, 100), 0);
    EXPECT_EQ(record, "c");
    EXPECT_EQ(reader.Prev(1, record, 100), 0);
    EXPECT_EQ(record, sixty);
    EXPECT_EQ(reader.Prev(1, record, 100), 0);
    EXPECT_EQ(record, "a");
    EXPECT_EQ(reader.Close(), 0);
  }
}

TEST_F(NameFileReaderTest, APieceOutOfSequenceIsReported) {
  Image image = Build({{1, "B", 0, std::string(60, 'x')}}, Layout{150, 150, 30});
  const size_t second = image.EntryOffset(0, 1);
  image.bytes[second + 1 + 3 + 4] = 0x82;  // piece 2 where piece 1 belongs
  ASSERT_EQ(Open(image), 0);
  EXPECT_EQ(reader.Find(1, "B", 0, record, 100), namefile::kPiecesOutOfSequence);
  EXPECT_EQ(reader.LastStatus(), namefile::kPiecesOutOfSequence);
}

TEST_F(NameFileReaderTest, DamagedFilesGiveTheirStatus) {
  // Twelve records in a tree of three levels: leaves 0-4 (leaf 0 holds
  // K0000-K0002), two branches, the root last.
  struct Case {
    const char* what;
    void (*damage)(Image&);
    int open;  // the status of Open
    int find;  // then the status of a search for K0000
  };
  const Case cases[] = {
      {"header letter T", [](Image& i) { i.bytes[20] = 'X'; }, namefile::kBadHeader, 0},
      {"header letter V", [](Image& i) { i.bytes[0] = 'v'; }, namefile::kBadHeader, 0},
      {"header cut short", [](Image& i) { i.bytes.resize(20); }, namefile::kShortRead, 0},
      {"root past the end", [](Image& i) { i.Put16(1, 400); }, namefile::kRootUnreadable, 0},
      {"root level -1", [](Image& i) { i.Put16(Image::NodeOffset(i.root), -1); }, namefile::kRootUnreadable, 0},
      {"child with a wrong level", [](Image& i) { i.Put16(Image::NodeOffset(i.leaves), 0); }, 0,
       namefile::kDamagedTree},
      {"child past the end", [](Image& i) { i.Put16(Image::NodeOffset(i.root) + 6, 300); }, 0,
       namefile::kDamagedTree},
      {"negative child", [](Image& i) { i.Put16(Image::NodeOffset(i.root) + 6, -7); }, 0, namefile::kDamagedTree},
      {"leaf of 151 entries", [](Image& i) { i.Put16(Image::NodeOffset(0) + 2, 151); }, 0, namefile::kDamagedTree},
      {"count past the entries", [](Image& i) { i.Put16(Image::NodeOffset(0) + 2, 60); }, 0, namefile::kDamagedTree},
      {"entry running past the node",
       [](Image& i) {
         // Four entries of 255 bytes each: the fourth would end at byte 1036.
         i.Put16(Image::NodeOffset(0) + 2, 4);
         for (size_t at : {12, 268, 524, 780}) i.bytes[Image::NodeOffset(0) + at] = 255;
       },
       0, namefile::kDamagedTree},
      {"key without its zero byte",
       [](Image& i) {
         size_t at = i.EntryOffset(0, 0);
         for (size_t b = at + 1; b <= at + i.bytes[at]; ++b) i.bytes[b] = 'k';
       },
       0, namefile::kDamagedTree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = Build(Numbered(12), kDeep);
    ASSERT_EQ(image.levels, 3);
    c.damage(image);
    Reader r;
    ASSERT_EQ(r.Open(Write(image)), c.open);
    if (c.open) {
      EXPECT_FALSE(r.IsOpen());
      EXPECT_EQ(r.Find(1, Key(0), 0, record, 100), namefile::kNotOpen);
      continue;
    }
    EXPECT_EQ(r.Find(1, Key(0), 0, record, 100), c.find);
    EXPECT_EQ(r.First(1, record, 100), c.find);
  }
}

TEST_F(NameFileReaderTest, BrokenSiblingChainsEndTheWalk) {
  Image past = Build(Numbered(12), kDeep);
  past.Put16(Image::NodeOffset(0) + 8, 900);  // first leaf's right sibling past the end
  ASSERT_EQ(Open(past), 0);
  ASSERT_EQ(reader.First(1, record, 100), 0);
  int st = 0;
  for (int steps = 0; st == 0 && steps < 10; ++steps) st = reader.Next(1, record, 100);
  EXPECT_EQ(st, namefile::kShortRead);

  Image loop = Build(Numbered(12), kDeep);
  loop.Put16(Image::NodeOffset(1) + 8, 1);  // a leaf that is its own right sibling
  loop.Put16(Image::NodeOffset(1) + 2, 0);  // and is empty
  Reader r;
  ASSERT_EQ(r.Open(Write(loop, "loop.dat")), 0);
  ASSERT_EQ(r.First(1, record, 100), 0);
  st = 0;
  for (int steps = 0; st >= 0 && steps < 10; ++steps) st = r.Next(1, record, 100);
  EXPECT_EQ(st, namefile::kDamagedTree);
}

// Sibling links in a circle: a walk of Next after Next, each call bounded
// on its own, would go round for ever, and so would the step over
// continuation pieces. The file's node count bounds every walk; back and
// forth over a sound file never reaches the bound.
TEST_F(NameFileReaderTest, LeavesLinkedInACircleAreADamagedFile) {
  Image circle = Build(Numbered(12), kDeep);
  circle.Put16(Image::NodeOffset(2) + 8, 0);  // the third leaf links back to the first
  Reader walk;
  ASSERT_EQ(walk.Open(Write(circle, "circle.dat")), 0);
  ASSERT_EQ(walk.First(1, record, 100), 0);
  int st = 0, steps = 0;
  for (; st == 0 && steps < 1000; ++steps) st = walk.Next(1, record, 100);
  EXPECT_EQ(st, namefile::kDamagedTree);
  EXPECT_LT(steps, 100);

  // A leaf of continuation pieces only that is its own right sibling.
  Image pieces = Build(Numbered(12), kDeep);
  for (int i = 0; i < 3; ++i) pieces.bytes[pieces.EntryOffset(1, i) + 1 + 7 + 4] = 0x01;
  pieces.Put16(Image::NodeOffset(1) + 8, 1);
  Reader step;
  ASSERT_EQ(step.Open(Write(pieces, "pieces.dat")), 0);
  ASSERT_EQ(step.Find(1, Key(2), 0, record, 100), 0);
  EXPECT_EQ(step.Next(1, record, 100), namefile::kDamagedTree);

  // The two as files of tests/data/damaged, each as small as the fault
  // allows: two leaves, the second linking back to the first; and a second
  // leaf of pieces only that is its own right sibling, walked from a find.
  struct Kept {
    const char* file;
    bool fromFind;
  };
  for (const Kept k : {Kept{"name_file_leaves_in_a_circle.dat", false}, Kept{"name_file_continuations_in_a_circle.dat", true}}) {
    Reader kept;
    ASSERT_EQ(kept.Open(testsupport::DamagedFilePath(k.file)), 0) << k.file;
    ASSERT_EQ(k.fromFind ? kept.Find(1, Key(2), 0, record, 100) : kept.First(1, record, 100), 0) << k.file;
    int keptStatus = 0, keptSteps = 0;
    for (; keptStatus == 0 && keptSteps < 1000; ++keptSteps) keptStatus = kept.Next(1, record, 100);
    EXPECT_EQ(keptStatus, namefile::kDamagedTree) << k.file;
    EXPECT_LT(keptSteps, 100) << k.file;
  }

  // A sound file walked to its end and back many times.
  ASSERT_EQ(Open(Build(Numbered(12), kDeep)), 0);
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(reader.First(1, record, 100), 0);
    for (int i = 1; i < 12; ++i) ASSERT_EQ(reader.Next(1, record, 100), 0) << round << " " << i;
    for (int i = 10; i >= 0; --i) ASSERT_EQ(reader.Prev(1, record, 100), 0) << round << " " << i;
    EXPECT_EQ(record, "data0");
    for (int i = 0; i < 6; ++i) {
      ASSERT_EQ(reader.Next(1, record, 100), 0);
      ASSERT_EQ(reader.Next(1, record, 100), 0);
      ASSERT_EQ(reader.Prev(1, record, 100), 0);
    }
  }
}

TEST_F(NameFileReaderTest, OperationsNeedAnOpenReaderAndAnIndexFrom1To20) {
  EXPECT_EQ(reader.Find(1, "A", 0, record, 100), namefile::kNotOpen);
  EXPECT_EQ(reader.Close(), namefile::kNotOpen);
  ASSERT_EQ(Open(Build(Numbered(3))), 0);
  for (int k : {0, 21, -1}) {
    EXPECT_EQ(reader.Find(k, "A", 0, record, 100), namefile::kBadIndex);
    EXPECT_EQ(reader.Next(k, record, 100), namefile::kBadIndex);
  }
  EXPECT_EQ(reader.First(20, record, 100), namefile::kNotFound);
  EXPECT_EQ(reader.Last(20, record, 100), namefile::kNotFound);
  EXPECT_EQ(reader.Close(), 0);
  EXPECT_EQ(reader.First(1, record, 100), namefile::kNotOpen);
  EXPECT_EQ(reader.Open(tmp / "missing.dat"), namefile::kNotFound);
}

TEST_F(NameFileReaderTest, AReadOnlyFileOpensAndAFileHeldForWritingIsDenied) {
  const std::string path = Write(Build(Numbered(3)));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(reader.Open(path), 0);
  EXPECT_EQ(reader.Find(1, Key(2), 0, record, 100), 0);
  ASSERT_EQ(reader.Close(), 0);

  // The tool keeps a write lock while its project is open.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  {
    namefiletest::ToolLock tool(path);
    ASSERT_TRUE(tool.Held());
    errno = 0;
    EXPECT_EQ(reader.Open(path), namefile::kNotFound);
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_EQ(reader.Open(path), 0);
}

}  // namespace
