#pragma once
// The shape the network lists of the terminal setup share (services,
// connections, accounts): a container of one child class that the terminal
// has when its model hands out the list's codec, which also writes and reads
// the whole list as records; printed under its title in three columns,
// within the setup's printout.

#include <vector>

#include "model/core/DContainer.h"
#include "terminal/setup/SetupPart.h"

namespace netlist {
// The printout of a list: nothing when empty; else three columns of 9, 40
// and 40 characters, a thick separator, the title and the children.
bool PrintList(DContainer& list, PrintContext& ctx, PrintExtent& extent, const PrintOptions& options);
bool IsPrinted(const PrintOptions& options);
bool WantsNewPage(PrintContext& ctx);
}  // namespace netlist

template <class Child, CodecGetter Getter>
class NetSetupList : public DContainer {
 public:
  static RecordCodec* Codec() { return CurrentSetupCodec(Getter); }

  void Serialize(Archive& ar) override {
    DContainer::Serialize(ar);
    if (ar.IsStoring()) return;
    // The list holds its own children only: whatever else a damaged file
    // puts in it is dropped rather than handed to code that takes every
    // child for one of them.
    std::vector<DBase*> stray;
    ForEachChild([&](const DBase& child) {
      if (!dynamic_cast<const Child*>(&child) || !AcceptsChildType(child.GetTypeId()))
        stray.push_back(const_cast<DBase*>(&child));
    });
    for (DBase* child : stray) DeleteAt(FindPosition(child));
  }

  bool IsSupported() const override { return Codec() != nullptr; }
  bool SendRecord(TransferFrame& frame) override {
    RecordCodec* codec = Codec();
    return codec && codec->Write(frame, *this);
  }
  bool ReceiveRecord(TransferFrame& frame) override {
    RecordCodec* codec = Codec();
    return codec && codec->Read(frame, *this);
  }

  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    return netlist::PrintList(*this, ctx, extent, options);
  }
  bool WantsNewPage(PrintContext& ctx, const PrintOptions&) override { return netlist::WantsNewPage(ctx); }
  bool KeepTogether(PrintContext& ctx, const PrintOptions&) override { return netlist::WantsNewPage(ctx); }
  bool IsPrinted(PrintContext&, const PrintOptions& options) override { return netlist::IsPrinted(options); }

  // The children as their class, in list order.
  template <class Fn>
  void ForEachItem(Fn fn) const {
    ForEachChild([&](const DBase& child) {
      if (auto* item = dynamic_cast<const Child*>(&child)) fn(const_cast<Child&>(*item));
    });
  }
};
