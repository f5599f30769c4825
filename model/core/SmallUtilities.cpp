/*
 * Writes and reads number texts, asks the user before a project outgrows its terminal's memory,
 * keeps two small lists, and recodes and checks strings. The number writers fill caller buffers
 * without checking their size: the Format functions settle the digit count, then
 * WriteDecimalDigits fills it in. Both lists point to objects they never delete. The wide-string
 * conversions pass through UTF-8, which CodePage turns to or from ANSI.
 */
#include "model/core/SmallUtilities.h"

#include <cstdio>

#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"

namespace {
const char kDigits[] = "0123456789ABCDEF";
bool g_sizeTracking = true;
}  // namespace

// Fills exactly n places from the right and writes no terminator: 42 with n = 4 gives "0042",
// while 12345 with n = 3 keeps just "345".
void WriteDecimalDigits(char* buffer, uint32_t value, int n) {
  for (int i = n - 1; i >= 0; --i) {
    buffer[i] = kDigits[value % 10];
    value /= 10;
  }
}

int FormatDecimal(char* buffer, uint32_t value) {
  // Five digits is the most this counts, so the buffer needs six characters; FormatDecimalAny
  // counts on up to ten digits.
  int n = value <= 9 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : value <= 9999 ? 4 : 5;
  WriteDecimalDigits(buffer, value, n);
  buffer[n] = '\0';
  return n;
}

int FormatDecimalAny(char* buffer, uint32_t value) {
  int n = 1;
  for (uint32_t v = value; v >= 10; v /= 10) ++n;
  WriteDecimalDigits(buffer, value, n);
  buffer[n] = '\0';
  return n;
}

int FormatULong(char* buffer, uint32_t value) { return FormatDecimalAny(buffer, value); }

