/*
 * Lists the drivers offered on the Internet or on disk beside the installed versions, and installs
 * the selected ones. DoModal queues OnInitDialog, which loads the list and fills the rows;
 * OnDownload later runs InstallRow for each selected row. Lists and cabinets pass the same stages:
 * a configured key, a size-limited read and a signature check, and their bytes are used only if
 * the result is Signed::Ok. The list cells are the working data, as names, versions and locations
 * are read back from them. lastResponse_ carries the reason of a failed fetch to
 * ShowInternetError.
 */
#include "drivers/update/CDriverDownloadDialog.h"
#include "ui/DialogRegistry.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidgetItem>

#include <cstdio>
#include <filesystem>

#include "drivers/host/DriverList.h"
#include "platform/CRuntime.h"
#include "platform/CabinetLibrary.h"
#include "platform/UserPrompt.h"
#include "platform/VersionBlock.h"
#include "platform/net/InternetLibrary.h"
#include "ui/DialogTemplate.h"
#include "ui/DownloadProgress.h"
#include "ui/FullRowListCtrl.h"

using namespace DriverUpdate;

namespace {

constexpr int kDownloadId = 1085;
constexpr int kExitId = 2;
constexpr int kListId = 712;
constexpr int kMarkNewerId = 3;

const ControlSpec kControls[] = {
    {kDownloadId, ControlKind::DefPushButton, "&Download", 340, 5, 45, 14},
    {kExitId, ControlKind::PushButton, "E&xit", 340, 180, 45, 14},
    {kListId, ControlKind::ListView, nullptr, 5, 5, 330, 190},
    {kMarkNewerId, ControlKind::PushButton, "&Mark newer", 340, 25, 45, 15},
};
const DialogTemplate kTemplate{CDriverDownloadDialog::kTemplateId, "Download drivers from Internet", 387, 201,
                               kControls, "MS Sans Serif", 8};

struct ColumnRow {
  const char* heading;
  int units;  // width in sixths of the list less 20 pixels
};
// Rows stand in the order of the kCol column indexes, and kColumnCount must not exceed their
// number. The units add up to 9 sixths, so the columns together are wider than the list.
constexpr ColumnRow kColumns[] = {
    {"Driver name", 1}, {"Description", 2}, {"Version", 1}, {"Installed version", 2}, {"Location", 3},
};

struct StatusRow {
  int status;
  const char* text;
};
constexpr StatusRow kStatusTexts[] = {
    {10, "Resolving name..."},
    {11, "Name resolved"},
    {20, "Connecting to server..."},
    {21, "Connection to server established"},
    {30, "Sending request..."},
    {31, "Request sent"},
    {40, "Receiving response..."},
    {41, "Response received"},
    {50, "Closing connection..."},
    {51, "Connection closed"},
    {60, "Handle created"},
    {70, "Handle closed"},
    {100, "Request completed"},
};

constexpr const char* kAgent = "Velodan";

// Drops the folder and the last extension: "x/abc.1.dll" gives "abc.1". A name whose sole dot is
// its first character is kept whole.
std::string FileStem(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

// The wait turn of a fetch: pending events are handled, then the cancel
// flag is read.
bool PumpAndAskCancelled() {
  // Events come first, so that a click on Cancel made during the wait is already in the flag when
  // it is read.
  PumpDownloadProgress();
  return IsDownloadCancelled();
}

}  // namespace

const char* DriverDownloadStatusText(int status) {
  for (const StatusRow& r : kStatusTexts)
    if (r.status == status) return r.text;
  return nullptr;
}

void DriverDownloadStatusCallback(int status) {
  // A status without a text leaves the previous detail standing.
  if (const char* text = DriverDownloadStatusText(status)) SetDownloadProgressDetail(text);
}

CDriverDownloadDialog::CDriverDownloadDialog(CInternetLibrary* internet, CCabinetLibrary* cabinets, bool diskMode,
                                             QWidget* parent)
    : QDialog(parent), internet_(internet), cabinets_(cabinets), diskMode_(diskMode),
      folders_(TargetFolders::ForUser()) {
  BuildDialogControls(*this, kTemplate);
  // Looks the list up by its id, so the controls must have been built before.
  list_ = FullRowListCtrl::Replace(*this, kListId);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setRootIsDecorated(false);
  list_->SetNotify([this](int code) {
    if (code == FullRowListCtrl::kSelectionChanged) OnListSelectionChanged();
    return 0;
  });
  download_ = FindControlAs<QPushButton>(*this, kDownloadId);
  markNewer_ = FindControlAs<QPushButton>(*this, kMarkNewerId);
  connect(download_, &QPushButton::clicked, this, [this] { OnDownload(); });
  connect(markNewer_, &QPushButton::clicked, this, [this] { OnMarkNewer(); });
  if (auto* exit = FindControlAs<QPushButton>(*this, kExitId)) connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

CDriverDownloadDialog::CDriverDownloadDialog(CInternetLibrary* internet, CCabinetLibrary* cabinets, QWidget* parent)
    : CDriverDownloadDialog(internet, cabinets, false, parent) {}

CDriverDownloadDialog::CDriverDownloadDialog(std::string listFilePath, CCabinetLibrary* cabinets, QWidget* parent)
    : CDriverDownloadDialog(nullptr, cabinets, true, parent) {
  // Set after the shared constructor has run, which is early enough: the path is first read in
  // OnInitDialog, once DoModal has been called.
  listFilePath_ = std::move(listFilePath);
}

CDriverDownloadDialog::~CDriverDownloadDialog() {
  progress_.reset();
  // Disk mode has no internet object, and OpenSession may have failed, so both are tested.
  if (internet_ && internet_->HasSession()) internet_->CloseSession();
}

int CDriverDownloadDialog::DoModal() {
  // The zero timer fires once the event loop of exec runs, so the list is loaded with the dialog
  // already running instead of delaying its start.
  QTimer::singleShot(0, this, [this] { OnInitDialog(); });
  ActiveWindowKeeper keeper(parentWidget());
  return exec();
}

std::string CDriverDownloadDialog::CellText(int row, int column) const {
  // A row that does not exist reads as empty text.
  const QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? ToAnsi(item->text(column)) : std::string();
}

void CDriverDownloadDialog::SetCell(int row, int column, const std::string& text) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) item->setText(column, FromAnsi(text));
}

