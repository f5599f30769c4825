// The list views on large projects: the alarm list opening on 5,000 alarms;
// the cross-reference tree of 20,000 references (200 blocks of 100 objects)
// built, and rebuilt after one object was removed (hint 18); the liveness
// check of 1,000 test result lines over that project. Beside each, the bare
// cost of the same work in the same run: 5,000 rows of three texts into a
// plain list; 20,000 (address, object) pairs sorted and put into a plain
// tree (one object's pairs dropped from them, for the rebuild); 1,000 look-ups in a set of the project's 20,000 object addresses.

#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "bench/BareCost.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ModelTestState.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "support/TestProfile.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewAlarm.h"
#include "views/CViewIOXReference.h"
#include "views/CViewTest.h"

namespace {

constexpr int kAlarms = 5000;
constexpr int kBlocks = 200;
constexpr int kObjectsPerBlock = 100;
constexpr int kTestLines = 1000;

struct World {
  World() {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    testsupport::ResetDataModelModes();
    root = std::make_unique<DMain>();
    // A project of its own: a document template knows only its own
    // documents, so its new document would take the current project (the
    // block diagram's, which its world deletes) and delete it a second time.
    ReplaceCurrentProject(nullptr);
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ReplaceCurrentProject(doc->GetProject());
    doc->GetProject()->SetHardware(testsupport::ProjectTestTerminal::kType, DriverIdentity("test_drv", "TEST", "TEST-PLC"));
    alarms = GetCurrentAlarmContainer();
    for (int i = 0; i < kAlarms; ++i) {
      DAlarm a;
      a.IOActive().FromString("M" + std::to_string(i % 9000));
      a.SetEditActive(true);
      a.InsertText("Alarm text " + std::to_string(i));
      alarms->AppendAlarm(a);
    }
    DBlockContainer* blocks = GetCurrentBlockContainer();
    for (int n = 1; n <= kBlocks; ++n) {
      DBlock* b = dynamic_cast<DBlock*>(blocks->GetOrCreateBlock(static_cast<uint32_t>(n), true));
      for (int o = 0; o < kObjectsPerBlock; ++o) {
        auto* field = new DGrMultipleChoice;
        field->m_IO.FromString("D" + std::to_string((n * kObjectsPerBlock + o) % 9000));
        b->AddTail(field);
        objects.push_back(field);
      }
    }
  }
  testsupport::ProjectTestHardware hardware;
  std::unique_ptr<DMain> root;
  std::unique_ptr<CJVDocTemplate> tmpl = std::make_unique<CJVDocTemplate>();
  CJVWinDoc* doc = nullptr;
  DAlarmContainer* alarms = nullptr;
  std::vector<DBase*> objects;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_AlarmViewOpensOnFiveThousandAlarms(benchmark::State& state) {
  World& w = TheWorld();
  std::unique_ptr<CViewAlarm> view;
  QTreeWidget plain;
  RunBesideBareCost(
      state, "alarms", kAlarms, [&] { view.reset(); },
      [&] {
        view = std::make_unique<CViewAlarm>(*w.doc);
        view->OnInitialUpdate();
        benchmark::DoNotOptimize(view->List().topLevelItemCount());
      },
      [&] {
        plain.clear();
        for (int i = 0; i < kAlarms; ++i)
          plain.addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), QStringLiteral("M1"), QStringLiteral("Alarm text")}));
      });
}
BENCHMARK(BM_AlarmViewOpensOnFiveThousandAlarms)->Unit(benchmark::kMillisecond);

// The bare tree: the same pairs sorted by address, one item per address.
void BareTree(World& w, QTreeWidget& tree) {
  std::vector<std::pair<std::string, DBase*>> pairs;
  pairs.reserve(w.objects.size());
  for (DBase* o : w.objects) pairs.emplace_back(static_cast<DGrMultipleChoice*>(o)->m_IO.GetAddress(), o);
  std::sort(pairs.begin(), pairs.end());
  tree.clear();
  QTreeWidgetItem* top = nullptr;
  std::string last;
  for (const auto& [address, object] : pairs) {
    if (!top || address != last) top = new QTreeWidgetItem(&tree, {QString::fromStdString(address)});
    last = address;
    new QTreeWidgetItem(top, {QStringLiteral("object")});
  }
}

std::unique_ptr<CViewIOXReference> OpenedCrossReference(World& w) {
  auto view = std::make_unique<CViewIOXReference>(*w.doc);
  view->Collect();
  view->BuildTree();
  return view;
}

void BM_CrossReferenceOfTwentyThousandReferences(benchmark::State& state) {
  World& w = TheWorld();
  auto view = std::make_unique<CViewIOXReference>(*w.doc);
  QTreeWidget plain;
  RunBesideBareCost(
      state, "references", kBlocks * kObjectsPerBlock,
      [&] {
        view->Collect();
        view->BuildTree();
        benchmark::DoNotOptimize(view->Tree().topLevelItemCount());
      },
      [&] { BareTree(w, plain); });
}
BENCHMARK(BM_CrossReferenceOfTwentyThousandReferences)->Unit(benchmark::kMillisecond);

void BM_CrossReferenceRebuildAfterHint18(benchmark::State& state) {
  World& w = TheWorld();
  auto view = OpenedCrossReference(w);
  std::vector<std::pair<std::string, const DBase*>> pairs;
  for (DBase* o : w.objects) pairs.emplace_back(static_cast<DGrMultipleChoice*>(o)->m_IO.GetAddress(), o);
  size_t next = 0;
  RunBesideBareCost(
      state, "rebuilds", 1,
      [&] {
        // A different object each time, announced as going (it stays in
        // the project, so the next runs find references to remove).
        DBase* object = w.objects[next++ % w.objects.size()];
        view->OnUpdate(nullptr, 18, object);
        benchmark::DoNotOptimize(view->Tree().topLevelItemCount());
      },
      [&] {
        // The object's pairs dropped from the 20,000.
        const DBase* object = w.objects[next % w.objects.size()];
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.second == object; }),
                    pairs.end());
        benchmark::DoNotOptimize(pairs.size());
      });
}
BENCHMARK(BM_CrossReferenceRebuildAfterHint18)->Unit(benchmark::kMillisecond);

void BM_LivenessOfThousandTestLines(benchmark::State& state) {
  World& w = TheWorld();
  CViewTest view(*w.doc);
  for (int i = 0; i < kTestLines; ++i) view.AddMessage("line", w.objects[static_cast<size_t>(i) * 17 % w.objects.size()]);
  RunBesideBareCost(
      state, "lines", kTestLines,
      [&] {
        view.RemoveDeadLines();
        benchmark::DoNotOptimize(view.List().topLevelItemCount());
      },
      [&] {
        std::set<const void*> addresses(w.objects.begin(), w.objects.end());
        int alive = 0;
        for (int i = 0; i < kTestLines; ++i) alive += addresses.count(w.objects[static_cast<size_t>(i) * 17 % w.objects.size()]) ? 1 : 0;
        benchmark::DoNotOptimize(alive);
      });
}
BENCHMARK(BM_LivenessOfThousandTestLines)->Unit(benchmark::kMillisecond);

}  // namespace
