// The expansion slot codecs ("EX" records, one per slot) and the codecs of
// the cards that sit in the slots. The slot codecs differ by row: the
// number of slots and the card types the terminal accepts.

#include <algorithm>
#include <string>

#include "codec/framework/FieldHelpers.h"
#include "codec/setup/ControllerSelection.h"
#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/SetupRules.h"


namespace {

using namespace setupcodec;
using Ports = DSetupExpansionPorts;

// Returns a reference to the one shared pointer, so Install assigns through it and Installed reads
// the same variable. The pointer starts null, which means that no selection is installed.
ControllerSelection*& InstalledSelection() {
  static ControllerSelection* selection = nullptr;
  return selection;
}

// ---------------------------------------------------------------- card codes

constexpr CodeMap::Pair kCardPairs[] = {{Ports::kPBDP, 1}, {Ports::k50E, 2},        {Ports::k128E, 3},
                                        {Ports::kMemory, 4}, {Ports::kGA, 5},       {Ports::kPI, 6},
                                        {Ports::kEthernetTP, 7}, {Ports::kEthernetCX, 8}, {Ports::k64E, 9}};
// kNotUsed has no pair of its own and appears only as the last argument, next to code 0. Both
// directions use this map: Write turns a card type into its code with ToCode, and Read turns the
// code back with ToValue, so changing a number here changes what is sent and what is understood.
constexpr CodeMap kCardCodes{kCardPairs, 0, Ports::kNotUsed};

// ---------------------------------------------------------------- the slots

struct ExpansionRow {
  // Only the description is chained to another row through its base pointer. The other fields sit
  // outside it and are not inherited, so each row has to state them again or take the defaults
  // given here.
  CodecDescription description;
  int slots = 2;
  // A view, not a copy: the array it points at must live as long as the row. The rows below use
  // namespace-scope arrays for this.
  std::span<const int64_t> accepted;
  // 50E is refused with 1064 beside a controller of legacy model code 38.
  bool checks50EController = false;
};

// The tests short-circuit, so the identity is read only after GetSelection has filled it. With no
// installed selection, or a project without one, the answer is false and the 50E card is not
// refused.
bool ControllerIsLegacy38() {
  ControllerSelection* selection = ControllerSelection::Installed();
  DriverIdentity identity;
  return selection && selection->GetSelection(GetCurrentProject(), identity) && identity.GetLegacyModelCode() == 38;
}

// Slots are counted in two ways here. The record carries them from 0, while CardType, CheckSlot
// and the card accessors count from 1, so Write and Read convert at the boundary by adding 1.
class ExpansionPortsCodec : public PlainRecordCodec, public DSetupExpansionPortsRules {
 public:
  // Keeps a pointer to the row, so the row must outlive the codec. The rows handed in by MakeSlots
  // are namespace-scope constants, which fulfils that.
  ExpansionPortsCodec(TerminalModel& owner, const ExpansionRow& row)
      : PlainRecordCodec(owner, row.description), row_(&row) {}

  int GetExpansionSlotCount() const override { return row_->slots; }
  bool Accepts(int64_t type) const { return std::ranges::find(row_->accepted, type) != row_->accepted.end(); }

  // The row's list is consulted first: a type missing from it gives 1005, and the controller is
  // asked about only for a 50E card that the row does accept.
  int CheckCardType(int64_t type) const {
    if (!Accepts(type)) return 1005;
    if (type == Ports::k50E && row_->checks50EController && ControllerIsLegacy38()) return 1064;
    return 0;
  }
  // A terminal of one slot has no card in the second: the text import
  // takes it out, so it is never taken in.
  int CheckSlot(int slot, int64_t type) const {
    // In a one-slot row, kPBDP in slot 2 gives 1005 even though the list accepts that card.
    // kNotUsed goes on to CheckCardType, which passes it because every list contains it.
    if (slot > row_->slots && type != Ports::kNotUsed) return 1005;
    return CheckCardType(type);
  }
  // Checks one property by itself, and any key other than Card2Type counts as slot 1. Conflicts
  // between the two slots need both values and are found only in ValidateObject.
  int CheckPropertyValue(const Property& property) const override {
    const bool second = std::string_view(property.GetKey()) == "Card2Type";
    return CheckSlot(second ? 2 : 1, PropertyNumber(property));
  }