// Places the window, sets up the columns, loads the list and then compares it with the installed
// files. A failure to load is shown in a message and leaves the dialog open with an empty list.
void CDriverDownloadDialog::OnInitDialog() {
  QRect r = frameGeometry();
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  r.moveCenter(over ? over->frameGeometry().center() : screen()->availableGeometry().center());
  move(r.topLeft());
  if (diskMode_) {
    setWindowTitle("Update drivers from disk");
    download_->setText("&Install");
  }

  // For a list 620 pixels wide the unit is 100, which makes the name column 100 and the location
  // column 300.
  const int unit = (list_->width() - 20) / 6;
  QStringList headings;
  for (const ColumnRow& c : kColumns) headings << c.heading;
  list_->setColumnCount(kColumnCount);
  list_->setHeaderLabels(headings);
  for (int i = 0; i < kColumnCount; ++i) {
    list_->setColumnWidth(i, unit * kColumns[i].units);
    list_->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
  }

  progress_ = std::make_unique<CDiaDownloadProgress>(diskMode_ ? "Reading driver file" : "Connecting to Internet");
  std::string reason;
  if (diskMode_) {
    std::string bytes;
    if (ReadSigned(listFilePath_, kMaxListBytes, bytes, reason) == Signed::Ok)
      AddRows(bytes);
    else
      ShowMessage("Failed to read driver file\n\n" + reason, {}, PromptIcon::Error);
  } else if (!internet_ || !internet_->OpenSession(kAgent)) {
    // Stored because ShowInternetError shows lastResponse_; without an internet object there is no
    // text to give.
    lastResponse_ = internet_ ? internet_->GetLastResponseInfo() : std::string();
    ShowInternetError("Failed to connect to Internet");
  } else {
    const std::string url = ListUrl(reason);
    std::string bytes;
    if (url.empty()) {
      // ListUrl puts its explanation in reason, but ShowInternetError reads lastResponse_.
      lastResponse_ = reason;
      ShowInternetError("Failed to download drivers list");
    } else if (!ConfiguredKey(url, reason)) {
      ShowMessage(reason, "Failed to download drivers list", PromptIcon::Error);
    } else {
      // The two failures keep their explanation in different places: NotFetched in lastResponse_,
      // NotVerified in reason. Hence the different messages.
      switch (FetchSigned(url, "Downloading list of drivers", kMaxListBytes, bytes, reason)) {
        case Signed::Ok: AddRows(bytes); break;
        case Signed::NotFetched: ShowInternetError("Failed to download drivers list"); break;
        case Signed::NotVerified: ShowMessage(reason, "Failed to download drivers list", PromptIcon::Error); break;
      }
    }
  }
  // Also runs after a failed load; with no rows it fills nothing, and the button is then disabled.
  RefreshInstalledVersions();
  UpdateDownloadButton();
  progress_.reset();
}

