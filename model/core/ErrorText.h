#pragma once
// Validation error codes and their texts, the current error text, the
// report-all mode of the project test with its error list, and the verify
// log of a comparison with the project received from the terminal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DBase;

// Codes 0 and 1001 mean no error; 1071 means the validator has already set
// the current error text itself.
constexpr int kErrNone = 0;
constexpr int kErrNoneAlt = 1001;
constexpr int kErrTextAlreadySet = 1071;

// The message of a code as the table gives it (before conversion to the
// terminal code page); "Validation::<code>" for a code the table lacks.
std::string ErrorMessageOf(int code);

// Records the code; for 0 and 1001 empties the current error text and answers
// true; for 1071 leaves the text; otherwise sets the code's message (1008 with
// the current driver's last error text) and answers false.
bool ErrorText(int code);
int LastErrorCode();
void SetErrorText(const std::string& text);
void LoadErrorText(uint32_t stringId);
std::string ErrorTextCopy();
void ClearErrorText();
// A check the current terminal cannot make, because it has no such object
// (no record codec for its class): sets "Object not supported by this
// terminal" as the current error text and answers false, so that no refusal
// reaches the user without its reason.
bool RefuseUnsupported();
// Shows a non-empty current error text in a message box ("Entry is not valid",
// warning icon), clears it and answers true; answers false for an empty text.
bool ShowErrorText();

// A string-table text converted to the terminal's OEM character set.
std::string LoadOemString(uint32_t stringId);

// One line of the project test's error list.
struct ErrorListEntry {
  std::string text;
  DBase* object;
};
using ErrorList = std::vector<ErrorListEntry>;

// The project test view (view kind 8), as far as the error list needs it.
// The views layer installs it; without one the list is only collected.
class ProjectTestViewSink {
 public:
  virtual ~ProjectTestViewSink() = default;
  virtual bool IsOpen() = 0;
  virtual void ClearList() = 0;
  virtual void AddLine(const std::string& line, DBase* object) = 0;
  virtual void CloseFrame() = 0;
  static void Install(ProjectTestViewSink* sink);
  static ProjectTestViewSink* Installed();
};

bool IsErrorReporting();
void SetErrorReporting(bool on, bool keepView = false);
void AddErrorLine(const std::string& objectName, DBase* object);
int ErrorLinesAdded();
void ShowErrorList();
void CloseErrorList();
// Installs another list as the error list and answers the previous one (the
// caller owns what it gets back).
std::unique_ptr<ErrorList> SwapErrorList(std::unique_ptr<ErrorList> list);
// The current error list (null when none); for the views and tests.
const ErrorList* GetErrorList();

// The verify log: differences found while comparing with the terminal.
class VerifyLog {
 public:
  struct Entry {
    std::string objectText;
    std::string message;
    DBase* object;
  };
  void Add(const std::string& objectText, const std::string& message, DBase* object);
  DBase* GetLastObject() const { return entries_.empty() ? nullptr : entries_.back().object; }
  int GetCount() const { return static_cast<int>(entries_.size()); }
  bool GetAt(int index, std::string& objectText, std::string& message, DBase*& object) const;

  static constexpr int kLimit = 1000;

 private:
  std::vector<Entry> entries_;
};

// Shows the verify log modally (the error list dialog installs itself).
class VerifyLogViewer {
 public:
  virtual ~VerifyLogViewer() = default;
  virtual void Show(const VerifyLog& log) = 0;
  static void Install(VerifyLogViewer* viewer);
};

bool IsVerifyReporting();
void SetVerifyReporting(bool on);
void StartVerifyLog();
void ClearVerifyLog();
VerifyLog* GetVerifyLog();
// Adds a difference; a null message is the default "Difference found", added
// only once in a row for the same object. Past 1000 entries one last line
// "Verify stopped" is added and everything after it dropped.
void AddVerifyDifference(const char* message, const std::string& objectText, DBase* object);
// With differences and a log: shows the log and answers false. Otherwise a
// message box "No differences found"; answers true when there were none.
bool ShowVerifyLog(bool differences);
