/*
 * Sizes and continues fixed texts, and sizes, lists and prints message texts taken from a library
 * table. A series runs from NextInSeries through ContinueSeriesText to SplitNumber, and the base
 * class builds the new object only once its text is known. Lengths are worked out from the current
 * screen and text library at each call, so they can change with the terminal or project.
 */
#include "model/blocks/graphic/StaticTexts.h"

#include <algorithm>
#include <limits>

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_DATA_CLASS(DGrStaticText)
JV_IMPLEMENT_DATA_CLASS(DGrLibText)

// ------------------------------------------------------------ static text

bool DGrStaticText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrStaticText, &DGrStaticText::m_Text>(),
                                       Prop<DGrStaticText, &DGrStaticText::m_TextColor>()};
  return WalkRows(rows, object, index, entry);
}

uint32_t DGrStaticText::GetMaxTextLength() const {
  // The font size is a text such as "8x16" with the character width before the "x". On a screen
  // 320 pixels wide that gives 40 characters, and a codec limit of 30 lowers it to 30. A limit of
  // 0 means none, so a width of 0 leaves the codec alone to decide.
  const std::string& size = m_Font.GetSizeText();
  const int32_t charWidth = crt::Atoi(size.substr(0, size.find('x')));
  uint32_t limit = charWidth > 0 ? static_cast<uint32_t>(CurrentScreenWidth() / charWidth) : 0;
  const uint32_t codec = m_Text.GetMaxLength();
  if (codec != 0 && (limit == 0 || codec < limit)) limit = codec;
  return limit;
}

namespace {

// A text's beginning and the number at its end ("-" included); false when
// it ends in no digit.
bool SplitNumber(const std::string& text, std::string& prefix, int64_t& number, bool& fits) {
  size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  const bool hasDigits = start < text.size();
  // The sign is taken only in front of digits: "P-5" splits into "P" and -5, while "P-" keeps its
  // dash and has no number.
  if (hasDigits && start > 0 && text[start - 1] == '-') --start;
  prefix = text.substr(0, start);
  fits = true;
  if (!hasDigits) return false;
  number = 0;
  const bool negative = text[start] == '-';
  for (size_t i = start + (negative ? 1 : 0); i < text.size(); ++i) {
    number = number * 10 + (text[i] - '0');
    // Stops long digit runs before the 64-bit sum can overflow. 2147483648 still passes because
    // with a "-" it is the smallest 32-bit value; the check after the loop turns it down without
    // the sign.
    if (number > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
      fits = false;
      return true;
    }
  }
  if (negative) number = -number;
  fits = number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
  return true;
}

}  // namespace

bool ContinueSeriesText(const std::string& first, const std::string& second, std::string& next) {
  std::string firstPrefix, secondPrefix;
  int64_t a = 0, b = 0;
  bool aFits = true, bFits = true;
  const bool aNumbered = SplitNumber(first, firstPrefix, a, aFits);
  const bool bNumbered = SplitNumber(second, secondPrefix, b, bFits);
  // A text without a number is all beginning, so "Pump" and "Pump 1" differ by the space and give
  // nothing, while "Pump " and "Pump 1" agree and give "Pump ".
  if (firstPrefix != secondPrefix) return false;
  if (!aNumbered || !bNumbered) {
    next = secondPrefix;
    return true;
  }
  if (!aFits || !bFits) return false;
  // The second number plus the step from the first: 10 and 15 give 20, 5 and 3 give 1. Both fit 32
  // bits here, so the 64-bit result cannot overflow before its range is checked.
  const int64_t n = 2 * b - a;
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  next = secondPrefix + std::to_string(n);
  return true;
}

std::unique_ptr<DGrObject> DGrStaticText::NextInSeries(const DGrObject* second, bool& emptyIO, bool& clamped) const {
  // Set ahead of the early returns, so the caller reads defined flags even when it gets null.
  clamped = false;
  emptyIO = false;
  auto* last = dynamic_cast<const DGrStaticText*>(second);
  if (!last) return nullptr;
  std::string text;
  if (!ContinueSeriesText(m_Text.Get(), last->m_Text.Get(), text)) return nullptr;
  std::unique_ptr<DGrObject> next = GrObjectClass::NextInSeries(second, emptyIO, clamped);
  if (auto* made = dynamic_cast<DGrStaticText*>(next.get())) made->m_Text.Set(text);
  return next;
}

// ------------------------------------------------------------ message text

const PropertyDesc DGrLibText::kNo{.key = "No", .keywordKind = kKindNo, .ownerType = kTypeId};
const PropertyDesc DGrLibText::kStartIndex{.key = "StartIndex", .ownerType = kTypeId};
const PropertyDesc DGrLibText::kEndIndex{.key = "EndIndex", .ownerType = kTypeId};

bool LibTextSecurityLevel::IsActive() const {
  // The level uses a descriptor shared with other blocks, so the codec is looked up by the message
  // text's own type. Without a codec the level is inactive.
  RecordCodec* codec = CurrentCodecForType(DGrLibText::kTypeId);
  return codec && codec->IsPropertyActive(*this);
}

bool DGrLibText::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrLibText;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_IO>(),  Prop<C, &C::m_Adjust>(),    Prop<C, &C::m_Frame>(),         Prop<C, &C::m_TextColor>(),
      Prop<C, &C::m_BgColor>(), Prop<C, &C::m_No>(),    Prop<C, &C::m_Positions>(),     Prop<C, &C::m_SecurityLevel>(),
      Prop<C, &C::m_StartIndex>(), Prop<C, &C::m_EndIndex>(),
  };
  return WalkRows(rows, object, index, entry);
}

std::span<const GrListItem> DGrLibText::ListingItems() {
  using C = DGrLibText;
  using K = GrListKind;
  static constexpr GrListItem items[] = {
      ListItem<C, &C::m_Positions>(K::Property, 15453), ListItem<C, &C::m_Font>(K::Font, 15454),
      ListItem<C, &C::m_Frame>(K::Frame, 15455),        ListItem<C, &C::m_Adjust>(K::Property, 15456),
  };
  return items;
}

void DGrLibText::GetTableTexts(PrintContext& ctx, GrTableTexts& texts) {
  texts.signal = grrecipe::SignalText(*this, ctx, m_IO);
  texts.parameters = m_No.ToString();
}

bool DGrLibText::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (ctx.IsCompact()) return GrObjectClass::PrintBody(ctx, extent, options);
  // No library is among a graphic object's owners, so the number is followed
  // by no name.
  return PrintObjectTitleById(ctx, kListingNameId) &&
         grrecipe::PrintListLine(*this, ctx, GrListKind::Signal, LoadOemString(15451), &m_IO) &&
         ctx.PrintLabelValue(LoadOemString(15452), m_No.ToString() + " ") &&
         grrecipe::PrintItems(*this, ctx, ListingItems());
}

int32_t DGrLibText::GetCharCount() const {
  // Both counts are unsigned and are capped before the cast, so neither can turn negative. The
  // result is at least 1.
  if (m_Positions.Get() != 0) return static_cast<int32_t>(std::min<uint32_t>(m_Positions.Get(), INT32_MAX));
  const uint32_t longest = GetCurrentTextLibrary() ? GetLibraryTableMaxTextLength(m_No.Get()) : 0;
  return longest != 0 ? static_cast<int32_t>(std::min<uint32_t>(longest, INT32_MAX)) : 1;
}
