// The name file without windows: the bytes an export writes per position
// and separator, what an import makes of lines (columns, ANSI trimming,
// rejected lines, OID nodes), the separator guess, outside input (long and
// binary lines), the refusals that keep a file readable and a driver's
// settings whole, and a round trip of a thousand entries.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>
#include <vector>

#include "drivers/host/DPLCDriver.h"
#include "model/contents/IONaming.h"
#include "support/QtTestApplication.h"
#include "support/TestDriver.h"
#include "ui/DialogRegistry.h"
#include "views/CDiaSeparator.h"
#include "views/NameListFile.h"

namespace {

using namespace std::string_literals;

struct Entry {
  std::string name, address, comment;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.name << "|" << e.address << "|" << e.comment << "}";
}

std::vector<Entry> EntriesOf(DIONamingContainer& names) {
  std::vector<Entry> out;
  for (int i = 0; i < names.GetChildCount(); ++i) {
    DIONaming* n = names.GetChildAt(i);
    out.push_back({n->GetName(), n->GetAddress(), n->GetComment()});
  }
  return out;
}

void Fill(DIONamingContainer& names, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    DIONaming n;
    n.SetName(e.name);
    n.SetAddress(e.address);
    n.SetComment(e.comment);
    names.AppendNaming(n);
  }
}

// The OID driver: the test driver under an OID library's name, with a
// settable longest address and the configuration pairs it is handed.
std::vector<std::pair<std::string, std::string>> g_pairs;
int g_batches = 0;
int16_t g_maxAddress = 10;

std::unique_ptr<DPLCDriver> MakeOidDriver() {
  LdEntryPoints e = test_driver::EntryPoints();
  e.StartConfigurationStrings = [](int32_t) -> int16_t {
    g_pairs.clear();
    return 1;
  };
  e.SetConfigurationString = [](int32_t, const char* key, const char* value) -> int16_t {
    g_pairs.emplace_back(key, value);
    return 1;
  };
  e.EndConfigurationStrings = [](int32_t) -> int16_t {
    ++g_batches;
    return 1;
  };
  e.MaxLenAddress = [](int32_t) -> int16_t { return g_maxAddress; };
  return std::make_unique<DPLCDriver>(e, "/drivers/OIDLINK32.so");
}

class NameFile : public testing::Test {
 protected:
  void SetUp() override {
    test_driver::Reset();
    g_pairs.clear();
    g_batches = 0;
    g_maxAddress = 10;
    driver = MakeOidDriver();
    ASSERT_TRUE(driver->IsValid());
  }
  std::string Path() const { return dir.filePath("names.txt").toStdString(); }
  void WriteFile(const std::string& bytes) {
    std::ofstream(Path(), std::ios::binary) << bytes;
  }
  std::string ReadFile() {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  QTemporaryDir dir;
  std::unique_ptr<DPLCDriver> driver;
};

struct ExportCase {
  const char* what;
  char separator;
  int name, address, comment;
  const char* title;  // the second line after "// "
  const char* data;   // the line of {"Pump", "D100", "main"}
};

TEST_F(NameFile, ExportWritesTitleAndDataLinesPerPositionAndSeparator) {
  const ExportCase cases[] = {
      {"defaults", '\t', 1, 2, 3, "Name\tAddress\tComment", "Pump\tD100\tmain"},
      {"address first, no comment, semicolon", ';', 2, 1, 0, "Address;Name", "D100;Pump"},
      {"two empty columns before the comment", '\t', 1, 2, 5, "Name\tAddress\t\t\tComment", "Pump\tD100\t\t\tmain"},
      {"address wins a shared position", ',', 1, 1, 2, "Address,Comment", "D100,main"},
      {"name wins over the comment", ' ', 2, 1, 2, "Address Name", "D100 Pump"},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.what);
    DIONamingContainer names;
    Fill(names, {{"Pump", "D100", "main"}});
    NameListFile file;
    ASSERT_EQ(file.OpenWrite(Path()), 1);
    file.SetSeparator(c.separator);
    file.SetColumns(c.name, c.address, c.comment);
    ASSERT_EQ(file.ExportNameList("Designer", "4.2", &names), 1);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(), std::string("// Name file exported from Designer 4.2\r\n// ") + c.title + "\r\n" + c.data +
                              "\r\n\r\n");
  }
}

