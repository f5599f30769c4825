#pragma once
// A driver's settings sheet as a table: what it shows after loading, what
// the user types and clicks, what OK refuses, and the transaction string it
// leaves. Each case runs the sheet twice: Cancel after the changes leaves the
// transaction string as it was, OK stores them.

#include <string>
#include <utility>
#include <vector>

namespace drvtest {

// A control by its dialog id and what it shows: the text of an edit or a
// static, "checked" or "unchecked" for a radio or a check box.
using ControlText = std::pair<int, std::string>;

struct SheetCase {
  const char* library;
  std::string before;  // transaction string set before the sheet opens ("": the defaults)
  std::string title;
  std::vector<std::string> tabs;
  int versionListId;
  std::vector<ControlText> shown;  // on the first page after loading (all pages are searched)
  std::vector<int> clicked;        // radios and check boxes clicked, in order
  std::vector<ControlText> shownAfterClicks;
  std::vector<ControlText> typed;  // edits changed before OK
  std::string refusal;             // the message of the first OK ("": accepted at once)
  std::vector<ControlText> fixed;  // edits changed after the refusal
  std::string transaction;         // after OK
  // Edits and buttons disabled after loading that the clicks enable.
  std::vector<int> disabledUntilClicks = {};
};

void RunSheetCase(const SheetCase& c);

// The text of the number edit editId on the library's sheet after text is
// typed into it and one arrow key (up or down) is pressed there; Cancel
// closes the sheet.
std::string EditAfterArrowKey(const char* library, int editId, const std::string& text, bool up);

}  // namespace drvtest
