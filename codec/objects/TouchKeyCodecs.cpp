// The touch keys ("TK") of the touch-screen models: an entry whose unchanged
// values travel as empty fields and whose action travels as its mnemonic
// (the I/O address of an I/O key, "BL" and the block of a block jump); the
// four classes differ only in the actions they offer.

#include <cstdint>

#include "codec/framework/CodecBases.h"
#include "codec/framework/CodeMap.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/framework/MnemonicMatcher.h"
#include "codec/lists/PropertyAccess.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/EntryFields.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/DGrObject.h"
#include "model/core/IOProperty.h"
#include "platform/CRuntime.h"
#include "render/RendererB.h"
#include "terminal/models/TerminalModel.h"

namespace {

using namespace codecprops;
using controlcodecs::DefaultEmptyWriter;
using controlcodecs::StoringReader;

// Write hands this type id to MakeReference, and the object that comes back decides which edge
// fields may travel empty.
constexpr int kTypeId = 52;
constexpr int kIOAction = 1;
constexpr int kBlockJump = 11;
// This is the model's ButtonType value and not the code sent for it (3 travels as 0), so
// DrawObject compares it before any conversion.
constexpr int kInvisible = 3;

// The actions in the order a received text is tested.
constexpr MnemonicAction kTouchActions[] = {
    {2, "Return", "RET"},           {3, "PageUp", "PGUP"},           {4, "PageDown", "PGDN"},
    {5, "AlarmAck", "ALMACK"},      {6, "AlarmList", "ALMLIST"},     {7, "Info", "INFO"},
    {8, "Main", "MAIN"},            {9, "Increment", "INC"},         {10, "Decrement", "DEC"},
    {11, "BlockJump", "BL", true},  {12, "Login", "LOGIN"},          {13, "Logout", "LOGOUT"},
    {15, "RecRead", "RECRD"},       {16, "RecWrite", "RECWR"},       {17, "RecDelete", "RECDEL"},
    {18, "ZoomUp", "ZOOMUP"},       {19, "ZoomDown", "ZOOMDN"},      {20, "Enter", "ENTER"},
    {21, "Diag", "DIAG"},           {22, "AlarmInfo", "ALMINFO"},    {23, "RecToCard", "RECTOC"},
    {24, "RecFromCard", "RECFRC"},  {25, "RecDeleteCard", "RECDELC"}, {26, "ProjToCard", "PROJTOC"},
    {27, "ProjFromCard", "PROJFRC"}, {28, "ProjDeleteCard", "PROJDELC"}, {14, "LogSet", "LOGSET"},
    {29, "Connect", "CONNECT"},     {30, "Disconnect", "DISCONNECT"}, {1, "I/O", ""},
};

// Builds a mask with one bit set for each action from first to last, both included: Span(11, 13)
// sets bits 11, 12 and 13, which is 0x3800. A first above last gives 0. The last action must stay
// below 32, the width of the mask.
constexpr uint32_t Span(int first, int last) {
  uint32_t bits = 0;
  for (int a = first; a <= last; ++a) bits |= uint32_t{1} << a;
  return bits;
}

// The actions each class offers (bit n for action n).
struct TouchKeyVariant {
  uint32_t actions = 0;
};
// The gaps between the spans are meant: 9, 10 and 14 are left out here. The later masks add 14 but
// not 9 and 10, so CheckType answers 1005 for Increment and Decrement in all four classes,
// although kTouchActions still turns both into text and back.
constexpr TouchKeyVariant kV1{Span(1, 8) | Span(11, 13) | Span(15, 21)};
// Each later mask starts from the one before, so an action added to an early class is offered by
// the later ones too.
constexpr TouchKeyVariant kV2{kV1.actions | Span(22, 28)};
constexpr TouchKeyVariant kV4{kV2.actions | Span(14, 14)};
constexpr TouchKeyVariant kV5{kV4.actions | Span(29, 30)};

// ButtonType 1 -> 2, 2 -> 1, 3 -> 0; a received code outside them leaves the
// value as it was.
constexpr CodeMap::Pair kButtonPairs[] = {{1, 2}, {2, 1}, {3, 0}};

// Declared ahead because CheckType needs the class's mask before the class itself is defined.
class TouchKeyCodec;
const TouchKeyVariant& VariantOf(const RecordCodec& codec);

// The limits 1 to 30 are tested before the shift, so a stored number outside them can't shift past
// the 32-bit mask. Action 14, for example, gives 1005 with kV2, whose mask lacks bit 14, and 0
// with kV4.
int CheckType(const RecordCodec& codec, const Property& type) {
  const int64_t action = PropertyNumber(type);
  return action >= 1 && action <= 30 && (VariantOf(codec).actions & (uint32_t{1} << action)) ? 0 : 1005;
}

// A jump target is accepted either in the model's ordinary block range or as one of its system
// block numbers. The INT32_MAX test comes before the cast, so a number too large for int is
// refused with 1045 instead of being cut to some other block's number. ValidateObject calls this
// directly, since the rule is left out of validate-all.
int CheckBlockNo(const RecordCodec& codec, const Property& blockNo) {
  const TerminalModel& m = codec.GetOwner();
  const int64_t n = PropertyNumber(blockNo);
  if (n >= m.GetFirstBlockNumber() && n <= m.GetLastBlockNumber()) return 0;
  return n <= INT32_MAX && m.IsSystemBlockNumber(static_cast<int>(n)) ? 0 : 1045;
}

// In validate-all order; BlockNo is checked for block jumps only.
const PropertyRule kRules[] = {
    {.key = "IO", .check = ValueCheck::DigitalIO},
    {.key = "Type", .check = ValueCheck::Custom, .custom = &CheckType},
    {.key = "ButtonType", .check = ValueCheck::Range, .low = 1, .high = 3, .lowCode = 1005, .highCode = 1005},
    {.key = "SecurityLevel", .check = ValueCheck::SecurityLevel},
    {.key = "BgColor", .check = ValueCheck::Color},
    {.key = "BlockNo", .check = ValueCheck::Custom, .custom = &CheckBlockNo, .inValidateAll = false},
};
// At the origin, right and bottom edge 40.
const PropertyDefault kDefaults[] = {
    {.key = "Type", .fromModel = &controlcodecs::Fixed<1>},    {.key = "BlockNo", .text = "0"},
    {.key = "x", .text = "0"},                   {.key = "y", .text = "0"},
    {.key = "xSize", .text = "41"},              {.key = "ySize", .text = "41"},
    {.key = "BgColor", .text = "7"},             {.key = "ButtonType", .fromModel = &controlcodecs::Fixed<2>},
    {.key = "IO", .text = ""},                   {.key = "IOEvent", .fromModel = &controlcodecs::Fixed<0>},
    {.key = "SecurityLevel", .text = "0"},
};

class TouchKeyCodec : public HookedRecordCodec, public ObjectDrawRules, public ObjectPlacementRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  const TouchKeyVariant& Variant() const { return GetFamily<TouchKeyVariant>(); }