TEST_F(NameFile, AnsiExportConvertsDataLinesFromOem) {
  DIONamingContainer names;
  // OEM 850: 0x81 is u-umlaut, 0xFC in ANSI.
  Fill(names, {{"K\x81hler", "D1", ""}});
  NameListFile file;
  ASSERT_EQ(file.OpenWrite(Path()), 1);
  file.SetAnsiFormat(true);
  ASSERT_EQ(file.ExportNameList("P", "1", &names), 1);
  file.Close();
  EXPECT_NE(ReadFile().find("K\xFChler\tD1\t\r\n"), std::string::npos);
}

struct ImportCase {
  const char* what;
  std::string file;
  char separator;
  int name, address, comment;
  bool ansi, oid;
  std::vector<Entry> entries;
  uint32_t read, rejected;
};

TEST_F(NameFile, ImportMakesEntriesOfDataLines) {
  const ImportCase cases[] = {
      {"comments, empty lines and CR LF or LF",
       "// header\r\n// Name\tAddress\tComment\r\nPump\tD100\tmain\r\n\r\nValve\tM3\n",
       '\t', 1, 2, 3, false, false,
       {{"Pump", "D100", "main"}, {"Valve", "M3", ""}}, 2, 0},
      {"a comma line with an empty address is read and rejected", "Pump,,main\r\n", ',', 1, 2, 3, false, false,
       {}, 1, 1},
      {"a line without a name is rejected", "\tD1\tx\r\nA\tD2\r\n", '\t', 1, 2, 3, false, false,
       {{"A", "D2", ""}}, 2, 1},
      {"ANSI trims the address and cuts it to the driver's length", "P;  D100  ;c\r\n", ';', 1, 2, 3, true, false,
       {{"P", "D100", "c"}}, 1, 0},
      {"ANSI trims what the cut leaves", "P;D12 x;c\r\n", ';', 1, 2, 3, true, false, {{"P", "D12", "c"}}, 1, 0},
      {"OEM keeps the blanks", "P;  D100  ;c\r\n", ';', 1, 2, 3, false, false, {{"P", "  D100  ", "c"}}, 1, 0},
      {"ANSI converts to OEM", "K\xFChler\tD1\t\r\n", '\t', 1, 2, 3, true, false, {{"K\x81hler", "D1", ""}}, 1, 0},
      {"comment position 0 gives no comment", "P\tD1\tc\r\n", '\t', 1, 2, 0, false, false, {{"P", "D1", ""}}, 1, 0},
      {"OID node prefixes name and address", "node:N1\r\nchecksum:77\r\nMotor\tI\t0\t1\tfan\r\n", '\t', 1, 2, 5,
       false, true, {{"N1:Motor", "N1:I 0 1", "fan"}}, 3, 0},
      {"OID without a node line has no prefix", "Motor,I,0,1,fan\r\n", ',', 1, 2, 5, false, true,
       {{"Motor", "I 0 1", "fan"}}, 1, 0},
      {"the OID node's prefix holds what the texts hold, up to a NUL",
       std::string("node:N1\0x\r\nchecksum:77\r\nMotor\tI\t0\t1\tfan\r\n", 41), '\t', 1, 2, 5, false, true,
       {{"N1:Motor", "N1:I 0 1", "fan"}}, 3, 0},
      {"a line of binary bytes is rejected, not a crash", std::string("\x01\x00\xFF\x80\r\nP\tD1\r\n", 12), '\t', 1, 2,
       3, false, false, {{"P", "D1", ""}}, 2, 1},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    g_maxAddress = 4;
    WriteFile(c.file);
    DIONamingContainer names;
    NameListFile file;
    ASSERT_EQ(file.OpenRead(Path()), 1);
    file.SetSeparator(c.separator);
    file.SetColumns(c.name, c.address, c.comment);
    file.SetAnsiFormat(c.ansi);
    EXPECT_EQ(file.ImportNameList(&names, c.oid, driver.get()), 1);
    EXPECT_EQ(EntriesOf(names), c.entries);
    EXPECT_EQ(file.GetLinesRead(), c.read);
    EXPECT_EQ(file.GetLinesRejected(), c.rejected);
  }
}

