// Country Settings (103), Online Settings (102) and Terminal Options (105)
// on real models: touch keys, the trend radios, the country texts.

#include "dialogs/setup/OptionDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include "model/contents/ProjectAccess.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupOnline.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using T = CDiaTerminalOptions;
using C = CDiaCountrySettings;
using O = CDiaOnlineSettings;

// Sets values on the setup objects of real terminal models, opens the option dialogs on them, and
// compares the objects after OK. A property can be inactive on a model, and its control must then
// be disabled, so the tests ask IsActive() instead of fixing the answer per model. Setup objects
// are fetched from the current project after MakeProject and must not be kept over the next one.
// The two model numbers here add to those the fixture provides.
constexpr int kR710V4 = 27;
constexpr int kR910V5 = 39;

// Makes no project in SetUp, since the tests run on different terminals and some go through
// several.
class OptionDialogs : public SetupDialogTest {};

TEST_F(OptionDialogs, TouchKeyModelsDisableKeyDelayAndRepeatAndKeepThem) {
  struct Case {
    int terminal;
    bool touch;
  };
  for (const Case& c : {Case{kR710V4, true}, Case{kR910V5, true}, Case{kR700V4, false}}) {
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    DSetupUI* ui = GetCurrentSetupUI();
    ASSERT_NE(ui, nullptr);
    // Values the test can recognise afterwards: OK must not replace them with what the disabled
    // controls hold.
    ui->KeyDelayTime().Set(333);
    ui->Repeat().Set(true);
    T dlg(*ui);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Terminal Options");
    // On a touch model all three controls are disabled whatever the properties say. Elsewhere each
    // follows the IsActive() of its own property, and the label goes with the key delay.
    for (int id : {T::kKeyDelay, T::kRepeat, T::kKeyDelayLabel})
      EXPECT_EQ(Enabled(dlg, id), !c.touch && (id == T::kRepeat ? ui->Repeat().IsActive() : ui->KeyDelayTime().IsActive()))
          << c.terminal << " " << id;
    // OK is clicked without any edit, so a changed value could only come from the dialog itself.
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.terminal;
    if (ui->KeyDelayTime().IsActive()) {
      EXPECT_EQ(ui->KeyDelayTime().Get(), 333u) << c.terminal;
    }
    if (ui->Repeat().IsActive()) {
      EXPECT_TRUE(ui->Repeat().Get());
    }
  }
}

TEST_F(OptionDialogs, TrendStorageRadiosMapAndNoneStoresChangedSamples) {
  // The first model that stores trends either way.
  DSetupUI* ui = nullptr;
  for (int terminal : {kR700V4, kR900V5, kR710V4, kR910V5}) {
    ASSERT_NE(MakeProject(terminal), nullptr);
    ui = GetCurrentSetupUI();
    if (ui && ui->TrendStorage().IsActive()) break;
    // Reset after each model that does not qualify, so a null pointer after the loop means that
    // none did.
    ui = nullptr;
  }
  ASSERT_NE(ui, nullptr);
  struct Case {
    int stored;
    int checked;  // 0: none
    int click;    // 0: none
    int expected;
  };
  // A stored 3 matches neither radio, so none is checked, and OK without a click stores 1, the
  // changed samples. In the other two cases the stored 1 or 2 checks its radio, and a click on the
  // other radio stores the other value.
  for (const Case& c : {Case{3, 0, 0, 1}, Case{1, T::kChangedSamples, T::kAllSamples, 2},
                        Case{2, T::kAllSamples, T::kChangedSamples, 1}}) {
    ui->TrendStorage().SetValue(c.stored);
    T dlg(*ui);
    ASSERT_TRUE(dlg.InitDialog());
    for (int id : {T::kChangedSamples, T::kAllSamples})
      EXPECT_EQ(Button(dlg, id)->isChecked(), id == c.checked) << c.stored << " " << id;
    if (c.click) Click(dlg, c.click);
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << c.stored;
    EXPECT_EQ(ui->TrendStorage().GetValue(), c.expected) << c.stored;
  }
}

