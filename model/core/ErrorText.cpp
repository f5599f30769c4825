/*
 * Turns validation codes into a current error text and passes it on in one of two ways. A check
 * calls ErrorText, which keeps the code and the text in globals; then either ShowErrorText puts
 * the text in a message box, or AddErrorLine copies it into the error list of the project test, so
 * the text must still be set at that point. The verify log is separate state with its own start,
 * add and show steps. The globals have no lock, and the installed views are held as plain pointers
 * that are not owned here.
 */
#include "model/core/ErrorText.h"

#include <map>

#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "model/core/OemText.h"
#include "platform/UserPrompt.h"

namespace {

// The table is built on the first call and shared afterwards. A code without a row still gets a
// text through the fallback in ErrorMessageOf.
const std::map<int, const char*>& Messages() {
  static const std::map<int, const char*> table = {
      {2, "IO is blank"},
      {3, "All strings are blank"},
      {1002, "Value is too small or too large"},
      {1003, "Value is too small"},
      {1004, "Value is too large"},
      {1005, "Entry is not valid"},
      {1006, "Min value must be smaller than max value"},
      {1007, "Syntax error"},
      {1008, "Invalid I/O"},
      {1009, "I/O must be of bit type"},
      {1010, "Must be M device"},
      {1011, "I/O must be of word type"},
      {1012, "Must be D device"},
      {1013, "String is too long"},
      {1014, "String is too short"},
      {1015, "One option must be selected"},
      {1016, "Symbol not found"},
      {1017, "Value must be positive or zero"},
      {1018, "Value must be positive"},
      {1019, "Value must be negative or zero"},
      {1020, "Value must be negative"},
      {1021, "Invalid date format"},
      {1022, "Invalid time format"},
      {1023, "Project size is too large"},
      {1024, "The block is too large"},
      {1025, "The object size is too large"},
      {1026, "The object is not inside the screen"},
      {1027, "The object size is too small"},
      {1028, "The object is not connected to an IO"},
      {1029, "The line width is not valid"},
      {1030, "The pattern is not valid"},
      {1031, "Illegal color"},
      {1032, "Illegal securitylevel"},
      {1033, "Illegal frametype"},
      {1034, "Illegal font"},
      {1035, "The combination of line width and pattern is not valid"},
      {1036, "Must not be blank"},
      {1037, "Field must not be blank"},
      {1038, "Absolute value too small"},
      {1039, "Absolute value too large"},
      {1040, "Invalid character in string"},
      {1041, "Too many rows"},
      {1042, "Too many columns"},
      {1043, "Invalid time"},
      {1044, "Time interval is not valid"},
      {1045, "Block number is not valid"},
      {1046, "Min value cannot be equal to max value"},
      {1047, "Scale division can not be greater than max minus min"},
      {1048, "Scale tic can not be greater than max minus min"},
      {1049, "The combination of max,min & scale division gives too many scale divisions"},
      {1050, "The combination og max,min & scale tic gives too many scale tics"},
      {1051, "Double word not supported"},
      {1052, "Device long word not supported"},
      {1053, "Reference to undefined alarmlistlineno"},
      {1054, "Reference to undefined block"},
      {1055, "Name is not unique"},
      {1056, "Can't be same as the other one"},
      {1057, "Too many choices"},
      {1058, "Too many trends in project"},
      {1059, "Reference to undefined message library"},
      {1060, "Different types of I/O in same data file"},
      {1061, "Scale ticks must not be greater than scale division"},
      {1062, "Reference to undefined alarm group"},
      {1063, "The choice is not valid"},
      {1064, "Cannot combine chosen Controller with XQB_50E"},
      {1065, "End IO exceeds upper bound"},
      {1066, "Illegal phone number character"},
      {1067, "May not be main block"},
      {1068, "Too many IOs used in block and alarmlist (%d IOs) Max is %d."},
      {1069, "Too many objects used in block  (%d objects) Max is %d."},
      {1070, "Positions must not be zero when library index (in System signals) is enabled"},
      {1072, "Reference to undefined email address"},
      {1073, "Analog event can not be used together with a Digital I/O"},
      {1074, "Digital event can not be used together with an Analog I/O"},
      {1075, "More than 8 function keys grouped together."},
      {1076, "VNTP Client must not use the terminals own TCP/IP address as server address"},
  };
  return table;
}

constexpr uint32_t kStrEntryNotValid = 17400;
constexpr uint32_t kStrVerifyOk = 14161;
constexpr uint32_t kStrNoDifferences = 14162;

// Held in the terminal's code page: ErrorText and LoadErrorText convert before storing, and
// ShowErrorText converts back for the message box.
std::string g_errorText;
int g_lastCode = 0;

bool g_reportAll = false;
// Null until reporting is switched on without keepView, and again once the list has been shown or
// closed.
std::unique_ptr<ErrorList> g_errorList;
// Counts reported lines even while no list exists; only a fresh start of reporting sets it back to
// 0.
int g_linesAdded = 0;
ProjectTestViewSink* g_testView = nullptr;

bool g_verifyReporting = false;
std::unique_ptr<VerifyLog> g_verifyLog;
VerifyLogViewer* g_verifyViewer = nullptr;

}  // namespace

