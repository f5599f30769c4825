// The whole transfer road through the program, for every terminal model that
// sends projects: a new project is sent through the transfer dialog to the
// terminal simulator over a pseudo-terminal, verified against it, received
// into a second new project and sent again from there. The two sends must
// agree record for record, apart from what the terminal returns otherwise
// (named in one table below), and the verify must find nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommunicationParametersDialog.h"
#include "app/DefaultFunctionKeys.h"
#include "app/Document.h"
#include "app/TransferDialog.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ErrorText.h"
#include "model/project/ProjectFile.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "support/ShellProjectFixture.h"
#include "support/TerminalSimulator.h"
#include "support/TerminalSimulatorClock.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "ui/DialogTemplate.h"

namespace {

using namespace transferctl;
using Records = std::vector<TerminalSimulator::KeptRecord>;

constexpr int kFirstType = 1;
constexpr int kLastType = 58;
// The question of a send whose project fails its own test.
constexpr uint32_t kNotValidQuestion = 14306;

// The verify's differences as the verify view would list them.
class CollectingViewer : public VerifyLogViewer {
 public:
  CollectingViewer() { VerifyLogViewer::Install(this); }
  ~CollectingViewer() override { VerifyLogViewer::Install(nullptr); }
  void Show(const VerifyLog& log) override {
    for (int i = 0; i < log.GetCount(); ++i) {
      std::string objectText, message;
      DBase* object = nullptr;
      log.GetAt(i, objectText, message, object);
      lines.push_back(objectText + ": " + message);
    }
  }
  std::vector<std::string> lines;
};

// The "DR" answer of a terminal that runs the test driver already: the
// count, then the driver in a list.
std::string DriverReport() {
  return std::string("1\n") + '\x05' + std::to_string(0x7E000001) + "\nTest driver\n1\n2\n0\n" + '\x07';
}

// One block of a send: its header (the fields before the object list) and
// the entries of its list, each up to the marker that ends it.
struct BlockBody {
  std::string header;
  std::vector<std::string> entries;
  std::string tail;  // after the list
};

BlockBody SplitBlock(const std::string& body, char marker) {
  BlockBody block;
  const size_t start = body.find('\x05');
  if (start == std::string::npos) {
    block.header = body;
    return block;
  }
  block.header = body.substr(0, start);
  const size_t end = body.rfind('\x07');
  const std::string list = body.substr(start + 1, end == std::string::npos || end < start ? std::string::npos
                                                                                           : end - start - 1);
  if (end != std::string::npos && end > start) block.tail = body.substr(end + 1);
  std::string entry;
  for (char c : list) {
    entry += c;
    if (c != marker) continue;
    block.entries.push_back(entry);
    entry.clear();
  }
  if (!entry.empty()) block.entries.push_back(entry);
  return block;
}

// A send as the terminal keeps it: the block records of one block (the
// first of a block has record number 0, its continuations follow) joined
// into one body, every other record as it came.
struct SendItem {
  std::string kindName;
  int number = 0;
  std::string body;
};

std::vector<SendItem> Items(const Records& records) {
  std::vector<SendItem> items;
  for (const auto& r : records) {
    if (r.kindName == "TX" && r.number != 0 && !items.empty() && items.back().kindName == "TX") {
      items.back().body += r.body;
      continue;
    }
    items.push_back({r.kindName, r.number, r.body});
  }
  return items;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    }
  }
  return out;
}

// How the two sends differ, item by item; a block whose objects came back
// in another order (a receive puts every object it reads at the head of its
// block's list, so a graphic block read back lists them reversed) is named
// as that and is no difference.
struct Comparison {
  std::vector<std::string> differences;
  std::vector<std::string> reordered;  // blocks whose objects changed order only
};

