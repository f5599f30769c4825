/*
 * Turns one function key into an entry of an FK or EK record and back, and checks a key against
 * what its terminal model permits. The codec's KeyVariant steers all of this: its form selects the
 * fields of the entry, its bit sets the actions, its flags the properties that count. Writing
 * builds the action text from Type and the properties that go with it. Reading puts the defaults
 * in first, derives the action from the text and then overwrites what the record supplies. The
 * check functions reach the same variant through the codec they are handed, so a model's behaviour
 * is changed in its KeyVariant, not in the methods.
 */
#include "codec/lists/KeyCodec.h"

#include <cstring>
#include <initializer_list>

#include "codec/framework/FieldHelpers.h"
#include "codec/lists/ListCodecs.h"
#include "codec/lists/PropertyAccess.h"
#include "comm/TransferFrame.h"
#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

// Rows are not ascending by code: 12 stands after 22 and 1 comes last, so look an action up by its
// code and not by its index. The I/O row has an empty mnemonic because the text of such a key is
// its signal address, which ActionText builds itself.
const KeyAction kKeyActions[33] = {
    {2, "Return", "RET", false, false},          {3, "PageUp", "PGUP", false, false},
    {4, "PageDown", "PGDN", false, false},       {5, "AlarmAck", "ALMACK", false, false},
    {6, "AlarmList", "ALMLIST", false, false},   {7, "Info", "INFO", false, false},
    {8, "Main", "MAIN", false, false},           {9, "Increment", "INC", true, true},
    {10, "Decrement", "DEC", true, true},        {11, "BlockJump", "BL", true, false},
    {13, "Login", "LOGIN", false, false},        {14, "Logout", "LOGOUT", false, false},
    {15, "LogSet", "LOGSET", false, false},      {16, "RecRead", "RECRD", false, false},
    {17, "RecWrite", "RECWR", false, false},     {18, "RecDelete", "RECDEL", false, false},
    {19, "ZoomUp", "ZOOMUP", false, false},      {20, "ZoomDown", "ZOOMDN", false, false},
    {21, "Enter", "ENTER", false, false},        {22, "Diag", "DIAG", false, false},
    {12, "Momentary", "MOMENTARY", false, false}, {23, "List", "LIST", false, false},
    {24, "Set", "SET", true, true},              {25, "AlarmInfo", "ALMINFO", false, false},
    {26, "RecToCard", "RECTOC", false, false},   {27, "RecFromCard", "RECFRC", false, false},
    {28, "RecDeleteCard", "RECDELC", false, false}, {29, "ProjToCard", "PROJTOC", false, false},
    {30, "ProjFromCard", "PROJFRC", false, false}, {31, "ProjDeleteCard", "PROJDELC", false, false},
    {32, "Connect", "CONNECT", false, false},    {33, "Disconnect", "DISCONNECT", false, false},
    {1, "I/O", "", false, false},
};

