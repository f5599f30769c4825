#pragma once
// The base of the project's list containers: in a printout each list starts
// on a page of its own and is kept in one piece, unless the printout is in
// its compact form.

#include "model/core/DContainer.h"

class DListContainer : public DContainer {
 public:
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
};
