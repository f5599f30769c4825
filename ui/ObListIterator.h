#pragma once
// A cursor over a list of object pointers that walks it forwards or
// backwards: First and Last answer an end and stand on its neighbour; Next
// and Previous answer the element at the cursor and move on. Each answers
// null at an end or without a list.

#include <list>

template <class T>
class ObListIterator {
 public:
  using List = std::list<T*>;
  ObListIterator() = default;
  explicit ObListIterator(const List* list) { Reset(list); }

  void Init() {
    list_ = nullptr;
    valid_ = false;
  }
  // A new list, positioned as after First; true when it is not empty.
  bool Reset(const List* list) {
    list_ = list;
    First();
    return list_ && !list_->empty();
  }
  T* First() {
    if (!list_ || list_->empty()) return Stop();
    at_ = list_->begin();
    T* first = *at_++;
    valid_ = at_ != list_->end();
    return first;
  }
  T* Next() {
    if (!list_ || !valid_) return nullptr;
    T* element = *at_++;
    valid_ = at_ != list_->end();
    return element;
  }
  T* Last() {
    if (!list_ || list_->empty()) return Stop();
    at_ = std::prev(list_->end());
    T* last = *at_;
    Back();
    return last;
  }
  T* Previous() {
    if (!list_ || !valid_) return nullptr;
    T* element = *at_;
    Back();
    return element;
  }
  int GetCount() const { return list_ ? static_cast<int>(list_->size()) : -1; }

 private:
  T* Stop() {
    valid_ = false;
    return nullptr;
  }
  void Back() {
    if (at_ == list_->begin()) {
      valid_ = false;
    } else {
      --at_;
      valid_ = true;
    }
  }
  const List* list_ = nullptr;
  typename List::const_iterator at_{};
  bool valid_ = false;
};
