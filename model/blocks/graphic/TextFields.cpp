/*
 * Describes three text fields of a graphic block to the rest of the program: the properties they
 * expose, their printed listings, the signals they use and the block a jump leads to. The walker
 * tables and the listing tables are separate and ordered differently, so a new property may need a
 * row in both. What depends on the terminal, such as the size of the numeric table, its signal
 * datatypes or the digits of a block number, is asked of the current codec's rules, and each query
 * has a fallback for when no rules are found.
 */
#include "model/blocks/graphic/TextFields.h"

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/contents/Key.h"
#include "model/core/ErrorText.h"

JV_IMPLEMENT_DATA_CLASS(DGrMultipleChoice)
JV_IMPLEMENT_DATA_CLASS(DGrNumericTable)
JV_IMPLEMENT_DATA_CLASS(DGrJump)

// ------------------------------------------------------------ multiple choice

bool DGrMultipleChoice::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrMultipleChoice;
  // Each PropArray row covers a single element, whose index is the last template argument. This is
  // what lets Text and Man alternate; one row spanning all eight texts would put them before the
  // first Man. A change of kChoices needs matching rows here.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),         Prop<C, &C::m_Adjust>(),          Prop<C, &C::m_Frame>(),
      Prop<C, &C::m_TextColor>(),  Prop<C, &C::m_BgColor>(),         Prop<C, &C::m_SecurityLevel>(),
      PropArray<C, &C::m_Text, 1, 0>(), PropArray<C, &C::m_Man, 1, 0>(), PropArray<C, &C::m_Text, 1, 1>(),
      PropArray<C, &C::m_Man, 1, 1>(),  PropArray<C, &C::m_Text, 1, 2>(), PropArray<C, &C::m_Man, 1, 2>(),
      PropArray<C, &C::m_Text, 1, 3>(), PropArray<C, &C::m_Man, 1, 3>(),  PropArray<C, &C::m_Text, 1, 4>(),
      PropArray<C, &C::m_Man, 1, 4>(),  PropArray<C, &C::m_Text, 1, 5>(), PropArray<C, &C::m_Man, 1, 5>(),
      PropArray<C, &C::m_Text, 1, 6>(), PropArray<C, &C::m_Man, 1, 6>(),  PropArray<C, &C::m_Text, 1, 7>(),
      PropArray<C, &C::m_Man, 1, 7>(),
  };
  return WalkRows(rows, object, index, entry);
}

int32_t DGrMultipleChoice::GetCharCount() const {
  const StringProperty* t = m_Text;
  // All eight texts are passed one by one, so this list must grow with kChoices as well. The 5 is
  // the result when every text is empty, which keeps the field from shrinking to nothing.
  return LongestTextLength({&t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7]}, 5);
}

void DGrMultipleChoice::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
}

// Prints the choices by hand in both forms, because they are pairs of array elements. The detailed
// form places them between the signal and the remaining attributes, so it cannot run from one item
// table. Any failed print call ends the method with false and leaves the rest unprinted.
bool DGrMultipleChoice::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (ctx.IsCompact()) {
    if (!GrObjectClass::PrintBody(ctx, extent, options)) return false;
    for (int i = 0; i < kChoices; ++i) {
      const std::string man = m_Man[i].Get() ? grrecipe::ManText() : std::string();
      // The leading tabs move the choice into the later columns of the line. Choices are numbered
      // from 0, so the last one prints as 7.
      if (!PrintPropertyLine(ctx, "\t\t\t\t" + std::to_string(i) + "\t" + m_Text[i].Get() + "\t" + man, "", "", ""))
        return false;
    }
    return true;
  }
  using K = GrListKind;
  if (!PrintObjectTitleById(ctx, kNameId) ||
      !grrecipe::PrintListLine(*this, ctx, K::Signal, LoadOemString(14701), &m_IO))
    return false;
  const std::string label = LoadOemString(14702), man = LoadOemString(14703);
  for (int i = 0; i < kChoices; ++i) {
    // The text is followed by two tabs even when the choice is not manoeuvrable; only the word
    // after them is left out.
    std::string value = m_Text[i].Get() + "\t\t" + (m_Man[i].Get() ? man : std::string());
    if (!ctx.PrintLabelValue(label + " " + ctx.FormatInt(i), value)) return false;
  }
  static constexpr GrListItem after[] = {
      ListItem<DGrMultipleChoice, &DGrMultipleChoice::m_Font>(K::Font, 14704),
      ListItem<DGrMultipleChoice, &DGrMultipleChoice::m_Frame>(K::Frame, 14705),
      ListItem<DGrMultipleChoice, &DGrMultipleChoice::m_Adjust>(K::Property, 14706),
      ListItem<DGrMultipleChoice, &DGrMultipleChoice::m_SecurityLevel>(K::Property, 14707),
  };
  return grrecipe::PrintItems(*this, ctx, after);
}

