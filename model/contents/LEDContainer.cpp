/*
 * Keeps the project's LED definitions by number and moves them to and from the terminal and the
 * printout. Searching, storing and record traffic go through the templates of NumberedList.h,
 * which depend on ascending order. Sending walks the terminal's LED numbers, receiving hands
 * non-empty definitions to SetLED, and printing writes the heading before the base class prints
 * the body.
 */
#include "model/contents/LEDContainer.h"

#include "print/PrintContext.h"
#include "comm/TransferFrame.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/NumberedList.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/PrintOptions.h"
#include "terminal/models/TerminalModel.h"

JV_IMPLEMENT_DATA_CLASS(DLEDContainer)

DLED* DLEDContainer::FindLED(uint32_t number) const { return contents::FindNumbered<DLED>(*this, number); }

DLED* DLEDContainer::GetOrCreateLED(uint32_t number) { return contents::GetOrCreateNumbered<DLED>(*this, number); }

bool DLEDContainer::SetLED(uint32_t number, const DLED& led) {
  if (led.IsEmpty()) {
    contents::DeleteNumbered<DLED>(*this, number);
    return true;
  }
  return contents::StoreNumbered<DLED>(*this, number, led);
}

void DLEDContainer::CopyLEDTo(uint32_t number, DLED& out) const { contents::CopyNumberedTo<DLED>(*this, number, out); }

// True means that something unsupported was found, even when `remove` is false and nothing is
// deleted.
bool DLEDContainer::RemoveUnsupported(bool remove) {
  bool answer = DContainer::RemoveUnsupported(remove);
  DContainer::Position pos;
  DBase* child = GetFirstChild(pos);
  while (child) {
    DContainer::Position here = pos;
    // The next child is fetched before DeleteAt, so the walk never has to step on from a deleted
    // one.
    DBase* next = GetNextChild(pos);
    auto* led = dynamic_cast<DLED*>(child);
    if (led && !led->No().Validate()) {
      answer = true;
      if (remove) DeleteAt(here);
    }
    child = next;
  }
  return answer;
}

bool DLEDContainer::SendRecord(TransferFrame& frame) {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalCount* leds = terminal ? terminal->GetLEDSet() : nullptr;
  // Without a terminal or an LED set nothing is written, and the send still counts as successful.
  if (!leds) return true;
  frame.SetStatus(TransferStatus::Leds);
  frame.BeginRecord(RecordKind::LD);
  uint32_t bytes = 0;
  // With 8 LEDs on the terminal and only number 3 stored, eight definitions go out, but `bytes`
  // grows only by the size of number 3.
  if (!contents::WriteNumbered<DLED>(*this, frame, 1, static_cast<int>(leds->GetCount()), bytes)) return false;
  return frame.EndRecord(bytes, false);
}

bool DLEDContainer::ReceiveRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::Leds);
  RecordCodec* codec = contents::CurrentCodec(9);
  if (!codec) return true;
  // ReadNumbered skips empty definitions, so receiving one does not delete a stored LED.
  return contents::ReadNumbered<DLED>(frame, *codec,
                                      [&](const DLED& led) { return SetLED(led.No().Get(), led); });
}

bool DLEDContainer::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printLeds != 0; }

bool DLEDContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (IsEmpty()) return true;
  contents::PrintColumns columns(ctx, {6, 3, 12, 20, 20});
  contents::PrintListTitle(ctx, 15240);
  std::string heading =
      "\t\t" + LoadOemString(15241) + "\t" + LoadOemString(15242) + "\t\t" + LoadOemString(15243);
  if (!contents::PrintListHeading(ctx, heading)) return false;
  return DContainer::PrintBody(ctx, extent, options);
}
