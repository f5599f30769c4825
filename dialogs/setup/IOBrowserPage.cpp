/*
 * Keeps one page of lines over a source's sorted look-ups and moves it by asking for one neighbour
 * at a time. Find puts the entry it lands on into address_ and name_; the step methods turn that
 * entry into a line at one end of lines_, and TrimTo drops one from the other end. The step calls
 * pass the source no key, so it goes on from its own last look-up, and StepsAtEdge must first
 * place it on an edge line. The selection is held as an index and as remembered text, so it can be
 * found again after a move.
 */
#include "dialogs/setup/IOBrowserPage.h"

#include <algorithm>
#include <cctype>

#include "model/core/IONameSource.h"
#include "model/core/OemText.h"

namespace {

// An empty prefix matches every text, which FillList needs for an empty search.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

IOBrowserPage::IOBrowserPage(IONameSource* source, UsableAddress usable)
    : source_(source), usable_(std::move(usable)), mode_(source ? kByDevice : kNoSource) {}

// Any value other than kByName falls back to device order. Lines already on the page are not
// rebuilt here.
void IOBrowserPage::SetMode(int mode) { mode_ = source_ ? (mode == kByName ? kByName : kByDevice) : kNoSource; }

void IOBrowserPage::Clear() {
  lines_.clear();
  selected_ = -1;
}

// One look-up of the mode's order: ge (at or after the key), else the next
// (forward) or previous entry; unusable addresses are stepped over in the
// look-up's direction. The current entry changes only when one is found.
bool IOBrowserPage::Find(bool ge, bool forward, const std::string& oemKey) {
  if (!source_) return false;
  const bool byName = mode_ == kByName;
  std::string address, name;
  auto step = [&] {
    if (forward)
      return byName ? source_->NameFindNext(address, name) : source_->IOFindNext(address, name);
    return byName ? source_->NameFindPrev(address, name) : source_->IOFindPrev(address, name);
  };
  // Only the ge look-up uses the key; otherwise the step starts from wherever the source stands.
  bool found = ge ? (byName ? source_->NameFindGE(oemKey, address, name) : source_->IOFindGE(oemKey, address, name))
                  : step();
  while (found && usable_ && !usable_(address)) found = step();
  if (found) {
    address_ = address;
    name_ = name;
  }
  return found;
}

bool IOBrowserPage::FindAtOrAfter(const std::string& key) { return Find(true, true, AnsiToTerminalOem(key)); }

bool IOBrowserPage::StepForward() {
  if (!Find(false, true, {})) return false;
  lines_.push_back(FormatLine());
  return true;
}

bool IOBrowserPage::StepBackward() {
  if (!Find(false, false, {})) return false;
  lines_.insert(lines_.begin(), FormatLine());
  // The new first line pushes the others down, so a selection at 3 has to become 4.
  if (selected_ >= 0) ++selected_;
  return true;
}

std::string IOBrowserPage::FormatLine() const { return TerminalOemToAnsi(address_) + "\t" + TerminalOemToAnsi(name_); }

// For "A1<tab>Pump" this gives "Pump" in name mode and "A1" in device mode; a line without a
// separator is its own key.
std::string IOBrowserPage::KeyOfLine(const std::string& line) const {
  if (mode_ == kByName) {
    const size_t tab = line.find('\t');
    return tab == std::string::npos ? line : line.substr(tab + 1);
  }
  return line.substr(0, line.find_first_of(" \t"));
}

std::string IOBrowserPage::KeyOfCurrent() const {
  return TerminalOemToAnsi(mode_ == kByName ? name_ : address_);
}

// Drops at most one line, so it has to run after each single step. A selection on the dropped line
// becomes -1.
void IOBrowserPage::TrimTo(bool dropFirst) {
  if (static_cast<int>(lines_.size()) <= pageSize_) return;
  if (dropFirst) {
    lines_.erase(lines_.begin());
    if (selected_ >= 0) --selected_;
  } else {
    lines_.pop_back();
    if (selected_ >= static_cast<int>(lines_.size())) selected_ = -1;
  }
}

void IOBrowserPage::SelectRemembered() {
  selected_ = -1;
  if (remembered_.empty()) return;
  const auto it = std::find(lines_.begin(), lines_.end(), remembered_);
  if (it != lines_.end()) selected_ = static_cast<int>(it - lines_.begin());
}

bool IOBrowserPage::FillList(bool extend, const std::string& searchIn) {
  if (!source_) {
    mode_ = kNoSource;
    return false;
  }
  const std::string search = searchIn.substr(0, std::min(searchIn.size(), kSearchLimit));
  bool matched = false;
  // The look-up may land on a later entry that does not start with the text, hence the second
  // test.
  if (FindAtOrAfter(search) && StartsWithNoCase(KeyOfCurrent(), search)) {
    matched = true;
    lines_.assign(1, FormatLine());
    selected_ = -1;
    for (int i = 1; i < pageSize_ && StepForward(); ++i) {
    }
    // Filling the page left the source at its bottom; this brings address_ back to the first line
    // for the prefix below.
    FindAtOrAfter(KeyOfLine(lines_.front()));
  } else {
    selected_ = -1;
  }
  // Lines start with the address, so in name mode the first match's address goes before the search
  // text.
  const std::string prefix = mode_ == kByName ? TerminalOemToAnsi(address_) + "\t" + search : search;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (StartsWithNoCase(lines_[i], prefix)) {
      selected_ = static_cast<int>(i);
      remembered_ = lines_[i];
      break;
    }
  if (!extend) return matched;
  // With 10 lines the match moves from index 0 to 5, or less far when the list starts sooner.
  if (matched)
    for (int i = 0; i < pageSize_ / 2; ++i) Scroll(kLineUp);
  if (lines_.empty()) {
    std::string start = search;
    bool found = false;
    // "PUX" is tried as "PUX", "PU", "P" and then empty, which ends the loop.
    for (;;) {
      found = FindAtOrAfter(start) && StartsWithNoCase(KeyOfCurrent(), start);
      if (found || start.empty()) break;
      start.pop_back();
    }
    if (found) {
      lines_.assign(1, FormatLine());
      for (int i = 1; i < pageSize_ && StepForward(); ++i) {
      }
    }
  }
  return matched;
}

void IOBrowserPage::StepsAtEdge(bool forward, int steps) {
  if (lines_.empty()) return;
  FindAtOrAfter(KeyOfLine(forward ? lines_.back() : lines_.front()));
  for (int i = 0; i < steps; ++i) {
    if (!(forward ? StepForward() : StepBackward())) break;
    TrimTo(forward);
  }
}

void IOBrowserPage::Scroll(int kind) {
  if (lines_.empty()) return;
  const bool forward = kind == kLineDown || kind == kPageDown;
  const bool line = kind == kLineUp || kind == kLineDown;
  // Cleared first, because the line is found again by its text once the page has moved.
  selected_ = -1;
  // A page of 10 moves by 9, which keeps one line in view.
  StepsAtEdge(forward, line ? 1 : std::max(1, pageSize_ - 1));
  SelectRemembered();
}

void IOBrowserPage::KeyNavigation(int key) {
  if (lines_.empty()) return;
  const int last = static_cast<int>(lines_.size()) - 1;
  const int page = std::max(1, pageSize_ - 1);
  const bool down = key == kKeyDown || key == kKeyPageDown;
  const int steps = key == kKeyDown || key == kKeyUp ? 1 : page;
  if (down && selected_ == last) {
    StepsAtEdge(true, steps);
    selected_ = static_cast<int>(lines_.size()) - 1;
  } else if (!down && selected_ == 0) {
    StepsAtEdge(false, steps);
    selected_ = 0;
  } else if (selected_ < 0) {
    selected_ = 0;
  } else {
    // Inside the page only the index moves: page up from 2 with 9 steps stops at 0.
    selected_ = std::clamp(selected_ + (down ? steps : -steps), 0, last);
  }
  SelectLine(selected_);
}

std::string IOBrowserPage::SelectLine(int line) {
  Select(line);
  if (selected_ < 0) return {};
  remembered_ = lines_[static_cast<size_t>(selected_)];
  const size_t tab = remembered_.find('\t');
  const std::string address = remembered_.substr(0, tab);
  const std::string name = tab == std::string::npos ? std::string() : remembered_.substr(tab + 1);
  address_ = AnsiToTerminalOem(address);
  name_ = AnsiToTerminalOem(name);
  return mode_ == kByName ? name : address;
}
