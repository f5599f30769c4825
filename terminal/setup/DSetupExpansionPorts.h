#pragma once
// The expansion slots of the terminal: which card of the XQB family sits in
// each of the two slots, the setups of the configurable cards (fieldbus,
// expansion keyboard, keyboard and LED, memory), and the ports a slot's card
// offers to the port selection.

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"
#include "terminal/setup/SetupProperties.h"

// ---- The card setups; printed only inside the expansion-slot listing ----

class DSetupCardPBDP : public SetupPart<DSetupCardPBDP, CodecGetter::DSetupCardPBDPCodec> {
  JV_DECLARE_DATA_CLASS(DSetupCardPBDP)

 public:
  static constexpr int kTypeId = 82;
  DSetupCardPBDP() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  UIntProperty& IOAreaSize() { return m_IOAreaSize; }
  BoolProperty& EightBitDevsPerByte() { return m_EightBitDevsPerByte; }

  static const PropertyDesc kIOAreaSize, kEightBitDevsPerByte;

 private:
  AlwaysActive<UIntProperty> m_IOAreaSize{kIOAreaSize};
  BoolProperty m_EightBitDevsPerByte{kEightBitDevsPerByte};
};

// The three cards below keep their values over a reset.
class DSetupCardXQ128E : public SetupPart<DSetupCardXQ128E, CodecGetter::DSetupCardXQ128ECodec> {
  JV_DECLARE_DATA_CLASS(DSetupCardXQ128E)

 public:
  static constexpr int kTypeId = 83;
  DSetupCardXQ128E() { FinishConstruction(); }
  void Reset() override { DSetupObject::Reset(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  IOProperty& StartIO() { return m_StartIO; }
  UIntProperty& NumberOfKeys() { return m_NumberOfKeys; }
  BoolProperty& AllKeysOnExp() { return m_AllKeysOnExp; }

  static const PropertyDesc kStartIO, kNumberOfKeys, kAllKeysOnExp;

 private:
  AlwaysActive<IOProperty> m_StartIO{kStartIO};
  UIntProperty m_NumberOfKeys{kNumberOfKeys};
  BoolProperty m_AllKeysOnExp{kAllKeysOnExp};
};

class DSetupCardXQ64E : public SetupPart<DSetupCardXQ64E, CodecGetter::DSetupCardXQ64ECodec> {
  JV_DECLARE_DATA_CLASS(DSetupCardXQ64E)

 public:
  static constexpr int kTypeId = 84;
  DSetupCardXQ64E() { FinishConstruction(); }
  void Reset() override { DSetupObject::Reset(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  IOProperty& StartIO() { return m_StartIO; }
  IOProperty& StartIOLed() { return m_StartIOLed; }

  static const PropertyDesc kStartIO, kStartIOLed;

 private:
  AlwaysActive<IOProperty> m_StartIO{kStartIO};
  AlwaysActive<IOProperty> m_StartIOLed{kStartIOLed};
};

class DSetupCardMemory : public SetupPart<DSetupCardMemory, CodecGetter::DSetupCardMemoryCodec> {
  JV_DECLARE_DATA_CLASS(DSetupCardMemory)

 public:
  static constexpr int kTypeId = 86;
  // The card extends the project memory (the other use is a backup).
  static constexpr int32_t kMemoryExpansion = 1;
  DSetupCardMemory() { FinishConstruction(); }
  void Reset() override { DSetupObject::Reset(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  // 4194304 for size 1, 8388608 for size 2, else 0.
  int32_t GetSizeInBytes() const;

  EnumProperty& Use() { return m_Use; }
  EnumProperty& Manufacturer() { return m_Manufacturer; }
  EnumProperty& Size() { return m_Size; }

  static const EnumChoiceTable kUses, kManufacturers, kSizes;
  static const PropertyDesc kUse, kManufacturer, kSize;

 private:
  EnumProperty m_Use{kUse};
  EnumProperty m_Manufacturer{kManufacturer};
  EnumProperty m_Size{kSize};
};

// ---- The slots ----

// The card kind of a slot; a value is acceptable when the codec accepts a
// probe with the keyword "CardType" holding it.
class CardKindProperty : public AlwaysActive<EnumProperty> {
 public:
  using AlwaysActive::AlwaysActive;
  bool IsValidValue(int32_t v) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<CardKindProperty>(*this); }
};

class DSetupExpansionPorts : public SetupPart<DSetupExpansionPorts, CodecGetter::DSetupExpansionPortsCodec> {
  JV_DECLARE_DATA_CLASS(DSetupExpansionPorts)

 public:
  static constexpr int kTypeId = 81;
  // Card kinds.
  enum Card : int32_t {
    kNotUsed = 1,
    kPBDP = 2,
    k50E = 3,
    k128E = 4,
    k64E = 5,
    kMemory = 6,
    kGA = 7,
    kPI = 8,
    kEthernetTP = 9,
    kEthernetCX = 10,
  };

  DSetupExpansionPorts();

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override;
  bool Compare(const DBase& other) override;
  bool Validate(Property** failing) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
  bool RemoveUnsupported(bool remove) override;
  bool ConvertIOAddresses() override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The port code the card in slot 1 or 2 offers at port kind 1 (RS-232),
  // 2 (RS-422) or 3 (parallel); 0 when it offers none there, for another
  // slot or kind, and on a terminal without expansion slots.
  int GetSlotCapability(int slot, int portKind) const;
  // The number of slots of the current terminal (0 without expansion slots).
  static int GetSlotCount();
  // Makes a slot offer the port code (4-13): true when one does already, or
  // when the card that has the port could go into a free slot and went
  // there; false (nothing changed) otherwise.
  bool OfferPort(int32_t portCode);

  EnumProperty& Card1Type() { return m_Card1Type; }
  EnumProperty& Card2Type() { return m_Card2Type; }
  EnumProperty& CardType(int slot) { return slot == 2 ? m_Card2Type : m_Card1Type; }
  // The setup of the card in slot 1 or 2 (null when its kind has none); two
  // slots with the same keyboard or memory card share one setup.
  DSetupObject* GetCardSetup(int slot) const;
  DSetupCardPBDP& PBDP(int slot) { return pbdp_[slot == 2 ? 1 : 0]; }
  DSetupCardXQ128E& XQ128E() { return xq128e_; }
  DSetupCardXQ64E& XQ64E() { return xq64e_; }
  DSetupCardMemory& Memory() { return memory_; }

  static const EnumChoiceTable kCardKinds;
  static const PropertyDesc kCard1Type, kCard2Type, kCardType;

 private:
  // The five card setups in their owned order.
  static constexpr int kOwnedCards = 5;
  DSetupObject* OwnedCard(int i) const;
  void AdoptCards();

  CardKindProperty m_Card1Type{kCard1Type, kNotUsed};
  CardKindProperty m_Card2Type{kCard2Type, kNotUsed};
  // Created and deleted with the object, never replaced. Mutable: the
  // const queries hand them out.
  mutable DSetupCardPBDP pbdp_[2];
  mutable DSetupCardXQ128E xq128e_;
  mutable DSetupCardXQ64E xq64e_;
  mutable DSetupCardMemory memory_;
  // The slot the next "SetupCardPBDP" section of an import goes to.
  int nextPBDPSlot_ = 1;
};
