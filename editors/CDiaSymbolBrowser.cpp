/*
 * Lets the user walk through folders, previews the pictures found there and loads the chosen one
 * into a symbol the caller supplies. OpenFolder is the centre: it sets the folder, then refills
 * the drives, the folder list and the pictures from it. Helpers in the namespace symbolbrowser do
 * the file and path work without the dialog. List rows serve as indexes into folders_ and items_,
 * so lists and vectors must be filled in the same order. The target symbol is changed at the end
 * of OnOK, after name and picture have both been accepted.
 */
#include "editors/CDiaSymbolBrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyledItemDelegate>

#include <algorithm>
#include <fstream>

#include "app/ProgressDialog.h"
#include "editors/CDiaCreateSymbol.h"
#include "editors/SymbolNameRules.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolNames.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "model/core/TerminalFolderPath.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace symbolbrowser {

const std::vector<std::string>& PictureExtensions() {
  static const std::vector<std::string> kExtensions = {"bmp", "cmp", "dcx", "fpx", "jpg", "mpt",
                                                       "pcd", "pcx", "png", "tga", "tif"};
  return kExtensions;
}

// Follows the TIFF layout: byte order mark, the check number 42, the offset of the first
// directory, then its 12-byte entries up to the compression tag 259, where 5 means LZW.
// Unreadable, short or differently built files answer false, as does a directory without that tag.
bool IsLzwTiff(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t head[8];
  if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
  const bool little = head[0] == 'I' && head[1] == 'I';
  if (!little && !(head[0] == 'M' && head[1] == 'M')) return false;
  // Bytes are put together in the file's own order: 2A 00 after "II" and 00 2A after "MM" both
  // give 42.
  const auto u16 = [&](const uint8_t* p) { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; };
  const auto u32 = [&](const uint8_t* p) {
    return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                  : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  };
  if (u16(head + 2) != 42) return false;
  in.seekg(u32(head + 4));
  uint8_t countBytes[2];
  if (!in.read(reinterpret_cast<char*>(countBytes), 2)) return false;
  // An entry count past what a real directory holds is a damaged file.
  const int count = std::min(u16(countBytes), 1024);
  for (int i = 0; i < count; ++i) {
    uint8_t e[12];
    if (!in.read(reinterpret_cast<char*>(e), 12)) return false;
    // The value field starts at byte 8 of the entry. The first compression entry settles the
    // answer.
    if (u16(e) == 259) return u16(e + 8) == 5;
  }
  return false;
}

std::vector<PictureFile> ListPictureFiles(const std::string& folder) { return ListPictureFiles(folder, {}); }

// Works in two passes: names and sizes first, then the picture headers. The step callback gets the
// bytes done and the total, and stops the scan by answering false; an empty callback means no
// reports.
std::vector<PictureFile> ListPictureFiles(const std::string& folder, const ScanStep& step) {
  std::vector<PictureFile> out;
  QDir dir(QString::fromStdString(folder));
  if (!dir.exists()) return out;
  // First the candidates by name and their sizes, so that the reading of
  // the headers can show how far it is.
  struct Candidate {
    QFileInfo info;
    bool tiff;
  };
  std::vector<Candidate> candidates;
  uint64_t total = 0;
  for (const std::string& ext : PictureExtensions()) {
    const QStringList pattern{QStringLiteral("*.") + QString::fromStdString(ext)};
    const QFileInfoList files =
        dir.entryInfoList(pattern, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
      if (f.isHidden() || !f.isFile()) continue;
      candidates.push_back({f, ext == "tif"});
      // A negative size counts as 0, since the cast would turn it into a huge total.
      total += static_cast<uint64_t>(std::max<qint64>(f.size(), 0));
    }
  }
  uint64_t done = 0;
  // The first report comes before any header is read. Stopping here gives an empty list, and a
  // folder without candidates makes no report at all.
  if (step && !candidates.empty() && !step(0, total)) return out;
  for (const Candidate& c : candidates) {
    const QFileInfo& f = c.info;
    const std::string path = f.absoluteFilePath().toStdString();
    QImageReader reader(f.absoluteFilePath());
    // The content decides, not the extension, so a PNG file named .bmp is still recognised.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // A size the reader cannot tell is invalid, with negative sides, and fails the tests for more
    // than 0. Formats Qt has no reader for drop out at canRead, whatever PictureExtensions names.
    const bool listed = reader.canRead() && size.width() > 0 && size.height() > 0 &&
                        size.width() <= Dib::kMaxDimension && size.height() <= Dib::kMaxDimension &&
                        !(c.tiff && IsLzwTiff(path));
    if (listed) out.push_back({f.fileName().toStdString(), path, size.width(), size.height()});
    // Refused files count too, so that done reaches the total.
    done += static_cast<uint64_t>(std::max<qint64>(f.size(), 0));
    // Stopping here keeps the pictures found so far.
    if (step && !step(done, total)) break;
  }
  return out;
}

