// The project's side of a transfer against the recording frame: the order of
// a send, the records the project writes itself, the driver version decision
// and the driver image download.

#include <string>
#include <vector>

#include "comm/TransferFrame.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/TextLibrary.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextLibrary.h"
#include "model/core/ErrorText.h"
#include "model/project/ProjectTransfer.h"
#include "support/RecordingFrame.h"
#include "support/TestDriver.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

using Names = std::vector<std::string>;

// Terminates one value the way the frame writes text and numbers: its characters, then a newline,
// so Field("65535") is "65535\n". The expected bodies below are put together from it, with the
// structural bytes, which take no newline, written between the fields.
std::string Field(std::string_view text) { return std::string(text) + '\n'; }

// Holds one project on the test terminal for each test. A test sets switches on the terminal,
// scripts the answers in a RecordingFrame, runs a step through the project or its transfer and
// then reads the recorded kinds, bodies and status. Answers must be scripted before the step runs,
// since the step uses them up as it sends.
class ProjectTransferTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    project = TestTerminalProject();
    // The cast is unchecked: it holds as long as TestTerminalProject builds its project on this
    // terminal class.
    terminal = static_cast<testsupport::ProjectTestTerminal*>(project->GetTerminal());
    transfer = GetProjectTransfer(*project);
    ASSERT_NE(transfer, nullptr);
  }
  void TearDown() override {
    // The current project is cleared before the object goes, so that nothing reached through it
    // during the destruction or the base teardown points at a dead project. After the reset,
    // terminal and transfer must not be used either.
    ReplaceCurrentProject(nullptr);
    project.reset();
    ProjectTest::TearDown();
  }
  // The terminal's identity answer, first of every walk.
  void ScriptIdentity(RecordingFrame& frame, const std::string& name = "R700 V4.00") {
    // The answer has the name first and the version second. The identity text that the transfer
    // makes of it turns them round: "4.00.01 R700 V4.00".
    frame.ScriptRecord(RecordKind::VQ, Field(name) + Field("4.00.01"));
  }
  // The "DR" answer naming a driver (or none), as the terminal writes it:
  // the count, then the driver in a list.
  static std::string DriverReport(bool loaded, uint32_t id = 0, const std::string& name = "",
                                  uint32_t major = 0, uint32_t minor = 0, uint32_t build = 0) {
    // A real frame writes the answer, so the list marks and field ends are those that the reading
    // side expects. With loaded false the body ends after the count 0, and the other arguments are
    // not used.
    TransferFrameStandard writer;
    writer.BeginRecord(RecordKind::DR);
    writer.WriteDword(loaded ? 1 : 0);
    if (loaded) {
      writer.WriteListStart();
      writer.WriteDword(id);
      writer.WriteText(name);
      writer.WriteDword(major);
      writer.WriteDword(minor);
      writer.WriteDword(build);
      writer.WriteListEnd();
    }
    // The length is given explicitly because the body holds structural bytes and is not meant as a
    // terminated string. The text is built before the writer and its buffer go out of scope.
    return {reinterpret_cast<const char*>(writer.GetSendBody()), static_cast<size_t>(writer.GetWritePosition())};
  }

  std::unique_ptr<DProject> project;
  // Neither this pointer nor the next is owned by the fixture; both are taken anew from the
  // project in SetUp.
  testsupport::ProjectTestTerminal* terminal = nullptr;
  ProjectTransfer* transfer = nullptr;
};

// The kinds in the order of the walk, without the block records (whose
// number follows the terminal's system blocks).
Names WithoutBlocks(const Names& names) {
  Names out;
  for (const std::string& n : names)
    if (n != "TX") out.push_back(n);
  return out;
}

TEST_F(ProjectTransferTest, CompleteSendGoesInTheWalksOrder) {
  RecordingFrame frame;
  project->PrepareTransfer(nullptr, frame);
  ScriptIdentity(frame);
  TransferOptions options;  // complete, automatic download
  EXPECT_TRUE(project->TransferToTerminal(frame, options)) << frame.GetErrorMessage();
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Ready);
  // The terminal answered "DD" with no "DR": the automatic mode loads
  // nothing.
  EXPECT_EQ(WithoutBlocks(frame.KindNames()),
            (Names{"VQ", "VS", "DD", "PM", "DS", "DC", "SU", "EX", "AG", "LD", "PW", "MO", "DL", "EOT"}));
  // The filter above would also hide a walk that sent no block at all, so the presence of "TX" is
  // checked on the unfiltered list.
  const Names all = frame.KindNames();
  EXPECT_NE(std::find(all.begin(), all.end(), "TX"), all.end());
}

