/*
 * Sends project blocks to a terminal as transfer records, reads them back, checks their properties
 * and computes their sizes, with one class for many terminal generations. The differences are
 * data: a chain of CodecDescription entries gives rules and defaults, and a BlockVariant gives the
 * header layout, the kind of body and the switches. Writing sends the header step by step and then
 * the entries in one go; reading is split, with ReadBlockHeader taking the header and Read the
 * entries after it. Codecs find each other through the terminal model, so a header codec can defer
 * to the codec of the block's kind.
 */
#include "codec/blocks/BlockCodecs.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "codec/framework/FieldHelpers.h"
#include "codec/lists/KeyCodec.h"
#include "codec/lists/MailRecipients.h"
#include "codec/lists/PropertyAccess.h"
#include "comm/TransferFrame.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/core/SecretTextProperty.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/BlockObject.h"
#include "model/core/DContainer.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/SizeReference.h"
#include "platform/CRuntime.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DisplayFormatProperty.h"

namespace {

// These are compared with what GetTypeId returns and passed to GetCodecForType, so they must stay
// equal to the numbers the object types are registered under.
constexpr int kGraphicBlock = 3;
constexpr int kTextBlock = 5;
constexpr int kAlarmBanner = 23;
constexpr int kAnalogFill = 25;
constexpr int kDigitalFill = 35;

using S = HeaderStep;

// ---- Header layouts ----
constexpr HeaderStep kH1[] = {S::No, S::IODisplay, S::IOPrinter, S::Width, S::IOPrCompl, S::PrComplYN, S::StatusWord};
// The first seven steps are those of the layout above; the password and the keys are added at the
// end.
constexpr HeaderStep kH2[] = {S::No,        S::IODisplay,  S::IOPrinter,      S::Width,  S::IOPrCompl,
                              S::PrComplYN, S::StatusWord, S::PasswordIfUsed, S::KeysAll};
// Graphic and text blocks share this layout. The flag near the end is how the reader learns which
// of the two it has, and the constant 1 after it is read and dropped.
constexpr HeaderStep kH3[] = {S::No,         S::IODisplay,      S::IOPrinter, S::Width,       S::IOPrCompl, S::PrComplYN,
                              S::StatusWord, S::PasswordIfUsed, S::KeysAll,   S::GraphicFlag, S::One};
// From here on the name travels in the header and the text width does not. Only the first eight
// on-screen keys have a place in this layout; no later step sends the rest.
constexpr HeaderStep kH4[] = {S::No,         S::Name,          S::ColorsIfModel, S::IODisplay,  S::IOPrinter, S::PrComplReset,
                              S::StatusWord, S::SecurityLevel, S::KeysFirst8,    S::ScreenSize, S::ObjectCount};
// The keys are split around the screen size, cursor and preload fields. With keys 1 to 12,
// KeysFirst8 carries 1 to 8 and KeysRest 9 to 12, so each key goes out once.
constexpr HeaderStep kH5[] = {S::No,          S::Name,       S::ColorsIfModel, S::IODisplay,    S::IOPrinter,
                              S::PrComplReset, S::StatusWord, S::SecurityLevel, S::KeysFirst8,   S::ScreenSize,
                              S::ObjectCount, S::Cursor,     S::PreloadShort,  S::KeysRest,     S::Mail};
// The keys travel in one piece again, and the block's key field follows the object count. There is
// no cursor or preload step here.
constexpr HeaderStep kH6[] = {S::No,          S::Name,         S::ColorsIfModel, S::IODisplay,  S::IOPrinter,
                              S::PrComplReset, S::StatusWord,  S::SecurityLevel, S::KeysAll,    S::ScreenSize,
                              S::ObjectCount, S::KeyField,     S::Mail};
// Used for writing only: ReadHeader replaces it with the layout above before it reads.
constexpr HeaderStep kH7[] = {S::No, S::KeysAll, S::ScreenSize, S::ObjectCount};
// The colours are sent whether or not the model has colours, a kind flag takes the place of the
// screen size code, and the preload number goes out as a word.
constexpr HeaderStep kH8[] = {S::No,         S::Name,          S::Colors,   S::IODisplay,   S::IOPrinter,
                              S::PrComplReset, S::StatusWord,  S::SecurityLevel, S::KindFlag, S::ObjectCount,
                              S::Cursor,     S::PreloadWord,   S::KeysAll,  S::Mail};

// The spans point at the constant arrays above, so they stay valid for the whole run. The None
// layout gives an empty span, and a header without steps is written and read successfully as
// nothing.
std::span<const HeaderStep> Steps(HeaderLayout layout) {
  switch (layout) {
    case HeaderLayout::H1: return kH1;
    case HeaderLayout::H2: return kH2;
    case HeaderLayout::H3: return kH3;
    case HeaderLayout::H4: return kH4;
    case HeaderLayout::H5: return kH5;
    case HeaderLayout::H6: return kH6;
    case HeaderLayout::H7: return kH7;
    case HeaderLayout::H8: return kH8;
    case HeaderLayout::None: break;
  }
  return {};
}

using namespace codecprops;

// Null both when the model has no codec for the type and when its codec is of another class, so
// callers test the result before they use it.
const BlockCodec* BlockCodecOf(TerminalModel& model, int typeId) {
  return dynamic_cast<const BlockCodec*>(model.GetCodecForType(typeId));
}
// The codec of the block base class on this model. The mail fields are decided by its rules, not
// by those of the graphic or text codec.
const BlockCodec* HeaderRulesOf(TerminalModel& model) {
  return dynamic_cast<const BlockCodec*>(model.GetDBlockCodec());
}

// WriteBlock uses this to sort a graphic block's objects into its two passes.
bool IsFill(const DBase& o) { return o.GetTypeId() == kAnalogFill || o.GetTypeId() == kDigitalFill; }

// ---- Rules ----

int AlwaysValid(const RecordCodec&, const Property&) { return 1001; }

// A number above the normal range is still valid when the terminal knows it as a system block.
// With a range of 1 to 999, 0 gives 1003, while 1000 gives 0 or 1004 depending on that question.
int CheckHeaderNo(const RecordCodec& c, const Property& p) {
  TerminalModel& m = c.GetOwner();
  const int n = static_cast<int>(PropertyNumber(p));
  if (n > m.GetLastBlockNumber()) return m.IsSystemBlockNumber(n) ? 0 : 1004;
  return n < m.GetFirstBlockNumber() ? 1003 : 0;
}
// The same range check, but above the range only the system numbers that stand for graphic blocks
// pass.
int CheckGraphicNo(const RecordCodec& c, const Property& p) {
  TerminalModel& m = c.GetOwner();
  const int n = static_cast<int>(PropertyNumber(p));
  if (n > m.GetLastBlockNumber()) return m.IsGraphicSystemBlock(n) ? 0 : 1004;
  return n < m.GetFirstBlockNumber() ? 1003 : 0;
}
// A text block has no way round the upper limit: system numbers above the range give 1004 like any
// other.
int CheckTextNo(const RecordCodec& c, const Property& p) {
  TerminalModel& m = c.GetOwner();
  const int n = static_cast<int>(PropertyNumber(p));
  if (n > m.GetLastBlockNumber()) return 1004;
  return n < m.GetFirstBlockNumber() ? 1003 : 0;
}
// The reverse of the checks above: a system block must bear a system number, and a number of the
// normal range gives 1045 unless the terminal lists it as one.
int CheckSystemNo(const RecordCodec& c, const Property& p) {
  return c.GetOwner().IsSystemBlockNumber(static_cast<int>(PropertyNumber(p))) ? 0 : 1045;
}
// A system block cannot be preloaded, so its number is refused with 1004 even when it lies inside
// the normal range.
int CheckPreloadNo(const RecordCodec& c, const Property& p) {
  TerminalModel& m = c.GetOwner();
  const int n = static_cast<int>(PropertyNumber(p));
  if (n > m.GetLastBlockNumber() || m.IsSystemBlockNumber(n)) return 1004;
  return n < m.GetFirstBlockNumber() ? 1003 : 0;
}
// A property the terminal does not use answers 1001, which counts as valid, so recipients left
// over from another terminal do not fail the block.
int CheckMailTo(const RecordCodec& c, const Property& p) {
  if (!c.IsPropertyActive(p)) return 1001;
  return AreKnownMailRecipients(p.GetText()) ? 0 : 1072;
}
int CheckWidthNotZero(const RecordCodec&, const Property& p) { return PropertyNumber(p) == 0 ? 1005 : 0; }
// The question arises only where the terminal has two text sizes; elsewhere 1001 lets any value
// pass. Otherwise rows and columns must both match the same one of the two sizes: the rows of one
// with the columns of the other do not pass.
int CheckScreenSize(const RecordCodec& c, const Property& p) {
  TerminalScreenInfo* screen = c.GetOwner().GetScreenInfo();
  if (!screen || !screen->SharedGetHasSecondTextSize()) return 1001;
  auto* size = dynamic_cast<const DisplayFormatProperty*>(&p);
  if (!size) return 0;
  const int rows = static_cast<int>(size->GetRows());
  const int columns = static_cast<int>(size->GetColumns());
  if ((rows == screen->GetTextRows() && columns == screen->GetTextColumns()) ||
      (rows == screen->GetSecondTextRows() && columns == screen->GetSecondTextColumns()))
    return 0;
  // Any other size is refused unless the property's stored value is 1.
  return size->GetValue() == 1 ? 0 : 1002;
}

bool HasColors(const RecordCodec& c, const Property&) { return c.GetOwner().HasColors(); }
bool HasSecondTextSize(const RecordCodec& c, const Property&) {
  TerminalScreenInfo* screen = c.GetOwner().GetScreenInfo();
  return screen && screen->SharedGetHasSecondTextSize();
}
// Cursor settings depend on this: a graphic block shows them only on a terminal without a touch
// screen.
bool WithoutTouchKeys(const RecordCodec& c, const Property&) { return !c.GetOwner().HasTouchScreen(); }

// The header codec answers the cursor and preload properties by the kind of
// the block that holds them.
bool UsedByBlockKind(const RecordCodec& c, const Property& p) {
  // A property that belongs to no block has no kind to ask, and counts as unused.
  const DBlock* block = BlockOfBoundProperty(p);
  if (!block) return false;
  const int type = block->GetTypeId();
  // This refuses the preload properties as well as the cursor for a graphic block on a touch
  // screen, before the graphic codec's own rules are asked.
  if (type == kGraphicBlock && c.GetOwner().HasTouchScreen()) return false;
  if (type != kGraphicBlock && type != kTextBlock) return false;
  // A kind that has not replaced this rule runs it again with itself as c. The comparison then
  // answers false, which ends the recursion and means that the kind does not use the property.
  const BlockCodec* kind = BlockCodecOf(c.GetOwner(), type);
  return kind && kind != &c && kind->IsPropertyActive(p);
}

// The signals, status and password of a block are the header's, unless the
// block's own kind leaves them out (the R50's text blocks carry none): the
// property then answers as the codec that sends the block.
bool UsedUnlessBlockKindRefuses(const RecordCodec& c, const Property& p) {
  // The default is the opposite of UsedByBlockKind: without a block, without a codec for its kind,
  // or when the kind itself asks, the property is used. Only a rule of the kind that says
  // otherwise turns it off, as the R50 text rules do for the signals.
  const DBlock* block = BlockOfBoundProperty(p);
  if (!block) return true;
  const BlockCodec* kind = BlockCodecOf(c.GetOwner(), block->GetTypeId());
  return !kind || kind == &c || kind->IsPropertyActive(p);
}

// A block under one of the terminal's special numbers bears the terminal's
// own name for it, longer than a block name may be; the name travels whole.
int CheckBlockName(const RecordCodec& c, const Property& p) {
  const DBlock* block = BlockOfBoundProperty(p);
  if (block && c.GetOwner().IsSystemBlockNumber(static_cast<int>(block->GetNumber()))) return 0;
  // Six characters still pass and seven give 1013; a system block has already left with 0 above.
  return p.GetText().size() > 6 ? 1013 : 0;
}

// The rules at the root of the chains. Properties marked Never here are those that some
// generations lack; a later table switches one on by naming the same key, as kPasswordUsed does
// for the password. The If rules pass the question on to the codec of the block's kind.
const PropertyRule kHeaderRules[] = {
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckHeaderNo},
    {.key = "Name", .usage = Usage::Never, .check = ValueCheck::MaxLength, .high = 6, .highCode = 1013},
    {.key = "IODisplay", .usage = Usage::If, .usedIf = &UsedUnlessBlockKindRefuses, .check = ValueCheck::DigitalIO},
    {.key = "IOPrinter", .usage = Usage::If, .usedIf = &UsedUnlessBlockKindRefuses, .check = ValueCheck::DigitalIO},
    {.key = "IOPrCompl", .usage = Usage::If, .usedIf = &UsedUnlessBlockKindRefuses, .check = ValueCheck::DigitalIO},
    {.key = "PrComplIOReset", .usage = Usage::If, .usedIf = &UsedUnlessBlockKindRefuses},
    {.key = "StatusWord", .usage = Usage::If, .usedIf = &UsedUnlessBlockKindRefuses},
    {.key = "Password", .usage = Usage::Never, .check = ValueCheck::MaxLength, .high = 6, .highCode = 1013},
    {.key = "PreloadBlockNo", .usage = Usage::If, .usedIf = &UsedByBlockKind, .check = ValueCheck::Custom,
     .custom = &CheckPreloadNo},
    {.key = "PreloadBlock", .usage = Usage::If, .usedIf = &UsedByBlockKind},
    {.key = "MailToSignal", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "IOMailCompl", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "MailComplIOReset", .usage = Usage::Never},
    {.key = "MailAttach", .usage = Usage::Never},
    {.key = "MailTo", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &CheckMailTo},
    {.key = "BgColor", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &AlwaysValid,
     .inValidateAll = false},
    {.key = "FgColor", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &AlwaysValid,
     .inValidateAll = false},
    {.key = "CursorThickness", .usage = Usage::If, .usedIf = &UsedByBlockKind, .check = ValueCheck::Range,
     .low = 1, .high = 3, .inValidateAll = false},
    {.key = "CursorColor", .usage = Usage::If, .usedIf = &UsedByBlockKind, .check = ValueCheck::Color,
     .inValidateAll = false},
};
// Only the usage differs from the header rule; the length limit of 6 is stated again beside it.
const PropertyRule kPasswordUsed[] = {
    {.key = "Password", .usage = Usage::Always, .check = ValueCheck::MaxLength, .high = 6, .highCode = 1013},
};
// Takes the three printer properties out of use for the QOV10, QOV12 and QOV40 generations, while
// the display signal and the status word keep their header rules.
const PropertyRule kNoPrinter[] = {
    {.key = "IOPrinter", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "IOPrCompl", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "PrComplIOReset", .usage = Usage::Never},
};
// Names are in use from this generation on, and their check lets the longer names of system blocks
// through. The password goes out of use, and AlwaysValid keeps a password already stored in the
// project from being reported.
const PropertyRule kR700Header[] = {
    {.key = "Name", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckBlockName},
    {.key = "Password", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &AlwaysValid},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color, .inValidateAll = false},
    {.key = "FgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color, .inValidateAll = false},
};
// A system block takes the header rules of its generation, but its name is
// the terminal's own (longer than a block name may be) and travels whole.
const PropertyRule kR700SystemHeader[] = {
    {.key = "Name", .usage = Usage::Always},
    {.key = "Password", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &AlwaysValid},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color, .inValidateAll = false},
    {.key = "FgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color, .inValidateAll = false},
};
// Only the R900V5 header description takes these. Mail steps ask the header codec, so switching
// the properties on here covers graphic and text blocks alike, without rules of their own.
const PropertyRule kMailUsed[] = {
    {.key = "MailToSignal", .usage = Usage::Always, .check = ValueCheck::DigitalIO},
    {.key = "IOMailCompl", .usage = Usage::Always, .check = ValueCheck::DigitalIO},
    {.key = "MailComplIOReset", .usage = Usage::Always},
    {.key = "MailAttach", .usage = Usage::Always},
    {.key = "MailTo", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckMailTo},
};

