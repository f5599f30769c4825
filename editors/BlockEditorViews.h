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
  RegisterViewKeyQuery(kind, [](QWidget* widget) {
    auto* view = dynamic_cast<View*>(widget);
    return view ? static_cast<int>(view->GetBlockNumber()) : -1;
  });
}
