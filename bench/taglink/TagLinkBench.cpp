// A project linked to a server project of 10,000 tags: the first poll after
// the connection puts every tag into the project's I/O naming. "FirstPoll"
// times that poll alone (the module has connected and read the tags
// beforehand, outside the timing); "ConnectAndFirstPoll" times from handing
// the module its configuration to the last tag in the I/O naming, the
// connection and the reading of the tags included, polling as often as the
// module lets it. Beside each figure the bare cost: the same 10,000 tags'
// strings copied into plain records and a hash map by server name.
//
// "UserCalls" times what the program's own thread does with a link: the
// poll of the main frame's timer, a tag renamed in the name list, and Save
// (commit, poll, the project written), against a good server and against
// one that accepts and never answers, the module's windows up (offscreen).
// Save against the silent server is cancelled when its progress shows, as
// a user would; "longest ms" is the longest time the program's events
// waited during the call. The bare cost: the same call on a link that has
// no server at all.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/BareCost.h"

#include "drivers/host/taglink/DTagLink.h"
#include "model/contents/IONaming.h"
#include "model/contents/Main.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/ProjectFile.h"
#include "platform/ComponentHost.h"
#include "platform/Profile.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "support/TagServer.h"

namespace {

constexpr int kTags = 10000;

// What every benchmark needs: the classes, the module, a profile of its own.
void Register() {
  static const bool done = [] {
    if (!getenv("JV_PROFILE_DIR")) {
      char dir[] = "/tmp/jvbench-taglink-XXXXXX";
      if (mkdtemp(dir)) setenv("JV_PROFILE_DIR", dir, 1);
    }
    testsupport::RegisterProjectClasses();
    Profile::App().DeleteProfileKey("General", "Terminal");
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    RegisterComponentModule(JV_JVTGR_MODULE);
    RegisterTagLink();
    return true;
  }();
  (void)done;
}

struct World {
  World() {
    Register();
    server.AddUser("anna", "secret");
    plc = server.AddPlcType("PaldorH");
    server.AddProject("LINE1", "C:\\LINE1", {plc});
    for (int i = 0; i < kTags; ++i) {
      tagtest::ServerTag tag;
      tag.name = "line.tag" + std::to_string(i);
      tag.number = i;
      tag.description = "tag number " + std::to_string(i);
      tag.plcId = plc;
      server.AddTag("LINE1", tag);
    }
    config = "USERNAME=anna\x05PASSWORD=secret\x05SERVER=" + server.Address() +
             "\x05JVPROJECT=LINE1\x05SHOULDBECONNECTED=1\x05PLCID=" + std::to_string(plc) + "\x05";
    root = std::make_unique<DMain>();
  }

  // A new project of the root with a fresh tag-sharing object, not yet
  // configured; the previous project goes.
  DTagLink& Link() {
    object.Reset();
    root->DeleteAll();
    root->CreateProject();
    project = static_cast<DProject*>(GetCurrentProject());
    auto& link = *static_cast<DTagLink*>(project->GetTagLink());
    object = DTagLink::CreateTagServerObject();
    link.SetTagServer(object.Get());
    return link;
  }
  // Hands the module its configuration: it connects.
  void Configure() {
    BStr c(config);
    object->PutString(3, c.Get());
  }
  int Named() const {
    return static_cast<DIONamingContainer*>(project->GetMember(DProject::kIONaming))->GetChildCount();
  }

