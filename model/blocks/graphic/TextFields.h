#pragma once
// Text fields of a graphic block beyond the digital text: the multiple
// choice (one of eight texts by an analog signal, each choice manoeuvrable
// on its own), the numeric table (a grid of analog values of consecutive
// signals, sized by its codec) and the jump (a field the operator selects to
// go to another block).

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"
#include "terminal/setup/SetupProperties.h"

class DGrMultipleChoice : public GrObjectClass<DGrMultipleChoice, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrMultipleChoice)

 public:
  static constexpr int kTypeId = 45;
  static constexpr uint32_t kNameId = 14700;
  static constexpr int kChoices = 8;
  using Keys = GraphicKeys<kTypeId>;

  DGrMultipleChoice() { FinishConstruction(); }
  // The scalars, then Text_i and Man_i in turn.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static constexpr GrAttributes<DGrMultipleChoice> Attributes() {
    return {.background = &DGrMultipleChoice::m_BgColor, .foreground = &DGrMultipleChoice::m_TextColor};
  }
  IOProperty* GetMainSignal() { return &m_IO; }
  // Both forms list all eight choices, empty ones too.
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;

  bool IsPlacedByOwnValues() const override { return true; }
  // The longest text; 5 with all empty.
  int32_t GetCharCount() const override;
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }

  RegisterIOProperty m_IO{Keys::kIO};
  EnumProperty m_Adjust{Keys::kAdjust, 2};
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
  ColorProperty m_TextColor{Keys::kTextColor};
  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
  CodecTextProperty m_Text[kChoices]{
      CodecTextProperty(Keys::kText), CodecTextProperty(Keys::kText), CodecTextProperty(Keys::kText),
      CodecTextProperty(Keys::kText), CodecTextProperty(Keys::kText), CodecTextProperty(Keys::kText),
      CodecTextProperty(Keys::kText), CodecTextProperty(Keys::kText)};
  BoolProperty m_Man[kChoices]{BoolProperty(Keys::kMan), BoolProperty(Keys::kMan), BoolProperty(Keys::kMan),
                               BoolProperty(Keys::kMan), BoolProperty(Keys::kMan), BoolProperty(Keys::kMan),
                               BoolProperty(Keys::kMan), BoolProperty(Keys::kMan)};
};

// What the numeric-table codec knows beyond the placing: the size of the
// table on the screen, and which datatypes the first signal may have.
class NumericTableRules {
 public:
  virtual ~NumericTableRules() = default;
  virtual int32_t GetTableWidth(const DGrObject& table) const = 0;
  virtual int32_t GetTableHeight(const DGrObject& table) const = 0;
  virtual bool SupportsStartIODatatype(int32_t datatype) const = 0;
};

// The first signal of a table: its datatype must suit the table's codec too.
class TableStartIOProperty : public IOProperty {
 public:
  using IOProperty::IOProperty;
  bool SupportsDatatype(int32_t datatype) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TableStartIOProperty>(*this); }
};

class DGrNumericTable : public GrObjectClass<DGrNumericTable, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrNumericTable)

 public:
  static constexpr int kTypeId = 47;
  static constexpr uint32_t kNameId = 15480;
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kStartIO, kTableFrame, kItemFrame, kZeroFill, kColumns, kRows, kDirection;
  static const EnumChoiceTable kDirections;  // 1 "Vertical", 2 "Horizontal"

  DGrNumericTable() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrNumericTable> Attributes() {
    return {.background = &DGrNumericTable::m_BgColor, .foreground = &DGrNumericTable::m_TextColor};
  }
  IOProperty* GetMainSignal() { return &m_StartIO; }
  // "rows,columns,positions,decimals min - max scaling" and "MAN".
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  // The start signal, then the signal of every further cell.
  bool CollectIOReferences(IOReferenceList& list) override;

  // The codec's size; 0 x 0 without one.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // The codec's placing; nothing without one.
  void SetRect(const DRect& rect) override;
  int32_t GetCharCount() const override { return m_Positions.Get() > 1 ? static_cast<int32_t>(m_Positions.Get()) : 1; }
  int32_t GetFrameType() const override { return m_TableFrame.GetValue(); }
  // The registers after the start signal: one per further cell (rows x
  // columns - 1), one for a table of no cells.
  uint64_t GetFurtherCellCount() const;

  TableStartIOProperty m_StartIO{kStartIO};
  UIntProperty m_Positions{Keys::kPositions, 5};
  DoubleProperty m_MinValue{Keys::kMinValue, -32768.0};
  DoubleProperty m_MaxValue{Keys::kMaxValue, 32767.0};
  DoubleProperty m_Offset{Keys::kOffset, 0.0};
  DoubleProperty m_Gain{Keys::kGain, 1.0};
  UIntProperty m_Decimals{Keys::kDecimals};
  BoolProperty m_Man{Keys::kMan};
  EnumProperty m_Adjust{Keys::kAdjust, 1};
  EnumProperty m_TableFrame{kTableFrame, kFrameRaised};
  EnumProperty m_ItemFrame{kItemFrame, kFrameRaised};
  BoolProperty m_ZeroFill{kZeroFill};
  ColorProperty m_TextColor{Keys::kTextColor};
  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
  UIntProperty m_Columns{kColumns, 2};
  UIntProperty m_Rows{kRows, 2};
  EnumProperty m_Direction{kDirection, 1};

 private:
  static NumericTableRules* CurrentRules();
};

// The jump codec's limit on the target's number in the property dialog.
class JumpRules {
 public:
  virtual ~JumpRules() = default;
  virtual int GetMaxBlockNoDigits() const = 0;
};

class DGrJump : public GrObjectClass<DGrJump, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrJump)

 public:
  static constexpr int kTypeId = 40;
  static constexpr uint32_t kNameId = 14740;
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kBlockNo;
  // Block numbers have three digits on every terminal.
  static constexpr int kDefaultBlockNoDigits = 3;

  DGrJump() { FinishConstruction(); }
  DGrJump(int32_t x, int32_t y) : GrObjectClass(x, y) { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const GrListItem> ListingItems();
  static constexpr GrAttributes<DGrJump> Attributes() {
    return {.background = &DGrJump::m_BgColor, .foreground = &DGrJump::m_TextColor};
  }
  // Name: the target block's name; parameters "->" and its number.
  void GetTableTexts(PrintContext& ctx, GrTableTexts& texts) override;
  // The detailed form begins with the target: its number and name.
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  // An arrow from the block that holds the jump to its target, whether the
  // target exists or not.
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;

  bool IsPlacedByOwnValues() const override { return true; }
  int32_t GetCharCount() const override { return m_Positions.Get() > 0 ? static_cast<int32_t>(m_Positions.Get()) : 1; }
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }
  // The digits the property dialog allows for the target's number.
  int GetBlockNoDigits() const;
  // The name of the target block of the current project; empty when it has
  // none or does not exist.
  std::string GetTargetName() const;

  UIntProperty m_BlockNo{kBlockNo};
  UIntProperty m_Positions{Keys::kPositions, 10};
  EnumProperty m_Adjust{Keys::kAdjust, 3};
  EnumProperty m_Frame{Keys::kFrame, kFrameRaised};
  CodecTextProperty m_Text{Keys::kText};
  ColorProperty m_TextColor{Keys::kTextColor};
  ColorProperty m_BgColor{Keys::kBgColor};
};
