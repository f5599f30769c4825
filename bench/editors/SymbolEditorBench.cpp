// The symbol editor and manager: a pen step at zoom 10 on a 320 x 240
// symbol (the pixels and the repainted rectangle), an undo snapshot of a
// 640 x 480 symbol, the manager's list of a project with 2,000 symbols, and
// a folder of 500 picture files listed for the browser (previews on
// demand). Beside each, the bare cost of the same work in the same run:
// the same pixels set in a plain buffer, the same bytes copied, the same
// rows put into a plain tree widget, the same files' headers read.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/BareCost.h"
#include "app/Document.h"
#include "app/ProgramSetup.h"
#include "editors/CDiaSymbolBrowser.h"
#include "editors/SymbolEditEngine.h"
#include "model/contents/Main.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ProjectTestHardware.h"
#include "support/QtTestApplication.h"
#include "support/TestProfile.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewSymbol.h"

namespace {

std::unique_ptr<Dib> Picture(int w, int h) {
  auto dib = Dib::Create(w, h, 8);
  FillDIB(*dib, 15);
  return dib;
}

SymbolEditEngine::Screen Screen(int w, int h) {
  SymbolEditEngine::Screen s{w, h, 16, {}};
  for (int i = 0; i < 16; ++i) s.palette.push_back(qRgb(i * 16, i * 16, i * 16));
  return s;
}

// One pen step: a move of 12 pixels while the left button is down, and the
// window rectangle the step repaints at zoom 10.
void BM_PenStepAtZoom10(benchmark::State& state) {
  auto dib = Picture(320, 240);
  SymbolEditEngine engine;
  engine.Load(dib.get(), Screen(640, 480), 16);
  engine.SetTool(SymbolEditEngine::kPen);
  engine.LeftDown({0, 120}, true, false);
  int x = 0;
  std::vector<uint8_t> plain(320 * 240, 15);
  int bx = 0;
  QRect repainted;
  RunBesideBareCost(
      state, "steps", 1,
      [&] {
        x = (x + 12) % 320;
        engine.MouseMove({x, 120 + x % 7});
        const QRect p = engine.TakeDirtyPixels();
        repainted = QRect(p.topLeft() * 10 + QPoint(10, 10), QSize(p.width() * 10 + 2, p.height() * 10 + 2));
        benchmark::DoNotOptimize(repainted);
      },
      [&] {
        // The same dozen pixels into a plain buffer.
        bx = (bx + 12) % 320;
        for (int i = 0; i < 12; ++i) plain[static_cast<size_t>(120 * 320 + (bx + i) % 320)] = 0;
        benchmark::DoNotOptimize(plain.data());
      });
}
BENCHMARK(BM_PenStepAtZoom10);

void BM_UndoSnapshot640x480(benchmark::State& state) {
  auto dib = Picture(640, 480);
  SymbolEditEngine engine;
  engine.Load(dib.get(), Screen(640, 480), 16);
  std::vector<uint8_t> copy(dib->GetByteCount());
  RunBesideBareCost(
      state, "snapshots", 1, [&] { engine.PushUndo(); },
      [&] {
        std::memcpy(copy.data(), dib->GetBytes().data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
      });
}
BENCHMARK(BM_UndoSnapshot640x480);

// A document of the shell's with 2,000 symbols of 16 x 16.
struct SymbolProject {
  SymbolProject() {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterProgramTypes();
    DriverIdentity("test_drv", "TEST", "TEST-PLC").SaveAsDefault();
    root = std::make_unique<DMain>();
    // A project of its own: a document template knows only its own
    // documents, so its new document would take the current project of
    // another benchmark's document (and delete it when it closes).
    previous = ReplaceCurrentProject(nullptr);
    doc = tmpl.OpenDocumentFile(nullptr, true);
    auto* symbols = dynamic_cast<DSymbolContainer*>(doc->GetProject()->GetMember(DProject::kSymbols));
    CurrentProjectScope scope(doc->GetProject());
    for (int i = 0; i < 2000; ++i) {
      DSymbol s;
      s.SetName("S" + std::to_string(i));
      s.CreateBitmap(16, 16);
      symbols->AddSymbol(s);
    }
  }
  ~SymbolProject() {
    tmpl.CloseAllDocumentsWithoutAsking();
    ReplaceCurrentProject(previous);
  }
  testsupport::ProjectTestHardware hardware;
  DProject* previous = nullptr;
  std::unique_ptr<DMain> root;
  CJVDocTemplate tmpl;
  CJVWinDoc* doc = nullptr;
};

void BM_SymbolListOf2000(benchmark::State& state) {
  SymbolProject project;
  CViewSymbol view(*project.doc);
  view.OnInitialUpdate();
  QTreeWidget plain;
  plain.setColumnCount(5);
  RunBesideBareCost(
      state, "symbols", 2000, [&] { view.FillList(); },
      [&] {
        plain.clear();
        for (int i = 0; i < 2000; ++i)
          plain.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("S%1").arg(i), QStringLiteral("16"),
                                                     QStringLiteral("16"), QStringLiteral("4"), QString()}));
      });
}
BENCHMARK(BM_SymbolListOf2000)->Unit(benchmark::kMillisecond);

void BM_FolderOf500Pictures(benchmark::State& state) {
  uitest::EnsureApplication();
  QTemporaryDir dir;
  QImage image(32, 24, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int i = 0; i < 500; ++i) image.save(dir.filePath(QStringLiteral("pic%1.bmp").arg(i)), "BMP");
  RunBesideBareCost(
      state, "files", 500,
      [&] { benchmark::DoNotOptimize(symbolbrowser::ListPictureFiles(dir.path().toStdString())); },
      [&] {
        // The same files found and their headers read.
        char header[54];
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
          std::ifstream in(dir.filePath(name).toStdString(), std::ios::binary);
          in.read(header, sizeof header);
          benchmark::DoNotOptimize(header);
        }
      });
}
BENCHMARK(BM_FolderOf500Pictures)->Unit(benchmark::kMillisecond);

}  // namespace