  // The bare cost: the tags' strings into plain records and a hash map.
  void Bare() {
    struct Record {
      std::string name, address, description;
      int datatype;
    };
    std::vector<Record> records;
    std::unordered_map<std::string, size_t> byName;
    records.reserve(kTags);
    for (int i = 0; i < kTags; ++i) {
      records.push_back({"line.tag" + std::to_string(i), "D" + std::to_string(i),
                         "tag number " + std::to_string(i), 30});
      byName.emplace(records.back().name, records.size() - 1);
    }
    benchmark::DoNotOptimize(byName.size());
  }

  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  tagtest::TagServer server;
  int32_t plc = 0;
  std::string config;
  std::unique_ptr<DMain> root;
  DProject* project = nullptr;
  ComPtr<IJVTagrelay> object;
};

// Left standing at exit: the tables its projects use are made after it and
// would go before it.
World& TheWorld() {
  static World* world = new World;
  return *world;
}

// Waits until the module has connected and holds the tags for the poll.
bool WaitForNotifications(IJVTagrelay* object) {
  for (int i = 0; i < 20000; ++i) {
    int32_t status = 0;
    object->GetStatus(&status);
    if ((status & 0x02) && (status & 0x08)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void FirstPoll(benchmark::State& state) {
  World& w = TheWorld();
  DTagLink* link = nullptr;
  RunBesideBareCost(
      state, "tags", kTags,
      [&] {
        link = &w.Link();
        w.Configure();
        if (!WaitForNotifications(w.object.Get())) state.SkipWithError("no connection");
      },
      [&] { link->PollServer(); }, [&] { w.Bare(); });
  state.counters["named"] = w.Named();
}

void ConnectAndFirstPoll(benchmark::State& state) {
  World& w = TheWorld();
  DTagLink* link = nullptr;
  RunBesideBareCost(
      state, "tags", kTags, [&] { link = &w.Link(); },
      [&] {
        w.Configure();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (w.Named() < kTags && std::chrono::steady_clock::now() < giveUp) {
          link->PollServer();
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      },
      [&] { w.Bare(); });
  state.counters["named"] = w.Named();
}

// ------------------------------------------------------------ the program's calls

std::string Configuration(const std::string& address, int32_t plc) {
  return "USERNAME=anna\x05PASSWORD=secret\x05SERVER=" + address + "\x05JVPROJECT=LINE1\x05SHOULDBECONNECTED=1\x05PLCID=" +
         std::to_string(plc) + "\x05";
}

struct Links {
  struct Linked {
    DProject* project = nullptr;
    DTagLink* link = nullptr;
    ComPtr<IJVTagrelay> object;
  };

  Links() {
    Register();
    server.AddUser("anna", "secret");
    plc = server.AddPlcType("PaldorH");
    server.AddProject("LINE1", "C:\\LINE1", {plc});
    for (int i = 0; i < 20; ++i) {
      tagtest::ServerTag tag;
      tag.name = "line.tag" + std::to_string(i);
      tag.number = i;
      tag.plcId = plc;
      server.AddTag("LINE1", tag);
    }
    root = std::make_unique<DMain>();
    good = Make(server.Address());
    quiet = Make(silent.Address());
    bare = Make("");
    // Connected with its tags applied; waiting in the secure handshake.
    for (int i = 0; i < 20000 && !(good.link->IsOnline() && Named(good) == 20); ++i) {
      good.link->PollServer();
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 20000 && silent.Accepted() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Linked Make(const std::string& address) {
    root->CreateProject();
    Linked l;
    l.project = static_cast<DProject*>(GetCurrentProject());
    l.link = static_cast<DTagLink*>(l.project->GetTagLink());
    l.object = DTagLink::CreateTagServerObject();
    l.link->SetTagServer(l.object.Get());
    if (!address.empty()) {
      BStr c(Configuration(address, plc));
      l.object->PutString(3, c.Get());
    }
    return l;
  }
  static int Named(const Linked& l) {
    return static_cast<DIONamingContainer*>(l.project->GetMember(DProject::kIONaming))->GetChildCount();
  }

  testsupport::DefaultAnswerPrompt prompt;
  testsupport::ProjectTestHardware hardware;
  tagtest::TagServer server;
  tagtest::SilentServer silent;
  int32_t plc = 0;
  std::unique_ptr<DMain> root;
  Linked good, quiet, bare;
};

Links& TheLinks() {
  static Links* links = new Links;
  return *links;
}

enum Call { kPoll, kTagEdit, kSave };

void RunCall(const Links::Linked& l, Call call, int round) {
  SetCurrentProject(l.project);
  switch (call) {
    case kPoll:
      l.link->PollServer();
      break;
    case kTagEdit: {
      const std::string before = "line.tag" + std::to_string(round % 20), after = before + "x";
      l.link->AddTag(3, 0, "Tag", after, before, "D" + std::to_string(round % 20), "", 2);
      break;
    }
    case kSave:
      l.link->Commit();
      l.link->PollServer();
      benchmark::DoNotOptimize(ProjectFileBytes(*l.project, ProjectFileKind::Binary).size());
      break;
  }
}

// Times one call while a timer of the event loop notes the longest wait of
// the program's events; the commit's progress is cancelled when it shows.
void UserCalls(benchmark::State& state) {
  Links& links = TheLinks();
  const bool silent = state.range(0) != 0;
  const Call call = static_cast<Call>(state.range(1));
  const Links::Linked& linked = silent ? links.quiet : links.good;
  qint64 longest = 0;
  QElapsedTimer sinceTurn;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTurn.restart());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
        for (auto* button : progress->findChildren<QPushButton*>()) button->click();
  });
  int round = 0;
  RunBesideBareCost(
      state, "calls", 1,
      [&] {
        ++round;
        turns.start(1);
        sinceTurn.start();
      },
      [&] {
        RunCall(linked, call, round);
        longest = std::max(longest, sinceTurn.elapsed());
        turns.stop();
      },
      [&] { RunCall(links.bare, call, round); });
  state.counters["longest ms"] = static_cast<double>(longest);
  state.counters["online"] = linked.link->IsOnline() ? 1 : 0;
}

}  // namespace

BENCHMARK(FirstPoll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ConnectAndFirstPoll)->Unit(benchmark::kMillisecond)->Iterations(5);
// Arguments: silent server (0, 1), call (poll, tag edit, save).
BENCHMARK(UserCalls)
    ->ArgNames({"silent", "call"})
    ->ArgsProduct({{0, 1}, {kPoll, kTagEdit, kSave}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
  // The module's windows (the commit's progress) need an application of
  // widgets; they come up offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
