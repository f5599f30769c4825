/*
 * Shows one tip from a text file and goes on from the same place the next time. TipFile does the
 * reading without a window: its constructor moves to the offset kept in the profile and reads a
 * tip, Next moves on, and its destructor writes the new offset back. TipDialog copies the current
 * tip into a label after each step. The check box reaches the profile through OnClose, so leaving
 * the dialog by Escape does not change the start-up setting.
 */
#include "app/TipDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/Profile.h"
#include "platform/ProgramFolders.h"
#include "platform/StringTable.h"
#include "ui/DialogTemplate.h"

namespace {

constexpr const char* kSection = "Tip";

const ControlSpec kControls[] = {
    {61224, ControlKind::Frame, nullptr, 7, 7, 220, 90},
    {61220, ControlKind::Static, "Did you know...", 40, 12, 180, 12},
    {61227, ControlKind::Static, nullptr, 40, 30, 180, 60},
    {61225, ControlKind::CheckBox, "&Show Tips on StartUp", 7, 104, 100, 12},
    {61226, ControlKind::PushButton, "&Next Tip", 120, 103, 50, 14},
    {1, ControlKind::DefPushButton, "&Close", 177, 103, 50, 14},
};
const DialogTemplate kTemplate{542, "Tip of the Day", 234, 124, kControls};

// ReadLine keeps the line end, so an empty line of the file arrives as "\n" and is caught by its
// first character.
bool IsSkipped(const std::string& line) {
  return line.empty() || line[0] == '\t' || line[0] == '\n' || line[0] == ' ' || line[0] == ';';
}

// One line of at most 1000 characters, with its line end; false at the end.
bool ReadLine(std::FILE* f, std::string& line) {
  // Room for 1000 characters and the closing null. A longer line comes in pieces, and each further
  // piece is read as a line of its own.
  char buffer[1001];
  if (!std::fgets(buffer, sizeof buffer, f)) return false;
  line = buffer;
  return true;
}

}  // namespace

QImage TipPicture(int side) {
  // A light bulb on white: the glass, its shine and the screw base.
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Every measure is a fraction of the side, so the picture scales. At side 64 the outline is 2
  // pixels wide, and below 32 it stays at 1.
  const qreal s = side;
  p.setPen(QPen(QColor(128, 96, 0), std::max(1.0, s / 32)));
  p.setBrush(QColor(255, 230, 64));
  p.drawEllipse(QRectF(s * 0.22, s * 0.06, s * 0.56, s * 0.56));
  p.drawRect(QRectF(s * 0.38, s * 0.56, s * 0.24, s * 0.12));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 224));
  p.drawEllipse(QRectF(s * 0.32, s * 0.14, s * 0.14, s * 0.14));
  p.setPen(QPen(QColor(64, 64, 64), std::max(1.0, s / 32)));
  p.setBrush(QColor(160, 160, 160));
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(s * 0.36, s * (0.68 + i * 0.07), s * 0.28, s * 0.07));
  p.setBrush(QColor(64, 64, 64));
  p.drawEllipse(QRectF(s * 0.44, s * 0.88, s * 0.12, s * 0.08));
  return img;
}

std::string TipFile::TimeStampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  const time_t t = st.st_ctime;
  // std::ctime ends its text with a newline. The loop cuts it off, so that the stamp fits a
  // one-line profile entry and compares equal the next time.
  std::string text = std::ctime(&t);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

TipFile::TipFile(const std::string& path) {
  Profile& profile = Profile::App();
  long offset = profile.GetProfileInt(kSection, "FilePos", 0);
  file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
  // Without a file neither profile entry is written, here or in the destructor, so the remembered
  // place outlasts a missing file.
  if (!file_) {
    tip_ = LoadString(61221);
    return;
  }
  const std::string stamp = TimeStampOf(path);
  // An offset belongs to one state of the file. With another stamp it could point into the middle
  // of a line, so reading starts at 0.
  if (stamp != profile.GetProfileString(kSection, "TimeStamp")) {
    profile.WriteProfileString(kSection, "TimeStamp", stamp);
    offset = 0;
  }
  if (std::fseek(file_, offset, SEEK_SET) != 0) {
    tip_ = LoadString(61222);
    return;
  }
  Next();
}

