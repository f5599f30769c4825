// What single text-object dialogs add to the contract: the bar's direction
// radios, the analog numeric in an alarm text, the HEX types' lock of the
// scaling, the digital text in an alarm text, the date and time's
// manoeuverable rule, the jump's and the message's number/name pairs, the
// multiple choice's two forms and the text's free positions edit.

#include "ObjectDialogFixture.h"

#include <QClipboard>

#include "dialogs/objects/TextObjectDialogs.h"
#include "model/contents/Alarm.h"
#include "model/core/ErrorText.h"
#include "platform/CodePage.h"
#include "ui/KeyFilters.h"

namespace objectdialogtest {
namespace {

using TextObjectDialogs = ObjectDialogTest;

// Reads the Qt property "text", so it serves labels as well as edits. The control must exist, as
// the pointer is used without a check.
QString ShownText(const QWidget& dlg, int id) { return FindControl(dlg, id)->property("text").toString(); }

TEST_F(TextObjectDialogs, TheBarsDirectionChecksItsRadio) {
  struct Case {
    int32_t direction;
    bool left, right;
  };
  // Direction 2 belongs to radio 350 and direction 1 to radio 349. Both radios are checked in both
  // cases, so a dialog that marks the two at once fails.
  for (const Case& c : {Case{2, false, true}, Case{1, true, false}}) {
    SCOPED_TRACE(c.direction);
    DTxAnaBar& bar = Place(new DTxAnaBar);
    bar.m_Direction.SetValue(c.direction);
    EditWith(bar, 0, [&](QDialog& dlg) {
      EXPECT_EQ(Checked(dlg, 349), c.left);
      EXPECT_EQ(Checked(dlg, 350), c.right);
    });
  }
}

TEST_F(TextObjectDialogs, AnAnalogNumericInAnAlarmKeepsItsRangeUntouched) {
  DAlarm alarm;
  auto* numeric = new DTxAnaNumeric;
  // SetOwner makes the alarm the owner the dialog looks at, while the unique_ptr below frees the
  // object. The alarm is declared first and so outlives the numeric.
  numeric->SetOwner(&alarm);
  std::unique_ptr<DTxAnaNumeric> owned(numeric);
  numeric->m_IO.FromString("D100");
  numeric->m_MinValue.Set(-5);
  numeric->m_MaxValue.Set(50);
  numeric->m_Man.Set(false);
  const int result = EditWith(*numeric, 0, [&](QDialog& dlg) {
    // Inside an alarm these controls are locked, and the two range edits stay empty although the
    // object holds -5 and 50.
    for (int id : {336, 224, 225, 153, 154}) EXPECT_FALSE(Enabled(dlg, id)) << id;
    EXPECT_EQ(Text(dlg, 224), "");
    EXPECT_EQ(Text(dlg, 225), "");
    Type(dlg, 222, "4");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  // The new positions value shows that OK really stored the dialog. The range checks after it then
  // mean that the empty, locked edits were not written back as numbers.
  EXPECT_EQ(numeric->m_Positions.Get(), 4u);
  EXPECT_EQ(numeric->m_MinValue.Get(), -5);
  EXPECT_EQ(numeric->m_MaxValue.Get(), 50);
}

TEST_F(TextObjectDialogs, AHexTypeLocksTheScalingAndADecimalTypeFreesItKeepingTheTexts) {
  // HEX types come with loadable drivers. The bar hands the signal the
  // calculator; the numeric only where the terminal has a gain.
  terminal.fourthGeneration = true;
  for (int type : {57, 56}) {
    SCOPED_TRACE(type);
    auto* object = static_cast<DTxObject*>(TypeTableFindFactory(type));
    Place(object);
    // The loop knows the object just as a DTxObject, so its properties are reached by key. A gain
    // of 2.5 and an offset of 7 differ from the 1 and 0 that HEX forces, which makes the reset
    // visible.
    PropertyOf(*object, "IO")->FromString("D10");
    PropertyOf(*object, "Gain")->FromString("2.5");
    PropertyOf(*object, "Offset")->FromString("7");
    EditWith(*object, 0, [&](QDialog& dlg) {
      QComboBox* types = Combo(dlg, 335);
      ASSERT_NE(types, nullptr);
      // Picking a HEX type overwrites the texts at once: the offset in 226 goes from 7 to 0 and
      // the gain in 227 from 2.5 to 1.
      Choose(dlg, 335, types->findText("HEX 16-bit"));
      EXPECT_EQ(Text(dlg, 226), "0");
      EXPECT_EQ(Text(dlg, 227), "1");
      for (int id : {226, 227, 341}) EXPECT_FALSE(Enabled(dlg, id)) << id;
      // Going back to a decimal type unlocks the controls but does not bring back 2.5 and 7; the
      // texts stay as HEX left them.
      Choose(dlg, 335, types->findText("Signed 32-bit"));
      for (int id : {226, 227, 341}) EXPECT_TRUE(Enabled(dlg, id)) << id;
      EXPECT_EQ(Text(dlg, 226), "0");
      EXPECT_EQ(Text(dlg, 227), "1");
    });
  }
}

TEST_F(TextObjectDialogs, UnreadableNumbersAndRefusedSignalsKeepTheDialogOnTheirControl) {
  struct Case {
    int control;
    const char* typed;
  };
  // A number the variable cannot read; a signal the driver refuses.
  for (const Case& c : {Case{224, "1-2"}, Case{338, "Q!"}}) {
    SCOPED_TRACE(c.control);
    // The prompt is shared by both rounds, so its record is emptied for the count of one question
    // below to hold.
    prompt.asked.clear();
    DTxAnaNumeric& numeric = Place(new DTxAnaNumeric);
    numeric.m_IO.FromString("D100");
    // The exported text covers the object's properties together, so one comparison at the end
    // shows whether a refused OK stored part of the input.
    const std::string before = ExportText(numeric);
    EditWith(numeric, 0, [&](QDialog& dlg) {
      Type(dlg, c.control, c.typed);
      Click(dlg, 1);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(dlg.focusWidget(), FindControl(dlg, c.control));
      EXPECT_EQ(prompt.asked.size(), 1u);
      // The refused OK leaves the dialog open when these steps end. Yes answers the question about
      // dropping the edits that closing it can bring up.
      prompt.answer = PromptAnswer::Yes;
    });
    EXPECT_EQ(ExportText(numeric), before);
  }
}

TEST_F(TextObjectDialogs, ADigitalTextInAnAlarmIsNeverManoeuverable) {
  DAlarm alarm;
  auto* text = new DTxDigText;
  std::unique_ptr<DTxDigText> owned(text);
  text->SetOwner(&alarm);
  EditWith(*text, 0, [&](QDialog& dlg) {
    EXPECT_FALSE(Enabled(dlg, 336));
    // In an alarm the type list is not even filled, besides the locked check box 336.
    EXPECT_EQ(Combo(dlg, 335)->count(), 0);
  });
  // The same class placed in a block has the check box enabled, so the lock above comes from the
  // owner and not from the type of object.
  DTxDigText& inBlock = Place(new DTxDigText);
  EditWith(inBlock, 0, [&](QDialog& dlg) { EXPECT_TRUE(Enabled(dlg, 336)); });
}

TEST_F(TextObjectDialogs, TerminalTextsPassOKByteForByteAndShowAsTheTerminalShowsThem) {
  // The code page must be set before the dialog opens, because the bytes below are turned into
  // characters by it: in 850, B3 is a vertical line, DB a full block and 81 the u umlaut.
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  // Box drawing and a full block have no ANSI form; the u umlaut has one.
  DTxDigText& text = Place(new DTxDigText);
  text.m_TextOff.Set("\xB3\xDB");
  text.m_TextOn.Set("\x81Z");
  const int result = EditWith(text, 0, [&](QDialog& dlg) {
    EXPECT_EQ(Text(dlg, 343), QString::fromUtf8("\u2502\u2588"));
    EXPECT_EQ(Text(dlg, 344), QString::fromUtf8("\u00FCZ"));
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  // The bytes must come back unchanged. A way through the ANSI code page would lose B3 and DB,
  // which have no character there.
  EXPECT_EQ(text.m_TextOff.Get(), "\xB3\xDB");
  EXPECT_EQ(text.m_TextOn.Get(), "\x81Z");
  // A block name in the jump's name list, as the terminal shows it.
  DTxJump& jump = Place(new DTxJump);
  auto* named = dynamic_cast<DBlock*>(project.blocks->GetOrCreateBlock(7, false));
  ASSERT_NE(named, nullptr);
  // In code page 850 these two bytes are a double-line corner and the u umlaut, the same two
  // characters the name list must show for block 7.
  named->Name().Set("\xC9\x81");
  jump.m_BlockNo.Set(7);
  EditWith(jump, 0, [&](QDialog& dlg) { EXPECT_EQ(Text(dlg, 312), QString::fromUtf8("\u2554\u00FC")); });
}

TEST_F(TextObjectDialogs, DateAndTimeIsManoeuverableOnlyWithTheDateOrTheTime) {
  DTxDateTime& clock = Place(new DTxDateTime);
  // The stored flag is true while date and time are both off, a combination the dialog has to show
  // as unchecked and locked.
  clock.m_Man.Set(true);
  clock.m_Date.Set(false);
  clock.m_Time.Set(false);
  EditWith(clock, 0, [&](QDialog& dlg) {
    EXPECT_FALSE(Checked(dlg, 336));
    EXPECT_FALSE(Enabled(dlg, 336));
    // Switching 346 on frees the check box but leaves it unchecked: the true set above does not
    // return by itself. The second click on 346 locks it again.
    Click(dlg, 346);
    EXPECT_TRUE(Enabled(dlg, 336));
    EXPECT_FALSE(Checked(dlg, 336));
    Click(dlg, 346);
    EXPECT_FALSE(Enabled(dlg, 336));
  });
}

TEST_F(TextObjectDialogs, TheJumpsNumberAndNameFollowEachOther) {
  struct Named {
    uint32_t number;
    const char* name;
  };
  // Blocks 1 and 3 share a name and block 4 has none, which sets up the two unclear cases: a name
  // that fits two numbers and a number without a name. The false asks for text blocks, as the cast
  // of block 4 below needs.
  for (const Named& b : {Named{1, "ALPHA"}, Named{2, "BETA"}, Named{3, "ALPHA"}, Named{4, ""}})
    static_cast<DBlock*>(project.blocks->GetOrCreateBlock(b.number, false))->Name().Set(b.name);
  DTextBlock& owner = *static_cast<DTextBlock*>(project.blocks->FindBlock(4));
  auto* jump = new DTxJump;
  owner.AddTail(jump);
  EditWith(*jump, 0, [&](QDialog& dlg) {
    QComboBox* numbers = Combo(dlg, 342);
    QComboBox* names = Combo(dlg, 312);
    // Every block has its number; the block without a name has no name.
    EXPECT_GE(numbers->findText("4"), 0);
    EXPECT_EQ(names->findText(""), -1);
    EXPECT_EQ(Text(dlg, 223), "4");
    struct Case {
      const char* number;
      const char* name;
    };
    // The order matters. Number 9 has no block and comes right after "BETA", and 4 has no name and
    // comes right after "ALPHA", so an empty name shows that the previous one was cleared.
    for (const Case& c : {Case{"2", "BETA"}, Case{"9", ""}, Case{"3", "ALPHA"}, Case{"4", ""}}) {
      SCOPED_TRACE(c.number);
      // The old number is selected first so that the typed digit replaces it instead of being
      // added to it.
      numbers->lineEdit()->selectAll();
      QTest::keyClicks(numbers->lineEdit(), c.number);
      EXPECT_EQ(names->currentText(), c.name);
    }
    // The second "ALPHA" stands for the first block of that name.
    const int second = names->findText("ALPHA", Qt::MatchExactly);
    // findText gives the first match, the entry of block 1. The list runs ALPHA, BETA, ALPHA, so
    // two entries further on is the one of block 3.
    ASSERT_GE(second, 0);
    ASSERT_EQ(names->itemText(second + 2), "ALPHA");
    Choose(dlg, 312, second + 2);
    // The number is looked up from the name, not from the position in the list. Picking block 3's
    // entry therefore gives 1, and OK stores that 1.
    EXPECT_EQ(numbers->currentText(), "1");
    Click(dlg, 1);
  });
  EXPECT_EQ(jump->m_BlockNo.Get(), 1u);
}

TEST_F(TextObjectDialogs, TheMultipleChoiceFormFollowsTheChoiceTextLimit) {
  struct Case {
    uint32_t limit;
    int dialog;
  };
  // A limit of 7 characters opens form 132, while 20 and 30 open form 358. The limit is read from
  // codec 62, so it has to be set before the dialog is made.
  for (const Case& c : {Case{7, 132}, Case{20, 358}, Case{30, 358}}) {
    SCOPED_TRACE(c.limit);
    terminal.Codec(62).maxText["Text"] = c.limit;
    DTxMultipleChoice& choice = Place(new DTxMultipleChoice);
    EditWith(choice, 0, [&](QDialog& dlg) {
      auto* base = dynamic_cast<ObjectDialogBase*>(&dlg);
      ASSERT_NE(base, nullptr);
      EXPECT_EQ(base->GetTemplateId(), c.dialog);
      // The eight text edits take exactly as many characters as the codec allows, in both forms.
      for (int id : {343, 344, 398, 400, 402, 404, 406, 408}) EXPECT_EQ(Edit(dlg, id)->maxLength(), int(c.limit)) << id;
    });
  }
  // Without a codec for multiple choices nothing opens.
  terminal.Drop(62);
  DTxMultipleChoice& orphan = Place(new DTxMultipleChoice);
  bool opened = false;
  // The timer fires once an event loop runs. Should Edit open a modal dialog after all, the
  // dialog's own loop runs this function, which notes it and closes it, so the test fails instead
  // of waiting for input.
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = true;
      static_cast<QDialog*>(w)->done(QDialog::Rejected);
    }
  });
  EXPECT_EQ(orphan.Edit(0), 0);
  // When no dialog opened, the timer is still pending. It is let through here, while the local
  // variable it refers to is alive.
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST_F(TextObjectDialogs, TheDigitalFormShowsTheBitsAndTheAnalogFormKeepsTheOtherSignals) {
  // A limit of 7 brings up the digital form and the 30 further down the analog one, as the test
  // above establishes.
  terminal.Codec(62).maxText["Text"] = 7;
  DTxMultipleChoice& digital = Place(new DTxMultipleChoice);
  EditWith(digital, 0, [&](QDialog& dlg) {
    EXPECT_EQ(ShownText(dlg, 384), "1");
    EXPECT_EQ(ShownText(dlg, 385), "0");
    EXPECT_EQ(ShownText(dlg, 386), "1");
  });

  terminal.Codec(62).maxText["Text"] = 30;
  DTxMultipleChoice& analog = Place(new DTxMultipleChoice);
  // Three different signals are set, but the analog form is expected to change just the first. The
  // other two must come through OK as they were.
  analog.m_IO[0].FromString("D10L");
  analog.m_IO[1].FromString("D200");
  analog.m_IO[2].FromString("D300");
  const int result = EditWith(analog, 0, [&](QDialog& dlg) {
    Type(dlg, 343, "FIRST");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(analog.m_Text[0].Get(), "FIRST");
  EXPECT_EQ(analog.m_IO[1].ToString(), "D200");
  EXPECT_EQ(analog.m_IO[2].ToString(), "D300");
  // Not of the fourth generation: the signal is stored without its type;
  // of the fourth, the hidden type list keeps it.
  EXPECT_EQ(analog.m_IO[0].GetAddress(), "D10");
  terminal.fourthGeneration = true;
  // The first OK stored the signal as "D10", so the type letter is put back before the second
  // round. This time a plain OK has to keep "D10L".
  analog.m_IO[0].FromString("D10L");
  EditWith(analog, 0, [&](QDialog& dlg) { Click(dlg, 1); });
  EXPECT_EQ(analog.m_IO[0].GetAddress(), "D10L");
}

TEST_F(TextObjectDialogs, TheTextsPositionsTakeAnyCharactersAndAreReadOnOk) {
  DTxText& text = Place(new DTxText);
  text.m_IO.FromString("D100");
  const std::string before = ExportText(text);
  EditWith(text, 0, [&](QDialog& dlg) {
    Type(dlg, 222, "ab1cde");
    // The edit holds five characters, so the sixth of "ab1cde" is dropped. Letters do get in; they
    // are refused when OK reads the value.
    EXPECT_EQ(Text(dlg, 222), "ab1cd");
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), FindControl(dlg, 222));
    EXPECT_EQ(prompt.asked.size(), 1u);
    prompt.answer = PromptAnswer::Yes;
  });
  EXPECT_EQ(ExportText(text), before);
}

// Positions has no key filter: a pasted control character stays in the
// edit, and the property's check refuses it on OK.
TEST_F(TextObjectDialogs, TheTextsPositionsHaveNoKeyFilter) {
  DTxText& text = Place(new DTxText);
  text.m_IO.FromString("D100");
  const std::string before = ExportText(text);
  EditWith(text, 0, [&](QDialog& dlg) {
    QLineEdit* positions = Edit(dlg, 222);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(InstalledKeyFilter(positions), nullptr);
    // The literal is written in two pieces because 7 is a hexadecimal digit and would otherwise be
    // read as part of the escape before it.
    QApplication::clipboard()->setText(QStringLiteral("\x01" "7"));
    positions->setFocus();
    positions->selectAll();
    // A real Ctrl+V is sent, since setting the text from code would go round whatever handles the
    // keys. The selection made before lets the pasted text replace the old one.
    QTest::keyClick(positions, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(dlg, 222), QStringLiteral("\x01" "7"));
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(prompt.asked.size(), 1u);
    prompt.answer = PromptAnswer::Yes;
  });
  EXPECT_EQ(ExportText(text), before);
}

TEST_F(TextObjectDialogs, TheMessagesTableNumberIsStoredWithOrWithoutTables) {
  DTxLibText& message = Place(new DTxLibText);
  message.m_IO.FromString("D100");
  EditWith(message, 0, [&](QDialog& dlg) {
    // The project has no message tables here, so both lists are empty and the number can come just
    // from typing into the list's edit.
    EXPECT_EQ(Combo(dlg, 721)->count(), 0);
    EXPECT_EQ(Combo(dlg, 720)->count(), 0);
    QLineEdit* number = Combo(dlg, 721)->lineEdit();
    number->selectAll();
    QTest::keyClicks(number, "12");
    Click(dlg, 1);
  });
  EXPECT_EQ(message.m_No.Get(), 12u);
}

}  // namespace
}  // namespace objectdialogtest