// With the markers on, "AD" comes directly before the alarm groups and "SD" takes the place of the
// symbols; with them off, the same options leave just "AG" between the opening records and "EOT".
TEST_F(ProjectTransferTest, PartialAlarmsAndSymbolsAreMarkedOnlyWhenTheTerminalAsks) {
  // The project's own group "DEFAULT" is there from the start.
  struct Case {
    bool complete;
    bool markers;
    Names expected;
  };
  const Case cases[] = {
      {false, true, {"VQ", "VS", "DD", "AD", "AG", "SD", "EOT"}},
      {false, false, {"VQ", "VS", "DD", "AG", "EOT"}},
  };
  for (const Case& c : cases) {
    terminal->partialMarkers = c.markers;
    RecordingFrame frame;
    project->PrepareTransfer(nullptr, frame);
    ScriptIdentity(frame);
    TransferOptions options;
    // With complete, blocks and the message library off, alarms and symbols are what is left. The
    // identity, version and driver query still go, as both expected lists show.
    options.complete = 0;
    options.blocks = 0;
    options.alarms = 1;
    options.symbols = 1;
    options.messageLibrary = 0;
    EXPECT_TRUE(project->TransferToTerminal(frame, options));
    EXPECT_EQ(frame.KindNames(), c.expected) << c.markers;
  }
  // A complete send never marks.
  RecordingFrame frame;
  ScriptIdentity(frame);
  EXPECT_TRUE(project->TransferToTerminal(frame, TransferOptions{}));
  const Names all = frame.KindNames();
  EXPECT_EQ(std::find(all.begin(), all.end(), "AD"), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), "SD"), all.end());
}

// A message library on a terminal without one: the project test says so,
// and a send goes on without it.
TEST_F(ProjectTransferTest, AMessageLibraryTheTerminalCannotTakeIsLeftOutAndNamedByTheTest) {
  DTextLibrary* library = ProjectAccess::Find(project.get())->GetTextLibrary();
  DTextLibraryTable table;
  // The text goes into the table before the table goes into the library, so the library is given a
  // table that already has content to refuse.
  table.m_No.Set(1);
  DTextLibraryText text;
  text.m_No.Set(1);
  text.m_Text.Set("PUMP ON");
  ASSERT_NE(table.GetOrAddText(text), nullptr);
  ASSERT_NE(library->GetOrAddTable(table), nullptr);
  terminal->messageLibrary = false;
  // Reporting is on just around the check, so the list holds its one error and the send below runs
  // without collecting.
  SetErrorReporting(true);
  EXPECT_FALSE(library->Validate(nullptr));
  const ErrorList* errors = GetErrorList();
  ASSERT_NE(errors, nullptr);
  ASSERT_EQ(errors->size(), 1u);
  EXPECT_NE(errors->front().text.find("The terminal has no message library"), std::string::npos) << errors->front().text;
  SetErrorReporting(false);

  RecordingFrame frame;
  project->PrepareTransfer(nullptr, frame);
  ScriptIdentity(frame);
  EXPECT_TRUE(project->TransferToTerminal(frame, TransferOptions{})) << frame.GetErrorMessage();
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Ready);
  const Names all = frame.KindNames();
  // No "TL" and an "EOT" at the end together show that the library was passed over, not that the
  // walk stopped at it.
  EXPECT_EQ(std::find(all.begin(), all.end(), "TL"), all.end());
  EXPECT_EQ(all.back(), "EOT");
}