namespace {

// Also the default Type, and the action given to a received text that matches no mnemonic.
constexpr int kIOAction = 1;
// Treated apart from the other mnemonics because the number behind it belongs to BlockNo and not
// to Value.
constexpr int kBlockJump = 11;

// The one being shifted has to be 64 bits wide: actions run to 33, beyond the width of a 32-bit
// int. Bits({9, 10}) gives 0x600.
constexpr uint64_t Bits(std::initializer_list<int> actions) {
  uint64_t bits = 0;
  for (int a : actions) bits |= uint64_t{1} << a;
  return bits;
}
// Both ends are included: Span(1, 4) sets bits 1 to 4, which is 0x1E.
constexpr uint64_t Span(int first, int last) {
  uint64_t bits = 0;
  for (int a = first; a <= last; ++a) bits |= uint64_t{1} << a;
  return bits;
}

const KeyAction* FindAction(int code) { return FindMnemonicAction(kKeyActions, code); }

// The cast is unchecked, so kKeyRules may be attached only to descriptions that are built as
// KeyCodec, as the table of families does.
const KeyVariant& VariantOf(const RecordCodec& codec) { return static_cast<const KeyCodec&>(codec).Variant(); }

using namespace codecprops;

// ---- Rules ----

bool UsesBlockNo(const RecordCodec& c, const Property&) { return VariantOf(c).usesBlockNo; }
bool UsesValue(const RecordCodec& c, const Property&) { return VariantOf(c).usesValue; }
bool UsesEventValue(const RecordCodec& c, const Property&) { return VariantOf(c).usesEventValue; }

// Answers 1001 for a variant without event types, a code that ValidateObject lets pass like 0.
// With a highest type of 4, types 1 to 4 give 0, while 0 and 5 give 1005.
int CheckEventType(const RecordCodec& c, const Property& p) {
  const int highest = VariantOf(c).highestEventType;
  if (highest == 0) return 1001;
  const int64_t v = PropertyNumber(p);
  return v >= 1 && v <= highest ? 0 : 1005;
}
// Zero is accepted. A negative value must be refused because ActionText casts Value to an unsigned
// 32-bit number and would send a huge figure for it.
int CheckValue(const RecordCodec& c, const Property& p) {
  if (!VariantOf(c).usesValue) return 1001;
  return PropertyNumber(p) < 0 ? 1003 : 0;
}
// The answer depends on the owner as well as on the variant: the same Type can pass on one model
// and give 1005 on a touch model of the same line.
int CheckType(const RecordCodec& c, const Property& p) {
  return static_cast<const KeyCodec&>(c).OffersAction(static_cast<int>(PropertyNumber(p))) ? 0 : 1005;
}
int CheckNo(const RecordCodec& c, const Property& p) {
  return c.GetOwner().HasKeyNumber(static_cast<int>(PropertyNumber(p))) ? 0 : 1002;
}
// Variants with analogSignals check just the reference here, because ValidateObject settles
// digital or analog later, when it looks at the event type. The others demand a digital signal at
// once. A property that is no IOProperty passes.
int CheckIO(const RecordCodec& c, const Property& p) {
  auto* io = dynamic_cast<const IOProperty*>(&p);
  if (!io) return 0;
  return VariantOf(c).analogSignals ? c.CheckIOReference(*io) : CodecCheckDigitalIO(c, *io);
}
// For properties without a limit of their own; ValidateObject does not count 1001 as a failure.
int AlwaysValid(const RecordCodec&, const Property&) { return 1001; }

// ValidateObject looks rows up by key, so the order of its checks is set there and not by this
// table.
const PropertyRule kKeyRules[] = {
    {.key = "IOEventType", .usage = Usage::If, .usedIf = &UsesValue, .check = ValueCheck::Custom,
     .custom = &CheckEventType},
    {.key = "EventValue", .usage = Usage::If, .usedIf = &UsesEventValue, .check = ValueCheck::Custom,
     .custom = &AlwaysValid},
    {.key = "Value", .usage = Usage::If, .usedIf = &UsesValue, .check = ValueCheck::Custom, .custom = &CheckValue},
    {.key = "BlockNo", .usage = Usage::If, .usedIf = &UsesBlockNo, .check = ValueCheck::Custom,
     .custom = &AlwaysValid},
    {.key = "Type", .check = ValueCheck::Custom, .custom = &CheckType},
    {.key = "No", .check = ValueCheck::Custom, .custom = &CheckNo},
    {.key = "IO", .check = ValueCheck::Custom, .custom = &CheckIO},
};

// The defaults of every codec; the R-series codecs add Value, EventValue
// and IOEventType.
const PropertyDefault kKeyDefaults[] = {
    {.key = "No", .text = "0"}, {.key = "Type", .text = nullptr, .fromModel = [](const TerminalModel&) { return 1; }},
    {.key = "IO", .text = ""},  {.key = "BlockNo", .text = "0"},
};
// Event type 1 becomes code 0 in the record, see EventTypeToCode.
const PropertyDefault kSeriesKeyDefaults[] = {
    {.key = "Value", .text = "1"},
    {.key = "EventValue", .text = "1"},
    {.key = "IOEventType", .fromModel = [](const TerminalModel&) { return 1; }},
};

// Number and action text alone. ReadEntry recognises this form by its missing security level and
// then stores an empty text too.
constexpr KeyEntryForm kFormA{};
constexpr KeyEntryForm kFormB{.securityLevel = true};
// The text of an I/O key becomes address, ";" and code: event type 3 puts ";2" after the address.
constexpr KeyEntryForm kFormC{.securityLevel = true, .eventInAction = true};
// For event types 5 to 8 the value follows the code: type 6 with EventValue 20 puts ";5;20" after
// the address.
constexpr KeyEntryForm kFormD{.securityLevel = true, .eventInAction = true, .valueInAction = true};
// The event code is a number after the security level instead of a part of the text, and it is
// written whatever the key's action is.
constexpr KeyEntryForm kFormE{.securityLevel = true, .eventCodeField = true};

// The action sets of the lines.
constexpr uint64_t kSetR700 = Span(1, 22) & ~Bits({12});
constexpr uint64_t kSetR700Touch = Bits({9, 10});
// Gives actions 1 to 23 without a gap, since 12 is put back.
constexpr uint64_t kSetR300 = kSetR700 | Bits({12, 23});
constexpr uint64_t kSetR300Touch = kSetR700Touch | Bits({12});
// Gives actions 1 to 31 without a gap.
constexpr uint64_t kSetV2 = kSetR300 | Span(24, 31);
// Refuses 9, 10, 12, 15 and 24 on touch models.
constexpr uint64_t kSetV2Touch = kSetR300Touch | Bits({24, 15});
// Unlike kSetV2Touch, this leaves action 15 (LogSet) available on touch models.
constexpr uint64_t kSetV4Touch = kSetR300Touch | Bits({24});
// Gives actions 1 to 18 and 21 to 24.
constexpr uint64_t kSetR200 = (kSetR300 & ~Bits({19, 20})) | Bits({24});

// clang-format off
constexpr KeyVariant kQOV50_230{.form = kFormA, .actions = Bits({1})};
constexpr KeyVariant kQOV50_300{.form = kFormA, .actions = Span(1, 4)};
constexpr KeyVariant kQOV90_100{.form = kFormA, .actions = Span(1, 10)};
// BlockJump (11) comes in here, hence usesBlockNo. The fixed actions of SetDefaultsForNumber all
// lie within 1 to 11, so those defaults pass CheckType.
constexpr KeyVariant kQOV90_110{.form = kFormA, .actions = Span(1, 11), .usesBlockNo = true, .fixedKeys = true};
// Each variant is a complete object: a member left out is false or 0 even where the variant of the
// base codec sets it. That is why usesBlockNo is repeated from here on, and why fixedKeys holds
// for kQOV90_110 alone.
constexpr KeyVariant kR700V1{.form = kFormB, .actions = kSetR700, .notOnTouch = kSetR700Touch, .usesBlockNo = true};
constexpr KeyVariant kR710V1_10{.form = kFormB, .actions = kSetR700 & ~Bits({15}), .notOnTouch = kSetR700Touch,
                                .usesBlockNo = true};
constexpr KeyVariant kR300V1{.form = kFormB, .actions = kSetR300, .notOnTouch = kSetR300Touch, .usesBlockNo = true};
// Value and event types start together: usesValue makes INC, DEC and SET carry a number and
// activates IOEventType, which is then limited to 1 to 4.
constexpr KeyVariant kR300V1_10{.form = kFormC, .actions = kSetV2, .notOnTouch = kSetV2Touch, .usesBlockNo = true,
                                .usesValue = true, .highestEventType = 4};
constexpr KeyVariant kR300V4{.form = kFormC, .actions = kSetV2, .notOnTouch = kSetV2Touch,
                             .notOnSecondBrand = Bits({8}), .usesBlockNo = true, .usesValue = true,
                             .highestEventType = 4};
// Differs from kR300V4 in the touch set alone.
constexpr KeyVariant kR700V4{.form = kFormC, .actions = kSetV2, .notOnTouch = kSetV4Touch,
                             .notOnSecondBrand = Bits({8}), .usesBlockNo = true, .usesValue = true,
                             .highestEventType = 4};
// Event types 5 to 8 need three settings together: the highest type, usesEventValue, and form D to
// carry the value. analogSignals keeps CheckIO from refusing the analog signals that types 6 to 8
// require.
constexpr KeyVariant kR900V4_10{.form = kFormD, .actions = kSetV2, .notOnTouch = kSetV4Touch,
                                .notOnSecondBrand = Bits({8}), .usesBlockNo = true, .usesValue = true,
                                .usesEventValue = true, .analogSignals = true, .highestEventType = 8};
// As kR900V4_10 plus Connect (32) and Disconnect (33), the highest bits in use.
constexpr KeyVariant kR700V5{.form = kFormD, .actions = kSetV2 | Bits({32, 33}), .notOnTouch = kSetV4Touch,
                             .notOnSecondBrand = Bits({8}), .usesBlockNo = true, .usesValue = true,
                             .usesEventValue = true, .analogSignals = true, .highestEventType = 8};
// No touch set is given, so a touch screen takes no action away from this line.
constexpr KeyVariant kR200V1{.form = kFormE, .actions = kSetR200, .usesBlockNo = true, .usesValue = true,
                             .highestEventType = 4};
constexpr KeyVariant kR200V4{.form = kFormE, .actions = kSetR200, .notOnSecondBrand = Bits({8}),
                             .usesBlockNo = true, .usesValue = true, .highestEventType = 4};
// Leaves actions 1 to 4, 7 to 18, 21, 22 and 24.
constexpr KeyVariant kR100V4{.form = kFormE, .actions = kSetR200 & ~Bits({5, 6, 23, 25}), .usesBlockNo = true,
                             .usesValue = true, .highestEventType = 4};
constexpr KeyVariant kR150V4{.form = kFormE, .actions = kSetR200 & ~Bits({23, 25}), .usesBlockNo = true,
                             .usesValue = true, .highestEventType = 4};
// Just I/O and BlockJump, so ActionText has no use for Value here although usesValue is set; the
// flag is still what activates IOEventType.
constexpr KeyVariant kR50V1{.form = kFormE, .actions = Bits({1, 11}), .usesBlockNo = true, .usesValue = true,
                            .highestEventType = 4};

// The root of the chain: every other key codec reaches these rules through its base, so a change
// to kKeyRules touches all of them.
const CodecDescription kDKeyCodecQOV50_230{.rules = kKeyRules, .defaults = kKeyDefaults, .family = &kQOV50_230};
const CodecDescription kDKeyCodecQOV50_300{.base = &kDKeyCodecQOV50_230, .family = &kQOV50_300};
const CodecDescription kDKeyCodecQOV90_100{.base = &kDKeyCodecQOV50_300, .family = &kQOV90_100};
const CodecDescription kDKeyCodecQOV90_110{.base = &kDKeyCodecQOV90_100, .family = &kQOV90_110};
// From here on Value, EventValue and IOEventType have defaults, even for variants whose flags say
// that they do not use them.
const CodecDescription kDKeyCodecR700V1{.base = &kDKeyCodecQOV90_110, .defaults = kSeriesKeyDefaults,
                                        .family = &kR700V1};
const CodecDescription kDKeyCodecR710V1_10{.base = &kDKeyCodecR700V1, .family = &kR710V1_10};
const CodecDescription kDKeyCodecR300V1{.base = &kDKeyCodecR700V1, .family = &kR300V1};
const CodecDescription kDKeyCodecR300V1_10{.base = &kDKeyCodecR300V1, .family = &kR300V1_10};
const CodecDescription kDKeyCodecR300V4{.base = &kDKeyCodecR300V1_10, .family = &kR300V4};
const CodecDescription kDKeyCodecR700V4{.base = &kDKeyCodecR300V1_10, .family = &kR700V4};
const CodecDescription kDKeyCodecR900V4_10{.base = &kDKeyCodecR700V4, .family = &kR900V4_10};
const CodecDescription kDKeyCodecR700V5{.base = &kDKeyCodecR900V4_10, .family = &kR700V5};
// Branches off at R300V1 and not at R300V1_10, so its event types come from kR200V1 and not from
// the base.
const CodecDescription kDKeyCodecR200V1{.base = &kDKeyCodecR300V1, .family = &kR200V1};
const CodecDescription kDKeyCodecR200V4{.base = &kDKeyCodecR200V1, .family = &kR200V4};
const CodecDescription kDKeyCodecR100V4{.base = &kDKeyCodecR200V1, .family = &kR100V4};
const CodecDescription kDKeyCodecR150V4{.base = &kDKeyCodecR200V1, .family = &kR150V4};
const CodecDescription kDKeyCodecR50V1{.base = &kDKeyCodecR200V1, .family = &kR50V1};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DKeyCodecQOV50_230", &MakeDescribedCodec<kDKeyCodecQOV50_230, KeyCodec>},
    {"DKeyCodecQOV50_300", &MakeDescribedCodec<kDKeyCodecQOV50_300, KeyCodec>},
    {"DKeyCodecQOV90_100", &MakeDescribedCodec<kDKeyCodecQOV90_100, KeyCodec>},
    {"DKeyCodecQOV90_110", &MakeDescribedCodec<kDKeyCodecQOV90_110, KeyCodec>},
    {"DKeyCodecR700V1", &MakeDescribedCodec<kDKeyCodecR700V1, KeyCodec>},
    {"DKeyCodecR710V1_10", &MakeDescribedCodec<kDKeyCodecR710V1_10, KeyCodec>},
    {"DKeyCodecR300V1", &MakeDescribedCodec<kDKeyCodecR300V1, KeyCodec>},
    {"DKeyCodecR300V1_10", &MakeDescribedCodec<kDKeyCodecR300V1_10, KeyCodec>},
    {"DKeyCodecR300V4", &MakeDescribedCodec<kDKeyCodecR300V4, KeyCodec>},
    {"DKeyCodecR700V4", &MakeDescribedCodec<kDKeyCodecR700V4, KeyCodec>},
    {"DKeyCodecR900V4_10", &MakeDescribedCodec<kDKeyCodecR900V4_10, KeyCodec>},
    {"DKeyCodecR700V5", &MakeDescribedCodec<kDKeyCodecR700V5, KeyCodec>},
    {"DKeyCodecR200V1", &MakeDescribedCodec<kDKeyCodecR200V1, KeyCodec>},
    {"DKeyCodecR200V4", &MakeDescribedCodec<kDKeyCodecR200V4, KeyCodec>},
    {"DKeyCodecR100V4", &MakeDescribedCodec<kDKeyCodecR100V4, KeyCodec>},
    {"DKeyCodecR150V4", &MakeDescribedCodec<kDKeyCodecR150V4, KeyCodec>},
    {"DKeyCodecR50V1", &MakeDescribedCodec<kDKeyCodecR50V1, KeyCodec>},
};
// clang-format on

