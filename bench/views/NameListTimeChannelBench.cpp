// The name list and time channel windows on large contents: the I/O name list's Refresh
// over 10,000 names, its import of a 10,000-line name file, and the time
// channel window opening on 1,000 channels. Beside each, the bare cost of
// the same work in the same run: the 10,000 entries walked with the
// driver's check of each address and their three texts copied (Refresh),
// the file read and split into lines and fields (import), the 1,000
// channels walked with their texts and addresses read (opening).

#include <benchmark/benchmark.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "bench/BareCost.h"
#include "drivers/host/DPLCDriver.h"
#include "model/contents/IONaming.h"
#include "model/contents/Main.h"
#include "model/contents/TimeChannel.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "views/CDiaSeparator.h"
#include "views/CViewNameList.h"
#include "views/CViewTimeCh.h"

namespace {

// The same number picks the entry in the terminal list whose name goes into the profile, so a type
// missing from that list would leave the project without this terminal.
constexpr int kTerminal = 23;
constexpr int kNames = 10000;
constexpr int kChannels = 1000;

// Odd numbers give D addresses and even ones M, so 7 becomes D7 and 8 becomes M8. With 10,000
// names the remainder leaves each number as it is, and no address comes up twice.
std::string Address(int i) { return (i % 2 ? "D" : "M") + std::to_string(i % 10000); }

// The one fixture of these benchmarks: an open document whose project holds the names and
// channels, and the name file on disk. Of the raw pointers only frame is deleted here; the
// document is closed through its template.
struct World {
  World() {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    testsupport::ResetDataModelModes();
    // Driver and terminal go into the defaults before the document is opened, because nothing
    // later in this constructor gives the project its hardware.
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    TerminalListEntry terminal;
    FindTerminalListEntryByType(kTerminal, terminal);
    Profile::App().WriteProfileString("General", "Terminal", terminal.name);
    root = std::make_unique<DMain>();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    project = doc->GetProject();
    names = dynamic_cast<DIONamingContainer*>(project->GetMember(DProject::kIONaming));
    channels = dynamic_cast<DTimeChContainer*>(project->GetMember(DProject::kTimeChannels));
    SetPendingViewKind(0);
    frame = new CJVMdiChildWnd(*doc, new QWidget);
    FillNames();
    for (int i = 0; i < kChannels; ++i) {
      DTimeChannel channel;
      channel.Text().FromString("Channel " + std::to_string(i));
      channel.IO().FromString("M" + std::to_string(i));
      channels->AppendChannel(channel);
    }
    // The name file: 10,000 lines "Name i;address;comment i".
    std::string text;
    // Entry 1 becomes "Name 1;D1;Comment 1" with CR and LF, the same three texts that FillNames
    // gives entry 1.
    for (int i = 0; i < kNames; ++i)
      text += "Name " + std::to_string(i) + ";" + Address(i) + ";Comment " + std::to_string(i) + "\r\n";
    file = dir.filePath("names.txt").toStdString();
    QFile out(QString::fromStdString(file));
    // The file is closed and its buffered bytes are written when out goes out of scope at the end
    // of the constructor, before a benchmark reads it.
    out.open(QIODevice::WriteOnly);
    out.write(text.data(), static_cast<qint64>(text.size()));
    fileText = text;
  }
  ~World() {
    // The frame was made on the document, so it goes before the documents are closed. This body
    // runs before the members are destroyed, so the template, the root and the hardware still
    // exist for both steps.
    delete frame;
    tmpl->CloseAllDocumentsWithoutAsking();
  }
  void FillNames() {
    // Emptying first keeps the count at 10,000 however often the list is filled.
    names->DeleteAll();
    for (int i = 0; i < kNames; ++i) {
      DIONaming entry;
      entry.SetName("Name " + std::to_string(i));
      entry.SetAddress(Address(i));
      entry.SetComment("Comment " + std::to_string(i));
      names->AppendNaming(entry);
    }
  }

