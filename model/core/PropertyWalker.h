#pragma once
// The property walker of a class level: for index 0, 1, 2 ... it yields the
// level's properties in a fixed order with their flags. That order is the
// order of the binary project file and of the text file.
//
// Classes declare their level as one table of rows (a member accessor, the
// number of elements of an array member, the flags); WalkRows turns the table
// into the walker.

#include <cstddef>
#include <cstdint>

class DBase;
class Property;

struct PropertyWalkerEntry {
  Property* property = nullptr;
  bool exportFlag = true;  // written to and read from the text file
  bool serialise = true;   // written to and read from the binary archive
  bool compare = true;     // compared in verify and in the terminal-change pass
  int32_t arrayIndex = -1; // -1 for a scalar; 0, 1, ... for array elements (key_index)
  void Init() { *this = PropertyWalkerEntry{}; }
};

// Fills the entry with property `index` of the level and answers true; false
// past the last property.
using PropertyWalker = bool (*)(DBase* object, int index, PropertyWalkerEntry& entry);

// One row of a level table.
struct WalkerRow {
  Property* (*get)(DBase* object, int element);
  int count = 1;  // 1 for a scalar member; n for an array member of n elements
  bool array = false;
  bool exportFlag = true;
  bool serialise = true;
  bool compare = true;
  int first = 0;  // the first element of an array member the row yields
};

template <class C, auto Member>
Property* WalkerMember(DBase* object, int) {
  return &(static_cast<C*>(object)->*Member);
}

template <class C, auto Member>
Property* WalkerArrayMember(DBase* object, int element) {
  return &(static_cast<C*>(object)->*Member)[element];
}

// Row helpers: a scalar member and an array member of n elements, with the
// default flags; the flags can be changed with the With* helpers.
template <class C, auto Member>
constexpr WalkerRow Prop() {
  return WalkerRow{&WalkerMember<C, Member>, 1, false};
}

// Elements First .. First + N - 1 of an array member (the whole array by
// default): a level may yield an array's elements in separate places.
template <class C, auto Member, int N, int First = 0>
constexpr WalkerRow PropArray() {
  WalkerRow r{&WalkerArrayMember<C, Member>, N, true};
  r.first = First;
  return r;
}

constexpr WalkerRow NoExport(WalkerRow r) {
  r.exportFlag = false;
  return r;
}
constexpr WalkerRow NoSerialise(WalkerRow r) {
  r.serialise = false;
  return r;
}
constexpr WalkerRow NoCompare(WalkerRow r) {
  r.compare = false;
  return r;
}

bool WalkRowTable(const WalkerRow* rows, size_t count, DBase* object, int index, PropertyWalkerEntry& entry);

// Where the last entry a row table gave lies in its table: row `row` of
// `rows` starts at walker index `first`. That is a fact of the table alone,
// so a caller that asks for a place it found before may hand it back: the
// table's next search starts at that row instead of its first (a look-up by
// keyword jumps about a class's properties).
struct RowTableHint {
  const WalkerRow* rows = nullptr;
  size_t row = 0;
  int first = 0;
};
RowTableHint LastRowTableHint();
void SetRowTableHint(const RowTableHint& hint);

// Fills the entry from element `offset` of the row; answers true.
inline bool FillWalkerEntry(const WalkerRow& row, int offset, DBase* object, PropertyWalkerEntry& entry) {
  const int element = row.first + offset;
  entry.property = row.get(object, element);
  entry.exportFlag = row.exportFlag;
  entry.serialise = row.serialise;
  entry.compare = row.compare;
  entry.arrayIndex = row.array ? element : -1;
  return true;
}

// A table of a few rows is walked in place: most levels are that short, and
// every archive, export and comparison asks them once per property.
template <size_t N>
bool WalkRows(const WalkerRow (&rows)[N], DBase* object, int index, PropertyWalkerEntry& entry) {
  if constexpr (N <= 8) {
    if (index < 0) return false;
    int remaining = index;
    for (size_t r = 0; r < N; ++r) {
      if (remaining < rows[r].count) return FillWalkerEntry(rows[r], remaining, object, entry);
      remaining -= rows[r].count;
    }
    return false;
  } else {
    return WalkRowTable(rows, N, object, index, entry);
  }
}

// Calls fn(level, index, entry) for every entry with a property of every
// walker level of the object, the most derived level first; stops early when
// fn answers false. Answers whether it went through to the end.
template <class Object, class Fn>
bool ForEachWalkerPlace(Object& object, Fn fn) {
  PropertyWalkerEntry e;
  for (int level = 0;; ++level) {
    PropertyWalker walker = object.GetPropertyWalker(level);
    if (!walker) return true;
    for (int i = 0;; ++i) {
      e.Init();
      if (!walker(&object, i, e)) break;
      if (e.property && !fn(level, i, e)) return false;
    }
  }
}
