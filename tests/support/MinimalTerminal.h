#pragma once
// The least a terminal model must answer: the base of the test terminals,
// which override the few questions their tests are about.

#include <string>
#include <string_view>

#include "terminal/models/TerminalModel.h"

namespace testsupport {

class MinimalTerminal : public TerminalModel {
 public:
  std::string GetFamilyName() const override { return "TEST"; }
  int GetTypeNumber() const override { return 99; }
  int GetMemorySize() const override { return 65536; }
  int GetTypeOfMnemonic(std::string_view) const override { return 0; }
  bool DecodeIOAppWord(IOProperty&, int) const override { return false; }
  int EncodeIOAppWord(const IOProperty&) const override { return 0; }
};

}  // namespace testsupport
