// The project: defaults, the two file kinds round trip, damaged files,
// binding messages, the terminal list, the secret login password.

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "codec/setup/ControllerSelection.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "model/core/DefaultColorTable.h"
#include "model/core/TerminalFolderPath.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

// A project with something in several members.
DProject& Fill(DProject& project) {
  // Changes the project it is given and returns that same object, so a caller can fill and pass it
  // on in one expression. LED 3, key 2 and text block 5 are found or made on the spot, and nothing
  // beyond the project's own members has to exist beforehand.
  ProjectAccess* access = ProjectAccess::Find(&project);
  access->GetLEDContainer()->GetOrCreateLED(3)->IO().FromString("M3");
  access->GetKeyContainer()->GetOrCreateKey(2)->IO().FromString("M20");
  access->GetBlockContainer()->GetOrCreateBlock(5, false);
  DAlarm alarm;
  alarm.GroupName().Set("DEFAULT");
  access->GetAlarmContainer()->AppendAlarm(alarm);
  project.Uid().Set("operator");
  project.TCPIPAdress().Set("10.0.0.7");
  // The size is worked out last, after every member has been added, so that it covers the LED,
  // key, block and alarm above.
  project.RecomputeSize();
  return project;
}

// Reads in binary mode so that no line end is translated and the result can be compared byte for
// byte. A file that does not open gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProjectTest, NewProjectHasTheDefaultsAndTheProfileHardware) {
  DProject& p = NewProject();
  EXPECT_EQ(p.Font().ToString(), "Standard,8x8");
  EXPECT_EQ(p.Pattern().GetValue(), 1);
  EXPECT_EQ(p.LineWidth().Get(), 1u);
  EXPECT_EQ(p.TextBlockFontSize().Get(), 7u);
  EXPECT_EQ(p.GraphBlockZoom().Get(), 2u);
  EXPECT_EQ(p.UseAlarmStack().Get(), true);
  EXPECT_EQ(p.SupportsLoadable().Get(), true);
  ASSERT_NE(p.GetTerminal(), nullptr);
  EXPECT_EQ(p.GetTerminal()->GetTypeNumber(), 10);
  ASSERT_NE(p.GetDriver(), nullptr);
  EXPECT_EQ(p.GetDriver()->GetName(), "test_drv");
  // The colours 0 and 15 are expected only of a terminal that has no graphic screen. A graphic one
  // brings its own pair, which the next test checks with 7 and 1.
  if (!p.GetTerminal()->GetScreenInfo() || !p.GetTerminal()->GetScreenInfo()->IsGraphic()) {
    EXPECT_EQ(p.DefaultObjectBgColor().Get(), 0u);
    EXPECT_EQ(p.DefaultObjectFgColor().Get(), 15u);
  }
  // An empty record shows that the profile's terminal and driver were bound without a question to
  // the user.
  EXPECT_TRUE(prompt.asked.empty());
  // Without CreateMembers a project has nothing to count, so its size is 0.
  DProject bare;
  EXPECT_EQ(bare.GetSize(), 0);
}

TEST_F(ProjectTest, GraphicTerminalGivesItsDefaultColours) {
  DProject p(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  p.CreateMembers();
  EXPECT_EQ(p.DefaultObjectBgColor().Get(), 7u);
  EXPECT_EQ(p.DefaultObjectFgColor().Get(), 1u);
}

// Saved and read back, a project compares equal and saves the same bytes.
void ExpectRoundTrip(DProject& p, ProjectFileKind kind) {
  // The first save is kept as the yardstick for the last check. The kind starts as OldText, which
  // no caller passes in, so it can only match afterwards if the open has set it.
  std::string first = ProjectFileBytes(p, kind);
  ProjectFileKind read = ProjectFileKind::OldText;
  std::unique_ptr<DProject> back = OpenProjectBytes(first, "p.jvq", &read);
  EXPECT_EQ(read, kind);
  EXPECT_TRUE(back->CompareMembers(p));
  EXPECT_EQ(back->Uid().Get(), p.Uid().Get());
  EXPECT_EQ(back->TCPIPAdress().Get(), p.TCPIPAdress().Get());
  // Stricter than comparing members: a difference that CompareMembers does not look at would still
  // show up as different bytes on the second save.
  EXPECT_EQ(ProjectFileBytes(*back, kind), first);
}

TEST_F(ProjectTest, BothFileKindsRoundTrip) {
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    SCOPED_TRACE(static_cast<int>(kind));
    {
      SCOPED_TRACE("test terminal");
      // The inner block ends this project and its trace before the real model is tried, so a
      // failure there is not labelled with the test terminal.
      std::unique_ptr<DProject> filled = TestTerminalProject();
      ExpectRoundTrip(Fill(*filled), kind);
    }
    SCOPED_TRACE("real model");
    ExpectRoundTrip(NewProject(), kind);
    EXPECT_TRUE(prompt.asked.empty());
  }
  // The first bytes that tell the kinds apart (the desktop's file types
  // match on them too).
  const std::string binary = ProjectFileBytes(NewProject(), ProjectFileKind::Binary);
  // The length 14 is given because the text holds zero bytes, which would otherwise end it early:
  // six leading bytes and the eight letters of the class name. The literal is split before the D
  // because D is a hex digit and would be read as part of the escape.
  EXPECT_EQ(binary.substr(0, 14), std::string("\xff\xff\x00\x00\x08\x00" "DProject", 14));
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the file begins with this text.
  EXPECT_EQ(ProjectFileBytes(NewProject(), ProjectFileKind::ImportExport).rfind("; Velodan import/export file", 0), 0u);
}