TEST_F(ProjectTransferTest, DriverSelectionCarriesItsStructuralByteOnEveryVariant) {
  // The list opens with 0x05 and closes with 0x07; the 0x01 before the end is a raw byte with no
  // newline after it. The id goes in decimal, as "2113929217\n". Keep the escapes apart from
  // digits that follow: "\x050" in one literal would be read as a single, longer escape.
  const std::string expected = Field("1") + "\x05" + Field("0") + Field(std::to_string(0x7E000001)) + "\x01\x07";
  // The variants may frame a record differently, but the body must be byte for byte the same. A
  // new frame for each keeps the record count at one.
  for (FrameVariantId id : {FrameVariantId::Base, FrameVariantId::Standard, FrameVariantId::Large,
                            FrameVariantId::Small}) {
    RecordingFrame frame(id);
    EXPECT_TRUE(transfer->SendDSRecord(frame)) << GetFrameVariant(id).className;
    ASSERT_EQ(frame.GetRecords().size(), 1u);
    EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::DS);
    EXPECT_EQ(frame.GetRecords()[0].body, expected) << GetFrameVariant(id).className;
    EXPECT_TRUE(frame.GetErrorMessage().empty());
  }
}

TEST_F(ProjectTransferTest, DriverConfigurationGoesInTenCharacterPiecesAcrossFrames) {
  const std::string id = Field(std::to_string(0x7E000001));
  {
    RecordingFrame frame;
    EXPECT_TRUE(transfer->SendDriverConfig(frame));
    ASSERT_EQ(frame.GetRecords().size(), 1u);
    // The configuration "Speed=9600\n" has 11 characters: the first ten make one piece and the
    // newline alone makes the second. Each piece gets its own field end, so the second is sent as
    // two newlines.
    EXPECT_EQ(frame.GetRecords()[0].body, Field("0") + id + "\x05" + Field("Speed=9600") + Field("\n") + "\x07");
  }
  {
    // Room for the numbers, the list start and one piece: the second piece
    // goes on in the next frame of the kind, and the list end after it.
    RecordingFrame frame;
    // The first body takes 2 + 11 bytes for the numbers, 1 for the list start and 11 for
    // "Speed=9600\n", 25 in all. The two bytes of the second piece no longer fit and force the
    // next frame.
    frame.SetMaxFrame(frame.GetHeaderLength() + 3 + 4 + static_cast<int>(Field("0").size() + id.size()) + 1 + 11);
    EXPECT_TRUE(transfer->SendDriverConfig(frame));
    ASSERT_EQ(frame.GetRecords().size(), 2u);
    EXPECT_EQ(frame.GetRecords()[0].body, Field("0") + id + "\x05" + Field("Speed=9600"));
    EXPECT_EQ(frame.GetRecords()[1].kind, RecordKind::DC);
    EXPECT_EQ(frame.GetRecords()[1].number, 1);
    // The continuation repeats neither the numbers nor the list start: it takes up the list where
    // the first frame left it.
    EXPECT_EQ(frame.GetRecords()[1].body, Field("\n") + "\x07");
  }
}

// A clock whose seconds go on with every look at it.
class TickingClock : public ManualClock {
 public:
  // The seconds are counted up after use, so the first look gives 0, the second 1. They are not
  // wrapped at 60, which is enough for the few looks taken here. The last value of the time is not
  // among the six fields sent.
  LocalTime NowLocal() override { return {2026, 12, 17, 8, 30, second_++, 4}; }

 private:
  int second_ = 0;
};

TEST_F(ProjectTransferTest, ClockHasSixFieldsAndIsRebuiltForEachOfItsOwnRetries) {
  TickingClock ticking;
  // The clock is installed by pointer for the whole process, so this local one must be replaced
  // again before the test ends.
  Clock::Install(&ticking);
  RecordingFrame frame;
  frame.SetMaxRetries(3);
  using A = RecordingFrame::Answer;
  // Silence and a refusal both lead to another try. The three records carry the seconds 0, 1 and
  // 2; a plain repeat of the first record would show 0 three times and set the terminal's clock
  // late.
  frame.ScriptAnswers({A::Silent, A::Nak, A::Ack});
  EXPECT_TRUE(transfer->SendClock(frame));
  // The step does its own tries, and the frame's retry count must read as before once it is done,
  // for the records that follow.
  EXPECT_EQ(frame.GetMaxRetries(), 3u);
  ASSERT_EQ(frame.GetRecords().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frame.GetRecords()[i].kind, RecordKind::SC);
    EXPECT_EQ(frame.GetRecords()[i].Fields(),
              (std::vector<std::string>{"2026", "12", "17", "8", "30", std::to_string(i)}));
  }
  // As many more tries as the engine's retries, then the step fails.
  RecordingFrame silent;
  silent.SetMaxRetries(2);
  silent.ScriptAnswers({A::Silent, A::Silent, A::Silent, A::Silent});
  EXPECT_FALSE(transfer->SendClock(silent));
  // Two retries make three records, the first try and two more. The fourth scripted silence stays
  // unused.
  EXPECT_EQ(silent.GetRecords().size(), 3u);
  Clock::Install(&clock);
}