// ------------------------------------------------------------ numeric table

const EnumChoiceTable DGrNumericTable::kDirections{{1, "Vertical", 15481, nullptr}, {2, "Horizontal", 15482, nullptr}};
const PropertyDesc DGrNumericTable::kStartIO{.key = "StartIO", .ownerType = kTypeId};
const PropertyDesc DGrNumericTable::kTableFrame{.key = "TableFrame", .keywordKind = kTagFrame, .ownerType = kTypeId,
                                                .choices = &blockprops::kFrameChoices, .invalidValue = -1};
// Shares the keyword kind and the choices of TableFrame, so both frames accept the same values and
// are told apart by their key alone.
const PropertyDesc DGrNumericTable::kItemFrame{.key = "ItemFrame", .keywordKind = kTagFrame, .ownerType = kTypeId,
                                               .choices = &blockprops::kFrameChoices, .invalidValue = -1};
const PropertyDesc DGrNumericTable::kZeroFill{.key = "ZeroFill", .ownerType = kTypeId};
const PropertyDesc DGrNumericTable::kColumns{.key = "Columns", .ownerType = kTypeId};
const PropertyDesc DGrNumericTable::kRows{.key = "Rows", .ownerType = kTypeId};
// kDirections is defined earlier in the same source file, and initialisation there follows the
// order of definition, so the choices are ready before this descriptor is built.
const PropertyDesc DGrNumericTable::kDirection = blockprops::Direction(kTypeId, kDirections);

// Both conditions must hold: the general signal check comes first, and the codec can only narrow
// its answer. Without numeric-table rules the general check decides alone.
bool TableStartIOProperty::SupportsDatatype(int32_t datatype) const {
  if (!IOProperty::SupportsDatatype(datatype)) return false;
  auto* rules = RulesOf<NumericTableRules>(FindRules());
  return !rules || rules->SupportsStartIODatatype(datatype);
}

bool DGrNumericTable::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrNumericTable;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_StartIO>(),    Prop<C, &C::m_Positions>(), Prop<C, &C::m_MinValue>(), Prop<C, &C::m_MaxValue>(),
      Prop<C, &C::m_Offset>(),     Prop<C, &C::m_Gain>(),      Prop<C, &C::m_Decimals>(), Prop<C, &C::m_Man>(),
      Prop<C, &C::m_Adjust>(),     Prop<C, &C::m_TableFrame>(), Prop<C, &C::m_ItemFrame>(), Prop<C, &C::m_ZeroFill>(),
      Prop<C, &C::m_TextColor>(),  Prop<C, &C::m_BgColor>(),   Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_Columns>(),
      Prop<C, &C::m_Rows>(),       Prop<C, &C::m_Direction>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrNumericTable::ListingItems() {
  using C = DGrNumericTable;
  using K = GrListKind;
  // The listing groups the entries for a reader: signal, grid, number format, range and scaling,
  // then appearance. Colours are in the walker but not here, and the font is here but not in the
  // walker.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_StartIO>(K::Signal, 15483),       ListItem<C, &C::m_Rows>(K::Property, 15484),
      ListItem<C, &C::m_Columns>(K::Property, 15485),     ListItem<C, &C::m_Direction>(K::Property, 15486),
      ListItem<C, &C::m_Positions>(K::Property, 15487),   ListItem<C, &C::m_Decimals>(K::Property, 15488),
      ListItem<C, &C::m_MinValue>(K::Property, 15489),    ListItem<C, &C::m_MaxValue>(K::Property, 15490),
      ListItem<C, &C::m_Offset>(K::Property, 15491),      ListItem<C, &C::m_Gain>(K::Property, 15492),
      ListItem<C, &C::m_Font>(K::Font, 15493),            ListItem<C, &C::m_Man>(K::YesNo, 15494),
      ListItem<C, &C::m_TableFrame>(K::Frame, 15495),     ListItem<C, &C::m_ItemFrame>(K::Frame, 15496),
      ListItem<C, &C::m_ZeroFill>(K::YesNo, 15497),       ListItem<C, &C::m_Adjust>(K::Property, 15498),
      ListItem<C, &C::m_SecurityLevel>(K::Property, 15499),
  };
  return items;
}

void DGrNumericTable::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_StartIO);
  // Rows come before columns. A table of 3 rows and 4 columns with 5 positions and 1 decimal
  // begins "3,4,5,1 ". The space before the manoeuvre text is added even when that text is empty.
  texts.name = m_Rows.ToString() + "," + m_Columns.ToString() + "," + m_Positions.ToString() + "," +
               m_Decimals.ToString() + " " +
               grrecipe::RangeText(m_MinValue, m_MaxValue, m_Offset.Get(), m_Gain.Get()) + " " +
               (m_Man.Get() ? grrecipe::ManText() : std::string());
}

