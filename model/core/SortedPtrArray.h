#pragma once
// A pointer array kept sorted by a compare operation, with a cursor. It does
// not own its elements. Insert places an element after the ones that compare
// equal to it; Find and FindEqual search linearly and set the cursor.
// Arrays whose order has a leading key of its own (CompareKey, a strict
// order the whole compare refines) insert by halving over that key and scan
// only the elements of an equal key.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CRuntime.h"

template <class T>
class SortedPtrArray {
 public:
  virtual ~SortedPtrArray() = default;
  // Negative, 0 or positive as a orders before, with or after b.
  virtual int Compare(const T* a, const T* b) const = 0;
  // The leading key of that order (0 for all: no key of its own).
  virtual int CompareKey(const T* a, const T* b) const { return 0; }

  T* First() {
    if (items_.empty()) return nullptr;
    cursor_ = 0;
    return items_[0];
  }
  T* Last() {
    if (items_.empty()) return nullptr;
    cursor_ = static_cast<int32_t>(items_.size()) - 1;
    return items_[static_cast<size_t>(cursor_)];
  }
  T* Next() {
    if (cursor_ < 0 || cursor_ + 1 >= static_cast<int32_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(++cursor_)];
  }
  T* Prev() {
    if (cursor_ <= 0) return nullptr;
    return items_[static_cast<size_t>(--cursor_)];
  }
  T* Current() const {
    if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(cursor_)];
  }
  void Insert(T* element) {
    // The elements of a lower key all compare before the element, those of
    // a higher one after it: the scan starts at the first of an equal key.
    size_t i = 0, end = items_.size();
    while (i < end) {
      size_t middle = i + (end - i) / 2;
      if (CompareKey(items_[middle], element) < 0)
        i = middle + 1;
      else
        end = middle;
    }
    while (i < items_.size() && Compare(items_[i], element) <= 0) ++i;
    items_.insert(items_.begin() + static_cast<long>(i), element);
    cursor_ = static_cast<int32_t>(i);
  }
  bool Remove(const T* element) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] != element) continue;
      items_.erase(items_.begin() + static_cast<long>(i));
      if (static_cast<int32_t>(i) < cursor_) --cursor_;
      if (items_.empty()) cursor_ = -1;
      return true;
    }
    return false;
  }
  T* Find(const T* key) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (Compare(items_[i], key) >= 0) {
        cursor_ = static_cast<int32_t>(i);
        return items_[i];
      }
    }
    return nullptr;
  }
  T* FindEqual(const T* key) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (Compare(items_[i], key) == 0) {
        cursor_ = static_cast<int32_t>(i);
        return items_[i];
      }
    }
    return nullptr;
  }
  void RemoveAll() {
    items_.clear();
    cursor_ = -1;
  }
  size_t GetCount() const { return items_.size(); }
  T* GetAt(size_t i) const { return items_[i]; }
  int32_t GetCursor() const { return cursor_; }

 private:
  int32_t cursor_ = -1;
  std::vector<T*> items_;
};

namespace detail {
// Case-insensitive text order where an empty text on either side compares
// equal (a key without that part matches any entry).
inline int CompareOptional(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return 0;
  return crt::Stricmp(a, b);
}
}  // namespace detail

// The two indexes of the project's I/O naming entries. T has GetAddress() and
// GetName() texts.
template <class T>
class IONamingByAddressArrayOf : public SortedPtrArray<T> {
 public:
  int Compare(const T* a, const T* b) const override {
    int c = CompareKey(a, b);
    return c != 0 ? c : detail::CompareOptional(a->GetName(), b->GetName());
  }
  int CompareKey(const T* a, const T* b) const override { return crt::Stricmp(a->GetAddress(), b->GetAddress()); }
};

template <class T>
class IONamingByNameArrayOf : public SortedPtrArray<T> {
 public:
  int Compare(const T* a, const T* b) const override {
    int c = CompareKey(a, b);
    return c != 0 ? c : detail::CompareOptional(a->GetAddress(), b->GetAddress());
  }
  int CompareKey(const T* a, const T* b) const override { return crt::Stricmp(a->GetName(), b->GetName()); }
};
