// Typing into a text block as the text editor does, one TypeChar per
// keystroke: 640 characters into an empty 16 x 40 block and into a
// free-running block (16 rows of 39 characters and a carriage return), and
// the normal form of a full block whose 640 characters are single character
// objects. Items are keystrokes (characters for the normal form); the time
// per item is the figure to watch (aim: well under 50 us on one core).
// Beside it the bare cost of the same characters: typed into a plain 16 x 40
// character grid (a free-running carriage return moving to the next row).
// And the line ends a free-running block gets before a text far down (a
// pasted foreign or damaged block): rows are the items, the time per row
// should stay flat as the rows grow (the terminal here sets no row limit).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/BareCost.h"

#include "codec/RecordCodec.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/ContentsTypes.h"
#include "model/core/CurrentContext.h"
#include "model/core/ObjectTypeTable.h"
#include "support/MinimalTerminal.h"

namespace {

// A codec that answers a record size, as the terminal's codecs do.
class SizedCodec : public RecordCodec {
 public:
  SizedCodec(TerminalModel& owner, int size) : RecordCodec(owner), size_(size) {}
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  int GetRecordSize(const DBase&) const override { return size_; }

 private:
  int size_;
};

class TextTerminal : public testsupport::MinimalTerminal {
 public:
  RecordCodec* GetDTextBlockCodec() override { return &block_; }
  RecordCodec* GetDTxStaticCharCodec() override { return &char_; }
  RecordCodec* GetDTxStaticStringCodec() override { return &string_; }

 private:
  SizedCodec block_{*this, 20};
  SizedCodec char_{*this, 4};
  SizedCodec string_{*this, 5};
};

struct Setup {
  Setup() {
    RegisterModelCoreTypes();
    RegisterModelContentsTypes();
    RegisterModelBlocksTypes();
    context.SetTerminal(&terminal);
  }
  TextTerminal terminal;
  FixedContext context;
};

Setup& Environment() {
  static Setup setup;
  return setup;
}

constexpr int kRows = 16;
constexpr int kColumns = 40;

char Letter(int i) { return static_cast<char>('a' + i % 26); }

// 640 keystrokes; in free-running text the last of every 40 is a carriage
// return.
// The same keystrokes into a plain grid of characters.
size_t TypeIntoGrid(uint32_t width) {
  std::array<char, kRows * kColumns> grid{};
  int row = 0, column = 0;
  for (int i = 0; i < kRows * kColumns; ++i) {
    const char typed = width == 0 && i % kColumns == kColumns - 1 ? '\r' : Letter(i);
    if (typed == '\r' || column == kColumns) {
      ++row;
      column = 0;
      if (typed == '\r') continue;
    }
    if (row < kRows) grid[static_cast<size_t>(row * kColumns + column)] = typed;
    ++column;
  }
  benchmark::DoNotOptimize(grid.data());
  return static_cast<size_t>(row);
}

void TypeInto(benchmark::State& state, uint32_t width) {
  Environment();
  RunBesideBareCost(
      state, "keystrokes", kRows * kColumns,
      [&] {
        DTextBlock block(1);
        block.Blockwidth().Set(width);
        DTextBlock::Cell cell;
        for (int i = 0; i < kRows * kColumns; ++i) {
          const char typed = width == 0 && i % kColumns == kColumns - 1 ? '\r' : Letter(i);
          block.TypeChar(cell.row, cell.col, typed);
          cell = block.NextCell(cell.row, cell.col, typed);
        }
        benchmark::DoNotOptimize(block.GetSize());
      },
      [&] { benchmark::DoNotOptimize(TypeIntoGrid(width)); });
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void TypeIntoFixedBlock(benchmark::State& state) { TypeInto(state, kColumns); }
BENCHMARK(TypeIntoFixedBlock)->Unit(benchmark::kMillisecond);

void TypeIntoFreeRunningBlock(benchmark::State& state) { TypeInto(state, 0); }
BENCHMARK(TypeIntoFreeRunningBlock)->Unit(benchmark::kMillisecond);

void AdjustAllTextOfAFullBlock(benchmark::State& state) {
  Environment();
  std::unique_ptr<DTextBlock> block;
  auto fill = [&] {
    block = std::make_unique<DTextBlock>(1);
    block->Blockwidth().Set(kColumns);
    for (int i = 0; i < kRows * kColumns; ++i)
      block->AddTail(new DTxStaticChar(Letter(i), static_cast<uint32_t>(i / kColumns), static_cast<uint32_t>(i % kColumns)));
  };
  RunBesideBareCost(
      state, "characters", kRows * kColumns, fill,
      [&] {
        block->AdjustAllText();
        benchmark::DoNotOptimize(block->GetSize());
      },
      [&] { benchmark::DoNotOptimize(TypeIntoGrid(kColumns)); });
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(AdjustAllTextOfAFullBlock)->Unit(benchmark::kMillisecond);

void MissingLineBreaksBeforeADistantRow(benchmark::State& state) {
  Environment();
  const auto rows = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    DTextBlock block(1);
    block.AddTail(new DTxStaticChar('a', 0, 0));
    block.AddTail(new DTxStaticChar('b', rows, 0));
    state.ResumeTiming();
    block.AddMissingLineBreaks();
    benchmark::DoNotOptimize(block.GetSize());
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}
BENCHMARK(MissingLineBreaksBeforeADistantRow)
    ->Arg(1024)->Arg(8192)->Arg(static_cast<int64_t>(DTextBlock::kMostRows))
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
