#pragma once
// Three graphic objects shown as a text field of a fixed number of character
// positions in the object's font: the analog numeric (one analog signal as a
// scaled number, enterable when manoeuvrable), the ASCII field (a text held
// in consecutive registers, two characters each) and the alarm banner (the
// terminal's current alarms, of one alarm group or all). Their size follows
// the font, the positions and the frame (the text-object rules).

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"
#include "model/blocks/graphic/ReceivedAlarmGroup.h"

// What the three share: the positions that size the field (one at least),
// the frame, the background colour as the editor's attribute and the
// security level.
template <class Derived, int TypeId>
class GrCharField : public GrObjectClass<Derived, DGrDynText> {
 public:
  using Keys = GraphicKeys<TypeId>;
  static constexpr int kTypeId = TypeId;

  bool IsPlacedByOwnValues() const override { return true; }
  int32_t GetCharCount() const override { return m_Positions.Get() > 0 ? static_cast<int32_t>(m_Positions.Get()) : 1; }
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }
  static constexpr GrAttributes<Derived> Attributes() { return {.background = &GrCharField::m_BgColor}; }

  UIntProperty m_Positions{Keys::kPositions};
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
};

// A character field that shows (and, manoeuvrable, sets) a signal, in a
// text colour of its own.
template <class Derived, int TypeId>
class GrSignalField : public GrCharField<Derived, TypeId> {
 public:
  using Keys = GraphicKeys<TypeId>;

  IOProperty* GetMainSignal() { return &m_IO; }
  static constexpr GrAttributes<Derived> Attributes() {
    return {.background = &GrSignalField::m_BgColor, .foreground = &GrSignalField::m_TextColor};
  }

  IOProperty m_IO{Keys::kIO};
  BoolProperty m_Man{Keys::kMan};
  EnumProperty m_Adjust{Keys::kAdjust, 2};
  ColorProperty m_TextColor{Keys::kTextColor};
};

class DGrAnaNumeric : public GrSignalField<DGrAnaNumeric, 26> {
  JV_DECLARE_DATA_CLASS(DGrAnaNumeric)

 public:
  static constexpr uint32_t kNameId = 14680;
  static const PropertyDesc kZeroFill;

  DGrAnaNumeric() { FinishConstruction(); }
  // Frame a second time at the end: files carry it twice.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  // Parameters: "positions,decimals min - max scaling " and "MAN" when
  // manoeuvrable.
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  DoubleProperty m_MinValue{Keys::kMinValue};
  DoubleProperty m_MaxValue{Keys::kMaxValue};
  DoubleProperty m_Offset{Keys::kOffset};
  DoubleProperty m_Gain{Keys::kGain};
  UIntProperty m_Decimals{Keys::kDecimals};
  BoolProperty m_ZeroFill{kZeroFill};
};

class DGrAscii : public GrSignalField<DGrAscii, 31> {
  JV_DECLARE_DATA_CLASS(DGrAscii)

 public:
  static constexpr uint32_t kNameId = 14660;

  DGrAscii() { FinishConstruction(); }
  // Man and Frame come before Adjust in files.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  // The frame is listed by its text-file keyword ("FALSE", "TRUE", "Inset").
  static std::span<const GrListItem> ListingItems();
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  // The signal, then every further register of the text: a field of N
  // characters refers to ceil(N / 2) registers.
  bool CollectIOReferences(IOReferenceList& list) override;
};

class DGrAlarmBanner : public GrCharField<DGrAlarmBanner, 23>, public ReceivedAlarmGroupNumber {
  JV_DECLARE_DATA_CLASS(DGrAlarmBanner)

 public:
  static constexpr uint32_t kNameId = 14810;
  static const PropertyDesc kListLineNo, kIndex, kShowSymbol, kShowDayOfWeek, kShowDate, kShowTime, kAck, kGroupName;

  DGrAlarmBanner() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  // Parameters: "line index positions".
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  // Alarm groups are named in upper case: a group name read from a file is
  // brought to upper case after every line the banner takes.
  bool ImportLine(TextFileContext& ctx) override;
  // The removal pass that ends either file's opening brings it to upper
  // case too, so that a binary file opens to the names its text file does.
  bool RemoveUnsupported(bool remove) override;

  // The alarm group number a terminal sent with the banner (0: every group
  // or none); the block reader names the group from it.
  int GetReceivedGroupNumber() const override { return receivedGroupNumber_; }
  void SetReceivedGroupNumber(int number) { receivedGroupNumber_ = number; }
  void SetGroupName(const std::string& name) override { m_GroupName.Set(name); }

  UIntProperty m_ListLineNo{kListLineNo};
  UIntProperty m_Index{kIndex};
  BoolProperty m_ShowSymbol{kShowSymbol};
  BoolProperty m_ShowDayOfWeek{kShowDayOfWeek};
  BoolProperty m_ShowDate{kShowDate};
  BoolProperty m_ShowTime{kShowTime};
  BoolProperty m_Ack{kAck};
  StringProperty m_GroupName{kGroupName};

 private:
  int receivedGroupNumber_ = 0;
};