  int ValidateObject(DBase& object, Property** failing) const override {
    auto* ports = dynamic_cast<Ports*>(&object);
    if (!ports) return 0;
    // Both slots are visited even when the row has one, so that a leftover card in the second is
    // reported. The first failing slot ends the check, ahead of the comparison of the pair.
    for (int slot = 1; slot <= 2; ++slot) {
      if (const int code = CheckSlot(slot, ports->CardType(slot).GetValue())) {
        if (failing) *failing = &ports->CardType(slot);
        return code;
      }
    }
    const int32_t a = ports->Card1Type().GetValue(), b = ports->Card2Type().GetValue();
    auto ethernet = [](int32_t t) { return t == Ports::kEthernetTP || t == Ports::kEthernetCX; };
    // Two cards conflict when they are the same type or when both are Ethernet cards. kPBDP twice
    // gives 1056, and so does kEthernetTP beside kEthernetCX although the types differ; two empty
    // slots pass. The second slot is the one reported.
    if ((a == b && a != Ports::kNotUsed) || (ethernet(a) && ethernet(b))) {
      if (failing) *failing = &ports->Card2Type();
      return 1056;
    }
    return 0;
  }

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* ports = dynamic_cast<Ports*>(&object);
    if (!ports) return true;
    // One complete record goes out per slot, empty slots included, and it is sent before the next
    // begins because the same frame is reused. Only the row's own slots are sent, so a one-slot
    // row never writes Card2Type.
    for (int i = 0; i < row_->slots; ++i) {
      frame.SetStatus(TransferStatus::ExpansionPorts);
      frame.BeginRecord(RecordKind::EX);
      const int32_t type = ports->CardType(i + 1).GetValue();
      // The fields are the zero-based slot, the card code, then the card's own fields between list
      // marks. A memory card in the second slot is written as 1, 4 and the list that MemoryCodec
      // fills. The chain stops at the first write that does not succeed.
      const bool body = frame.WriteShort(i) && frame.WriteShort(kCardCodes.ToCode(type)) && frame.WriteListStart() &&
                        WriteCard(frame, *ports, i + 1, type) && frame.WriteListEnd();
      if (!body) return RefuseTooLarge(frame, "Expansion slot " + std::to_string(i + 1));
      if (!SendBuiltRecord(frame)) return false;
      if (!frame.IsGood()) return false;
    }
    return true;
  }

  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* ports = dynamic_cast<Ports*>(&object);
    if (!ports) return true;
    frame.SetStatus(TransferStatus::ExpansionPorts);
    int32_t slot = -1;
    // A slot the terminal does not have (or a negative one) is refused.
    if (!frame.ReadLong(slot) || frame.LastFieldEmpty() || slot < 0 || slot >= row_->slots) return false;
    // The slot number from the record is zero-based and the range test has already passed, so
    // adding 1 gives a slot this row has. A two-slot row takes 0 and 1, a one-slot row only 0.
    EnumProperty& type = ports->CardType(slot + 1);
    int32_t code = 0;
    // With the code missing or empty, the slot keeps the type it had, and the card fields below
    // are then read for that type.
    if (frame.ReadLong(code) && !frame.LastFieldEmpty()) type.SetValue(kCardCodes.ToValue(code));
    frame.SkipToListStart();
    uint8_t listStart = 0;
    // The list mark is consumed only if it is really next, so a record without a list does not
    // lose a byte of something else here.
    if (frame.PeekByte() == TransferFrame::kListStart) frame.ReadByte(listStart);
    // The type is taken from the property after the code has been stored, since it decides which
    // card object receives the remaining fields. Reading the list before the type would fill the
    // wrong card.
    ReadCard(frame, *ports, slot + 1, type.GetValue());
    return true;
  }

 private:
  // Finds the object that holds a card's settings, or null when the type has none to transfer.
  // Only the Profibus card is looked up by slot; the others are reached without the slot number.
  // kGA, kPI and the two Ethernet types fall to the default, so their records carry an empty list.
  DBase* CardOf(Ports& ports, int slot, int32_t type) const {
    switch (type) {
      case Ports::kPBDP: return &ports.PBDP(slot);
      case Ports::k128E: return &ports.XQ128E();
      // On a row whose list lacks k64E the result is null, so a received code 9 leaves the 64-key
      // card's fields unread.
      case Ports::k64E: return Accepts(Ports::k64E) ? &ports.XQ64E() : nullptr;
      case Ports::kMemory: return &ports.Memory();
      case Ports::k50E: {
        // The 50E card has no object of its own among the ports: its settings are those of the net
        // port in the enclosing setup. If no setup is found, the card is treated as having no
        // fields.
        DSetup* setup = FindSetupOf(ports);
        return setup ? setup->GetNetPort() : nullptr;
      }
      default: return nullptr;
    }
  }
  // A card without an object counts as written, which leaves the list empty without failing the
  // slot's record.
  bool WriteCard(TransferFrame& frame, Ports& ports, int slot, int32_t type) const {
    DBase* card = CardOf(ports, slot, type);
    return !card || card->SendRecord(frame);
  }
  // The card's result is not passed on, so the slot's Read succeeds once the slot number was
  // valid, however much of the card could be read.
  void ReadCard(TransferFrame& frame, Ports& ports, int slot, int32_t type) const {
    if (DBase* card = CardOf(ports, slot, type)) card->ReceiveRecord(frame);
  }

  // Not owned; it points to one of the constant rows below.
  const ExpansionRow* row_;
};