Comparison Compare(const Records& first, const Records& second, char marker) {
  Comparison c;
  const std::vector<SendItem> a = Items(first), b = Items(second);
  if (a.size() != b.size()) {
    std::string extra;
    const std::vector<SendItem>& longer = a.size() > b.size() ? a : b;
    for (size_t i = std::min(a.size(), b.size()); i < longer.size(); ++i)
      extra += " " + longer[i].kindName + " " + Printable(longer[i].body.substr(0, 40));
    c.differences.push_back("the sends have " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                            " items:" + extra);
  }
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const std::string where = a[i].kindName == "TX" ? "TX " + a[i].body.substr(0, a[i].body.find('\n'))
                                                    : a[i].kindName + " " + std::to_string(a[i].number);
    const std::string theirs = b[i].kindName == "TX" ? "TX " + b[i].body.substr(0, b[i].body.find('\n'))
                                                     : b[i].kindName + " " + std::to_string(b[i].number);
    if (where != theirs) {
      c.differences.push_back(where + " came back as " + theirs);
      continue;
    }
    if (a[i].body == b[i].body) continue;
    if (a[i].kindName == "TX") {
      BlockBody x = SplitBlock(a[i].body, marker), y = SplitBlock(b[i].body, marker);
      if (x.header == y.header && x.tail == y.tail) {
        std::vector<std::string> xs = x.entries, ys = y.entries;
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        if (xs == ys) {
          c.reordered.push_back(Printable(x.header.substr(0, 12)));
          continue;
        }
      }
    }
    c.differences.push_back(where + ":\n  first:  " + Printable(a[i].body) + "\n  second: " + Printable(b[i].body));
  }
  return c;
}

// The project test's error list of a project, one line each.
std::string ProjectTestErrors(DProject& project) {
  SetErrorReporting(true);
  project.ValidateSelf();
  std::string text;
  if (const ErrorList* list = GetErrorList())
    for (const ErrorListEntry& e : *list) text += e.text + "\n";
  SetErrorReporting(false);
  CloseErrorList();
  return text;
}

// The last frames the terminal received, for a failure's message.
std::string LastFrames(const TerminalSimulator& simulator) {
  const auto received = simulator.GetReceived();
  std::string text = "\nlast frames the terminal received:\n";
  for (size_t i = received.size() > 6 ? received.size() - 6 : 0; i < received.size(); ++i)
    text += received[i].kindName + " " + std::to_string(received[i].recordNumber) +
            (received[i].checksumOk ? "" : " (bad)") + " " + Printable(received[i].frame.substr(0, 60)) + "\n";
  return text;
}

