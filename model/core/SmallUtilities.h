#pragma once
// Small shared services of the data model: fixed-width number texts of the
// transfer records and symbol lines, the confirmations that guard the
// terminal's project memory and block count, the containers' size-tracking
// switch, two small lists and text conversions of component strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DBase;

// Number texts (caller buffers; digits "0123456789" and "0123456789ABCDEF").
void WriteDecimalDigits(char* buffer, uint32_t value, int n);
int FormatDecimal(char* buffer, uint32_t value);
int FormatDecimalAny(char* buffer, uint32_t value);
int FormatULong(char* buffer, uint32_t value);
void WriteHexDigits(char* buffer, uint32_t value, int n);
uint32_t ParseDecimalText(const char* text, int n);
int32_t ParseLong(const char* text);
uint32_t ParseHexText(const char* text, int n);

// IPv4 address texts: four groups of one to three decimal digits separated by
// single dots, each below 256.
bool IsIPv4Text(std::string_view text);
// The text without the blanks at both ends.
std::string TrimBlanks(std::string_view text);

// Size confirmations: each asks only when a limit would be exceeded, and
// answers true to go on.
bool ConfirmProjectSizeIncrease(DBase& project, int32_t bytes);
bool ConfirmAddObjectSize(DBase& project, DBase& object);
// The block-count confirmation, ConfirmAddBlocks, is the block list's
// (model/contents/BlockContainer.h): it counts the project's blocks.
// The question texts (for tests and the dialogs that show them).
std::string ProjectSizeQuestion(int32_t bytes, int32_t newSize, int32_t maximum);
std::string BlockCountQuestion(int count, int newCount, int maximum);

// The switch that lets containers adjust their size totals when children
// change; off during bulk imports and receives.
void SetSizeTracking(bool on);
bool IsSizeTracking();

// A non-owning list of object pointers with a cursor.
class ObjectPtrList {
 public:
  explicit ObjectPtrList(DBase* owner = nullptr) : owner_(owner) {}
  ~ObjectPtrList() {
    items_.clear();
    owner_ = nullptr;
  }
  // True when the object is already there, else appends it.
  bool AddUnique(DBase* object);
  DBase* First();
  DBase* Next();
  DBase* GetOwner() const { return owner_; }
  size_t GetCount() const { return items_.size(); }

 private:
  DBase* owner_;
  std::vector<DBase*> items_;
  size_t cursor_ = 0;
};

// An intrusive doubly linked list with a sentinel node.
class LinkedList;
class LinkedListNode {
 public:
  LinkedListNode() = default;
  LinkedListNode(const LinkedListNode&) = delete;
  LinkedListNode& operator=(const LinkedListNode&) = delete;
  virtual ~LinkedListNode() { Unlink(); }
  void Unlink();
  bool IsLinked() const { return next_ != nullptr; }

 private:
  friend class LinkedList;
  LinkedListNode* prev_ = nullptr;
  LinkedListNode* next_ = nullptr;
};

class LinkedList {
 public:
  LinkedList() { sentinel_.prev_ = sentinel_.next_ = &sentinel_; }
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;
  ~LinkedList();
  void Append(LinkedListNode& node);
  int Count() const;
  LinkedListNode* First() const;
  LinkedListNode* Next(const LinkedListNode& node) const;

 private:
  LinkedListNode sentinel_;
};

// UTF-16 strings of the component interfaces to and from ANSI.
std::string WideToMultiByte(const std::u16string& wide, size_t max = std::string::npos);
std::string WideToCString(const std::u16string& wide);
std::u16string MultiByteToWide(const std::string& text);

// A message box with the error icon.
void ShowErrorMessage(const std::string& text, const std::string& caption);