using enum DSetupExpansionPorts::Card;
// Each of these lists begins with kNotUsed. Without it an empty slot would fail CheckCardType with
// 1005.
constexpr int64_t kBase[] = {kNotUsed, kPBDP, k50E, k128E};
constexpr int64_t kBaseMem[] = {kNotUsed, kPBDP, k50E, k128E, kMemory};
constexpr int64_t kR900V1Cards[] = {kNotUsed, kPBDP, k50E, k128E, kMemory, kGA, kPI};
constexpr int64_t kKELVRA30Cards[] = {kNotUsed, kPBDP, kMemory};
constexpr int64_t kV4Cards[] = {kNotUsed, kPBDP, k128E, kMemory, kPI, kEthernetTP, kEthernetCX};
constexpr int64_t kR900V4Cards[] = {kNotUsed, kPBDP, k128E, kMemory, kPI, kEthernetTP, kEthernetCX, kGA};
constexpr int64_t kR900VTCards[] = {kNotUsed, kPBDP, k128E, kMemory, kPI, kEthernetTP, kEthernetCX, kGA, k64E};

constexpr PropertyDefault kSlotDefaults[] = {{.key = "Card1Type", .fromModel = &Const<DSetupExpansionPorts::kNotUsed>},
                                             {.key = "Card2Type", .fromModel = &Const<DSetupExpansionPorts::kNotUsed>}};
// Only the R900VT row may use this default, because k64E is in no other row's list and would be
// refused there.
constexpr PropertyDefault kSlotVTDefaults[] = {{.key = "Card1Type", .fromModel = &Const<DSetupExpansionPorts::k64E>}};

// The root of the chain of descriptions: every other slot row reaches this one through its base
// pointers, so a change to its code, missing-field handling or defaults can affect them all.
const ExpansionRow kSlotsR700V1_10{
    .description = {.code = "EX", .missingFields = MissingFields::Keep, .defaults = kSlotDefaults}, .slots = 2, .accepted = kBase, .checks50EController = true};
const ExpansionRow kSlotsR300V1{.description = {.base = &kSlotsR700V1_10.description},
                                .slots = 1,
                                .accepted = kBase,
                                .checks50EController = true};