// For text blocks of the generations whose headers have cursor and preload steps. The header
// codec's UsedByBlockKind finds its positive answer in these rules.
const PropertyRule kCursorAndPreload[] = {
    {.key = "PreloadBlockNo", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckPreloadNo},
    {.key = "PreloadBlock", .usage = Usage::Always},
    {.key = "CursorThickness", .usage = Usage::Always, .check = ValueCheck::Range, .low = 1, .high = 3,
     .inValidateAll = false},
    {.key = "CursorColor", .usage = Usage::Always, .check = ValueCheck::Color, .inValidateAll = false},
};
// The same four properties for graphic blocks, where the cursor ones depend on the terminal having
// no touch screen.
const PropertyRule kGraphicCursorAndPreload[] = {
    {.key = "PreloadBlockNo", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckPreloadNo},
    {.key = "PreloadBlock", .usage = Usage::Always},
    {.key = "CursorThickness", .usage = Usage::If, .usedIf = &WithoutTouchKeys, .check = ValueCheck::Range,
     .low = 1, .high = 3, .inValidateAll = false},
    {.key = "CursorColor", .usage = Usage::If, .usedIf = &WithoutTouchKeys, .check = ValueCheck::Color,
     .inValidateAll = false},
};

const PropertyRule kGraphicQOV90[] = {
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckGraphicNo},
};
// A graphic block uses a background colour but no foreground. The header still sends both, so the
// reader finds the same number of fields for either kind of block.
const PropertyRule kGraphicR700[] = {
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckGraphicNo},
    {.key = "Name", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckBlockName},
    {.key = "Password", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &AlwaysValid},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color, .inValidateAll = false},
    {.key = "FgColor", .usage = Usage::Never, .check = ValueCheck::Color, .inValidateAll = false},
};

// A width belongs to each text block of these generations, while the screen size is a choice only
// where the terminal offers a second one.
const PropertyRule kTextQOV50[] = {
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckTextNo},
    {.key = "Blockwidth", .usage = Usage::Always},
    {.key = "ScreenSize", .usage = Usage::If, .usedIf = &HasSecondTextSize, .check = ValueCheck::Custom,
     .custom = &CheckScreenSize, .inValidateAll = false},
};
// Width 0, which other generations send as free-running text, is refused with 1005 on the
// terminals that take this table.
const PropertyRule kWidthNotZero[] = {
    {.key = "Blockwidth", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckWidthNotZero},
};
// The width goes out of use because the header layouts from H4 on have no field for it. A text
// block, unlike a graphic one, uses both colours.
const PropertyRule kTextR700[] = {
    {.key = "Name", .usage = Usage::Always, .check = ValueCheck::Custom, .custom = &CheckBlockName},
    {.key = "Password", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &AlwaysValid},
    {.key = "Blockwidth", .usage = Usage::Never},
    {.key = "BgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "FgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "SecurityLevel", .check = ValueCheck::SecurityLevel},
};
// These match the short header of the R50, which has no place for signals or status. The header
// codec's rules ask the kind, so the Never entries here also turn the properties off there.
const PropertyRule kTextR50[] = {
    {.key = "IODisplay", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "IOPrinter", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "IOPrCompl", .usage = Usage::Never, .check = ValueCheck::DigitalIO},
    {.key = "PrComplIOReset", .usage = Usage::Never},
    {.key = "StatusWord", .usage = Usage::Never},
    {.key = "Blockwidth", .usage = Usage::Never, .check = ValueCheck::Custom, .custom = &CheckWidthNotZero},
};
const PropertyRule kSystemRules[] = {
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckSystemNo},
};

// ---- Defaults ----
// What every block kind sets; the header rules and the kinds that show a
// screen add their colours and cursor. A system block keeps the colours a
// new block took from the header rules of its model.
const PropertyDefault kBlockDefaults[] = {
    {.key = "Name", .text = ""},         {.key = "IODisplay", .text = ""},
    {.key = "IOPrinter", .text = ""},     {.key = "IOPrCompl", .text = ""},    {.key = "PrComplIOReset", .text = "0"},
    {.key = "StatusWord", .text = "0"},   {.key = "Password", .text = ""},     {.key = "PreloadBlock", .text = "0"},
    {.key = "PreloadBlockNo", .text = "0"},
};
// Kept apart from the block defaults so that the system block descriptions, which hang directly on
// the root, do not take them.
const PropertyDefault kHeaderLookDefaults[] = {
    {.key = "BgColor", .text = "15"},
    {.key = "FgColor", .text = "0"},
    {.key = "CursorThickness", .text = "1"},
    {.key = "CursorColor", .text = "15"},
};
// Generations switch between this pair and the next, and a description inherits the pair of its
// base. The R300 goes back to 15 and 0, while the R900 descends from R700V1_20 and so keeps 1 and
// 15.
const PropertyDefault kLightOnDark[] = {{.key = "BgColor", .text = "1"}, {.key = "FgColor", .text = "15"}};
const PropertyDefault kDarkOnLight[] = {{.key = "BgColor", .text = "15"}, {.key = "FgColor", .text = "0"}};
const PropertyDefault kR700Defaults[] = {
    {.key = "BgColor", .text = "15"}, {.key = "FgColor", .text = "0"}, {.key = "SecurityLevel", .text = "0"}};
// Width 0 makes a new text block free-running, and its header then carries EOL instead of a
// number.
const PropertyDefault kTextDefaults[] = {{.key = "Blockwidth", .text = "0"}};
// Where a text block must have a width, a new one takes the screen's.
int ScreenColumns(const TerminalModel& model) {
  // The const is cast away only to reach the screen information, of which the column count is
  // read. A model without a screen gives width 0.
  TerminalScreenInfo* screen = const_cast<TerminalModel&>(model).GetScreenInfo();
  return screen ? screen->GetTextColumns() : 0;
}
const PropertyDefault kScreenWidth[] = {{.key = "Blockwidth", .fromModel = &ScreenColumns}};

// ---- Block codes ----
constexpr uint16_t Codes(std::initializer_list<int> codes) {
  uint16_t bits = 0;
  // Each code sets the bit of its own number, so the codes 0, 1 and 5 give 1 + 2 + 32 = 35. A code
  // has to stay below 16 to fit the mask.
  for (int c : codes) bits |= static_cast<uint16_t>(1u << c);
  return bits;
}

// clang-format off
// The header codecs.
constexpr BlockVariant kHeaderQOV50_230{.codes = Codes({0, 1, 2, 3, 4, 5, 6}), .codesNotOnTouch = Codes({3, 4})};
// Codes 3 and 4 are missing here, so no list of codes barred on touch screens is needed.
constexpr BlockVariant kHeaderQOV10{.codes = Codes({0, 1, 2, 6, 7})};
constexpr BlockVariant kHeaderQOV12{.codes = Codes({0, 1, 2, 5, 6, 7})};
// Code 4 is missing and code 3 is there, but only on a terminal without a touch screen.
constexpr BlockVariant kHeaderQOV40{.codes = Codes({0, 1, 2, 3, 5, 6}), .codesNotOnTouch = Codes({3})};
constexpr BlockVariant kHeaderR700V1{.codes = Codes({0, 1, 2, 3, 4, 5, 6}), .codesNotOnTouch = Codes({3, 4}),
                                     .codeSixToEight = true};
