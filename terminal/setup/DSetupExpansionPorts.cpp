/*
 * Keeps which card sits in each of two slots, holds the setups that belong to the cards, and
 * answers which ports the cards give. A slot's value chooses the setup: GetCardSetup maps the card
 * kind to one of five setups held by value, and comparing, validating, address work and printing
 * go through it. Storing, copying and text files go through OwnedCard and take all five instead,
 * so a setup's values outlast its card's removal from the slot. The current terminal's codec
 * decides the slot count and which card kinds are accepted.
 */
#include "terminal/setup/DSetupExpansionPorts.h"

#include <algorithm>
#include <iterator>

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "model/core/TextFileContext.h"
#include "terminal/setup/SetupRules.h"

namespace {
constexpr CodecGetter kPortsGetter = CodecGetter::DSetupExpansionPortsCodec;
constexpr RulesGetter kPortsRules = &SetupCodecOf<kPortsGetter>;
constexpr RulesGetter kPBDPRules = &SetupCodecOf<CodecGetter::DSetupCardPBDPCodec>;
constexpr RulesGetter kXQ128ERules = &SetupCodecOf<CodecGetter::DSetupCardXQ128ECodec>;
constexpr RulesGetter kXQ64ERules = &SetupCodecOf<CodecGetter::DSetupCardXQ64ECodec>;
constexpr RulesGetter kMemoryRules = &SetupCodecOf<CodecGetter::DSetupCardMemoryCodec>;

// The port codes a card offers at port kinds 1, 2 and 3 (0: none).
struct CardPorts {
  int32_t card;
  int codes[3];
};
// The column is the port kind less 1, so k50E at kind 2 gives 5. Each code other than 0 stands in
// one row only, which lets OfferPort find the one card for a code. Kinds without a row offer no
// port.
constexpr CardPorts kCardPorts[] = {
    {DSetupExpansionPorts::kPBDP, {11, 0, 0}},      {DSetupExpansionPorts::k50E, {4, 5, 6}},
    {DSetupExpansionPorts::kPI, {7, 8, 9}},         {DSetupExpansionPorts::kGA, {10, 0, 0}},
    {DSetupExpansionPorts::kEthernetTP, {12, 0, 0}}, {DSetupExpansionPorts::kEthernetCX, {13, 0, 0}},
};
}  // namespace

// ---------------------------------------------------------------- PBDP

const PropertyDesc DSetupCardPBDP::kIOAreaSize{.key = "IOAreaSize", .rules = kPBDPRules};
const PropertyDesc DSetupCardPBDP::kEightBitDevsPerByte{.key = "EightBitDevsPerByte"};

JV_IMPLEMENT_DATA_CLASS(DSetupCardPBDP)

bool DSetupCardPBDP::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupCardPBDP;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_IOAreaSize>(), Prop<C, &C::m_EightBitDevsPerByte>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupCardPBDP::ListingItems() {
  using C = DSetupCardPBDP;
  static constexpr SetupListItem items[] = {
      ListItem<C, &C::m_IOAreaSize>(SetupListKind::Value, 11633),
      ListChoiceText<C, &C::m_EightBitDevsPerByte>(11634, "8", "1"),
  };
  return items;
}

// ---------------------------------------------------------------- XQ128E

const PropertyDesc DSetupCardXQ128E::kStartIO{.key = "StartIO", .rules = kXQ128ERules};
const PropertyDesc DSetupCardXQ128E::kNumberOfKeys{.key = "NumberOfKeys"};
const PropertyDesc DSetupCardXQ128E::kAllKeysOnExp{.key = "AllKeysOnExp", .rules = kXQ128ERules};

JV_IMPLEMENT_DATA_CLASS(DSetupCardXQ128E)

