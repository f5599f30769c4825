// System Signals (109), Index Registers (108) and Alarm Settings (111) on
// real terminal models: datatype choices by model, inactive rows kept, the
// check order, the radio mappings, the Import button and the list-size label.

#include <QLabel>
#include <QRadioButton>

#include "dialogs/setup/SignalRegisterDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/IOProperty.h"
#include "platform/Profile.h"
#include "support/SortedNameSource.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"
#include "ui/ColorButton.h"
#include "ui/IOSignalFieldGroup.h"

namespace {

using namespace setupdialogtest;
using SS = CDiaSystemSignals;
using IR = CDiaIndexRegisters;
using AS = CDiaAlarmSettings;

// Opens the system signal, index register and alarm dialogs on the setups of several terminal
// models and checks that OK stores what the model has and leaves the rest alone. Whether a
// property is active depends on the model, so tests loop over terminals, make a project for each
// and fetch the setup object anew. Inactive values are planted or copied before the dialog opens
// and compared after OK. Counters make sure that such a loop has met at least one case worth
// checking.
constexpr int kR700V1 = 18;  // no signal datatypes

class SignalRegisterDialogs : public SetupDialogTest {
 protected:
  // The order must match SS::kRows, because the inactive-row test uses one index for both: rows[i]
  // is the property behind the edit of kRows[i]. The pointers lead into the given setup and are
  // valid only as long as it is.
  static std::vector<IOProperty*> SystemRows(DSetupSystemSignals& s) {
    return {&s.IODisplay(), &s.IONewDisplay(), &s.IOPrinter(), &s.IOBeep(), &s.IOVFLum(), &s.IOBacklight(),
            &s.IOReverse(), &s.IOCursorCtrl(), &s.IORecipeCtrl(), &s.IOCurrentRecipe(), &s.IOLibraryIndex()};
  }
};

TEST_F(SignalRegisterDialogs, DatatypeChoicesOnlyWhereTheModelHasThemAndNeverWrittenWithout) {
  struct Case {
    int terminal;
    bool datatypes;
  };
  for (const Case& c : {Case{kR700V4, true}, Case{kR700V1, false}}) {
    ASSERT_NE(MakeProject(c.terminal), nullptr);
    DSetupSystemSignals* s = GetCurrentSetupSystemSignals();
    ASSERT_NE(s, nullptr);
    s->IOBeep().FromString("D100");
    SS dlg(*s);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "System Signals");
    for (const SetupSignalRow& row : SS::kRows) {
      // A row with type 0 has no datatype combo to look up.
      if (!row.type) continue;
      QComboBox* type = Combo(dlg, row.type);
      ASSERT_NE(type, nullptr) << row.type;
      if (!c.datatypes) {
        EXPECT_EQ(type->count(), 0) << c.terminal << " " << row.type;
        EXPECT_FALSE(type->isEnabled());
      }
    }
    // The beep signal may itself be inactive on a model, so choices are demanded only where it is
    // active.
    if (c.datatypes && s->IOBeep().IsActive()) {
      EXPECT_GT(Combo(dlg, 1350)->count(), 0);
    }
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.terminal;
    // With an empty, disabled combo beside it, the address must still pass OK unchanged.
    EXPECT_EQ(s->IOBeep().GetAddress(), "D100") << c.terminal;
  }
}

TEST_F(SignalRegisterDialogs, InactiveRowsAreDisabledSkippedAndKept) {
  // Every model that has an inactive system signal.
  int checked = 0;
  for (int terminal : {kR700V1, kR700V4, kR900V5, kTestTerminal}) {
    ASSERT_NE(MakeProject(terminal), nullptr);
    DSetupSystemSignals* s = GetCurrentSetupSystemSignals();
    if (!s) continue;
    const std::vector<IOProperty*> rows = SystemRows(*s);
    // An inactive signal holding an address its row would refuse.
    for (IOProperty* p : rows)
      if (!p->IsActive()) p->FromString("X1");
    // The dialog opens after the odd addresses are planted. If it checked an inactive row, OK
    // would be refused; if it wrote one back from a blank edit, X1 would be lost.
    SS dlg(*s);
    ASSERT_TRUE(dlg.InitDialog());
    for (size_t i = 0; i < rows.size(); ++i)
      if (!rows[i]->IsActive()) {
        EXPECT_FALSE(Enabled(dlg, SS::kRows[i].edit)) << terminal << " row " << i;
        ++checked;
      }
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << terminal;
    for (IOProperty* p : rows)
      if (!p->IsActive()) {
        EXPECT_EQ(p->GetAddress(), "X1") << terminal;
      }
  }
  // Fails if none of the terminals had an inactive signal, since the loop would then have proved
  // nothing.
  EXPECT_GT(checked, 0);
}