class TransferRoundTrip : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    GetTransferOptionMemory() = TransferOptionMemory();
    previousRoads = GetProjectTransferRoads();
    InstallProjectTransferWalks();
    Port().SetTCPIP(false);
    Port().JVPort().SetValue(1);
    Port().Baudrate().Set(115200);
    // Answers wait long on the accelerated clock, whatever the machine's
    // load.
    Port().Timeout().Set(120000);
    SetSpeedSetManually(false);
  }
  void TearDown() override {
    InstallProjectTransferRoads(previousRoads);
    GetTransferOptionMemory() = TransferOptionMemory();
    ShellProjectFixture::TearDown();
  }
  DJVPort& Port() { return *dynamic_cast<DJVPort*>(root->GetPort()); }
  // A new project on the terminal type, in a document of its own, as the
  // new-project step makes it: with the terminal's default function keys
  // (the keys a QOV 90 110 has fixed come back from it on every receive).
  CJVWinDoc* NewDocument(int type) {
    if (!root->CreateProjectFor(type, DriverIdentity("test_drv", "TEST", "TEST-PLC"))) return nullptr;
    CreateDefaultFunctionKeys(*GetCurrentProject());
    return tmpl->OpenDocumentFile(nullptr, true);
  }
  // What the user adds before the first send: the main block (a project
  // without it fails its test), graphic where the terminal draws, and the
  // two signals of a built-in 64-key card (the VT's), which the terminal
  // needs and only its user can choose.
  static void AddWhatTheUserMust(DProject& project) {
    TerminalModel* terminal = project.GetTerminal();
    const bool graphic = terminal->GetDGraphicBlockCodec() != nullptr && !terminal->GetDTextBlockCodec();
    ProjectAccess::Find(&project)->GetBlockContainer()->GetOrCreateBlock(0, graphic);
    if (DSetupCardXQ64E* card = BuiltInKeyCard(project)) {
      card->StartIO().FromString("M100");
      card->StartIOLed().FromString("M200");
    }
    project.RecomputeSize();
  }
  // The 64-key card a new project puts in a slot, or null.
  static DSetupCardXQ64E* BuiltInKeyCard(DProject& project) {
    DSetup* setup = ProjectAccess::Find(&project)->GetSetup();
    DSetupExpansionPorts* ports = setup ? setup->GetExpansionPorts() : nullptr;
    if (!ports) return nullptr;
    for (int slot = 1; slot <= 2; ++slot)
      if (ports->CardType(slot).GetValue() == DSetupExpansionPorts::k64E) return &ports->XQ64E();
    return nullptr;
  }
  // A new document of the terminal type, with what the user adds before a
  // first send; null (and no document left) for a model that sends no
  // project.
  CJVWinDoc* SendingDocument(int type) {
    GetTransferOptionMemory() = TransferOptionMemory();
    CJVWinDoc* doc = NewDocument(type);
    if (!doc) return nullptr;
    TerminalModel* terminal = doc->GetProject()->GetTerminal();
    if (!terminal || !terminal->GetDBlockCodec() || !ReadTransferCapabilities(*terminal).canSendProject) {
      tmpl->CloseAllDocumentsWithoutAsking();
      return nullptr;
    }
    AddWhatTheUserMust(*doc->GetProject());
    return doc;
  }
  // The terminal simulator playing the model on a pseudo-terminal, which
  // the transfer port's COM1 names.
  static std::unique_ptr<TerminalSimulator> SimulatedTerminal(TerminalModel& terminal) {
    std::unique_ptr<TransferFrame> probe = terminal.CreateTransferFrame();
    auto simulator = std::make_unique<TerminalSimulator>(probe->GetRecordNumberWidth());
    TerminalSimulator::ProjectTerminal identity;
    identity.name = terminal.GetFullName();
    if (terminal.SupportsLoadableDrivers()) identity.driverReport = DriverReport();
    simulator->PlayProjectTerminal(identity);
    Profile::App().WriteProfileString("Serial ports", "COM1", simulator->OpenPseudoTerminal());
    return simulator;
  }
  static void Click(TransferDialog& dlg, int id) { FindControlAs<QAbstractButton>(dlg, id)->click(); }
  // The transfer dialog on the document, its buttons pressed in turn, each
  // road ending "Ready"; `sent` takes what the terminal kept of a send.
  bool Press(CJVWinDoc* doc, TerminalSimulator& simulator, std::initializer_list<int> buttons, Records& sent) {
    TransferDialog dlg(*root, doc);
    if (!dlg.Start() || !dlg.Session().OnTimer()) {
      ADD_FAILURE() << "the dialog did not start";
      return false;
    }
    for (int id : buttons) {
      Click(dlg, id);
      if (dlg.Session().Form().Text(kStatus) != "Ready") {
        ADD_FAILURE() << "button " << id << ": " << Status(dlg) << LastFrames(simulator);
        return false;
      }
      if (id == kSend) sent = simulator.GetKeptRecords();
    }
    return true;
  }
  static std::string Status(TransferDialog& dlg) {
    return dlg.Session().Form().Text(kStatus) + " " + dlg.Session().Form().Text(kInfo) + " (answer time-out " +
           std::to_string(dlg.Session().Frame()->GetTimeout()) + " ms)";
  }

  ProjectTransferRoads previousRoads;
  AcceleratedClock clock{50};
  ScopedClock scoped{clock};
};

// What a model's round trip shows that is not yet as it must be, each with
// its cause. A finding of a model that no row names fails the test; a row
// whose finding has gone is printed, so that the row goes too.
struct KnownFinding {
  int firstType, lastType;
  const char* finding;  // the start of the finding's line
  const char* cause;
};
const std::vector<KnownFinding> kKnownFindings = {};

// A pattern's '*' stands for any text.
bool Matches(const std::string& text, const std::string& pattern) {
  size_t at = 0, from = 0;
  bool first = true;
  for (;;) {
    const size_t star = pattern.find('*', from);
    const std::string piece = pattern.substr(from, star == std::string::npos ? std::string::npos : star - from);
    const size_t found = first ? (text.rfind(piece, 0) == 0 ? 0 : std::string::npos) : text.find(piece, at);
    if (found == std::string::npos) return false;
    at = found + piece.size();
    if (star == std::string::npos) return true;
    from = star + 1;
    first = false;
  }
}