bool DSetupCardXQ128E::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupCardXQ128E;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_StartIO>(), Prop<C, &C::m_NumberOfKeys>(),
                                       Prop<C, &C::m_AllKeysOnExp>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupCardXQ128E::ListingItems() {
  using C = DSetupCardXQ128E;
  using K = SetupListKind;
  static constexpr SetupListItem items[] = {
      ListItem<C, &C::m_StartIO>(K::IO, 11664),
      ListItem<C, &C::m_NumberOfKeys>(K::Value, 11665),
      ListItem<C, &C::m_AllKeysOnExp>(K::YesNo, 11666),
  };
  return items;
}

// ---------------------------------------------------------------- XQ64E

// Both addresses go to the codec's one start-address check.
const PropertyDesc DSetupCardXQ64E::kStartIO{.key = "StartIO", .rules = kXQ64ERules};
const PropertyDesc DSetupCardXQ64E::kStartIOLed{.key = "StartIOLed", .rules = kXQ64ERules};

JV_IMPLEMENT_DATA_CLASS(DSetupCardXQ64E)

bool DSetupCardXQ64E::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupCardXQ64E;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_StartIO>(), Prop<C, &C::m_StartIOLed>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupCardXQ64E::ListingItems() {
  using C = DSetupCardXQ64E;
  using K = SetupListKind;
  // The string table has no texts for these two labels.
  static constexpr SetupListItem items[] = {
      ListItem<C, &C::m_StartIO>(K::IO, 11667),
      ListItem<C, &C::m_StartIOLed>(K::IO, 11668),
  };
  return items;
}

// ---------------------------------------------------------------- memory card

const EnumChoiceTable DSetupCardMemory::kUses{{1, "MemExp", 11904, nullptr}, {2, "Backup", 11905, nullptr}};
const EnumChoiceTable DSetupCardMemory::kManufacturers{{1, "AMD", 11920, nullptr}};
const EnumChoiceTable DSetupCardMemory::kSizes{{1, "4MB", 11936, nullptr}, {2, "8MB", 11937, nullptr}};
const PropertyDesc DSetupCardMemory::kUse{.key = "Use", .rules = kMemoryRules, .choices = &kUses};
const PropertyDesc DSetupCardMemory::kManufacturer{.key = "Manufacturer", .rules = kMemoryRules,
                                                   .choices = &kManufacturers};
const PropertyDesc DSetupCardMemory::kSize{.key = "Size", .rules = kMemoryRules, .choices = &kSizes};

JV_IMPLEMENT_DATA_CLASS(DSetupCardMemory)

bool DSetupCardMemory::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupCardMemory;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_Use>(), Prop<C, &C::m_Manufacturer>(), Prop<C, &C::m_Size>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupCardMemory::ListingItems() {
  using C = DSetupCardMemory;
  using K = SetupListKind;
  static constexpr SetupListItem items[] = {
      ListItem<C, &C::m_Use>(K::Value, 11680),
      ListItem<C, &C::m_Manufacturer>(K::Value, 11681),
      ListItem<C, &C::m_Size>(K::Value, 11682),
  };
  return items;
}

// The property holds the number of the choice, not megabytes: choice 2 is "8MB", and 8 * 1048576
// is 0x800000. A new entry in kSizes needs a case here too, or its size counts as 0.
int32_t DSetupCardMemory::GetSizeInBytes() const {
  switch (m_Size.GetValue()) {
    case 1: return 0x400000;
    case 2: return 0x800000;
    default: return 0;
  }
}

// ---------------------------------------------------------------- the slots

const EnumChoiceTable DSetupExpansionPorts::kCardKinds{
    {kNotUsed, "Not used", 11020, nullptr},         {kPBDP, "XQB-PBDP", 11021, nullptr},
    {k50E, "XQB-50E", 11022, nullptr},              {k128E, "XQB-128E", 11023, nullptr},
    {kMemory, "XQB-MEM", 11024, nullptr},           {kGA, "XQB-GA", 11025, nullptr},
    {kPI, "XQB-PI", 11026, nullptr},                {kEthernetTP, "XQB_Ethernet_TP", 11027, nullptr},
    {kEthernetCX, "XQB_Ethernet_CX", 11028, nullptr}, {k64E, "XQB-64E", 11029, nullptr}};
