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
  virtual bool AddReference(DBase& object, IOProperty& property) = 0;
  // A further register of a run that starts at one of the object's signals
  // (a text held in several registers, the points of a curve): the register's
  // address, which lives only for the call, and the signal it belongs to.
  // Answers false to refuse it (the run then ends).
  virtual bool AddRunReference(DBase& object, const IOProperty& address, IOProperty& signal) = 0;
  // Whether objects hand in the further registers of their runs; a new list
  // does.
  virtual bool CollectsRuns() const { return true; }
};