// Bytes of no name list: a pseudo-random binary file of 4 KiB (about one
// line end in 256 bytes, as in any binary file).
std::string BinaryBytes() {
  std::string bytes(4096, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

// A file that does not read as a name list leaves the list and the
// driver's node settings as they were, and says why, naming the file.
TEST_F(NameFile, AFileThatIsNoNameListChangesNothing) {
  const struct {
    const char* what;
    std::string file;
    bool oid;
    const char* why;
  } cases[] = {
      {"binary bytes", BinaryBytes(), false, "binary data"},
      {"one run of bytes without a line end", std::string(200 * 1024, '\x01'), false, "binary data"},
      {"no separator in any line", "Pump\r\nValve\r\n", false, "no line holds the separator"},
      {"no line with both a name and an address", "Pump\t\tmain\r\n\tD1\r\n", false, "no line has both"},
      {"only the header lines", "// Name file exported from P 1\r\n// Name\tAddress\tComment\r\n\r\n", false,
       "holds no names"},
      {"an OID node without names", "node:N1\r\nchecksum:5\r\n", true, "holds no names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_batches = 0;
    WriteFile(c.file);
    DIONamingContainer names;
    Fill(names, {{"N1:Keep", "D1", "kept"}});
    NameListFile file;
    ASSERT_EQ(file.OpenRead(Path()), 1);
    file.SetColumns(1, 2, c.oid ? 5 : 3);
    EXPECT_EQ(file.ImportNameList(&names, c.oid, driver.get(), true), 1);
    EXPECT_EQ(EntriesOf(names), (std::vector<Entry>{{"N1:Keep", "D1", "kept"}}));
    EXPECT_EQ(g_batches, 0);
    EXPECT_NE(file.GetRefusal().find("\"" + Path() + "\""), std::string::npos) << file.GetRefusal();
    EXPECT_NE(file.GetRefusal().find(c.why), std::string::npos) << file.GetRefusal();
  }
  // A file that reads takes the list's place.
  WriteFile("A\tD2\r\n");
  DIONamingContainer names;
  Fill(names, {{"Old", "D1", ""}});
  NameListFile file;
  ASSERT_EQ(file.OpenRead(Path()), 1);
  file.ImportNameList(&names, false, driver.get(), true);
  EXPECT_EQ(file.GetRefusal(), "");
  EXPECT_EQ(EntriesOf(names), (std::vector<Entry>{{"A", "D2", ""}}));
}

// Each rejected line by its number in the file and why; each entry by the
// line it came from.
TEST_F(NameFile, RejectedLinesAreNamedByNumberAndWhy) {
  WriteFile("// header\r\nA\tD1\r\n\tD2\r\n\r\nB\t\tc\r\n" + std::string(70 * 1024, 'x') + "\r\nC\tD3\r\n");
  DIONamingContainer names;
  NameListFile file;
  ASSERT_EQ(file.OpenRead(Path()), 1);
  file.ImportNameList(&names, false, driver.get());
  using R = NameListFile::RejectedLine;
  EXPECT_EQ(file.GetRejectedLines(),
            (std::vector<R>{{3, "no name"}, {5, "no address"}, {6, "longer than 65536 characters"}}));
  EXPECT_EQ(file.GetEntryLines(), (std::vector<uint32_t>{2, 7}));
  EXPECT_EQ(file.GetLinesRejected(), 3u);
}

// An imported text keeps what a project's text file carries as well as its
// binary file: nothing from a NUL or a carriage return on, no tab at its
// start.
TEST_F(NameFile, ImportedTextsKeepWhatBothProjectFormatsCarry) {
  // Two damaged lines among five: a text file still.
  WriteFile("Pu\0mp;D1;ma\0in\r\nValve;M3;\tleft\r\nTank;D2;a\rb\r\nFan;D4;\r\nLamp;M1;on\r\n"s);
  DIONamingContainer names;
  NameListFile file;
  ASSERT_EQ(file.OpenRead(Path()), 1);
  file.SetSeparator(';');
  file.ImportNameList(&names, false, driver.get());
  EXPECT_EQ(EntriesOf(names),
            (std::vector<Entry>{
                {"Pu", "D1", "ma"}, {"Valve", "M3", "left"}, {"Tank", "D2", "a"}, {"Fan", "D4", ""}, {"Lamp", "M1", "on"}}));
}

TEST_F(NameFile, OidNodeAndChecksumGoToTheDriverAsOneBatch) {
  WriteFile("checksum:A1\r\nnode:N1\r\nMotor\tI\t0\t1\tfan\r\n");
  DIONamingContainer names;
  Fill(names, {{"N1:Old", "N1:I 0 0", ""}, {"Other", "D1", ""}});
  NameListFile file;
  ASSERT_EQ(file.OpenRead(Path()), 1);
  file.SetColumns(1, 2, 5);
  file.ImportNameList(&names, true, driver.get());
  // The checksum came before any node: stored under the initial node "0".
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Speed", "9600"}, {"0_C", "A1"}, {"N1_N", "N1"}};
  EXPECT_EQ(g_pairs, pairs);
  EXPECT_EQ(g_batches, 1);
  EXPECT_EQ(file.GetNodeName(), "N1");
  // The node's earlier names went, the others stay.
  EXPECT_EQ(EntriesOf(names), (std::vector<Entry>{{"Other", "D1", ""}, {"N1:Motor", "N1:I 0 1", "fan"}}));
}

TEST_F(NameFile, AnOidNodeThatWouldBreakTheDriverSettingsPassesNoPair) {
  for (const char* node : {"node:N1=7", "node:N1;Speed", "node:N\x01"}) {
    SCOPED_TRACE(node);
    g_batches = 0;
    WriteFile(std::string(node) + "\r\nchecksum:5\r\nM\tI\t0\t1\r\n");
    DIONamingContainer names;
    NameListFile file;
    ASSERT_EQ(file.OpenRead(Path()), 1);
    file.SetColumns(1, 2, 5);
    file.ImportNameList(&names, true, driver.get());
    EXPECT_EQ(g_batches, 0);
    EXPECT_FALSE(file.GetLastError().empty());
    EXPECT_EQ(names.GetChildCount(), 1);
  }
}

TEST_F(NameFile, ALineLongerThan64KiBIsRejected) {
  WriteFile("A\tD1\r\n" + std::string(70 * 1024, 'x') + "\tD2\r\nB\tD3\r\n");
  DIONamingContainer names;
  NameListFile file;
  ASSERT_EQ(file.OpenRead(Path()), 1);
  file.ImportNameList(&names, false, driver.get());
  EXPECT_EQ(EntriesOf(names), (std::vector<Entry>{{"A", "D1", ""}, {"B", "D3", ""}}));
  EXPECT_EQ(file.GetLinesRead(), 3u);
  EXPECT_EQ(file.GetLinesRejected(), 1u);
}

TEST_F(NameFile, SeparatorGuess) {
  const struct {
    const char* file;
    char guess;
  } cases[] = {
      {"\r\nA\tB\r\n", 0},        // the first line is empty
      {"AB\r\n", 0},              // nothing to count
      {"a,b;c,d;e\r\n", ';'},     // as many commas as semicolons
      {"a b,c d,e\r\n", ' '},     // as many blanks as commas
      {"a,b,c d\r\n", ','},
      {"a\tb c,d;e\r\n", '\t'},
      {"a b\r\n\r\nc,d,e,f\r\n", ' '},  // stops at the first empty line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file);
    NameListFile file;
    ASSERT_EQ(file.OpenRead(Path()), 1);
    char guess = 'x';
    EXPECT_EQ(file.DetectSeparator(guess), 1);
    EXPECT_EQ(guess, c.guess);
  }
}

TEST_F(NameFile, ColumnsOfALine) {
  NameListFile file;
  file.SetSeparator(',');
  const std::string line = "a,,c\nd,e";
  EXPECT_EQ(file.GetColumn(line, 0), "");
  EXPECT_EQ(file.GetColumn(line, 1), "a");
  EXPECT_EQ(file.GetColumn(line, 2), "");
  EXPECT_EQ(file.GetColumn(line, 3), "c");
  EXPECT_EQ(file.GetColumn(line, 4), "");  // stops at the line feed
  EXPECT_EQ(file.GetColumnRange("x, y,z", 1, 4), " x  y z ");
}

TEST_F(NameFile, OpenCloseAndAFileThatDoesNotOpen) {
  NameListFile file;
  EXPECT_EQ(file.OpenRead(dir.filePath("missing.txt").toStdString()), 0);
  EXPECT_EQ(file.IsOpen(), 0);
  DIONamingContainer names;
  char separator = 'x';
  EXPECT_EQ(file.DetectSeparator(separator), 0);
  EXPECT_EQ(file.ImportNameList(&names, false, driver.get()), 0);
  EXPECT_EQ(file.ExportNameList("P", "1", &names), 0);
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.OpenWrite(dir.filePath("no/such/folder.txt").toStdString()), 0);

  ASSERT_EQ(file.OpenWrite(Path()), 1);
  EXPECT_EQ(file.OpenWrite(Path()), 1);  // already open: the status unchanged
  EXPECT_EQ(file.OpenRead(Path()), 0);
  EXPECT_EQ(file.ImportNameList(&names, false, driver.get()), 1);  // not reading: nothing
  EXPECT_EQ(file.GetLinesRead(), 0u);
  EXPECT_TRUE(file.WriteRow("a", "b", "c"));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile(), "a\tb\tc\r\n");
}

TEST_F(NameFile, ExportRefusesASeparatorInsideATextAndKeepsThePreviousFile) {
  WriteFile("previous");
  DIONamingContainer names;
  Fill(names, {{"Pump", "D1", ""}, {"Tank;Level", "D2", "x"}});
  NameListFile file;
  ASSERT_EQ(file.OpenWrite(Path()), 1);
  file.SetSeparator(';');
  EXPECT_EQ(file.ExportNameList("P", "1", &names), 0);
  EXPECT_NE(file.GetLastError().find("Tank;Level"), std::string::npos);
  file.Close();
  EXPECT_EQ(ReadFile(), "previous");
  // With another separator it goes.
  ASSERT_EQ(file.OpenWrite(Path()), 1);
  file.SetSeparator('\t');
  EXPECT_EQ(file.ExportNameList("P", "1", &names), 1);
  file.Close();
  EXPECT_NE(ReadFile().find("Tank;Level\tD2\tx\r\n"), std::string::npos);
  // A control character would make its line binary data to the reading,
  // whichever the separator.
  Fill(names, {{"Tank", "D3", "1\vI01"}});
  ASSERT_EQ(file.OpenWrite(Path()), 1);
  EXPECT_EQ(file.ExportNameList("P", "1", &names), 0);
  EXPECT_NE(file.GetLastError().find("control character"), std::string::npos);
  file.Close();
  EXPECT_NE(ReadFile().find("Tank;Level\tD2\tx\r\n"), std::string::npos);
}

TEST_F(NameFile, AThousandEntriesComeBackAsTheyWent) {
  std::vector<Entry> entries;
  for (int i = 0; i < 1000; ++i)
    entries.push_back({"Name" + std::to_string(i), (i % 2 ? "M" : "D") + std::to_string(i),
                       i % 3 ? "comment " + std::to_string(i) : ""});
  for (bool ansi : {false, true}) {
    SCOPED_TRACE(ansi);
    DIONamingContainer out;
    Fill(out, entries);
    NameListFile writer;
    ASSERT_EQ(writer.OpenWrite(Path()), 1);
    writer.SetSeparator(';');
    writer.SetColumns(3, 1, 2);
    writer.SetAnsiFormat(ansi);
    ASSERT_EQ(writer.ExportNameList("P", "1", &out), 1);
    writer.Close();

    DIONamingContainer in;
    NameListFile reader;
    ASSERT_EQ(reader.OpenRead(Path()), 1);
    char separator = 0;
    reader.DetectSeparator(separator);
    EXPECT_EQ(separator, ';');
    reader.SetSeparator(separator);
    reader.SetColumns(3, 1, 2);
    reader.SetAnsiFormat(ansi);
    reader.ImportNameList(&in, false, driver.get());
    EXPECT_EQ(reader.GetLinesRead(), 1000u);
    EXPECT_EQ(reader.GetLinesRejected(), 0u);
    EXPECT_EQ(EntriesOf(in), entries);
  }
}

TEST(SeparatorDialog, MovesKeepTheThreeColumnsDistinct) {
  // Combo indexes: 0 is "1", 9 is "10", the comment's 10 is "-".
  const struct {
    int changed;
    int n, i, c;      // after the user's choice
    int n2, i2, c2;   // after the moves
  } cases[] = {
      {0, 1, 1, 2, 1, 2, 3},    // name onto I/O: I/O moves, then onto the comment, which moves
      {0, 2, 1, 2, 2, 1, 3},    // name onto the comment
      {0, 0, 0, 10, 0, 1, 10},  // "-" is never reached
      {1, 0, 0, 2, 1, 0, 2},    // I/O onto the name: the name moves
      {1, 1, 1, 2, 2, 1, 3},    // ... onto the comment, which moves on
      {1, 0, 9, 9, 0, 9, 1},    // the comment wraps to "1", onto the name: moves again
      {2, 0, 1, 0, 1, 2, 0},    // comment onto the name: the name moves onto I/O, I/O moves
      {2, 0, 1, 1, 0, 2, 1},
  };
  for (const auto& c : cases) {
    int n = c.n, i = c.i, m = c.c;
    CDiaSeparator::KeepDistinct(c.changed, n, i, m);
    EXPECT_EQ(std::vector<int>({n, i, m}), std::vector<int>({c.n2, c.i2, c.c2}))
        << "changed " << c.changed << " from " << c.n << "," << c.i << "," << c.c;
  }
}

TEST(SeparatorDialog, OpensOnTheCallersChoiceAndGivesBackWhatIsChosen) {
  uitest::EnsureApplication();
  RegisterSeparatorDialog();
  ASSERT_TRUE(HasDialog(CDiaSeparator::kTemplateId));
  CDiaSeparator dlg;
  dlg.SetSeparator('x');  // refused: stays TAB
  dlg.SetSeparator(',');
  dlg.SetColumnOrder(2, 1, 11);  // the comment's 11 is refused
  ASSERT_TRUE(dlg.InitDialog());
  uitest::ShowActive(dlg);
  auto* separator = FindControlAs<QComboBox>(dlg, CDiaSeparator::kSeparator);
  auto* name = FindControlAs<QComboBox>(dlg, CDiaSeparator::kName);
  auto* address = FindControlAs<QComboBox>(dlg, CDiaSeparator::kAddress);
  auto* comment = FindControlAs<QComboBox>(dlg, CDiaSeparator::kComment);
  ASSERT_TRUE(separator && name && address && comment);
  EXPECT_EQ(separator->currentText(), "Comma");
  EXPECT_EQ(separator->count(), 4);
  EXPECT_EQ(name->currentText(), "2");
  EXPECT_EQ(address->currentText(), "1");
  EXPECT_EQ(comment->currentText(), "3");
  EXPECT_EQ(comment->itemText(10), "-");
  EXPECT_EQ(name->count(), 10);
  // The name onto the I/O's column 1: the I/O moves on to 2; then no
  // comment column.
  name->setCurrentIndex(0);
  emit name->activated(0);
  EXPECT_EQ(address->currentText(), "2");
  EXPECT_EQ(comment->currentText(), "3");
  comment->setCurrentIndex(10);
  emit comment->activated(10);
  separator->setCurrentIndex(3);
  FindControlAs<QAbstractButton>(dlg, CDiaSeparator::kAnsi)->setChecked(false);
  QTest::mouseClick(FindControlAs<QAbstractButton>(dlg, 1), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetSeparator(), ' ');
  EXPECT_EQ(dlg.GetNamePosition(), 1);
  EXPECT_EQ(dlg.GetAddressPosition(), 2);
  EXPECT_EQ(dlg.GetCommentPosition(), 0);
  EXPECT_FALSE(dlg.GetAnsi());
}

}  // namespace