// Differs from the variant above by code 8, which is barred on touch screens together with 3 and
// 4.
constexpr BlockVariant kHeaderR700V1_20{.codes = Codes({0, 1, 2, 3, 4, 5, 6, 8}), .codesNotOnTouch = Codes({3, 4, 8}),
                                        .codeSixToEight = true};
constexpr BlockVariant kHeaderR200V1{.codes = Codes({0, 1, 2, 3, 4, 5, 6}), .codesNotOnTouch = Codes({3, 4}),
                                     .codeSixToEight = true};
constexpr BlockVariant kHeaderR100V4{.codes = Codes({0, 1, 2, 5, 6}), .codeSixToEight = true};
// The only header variant here that names a layout of its own. ReadStep looks at the layout of the
// codec that runs it, and for H8 it converts the addresses it receives.
constexpr BlockVariant kHeaderR900V1{.layout = HeaderLayout::H8, .codes = Codes({0, 1, 2, 3, 4, 5, 6, 8}),
                                     .codesNotOnTouch = Codes({3, 4, 8}), .codeSixToEight = true};

// The graphic block codecs.
constexpr BlockVariant kGraphicQOV90_100{.layout = HeaderLayout::H3, .body = BlockBody::Graphic, .constantSize = 51,
                                         .codes = Codes({0, 3, 4}), .codesNotOnTouch = Codes({3, 4})};
// Adds code 6 to the variant above. Code 6 is not among those barred on touch screens here, but it
// is in the R700 variants below.
constexpr BlockVariant kGraphicQOV90_110{.layout = HeaderLayout::H3, .body = BlockBody::Graphic, .constantSize = 51,
                                         .codes = Codes({0, 3, 4, 6}), .codesNotOnTouch = Codes({3, 4})};
// Here and in the later graphic variants newerReader is on: objects the model does not support are
// not accepted, and a received alarm banner gets its group by number.
constexpr BlockVariant kGraphicR700V1{.layout = HeaderLayout::H4, .body = BlockBody::Graphic, .maxBlockSize = 0,
                                      .codes = Codes({0, 3, 4, 6}), .codesNotOnTouch = Codes({3, 4, 6}),
                                      .codeSixToEight = true, .newerReader = true, .sendsLineBreaks = false};
constexpr BlockVariant kGraphicR700V1_20{.layout = HeaderLayout::H4, .body = BlockBody::Graphic, .maxBlockSize = 0,
                                         .codes = Codes({0, 3, 4, 6, 8}), .codesNotOnTouch = Codes({3, 4, 6, 8}),
                                         .codeSixToEight = true, .newerReader = true, .sendsLineBreaks = false};
// preloadSize goes with the preload step of this layout: HeaderSize then counts 3 bytes for a
// block whose preload number differs from the default.
constexpr BlockVariant kGraphicR700V2{.layout = HeaderLayout::H5, .body = BlockBody::Graphic, .preloadSize = true,
                                      .maxBlockSize = 0, .codes = Codes({0, 3, 4, 6, 8}),
                                      .codesNotOnTouch = Codes({3, 4, 6, 8}), .codeSixToEight = true,
                                      .newerReader = true, .sendsLineBreaks = false};
// screenSizeR300 turns the meaning of the screen size code round, so that 0 stands for a graphic
// block and 1 or 2 for a text block. The sender and the reader take it from this one switch.
constexpr BlockVariant kGraphicR300V1{.layout = HeaderLayout::H6, .body = BlockBody::Graphic, .maxBlockSize = 0,
                                      .codes = Codes({0, 3, 4, 6, 8}), .codesNotOnTouch = Codes({3, 4, 6, 8}),
                                      .codeSixToEight = true, .newerReader = true, .screenSizeR300 = true,
                                      .sendsLineBreaks = false};
constexpr BlockVariant kGraphicR900V1{.layout = HeaderLayout::H8, .body = BlockBody::Graphic, .preloadSize = true,
                                      .maxBlockSize = 0, .codes = Codes({0, 3, 4, 6, 8}),
                                      .codesNotOnTouch = Codes({3, 4, 6, 8}), .codeSixToEight = true,
                                      .newerReader = true, .sendsLineBreaks = false};

// The text block codecs.
constexpr uint16_t kTextCodes = Codes({0, 1, 2, 3, 4, 5, 6});
// TextStream sends the screen text byte by byte with the objects embedded in it, so the position
// of an object follows from what was sent before it. The other text bodies send separate entries.
constexpr BlockVariant kTextQOV50_230{.layout = HeaderLayout::H1, .body = BlockBody::TextStream, .constantSize = 19,
                                      .codes = kTextCodes, .codesNotOnTouch = Codes({3, 4}),
                                      .textRows = TextRows::Unlimited};
constexpr BlockVariant kTextQOV50_300{.layout = HeaderLayout::H2, .body = BlockBody::TextStream, .constantSize = 44,
                                      .codes = kTextCodes, .codesNotOnTouch = Codes({3, 4}),
                                      .textRows = TextRows::Unlimited};
// TextTwoPasses sends the dynamic objects of the block first and its static characters in a second
// pass.
constexpr BlockVariant kTextQOV90_100{.layout = HeaderLayout::H3, .body = BlockBody::TextTwoPasses,
                                      .constantSize = 51, .codes = kTextCodes, .codesNotOnTouch = Codes({3, 4})};
constexpr BlockVariant kTextQOV10{.layout = HeaderLayout::H1, .body = BlockBody::TextStream, .constantSize = 19,
                                  .codes = Codes({0, 1, 2, 6, 7}),
                                      .textRows = TextRows::Unlimited};
constexpr BlockVariant kTextQOV12{.layout = HeaderLayout::H1, .body = BlockBody::TextStream, .constantSize = 19,
                                  .codes = Codes({0, 1, 2, 5, 6, 7}),
                                      .textRows = TextRows::Unlimited};
constexpr BlockVariant kTextQOV40{.layout = HeaderLayout::H1, .body = BlockBody::TextStream, .constantSize = 19,
                                  .codes = Codes({0, 1, 2, 3, 5, 6}), .codesNotOnTouch = Codes({3}),
                                      .textRows = TextRows::Unlimited};
// One entry for each visible character, in a single pass over the block. With sendsLineBreaks off
// a carriage return moves the position but gives no entry.
constexpr BlockVariant kTextR700V1{.layout = HeaderLayout::H4, .body = BlockBody::TextOnePass, .maxBlockSize = 32000,
                                   .codes = kTextCodes, .codesNotOnTouch = Codes({3, 4, 6}), .codeSixToEight = true,
                                   .newerReader = true, .sendsLineBreaks = false};
// From this generation on a static string goes out as one entry for each line instead of one for
// each character.
constexpr BlockVariant kTextR700V1_10{.layout = HeaderLayout::H4, .body = BlockBody::TextByLine,
                                      .maxBlockSize = 32000, .codes = kTextCodes,
                                      .codesNotOnTouch = Codes({3, 4, 6}), .codeSixToEight = true,
                                      .newerReader = true, .sendsLineBreaks = false};
constexpr BlockVariant kTextR700V1_20{.layout = HeaderLayout::H4, .body = BlockBody::TextByLine,
                                      .maxBlockSize = 32000, .codes = Codes({0, 1, 2, 3, 4, 5, 6, 8}),
                                      .codesNotOnTouch = Codes({3, 4, 6, 8}), .codeSixToEight = true,
                                      .newerReader = true, .sendsLineBreaks = false};
constexpr BlockVariant kTextR300V1{.layout = HeaderLayout::H6, .body = BlockBody::TextByLine, .maxBlockSize = 32000,
                                   .codes = Codes({0, 1, 2, 3, 4, 5, 6, 8}), .codesNotOnTouch = Codes({3, 4, 6, 8}),
                                   .codeSixToEight = true, .newerReader = true, .screenSizeR300 = true,
                                   .sendsLineBreaks = false};
constexpr BlockVariant kTextR200V1{.layout = HeaderLayout::H6, .body = BlockBody::TextByLine, .maxBlockSize = 32000,
                                   .codes = kTextCodes, .codesNotOnTouch = Codes({3, 4, 6}), .codeSixToEight = true,
                                   .newerReader = true, .screenSizeR300 = true,
                                   .screenSizeChoice = DisplayFormatProperty::k4x20, .sendsLineBreaks = false};
constexpr BlockVariant kTextR100V4{.layout = HeaderLayout::H6, .body = BlockBody::TextByLine, .maxBlockSize = 32000,
                                   .codes = Codes({0, 1, 2, 5, 6}), .codeSixToEight = true, .newerReader = true,
                                   .screenSizeR300 = true, .screenSizeChoice = DisplayFormatProperty::k2x20,
                                   .sendsLineBreaks = false};
// TwoRows limits a block to row indexes 0 and 1 and to 16 columns. The H7 layout is the short
// header that goes with it.
constexpr BlockVariant kTextR50V1{.layout = HeaderLayout::H7, .body = BlockBody::TextByLine, .maxBlockSize = 32000,
                                  .codeSixToEight = true, .newerReader = true, .screenSizeR300 = true,
                                  .screenSizeChoice = DisplayFormatProperty::k2x16, .sendsLineBreaks = false,
                                  .textRows = TextRows::TwoRows};
constexpr BlockVariant kTextR700V2{.layout = HeaderLayout::H5, .body = BlockBody::TextByLine, .preloadSize = true,
                                   .maxBlockSize = 32000, .codes = Codes({0, 1, 2, 3, 4, 5, 6, 8}),
                                   .codesNotOnTouch = Codes({3, 4, 6, 8}), .codeSixToEight = true,
                                   .newerReader = true, .sendsLineBreaks = false};
constexpr BlockVariant kTextR900V1{.layout = HeaderLayout::H8, .body = BlockBody::TextByLine, .preloadSize = true,
                                   .maxBlockSize = 32000, .codes = Codes({0, 1, 2, 3, 4, 5, 6, 8}),
                                   .codesNotOnTouch = Codes({3, 4, 6, 8}), .codeSixToEight = true,
                                   .newerReader = true, .sendsLineBreaks = false};

// The system block codecs.
constexpr BlockVariant kSystemQOV50_230{.body = BlockBody::System, .constantSize = 19};
// System variants name no layout, because HeaderCodecFor sends a system block with the header of
// the model's text block codec.
constexpr BlockVariant kSystemQOV50_300{.body = BlockBody::System, .constantSize = 44};
constexpr BlockVariant kSystemQOV90_100{.body = BlockBody::System, .constantSize = 51};
constexpr BlockVariant kSystemR700V1{.body = BlockBody::System, .codeSixToEight = true};

// Each chain below ends here: the header, graphic and text descriptions by way of
// kDBlockCodecQOV50_230, the system ones directly.
const CodecDescription kBlockRoot{.readPolicy = ReadPolicy::StoreNonEmpty, .rules = kHeaderRules,
                                  .defaults = kBlockDefaults, .family = &kHeaderQOV50_230};
const CodecDescription kDBlockCodecQOV50_230{.base = &kBlockRoot, .defaults = kHeaderLookDefaults};
const CodecDescription kDBlockCodecQOV50_300{.base = &kDBlockCodecQOV50_230, .rules = kPasswordUsed};
const CodecDescription kDBlockCodecQOV10{.base = &kDBlockCodecQOV50_230, .rules = kNoPrinter, .family = &kHeaderQOV10};
const CodecDescription kDBlockCodecQOV12{.base = &kDBlockCodecQOV10, .family = &kHeaderQOV12};
// Hangs on the QOV50 description and not on the QOV10 one, so it has to name the printer rules
// again.
const CodecDescription kDBlockCodecQOV40{.base = &kDBlockCodecQOV50_230, .rules = kNoPrinter, .family = &kHeaderQOV40};
const CodecDescription kDBlockCodecR700V1{.base = &kDBlockCodecQOV50_230, .rules = kR700Header,
                                          .family = &kHeaderR700V1};
