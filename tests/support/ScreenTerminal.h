#pragma once
// A terminal model of a given screen (pixel size and colour count) made the
// current terminal for the life of the object.

#include <memory>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "model/core/CurrentContext.h"
#include "support/MinimalTerminal.h"

namespace testsupport {

class ScreenTerminal : public MinimalTerminal {
 public:
  ScreenTerminal(int width, int height, int colors)
      : screen_(std::make_unique<TerminalScreenInfo>(2, width / 6, height / 8, 1, width, height, colors)) {}
  TerminalScreenInfo* GetScreenInfo() override { return screen_.get(); }

 private:
  std::unique_ptr<TerminalScreenInfo> screen_;
};

// A fixed context whose current terminal has the screen.
class CurrentScreen {
 public:
  CurrentScreen(int width, int height, int colors) : terminal(width, height, colors) { context.SetTerminal(&terminal); }
  ScreenTerminal terminal;
  FixedContext context;
};

}  // namespace testsupport
