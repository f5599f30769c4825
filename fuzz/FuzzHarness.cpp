/*
 * Holds the process-wide setting and the shared checks the fuzz targets run on. BeginInput sets up
 * the world on its first call and clears what the last input left; a target then writes its bytes
 * to the scratch folder and builds a project with NewProject. ExpectProjectRoundTrips saves that
 * project, opens the saves through Reopen and compares them with ExpectSameBytes. Failed checks
 * end in Finding, which does not return. The scratch root, the world and the terminal lists are
 * made on first use and kept for the whole process.
 */
#include "fuzz/FuzzHarness.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "app/Launchers.h"
#include "app/ProgramSetup.h"
#include "model/contents/DocHeader.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/print/ProjectPrint.h"
#include "model/project/ProjectFile.h"
#include "platform/FileException.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "terminal/models/TerminalModel.h"
#include "views/BlockDiagramLayout.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// World saves this identity as the default driver and NewProject binds projects to it, so the two
// agree.
const DriverIdentity& TestDriver() {
  static const DriverIdentity identity("test_drv", "TEST", "TEST-PLC");
  return identity;
}

// mkdtemp replaces the six X in place, so the pattern has to be a writable string. An empty TMPDIR
// counts as unset.
std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/jv-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("jv-fuzz: no scratch folder");
    std::abort();
  }
  return pattern;
}

// Removed when the process ends normally (a crash leaves it for a look).
struct ScratchRoot {
  ScratchRoot() : path(MakeScratchFolder()) {}
  ~ScratchRoot() {
    // With an error code a failed removal does not throw, which in a destructor would end the
    // process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

ScratchRoot& Root() {
  static ScratchRoot root;
  return root;
}

// The prompt and the hardware are members, so they exist before the constructor's body runs; the
// root is made last, once the types are registered and the default driver is saved.
struct World {
  World() {
    // Widgets offscreen, the profile in the scratch folder, never the user's.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The 1 overwrites a value already in the environment, while the 0 above keeps a platform the
    // caller chose.
    setenv("JV_PROFILE_DIR", (Root().path + "/profile").c_str(), 1);
    Profile::ResetApp();
    // Qt reads the platform variable when the application is created, so it must be set by now.
    uitest::EnsureApplication();
    RegisterProgramTypes();
    testsupport::ResetDataModelModes();
    TestDriver().SaveAsDefault();
    // The printout's block manager section, as the program has it.
    InstallBlockManagerPrintout();
    root = std::make_unique<DMain>();
  }
  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
};

// While this is null, a finding ends in abort.
FindingHandler g_handler = nullptr;

// The folder must exist already: a stream does not create it, and a failed write goes unreported.
void Dump(const char* name, const std::string& bytes) {
  const char* folder = std::getenv("JV_FUZZ_DUMP");
  if (!folder) return;
  std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
}

// The printout's side of a project being printed: every section chosen.
class EverySectionSource : public ProjectPrintSource {
 public:
  explicit EverySectionSource(DProject& project) : project_(project) {
    // Pointers to members let one loop set the flags; a new section is printed here only once its
    // flag joins the list.
    for (int32_t PrintOptions::*section :
         {&PrintOptions::printAll, &PrintOptions::printBlockList, &PrintOptions::printAlarms,
          &PrintOptions::printTimeChannels, &PrintOptions::printFunctionKeys, &PrintOptions::printLeds,
          &PrintOptions::printSymbol, &PrintOptions::printSetup, &PrintOptions::printTextLibrary,
          &PrintOptions::printBlockDiagram, &PrintOptions::printTextStrips, &PrintOptions::printXRef,
          &PrintOptions::printIONameList, &PrintOptions::printPasswords, &PrintOptions::printContents,
          &PrintOptions::printFlyLeaf, &PrintOptions::printDoc, &PrintOptions::printDates,
          &PrintOptions::printTestList, &PrintOptions::fillTextstripPage})
      options_.*section = 1;
    Install(this);
  }
  ~EverySectionSource() override { Install(nullptr); }
  EverySectionSource(const EverySectionSource&) = delete;
  EverySectionSource& operator=(const EverySectionSource&) = delete;
  const PrintOptions* GetPrintOptions() override { return &options_; }
  int GetTerminalScreenWidth() override {
    // Without a terminal or a screen the width is 1, so callers never get zero or less.
    TerminalModel* terminal = project_.GetTerminal();
    TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
    return screen ? std::max(1, screen->GetWidth()) : 1;
  }
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    return project_.Print(ctx, extent, options);
  }
  void PrintTitleBlock(PrintContext& ctx, const PrintOptions& options) override {
    if (auto* header = dynamic_cast<DDocHeader*>(project_.GetMember(DProject::kDocHeader)))
      header->PrintTitleBlock(ctx, options);
  }

 private:
  DProject& project_;
  PrintOptions options_;
};

}  // namespace

