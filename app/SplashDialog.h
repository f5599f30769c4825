#pragma once
// The splash window of the start: the program's picture with the title
// fitted into its title box, the version line and the legal-notice lines.
// It closes itself 3000 ms after it was shown (on the injected clock), and
// the application closes it at once on a key or mouse press.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "app/ShellIcons.h"

// The first font height from 60 down (in steps of 2) at which the title
// fits the box; 10 when none above 10 fits. measure gives the extent of the
// title at a height.
int FitTitleFontHeight(const std::function<QSize(int height)>& measure, QSize box);
// The legal notice split at the first " by ".
void SplitLegalNotice(const std::string& text, std::string& first, std::string& second);

class SplashDialog : public QWidget {
 public:
  static constexpr int kDisplayMs = 3000;
  static const QRect kTitleBox;
  static const QRect kVersionBox;
  static const QRect kLegalBox;

  SplashDialog(const std::string& versionLine, const std::string& legalNotice, QWidget* parent = nullptr);

  // The picture (bitmap 386) with the texts drawn on it.
  QImage Render() const;
  // "-savesplash": the picture as "SETUP.BMP" (16 colours, 4 bits) in the
  // folder. Errors are not reported.
  bool SavePicture(const std::string& folder = ".") const;
  // The 1000 ms timer: closes the window once the display time has passed.
  void OnTimer();
  uint32_t StartTime() const { return start_; }
  int TitleFontHeight() const { return titleHeight_; }
  const QFont& VersionFont() const { return versionFont_; }
  const QFont& LegalFont() const { return legalFont_; }
  const QString& FirstLegalLine() const { return legal1_; }
  const QString& SecondLegalLine() const { return legal2_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override { close(); }
  void keyPressEvent(QKeyEvent*) override { close(); }

 private:
  QImage picture_;
  QString title_ = QStringLiteral("JV+");
  QString version_;
  QString legal1_;
  QString legal2_;
  QFont titleFont_;
  QFont versionFont_;
  QFont legalFont_;
  int titleHeight_ = 60;
  uint32_t start_ = 0;
};
