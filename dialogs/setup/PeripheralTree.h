#pragma once
// The peripheral tree of the Peripherals dialog without its window: the
// terminal's ports, its expansion slots and cards, and the nine port
// functions under the port each one uses. Every item records its role; the
// rules for building, editing, dragging and dropping look at the role only,
// so the dialog's tree widget is a picture of this list and tests drive the
// rules on real terminal models without a window.

#include <string>
#include <vector>

class DBase;
class DSetup;
class TerminalModel;

// The images of the item strip, by index.
namespace peripheralimage {
enum : int {
  kPrinter = 0,
  kNoProtocol = 1,
  kTools = 2,
  kController = 3,
  kTransparent = 4,
  kNetwork = 5,
  kRS422 = 7,
  kRS232 = 8,
  kModem = 8,
  kExpansionSlots = 10,
  kSlot1 = 11,
  kSlot2 = 12,
  kCentronics = 13,
  kCard = 14,
  kUnused = 15,
  kDriver = 16,
  kArrow1 = 17,
  kArrow2 = 18,
  kCount = 19,
};
}  // namespace peripheralimage

class PeripheralTree {
 public:
  enum class Kind { Port, Function, Driver, Unused };
  // The kinds of port items.
  enum PortKind : int { kRS232 = 1, kRS422 = 2, kExpansionSlots = 3, kSlot = 4, kCard = 5, kCardPort = 6 };

  // What an item stands for; two items of two builds with equal roles are
  // the same item to the user (its states carry over).
  struct Role {
    Kind kind = Kind::Port;
    int portKind = 0;
    int slot = 0;
    int cardKind = 0;
    int position = 0;
    int function = 0;
    bool operator==(const Role&) const = default;
  };

  struct Item {
    Role role;
    std::string text;
    int image = 0;
    int parent = -1;
    std::vector<int> children;
    bool expanded = false;
    bool selected = false;
  };

  // How an item is edited.
  struct Edit {
    enum class Via {
      None,
      Launcher,    // a launcher of app/Launchers.h by name
      Dialog,      // a registered dialog with a number and an object
      Controller,  // the controller system
      Driver,      // the PLC driver's own settings
      Transparent, // the transparent mode (533 or 514)
    };
    Via via = Via::None;
    const char* launcher = nullptr;
    int dialog = 0;  // the dialog that opens (the button needs it registered)
    int number = 0;
    DBase* object = nullptr;
    // The network dialog of a card: the card kind handed along.
    int cardKind = 0;
    bool rebuild = false;
  };

  // The text of a function; "??????" for another number.
  static std::string FunctionText(int function, bool secondBrand);
  static int FunctionImage(int function);
  // The text of a card kind; empty for a kind that is no card.
  static std::string CardText(int cardKind);

  // Builds the items for the setup on the terminal (the current project's,
  // whose port functions and codecs the rules ask); driverText is the
  // controller's driver item. The states of the items of the previous
  // build go to the items of the same roles, the remembered edited item
  // counts as expanded, and every item ends expanded.
  void Build(DSetup& setup, TerminalModel& terminal, const std::string& driverText);

  const std::vector<Item>& Items() const { return items_; }
  std::vector<Item>& Items() { return items_; }
  // The top-level items, in order.
  std::vector<int> Roots() const;
  // The item of a role, or -1.
  int Find(const Role& role) const;
  int FindPort(int portKind, int slot = 0, int position = 0) const;
  int FindFunction(int function) const;
  int UnusedItem() const;
  bool IsAncestor(int ancestor, int item) const;

  // The port code of a card port item.
  int PortCodeOf(int item) const;
  // The code of the only counting port of a card item, 0 when not exactly
  // one of its ports counts.
  int OnlyPortOfCard(int item) const;

  // The port code a drop of the function on the item gives, 0 when the
  // item is no drop target for it.
  int DropCode(int item, int function) const;
  bool IsDropTarget(int item, int function) const { return DropCode(item, function) != 0; }
  // Whether a drag may start on the item: a function item with at least one
  // drop target.
  bool CanDrag(int item) const;
  // The drop of the function on the item: the port selection takes the
  // code, and a serial port that a TCP/IP connection newly takes gets a
  // network link's settings; false (the caller beeps) when the item is no
  // target or the selection refused the port.
  bool Drop(int item, int function);

  Edit EditOf(int item) const;
  bool IsEditable(int item) const { return EditOf(item).via != Edit::Via::None; }

  // The tip over an item's row: how to edit it, how to drag it.
  std::string TipOf(int item) const;
  static constexpr const char* kDragTip = "Drop object at any of the blinking arrows.";
  static constexpr const char* kPortsTip = "An alternative to drag and drop.";

  // The item remembered as edited (it stays expanded over the rebuild).
  void RememberEdited(int item);

 private:
  int Add(int parent, const Role& role, const std::string& text, int image);
  void AddCard(int slotItem, int slot);
  bool PortCounts(int code) const;
  bool AcceptsFunction(int function, int code) const;

  std::vector<Item> items_;
  DSetup* setup_ = nullptr;
  TerminalModel* terminal_ = nullptr;
  bool hasEdited_ = false;
  Role edited_;
};
