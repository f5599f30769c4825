#pragma once
// The rules of the security-level property: a model that hands them out has
// security levels, and a level is 0 to 8 (else 1032). Not a record codec of
// its own: it writes and reads nothing.

#include "codec/framework/DescribedCodec.h"

class SecurityLevelRules : public DescribedCodec {
 public:
  explicit SecurityLevelRules(TerminalModel& owner);
  // Every property the rules are asked about is a security level.
  bool IsPropertyActive(const Property& property) const override { return true; }
  int CheckPropertyValue(const Property& property) const override;

  static const CodecDescription kDescription;
};

std::unique_ptr<RecordCodec> MakeSecurityLevelRulesR100V4(TerminalModel& owner);
