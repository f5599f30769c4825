/*
 * Turns a terminal's ports, expansion slots and cards, and the functions assigned to them, into a
 * flat list of items linked by parent and child indexes. Build has to come first: it stores the
 * setup and terminal that the later queries read, and both must stay alive until the next Build.
 * Drops and edits are decided from an item's role together with the live setup, so the list is a
 * snapshot while port codes and card kinds are not. Drop changes the port selection but moves no
 * item; a new Build shows the result.
 */
#include "dialogs/setup/PeripheralTree.h"

#include <algorithm>
#include <utility>

#include "model/core/CurrentContext.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/SetupRules.h"

namespace {

using T = PeripheralTree;
using E = DSetupExpansionPorts;
namespace img = peripheralimage;

// Text and image of one port function, looked up by function number, so the row order does not
// matter.
struct FunctionRow {
  int function;
  const char* text;
  int image;
};
constexpr FunctionRow kFunctions[] = {
    {portfunction::kPrinter, "Printer", img::kPrinter},
    {portfunction::kNoProtocol, "No protocol mode", img::kNoProtocol},
    {portfunction::kTools, "HMI Tools", img::kTools},
    {portfunction::kController, "Controller", img::kController},
    {portfunction::kTransparentMode, "Transparent mode", img::kTransparent},
    {portfunction::kNetwork, "Network", img::kNetwork},
    {portfunction::kTCPIP1, "TCP/IP Connection 1", img::kNetwork},
    {portfunction::kTCPIP2, "TCP/IP Connection 2", img::kNetwork},
    {portfunction::kModem, "Modem", img::kModem},
};
constexpr const char* kSecondBrandTools = "KELVRA Tools";

// Only kinds listed here get a card item: AddCard takes the empty text of any other kind as no
// card in the slot.
struct CardRow {
  int kind;
  const char* text;
};
constexpr CardRow kCards[] = {
    {E::kPBDP, "XQB PBDP"},        {E::k50E, "XQB 50E"},   {E::k128E, "XQB 128E"},
    {E::k64E, "XQB 64E"},          {E::kMemory, "XQB MC"}, {E::kGA, "XQB GA"},
    {E::kPI, "XQB PI"},            {E::kEthernetTP, "XQB Ethernet TP"},
    {E::kEthernetCX, "XQB Ethernet CX"},
};

// The connectors a card port item can stand for: port codes, text, image.
struct CardPortRow {
  // Either code selects the row, since the 50E and the PI card have codes of their own for the
  // same connector.
  int code1, code2;
  const char* text;
  int image;
};
constexpr CardPortRow kCardPorts[] = {
    {portcode::kXQB50E_RS232, portcode::kXQBPI_RS232, "RS-232C", img::kRS232},
    {portcode::kXQB50E_RS422, portcode::kXQBPI_RS422, "RS-422", img::kRS422},
    {portcode::kXQB50E_Parallel, portcode::kXQBPI_Parallel, "Centronics", img::kCentronics},
};
// Null for a code that is none of these connectors; AddCard then makes no port item for that
// position.
const CardPortRow* CardPortOfCode(int code) {
  for (const CardPortRow& r : kCardPorts)
    if (r.code1 == code || r.code2 == code) return &r;
  return nullptr;
}

// The edits of the function items that open one launcher's dialog.
struct FunctionEdit {
  // EditOf searches this table before its switch, so a function listed here opens its dialog
  // whatever port it is on and asks for no rebuild.
  int function;
  const char* launcher;
  int dialog;
};
constexpr FunctionEdit kFunctionEdits[] = {
    {portfunction::kPrinter, "OpenPrinterSettingsDialog", 113},
    {portfunction::kNoProtocol, "OpenNoProtocolModeDialog", 417},
    {portfunction::kNetwork, "OpenNetworkCommDialog", 112},
    {portfunction::kModem, "OpenModemSettingDialog", 401},
};

// The card dialogs by card kind; the 50E card's network port is the
// controller communications dialog in network mode.
struct CardEdit {
  // A card kind without a row, such as GA or PI, has no settings to open, so its items are not
  // editable.
  int kind;
  int dialog;
};
constexpr CardEdit kCardEdits[] = {
    {E::kPBDP, 325}, {E::k50E, 112}, {E::k128E, 330}, {E::k64E, 515}, {E::kMemory, 400},
};
// The cards whose TCP/IP connections are network connections.
constexpr int kNetworkCards[] = {E::k50E, E::kEthernetTP, E::kEthernetCX};
// Handed over as the number of dialog 112 when it is opened from a 50E card.
constexpr int kNetworkMode = 1;
constexpr int kSerialTCPIPDialog = 437, kNetworkTCPIPDialog = 439;
constexpr int kSlotsDialog = 322, kControllerDialog = 405;
constexpr int kTransparentDialog = 533, kStationNumberDialog = 514;

}  // namespace

