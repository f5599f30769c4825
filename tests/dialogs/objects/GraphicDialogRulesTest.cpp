// The window-free rules of the graphic-object dialogs: symbol-name fields
// per terminal model, the OBC mask's stored form, the touch key's action
// rule, the accelerator labels and the jump's positions.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "codec/CodecFamilies.h"
#include "dialogs/objects/GraphicDialogRules.h"
#include "model/blocks/graphic/Keys.h"
#include "model/core/CurrentContext.h"
#include "support/QtTestApplication.h"
#include "terminal/models/ModelClasses.h"
#include "ui/KeyFilters.h"

namespace {

// Installed as the key filter's beep, so that the characters the tests expect to be refused make
// no sound. TearDown takes it out again by passing a null pointer, because the setting outlives
// the fixture object.
void NoBeep() {}

class SymbolNameFieldOnModels : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    RegisterCodecFamilies();
    SetKeyFilterBeep(NoBeep);
  }
  void TearDown() override { SetKeyFilterBeep(nullptr); }
  void Use(ModelId id) {
    // The assignment destroys the model of the previous Use while the context was set to that one,
    // so SetTerminal has to follow before anything reads the context.
    model_ = CreateModelOfClass(id);
    context_.SetTerminal(model_.get());
  }
  FixedContext context_;
  std::unique_ptr<TerminalQOV50_230> model_;
};

// The space is dropped on each model and does not count towards the length. "ab.c defgh" keeps its
// dot on QOV90_100 and is full at seven characters, "ab.cdef"; R700V4 drops the dot too and stops
// at eight, "ABCDEFGH".
TEST_F(SymbolNameFieldOnModels, LengthCaseAndDotFollowTheModel) {
  struct Case {
    ModelId model;
    int length;
    bool upper;
    const char* typed;
    const char* shown;
  } cases[] = {
      {ModelId::QOV90_100, 7, false, "ab.c defgh", "ab.cdef"},
      {ModelId::QOV90_110, 7, false, "Pump.1xyz", "Pump.1x"},
      {ModelId::R700V4, 8, true, "ab.c defghij", "ABCDEFGH"},
      {ModelId::R300V4, 8, true, "pump.1", "PUMP1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GetModelClassName(c.model));
    Use(c.model);
    const SymbolNameField rule = CurrentSymbolNameField();
    EXPECT_EQ(rule.maxLength, c.length);
    EXPECT_EQ(rule.upperCase, c.upper);
    QComboBox combo;
    combo.setEditable(true);
    PrepareSymbolNameControl(&combo, rule);
    // The keys arrive one at a time, as from a user, so a refused character is skipped and those
    // after it still get in.
    QTest::keyClicks(combo.lineEdit(), c.typed);
    EXPECT_EQ(combo.currentText().toStdString(), c.shown);
  }
}

// Reading stops at the first character that is no hex digit, and short results are filled with
// zeros on the left: "12g4" gives 12 and so "0012", the 4 being lost. Empty text gives "0000".
TEST(FourDigitHexMask, FirstFourHexDigitsAsFourUpperCaseDigits) {
  struct Case {
    const char* text;
    const char* stored;
  } cases[] = {
      {"1a2b3", "1A2B"}, {"ff", "00FF"}, {"FFFF", "FFFF"}, {"", "0000"}, {"0", "0000"},
      {"12g4", "0012"},  {"g", "0000"},  {"abcd", "ABCD"},
  };
  for (const Case& c : cases) EXPECT_EQ(FourDigitHexMask(c.text), c.stored) << c.text;
}

// The two flags are independent answers, not opposites: the return and login actions use neither a
// signal nor a block.
TEST(TouchKeyActionRule, SignalOnlyForIOAndBlockOnlyForTheJump) {
  struct Case {
    int32_t action;
    bool signal, block;
  } cases[] = {
      {touchkey::kIO, true, false},
      {touchkey::kBlockJump, false, true},
      {touchkey::kReturn, false, false},
      {touchkey::kLogin, false, false},
  };
  for (const Case& c : cases) {
    const TouchKeyActionState state = TouchKeyActionRule(c.action);
    EXPECT_EQ(state.signal, c.signal) << c.action;
    EXPECT_EQ(state.block, c.block) << c.action;
  }
}

// The index counts from 0 and the label from 1, so index 3 reads "F&4:" or "&4:". Touch labels end
// there: index 4 gives an empty string, not a null pointer.
TEST(AcceleratorKeyLabel, FunctionKeysOrTouchNumbers) {
  EXPECT_STREQ(AcceleratorKeyLabel(0, false), "F&1:");
  EXPECT_STREQ(AcceleratorKeyLabel(3, false), "F&4:");
  EXPECT_STREQ(AcceleratorKeyLabel(0, true), "&1:");
  EXPECT_STREQ(AcceleratorKeyLabel(3, true), "&4:");
  EXPECT_STREQ(AcceleratorKeyLabel(4, true), "");
}

// The larger value wins whichever argument holds it: 5 and 12 give 12 in both orders.
TEST(JumpPositionsForText, RaisedToTheTextNeverLowered) {
  EXPECT_EQ(JumpPositionsForText(5, 12), 12u);
  EXPECT_EQ(JumpPositionsForText(12, 5), 12u);
  EXPECT_EQ(JumpPositionsForText(0, 0), 0u);
}

}  // namespace