// The two slots have their own keys but share one choice table. kCardType belongs to no slot: it
// is the descriptor of the probe in CardKindProperty::IsValidValue.
const PropertyDesc DSetupExpansionPorts::kCard1Type{.key = "Card1Type", .rules = kPortsRules, .choices = &kCardKinds};
const PropertyDesc DSetupExpansionPorts::kCard2Type{.key = "Card2Type", .rules = kPortsRules, .choices = &kCardKinds};
const PropertyDesc DSetupExpansionPorts::kCardType{.key = "CardType", .rules = kPortsRules, .choices = &kCardKinds};

// The same class serves both slots, so the address of the descriptor tells which slot this is. In
// the second slot of a one-slot terminal kNotUsed still goes on to the codec's check; other kinds
// fail at once.
bool CardKindProperty::IsValidValue(int32_t v) const {
  // A terminal of one slot has no card in the second.
  if (&GetDesc() == &DSetupExpansionPorts::kCard2Type && v != DSetupExpansionPorts::kNotUsed &&
      DSetupExpansionPorts::GetSlotCount() == 1)
    return false;
  EnumProperty probe(DSetupExpansionPorts::kCardType, v);
  return CheckWithRules(probe);
}

JV_IMPLEMENT_DATA_CLASS(DSetupExpansionPorts)

DSetupExpansionPorts::DSetupExpansionPorts() {
  AdoptCards();
  FinishConstruction();
}

// The setups are members, so their owner can be set once: later copies and imports fill them in
// place and do not replace them.
void DSetupExpansionPorts::AdoptCards() {
  for (int i = 0; i < kOwnedCards; ++i) OwnedCard(i)->SetOwner(this);
}

// This order is also the order of the setups in the archive and in the exported text. Changing it
// would change the layout of stored data. The index must stay below kOwnedCards, as the null of
// the default case is not checked by the loops.
DSetupObject* DSetupExpansionPorts::OwnedCard(int i) const {
  switch (i) {
    case 0: return &pbdp_[0];
    case 1: return &pbdp_[1];
    case 2: return &xq128e_;
    case 3: return &xq64e_;
    case 4: return &memory_;
    default: return nullptr;
  }
}

// Each slot has its own PBDP setup, so that pointer differs by slot; the other setups exist once.
// Callers must expect null, for example for k50E or an empty slot, unless they have tested the
// kind first.
DSetupObject* DSetupExpansionPorts::GetCardSetup(int slot) const {
  if (slot != 1 && slot != 2) return nullptr;
  switch ((slot == 1 ? m_Card1Type : m_Card2Type).GetValue()) {
    case kPBDP: return &pbdp_[slot - 1];
    case k128E: return &xq128e_;
    case k64E: return &xq64e_;
    case kMemory: return &memory_;
    default: return nullptr;
  }
}

bool DSetupExpansionPorts::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupExpansionPorts;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_Card1Type>(), Prop<C, &C::m_Card2Type>()};
  return WalkRows(rows, object, index, entry);
}

// Without a codec there are no slots. A codec that does not implement the expansion rules counts
// as having two.
int DSetupExpansionPorts::GetSlotCount() {
  RecordCodec* codec = CurrentSetupCodec(kPortsGetter);
  if (!codec) return 0;
  auto* rules = dynamic_cast<const DSetupExpansionPortsRules*>(codec);
  return rules ? rules->GetExpansionSlotCount() : 2;
}

// Example: with kPI in slot 1, kind 3 reads codes[2] and gives 9. The range test on the kind comes
// first because it becomes the array index.
int DSetupExpansionPorts::GetSlotCapability(int slot, int portKind) const {
  if (!Codec() || (slot != 1 && slot != 2) || portKind < 1 || portKind > 3) return 0;
  int32_t card = (slot == 1 ? m_Card1Type : m_Card2Type).GetValue();
  for (const CardPorts& row : kCardPorts)
    if (row.card == card) return row.codes[portKind - 1];
  return 0;
}