// The second brand changes the text of the tools function only; the other functions read the same
// for both brands.
std::string PeripheralTree::FunctionText(int function, bool secondBrand) {
  if (function == portfunction::kTools && secondBrand) return kSecondBrandTools;
  for (const FunctionRow& r : kFunctions)
    if (r.function == function) return r.text;
  return "??????";
}

// An unknown function gives 0, which is also the printer's image index, so the result cannot tell
// the two apart.
int PeripheralTree::FunctionImage(int function) {
  for (const FunctionRow& r : kFunctions)
    if (r.function == function) return r.image;
  return 0;
}

std::string PeripheralTree::CardText(int cardKind) {
  for (const CardRow& r : kCards)
    if (r.kind == cardKind) return r.text;
  return {};
}

// Appends the item and links it to its parent, returning its index. Items refer to each other by
// index because push_back may move the whole vector, so a reference or pointer to an item must not
// be held across this call. A parent is added before its children and so has the lower index.
int PeripheralTree::Add(int parent, const Role& role, const std::string& text, int image) {
  Item item;
  item.role = role;
  item.text = text;
  item.image = image;
  item.parent = parent;
  items_.push_back(std::move(item));
  const int index = static_cast<int>(items_.size()) - 1;
  // A parent of -1 marks a top-level item, which no child list contains.
  if (parent >= 0) items_[parent].children.push_back(index);
  return index;
}

// A card port counts when its code names a real port, neither 0 nor kNone, and the terminal
// supports it.
bool PeripheralTree::PortCounts(int code) const {
  return code != 0 && code != portcode::kNone && terminal_ && terminal_->SupportsPortCode(code);
}

// Adds the card in a slot, if there is one, and under it the connectors the user can choose
// between. The card kind is part of the card's role, so a different card in the same slot is a new
// item that inherits no state.
void PeripheralTree::AddCard(int slotItem, int slot) {
  E* ports = setup_->GetExpansionPorts();
  const int kind = ports->CardType(slot).GetValue();
  const std::string text = CardText(kind);
  if (text.empty()) return;
  const int card = Add(slotItem, {Kind::Port, kCard, slot, kind}, text, img::kCard);
  int counting = 0;
  for (int position = 1; position <= 3; ++position)
    if (PortCounts(ports->GetSlotCapability(slot, position))) ++counting;
  // With a single counting port there is nothing to choose: the card item itself takes the drops,
  // and OnlyPortOfCard supplies the code. With two, say RS-232C and RS-422, each gets an item of
  // its own below the card.
  if (counting == 1) return;
  for (int position = 1; position <= 3; ++position) {
    const int code = ports->GetSlotCapability(slot, position);
    const CardPortRow* row = CardPortOfCode(code);
    if (row && terminal_->SupportsPortCode(code))
      Add(card, {Kind::Port, kCardPort, slot, 0, position}, row->text, row->image);
  }
}

