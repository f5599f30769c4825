/*
 * Takes an object of the current project and brings up the place where it is edited.
 * EditProjectObject searches the blocks first, then the setup parts, then the list containers, and
 * stops at the first that holds the object. Blocks and network services run their dialogs
 * directly, other setup parts post a menu command, and list entries open a view with the entry
 * selected. Objects are recognised by address, so the caller must pass the project's own object
 * and not a copy.
 */
#include "app/EditProjectObject.h"

#include <QApplication>
#include <QTimer>

#include <vector>

#include "app/ChildFrame.h"
#include "app/Launchers.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/SymbolContainer.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/DContainer.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "ui/CommandTarget.h"
#include "ui/DialogRegistry.h"
#include "views/PendingSelections.h"

namespace {

constexpr int kLocalFunctionKeysDialog = 540;
constexpr int kKeyfieldDialog = 390;
// Asks the open views to select the object passed along with the hint.
constexpr int kSelectHint = 12;
// Sent whenever no block dialog ran, so it also follows an object that was found, for example in a
// list.
constexpr int kNotFoundHint = 19;

// The setup parts that open through their menu command.
struct SetupCommand {
  int member;
  int command;
};
// The command ids repeat those in the table of DocumentCommands.cpp, so a change of id has to be
// made in both places.
constexpr SetupCommand kSetupCommands[] = {
    {DSetup::kSystemSignals, 32772}, {DSetup::kIndex, 32771},   {DSetup::kClock, 32779},
    {DSetup::kCountry, 32769},       {DSetup::kOnline, 32768},  {DSetup::kAlarm, 32773},
    {DSetup::kUI, 32770},            {DSetup::kPrinter, 32776}, {DSetup::kDataBuffert, 32837},
    {DSetup::kDisk, 32854},          {DSetup::kPLCPort, 32774}, {DSetup::kPTNPort, 32775},
    {DSetup::kNetPort, 32777},
};

// The list parts that open their view and select the object there: a
// numbered entry as its pending row (number - 1), the others as the
// pending object.
struct ListView {
  // A function and not a pointer, because the current container changes with the project and may
  // be null.
  DContainer* (*container)();
  int viewKind;
  // Set for alarms, where the entry may lie one level below the container's own children.
  bool grandchildren;
  int (*row)(const DBase& entry);
};
template <class T>
int NumberRow(const DBase& entry) {
  const auto* numbered = dynamic_cast<const T*>(&entry);
  // Numbers count from 1 and rows from 0, so number 5 gives row 4. An entry of another type falls
  // back to the first row.
  return numbered ? static_cast<int>(numbered->No().Get()) - 1 : 0;
}
const ListView kListViews[] = {
    {[]() -> DContainer* { return GetCurrentAlarmContainer(); }, kViewAlarms, true, nullptr},
    {[]() -> DContainer* { return GetCurrentAlarmGroupContainer(); }, kViewAlarmGroups, false, nullptr},
    {[]() -> DContainer* { return GetCurrentTimeChContainer(); }, kViewTimeChannels, false, nullptr},
    {[]() -> DContainer* { return GetCurrentKeyContainer(); }, kViewFunctionKeys, false, &NumberRow<DKey>},
    {[]() -> DContainer* { return GetCurrentLEDContainer(); }, kViewLeds, false, &NumberRow<DLED>},
    {[]() -> DContainer* { return GetCurrentSymbolContainer(); }, kViewSymbols, false, nullptr},
};

enum class Found { None, Block, LocalKey, KeyField, Object };

// Sets found only when it answers true. Local keys and the key field are tested before the general
// children, so they get their own dialogs even if the block lists them as children too.
bool InBlock(DBlock& block, const DBase* object, Found& found) {
  if (object == &block) return found = Found::Block, true;
  if (DKeyContainer* keys = block.GetKeys(); keys && ContainsChild(*keys, object))
    return found = Found::LocalKey, true;
  // A block without a key field gives null here, which cannot match because EditProjectObject has
  // already turned away a null object.
  if (object == static_cast<const DBase*>(block.GetKeyField())) return found = Found::KeyField, true;
  std::vector<DBase*> objects;
  block.AppendChildrenTo(objects);
  for (DBase* o : objects)
    if (o == object) return found = Found::Object, true;
  return false;
}

// The Local Functionkeys or Keyfield dialog of the block; true when the
// object was one of them.
bool RunBlockDialog(DBlock& block, DBase* object, Found found) {
  DialogRequest request;
  request.parent = QApplication::activeWindow();
  if (found == Found::LocalKey) {
    auto* key = dynamic_cast<DKey*>(object);
    request.object = &block;
    // The dialog gets a row counted from 0: key number 3 is passed as 2.
    request.number = key ? static_cast<int>(key->No().Get()) - 1 : 0;
    RunDialog(kLocalFunctionKeysDialog, request);
    return true;
  }
  if (found == Found::KeyField) {
    request.object = block.GetKeyField();
    RunDialog(kKeyfieldDialog, request);
    return true;
  }
  return false;
}

// Answers whether the object was handled (a block dialog ran).
bool EditInBlock(DBlock& block, DBase* object, Found found, bool openEditor) {
  // A block that is neither graphic nor text opens no editor and no properties, but its key
  // dialogs still work.
  const bool graphic = dynamic_cast<DGraphicBlock*>(&block) != nullptr;
  const bool text = dynamic_cast<DTextBlock*>(&block) != nullptr;
  if (openEditor) {
    if (graphic) OpenViewOfKind(kViewGraphicBlock, static_cast<int>(block.GetNumber()));
    if (text) OpenViewOfKind(kViewTextBlock, static_cast<int>(block.GetNumber()));
    if (RunBlockDialog(block, object, found)) return true;
    // Sent after the view was opened, so that a newly made view hears it as well. The answer stays
    // false, because selecting does not count as handled and the caller may still send hint 19.
    if (found == Found::Object) UpdateActiveDocumentViews(nullptr, kSelectHint, object);
    return false;
  }
  if ((graphic || text) && found == Found::Object) object->EditProperties(QApplication::activeWindow());
  return RunBlockDialog(block, object, found);
}

// The ports object itself and its two cards share one dialog, so a match with any of the three is
// enough.
bool IsExpansionSlot(DSetup& setup, const DBase* object) {
  DSetupExpansionPorts* ports = setup.GetExpansionPorts();
  if (!ports) return false;
  return object == ports || object == ports->GetCardSetup(1) || object == ports->GetCardSetup(2);
}

// The setup, passwords and network parts; true when the object is one.
bool EditSetupPart(DBase* object) {
  // Tested before the setup is fetched, since the password object can be found without one.
  if (object == static_cast<DBase*>(GetCurrentPassword())) {
    PostMainWindowCommand(32863);
    return true;
  }
  DSetup* setup = GetCurrentSetup();
  if (!setup) return false;
  for (const SetupCommand& row : kSetupCommands)
    if (object && object == setup->GetMember(row.member)) {
      PostMainWindowCommand(row.command);
      return true;
    }
  if (IsExpansionSlot(*setup, object)) {
    PostMainWindowCommand(32877);
    return true;
  }
  if (object && object == setup->GetMember(DSetup::kModem)) {
    PostMainWindowCommand(34015);
    return true;
  }
  if (DSetupNetServices* services = setup->GetNetServices()) {
    struct ServiceDialog {
      int type;
      int dialog;
    };
    // Pairs a service type with its dialog. These dialogs run at once with the service as their
    // object, whereas the parts above go through a posted command.
    for (const ServiceDialog& row : {ServiceDialog{113, 445}, ServiceDialog{112, 501}})
      if (DBase* service = services->FindServiceByType(row.type); service && service == object) {
        DialogRequest request;
        request.parent = QApplication::activeWindow();
        request.object = service;
        RunDialog(row.dialog, request);
        return true;
      }
  }
  if (DSetupNetConnections* connections = setup->GetNetConnections())
    for (uint32_t n : {1u, 2u})
      if (DBase* c = connections->FindConnection(n); c && c == object) {
        // Connection 1 maps to command 33000 and connection 2 to 33001.
        PostMainWindowCommand(n == 1 ? 33000 : 33001);
        return true;
      }
  return false;
}

// True once a container holds the object, even if its view could not be opened, so the search ends
// there.
bool EditListEntry(DBase* object) {
  for (const ListView& row : kListViews) {
    DContainer* container = row.container();
    if (!container) continue;
    const bool inside =
        row.grandchildren ? ContainsChildOrGrandchild(*container, object) : ContainsChild(*container, object);
    if (!inside) continue;
    // A view that opens now takes the entry from its slot; one that was
    // open already selects it on hint 12.
    if (row.row)
      SetPendingRow(row.viewKind, row.row(*object));
    else
      SetPendingObject(row.viewKind, object);
    // The pending entry must be stored before this call, because a view made here reads it while
    // opening.
    if (OpenViewOfKind(row.viewKind)) UpdateActiveDocumentViews(nullptr, kSelectHint, object);
    return true;
  }
  return false;
}

}  // namespace