const CodecDescription kDBlockCodecR700V1_10{.base = &kDBlockCodecR700V1, .defaults = kLightOnDark};
const CodecDescription kDBlockCodecR700V1_20{.base = &kDBlockCodecR700V1_10, .family = &kHeaderR700V1_20};
// Takes up the dark-on-light colours again, and the R200 and R100 descriptions inherit them from
// here.
const CodecDescription kDBlockCodecR300V1{.base = &kDBlockCodecR700V1_20, .defaults = kDarkOnLight};
const CodecDescription kDBlockCodecR200V1{.base = &kDBlockCodecR300V1, .family = &kHeaderR200V1};
const CodecDescription kDBlockCodecR100V4{.base = &kDBlockCodecR200V1, .family = &kHeaderR100V4};
// Based on the R700 and not on the R300, which keeps the light-on-dark defaults.
const CodecDescription kDBlockCodecR900V1{.base = &kDBlockCodecR700V1_20, .family = &kHeaderR900V1};
const CodecDescription kDBlockCodecR900V5{.base = &kDBlockCodecR900V1, .rules = kMailUsed};

// Derived from the header description that uses the password, so graphic blocks of this generation
// have one. Storing every field agrees with ReadStep, which for the layouts up to H3 also stores
// empty fields.
const CodecDescription kDGraphicBlockCodecQOV90_100{.base = &kDBlockCodecQOV50_300, .readPolicy = ReadPolicy::StoreEveryField,
                                                    .rules = kGraphicQOV90, .family = &kGraphicQOV90_100};
const CodecDescription kDGraphicBlockCodecQOV90_110{.base = &kDGraphicBlockCodecQOV90_100, .family = &kGraphicQOV90_110};
// The read policy changes together with the layout: from H4 on an empty field leaves the property
// as it was. Both have to change at the same description, or header and object fields would treat
// empty values differently.
const CodecDescription kDGraphicBlockCodecR700V1{.base = &kDGraphicBlockCodecQOV90_110,
                                                 .readPolicy = ReadPolicy::StoreNonEmpty, .rules = kGraphicR700,
                                                 .defaults = kR700Defaults, .family = &kGraphicR700V1};
const CodecDescription kDGraphicBlockCodecR700V1_10{.base = &kDGraphicBlockCodecR700V1, .defaults = kLightOnDark};
const CodecDescription kDGraphicBlockCodecR700V1_20{.base = &kDGraphicBlockCodecR700V1_10, .family = &kGraphicR700V1_20};
const CodecDescription kDGraphicBlockCodecR700V2{.base = &kDGraphicBlockCodecR700V1_20, .rules = kGraphicCursorAndPreload,
                                                 .family = &kGraphicR700V2};
// Branches off before R700V2, so it has no cursor or preload rules, which agrees with its header
// layout.
const CodecDescription kDGraphicBlockCodecR300V1{.base = &kDGraphicBlockCodecR700V1_20, .defaults = kDarkOnLight,
                                                 .family = &kGraphicR300V1};
const CodecDescription kDGraphicBlockCodecR900V1{.base = &kDGraphicBlockCodecR700V2, .family = &kGraphicR900V1};

const CodecDescription kDTextBlockCodecQOV50_230{.base = &kDBlockCodecQOV50_230, .readPolicy = ReadPolicy::StoreEveryField,
                                                 .rules = kTextQOV50, .defaults = kTextDefaults,
                                                 .family = &kTextQOV50_230};
const CodecDescription kDTextBlockCodecQOV50_300{.base = &kDTextBlockCodecQOV50_230, .rules = kPasswordUsed,
                                                 .family = &kTextQOV50_300};
const CodecDescription kDTextBlockCodecQOV90_100{.base = &kDTextBlockCodecQOV50_300, .family = &kTextQOV90_100};
const CodecDescription kDTextBlockCodecQOV90_110{.base = &kDTextBlockCodecQOV90_100};
// A description takes one rule table. Where a generation needs two, an extra link like this one
// carries the first table and the description built on it the second. Such links are not
// registered as families.
const CodecDescription kDTextBlockCodecQOV10Rules{.base = &kDTextBlockCodecQOV50_230, .rules = kNoPrinter,
                                               .family = &kTextQOV10};
const CodecDescription kDTextBlockCodecQOV10{.base = &kDTextBlockCodecQOV10Rules, .rules = kWidthNotZero,
                                             .defaults = kScreenWidth};
const CodecDescription kDTextBlockCodecQOV12{.base = &kDTextBlockCodecQOV10, .family = &kTextQOV12};
const CodecDescription kDTextBlockCodecQOV40Rules{.base = &kDTextBlockCodecQOV50_230, .rules = kNoPrinter};
// The second of the two links: it adds the rule that the width may not be 0, together with the
// default that gives a new block the width of the screen, so that a new block passes the rule.
const CodecDescription kDTextBlockCodecQOV40{.base = &kDTextBlockCodecQOV40Rules, .rules = kWidthNotZero,
                                             .defaults = kScreenWidth, .family = &kTextQOV40};
// Another link for rules alone; the R700V1 description that follows adds the read policy, the
// defaults and the variant.
const CodecDescription kDTextBlockCodecR700V1Rules{.base = &kDTextBlockCodecQOV90_110, .rules = kTextR700};
const CodecDescription kDTextBlockCodecR700V1{.base = &kDTextBlockCodecR700V1Rules, .readPolicy = ReadPolicy::StoreNonEmpty,
                                              .defaults = kR700Defaults, .family = &kTextR700V1};
const CodecDescription kDTextBlockCodecR700V1_10{.base = &kDTextBlockCodecR700V1, .defaults = kLightOnDark,
                                                 .family = &kTextR700V1_10};
const CodecDescription kDTextBlockCodecR700V1_20{.base = &kDTextBlockCodecR700V1_10, .family = &kTextR700V1_20};
const CodecDescription kDTextBlockCodecR300V1{.base = &kDTextBlockCodecR700V1_20, .defaults = kDarkOnLight,
                                              .family = &kTextR300V1};
const CodecDescription kDTextBlockCodecR200V1{.base = &kDTextBlockCodecR300V1, .family = &kTextR200V1};
const CodecDescription kDTextBlockCodecR100V4{.base = &kDTextBlockCodecR200V1, .family = &kTextR100V4};
// Inherits the R100 description and takes the signals, the status word and the width out of use
// again.
const CodecDescription kDTextBlockCodecR50V1{.base = &kDTextBlockCodecR100V4, .rules = kTextR50, .family = &kTextR50V1};
const CodecDescription kDTextBlockCodecR700V2{.base = &kDTextBlockCodecR700V1_20, .rules = kCursorAndPreload,
                                              .family = &kTextR700V2};
const CodecDescription kDTextBlockCodecR900V1{.base = &kDTextBlockCodecR700V2, .family = &kTextR900V1};

const CodecDescription kDSystemBlockCodecQOV50_230{.base = &kBlockRoot, .rules = kSystemRules,
                                                   .family = &kSystemQOV50_230};
const CodecDescription kDSystemBlockCodecQOV50_300{.base = &kDSystemBlockCodecQOV50_230, .rules = kPasswordUsed,
                                                   .family = &kSystemQOV50_300};
const CodecDescription kDSystemBlockCodecQOV90_100{.base = &kDSystemBlockCodecQOV50_300, .family = &kSystemQOV90_100};
// Goes back to the first system description, past the two that use a password, and has a name rule
// without a length limit.
const CodecDescription kDSystemBlockCodecR700V1{.base = &kDSystemBlockCodecQOV50_230, .rules = kR700SystemHeader,
                                                .family = &kSystemR700V1};
const CodecDescription kDSystemBlockCodecQOV10{.base = &kDSystemBlockCodecQOV50_230, .rules = kNoPrinter};
const CodecDescription kDSystemBlockCodecQOV40{.base = &kDSystemBlockCodecQOV10};

// The description is a template argument by reference, so each one gets a factory function of its
// own. The family table can then hold plain function pointers, with no state beside them.
template <const CodecDescription& D>
constexpr BuiltCodecFamily Family(const char* name) {
  return {name, &MakeDescribedCodec<D, BlockCodec>};
}

// A family is registered under the text given here, so a changed text is a changed lookup name.
// Descriptions without an entry, such as kBlockRoot and the ones ending in Rules, serve only as
// links in other chains.
const BuiltCodecFamily kFamilies[] = {
    Family<kDBlockCodecQOV50_230>("DBlockCodecQOV50_230"), Family<kDBlockCodecQOV50_300>("DBlockCodecQOV50_300"),
    Family<kDBlockCodecQOV10>("DBlockCodecQOV10"),         Family<kDBlockCodecQOV12>("DBlockCodecQOV12"),
    Family<kDBlockCodecQOV40>("DBlockCodecQOV40"),         Family<kDBlockCodecR700V1>("DBlockCodecR700V1"),
    Family<kDBlockCodecR700V1_10>("DBlockCodecR700V1_10"), Family<kDBlockCodecR700V1_20>("DBlockCodecR700V1_20"),
    Family<kDBlockCodecR300V1>("DBlockCodecR300V1"),       Family<kDBlockCodecR200V1>("DBlockCodecR200V1"),
    Family<kDBlockCodecR100V4>("DBlockCodecR100V4"),       Family<kDBlockCodecR900V1>("DBlockCodecR900V1"),
    Family<kDBlockCodecR900V5>("DBlockCodecR900V5"),
    Family<kDGraphicBlockCodecQOV90_100>("DGraphicBlockCodecQOV90_100"),
    Family<kDGraphicBlockCodecQOV90_110>("DGraphicBlockCodecQOV90_110"),
    Family<kDGraphicBlockCodecR700V1>("DGraphicBlockCodecR700V1"),
    Family<kDGraphicBlockCodecR700V1_10>("DGraphicBlockCodecR700V1_10"),
    Family<kDGraphicBlockCodecR700V1_20>("DGraphicBlockCodecR700V1_20"),
    Family<kDGraphicBlockCodecR700V2>("DGraphicBlockCodecR700V2"),
    Family<kDGraphicBlockCodecR300V1>("DGraphicBlockCodecR300V1"),
    Family<kDGraphicBlockCodecR900V1>("DGraphicBlockCodecR900V1"),
    Family<kDTextBlockCodecQOV50_230>("DTextBlockCodecQOV50_230"),
    Family<kDTextBlockCodecQOV50_300>("DTextBlockCodecQOV50_300"),
    Family<kDTextBlockCodecQOV90_100>("DTextBlockCodecQOV90_100"),
    Family<kDTextBlockCodecQOV90_110>("DTextBlockCodecQOV90_110"),
    Family<kDTextBlockCodecQOV10>("DTextBlockCodecQOV10"),     Family<kDTextBlockCodecQOV12>("DTextBlockCodecQOV12"),
    Family<kDTextBlockCodecQOV40>("DTextBlockCodecQOV40"),     Family<kDTextBlockCodecR700V1>("DTextBlockCodecR700V1"),
    Family<kDTextBlockCodecR700V1_10>("DTextBlockCodecR700V1_10"),
    Family<kDTextBlockCodecR700V1_20>("DTextBlockCodecR700V1_20"),
    Family<kDTextBlockCodecR300V1>("DTextBlockCodecR300V1"),   Family<kDTextBlockCodecR200V1>("DTextBlockCodecR200V1"),
    Family<kDTextBlockCodecR100V4>("DTextBlockCodecR100V4"),   Family<kDTextBlockCodecR50V1>("DTextBlockCodecR50V1"),
    Family<kDTextBlockCodecR700V2>("DTextBlockCodecR700V2"),   Family<kDTextBlockCodecR900V1>("DTextBlockCodecR900V1"),
    Family<kDSystemBlockCodecQOV50_230>("DSystemBlockCodecQOV50_230"),
    Family<kDSystemBlockCodecQOV50_300>("DSystemBlockCodecQOV50_300"),
    Family<kDSystemBlockCodecQOV90_100>("DSystemBlockCodecQOV90_100"),
    Family<kDSystemBlockCodecR700V1>("DSystemBlockCodecR700V1"),
    Family<kDSystemBlockCodecQOV10>("DSystemBlockCodecQOV10"), Family<kDSystemBlockCodecQOV40>("DSystemBlockCodecQOV40"),
};
// clang-format on

