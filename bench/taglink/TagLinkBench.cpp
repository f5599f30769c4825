// A project linked to a server project of 10,000 tags: the first poll after
// the connection puts every tag into the project's I/O naming. "FirstPoll"
// times that poll alone (the module has connected and read the tags
// beforehand, outside the timing); "ConnectAndFirstPoll" times from handing
// the module its configuration to the last tag in the I/O naming, the
// connection and the reading of the tags included, polling as often as the
// module lets it. Beside each figure the bare cost: the same 10,000 tags'
// strings copied into plain records and a hash map by server name.

#include <benchmark/benchmark.h>
#include <stdlib.h>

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
#include "platform/ComponentHost.h"
#include "platform/Profile.h"
#include "support/ProjectTestHardware.h"
#include "support/RecordingPrompt.h"
#include "support/TagServer.h"

namespace {

constexpr int kTags = 10000;

struct World {
  World() {
    if (!getenv("JV_PROFILE_DIR")) {
      char dir[] = "/tmp/jvbench-taglink-XXXXXX";
      if (mkdtemp(dir)) setenv("JV_PROFILE_DIR", dir, 1);
    }
    testsupport::RegisterProjectClasses();
    Profile::App().DeleteProfileKey("General", "Terminal");
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    RegisterComponentModule(JV_JVTGR_MODULE);
    RegisterTagLink();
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

}  // namespace

BENCHMARK(FirstPoll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ConnectAndFirstPoll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
