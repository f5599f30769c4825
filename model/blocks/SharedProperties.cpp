/*
 * Holds the shared choice tables, the display text of a frame value, and checks that are put to a
 * rules object each time they are needed.
 */
#include "model/blocks/SharedProperties.h"

#include "model/blocks/BlockRules.h"
#include "model/blocks/BlockServices.h"

namespace {

// A plain function, since the description stores a function pointer; the rules are looked up from
// the terminal passed in, not kept.
RecordCodec* SecurityLevelRulesOf(TerminalModel& terminal) { return terminal.GetSecurityLevelRules(); }

}  // namespace

namespace blockprops {

const PropertyDesc kSecurityLevel{.key = "SecurityLevel", .keywordKind = kKindSecurityLevel,
                                  .rules = &SecurityLevelRulesOf};

const EnumChoiceTable kFrameChoices{
    {kFrameNone, "FALSE", 0, "None"}, {kFrameRaised, "TRUE", 0, "Raised"}, {kFrameInset, "Inset", 0, "Inset"}};
const EnumChoiceTable kValueFormChoices{{1, "Linear", 0, "Linear"}, {2, "Logaritm", 0, "Logaritm"}};

// These texts repeat the display texts of kFrameChoices, so change both together: value 1 reads
// "Raised" here but has "TRUE" as its keyword.
const char* FrameText(int32_t value) {
  switch (value) {
    case kFrameNone: return "None";
    case kFrameRaised: return "Raised";
    case kFrameInset: return "Inset";
    default: return "";
  }
}

}  // namespace blockprops

uint32_t CodecTextProperty::GetMaxLength() const {
  auto* rules = RulesOf<TextLengthRules>(FindRules());
  return rules ? rules->GetMaxTextLength(*this) : 0;
}

// Tries the text on a copy, so a refused size never reaches this property.
bool RulesFontProperty::IsValidText(std::string_view sizeText) const {
  RulesFontProperty probe(*this);
  probe.SetSizeText(sizeText);
  return CheckWithRules(probe);
}