void PeripheralTree::Build(DSetup& setup, TerminalModel& terminal, const std::string& driverText) {
  struct State {
    Role role;
    bool expanded, selected;
  };
  // Copied before the list is cleared, and keyed by role because the indexes may differ in the new
  // build.
  std::vector<State> states;
  for (const Item& item : items_)
    states.push_back({item.role, item.expanded || (hasEdited_ && item.role == edited_), item.selected});
  // The remembered item counts for one build only; RememberEdited has to be called again before
  // the next one.
  hasEdited_ = false;
  items_.clear();
  // Set before any card is added, because AddCard and PortCounts read these members rather than
  // the parameters.
  setup_ = &setup;
  terminal_ = &terminal;

  // A terminal without the codec gets no item for that port; the -1 kept here later sends
  // functions on that port to the unused ones.
  const int rs232 = terminal.GetRS232Codec() ? Add(-1, {Kind::Port, kRS232}, "RS-232C", img::kRS232) : -1;
  const int rs422 = terminal.GetRS422Codec() ? Add(-1, {Kind::Port, kRS422}, "RS-422", img::kRS422) : -1;
  RecordCodec* slotsCodec = terminal.GetDSetupExpansionPortsCodec();
  if (slotsCodec && setup.GetExpansionPorts()) {
    const int slots = Add(-1, {Kind::Port, kExpansionSlots}, "Expansion slots", img::kExpansionSlots);
    auto* rules = dynamic_cast<const DSetupExpansionPortsRules*>(slotsCodec);
    // Two slots are assumed when the codec has no slot rules. The loop below then shows one or
    // two: a count of 0 or 1 gives one slot, 2 or more gives two.
    const int count = rules ? rules->GetExpansionSlotCount() : 2;
    for (int slot = 1; slot <= (count > 1 ? 2 : 1); ++slot) {
      const int item = Add(slots, {Kind::Port, kSlot, slot}, "Slot " + std::to_string(slot),
                           slot == 1 ? img::kSlot1 : img::kSlot2);
      AddCard(item, slot);
    }
  }
  const int unused = Add(-1, {Kind::Unused}, "Unused functions", img::kUnused);

  // Finds the item that stands for a port code, or -1. The two serial ports are matched directly;
  // card ports are searched among the items built so far, so the slots and cards must be complete
  // before the first function is placed.
  auto itemOfCode = [&](int code) {
    if (code == portcode::kRS232) return rs232;
    if (code == portcode::kRS422) return rs422;
    E* ports = setup.GetExpansionPorts();
    if (!ports) return -1;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      const Role& r = items_[i].role;
      // The list also holds the functions and the driver placed by earlier rounds; only ports can
      // be a parent here.
      if (r.kind != Kind::Port) continue;
      if (r.portKind == kCardPort && PortCodeOf(i) == code) return i;
      // A card without port items holds the functions on its ports itself
      // (its children are the functions placed so far).
      const bool cardPorts = std::ranges::any_of(
          items_[i].children, [this](int child) { return items_[child].role.portKind == kCardPort; });
      if (r.portKind == kCard && !cardPorts)
        for (int position = 1; position <= 3; ++position)
          if (ports->GetSlotCapability(r.slot, position) == code) return i;
    }
    return -1;
  };
  if (DPortSel* selection = setup.GetPortSel()) {
    // Going by function number fixes the order of functions that share a parent.
    for (int function = 1; function <= portfunction::kCount; ++function) {
      PortFunctionProperty* port = selection->GetFunctionProperty(function);
      // An inactive function gets no item at all, not even under the unused ones.
      if (!port || !port->IsActive()) continue;
      int parent = itemOfCode(port->GetValue());
      // Reached when no item stands for the code, for example RS-422 on a terminal without that
      // codec. The function stays visible and can still be dragged to a port that accepts it.
      if (parent < 0) parent = unused;
      const int item = Add(parent, {Kind::Function, 0, 0, 0, 0, function},
                           FunctionText(function, terminal.IsSecondBrand()), FunctionImage(function));
      if (function == portfunction::kController) Add(item, {Kind::Driver}, driverText, img::kDriver);
    }
  }

  for (const State& s : states) {
    const int i = Find(s.role);
    // The role is gone from the new tree, for example after a card was removed, and its state goes
    // with it.
    if (i < 0) continue;
    items_[i].expanded = s.expanded;
    items_[i].selected = s.selected;
  }
  for (Item& item : items_) item.expanded = true;
}

std::vector<int> PeripheralTree::Roots() const {
  std::vector<int> roots;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (items_[i].parent < 0) roots.push_back(i);
  return roots;
}

int PeripheralTree::Find(const Role& role) const {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (items_[i].role == role) return i;
  return -1;
}

// Leaves the card kind out of the comparison, unlike Find, so a card is found by its slot alone.
int PeripheralTree::FindPort(int portKind, int slot, int position) const {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const Role& r = items_[i].role;
    if (r.kind == Kind::Port && r.portKind == portKind && r.slot == slot && r.position == position) return i;
  }
  return -1;
}

int PeripheralTree::FindFunction(int function) const { return Find({Kind::Function, 0, 0, 0, 0, function}); }

int PeripheralTree::UnusedItem() const { return Find({Kind::Unused}); }

// Strict: an item is not its own ancestor. The walk ends because each parent index is lower than
// its child's, down to -1. For the driver item it passes the controller function, then the port
// holding it.
bool PeripheralTree::IsAncestor(int ancestor, int item) const {
  if (ancestor < 0) return false;
  for (int i = item >= 0 ? items_[item].parent : -1; i >= 0; i = items_[i].parent)
    if (i == ancestor) return true;
  return false;
}