// True when a row names the finding; the row counts the hit.
bool IsKnown(int type, const std::string& finding, std::vector<int>& hits,
             const std::vector<KnownFinding>& known = kKnownFindings) {
  for (size_t i = 0; i < known.size(); ++i) {
    const KnownFinding& k = known[i];
    if (type < k.firstType || type > k.lastType || !Matches(finding, k.finding)) continue;
    ++hits[i];
    return true;
  }
  return false;
}

TEST_F(TransferRoundTrip, EveryModelSendsVerifiesReceivesAndSendsTheSameAgain) {
  std::vector<std::string> tried;
  std::vector<int> hits(kKnownFindings.size(), 0);
  for (int type = kFirstType; type <= kLastType; ++type) {
    CJVWinDoc* doc = SendingDocument(type);
    if (!doc) continue;
    DProject* project = doc->GetProject();
    TerminalModel* terminal = project->GetTerminal();
    const std::string name = terminal->GetFullName();
    SCOPED_TRACE(std::to_string(type) + " " + name);
    tried.push_back(name);

    const char marker = static_cast<char>(terminal->CreateTransferFrame()->GetMarker());
    std::unique_ptr<TerminalSimulator> played = SimulatedTerminal(*terminal);
    TerminalSimulator& simulator = *played;

    std::vector<std::string> findings;
    const std::string testErrors = ProjectTestErrors(*project);
    for (size_t at = 0, next; at < testErrors.size(); at = next + 1) {
      next = testErrors.find('\n', at);
      findings.push_back("test: " + testErrors.substr(at, next - at));
    }
    prompt.asked.clear();
    prompt.answer = PromptAnswer::Yes;
    CollectingViewer viewer;
    Records first;
    ASSERT_TRUE(Press(doc, simulator, {kSend, kVerify}, first));
    // Nobody was asked to send an invalid project anyway but for the
    // findings of its test.
    const bool asked = std::any_of(prompt.asked.begin(), prompt.asked.end(),
                                   [](const PromptRequest& r) { return r.text == LoadString(kNotValidQuestion); });
    EXPECT_EQ(asked, !testErrors.empty());
    for (const std::string& line : viewer.lines) findings.push_back("verify: " + line);

    CJVWinDoc* other = NewDocument(type);
    ASSERT_NE(other, nullptr);
    Records second;
    ASSERT_TRUE(Press(other, simulator, {kReceive, kSend}, second));
    const Comparison c = Compare(first, second, marker);
    for (const std::string& d : c.differences) findings.push_back("send: " + d);
    for (const std::string& f : findings) EXPECT_TRUE(IsKnown(type, f, hits)) << f;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
  std::string names;
  for (const std::string& n : tried) names += n + ", ";
  std::printf("models: %s\n", names.c_str());
  for (size_t i = 0; i < hits.size(); ++i)
    std::printf("%s: %s (%d times)\n", hits[i] ? "known" : "gone, the row can go", kKnownFindings[i].cause, hits[i]);
  EXPECT_GE(tried.size(), 16u) << names;
}

}  // namespace