TEST_F(ProjectTest, MemberOfAClassThisBuildLacksIsANullReference) {
  // Without the document header's class the project has no header, and the
  // file keeps its place with a null reference.
  TypeTableRegisterFactory(88, nullptr);
  // The factory has to be gone before this project is made, since the project gets its header
  // object together with its other members.
  std::unique_ptr<DProject> p = TestTerminalProject();
  EXPECT_EQ(p->GetMember(DProject::kDocHeader), nullptr);
  std::string bytes = ProjectFileBytes(*p, ProjectFileKind::Binary);
  EXPECT_EQ(OpenProjectBytes(bytes, "p")->GetMember(DProject::kDocHeader), nullptr);
  // A build with the class reads a fresh default header there.
  testsupport::RegisterProjectClasses();
  // These are the same bytes that gave a null header above. Only the registered classes differ, so
  // the result depends on the reading build and not on the file.
  EXPECT_NE(OpenProjectBytes(bytes, "p")->GetMember(DProject::kDocHeader), nullptr);
}

TEST_F(ProjectTest, TextFileStartsWithItsHeaderAndListsTheMembersInOrder) {
  std::string text = ProjectFileBytes(NewProject(), ProjectFileKind::ImportExport);
  EXPECT_EQ(text.rfind("; Velodan import/export file, format 2\n\n[Project]\n", 0), 0u);
  const char* order[] = {"[[Setup]]",           "[[Driver]]",       "[[Text library]]",    "[[Password]]",
                         "[[BlockContainer]]",  "[[TimeChContainer]]", "[[AlarmContainer]]", "[[KeyContainer]]",
                         "[[LEDContainer]]",    "[[SymbolContainer]]", "[[AlarmGroupContainer]]",
                         "[[DocHeader]]",       "[[JVPrinterSetup]]", "[[BlockDiagramSettings]]",
                         "[[TextStripContainer]]", "[[IONamingContainer]]"};
  size_t at = 0;
  for (const char* section : order) {
    // The line breaks and the four spaces make this match a whole heading at the member level, not
    // a deeper section or a value with the same words. Starting at the last hit is what checks the
    // order.
    size_t found = text.find(std::string("\n    ") + section + "\n", at);
    // The test has to stop here when a heading is missing: adding one to npos gives 0, and the
    // next search would start again from the top and hide the wrong order.
    ASSERT_NE(found, std::string::npos) << section;
    // Moves on by one character only. The line break that ends this heading then stays available
    // as the one that must begin the next, should two headings follow each other directly.
    at = found + 1;
  }
}

TEST_F(ProjectTest, CopyOwnsItsOwnTerminalAndDriver) {
  DProject& p = Fill(NewProject());
  DProject copy;
  // The target is a bare project whose members were not created first, so the copy has to make
  // them itself.
  copy.CopyMembers(p);
  EXPECT_TRUE(copy.CompareMembers(p));
  // Different addresses with the same type number mean a second terminal of the same type, not a
  // shared one. Either project can then change or drop its hardware without touching the other's.
  EXPECT_NE(copy.GetTerminal(), p.GetTerminal());
  EXPECT_NE(copy.GetDriver(), p.GetDriver());
  EXPECT_EQ(copy.GetTerminal()->GetTypeNumber(), p.GetTerminal()->GetTypeNumber());
}

