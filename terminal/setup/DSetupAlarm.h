#pragma once
// The terminal-wide alarm settings: the controller signals of active and
// unacknowledged alarms and of clearing the list, the alarm symbol, the
// backlight, the list size and the alarm cursor colour.

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"

class DSetupAlarm : public SetupPart<DSetupAlarm, CodecGetter::DSetupAlarmCodec> {
  JV_DECLARE_DATA_CLASS(DSetupAlarm)

 public:
  static constexpr int kTypeId = 67;
  DSetupAlarm() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();
  // From a terminal that counts alarms to one that counts kilobytes the list
  // size takes the new terminal's default (and a change is reported); then
  // the property-wise fix-up.
  bool RemoveUnsupported(bool remove) override;

  // Whether the current terminal counts the list size in kilobytes (false
  // without an alarm codec).
  static bool IsListSizeInKilobytes();
  // The same for another terminal model.
  static bool IsListSizeInKilobytes(TerminalModel& terminal);

  IOProperty& IOActive() { return m_IOActive; }
  IOProperty& IOUnAck() { return m_IOUnAck; }
  EnumProperty& Symbol() { return m_Symbol; }
  UIntProperty& ListLength() { return m_ListLength; }
  IOProperty& IOListClear() { return m_IOListClear; }
  BoolProperty& ListClearReset() { return m_ListClearReset; }
  EnumProperty& Backlight() { return m_Backlight; }
  ColorProperty& AlarmCursorColor() { return m_AlarmCursorColor; }

  static const EnumChoiceTable kSymbols, kBacklights;
  static const PropertyDesc kIOActive, kIOUnAck, kSymbol, kListLength, kIOListClear, kListClearReset, kBacklight,
      kAlarmCursorColor;

 private:
  IOProperty m_IOActive{kIOActive};
  IOProperty m_IOUnAck{kIOUnAck};
  EnumProperty m_Symbol{kSymbol, 1};
  UIntProperty m_ListLength{kListLength};
  IOProperty m_IOListClear{kIOListClear};
  BoolProperty m_ListClearReset{kListClearReset};
  EnumProperty m_Backlight{kBacklight, 1};
  ColorProperty m_AlarmCursorColor{kAlarmCursorColor};
};