namespace {

// A new project of every model, those that send no project too (the R50
// sends parts only), passes its own test once its user has added what only
// a user can: the test is all the user has before a send. A built-in
// 64-key card without its signals is the one thing the test names before.
TEST_F(TransferRoundTrip, NewProjectOfEveryModelPassesItsOwnTest) {
  std::vector<int> hits(kKnownFindings.size(), 0);
  int made = 0, cards = 0;
  for (int type = kFirstType; type <= kLastType; ++type) {
    CJVWinDoc* doc = NewDocument(type);
    if (!doc) continue;
    DProject* project = doc->GetProject();
    SCOPED_TRACE(std::to_string(type) + " " + project->GetTerminal()->GetFullName());
    if (BuiltInKeyCard(*project)) {
      ++cards;
      ProjectAccess::Find(project)->GetBlockContainer()->GetOrCreateBlock(0, true);
      EXPECT_EQ(ProjectTestErrors(*project), "Setup of XQ64E:card - The object is not connected to an IO\n");
    }
    AddWhatTheUserMust(*project);
    const std::string errors = ProjectTestErrors(*project);
    for (size_t at = 0, next; at < errors.size(); at = next + 1) {
      next = errors.find('\n', at);
      const std::string finding = "test: " + errors.substr(at, next - at);
      EXPECT_TRUE(IsKnown(type, finding, hits)) << finding;
    }
    ++made;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
  EXPECT_GE(made, 37);
  EXPECT_EQ(cards, 2);
}

}  // namespace

namespace {

// The project's text file without its setup section, as files of programs
// that wrote none are.
std::string WithoutSetupSection(const std::string& text) {
  const std::string open = "    [[Setup]]\n";
  const size_t from = text.find(open);
  if (from == std::string::npos) return text;
  size_t to = from + open.size();
  while (to < text.size()) {
    const size_t end = text.find('\n', to);
    const std::string line = text.substr(to, end == std::string::npos ? std::string::npos : end - to);
    if (line.rfind("    [[", 0) == 0 && line.rfind("    [[[", 0) != 0) break;
    to = end == std::string::npos ? text.size() : end + 1;
  }
  return text.substr(0, from) + text.substr(to);
}

// What the verify below still shows, with its cause.
const std::vector<KnownFinding> kFindingsWithoutSetup = {
    {5, 5, "verify: Port selection: *",
     "the QOV 50 230 brings its serial ports and its port selection in step before a send, and they disagree"},
    {5, 5, "verify: Setup: Difference found", "the sum of the port selection's differences"},
    {5, 5, "verify: Project: Project differs", "the sum of the port selection's differences"},
};

// A project opened from a text file without a setup section (as files of
// programs that wrote none are) is sent and verified: the verify finds
// nothing, whichever terminal the program last used.
TEST_F(TransferRoundTrip, AProjectOpenedWithoutItsSetupVerifiesEqualAfterASend) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  const std::string folder = tmp ? tmp : "/tmp";
  std::vector<int> hits(kFindingsWithoutSetup.size(), 0);
  int tried = 0;
  for (int type = kFirstType; type <= kLastType; ++type) {
    CJVWinDoc* made = SendingDocument(type);
    if (!made) continue;
    SCOPED_TRACE(std::to_string(type) + " " + made->GetProject()->GetTerminal()->GetFullName());
    const std::string path = folder + "/without-setup-" + std::to_string(type) + ".jva";
    std::ofstream(path, std::ios::binary)
        << WithoutSetupSection(ProjectFileBytes(*made->GetProject(), ProjectFileKind::ImportExport));
    tmpl->CloseAllDocumentsWithoutAsking();
    // The program last used another terminal.
    TerminalListEntry other;
    ASSERT_TRUE(GetTerminalListEntry(0, other));
    if (other.typeNumber == type) { ASSERT_TRUE(GetTerminalListEntry(1, other)); }
    Profile::App().WriteProfileString("General", "Terminal", other.name);
    prompt.answer = PromptAnswer::Yes;
    CJVWinDoc* doc = tmpl->OpenDocumentFile(&path, true);
    ASSERT_NE(doc, nullptr);
    ++tried;
    std::unique_ptr<TerminalSimulator> simulator = SimulatedTerminal(*doc->GetProject()->GetTerminal());
    CollectingViewer viewer;
    Records sent;
    ASSERT_TRUE(Press(doc, *simulator, {kSend, kVerify}, sent));
    for (const std::string& line : viewer.lines)
      EXPECT_TRUE(IsKnown(type, "verify: " + line, hits, kFindingsWithoutSetup)) << line;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
  for (size_t i = 0; i < hits.size(); ++i)
    std::printf("%s: %s (%d times)\n", hits[i] ? "known" : "gone, the row can go", kFindingsWithoutSetup[i].cause,
                hits[i]);
  EXPECT_GE(tried, 16);
}

}  // namespace

namespace {

constexpr int kR700V4 = 23;
constexpr const char* kNoDriverQuestion = "Terminal has no driver loaded.\nDownload driver?";

// Answers the driver question as a case says and every other question Yes;
// the fixture's prompt records them all and is in place again afterwards.
class DriverQuestionAnswer : public UserPrompt {
 public:
  DriverQuestionAnswer(testsupport::RecordingPrompt& record, PromptAnswer driver) : record_(record), driver_(driver) {
    record_.asked.clear();
    Install(this);
  }
  ~DriverQuestionAnswer() override { Install(&record_); }
  PromptAnswer Ask(const PromptRequest& r) override {
    record_.asked.push_back(r);
    return r.text == kNoDriverQuestion ? driver_ : PromptAnswer::Yes;
  }

