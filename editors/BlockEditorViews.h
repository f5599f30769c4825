#pragma once
// The block editors are views of the document template keyed by their
// block's number: made with the number, given their initial update, and
// found again by it.

#include <cstdint>

#include "app/ChildFrame.h"

template <class View>
void RegisterBlockEditorView(int kind) {
  RegisterViewFactory(kind, [](CJVWinDoc& doc, int key) -> QWidget* {
    auto* view = new View(doc, static_cast<uint32_t>(key));
    view->OnInitialUpdate();
    return view;
  });
  // An editor that has let go of its block (it was deleted and the frame
  // closes a moment later) matches no number, so opening the block again
  // makes a new editor instead of bringing the closing one to the front.
  RegisterViewKeyQuery(kind, [](QWidget* widget) {
    auto* view = dynamic_cast<View*>(widget);
    return view && view->GetBlock() ? static_cast<int>(view->GetBlockNumber()) : -1;
  });
}