// Looks first at the cards already in place, so a slot is filled only when none of them has the
// port. The code must not be 0, since 0 marks a missing port in the table. With no slots neither
// loop runs and the result is false.
bool DSetupExpansionPorts::OfferPort(int32_t portCode) {
  const int slots = GetSlotCount();
  for (int slot = 1; slot <= slots; ++slot)
    for (int kind = 1; kind <= 3; ++kind)
      if (GetSlotCapability(slot, kind) == portCode) return true;
  // Example: code 5 is found in the row of k50E, so that card is tried in slot 1 and then in slot
  // 2.
  for (const CardPorts& row : kCardPorts) {
    if (std::find(std::begin(row.codes), std::end(row.codes), portCode) == std::end(row.codes)) continue;
    for (int slot = 1; slot <= slots; ++slot) {
      EnumProperty& type = CardType(slot);
      // A card in place is not pushed out, and the new one must pass the slot's own check, which
      // includes the codec's.
      if (type.GetValue() != kNotUsed || !type.IsValidValue(row.card)) continue;
      type.SetValue(row.card);
      return true;
    }
  }
  return false;
}

// The slot kinds come first, then a fixed sequence of setups, so the layout does not depend on
// which cards are in use.
void DSetupExpansionPorts::Serialize(Archive& ar) {
  SetupPart::Serialize(ar);
  // All five setups, whatever the slots hold.
  for (int i = 0; i < kOwnedCards; ++i) setuppart::SerializePart(ar, *OwnedCard(i), this);
}

// Copies values between setups of the same position, leaving ownership as it is. From an object of
// another type the setups take nothing.
DBase* DSetupExpansionPorts::CopyFrom(const DBase& other) {
  SetupPart::CopyFrom(other);
  if (auto* o = dynamic_cast<const DSetupExpansionPorts*>(&other))
    for (int i = 0; i < kOwnedCards; ++i) OwnedCard(i)->CopyFrom(*o->OwnedCard(i));
  return this;
}

// Setups count only while their card is in a slot, so leftover values of a card not in use make no
// difference. After a first difference the loop goes on only when verify reporting is on, to
// report the later ones too.
bool DSetupExpansionPorts::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DSetupExpansionPorts*>(&other);
  if (!o) return ReportValidation(false, nullptr);
  // The walker takes a non-const object, hence the cast.
  bool equal = CompareProperties(*this, const_cast<DSetupExpansionPorts&>(*o), &OwnPropertyWalker);
  for (int slot = 1; slot <= 2 && (equal || IsVerifyReporting()); ++slot) {
    DSetupObject* mine = GetCardSetup(slot);
    DSetupObject* theirs = o->GetCardSetup(slot);
    if (mine && theirs && !mine->Compare(*theirs)) equal = false;
  }
  return ReportValidation(equal, nullptr);
}

// A failure of the slot values ends the check at once. A failure in one card's setup does not: the
// other slot is still checked.
bool DSetupExpansionPorts::Validate(Property** failing) {
  if (!setuppart::ValidateWithCodec(*this, Codec(), failing)) return false;
  bool valid = true;
  for (int slot = 1; slot <= 2; ++slot) {
    DSetupObject* card = GetCardSetup(slot);
    if (card && !card->Validate(failing)) valid = false;
  }
  return valid;
}

// The setups go into a nested level, each followed by an empty line. The first failure ends the
// loop, but the level is still left so that enter and leave stay paired. Slot 1's PBDP section
// comes before slot 2's, the order ImportText relies on.
bool DSetupExpansionPorts::ExportText(TextFileContext& ctx) {
  if (!SetupPart::ExportText(ctx)) return false;
  ctx.WriteEmptyLine();
  ctx.EnterSection();
  bool ok = true;
  for (int i = 0; i < kOwnedCards && ok; ++i) {
    ok = OwnedCard(i)->ExportText(ctx);
    ctx.WriteEmptyLine();
  }
  ctx.LeaveSection();
  return ok;
}

