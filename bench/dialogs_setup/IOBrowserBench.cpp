// The I/O Browser over a name source of 100,000 entries, each beside the
// bare cost of the same work measured in the same run:
// - opening: the dialog made and its first page filled (aim: under 100 ms),
//   beside formatting the same page of lines from a plain vector;
// - Page Down (aim: under 10 ms), beside copying one page of lines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "bench/BareCost.h"
#include "dialogs/setup/IOBrowserDialog.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "support/SortedNameSource.h"
#include "support/TestDriver.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

constexpr int kEntries = 100000;

void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_dialogs_setup";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// The application before any widget of the setting.
struct ApplicationFirst {
  ApplicationFirst() { EnsureApplication(); }
};

struct Setting : ApplicationFirst {
  Setting() : names(testsupport::SortedNameSource::Numbered(kEntries)) {
    driver = MakeTestDriver();
    context.SetDriver(driver.get());
    context.SetTagLink(&names);
    address = new QLineEdit(&holder);
    comment = new QLineEdit(&holder);
    group.Attach(nullptr, address, nullptr, nullptr, nullptr, comment, &signal);
    address->setText("D50000");
  }
  FixedContext context;
  std::unique_ptr<DPLCDriver> driver;
  testsupport::SortedNameSource names;
  QWidget holder;
  QLineEdit* address = nullptr;
  QLineEdit* comment = nullptr;
  IOProperty signal;
  IOSignalFieldGroup group;
  std::vector<std::pair<std::string, std::string>> plain = testsupport::SortedNameSource::Numbered(kEntries);
};

Setting& TheSetting() {
  static Setting* s = new Setting;
  return *s;
}

// The bare work: one page of "address<tab>name" lines from a vector.
size_t FormatPage(const Setting& s, size_t from, size_t lines) {
  std::vector<std::string> page;
  for (size_t i = from; i < from + lines && i < s.plain.size(); ++i)
    page.push_back(s.plain[i].first + "\t" + s.plain[i].second);
  benchmark::DoNotOptimize(page.data());
  return page.size();
}

void BM_IOBrowserOpen(benchmark::State& state) {
  Setting& s = TheSetting();
  size_t page = 0;
  RunBesideBareCost(
      state, "openings", 1,
      [&] {
        CDiaIOBrowser dlg(s.group);
        dlg.InitDialog();
        page = dlg.Page().Lines().size();
        benchmark::DoNotOptimize(page);
      },
      [&] { FormatPage(s, 50000, page ? page : 20); });
}
BENCHMARK(BM_IOBrowserOpen)->Unit(benchmark::kMillisecond);

void BM_IOBrowserPageDown(benchmark::State& state) {
  Setting& s = TheSetting();
  CDiaIOBrowser dlg(s.group);
  dlg.InitDialog();
  const size_t lines = dlg.Page().Lines().size();
  size_t at = 0;
  RunBesideBareCost(
      state, "pages", 1,
      [&] {
        dlg.PressScroll(CDiaIOBrowser::kPageDown);
        dlg.ReleaseScroll(CDiaIOBrowser::kPageDown);
      },
      [&] {
        at = (at + lines) % (kEntries - lines);
        FormatPage(s, at, lines);
      });
}
BENCHMARK(BM_IOBrowserPageDown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