TEST_F(ProjectTest, BinaryFileWithAnUnknownTerminalKeepsTheProfileTerminal) {
  DProject& p = NewProject();
  std::string bytes = ProjectFileBytes(p, ProjectFileKind::Binary);
  std::string key = p.GetTerminal()->GetTypeKey();
  size_t at = bytes.find(key);
  ASSERT_NE(at, std::string::npos);
  // The replacement has the same length as the key, so everything behind it in the binary file
  // stays at its offset and only the lookup of the terminal fails. The load then goes on with the
  // profile's type 10, whereas the text import below ends with an exception for an unknown
  // terminal.
  bytes.replace(at, key.size(), std::string(key.size(), 'X'));
  std::unique_ptr<DProject> back = OpenProjectBytes(bytes, "p.jvq");
  EXPECT_EQ(back->GetTerminal()->GetTypeNumber(), 10);
}

TEST_F(ProjectTest, OlderControllerNameBindsThroughTheLegacyTable) {
  DProject& p = NewProject();
  p.CtrlUnit().Set("OLDPLC");
  std::string bytes = ProjectFileBytes(p, ProjectFileKind::Binary);
  std::unique_ptr<DProject> back = OpenProjectBytes(bytes, "p.jvq");
  // The exact list shows that the legacy table was asked once, with the name stored in the file.
  EXPECT_EQ(hardware.legacyNames, std::vector<std::string>{"OLDPLC"});
  EXPECT_NE(back->GetDriver(), nullptr);
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(ProjectTest, DriverThatDoesNotLoadIsReplacedOrEndsTheLoad) {
  // The file is written while drivers still load, so the switch below affects only the reading
  // side.
  std::string bytes = ProjectFileBytes(NewProject(), ProjectFileKind::Binary);
  hardware.loadsByIdentity = false;
  // The opened project is dropped at once, because what counts here is the message left in the
  // prompt's record.
  OpenProjectBytes(bytes, "p.jvq");
  ASSERT_FALSE(prompt.asked.empty());
  // The name in the message is the three parts of the identity joined with hyphens. The last part,
  // TEST-PLC, has a hyphen of its own.
  EXPECT_EQ(prompt.asked.back().text, "The driver test_drv-TEST-TEST-PLC could not be instansiated. Selecting another one.");
  // Without any driver the load ends (the profile's driver is the first
  // that fails).
  hardware.loadsFirst = false;
  // Loading by identity is still switched off from above, so with the first-fitting driver gone as
  // well neither way to a driver is left.
  EXPECT_THROW(OpenProjectBytes(bytes, "p.jvq"), UserAbortException);
  const std::string& last = prompt.asked.back().text;
  EXPECT_EQ(last.rfind("The driver ", 0), 0u);
  EXPECT_NE(last.find(" could not be instansiated. And no other driver supporting this terminal found"),
            std::string::npos);
}

// A text file made of the project's own export with one change.
std::string Edited(std::string text, const std::string& line, const std::string& replacement) {
  // Changes the first occurrence only, and an empty replacement removes the line. A missing line
  // is recorded as a failure and the text comes back unchanged, since a fatal check cannot be used
  // in a function that returns a value.
  size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), replacement);
  return text;
}

