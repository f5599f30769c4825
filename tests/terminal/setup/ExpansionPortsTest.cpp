// The expansion slots and the card setups: the ports a card offers, the
// five card setups in archive and text file, which cards are compared,
// validated and converted, the terminal change and the memory card's size.

#include <gtest/gtest.h>

#include "SetupFixtures.h"
#include "model/core/IOReferenceList.h"
#include "terminal/models/ModelClasses.h"
#include "support/PrintToText.h"

namespace setuptest {
namespace {

using Ports = DSetupExpansionPorts;

// Notes the address of each reference in the order of the calls, so a test can check which
// references are visited and in what sequence. It keeps strings, so later changes to the ports do
// not alter the result.
class CollectingList : public IOReferenceList {
 public:
  bool AddReference(DBase&, IOProperty& p) override {
    addresses.push_back(p.GetAddress());
    return true;
  }
  std::vector<std::string> addresses;
};

TEST_F(SetupTest, ASlotOffersThePortsOfItsCard) {
  Ports ports;
  struct Case {
    int32_t card;
    int codes[3];
  };
  // The codes stand in the order of kinds 1 to 3, and 0 means that the card has no port of that
  // kind. For k50E, kind 2 is read from codes[1] and gives 5.
  const Case cases[] = {
      {Ports::kNotUsed, {0, 0, 0}},    {Ports::kPBDP, {11, 0, 0}},      {Ports::k50E, {4, 5, 6}},
      {Ports::k128E, {0, 0, 0}},       {Ports::k64E, {0, 0, 0}},        {Ports::kMemory, {0, 0, 0}},
      {Ports::kGA, {10, 0, 0}},        {Ports::kPI, {7, 8, 9}},         {Ports::kEthernetTP, {12, 0, 0}},
      {Ports::kEthernetCX, {13, 0, 0}},
  };
  for (const Case& c : cases) {
    // Both slots get the same card, so the expected code may depend on the card and the kind but
    // not on the slot.
    ports.Card1Type().SetValue(c.card);
    ports.Card2Type().SetValue(c.card);
    for (int kind = 1; kind <= 3; ++kind) {
      EXPECT_EQ(ports.GetSlotCapability(1, kind), c.codes[kind - 1]) << c.card << "/" << kind;
      EXPECT_EQ(ports.GetSlotCapability(2, kind), c.codes[kind - 1]) << c.card << "/" << kind;
    }
  }
  ports.Card1Type().SetValue(Ports::k50E);
  EXPECT_EQ(ports.GetSlotCapability(1, 3), 6);
  // Slots count from 1 to 2 and kinds from 1 to 3. Anything outside gives 0, the same answer as
  // for a port the card does not have.
  EXPECT_EQ(ports.GetSlotCapability(0, 1), 0);
  EXPECT_EQ(ports.GetSlotCapability(3, 1), 0);
  EXPECT_EQ(ports.GetSlotCapability(1, 0), 0);
  EXPECT_EQ(ports.GetSlotCapability(1, 4), 0);
  ports.Card1Type().SetValue(Ports::kGA);
  EXPECT_EQ(ports.GetSlotCapability(1, 3), 0);
  ports.Card1Type().SetValue(0);
  EXPECT_EQ(ports.GetSlotCapability(1, 1), 0);
  // A terminal without expansion slots offers nothing.
  ports.Card1Type().SetValue(Ports::k50E);
  // The card stays in slot 1, but the slots themselves come from the terminal's codec. Without it
  // even kind 1 of k50E, which gave 4 before, gives 0.
  terminal.Drop(CodecGetter::DSetupExpansionPortsCodec);
  EXPECT_EQ(ports.GetSlotCapability(1, 1), 0);
  EXPECT_EQ(Ports::GetSlotCount(), 0);
}

TEST_F(SetupTest, TheArchiveHoldsAllFiveCardSetupsWhateverTheSlotsHold) {
  Ports ports;
  // Each setup gets a different value, so a setup that is left out or read in the wrong order
  // shows up. The slots stay unused on purpose: what is stored must not depend on them.
  ports.PBDP(1).IOAreaSize().Set(11);
  ports.PBDP(2).IOAreaSize().Set(22);
  ports.XQ128E().NumberOfKeys().Set(33);
  ports.XQ64E().StartIOLed().FromString("M44");
  ports.Memory().Size().SetValue(2);
  std::unique_ptr<Ports> back = ArchiveCopy(ports);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Card1Type().GetValue(), Ports::kNotUsed);
  EXPECT_EQ(back->PBDP(1).IOAreaSize().Get(), 11u);
  EXPECT_EQ(back->PBDP(2).IOAreaSize().Get(), 22u);
  EXPECT_EQ(back->XQ128E().NumberOfKeys().Get(), 33u);
  EXPECT_EQ(back->XQ64E().StartIOLed().GetAddress(), "M44");
  // The size is a choice and not a byte count: 2 stands for 8388608 bytes and 0 for none.
  EXPECT_EQ(back->Memory().GetSizeInBytes(), 8388608);
  // A loaded card setup has to point to the object that was loaded, not to the one it was saved
  // from.
  EXPECT_EQ(back->PBDP(2).GetOwner(), back.get());