// The key number as the record carries it: EK records count from 1.
int ExtendedOffset(TerminalModel& model) {
  // With a range that starts at 33 the offset is 32: key 33 is written as 1, and ReadEntry adds 32
  // to get 33 back. A model without such a range keeps its numbers.
  NumberRange* extended = model.GetPLCKeyRange();
  return extended ? extended->GetFirst() - 1 : 0;
}

}  // namespace

std::span<const BuiltCodecFamily> KeyCodecFamilies() { return kFamilies; }

// Types 2 to 8 become codes 1 to 7; type 1 and anything out of range become 0. CodeToEventType
// reverses this, so types 1 to 8 survive a round trip.
int KeyCodec::EventTypeToCode(int64_t eventType) {
  return eventType >= 2 && eventType <= 8 ? static_cast<int>(eventType - 1) : 0;
}

// Code 0 and unknown codes fall back to type 1, so a received entry cannot set a type outside 1 to
// 8.
int KeyCodec::CodeToEventType(int64_t code) { return code >= 1 && code <= 7 ? static_cast<int>(code + 1) : 1; }

bool KeyCodec::OffersAction(int action) const {
  // Has to come before the shift, which is undefined for negative counts and for 64 and above.
  if (action < 1 || action > 33) return false;
  const KeyVariant& v = Variant();
  const uint64_t bit = uint64_t{1} << action;
  if ((v.actions & bit) == 0) return false;
  // The set of actions alone does not decide: Increment is in the set of kR700V1, yet it is
  // refused when the owner has a touch screen.
  if ((v.notOnTouch & bit) && GetOwner().HasTouchScreen()) return false;
  if ((v.notOnSecondBrand & bit) && GetOwner().IsSecondBrand()) return false;
  return true;
}

