/*
 * Answers a front panel's questions from the current project and turns its clicks into editors,
 * dialogs or list views. Number look-ups go through three helpers that give null for a missing
 * container, a number below 1 or an unknown entry. The find methods pass that null on as nullopt,
 * while most open methods then do nothing. The block pointer is the only state: it is not owned,
 * and it decides which local keys are found.
 */
#include "app/ProjectPanelHost.h"

#include <QApplication>

#include "app/ChildFrame.h"
#include "app/EditProjectObject.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ProjectAccess.h"
#include "ui/DialogRegistry.h"
#include "views/PendingSelections.h"

namespace {

constexpr int kTextStripsChangedHint = 22;

// Keeps two cases apart: nullopt means there is no such key, while a KeyInfo with its default
// fields means the key exists but is empty.
std::optional<FrontPanelHost::KeyInfo> InfoOf(DKey* key) {
  if (!key) return std::nullopt;
  FrontPanelHost::KeyInfo info;
  if (!key->IsEmpty()) {
    info.function = key->Type().GetValue();
    info.functionText = key->Type().ToString();
    info.signalText = key->IO().ToString();
    info.jumpBlock = key->BlockNo().Get();
  }
  return info;
}

// The test for key > 0 has to precede the cast: -1 would otherwise be looked up as key 4294967295.
DKey* LocalKey(DBlock* block, int key) {
  DKeyContainer* keys = block ? block->GetKeys() : nullptr;
  return keys && key > 0 ? keys->FindKey(static_cast<uint32_t>(key)) : nullptr;
}

DKey* GlobalKey(int key) {
  DKeyContainer* keys = GetCurrentKeyContainer();
  return keys && key > 0 ? keys->FindKey(static_cast<uint32_t>(key)) : nullptr;
}

DLED* Led(int led) {
  DLEDContainer* leds = GetCurrentLEDContainer();
  return leds && led > 0 ? leds->FindLED(static_cast<uint32_t>(led)) : nullptr;
}

}  // namespace

// Three answers: nullopt for no entry, an empty string for an entry that is empty, otherwise the
// signal's text.
std::optional<std::string> ProjectPanelHost::FindLED(int led) {
  DLED* entry = Led(led);
  if (!entry) return std::nullopt;
  return entry->IsEmpty() ? std::string() : entry->IO().ToString();
}

std::optional<FrontPanelHost::KeyInfo> ProjectPanelHost::FindLocalKey(int key) { return InfoOf(LocalKey(block_, key)); }

std::optional<FrontPanelHost::KeyInfo> ProjectPanelHost::FindGlobalKey(int key) { return InfoOf(GlobalKey(key)); }

std::optional<FrontPanelHost::BlockInfo> ProjectPanelHost::FindBlock(uint32_t number) {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  // An unknown number and an object that is not a DBlock both end as null here.
  auto* block = blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(number)) : nullptr;
  if (!block) return std::nullopt;
  BlockInfo info;
  // The system test comes first, so a system block reports 1 even when it is also a graphic or
  // text block. A block that fits none of the three reports 0.
  info.kind = block->IsSystemBlock() ? 1 : dynamic_cast<DGraphicBlock*>(block) ? 2 : dynamic_cast<DTextBlock*>(block) ? 3 : 0;
  info.number = number;
  info.name = block->Name().Get();
  return info;
}

void ProjectPanelHost::OpenLED(int led) {
  if (DLED* entry = Led(led)) EditProjectObject(entry, false);
}

void ProjectPanelHost::CreateLED(int) { OpenViewOfKind(kViewLeds); }

void ProjectPanelHost::OpenLocalKey(int key) {
  if (DKey* entry = LocalKey(block_, key)) {
    EditProjectObject(entry, false);
    return;
  }
  // A key the block does not define yet: the block's key dialog on it.
  if (!block_) return;
  DialogRequest request;
  request.parent = QApplication::activeWindow();
  request.object = block_;
  // The dialog gets the position, not the key number: key 5 is passed as 4.
  request.number = key - 1;
  RunDialog(540, request);
}

void ProjectPanelHost::OpenGlobalKey(int key) {
  if (DKey* entry = GlobalKey(key)) EditProjectObject(entry, false);
}

void ProjectPanelHost::CreateGlobalKey(int key) {
  // The key list on the key's row: a view that opens takes the row, one
  // that was open already hears of it with hint 12.
  SetPendingRow(kViewFunctionKeys, key - 1);
  if (OpenViewOfKind(kViewFunctionKeys)) UpdateActiveDocumentViews(nullptr, 12, nullptr);
}

void ProjectPanelHost::OpenTextStrip(int number) {
  DialogRequest request;
  request.parent = QApplication::activeWindow();
  request.number = number;
  if (RunDialogOk(kTextStripDialog, request)) UpdateActiveDocumentViews(nullptr, kTextStripsChangedHint, nullptr);
}

FrontPanelHost::KeyChoice ProjectPanelHost::ChooseKeyEditor(int key, bool offerTextStrip) {
  if (!HasDialog(kChooseKeyDialog)) return KeyChoice::Global;
  DialogRequest request;
  request.parent = QApplication::activeWindow();
  // The number field carries the key in and the answer out, so it is read as an answer only after
  // the dialog ended with OK.
  request.number = key;
  request.text = offerTextStrip ? "strip" : "";
  if (!RunDialogOk(kChooseKeyDialog, request)) return KeyChoice::None;
  // The answer: 1 local, 2 global, 3 text strip.
  switch (request.number) {
    case 1: return KeyChoice::Local;
    case 2: return KeyChoice::Global;
    case 3: return KeyChoice::TextStrip;
    default: return KeyChoice::None;
  }
}

bool ProjectPanelHost::ToolTipAt(const FrontPanel& panel, double x, double y, uintptr_t& id, std::string& text) {
  PanelToolTip tip;
  if (!panel.GetToolTip(*this, x, y, tip) || tip.text.empty()) return false;
  text = tip.text;
  // The id changes with the panel and the spot hit: led 2 with key 0 adds 2000 to the panel's
  // address, led 0 with key 7 adds 7. The address serves as a number only. Both outputs stay
  // untouched when there is no tip.
  id = reinterpret_cast<uintptr_t>(&panel) + static_cast<uintptr_t>(tip.led * 1000 + tip.key);
  return true;
}