void CDriverDownloadDialog::AddRows(const std::string& listBytes) {
  // kMaxListRows is handed to the parser as the limit for the rows of one list.
  for (const DriverListRow& row : ParseDriverList(listBytes, kMaxListRows)) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(kColName, FromAnsi(row.name));
    item->setText(kColDescription, FromAnsi(row.description));
    item->setText(kColVersion, FromAnsi(row.version));
    // On disk the location is resolved against the list file here, because InstallRow later uses
    // the cell as a path as it stands.
    item->setText(kColLocation,
                  FromAnsi(diskMode_ ? ResolveDiskLocation(listFilePath_, row.location) : row.location));
  }
}

void CDriverDownloadDialog::RefreshInstalledVersions() {
  // The cache must go first: this also runs after an installation, when the files may have
  // changed.
  ClearDriverFileCache();
  std::vector<std::string> paths;
  ListDriverFiles(paths, 0);
  for (int row = 0; row < list_->GetItemTotal(); ++row) {
    const std::string name = CellText(row, kColName);
    std::string installed = "Not installed";
    for (const std::string& path : paths) {
      // The driver name is compared with the file name without its extension and without regard to
      // case, so "abc" finds "ABC.dll". The first matching file gives the version.
      if (!crt::EqualsNoCase(FileStem(path), name)) continue;
      // Zeroed so that the formatting below has defined values even if vk_ChkVersion writes none.
      uint32_t a = 0, b = 0;
      vk_ChkVersion(path.c_str(), &a, &b);
      char text[260];
      vk_FmtVersion(text, a, b, 0, 0);
      installed = text;
      break;
    }
    SetCell(row, kColInstalled, installed);
  }
}

// Replaces the user's selection: rows whose offered version is newer are selected, and the others
// are deselected.
void CDriverDownloadDialog::OnMarkNewer() {
  list_->Programmatic([this] {
    for (int row = 0; row < list_->GetItemTotal(); ++row) {
      const DriverVersion offered = ParseDriverVersion(CellText(row, kColVersion));
      // For a driver without a file this cell holds "Not installed", so the version parser is
      // given that text too.
      const DriverVersion installed = ParseDriverVersion(CellText(row, kColInstalled));
      list_->SetRowSelected(row, IsNewerVersion(offered, installed));
    }
  });
  // Updated once after the loop, so the result does not depend on notifications from the changes
  // made inside Programmatic.
  UpdateDownloadButton();
}

void CDriverDownloadDialog::OnListSelectionChanged() { UpdateDownloadButton(); }

void CDriverDownloadDialog::UpdateDownloadButton() { download_->setEnabled(list_->GetSelectedCount() > 0); }

// Fetches one URL into a new temporary file and names it in path. The file may be there even after
// a failed fetch, so the caller removes it in both cases. If no folder is available, path is left
// unchanged.
bool CDriverDownloadDialog::DownloadToTempFile(const std::string& url, const std::string& progressText,
                                               uint64_t maxBytes, std::string& path) {
  SetDownloadProgressText(progressText);
  if (!internet_ || !temp_.Ok()) {
    lastResponse_ = "No private folder for downloads can be made";
    return false;
  }
  path = temp_.NewFile("download");
  const CInternetLibrary::Outcome outcome =
      internet_->Fetch(url, path, maxBytes, DriverDownloadStatusCallback, PumpAndAskCancelled);
  // Taken after success as well as failure, so it always belongs to the latest fetch.
  lastResponse_ = internet_->GetLastResponseInfo();
  return outcome == CInternetLibrary::Outcome::Ok;
}

void CDriverDownloadDialog::ShowInternetError(const std::string& caption) {
  ShowMessage(lastResponse_, caption, PromptIcon::Error);
}