void WriteHexDigits(char* buffer, uint32_t value, int n) {
  for (int i = n - 1; i >= 0; --i) {
    buffer[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

// Takes exactly n characters and neither checks for digits nor stops at a terminator, so the
// caller must know the field's width.
uint32_t ParseDecimalText(const char* text, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + static_cast<uint32_t>(text[i] - '0');
  return v;
}

int32_t ParseLong(const char* text) { return crt::Atol(text ? text : ""); }

uint32_t ParseHexText(const char* text, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    uint32_t d = 0;
    if (c >= '0' && c <= '9')
      d = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      d = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      d = static_cast<uint32_t>(c - 'a' + 10);
    // Also runs for a character that is no hex digit, with d still 0: "1G" gives 16.
    v = v * 16 + d;
  }
  return v;
}

namespace {

// " %ld " of a byte count, in kilobytes rounded up from 10241 on.
std::string BytesPiece(int32_t n, const char* kiloSuffix, bool& kilo) {
  char buf[32];
  kilo = n >= 10241;
  // Adding 1023 before the division rounds up: 10240 is still shown as it is, 10241 becomes 11264
  // / 1024 = 11.
  long shown = kilo ? (static_cast<long>(n) + 1023) / 1024 : n;
  std::snprintf(buf, sizeof buf, " %ld ", shown);
  return std::string(buf) + (kilo ? kiloSuffix : "");
}

std::string CountPiece(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " %d ", n);
  return buf;
}

}  // namespace

std::string ProjectSizeQuestion(int32_t bytes, int32_t newSize, int32_t maximum) {
  bool kilo;
  std::string text = "You are about to add";
  // The suffix is a bare "k" because the next piece starts with "bytes": 20000 reads "20 kbytes",
  // 500 reads "500 bytes".
  text += BytesPiece(bytes, "k", kilo);
  text += "bytes to the project.";
  text += " ";
  text += "This would make the project size";
  text += BytesPiece(newSize, "kbytes", kilo);
  text += ".";
  text += " Maximum project size in this terminal is ";
  text += BytesPiece(maximum, "kbytes", kilo);
  text += ".";
  text += " Add the bytes?";
  return text;
}

std::string BlockCountQuestion(int count, int newCount, int maximum) {
  std::string text = "You are about to add";
  text += CountPiece(count);
  text += "blocks to the project.";
  text += " ";
  text += "This would make the number of blocks";
  text += CountPiece(newCount);
  text += ".";
  text += " Maximum number of blocks in this terminal is ";
  text += CountPiece(maximum);
  text += ".";
  text += " Add the blocks?";
  return text;
}

bool ConfirmProjectSizeIncrease(DBase& project, int32_t bytes) {
  TerminalModel* terminal = GetCurrentTerminal();
  // Without a current terminal there is no limit to compare with, so the addition goes ahead
  // unasked.
  if (!terminal) return true;
  int32_t maximum = terminal->GetMemoryCapacity();
  int32_t newSize = project.GetSize() + bytes;
  // A project that fills the memory exactly still passes without a question.
  if (newSize <= maximum) return true;
  return AskUser(ProjectSizeQuestion(bytes, newSize, maximum), "Project memory full!", PromptButtons::YesNo,
                 PromptIcon::Question, PromptAnswer::No) == PromptAnswer::Yes;
}

bool ConfirmAddObjectSize(DBase& project, DBase& object) { return ConfirmProjectSizeIncrease(project, object.GetSize()); }

void SetSizeTracking(bool on) { g_sizeTracking = on; }
bool IsSizeTracking() { return g_sizeTracking; }

bool ObjectPtrList::AddUnique(DBase* object) {
  for (DBase* o : items_)
    if (o == object) return true;
  items_.push_back(object);
  return true;
}

DBase* ObjectPtrList::First() {
  cursor_ = 0;
  return items_.empty() ? nullptr : items_[0];
}

DBase* ObjectPtrList::Next() {
  if (cursor_ + 1 >= items_.size()) {
    // Parks the cursor past the end, so further calls on an unchanged list keep giving null until
    // First resets it.
    cursor_ = items_.size();
    return nullptr;
  }
  return items_[++cursor_];
}

void LinkedListNode::Unlink() {
  // A null next_ marks a node that is in no list, which lets Append and the node's destructor call
  // this unconditionally.
  if (!next_) return;
  prev_->next_ = next_;
  next_->prev_ = prev_;
  prev_ = next_ = nullptr;
}

// Detaches the nodes without deleting them, so they can outlive the list with no pointer left to
// its sentinel. Unlinking the first node moves sentinel_.next_ on, which ends the loop.
LinkedList::~LinkedList() {
  while (sentinel_.next_ != &sentinel_) sentinel_.next_->Unlink();
}

void LinkedList::Append(LinkedListNode& node) {
  // Has to come before sentinel_.prev_ is read, since the node may itself be the last one here; a
  // node of another list is moved over.
  node.Unlink();
  node.prev_ = sentinel_.prev_;
  node.next_ = &sentinel_;
  sentinel_.prev_->next_ = &node;
  sentinel_.prev_ = &node;
}

int LinkedList::Count() const {
  int n = 0;
  for (const LinkedListNode* p = sentinel_.next_; p != &sentinel_; p = p->next_) ++n;
  return n;
}

LinkedListNode* LinkedList::First() const { return sentinel_.next_ == &sentinel_ ? nullptr : sentinel_.next_; }

LinkedListNode* LinkedList::Next(const LinkedListNode& node) const {
  // The node must belong to this list, because the end is recognised by this list's own sentinel.
  return node.next_ == &sentinel_ ? nullptr : node.next_;
}

std::string WideToMultiByte(const std::u16string& wide, size_t max) {
  std::string utf8;
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t c = wide[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A surrogate without its partner goes on alone into the three-byte form.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::string ansi = CodePage::Utf8ToAnsi(utf8);
  // The limit counts ANSI bytes after the conversion, not UTF-16 units.
  if (max != std::string::npos && ansi.size() > max) ansi.resize(max);
  return ansi;
}

std::string WideToCString(const std::u16string& wide) { return WideToMultiByte(wide, 255); }

std::u16string MultiByteToWide(const std::string& text) {
  std::string utf8 = CodePage::AnsiToUtf8(text);
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    uint32_t c;
    size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else {
      c = b & 0x07;
      len = 4;
    }
    // The size check covers a text that ends inside a character; i then steps past the end and the
    // outer loop stops.
    for (size_t k = 1; k < len && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

void ShowErrorMessage(const std::string& text, const std::string& caption) { ShowMessage(text, caption, PromptIcon::Error); }

bool IsIPv4Text(std::string_view text) {
  int groups = 0;
  size_t i = 0;
  while (true) {
    int digits = 0, value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Three digits at most keep the value below 1000, so it cannot overflow; leading zeros as in
      // "001" are accepted.
      if (++digits > 3) return false;
      value = value * 10 + (text[i] - '0');
      ++i;
    }
    // The loop returns here after a dot, so a missing digit group also rejects "1..2.3" and a
    // trailing dot.
    if (digits == 0 || value > 255) return false;
    ++groups;
    if (i == text.size()) return groups == 4;
    if (text[i] != '.' || groups == 4) return false;
    ++i;
  }
}

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}
