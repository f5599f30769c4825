#pragma once
// A list of strings kept in ascending order of their numeric value (the
// decimal integer at their start, as atoi reads it), read from and written
// to a comma-separated text.

#include <list>
#include <string>
#include <string_view>

class Archive;

class CCommaStringList {
 public:
  CCommaStringList() = default;
  // Split at every ',' (no trimming; empty pieces count), each piece added.
  explicit CCommaStringList(std::string_view text);

  // Inserted before the first string of greater value (equal values keep
  // their insertion order).
  void Add(const std::string& s);
  // Removes the first string equal to s; false when there is none.
  bool Remove(const std::string& s);
  // The strings in order separated by ','.
  std::string Join() const;
  int GetCount() const { return static_cast<int>(strings_.size()); }
  const std::list<std::string>& Strings() const { return strings_; }

  // Storing: the count, then each string. Loading appends the stored
  // strings in their stored order, without sorting again.
  void Serialize(Archive& ar);

 private:
  std::list<std::string> strings_;
};
