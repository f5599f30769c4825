/*
 * Manages a fixed set of numbered text entries, where being empty means being free. Searches all
 * go through Find and yield indexes, which the public calls turn into numbers by adding 1. First
 * and Next share the stored position, so one object supports one walk at a time.
 */
#include "terminal/setup/network/NetServiceEntries.h"

// The pattern "VNTPServer_%d" yields the keys VNTPServer_1 to VNTPServer_16. The vector does not
// grow afterwards, so entry pointers handed out stay valid as long as this object lives.
NetServiceEntries::NetServiceEntries(const PropertyDesc& desc, const std::string& keyPattern) {
  entries_.reserve(kCount);
  for (int i = 0; i < kCount; ++i) entries_.emplace_back(desc, StringEntryProperty::FormatKey(keyPattern, i + 1));
}

// A start of 16 or more skips the loop and gives -1, which is how a walk ends after entry 16.
int NetServiceEntries::Find(int start, bool empty) const {
  for (int i = start < 0 ? 0 : start; i < kCount; ++i)
    if (At(i).IsEmpty() == empty) return i;
  return -1;
}

int NetServiceEntries::FindEmpty(int start) const { return Find(start, true); }
int NetServiceEntries::FindNonEmpty(int start) const { return Find(start, false); }

bool NetServiceEntries::Add(const std::string& text) {
  int i = FindEmpty(0);
  if (i < 0) return false;
  At(i).Set(text);
  return true;
}

// Index 3 gives number 4 and position 4, and that position is also the index where Next resumes.
// On failure the caller's entry and number stay untouched.
bool NetServiceEntries::FoundAt(int index, StringEntryProperty*& entry, int& number) {
  if (index < 0) {
    position_ = -1;
    return false;
  }
  entry = &At(index);
  number = index + 1;
  position_ = index + 1;
  return true;
}

bool NetServiceEntries::First(StringEntryProperty*& entry, int& number) {
  return FoundAt(FindNonEmpty(0), entry, number);
}

bool NetServiceEntries::Next(StringEntryProperty*& entry, int& number) {
  // After the last entry the position is -1: the walk is over until the
  // next First.
  if (position_ < 0) return false;
  return FoundAt(FindNonEmpty(position_), entry, number);
}

bool NetServiceEntries::Get(int number, StringEntryProperty*& entry) {
  if (number < 1 || number > kCount) return false;
  entry = &At(number - 1);
  return true;
}

// The result does not tell whether anything was cleared: 0 gives -1 and 20 gives 19, both without
// a change.
int NetServiceEntries::Clear(int number) {
  if (number >= 1 && number <= kCount) At(number - 1).Set({});
  return number - 1;
}

bool NetServiceEntries::IsDefined(int number) const {
  return number >= 1 && number <= kCount && !At(number - 1).IsEmpty();
}

// The earliest i wins, not the earliest j: with "a", "b", "b", "a" at indexes 0 to 3 the answer is
// 3.
int NetServiceEntries::FindDuplicate() const {
  for (int i = 0; i < kCount; ++i) {
    if (At(i).IsEmpty()) continue;
    for (int j = i + 1; j < kCount; ++j)
      if (At(j).Get() == At(i).Get()) return j;
  }
  return -1;
}

std::vector<int> NetServiceEntries::DefinedNumbers() const {
  std::vector<int> numbers;
  for (int i = 0; i < kCount; ++i)
    if (!At(i).IsEmpty()) numbers.push_back(i + 1);
  return numbers;
}