// The project's driver is "Test driver" 1.02, and each row pairs it with a mode, a reported driver
// and the user's answer. Mode 0 keeps a running driver, mode 1 downloads whatever is reported, and
// mode 2 downloads if the id or version differs. Replacing a reported valid driver needs the
// user's consent, and Cancel aborts.
TEST_F(ProjectTransferTest, DriverVersionDecisionFollowsModeAnswerAndUser) {
  using C = ProjectTransfer::DriverChoice;
  const std::string overwrite =
      "Confirm overwrite of driver in terminal.\nOld driver: Test driver 1.02\nNew driver: Test driver 1.02";
  const std::string older =
      "Confirm overwrite of driver in terminal.\nOld driver: Test driver 1.01\nNew driver: Test driver 1.02";
  const std::string same = DriverReport(true, 0x7E000001, "Test driver", 1, 2, 0);
  const std::string lower = DriverReport(true, 0x7E000001, "Test driver", 1, 1, 0);
  // The version equals the project's, so in mode 2 it is the id 5 alone that makes this driver a
  // different one.
  const std::string foreign = DriverReport(true, 5, "Other", 1, 2, 0);
  // This name counts as no driver even though the record reports one: its rows expect the same
  // choices and question as the empty report.
  const std::string invalid = DriverReport(true, 5, "INVALID DRIVER", 0, 0, 0);
  struct Case {
    int mode;
    std::string report;  // empty: no "DR" answer
    PromptAnswer user;
    C expected;
    std::string question;  // empty: none asked
  };
  const std::string noDriver = "Terminal has no driver loaded.\nDownload driver?";
  const Case cases[] = {
      // "Never" downloads over no driver the terminal runs; a terminal that
      // runs none (or an invalid one) cannot run the project: the user says.
      {0, DriverReport(false), PromptAnswer::Yes, C::Download, noDriver},
      {0, DriverReport(false), PromptAnswer::No, C::Keep, noDriver},
      {0, DriverReport(false), PromptAnswer::Cancel, C::Abort, noDriver},
      {1, DriverReport(false), PromptAnswer::Cancel, C::Download, ""},
      {2, DriverReport(false), PromptAnswer::Cancel, C::Download, ""},
      {0, same, PromptAnswer::Yes, C::Keep, ""},
      {1, same, PromptAnswer::Ok, C::Download, overwrite},
      {1, same, PromptAnswer::Cancel, C::Abort, overwrite},
      {2, same, PromptAnswer::Ok, C::Keep, ""},
      {2, lower, PromptAnswer::Ok, C::Download, older},
      {2, lower, PromptAnswer::Cancel, C::Abort, older},
      {0, foreign, PromptAnswer::Yes, C::Keep, ""},
      {2, foreign, PromptAnswer::Ok, C::Download,
       "Confirm overwrite of driver in terminal.\nOld driver: Other 1.02\nNew driver: Test driver 1.02"},
      {0, invalid, PromptAnswer::No, C::Keep, noDriver},
      {0, invalid, PromptAnswer::Yes, C::Download, noDriver},
      {1, invalid, PromptAnswer::Cancel, C::Download, ""},
      {2, invalid, PromptAnswer::Cancel, C::Download, ""},
      {0, "", PromptAnswer::Yes, C::Keep, ""},
      {1, "", PromptAnswer::Yes, C::Download, ""},
      {2, "", PromptAnswer::Yes, C::Keep, ""},
  };
  for (const Case& c : cases) {
    prompt.asked.clear();
    prompt.answer = c.user;
    RecordingFrame frame;
    // With an empty report no "DR" is scripted, so the query is answered without a driver record.
    // Modes 0 and 2 then keep and mode 1 downloads, none of them with a question.
    if (!c.report.empty()) frame.ScriptRecord(RecordKind::DR, c.report);
    const C choice = transfer->CheckDriverVersion(frame, *project->GetDriver(), c.mode);
    const std::string label = std::to_string(c.mode) + " / " + c.report;
    EXPECT_EQ(choice, c.expected) << label;
    // The count is asserted before the text is read, since the first entry exists just when a
    // question was put.
    ASSERT_EQ(prompt.asked.size(), c.question.empty() ? 0u : 1u) << label;
    if (!c.question.empty()) {
      EXPECT_EQ(prompt.asked[0].text, c.question) << label;
    }
    // Compares two truths: the frame is in error exactly when the choice is Abort. A No to the
    // missing driver keeps the transfer alive.
    EXPECT_EQ(frame.GetStatus() == TransferStatus::Error, c.expected == C::Abort) << label;
    EXPECT_TRUE(frame.GetInfoText().empty());
    ASSERT_FALSE(frame.GetRecords().empty());
    // The query goes out first in every row, also in the modes 0 and 1.
    EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::DD);
    EXPECT_EQ(frame.GetRecords()[0].body, Field("65535"));
  }
}

