#pragma once
// The date and time settings of the terminal: formats, which clock is used,
// the copy of the clock into a controller register, and a daylight-saving
// rule from a start to an end (weekday, week of the month, month, hour,
// adjustment). The setup's reset leaves it unchanged.

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"

// Whether the terminal's own clock is used. A controller that cannot give
// the clock (its driver lacks function 4) leaves only the terminal's.
class TermClockProperty : public BoolProperty {
 public:
  using BoolProperty::BoolProperty;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TermClockProperty>(*this); }
  // What the project's driver says of function 4 (the controller keeps the
  // clock): offered, or reported as not supported. Without a driver it says
  // neither.
  static bool ControllerGivesClock();
  static bool ControllerLacksClock();
  // A false value becomes true when the controller lacks the clock.
  // Answers true.
  bool ApplyDriverRule();
};

class DSetupClock : public SetupPart<DSetupClock, CodecGetter::DSetupClockCodec> {
  JV_DECLARE_DATA_CLASS(DSetupClock)

 public:
  static constexpr int kTypeId = 68;
  DSetupClock() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  TermClockProperty& UseTermClock() { return m_UseTermClock; }
  BoolProperty& DumpToDevice() { return m_DumpToDevice; }
  IOProperty& IODump() { return m_IODump; }
  IntProperty& Interval() { return m_Interval; }
  StringProperty& DateFormat() { return m_DateFormat; }
  StringProperty& TimeFormat() { return m_TimeFormat; }
  EnumProperty& StartWDay() { return m_StartWDay; }
  EnumProperty& StartOrderWDay() { return m_StartOrderWDay; }
  EnumProperty& StartMonth() { return m_StartMonth; }
  UIntProperty& StartHour() { return m_StartHour; }
  DoubleProperty& StartAdjust() { return m_StartAdjust; }
  EnumProperty& EndWDay() { return m_EndWDay; }
  EnumProperty& EndOrderWDay() { return m_EndOrderWDay; }
  EnumProperty& EndMonth() { return m_EndMonth; }
  UIntProperty& EndHour() { return m_EndHour; }
  DoubleProperty& EndAdjust() { return m_EndAdjust; }

  static const EnumChoiceTable kWeekdays, kWeekOrders, kMonths;
  static const PropertyDesc kUseTermClock, kDumpToDevice, kIODump, kInterval, kDateFormat, kTimeFormat, kStartWDay,
      kStartOrderWDay, kStartMonth, kStartHour, kStartAdjust, kEndWDay, kEndOrderWDay, kEndMonth, kEndHour,
      kEndAdjust;

 private:
  TermClockProperty m_UseTermClock{kUseTermClock};
  BoolProperty m_DumpToDevice{kDumpToDevice};
  IOProperty m_IODump{kIODump};
  IntProperty m_Interval{kInterval};
  StringProperty m_DateFormat{kDateFormat};
  StringProperty m_TimeFormat{kTimeFormat};
  EnumProperty m_StartWDay{kStartWDay};
  EnumProperty m_StartOrderWDay{kStartOrderWDay};
  EnumProperty m_StartMonth{kStartMonth};
  UIntProperty m_StartHour{kStartHour};
  DoubleProperty m_StartAdjust{kStartAdjust};
  EnumProperty m_EndWDay{kEndWDay};
  EnumProperty m_EndOrderWDay{kEndOrderWDay};
  EnumProperty m_EndMonth{kEndMonth};
  UIntProperty m_EndHour{kEndHour};
  DoubleProperty m_EndAdjust{kEndAdjust};
};
