// The symbol browser: what a folder lists, the entry heights, the folder
// list's targets, and the dialog driven through its widgets (an empty
// folder, the proposed name through Create Symbol, a file that fails at OK).

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "app/ProgressDialog.h"
#include "editors/CDiaCreateSymbol.h"
#include "editors/CDiaSymbolBrowser.h"
#include "editors/SymbolFixture.h"
#include "ui/DialogTemplate.h"

namespace symboltest {
namespace {

namespace sb = symbolbrowser;

// The format is fixed to BMP whatever the extension of path says, so a test can give a file a name
// that does not match its content.
void WritePicture(const QString& path, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(path, "BMP"));
}

// A little-endian TIFF header whose first directory names a compression.
void WriteTiffHeader(const QString& path, int compression) {
  // Only the low byte of compression is stored, so the value must stay below 256; the tests pass 5
  // and 1.
  const uint8_t bytes[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x03, 0x01, 3, 0, 1, 0, 0, 0,
                           static_cast<uint8_t>(compression), 0, 0, 0, 0, 0, 0, 0};
  // Binary mode keeps the bytes from newline translation. The stream is a temporary, so the file
  // is closed and complete when the statement ends.
  std::ofstream(path.toStdString(), std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Each test gets its own empty temporary folder and an empty target symbol. The target is a
// member, so it outlives the browsers the tests create as locals and can be checked after the
// dialog has ended.
class SymbolBrowser : public SymbolTest {
 protected:
  // The base SetUp runs first because it makes the project and the terminal current. A fatal
  // failure in either step keeps the test body from running.
  void SetUp() override {
    SymbolTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // A browser on the folder, shown, taking its picture into target.
  std::unique_ptr<CDiaSymbolBrowser> Open() {
    auto dlg = std::make_unique<CDiaSymbolBrowser>(target);
    // EXPECT and not ASSERT, since the fatal macros can't be used in a function that returns a
    // value.
    EXPECT_TRUE(dlg->InitDialog());
    // The scan runs to its end inside this call, before the dialog is shown. A test that wants to
    // act during the scan must therefore set up its timer before it calls Open.
    dlg->OpenFolder(dir.path().toStdString());
    uitest::ShowActive(*dlg);
    return dlg;
  }
  QTemporaryDir dir;
  DSymbol target;
};

// Of the files below only two are listed, sorted by name and not by the order of writing. The
// hidden file, the unreadable one, the folder with a picture's name and both TIFF files, which
// have a header and no picture, drop out.
TEST_F(SymbolBrowser, AFolderListsItsReadablePicturesByExtension) {
  WritePicture(File("b.png"), 4, 3);
  WritePicture(File("a.bmp"), 5, 2);
  WritePicture(File(".hidden.bmp"), 5, 2);
  std::ofstream(File("broken.bmp").toStdString()) << "not a picture";
  WriteTiffHeader(File("lzw.tif"), 5);
  WriteTiffHeader(File("plain.tif"), 1);
  QDir(dir.path()).mkdir("sub.bmp");
  const std::vector<sb::PictureFile> files = sb::ListPictureFiles(dir.path().toStdString());
  std::vector<std::string> names;
  for (const sb::PictureFile& f : files) names.push_back(f.name);
  // b.png is a BMP by its content: the content decides, the name lists it.
  EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "b.png"}));
  EXPECT_EQ(files[0].width, 5);
  EXPECT_TRUE(sb::IsLzwTiff(File("lzw.tif").toStdString()));
  EXPECT_FALSE(sb::IsLzwTiff(File("plain.tif").toStdString()));
  EXPECT_FALSE(sb::IsLzwTiff(File("a.bmp").toStdString()));
}

TEST_F(SymbolBrowser, TheScanTellsHowFarItIsAndStopsWhenAsked) {
  std::vector<std::pair<uint64_t, uint64_t>> steps;
  // Runs a scan and leaves its progress reports in steps. The callback's result says whether to go
  // on: with stopAfter 1 the first report gives 1 <= 1 and continues, the second gives 2 <= 1 and
  // stops, so one file has been read.
  const auto record = [&](int stopAfter) {
    steps.clear();
    return sb::ListPictureFiles(dir.path().toStdString(), [&, stopAfter](uint64_t done, uint64_t total) {
      steps.emplace_back(done, total);
      return static_cast<int>(steps.size()) <= stopAfter;
    });
  };
  EXPECT_TRUE(record(99).empty());
  EXPECT_TRUE(steps.empty()) << "an empty folder shows no progress";
  WritePicture(File("a.bmp"), 5, 2);
  WritePicture(File("b.bmp"), 4, 3);
  std::ofstream(File("broken.bmp").toStdString()) << "not a picture";
  // The 13 is the length of "not a picture". The broken file counts towards the total although it
  // is never listed.
  const uint64_t total = QFileInfo(File("a.bmp")).size() + QFileInfo(File("b.bmp")).size() + 13;
  EXPECT_EQ(record(99).size(), 2u);
  ASSERT_EQ(steps.size(), 4u) << "before the first file and after each one";
  EXPECT_EQ(steps.front(), std::make_pair(uint64_t{0}, total));
  EXPECT_EQ(steps.back(), std::make_pair(total, total));
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);
  struct Stop {
    int after;
    size_t listed;
  };
  for (const Stop& c : {Stop{0, 0}, Stop{1, 1}, Stop{2, 2}}) EXPECT_EQ(record(c.after).size(), c.listed) << c.after;
}

