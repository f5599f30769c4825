// Writes and reads a container of 100,000 simple objects through the binary
// archive and through the import/export text file; reports objects (and
// text lines) per second, each beside the bare cost of the same work: the
// same fields written to and read from a plain byte buffer, the same text
// split into lines and keys.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/BareCost.h"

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

// The fields of the items as plain values, and the same fields as bytes in
// a plain buffer: a 16-bit class tag, the number, the text with its length
// byte, the level.
struct PlainItem {
  uint32_t no;
  std::string text;
  int32_t level;
};

std::vector<PlainItem> PlainItems(const ItemList& list) {
  std::vector<PlainItem> items;
  items.reserve(kObjects);
  list.ForEachChild([&](DBase& child) {
    auto& item = static_cast<Item&>(child);
    items.push_back({item.m_No.Get(), item.m_Text.Get(), item.m_Level.Get()});
  });
  return items;
}

template <class T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

std::string PlainWrite(const std::vector<PlainItem>& items) {
  std::string out;
  for (const PlainItem& item : items) {
    Put<uint16_t>(out, 0x8001);
    Put(out, item.no);
    out.push_back(static_cast<char>(item.text.size()));
    out.append(item.text);
    Put(out, item.level);
  }
  return out;
}

std::vector<PlainItem> PlainRead(const std::string& bytes) {
  std::vector<PlainItem> items;
  size_t at = 0;
  auto take = [&](auto& value) {
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    at += sizeof(value);
  };
  while (at < bytes.size()) {
    uint16_t tag = 0;
    take(tag);
    PlainItem item{};
    take(item.no);
    const size_t length = static_cast<uint8_t>(bytes[at++]);
    item.text.assign(bytes, at, length);
    at += length;
    take(item.level);
    items.push_back(std::move(item));
  }
  return items;
}

// The archive written, read, or both; beside it the same fields through the
// plain buffer.
enum class Way { WriteRead, Write, Read };

void ArchiveBytes(benchmark::State& state, Way way) {
  auto list = MakeList();
  const std::vector<PlainItem> plain = PlainItems(*list);
  // The bytes a read starts from, written by an archive of their own that is
  // gone before the timed writes, as a save's archive is.
  std::vector<uint8_t> written;
  {
    Archive first;
    first.WriteObject(list.get());
    written = first.GetData();
  }
  const std::string plainBytes = PlainWrite(plain);
  RunBesideBareCost(
      state, "objects", kObjects,
      [&] {
        Archive out;
        if (way != Way::Read) out.WriteObject(list.get());
        if (way == Way::Write) {
          benchmark::DoNotOptimize(out.GetLength());
          return;
        }
        Archive in(way == Way::Read ? written : out.GetData());
        std::unique_ptr<ArchiveObject> back(in.ReadObject());
        benchmark::DoNotOptimize(back.get());
      },
      [&] {
        if (way == Way::Write) benchmark::DoNotOptimize(PlainWrite(plain).size());
        else benchmark::DoNotOptimize(PlainRead(way == Way::Read ? plainBytes : PlainWrite(plain)).size());
      });
}
BENCHMARK_CAPTURE(ArchiveBytes, ArchiveWriteRead, Way::WriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArchiveBytes, ArchiveWrite, Way::Write)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArchiveBytes, ArchiveRead, Way::Read)->Unit(benchmark::kMillisecond);

void TextWriteRead(benchmark::State& state) {
  auto list = MakeList();
  TextFileContext first;
  first.OpenMemory();
  list->ExportText(first);
  const std::string sample = first.TakeText();
  size_t lines = 0;
  for (char c : sample)
    if (c == '\n') ++lines;
  RunBesideBareCost(
      state, "lines", static_cast<double>(lines),
      [&] {
        TextFileContext w;
        w.OpenMemory();
        list->ExportText(w);
        std::string text = w.TakeText();
        TextFileContext r;
        r.OpenText(std::move(text));
        r.NextLine();
        r.NextLine();
        r.EnterSection();
        ItemList back;
        back.ImportText(r);
        benchmark::DoNotOptimize(back.GetChildCount());
      },
      [&] { benchmark::DoNotOptimize(SplitLinesAndKeys(sample)); });
  state.counters["objects"] = kObjects;
}
BENCHMARK(TextWriteRead)->Unit(benchmark::kMillisecond);

// The text written alone, beside the same bytes copied into one string.
void TextWrite(benchmark::State& state) {
  auto list = MakeList();
  TextFileContext first;
  first.OpenMemory();
  list->ExportText(first);
  const std::string sample = first.TakeText();
  RunBesideBareCost(
      state, "bytes", static_cast<double>(sample.size()),
      [&] {
        TextFileContext w;
        w.OpenMemory();
        list->ExportText(w);
        benchmark::DoNotOptimize(w.TakeText().size());
      },
      [&] {
        std::string copy;
        copy.reserve(sample.size());
        copy.append(sample);
        benchmark::DoNotOptimize(copy.data());
      });
}
BENCHMARK(TextWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
