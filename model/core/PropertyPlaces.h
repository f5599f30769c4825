#pragma once
// The property of an object by its keyword, found where the object's class
// keeps it: the codecs, the list items and the project's defaults ask by
// keyword for every value of every object they read, count or make.

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/PropertyWalker.h"

class DBase;
class Property;

// The property of an object with that keyword and array index (-1 for a
// scalar), the first through the levels of its walker; null when the
// object has none.
Property* FindKeywordProperty(DBase& object, std::string_view key, int arrayIndex = -1);

// The places of one list of keywords (a codec's table of size costs or of
// fields) in one class: a count asks the same few keywords of thousands of
// objects, and where a class keeps each is a fact of the class, found here
// once. Find(object, i) answers as FindKeywordProperty(object, key i, array
// index i) does, the keyword's look-up left out: the place is checked in
// the object as that look-up checks it, and searched as it searches when
// the check fails.
class KeywordPlaces {
 public:
  struct Keyword {
    std::string_view key;
    int arrayIndex = -1;
  };

  Property* Find(DBase& object, size_t i) const;
  size_t size() const { return entries_.size(); }

  // Off, every Find is FindKeywordProperty itself (a check compares both).
  static void SetShortcut(bool on);
  static bool IsShortcut();

  // The places of the keywords in the object's class.
  static KeywordPlaces Make(DBase& object, size_t count, const std::function<Keyword(size_t)>& keyword);

 private:
  struct Entry {
    Keyword keyword;
    int level = -1;  // -1: no place of the class; searched
    int index = 0;
    const char* descKey = nullptr;
    RowTableHint row;
  };
  std::vector<Entry> entries_;
};

// The list's places in the object's class, made at the first object of the
// class that asks (`list` tells the lists apart: the list's own table;
// `keyword(i)` gives entry i). One set per thread.
const KeywordPlaces& PlacesOfKeywords(DBase& object, const void* list, size_t count,
                                      const std::function<KeywordPlaces::Keyword(size_t)>& keyword);