// Builds one of three shapes: an I/O address with its event parts, "BL" and a block number, or a
// mnemonic with an optional value. ReadEntry and MnemonicToAction take these shapes apart again,
// so change both sides together.
std::string KeyCodec::ActionText(DBase& key) const {
  const int action = static_cast<int>(Number(key, "Type"));
  const KeyVariant& v = Variant();
  if (action == kIOAction) {
    // An I/O key without a usable IO property still gets its event part, so the text then starts
    // with ";".
    auto* io = dynamic_cast<IOProperty*>(Prop(key, "IO"));
    std::string text = io ? FormatIOForTerminal(GetOwner(), *io) : std::string();
    if (v.form.eventInAction) {
      const int64_t eventType = Number(key, "IOEventType");
      text.append(";").append(std::to_string(EventTypeToCode(eventType)));
      // The same range test stands in ReadEntry. It uses event types, not codes: type 5 is sent as
      // code 4 and is the first to carry a value.
      if (v.form.valueInAction && eventType >= 5 && eventType <= 8)
        text.append(";").append(std::to_string(static_cast<int32_t>(Number(key, "EventValue"))));
    }
    return text;
  }
  // Written from BlockNo whether or not the variant uses it: block 12 gives "BL12".
  if (action == kBlockJump) return std::string("BL").append(std::to_string(static_cast<uint32_t>(Number(key, "BlockNo"))));
  const KeyAction* entry = FindAction(action);
  if (!entry) return {};
  std::string text = entry->mnemonic;
  // Increment with Value 5 gives "INC5" where the variant uses values and plain "INC" elsewhere.
  if (entry->valueSuffix && v.usesValue) text += std::to_string(static_cast<uint32_t>(Number(key, "Value")));
  return text;
}