uint64_t DGrNumericTable::GetFurtherCellCount() const {
  // Both factors are widened to 64 bits before the multiplication, so large counts from a file
  // cannot wrap to a small product. 3 rows by 4 columns give 12 cells and a result of 11; with 0
  // rows the product is 0, and testing for it first avoids the wrap of 0 - 1.
  const uint64_t cells = uint64_t{m_Rows.Get()} * uint64_t{m_Columns.Get()};
  return cells == 0 ? 1 : cells - 1;
}

// The length handed to AddRegisterRun is the number of further cells plus one: 4 for a table of 2
// by 2, and 2 for a table without cells.
bool DGrNumericTable::CollectIOReferences(IOReferenceList& list) {
  if (!DBase::CollectIOReferences(list)) return true;
  // A file's rows and columns may ask for more cells than any address range
  // has; the run ends at the first address the driver cannot give.
  grrecipe::AddRegisterRun(*this, list, m_StartIO, static_cast<int64_t>(GetFurtherCellCount()) + 1);
  return true;
}

// Looks the rules up anew on each call instead of keeping a pointer, so the answer follows the
// current codec. The result can be null, and callers must test it.
NumericTableRules* DGrNumericTable::CurrentRules() {
  return RulesOf<NumericTableRules>(CurrentCodecForType(kTypeId));
}

int32_t DGrNumericTable::GetWidth() const {
  NumericTableRules* rules = CurrentRules();
  return rules ? rules->GetTableWidth(*this) : 0;
}

int32_t DGrNumericTable::GetHeight() const {
  NumericTableRules* rules = CurrentRules();
  return rules ? rules->GetTableHeight(*this) : 0;
}

void DGrNumericTable::SetRect(const DRect& rect) {
  // The qualified call goes straight to the base class. A plain SetRect would dispatch back to
  // this override and into PlaceThroughCodec again. The downcast holds because the object passed
  // below is this table.
  auto base = [](DGrObject& object, const DRect& r) { static_cast<DGrNumericTable&>(object).DGrDynText::SetRect(r); };
  grrecipe::PlaceThroughCodec(*this, rect, base);
}

// ------------------------------------------------------------ jump

const PropertyDesc DGrJump::kBlockNo{.key = "BlockNo", .keywordKind = kKindBlockNo, .ownerType = kTypeId};

bool DGrJump::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrJump;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_BlockNo>(), Prop<C, &C::m_Positions>(), Prop<C, &C::m_Adjust>(),
                                       Prop<C, &C::m_Frame>(),   Prop<C, &C::m_Text>(),      Prop<C, &C::m_TextColor>(),
                                       Prop<C, &C::m_BgColor>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrJump::ListingItems() {
  using C = DGrJump;
  using K = GrListKind;
  // The target block is not in this table, since PrintBody prints its number and name ahead of
  // these items.
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_Text>(K::Property, 14742),      ListItem<C, &C::m_Positions>(K::Property, 14743),
      ListItem<C, &C::m_Font>(K::Font, 14744),          ListItem<C, &C::m_Frame>(K::Frame, 14745),
      ListItem<C, &C::m_Adjust>(K::Property, 14746),
  };
  return items;
}

std::string DGrJump::GetTargetName() const { return CurrentBlockName(m_BlockNo.Get()); }

void DGrJump::GetTableTexts(PrintContext&, GrTableTexts& texts) {
  texts.name = GetTargetName();
  texts.parameters = "->" + m_BlockNo.ToString();
}

bool DGrJump::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (ctx.IsCompact()) return GrObjectClass::PrintBody(ctx, extent, options);
  // The && chain fixes the order of title, target and items, and stops at the first part that
  // fails to print.
  return PrintObjectTitleById(ctx, kNameId) &&
         ctx.PrintLabelValue(LoadOemString(14741), m_BlockNo.ToString() + " " + GetTargetName()) &&
         grrecipe::PrintItems(*this, ctx, ListingItems());
}

int DGrJump::GetBlockNoDigits() const {
  auto* rules = RulesOf<JumpRules>(CurrentCodecForType(kTypeId));
  return rules ? rules->GetMaxBlockNoDigits() : kDefaultBlockNoDigits;
}

bool DGrJump::ReportBlockLinks(BlockDiagramLayout& layout) {
  if (BlockLinkAdder add = GetBlockLinkAdder()) {
    DBlock* block = GetGraphicBlock();
    // A jump with no holding block reports -1 as its source. The target number is passed on
    // unchecked, and the method returns false whether or not a link was added.
    add(layout, block ? static_cast<int>(block->GetNumber()) : -1, static_cast<int>(m_BlockNo.Get()), 1, this);
  }
  return false;
}
