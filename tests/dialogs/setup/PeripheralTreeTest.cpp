// The peripheral tree without its window, on real terminal models: the items
// a model shows, where each function hangs, the drop targets and what a drop
// does to the port selection, and how each item is edited.

#include <algorithm>

#include "dialogs/setup/PeripheralTree.h"
#include "model/contents/ProjectAccess.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using T = PeripheralTree;
using E = DSetupExpansionPorts;
using Via = T::Edit::Via;

// Builds the peripheral tree for a series of terminal models and checks what it shows, accepts and
// edits, without a window. A test makes a project, sets cards or port selections on the live setup
// and only then calls Build(), because the tree takes its items from the state it finds at that
// moment. Items are indexes into tree.Items(), with -1 for one that is not there, and the tests
// look them up again after a rebuild. Drops go through the tree into the live port selection,
// which is read back to see the result.
constexpr int kR100V4 = 10;  // no expansion slots
constexpr int kR200V4 = 13;  // no expansion slots
constexpr int kR300V4 = 16;  // one slot

// The accessors ask for the current setup on each call instead of keeping it, so they follow the
// new project when a test makes several in a loop.
class PeripheralTreeTest : public SetupDialogTest {
 protected:
  // The results are dereferenced unchecked, so a project must exist first; this is why the tests
  // assert on MakeProject before anything else.
  DSetup& TheSetup() { return *GetCurrentSetup(); }
  DPortSel& Selection() { return *TheSetup().GetPortSel(); }
  void Build() { tree.Build(TheSetup(), *GetCurrentTerminal(), "TEST/TEST-PLC"); }
  std::vector<std::string> RootTexts() const {
    std::vector<std::string> texts;
    for (int i : tree.Roots()) texts.push_back(tree.Items()[i].text);
    return texts;
  }
  // Accepts the -1 of a failed search, so it can be used in a trace or message before the item is
  // asserted. ParentOf has no such guard and needs an item that was found.
  std::string TextOf(int item) const { return item >= 0 ? tree.Items()[item].text : std::string("(none)"); }
  int ParentOf(int item) const { return tree.Items()[item].parent; }
  // A function the terminal has that may use the port code.
  int FunctionTaking(int code) {
    // Functions are numbered from 1, which leaves 0 free to mean that none fits. A function
    // already on the port is passed over, so giving the result this code is a real change.
    for (int f = 1; f <= portfunction::kCount; ++f) {
      PortFunctionProperty* p = Selection().GetFunctionProperty(f);
      if (p->IsActive() && p->IsValidValue(code) && Selection().GetPort(f) != code) return f;
    }
    return 0;
  }

  T tree;
};

