#pragma once
// The tip of the day: one tip line at a time out of "tips.txt", the place
// in the file kept in the profile section "Tip" ("FilePos", with the file's
// "TimeStamp": a replaced file starts again at its first tip; "StartUp" = 1
// when tips are not to be shown at start-up).

#include <QDialog>
#include <QImage>

#include <cstdio>
#include <string>

// The dialog's picture (bitmap 100): a light bulb, side x side pixels.
QImage TipPicture(int side);

// The tips file and the reading rules, without a window.
class TipFile {
 public:
  // Opens path (a missing file leaves the message of string 61221 as the
  // tip) and reads the first tip from the remembered place.
  explicit TipFile(const std::string& path);
  ~TipFile();
  TipFile(const TipFile&) = delete;
  TipFile& operator=(const TipFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Tip() const { return tip_; }
  // Reads the next tip: lines starting with a tab, a line end, a blank or
  // ';' are skipped; at the end the file starts over (once per call).
  void Next();
  // The offset of the next tip line (what "FilePos" keeps).
  long Offset() const;

  // The file's time stamp as "TimeStamp" keeps it.
  static std::string TimeStampOf(const std::string& path);

 private:
  std::FILE* file_ = nullptr;
  std::string tip_;
};

class TipDialog : public QDialog {
 public:
  // The tips file: "tips.txt" in the current folder, else in the data
  // folder of the install the program lies in, else beside the program.
  static std::string FindTipsFile();

  explicit TipDialog(QWidget* parent = nullptr, const std::string& path = FindTipsFile());
  ~TipDialog() override;

  bool ShowAtStartup() const { return showAtStartup_; }
  const TipFile& File() const { return file_; }
  void OnNextTip();
  // Close: "StartUp" from the check box.
  void OnClose();

  // The start-up rule: a dialog is shown unless "StartUp" is 1.
  static bool ShouldShowAtStartup();

 protected:
  void accept() override { OnClose(); }

 private:
  void ShowTip();
  bool showAtStartup_;
  TipFile file_;
};