TEST_F(SignalRegisterDialogs, TheFirstBadRowInTheCheckOrderGetsTheFocus) {
  // A model with both rows: VF luminance is checked before the current
  // display, which stands above it.
  DSetupSystemSignals* s = nullptr;
  // Numbers for which no project can be made are passed over. The pointer is set back to null
  // after each unsuitable model, so a non-null value after the loop means that both signals are
  // active and their project is still current.
  for (int terminal : {kR700V1, kR700V4, kR900V5, kTestTerminal, 1, 2, 3, 4, 5, 6, 7, 8}) {
    if (!MakeProject(terminal)) continue;
    s = GetCurrentSetupSystemSignals();
    if (s && s->IOVFLum().IsActive() && s->IODisplay().IsActive()) break;
    s = nullptr;
  }
  ASSERT_NE(s, nullptr);
  SS dlg(*s);
  ASSERT_TRUE(dlg.InitDialog());
  DSetupSystemSignals before;
  before.CopyFrom(*s);
  // Both rows are made bad at once, the display first, so the focus after OK tells which one the
  // dialog checks first.
  Type(dlg, SS::kRows[SS::kDisplay].edit, "Q9");
  Type(dlg, SS::kRows[SS::kVFLum].edit, "Q8");
  Click(dlg, 1);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, SS::kRows[SS::kVFLum].edit));
  // Mended, the current display next; Cancel leaves the setup.
  Type(dlg, SS::kRows[SS::kVFLum].edit, "D5");
  Click(dlg, 1);
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, SS::kRows[SS::kDisplay].edit));
  // Tracking is switched off before the bit is cleared, so that Cancel meets a dialog without a
  // change mark.
  dlg.SetChangeTracking(false);
  dlg.Tracker().SetModifiedBit(false);
  Click(dlg, 2);
  EXPECT_TRUE(before.Compare(*s));
}

TEST_F(SignalRegisterDialogs, IndexRegistersStoreTheirEightRows) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupIndex* index = GetCurrentSetupIndex();
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(HasDialog(IR::kTemplateId));
  IR dlg(*index);
  ASSERT_TRUE(dlg.InitDialog());
  // Each row gets its own address, row 0 D10 and row 3 D13, so two swapped rows would be noticed.
  for (int i = 0; i < IR::kRowCount; ++i) Type(dlg, IR::kRows[i].edit, QStringLiteral("D%1").arg(10 + i));
  Click(dlg, 1);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  for (int i = 0; i < IR::kRowCount; ++i)
    if (index->Entry(i).IsActive()) {
      EXPECT_EQ(index->Entry(i).GetAddress(), "D" + std::to_string(10 + i)) << i;
    }
}

TEST_F(SignalRegisterDialogs, AlarmRadiosMapAndNoRadioIsZero) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupAlarm* alarm = GetCurrentSetupAlarm();
  ASSERT_NE(alarm, nullptr);
  ASSERT_TRUE(alarm->Symbol().IsActive());
  struct Case {
    int stored;
    int checked;  // 0: none
    int click;
    int expected;
  };
  // Together the cases cover the whole mapping: 1 is No, 2 Unack, 3 Active and 4 All, while 0
  // shows no radio at all. In the first case nothing is clicked, so OK has to turn "none checked"
  // back into 0.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{3, AS::kSymbolActive, AS::kSymbolAll, 4},
                        Case{1, AS::kSymbolNo, AS::kSymbolUnack, 2}}) {
    alarm->Symbol().SetValue(c.stored);
    AS dlg(*alarm);
    ASSERT_TRUE(dlg.InitDialog());
    // Exactly the expected radio may be on. With c.checked at 0 no id matches, so all four must be
    // off.
    for (int id : {AS::kSymbolNo, AS::kSymbolUnack, AS::kSymbolActive, AS::kSymbolAll})
      EXPECT_EQ(Button(dlg, id)->isChecked(), id == c.checked) << c.stored << " " << id;
    if (c.click) Click(dlg, c.click);
    Click(dlg, 1);
    if (dlg.result() == QDialog::Accepted) {
      EXPECT_EQ(alarm->Symbol().GetValue(), c.expected);
    } else {
      // A refusal is accepted only if the property itself does not allow 0, the value that stands
      // for no radio.
      EXPECT_FALSE(alarm->Symbol().IsValidValue(0));
    }
  }
}