TEST_F(PeripheralTreeTest, TheModelDecidesThePortsAndSlotsAndEveryActiveFunctionHangsUnderItsPort) {
  // The roots are compared in their order in the tree. An empty slotTexts goes with a model that
  // has no "Expansion slots" root.
  struct Case {
    int terminal;
    std::vector<std::string> roots;
    std::vector<std::string> slotTexts;
  };
  const Case cases[] = {
      {kR100V4, {"RS-232C", "RS-422", "Unused functions"}, {}},
      {kR200V4, {"RS-232C", "RS-422", "Unused functions"}, {}},
      {kR300V4, {"RS-232C", "RS-422", "Expansion slots", "Unused functions"}, {"Slot 1"}},
      {kR700V4, {"RS-232C", "RS-422", "Expansion slots", "Unused functions"}, {"Slot 1", "Slot 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    // A rebuild carries item states over, so a fresh tree keeps the states of one terminal from
    // reaching the next.
    tree = T();
    Build();
    EXPECT_EQ(RootTexts(), c.roots);
    std::vector<std::string> slotTexts;
    // On a model without slots the search gives -1, the list stays empty and compares equal to the
    // empty list of the case.
    if (int s = tree.FindPort(T::kExpansionSlots); s >= 0)
      for (int child : tree.Items()[s].children) slotTexts.push_back(tree.Items()[child].text);
    EXPECT_EQ(slotTexts, c.slotTexts);
    int functions = 0;
    for (int f = 1; f <= portfunction::kCount; ++f) {
      const int item = tree.FindFunction(f);
      // An inactive function must have no item at all, so there is no parent to check and the loop
      // goes on.
      if (!Selection().GetFunctionProperty(f)->IsActive()) {
        EXPECT_EQ(item, -1) << f;
        continue;
      }
      ++functions;
      ASSERT_GE(item, 0) << f;
      const int code = Selection().GetPort(f);
      // No card has been set here, so any code other than the two built-in ports, kNone included,
      // is expected under the unused functions.
      const int expected = code == portcode::kRS232   ? tree.FindPort(T::kRS232)
                           : code == portcode::kRS422 ? tree.FindPort(T::kRS422)
                                                      : tree.UnusedItem();
      // Comparing texts instead of indexes makes a failure name both parents.
      EXPECT_EQ(TextOf(ParentOf(item)), TextOf(expected)) << f;
    }
    // If every function were inactive, the loop would have checked no parent and still passed;
    // this rules that out.
    EXPECT_GT(functions, 0);
    // The controller carries the driver's item; every item ends expanded.
    const int controller = tree.FindFunction(portfunction::kController);
    ASSERT_GE(controller, 0);
    // The size must be asserted before children[0] is read below.
    ASSERT_EQ(tree.Items()[controller].children.size(), 1u);
    EXPECT_EQ(tree.Items()[tree.Items()[controller].children[0]].text, "TEST/TEST-PLC");
    for (const T::Item& item : tree.Items()) EXPECT_TRUE(item.expanded) << item.text;
  }
}

TEST_F(PeripheralTreeTest, ACardWithOneUsablePortIsTheTargetItself) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  // The 50E card offers 4, 5 and 6; this terminal uses 5 only.
  ASSERT_TRUE(GetCurrentTerminal()->SupportsPortCode(portcode::kXQB50E_RS422));
  // Were this code supported too, the card would have two usable ports and would not be the case
  // under test.
  ASSERT_FALSE(GetCurrentTerminal()->SupportsPortCode(portcode::kXQB50E_RS232));
  // The card type is set before Build(), since a card fitted afterwards would have no item in the
  // tree.
  TheSetup().GetExpansionPorts()->CardType(1).SetValue(E::k50E);
  Build();
  // A card's role is its kind, port kind, slot number and card type, so this finds the 50E card in
  // slot 1 and no other.
  const int card = tree.Find({T::Kind::Port, T::kCard, 1, E::k50E});
  ASSERT_GE(card, 0);
  EXPECT_EQ(tree.Items()[card].text, "XQB 50E");
  EXPECT_EQ(TextOf(ParentOf(card)), "Slot 1");
  EXPECT_TRUE(tree.Items()[card].children.empty()) << "no card port items";
  EXPECT_EQ(tree.OnlyPortOfCard(card), portcode::kXQB50E_RS422);
  const int f = FunctionTaking(portcode::kXQB50E_RS422);
  ASSERT_NE(f, 0);
  // DropCode answers with the port code a drop gives the function, and Drop carries it out. Both
  // must agree with the port the card itself stands for, as there is no port item below it to aim
  // at.
  EXPECT_EQ(tree.DropCode(card, f), portcode::kXQB50E_RS422);
  ASSERT_TRUE(tree.Drop(card, f));
  EXPECT_EQ(Selection().GetPort(f), portcode::kXQB50E_RS422);
}

TEST_F(PeripheralTreeTest, FunctionsSharingACardsOnlyPortAllHangUnderTheCard) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  // Without a driver the controller may take a card's port, and shares it
  // with a TCP/IP connection.
  DProject* project = GetCurrentProject();
  TerminalModel* terminal = GetCurrentTerminal();
  // SetDriver is not called on this context, which is what leaves the controller without a driver.
  // The context lives to the end of the test and so covers every card kind in the loop.
  FixedContext context;
  context.SetProject(project);
  context.SetTerminal(terminal);
  E& cards = *TheSetup().GetExpansionPorts();
  int shared = 0;
  for (int kind : {E::k50E, E::kEthernetTP, E::kEthernetCX}) {
    SCOPED_TRACE(kind);
    cards.CardType(1).SetValue(kind);
    Build();
    const int card = tree.Find({T::Kind::Port, T::kCard, 1, kind});
    const int code = tree.OnlyPortOfCard(card);
    ASSERT_NE(code, 0);
    // Giving the controller the port can push the connection off it, so the connection's port is
    // read again after both calls. A kind on which the two cannot stay together is skipped.
    if (!Selection().SetPortForFunction(portfunction::kTCPIP1, code) ||
        !Selection().SetPortForFunction(portfunction::kController, code) ||
        Selection().GetPort(portfunction::kTCPIP1) != code)
      continue;
    ++shared;
    // The selection was changed directly and not by a drop, so the tree has to be built again, and
    // the card is searched for anew instead of using the earlier index.
    Build();
    for (int f : {portfunction::kTCPIP1, portfunction::kController})
      EXPECT_EQ(ParentOf(tree.FindFunction(f)), tree.Find({T::Kind::Port, T::kCard, 1, kind})) << f;
  }
  // Without at least one card kind that allows sharing, the loop would have skipped everything and
  // proved nothing.
  EXPECT_GT(shared, 0);
}