// The callback has no way to stop the walk, so it runs to the end even after a match. A null
// object is in no container.
bool ContainsChild(const DContainer& container, const DBase* object) {
  if (!object) return false;
  bool found = false;
  container.ForEachChild([&](DBase& child) {
    if (&child == object) found = true;
  });
  return found;
}

// Looks exactly two levels deep; children that are not containers are skipped.
bool ContainsChildOrGrandchild(const DContainer& container, const DBase* object) {
  if (ContainsChild(container, object)) return true;
  bool found = false;
  container.ForEachChild([&](DBase& child) {
    // Testing found first spares further searches and keeps a later container without the object
    // from resetting the result to false.
    if (auto* c = dynamic_cast<DContainer*>(&child); c && !found) found = ContainsChild(*c, object);
  });
  return found;
}

// The command runs when control is back in the event loop, after EditProjectObject has returned.
// The id is captured by value because the parameter is gone by then.
void PostMainWindowCommand(int id) {
  QTimer::singleShot(0, qApp, [id] { SendMainWindowCommand(id); });
}

// Answers 0 only for a null object; 1 does not tell whether the object was found.
int EditProjectObject(DBase* object, bool openEditor) {
  if (!object) return 0;
  bool handled = false;
  bool found = false;
  if (DBlockContainer* blocks = GetCurrentBlockContainer()) {
    // The blocks are collected first, so that the dialogs run after the walk over the container
    // has ended and not from inside its callback.
    std::vector<DBlock*> list;
    blocks->ForEachChild([&](DBase& b) {
      if (auto* block = dynamic_cast<DBlock*>(&b)) list.push_back(block);
    });
    for (DBlock* block : list) {
      Found where = Found::None;
      if (!InBlock(*block, object, where)) continue;
      found = true;
      if (where == Found::Block)
        EditBlockHeader(block->No());
      else
        handled = EditInBlock(*block, object, where, openEditor);
      break;
    }
  }
  // The lists are searched only when the setup parts did not claim the object, so at most one
  // place opens.
  if (!found) found = EditSetupPart(object) || EditListEntry(object);
  (void)found;
  // Handled is set only by a block dialog. In the other cases the hint goes out if a cross
  // reference or test view is open.
  if (!handled && (FindViewOfKind(kViewIOXReference, 0) || FindViewOfKind(kViewTest, 0)))
    UpdateActiveDocumentViews(nullptr, kNotFoundHint, object);
  return 1;
}
