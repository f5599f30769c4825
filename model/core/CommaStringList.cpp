/*
 * Splits a comma-separated text into strings held in ascending numeric order, and joins or
 * archives them again. The constructor passes each piece through Add, which does the ordering;
 * loading from an archive bypasses Add and so relies on the stored order.
 */
#include "model/core/CommaStringList.h"

#include <cstdlib>

#include "platform/Archive.h"

namespace {
int NumericValue(const std::string& s) { return std::atoi(s.c_str()); }
}  // namespace

CCommaStringList::CCommaStringList(std::string_view text) {
  // Without this exit the loop would add one empty string for an empty text.
  if (text.empty()) return;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    Add(std::string(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

void CCommaStringList::Add(const std::string& s) {
  const int value = NumericValue(s);
  // Stepping past equal values keeps insertion order: adding "7" to 3,7a,10 gives 3,7a,7,10.
  auto it = strings_.begin();
  while (it != strings_.end() && NumericValue(*it) <= value) ++it;
  strings_.insert(it, s);
}

bool CCommaStringList::Remove(const std::string& s) {
  for (auto it = strings_.begin(); it != strings_.end(); ++it) {
    if (*it == s) {
      strings_.erase(it);
      return true;
    }
  }
  return false;
}

std::string CCommaStringList::Join() const {
  std::string out;
  for (const std::string& s : strings_) {
    // The address test covers an empty first string: with "" and "5", out is still empty at "5",
    // yet the result must be ",5".
    if (!out.empty() || &s != &strings_.front()) out += ',';
    out += s;
  }
  return out;
}

void CCommaStringList::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<uint32_t>(strings_.size()));
    for (const std::string& s : strings_) ar.WriteString(s);
  } else {
    // Each string is read before it is kept: a count past the end of the
    // data ends in the archive's file error, not in a huge list.
    for (uint32_t n = ar.ReadCount(); n > 0; --n) strings_.push_back(ar.ReadString());
  }
}
