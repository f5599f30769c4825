// Writes and reads a container of 100,000 simple objects through the binary
// archive and through the import/export text file; reports objects (and
// text lines) per second.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/TextFileContext.h"

namespace {

const PropertyDesc kNo{.key = "No"};
const PropertyDesc kText{.key = "Text"};
const PropertyDesc kLevel{.key = "Level"};

class Item : public DataLevel<Item, DBase> {
  JV_DECLARE_DATA_CLASS(Item)
 public:
  int GetTypeId() const override { return 9; }
  DBase* CreateSameType() const override { return new Item; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<Item, &Item::m_No>(), Prop<Item, &Item::m_Text>(),
                                         Prop<Item, &Item::m_Level>()};
    return WalkRows(rows, o, i, e);
  }
  UIntProperty m_No{kNo};
  StringProperty m_Text{kText};
  IntProperty m_Level{kLevel};
};
JV_IMPLEMENT_DATA_CLASS(Item)

class ItemList : public DContainer {
  JV_DECLARE_DATA_CLASS(ItemList)
 public:
  int GetTypeId() const override { return 15; }
  bool AcceptsChildType(int type) const override { return type == 9; }
};
JV_IMPLEMENT_DATA_CLASS(ItemList)

constexpr int kObjects = 100000;

std::unique_ptr<ItemList> MakeList() {
  ClassRegistry::Register(&Item::classInfo);
  ClassRegistry::Register(&ItemList::classInfo);
  TypeTableRegisterFactory(9, [] { return static_cast<DBase*>(new Item); });
  auto list = std::make_unique<ItemList>();
  for (int i = 0; i < kObjects; ++i) {
    auto* item = new Item;
    item->m_No.Set(static_cast<uint32_t>(i % 60000));
    item->m_Text.Set("Item number " + std::to_string(i));
    item->m_Level.Set(-i);
    list->AddTail(item);
  }
  return list;
}

void ArchiveWriteRead(benchmark::State& state) {
  auto list = MakeList();
  for (auto _ : state) {
    Archive out;
    out.WriteObject(list.get());
    Archive in(out.GetData());
    std::unique_ptr<ArchiveObject> back(in.ReadObject());
    benchmark::DoNotOptimize(back.get());
  }
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ArchiveWriteRead)->Unit(benchmark::kMillisecond);

void ArchiveWrite(benchmark::State& state) {
  auto list = MakeList();
  for (auto _ : state) {
    Archive out;
    out.WriteObject(list.get());
    benchmark::DoNotOptimize(out.GetLength());
  }
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ArchiveWrite)->Unit(benchmark::kMillisecond);

void ArchiveRead(benchmark::State& state) {
  auto list = MakeList();
  Archive out;
  out.WriteObject(list.get());
  for (auto _ : state) {
    Archive in(out.GetData());
    std::unique_ptr<ArchiveObject> back(in.ReadObject());
    benchmark::DoNotOptimize(back.get());
  }
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ArchiveRead)->Unit(benchmark::kMillisecond);

void TextWriteRead(benchmark::State& state) {
  auto list = MakeList();
  size_t lines = 0;
  for (auto _ : state) {
    TextFileContext w;
    w.OpenMemory();
    list->ExportText(w);
    std::string text = w.TakeText();
    lines = 0;
    for (char c : text)
      if (c == '\n') ++lines;
    TextFileContext r;
    r.OpenText(std::move(text));
    r.NextLine();
    r.NextLine();
    r.EnterSection();
    ItemList back;
    back.ImportText(r);
    benchmark::DoNotOptimize(back.GetChildCount());
  }
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(kObjects) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TextWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