  // The copy takes the cards too.
  Ports copy;
  copy.CopyFrom(ports);
  EXPECT_EQ(copy.PBDP(2).IOAreaSize().Get(), 22u);
  EXPECT_EQ(copy.Memory().Size().GetValue(), 2);
  copy.Memory().Size().SetValue(0);
  EXPECT_EQ(copy.Memory().GetSizeInBytes(), 0);
}

TEST_F(SetupTest, EachImportGivesItsFirstFieldbusSectionToSlotOne) {
  Ports ports;
  ports.Card1Type().SetValue(Ports::kPBDP);
  ports.Card2Type().SetValue(Ports::kPBDP);
  ports.PBDP(1).IOAreaSize().Set(16);
  ports.PBDP(2).IOAreaSize().Set(48);
  ports.XQ128E().NumberOfKeys().Set(12);
  const std::string text = ExportText(ports);
  EXPECT_NE(text.find("Card1Type=XQB-PBDP"), std::string::npos);

  Ports back;
  // Both fieldbus setups are written as sections, and on reading only their order tells the slots
  // apart: the first goes to slot 1 with 16, the second to slot 2 with 48.
  ImportInto(back, text);
  EXPECT_EQ(back.Card2Type().GetValue(), Ports::kPBDP);
  EXPECT_EQ(back.PBDP(1).IOAreaSize().Get(), 16u);
  EXPECT_EQ(back.PBDP(2).IOAreaSize().Get(), 48u);
  EXPECT_EQ(back.XQ128E().NumberOfKeys().Get(), 12u);
  EXPECT_TRUE(back.Compare(ports));

  // An older file with one fieldbus section: slot 1, also on the next import.
  const std::string older = "[SetupExpansionPorts]\nCard1Type=XQB-PBDP\n\n[[SetupCardPBDP]]\nIOAreaSize=64\n"
                            "\n[[SetupCardXQB50E]]\nWhatever=1\n";
  ImportInto(back, older);
  EXPECT_EQ(back.PBDP(1).IOAreaSize().Get(), 64u);
  // Clearing the value shows where the second import puts its only section. If the count of
  // fieldbus sections ran on from the import before, the 64 would end up in slot 2 and slot 1
  // would stay at 0.
  back.PBDP(1).IOAreaSize().Set(0);
  ImportInto(back, older);
  EXPECT_EQ(back.PBDP(1).IOAreaSize().Get(), 64u);
  // Slot 2 still has the 48 of the first import, because a file with one fieldbus section leaves
  // the second setup alone.
  EXPECT_EQ(back.PBDP(2).IOAreaSize().Get(), 48u);
}

TEST_F(SetupTest, OnlyTheCardsInTheSlotsAreComparedAndValidated) {
  Ports a, b;
  b.XQ128E().NumberOfKeys().Set(9);
  // The number of keys differs, but neither object has the 128E in a slot, so the difference does
  // not count until both slots are set below.
  EXPECT_TRUE(a.Compare(b));
  a.Card1Type().SetValue(Ports::k128E);
  b.Card1Type().SetValue(Ports::k128E);
  EXPECT_FALSE(a.Compare(b));

  // The fake codec looks up its checks by the key of the property. A check returns 0 to accept and
  // an error code to refuse.
  terminal.codec.checks["StartIO"] = [](const Property& p) { return p.ToString() == "BAD" ? 1008 : 0; };
  a.Card2Type().SetValue(Ports::kPBDP);
  EXPECT_TRUE(a.ValidateSelf());
  // The 128E is still in slot 1 from the comparison above, so its bad start address counts.
  a.XQ128E().StartIO().FromString("BAD");
  EXPECT_FALSE(a.ValidateSelf());
  // The bad address is still stored; taking the card out of the slot is enough to make the ports
  // valid again.
  a.Card1Type().SetValue(Ports::kNotUsed);
  EXPECT_TRUE(a.ValidateSelf());
  // A kind the codec refuses fails the slots themselves.
  terminal.codec.checks["CardType"] = [](const Property& p) {
    return static_cast<const EnumProperty&>(p).GetValue() == Ports::kGA ? 1005 : 0;
  };
  EXPECT_FALSE(a.Card1Type().IsValidValue(Ports::kGA));
  EXPECT_TRUE(a.Card1Type().IsValidValue(Ports::k50E));
}

TEST_F(SetupTest, ResetKeepsTheCardSetupsAndOnlyTheFieldbusCardTakesItsDefaultsAgain) {
  Ports ports;
  EXPECT_EQ(ports.PBDP(1).IOAreaSize().Get(), 32u);
  ports.Card1Type().SetValue(Ports::k64E);
  ports.PBDP(1).IOAreaSize().Set(5);
  ports.XQ128E().NumberOfKeys().Set(7);
  ports.Memory().Size().SetValue(2);
  ports.Reset();
  // Resetting the ports changes neither the slots nor the card setups. A caller that wants the
  // fieldbus defaults back has to reset that card itself, which returns the 5 to 32.
  EXPECT_EQ(ports.Card1Type().GetValue(), Ports::k64E);
  EXPECT_EQ(ports.PBDP(1).IOAreaSize().Get(), 5u);
  ports.PBDP(1).Reset();
  EXPECT_EQ(ports.PBDP(1).IOAreaSize().Get(), 32u);
  ports.XQ128E().Reset();
  ports.Memory().Reset();
  // These two setups keep their values even when they are reset directly.
  EXPECT_EQ(ports.XQ128E().NumberOfKeys().Get(), 7u);
  EXPECT_EQ(ports.Memory().Size().GetValue(), 2);
}

TEST_F(SetupTest, ATerminalWithOneSlotLeavesTheSecondUnused) {
  FakeSetupTerminal old;
  old.UseEverySetupCodec();
  Ports ports;
  ports.Card1Type().SetValue(Ports::k50E);
  ports.Card2Type().SetValue(Ports::kGA);
  terminal.codec.slots = 1;
  // The conversion terminal is the one being left, while the fixture's terminal, now with one
  // slot, is the one converted to. The pointer refers to a local object, so it is cleared right
  // after the conversion.
  SetConversionTerminal(&old);
  ports.RemoveUnsupported(true);
  SetConversionTerminal(nullptr);
  EXPECT_EQ(ports.Card1Type().GetValue(), Ports::k50E);
  EXPECT_EQ(ports.Card2Type().GetValue(), Ports::kNotUsed);
  // What the reading takes out is never taken in: the second slot refuses
  // every card, the first keeps its choice.
  EXPECT_FALSE(ports.Card2Type().IsValidValue(Ports::kGA));
  EXPECT_TRUE(ports.Card2Type().IsValidValue(Ports::kNotUsed));
  EXPECT_TRUE(ports.Card1Type().IsValidValue(Ports::kGA));
  // The number of slots is asked for at each check and not remembered, so the same property
  // accepts the card again as soon as the terminal has two slots.
  terminal.codec.slots = 2;
  EXPECT_TRUE(ports.Card2Type().IsValidValue(Ports::kGA));
}

TEST_F(SetupTest, TheStartAddressesOfTheCardsInTheSlotsFollowADriverChange) {
  Ports ports;
  ports.Card1Type().SetValue(Ports::k128E);
  ports.Card2Type().SetValue(Ports::k64E);
  ports.XQ128E().StartIO().FromString("m10");
  ports.XQ64E().StartIO().FromString("m20");
  ports.XQ64E().StartIOLed().FromString("m30");
  CollectingList list;
  EXPECT_TRUE(ports.CollectIOReferences(list));
  // The references come in slot order, and within the 64E the start address comes before the one
  // for the LEDs. The 128E adds a single address.
  EXPECT_EQ(list.addresses, (std::vector<std::string>{"m10", "m20", "m30"}));

  // The test driver writes converted addresses in upper case.
  std::unique_ptr<DPLCDriver> old = MakeSetupDriver();
  // This is the driver being converted from. It belongs to this test, so the setting is cleared
  // after each conversion and does not outlive it.
  SetConversionDriver(old.get());
  EXPECT_TRUE(ports.ConvertIOAddresses());
  SetConversionDriver(nullptr);
  EXPECT_EQ(ports.XQ128E().StartIO().GetAddress(), "M10");
  EXPECT_EQ(ports.XQ64E().StartIO().GetAddress(), "M20");
  EXPECT_EQ(ports.XQ64E().StartIOLed().GetAddress(), "M30");

  // A card setup in no slot keeps its addresses.
  ports.Card2Type().SetValue(Ports::kNotUsed);
  // The lower case serves as a marker: had the conversion reached this setup, the address would
  // read M21.
  ports.XQ64E().StartIO().FromString("m21");
  SetConversionDriver(old.get());
  EXPECT_TRUE(ports.ConvertIOAddresses());
  SetConversionDriver(nullptr);
  EXPECT_EQ(ports.XQ64E().StartIO().GetAddress(), "m21");
}

TEST_F(SetupTest, TheMemoryCardAddsToTheProjectMemoryOfTheCurrentModel) {
  // The model of a project with a memory card on the first port, and the
  // R900 family that looks at the second port too.
  std::unique_ptr<TerminalModel> r300 = CreateModelOfClass(ModelId::R300V4);
  std::unique_ptr<TerminalModel> r900 = CreateModelOfClass(ModelId::R900V4);
  ASSERT_NE(r300, nullptr);
  ASSERT_NE(r900, nullptr);
  // The base sizes are taken before there is a project, so no memory card can be part of them.
  const int r300Base = r300->GetMemorySize();
  const int r900Base = r900->GetMemorySize();
  SetupProject& p = MakeProject();
  Ports& ports = *p.setup->GetExpansionPorts();
  ports.Memory().Use().SetValue(DSetupCardMemory::kMemoryExpansion);
  ports.Memory().Size().SetValue(1);
  ports.Card2Type().SetValue(Ports::kMemory);

  Use(r300.get());
  // The card is in slot 2 only, which the R300 does not look at, so nothing is added.
  EXPECT_EQ(r300->GetMemorySize(), r300Base);
  Use(r900.get());
  // The R900 finds the same card in slot 2. Size choice 1 adds 4194304 bytes, half of what choice
  // 2 gives.
  EXPECT_EQ(r900->GetMemorySize(), r900Base + 4194304);
  // A model that is not the project's counts its base only.
  Use(&terminal);
  EXPECT_EQ(r900->GetMemorySize(), r900Base);

  Use(r300.get());
  ports.Card1Type().SetValue(Ports::kMemory);
  // With the card in slot 1 as well, the R300 counts it once.
  EXPECT_EQ(r300->GetMemorySize(), r300Base + 4194304);
  // A card kept as a backup adds nothing.
  ports.Memory().Use().SetValue(2);
  EXPECT_EQ(r300->GetMemorySize(), r300Base);
  // The fixture's terminal becomes the current one again before the two models of this test are
  // destroyed.
  Use(&terminal);
}

TEST_F(SetupTest, TheSlotListingShowsEachCardWithItsSetup) {
  Ports ports;
  ports.Card1Type().SetValue(Ports::k128E);
  ports.XQ128E().NumberOfKeys().Set(24);
  ports.Card2Type().SetValue(Ports::k50E);
  PrintOptions options;
  std::string text = testprint::PrintObjectToText(ports, options, "expansion_ports");
  size_t slot1 = text.find("Expansion card slot 1");
  size_t keys = text.find("Number of keys");
  size_t slot2 = text.find("Expansion card slot 2");
  ASSERT_NE(slot1, std::string::npos) << text;
  EXPECT_NE(text.find("XQB 128E"), std::string::npos);
  // The positions show the nesting: the key count is printed after the heading of slot 1 and
  // before that of slot 2, so it belongs to the first card.
  EXPECT_LT(slot1, keys);
  EXPECT_LT(keys, slot2);
  // The search starts at the heading of slot 2, so a match further up cannot satisfy it.
  EXPECT_NE(text.find("XQB 50E", slot2), std::string::npos);
}

}  // namespace
}  // namespace setuptest
