/*
 * Answers both the page-break and the keep-together question from the same print context option.
 */
#include "model/contents/ListContainer.h"

#include "print/PrintContext.h"

bool DListContainer::WantsNewPage(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }

bool DListContainer::KeepTogether(PrintContext& ctx, const PrintOptions&) { return ctx.WantsNewPageByOption(); }