const ExpansionRow kSlotsR300V1_10{.description = {.base = &kSlotsR300V1.description},
                                   .slots = 1,
                                   .accepted = kBaseMem,
                                   .checks50EController = true};
const ExpansionRow kSlotsR700V2{.description = {.base = &kSlotsR700V1_10.description},
                                .slots = 2,
                                .accepted = kBaseMem,
                                .checks50EController = true};
const ExpansionRow kSlotsR900V1{.description = {.base = &kSlotsR700V2.description},
                                .slots = 2,
                                .accepted = kR900V1Cards,
                                .checks50EController = true};
// The 50E check is left at false here and in the V4 and VT rows. Their lists do not contain k50E,
// so such a card already gets 1005 before the controller would matter.
const ExpansionRow kSlotsKELVRA30V1{
    .description = {.base = &kSlotsR700V1_10.description}, .slots = 2, .accepted = kKELVRA30Cards};
const ExpansionRow kSlotsR300V4{.description = {.base = &kSlotsR300V1_10.description}, .slots = 1, .accepted = kV4Cards};
const ExpansionRow kSlotsR700V4{.description = {.base = &kSlotsR700V2.description}, .slots = 2, .accepted = kV4Cards};
const ExpansionRow kSlotsR710V4{.description = {.base = &kSlotsR700V4.description}, .slots = 2, .accepted = kV4Cards};
const ExpansionRow kSlotsR900V4{
    .description = {.base = &kSlotsR700V4.description}, .slots = 2, .accepted = kR900V4Cards};
const ExpansionRow kSlotsR900VT{.description = {.base = &kSlotsR900V4.description, .defaults = kSlotVTDefaults},
                                .slots = 2,
                                .accepted = kR900VTCards};

// ---------------------------------------------------------------- the cards

// Reads a number into a property when the field is there and not empty;
// false when the record has ended.
bool ReadNumberInto(TransferFrame& frame, DBase& object, const char* key) {
  uint32_t v = 0;
  if (!frame.ReadDword(v)) return false;
  if (!frame.LastFieldEmpty()) SetNumberOf(object, key, v);
  return true;
}
// Follows the same convention as ReadNumberInto. The text is converted from the terminal's
// notation before it is set, and the field is consumed even when the object lacks the property.
bool ReadAddressInto(TransferFrame& frame, DBase& object, const char* key) {
  std::string text;
  if (!frame.ReadText(text)) return false;
  if (!frame.LastFieldEmpty())
    if (Property* p = FindObjectProperty(object, key)) p->SetAndGetText(ParseIOFromTerminal(text));
  return true;
}
// The inverse of ReadAddressInto. The owner takes part in the formatting, and a property that is
// missing or is not an IOProperty makes the write fail instead of leaving out a field and shifting
// those after it.
bool WriteAddress(TransferFrame& frame, const RecordCodec& codec, DBase& object, const char* key) {
  auto* io = dynamic_cast<IOProperty*>(FindObjectProperty(object, key));
  return io && frame.WriteText(FormatIOForTerminal(codec.GetOwner(), *io));
}

// The Profibus-DP card.
constexpr int64_t kAreaSizes[] = {1, 2, 4, 8, 16, 32, 64, 128};
// Only the listed powers of two pass, so 32 is accepted and 24 is not. The default of 32 must stay
// one of them.
constexpr PropertyRule kPBDPRules[] = {
    {.key = "IOAreaSize", .check = ValueCheck::OneOf, .highCode = 1005, .values = kAreaSizes}};
constexpr PropertyDefault kPBDPDefaults[] = {{.key = "IOAreaSize", .fromModel = &Const<32>},
                                             {.key = "EightBitDevsPerByte", .fromModel = &Const<1>}};
const CodecDescription kPBDPCard{.rules = kPBDPRules, .defaults = kPBDPDefaults};