// The picture is limited to the screen height, then the whole entry to 255. With text 27 and
// screen 240, a picture of 100 gives 127, while one of 300 counts as 240 and 267 is cut to 255. A
// screen height of 0 sets no limit of its own.
int EntryHeight(int textHeight, int pictureHeight, int screenHeight) {
  const int picture = screenHeight > 0 ? std::min(pictureHeight, screenHeight) : pictureHeight;
  return std::min(255, textHeight + picture);
}

// Cuts at the first dot, so "pump.v2.bmp" proposes "pump"; a name without a dot stays whole. A
// maxLength of 0 or less does not shorten.
std::string ProposedName(const std::string& fileName, int maxLength) {
  std::string name = fileName.substr(0, fileName.find('.'));
  if (maxLength > 0 && static_cast<int>(name.size()) > maxLength) name.resize(static_cast<size_t>(maxLength));
  return name;
}

// Lists the path from the root down, then the subfolders. Kind 21 is a folder above, 22 the open
// one, 20 a subfolder. For "/home/a" this gives "/" at level 0, "home" at 1, "a" at 2 as kind 22,
// and the subfolders at 3.
std::vector<FolderEntry> FolderEntries(const std::string& folder) {
  std::vector<FolderEntry> out;
  const QString clean = QDir::cleanPath(QString::fromStdString(folder));
  const QStringList parts = clean.split('/', Qt::SkipEmptyParts);
  out.push_back({"/", 21, 0});
  for (int i = 0; i < parts.size(); ++i) out.push_back({parts[i].toStdString(), 21, i + 1});
  // The last path entry is the open folder; for the root itself that is the "/" entry, so the list
  // has an entry of kind 22 in every case.
  out.back().kind = 22;
  const int level = out.back().level + 1;
  const QStringList subs = QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& s : subs)
    if (!s.startsWith('.')) out.push_back({s.toStdString(), 20, level});
  return out;
}

// An empty answer means there is nowhere to go, as for the folder already open. From "/a/b/c" the
// entry "b" of kind 21 leads to "/a/b", and a subfolder "d" to "/a/b/c/d".
std::string FolderTarget(const std::string& current, const FolderEntry& entry) {
  if (entry.kind == 22) return {};
  if (entry.kind == 20) return (QDir(QString::fromStdString(current)).filePath(QString::fromStdString(entry.text))).toStdString();
  if (entry.level == 0) return "/";
  // The path cut after the first part of that name.
  const QStringList parts = QDir::cleanPath(QString::fromStdString(current)).split('/', Qt::SkipEmptyParts);
  std::string target;
  for (const QString& p : parts) {
    target += "/" + p.toStdString();
    if (p.toStdString() == entry.text) break;
  }
  return target.empty() ? "/" : target;
}

std::vector<std::string> Roots() {
  std::vector<std::string> out{"/", QDir::homePath().toStdString()};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    const std::string root = v.rootPath().toStdString();
    // Volumes already listed are passed over, such as the one mounted at "/".
    if (std::find(out.begin(), out.end(), root) == out.end()) out.push_back(root);
  }
  return out;
}

}  // namespace symbolbrowser

