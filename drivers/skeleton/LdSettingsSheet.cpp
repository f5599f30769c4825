/*
 * Builds and runs the modal settings sheet of a driver library, and supplies the number checks,
 * dialog-unit placement, arrow controls and help lookup around it. Run sets the order: pages load,
 * widgets are created from what was loaded, OK goes through once every page validates, and then
 * the pages store. The sheet owns the pages and the dialog owns their widgets, so page data
 * outlives the widgets that show it. Captions pass through OemToUi and version texts through
 * LdToUi, because the two come in different character sets.
 */
#include "drivers/skeleton/LdSettingsSheet.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "drivers/skeleton/LdDriver.h"
#include "drivers/skeleton/LdResources.h"
#include "drivers/skeleton/LdTables.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"
#include "platform/VersionBlock.h"

QString LdToUi(const std::string& ansi) {
  return QString::fromStdString(CodePage::AnsiToUtf8(ansi));
}

// Accepts digits with spaces around them. A tab, a sign, a space between digits or a blank text is
// refused, and value is then left untouched.
bool LdParseUnsigned(const std::string& text, uint32_t& value) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  size_t e = text.find_last_not_of(' ');
  uint64_t v = 0;
  for (size_t i = b; i <= e; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + static_cast<uint64_t>(text[i] - '0');
    // Tested after each digit, so the 64-bit v cannot wrap however long the text is: "4294967295"
    // passes, "4294967296" stops here.
    if (v > 0xFFFFFFFFull) return false;
  }
  value = static_cast<uint32_t>(v);
  return true;
}

std::string LdCheckUnsigned(const std::string& text, const LdNumberRule& rule) {
  uint32_t value = 0;
  if (!LdParseUnsigned(text, value)) return rule.notNumber ? rule.notNumber : "Please enter a positive integer.";
  if (rule.checkRange && (value < rule.min || value > rule.max))
    return "Please enter an integer between " + crt::Ultoa(rule.min) + " and " + crt::Ultoa(rule.max) + ".";
  return {};
}

namespace {

// The driver's string-table texts are kept for the terminal's character set;
// the widgets show them in the user's.
QString OemToUi(const std::string& oem) {
  return QString::fromStdString(CodePage::OemToUtf8(oem, CodePage::GetCurrentOem()));
}


// Checks every page before the sheet closes with OK.
class SheetDialog : public QDialog {
 public:
  explicit SheetDialog(std::vector<std::unique_ptr<CLdSettingsPage>>& pages) : pages_(pages) {}
  // Pages are checked in tab order, and the first refusal returns without reaching
  // QDialog::accept, so later pages are not checked. Nothing has been stored yet; Run does that
  // after exec returns.
  void accept() override {
    for (auto& page : pages_)
      if (!page->Validate(this)) return;
    QDialog::accept();
  }

 private:
  // The sheet's own list, not a copy, so the dialog must not outlive the sheet.
  std::vector<std::unique_ptr<CLdSettingsPage>>& pages_;
};

}  // namespace

void LdPlaceInDialogUnits(QWidget* widget, int x, int y, int width, int height) {
  QFontMetrics fm(widget->font());
  const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The sample has 52 letters, so dividing by 26 gives twice the average width, and (n + 1) / 2
  // halves it with rounding: an advance of 390 gives 15, then 8.
  const int baseX = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
  const int baseY = fm.height();
  // Multiplying first keeps the fraction until the end: with baseX 7, 222 units give 1554 / 4 =
  // 388 pixels, where 222 / 4 * 7 would give 385.
  widget->setGeometry(x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8);
}

QWidget* LdCreatePageWidget(QWidget* parent, int heightInDialogUnits) {
  auto* page = new QWidget(parent);
  // Never shown; it turns the page size into pixels. CLdVersionPage places its controls at fixed
  // positions without a layout, so the minimum size is what keeps the tab from shrinking below
  // them.
  QWidget probe;
  LdPlaceInDialogUnits(&probe, 0, 0, 222, heightInDialogUnits);
  page->setMinimumSize(probe.size());
  return page;
}