TEST_F(SymbolBrowser, CancelOfTheScanKeepsTheEntriesFoundSoFar) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) WritePicture(File(name), 4, 3);
  QString title;
  bool cancelEnabled = false;
  QTimer press;
  press.setInterval(0);
  // The timer fires whenever the scan lets events through. It waits for a position above 0, so
  // that one file is done before Cancel is pressed, and stops itself first so that the press
  // happens once.
  QObject::connect(&press, &QTimer::timeout, [&] {
    ProgressDialog* progress = ProgressDialog::Current();
    if (!progress || progress->GetPosition() == 0) return;
    press.stop();
    // The title is copied here because the progress dialog is gone by the time Open returns.
    title = progress->windowTitle();
    auto* cancel = FindControlAs<QPushButton>(*progress, 2);
    cancelEnabled = cancel && cancel->isEnabled();
    if (cancel) cancel->click();
  });
  press.start();
  std::unique_ptr<CDiaSymbolBrowser> browser = Open();
  EXPECT_EQ(title, "Scanning directory for symbols...");
  EXPECT_TRUE(cancelEnabled);
  EXPECT_EQ(browser->EntryCount(), 1) << "the scan ends at Cancel";
  EXPECT_EQ(ProgressDialog::Current(), nullptr);
  EXPECT_TRUE(browser->isEnabled());
  EXPECT_TRUE(browser->Control(1)->isEnabled());
  // A cancelled scan leaves nothing behind: the same folder opened again lists all three files.
  browser->OpenFolder(dir.path().toStdString());
  EXPECT_EQ(browser->EntryCount(), 3);
  browser->OnCancel();
}

TEST_F(SymbolBrowser, EntryHeightsNamesAndFolderTargets) {
  // The height is the first value plus the picture's, limited twice: 20 + 280 = 300 is cut to 255,
  // and a picture of 600 on a screen of 64 counts as 64, giving 84.
  EXPECT_EQ(sb::EntryHeight(20, 280, 480), 255);
  EXPECT_EQ(sb::EntryHeight(20, 100, 480), 120);
  EXPECT_EQ(sb::EntryHeight(20, 600, 64), 84) << "the picture no higher than the screen";
  struct NameCase {
    const char* file;
    int max;
    const char* proposed;
  };
  // The name ends at the first dot, not the last, and is then cut to the limit. A limit of 0 does
  // not cut it to nothing.
  for (const NameCase& c : {NameCase{"Truck.old.bmp", 8, "Truck"}, NameCase{"Excavator.bmp", 7, "Excavat"},
                            NameCase{"Excavator.bmp", 8, "Excavato"}, NameCase{"x.bmp", 0, "x"}})
    EXPECT_EQ(sb::ProposedName(c.file, c.max), c.proposed) << c.file;
  // Kind 21 is a part of the open path, 22 the open folder itself, which has no target, and 20 a
  // folder below it. The target of a part is found by its text, so a repeated name leads to its
  // first place in the path.
  const sb::FolderEntry second{"data", 21, 3};
  EXPECT_EQ(sb::FolderTarget("/data/x/data/y", second), "/data") << "the first part of that name";
  EXPECT_EQ(sb::FolderTarget("/data/x/data/y", sb::FolderEntry{"/", 21, 0}), "/");
  EXPECT_EQ(sb::FolderTarget("/data/x", sb::FolderEntry{"x", 22, 2}), "");
  EXPECT_EQ(sb::FolderTarget("/data/x", sb::FolderEntry{"sub", 20, 3}), "/data/x/sub");
  const std::vector<sb::FolderEntry> entries = sb::FolderEntries(dir.path().toStdString());
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries.front().text, "/");
  EXPECT_EQ(entries.back().kind, 22);
}

