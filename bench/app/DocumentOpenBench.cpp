// A project of 10,000 objects (7,050 graphic objects in 47 graphic blocks,
// 2,000 alarms, 950 keys) opened the way a user opens it: through the
// program's document open (offscreen), with its progress window, the first
// view and whatever the open runs after the reading, to the window settled.
// Once as an import/export text file written by an older version of the
// program, once as a binary project file. And the same project saved through
// the document (its progress window included) in either kind.
//
// Two projects of those counts. The plant's: the objects a plant's screens
// hold (static texts, numbers, lines, rectangles, signal texts and symbols,
// bars, jumps to the next screen and back to the menu, choices; 150 a
// screen, each with its own position, texts and signal), alarms with their
// signal and text, keys jumping to a block or setting a signal, written as
// an older version that writes only the values an object does not have new:
// about 70,000 lines, 1.4 MB. And every class:
// every graphic class of the terminal in turn, new objects written with all
// their values (about 199,000 lines, 4.3 MB), so that the costliest classes
// to place and to count weigh as much as the common ones.
//
// Beside each open the bare cost of the same file: its bytes read from the
// file the plainest way (its size asked, then one read() into a buffer), a
// text file split into its lines and keys as well, and every object
// of the opened project made once more (each object's class making a new
// one); beside each save the saved bytes written to a file. Wall time and
// process CPU time are both given (the machine is shared), with the load
// average.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Application.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "app/ProgramWindows.h"
#include "bench/BareCost.h"
#include "drivers/host/DriverList.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGrObject.h"
#include "model/contents/Alarm.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DContainer.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/TextFileContext.h"
#include "model/project/ProjectFile.h"
#include "platform/Profile.h"
#include "support/ProjectTestHardware.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr int kColourTerminal = 36;  // a colour terminal with graphic blocks
constexpr int kBlocks = 47;
constexpr int kObjectsPerBlock = 150;
constexpr int kAlarms = 2000;
constexpr int kKeys = 950;
constexpr const char* kOlderVersion = "JVQ 0.9.0.0";

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A file's bytes as the plainest program reads them: its size asked, then
// read() into a buffer of that size (one call, more only where the system
// answers with less).
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

FileBytes ReadPlain(const std::string& path) {
  FileBytes bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    const size_t want = static_cast<size_t>(st.st_size);
    bytes.data.reset(new char[want]);
    while (bytes.size < want) {
      const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, want - bytes.size);
      if (got <= 0) break;
      bytes.size += static_cast<size_t>(got);
    }
  }
  ::close(fd);
  return bytes;
}

std::string ReadWhole(const std::string& path) { return std::string(ReadPlain(path).View()); }

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every object below a container, the containers included.
void CollectObjects(DBase& object, std::vector<DBase*>& out) {
  out.push_back(&object);
  if (auto* list = dynamic_cast<DContainer*>(&object))
    list->ForEachChild([&out](DBase& child) { CollectObjects(child, out); });
}

void Set(DBase& object, const char* key, const std::string& value) {
  if (Property* p = FindObjectProperty(object, key)) p->FromString(value);
}

int TypeIdOf(const char* className) {
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  for (int i = 0; i < count; ++i)
    if (rows[i].className && std::string(rows[i].className) == className) return rows[i].typeId;
  return 0;
}

// The graphic classes this build has that the terminal keeps.
std::vector<int> EveryGraphicType() {
  std::vector<int> types;
  int count = 0;
  const ObjectTypeRow* rows = TypeTableRows(count);
  for (int i = 0; i < count; ++i) {
    const std::string cls = rows[i].className ? rows[i].className : "";
    if (cls.rfind("DGr", 0) != 0 || cls == "DGrGroup" || !TypeTableHasFactory(rows[i].typeId)) continue;
    std::unique_ptr<DBase> probe(TypeTableFindFactory(rows[i].typeId));
    if (probe && probe->IsSupported()) types.push_back(rows[i].typeId);
  }
  return types;
}