TEST_F(ProjectTransferTest, BinaryImageGoesInBlocksWithTheTerminalsCrc) {
  std::string image(600, '\0');
  // The product is cut to its low byte, so the pattern repeats after 256 bytes, not after a
  // block's 248. The three blocks start with the bytes 0, 200 and 144, and a swapped or repeated
  // block would not match.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
  test_driver::SetImage(image);
  RecordingFrame frame;
  EXPECT_TRUE(transfer->DownloadDriver(frame, *project->GetDriver()));
  const auto& records = frame.GetRecords();
  // One load record, three data blocks for 248 + 248 + 104 = 600 bytes, and an empty closing
  // block.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].kind, RecordKind::DriverLoad);
  // The fourth field is the image size in decimal; the last is the load address in hexadecimal
  // without a prefix, the same 0x70000 at which the first block starts.
  EXPECT_EQ(records[0].Fields(),
            (std::vector<std::string>{std::to_string(0x7E000001), "Test driver", "1.02", "600", "0", "70000"}));
  const struct {
    uint32_t address;
    size_t length;
  } blocks[] = {{0x70000, 248}, {0x70000 + 248, 248}, {0x70000 + 496, 104}, {0xFFFFFF, 0}};
  size_t at = 0;
  for (size_t b = 0; b < 4; ++b) {
    const std::string& raw = records[b + 1].raw;
    // Eight bytes surround the data: five ahead of it, which include three of address and one of
    // length, and three after it.
    ASSERT_EQ(raw.size(), blocks[b].length + 8) << b;
    // The address is sent high byte first. Each char goes through uint8_t because a signed char
    // would spread its sign: the second block's 0x700F8 ends in 0xF8, which would otherwise come
    // out negative.
    const uint32_t address = (uint32_t{static_cast<uint8_t>(raw[1])} << 16) |
                             (uint32_t{static_cast<uint8_t>(raw[2])} << 8) | static_cast<uint8_t>(raw[3]);
    EXPECT_EQ(address, blocks[b].address) << b;
    EXPECT_EQ(static_cast<uint8_t>(raw[4]), blocks[b].length) << b;
    EXPECT_EQ(raw.substr(5, blocks[b].length), image.substr(at, blocks[b].length)) << b;
    // After the data blocks this is 600, the image's size. The closing block then takes an empty
    // substr at the very end, which is allowed; a start beyond the end would throw.
    at += blocks[b].length;
  }
  EXPECT_EQ(frame.GetDriverPercent(), 100);
  // A terminal that got other bytes answers another CRC.
  RecordingFrame corrupt;
  // The frame now answers with a CRC that does not belong to the image, so the download must fail
  // even though its records were taken.
  corrupt.corruptImageCrc = true;
  EXPECT_FALSE(transfer->DownloadDriver(corrupt, *project->GetDriver()));
  EXPECT_EQ(corrupt.GetStatus(), TransferStatus::Error);
}