TEST_F(PeripheralTreeTest, AFunctionWhosePortHasNoItemIsUnderUnusedFunctions) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  E& cards = *TheSetup().GetExpansionPorts();
  cards.CardType(1).SetValue(E::k50E);
  const int f = FunctionTaking(portcode::kXQB50E_RS422);
  ASSERT_NE(f, 0);
  ASSERT_TRUE(Selection().SetPortForFunction(f, portcode::kXQB50E_RS422));
  // The card goes; the selection still names its port.
  cards.CardType(1).SetValue(E::kNotUsed);
  Build();
  // Building does not correct the selection: the function keeps the card's code although the tree
  // shows it as unused.
  EXPECT_EQ(Selection().GetPort(f), portcode::kXQB50E_RS422);
  EXPECT_EQ(ParentOf(tree.FindFunction(f)), tree.UnusedItem());
  // The slot itself remains, as it belongs to the terminal; only the card below it is gone.
  EXPECT_TRUE(tree.Items()[tree.Find({T::Kind::Port, T::kSlot, 1})].children.empty());
}

TEST_F(PeripheralTreeTest, DropsOnTheOwnPortTheSlotsAndASlotAreRefusedAndChangeNothing) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  Build();
  const int f = portfunction::kController;
  const int item = tree.FindFunction(f);
  ASSERT_GE(item, 0);
  const int own = ParentOf(item);
  // The controller has to hang under a port item here, or the first target below would not be its
  // own port.
  ASSERT_EQ(tree.Items()[own].role.kind, T::Kind::Port);
  // This is a separate copy, so a single comparison after the loop shows whether any of the
  // refused drops wrote to the live selection.
  DPortSel before;
  before.CopyFrom(Selection());
  // Besides the own port and the slot items, the function's own item and the driver's item below
  // it are tried, as neither stands for a port.
  for (int target : {own, tree.FindPort(T::kExpansionSlots), tree.FindPort(T::kSlot, 1), tree.FindPort(T::kSlot, 2),
                     item, tree.Items()[item].children[0]}) {
    ASSERT_GE(target, 0);
    EXPECT_EQ(tree.DropCode(target, f), 0) << TextOf(target);
    EXPECT_FALSE(tree.Drop(target, f)) << TextOf(target);
  }
  EXPECT_TRUE(before.Compare(Selection()));
  EXPECT_TRUE(tree.CanDrag(item));
  EXPECT_FALSE(tree.CanDrag(own)) << "only functions are dragged";
}

TEST_F(PeripheralTreeTest, TheFirstTCPIPConnectionOnTheRS232PortGivesItANetworkLinksSettings) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  const int f = portfunction::kTCPIP1;
  ASSERT_TRUE(Selection().GetFunctionProperty(f)->IsActive());
  // Neither connection may be on the port yet, because the settings are given when the first one
  // arrives there.
  ASSERT_NE(Selection().GetPort(portfunction::kTCPIP1), portcode::kRS232);
  ASSERT_NE(Selection().GetPort(portfunction::kTCPIP2), portcode::kRS232);
  DPortConfig& rs232 = *TheSetup().GetRS232();
  // Both values differ from those expected after the drop (9600 becomes 57600, 7 becomes 8), so
  // the checks cannot pass on values that were there already.
  rs232.Baudrate().Set(9600);
  rs232.DataBits().Set(7);
  Build();
  const int port = tree.FindPort(T::kRS232);
  EXPECT_EQ(tree.DropCode(port, f), portcode::kRS232);
  ASSERT_TRUE(tree.Drop(port, f));
  EXPECT_EQ(Selection().GetPort(f), portcode::kRS232);
  EXPECT_EQ(rs232.Baudrate().Get(), 57600u);
  EXPECT_EQ(rs232.DataBits().Get(), 8u);
}