 private:
  testsupport::RecordingPrompt& record_;
  PromptAnswer driver_;
};

// "Never" downloads over no driver the terminal runs, but a terminal that
// reports none ("DR" 0) cannot run the project: the send asks, and each
// answer does what it says. Yes loads the project's driver (its whole image
// in the loader's blocks) before the project, No sends the project without
// it, Cancel sends nothing of the project.
TEST_F(TransferRoundTrip, NeverAsksWhetherATerminalWithoutADriverGetsTheProjects) {
  struct Case {
    const char* name;
    PromptAnswer answer;
    bool downloads;
    bool sendsProject;
    const char* status;
  };
  const Case cases[] = {
      {"Yes", PromptAnswer::Yes, true, true, "Ready"},
      {"No", PromptAnswer::No, false, true, "Ready"},
      {"Cancel", PromptAnswer::Cancel, false, false, "Transmission error"},
  };
  // The test driver's image: 256 bytes, byte i is i.
  std::string image;
  for (int i = 0; i < 256; ++i) image += static_cast<char>(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CJVWinDoc* doc = SendingDocument(kR700V4);
    ASSERT_NE(doc, nullptr);
    TerminalModel* terminal = doc->GetProject()->GetTerminal();
    ASSERT_TRUE(terminal->SupportsLoadableDrivers());
    TerminalSimulator simulator(terminal->CreateTransferFrame()->GetRecordNumberWidth());
    TerminalSimulator::ProjectTerminal identity;
    identity.name = terminal->GetFullName();
    identity.driverReport = "0\n";
    simulator.PlayProjectTerminal(identity);
    Profile::App().WriteProfileString("Serial ports", "COM1", simulator.OpenPseudoTerminal());
    {
      DriverQuestionAnswer answers(prompt, c.answer);
      TransferDialog dlg(*root, doc);
      ASSERT_TRUE(dlg.Start() && dlg.Session().OnTimer());
      Click(dlg, kDriverNever);
      ASSERT_EQ(dlg.Session().Form().Choice({kDriverNever, kDriverAlways, kDriverAutomatic}), 0);
      Click(dlg, kSend);
      EXPECT_EQ(dlg.Session().Form().Text(kStatus), c.status) << LastFrames(simulator);
    }
    const auto asked = std::count_if(prompt.asked.begin(), prompt.asked.end(), [](const PromptRequest& r) {
      return r.text == kNoDriverQuestion && r.buttons == PromptButtons::YesNoCancel;
    });
    EXPECT_EQ(asked, 1);
    std::string loaded;
    bool header = false, project = false, loadedFirst = false;
    for (const auto& e : simulator.GetReceived()) {
      if (e.form == TerminalSimulator::Entry::Form::BinaryBlock && e.address != 0xFFFFFF) loaded += e.body;
      if (e.form != TerminalSimulator::Entry::Form::Record) continue;
      if (e.kindName == "DL" && !project) header = true;
      if (e.kindName == "PM") {
        project = true;
        loadedFirst = loaded == image;
      }
    }
    EXPECT_EQ(header, c.downloads);
    EXPECT_EQ(loaded == image, c.downloads) << loaded.size() << " bytes loaded";
    EXPECT_EQ(project, c.sendsProject);
    if (c.downloads) { EXPECT_TRUE(loadedFirst); }
    EXPECT_EQ(simulator.GetKeptRecordCount() > 0, c.sendsProject);
    tmpl->CloseAllDocumentsWithoutAsking();
  }
}

}  // namespace