  // Model value to sent code by kButtonPairs, so 1 goes out as 2. Read goes the other way with
  // ToValue.
  static int ButtonTypeToCode(int64_t buttonType) { return kButtonCodes.ToCode(static_cast<int32_t>(buttonType)); }
  // Events outside 1 to 3 go out as 0. Read folds received codes in the same way, so both
  // directions agree.
  static int IOEventToCode(int64_t event) { return event >= 1 && event <= 3 ? static_cast<int>(event) : 0; }

  // Gives the text of the action field. An I/O key has no fixed word and sends its address; a
  // block jump to block 12 sends "BL12"; the other actions send their word from kTouchActions. An
  // action without a row, or an I/O key without an IO property, gives an empty text.
  std::string ActionToMnemonic(DBase& key) const {
    const int64_t action = Number(key, "Type");
    if (action == kIOAction) {
      auto* io = dynamic_cast<IOProperty*>(Prop(key, "IO"));
      return io ? FormatIOForTerminal(GetOwner(), *io) : std::string();
    }
    if (action == kBlockJump) return "BL" + std::to_string(static_cast<uint32_t>(Number(key, "BlockNo")));
    const MnemonicAction* row = FindMnemonicAction(kTouchActions, static_cast<int>(action));
    return row ? row->mnemonic : "";
  }
  // A text that matches no row counts as an I/O address, so an unknown word ends as action 1 and
  // Read passes it on to ParseIOFromTerminal.
  static int MnemonicToAction(std::string_view text) {
    const MnemonicAction* row = MatchMnemonic(kTouchActions, text);
    return row ? row->code : kIOAction;
  }

