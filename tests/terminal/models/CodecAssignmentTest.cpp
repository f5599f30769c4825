// The codec assignment: the golden table of getter to family over every
// model class, and the getters' lazy creation and ownership.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "codec/RecordCodec.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"
#include "tests/terminal/models/ModelTestSupport.h"

namespace {

// A codec that knows the family it was made for and counts its lives.
class FamilyCodec : public RecordCodec {
 public:
  // The count rises here and falls in the destructor, so a test can tell when a model has released
  // its codecs.
  FamilyCodec(TerminalModel& owner, std::string family) : RecordCodec(owner), family_(std::move(family)) {
    ++alive;
  }
  ~FamilyCodec() override { --alive; }
  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }
  const std::string& GetFamily() const { return family_; }
  static int alive;

 private:
  std::string family_;
};
int FamilyCodec::alive = 0;

// The family of the codec being made, for the factories below, which have
// no state of their own.
std::string g_makingFamily;

// Several rows can name one family; the set leaves each name once, so the fixture saves and
// replaces each factory a single time.
std::set<std::string> AllFamilies() {
  std::set<std::string> families;
  for (const CodecAssignment& row : GetCodecAssignments()) families.insert(row.family);
  return families;
}

// Registers a recording factory for every family and takes them away again.
class EveryFamilyRegistered : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& family : AllFamilies()) {
      // The old factory is noted before it is replaced; a null one records that the family had
      // none, and TearDown then unregisters it instead of putting it back.
      previous_[family] = FindCodecFamily(family);
      RegisterCodecFamily(family, &Make);
    }
  }
  void TearDown() override {
    for (const auto& [family, factory] : previous_) {
      if (factory)
        RegisterCodecFamily(family, factory);
      else
        UnregisterCodecFamily(family);
    }
  }
  // Registered as a plain function for every family, so it cannot know which family it was called
  // for and takes the name from g_makingFamily.
  static std::unique_ptr<RecordCodec> Make(TerminalModel& owner) {
    return std::make_unique<FamilyCodec>(owner, g_makingFamily);
  }
  // Calls a getter with the family it should make noted first.
  static const FamilyCodec* Ask(TerminalQOV50_230& model, CodecGetter getter) {
    // The name matters only when the getter really creates a codec; one made earlier keeps the
    // family it got then. Without an assigned family the name is empty, so a codec made by mistake
    // would not carry a stale one.
    const char* family = FindAssignedFamily(getter, model.GetModelId());
    g_makingFamily = family ? family : "";
    return dynamic_cast<const FamilyCodec*>(model.GetCodec(getter));
  }

 private:
  std::map<std::string, CodecFactory> previous_;
};

// Must give exactly the text before the last space of a golden line, as GoldenAssignment() uses
// that text for its keys.
std::string Key(ModelId id, CodecGetter getter) { return ShortName(id) + " " + GetCodecGetterName(getter); }

std::map<std::string, std::string> GoldenAssignment() {
  std::map<std::string, std::string> golden;
  for (const std::string& line : ReadGoldenLines("codec_assignment.txt")) {
    // The family is the word after the last space, so "A B C" gives key "A B" and value "C".
    size_t last = line.rfind(' ');
    golden[line.substr(0, last)] = line.substr(last + 1);
  }
  return golden;
}

TEST(CodecAssignment, TableMatchesTheGoldenAssignment) {
  std::map<std::string, std::string> golden = GoldenAssignment();
  // An unreadable file gives an empty map, and a repeated key overwrites its earlier entry, so the
  // size check catches both before the lookups below.
  ASSERT_EQ(golden.size(), static_cast<size_t>(kModelCount * kCodecGetterCount));
  for (ModelId id : AllModelIds()) {
    for (int g = 0; g < kCodecGetterCount; ++g) {
      const CodecGetter getter = static_cast<CodecGetter>(g);
      const char* family = FindAssignedFamily(getter, id);
      // The golden file writes "-" where the table assigns no family.
      EXPECT_EQ(family ? family : "-", golden[Key(id, getter)]) << Key(id, getter);
    }
  }
}

TEST(CodecAssignment, NoModelHasTwoFamiliesForOneGetter) {
  for (int g = 0; g < kCodecGetterCount; ++g) {
    // Collects the model bits of the rows already seen for this getter. A row that shares a bit
    // with an earlier one names a second family for that model, and the AND is then not zero.
    ModelSet seen = 0;
    for (const CodecAssignment& row : GetCodecAssignments()) {
      if (static_cast<int>(row.getter) != g) continue;
      EXPECT_EQ(seen & row.models, 0u) << row.family;
      seen |= row.models;
    }
  }
}

TEST_F(EveryFamilyRegistered, GettersMakeTheAssignedFamily) {
  std::map<std::string, std::string> golden = GoldenAssignment();
  // The R100 alarm getters answer null while this switch is off, so it is on for the whole
  // comparison with the golden table.
  ScopedGeneralValue alarm("R100 Support Alarm", "YES");
  for (ModelId id : AllModelIds()) {
    auto model = CreateModelOfClass(id);
    for (int g = 0; g < kCodecGetterCount; ++g) {
      const CodecGetter getter = static_cast<CodecGetter>(g);
      const FamilyCodec* codec = Ask(*model, getter);
      const std::string& expected = golden[Key(id, getter)];
      if (expected == "-") {
        EXPECT_EQ(codec, nullptr) << Key(id, getter);
        continue;
      }
      // Stops the test here, since the next lines use the pointer.
      ASSERT_NE(codec, nullptr) << Key(id, getter);
      EXPECT_EQ(codec->GetFamily(), expected) << Key(id, getter);
      EXPECT_EQ(&codec->GetOwner(), model.get());
    }
  }
}