// Tries the whole text first and then the part before the first ";". Whatever matches neither way
// is taken for an address. Whether the model offers the action is not asked here; CheckType finds
// that out on validation.
int KeyCodec::MnemonicToAction(std::string_view text, DBase& key) const {
  for (int pass = 0; pass < 2; ++pass) {
    if (const KeyAction* entry = MatchMnemonic(kKeyActions, text)) {
      SetNumber(key, "Type", entry->code);
      if (entry->valueSuffix && Variant().usesValue) {
        // For "INC5" the mnemonic takes three characters and "5" is left for Value.
        const std::string rest(text.substr(std::string_view(entry->mnemonic).size()));
        SetNumber(key, "Value", crt::Atol(rest));
      }
      return entry->code;
    }
    // A text with a ";" is tested once more by what stands before it.
    const size_t semicolon = text.find(';');
    // Without a ";" a second pass would test the same text again.
    if (semicolon == std::string_view::npos) break;
    // Shortens the local view alone; the caller still holds the full text and can split off the
    // event parts.
    text = text.substr(0, semicolon);
  }
  SetNumber(key, "Type", kIOAction);
  return kIOAction;
}

// The fields must go out in the order in which ReadEntry takes them: number, text, security level,
// event code. The first write that fails ends the entry with false, with the earlier fields
// already in the frame.
bool KeyCodec::WriteEntry(TransferFrame& frame, DBase& key) const {
  const KeyEntryForm& form = Variant().form;
  int64_t number = Number(key, "No");
  // EK entries number their keys from 1, so the start of the model's extended range is taken off;
  // ReadEntry adds it again.
  if (frame.GetSendKind() == RecordKind::EK) number -= ExtendedOffset(GetOwner());
  if (!frame.WriteDword(static_cast<uint32_t>(number))) return false;
  if (!frame.WriteText(ActionText(key))) return false;
  if (form.securityLevel && !frame.WriteDword(static_cast<uint32_t>(Number(key, "SecurityLevel")))) return false;
  if (form.eventCodeField && !frame.WriteShort(EventTypeToCode(Number(key, "IOEventType")))) return false;
  return true;
}