TEST_F(ProjectTransferTest, TextImageEndsWithTheSectionSums) {
  terminal->imageMode = 1;
  // Each line becomes a record of its own without its line end: three lines, with the load record
  // before and the sums after, make five.
  test_driver::SetImage("A12\r\nB3\r\nB45\r\n");
  RecordingFrame frame;
  EXPECT_TRUE(transfer->DownloadDriver(frame, *project->GetDriver()));
  const auto& records = frame.GetRecords();
  ASSERT_EQ(records.size(), 5u);
  // Strips the frame from a line record: one byte ahead of the text and three after it, four in
  // all.
  auto data = [](const std::string& raw) { return raw.substr(1, raw.size() - 4); };
  EXPECT_EQ(data(records[1].raw), "A12");
  EXPECT_EQ(data(records[2].raw), "B3");
  EXPECT_EQ(data(records[3].raw), "B45");
  // The last section "B45" sums to 0xAB, the one before ("B3") to 0x75.
  const uint8_t previous = 'B' + '3', last = 'B' + '4' + '5';
  // Each sum is written as two letters, high half first, with 'A' for 0 up to 'P' for 15. 0x75
  // becomes "HF" and 0xAB becomes "KL", so the record reads "QHFKL". The first line, "A12", has no
  // part in it.
  const std::string q = {'Q', static_cast<char>('A' + (previous >> 4)), static_cast<char>('A' + (previous & 15)),
                         static_cast<char>('A' + (last >> 4)), static_cast<char>('A' + (last & 15))};
  EXPECT_EQ(data(records[4].raw), q);
}

TEST_F(ProjectTransferTest, OtherSeriesTakeTheirOwnImage) {
  // The series is read at each download, so changing it on the terminal is enough to choose
  // another image.
  terminal->series = "Q-series";
  test_driver::SetSeriesImage("Q-series", std::string(10, 'q'));
  RecordingFrame frame;
  EXPECT_TRUE(transfer->DownloadDriver(frame, *project->GetDriver()));
  EXPECT_EQ(frame.GetRecords()[0].Fields()[3], "10");
  EXPECT_EQ(frame.GetRecords()[1].raw.substr(5, 10), std::string(10, 'q'));
  terminal->series = "X-series";  // no image for it
  RecordingFrame none;
  EXPECT_FALSE(transfer->DownloadDriver(none, *project->GetDriver()));
  // The missing image is noticed before the load record goes out, so the terminal has not been
  // told of a download that cannot follow. The image of another series is not taken instead.
  EXPECT_TRUE(none.GetRecords().empty());
}

// A name of the same terminal with another version leads to a question, while a different terminal
// is merely reported and the transfer ends. The question asks whether to abort, so No goes on and
// Yes stops.
TEST_F(ProjectTransferTest, ForeignIdentityAsksOrTellsAndAborts) {
  terminal->checksIdentity = true;
  terminal->fullName = "R700 V4.00";
  struct Case {
    std::string name;
    PromptAnswer user;
    bool goesOn;
    std::string text;
  };
  const std::string base = "The connected terminal (4.00.01 %s) doesn't match the selected terminaltype (R700 V4.00). ";
  // Puts the answered name in place of the two characters "%s" in a copy of the sentence, then
  // adds the ending that tells question from statement.
  auto text = [&](const std::string& name, const char* end) {
    std::string t = base;
    t.replace(t.find("%s"), 2, name);
    return t + end;
  };
  const Case cases[] = {
      {"R700 V9.99", PromptAnswer::No, true, text("R700 V9.99", "Abort transfer?")},
      {"R700 V9.99", PromptAnswer::Yes, false, text("R700 V9.99", "Abort transfer?")},
      {"Q900", PromptAnswer::Ok, false, text("Q900", "Abort transfer!")},
  };
  for (const Case& c : cases) {
    prompt.asked.clear();
    prompt.answer = c.user;
    RecordingFrame frame;
    ScriptIdentity(frame, c.name);
    EXPECT_EQ(transfer->CheckConnectedTerminal(frame, TransferOptions{}), c.goesOn) << c.name;
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, c.text);
    EXPECT_EQ(frame.GetIdentityText(), "4.00.01 " + c.name);
    if (!c.goesOn) {
      EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
    }
  }
  // Without the option the identity is not looked at.
  prompt.asked.clear();
  RecordingFrame frame;
  ScriptIdentity(frame, "Q900");
  TransferOptions options;
  // "Q900" aborted in the cases above; with the check off the same answer passes and no prompt
  // appears.
  options.checkTerminalVersion = 0;
  EXPECT_TRUE(transfer->CheckConnectedTerminal(frame, options));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(ProjectTransferTest, ModeAndSpeedSwitches) {
  {
    RecordingFrame frame;
    EXPECT_TRUE(project->SendBSRecord(frame, 115200));
    ASSERT_EQ(frame.GetRecords().size(), 1u);
    EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::BS);
    EXPECT_EQ(frame.GetRecords()[0].Fields(), (std::vector<std::string>{"115200"}));
  }
  {
    RecordingFrame frame;
    // Four refusals cover the first try and three repeats, so no try is left that could succeed.
    frame.ScriptAnswers({RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak, RecordingFrame::Answer::Nak,
                         RecordingFrame::Answer::Nak});
    EXPECT_FALSE(project->SendBSRecord(frame, 9600));
    EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
  }
  {
    RecordingFrame frame;
    EXPECT_TRUE(project->SendTFRecord(frame));
    EXPECT_EQ(frame.KindNames(), (Names{"TF"}));
    // Success leaves the frame in the switching state, not in Ready, as the terminal has yet to
    // change its mode.
    EXPECT_EQ(frame.GetStatus(), TransferStatus::SwitchingToTransfer);
  }
  {
    // After a Stop the terminal is still switched back to run mode, once,
    // and the road keeps its stop.
    RecordingFrame frame;
    // Sets up the state a Stop leaves behind, with a timeout chosen to be recognizable afterwards.
    // The switch must get its record out in spite of the abort, and then leave the abort mark,
    // status, timeout and retry count as they were.
    frame.Abort();
    frame.SetStatus(TransferStatus::Aborted);
    frame.SetTimeout(4000);
    EXPECT_TRUE(project->SendRURecord(frame));
    EXPECT_EQ(frame.KindNames(), (Names{"RU"}));
    EXPECT_TRUE(frame.IsAborted());
    EXPECT_EQ(frame.GetStatus(), TransferStatus::Aborted);
    EXPECT_EQ(frame.GetTimeout(), 4000u);
    EXPECT_EQ(frame.GetMaxRetries(), 3u);
  }
}

