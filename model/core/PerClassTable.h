#pragma once
// A table worked out once per class of object and then only read: which of
// a class's properties a look-up or a pass wants lies where its fixed level
// tables put it, the same for every object of the class. One set of tables
// per thread and per kind of table (each `make` of its own type), so a
// look-up takes no lock; objects come in runs of one class, so the last
// class asked answers first.

#include <typeinfo>
#include <unordered_map>

template <class Table, class Make>
const Table& PerClassTable(const std::type_info& type, Make&& make) {
  thread_local std::unordered_map<const std::type_info*, Table> tables;
  thread_local const std::type_info* lastType = nullptr;
  thread_local const Table* last = nullptr;  // values of the map stay where they are
  if (&type == lastType) return *last;
  auto it = tables.find(&type);
  if (it == tables.end()) it = tables.emplace(&type, make()).first;
  lastType = &type;
  last = &it->second;
  return *last;
}