TipFile::~TipFile() {
  if (file_) {
    // After a read the position is the start of the following line, so the next run begins with
    // the tip after the one shown last.
    Profile::App().WriteProfileInt(kSection, "FilePos", static_cast<int>(std::ftell(file_)));
    std::fclose(file_);
  }
}

void TipFile::Next() {
  if (!file_) return;
  std::string line;
  bool wrapped = false;
  for (;;) {
    if (!ReadLine(file_, line)) {
      // A file without any tip line wraps once and then shows nothing.
      if (wrapped) {
        tip_.clear();
        return;
      }
      // The search may have begun in the middle of the file, so one wrap is needed to reach the
      // tips before that place. A second end of file means that no line qualifies.
      wrapped = true;
      if (std::fseek(file_, 0, SEEK_SET) != 0) tip_ = LoadString(61222);
      continue;
    }
    if (!IsSkipped(line)) {
      tip_ = line;
      return;
    }
  }
}

long TipFile::Offset() const { return file_ ? std::ftell(file_) : 0; }

std::string TipDialog::FindTipsFile() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists("tips.txt", ec)) return "tips.txt";
  // In the data folder of the install the program lies in.
  if (const fs::path data = ProgramFolders::Installed(ProgramFolders::DataRelative()); !data.empty()) {
    const fs::path installed = data / "tips.txt";
    if (fs::exists(installed, ec)) return installed.string();
  }
  // Next to the program in a build tree.
  const fs::path beside = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "tips.txt";
  if (QCoreApplication::instance() && fs::exists(beside, ec)) return beside.string();
  // Nothing was found. The plain name makes TipFile fail to open it and show its message instead
  // of a tip.
  return "tips.txt";
}

// The entry is inverted: 0, also the default for a missing entry, means show.
bool TipDialog::ShouldShowAtStartup() { return Profile::App().GetProfileInt(kSection, "StartUp", 0) == 0; }

TipDialog::TipDialog(QWidget* parent, const std::string& path)
    : QDialog(parent), showAtStartup_(ShouldShowAtStartup()), file_(path) {
  BuildDialogControls(*this, kTemplate);
  if (auto* box = FindControlAs<QCheckBox>(*this, 61225)) box->setChecked(showAtStartup_);
  if (auto* next = FindControlAs<QAbstractButton>(*this, 61226)) {
    next->setEnabled(file_.IsOpen());
    connect(next, &QAbstractButton::clicked, this, [this] { OnNextTip(); });
  }
  if (auto* close = FindControlAs<QAbstractButton>(*this, 1))
    connect(close, &QAbstractButton::clicked, this, [this] { OnClose(); });
  if (auto* tip = FindControlAs<QLabel>(*this, 61227)) {
    tip->setWordWrap(true);
    tip->setAutoFillBackground(true);
    QPalette pal = tip->palette();
    pal.setColor(QPalette::Window, Qt::white);
    tip->setPalette(pal);
  }
  if (auto* area = FindControl(*this, 61224)) {
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, Qt::white);
    area->setPalette(pal);
    // The white area covers the places of the heading and the tip, so it has to lie beneath them
    // to leave them visible.
    area->lower();
    // The picture at the area's top-left corner, as wide as the room left
    // of the heading; the heading on one line centred in its height.
    if (auto* heading = FindControlAs<QLabel>(*this, 61220)) {
      const int side = std::max(16, heading->x() - area->x());
      auto* picture = new QLabel(area);
      picture->setPixmap(QPixmap::fromImage(TipPicture(side)));
      picture->setGeometry(0, 0, side, side);
      heading->setWordWrap(false);
      heading->move(area->x() + side, area->y() + (side - heading->height()) / 2);
    }
  }
  ShowTip();
}

TipDialog::~TipDialog() = default;

void TipDialog::ShowTip() {
  if (auto* tip = FindControlAs<QLabel>(*this, 61227)) tip->setText(FromAnsi(file_.Tip()).trimmed());
}

void TipDialog::OnNextTip() {
  file_.Next();
  ShowTip();
}

void TipDialog::OnClose() {
  // The qualified call is needed: accept() of this class leads back to OnClose and would recurse
  // without end.
  QDialog::accept();
  auto* box = FindControlAs<QCheckBox>(*this, 61225);
  showAtStartup_ = box && box->isChecked();
  Profile::App().WriteProfileInt(kSection, "StartUp", showAtStartup_ ? 0 : 1);
}