class PBDPCodec : public PlainRecordCodec {
 public:
  using PlainRecordCodec::PlainRecordCodec;
  // Three fields in fixed order: a constant 0, the area size and the flag. The defaults are
  // written as 0, 32, 1, and any nonzero flag is reduced to 1.
  bool Write(TransferFrame& frame, DBase& card) const override {
    return frame.WriteDword(0) && frame.WriteDword(static_cast<uint32_t>(NumberOf(card, "IOAreaSize"))) &&
           frame.WriteWord(NumberOf(card, "EightBitDevsPerByte") ? 1 : 0);
  }
  bool Read(TransferFrame& frame, DBase& card) const override {
    // The first number has to be read to get past it, but its value is dropped. A record that ends
    // early leaves the remaining properties unchanged and is still accepted.
    uint32_t skipped = 0;
    if (frame.ReadDword(skipped) && ReadNumberInto(frame, card, "IOAreaSize")) {
      uint32_t flag = 0;
      if (frame.ReadDword(flag) && !frame.LastFieldEmpty()) SetNumberOf(card, "EightBitDevsPerByte", flag != 0);
    }
    return true;
  }
};

// The 128-key card.
int Check128E(const RecordCodec& codec, DBase& card, Property** failing) {
  auto* start = dynamic_cast<IOProperty*>(FindObjectProperty(card, "StartIO"));
  Property* keys = FindObjectProperty(card, "NumberOfKeys");
  Property* all = FindObjectProperty(card, "AllKeysOnExp");
  if (!start || !keys) return 0;
  auto fail = [&](int code, Property* p) {
    if (failing) *failing = p;
    return code;
  };
  if (const int code = CheckNotAnalogIO(codec, *start)) return fail(code, start);
  const int64_t count = PropertyNumber(*keys);
  if (count > 128) return fail(1004, keys);
  if (count > 0 && start->IsEmpty()) return fail(1028, start);
  if (!start->IsEmpty() && count == 0) return fail(1018, keys);
  // With all keys on the expansion, the card must have at least as many keys as the terminal's
  // front: 16 keys against 20 front keys gives 1003. The flag counts only where the property is
  // active, so a value left in an inactive one does no harm.
  if (all && codec.IsPropertyActive(*all) && PropertyNumber(*all) && count < codec.GetOwner().GetFrontKeyCount())
    return fail(1003, keys);
  return 0;
}
constexpr PropertyRule k128ERules[] = {{.key = "StartIO", .check = ValueCheck::Custom, .custom = &CheckNotAnalogIO},
                                       {.key = "NumberOfKeys", .check = ValueCheck::Range, .high = 128},
                                       {.key = "AllKeysOnExp", .usage = Usage::Never}};
// Names AllKeysOnExp again without Usage::Never. This is the only thing the V2 description adds to
// the V1_20 one, and it concerns the optional third field of the card's record.
constexpr PropertyRule k128EAllKeysRules[] = {{.key = "AllKeysOnExp"}};
constexpr PropertyDefault k128EDefaults[] = {{.key = "StartIO", .text = ""},
                                             {.key = "NumberOfKeys", .fromModel = &Const<0>},
                                             {.key = "AllKeysOnExp", .fromModel = &Const<0>}};
const CodecDescription k128ER700V1_20{.rules = k128ERules, .defaults = k128EDefaults};
const CodecDescription k128ER700V2{.base = &k128ER700V1_20, .rules = k128EAllKeysRules};