// The code is read from the setup on each call, not stored in the item, so after a card change the
// tree has to be rebuilt for slot and position to match. Gives 0 for any item that is not a card
// port.
int PeripheralTree::PortCodeOf(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size()) || !setup_ || !setup_->GetExpansionPorts()) return 0;
  const Role& r = items_[item].role;
  if (r.kind != Kind::Port || r.portKind != kCardPort) return 0;
  return setup_->GetExpansionPorts()->GetSlotCapability(r.slot, r.position);
}

int PeripheralTree::OnlyPortOfCard(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size()) || !setup_ || !setup_->GetExpansionPorts()) return 0;
  const Role& r = items_[item].role;
  if (r.kind != Kind::Port || r.portKind != kCard) return 0;
  int code = 0, counting = 0;
  for (int position = 1; position <= 3; ++position) {
    const int c = setup_->GetExpansionPorts()->GetSlotCapability(r.slot, position);
    if (PortCounts(c)) {
      code = c;
      ++counting;
    }
  }
  // One supported port gives its code. Two give 0, because a drop on the card would not say which
  // one is meant.
  return counting == 1 ? code : 0;
}

// No codec means no port is accepted. With port rules, a validation result of 0 is the one that
// accepts.
bool PeripheralTree::AcceptsFunction(int function, int code) const {
  RecordCodec* codec = terminal_ ? terminal_->GetDPortSelCodec() : nullptr;
  if (!codec) return false;
  // A codec without the port rules takes every port.
  auto* rules = dynamic_cast<const DPortSelRules*>(codec);
  return !rules || rules->ValidatePortForFunction(function, code) == 0;
}

// Works in two steps: the item's role gives a candidate code, then the terminal's rules accept or
// reject it for this function. Dropping the printer on the RS-422 item yields kRS422 if the rules
// allow it, otherwise 0.
int PeripheralTree::DropCode(int item, int function) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return 0;
  const Role& r = items_[item].role;
  int code = 0;
  if (r.kind == Kind::Unused) {
    // Dropping here takes the function off its port. kNone is a code like the others and must pass
    // the same rules.
    code = portcode::kNone;
  } else {
    if (r.kind != Kind::Port) return 0;
    const int dragged = FindFunction(function);
    // Mainly excludes the port that already holds the function, since dropping there would change
    // nothing.
    if (dragged >= 0 && (item == dragged || IsAncestor(dragged, item) || items_[dragged].parent == item)) return 0;
    switch (r.portKind) {
      case kRS232: code = portcode::kRS232; break;
      case kRS422: code = portcode::kRS422; break;
      case kCard: code = OnlyPortOfCard(item); break;
      case kCardPort: code = PortCodeOf(item); break;
      default: return 0;  // the slots hold cards, not functions
    }
  }
  return code != 0 && AcceptsFunction(function, code) ? code : 0;
}

// One accepting item is enough, so the search stops at the first.
bool PeripheralTree::CanDrag(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size()) || items_[item].role.kind != Kind::Function) return false;
  const int function = items_[item].role.function;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (IsDropTarget(i, function)) return true;
  return false;
}

// Writes to the project's port selection. The items keep their old parents until the next Build,
// so the caller rebuilds after true.
bool PeripheralTree::Drop(int item, int function) {
  const int code = DropCode(item, function);
  DPortSel* selection = setup_ ? setup_->GetPortSel() : nullptr;
  if (!code || !selection) return false;
  DPortSel before;
  // The copy must be taken before the port is set: ApplyNetPortDefaults receives the earlier
  // selection along with the changed one.
  before.CopyFrom(*selection);
  if (!selection->SetPortForFunction(function, code)) return false;
  items_[item].expanded = true;
  selection->ApplyNetPortDefaults(before);
  return true;
}

// Joins the hints that apply: an editable function gets both, separated by a space, and an item
// that is neither editable nor a function gets an empty tip.
std::string PeripheralTree::TipOf(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  std::string tip;
  if (IsEditable(item)) tip = "Right-click to edit.";
  if (items_[item].role.kind == Kind::Function)
    tip += std::string(tip.empty() ? "" : " ") + "Hold left mouse button down and move to drag object.";
  return tip;
}

// Keeps the role instead of the index, which the rebuild may give to another item. An index out of
// range leaves the earlier memory in place.
void PeripheralTree::RememberEdited(int item) {
  if (item < 0 || item >= static_cast<int>(items_.size())) return;
  hasEdited_ = true;
  edited_ = items_[item].role;
}

