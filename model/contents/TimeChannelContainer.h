#pragma once
// The project's time channels in the user's order; a channel's one-based
// position is its number in listings.

#include "model/contents/TimeChannel.h"
#include "model/contents/ListContainer.h"

class DTimeChContainer : public DListContainer {
  JV_DECLARE_DATA_CLASS(DTimeChContainer)

 public:
  DTimeChContainer() = default;

  int GetTypeId() const override { return 21; }
  DBase* CreateSameType() const override { return new DTimeChContainer; }
  bool AcceptsChildType(int typeId) const override { return typeId == 13; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DTimeChannel>(child); }
  bool ReceiveRecord(TransferFrame& frame) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // A copy appended, inserted before the zero-based index (appended past the
  // end), or assigned to the channel at the index; null when refused or past
  // the end.
  DTimeChannel* AppendChannel(const DTimeChannel& source);
  DTimeChannel* InsertChannelAt(int index, const DTimeChannel& source);
  DTimeChannel* SetChannelAt(int index, const DTimeChannel& source);
};
