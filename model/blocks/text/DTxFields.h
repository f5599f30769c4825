#pragma once
// The dynamic text objects: fields that the terminal fills in at run time.
// Digital texts and text fields show texts, analog numerics and bars an
// analog signal, the multiple choice one of eight texts, the jump leads to
// another block, the date-time field shows the terminal clock and the
// library text a text of a message-library table. Digital texts and analog
// numerics also stand in alarm messages, which order alarms by them.
//
// Each class is its property table, its length rule, its listing rows and
// the keyword table of its old-format section; the rest is the pattern of
// TxObjectClass.h.

#include <cstdint>
#include <span>
#include <string>

#include "model/blocks/SharedProperties.h"
#include "model/blocks/text/TxObjectClass.h"
#include "model/contents/Alarm.h"
#include "model/core/EnumProperty.h"

// The order an alarm list sorts by, for a class with IsLess: greater is
// neither less nor equal by the class's compare.
template <class Derived>
class TxAlarmField : public AlarmFieldOrder {
 public:
  bool IsGreater(const Derived& other) const {
    auto& self = const_cast<Derived&>(static_cast<const Derived&>(*this));
    return !self.IsLess(other) && !txrecipe::QuietlyEqual(self, other);
  }
  bool IsLessThan(const DTxObject& other) const override {
    auto* o = dynamic_cast<const Derived*>(&other);
    return o && static_cast<const Derived&>(*this).IsLess(*o);
  }
  bool IsGreaterThan(const DTxObject& other) const override {
    auto* o = dynamic_cast<const Derived*>(&other);
    return o && IsGreater(*o);
  }
};