TEST_F(PeripheralTreeTest, UnusedFunctionsAndTheToolsAreNeverEditable) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DProject* project = GetCurrentProject();
  DPLCDriver* driver = GetCurrentDriver();
  struct Case {
    ModelId model;
    const char* tools;
  };
  for (const Case& c : {Case{ModelId::KELVRA30V1, "KELVRA Tools"}, Case{ModelId::R700V4, "HMI Tools"},
                        Case{ModelId::R300V4, "HMI Tools"}, Case{ModelId::R100V4, "HMI Tools"}}) {
    SCOPED_TRACE(c.tools);
    // Only the model changes from case to case. Setup, project and driver stay those of the
    // kR700V4 project, so a different label can come from the model alone.
    std::unique_ptr<TerminalModel> model = CreateModelOfClass(c.model);
    // Declared after the model, so the context is destroyed before the model it points to.
    FixedContext context;
    context.SetProject(project);
    context.SetDriver(driver);
    context.SetTerminal(model.get());
    tree = T();
    tree.Build(TheSetup(), *model, "x");
    const int tools = tree.FindFunction(portfunction::kTools);
    ASSERT_GE(tools, 0);
    EXPECT_EQ(tree.Items()[tools].text, c.tools);
    EXPECT_FALSE(tree.IsEditable(tools));
    // The tips follow what can be done with an item: the tools can only be dragged, the unused
    // functions neither dragged nor edited, and the RS-232C port edited.
    EXPECT_EQ(tree.TipOf(tools), "Hold left mouse button down and move to drag object.");
    EXPECT_FALSE(tree.IsEditable(tree.UnusedItem()));
    EXPECT_EQ(tree.TipOf(tree.UnusedItem()), "");
    EXPECT_EQ(tree.TipOf(tree.FindPort(T::kRS232)), "Right-click to edit.");
  }
  // The texts are static and need no tree. A function number without a name gives question marks,
  // while a card type without one gives an empty text.
  EXPECT_EQ(T::FunctionText(10, false), "??????");
  EXPECT_EQ(T::CardText(1), "");
  EXPECT_EQ(T::CardText(10), "XQB Ethernet CX");
}