// Fetches the file and then its signature, and verifies the bytes in memory. It does not test for
// a configured key; callers do that first, so that nothing is downloaded without one. bytes is
// filled before the signature is checked, so it may be used only when the result is Signed::Ok.
CDriverDownloadDialog::Signed CDriverDownloadDialog::FetchSigned(const std::string& location,
                                                                 const std::string& progressText, uint64_t maxBytes,
                                                                 std::string& bytes, std::string& reason) {
  std::string path, sigPath, signature;
  const bool fetched = DownloadToTempFile(location, progressText, maxBytes, path);
  const bool read = fetched && ReadBoundedFile(path, maxBytes, bytes, reason);
  // The file is no longer needed once it is in bytes, and it is removed before the early returns
  // so that none of them leaves it behind.
  std::filesystem::remove(path);
  if (!fetched) return Signed::NotFetched;
  if (!read) {
    // NotFetched is reported from lastResponse_, so a local read error has to be moved there.
    lastResponse_ = reason;
    return Signed::NotFetched;
  }
  // The signature is expected beside the file, under the same location with the suffix added.
  const std::string sigLocation = location + kSignatureSuffix;
  const bool sigFetched = DownloadToTempFile(sigLocation, progressText, kMaxSignatureFileBytes, sigPath) &&
                          ReadBoundedFile(sigPath, kMaxSignatureFileBytes, signature, reason);
  std::filesystem::remove(sigPath);
  if (!sigFetched) {
    reason = location + " is not used: its signature " + sigLocation + " cannot be had (" + lastResponse_ + ").";
    // A missing signature counts as not verified rather than not fetched, so the caller shows
    // reason and refuses the file.
    return Signed::NotVerified;
  }
  return VerifySigned(location, bytes, signature, reason) ? Signed::Ok : Signed::NotVerified;
}

// The disk counterpart of FetchSigned, which does test the key itself, before it opens the file.
// All its failures explain themselves in reason.
CDriverDownloadDialog::Signed CDriverDownloadDialog::ReadSigned(const std::string& path, uint64_t maxBytes,
                                                                std::string& bytes, std::string& reason) {
  if (!ConfiguredKey(path, reason)) return Signed::NotVerified;
  if (!ReadBoundedFile(path, maxBytes, bytes, reason)) return Signed::NotFetched;
  std::string signature, why;
  // The detail goes to a separate string because reason gets a text naming both files.
  if (!ReadBoundedFile(path + kSignatureSuffix, kMaxSignatureFileBytes, signature, why)) {
    reason = path + " is not used: its signature " + path + kSignatureSuffix + " cannot be read.";
    return Signed::NotVerified;
  }
  return VerifySigned(path, bytes, signature, reason) ? Signed::Ok : Signed::NotVerified;
}

void CDriverDownloadDialog::ShowExtractFailure(const std::string& reason) {
  ShowMessage("Failed to extract driver\n\n" + reason, {}, PromptIcon::None);
}

// Handles one row from check to extraction. Each failure shows its message and ends this row;
// OnDownload then goes on with the next selected one.
void CDriverDownloadDialog::InstallRow(int row) {
  const std::string name = CellText(row, kColName);
  const std::string location = CellText(row, kColLocation);
  std::string reason, bytes;
  // Tested before the transfer, so no cabinet is downloaded that could not be verified afterwards.
  if (!ConfiguredKey(location, reason)) {
    ShowExtractFailure(reason);
    return;
  }
  if (diskMode_) {
    if (ReadSigned(location, kMaxCabinetBytes, bytes, reason) != Signed::Ok) {
      ShowExtractFailure(reason);
      return;
    }
  } else {
    switch (FetchSigned(location, "Downloading driver " + name, kMaxCabinetBytes, bytes, reason)) {
      case Signed::Ok: break;
      case Signed::NotFetched: ShowInternetError("Failed to download driver"); return;
      case Signed::NotVerified: ShowExtractFailure(reason); return;
    }
  }
  // The verified bytes are what is extracted, never the file again.
  const std::string copy = temp_.NewFile("cabinet");
  // The folder is tested after NewFile and before the write, so nothing is written when there is
  // no private folder.
  if (!temp_.Ok() || !WritePrivateFile(copy, bytes)) {
    ShowExtractFailure("No private copy of " + location + " can be written");
    return;
  }
  // The callback shows each step and pumps events, which keeps the progress window alive while the
  // cabinet is extracted.
  const InstallResult result = InstallCabinet(copy, *cabinets_, folders_, [](const std::string& text) {
    SetDownloadProgressDetail(text);
    PumpDownloadProgress();
  });
  // Removed before the result is looked at, so the copy goes after a failed installation too.
  std::filesystem::remove(copy);
  if (!result.ok) ShowExtractFailure(location + ": " + result.reason);
}

void CDriverDownloadDialog::OnDownload() {
  progress_ = std::make_unique<CDiaDownloadProgress>(diskMode_ ? "Updating drivers" : "Downloading drivers");
  for (int row = 0; row < list_->GetItemTotal(); ++row)
    if (list_->IsRowSelected(row)) InstallRow(row);
  // Read again from the files for all rows, so the column shows what is really installed even if
  // some rows failed.
  RefreshInstalledVersions();
  progress_.reset();
}