// Gives the plain table text, so a caller that stores it as the current error text has to convert
// it first. A code without a row, such as 1071, gives "Validation::1071".
std::string ErrorMessageOf(int code) {
  auto it = Messages().find(code);
  if (it != Messages().end()) return it->second;
  return "Validation::" + std::to_string(code);
}

// The code is recorded before anything else, so LastErrorCode also reports 0, 1001 and 1071. The
// bool lets a check end with "return ErrorText(code)".
bool ErrorText(int code) {
  g_lastCode = code;
  if (code == kErrNone || code == kErrNoneAlt) {
    g_errorText.clear();
    return true;
  }
  // Must come before the look-up, which would replace the validator's own text with the fallback
  // for 1071.
  if (code == kErrTextAlreadySet) return false;
  std::string text = ErrorMessageOf(code);
  // The detail makes it "Invalid I/O - " followed by the driver's own message or the failed
  // address; with no current driver the plain message stands.
  if (code == 1008) {
    if (DPLCDriver* driver = GetCurrentDriver()) text += " - " + FailedAddressDetail(*driver);
  }
  g_errorText = AnsiToTerminalOem(text);
  return false;
}

// Sets only the text; LastErrorCode keeps the code of the check before it.
bool RefuseUnsupported() {
  g_errorText = AnsiToTerminalOem("Object not supported by this terminal");
  return false;
}

int LastErrorCode() { return g_lastCode; }
// Stores the text unchanged, so it has to be in the terminal's code page already.
void SetErrorText(const std::string& text) { g_errorText = text; }
void LoadErrorText(uint32_t stringId) { g_errorText = LoadOemString(stringId); }
std::string ErrorTextCopy() { return g_errorText; }

void ClearErrorText() {
  g_errorText.clear();
  g_lastCode = 0;
}

// Clearing after the box means one error is shown once: a second call finds an empty text and
// answers false. The last code goes back to 0 as well.
bool ShowErrorText() {
  if (g_errorText.empty()) return false;
  ShowMessage(TerminalOemToAnsi(g_errorText), LoadAnsiString(kStrEntryNotValid), PromptIcon::Warning);
  ClearErrorText();
  return true;
}

std::string LoadOemString(uint32_t stringId) { return AnsiToTerminalOem(LoadAnsiString(stringId)); }

void ProjectTestViewSink::Install(ProjectTestViewSink* sink) { g_testView = sink; }
ProjectTestViewSink* ProjectTestViewSink::Installed() { return g_testView; }

bool IsErrorReporting() { return g_reportAll; }

// With keepView only the flag changes, so a run can be paused and resumed without losing its
// lines. Switching on otherwise empties list, view and count. Switching off leaves the list in
// place for ShowErrorList, and closes the view only when no line was counted.
void SetErrorReporting(bool on, bool keepView) {
  g_reportAll = on;
  if (keepView) return;
  if (on) {
    if (!g_errorList) g_errorList = std::make_unique<ErrorList>();
    g_errorList->clear();
    if (g_testView && g_testView->IsOpen()) g_testView->ClearList();
    g_linesAdded = 0;
  } else if (g_linesAdded == 0 && g_testView && g_testView->IsOpen()) {
    g_testView->CloseFrame();
  }
}