TEST_F(SignalRegisterDialogs, InactiveAlarmPropertiesKeepTheirValues) {
  // A model whose alarm setup lacks some of the four.
  int seen = 0;
  for (int terminal : {kR700V1, kR700V4, kR900V5, kTestTerminal}) {
    ASSERT_NE(MakeProject(terminal), nullptr);
    DSetupAlarm* alarm = GetCurrentSetupAlarm();
    if (!alarm) continue;
    // Copied before the dialog exists, so it holds the values that inactive properties must still
    // have after OK.
    DSetupAlarm before;
    before.CopyFrom(*alarm);
    AS dlg(*alarm);
    ASSERT_TRUE(dlg.InitDialog());
    Click(dlg, 1);
    // A refused dialog has stored nothing to judge, so the terminal is passed over; the count
    // after the loop catches the case where none is left.
    if (dlg.result() != QDialog::Accepted) continue;
    // Pairs a live property with its copy, so that properties of different types can be compared
    // in one loop through their text.
    struct Kept {
      Property* property;
      Property* was;
    };
    for (const Kept& k : {Kept{&alarm->Symbol(), &before.Symbol()}, Kept{&alarm->Backlight(), &before.Backlight()},
                          Kept{&alarm->ListLength(), &before.ListLength()},
                          Kept{&alarm->AlarmCursorColor(), &before.AlarmCursorColor()}})
      if (!k.property->IsActive()) {
        EXPECT_EQ(k.property->ToString(), k.was->ToString()) << terminal;
        ++seen;
      }
  }
  EXPECT_GT(seen, 0);
}

TEST_F(SignalRegisterDialogs, ImportShowsOnlyWithTheProfileYesAndATagLink) {
  ASSERT_NE(MakeProject(kR700V4), nullptr);
  DSetupAlarm* alarm = GetCurrentSetupAlarm();
  // An empty name source is enough, as only the presence of a link matters here. It is declared
  // outside the loop and so outlives each context that points to it.
  testsupport::SortedNameSource names({});
  struct Case {
    const char* profile;  // null: absent
    bool link;
    bool shown;
  };
  // The profile text must match exactly, so "yes" does not count as "Yes", and even the right text
  // shows nothing without a link.
  for (const Case& c : {Case{nullptr, true, false}, Case{"yes", true, false}, Case{"Yes", false, false},
                        Case{"Yes", true, true}}) {
    if (c.profile)
      Profile::App().WriteProfileString("General", "AlarmImport", c.profile);
    else
      Profile::App().DeleteProfileKey("General", "AlarmImport");
    // The shell's project always has a link; a context without one.
    std::unique_ptr<FixedContext> context;
    {
      // The dialog is handed no link and has to find it through the current context. Project,
      // terminal and driver are therefore read before the new context is made and then passed on
      // to it, which leaves the link as the only difference.
      DProject* project = GetCurrentProject();
      TerminalModel* terminal = GetCurrentTerminal();
      DPLCDriver* driver = GetCurrentDriver();
      context = std::make_unique<FixedContext>();
      context->SetProject(project);
      context->SetTerminal(terminal);
      context->SetDriver(driver);
      context->SetTagLink(c.link ? &names : nullptr);
    }
    AS dlg(*alarm);
    ASSERT_TRUE(dlg.InitDialog());
    // isHidden reads the button's own flag; isVisible would also be false whenever the dialog
    // itself is not on screen.
    EXPECT_EQ(!FindControl(dlg, AS::kImport)->isHidden(), c.shown) << (c.profile ? c.profile : "-") << c.link;
    if (c.shown) {
      int opened = 0;
      // Takes the place of the import dialog while in scope: it counts the call and returns
      // Rejected, so the click opens no window that would wait for a user.
      ScopedDialog import(AS::kAlarmImportDialog, [&](DialogRequest&) { return ++opened, int(QDialog::Rejected); });
      Click(dlg, AS::kImport);
      EXPECT_EQ(opened, 1);
    }
  }
  // The key is removed so that the last case's "Yes" does not carry over into later tests.
  Profile::App().DeleteProfileKey("General", "AlarmImport");
  AS dlg(*alarm);
  ASSERT_TRUE(dlg.InitDialog());
  const QString label = FindControlAs<QLabel>(dlg, AS::kListLengthLabel)->text();
  // The unit depends on the current model, so the expected caption is chosen by the same query
  // instead of being fixed.
  EXPECT_EQ(label, DSetupAlarm::IsListSizeInKilobytes() ? "List size (Kilobytes):" : "List size (nbr of alarms):");
  EXPECT_EQ(Edit(dlg, AS::kListLength)->maxLength(), AS::kListLengthLimit);
}

}  // namespace