class XQ128ECodec : public PlainRecordCodec {
 public:
  using PlainRecordCodec::PlainRecordCodec;
  // Check128E replaces the inherited validation here; the base class version is not called.
  int ValidateObject(DBase& card, Property** failing) const override { return Check128E(*this, card, failing); }
  bool Write(TransferFrame& frame, DBase& card) const override {
    if (!WriteAddress(frame, *this, card, "StartIO") ||
        !frame.WriteDword(static_cast<uint32_t>(NumberOf(card, "NumberOfKeys"))))
      return false;
    // The third field is written only where the property is active. Read makes the same test, and
    // the two must stay alike or the terminal and the codec would disagree on the number of
    // fields.
    const Property* all = FindObjectProperty(card, "AllKeysOnExp");
    return !all || !IsPropertyActive(*all) || frame.WriteWord(PropertyNumber(*all) ? 1 : 0);
  }
  bool Read(TransferFrame& frame, DBase& card) const override {
    // The fields are read in the order they were written, and each is tried only if the one before
    // it was there. A shorter record therefore keeps the old values of the rest.
    if (ReadAddressInto(frame, card, "StartIO") && ReadNumberInto(frame, card, "NumberOfKeys")) {
      const Property* all = FindObjectProperty(card, "AllKeysOnExp");
      uint32_t flag = 0;
      if (all && IsPropertyActive(*all) && frame.ReadDword(flag) && !frame.LastFieldEmpty())
        SetNumberOf(card, "AllKeysOnExp", flag != 0);
    }
    return true;
  }
};

// The 64-key card.
constexpr PropertyRule k64ERules[] = {{.key = "StartIO", .check = ValueCheck::Custom, .custom = &CheckNotAnalogIO},
                                      {.key = "StartIOLed", .check = ValueCheck::Custom, .custom = &CheckNotAnalogIO}};
constexpr PropertyDefault k64EDefaults[] = {{.key = "StartIO", .text = ""}, {.key = "StartIOLed", .text = ""}};
const CodecDescription k64ECard{.rules = k64ERules, .defaults = k64EDefaults};

class XQ64ECodec : public PlainRecordCodec {
 public:
  using PlainRecordCodec::PlainRecordCodec;
  int ValidateObject(DBase& card, Property** failing) const override {
    // The inherited validation runs first, so its errors take precedence over the missing-address
    // error below.
    if (const int code = PlainRecordCodec::ValidateObject(card, failing)) return code;
    // Both addresses are required, unlike the 128-key card, which may go without one when it has
    // no keys. StartIO is tested first and is the one reported when both are empty.
    for (const char* key : {"StartIO", "StartIOLed"}) {
      auto* io = dynamic_cast<IOProperty*>(FindObjectProperty(card, key));
      if (io && io->IsEmpty()) {
        if (failing) *failing = io;
        return 1028;
      }
    }
    return 0;
  }
  bool Write(TransferFrame& frame, DBase& card) const override {
    return WriteAddress(frame, *this, card, "StartIO") && WriteAddress(frame, *this, card, "StartIOLed");
  }
  bool Read(TransferFrame& frame, DBase& card) const override {
    // The LED address is read only when the first field was present. An empty first field still
    // counts as present, so the second keeps its place.
    if (ReadAddressInto(frame, card, "StartIO")) ReadAddressInto(frame, card, "StartIOLed");
    return true;
  }
};

// The memory card.
constexpr uint32_t k4MB = 4194304, k8MB = 8388608;
constexpr PropertyDefault kMemoryDefaults[] = {{.key = "Use", .fromModel = &Const<2>},
                                               {.key = "Manufacturer", .fromModel = &Const<1>},
                                               {.key = "Size", .fromModel = &Const<1>}};
// There are no rules of its own here: the codec forces values into range while writing and
// reading.
const CodecDescription kMemoryCard{.defaults = kMemoryDefaults};