// The count rises even without a list, so ErrorLinesAdded still tells whether errors were found.
// The line takes the current error text as it stands at this moment.
void AddErrorLine(const std::string& objectName, DBase* object) {
  ++g_linesAdded;
  if (!g_errorList) return;
  if (g_errorList->capacity() == g_errorList->size()) g_errorList->reserve(g_errorList->size() + 8);
  g_errorList->push_back({objectName + " - " + g_errorText, object});
}

int ErrorLinesAdded() { return g_linesAdded; }

// The list is released even when no open view took its lines, so a pointer from GetErrorList is
// invalid afterwards.
void ShowErrorList() {
  if (g_testView && g_testView->IsOpen() && g_errorList) {
    for (const auto& e : *g_errorList) g_testView->AddLine(e.text, e.object);
  }
  g_errorList.reset();
}

void CloseErrorList() {
  if (g_testView && g_testView->IsOpen()) g_testView->CloseFrame();
  g_errorList.reset();
}

// Either list may be null; with a null one installed, AddErrorLine only counts. The line count is
// not exchanged with the list.
std::unique_ptr<ErrorList> SwapErrorList(std::unique_ptr<ErrorList> list) {
  std::swap(list, g_errorList);
  return list;
}

const ErrorList* GetErrorList() { return g_errorList.get(); }

void VerifyLog::Add(const std::string& objectText, const std::string& message, DBase* object) {
  entries_.push_back({objectText, message, object});
}

// An index out of range leaves the three outputs untouched.
bool VerifyLog::GetAt(int index, std::string& objectText, std::string& message, DBase*& object) const {
  if (index < 0 || index >= GetCount()) return false;
  const Entry& e = entries_[static_cast<size_t>(index)];
  objectText = e.objectText;
  message = e.message;
  object = e.object;
  return true;
}

void VerifyLogViewer::Install(VerifyLogViewer* viewer) { g_verifyViewer = viewer; }

bool IsVerifyReporting() { return g_verifyReporting; }
void SetVerifyReporting(bool on) { g_verifyReporting = on; }
// Replaces a log that already exists, which ends any pointer obtained from GetVerifyLog.
void StartVerifyLog() { g_verifyLog = std::make_unique<VerifyLog>(); }
void ClearVerifyLog() { g_verifyLog.reset(); }
VerifyLog* GetVerifyLog() { return g_verifyLog.get(); }

void AddVerifyDifference(const char* message, const std::string& objectText, DBase* object) {
  if (!g_verifyLog) return;
  int n = g_verifyLog->GetCount();
  // Entries 0 to 999 are differences. At a count of 1000 the stop line goes in and makes it 1001,
  // so later calls match neither branch.
  if (n < VerifyLog::kLimit) {
    // Only the last entry is compared: default differences for objects A, A, B, A leave three
    // entries. A difference with its own message is added regardless.
    if (!message && n > 0 && g_verifyLog->GetLastObject() == object) return;
    g_verifyLog->Add(objectText, message ? message : "Difference found", object);
  } else if (n == VerifyLog::kLimit) {
    g_verifyLog->Add("Verify stopped", "Error count exceeds 1000", nullptr);
  }
}

bool ShowVerifyLog(bool differences) {
  // Differences reported without a log are still differences: the list
  // opens, empty, rather than a message that says there were none.
  if (differences) {
    if (!g_verifyLog) g_verifyLog = std::make_unique<VerifyLog>();
    // Without an installed viewer nothing is shown, but the answer is still false.
    if (g_verifyViewer) g_verifyViewer->Show(*g_verifyLog);
    return false;
  }
  ShowMessage(LoadAnsiString(kStrNoDifferences), LoadAnsiString(kStrVerifyOk),
              differences ? PromptIcon::Warning : PromptIcon::None);
  return !differences;
}
