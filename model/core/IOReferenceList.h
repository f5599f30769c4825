#pragma once
// The receiver of the I/O references that objects report: each I/O address
// property of an object is offered with the object. The project's I/O
// reference list (the cross reference in driver address order) implements it.

class DBase;
class IOProperty;

class IOReferenceList {
 public:
  virtual ~IOReferenceList() = default;
  // Answers false to refuse the reference (the rest of the object's level is
  // then skipped).
  // The property is offered for this call only: a list keeps copies of what
  // it needs.
  virtual bool AddReference(DBase& object, IOProperty& property) = 0;
  // Whether objects that show a table of consecutive signals also hand in
  // the further cells' addresses (a new list takes them).
  virtual bool TakesTableCells() const { return true; }
};
