// The codec families: which are built, and what the built ones answer
// through the terminal models.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/Property.h"
#include "terminal/models/ModelClasses.h"

namespace {

// The families of the codec assignment that are not built yet. Their getters
// answer null, so their objects are unsupported on the models that use them
// and a project that holds them must not be trusted to this build. A codec
// issue that builds a family takes it off this list.
const std::set<std::string> kNotBuilt = {
    "DGrAlarmBannerCodecQOV90_110", "DGrAlarmBannerCodecR300V1", "DGrAlarmBannerCodecR700V1",
    "DGrAnaBarCodecQOV90_100", "DGrAnaFillCodecR700V1", "DGrAnaNumericCodecQOV90_100",
    "DGrAnaSMeterCodecQOV90_100", "DGrAnaSlideCodecQOV90_100", "DGrAnaSlideCodecQOV90_110",
    "DGrAnaVUCodecQOV90_100", "DGrArcCodecQOV90_100", "DGrAsciiCodecQOV90_100",
    "DGrClockAnalogCodecQOV90_100", "DGrClockDigitalCodecQOV90_100", "DGrDiagramCodecQOV90_110",
    "DGrDiagramCodecR300V1", "DGrDiagramCodecR700V1", "DGrDiagramCodecR700V4", "DGrDiagramCodecR910V4",
    "DGrDigFillCodecQOV90_100", "DGrDigSymbolCodecQOV90_100", "DGrDigTextCodecQOV90_100",
    "DGrEllipseCodecQOV90_100", "DGrJumpCodecQOV90_100", "DGrKeyBoxCodecR600V4", "DGrKeyBoxCodecR700V1",
    "DGrKeyBoxCodecR900V1", "DGrLibTextCodecR300V1", "DGrLibTextCodecR700V1_20z", "DGrLineCodecQOV90_100",
    "DGrMultiSymbolCodecQOV90_100", "DGrMultipleChoiceCodecQOV90_100", "DGrNumericTableCodecR700V2",
    "DGrOPCCodecR700V1_10", "DGrRectangleCodecQOV90_100", "DGrStaticSymbolCodecQOV90_100",
    "DGrStaticSymbolCodecR700V1", "DGrStaticTextCodecQOV90_100", "DGrStaticTextCodecR300V1",
    "DGrStaticTextCodecR700V1", "DGrSysMonitorCodecR700V4", "DGrSysMonitorCodecR710V4",
    "DGrTCPIPCmdPromptCodecR300V4", "DGrTCPIPCmdPromptCodecR700V4", "DGrTouchKeyCodecR710V1_10",
    "DGrTouchKeyCodecR710V2", "DGrTouchKeyCodecR710V4", "DGrTrendCodecQOV90_100", "DGrTrendCodecQOV90_110",
    "DJVPortCodecQOV12", "DJVPortCodecQOV50_230", "DJVPortCodecQOV90_100", "DNetPortCodecQOV50_300",
    "DNetPortCodecQOV90_100", "DNetPortCodecR700V1_10", "DPLCPortCodecQOV10", "DPLCPortCodecQOV40",
    "DPLCPortCodecQOV50_230", "DPLCPortCodecQOV90_100", "DPLCPortCodecR300V1", "DPLCPortCodecR700V1",
    "DPLCPortCodecR700V1_10", "DPTNPortCodecQOV50_230", "DPTNPortCodecQOV90_100", "DPTNPortCodecR700V1",
    "DPortSelCodecKELVRA20V1", "DPortSelCodecQOV50_230", "DSetupAlarmCodecQOV50_230",
    "DSetupAlarmCodecQOV90_110", "DSetupCardMemoryCodecR300V1_10", "DSetupCardPBDPCodecR700V1_10",
    "DSetupCardXQ128ECodecR700V1_20", "DSetupCardXQ64ECodecR900VT", "DSetupClockCodecQOV40",
    "DSetupClockCodecQOV50_230", "DSetupCodecKELVRA20V1", "DSetupCodecKELVRA30V1", "DSetupCodecQOV10",
    "DSetupCodecQOV12", "DSetupCodecQOV40", "DSetupCodecQOV50_230", "DSetupCodecQOV50_300",
    "DSetupCodecQOV90_100", "DSetupCodecQOV90_110", "DSetupCodecR200V1", "DSetupCodecR300V1",
    "DSetupCodecR300V1_10", "DSetupCodecR50V1", "DSetupCodecR700V1", "DSetupCodecR700V1_10",
    "DSetupCodecR700V1_20", "DSetupCodecR700V4", "DSetupCodecR900V1", "DSetupCountryCodecQOV10",
    "DSetupCountryCodecQOV40", "DSetupCountryCodecQOV50_230", "DSetupCountryCodecQOV90_100",
    "DSetupCountryCodecR300V1", "DSetupCountryCodecR300V1_10", "DSetupCountryCodecR700V1",
    "DSetupCountryCodecR700V2", "DSetupDataBuffertCodecQOV12", "DSetupDataBuffertCodecQOV90_100",
    "DSetupDiskCodecQOV90_110", "DSetupExpansionPortsCodecKELVRA30V1", "DSetupExpansionPortsCodecR300V1",
    "DSetupExpansionPortsCodecR300V1_10", "DSetupExpansionPortsCodecR300V4",
    "DSetupExpansionPortsCodecR700V1_10", "DSetupExpansionPortsCodecR700V2",
    "DSetupExpansionPortsCodecR700V4", "DSetupExpansionPortsCodecR710V4", "DSetupExpansionPortsCodecR900V1",
    "DSetupExpansionPortsCodecR900V4", "DSetupExpansionPortsCodecR900VT", "DSetupIndexCodecQOV50_300",
    "DSetupIndexCodecR700V1", "DSetupModemCodecR700V4", "DSetupNetAccountCodecR700V4",
    "DSetupNetConnCodecR700V4", "DSetupNetServicesCodecR300V4", "DSetupNetServicesCodecR300V5",
    "DSetupNoProtCodecQOV50_230", "DSetupOnlineCodecQOV10", "DSetupOnlineCodecQOV50_230",
    "DSetupOnlineCodecQOV90_100", "DSetupPrinterCodecQOV50_230", "DSetupPrinterCodecQOV90_110",
    "DSetupPrinterCodecR700V4", "DSetupSystemSignalsCodecQOV10", "DSetupSystemSignalsCodecQOV40",
    "DSetupSystemSignalsCodecQOV50_230", "DSetupSystemSignalsCodecQOV50_300",
    "DSetupSystemSignalsCodecQOV90_100", "DSetupSystemSignalsCodecQOV90_110",
    "DSetupSystemSignalsCodecR200V1", "DSetupSystemSignalsCodecR300V1_10",
    "DSetupSystemSignalsCodecR700V1_10", "DSetupUICodecQOV10", "DSetupUICodecQOV50_230",
    "DSetupUICodecQOV90_100", "DTxAnaBarCodecQOV10", "DTxAnaBarCodecQOV40", "DTxAnaBarCodecQOV50_230",
    "DTxAnaBarCodecQOV50_300", "DTxAnaBarCodecQOV90_100", "DTxAnaNumericCodecQOV50_230",
    "DTxAnaNumericCodecQOV90_100", "DTxDateTimeCodecQOV50_230", "DTxDateTimeCodecQOV90_100",
    "DTxDateTimeCodecR300V1", "DTxDateTimeCodecR700V1", "DTxDigTextCodecQOV10", "DTxDigTextCodecQOV40",
    "DTxDigTextCodecQOV50_230", "DTxDigTextCodecQOV50_300", "DTxDigTextCodecQOV90_100",
    "DTxJumpCodecQOV50_230", "DTxJumpCodecQOV50_300", "DTxJumpCodecQOV90_100", "DTxLibTextCodecR300V1",
    "DTxMultipleChoiceCodecQOV10", "DTxMultipleChoiceCodecQOV40", "DTxMultipleChoiceCodecQOV50_230",
    "DTxMultipleChoiceCodecQOV50_300", "DTxMultipleChoiceCodecQOV90_100", "DTxMultipleChoiceCodecR200V1",
    "DTxMultipleChoiceCodecR300V1", "DTxMultipleChoiceCodecR700V1", "DTxMultipleChoiceCodecR700V2",
    "DTxStaticCharCodecQOV50_230", "DTxStaticCharCodecQOV90_100", "DTxStaticStringCodecR700V1_10",
    "DTxTextCodecQOV10", "DTxTextCodecQOV40", "DTxTextCodecQOV50_230", "DTxTextCodecQOV50_300",
    "DTxTextCodecQOV90_100", "LineStyleRulesQOV90_100", "LineStyleRulesR300V1", "LineStyleRulesR700V1",
    "ObjectType106CodecQOV50_230", "ObjectType106CodecQOV90_100", "ObjectType106CodecR50V1",
    "ObjectType106CodecR700V1", "ObjectType106CodecR700V1_10", "ObjectType22CodecQOV90_100",
    "ObjectType38CodecQOV90_100", "ObjectType38CodecR300V1", "ObjectType38CodecR700V1",
    "ObjectType78CodecQOV90_100",
};

TEST(CodecFamilies, TheFamiliesNotBuiltYet) {
  RegisterCodecFamilies();
  std::set<std::string> missing;
  for (const CodecAssignment& row : GetCodecAssignments())
    if (!FindCodecFamily(row.family)) missing.insert(row.family);
  EXPECT_EQ(missing, kNotBuilt);
}

TEST(CodecFamilies, EveryBuiltFamilyIsAssigned) {
  std::set<std::string> assigned;
  for (const CodecAssignment& row : GetCodecAssignments()) assigned.insert(row.family);
  for (const BuiltCodecFamily& built : GetBuiltCodecFamilies()) {
    EXPECT_EQ(assigned.count(built.family), 1u) << built.family;
    EXPECT_EQ(kNotBuilt.count(built.family), 0u) << built.family;
  }
}

TEST(CodecFamilies, SecurityLevelRulesByModel) {
  RegisterCodecFamilies();
  const PropertyDesc kLevel{.key = "SecurityLevel"};
  for (ModelId id : {ModelId::R100V4, ModelId::R700V4, ModelId::KELVRA20V1, ModelId::R910V5}) {
    auto model = CreateModelOfClass(id);
    RecordCodec* rules = model->GetSecurityLevelRules();
    ASSERT_NE(rules, nullptr) << GetModelClassName(id);
    EXPECT_EQ(model->GetSecurityLevelRules(), rules);
    UIntProperty level(kLevel, 8);
    EXPECT_TRUE(rules->IsPropertyActive(level));
    EXPECT_EQ(rules->CheckPropertyValue(level), 0);
    level.Set(9);
    EXPECT_EQ(rules->CheckPropertyValue(level), 1032);
  }
  for (ModelId id : {ModelId::R50V1, ModelId::QOV90_110, ModelId::QOV10})
    EXPECT_EQ(CreateModelOfClass(id)->GetSecurityLevelRules(), nullptr) << GetModelClassName(id);
}

}  // namespace