namespace {

namespace sb = symbolbrowser;

constexpr ControlSpec kControls[] = {
    {862, ControlKind::Static, "Symbols:", 7, 7, 100, 8},
    {CDiaSymbolBrowser::kSymbols, ControlKind::ListBox, nullptr, 7, 18, 140, 150},
    {884, ControlKind::Static, "Drives:", 155, 7, 100, 8},
    {CDiaSymbolBrowser::kDrives, ControlKind::ComboDropList, nullptr, 155, 18, 120, 100},
    {885, ControlKind::Static, "Directories:", 155, 36, 100, 8},
    {CDiaSymbolBrowser::kFolders, ControlKind::ListBox, nullptr, 155, 47, 120, 121},
    {CDiaSymbolBrowser::kHiddenDrives, ControlKind::ListBox, nullptr, 155, 47, 10, 10, kStyleHidden},
    {1, ControlKind::DefPushButton, "OK", 283, 18, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 283, 36, 50, 14},
};
const DialogTemplate kTemplate{CDiaSymbolBrowser::kTemplateId, "Symbol browser", 340, 175, kControls};

// Shared by all browsers of the running program. OpenFolder sets it, so the next browser starts in
// the last opened folder even after Cancel.
std::string g_remembered;

// Answers 0 without a terminal or screen information, which EntryHeight takes as no screen limit.
int ScreenHeight() {
  TerminalModel* t = GetCurrentTerminal();
  TerminalScreenInfo* s = t ? t->GetScreenInfo() : nullptr;
  return s ? s->GetHeight() : 0;
}

// Draws an entry: its file name, and below it the preview in the
// terminal's colours, made when first shown.
class EntryDelegate : public QStyledItemDelegate {
 public:
  explicit EntryDelegate(CDiaSymbolBrowser& browser) : browser_(browser) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    p->fillRect(option.rect, selected ? pal.highlight() : pal.base());
    p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    const QFontMetrics fm(option.font);
    p->drawText(option.rect.topLeft() + QPoint(2, fm.ascent()), index.data().toString());
    BitmapFileItem* item = browser_.Entry(index.row());
    const Dib* dib = item ? item->GetDIB() : nullptr;
    if (dib) {
      // The preview starts below the name and is clipped to the entry, not scaled: a picture
      // taller than the room left shows its upper part.
      const QRect at(option.rect.topLeft() + QPoint(2, fm.height() + fm.descent() + fm.leading()),
                     QSize(dib->GetWidth(), dib->GetHeight()));
      PaintDIB(*p, at.intersected(option.rect), *dib, QRect(0, 0, at.intersected(option.rect).width(),
                                                                at.intersected(option.rect).height()));
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(pal.text().color(), 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics fm(option.font);
    BitmapFileItem* item = browser_.Entry(index.row());
    // Room for two lines of text plus the leading. With ascent 10, descent 3 and leading 1 this is
    // 10 + 3 + 13 + 1 = 27, and paint starts the preview at 13 + 3 + 1 = 17.
    const int text = fm.ascent() + fm.descent() + fm.height() + fm.leading();
    return QSize(option.rect.width(), sb::EntryHeight(text, item ? item->GetHeight() : 0, ScreenHeight()));
  }

 private:
  CDiaSymbolBrowser& browser_;
};

}  // namespace

std::string CDiaSymbolBrowser::RememberedFolder() { return g_remembered; }
void CDiaSymbolBrowser::SetRememberedFolder(const std::string& folder) { g_remembered = folder; }

CDiaSymbolBrowser::CDiaSymbolBrowser(DSymbol& target, QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), target_(target) {
  symbols_ = FindControlAs<QListWidget>(*this, kSymbols);
  folderList_ = FindControlAs<QListWidget>(*this, kFolders);
  drives_ = FindControlAs<QComboBox>(*this, kDrives);
  if (symbols_) {
    symbols_->setItemDelegate(new EntryDelegate(*this));
    // Entry heights differ with the pictures, so the list must ask for the size of each row.
    symbols_->setUniformItemSizes(false);
    connect(symbols_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
  }
  if (folderList_)
    connect(folderList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      const int row = folderList_->row(item);
      if (row < 0 || row >= static_cast<int>(folders_.size())) return;
      // The target is a string of its own because OpenFolder refills folders_ and clears the list,
      // which deletes the activated item while this handler still runs.
      const std::string target = sb::FolderTarget(folder_, folders_[static_cast<size_t>(row)]);
      if (target.empty()) return;
      // A folder that cannot be entered leaves the list as it was.
      if (QDir(QString::fromStdString(target)).isReadable()) OpenFolder(target);
    });
  if (drives_)
    connect(drives_, &QComboBox::activated, this, [this](int index) {
      const std::string root = drives_->itemText(index).toStdString();
      if (QDir(QString::fromStdString(root)).isReadable())
        OpenFolder(root);
      else
        FillDrives();
    });
}

CDiaSymbolBrowser::~CDiaSymbolBrowser() = default;

int CDiaSymbolBrowser::EntryCount() const { return static_cast<int>(items_.size()); }

// Answers null for a row without an item. The delegate relies on this while list and items are
// being refilled.
BitmapFileItem* CDiaSymbolBrowser::Entry(int row) const {
  return row >= 0 && row < EntryCount() ? items_[static_cast<size_t>(row)].get() : nullptr;
}

void CDiaSymbolBrowser::Init() {
  SetChangeTracking(false);
  std::string start = g_remembered;
  // The remembered folder may have been removed since. The terminal's symbol folder is tried next,
  // then the home folder.
  if (start.empty() || !QDir(QString::fromStdString(start)).exists()) {
    TerminalFolderPath symbolFolder;
    start = symbolFolder.BuildSymbolFolder() > 0 ? symbolFolder.GetPath() : QDir::homePath().toStdString();
  }
  OpenFolder(start);
  if (folderList_) folderList_->setFocus(Qt::OtherFocusReason);
}

void CDiaSymbolBrowser::OpenFolder(const std::string& folder) {
  // folder_ is set first because the three fill steps below read it.
  folder_ = QDir::cleanPath(QString::fromStdString(folder)).toStdString();
  g_remembered = folder_;
  FillDrives();
  FillFolders();
  Scan();
}

void CDiaSymbolBrowser::FillDrives() {
  if (!drives_) return;
  drives_->clear();
  int current = 0;
  size_t best = 0;
  // For "/home/x/pics" both "/" and "/home/x" match, and the longer one is selected. If no root
  // matches, the first stays selected.
  for (const std::string& root : sb::Roots()) {
    drives_->addItem(QString::fromStdString(root));
    // The root the folder lies under, the longest that matches.
    if (folder_.rfind(root, 0) == 0 && root.size() >= best) {
      best = root.size();
      current = drives_->count() - 1;
    }
  }
  // Setting the index in code does not send activated, so refilling does not open a folder again.
  drives_->setCurrentIndex(current);
}

void CDiaSymbolBrowser::FillFolders() {
  if (!folderList_) return;
  // Rows and folders_ share their order; the activation handler finds the entry by its row number.
  folders_ = sb::FolderEntries(folder_);
  folderList_->clear();
  int currentRow = 0;
  for (size_t i = 0; i < folders_.size(); ++i) {
    const sb::FolderEntry& e = folders_[i];
    auto* item = new QListWidgetItem(QString(e.level * 2, ' ') + QString::fromStdString(e.text));
    item->setIcon(style()->standardIcon(e.kind == 22 ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
    folderList_->addItem(item);
    if (e.kind == 22) currentRow = static_cast<int>(i);
  }
  folderList_->setCurrentRow(currentRow);
  folderList_->setToolTip(QString::fromStdString(folder_));
}

void CDiaSymbolBrowser::Scan() {
  // Items and rows are cleared together, so no old row can lead to an item of the new folder.
  items_.clear();
  if (symbols_) symbols_->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Reading the headers of a large folder takes a while: it shows how far
  // it is, and Cancel keeps what was found so far.
  std::unique_ptr<ProgressDialog> progress;
  // The progress window is made at the first report, when the total is known; a folder without
  // candidates therefore shows none.
  const sb::ScanStep step = [this, &progress](uint64_t done, uint64_t total) {
    if (!progress) {
      progress = std::make_unique<ProgressDialog>(this);
      progress->SetText("Scanning directory for symbols...");
      progress->EnableCancel(true);
      progress->SetTotal(static_cast<size_t>(total));
    }
    progress->SetPosition(static_cast<size_t>(done));
    return !progress->IsCancelled();
  };
  const std::vector<sb::PictureFile> files = sb::ListPictureFiles(folder_, step);
  progress.reset();
  QApplication::restoreOverrideCursor();
  for (const sb::PictureFile& f : files) {
    // Item and row are added in step, which lets Entry find the picture by its row number.
    items_.push_back(std::make_unique<BitmapFileItem>(f.name, f.path, BitmapFileItem::MakeInfo(f.width, f.height)));
    if (symbols_) symbols_->addItem(QString::fromStdString(f.name));
  }
  // With no picture to choose, OK is disabled.
  if (QWidget* ok = Control(1)) ok->setEnabled(!items_.empty());
}

void CDiaSymbolBrowser::OnOK() {
  const int row = symbols_ ? symbols_->currentRow() : -1;
  // A list can have a current row that is not selected, so both are checked.
  const bool chosen = symbols_ && row >= 0 && symbols_->item(row) && symbols_->item(row)->isSelected();
  if (!chosen) {
    // With no pictures there is nothing to select, so the dialog closes as cancelled instead of
    // asking for a selection.
    if (items_.empty()) {
      done(QDialog::Rejected);
      return;
    }
    ShowMessage("Please make a selection!", {}, PromptIcon::None);
    return;
  }
  BitmapFileItem* item = Entry(row);
  // The preview is loaded before the name is asked for, so an unreadable picture fails before the
  // user has typed anything.
  if (!item || !item->GetDIB()) {
    ShowMessage("Failed to load symbol", {}, PromptIcon::None);
    return;
  }
  std::string name = sb::ProposedName(item->GetDisplayName(), MaxSymbolNameLength());
  name = AnsiToTerminalOem(name);
  // name goes in as the proposal and comes back as the name taken. Cancel there returns to the
  // open browser.
  if (!AskCreateSymbolName(name, this)) return;
  // The picture is loaded into a symbol of its own, so that a cancelled or failed load leaves
  // target_ unchanged.
  DSymbol loaded;
  std::string fileName = AnsiToTerminalOem(item->GetDisplayName());
  if (TerminalUsesUpperCaseSymbolNames()) fileName = UpperCaseSymbolName(fileName);
  loaded.SetName(fileName);
  loaded.m_MaskColor.Set(SymbolMaskColorProperty::kNone);
  const int loadedPicture = loaded.LoadPictureFile(item->GetPath(), true);
  // Giving up at the colour question is the user's choice, not a failure:
  // the browser stays open for another picture.
  if (loadedPicture == DSymbol::kPictureCancelled) return;
  if (loadedPicture != 1) {
    ShowMessage("Failed to load symbol", {}, PromptIcon::None);
    return;
  }
  target_.Assign(loaded);
  // The chosen name must be set after Assign, because loaded carries the file's name.
  target_.SetName(name);
  target_.m_DateCreated.Set(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
  done(QDialog::Accepted);
}

void RegisterSymbolBrowser() {
  RegisterDialog(CDiaSymbolBrowser::kTemplateId, [](DialogRequest& r) {
    // A request without an object, or with one that is no DSymbol, is answered as rejected and no
    // dialog opens.
    auto* symbol = dynamic_cast<DSymbol*>(static_cast<DBase*>(r.object));
    if (!symbol) return int(QDialog::Rejected);
    CDiaSymbolBrowser dlg(*symbol, r.parent);
    return dlg.DoModal();
  });
}