// ---- Helpers of the bodies ----

DContainer* Objects(DBase& block) { return dynamic_cast<DContainer*>(&block); }

// Collects pointers only, and the block keeps its objects. The walk hands out const references;
// the const can be cast away because the block itself was passed in as changeable. A block that is
// no container gives an empty list.
std::vector<DBase*> ChildrenOf(DBase& block) {
  std::vector<DBase*> children;
  if (DContainer* objects = Objects(block)) objects->ForEachChild([&](const DBase& c) {
      children.push_back(const_cast<DBase*>(&c));
    });
  return children;
}

uint32_t WidthOf(const DBase& block) { return static_cast<uint32_t>(Number(block, "Blockwidth")); }

// The cell after a character: the next column; with width 0 a carriage
// return goes to the next row, with a width the column wraps there.
void NextCellPosition(uint32_t& row, uint32_t& column, char character, uint32_t width) {
  // Writer and reader both step through this function, so the reader arrives at the cells the
  // writer meant. With width 20 a character in column 19 is followed by column 0 of the next row;
  // a carriage return then takes one cell like any other character.
  if (width == 0) {
    if (character == '\r') {
      ++row;
      column = 0;
    } else {
      ++column;
    }
    return;
  }
  if (++column >= width) {
    ++row;
    column = 0;
  }
}

// The size the object's codec gives it.
uint32_t EntrySize(TerminalModel& model, const DBase& object) {
  // A missing codec and a negative size both count as 0, so the conversion to an unsigned number
  // cannot turn a small negative size into a huge one.
  RecordCodec* codec = model.GetCodecForType(object.GetTypeId());
  const int size = codec ? codec->GetRecordSize(object) : 0;
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

// One entry: the object code, the object's fields, the marker.
bool AddEntry(RecordListWriter& list, DBase& object) {
  return list.AddObject(object, {}, [&](TransferFrame& frame) { return object.SendRecord(frame); });
}

}  // namespace

std::span<const BuiltCodecFamily> BlockCodecFamilies() { return kFamilies; }

// ---- Rules ----

uint32_t BlockCodec::GetHighestBlockNumber() const { return static_cast<uint32_t>(GetOwner().GetLastBlockNumber()); }

// The range test comes first because the code is used as a shift count. On an R700V1_20 header
// code 7 is refused for lack of its bit; code 8 has its bit, but is refused when the terminal has
// a touch screen.
bool BlockCodec::IsBlockCodeAllowed(int code) const {
  if (code < 0 || code > 8) return false;
  const BlockVariant& v = Variant();
  const uint16_t bit = static_cast<uint16_t>(1u << code);
  if ((v.codes & bit) == 0) return false;
  return !((v.codesNotOnTouch & bit) && GetOwner().HasTouchScreen());
}

// Shifts the codes up by one, so 0 becomes 1 and 5 becomes 6. Code 6 becomes 7, or 8 where
// codeSixToEight is set. Codes outside 0 to 6 give false and 0, and that includes code 8, which
// IsBlockCodeAllowed can accept.
bool BlockCodec::MapCode(int code, int& out) const {
  if (code < 0 || code > 6) {
    out = 0;
    return false;
  }
  out = code == 6 && Variant().codeSixToEight ? 8 : code + 1;
  return true;
}

// This is the highest index, not a count: 1 stands for two rows.
uint32_t BlockCodec::GetMaxRowIndex(const DBlock&) const { return Variant().textRows == TextRows::TwoRows ? 1 : 2047; }

// In the standard case the block's own width decides: 150 applies only while that width is 0 or
// the property is missing.
uint32_t BlockCodec::GetMaxColumns(const DBlock& block) const {
  switch (Variant().textRows) {
    case TextRows::TwoRows: return 16;
    case TextRows::Standard: {
      const Property* width = Prop(block, "Blockwidth");
      return width && PropertyNumber(*width) != 0 ? 0 : 150;
    }
    default: return 0;
  }
}

uint32_t BlockCodec::GetFreeRowLimit() const {
  switch (Variant().textRows) {
    case TextRows::TwoRows: return 1;
    case TextRows::Standard: return 65535;
    default: return 0;
  }
}

int BlockCodec::ValidateObject(DBase& block, Property** failing) const {
  // The header codec checks the properties of its kind's codec.
  if (Variant().body == BlockBody::Header && block.GetTypeId() != 0) {
    // The comparison with this codec stops the call from coming back here without end. Type 0 is
    // left out above because such a block has no kind whose codec could be asked.
    const BlockCodec* kind = BlockCodecOf(GetOwner(), block.GetTypeId());
    if (kind && kind != this) return kind->ValidateObject(block, failing);
  }
  return DescribedCodec::ValidateObject(block, failing);
}

// ---- Sizes ----

int BlockCodec::HeaderSize(const DBase& block) const {
  TerminalModel& m = GetOwner();
  // The size counts what differs from a new block, so a fresh object of the same type with this
  // codec's defaults is made for comparison. Changing a default therefore changes the size of
  // existing blocks.
  const SizeReference reference(this, block.GetTypeId(), SizeDefaults::CodecDefaults,
                                [this](DBase& made) { SetDefaults(made); });
  const DBase* fresh = reference.get();
  // A property the block lacks does not count. When no fresh object, or no such property on it, is
  // there to compare with, a property the block has counts as different.
  auto differs = [&](const char* key) {
    const Property* p = Prop(block, key);
    const Property* q = fresh ? Prop(*fresh, key) : nullptr;
    return p && (!q || !p->Equals(*q));
  };
  auto used = [&](const char* key) {
    const Property* p = Prop(block, key);
    return p && IsPropertyActive(*p);
  };
  // The fixed part: two bytes for each setup table entry and one more. Counts of 2, 3 and 1 give 2
  // * 6 + 1 = 13.
  int size = 2 * (m.GetSetupTableCount1() + m.GetSetupTableCount2() + m.GetSetupTableCount3()) + 1;
  if (differs("No")) size += 3;
  // A changed name costs its length and three bytes more, so START takes 8.
  if (differs("Name")) size += static_cast<int>(Text(block, "Name").size()) + 3;
  for (const char* io : {"IODisplay", "IOPrinter", "IOPrCompl"})
    if (used(io) && differs(io)) size += m.GetIORefSize() + 1;
  if (used("PrComplIOReset") && differs("PrComplIOReset")) size += 2;
  if (used("StatusWord") && differs("StatusWord")) size += 3;
  if (used("Password") && differs("Password")) size += 3;
  for (const char* color : {"BgColor", "FgColor"})
    if (used(color) && differs(color)) size += m.GetColorSize() + 1;
  // The security level counts only on models that have rules for it, whatever its value in the
  // project.
  if (m.GetSecurityLevelRules() && differs("SecurityLevel")) size += 2;
  auto* asBlock = dynamic_cast<const DBlock*>(&block);
  // The key field's own codec says how much it takes; a block without a key field, or a model
  // without that codec, adds nothing.
  if (asBlock && asBlock->GetKeyField())
    if (RecordCodec* fieldCodec = m.GetDKeyFieldCodec()) size += fieldCodec->GetRecordSize(*asBlock->GetKeyField());
  NumberRange* range = m.GetOnScreenKeyRange();
  if (asBlock && asBlock->GetKeys() && range && !range->IsEmpty()) {
    // One key that is set up charges the whole range, because the keys are counted as a table.
    // With an address size of 4 and 12 keys this adds (4 + 2) * 12 = 72 bytes, for one used key as
    // for twelve.
    bool anyKey = false;
    for (int n = range->GetFirst(); n <= range->GetLast() && !anyKey; ++n) {
      const DKey* key = asBlock->GetKeys()->FindKey(static_cast<uint32_t>(n));
      // A key is set up when its type is not 1, when it has an address, or when it has a security
      // level on a model with such rules. The loop ends at the first one found.
      anyKey = key && (key->Type().GetValue() != 1 || !key->IO().IsEmpty() ||
                       (m.GetSecurityLevelRules() && Number(*key, "SecurityLevel") != 0));
    }
    if (anyKey) size += (m.GetIORefSize() + 2) * range->GetCount();
  }
  size += m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
  if (Variant().preloadSize && differs("PreloadBlockNo")) size += 3;
  return size;
}

int BlockCodec::GetRecordSize(const DBase& block) const {
  const BlockVariant& v = Variant();
  if (v.body == BlockBody::Header) {
    // The header codec has no size of its own. It hands the question to the codec of the block's
    // kind and answers 0 when there is no other codec to ask.
    const BlockCodec* kind = BlockCodecOf(GetOwner(), block.GetTypeId());
    return kind && kind != this ? kind->GetRecordSize(block) : 0;
  }
  if (v.constantSize >= 0) {
    // A system block with no display or printer signal, no password and no keys takes no memory,
    // although its variant gives a constant size.
    if (v.body == BlockBody::System) {
      auto* asBlock = dynamic_cast<const DBlock*>(&block);
      const bool noKeys = !asBlock || !asBlock->GetKeys() || asBlock->GetKeys()->IsEmpty();
      if (Text(block, "IODisplay").empty() && Text(block, "IOPrinter").empty() && Text(block, "Password").empty() &&
          noKeys)
        return 0;
    }
    return v.constantSize;
  }
  return HeaderSize(block);
}

// ---- The header ----

bool BlockCodec::KeepsBlockNames() const {
  // Real blocks serve as probes, because a usage rule may ask for the block that holds the
  // property. One kind that leaves the name out is enough for false; a kind without a codec or
  // without a name rule does not count against it.
  DGraphicBlock graphic(1);
  DTextBlock text(1);
  for (DBlock* probe : {static_cast<DBlock*>(&graphic), static_cast<DBlock*>(&text)}) {
    const BlockCodec* kind = BlockCodecOf(GetOwner(), probe->GetTypeId());
    if (!kind) continue;
    const PropertyRule* rule = kind->FindRule("Name");
    if (rule && !kind->IsUsed(*rule, probe->Name())) return false;
  }
  return true;
}

const BlockCodec& BlockCodec::HeaderCodecFor(const DBase& block) const {
  TerminalModel& m = GetOwner();
  // Anything but a graphic block, system blocks included, takes the header of the text codec.
  // Without such a codec on the model this codec uses its own layout.
  const int kind = block.GetTypeId() == kGraphicBlock ? kGraphicBlock : kTextBlock;
  const BlockCodec* codec = BlockCodecOf(m, kind);
  return codec ? *codec : *this;
}

