#pragma once
// A received graphic object that names an alarm group by its position in the
// project's list (the alarm banner) answers it here; the graphic block reader
// then gives it the group's name.

#include <string>

class ReceivedAlarmGroupNumber {
 public:
  virtual ~ReceivedAlarmGroupNumber() = default;
  virtual int GetReceivedGroupNumber() const = 0;
  virtual void SetGroupName(const std::string& name) = 0;
};