// A missing or empty number makes the entry false, and by then the key already holds its defaults.
// Later fields that are missing or empty do not fail the entry; the key keeps its defaults for
// them, apart from the text of form A.
bool KeyCodec::ReadEntry(TransferFrame& frame, DBase& key) const {
  const KeyEntryForm& form = Variant().form;
  // Form A stores every field it reads; the others keep the defaults for an
  // empty field.
  const bool storeEmpty = !form.securityLevel;
  // Must come before any field is stored, or it would wipe out what was read.
  SetDefaults(key);
  uint32_t number = 0;
  if (!frame.ReadDword(number) || frame.LastFieldEmpty()) return false;
  if (frame.GetReceivedKind() == RecordKind::EK) number += static_cast<uint32_t>(ExtendedOffset(GetOwner()));
  SetNumber(key, "No", number);

  std::string text;
  if (frame.ReadText(text) && (storeEmpty || !frame.LastFieldEmpty())) {
    // Sets Type, and Value where it applies; the address, event and block parts are left to the
    // code below.
    const int action = MnemonicToAction(text, key);
    Property* io = Prop(key, "IO");
    if (action == kIOAction) {
      std::string address = text;
      if (form.eventInAction) {
        const size_t first = text.find(';');
        // Without a ";" the whole text is the address and IOEventType keeps its default.
        if (first != std::string::npos) {
          address = text.substr(0, first);
          const std::string rest = text.substr(first + 1);
          // The rest may still hold ";" and a value, as in "5;20"; the conversion relies on
          // stopping at the ";". Code 5 gives event type 6, and the 20 is then stored as
          // EventValue.
          const int eventType = CodeToEventType(crt::Atol(rest));
          SetNumber(key, "IOEventType", eventType);
          const size_t second = rest.find(';');
          if (form.valueInAction && eventType >= 5 && eventType <= 8 && second != std::string::npos)
            SetNumber(key, "EventValue", crt::Atol(std::string_view(rest).substr(second + 1)));
        }
      }
      if (io) io->SetAndGetText(ParseIOFromTerminal(address));
    } else {
      // A key with another action must not keep a signal address.
      if (io) io->SetAndGetText("");
      // Skips the two letters of "BL".
      if (action == kBlockJump) SetNumber(key, "BlockNo", crt::Atol(std::string_view(text).substr(2)));
    }
  }
  // Has to be read before the event code field, since both are plain numbers and are told apart by
  // position.
  if (form.securityLevel) {
    uint32_t level = 0;
    if (frame.ReadDword(level) && !frame.LastFieldEmpty()) SetNumber(key, "SecurityLevel", level);
  }
  if (form.eventCodeField) {
    int32_t code = 0;
    if (frame.ReadLong(code) && !frame.LastFieldEmpty()) SetNumber(key, "IOEventType", CodeToEventType(code));
  }
  return true;
}

