/*
 * Defines for the fields of a text block which properties they expose, how they are listed in
 * print and which keys of the legacy format map to them. Much of this is constant tables that tie
 * a key or a string number to a member, so one member may stand in several tables, in a different
 * order in each. The comparison helpers at the top serve the IsLess methods. Jump and library text
 * look up block names when asked instead of storing them. Date and library fields keep their
 * display length in length_, which is only as current as the last RecomputeLength.
 */
#include "model/blocks/text/DTxFields.h"

#include <algorithm>
#include <cstring>

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_DATA_CLASS(DTxDigText)
JV_IMPLEMENT_DATA_CLASS(DTxText)
JV_IMPLEMENT_DATA_CLASS(DTxAnaNumeric)
JV_IMPLEMENT_DATA_CLASS(DTxAnaBar)
JV_IMPLEMENT_DATA_CLASS(DTxJump)
JV_IMPLEMENT_DATA_CLASS(DTxDateTime)
JV_IMPLEMENT_DATA_CLASS(DTxLibText)

namespace {

// Three-way comparison of the fields of the alarm order; the first
// difference decides.
int CompareSignals(const IOProperty& a, const IOProperty& b) {
  // Signals that are neither less nor greater count as equal, so the next field of the comparison
  // decides.
  if (a.IsLess(b)) return -1;
  if (a.IsGreater(b)) return 1;
  return 0;
}

template <class T>
int CompareValues(T a, T b) {
  // Uses only the less-than operator, so it serves numbers and flags alike; false sorts before
  // true. A NaN is neither less nor greater than anything and therefore ties with every value.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares the common length first and lets the size decide only on a tie: "AB" against "ABC"
// matches in 2 bytes, then 2 < 3 gives -1. An empty string therefore sorts before any other. The
// order is by unsigned byte value and knows nothing of language or letter case.
int CompareBytes(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  // memcmp promises only the sign of its result, so it is reduced to -1 or 1 here.
  if (c != 0) return c < 0 ? -1 : 1;
  return CompareValues(a.size(), b.size());
}

// The list is built before the call, so every comparison has already run when the first non-zero
// one is picked. Skipping later fields saves no work, and no comparison may rely on an earlier one
// having been equal. For {0, -1, 1} the result is -1.
int FirstDifference(std::initializer_list<int> comparisons) {
  for (int c : comparisons)
    if (c != 0) return c;
  return 0;
}

}  // namespace

// ================================================================ DTxDigText

bool DTxDigText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // TextOn comes before TextOff here, while the listing and the legacy keys name the off text
  // first.
  static constexpr WalkerRow rows[] = {
      Prop<DTxDigText, &DTxDigText::m_IO>(),      Prop<DTxDigText, &DTxDigText::m_TextOn>(),
      Prop<DTxDigText, &DTxDigText::m_TextOff>(), Prop<DTxDigText, &DTxDigText::m_Man>(),
      Prop<DTxDigText, &DTxDigText::m_SecurityLevel>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxDigText::ListingItems() {
  static constexpr TxListItem items[] = {
      TxItem<DTxDigText, &DTxDigText::m_IO>(TxListKind::Signal, 15301),
      TxItem<DTxDigText, &DTxDigText::m_TextOff>(TxListKind::Attribute, 15302),
      TxItem<DTxDigText, &DTxDigText::m_TextOn>(TxListKind::Attribute, 15303),
      TxItem<DTxDigText, &DTxDigText::m_Man>(TxListKind::YesNo, 15304),
      TxItem<DTxDigText, &DTxDigText::m_SecurityLevel>(TxListKind::Attribute, 15305),
  };
  return items;
}

std::span<const LegacyKey> DTxDigText::LegacyKeys() {
  using C = DTxDigText;
  // Two keys feed m_IO: "IO" read as text and "IOIndex" read as a sub number. "Digital" and
  // "Handle" are tied to no member. The security level has no key in this table.
  static constexpr LegacyKey keys[] = {
      LegacyOf("Digital", LegacyRead::Section),          LegacyOf("Handle", LegacyRead::Handle),
      Legacy<C, &C::m_IO>("IO", LegacyRead::Text),         Legacy<C, &C::m_Man>("Man", LegacyRead::Flag),
      Legacy<C, &C::m_TextOff>("OffText", LegacyRead::Text), Legacy<C, &C::m_TextOn>("OnText", LegacyRead::Text),
      Legacy<C, &C::m_IO>("IOIndex", LegacyRead::SubNumber),
  };
  return keys;
}

void DTxDigText::GetTableTexts(PrintContext& ctx, TxTableTexts& texts) {
  texts.first = txrecipe::SignalText(ctx, *this, m_IO);
  // The off text is the first of the two values. The " 1" is fixed text, and the manoeuvre text
  // follows it with no space added here.
  texts.second = FormatTwoValues(m_TextOff.Get(), m_TextOn.Get()) + " 1" + (m_Man.Get() ? txrecipe::ManText() : "");
}

// The field must have room for either state, so the longer text counts: "ON" and "OFF" give 3. Two
// empty texts give 1, so the length is never 0.
uint32_t DTxDigText::GetLength() const {
  uint32_t n = static_cast<uint32_t>(std::max(m_TextOn.Get().size(), m_TextOff.Get().size()));
  return n ? n : 1;
}

bool DTxDigText::IsLess(const DTxDigText& o) const {
  // The signal weighs most, then the on text, the off text and the manoeuvre flag. The security
  // level takes no part, so two fields that differ only in it are equivalent in this order.
  return FirstDifference({CompareSignals(m_IO, o.m_IO), CompareBytes(m_TextOn.Get(), o.m_TextOn.Get()),
                          CompareBytes(m_TextOff.Get(), o.m_TextOff.Get()),
                          CompareValues(m_Man.Get(), o.m_Man.Get())}) < 0;
}


// ================================================================ DTxText

bool DTxText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTxText, &DTxText::m_IO>(),
      Prop<DTxText, &DTxText::m_Positions>(),
      Prop<DTxText, &DTxText::m_Man>(),
      Prop<DTxText, &DTxText::m_SecurityLevel>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxText::ListingItems() {
  static constexpr TxListItem items[] = {
      TxItem<DTxText, &DTxText::m_IO>(TxListKind::Signal, 15362),
      TxItem<DTxText, &DTxText::m_Positions>(TxListKind::Attribute, 15363),
      TxItem<DTxText, &DTxText::m_Man>(TxListKind::YesNo, 15364),
      TxItem<DTxText, &DTxText::m_SecurityLevel>(TxListKind::Attribute, 15365),
  };
  return items;
}

std::span<const LegacyKey> DTxText::LegacyKeys() {
  using C = DTxText;
  // The number of positions comes from its own key, unlike the digital text, whose length follows
  // from its texts.
  static constexpr LegacyKey keys[] = {
      LegacyOf("String", LegacyRead::Section),
      LegacyOf("Handle", LegacyRead::Handle),
      Legacy<C, &C::m_IO>("IO", LegacyRead::Text),
      Legacy<C, &C::m_Positions>("Positions", LegacyRead::Number),
      Legacy<C, &C::m_Man>("Man", LegacyRead::Flag),
      Legacy<C, &C::m_IO>("IOIndex", LegacyRead::SubNumber),
  };
  return keys;
}

void DTxText::GetTableTexts(PrintContext& ctx, TxTableTexts& texts) {
  // Only the first two table texts are set; the third is left as the caller passed it.
  texts.first = txrecipe::SignalText(ctx, *this, m_IO);
  texts.second = m_Man.Get() ? txrecipe::ManText() : "";
}

// ================================================================ DTxAnaNumeric

bool DTxAnaNumeric::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTxAnaNumeric, &DTxAnaNumeric::m_IO>(),       Prop<DTxAnaNumeric, &DTxAnaNumeric::m_Positions>(),
      Prop<DTxAnaNumeric, &DTxAnaNumeric::m_MinValue>(), Prop<DTxAnaNumeric, &DTxAnaNumeric::m_MaxValue>(),
      Prop<DTxAnaNumeric, &DTxAnaNumeric::m_Offset>(),   Prop<DTxAnaNumeric, &DTxAnaNumeric::m_Gain>(),
      Prop<DTxAnaNumeric, &DTxAnaNumeric::m_Decimals>(), Prop<DTxAnaNumeric, &DTxAnaNumeric::m_Man>(),
      Prop<DTxAnaNumeric, &DTxAnaNumeric::m_SecurityLevel>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxAnaNumeric::ListingItems() {
  // The rows are not sorted by string number: Decimals (15327) and Man (15328) stand before
  // MinValue (15323), which keeps the number format together and the range with its scaling. Keep
  // each number with its member when moving a row.
  static constexpr TxListItem items[] = {
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_IO>(TxListKind::Signal, 15321),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_Positions>(TxListKind::Attribute, 15322),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_Decimals>(TxListKind::Attribute, 15327),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_Man>(TxListKind::YesNo, 15328),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_MinValue>(TxListKind::Attribute, 15323),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_MaxValue>(TxListKind::Attribute, 15324),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_Offset>(TxListKind::Attribute, 15325),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_Gain>(TxListKind::Attribute, 15326),
      TxItem<DTxAnaNumeric, &DTxAnaNumeric::m_SecurityLevel>(TxListKind::Attribute, 15329),
  };
  return items;
}

std::span<const LegacyKey> DTxAnaNumeric::LegacyKeys() {
  using C = DTxAnaNumeric;
  // Three keys contribute to m_IO: its text, a sub number and an application number. The other
  // keys each set a member of their own.
  static constexpr LegacyKey keys[] = {
      LegacyOf("Analog", LegacyRead::Section),
      LegacyOf("Handle", LegacyRead::Handle),
      Legacy<C, &C::m_IO>("IO", LegacyRead::Text),
      Legacy<C, &C::m_IO>("IOIndex", LegacyRead::SubNumber),
      Legacy<C, &C::m_IO>("IOApp", LegacyRead::AppNumber),
      Legacy<C, &C::m_Positions>("Positions", LegacyRead::Number),
      Legacy<C, &C::m_Decimals>("Decimals", LegacyRead::Number),
      Legacy<C, &C::m_Man>("Man", LegacyRead::Flag),
      Legacy<C, &C::m_MinValue>("MinValue", LegacyRead::Double),
      Legacy<C, &C::m_MaxValue>("MaxValue", LegacyRead::Double),
      Legacy<C, &C::m_Offset>("Offset", LegacyRead::Double),
      Legacy<C, &C::m_Gain>("Gain", LegacyRead::Double),
  };
  return keys;
}

void DTxAnaNumeric::GetTableTexts(PrintContext& ctx, TxTableTexts& texts) {
  texts.first = txrecipe::SignalText(ctx, *this, m_IO);
  // With 5 positions, 1 decimal and a range of 0 to 100 the text has the shape "5,1 0 - 100 "
  // followed by the scaling. The last space is added even when the field is not manoeuvrable.
  texts.second = m_Positions.ToString() + "," + m_Decimals.ToString() + " " + m_MinValue.ToString() + " - " +
                 m_MaxValue.ToString() + " " + FormatScaling(m_Offset.Get(), m_Gain.Get()) + " " +
                 (m_Man.Get() ? txrecipe::ManText() : "");
}

bool DTxAnaNumeric::IsLess(const DTxAnaNumeric& o) const {
  // The first differing field decides: for the same signal, 4 positions sort before 6 whatever the
  // ranges are. All properties from the walker take part, so two fields tie only when every one of
  // these comparisons does.
  return FirstDifference({CompareSignals(m_IO, o.m_IO), CompareValues(m_Positions.Get(), o.m_Positions.Get()),
                          CompareValues(m_MinValue.Get(), o.m_MinValue.Get()),
                          CompareValues(m_MaxValue.Get(), o.m_MaxValue.Get()),
                          CompareValues(m_Offset.Get(), o.m_Offset.Get()),
                          CompareValues(m_Gain.Get(), o.m_Gain.Get()),
                          CompareValues(m_Decimals.Get(), o.m_Decimals.Get()),
                          CompareValues(m_Man.Get(), o.m_Man.Get()),
                          CompareValues(m_SecurityLevel.Get(), o.m_SecurityLevel.Get())}) < 0;
}


// ================================================================ DTxAnaBar

const EnumChoiceTable DTxAnaBar::kDirectionChoices{{kLeft, "Left", 11850, nullptr}, {kRight, "Right", 11851, nullptr}};
// The descriptor holds the address of kDirectionChoices, which is a static member and so lives as
// long as the descriptor itself.
const PropertyDesc DTxAnaBar::kDirection{.key = "Direction", .keywordKind = kKindDirection, .ownerType = kTypeId,
                                         .choices = &kDirectionChoices};

bool DTxAnaBar::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTxAnaBar, &DTxAnaBar::m_IO>(),       Prop<DTxAnaBar, &DTxAnaBar::m_Positions>(),
      Prop<DTxAnaBar, &DTxAnaBar::m_MinValue>(), Prop<DTxAnaBar, &DTxAnaBar::m_MaxValue>(),
      Prop<DTxAnaBar, &DTxAnaBar::m_Offset>(),   Prop<DTxAnaBar, &DTxAnaBar::m_Gain>(),
      Prop<DTxAnaBar, &DTxAnaBar::m_Direction>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxAnaBar::ListingItems() {
  // Direction is listed straight after Positions although its string number, 15347, is the highest
  // of the table.
  static constexpr TxListItem items[] = {
      TxItem<DTxAnaBar, &DTxAnaBar::m_IO>(TxListKind::Signal, 15341),
      TxItem<DTxAnaBar, &DTxAnaBar::m_Positions>(TxListKind::Attribute, 15342),
      TxItem<DTxAnaBar, &DTxAnaBar::m_Direction>(TxListKind::Attribute, 15347),
      TxItem<DTxAnaBar, &DTxAnaBar::m_MinValue>(TxListKind::Attribute, 15343),
      TxItem<DTxAnaBar, &DTxAnaBar::m_MaxValue>(TxListKind::Attribute, 15344),
      TxItem<DTxAnaBar, &DTxAnaBar::m_Offset>(TxListKind::Attribute, 15345),
      TxItem<DTxAnaBar, &DTxAnaBar::m_Gain>(TxListKind::Attribute, 15346),
  };
  return items;
}

std::span<const LegacyKey> DTxAnaBar::LegacyKeys() {
  using C = DTxAnaBar;
  // The direction is the one entry that needs a translation: LegacyChoice receives the two values
  // it may yield, kRight first and kLeft second. Swapping them would mirror the bars of a project
  // read in this format.
  static constexpr LegacyKey keys[] = {
      LegacyOf("Bar graph", LegacyRead::Section),
      LegacyOf("Handle", LegacyRead::Handle),
      Legacy<C, &C::m_IO>("IO", LegacyRead::Text),
      Legacy<C, &C::m_IO>("IOIndex", LegacyRead::SubNumber),
      Legacy<C, &C::m_IO>("IOApp", LegacyRead::AppNumber),
      Legacy<C, &C::m_Positions>("Positions", LegacyRead::Number),
      Legacy<C, &C::m_MinValue>("MinValue", LegacyRead::Double),
      Legacy<C, &C::m_MaxValue>("MaxValue", LegacyRead::Double),
      Legacy<C, &C::m_Offset>("Offset", LegacyRead::Double),
      Legacy<C, &C::m_Gain>("Gain", LegacyRead::Double),
      LegacyChoice<C, &C::m_Direction>("Direction", kRight, kLeft),
  };
  return keys;
}

void DTxAnaBar::GetTableTexts(PrintContext& ctx, TxTableTexts& texts) {
  texts.first = txrecipe::SignalText(ctx, *this, m_IO);
  // Only range and scaling go into the table; positions and direction appear in the detailed
  // listing alone.
  texts.second = m_MinValue.ToString() + " - " + m_MaxValue.ToString() + " " +
                 FormatScaling(m_Offset.Get(), m_Gain.Get());
}

// ================================================================ DTxJump

bool DTxJump::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DTxJump, &DTxJump::m_BlockNo>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxJump::ListingItems() {
  // Number and name share one line, so the item is computed by a function instead of naming a
  // member. Block 12 called "Main" gives "12 Main"; a target without a name leaves the number and
  // a space.
  static constexpr TxListItem items[] = {
      TxTextItem(15381,
                 [](DBase& o) {
                   // The cast is unchecked and relies on this table being used with DTxJump
                   // objects only.
                   auto& jump = static_cast<DTxJump&>(o);
                   return jump.m_BlockNo.ToString() + " " + jump.GetTargetName();
                 }),
  };
  return items;
}

std::span<const LegacyKey> DTxJump::LegacyKeys() {
  using C = DTxJump;
  // "BlockName" is listed so that the key is known, but its value is ignored: the field stores
  // just the number, and GetTargetName derives the name from it.
  static constexpr LegacyKey keys[] = {
      LegacyOf("Jump", LegacyRead::Section),
      LegacyOf("Handle", LegacyRead::Handle),
      Legacy<C, &C::m_BlockNo>("BlockNo", LegacyRead::Number),
      LegacyOf("BlockName", LegacyRead::Ignore),
  };
  return keys;
}

// The name is looked up by number on each call, so there is no stored copy to update when the
// target is renamed.
std::string DTxJump::GetTargetName() const { return CurrentBlockName(m_BlockNo.Get()); }

void DTxJump::GetTableTexts(PrintContext&, TxTableTexts& texts) {
  texts.second = GetTargetName();
  // A jump to block 12 gives "->12". The first text is not touched, as a jump has no signal.
  texts.third = "->" + m_BlockNo.ToString();
}

bool DTxJump::ReportBlockLinks(BlockDiagramLayout& layout) {
  BlockLinkAdder add = GetBlockLinkAdder();
  // The cast gives null both when there is no owner and when the owner is not a DBlock; the link
  // then starts from -1.
  auto* block = dynamic_cast<DBlock*>(GetOwner());
  // Without a registered adder nothing is reported. The result is false in either case, so it does
  // not tell whether a link was added.
  if (add) add(layout, block ? static_cast<int>(block->GetNumber()) : -1, static_cast<int>(m_BlockNo.Get()), 1, this);
  return false;
}

// ================================================================ DTxDateTime

bool DTxDateTime::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // Time comes before Date here, whereas the listing and the legacy keys have Date first.
  static constexpr WalkerRow rows[] = {
      Prop<DTxDateTime, &DTxDateTime::m_Weekday>(), Prop<DTxDateTime, &DTxDateTime::m_Time>(),
      Prop<DTxDateTime, &DTxDateTime::m_Date>(),    Prop<DTxDateTime, &DTxDateTime::m_Man>(),
      Prop<DTxDateTime, &DTxDateTime::m_SecurityLevel>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxDateTime::ListingItems() {
  static constexpr TxListItem items[] = {
      TxItem<DTxDateTime, &DTxDateTime::m_Weekday>(TxListKind::YesNo, 15401),
      TxItem<DTxDateTime, &DTxDateTime::m_Date>(TxListKind::YesNo, 15403),
      TxItem<DTxDateTime, &DTxDateTime::m_Time>(TxListKind::YesNo, 15402),
      TxItem<DTxDateTime, &DTxDateTime::m_Man>(TxListKind::YesNo, 15404),
      TxItem<DTxDateTime, &DTxDateTime::m_SecurityLevel>(TxListKind::Attribute, 15405),
  };
  return items;
}

std::span<const LegacyKey> DTxDateTime::LegacyKeys() {
  using C = DTxDateTime;
  // Every stored value of this field is a flag, so no entry reads a number or a text. The security
  // level has no key here.
  static constexpr LegacyKey keys[] = {
      LegacyOf("Date/Time", LegacyRead::Section),
      LegacyOf("Handle", LegacyRead::Handle),
      Legacy<C, &C::m_Weekday>("WeekDay", LegacyRead::Flag),
      Legacy<C, &C::m_Date>("Date", LegacyRead::Flag),
      Legacy<C, &C::m_Time>("Time", LegacyRead::Flag),
      Legacy<C, &C::m_Man>("Man", LegacyRead::Flag),
  };
  return keys;
}

void DTxDateTime::GetTableTexts(PrintContext&, TxTableTexts& texts) {
  // The parts are appended to whatever the third text already holds, with no separators added
  // here. They follow the listing's order of weekday, date and time, and the string numbers are
  // the ones the listing uses as labels.
  if (m_Weekday.Get()) texts.third += LoadOemString(15401);
  if (m_Date.Get()) texts.third += LoadOemString(15403);
  if (m_Time.Get()) texts.third += LoadOemString(15402);
  if (m_Man.Get()) texts.third += txrecipe::ManText();
}

// Only the three display flags affect the length; the manoeuvre flag does not. Run this again
// after changing one of them, or length_ keeps describing the former combination.
void DTxDateTime::RecomputeLength() { length_ = ClockTextLength(m_Weekday.Get(), m_Date.Get(), m_Time.Get()); }

// ================================================================ DTxLibText

bool DTxLibText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {
      Prop<DTxLibText, &DTxLibText::m_IO>(),         Prop<DTxLibText, &DTxLibText::m_No>(),
      Prop<DTxLibText, &DTxLibText::m_Positions>(),  Prop<DTxLibText, &DTxLibText::m_SecurityLevel>(),
      Prop<DTxLibText, &DTxLibText::m_StartIndex>(), Prop<DTxLibText, &DTxLibText::m_EndIndex>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const TxListItem> DTxLibText::ListingItems() {
  // Start index, end index and security level are exposed by the walker but are not listed here.
  static constexpr TxListItem items[] = {
      TxItem<DTxLibText, &DTxLibText::m_IO>(TxListKind::Signal, 15471),
      TxTextItem(15472,
                 [](DBase& o) {
                   auto& text = static_cast<DTxLibText&>(o);
                   // The name printed after the number is that of the block holding the field, not
                   // a name looked up from m_No.
                   return text.m_No.ToString() + " " + text.GetOwnerName();
                 }),
      TxItem<DTxLibText, &DTxLibText::m_Positions>(TxListKind::Attribute, 15473),
  };
  return items;
}

// Gives an empty name when the field has no owner or its owner is not a DBlock, so callers can
// append the result without a test.
std::string DTxLibText::GetOwnerName() const {
  auto* block = dynamic_cast<DBlock*>(GetOwner());
  return block ? block->Name().Get() : std::string();
}

void DTxLibText::GetTableTexts(PrintContext& ctx, TxTableTexts& texts) {
  texts.first = txrecipe::SignalText(ctx, *this, m_IO);
  texts.second = GetOwnerName();
  texts.third = m_No.ToString();
}

// A position count other than 0 is taken as it stands and the library is not consulted. With 0 the
// longest text of the table decides: 12 characters give 12, and a table reporting 0 gives 1. In
// that case length_ also depends on the library, so it goes stale when the table's texts change,
// not just when this field does.
void DTxLibText::RecomputeLength() {
  if (m_Positions.Get() != 0) {
    length_ = m_Positions.Get();
    return;
  }
  uint32_t longest = GetLibraryTableMaxTextLength(m_No.Get());
  length_ = longest > 1 ? longest : 1;
}
