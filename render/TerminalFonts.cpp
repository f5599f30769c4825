/*
 * Keeps two lists that live until ClearTerminalFonts: fonts made from font files, found again by
 * face name, and glyph strips made from bitmap resources, found again by resource, spacings and
 * scale. LoadTerminalFont takes its folder from TerminalFontFolder and registers the file with Qt.
 * Bitmap fonts are obtained from FindOrCreateBitmapFont, drawn by cutting glyphs out of the strip,
 * and given back with ReleaseBitmapFont, which only lowers a count.
 */
#include "render/TerminalFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <filesystem>
#include <memory>

#include "drivers/host/DriverList.h"
#include "platform/CRuntime.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolders.h"
#include "platform/UserPrompt.h"
#include "render/BitmapResources.h"

#ifndef JV_FONT_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define JV_FONT_DIR "fonts"
#endif

namespace fs = std::filesystem;

namespace {

// The elements are held by pointer, so the addresses handed to callers stay valid while the
// vectors grow.
struct FontLists {
  std::vector<std::unique_ptr<TerminalFontFile>> files;
  std::vector<std::unique_ptr<TerminalBitmapFont>> bitmaps;
};

FontLists& Lists() {
  static FontLists lists;
  return lists;
}

// The longest folder name the registration may give.
constexpr size_t kMaxFolderLength = 260;

}  // namespace

std::string TerminalFontFolder() {
  IniFile registration(DriverRegistrationPath());
  std::string dir = registration.Find("Terminal Fonts", "Dir").value_or("");
  if (dir.size() > kMaxFolderLength) dir.resize(kMaxFolderLength);
  if (!dir.empty()) {
    // A relative folder lies beside the registration, as its drivers do.
    if (fs::path(dir).is_relative())
      dir = (fs::path(DriverRegistrationPath()).parent_path() / dir).lexically_normal().string();
    return dir;
  }
  // The fonts of the install the program lies in, else those of the build.
  const fs::path installed = ProgramFolders::Installed(ProgramFolders::DataRelative()) / "fonts";
  // With an error code, a folder that cannot be examined counts as absent and does not throw.
  std::error_code ec;
  // An empty install folder would leave just "fonts", which has no parent path; the first test
  // keeps that from matching a folder in the working directory.
  if (!installed.parent_path().empty() && fs::is_directory(installed, ec)) return installed.string();
  return JV_FONT_DIR;
}

const TerminalFontFile* LoadTerminalFont(const std::string& fileName, const std::string& faceName) {
  FontLists& lists = Lists();
  // The face alone is the key, so a second call with another file name gets the first font and
  // does not load its file.
  for (const auto& file : lists.files)
    if (file->GetFace() == faceName) return file.get();
  const std::string path = TerminalFontFolder() + "/" + fileName;
  // The application's fonts need the application; without one (a tool run
  // without a window system) the face cannot be found either.
  if (QGuiApplication::instance()) QFontDatabase::addApplicationFont(QString::fromStdString(path));
  QFont font(QString::fromStdString(faceName));
  font.setPixelSize(8);
  font.setStyleStrategy(QFont::NoAntialias);
  // Listed before the check, so a face that failed is found by the next call and its message is
  // not repeated.
  lists.files.push_back(std::make_unique<TerminalFontFile>(path, faceName, font));
  // Asked after the file was added, so that its face can be matched. Without an application the
  // name is empty and the message follows.
  const std::string found = QGuiApplication::instance() ? QFontInfo(font).family().toStdString() : std::string();
  if (!crt::EqualsNoCase(found, faceName))
    ShowMessage("Could not load font " + faceName + " from font file " + path, "", PromptIcon::None);
  return lists.files.back().get();
}

// ------------------------------------------------------------ bitmap fonts

TerminalBitmapFont::TerminalBitmapFont(int height, int width, int spacing, int lineSpacing, int first, int extra,
                                       int resourceId, int scale, QImage strip)
    : height_(height),
      width_(width),
      spacing_(spacing),
      lineSpacing_(lineSpacing),
      first_(first),
      extra_(extra),
      resourceId_(resourceId),
      scale_(scale),
      strip_(std::move(strip)) {}

void TerminalBitmapFont::DrawChar(QPainter& painter, int x, int y, int code, QColor textColour, QColor backColour,
                                  int scale) const {
  const int factor = scale_ * scale;
  // Only the low byte of the code counts. With width 6 and first code 32, code 65 starts at x =
  // 198. A code whose cell is not wholly on the strip draws nothing, not even its background.
  const int sx = width_ * ((code & 0xFF) - first_);
  if (sx < 0 || sx + width_ > strip_.width()) return;
  // The strip's pixels take the two colours: set ones the text's.
  QImage glyph = strip_.copy(sx, 0, width_, height_).convertToFormat(QImage::Format_Indexed8);
  // The colours go into a copy, so strip_ keeps its own table. Pixels are taken to be index 0 or
  // 1.
  glyph.setColorCount(2);
  glyph.setColor(0, backColour.rgb());
  glyph.setColor(1, textColour.rgb());
  painter.drawImage(QRect(x, y, width_ * factor, height_ * factor), glyph);
}

void TerminalBitmapFont::DrawText(QPainter& painter, int x, int y, const char* text, int length, QColor textColour,
                                  QColor backColour, int scale) const {
  // Width 6, spacing 1, font scale 2 and scale 1 step 14 pixels, of which DrawChar paints 12; the
  // gap keeps what was there. A code without a glyph still takes its step.
  const int advance = (width_ + spacing_) * scale_ * scale;
  for (int i = 0; text && i < length; ++i, x += advance)
    DrawChar(painter, x, y, static_cast<uint8_t>(text[i]), textColour, backColour, scale);
}

TerminalBitmapFont* FindOrCreateBitmapFont(int height, int width, int spacing, int lineSpacing, int first, int extra,
                                           int resourceId, int scale) {
  FontLists& lists = Lists();
  // Height, width, first code and extra are not compared: on a match the values of the first call
  // stand and the ones passed now are ignored.
  for (const auto& font : lists.bitmaps)
    if (font->resourceId_ == resourceId && font->spacing_ == spacing && font->lineSpacing_ == lineSpacing &&
        font->scale_ == scale) {
      ++font->uses_;
      return font.get();
    }
  const Dib* strip = FindBitmapResource(resourceId);
  // An unknown resource leaves no list entry, so a later call looks it up again.
  if (!strip) return nullptr;
  lists.bitmaps.push_back(std::make_unique<TerminalBitmapFont>(height, width, spacing, lineSpacing, first, extra,
                                                               resourceId, scale, DIBToBitmap(*strip)));
  lists.bitmaps.back()->uses_ = 1;
  return lists.bitmaps.back().get();
}

void ReleaseBitmapFont(TerminalBitmapFont* font) {
  // Null and a count already at 0 are accepted. At 0 the font is not deleted, so pointers to it
  // remain usable.
  if (font && font->uses_ > 0) --font->uses_;
}

// Ends every pointer that LoadTerminalFont and FindOrCreateBitmapFont have answered, whatever the
// use counts. Files already added to Qt's font database stay there.
void ClearTerminalFonts() {
  Lists().files.clear();
  Lists().bitmaps.clear();
}