void RunProjectTestAndPrintout(DProject& project) {
  CurrentProjectScope current(&project);
  RunProjectTest(project, false);
  EverySectionSource source(project);
  // A4 at a resolution that keeps the pictures small: every section lays
  // out and draws as on paper.
  constexpr int kDotsPerInch = 24;
  // At 24 dots per inch an A4 page is about 198 by 281 pixels.
  QImage page(QPageSize(QPageSize::A4).sizePixels(kDotsPerInch), QImage::Format_RGB32);
  // QImage keeps its resolution per metre: 24 / 0.0254 is 944.9, rounded to 945.
  const int dotsPerMeter = qRound(kDotsPerInch / 0.0254);
  page.setDotsPerMeterX(dotsPerMeter);
  page.setDotsPerMeterY(dotsPerMeter);
  PrintInfo info;
  {
    // The inner block ends this painter before the loop opens another, as an image takes one
    // painter at a time.
    QPainter painter(&page);
    PrintDevice counting{&painter, true};
    PrintProjectBegin(counting, info);
  }
  // The first page and the last: every section is laid out on each pass
  // and drawn on its own page, the front page and the contents on the
  // first, the project test at the end on the last.
  std::vector<int> pages = {info.minPage};
  // Pages 1 to 7 give 1 and 7; a single page is printed once.
  if (info.maxPage > info.minPage) pages.push_back(info.maxPage);
  for (int n : pages) {
    page.fill(Qt::white);
    QPainter painter(&page);
    PrintDevice device{&painter, true};
    info.currentPage = n;
    PrintProjectPrepareDC(device, info);
    PrintProjectPage(device, info);
  }
  PrintProjectEnd();
}

void EnsureWorld() {
  // Never destroyed: a fuzz run ends with exit(), while widgets may live.
  static World* world = new World;
  (void)world;
}

void SetFindingHandler(FindingHandler handler) { g_handler = handler; }