// The first taker ends the search. A key that two setups have, such as StartIO, is offered to the
// XQ128E before the XQ64E.
bool DSetupExpansionPorts::ImportLine(TextFileContext& ctx) {
  if (SetupPart::ImportLine(ctx)) return true;
  for (int i = 0; i < kOwnedCards; ++i)
    if (OwnedCard(i)->ImportLine(ctx)) return true;
  return false;
}

bool DSetupExpansionPorts::ImportText(TextFileContext& ctx) {
  // Each file begins with slot 1: a file this program writes holds both
  // sections, an older one may hold only the first.
  nextPBDPSlot_ = 1;
  SetupPart::ImportText(ctx);
  // Gives each nested section its target by type id; null means that no setup here belongs to it.
  setuppart::ImportPartSections(ctx, [this](int typeId) -> DBase* {
    switch (typeId) {
      case DSetupCardPBDP::kTypeId: {
        DBase* card = &pbdp_[nextPBDPSlot_ - 1];
        // PBDP sections carry no slot number here, so they are dealt out in turn: the first to
        // slot 1, the second to slot 2, a third to slot 1 again.
        nextPBDPSlot_ = nextPBDPSlot_ == 1 ? 2 : 1;
        return card;
      }
      case DSetupCardXQ128E::kTypeId: return &xq128e_;
      case DSetupCardXQ64E::kTypeId: return &xq64e_;
      case DSetupCardMemory::kTypeId: return &memory_;
      default: return nullptr;
    }
  });
  return true;
}

bool DSetupExpansionPorts::RemoveUnsupported(bool remove) {
  // The codec test is needed because GetSlotCount also gives 0 without a codec, and slot 2 would
  // then be emptied for no reason.
  if (Codec() && GetSlotCount() < 2) m_Card2Type.SetValue(kNotUsed);
  bool result = SetupPart::RemoveUnsupported(remove);
  // The call stands left of the || so that it runs for each setup, even when the result is already
  // true.
  for (int i = 0; i < kOwnedCards; ++i) result = OwnedCard(i)->RemoveUnsupported(remove) || result;
  return result;
}

// The cards in the slots hold the start addresses: after a driver change
// they are converted like every other address of the project.
bool DSetupExpansionPorts::ConvertIOAddresses() {
  if (!SetupPart::ConvertIOAddresses()) return false;
  for (int slot = 1; slot <= 2; ++slot) {
    int32_t card = CardType(slot).GetValue();
    // Only these two kinds have address properties in their setups. They also always have a setup,
    // so the pointer below needs no null check.
    if (card != k128E && card != k64E) continue;
    // With k128E in both slots, a second pass would convert addresses that are already converted.
    if (slot == 2 && CardType(1).GetValue() == card) continue;  // one shared setup
    if (!GetCardSetup(slot)->ConvertIOAddresses()) return false;
  }
  return true;
}

// Goes by slot, so addresses of a keyboard card that is in neither slot are not collected.
bool DSetupExpansionPorts::CollectIOReferences(IOReferenceList& list) {
  for (int slot = 1; slot <= 2; ++slot) {
    int32_t card = CardType(slot).GetValue();
    if ((card == k128E || card == k64E) && !GetCardSetup(slot)->CollectIOReferences(list)) return false;
  }
  return true;
}

// Prints one line per slot, with the slot number joined to the label, and below it the card's own
// listing if the terminal supports that setup. Cards without a setup get the line alone. A print
// call that returns false ends the whole listing.
bool DSetupExpansionPorts::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (!setuppart::PrintListItem(*this, ctx, ListHeading(11616))) return false;
  const std::string label = LoadOemString(11617);
  for (int slot = 1; slot <= 2; ++slot) {
    if (slot == 2 && !ctx.PrintLine("")) return false;
    if (!ctx.PrintLabelValue(label + std::to_string(slot), CardType(slot).ToString())) return false;
    DSetupObject* card = GetCardSetup(slot);
    if (card && card->IsSupported() && !card->PrintBody(ctx, extent, options)) return false;
  }
  return true;
}