TEST_F(SymbolBrowser, AnEmptyFolderDisablesOkAndOkByKeyboardCancels) {
  std::unique_ptr<CDiaSymbolBrowser> browser = Open();
  CDiaSymbolBrowser& dlg = *browser;
  EXPECT_EQ(dlg.EntryCount(), 0);
  EXPECT_FALSE(dlg.Control(1)->isEnabled());
  // Called directly because the disabled button can't be clicked, while the keyboard can still
  // reach accept.
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  // The folder is remembered even though the dialog ended as cancelled.
  EXPECT_EQ(CDiaSymbolBrowser::RememberedFolder(), QDir::cleanPath(dir.path()).toStdString());
}

TEST_F(SymbolBrowser, TheChosenFileBecomesTheSymbolUnderTheNameTaken) {
  // With four characters allowed, "Truck.old.bmp" becomes "Truck" at the first dot and then
  // "Truc".
  terminal->rules.maxName = 4;
  WritePicture(File("Truck.old.bmp"), 6, 4);
  std::unique_ptr<CDiaSymbolBrowser> browser = Open();
  CDiaSymbolBrowser& dlg = *browser;
  ASSERT_EQ(dlg.EntryCount(), 1);
  auto* list = FindControlAs<QListWidget>(dlg, CDiaSymbolBrowser::kSymbols);
  list->setCurrentRow(0);
  std::string proposed;
  // Must be set up before OnOK, which runs the name dialog in its own loop and returns only when
  // that has closed.
  WhenShown<CDiaCreateSymbol>([&](CDiaCreateSymbol& create) {
    auto* edit = FindControlAs<QLineEdit>(create, CDiaCreateSymbol::kNameEdit);
    proposed = edit->text().toStdString();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  dlg.OnOK();
  EXPECT_EQ(proposed, "Truc");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(target.GetName(), "Truc");
  ASSERT_NE(target.GetDIB(), nullptr);
  EXPECT_EQ(target.GetDIB()->GetWidth(), 6);
  EXPECT_EQ(target.m_MaskColor.Get(), SymbolMaskColorProperty::kNone);
  EXPECT_EQ(target.m_DateCreated.Get().size(), 10u);
}

TEST_F(SymbolBrowser, AFileThatFailsAtOkKeepsTheBrowser) {
  WritePicture(File("pump.bmp"), 6, 4);
  // Opened while the file is still good; otherwise it would not be listed and could not be chosen.
  std::unique_ptr<CDiaSymbolBrowser> browser = Open();
  CDiaSymbolBrowser& dlg = *browser;
  ASSERT_EQ(dlg.EntryCount(), 1);
  // The file is spoilt after it was listed.
  std::ofstream(File("pump.bmp").toStdString(), std::ios::trunc) << "gone";
  FindControlAs<QListWidget>(dlg, CDiaSymbolBrowser::kSymbols)->setCurrentRow(0);
  prompt.asked.clear();
  // The preview was made while the list showed; the name is asked first.
  WhenShown<CDiaCreateSymbol>([](CDiaCreateSymbol& create) { create.OnOK(); });
  dlg.OnOK();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Failed to load symbol");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(target.GetDIB(), nullptr);
  dlg.OnCancel();
}

}  // namespace
}  // namespace symboltest
