#pragma once
// A record codec: the terminal-specific knowledge about one class of project
// object for one generation of terminal models. It writes the object as the
// fields of transfer records and reads it back, gives the bytes the object
// takes in the terminal, its two-letter object code, the rules of its
// properties on that terminal (used or not, per-property validators with
// numeric error codes, validate-all) and its defaults.
//
// A terminal model makes one codec per object class on first request and
// owns it; project objects never keep codecs, they ask the current model each
// time. Codecs keep no state of their own between calls: what a transfer
// carries from one record to the next lives in the transfer frame.
//
// This header includes nothing above the data-model core.

#include <string>

class DBase;
class IOProperty;
class Property;
class TerminalModel;
class TransferFrame;

class RecordCodec {
 public:
  explicit RecordCodec(TerminalModel& owner) : owner_(&owner) {}
  RecordCodec(const RecordCodec&) = delete;
  RecordCodec& operator=(const RecordCodec&) = delete;
  virtual ~RecordCodec() = default;

  TerminalModel& GetOwner() const { return *owner_; }

  // ---- The base operations, in table order ----
  // Writes the object as records or as an entry of a record; false on the
  // first failed frame operation.
  virtual bool Write(TransferFrame& frame, DBase& object) const = 0;
  // Reads the object from received records; false on failure.
  virtual bool Read(TransferFrame& frame, DBase& object) const = 0;
  // The validator of properties without a rule: accepts every value.
  virtual int AcceptAnyValue(const Property& property) const { return 0; }
  // 0 for an empty address; else 0 when the current PLC driver accepts the
  // address text, 1008 when it does not.
  virtual int CheckIOReference(const IOProperty& address) const;
  // The usage query of properties without a rule: the property exists.
  virtual bool IsPropertyUsed(const Property& property) const { return true; }
  // Bytes the object takes in the terminal's memory.
  virtual int GetRecordSize(const DBase& object) const { return 0; }
  // The object's two-letter code (by default the class's own code).
  virtual std::string GetObjectCode(const DBase& object) const { return GetCode(); }
  virtual std::string GetCode() const { return "??"; }

  // ---- The questions every property and object asks its class's codec ----
  // Whether a property is used on this terminal: the class's usage query for
  // the property's keyword, or IsPropertyUsed when the class has no rule.
  virtual bool IsPropertyActive(const Property& property) const { return IsPropertyUsed(property); }
  // The class's validator for the property's keyword, called on a probe
  // property that holds the candidate value (0 and 1001 mean valid), or
  // AcceptAnyValue when the class has no rule.
  virtual int CheckPropertyValue(const Property& property) const { return AcceptAnyValue(property); }
  // Validate-all: the first failing validator's code, with the failing
  // property stored through `failing` (when not null); 0 when all pass or the
  // class has no checks.
  virtual int ValidateObject(DBase& object, Property** failing) const { return 0; }
  // Stores the model's defaults into a new object.
  virtual void SetDefaults(DBase& object) const {}
  // The project test's question to the trend codec: the most trends a
  // project may hold (0: no limit). Asked through the codec itself, so that
  // the data model needs no type information of the codec library.
  virtual int GetMaxTrends() const { return 0; }

 private:
  TerminalModel* owner_;  // not owned: the model owns the codec
};