class DTxDigText : public TxDynamicClass<DTxDigText>,
                   public TxLegacyReader<DTxDigText>,
                   public TxAlarmField<DTxDigText> {
  JV_DECLARE_DATA_CLASS(DTxDigText)

 public:
  static constexpr int kTypeId = 59;
  static constexpr uint32_t kNameId = 15300;
  static inline const PropertyDesc kIO = txprops::Keyword("IO", kTypeId);
  static inline const PropertyDesc kTextOn = txprops::Keyword("TextOn", kTypeId, kKindTextOn);
  static inline const PropertyDesc kTextOff = txprops::Keyword("TextOff", kTypeId, kKindTextOff);
  static inline const PropertyDesc kMan = txprops::Keyword("Man", kTypeId, kKindMan);
  static inline const PropertyDesc kSecurityLevel = txprops::SecurityLevel(kTypeId);

  DTxDigText() { FinishConstruction(); }
  DTxDigText(uint32_t row, uint32_t col) : TxDynamicClass(row, col) { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  static std::span<const LegacyKey> LegacyKeys();
  const IOProperty* GetRequiredSignal() const { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  // The longer of the two texts; 1 when both are empty.
  uint32_t GetLength() const override;

  // The alarm list's order: signal, the two texts byte by byte, then Man.
  bool IsLess(const DTxDigText& other) const;

  IOProperty m_IO{kIO};
  CodecTextProperty m_TextOn{kTextOn};
  CodecTextProperty m_TextOff{kTextOff};
  BoolProperty m_Man{kMan};
  TxSecurityLevelProperty m_SecurityLevel{kSecurityLevel};
};

class DTxText : public TxDynamicClass<DTxText>, public TxLegacyReader<DTxText> {
  JV_DECLARE_DATA_CLASS(DTxText)

 public:
  static constexpr int kTypeId = 65;
  static constexpr uint32_t kNameId = 15360;
  static inline const PropertyDesc kIO = txprops::Keyword("IO", kTypeId);
  static inline const PropertyDesc kPositions = txprops::Keyword("Positions", kTypeId, kKindPositions);
  static inline const PropertyDesc kMan = txprops::Keyword("Man", kTypeId, kKindMan);
  static inline const PropertyDesc kSecurityLevel = txprops::SecurityLevel(kTypeId);

  DTxText() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  static std::span<const LegacyKey> LegacyKeys();
  const IOProperty* GetRequiredSignal() const { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  // Positions; 1 when it is 0.
  uint32_t GetLength() const override { return m_Positions.Get() ? m_Positions.Get() : 1; }

  IOProperty m_IO{kIO};
  UIntProperty m_Positions{kPositions};
  BoolProperty m_Man{kMan};
  TxSecurityLevelProperty m_SecurityLevel{kSecurityLevel};
};

class DTxAnaNumeric : public TxDynamicClass<DTxAnaNumeric>,
                      public TxLegacyReader<DTxAnaNumeric>,
                      public TxAlarmField<DTxAnaNumeric> {
  JV_DECLARE_DATA_CLASS(DTxAnaNumeric)

 public:
  static constexpr int kTypeId = 56;
  static constexpr uint32_t kNameId = 15330;
  static constexpr uint32_t kHeadingId = 15320;
  static inline const PropertyDesc kIO = txprops::Keyword("IO", kTypeId);
  static inline const PropertyDesc kPositions = txprops::Keyword("Positions", kTypeId, kKindPositions);
  static inline const PropertyDesc kMinValue = txprops::Keyword("MinValue", kTypeId, kKindMinValue);
  static inline const PropertyDesc kMaxValue = txprops::Keyword("MaxValue", kTypeId, kKindMaxValue);
  static inline const PropertyDesc kOffset = txprops::Keyword("Offset", kTypeId, kKindOffset);
  static inline const PropertyDesc kGain = txprops::Keyword("Gain", kTypeId, kKindGain);
  static inline const PropertyDesc kDecimals = txprops::Keyword("Decimals", kTypeId, kKindDecimals);
  static inline const PropertyDesc kMan = txprops::Keyword("Man", kTypeId, kKindMan);
  static inline const PropertyDesc kSecurityLevel = txprops::SecurityLevel(kTypeId);

  DTxAnaNumeric() { FinishConstruction(); }
  DTxAnaNumeric(uint32_t row, uint32_t col) : TxDynamicClass(row, col) { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  static std::span<const LegacyKey> LegacyKeys();
  const IOProperty* GetRequiredSignal() const { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  // Positions, also when it is 0 (the field then covers no cell).
  uint32_t GetLength() const override { return m_Positions.Get(); }

  // The alarm list's order: signal, Positions, the range and scaling,
  // Decimals, Man, SecurityLevel.
  bool IsLess(const DTxAnaNumeric& other) const;

  IOProperty m_IO{kIO};
  UIntProperty m_Positions{kPositions};
  TxDoubleProperty m_MinValue{kMinValue};
  TxDoubleProperty m_MaxValue{kMaxValue};
  TxDoubleProperty m_Offset{kOffset};
  TxDoubleProperty m_Gain{kGain};
  UIntProperty m_Decimals{kDecimals};
  BoolProperty m_Man{kMan};
  TxSecurityLevelProperty m_SecurityLevel{kSecurityLevel};
};

class DTxAnaBar : public TxDynamicClass<DTxAnaBar>, public TxLegacyReader<DTxAnaBar> {
  JV_DECLARE_DATA_CLASS(DTxAnaBar)

 public:
  static constexpr int kTypeId = 57;
  static constexpr uint32_t kNameId = 15340;
  static constexpr int32_t kLeft = 1;
  static constexpr int32_t kRight = 2;
  static const EnumChoiceTable kDirectionChoices;
  static inline const PropertyDesc kIO = txprops::Keyword("IO", kTypeId);
  static inline const PropertyDesc kPositions = txprops::Keyword("Positions", kTypeId, kKindPositions);
  static inline const PropertyDesc kMinValue = txprops::Keyword("MinValue", kTypeId, kKindMinValue);
  static inline const PropertyDesc kMaxValue = txprops::Keyword("MaxValue", kTypeId, kKindMaxValue);
  static inline const PropertyDesc kOffset = txprops::Keyword("Offset", kTypeId, kKindOffset);
  static inline const PropertyDesc kGain = txprops::Keyword("Gain", kTypeId, kKindGain);
  static const PropertyDesc kDirection;

  DTxAnaBar() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  static std::span<const LegacyKey> LegacyKeys();
  const IOProperty* GetRequiredSignal() const { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  uint32_t GetLength() const override { return m_Positions.Get(); }

  IOProperty m_IO{kIO};
  UIntProperty m_Positions{kPositions};
  TxDoubleProperty m_MinValue{kMinValue};
  TxDoubleProperty m_MaxValue{kMaxValue};
  TxDoubleProperty m_Offset{kOffset};
  TxDoubleProperty m_Gain{kGain};
  EnumProperty m_Direction{kDirection, kLeft};
};

class DTxMultipleChoice : public TxDynamicClass<DTxMultipleChoice>, public TxLegacyReader<DTxMultipleChoice> {
  JV_DECLARE_DATA_CLASS(DTxMultipleChoice)

 public:
  static constexpr int kTypeId = 62;
  static constexpr uint32_t kNameId = 15420;
  static constexpr int kSignals = 3;
  static constexpr int kChoices = 8;
  static inline const PropertyDesc kSecurityLevel = txprops::SecurityLevel(kTypeId);
  static inline const PropertyDesc kIO = txprops::Keyword("IO", kTypeId);
  static inline const PropertyDesc kText = txprops::Keyword("Text", kTypeId, kKindText);
  static inline const PropertyDesc kMan = txprops::Keyword("Man", kTypeId, kKindMan);

  DTxMultipleChoice() { FinishConstruction(); }

  // SecurityLevel; IO_0 to IO_2; then Text_i and Man_i for each choice.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems() { return {}; }
  static std::span<const LegacyKey> LegacyKeys();
  // In the single-signal form (the codec uses the security level) only the
  // first signal is kept.
  void ApplySignalRule();
  bool IsSingleSignal() const { return m_SecurityLevel.IsActive(); }
  // The first signal, and only when all three are empty.
  const IOProperty* GetRequiredSignal() const;
  // The longest of the eight texts, at least 1.
  uint32_t GetLength() const override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  TxSecurityLevelProperty m_SecurityLevel{kSecurityLevel};
  IOProperty m_IO[kSignals] = {IOProperty{kIO}, IOProperty{kIO}, IOProperty{kIO}};
  CodecTextProperty m_Text[kChoices] = {CodecTextProperty{kText}, CodecTextProperty{kText}, CodecTextProperty{kText},
                                        CodecTextProperty{kText}, CodecTextProperty{kText}, CodecTextProperty{kText},
                                        CodecTextProperty{kText}, CodecTextProperty{kText}};
  BoolProperty m_Man[kChoices] = {BoolProperty{kMan}, BoolProperty{kMan}, BoolProperty{kMan}, BoolProperty{kMan},
                                  BoolProperty{kMan}, BoolProperty{kMan}, BoolProperty{kMan}, BoolProperty{kMan}};

 private:
  bool PrintSingleSignal(PrintContext& ctx);
  bool PrintThreeSignals(PrintContext& ctx);
};

class DTxJump : public TxDynamicClass<DTxJump>, public TxLegacyReader<DTxJump> {
  JV_DECLARE_DATA_CLASS(DTxJump)

 public:
  static constexpr int kTypeId = 61;
  static constexpr uint32_t kNameId = 15380;
  static inline const PropertyDesc kBlockNo = txprops::Keyword("BlockNo", kTypeId, kKindBlockNo);

  DTxJump() { FinishConstruction(); }
  DTxJump(uint32_t row, uint32_t col) : TxDynamicClass(row, col) { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  static std::span<const LegacyKey> LegacyKeys();
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  uint32_t GetLength() const override { return 1; }
  // Reports the jump (link kind 1) and lets the pass go on.
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  // The name of the block jumped to; empty when the project has none of
  // that number.
  std::string GetTargetName() const;

  UIntProperty m_BlockNo{kBlockNo};
};

class DTxDateTime : public TxDynamicClass<DTxDateTime>, public TxLegacyReader<DTxDateTime> {
  JV_DECLARE_DATA_CLASS(DTxDateTime)

 public:
  static constexpr int kTypeId = 58;
  static constexpr uint32_t kNameId = 15400;
  static inline const PropertyDesc kWeekday = txprops::Keyword("Weekday", kTypeId, kKindWeekday);
  static inline const PropertyDesc kTime = txprops::Keyword("Time", kTypeId, kKindTime);
  static inline const PropertyDesc kDate = txprops::Keyword("Date", kTypeId, kKindDate);
  static inline const PropertyDesc kMan = txprops::Keyword("Man", kTypeId, kKindMan);
  static inline const PropertyDesc kSecurityLevel = txprops::SecurityLevel(kTypeId);

  DTxDateTime() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  static std::span<const LegacyKey> LegacyKeys();
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  // From the clock setup's formats: 2 for the weekday, the date and time
  // formats' lengths, a blank between parts; 0 without a clock setup.
  void RecomputeLength();
  uint32_t GetLength() const override { return length_; }

  BoolProperty m_Weekday{kWeekday};
  BoolProperty m_Time{kTime};
  BoolProperty m_Date{kDate};
  BoolProperty m_Man{kMan};
  TxSecurityLevelProperty m_SecurityLevel{kSecurityLevel};

 private:
  uint32_t length_ = 0;
};

class DTxLibText : public TxDynamicClass<DTxLibText> {
  JV_DECLARE_DATA_CLASS(DTxLibText)

 public:
  static constexpr int kTypeId = 96;
  static constexpr uint32_t kNameId = 15470;
  static inline const PropertyDesc kIO = txprops::Keyword("IO", kTypeId);
  static inline const PropertyDesc kNo = txprops::Keyword("No", kTypeId, kKindNo);
  static inline const PropertyDesc kPositions = txprops::Keyword("Positions", kTypeId, kKindPositions);
  static inline const PropertyDesc kSecurityLevel = txprops::SecurityLevel(kTypeId);
  static inline const PropertyDesc kStartIndex = txprops::Keyword("StartIndex", kTypeId);
  static inline const PropertyDesc kEndIndex = txprops::Keyword("EndIndex", kTypeId);

  DTxLibText() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const TxListItem> ListingItems();
  const IOProperty* GetRequiredSignal() const { return &m_IO; }
  void GetTableTexts(PrintContext& ctx, TxTableTexts& texts);
  // Positions; else the longest text of the message-library table No when
  // it is longer than 1; else 1.
  void RecomputeLength();
  uint32_t GetLength() const override { return length_; }
  // The name of the block that holds the object; empty without one.
  std::string GetOwnerName() const;

  IOProperty m_IO{kIO};
  UIntProperty m_No{kNo};
  UIntProperty m_Positions{kPositions};
  TxSecurityLevelProperty m_SecurityLevel{kSecurityLevel};
  UIntProperty m_StartIndex{kStartIndex};
  UIntProperty m_EndIndex{kEndIndex};

 private:
  uint32_t length_ = 1;
};
