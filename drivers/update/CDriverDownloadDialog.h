#pragma once
// The driver update dialog: the drivers a driver list offers, with the
// version offered and the version installed, and the installation of the
// chosen ones from their signed cabinets (see DriverInstaller.h for what is
// trusted and where files go). In Internet mode the list and cabinets come
// from the configured HTTPS server; in disk mode from a list file and the
// cabinets it names.
//
// Messages go through the prompt seam; the progress window is the
// program's download progress window.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "drivers/update/DriverInstaller.h"
#include "drivers/update/DriverListFile.h"

class CCabinetLibrary;
class CDiaDownloadProgress;
class CInternetLibrary;
class FullRowListCtrl;
class QPushButton;

class CDriverDownloadDialog : public QDialog {
 public:
  enum Column { kColName, kColDescription, kColVersion, kColInstalled, kColLocation, kColumnCount };
  static constexpr int kTemplateId = 482;

  // Internet mode.
  CDriverDownloadDialog(CInternetLibrary* internet, CCabinetLibrary* cabinets, QWidget* parent);
  // Disk mode: the list file the user chose.
  CDriverDownloadDialog(std::string listFilePath, CCabinetLibrary* cabinets, QWidget* parent);
  ~CDriverDownloadDialog() override;

  // Runs the dialog modally; the initialisation runs once it is on screen.
  int DoModal();

  void OnInitDialog();
  void OnDownload();
  void OnMarkNewer();
  void OnListSelectionChanged();
  void RefreshInstalledVersions();
  // Fetches url into a new file of the private folder, at most maxBytes,
  // with text as the progress window's title; false when the fetch failed
  // or was cancelled (the reason is the last response text).
  bool DownloadToTempFile(const std::string& url, const std::string& progressText, uint64_t maxBytes,
                          std::string& path);
  // The last response text in an error box with the caption.
  void ShowInternetError(const std::string& caption);

  bool IsDiskMode() const { return diskMode_; }
  FullRowListCtrl& List() { return *list_; }
  QPushButton& DownloadButton() { return *download_; }
  std::string CellText(int row, int column) const;
  // Where installed files go; the user's folders unless a test sets others.
  void SetTargetFolders(DriverUpdate::TargetFolders folders) { folders_ = std::move(folders); }

 private:
  CDriverDownloadDialog(CInternetLibrary* internet, CCabinetLibrary* cabinets, bool diskMode, QWidget* parent);
  void AddRows(const std::string& listBytes);
  void UpdateDownloadButton();
  // A signed file's bytes: false with reason when it or its signature
  // cannot be had or does not verify.
  enum class Signed { Ok, NotFetched, NotVerified };
  Signed FetchSigned(const std::string& location, const std::string& progressText, uint64_t maxBytes,
                     std::string& bytes, std::string& reason);
  Signed ReadSigned(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& reason);
  void InstallRow(int row);
  void ShowExtractFailure(const std::string& reason);
  void SetCell(int row, int column, const std::string& text);

  CInternetLibrary* internet_;
  CCabinetLibrary* cabinets_;
  bool diskMode_;
  std::string listFilePath_;
  std::string lastResponse_;
  DriverUpdate::PrivateFolder temp_;
  DriverUpdate::TargetFolders folders_;
  FullRowListCtrl* list_ = nullptr;
  QPushButton* download_ = nullptr;
  QPushButton* markNewer_ = nullptr;
  std::unique_ptr<CDiaDownloadProgress> progress_;
};

// The Internet status callback: the step's text as the progress window's
// detail line (unknown steps are ignored).
void DriverDownloadStatusCallback(int status);
// The text of a step, or null.
const char* DriverDownloadStatusText(int status);
