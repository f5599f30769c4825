/*
 * Checks a property as a security level: CheckPropertyValue applies the single range rule whatever
 * the property's key, so 8 passes while 9 and -1 both give 1032. The factory makes one codec per
 * call.
 */
#include "codec/framework/SecurityLevelRules.h"

namespace {

constexpr PropertyRule kLevelRules[] = {
    {.key = "SecurityLevel", .check = ValueCheck::Range, .low = 0, .high = 8, .lowCode = 1032, .highCode = 1032},
};

}  // namespace

const CodecDescription SecurityLevelRules::kDescription{.form = RecordForm::Fields, .rules = kLevelRules};

SecurityLevelRules::SecurityLevelRules(TerminalModel& owner) : DescribedCodec(owner, kDescription) {}

int SecurityLevelRules::CheckPropertyValue(const Property& property) const {
  return RunCheck(kLevelRules[0], property);
}

std::unique_ptr<RecordCodec> MakeSecurityLevelRulesR100V4(TerminalModel& owner) {
  return std::make_unique<SecurityLevelRules>(owner);
}