TEST_F(ProjectTransferTest, VersionRecordCarriesTheVersionFirst) {
  project->ProductVersion().Set("3.10.0.0");
  RecordingFrame frame;
  EXPECT_TRUE(transfer->SendVersionRecord(frame));
  ASSERT_EQ(frame.GetRecords().size(), 1u);
  EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::VS);
  EXPECT_EQ(frame.GetRecords()[0].Fields(), (std::vector<std::string>{"3.10.0.0", "JVWin"}));
}

TEST_F(ProjectTransferTest, FailuresEndTheWalkWithTheirState) {
  using A = RecordingFrame::Answer;
  {
    // No identity answer at all.
    RecordingFrame frame;
    // As many silences as the tries the frame makes for the first record; the walk must report the
    // timeout and not a general error.
    frame.ScriptAnswers({A::Silent, A::Silent, A::Silent, A::Silent});
    EXPECT_FALSE(project->TransferToTerminal(frame, TransferOptions{}));
    EXPECT_EQ(frame.GetStatus(), TransferStatus::TimeOut);
  }
  {
    // A refused "PM": the walk ends there, without the end of transmission.
    RecordingFrame frame;
    ScriptIdentity(frame);
    frame.SetMaxRetries(1);
    // These follow the scripted identity: one Ack for "VS", one for "DD", then two refusals for
    // "PM". With one retry "PM" is sent twice, which is why it closes the expected list as a pair.
    frame.AppendAnswers({A::Ack, A::Ack, A::Nak, A::Nak});
    EXPECT_FALSE(project->TransferToTerminal(frame, TransferOptions{}));
    EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
    EXPECT_EQ(frame.KindNames(), (Names{"VQ", "VS", "DD", "PM", "PM"}));
  }
  {
    // A running transfer refuses a second one and keeps its state.
    RecordingFrame frame;
    // The status alone marks the frame as busy. The refusal has to come before anything is sent or
    // the status is touched, or the running transfer would lose its state.
    frame.SetStatus(TransferStatus::Block);
    EXPECT_FALSE(project->TransferToTerminal(frame, TransferOptions{}));
    EXPECT_EQ(frame.GetStatus(), TransferStatus::Block);
    EXPECT_TRUE(frame.GetRecords().empty());
  }
}