// Object i of a plant's screen of 150: its class by the share a screen holds
// of it, its place in a grid of 10 by 15 cells, its texts and signal its own.
DBase* PlantObject(int block, int i) {
  static const struct {
    const char* cls;
    int share;  // of 20
  } kMix[] = {
      {"DGrStaticText", 6}, {"DGrAnaNumeric", 4}, {"DGrLine", 2},     {"DGrRectangle", 2},   {"DGrDigText", 1},
      {"DGrDigSymbol", 1},  {"DGrAnaBar", 1},     {"DGrJump", 1},     {"DGrMultipleChoice", 1}, {"DGrAscii", 1},
  };
  int slot = i % 20;
  const char* cls = kMix[0].cls;
  for (const auto& m : kMix) {
    if (slot < m.share) {
      cls = m.cls;
      break;
    }
    slot -= m.share;
  }
  DBase* made = TypeTableFindFactory(TypeIdOf(cls));
  auto* object = dynamic_cast<DGrObject*>(made);
  if (!object) return made;
  const int32_t w = CurrentScreenWidth(), h = CurrentScreenHeight();
  const int32_t cellW = w / 10, cellH = h / 15;
  const int32_t x = (i % 10) * cellW + 2, y = (i / 10) * cellH + 2;
  object->SetRowOrX(x);
  object->SetColOrY(y);
  const int n = block * 150 + i;
  const std::string name = std::string(cls) == "DGrStaticText" ? "Pump " + std::to_string(n % 97) : "";
  if (!name.empty()) Set(*object, "Text", name);
  const std::string bit = "M" + std::to_string(100 + n), word = "D" + std::to_string(100 + n);
  const std::string k = cls;
  if (k == "DGrAnaNumeric" || k == "DGrAscii" || k == "DGrAnaBar") Set(*object, "IO", word);
  if (k == "DGrDigText" || k == "DGrDigSymbol" || k == "DGrMultipleChoice") Set(*object, "IO", bit);
  if (k == "DGrAnaNumeric" && n % 3 == 0) Set(*object, "Man", "TRUE");
  if (k == "DGrAnaNumeric") Set(*object, "Decimals", std::to_string(n % 3));
  if (k == "DGrDigText") {
    Set(*object, "TextOff", "Stopped");
    Set(*object, "TextOn", "Running");
  }
  // The first jump of a screen goes on to the next screen, the others back
  // to the menu (the first block).
  if (k == "DGrJump") {
    const bool next = i < 20;
    Set(*object, "BlockNo", std::to_string(next ? 100 + (block + 1) % kBlocks : 100));
    Set(*object, "Text", next ? "Next" : "Menu");
  }
  if (k == "DGrMultipleChoice") {
    Set(*object, "Text_0", "Auto");
    Set(*object, "Text_1", "Manual");
    Set(*object, "Text_2", "Off");
  }
  if (k == "DGrAnaBar") Set(*object, "MaxValue", "1000");
  if (k == "DGrLine" || k == "DGrRectangle" || k == "DGrAnaBar" || k == "DGrDigSymbol") {
    object->SetWidth(cellW - 4 - (n % 5));
    object->SetHeight(k == "DGrLine" ? 0 : cellH - 4);
  }
  // Placed as the editor places it: the class's own rules fit it.
  object->SetRect(object->GetRect());
  return made;
}

// The lines of a class's new object, without their indent: a line of an
// object's section that is one of these is a value it has new.
std::set<std::string> NewObjectLines(const DBase& object) {
  std::unique_ptr<DBase> fresh(object.CreateSameType());
  TextFileContext ctx;
  ctx.OpenMemory();
  fresh->ExportText(ctx);
  std::set<std::string> lines;
  std::istringstream in(ctx.TakeText());
  for (std::string line; std::getline(in, line);)
    if (const size_t first = line.find_first_not_of(' '); first != std::string::npos) lines.insert(line.substr(first));
  return lines;
}

// The text file as an older version wrote it: only the values an object of
// the classes in `sections` does not have new, and that version's number.
std::string AsOlderVersion(const std::string& text, const std::map<std::string, std::set<std::string>>& sections) {
  std::string out;
  out.reserve(text.size());
  const std::set<std::string>* fresh = nullptr;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    const size_t first = line.find_first_not_of(' ');
    const std::string_view bare = first == std::string_view::npos ? std::string_view() : line.substr(first);
    bool keep = true;
    if (!bare.empty() && bare.front() == '[') {
      const size_t from = bare.find_first_not_of('[');
      const size_t to = bare.find(']');
      const auto found = sections.find(std::string(bare.substr(from, to - from)));
      fresh = found == sections.end() ? nullptr : &found->second;
    } else if (fresh && !bare.empty()) {
      keep = fresh->count(std::string(bare)) == 0;
    }
    if (bare.rfind("ProductVersion=", 0) == 0) {
      out.append(line.substr(0, first)).append("ProductVersion=").append(kOlderVersion).push_back('\n');
    } else if (keep) {
      out.append(line).push_back('\n');
    }
    at = end + 1;
  }
  return out;
}