TEST_F(PeripheralTreeTest, EachItemKindIsEditedThroughItsDialog) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  E& cards = *TheSetup().GetExpansionPorts();
  cards.CardType(1).SetValue(E::k128E);
  cards.CardType(2).SetValue(E::k50E);
  // The connection gets a port before the build, since its row below expects it to open a dialog.
  ASSERT_TRUE(Selection().SetPortForFunction(portfunction::kTCPIP1, portcode::kRS232));
  Build();
  // The number passed on depends on the dialog: slot 2 goes to dialog 322 as 2, but the card in
  // slot 2 goes to dialog 112 as 1. The rebuild flag is expected on the slots item, the single
  // slots and the controller.
  struct Case {
    T::Role role;
    Via via;
    int dialog;
    int number;
    DBase* object;
    bool rebuild;
  };
  // Function roles carry the function as their sixth member, so the zeros before it fill the port
  // fields they do not use.
  const Case cases[] = {
      {{T::Kind::Port, T::kRS232}, Via::Launcher, 408, 0, nullptr, false},
      {{T::Kind::Port, T::kRS422}, Via::Launcher, 408, 0, nullptr, false},
      {{T::Kind::Port, T::kExpansionSlots}, Via::Dialog, 322, 0, nullptr, true},
      {{T::Kind::Port, T::kSlot, 1}, Via::Dialog, 322, 1, nullptr, true},
      {{T::Kind::Port, T::kSlot, 2}, Via::Dialog, 322, 2, nullptr, true},
      {{T::Kind::Port, T::kCard, 1, E::k128E}, Via::Dialog, 330, 0, &cards.XQ128E(), false},
      {{T::Kind::Port, T::kCard, 2, E::k50E}, Via::Dialog, 112, 1, nullptr, false},
      {{T::Kind::Function, 0, 0, 0, 0, portfunction::kPrinter}, Via::Launcher, 113, 0, nullptr, false},
      {{T::Kind::Function, 0, 0, 0, 0, portfunction::kNoProtocol}, Via::Launcher, 417, 0, nullptr, false},
      {{T::Kind::Function, 0, 0, 0, 0, portfunction::kController}, Via::Controller, 405, 0, nullptr, true},
      {{T::Kind::Function, 0, 0, 0, 0, portfunction::kTCPIP1}, Via::Dialog, 437, 1, nullptr, false},
      {{T::Kind::Function, 0, 0, 0, 0, portfunction::kModem}, Via::Launcher, 401, 0, nullptr, false},
      {{T::Kind::Driver}, Via::Driver, 0, 0, nullptr, false},
      {{T::Kind::Function, 0, 0, 0, 0, portfunction::kTools}, Via::None, 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    const int item = tree.Find(c.role);
    // The trace is set before the item is asserted, which works because TextOf takes -1.
    SCOPED_TRACE(TextOf(item));
    ASSERT_GE(item, 0) << int(c.role.kind) << " " << c.role.portKind << " " << c.role.function;
    const T::Edit edit = tree.EditOf(item);
    EXPECT_EQ(edit.via, c.via);
    EXPECT_EQ(edit.dialog, c.dialog);
    EXPECT_EQ(edit.number, c.number);
    EXPECT_EQ(edit.object, c.object);
    EXPECT_EQ(edit.rebuild, c.rebuild);
  }
  // The table has no column for cardKind, so it is checked separately for the card whose dialog is
  // opened without an object.
  EXPECT_EQ(tree.EditOf(tree.Find({T::Kind::Port, T::kCard, 2, E::k50E})).cardKind, E::k50E);
}

TEST_F(PeripheralTreeTest, TheTransparentModeIsEditedOnTheStationNumberFamilies) {
  constexpr int kQOV50 = 6, kQOV90 = 8;
  for (int terminal : {kQOV50, kQOV90}) {
    SCOPED_TRACE(terminal);
    ASSERT_NE(MakeProject(terminal), nullptr);
    tree = T();
    Build();
    const int item = tree.FindFunction(portfunction::kTransparentMode);
    ASSERT_GE(item, 0);
    // The station dialog is expected while transparent mode does not share a TCP/IP connection's
    // port, so that state is made certain first.
    ASSERT_FALSE(Selection().IsTransparentModeOnTCPIP());
    const T::Edit edit = tree.EditOf(item);
    EXPECT_EQ(edit.via, Via::Transparent);
    EXPECT_EQ(edit.dialog, 514);
    EXPECT_EQ(tree.FindPort(T::kExpansionSlots), -1);
    const int network = tree.FindFunction(portfunction::kNetwork);
    ASSERT_GE(network, 0);
    // Wrapping the literal in std::string compares the characters, even if launcher is a plain
    // character pointer.
    EXPECT_EQ(tree.EditOf(network).launcher, std::string("OpenNetworkCommDialog"));
  }
}

TEST_F(PeripheralTreeTest, TheStatesOfTheItemsCarryOverARebuild) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  Build();
  const int modem = tree.FindFunction(portfunction::kModem);
  ASSERT_GE(modem, 0);
  tree.Items()[modem].selected = true;
  // The same tree object is built a second time; assigning a new one, as other tests do, would
  // lose the states.
  Build();
  const int again = tree.FindFunction(portfunction::kModem);
  EXPECT_TRUE(tree.Items()[again].selected);
  // Exactly one selected item shows that the state went to the modem and was not spread to others.
  EXPECT_EQ(std::count_if(tree.Items().begin(), tree.Items().end(), [](const T::Item& i) { return i.selected; }), 1);
}

}  // namespace