// Lines of files of version 3.12 and older end one pixel short and are
// lengthened once on reading; the files this program writes are not old,
// whatever build of it wrote them, and keep their lines cycle after cycle.
TEST_F(ProjectTest, OnlyOldFilesHaveTheirLinesLengthened) {
  // Makes a project for terminal type 23 and leaves it as the current one, which is where the next
  // line picks it up.
  ASSERT_TRUE(root->CreateProjectFor(23, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
  DProject& p = *GetCurrentProject();
  auto* block = dynamic_cast<DContainer*>(ProjectAccess::Find(&p)->GetBlockContainer()->GetOrCreateBlock(5, true));
  ASSERT_NE(block, nullptr);
  auto* line = new DGrLine(DPoint(100, 100), DPoint(80, 90));
  ASSERT_TRUE(block->AddTail(line));
  // The sizes carry the direction and count both end points: from x 100 to 80 is -20, stored as
  // -21, and from y 100 to 90 is -10, stored as -11.
  ASSERT_EQ(line->XSize().Get(), -21);
  ASSERT_EQ(line->YSize().Get(), -11);
  // Finds the first line object in block 5 and gives null when the container, the block or the
  // line is missing, so callers check before using it. The pointer belongs to the project passed
  // in and is good only while that project lives.
  auto lineOf = [](DProject& project) {
    auto* blocks = ProjectAccess::Find(&project)->GetBlockContainer();
    auto* graphic = blocks ? dynamic_cast<DContainer*>(blocks->FindBlock(5)) : nullptr;
    DGrLine* found = nullptr;
    if (graphic)
      graphic->ForEachChild([&](DBase& child) {
        if (!found) found = dynamic_cast<DGrLine*>(&child);
      });
    return found;
  };
  const std::string first = ProjectFileBytes(p, ProjectFileKind::ImportExport);
  std::string text = first;
  for (int cycle = 0; cycle < 10; ++cycle) {
    // Each pass reads what the previous pass wrote, not the first export, so even a change of one
    // pixel per cycle would add up and be caught.
    std::unique_ptr<DProject> back = OpenProjectBytes(text, "cycle.jva");
    DGrLine* read = lineOf(*back);
    ASSERT_NE(read, nullptr) << cycle;
    EXPECT_EQ(read->XSize().Get(), -21) << cycle;
    EXPECT_EQ(read->YSize().Get(), -11) << cycle;
    text = ProjectFileBytes(*back, ProjectFileKind::ImportExport);
  }
  for (const char* other : {"4.0.0.0", "4.1", "10.0.0.0"}) {
    std::unique_ptr<DProject> back =
        OpenProjectBytes(Edited(first, "ProductVersion=4.0.0.0\n", std::string("ProductVersion=") + other + "\n"), "v.jva");
    ASSERT_NE(lineOf(*back), nullptr) << other;
    EXPECT_EQ(lineOf(*back)->XSize().Get(), -21) << other;
  }
  std::unique_ptr<DProject> old = OpenProjectBytes(Edited(first, "ProductVersion=4.0.0.0\n", "ProductVersion=3.12\n"), "o.jva");
  ASSERT_NE(lineOf(*old), nullptr);
  // For version 3.12 both sizes grow by two away from zero and keep their sign: -21 becomes -23
  // and -11 becomes -13.
  EXPECT_EQ(lineOf(*old)->XSize().Get(), -23);
  EXPECT_EQ(lineOf(*old)->YSize().Get(), -13);
}

TEST_F(ProjectTest, TextImportOfOlderAndUnusualFiles) {
  std::string text = ProjectFileBytes(NewProject(), ProjectFileKind::ImportExport);
  // Without SupportsLoadable and ProductVersion the file counts as old.
  std::unique_ptr<DProject> old =
      OpenProjectBytes(Edited(Edited(text, "SupportsLoadable=TRUE\n", ""), "ProductVersion=4.0.0.0\n", ""), "a.jva");
  // A missing line is not filled with the default of a new project, which would be true here. The
  // version likewise reads as a fixed wording and not as the current number.
  EXPECT_FALSE(old->SupportsLoadable().Get());
  EXPECT_EQ(old->ProductVersion().Get(), "an older version");
  // An unknown section with sub-sections between two members is skipped.
  std::unique_ptr<DProject> skipped = OpenProjectBytes(
      Edited(text, "    [[Driver]]\n", "    [[Unknown]]\n        [[[Deeper]]]\n        A=1\n    [[Driver]]\n"), "b.jva");
  // (Against the same file unedited: the older file above has its ports
  // arranged for its driver where the port codecs are registered.)
  EXPECT_TRUE(skipped->CompareMembers(*OpenProjectBytes(text, "d.jva")));
  // An unknown terminal.
  prompt.asked.clear();
  // The message is shown first and the import then ends with an exception. The record was cleared
  // just before, so exactly one entry must come from this open.
  EXPECT_THROW(OpenProjectBytes(Edited(text, "Terminal=QOVR100_400\n", "Terminal=NOSUCH\n"), "c.jva"), FileException);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Project contains unknown terminal");
}

TEST_F(ProjectTest, DamagedFilesAreFileErrorsNamingTheFile) {
  std::unique_ptr<DProject> filled = TestTerminalProject();
  DProject& p = Fill(*filled);
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    std::string bytes = ProjectFileBytes(p, kind);
    // Cut at many places; the text kind needs its first line to be itself.
    for (size_t cut = 60; cut < bytes.size(); cut += 1 + bytes.size() / 97) {
      // A cut file may still open, so no exception is demanded. If one comes it has to be a
      // FileException with the file's name, as any other type would leave this block and fail the
      // test. The cuts start at 60, past the 38 characters of the text kind's first line, and the
      // step keeps their number below about a hundred: 9700 bytes give a step of 101 and 96 cuts.
      try {
        OpenProjectBytes(bytes.substr(0, cut), "cut.jvq");
      } catch (const FileException& e) {
        EXPECT_EQ(e.GetFileName(), "cut.jvq");
      }
    }
  }
  // The fixed seed gives the same noise on every run, so a failure can be repeated. The lengths
  // run from 200 to 837 bytes.
  std::mt19937 random(7);
  for (int i = 0; i < 50; ++i) {
    std::string noise(200 + i * 13, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    EXPECT_THROW(OpenProjectBytes(noise, "noise.jvq"), FileException);
  }
  // The first line is right, so the file is taken for the text kind and fails only because it has
  // no project section.
  EXPECT_THROW(OpenProjectBytes("; Velodan import/export file, format 2\n\n[Other]\n", "np.jva"), FileException);
  // A member of another class, and a tag link in use, which this build
  // cannot read.
  std::string bytes = ProjectFileBytes(p, ProjectFileKind::Binary);
  size_t name = bytes.find("DTextLibrary");
  ASSERT_NE(name, std::string::npos);
  std::string wrongClass = bytes;
  // Both class names have 12 letters, so the record keeps its length and the class itself is the
  // only thing wrong with the file.
  wrongClass.replace(name, 12, "DTimeChannel");
  EXPECT_THROW(OpenProjectBytes(wrongClass, "wrong.jvq"), FileException);
  std::string tagLink = bytes;
  tagLink[name - 8] = 1;  // the link's flag before the next member's class record
  try {
    OpenProjectBytes(tagLink, "link.jvq");
    // Reached only if the damaged file opened without an exception. Without this line the test
    // would pass in that case.
    ADD_FAILURE() << "no error";
  } catch (const FileException& e) {
    EXPECT_EQ(e.GetFileName(), "link.jvq");
    EXPECT_NE(std::string(e.what()).find("tag link"), std::string::npos) << e.what();
  }
}

TEST_F(ProjectTest, SaveWritesNothingWhenReadingOrQuestionFails) {
  std::string path = Scratch("kept.jva");
  { std::ofstream(path) << "old content"; }
  DProject& p = NewProject();
  // A version other than the program's own is what makes the save ask its question.
  p.ProductVersion().Set("0.9");
  prompt.answer = PromptAnswer::No;
  EXPECT_FALSE(SaveProjectFile(p, path, ProjectFileKind::ImportExport));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text,
            "File was created with 0.9.\nFile will be saved as a 4.0.0.0 file.\nDo you still want to save?");
  // After the answer No the old content must still be there in full, so the file may not be opened
  // for writing before the question is answered.
  EXPECT_EQ(ReadAll(path), "old content");
  prompt.answer = PromptAnswer::Yes;
  EXPECT_TRUE(SaveProjectFile(p, path, ProjectFileKind::ImportExport));
  // A confirmed save updates the version in the project in memory too, not only in the file.
  EXPECT_EQ(p.ProductVersion().Get(), "4.0.0.0");
  ProjectFileKind kind = ProjectFileKind::Binary;
  std::unique_ptr<DProject> back = OpenProjectFile(path, &kind);
  EXPECT_EQ(kind, ProjectFileKind::ImportExport);
  // The old text kind can be read but not written, and asking for it is a file error, not a false
  // result.
  EXPECT_THROW(SaveProjectFile(p, path, ProjectFileKind::OldText), FileException);
}

TEST_F(ProjectTest, FailedImportRestoresSizeTrackingAndCurrentProject) {
  DProject& p = NewProject();
  std::string text = ProjectFileBytes(p, ProjectFileKind::ImportExport);
  DProject other;
  other.CreateMembers();
  // A section of a class this build has no factory for is a file error.
  int count = 0;
  // Looks for the first class that has a section keyword but no factory here. When every keyword
  // has a factory the name stays empty and this part of the test is left out.
  const ObjectTypeRow* rows = TypeTableRows(count);
  std::string unbuilt;
  for (int i = 0; i < count && unbuilt.empty(); ++i)
    if (!TypeTableHasFactory(rows[i].typeId) && rows[i].keyword && *rows[i].keyword) unbuilt = rows[i].keyword;
  if (!unbuilt.empty()) {
    EXPECT_THROW(other.ImportTextData(Edited(text, "    [[Driver]]\n", "    [[" + unbuilt + "]]\n    [[Driver]]\n"),
                                      "x.jva"),
                 FileException);
    // The exception leaves the import half way through, so both the size tracking and the current
    // project have to be put back on that path as well.
    EXPECT_TRUE(IsSizeTracking());
    EXPECT_EQ(GetCurrentProject(), &p);
  }
  // Text without a project gives false here instead of an exception, and the two global states are
  // checked again for this second way out.
  EXPECT_FALSE(other.ImportTextData("no project here", "y.jva"));
  EXPECT_TRUE(IsSizeTracking());
  EXPECT_EQ(GetCurrentProject(), &p);
}

TEST_F(ProjectTest, LoginPasswordIsNeverWrittenInTheClear) {
  DProject& p = NewProject();
  p.Pwd().FromString("s3cr3t-pass");
  for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
    std::string bytes = ProjectFileBytes(p, kind);
    EXPECT_EQ(bytes.find("s3cr3t-pass"), std::string::npos);
    std::unique_ptr<DProject> back = OpenProjectBytes(bytes, "p");
    // The password has to come back in full, so what the file holds must be reversible and cannot
    // be a mere hash.
    EXPECT_EQ(back->Pwd().Get(), "s3cr3t-pass");
  }
  // An older file with the password in the clear is read and protected at
  // the next save.
  std::string text = ProjectFileBytes(p, ProjectFileKind::ImportExport);
  size_t at = text.find("Pwd=");
  // Replaces from the keyword up to the line end but not the line end itself, so the next entry
  // stays on its own line.
  text.replace(at, text.find('\n', at) - at, "Pwd=clearpw");
  std::unique_ptr<DProject> back = OpenProjectBytes(text, "p");
  EXPECT_EQ(back->Pwd().Get(), "clearpw");
  EXPECT_EQ(ProjectFileBytes(*back, ProjectFileKind::ImportExport).find("clearpw"), std::string::npos);
}