namespace {

// Steps the buddy edit with the arrow keys.
class ArrowKeys : public QObject {
 public:
  ArrowKeys(QLineEdit* edit, std::function<void(int)> step) : QObject(edit), step_(std::move(step)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step_(key == Qt::Key_Up ? 1 : -1);
        // Returning true swallows the key, so the edit itself does not act on it.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> step_;
};

}  // namespace

// Dialog background of the driver libraries: light grey with black text.
void LdApplyDriverPalette(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  pal.setColor(QPalette::WindowText, Qt::black);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

void LdAddOkCancel(QDialog& dialog, QBoxLayout* layout) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(QStringLiteral("2"));
  // accept is virtual, so in the settings sheet this click runs SheetDialog::accept with its page
  // checks.
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

// The buttons and the key filter hold separate copies of step, so whatever it captures must stay
// valid while either the edit or the returned widget exists.
QWidget* LdAttachUpDown(QWidget* parent, QLineEdit* edit, int id, std::function<void(int)> step) {
  auto* upDown = new QWidget(parent);
  upDown->setObjectName(QString::number(id));
  auto* layout = new QVBoxLayout(upDown);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(upDown);
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(upDown);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  QObject::connect(up, &QToolButton::clicked, upDown, [step] { step(1); });
  QObject::connect(down, &QToolButton::clicked, upDown, [step] { step(-1); });
  // The move comes last because both lambdas above still had to copy step.
  edit->installEventFilter(new ArrowKeys(edit, std::move(step)));
  return upDown;
}

// ---- Version page ----

std::string CLdVersionPage::FormatImageVersion(uint32_t v) {
  char buf[32];
  // Bits 24 to 31 are ignored, and the minor byte is padded to two digits: 0x010A00 gives "1.10".
  // The count n marks where the patch byte is appended.
  int n = std::snprintf(buf, sizeof buf, "%u.%02u", (v >> 16) & 0xFF, (v >> 8) & 0xFF);
  if (v & 0xFF) std::snprintf(buf + n, sizeof buf - n, ".%u", v & 0xFF);
  return buf;
}

CLdVersionPage::CLdVersionPage(uint32_t captionId, int listId, bool tall)
    : caption_(LoadDriverOemString(captionId)), listId_(listId), tall_(tall) {
  const std::string path = LdModulePath();
  uint32_t a = 0, b = 0;
  vk_ChkVersion(path.c_str(), &a, &b);
  char text[260] = "";
  vk_GetVerStr(path.c_str(), "FileDescription", text, sizeof text);
  description_ = text;
  char version[260] = "";
  vk_FmtVersion(version, a, b, 0, 1);
  versionLine_ = LdLoadString(5) + " " + version;

  const LdLibraryInfo& lib = LdGetLibraryInfo();
  for (int i = 0; i < lib.protocolCount; ++i) {
    const LdProtocolRecord& p = lib.protocols[i];
    // The list shows what fits the 80-character buffers of the protocol calls.
    if (std::strlen(p.uiName) >= 80 || std::strlen(p.name) >= 80) continue;
    // The row is kept even when the driver information cannot be read; its other two columns then
    // stay blank. The limit above is >= 80 because the terminating zero needs a byte too.
    Row row{p.uiName, {}, {}};
    char description[80];
    int32_t imageVersion = 0, driverId = 0;
    if (LdGetDriverInfoOf(i, description, sizeof description, &imageVersion, &driverId)) {
      row.driver = description;
      row.version = FormatImageVersion(static_cast<uint32_t>(imageVersion));
    }
    rows_.push_back(std::move(row));
  }
}

QWidget* CLdVersionPage::CreateWidget(QWidget* parent) {
  QWidget* page = LdCreatePageWidget(parent, tall_ ? 145 : 106);
  auto* description = new QLabel(LdToUi(description_), page);
  description->setObjectName(QStringLiteral("749"));
  description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LdPlaceInDialogUnits(description, 5, 10, 210, 8);
  auto* version = new QLabel(LdToUi(versionLine_), page);
  version->setObjectName(QStringLiteral("750"));
  version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LdPlaceInDialogUnits(version, 65, 20, 88, 8);
  auto* separator = new QLabel(QString(60, QLatin1Char('_')), page);
  LdPlaceInDialogUnits(separator, 7, 34, 202, 8);

  auto* list = new QTreeWidget(page);
  list->setObjectName(QString::number(listId_));
  list->setRootIsDecorated(false);
  list->setColumnCount(3);
  list->setHeaderLabels({QStringLiteral("Protocol"), QStringLiteral("Driver"), QStringLiteral("Version")});
  if (tall_)
    LdPlaceInDialogUnits(list, 7, 54, 202, 47);
  else
    LdPlaceInDialogUnits(list, 10, 45, 200, 55);
  // Uses the pixel width that LdPlaceInDialogUnits has just set, so it must follow the placement:
  // 353 pixels give (353 - 20) / 3 = 111 per column.
  const int columnWidth = (list->width() - 20) / 3;
  for (int c = 0; c < 3; ++c) list->setColumnWidth(c, columnWidth);
  for (const Row& row : rows_) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, LdToUi(row.protocol));
    item->setText(1, LdToUi(row.driver));
    item->setText(2, LdToUi(row.version));
  }
  return page;
}