class MemoryCodec : public PlainRecordCodec {
 public:
  using PlainRecordCodec::PlainRecordCodec;
  bool Write(TransferFrame& frame, DBase& card) const override {
    const int64_t size = NumberOf(card, "Size");
    // Use becomes 1 for a memory expansion and 2 for everything else. The next two fields are
    // constants, not taken from the card, and Read discards what it receives in their place.
    return frame.WriteShort(NumberOf(card, "Use") == DSetupCardMemory::kMemoryExpansion ? 1 : 2) &&
           frame.WriteShort(1) && frame.WriteShort(0x3D3D) &&
           frame.WriteDword(size == 1 ? k4MB : size == 2 ? k8MB : 0);
  }
  bool Read(TransferFrame& frame, DBase& card) const override {
    int32_t use = 0, value = 0;
    if (!frame.ReadLong(use)) return true;
    // Any number other than 1 is taken as 2, so the property can only receive one of these two
    // values.
    if (!frame.LastFieldEmpty()) SetNumberOf(card, "Use", use == 1 ? 1 : 2);
    if (!frame.ReadLong(value)) return true;
    // Manufacturer is set to 1 whatever number arrived, matching the constant that Write sends.
    SetNumberOf(card, "Manufacturer", 1);
    uint32_t bytes = 0;
    const bool device = frame.ReadLong(value);
    const bool sized = device && frame.ReadDword(bytes);
    // Only exactly 8388608 bytes gives size 2; every other number gives 1, so a size sent as 0
    // comes back as 1. If the record ends just before the byte count, the size also becomes 1, and
    // if it ends one field earlier, the property is left alone.
    if (device || sized) SetNumberOf(card, "Size", sized && bytes == k8MB ? 2 : 1);
    return true;
  }
};

// The row is a template argument, so each instance is a plain function that needs only the owner
// and can be stored in the table below. The caller owns the codec it returns.
template <const ExpansionRow& R>
std::unique_ptr<RecordCodec> MakeSlots(TerminalModel& owner) {
  return std::make_unique<ExpansionPortsCodec>(owner, R);
}
// Works like MakeSlots with the codec class as a second argument, which lets one class serve
// several descriptions, as XQ128ECodec does for V1_20 and V2.
template <const CodecDescription& D, class Codec>
std::unique_ptr<RecordCodec> MakeCard(TerminalModel& owner) {
  return std::make_unique<Codec>(owner, D);
}

// A new row or card description takes effect only once it is entered here, since the table is the
// only thing that refers to the factories. The name and the row are paired by hand and must be
// kept in step.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DSetupExpansionPortsCodecR700V1_10", &MakeSlots<kSlotsR700V1_10>},
    {"DSetupExpansionPortsCodecR300V1", &MakeSlots<kSlotsR300V1>},
    {"DSetupExpansionPortsCodecR300V1_10", &MakeSlots<kSlotsR300V1_10>},
    {"DSetupExpansionPortsCodecR700V2", &MakeSlots<kSlotsR700V2>},
    {"DSetupExpansionPortsCodecR900V1", &MakeSlots<kSlotsR900V1>},
    {"DSetupExpansionPortsCodecKELVRA30V1", &MakeSlots<kSlotsKELVRA30V1>},
    {"DSetupExpansionPortsCodecR300V4", &MakeSlots<kSlotsR300V4>},
    {"DSetupExpansionPortsCodecR700V4", &MakeSlots<kSlotsR700V4>},
    {"DSetupExpansionPortsCodecR710V4", &MakeSlots<kSlotsR710V4>},
    {"DSetupExpansionPortsCodecR900V4", &MakeSlots<kSlotsR900V4>},
    {"DSetupExpansionPortsCodecR900VT", &MakeSlots<kSlotsR900VT>},
    {"DSetupCardPBDPCodecR700V1_10", &MakeCard<kPBDPCard, PBDPCodec>},
    {"DSetupCardXQ128ECodecR700V1_20", &MakeCard<k128ER700V1_20, XQ128ECodec>},
    {"DSetupCardXQ128ECodecR700V2", &MakeCard<k128ER700V2, XQ128ECodec>},
    {"DSetupCardXQ64ECodecR900VT", &MakeCard<k64ECard, XQ64ECodec>},
    {"DSetupCardMemoryCodecR300V1_10", &MakeCard<kMemoryCard, MemoryCodec>},
};

}  // namespace

// Replaces whatever was installed before without deleting it, so the caller keeps ownership and
// must install null or another object before destroying this one.
void ControllerSelection::Install(ControllerSelection* selection) { InstalledSelection() = selection; }
ControllerSelection* ControllerSelection::Installed() { return InstalledSelection(); }

// The span refers to the constant table itself, which exists for the whole run, so callers may
// keep it.
std::span<const BuiltCodecFamily> setupcodec::ExpansionFamilies() { return kFamilies; }
