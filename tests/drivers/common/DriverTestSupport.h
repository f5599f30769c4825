#pragma once
// Helpers of the driver tests: where the driver libraries are, fresh copies
// of a library (a copy loads with its own handle table and last error), raw
// access to a library's entry points, and a Qt application for the sheets.

#include <functional>
#include <string>
#include <vector>

#include "drivers/host/DPLCDriver.h"
#include "platform/UserPrompt.h"
#include "support/RecordingPrompt.h"

class QWidget;

namespace drvtest {

struct LibraryFile {
  std::string name;  // "mewtocol_drv"
  std::string path;
};

// Every delivered driver library of the build.
const std::vector<LibraryFile>& DeliveredLibraries();
// The path of a delivered library or test variant by name.
std::string LibraryPath(const std::string& name);

// A new empty folder under the test scratch folder.
std::string MakeScratchFolder(const std::string& tag);
// Copies a file (keeping its mode); returns the new path.
std::string CopyFileTo(const std::string& source, const std::string& folder,
                       const std::string& fileName);
// Overwrites the "FileVersion" text of a file's version block with another
// of the same length ("1.2.0.0").
void PatchFileVersion(const std::string& path, const std::string& version);

// A library loaded with dlopen and its entry points, without a wrapper.
class RawLibrary {
 public:
  explicit RawLibrary(const std::string& path);
  ~RawLibrary();
  RawLibrary(const RawLibrary&) = delete;
  RawLibrary& operator=(const RawLibrary&) = delete;
  bool Loaded() const { return module_ != nullptr; }
  const LdEntryPoints& ld() const { return entries_; }
  // Any other exported symbol ("itoa", "ld_SupportsMewIONaming").
  void* Symbol(const char* name) const;

 private:
  void* module_ = nullptr;
  LdEntryPoints entries_;
};

// The library's last error text (handle 0).
std::string LastErrorText(const LdEntryPoints& ld);

// Records every message and question while it lives (answering each with
// its default) and puts the previous prompt back at its end.
// Records every question and answers it with its default answer.
struct RecordingPrompt : testsupport::RecordingPrompt {
  RecordingPrompt() { answerWithDefault = true; }
};

// The one Qt application of a test program (offscreen in the tests).
void EnsureApplication();

// The modal window being shown, or null.
QWidget* ModalWidget();
// Runs the driver's ld_Configure with two ports; `act` gets the sheet once it
// shows and must close it. Fails the test when no sheet was shown.
int16_t RunConfigure(DPLCDriver& driver, const std::function<void(QWidget*)>& act);
// Clicks the button with the dialog id ("1" OK, "2" Cancel).
void Press(QWidget* window, const char* id);
// Answers the next message box with OK and returns its text through `text`.
void AnswerNextMessage(std::string& text);

}  // namespace drvtest