// ---- Sheet ----

CLdSettingsSheet::CLdSettingsSheet(Ports ports, int versionListId, bool tallVersionPage)
    : ports_(ports), versionListId_(versionListId), tallVersionPage_(tallVersionPage) {}
CLdSettingsSheet::~CLdSettingsSheet() = default;

// The order of these calls is the order of the tabs and of loading, checking and storing.
void CLdSettingsSheet::AddPage(std::unique_ptr<CLdSettingsPage> page) {
  pages_.push_back(std::move(page));
}

// Call it once per sheet, since it appends a version page each time.
int CLdSettingsSheet::Run() {
  // Widgets need a QApplication; without one the answer is that of Cancel, before any page is
  // loaded.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 2;
  pages_.push_back(std::make_unique<CLdVersionPage>(4, versionListId_, tallVersionPage_));
  // Loading comes before the first CreateWidget, so that the widgets can show the loaded values.
  for (auto& page : pages_) page->Load();

  SheetDialog dialog(pages_);
  dialog.setWindowTitle(OemToUi(LoadDriverOemString(10001)));
  LdApplyDriverPalette(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  auto* tabs = new QTabWidget(&dialog);
  for (auto& page : pages_) tabs->addTab(page->CreateWidget(tabs), OemToUi(page->Caption()));
  tabs->setCurrentIndex(0);
  layout->addWidget(tabs);
  LdAddOkCancel(dialog, layout);

  if (dialog.exec() != QDialog::Accepted) return 2;
  // The dialog still exists here, so Store can still read the page's widgets.
  for (auto& page : pages_) page->Store();
  return 1;
}

int16_t LdRunSettingsSheet(CLdSettingsSheet::Ports ports,
                           std::vector<std::unique_ptr<CLdSettingsPage>> pages,
                           int versionListId, bool tallVersionPage) {
  CLdSettingsSheet sheet(ports, versionListId, tallVersionPage);
  for (auto& page : pages) sheet.AddPage(std::move(page));
  sheet.Run();
  return 1;
}

void LdShowHelp(int32_t /*command*/, int32_t /*data*/) {
  // Both arguments are ignored. Opening a file takes a QGuiApplication but no widgets, so this
  // test is looser than the one in Run.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QFileInfo library(QString::fromStdString(LdModulePath()));
  // completeBaseName removes just the last suffix: "a.b.so" looks for "a.b.hlp" in the library's
  // own directory.
  QString help = library.path() + QLatin1Char('/') + library.completeBaseName() + QStringLiteral(".hlp");
  if (QFileInfo::exists(help)) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}
