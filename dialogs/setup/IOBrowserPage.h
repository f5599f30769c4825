#pragma once
// The page of the I/O Browser: one page of lines over the sorted look-ups
// of a name source, in address order or in name order. The naming list is
// never held: every move asks the source only for the lines that come into
// view. Addresses the caller's check refuses (the project's driver) are
// stepped over and never shown. Texts from the source are OEM; lines are
// ANSI, "address<tab>name".

#include <functional>
#include <string>
#include <vector>

class IONameSource;

class IOBrowserPage {
 public:
  enum Mode : int { kNoSource = -1, kByDevice = 0, kByName = 1 };
  enum ScrollKind : int { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3 };
  enum Key : int { kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown };
  static constexpr size_t kSearchLimit = 99;

  // usable: whether an address (OEM) may be shown; null takes every one.
  using UsableAddress = std::function<bool(const std::string& address)>;
  IOBrowserPage(IONameSource* source, UsableAddress usable);

  bool HasSource() const { return source_ != nullptr; }
  int GetMode() const { return mode_; }
  // Without a source the mode stays kNoSource.
  void SetMode(int mode);
  int PageSize() const { return pageSize_; }
  void SetPageSize(int lines) { pageSize_ = lines < 1 ? 1 : lines; }

  const std::vector<std::string>& Lines() const { return lines_; }
  int Selected() const { return selected_; }
  void Select(int line) { selected_ = line >= 0 && line < static_cast<int>(lines_.size()) ? line : -1; }
  void Clear();
  // The line remembered as selected (a scroll selects it again).
  const std::string& RememberedLine() const { return remembered_; }

  // The entry at or after the key (ANSI), skipping unusable addresses; the
  // current entry then holds it.
  bool FindAtOrAfter(const std::string& key);
  bool StepForward();
  bool StepBackward();
  const std::string& CurrentAddress() const { return address_; }
  const std::string& CurrentName() const { return name_; }
  // The current entry's line (ANSI).
  std::string FormatLine() const;
  // The key of a line for the mode: device mode its first word, name mode
  // the text after the tab.
  std::string KeyOfLine(const std::string& line) const;
  std::string KeyOfCurrent() const;

  // Rebuilds the page for the search text (ANSI). Answers whether the text
  // matched the start of an entry's key. extend (the opening and a mode
  // change): a match moves to the middle of the page, and a text that
  // matches nothing shows the entries from its longest matching start.
  bool FillList(bool extend, const std::string& search);
  void Scroll(int kind);
  // A key on the list: at the edge of the page the page moves (one line or
  // page - 1), else the selection moves as the list itself would.
  void KeyNavigation(int key);
  // The line becomes the selection; answers the search text it gives (the
  // key for the mode). The address and name buffers take its two parts.
  std::string SelectLine(int line);

 private:
  bool Find(bool ge, bool forward, const std::string& oemKey);
  bool Usable() const { return !usable_ || usable_(address_); }
  void TrimTo(bool dropFirst);
  void SelectRemembered();
  void StepsAtEdge(bool forward, int steps);

  IONameSource* source_;
  UsableAddress usable_;
  int mode_;
  int pageSize_ = 10;
  std::vector<std::string> lines_;
  int selected_ = -1;
  std::string remembered_;
  std::string address_;
  std::string name_;
};
