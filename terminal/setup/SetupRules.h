#pragma once
// What the setup parts ask of their record codecs beyond the questions every
// RecordCodec answers (is a property used, is a value acceptable, the check of
// the whole object, the defaults, the records).
//
// A setup codec family implements the interface of its class next to
// RecordCodec; the parts find it on the current terminal's codec with a
// dynamic_cast, so a codec without it answers as stated at each question.
// The header is free of anything above the data-model core, so a codec can
// implement it without linking this library.

#include <cstdint>

class DBase;
class IOProperty;
class Property;

// The index-register codecs: an entry is used by its number (0-7).
class DSetupIndexRules {
 public:
  virtual ~DSetupIndexRules() = default;
  virtual bool IsEntryUsed(const IOProperty& entry, int number) const = 0;
};

// The alarm-setup codecs. Without the interface the list size counts alarms.
class DSetupAlarmRules {
 public:
  virtual ~DSetupAlarmRules() = default;
  // The terminal counts the alarm list size in kilobytes, not in alarms.
  virtual bool IsListSizeInKilobytes() const = 0;
  // Whether a project that moves to this terminal keeps its list size; when
  // not, the size takes this terminal's default.
  virtual bool KeepsListLengthOnModelChange() const { return true; }
};

// The system-signal codecs. Without the interface "Commands" has no limit.
class DSetupSystemSignalsRules {
 public:
  virtual ~DSetupSystemSignalsRules() = default;
  // The longest "Commands" text.
  virtual uint32_t GetMaxCommandsLength() const = 0;
};

// The expansion-port codecs. Without the interface the terminal has two slots.
class DSetupExpansionPortsRules {
 public:
  virtual ~DSetupExpansionPortsRules() = default;
  // The number of expansion slots (1 or 2).
  virtual int GetExpansionSlotCount() const = 0;
};

// The port-selection codecs. Without the interface a function is used when
// the codec uses its property, and every port is acceptable.
class DPortSelRules {
 public:
  virtual ~DPortSelRules() = default;
  // The terminal has the port function (1-9).
  virtual bool IsFunctionActive(int function) const = 0;
  // The error code of a port code for a function (0 and 1001: acceptable).
  virtual int ValidatePortForFunction(int function, int code) const = 0;
};

// The network-connection codecs.
class DSetupNetConnRules {
 public:
  virtual ~DSetupNetConnRules() = default;
  // The logon script of a connection: 1013 with the first row failing when a
  // row is longer than 31 characters or all rows together longer than 200.
  virtual int CheckLogonScript(DBase& connection, Property** failing) const = 0;
};

// The network-account codecs. Without the interface no right is known.
class DSetupNetAccountRules {
 public:
  virtual ~DSetupNetAccountRules() = default;
  // The terminal knows the access right (0-3).
  virtual bool SupportsAccountRight(int index) const = 0;
};