  bool Write(TransferFrame& frame, DBase& key) const override {
    // The reference is an object of the same type to compare with. If it is missing or no
    // DGrObject, edge finds nothing equal and the four edges are written in full.
    auto reference = controlcodecs::MakeReference(*this, kTypeId);
    auto* k = dynamic_cast<DGrObject*>(&key);
    auto* r = dynamic_cast<DGrObject*>(reference.get());
    if (!k) return false;
    DefaultEmptyWriter w(frame, key, reference.get());
    auto edge = [&](int32_t value, int32_t (DGrObject::*get)() const) {
      return w.FieldIf(r && (r->*get)() == value, [value](TransferFrame& f) { return f.WriteLong(value); });
    };
    // The order of the fields from here on is the record's layout: four edges, BgColor,
    // ButtonType, action, SecurityLevel, IOEvent. Read takes them in the same order, so a change
    // here needs the same change there.
    edge(k->GetRowOrX(), &DGrObject::GetRowOrX);
    edge(k->GetColOrY(), &DGrObject::GetColOrY);
    edge(k->GetRight(), &DGrObject::GetRight);
    edge(k->GetBottom(), &DGrObject::GetBottom);
    w.Field("BgColor", [&](TransferFrame& f) { return f.WriteDword(static_cast<uint32_t>(Number(key, "BgColor"))); });
    w.Field("ButtonType",
            [&](TransferFrame& f) { return f.WriteLong(ButtonTypeToCode(Number(key, "ButtonType"))); });
    // The action goes straight to the frame and is not compared with the reference, so the
    // writer's state is asked first: after a failed field no action text may follow.
    if (!w.Ok() || !frame.WriteText(ActionToMnemonic(key))) return false;
    w.Field("SecurityLevel",
            [&](TransferFrame& f) { return f.WriteDword(static_cast<uint32_t>(Number(key, "SecurityLevel"))); });
    return w.Field("IOEvent", [&](TransferFrame& f) { return f.WriteLong(IOEventToCode(Number(key, "IOEvent"))); });
  }

  bool Read(TransferFrame& frame, DBase& key) const override {
    auto* k = dynamic_cast<DGrObject*>(&key);
    if (!k) return false;
    // The defaults must be set before the fields are read, because an empty field stands for an
    // unchanged value and leaves what is already in the key.
    SetDefaults(key);
    StoringReader r(frame);
    r.Unsigned([&](int64_t v) { k->SetRowOrX(static_cast<int32_t>(v)); });
    r.Unsigned([&](int64_t v) { k->SetColOrY(static_cast<int32_t>(v)); });
    r.Unsigned([&](int64_t v) { k->SetRight(static_cast<int32_t>(v)); });
    r.Unsigned([&](int64_t v) { k->SetBottom(static_cast<int32_t>(v)); });
    r.Unsigned([&](int64_t v) { SetNumber(key, "BgColor", v); });
    // HoldsCode is asked first so that an unknown code doesn't replace the ButtonType set by
    // SetDefaults.
    r.Unsigned([&](int64_t code) {
      if (kButtonCodes.HoldsCode(static_cast<int32_t>(code)))
        SetNumber(key, "ButtonType", kButtonCodes.ToValue(static_cast<int32_t>(code)));
    });
    std::string text;
    // An empty action field leaves Type, IO and BlockNo at their defaults.
    if (frame.ReadText(text) && !frame.LastFieldEmpty()) {
      const int action = MnemonicToAction(text);
      SetNumber(key, "Type", action);
      // Any action but I/O clears the address, so the key doesn't keep one that its action doesn't
      // use.
      SetText(key, "IO", action == kIOAction ? ParseIOFromTerminal(text) : std::string());
      // The number follows the two letters of "BL": "BL12" leaves "12", which sets BlockNo to 12.
      if (action == kBlockJump) SetNumber(key, "BlockNo", crt::Atol(std::string_view(text).substr(2)));
    }
    r.Unsigned([&](int64_t v) { SetNumber(key, "SecurityLevel", v); });
    r.Unsigned([&](int64_t code) { SetNumber(key, "IOEvent", code >= 1 && code <= 3 ? code : 0); });
    return r.Complete();
  }

  int GetRecordSize(const DBase&) const override {
    const TerminalModel& m = GetOwner();
    // The size depends on the model alone and not on the key's content; the factor 4 covers the
    // four edges. With a coordinate size of 2 the first two terms give 6 + 8 = 14, and the three
    // model sizes are added to that.
    return 6 + 4 * m.GetCoordSize() + m.GetIORefSize() + m.GetObjectTypeSize() + m.GetObjectHeaderSize();
  }

  // The first fault found is returned and, if the caller passed failing, its property is stored
  // there. The single values are checked before the rules that depend on the action.
  int ValidateObject(DBase& key, Property** failing) const override {
    auto fail = [&](const char* name, int code) {
      if (failing) *failing = Prop(key, name);
      return code;
    };
    for (const char* name : {"IO", "Type", "ButtonType", "SecurityLevel", "BgColor"}) {
      Property* p = Prop(key, name);
      const int code = p ? CheckPropertyValue(*p) : 0;
      // Result 1001 does not stop the loop. Whether an empty I/O address is a fault is decided by
      // the last test, which knows the action and the screen.
      if (code != 0 && code != 1001) return fail(name, code);
    }
    const int64_t action = Number(key, "Type");
    // BlockNo matters only for a jump, so a stale number on another key does no harm. A bad target
    // is reported on Type, not on BlockNo.
    if (action == kBlockJump)
      if (const Property* blockNo = Prop(key, "BlockNo"))
        if (int code = CheckBlockNo(*this, *blockNo)) return fail("Type", code);
    if (action == kIOAction && Text(key, "IO").empty() && !OnSystemScreen(key)) return fail("IO", 1028);
    return 0;
  }