// The count goes into the header, ahead of the entries, so it is worked out from the texts before
// anything is sent. Its rules have to follow those of WriteTextEntries when either is changed.
int BlockCodec::GetEntryCount(DBase& block) const {
  if (block.GetTypeId() == kGraphicBlock) {
    std::vector<DBase*> objects;
    if (DContainer* c = Objects(block)) c->AppendChildrenTo(objects);
    return static_cast<int>(objects.size());
  }
  int count = 0;
  const BlockBody body = Variant().body;
  for (DBase* child : ChildrenOf(block)) {
    ++count;
    auto* tx = dynamic_cast<DTxObject*>(child);
    if (!tx || !tx->IsStatic()) continue;
    std::string chars;
    tx->GetCharacters(chars);
    if (!tx->IsStaticString()) {
      // A line break that stands as an object of its own gives no entry, so the step made for it
      // above is taken back.
      if (tx->IsLineBreak()) --count;
      continue;
    }
    if (body == BlockBody::TextOnePass) {
      if (chars.empty()) {
        --count;
        continue;
      }
      // The object was counted once already, so the loop adds the visible characters except the
      // last, and the line after it takes one off when the last is not visible. "AB C" gives 1 + 2
      // = 3, and "AB " gives 1 + 2 - 1 = 2.
      for (size_t i = 0; i + 1 < chars.size(); ++i)
        if (chars[i] != ' ' && chars[i] != '\r') ++count;
      if (chars.back() == ' ' || chars.back() == '\r') --count;
    } else {
      // Sent by line, a string counts once for each line: "ab\rcd" makes two, one of which was
      // counted above.
      int lines = 1;
      for (char c : chars)
        if (c == '\r') ++lines;
      count += lines - 1;
    }
  }
  return count;
}

// Without screenSizeR300 a text block is 0 and a graphic one 1. With it a graphic block is 0, a
// text block 1, or 2 when its rows and columns are the terminal's second text size.
// ApplyScreenSizeCode undoes this and has to change with it.
int BlockCodec::ScreenSizeCode(const DBase& block) const {
  const bool textBlock = block.GetTypeId() == kTextBlock;
  if (!Variant().screenSizeR300) return textBlock ? 0 : 1;
  if (!textBlock) return 0;
  TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
  auto* size = dynamic_cast<const DisplayFormatProperty*>(Prop(block, "ScreenSize"));
  if (screen && size && screen->SharedGetHasSecondTextSize() &&
      static_cast<int>(size->GetRows()) == screen->GetSecondTextRows() &&
      static_cast<int>(size->GetColumns()) == screen->GetSecondTextColumns())
    return 2;
  return 1;
}

void BlockCodec::ApplyScreenSizeCode(int code, DBase& block, bool& graphic) const {
  auto* size = dynamic_cast<DisplayFormatProperty*>(Prop(block, "ScreenSize"));
  if (!Variant().screenSizeR300) {
    // In the older meaning the code tells only the kind of block, so the size property goes back
    // to 0 for both kinds.
    if (size) size->SetValue(0);
    graphic = code != 0;
    return;
  }
  if (size) size->SetValue(0);
  graphic = false;
  TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
  if (code == 0) {
    graphic = true;
  } else if (size && screen) {
    // Only 2 selects the second size; 1 and any higher code give the first.
    if (code == 2)
      size->SetRowsColumns(static_cast<uint32_t>(screen->GetSecondTextRows()),
                           static_cast<uint32_t>(screen->GetSecondTextColumns()));
    else
      size->SetRowsColumns(static_cast<uint32_t>(screen->GetTextRows()),
                           static_cast<uint32_t>(screen->GetTextColumns()));
  }
}

bool BlockCodec::WriteKeys(TransferFrame& frame, DBase& block, int first, int last) const {
  auto* keyCodec = dynamic_cast<const KeyCodec*>(GetOwner().GetDKeyCodec());
  auto* asBlock = dynamic_cast<DBlock*>(&block);
  // Without a key codec no key field is written and the step succeeds. ReadKeys takes the same way
  // out, so the fields after the keys stay in step.
  if (!keyCodec) return true;
  for (int n = first; n <= last; ++n) {
    // The range is sent without gaps, because the reader expects one entry for each number from
    // first to last and no count precedes them.
    DKey* stored = asBlock && asBlock->GetKeys() ? asBlock->GetKeys()->FindKey(static_cast<uint32_t>(n)) : nullptr;
    // A number the block leaves undefined goes out with only its number.
    DKey empty;
    empty.No().Set(static_cast<uint32_t>(n));
    if (!keyCodec->WriteEntry(frame, stored ? static_cast<DBase&>(*stored) : empty)) return false;
  }
  return true;
}

bool BlockCodec::ReadKeys(TransferFrame& frame, DBase& block, int first, int last) const {
  auto* keyCodec = dynamic_cast<const KeyCodec*>(GetOwner().GetDKeyCodec());
  auto* asBlock = dynamic_cast<DBlock*>(&block);
  if (!keyCodec) return true;
  for (int n = first; n <= last; ++n) {
    DKey received;
    // An entry is read even when the block has no place for keys, since the fields behind it can
    // only be reached by reading past it.
    if (!keyCodec->ReadEntry(frame, received)) return false;
    // A received key goes under its number, whatever the block held before.
    if (!received.IsEmpty() && asBlock && asBlock->GetKeys() &&
        !asBlock->GetKeys()->SetKey(received.No().Get(), received))
      return false;
  }
  return true;
}

bool BlockCodec::WriteStep(TransferFrame& frame, DBase& block, HeaderStep step) const {
  TerminalModel& m = GetOwner();
  // A block without the property still sends an empty text, which keeps the later fields in their
  // places.
  auto io = [&](const char* key) {
    auto* p = dynamic_cast<IOProperty*>(Prop(block, key));
    return frame.WriteText(p ? FormatIOForTerminal(m, *p) : std::string());
  };
  auto word = [&](const char* key) { return frame.WriteWord(static_cast<uint32_t>(Number(block, key))); };
  NumberRange* keys = m.GetOnScreenKeyRange();
  // Without a key range the limits 1 and 0 make the three key steps do nothing.
  const int first = keys ? keys->GetFirst() : 1;
  const int last = keys ? keys->GetLast() : 0;
  const BlockCodec* header = HeaderRulesOf(m);
  switch (step) {
    case S::No: return frame.WriteShort(static_cast<int32_t>(Number(block, "No")));
    case S::Name: return frame.WriteText(Text(block, "Name"));
    // A model without colours gets no colour fields at all. The read side makes the same test, so
    // both must ask the same model.
    case S::ColorsIfModel:
      if (!m.HasColors()) return true;
      [[fallthrough]];
    case S::Colors: return word("BgColor") && word("FgColor");
    case S::IODisplay: return io("IODisplay");
    case S::IOPrinter: return io("IOPrinter");
    case S::IOPrCompl: return io("IOPrCompl");
    case S::Width: {
      // Only a text block has a width; a graphic block in the same layout sends EOL, as does a
      // text block of width 0. The reader turns EOL into 0 again through Atoi.
      const uint32_t width = block.GetTypeId() == kTextBlock ? WidthOf(block) : 0;
      return width == 0 ? frame.WriteText("EOL") : frame.WriteShort(static_cast<int32_t>(width));
    }
    case S::PrComplYN: return frame.WriteText(FlagToYN(Number(block, "PrComplIOReset")));
    // Signal and flag are written together. Unlike the plain signal steps, this one fails the
    // header when the block lacks either property.
    case S::PrComplReset: {
      auto* signal = dynamic_cast<IOProperty*>(Prop(block, "IOPrCompl"));
      Property* flag = Prop(block, "PrComplIOReset");
      return signal && flag && WriteIOWithReset(frame, m, *signal, *flag);
    }
    case S::StatusWord: return frame.WriteText(Text(block, "StatusWord"));
    // When the password is not in use no field is written at all, not even an empty one. ReadStep
    // decides in the same way, so usage has to be equal on both sides of a transfer.
    case S::PasswordIfUsed: {
      const Property* p = Prop(block, "Password");
      return !p || !IsPropertyActive(*p) || frame.WriteText(ValueText(*p));
    }
    case S::SecurityLevel: return word("SecurityLevel");
    case S::KeysAll: return WriteKeys(frame, block, first, last);
    // With keys 1 to 12 this sends 1 to 8 and KeysRest sends 9 to 12. With keys 1 to 6 the lower
    // limit wins here, and KeysRest has nothing to do.
    case S::KeysFirst8: return WriteKeys(frame, block, first, std::min(last, first + 7));
    case S::KeysRest: return WriteKeys(frame, block, first + 8, last);
    case S::GraphicFlag: return frame.WriteShort(block.GetTypeId() == kGraphicBlock ? 1 : 0);
    case S::One: return frame.WriteShort(1);
    case S::ScreenSize: return !m.HasScreenSizeCode() || frame.WriteShort(ScreenSizeCode(block));
    case S::ObjectCount: {
      // The codec that runs the header may differ from the block's own, as for a system block, so
      // the count comes from the kind, whose body decides what an entry is.
      const BlockCodec* kind = BlockCodecOf(m, block.GetTypeId());
      return frame.WriteWord(static_cast<uint32_t>((kind ? kind : this)->GetEntryCount(block)));
    }
    case S::Cursor: return word("CursorColor") && word("CursorThickness");
    case S::PreloadShort: return frame.WriteShort(static_cast<int32_t>(Number(block, "PreloadBlockNo")));
    case S::PreloadWord: return word("PreloadBlockNo");
    // Only a text block is 0 here; a system block goes out with 1, although it uses the text
    // codec's header.
    case S::KindFlag: return frame.WriteShort(block.GetTypeId() == kTextBlock ? 0 : 1);
    case S::KeyField: {
      auto* asBlock = dynamic_cast<DBlock*>(&block);
      RecordCodec* fieldCodec = m.GetDKeyFieldCodec();
      // The field is left out when the model has no key field range or codec, or the block no key
      // field. None of these is an error.
      if (!m.GetKeyFieldRange() || !fieldCodec || !asBlock || !asBlock->GetKeyField()) return true;
      return fieldCodec->Write(frame, *asBlock->GetKeyField());
    }
    case S::Mail: {
      // Each mail field has its own usage question, and a field not in use is not sent. On models
      // whose header rules leave mail out, the step therefore sends nothing.
      auto usedByHeader = [&](const char* key) {
        const Property* p = Prop(block, key);
        return p && header && header->IsPropertyActive(*p);
      };
      if (usedByHeader("MailAttach") && !frame.WriteText(Text(block, "MailAttach"))) return false;
      if (usedByHeader("MailToSignal") && !io("MailToSignal")) return false;
      if (usedByHeader("IOMailCompl")) {
        auto* signal = dynamic_cast<IOProperty*>(Prop(block, "IOMailCompl"));
        Property* flag = Prop(block, "MailComplIOReset");
        if (!signal || !flag || !WriteIOWithResetSuffix(frame, *signal, *flag)) return false;
      }
      return !usedByHeader("MailTo") || frame.WriteText(Text(block, "MailTo"));
    }
  }
  return false;
}

