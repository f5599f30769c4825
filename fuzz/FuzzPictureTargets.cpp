// Picture files from outside: the symbol browser lists a folder's pictures,
// shows each one's preview and turns the chosen one into a new symbol; the
// symbol editor takes a picture from the clipboard (which another program
// filled) and stores it into its symbol. Each picture goes to a graphic
// terminal of one of the colour counts (2, 16 and 256 colours); the symbol
// made is the user's from then on, so the project holding it must save, open and save
// again to the same bytes.

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>

#include <memory>
#include <string>

#include "editors/CDiaSymbolBrowser.h"
#include "editors/CSymbolView.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzViews.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalModel.h"
#include "ui/BitmapFileItem.h"

namespace fuzz {

namespace {

// The symbol editor's Paste.
constexpr int kPasteCommand = 57637;

// The first graphic terminal type of each colour count.
const std::vector<int>& PictureTerminals() {
  static const std::vector<int> types = [] {
    std::vector<int> out;
    for (int colors : {2, 16, 256})
      for (int type : TerminalTypes()) {
        std::unique_ptr<DProject> project = NewProject(type);
        TerminalModel* terminal = project ? project->GetTerminal() : nullptr;
        const TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
        if (screen && screen->IsGraphic() && screen->GetColorCount() == colors && terminal->GetDSymbolCodec()) {
          out.push_back(type);
          break;
        }
      }
    return out;
  }();
  return types;
}

// The one of them a picture goes to (by its length), so that each input
// costs one project: the seeds' pictures reach all three.
int PictureTerminal(const std::string& input) {
  const std::vector<int>& types = PictureTerminals();
  return types.empty() ? 0 : types[input.size() % types.size()];
}

// The file name a picture of these bytes gets: an extension the browser
// lists, the one of its own format where it has one.
std::string PictureFileName(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray format = QImageReader::imageFormat(&buffer);
  if (format == "png" || format == "bmp") return "picture." + format.toStdString();
  if (format == "jpeg") return "picture.jpg";
  if (format == "tiff") return "picture.tif";
  return "picture.pcx";
}

DSymbolContainer* SymbolsOf(DProject& project) {
  ProjectAccess* access = ProjectAccess::Find(&project);
  return access ? access->GetSymbolContainer() : nullptr;
}

// The browser: the folder listed, each entry's preview made, and the
// picture turned into a new symbol of the project as its OK does.
void BrowsePicture(const std::string& input) {
  const std::string path = WriteScratchFile(PictureFileName(input), input);
  std::unique_ptr<DProject> project = NewProject(PictureTerminal(input));
  if (!project) return;
  CurrentProjectScope current(project.get());
  DSymbolContainer* symbols = SymbolsOf(*project);
  if (!symbols) return;
  for (const symbolbrowser::PictureFile& file : symbolbrowser::ListPictureFiles(ScratchFolder())) {
    BitmapFileItem item(file.name, file.path, BitmapFileItem::MakeInfo(file.width, file.height));
    if (!item.GetDIB()) continue;
    DSymbol loaded;
    loaded.SetName("PICTURE");
    loaded.m_MaskColor.Set(SymbolMaskColorProperty::kNone);
    if (loaded.LoadPictureFile(file.path, true) != 1) continue;
    std::unique_ptr<DSymbol> fresh(symbols->CreateSymbol());
    fresh->Assign(loaded);
    fresh->SetName("PICTURE");
    symbols->AddSymbol(*fresh);
  }
  ExpectProjectRoundTrips(*project);
}

// The editor: a picture pasted into a symbol and stored into the project.
void PastePicture(const std::string& input) {
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(input.data()), static_cast<int>(input.size()));
  FuzzDocument d(PictureTerminal(input));
  if (!d.Project()) return;
  CurrentProjectScope current(d.Project());
  DSymbolContainer* symbols = SymbolsOf(*d.Project());
  std::unique_ptr<DSymbol> fresh(symbols ? symbols->CreateSymbol() : nullptr);
  if (!fresh) return;
  fresh->SetName("EDITED");
  DSymbol* symbol = fresh->CreateBitmap(16, 12) ? symbols->AddSymbol(*fresh) : nullptr;
  if (!symbol) return;
  auto* data = new QMimeData;
  if (!image.isNull()) data->setImageData(image);
  QGuiApplication::clipboard()->setMimeData(data);
  SetPendingSymbol(symbol, false);
  {
    CSymbolView view(*d.Doc());
    view.OnInitialUpdate();
    view.OnCommand(kPasteCommand);
    view.StoreIntoProject();
  }
  QGuiApplication::clipboard()->clear();
  ExpectProjectRoundTrips(*d.Project());
}

// Pictures of every kind Qt reads and writes: few colours and many, with
// and without a palette, with transparency, in each format.
Seeds PictureSeeds() {
  Seeds seeds;
  QImage picture(24, 16, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.fillRect(2, 2, 10, 6, Qt::red);
    painter.fillRect(8, 6, 12, 8, QColor(0, 128, 255, 200));
    painter.drawLine(0, 15, 23, 0);
  }
  const struct {
    const char* name;
    const char* format;
    QImage::Format pixels;
  } kinds[] = {
      {"rgb.bmp", "bmp", QImage::Format_RGB32},        {"mono.bmp", "bmp", QImage::Format_Mono},
      {"indexed.bmp", "bmp", QImage::Format_Indexed8}, {"argb.png", "png", QImage::Format_ARGB32},
      {"indexed.png", "png", QImage::Format_Indexed8}, {"gray.png", "png", QImage::Format_Grayscale8},
      {"mono.png", "png", QImage::Format_Mono},        {"photo.jpg", "jpeg", QImage::Format_RGB32},
      {"anim.gif", "gif", QImage::Format_Indexed8},    {"pixmap.ppm", "ppm", QImage::Format_RGB32},
      {"bits.xbm", "xbm", QImage::Format_Mono},        {"pixmap.xpm", "xpm", QImage::Format_Indexed8},
  };
  for (const auto& kind : kinds) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind.format);
    if (!writer.canWrite() || !writer.write(picture.convertToFormat(kind.pixels))) continue;
    seeds.push_back({kind.name, bytes.toStdString()});
  }
  return seeds;
}

}  // namespace

std::vector<Target> PictureTargets() {
  return {
      {"symbol_browser", &BrowsePicture, &PictureSeeds},
      {"symbol_editor_paste", &PastePicture, &PictureSeeds},
  };
}

}  // namespace fuzz