size_t CountLines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The two files of one project.
struct ProjectFiles {
  std::string textPath, binaryPath;
  size_t textLines = 0;
};

// The program started as its main starts it, with every driver of the
// build, and the files of both projects written.
struct Program {
  Program() {
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    folder = tmp + "/jvq-bench-open-" + std::to_string(getpid());
    std::string make = "mkdir -p '" + folder + "'";
    if (std::system(make.c_str()) != 0) std::abort();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("JV_DRIVER_REGISTRATION", JV_BUILD_REGISTRATION, 0);
    setenv("JV_PROFILE_DIR", (folder + "/profile").c_str(), 1);
    static int argc = 1;
    static char name[] = "bench_document_open";
    static char* argv[] = {name, nullptr};
    qapp = std::make_unique<QApplication>(argc, argv);
    RegisterProgramTypes();
    InstallProgramSeams();
    RegisterProgramWindows();
    // Questions are answered with their defaults, never by a window.
    prompt = std::make_unique<testsupport::DefaultAnswerPrompt>();
    Profile::ResetApp();
    Profile::App().WriteProfileInt("Tip", "StartUp", 1);
    TerminalListEntry terminal;
    if (FindTerminalListEntryByType(kColourTerminal, terminal))
      Profile::App().WriteProfileString("General", "Terminal", terminal.name);
    ResetDriverList();
    app = std::make_unique<CJVWinApp>();
    if (!app->InitInstance({})) {
      std::fprintf(stderr, "the program did not start\n");
      std::abort();
    }
    app->CloseSplash();
    Settle();
    plant = WriteFiles("plant", true);
    everyClass = WriteFiles("every-class", false);
  }
  // The files go; the program's windows stay for the process's exit.
  void RemoveFiles() const {
    std::string clean = "rm -rf '" + folder + "'";
    if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "%s left behind\n", folder.c_str());
  }

  // The plant's objects, or every graphic class in turn (new objects).
  void Fill(DProject& project, bool asPlant, std::map<std::string, std::set<std::string>>& sections) {
    CurrentProjectScope current(&project);
    ProjectAccess* access = ProjectAccess::Find(&project);
    const std::vector<int> types = EveryGraphicType();
    int made = 0;
    for (int b = 0; b < kBlocks; ++b) {
      auto* block = dynamic_cast<DContainer*>(
          access->GetBlockContainer()->GetOrCreateBlock(static_cast<uint32_t>(100 + b), true));
      for (int i = 0; block && i < kObjectsPerBlock && !types.empty(); ++i, ++made) {
        DBase* object = asPlant ? PlantObject(b, i)
                                : TypeTableFindFactory(types[static_cast<size_t>(made) % types.size()]);
        if (!object) continue;
        const std::string keyword = object->GetKeyword() ? object->GetKeyword() : "";
        if (!sections.count(keyword)) sections[keyword] = NewObjectLines(*object);
        block->AddTail(object);
      }
    }
    for (int i = 0; i < kAlarms; ++i) {
      DAlarm alarm;
      alarm.GroupName().Set("DEFAULT");
      alarm.IOActive().FromString("M" + std::to_string(100 + i));
      DAlarm* added = access->GetAlarmContainer()->AppendAlarm(alarm);
      if (!added) continue;
      if (!sections.count("Alarm")) sections["Alarm"] = NewObjectLines(*added);
      if (asPlant) added->InsertText("Motor " + std::to_string(i % 250) + " overload");
    }
    for (int i = 0; i < kKeys; ++i) {
      DKey* key = access->GetKeyContainer()->GetOrCreateKey(static_cast<uint32_t>(1 + i));
      if (!key || !asPlant) continue;
      if (!sections.count("Key")) sections["Key"] = NewObjectLines(*key);
      if (i % 2 == 0) {
        Set(*key, "Type", "BlockJump");
        Set(*key, "BlockNo", std::to_string(100 + i % kBlocks));
      } else {
        Set(*key, "Type", "Momentary");
        Set(*key, "IO", "M" + std::to_string(5000 + i));
      }
    }
    project.RecomputeSize();
  }

  ProjectFiles WriteFiles(const std::string& name, bool asPlant) {
    GetCurrentMain()->CreateProject();
    CJVWinDoc* doc = app->GetDocTemplate().OpenDocumentFile(nullptr, true);
    if (!doc || !doc->GetProject()) std::abort();
    std::map<std::string, std::set<std::string>> sections;
    Fill(*doc->GetProject(), asPlant, sections);
    if (!asPlant) sections.clear();  // every value written
    const std::string text =
        AsOlderVersion(ProjectFileBytes(*doc->GetProject(), ProjectFileKind::ImportExport), sections);
    ProjectFiles files;
    files.textPath = folder + "/" + name + ".jva";
    WriteWhole(files.textPath, text);
    files.textLines = CountLines(text);
    files.binaryPath = folder + "/" + name + ".jvb";
    WriteWhole(files.binaryPath, ProjectFileBytes(*doc->GetProject(), ProjectFileKind::Binary));
    app->GetDocTemplate().CloseAllDocumentsWithoutAsking();
    Settle();
    return files;
  }

  std::unique_ptr<QApplication> qapp;
  std::unique_ptr<testsupport::DefaultAnswerPrompt> prompt;
  std::unique_ptr<CJVWinApp> app;
  std::string folder;
  ProjectFiles plant, everyClass;
};