  // The terminal's own screens (its special block numbers) carry a touch
  // column that works the screen's local keys: it takes no signal.
  bool OnSystemScreen(const DBase& key) const {
    DBase* block = key.GetOwner();
    const Property* number = block ? Prop(*block, "No") : nullptr;
    // Without an owner or a "No" property the number is -1, which doesn't count as a system
    // screen, so an I/O key there still needs an address. A system number inside the ordinary
    // block range doesn't count either.
    const int64_t n = number ? PropertyNumber(*number) : -1;
    return n > GetOwner().GetLastBlockNumber() && n <= INT32_MAX && GetOwner().IsSystemBlockNumber(static_cast<int>(n));
  }

  void DrawObject(CTerminalCanvas&, DBase& key, int) const override {
    auto* k = dynamic_cast<DGrObject*>(&key);
    if (!k) return;
    const int colour = static_cast<int>(Number(key, "BgColor"));
    if (Number(key, "ButtonType") == kInvisible) {
      // LineWidth is shared renderer state: it is set to 1 for the outline of an invisible key and
      // then put back, so that later drawings keep their own width.
      const uint8_t width = termB::LineWidth;
      termB::LineWidth = 1;
      termB::TermDrawRectangle(k->GetRowOrX(), k->GetColOrY(), k->GetRight(), k->GetBottom(), colour);
      termB::LineWidth = width;
      return;
    }
    // The renderer takes the sent code of the button type, not the model's value.
    termB::TermDrawTouchKey(k->GetRowOrX(), k->GetColOrY(), k->GetRight(), k->GetBottom(), colour,
                            ButtonTypeToCode(Number(key, "ButtonType")));
  }

  // A key narrower or lower than 10 pixels is made 10 wide or high.
  void SetRect(DGrObject& key, const DRect& rect, BaseSetting base) const override {
    DRect r = rect;
    // Normalized before measuring, so that a rectangle drawn backwards is judged by its real size.
    // Each side is then raised on its own: 4 by 25 becomes 10 by 25.
    r.Normalize();
    if (r.Width() < 10) r.SetWidth(10);
    if (r.Height() < 10) r.SetHeight(10);
    base(key, r);
  }

 private:
  static const CodeMap kButtonCodes;
};

const CodeMap TouchKeyCodec::kButtonCodes{kButtonPairs, 0, 2};

// Stands after the class because the cast needs its full definition. The cast is unchecked: the
// codec must be a TouchKeyCodec, which holds for the descriptions below that use kRules.
const TouchKeyVariant& VariantOf(const RecordCodec& codec) {
  return static_cast<const TouchKeyCodec&>(codec).Variant();
}

const CodecDescription kDGrTouchKeyCodecR710V1_10{.code = "TK", .rules = kRules, .defaults = kDefaults,
                                                  .family = &kV1};
// Each later description names the one before it as its base and states only its own action mask,
// so a change to the first one's rules or defaults concerns the whole chain.
const CodecDescription kDGrTouchKeyCodecR710V2{.base = &kDGrTouchKeyCodecR710V1_10, .family = &kV2};
const CodecDescription kDGrTouchKeyCodecR710V4{.base = &kDGrTouchKeyCodecR710V2, .family = &kV4};
const CodecDescription kDGrTouchKeyCodecR710V5{.base = &kDGrTouchKeyCodecR710V4, .family = &kV5};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DGrTouchKeyCodecR710V1_10", &MakeDescribedCodec<kDGrTouchKeyCodecR710V1_10, TouchKeyCodec>},
    {"DGrTouchKeyCodecR710V2", &MakeDescribedCodec<kDGrTouchKeyCodecR710V2, TouchKeyCodec>},
    {"DGrTouchKeyCodecR710V4", &MakeDescribedCodec<kDGrTouchKeyCodecR710V4, TouchKeyCodec>},
    {"DGrTouchKeyCodecR710V5", &MakeDescribedCodec<kDGrTouchKeyCodecR710V5, TouchKeyCodec>},
};

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const BuiltCodecFamily> controlcodecs::TouchKeyFamilies() { return kFamilies; }
