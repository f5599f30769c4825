#pragma once
// An alarm group: a named set of the project's alarms that share three PLC
// signals and one colour scheme on the terminal. Alarms name their group by
// its name. The alarm-group codec of the current terminal decides what is in
// use and valid.

#include <string>

#include "model/contents/ListItemRules.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"

namespace groupprops {
extern const PropertyDesc kGroupName;
extern const PropertyDesc kIOActive;
extern const PropertyDesc kIOUnAck;
extern const PropertyDesc kIOGrpAck;
extern const PropertyDesc kActiveBgColor;
extern const PropertyDesc kActiveFgColor;
extern const PropertyDesc kAckBgColor;
extern const PropertyDesc kAckFgColor;
extern const PropertyDesc kInactiveBgColor;
extern const PropertyDesc kInactiveFgColor;
extern const PropertyDesc kNormalBgColor;
extern const PropertyDesc kNormalFgColor;
}  // namespace groupprops

class DAlarmGroup : public DataLevel<DAlarmGroup, DBase> {
  JV_DECLARE_DATA_CLASS(DAlarmGroup)

 public:
  // The name of the group every terminal with alarm groups has.
  static constexpr const char* kDefaultName = "DEFAULT";
  static constexpr int kColorCount = 8;

  DAlarmGroup();
  DAlarmGroup(const DAlarmGroup& other);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 7; }
  bool Compare(const DBase& other) override;
  bool ImportLine(TextFileContext& ctx) override;
  DBase* CreateSameType() const override { return new DAlarmGroup; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool apply) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }

  DAlarmGroup* Assign(const DAlarmGroup& source);

  StringProperty& GroupName() { return m_GroupName; }
  const StringProperty& GroupName() const { return m_GroupName; }
  IOProperty& IOActive() { return m_IOActive; }
  IOProperty& IOUnAck() { return m_IOUnAck; }
  IOProperty& IOGrpAck() { return m_IOGrpAck; }
  // The colours in walker order: active, acknowledged, inactive and normal
  // state, background before foreground.
  ColorProperty& Color(int i) { return m_Colors[i]; }

 private:
  CodecLimitedStringProperty m_GroupName;
  IOProperty m_IOActive{groupprops::kIOActive};
  IOProperty m_IOUnAck{groupprops::kIOUnAck};
  IOProperty m_IOGrpAck{groupprops::kIOGrpAck};
  ColorProperty m_Colors[kColorCount];
};
