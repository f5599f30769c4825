#pragma once
// What the renderers read of the current project, through one provider: the
// project contents install theirs at start-up (RegisterModelContentsTypes),
// tests install a fake. Without a provider the renderers see no project:
// the screen is not inverted, the screen measures 1 x 1 pixels, library
// tables are empty and there is no clock setup.

#include <string>

class RenderSource {
 public:
  virtual ~RenderSource() = default;
  // The project's Reverse attribute: terminals with at most two colours
  // show the screen inverted.
  virtual bool IsScreenReversed() = 0;
  // The current terminal's screen in pixels; 1 without a terminal.
  virtual int GetScreenPixelWidth() = 0;
  virtual int GetScreenPixelHeight() = 0;
  // The length in characters of the longest text of the message-library
  // table with that number; 0 when there is no such table.
  virtual int GetLibraryTableMaxTextLength(int tableNumber) = 0;
  // The DateFormat and TimeFormat texts of the project's clock setup
  // ("YY-MM-DD", "HH:MM:SS"); false when the project has no clock setup.
  virtual bool GetDateTimeFormats(std::string& dateFormat, std::string& timeFormat) = 0;

  // Installs the provider (null: none). Not owned.
  static void Install(RenderSource* source);
  static RenderSource* Installed();
};

// The renderers' reads, with the answers of "no project" when no provider
// is installed.
bool RenderScreenReversed();
int RenderScreenWidth();
int RenderScreenHeight();
int RenderLibraryTextLength(int tableNumber);
bool RenderDateTimeFormats(std::string& dateFormat, std::string& timeFormat);
