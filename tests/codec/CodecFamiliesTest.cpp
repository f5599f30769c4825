// The codec families: which are built, and what the built ones answer
// through the terminal models.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "codec/setup/SetupCodecSupport.h"
#include "model/core/CurrentContext.h"
#include "model/core/Property.h"
#include "terminal/models/ModelClasses.h"
#include "tests/codec/GetterPairs.h"
#include "tests/support/TestProfile.h"

namespace {

// The families of the codec assignment that are not built yet. Their getters
// answer null, so their objects are unsupported on the models that use them
// and a project that holds them must not be trusted to this build. A codec
// issue that builds a family takes it off this list.
// One name a line, so that families landing apart touch apart lines.
const std::set<std::string> kNotBuilt = {
};

TEST(CodecFamilies, TheFamiliesNotBuiltYet) {
  RegisterCodecFamilies();
  RegisterSetupCodecFamilies();
  std::set<std::string> missing;
  for (const CodecAssignment& row : GetCodecAssignments())
    if (!FindCodecFamily(row.family)) missing.insert(row.family);
  EXPECT_EQ(missing, kNotBuilt);
}

TEST(CodecFamilies, EveryBuiltFamilyIsAssigned) {
  std::set<std::string> assigned;
  for (const CodecAssignment& row : GetCodecAssignments()) assigned.insert(row.family);
  for (std::span<const BuiltCodecFamily> families : {GetBuiltCodecFamilies(), GetSetupCodecFamilies()}) {
    for (const BuiltCodecFamily& built : families) {
      EXPECT_EQ(assigned.count(built.family), 1u) << built.family;
      EXPECT_EQ(kNotBuilt.count(built.family), 0u) << built.family;
    }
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

// The getters of the terminal setup, its ports and the network.
TEST(CodecFamilies, SetupPortAndNetworkGettersAnswerOnEveryAssignedModel) {
  using G = CodecGetter;
  const G getters[] = {
      G::DSetupCodec,           G::DSetupAlarmCodec,         G::DSetupUICodec,          G::DSetupOnlineCodec,
      G::DSetupNoProtCodec,     G::DSetupPrinterCodec,       G::DSetupModemCodec,       G::DSetupSystemSignalsCodec,
      G::DSetupIndexCodec,      G::DSetupClockCodec,         G::DSetupCountryCodec,     G::DSetupDiskCodec,
      G::DSetupDataBuffertCodec, G::DPortSelCodec,           G::DPLCPortCodec,          G::DPTNPortCodec,
      G::DNetPortCodec,         G::RS232Codec,               G::RS422Codec,             G::DJVPortCodec,
      G::DSetupExpansionPortsCodec, G::DSetupCardPBDPCodec,  G::DSetupCardXQ128ECodec,  G::DSetupCardXQ64ECodec,
      G::DSetupCardMemoryCodec, G::DSetupNetConnCodec,       G::DSetupNetAccountCodec,  G::DSetupNetServicesCodec,
  };
  RegisterCodecFamilies();
  RegisterSetupCodecFamilies();
  EnsureScratchProfile();
  Profile::App().WriteProfileString("General", "R100 Support Alarm", "YES");
  const codectest::GetterPairs seen = codectest::CheckGettersOnEveryModel(getters);
  Profile::App().DeleteProfileKey("General", "R100 Support Alarm");
  EXPECT_EQ(seen.pairs, 816);
  EXPECT_EQ(seen.families.size(), 129u);
}

// The getters of the block objects: the drawing shapes, fills, symbols and
// text-block objects; the operator controls, keys, library texts,
// instruments, trends, diagrams, tables and banners, with the rules-only
// codecs of the graphic object bases and the placeholders.
TEST(CodecFamilies, ObjectGettersAnswerOnEveryAssignedModel) {
  using G = CodecGetter;
  struct Group {
    std::vector<G> getters;
    int pairs;
    size_t families;
  };
  const Group groups[] = {
      {{G::DGrRectangleCodec, G::DGrEllipseCodec, G::DGrArcCodec, G::DGrLineCodec, G::DGrDigFillCodec,
        G::DGrDigSymbolCodec, G::DGrStaticSymbolCodec, G::DGrMultiSymbolCodec, G::DTxStaticCharCodec,
        G::DTxStaticStringCodec, G::DTxJumpCodec, G::DTxDigTextCodec, G::DTxTextCodec, G::DTxAnaNumericCodec,
        G::DTxAnaBarCodec, G::DTxDateTimeCodec, G::DTxMultipleChoiceCodec},
       588, 73},
      {{G::DGrOPCCodec, G::LineStyleRules, G::ObjectType22Codec, G::ObjectType78Codec, G::DGrTouchKeyCodec,
        G::DGrKeyBoxCodec, G::DGrLibTextCodec, G::DTxLibTextCodec, G::DGrAnaNumericCodec, G::DGrAnaBarCodec,
        G::DGrAnaVUCodec, G::DGrAnaSlideCodec, G::DGrAnaSMeterCodec, G::DGrAnaFillCodec, G::DGrTrendCodec,
        G::DGrSysMonitorCodec, G::DGrDiagramCodec, G::DGrNumericTableCodec, G::DGrAlarmBannerCodec},
       486, 61},
  };
  RegisterCodecFamilies();
  EXPECT_EQ(kModelCount, 41);
  for (const Group& group : groups) {
    const codectest::GetterPairs seen = codectest::CheckGettersOnEveryModel(group.getters);
    EXPECT_EQ(seen.pairs, group.pairs) << GetCodecGetterName(group.getters.front());
    EXPECT_EQ(seen.families.size(), group.families) << GetCodecGetterName(group.getters.front());
  }
}

}  // namespace