Program* g_program = nullptr;

Program& TheProgram() {
  if (!g_program) g_program = new Program;
  return *g_program;
}

void Open(benchmark::State& state, bool text, bool asPlant) {
  Program& p = TheProgram();
  const ProjectFiles& files = asPlant ? p.plant : p.everyClass;
  const std::string& path = text ? files.textPath : files.binaryPath;
  CJVDocTemplate& documents = p.app->GetDocTemplate();
  // The objects the open makes, as the open made them once.
  std::vector<DBase*> objects;
  if (!p.app->OpenDocument(path) || documents.Documents().empty()) {
    state.SkipWithError("the file does not open");
    return;
  }
  Settle();
  DProject* opened = documents.Documents().back()->GetProject();
  for (int m = 0; m < DProject::kMemberCount; ++m)
    if (DBase* member = opened->GetMember(static_cast<DProject::Member>(m))) CollectObjects(*member, objects);
  std::vector<std::unique_ptr<DBase>> prototypes;
  for (DBase* o : objects) prototypes.emplace_back(o->CreateSameType());
  documents.CloseAllDocumentsWithoutAsking();
  Settle();

  std::vector<std::unique_ptr<DBase>> made;
  made.reserve(prototypes.size());
  bool failed = false;
  RunBesideBareCost(
      state, "objects", static_cast<double>(prototypes.size()),
      [&] {
        documents.CloseAllDocumentsWithoutAsking();
        Settle();
      },
      [&] {
        if (!p.app->OpenDocument(path)) failed = true;
        Settle();
      },
      [&] { made.clear(); },
      [&] {
        const FileBytes bytes = ReadPlain(path);
        benchmark::DoNotOptimize(text ? SplitLinesAndKeys(bytes.View()) : bytes.size);
        for (const auto& o : prototypes) made.emplace_back(o->CreateSameType());
      });
  documents.CloseAllDocumentsWithoutAsking();
  Settle();
  if (failed) {
    state.SkipWithError("an open failed");
    return;
  }
  state.counters["bytes"] = static_cast<double>(ReadWhole(path).size());
  if (text) state.counters["lines"] = static_cast<double>(files.textLines);
}

void Save(benchmark::State& state, bool text) {
  Program& p = TheProgram();
  CJVDocTemplate& documents = p.app->GetDocTemplate();
  documents.CloseAllDocumentsWithoutAsking();
  if (!p.app->OpenDocument(p.plant.textPath) || documents.Documents().empty()) {
    state.SkipWithError("the file does not open");
    return;
  }
  Settle();
  CJVWinDoc& doc = *documents.Documents().back();
  const std::string path = p.folder + (text ? "/saved.jva" : "/saved.jvb");
  const int kind = text ? kFileText : kFileBinary;
  std::string bytes;
  bool failed = false;
  RunBesideBareCost(
      state, "", 0,
      [&] {
        if (!doc.WriteFile(path, kind)) failed = true;
        Settle();
        if (bytes.empty()) bytes = ReadWhole(path);
      },
      [&] { WriteWhole(path + ".bare", bytes); });
  documents.CloseAllDocumentsWithoutAsking();
  Settle();
  if (failed) {
    state.SkipWithError("a save failed");
    return;
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK_CAPTURE(Open, text, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Open, binary, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Open, text_every_class, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Open, binary_every_class, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save, text, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save, binary, false)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_program) {
    g_program->app->GetDocTemplate().CloseAllDocumentsWithoutAsking();
    g_program->app->ExitInstance();
    if (!std::getenv("JV_BENCH_KEEP")) g_program->RemoveFiles();
  }
  // The program's windows and the application object go with the process.
  std::fflush(nullptr);
  std::_Exit(0);
}