#ifdef JV_GENERATED_DRIVER_LIBRARY
// Built just when the build names a generated driver library. The refusal comes before any record,
// and its message names the driver so that the user knows which one is meant.
TEST_F(ProjectTransferTest, GeneratedDriverImagesAreNeverDownloaded) {
  auto generated = std::make_unique<DPLCDriver>(test_driver::EntryPoints(), JV_GENERATED_DRIVER_LIBRARY);
  ASSERT_TRUE(generated->HasGeneratedDriverImages());
  RecordingFrame frame;
  EXPECT_FALSE(transfer->DownloadDriver(frame, *generated));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
  EXPECT_NE(frame.GetErrorMessage().find(generated->GetName()), std::string::npos);
  EXPECT_TRUE(frame.GetRecords().empty());
}
#endif

// A received block takes from the project's own block of its number the
// header properties that the terminal's block codec does not use: on the
// QOV 90 its name (its blocks carry none) with the mail settings, on the
// R600 V4 the mail settings only (its blocks carry their names).
TEST_F(ProjectTransferTest, ReceivedBlocksKeepTheHeaderPropertiesTheTerminalDoesNotUse) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{8, "OWN"}, {17, "SENT"}};
  const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
  for (const auto& c : cases) {
    // Prepares one project and returns its block 2. The project is made current before its
    // hardware is set and its block created, so both happen in its own context. After the two
    // calls below, the received project is the current one.
    auto graphicBlock = [&](DProject& p) {
      p.CreateMembers();
      ReplaceCurrentProject(&p);
      p.SetHardware(c.type, identity);
      return dynamic_cast<DBlock*>(ProjectAccess::Find(&p)->GetBlockContainer()->GetOrCreateBlock(2, true));
    };
    DProject mine(c.type, identity), received(c.type, identity);
    DBlock* own = graphicBlock(mine);
    DBlock* got = graphicBlock(received);
    ASSERT_TRUE(own && got) << c.type;
    own->Name().FromString("OWN");
    // Set on the project's own block alone, so finding it on the received block proves that the
    // merge carried it over.
    own->MailAttach().Set("shift.csv");
    got->Name().FromString("SENT");
    RecordingFrame frame;
    ASSERT_TRUE(GetProjectTransfer(mine)->MergeAfterReceive(frame, received)) << c.type;
    EXPECT_EQ(got->Name().ToString(), c.name) << c.type;
    EXPECT_EQ(got->MailAttach().Get(), "shift.csv") << c.type;
    // Both projects of this round end with the loop body, so the fixture's project becomes current
    // again before they go.
    ReplaceCurrentProject(project.get());
  }
}

// A message-library field shows the longest text of its table: received
// before the library, it counts again once the project is complete.
TEST_F(ProjectTransferTest, ReceivedObjectsUpdateThemselvesFromTheReceivedProject) {
  const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
  DProject received(testsupport::ProjectTestTerminal::kType, identity);
  received.CreateMembers();
  ReplaceCurrentProject(&received);
  ProjectAccess* access = ProjectAccess::Find(&received);
  ASSERT_NE(access->GetTextLibrary(), nullptr);
  auto* block = dynamic_cast<DTextBlock*>(access->GetBlockContainer()->GetOrCreateBlock(4, false));
  ASSERT_NE(block, nullptr);
  auto field = std::make_unique<DTxLibText>();
  field->m_No.Set(1);
  // The block takes the field over in the next step; this pointer stays usable as long as the
  // block keeps it.
  DTxLibText* shown = field.get();
  ASSERT_TRUE(block->AddObject(std::move(field)));
  ASSERT_EQ(shown->GetLength(), 1u);
  DTextLibraryTable table;
  table.m_No.Set(1);
  DTextLibraryText text;
  text.m_No.Set(1);
  text.m_Text.Set("Pump running");
  table.GetOrAddText(text);
  ASSERT_NE(access->GetTextLibrary()->GetOrAddTable(table), nullptr);
  // Adding the table does not reach the field by itself: the length is still the 1 it had without
  // a text. This makes the merge below the step that brings the change.
  ASSERT_EQ(shown->GetLength(), 1u);

  RecordingFrame frame;
  ASSERT_TRUE(transfer->MergeAfterReceive(frame, received));
  // "Pump running" has 12 characters, the longest and sole text of table 1.
  EXPECT_EQ(shown->GetLength(), 12u);
  // The received project is local to the test and must not stay current when it is destroyed.
  ReplaceCurrentProject(project.get());
}

}  // namespace
}  // namespace projecttest
