/*
 * Manages the channels as an ordered list through the contents:: helpers, which store copies of
 * what they are given. Channels arriving by transfer are appended one at a time, and printing sets
 * up the columns and title before DContainer prints the children.
 */
#include "model/contents/TimeChannelContainer.h"

#include "print/PrintContext.h"
#include "comm/TransferFrame.h"
#include "model/contents/NumberedList.h"
#include "model/core/PrintOptions.h"

JV_IMPLEMENT_DATA_CLASS(DTimeChContainer)

DTimeChannel* DTimeChContainer::AppendChannel(const DTimeChannel& source) {
  return contents::AppendCopy<DTimeChannel>(*this, source);
}

DTimeChannel* DTimeChContainer::InsertChannelAt(int index, const DTimeChannel& source) {
  return contents::InsertCopyAt<DTimeChannel>(*this, index, source);
}

DTimeChannel* DTimeChContainer::SetChannelAt(int index, const DTimeChannel& source) {
  return contents::AssignAt<DTimeChannel>(*this, index, source);
}

bool DTimeChContainer::ReceiveRecord(TransferFrame& frame) {
  frame.SetStatus(TransferStatus::TimeChannels);
  // Filled as a local object first, so a failed transfer leaves the list as it was.
  DTimeChannel received;
  // A channel that could not be read whole is not added.
  if (!received.ReceiveRecord(frame)) return false;
  return AppendChannel(received) != nullptr;
}

bool DTimeChContainer::IsPrinted(PrintContext&, const PrintOptions& options) { return options.printTimeChannels != 0; }

bool DTimeChContainer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // An empty list prints no title either and still counts as success.
  if (IsEmpty()) return true;
  contents::PrintColumns columns(ctx, {9, 14, 26, 43, 8, 1, 1, 1, 1, 5, 1, 1, 3, 5, 5, 5, 5});
  contents::PrintListTitle(ctx, 15280);
  ctx.PrintThinSeparator(true);
  return DContainer::PrintBody(ctx, extent, options);
}