bool BlockCodec::ReadStep(TransferFrame& frame, DBase& block, HeaderStep step, bool& graphic) const {
  TerminalModel& m = GetOwner();
  // The comparison relies on the layouts being declared in the order of their numbers.
  const bool older = Variant().layout <= HeaderLayout::H3;
  const bool convertIO = Variant().layout == HeaderLayout::H8;
  // A field that is missing ends the header; an empty one is kept as the
  // layout says.
  auto text = [&](std::string& out) { return frame.ReadText(out); };
  // In the older layouts an empty field is a value and overwrites the property. In the later ones
  // it means no change, which is why ReadHeader sets defaults before reading H4 to H6.
  auto store = [&]() { return older || !frame.LastFieldEmpty(); };
  auto readText = [&](const char* key) {
    std::string value;
    if (!text(value)) return false;
    if (store()) SetText(block, key, value);
    return true;
  };
  auto readIO = [&](const char* key) {
    std::string value;
    if (!text(value)) return false;
    if (store()) SetText(block, key, convertIO ? ParseIOFromTerminal(value) : value);
    return true;
  };
  // An empty number is stored as 0 in the older layouts and leaves the property alone in the later
  // ones.
  auto readNumber = [&](const char* key) {
    int32_t value = 0;
    if (!frame.ReadLong(value)) return false;
    if (store()) SetNumber(block, key, frame.LastFieldEmpty() ? 0 : value);
    return true;
  };
  // Moves past a number without storing it in the block. A caller that wants the value gets -1 for
  // an empty field, so it can tell that from a sent 0.
  auto skipNumber = [&](int32_t* out = nullptr) {
    int32_t value = 0;
    if (!frame.ReadLong(value)) return false;
    if (out) *out = frame.LastFieldEmpty() ? -1 : value;
    return true;
  };
  NumberRange* keys = m.GetOnScreenKeyRange();
  const int first = keys ? keys->GetFirst() : 1;
  const int last = keys ? keys->GetLast() : 0;
  switch (step) {
    // The number is the one field that may not be empty: without it the header ends in failure, in
    // the older layouts too.
    case S::No: {
      int32_t value = 0;
      if (!frame.ReadLong(value) || frame.LastFieldEmpty()) return false;
      SetNumber(block, "No", value);
      return true;
    }
    case S::Name: return readText("Name");
    case S::ColorsIfModel:
      if (!m.HasColors()) return true;
      [[fallthrough]];
    case S::Colors: return readNumber("BgColor") && readNumber("FgColor");
    case S::IODisplay: return readIO("IODisplay");
    case S::IOPrinter: return readIO("IOPrinter");
    case S::IOPrCompl: return readIO("IOPrCompl");
    case S::Width: {
      std::string value;
      if (!text(value)) return false;
      // EOL has no leading digits and gives 0, the width of free-running text.
      SetNumber(block, "Blockwidth", crt::Atoi(value));
      return true;
    }
    case S::PrComplYN: {
      std::string value;
      if (!text(value)) return false;
      // Stored without asking store, so an empty field also sets the flag to whatever YNToBool
      // makes of an empty text.
      SetNumber(block, "PrComplIOReset", YNToBool(value) ? 1 : 0);
      return true;
    }
    case S::PrComplReset: {
      auto* signal = dynamic_cast<IOProperty*>(Prop(block, "IOPrCompl"));
      Property* flag = Prop(block, "PrComplIOReset");
      if (!signal || !flag || !ReadIOWithReset(frame, m, *signal, *flag)) return false;
      // The address is converted only after signal and flag have been separated, and only for the
      // H8 layout, as readIO does for the plain signals.
      if (convertIO) signal->SetAndGetText(ParseIOFromTerminal(signal->GetText()));
      return true;
    }
    case S::StatusWord: return readText("StatusWord");
    case S::PasswordIfUsed: {
      const Property* p = Prop(block, "Password");
      return !p || !IsPropertyActive(*p) || readText("Password");
    }
    case S::SecurityLevel: return readNumber("SecurityLevel");
    case S::KeysAll: return ReadKeys(frame, block, first, last);
    case S::KeysFirst8: return ReadKeys(frame, block, first, std::min(last, first + 7));
    case S::KeysRest: return ReadKeys(frame, block, first + 8, last);
    case S::GraphicFlag: {
      int32_t flag = 0;
      if (!skipNumber(&flag)) return false;
      // An empty field arrives as -1 and leaves the block a text block; the kind flag of H8 treats
      // an empty field the other way.
      graphic = flag > 0;
      return true;
    }
    case S::One: return skipNumber();
    case S::ScreenSize: {
      if (!m.HasScreenSizeCode()) return true;
      int32_t code = 0;
      if (!skipNumber(&code)) return false;
      // An empty code leaves both the size and the graphic answer as they were.
      if (code >= 0) ApplyScreenSizeCode(code, block, graphic);
      return true;
    }
    // The count is read only to get past it. The entries are read until no further one is found,
    // not up to this number.
    case S::ObjectCount: return skipNumber();
    case S::Cursor: return readNumber("CursorColor") && readNumber("CursorThickness");
    // Written as a short or as a word, the number is read in the same way. An empty field keeps
    // what the block had, while a sent 0 clears the preload.
    case S::PreloadShort:
    case S::PreloadWord: {
      int32_t number = 0;
      if (!skipNumber(&number)) return false;
      if (number >= 0) {
        SetNumber(block, "PreloadBlockNo", number);
        // A preload block is set by a number above 0 only.
        SetNumber(block, "PreloadBlock", number > 0 ? 1 : 0);
      }
      return true;
    }
    case S::KindFlag: {
      int32_t flag = 0;
      if (!skipNumber(&flag)) return false;
      graphic = flag != 0;  // an empty field (-1) too
      if (!graphic)
        if (auto* size = dynamic_cast<DisplayFormatProperty*>(Prop(block, "ScreenSize"))) size->SetValue(0);
      return true;
    }
    case S::KeyField: {
      auto* asBlock = dynamic_cast<DBlock*>(&block);
      RecordCodec* fieldCodec = m.GetDKeyFieldCodec();
      if (!m.GetKeyFieldRange() || !fieldCodec || !asBlock || !asBlock->GetKeyField()) return true;
      return fieldCodec->Read(frame, *asBlock->GetKeyField());
    }
    case S::Mail: {
      const BlockCodec* header = HeaderRulesOf(m);
      auto usedByHeader = [&](const char* key) {
        const Property* p = Prop(block, key);
        return p && header && header->IsPropertyActive(*p);
      };
      if (usedByHeader("MailAttach") && !readText("MailAttach")) return false;
      if (usedByHeader("MailToSignal") && !readIO("MailToSignal")) return false;
      if (usedByHeader("IOMailCompl")) {
        auto* signal = dynamic_cast<IOProperty*>(Prop(block, "IOMailCompl"));
        Property* flag = Prop(block, "MailComplIOReset");
        if (!signal || !flag || !ReadIOWithResetSuffix(frame, *signal, *flag)) return false;
      }
      return !usedByHeader("MailTo") || readText("MailTo");
    }
  }
  return false;
}

// Stops at the first field that fails and leaves the fields before it in the frame; WriteBlock
// turns the failure into an error status.
bool BlockCodec::WriteHeader(TransferFrame& frame, DBase& block) const {
  for (HeaderStep step : Steps(Variant().layout))
    if (!WriteStep(frame, block, step)) return false;
  return true;
}

bool BlockCodec::ReadHeader(TransferFrame& frame, DBase& block, bool& graphic) const {
  HeaderLayout layout = Variant().layout;
  // The R50 writes its short header but reads the long one.
  if (layout == HeaderLayout::H7) layout = HeaderLayout::H6;
  graphic = false;
  // Defaults go in before the first field, because empty fields of these layouts do not touch the
  // block. The R50 is covered too, since its layout was replaced above. H8 and the older layouts
  // start from the block as it was passed in.
  if (layout >= HeaderLayout::H4 && layout <= HeaderLayout::H6) SetDefaults(block);
  // A header that ends before its last field is no header.
  for (HeaderStep step : Steps(layout))
    if (!ReadStep(frame, block, step, graphic)) return false;
  return true;
}

bool BlockCodec::ReadBlockHeader(TransferFrame& frame, DBase& block, bool& graphic) const {
  // The block passed in is chosen before its kind is known from the transfer. The graphic answer
  // tells the caller which kind the header describes.
  return HeaderCodecFor(block).ReadHeader(frame, block, graphic);
}

// ---- Writing a block ----

bool BlockCodec::Write(TransferFrame& frame, DBase& block) const {
  // A header codec sends no block of its own, and reports success without touching the frame.
  if (Variant().body == BlockBody::Header) return true;
  return WriteBlock(frame, block);
}

bool BlockCodec::WriteBlock(TransferFrame& frame, DBase& block) const {
  TerminalModel& m = GetOwner();
  // The order is fixed: record, header, list begin, entries, end. RecordListWriter takes over only
  // after the header, so a header cannot be continued in a further record.
  frame.BeginRecord(RecordKind::TX);
  const bool header = HeaderCodecFor(block).WriteHeader(frame, block);
  // The bytes are counted as done even when the header has failed, and a negative size counts as
  // 0.
  frame.AddDoneBytes(static_cast<uint32_t>(std::max(0, GetRecordSize(block))));
  if (!header) {
    // The header opens the block's first record: when it does not fit, no
    // later record can take it, and the send says which block stopped it.
    if (frame.GetStatus() != TransferStatus::Error) {
      const std::string name = "Block " + std::to_string(Number(block, "No"));
      frame.SetErrorMessage(TransferFrame::CannotSendMessage(
          name, frame.HasFieldError() ? frame.GetFieldError() : TransferFrame::Unsendable::TooLarge));
      frame.SetStatus(TransferStatus::Error);
    }
    return false;
  }
  // Begin is called once, here. WriteTextStream and WriteTextEntries make writers of their own on
  // the same frame and do not begin again; the end is written below for both.
  RecordListWriter list(frame);
  if (!list.Begin()) return false;

  bool ok = true;
  switch (Variant().body) {
    case BlockBody::Graphic: {
      std::vector<DBase*> objects;
      if (DContainer* c = Objects(block)) c->AppendChildrenTo(objects);
      // Fill objects always come after every other object.
      for (bool fills : {false, true}) {
        for (DBase* object : objects) {
          if (IsFill(*object) != fills) continue;
          // The break leaves only the inner loop, so ok is tested again after it to keep the fill
          // pass from starting.
          if (!(ok = AddEntry(list, *object))) break;
          frame.AddDoneBytes(EntrySize(m, *object));
        }
        if (!ok) break;
      }
      break;
    }
    case BlockBody::TextStream: ok = WriteTextStream(frame, block); break;
    case BlockBody::TextTwoPasses:
    case BlockBody::TextOnePass:
    case BlockBody::TextByLine: ok = WriteTextEntries(frame, block); break;
    // A system block consists of its header alone, and its list is closed without entries.
    case BlockBody::System:
    case BlockBody::Header: break;
  }
  // After a failed entry the record is left as it is; neither the list end nor the record end is
  // written.
  if (!ok) return false;
  // Graphic terminals without the list end leave it out.
  TerminalScreenInfo* screen = m.GetScreenInfo();
  if (!m.HasBlockListEnd() && screen && screen->GetScreenKind() == 2) return frame.EndRecord(0, false);
  return list.End();
}

bool BlockCodec::WriteTextStream(TransferFrame& frame, DBase& block) const {
  TerminalModel& m = GetOwner();
  // Objects have no position in this form. The writer keeps the current cell, fills up with blanks
  // to the next object's cell, and relies on the children being ordered by row and column: for an
  // object that lies behind the current cell it writes no blanks.
  const uint32_t width = WidthOf(block);
  RecordListWriter list(frame);
  // One byte of the screen text; a byte that does not fit goes into the
  // next record.
  auto writeByte = [&](char c) {
    return list.Add(Text(block, "Name"), [c](TransferFrame& f) { return f.WriteByte(static_cast<uint8_t>(c)); });
  };
  uint32_t row = 0;
  uint32_t column = 0;
  for (DBase* child : ChildrenOf(block)) {
    auto* tx = dynamic_cast<DTxObject*>(child);
    if (!tx) continue;
    // Whatever follows the end-of-block object is not sent.
    if (tx->IsEndOfBlock()) break;
    const uint32_t toRow = tx->Row().Get();
    const uint32_t toColumn = tx->Col().Get();
    // With width 20, from row 0 column 5 to row 1 column 2, this writes 15 blanks to the end of
    // the row and 2 on the next one. With width 0 it can only fill up within the same row.
    while (row < toRow || (row == toRow && column < toColumn)) {
      // Without a width a blank never reaches a later row.
      if (width == 0 && row < toRow) {
        frame.SetErrorMessage("Block " + std::to_string(Number(block, "No")) +
                              " cannot be sent: a text object lies on a row the free-running text does not reach");
        frame.SetStatus(TransferStatus::Error);
        return false;
      }
      if (!writeByte(' ')) return false;
      frame.AddDoneBytes(1);
      NextCellPosition(row, column, ' ', width);
    }
    if (!tx->IsStatic()) {
      const bool written = list.Add(child->GetDisplayName(), [&](TransferFrame& f) {
        // Markers on both sides set the object off from the text: the first tells the reader that
        // a code follows, the second is where it resumes the text.
        return f.WriteMarker() && f.WriteObjectCode(*child) && child->SendRecord(f) && f.WriteMarker();
      });
      if (!written) return false;
      frame.AddDoneBytes(EntrySize(m, *child));
      // The position goes on from the end of the object as it appears on the screen, not from the
      // number of bytes sent for it. ReadTextStream makes the same two calls.
      row = tx->GetEndRowFor(width);
      column = tx->GetEndColFor(width);
      continue;
    }
    std::string chars;
    tx->GetCharacters(chars);
    // Carriage returns are sent as they are and advance the position by the rule for this width,
    // so blanks for the next object start from the right cell.
    for (char c : chars) {
      if (!writeByte(c)) return false;
      frame.AddDoneBytes(1);
      NextCellPosition(row, column, c, width);
    }
  }
  return true;
}