TEST_F(ProjectTest, TerminalSelectionList) {
  TerminalListEntry e;
  ASSERT_TRUE(GetTerminalListEntry(0, e));
  EXPECT_EQ(e.typeNumber, 9);
  // Types 32, 11 and 21 are not in the list while both gates are closed. Opening the gates below
  // brings in 11 and 21.
  EXPECT_FALSE(FindTerminalListEntryByType(32, e));
  EXPECT_FALSE(FindTerminalListEntryByType(11, e));
  EXPECT_FALSE(FindTerminalListEntryByType(21, e));
  int count = 0;
  while (GetTerminalListEntry(count, e)) ++count;
  // The count is also the first index that has no entry, so the list runs from 0 to 36 here.
  EXPECT_EQ(count, 37);
  TerminalTypeGate::SetGateA(true);
  TerminalTypeGate::SetGateB(true);
  EXPECT_TRUE(FindTerminalListEntryByType(11, e));
  EXPECT_TRUE(FindTerminalListEntryByType(21, e));
  // With both gates open the list reaches index 38, two entries beyond the 37 counted above.
  EXPECT_TRUE(GetTerminalListEntry(38, e));
  EXPECT_EQ(e.typeNumber, 21);
  // The gates are static and outlast this test. Left open, they would give the longer list to
  // whatever runs next in the same process.
  TerminalTypeGate::SetGateA(false);
  TerminalTypeGate::SetGateB(false);
  // The entry is filled again because it last held type 21, and the lookup by name below has to
  // lead back to type 10.
  ASSERT_TRUE(FindTerminalListEntryByType(10, e));
  TerminalListEntry byName;
  ASSERT_TRUE(FindTerminalListEntryByName(e.name, byName));
  EXPECT_EQ(byName.typeNumber, 10);
}