// A handler is expected to leave by throwing. If it returns, the abort below still keeps the
// promise not to return.
void Finding(const std::string& what) {
  if (g_handler) g_handler(what);
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

void ExpectSameBytes(const std::string& first, const std::string& again, const char* what) {
  if (first == again) return;
  size_t at = 0;
  while (at < first.size() && at < again.size() && first[at] == again[at]) ++at;
  // The excerpt starts 80 bytes before the difference: at byte 100 it covers 20 to 179, at byte 50
  // it starts at 0. The start never passes the end of the shorter save, so substr cannot throw.
  const size_t from = at > 80 ? at - 80 : 0;
  Dump("first", first);
  Dump("again", again);
  Finding(std::string(what) + ": the saves differ at byte " + std::to_string(at) + "\n--- first:\n" +
          first.substr(from, 160) + "\n--- again:\n" + again.substr(from, 160));
}

// A subfolder of the root, so that EmptyScratch leaves the profile beside it alone.
const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const std::string f = Root().path + "/input";
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Only the contents go: ScratchFolder creates the folder once and would not make it again.
void EmptyScratch() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ScratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<int>& TerminalTypes() {
  static const std::vector<int> types = [] {
    std::vector<int> out;
    TerminalListEntry entry;
    for (int i = 0; GetTerminalListEntry(i, entry); ++i) out.push_back(entry.typeNumber);
    return out;
  }();
  return types;
}

// With 40 types, byte 45 picks index 5. The list must not be empty, as its size is the divisor.
int TypeFromByte(uint8_t byte) { return TerminalTypes()[byte % TerminalTypes().size()]; }

// The order follows the names here, not the program's list; a name the list lacks adds nothing.
const std::vector<int>& SeedTypes() {
  static const std::vector<int> types = [] {
    std::vector<int> out;
    TerminalListEntry entry;
    for (const char* name : {"R100 V4.00", "R700 V4.00"})
      for (int i = 0; GetTerminalListEntry(i, entry); ++i)
        if (entry.name == name) out.push_back(entry.typeNumber);
    return out;
  }();
  return types;
}

// Gives null when the members or the hardware cannot be made. The setup is reset only after the
// hardware is set, because its defaults are the terminal's. The project is current only inside
// this function, so callers open their own scope.
std::unique_ptr<DProject> NewProject(int type) {
  auto project = std::make_unique<DProject>(type, TestDriver());
  CurrentProjectScope current(project.get());
  if (!project->CreateMembers() || !project->SetHardware(type, TestDriver())) return nullptr;
  if (DBase* setup = project->GetMember(DProject::kSetup)) setup->Reset();
  if (ProjectServices* services = project->GetServices()) services->LoadDriverConfig();
  project->RecomputeSize();
  return project;
}

// Several projects live at once during a round trip, so the one being saved is made current for
// the call.
std::string BinaryBytes(DProject& project) {
  CurrentProjectScope current(&project);
  return ProjectFileBytes(project, ProjectFileKind::Binary);
}

std::string TextBytes(DProject& project) {
  CurrentProjectScope current(&project);
  return ProjectFileBytes(project, ProjectFileKind::ImportExport);
}

// No project, a file error and a user abort all end as findings; only the file error adds the
// reader's message. Other exceptions pass through.
std::unique_ptr<DProject> Reopen(const std::string& bytes, const char* what) {
  try {
    if (std::unique_ptr<DProject> project = OpenProjectBytes(bytes, "again")) return project;
  } catch (const FileException& e) {
    Finding(std::string(what) + ": the program's own save does not open again: " + e.what());
  } catch (const UserAbortException&) {
  }
  Finding(std::string(what) + ": the program's own save does not open again");
}

// The labels tell which leg failed. A difference under "binary, then text" means the binary saves
// already matched, so what was lost shows only in the text form.
void ExpectProjectRoundTrips(DProject& project) {
  const std::string binary = BinaryBytes(project);
  const std::string text = TextBytes(project);
  std::unique_ptr<DProject> fromBinary = Reopen(binary, "binary");
  ExpectSameBytes(binary, BinaryBytes(*fromBinary), "binary");
  // A text save marks the project with the file version: it comes after
  // the binary one.
  ExpectSameBytes(text, TextBytes(*fromBinary), "binary, then text");
  std::unique_ptr<DProject> fromText = Reopen(text, "text");
  ExpectSameBytes(text, TextBytes(*fromText), "text");
}

// The world comes first: it points the profile at the scratch folder before a key is deleted from
// it.
void BeginInput() {
  EnsureWorld();
  // Every input starts as the first: no terminal chosen last (a new
  // document remembers its own).
  Profile::App().DeleteProfileKey("General", "Terminal");
  testsupport::ResetDataModelModes();
  // This list is static and would otherwise carry names from one input into the next.
  testsupport::ProjectTestHardware::legacyNames.clear();
  EmptyScratch();
}

}  // namespace fuzz