  // Members are destroyed in reverse order, so the test hardware and the prompt outlive the
  // template and the root declared after them.
  testsupport::ProjectTestHardware hardware;
  testsupport::RecordingPrompt prompt;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DIONamingContainer* names = nullptr;
  DTimeChContainer* channels = nullptr;
  CJVMdiChildWnd* frame = nullptr;
  QTemporaryDir dir;
  std::string file, fileText;
};

World& TheWorld() {
  // Built by the first benchmark that asks and then shared, so a change one benchmark makes to the
  // project is seen by those run after it.
  static World world;
  return world;
}

// The entries walked, each address checked by the driver and the three
// texts copied.
size_t BareNameWalk(World& w) {
  // The scope comes first so that the driver is asked for while w.project is the current project.
  CurrentProjectScope scope(w.project);
  DPLCDriver* driver = GetCurrentDriver();
  std::vector<std::string> texts;
  texts.reserve(3 * kNames);
  w.names->ForEachChild([&](DBase& c) {
    auto& e = static_cast<DIONaming&>(c);
    // This return leaves only the lambda: a refused address skips its own entry and the walk goes
    // on.
    if (!driver->ValidateIO(e.GetAddress())) return;
    texts.push_back(e.GetName());
    texts.push_back(e.GetAddress());
    texts.push_back(e.GetComment());
  });
  return texts.size();
}

void BM_NameListRefreshOver10000Names(benchmark::State& state) {
  World& w = TheWorld();
  CViewNameList view(*w.doc);
  view.resize(700, 500);
  view.OnInitialUpdate();
  RunBesideBareCost(
      state, "names", kNames, [&] { view.Refresh(); },
      [&] { benchmark::DoNotOptimize(BareNameWalk(w)); });
  state.counters["rows"] = view.List().topLevelItemCount();
}
BENCHMARK(BM_NameListRefreshOver10000Names)->Unit(benchmark::kMillisecond);

// The file read and split into lines and their three fields.
size_t BareFileRead(const std::string& path) {
  QFile in(QString::fromStdString(path));
  in.open(QIODevice::ReadOnly);
  // The text below is only a view into these bytes, so they must live unchanged until the loop has
  // ended.
  const QByteArray bytes = in.readAll();
  std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  std::vector<std::string> fields;
  fields.reserve(3 * kNames);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line gives one field more than it has separators. In "Name 1;D1;Comment 1" they stand at 6
    // and 9, so the fields start at 0, 7 and 10.
    for (size_t start = 0;;) {
      const size_t sep = line.find(';', start);
      fields.emplace_back(line.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
      if (sep == std::string_view::npos) break;
      start = sep + 1;
    }
    // When no line feed was found the rest is dropped whole, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return fields.size();
}

void BM_NameListImportOf10000Lines(benchmark::State& state) {
  World& w = TheWorld();
  CViewNameList view(*w.doc);
  view.resize(700, 500);
  view.OnInitialUpdate();
  // The chooser is set on the class, not on this view, so it is taken back at the end of the
  // function; until then it answers with the file's path.
  CViewNameList::SetFileChooser([&w](QWidget*, bool, bool) { return w.file; });
  // While this variable lives, the separator request is answered with a semicolon and Accepted, so
  // the import does not wait for a user.
  ScopedDialog separator(CViewNameList::kSeparatorDialog, [](DialogRequest& r) {
    static_cast<SeparatorChoice*>(r.object)->separator = ';';
    return int(QDialog::Accepted);
  });
  // The prompts recorded by the previous import are cleared first, or the record would grow from
  // run to run.
  RunBesideBareCost(
      state, "lines", kNames, [&] { w.prompt.asked.clear(); }, [&] { view.OnImport(); },
      [&] { benchmark::DoNotOptimize(BareFileRead(w.file)); });
  state.counters["rows"] = view.List().topLevelItemCount();
  CViewNameList::SetFileChooser(nullptr);
}
BENCHMARK(BM_NameListImportOf10000Lines)->Unit(benchmark::kMillisecond);

// The channels walked, their texts and addresses read.
size_t BareChannelWalk(World& w) {
  std::vector<std::string> texts;
  texts.reserve(2 * kChannels);
  w.channels->ForEachChild([&](DBase& c) {
    auto& channel = static_cast<DTimeChannel&>(c);
    texts.push_back(channel.Text().ToString());
    texts.push_back(channel.IO().ToString());
  });
  return texts.size();
}

void BM_TimeChannelViewOpeningOn1000Channels(benchmark::State& state) {
  World& w = TheWorld();
  std::unique_ptr<CViewTimeCh> view;
  RunBesideBareCost(
      state, "channels", kChannels, [&] { view.reset(); },
      [&] {
        view = std::make_unique<CViewTimeCh>(*w.doc);
        view->OnInitialUpdate();
        benchmark::DoNotOptimize(view->List().topLevelItemCount());
      },
      [&] { benchmark::DoNotOptimize(BareChannelWalk(w)); });
  // The pointer is empty when no run has left a view behind, and the counter is then 0.
  state.counters["rows"] = view ? view->List().topLevelItemCount() : 0;
  view.reset();
}
BENCHMARK(BM_TimeChannelViewOpeningOn1000Channels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