bool BlockCodec::WriteTextEntries(TransferFrame& frame, DBase& block) const {
  TerminalModel& m = GetOwner();
  const BlockVariant& v = Variant();
  const uint32_t width = WidthOf(block);
  RecordListWriter list(frame);
  auto entry = [&](DBase& object) {
    if (!AddEntry(list, object)) return false;
    frame.AddDoneBytes(EntrySize(m, object));
    return true;
  };
  // Blanks are not sent, because each entry carries its own position and a gap shows as such.
  // Carriage returns depend on the generation.
  auto sendsChar = [&](char c) { return c != ' ' && (c != '\r' || v.sendsLineBreaks); };
  // A static string character by character, each a static character at its
  // cell.
  auto byCharacter = [&](DTxObject& tx) {
    std::string chars;
    tx.GetCharacters(chars);
    uint32_t row = tx.Row().Get();
    uint32_t column = tx.Col().Get();
    // A character that is not sent still moves the cell. "A B" at row 2, column 5 gives A at
    // column 5 and B at column 7.
    for (char c : chars) {
      if (sendsChar(c)) {
        DTxStaticChar single(c, row, column);
        if (!entry(single)) return false;
      }
      NextCellPosition(row, column, c, width);
    }
    return true;
  };
  // With two passes, pass 0 sends the dynamic objects and pass 1 the static ones. With one pass
  // both kinds go out in the order of the block.
  for (int pass = 0; pass < (v.body == BlockBody::TextTwoPasses ? 2 : 1); ++pass) {
    for (DBase* child : ChildrenOf(block)) {
      auto* tx = dynamic_cast<DTxObject*>(child);
      // The end-of-block object is passed over here and does not stop the loop, unlike in the text
      // stream.
      if (!tx || tx->IsEndOfBlock()) continue;
      const bool statics = v.body != BlockBody::TextTwoPasses || pass == 1;
      const bool dynamics = v.body != BlockBody::TextTwoPasses || pass == 0;
      if (!tx->IsStatic()) {
        if (dynamics && !entry(*child)) return false;
        continue;
      }
      if (!statics) continue;
      if (v.body != BlockBody::TextByLine) {
        if (!byCharacter(*tx)) return false;
        continue;
      }
      if (auto* string = dynamic_cast<DTxStaticString*>(tx)) {
        // Each line becomes an entry with its own position, so no carriage return has to travel
        // inside a text.
        for (auto& line : string->SplitAtLineEnds())
          if (!entry(*line)) return false;
        continue;
      }
      std::string chars;
      tx->GetCharacters(chars);
      // What is left is a static object other than a string. A blank, an unsent line break or a
      // text that is not one character long gives no entry.
      if (chars.size() != 1 || !sendsChar(chars[0])) continue;
      // Sent as a string of length one, so that on these terminals single characters and strings
      // arrive as the same kind of entry.
      DTxStaticString single(chars, tx->Row().Get(), tx->Col().Get());
      if (!entry(single)) return false;
    }
  }
  return true;
}

// ---- Reading a block ----

bool BlockCodec::Read(TransferFrame& frame, DBase& block) const {
  // Takes only the entries, so ReadBlockHeader has to run first; for a text stream the block must
  // already have its width. System and header codecs have no entries to read and succeed at once.
  switch (Variant().body) {
    case BlockBody::Graphic: return ReadGraphicEntries(frame, block);
    case BlockBody::TextStream: return ReadTextStream(frame, block);
    case BlockBody::TextTwoPasses:
    case BlockBody::TextOnePass:
    case BlockBody::TextByLine: return ReadTextEntries(frame, block);
    case BlockBody::System:
    case BlockBody::Header: break;
  }
  return true;
}

namespace {

// Reads the entries of a block record: each object made from its code reads
// its fields and is handed to `place` (which answers whether the block took
// it). Unknown codes and refused objects are skipped and counted; a known
// code whose object cannot be made ends the read with status 35.
template <class Place>
bool ReadEntries(TransferFrame& frame, TerminalModel& model, bool newer, Place place) {
  // The loop ends when no further code can be read, and that is the normal end of the record,
  // answered with true.
  char code[81];
  while (frame.ReadField(code, sizeof code)) {
    std::unique_ptr<DBase> object = model.CreateObjectForMnemonic(code);
    if (object && newer && !object->IsSupported()) object.reset();
    if (!object) {
      if (model.GetTypeIdFromMnemonic(code) != 0) {
        frame.SetStatus(TransferStatus::MemoryAllocFailed);
        return false;
      }
      frame.CountSkippedObject();
    } else if (object->ReceiveRecord(frame)) {
      // The size is taken while this function still owns the object, because place may hand it to
      // the block. When place answers false the object is still ours and is deleted; when it
      // answers true the block owns it.
      const uint32_t size = EntrySize(model, *object);
      DBase* raw = object.release();
      if (place(raw)) {
        frame.AddDoneBytes(size);
      } else {
        delete raw;
        frame.CountSkippedObject();
      }
    }
    // Moves to the next entry whether the object was taken, refused, unknown or only partly read,
    // so one bad entry does not shift those after it.
    frame.SkipPastMarker();
  }
  return true;
}

}  // namespace

bool BlockCodec::ReadGraphicEntries(TransferFrame& frame, DBase& block) const {
  TerminalModel& m = GetOwner();
  DContainer* objects = Objects(block);
  // Without a container there is nowhere to put the objects, and the read fails before anything is
  // taken from the frame.
  if (!objects) return false;
  const bool newer = Variant().newerReader;
  return ReadEntries(frame, m, newer, [&](DBase* object) {
    // A graphic block takes only graphic objects: a code of another kind the
    // model knows (a text object's, where it has text blocks too) is refused
    // and counted as the sender's fault.
    if (!dynamic_cast<DGrObject*>(object)) return false;
    if (newer && object->GetTypeId() == kAlarmBanner)
      if (auto* banner = dynamic_cast<ReceivedAlarmGroupNumber*>(object)) {
        // The terminal sends a group by number, counted from 1, while the project names it. Number
        // 3 is the child at index 2, and its GroupName goes into the banner; with no project or no
        // such group the banner is stored as received.
        const int number = banner->GetReceivedGroupNumber();
        // Only a number of an existing group names one.
        DContainer* groups = nullptr;
        if (ProjectAccess* project = ProjectAccess::Find(GetCurrentProject()))
          groups = project->GetAlarmGroupContainer();
        if (groups && number >= 1 && number <= groups->GetChildCount())
          if (DBase* group = groups->FindChildByIndex(number - 1)) banner->SetGroupName(Text(*group, "GroupName"));
      }
    // Each object goes to the head of the list, so the block holds them in the reverse of the
    // order received. Text entries go to the tail instead.
    return objects->AddHeadNoSize(object);
  });
}

bool BlockCodec::ReadTextEntries(TransferFrame& frame, DBase& block) const {
  DContainer* objects = Objects(block);
  if (!objects) return false;
  return ReadEntries(frame, GetOwner(), Variant().newerReader, [&](DBase* object) {
    // Any code the model knows makes an object, but a text block takes only
    // text objects: another kind is refused (and counted) as the sender's
    // fault. A blank is never created.
    auto* tx = dynamic_cast<DTxObject*>(object);
    if (!tx || !objects->AcceptsChildType(object->GetTypeId())) return false;
    // Only a single static character is tested for being blank; a string of blanks is accepted.
    if (tx->IsStaticChar()) {
      std::string chars;
      tx->GetCharacters(chars);
      if (chars == " ") return false;
    }
    return objects->AddTailNoSize(object);
  });
}

bool BlockCodec::ReadTextStream(TransferFrame& frame, DBase& block) const {
  TerminalModel& m = GetOwner();
  DContainer* objects = Objects(block);
  if (!objects) return false;
  // The positions of the whole stream depend on this width, so the header must have been stored in
  // the block before.
  const uint32_t width = WidthOf(block);
  uint32_t row = 0;
  uint32_t column = 0;
  uint8_t byte = 0;
  // The end mark is looked at without being taken, so it is still there for whoever reads on after
  // the text.
  while (frame.GetBytesLeft() > 0 && frame.PeekByte() != TransferFrame::kListEnd) {
    if (!frame.ReadByte(byte)) break;
    if (byte != frame.GetMarker()) {
      const char c = static_cast<char>(byte);
      // A blank makes no object but still advances the cell, which is how the gaps the writer
      // filled turn back into positions.
      if (c != ' ') {
        auto single = std::make_unique<DTxStaticChar>(c, row, column);
        // Ownership passes only when the block has accepted the character; on failure the smart
        // pointer still deletes it.
        if (!objects->AddTailNoSize(single.get())) {
          frame.SetStatus(TransferStatus::MemoryAllocFailed);
          return false;
        }
        single.release();
      }
      NextCellPosition(row, column, c, width);
      frame.AddDoneBytes(1);
      continue;
    }
    char code[81];
    // Without a readable code there is no object, and the loop condition decides whether any text
    // is left.
    if (!frame.ReadField(code, sizeof code)) continue;
    std::unique_ptr<DBase> object = m.CreateObjectForMnemonic(code);
    if (!object) {
      // A code the model knows but could not make an object for ends the read; an unknown code is
      // counted as skipped and the text goes on.
      if (m.GetTypeIdFromMnemonic(code) != 0) {
        frame.SetStatus(TransferStatus::MemoryAllocFailed);
        return false;
      }
      frame.CountSkippedObject();
    } else if (auto* tx = dynamic_cast<DTxObject*>(object.get());
               !tx || !objects->AcceptsChildType(object->GetTypeId())) {
      frame.CountSkippedObject();
    } else if (object->ReceiveRecord(frame)) {
      std::string chars;
      // The record says nothing of the position, so the object gets the current cell, after its
      // own fields were read and before its end is computed from that cell.
      tx->SetRowOrX(static_cast<int32_t>(row));
      tx->SetColOrY(static_cast<int32_t>(column));
      const uint32_t endRow = tx->GetEndRowFor(width);
      column = tx->GetEndColFor(width);
      row = endRow;
      // The text stays empty for anything but a static character, so only a blank character is
      // caught by the comparison. It is skipped, yet the position has already moved past it.
      if (tx->IsStaticChar()) tx->GetCharacters(chars);
      if (chars == " ") {
        frame.CountSkippedObject();
      } else {
        // Measured before the object is handed over, and counted only when the block has taken it.
        const uint32_t size = EntrySize(m, *object);
        if (objects->AddTailNoSize(object.get())) {
          object.release();
          frame.AddDoneBytes(size);
        } else {
          frame.CountSkippedObject();
        }
      }
    }
    // Skips the marker that closes the object, so the next byte is screen text again. Plain
    // characters do not get here, as they continue the loop above.
    frame.SkipPastMarker();
  }
  return true;
}