TEST_F(OptionDialogs, CountryTextsStoreAndOnlineFlagsFollowTheModel) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupCountry* country = GetCurrentSetupCountry();
  ASSERT_NE(country, nullptr);
  {
    C dlg(*country);
    ASSERT_TRUE(dlg.InitDialog());
    for (const auto& [combo, property] :
         {std::pair<int, EnumProperty*>{C::kLanguage, &country->Language()}, {C::kCharset, &country->CharacterSet()}}) {
      // An inactive property has no choice worth testing, so only the disabled control is checked.
      if (!property->IsActive()) {
        EXPECT_FALSE(Enabled(dlg, combo));
        continue;
      }
      QComboBox* box = Combo(dlg, combo);
      ASSERT_GT(box->count(), 1);
      EXPECT_EQ(ToAnsi(box->currentText()), property->ToString());
      // Moves to the last choice, so that OK has something to store. The count above 1 makes sure
      // there is another choice.
      box->setCurrentIndex(box->count() - 1);
    }
    // Read from the combo in any case, but compared only where Language is active.
    const std::string language = ToAnsi(Combo(dlg, C::kLanguage)->currentText());
    Click(dlg, 1);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    if (country->Language().IsActive()) {
      EXPECT_EQ(country->Language().ToString(), language);
    }
  }
  DSetupOnline* online = GetCurrentSetupOnline();
  ASSERT_NE(online, nullptr);
  online->OnlineLEDs().Set(false);
  O dlg(*online);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Enabled(dlg, O::kLEDs), online->OnlineLEDs().IsActive());
  if (online->OnlineLEDs().IsActive()) Click(dlg, O::kLEDs);
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  // The flag starts as false. Where it is active, the click turns it on, and where it is not,
  // there is no click and it stays false, so the result equals IsActive() either way.
  EXPECT_EQ(online->OnlineLEDs().Get(), online->OnlineLEDs().IsActive());
}

TEST_F(OptionDialogs, TheCountryCombosTakeATypedChoiceAndRefuseAnyOtherText) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupCountry* country = GetCurrentSetupCountry();
  ASSERT_NE(country, nullptr);
  ASSERT_TRUE(country->Language().IsActive());
  const std::string before = country->Language().ToString();
  C dlg(*country);
  ASSERT_TRUE(dlg.InitDialog());
  // The dialog must be on screen, since the test looks at visibility and focus after a refused OK.
  dlg.show();
  for (int id : {C::kLanguage, C::kCharset}) EXPECT_TRUE(Combo(dlg, id)->isEditable()) << id;
  QComboBox* language = Combo(dlg, C::kLanguage);
  const QString other = language->itemText(language->count() - 1);
  // If the last choice were the stored one, taking it would prove nothing.
  ASSERT_NE(ToAnsi(other), before);
  // A text that is no choice keeps the dialog open on its combo.
  language->setEditText("Klingon");
  Click(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  // An editable combo usually hands the focus to its line edit, so either of the two counts.
  EXPECT_TRUE(language->hasFocus() || language->lineEdit()->hasFocus());
  EXPECT_EQ(country->Language().ToString(), before);
  // A choice typed in is taken.
  language->setEditText(other);
  // The same dialog is used on after the refusal: the combo only needs a valid text for OK to go
  // through.
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(country->Language().ToString(), ToAnsi(other));
}

TEST_F(OptionDialogs, TheTerminalOptionsColourButtonsCarryTheirNames) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupUI* ui = GetCurrentSetupUI();
  ASSERT_NE(ui, nullptr);
  T dlg(*ui);
  ASSERT_TRUE(dlg.InitDialog());
  for (const auto& [id, name] : {std::pair<int, const char*>{T::kBgColor, "BG"}, {T::kFgColor, "FG"},
                                 {T::kWindowColor, "Window"}})
    EXPECT_EQ(Button(dlg, id)->text().trimmed(), name) << id;
  // No caption stands beside them besides their own.
  for (QLabel* label : dlg.findChildren<QLabel*>())
    for (const char* name : {"BG", "FG", "Window"}) EXPECT_NE(label->text(), name);
}

}  // namespace