TEST_F(ProjectTest, RemovalDeletesTheLEDsBeyondTheTerminal) {
  DProject p(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  p.CreateMembers();
  DLEDContainer* leds = ProjectAccess::Find(&p)->GetLEDContainer();
  // The two numbers lie on either side of the terminal's limit: 8 is the last LED it has, 9 the
  // first it lacks.
  leds->GetOrCreateLED(8)->IO().FromString("M8");
  leds->GetOrCreateLED(9)->IO().FromString("M9");
  DProject* previous = ReplaceCurrentProject(&p);
  EXPECT_TRUE(p.RemoveUnsupported(true));
  // The project is a local object, so the previous one has to be current again before the function
  // returns, or the global pointer would outlive what it points to.
  ReplaceCurrentProject(previous);
  EXPECT_NE(leds->FindLED(8), nullptr);
  EXPECT_EQ(leds->FindLED(9), nullptr);
}

TEST_F(ProjectTest, ProjectLargerThanTheTerminalMemory) {
  // Has to be set before the project is made, because the terminal is created along with it.
  testsupport::ProjectTestTerminal::nextMemory = 0;
  DProject p(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  p.CreateMembers();
  DProject* previous = ReplaceCurrentProject(&p);
  ProjectAccess::Find(&p)->GetAlarmContainer()->AppendAlarm(DAlarm());
  p.RecomputeSize();
  // With a memory of 0 any positive size is too large. A size of 0 would still fit and leave the
  // check below with nothing to find.
  ASSERT_GT(p.GetSize(), 0);
  EXPECT_FALSE(p.Validate(nullptr));
  EXPECT_EQ(LastErrorCode(), 1023);
  ReplaceCurrentProject(previous);
}

TEST_F(ProjectTest, ColourSchemeOfTheTerminalFolder) {
  DProject p(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  TerminalFolderPath folder;
  // The folder has to exist before the scheme is written, as opening an output file does not
  // create directories.
  ASSERT_GT(folder.BuildColorFolder(p.GetTerminal()), 0);
  {
    // The stream lives in its own block, so it is flushed and closed before the scheme is read.
    std::ofstream scheme(folder.GetPath() + "/Night.clr");
    scheme << "[ColorScheme]\nNumberOfColors=16\n" << DefaultColorTable::GetEntryName(0) << "=4\n"
           << DefaultColorTable::GetEntryName(1) << "=99\n";
  }
  DefaultColorTable defaults;
  EXPECT_TRUE(p.ApplyColorScheme("Night"));
  ASSERT_NE(p.GetColorTable(), nullptr);
  EXPECT_EQ(p.GetColorTable()->GetColor(0), 4u);
  // The file asks for colour 99, which is outside its 16 colours, so this entry keeps its default
  // while entry 0 takes the 4.
  EXPECT_EQ(p.GetColorTable()->GetColor(1), defaults.GetColor(1));
  EXPECT_EQ(p.ColorScheme().Get(), "Night");
  // False means only that no scheme file was applied. The request itself works: the project drops
  // its own table and stores 0 as the scheme.
  EXPECT_FALSE(p.ApplyColorScheme("[Current default]"));
  EXPECT_EQ(p.ColorScheme().Get(), "0");
  EXPECT_EQ(p.GetColorTable(), nullptr);
  for (const char* name : {"../Night", "sub/Night", "Missing"}) {
    // The first two names contain a path separator, the third has no file. All three leave the
    // scheme empty, which differs from the 0 stored for the current default.
    EXPECT_FALSE(p.ApplyColorScheme(name)) << name;
    EXPECT_EQ(p.ColorScheme().Get(), "") << name;
  }
  // A name with a line end (a file of that name exists) is never taken:
  // the text file would cut it, and the reopened project lose its scheme.
  std::ofstream(folder.GetPath() + "/Night\r.clr") << "[ColorScheme]\nNumberOfColors=16\n";
  EXPECT_FALSE(p.ApplyColorScheme("Night\r"));
  EXPECT_EQ(p.ColorScheme().Get(), "");
}

TEST_F(ProjectTest, TerminalDataFolders) {
  testsupport::ProjectTestTerminal terminal;
  TerminalFolderPath first;
  std::string_view symbol[] = {"SYMBOL"};
  int length = first.Build(symbol, 1, &terminal);
  std::string expected = UserDataFolder() + "/LIB/QOV/SYMBOL";
  EXPECT_EQ(first.GetPath(), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));
  struct stat st {};
  // Building the path also creates the folder, so it is there without any further call.
  EXPECT_EQ(::stat(expected.c_str(), &st), 0);
  TerminalFolderPath again;
  // The folder now exists from the first call, and that must not count as a failure.
  EXPECT_EQ(again.Build(symbol, 1, &terminal), length);
  EXPECT_EQ(again.GetPath(), expected);
  // A family name that makes the path 260 characters long.
  int room = TerminalFolderPath::kMaxPath - static_cast<int>((UserDataFolder() + "/LIB/").size());
  // Fills the path up to exactly kMaxPath characters: if the part before the family name takes 30,
  // the name gets 230. The limit itself is already too long, so the build below returns 0.
  terminal.family = std::string(static_cast<size_t>(room), 'F');
  TerminalFolderPath tooLong;
  EXPECT_EQ(tooLong.Build(nullptr, 0, &terminal), 0);
}

// The setup codecs see the project's driver through the installed selection:
// a received controller code that names another driver replaces the
// project's, and when no driver loads the project keeps its own.
TEST_F(ProjectTest, ReceivedControllerReplacesTheDriverSelection) {
  DProject& project = NewProject();
  ControllerSelection* selection = ControllerSelection::Installed();
  ASSERT_NE(selection, nullptr);
  DriverIdentity current;
  ASSERT_TRUE(selection->GetSelection(&project, current));
  EXPECT_EQ(current, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
  EXPECT_FALSE(selection->GetSelection(nullptr, current));

  // Kept only to compare addresses. It must not be used after the replacement, when the old driver
  // may be gone.
  const DPLCDriver* before = project.GetDriver();
  // The identity is the one already in use, and still a new driver object takes the old one's
  // place.
  EXPECT_TRUE(selection->ReplaceSelection(&project, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
  EXPECT_NE(project.GetDriver(), before);

  // A driver this machine lacks: another one that fits is taken, with the
  // warning naming the one asked for.
  hardware.loadsByIdentity = false;
  EXPECT_TRUE(selection->ReplaceSelection(&project, DriverIdentity("paldor_kzcpu_drv", "Paldor KZ CPU", "PaldorKZn")));
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text,
            "The driver paldor_kzcpu_drv-Paldor KZ CPU-PaldorKZn could not be instansiated. Selecting another one.");

  // None at all: the transfer fails and the project keeps its driver.
  hardware.loadsFirst = false;
  // Taken afresh, because the call above has replaced the driver since the address was last noted.
  before = project.GetDriver();
  EXPECT_FALSE(selection->ReplaceSelection(&project, DriverIdentity("paldor_kzcpu_drv", "Paldor KZ CPU", "PaldorKZn")));
  EXPECT_EQ(project.GetDriver(), before);
  EXPECT_FALSE(selection->ReplaceSelection(nullptr, current));
}

}  // namespace
}  // namespace projecttest
namespace projecttest {
namespace {

// On a terminal without text rules a text object has no extent; reading
// the text file leaves it where it was, on the screen's edges too.
TEST_F(ProjectTest, ATextObjectWithoutExtentKeepsItsPlaceThroughTheTextFile) {
  struct Case {
    int32_t x, y;
  };
  // One place inside the screen, the corner, and one on each edge, so a 0 on either axis has to
  // survive as a real coordinate.
  for (const Case c : {Case{7, 9}, Case{0, 0}, Case{0, 9}, Case{7, 0}}) {
    std::unique_ptr<DProject> p = TestTerminalProject();
    auto* graphic = dynamic_cast<DContainer*>(ProjectAccess::Find(p.get())->GetBlockContainer()->GetOrCreateBlock(2, true));
    ASSERT_NE(graphic, nullptr);
    auto* text = new DGrStaticText;
    text->SetRowOrX(c.x);
    text->SetColOrY(c.y);
    text->m_Text.Set("AB");
    ASSERT_TRUE(graphic->AddTail(text));
    // Makes sure that the text really has no width on this terminal. With an extent the test would
    // pass or fail for another reason.
    ASSERT_EQ(text->GetWidth(), 0);
    std::unique_ptr<DProject> again = OpenProjectBytes(ProjectFileBytes(*p, ProjectFileKind::ImportExport), "p.jva");
    ASSERT_NE(again, nullptr);
    auto* block = dynamic_cast<DContainer*>(ProjectAccess::Find(again.get())->GetBlockContainer()->FindBlock(2));
    ASSERT_NE(block, nullptr);
    DContainer::Position pos;
    auto* back = dynamic_cast<DGrStaticText*>(block->GetFirstChild(pos));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRowOrX(), c.x) << c.x << "," << c.y;
    EXPECT_EQ(back->GetColOrY(), c.y) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace projecttest
