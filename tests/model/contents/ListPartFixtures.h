#pragma once
// The fixture of the list-part tests (message library, symbols, driver
// configuration, I/O names, document header, printer setup, block-diagram
// settings, text strips): the contents fixture with a terminal whose screen
// has a chosen colour count, codecs that also answer the symbol and
// message-library rules, and counters of the document hooks.

#include <memory>

#include "ContentsFixtures.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/Symbol.h"
#include "model/contents/TextLibrary.h"

namespace listparts {

using contentstest::FakeCodec;

// A fake codec with the symbol and message-library rules.
class RulesCodec : public FakeCodec, public SymbolCodecRules, public TextLibraryTableRules {
 public:
  using FakeCodec::FakeCodec;
  int GetMaxNameLength() const override { return maxNameLength; }
  bool IsNameCaseInsensitive() const override { return caseInsensitive; }
  bool MakesNamesUpperCase() const override { return upperCase; }
  int GetMaxColorIndex() const override { return 255; }
  int GetMaxTextCount() const override { return 512; }

  int maxNameLength = 8;
  bool caseInsensitive = false;
  bool upperCase = true;
};

class ListPartTerminal : public contentstest::FakeTerminal {
 public:
  // The codec of a type id, with the rules.
  RulesCodec& Rules(int typeId) {
    auto& slot = codecs[GetterForType(typeId)];
    if (!dynamic_cast<RulesCodec*>(slot.get())) slot = std::make_unique<RulesCodec>(*this);
    return static_cast<RulesCodec&>(*slot);
  }
  void SetColorScreen(int width, int height, int colors) {
    screenInfo_ = std::make_unique<TerminalScreenInfo>(2, 40, 16, 1, width, height, colors);
  }
};

class ListPartTest : public contentstest::ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    context.SetTerminal(&screen);
    project.terminal = &screen;
    screen.SetColorScreen(320, 240, 256);
    DSymbol::SetSizeRecompute(true);
    modified = 0;
    hints.clear();
    InstallActiveDocumentHooks({[] { ++modified; }, [](int hint) { hints.push_back(hint); }});
  }
  void TearDown() override {
    InstallActiveDocumentHooks({});
    ContentsTest::TearDown();
  }

  ListPartTerminal screen;
  static inline int modified = 0;
  static inline std::vector<int> hints;
};

}  // namespace listparts