// Describes how to open the item's settings without opening anything. A via of None means not
// editable, whatever the other fields hold, so callers must test via first. Functions, the driver
// and the unused item return from the first switch; ports go on to the second.
PeripheralTree::Edit PeripheralTree::EditOf(int item) const {
  Edit edit;
  if (item < 0 || item >= static_cast<int>(items_.size()) || !setup_) return edit;
  const Role& r = items_[item].role;
  E* ports = setup_->GetExpansionPorts();
  auto cardKindOfSlot = [&](int slot) { return ports ? ports->CardType(slot).GetValue() : 0; };
  switch (r.kind) {
    case Kind::Unused: return edit;
    case Kind::Driver:
      if (GetCurrentDriver()) edit.via = Edit::Via::Driver;
      return edit;
    case Kind::Function: {
      for (const FunctionEdit& f : kFunctionEdits)
        if (f.function == r.function) {
          edit.via = Edit::Via::Launcher;
          edit.launcher = f.launcher;
          edit.dialog = f.dialog;
          return edit;
        }
      DPortSel* selection = setup_->GetPortSel();
      switch (r.function) {
        case portfunction::kController:
          edit.via = Edit::Via::Controller;
          edit.dialog = kControllerDialog;
          edit.rebuild = true;
          break;
        case portfunction::kTransparentMode: {
          const bool onTCPIP = selection && selection->IsTransparentModeOnTCPIP();
          const std::string family = terminal_ ? terminal_->GetFamilyName() : std::string();
          // On TCP/IP the mode opens dialog 533 for any family. Otherwise only families 50 and 90
          // have something to set, the station number in 514.
          if (onTCPIP || family == "50" || family == "90") {
            edit.via = Edit::Via::Transparent;
            edit.dialog = onTCPIP ? kTransparentDialog : kStationNumberDialog;
          }
          break;
        }
        case portfunction::kTCPIP1:
        case portfunction::kTCPIP2: {
          // The dialog depends on where the connection sits. Connection 2 under RS-422 opens 437
          // with number 2; under a 50E card it opens 439 with number 2; under the unused functions
          // it is not editable.
          const int parent = items_[item].parent;
          const Role* p = parent >= 0 ? &items_[parent].role : nullptr;
          if (!p || p->kind != Kind::Port) break;
          edit.number = r.function == portfunction::kTCPIP1 ? 1 : 2;
          if (p->portKind == kRS232 || p->portKind == kRS422) {
            edit.via = Edit::Via::Dialog;
            edit.dialog = kSerialTCPIPDialog;
          } else if ((p->portKind == kCard || p->portKind == kCardPort) &&
                     std::ranges::count(kNetworkCards, cardKindOfSlot(p->slot)) != 0) {
            edit.via = Edit::Via::Dialog;
            edit.dialog = kNetworkTCPIPDialog;
          }
          break;
        }
        default: break;  // the tools' port has no settings of its own
      }
      return edit;
    }
    case Kind::Port: break;
  }
  switch (r.portKind) {
    case kRS232:
    case kRS422:
      edit.via = Edit::Via::Launcher;
      edit.launcher = r.portKind == kRS232 ? "OpenPortParametersDialog" : "OpenPortParametersDialogAlt";
      edit.dialog = 408;
      break;
    case kExpansionSlots:
    case kSlot:
      edit.via = Edit::Via::Dialog;
      edit.dialog = kSlotsDialog;
      // The number preselects nothing for the parent item, whose slot is 0; the item of slot 2
      // passes 2. The rebuild is needed because the cards decide which items exist.
      edit.number = r.slot;
      edit.rebuild = true;
      break;
    case kCard:
    case kCardPort: {
      // A card port has no card kind in its role, so the kind is taken from the slot; a card and
      // its ports therefore open the same dialog.
      const int kind = cardKindOfSlot(r.slot);
      for (const CardEdit& c : kCardEdits)
        if (c.kind == kind) {
          edit.via = Edit::Via::Dialog;
          edit.dialog = c.dialog;
          // Dialog 112 is told the mode and card kind here, while the other card dialogs receive
          // the slot's setup object to edit.
          if (kind == E::k50E) {
            edit.number = kNetworkMode;
            edit.cardKind = kind;
          } else {
            edit.object = ports->GetCardSetup(r.slot);
          }
        }
      break;
    }
    default: break;
  }
  return edit;
}