// Without fixedKeys the number is ignored and No stays at its default of 0; a caller that needs
// the number must set it.
void KeyCodec::SetDefaultsForNumber(uint32_t number, DBase& key) const {
  SetDefaults(key);
  if (!Variant().fixedKeys) return;
  SetNumber(key, "No", number);
  // Keys 14 to 18 become AlarmAck, AlarmList, Info, Main and Return. Any other number keeps the
  // default Type, I/O.
  static constexpr struct {
    uint32_t number;
    int action;
  } kFixed[] = {{14, 5}, {15, 6}, {16, 7}, {17, 8}, {18, 2}};
  for (const auto& fixed : kFixed)
    if (fixed.number == number) SetNumber(key, "Type", fixed.action);
}

// Answers the first failure in a fixed order: IO, No, Type, security level, block number, then the
// signal against the event type. failing is written on a failure alone and may be null, so a
// caller must not read it after a 0.
int KeyCodec::ValidateObject(DBase& key, Property** failing) const {
  auto fail = [&](const char* name, int code) {
    if (failing) *failing = Prop(key, name);
    return code;
  };
  // A codec without the rule or an object without the property counts as passed.
  auto check = [&](const char* name) {
    const PropertyRule* rule = FindRule(name);
    Property* p = Prop(key, name);
    return rule && p ? RunCheck(*rule, *p) : 0;
  };
  // 1001 comes from checks that do not apply to the variant, so it must not stop the validation.
  auto failed = [](int code) { return code != 0 && code != 1001; };
  for (const char* name : {"IO", "No", "Type"})
    if (int code = check(name); failed(code)) return fail(name, code);
  // The level is checked by the owner's own rules and not by kKeyRules; an owner without them
  // skips the check.
  if (GetOwner().GetSecurityLevelRules()) {
    if (Property* level = Prop(key, "SecurityLevel")) {
      const int code = GetOwner().GetSecurityLevelRules()->CheckPropertyValue(*level);
      if (failed(code)) return fail("SecurityLevel", code);
    }
  }
  const int64_t action = Number(key, "Type");
  if (Variant().usesBlockNo && action == kBlockJump)
    if (int code = check("BlockNo"); failed(code)) return fail("Type", code);
  if (action == kIOAction) {
    auto* io = dynamic_cast<IOProperty*>(Prop(key, "IO"));
    // A terminal whose keys carry no event type holds none: a value the
    // object keeps from elsewhere (a binary file) asks nothing of the signal.
    const int64_t eventType = Variant().usesValue ? Number(key, "IOEventType") : 0;
    // A key without an address is accepted; the signal kind matters once there is one.
    if (io && !io->IsEmpty()) {
      // Types 6 to 8 need an analog signal and all others a digital one, type 5 included, although
      // it carries a value. A mismatch is reported on IOEventType and not on IO.
      if (eventType >= 6 && eventType <= 8) {
        if (!CodecIsAnalogIO(*io)) return fail("IOEventType", 1073);
      } else if (!CodecIsDigitalIO(*io)) {
        return fail("IOEventType", 1074);
      }
    }
  }
  return 0;
}