TEST_F(EveryFamilyRegistered, SameCodecUntilTheModelGoesAndThenNone) {
  // The counter is shared by the whole process, so the test compares with its value at the start
  // and not with zero.
  const int before = FamilyCodec::alive;
  {
    auto model = CreateModelOfClass(ModelId::R700V4);
    const FamilyCodec* first = Ask(*model, CodecGetter::DAlarmCodec);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Ask(*model, CodecGetter::DAlarmCodec), first);
    // Type id 6 leads to the alarm getter and has to give the codec already made, not a new one.
    EXPECT_EQ(model->GetCodecForType(6), first);
    // Two getters of one family still make one codec each.
    auto other = CreateModelOfClass(ModelId::R700V4);
    EXPECT_NE(Ask(*other, CodecGetter::DAlarmCodec), first);
    Ask(*model, CodecGetter::RS232Codec);
    Ask(*model, CodecGetter::RS422Codec);
    EXPECT_NE(model->GetRS232Codec(), model->GetRS422Codec());
    // The four are the alarm codecs of the two models and the RS232 and RS422 codecs of the first;
    // the repeated alarm questions added none.
    EXPECT_EQ(FamilyCodec::alive, before + 4);
  }
  // Both models ended with the block, and their codecs had to go with them.
  EXPECT_EQ(FamilyCodec::alive, before);
}

TEST_F(EveryFamilyRegistered, TouchScreenExactlyWhereTheTouchKeyCodecIs) {
  for (ModelId id : AllModelIds()) {
    auto model = CreateModelOfClass(id);
    // Asked through the helper first, so that a codec made here has its family noted before the
    // plain getter below is used.
    Ask(*model, CodecGetter::DGrTouchKeyCodec);
    const std::string name = ShortName(id);
    // rfind with position 0 tests only the start of the name, so this holds for names beginning
    // with R710 or R910.
    const bool touch = name.rfind("R710", 0) == 0 || name.rfind("R910", 0) == 0;
    EXPECT_EQ(model->HasTouchScreen(), touch) << name;
    EXPECT_EQ(model->GetTouchKeyCodec() != nullptr, touch);
  }
}

TEST_F(EveryFamilyRegistered, R100AlarmsFollowTheProfileAtEveryQuestion) {
  auto r100 = CreateModelOfClass(ModelId::R100V4);
  // The model exists before the switch is set, so a value read once at construction would fail
  // this test.
  ScopedGeneralValue alarm("R100 Support Alarm", "NO");
  EXPECT_EQ(Ask(*r100, CodecGetter::DAlarmCodec), nullptr);
  EXPECT_EQ(Ask(*r100, CodecGetter::DSetupAlarmCodec), nullptr);
  alarm.Set("YES");
  const FamilyCodec* codec = Ask(*r100, CodecGetter::DAlarmCodec);
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(codec->GetFamily(), "DAlarmCodecR200V4");
  EXPECT_EQ(Ask(*r100, CodecGetter::DSetupAlarmCodec)->GetFamily(), "DSetupAlarmCodecR200V1");
  alarm.Set("NO");
  // The alarm codec was already made while the switch was on, yet the answer has to be null again:
  // an existing codec must not bypass the switch.
  EXPECT_EQ(r100->GetCodecForType(6), nullptr);
  // The R150 has its alarms without the switch.
  auto r150 = CreateModelOfClass(ModelId::R150V4);
  EXPECT_EQ(Ask(*r150, CodecGetter::DAlarmCodec)->GetFamily(), "DAlarmCodecR200V4");
}

TEST(CodecAssignment, TypeIdsReachTheirGetters) {
  // Every type id with a getter names a getter of the table; the rest none.
  std::set<int> withGetter;
  // Count is the answer for a type id without a getter, so the set holds just the ids that lead to
  // one.
  for (int typeId = 0; typeId <= 130; ++typeId)
    if (TerminalModel::GetterForType(typeId) != CodecGetter::Count) withGetter.insert(typeId);
  for (int none : {1, 11, 14, 15, 21, 41, 42, 60, 71, 85, 87, 88, 90, 97, 100, 105, 109, 120, 125, 126})
    EXPECT_EQ(withGetter.count(none), 0u) << none;
  EXPECT_EQ(TerminalModel::GetterForType(23), CodecGetter::DGrAlarmBannerCodec);
  EXPECT_EQ(TerminalModel::GetterForType(37), CodecGetter::DGrDigTextCodec);
  EXPECT_EQ(TerminalModel::GetterForType(56), CodecGetter::DTxAnaNumericCodec);
  EXPECT_EQ(TerminalModel::GetterForType(57), CodecGetter::DTxAnaBarCodec);
  EXPECT_EQ(TerminalModel::GetterForType(122), CodecGetter::DSetupNetConnCodec);
  EXPECT_EQ(TerminalModel::GetterForType(124), CodecGetter::DSetupNetAccountCodec);
  // The total guards the ids not named above: one that gains or loses its getter changes it.
  EXPECT_EQ(withGetter.size(), 87u);
}

TEST(CodecAssignment, UnbuiltFamiliesMakeNoCodec) {
  auto model = CreateModelOfClass(ModelId::R700V4);
  // Taking the factory away first makes the result independent of whether the family was
  // registered before.
  UnregisterCodecFamily("DGrTrendCodecQOV90_110");
  // The table still assigns the family: assignment and registration are separate, and a getter
  // needs both to make a codec.
  EXPECT_NE(FindAssignedFamily(CodecGetter::DGrTrendCodec, ModelId::R700V4), nullptr);
  EXPECT_EQ(model->GetDGrTrendCodec(), nullptr);
  EXPECT_EQ(model->GetCodecForType(54), nullptr);
}

}  // namespace
