#pragma once
// The object type table: every data class's stable type id with its text-file
// keyword, its display name and the factory that makes a fresh object. The
// rows are constant; the factories are registered by the libraries that hold
// the classes (each at start-up, and each test in its fixture).

#include <cstdint>
#include <string>

class DBase;

using TypeFactory = DBase* (*)();

struct ObjectTypeRow {
  int32_t typeId;
  const char* keyword;
  const char* displayName;  // null: the row has no display name
  const char* className;    // the class the factory creates (empty: none)
};

// The 119 rows in table order.
const ObjectTypeRow* TypeTableRows(int& count);

// Type id of the first row whose keyword equals the text (case-insensitive); 0 when none.
int32_t TypeTableFindTypeId(const std::string& keyword);
// The row's keyword; null when none.
const char* TypeTableGetKeyword(int32_t typeId);
// The row's display name; "Undefined" and false for an unknown id.
bool TypeTableGetDisplayName(int32_t typeId, std::string& text);
// A new object of the row's class; null for an unknown id, a row without a
// class, a class not registered yet, or an object the factory could not make
// valid.
DBase* TypeTableFindFactory(int32_t typeId);

// Registers the factory of a type id (replacing an earlier one).
void TypeTableRegisterFactory(int32_t typeId, TypeFactory factory);
bool TypeTableHasFactory(int32_t typeId);

// Registers the classes of the data-model core (the plain container).
void RegisterModelCoreTypes();
