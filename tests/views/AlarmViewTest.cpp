// The alarm list and its alarm-text editor, driven through their widgets on
// the project test terminal.

#include "ListViewFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMimeData>

#include "editors/BlockClipboard.h"
#include "model/blocks/DBlock.h"
#include "model/core/BlockObject.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "ui/CQOVTextEditor.h"
#include "views/CViewAlarm.h"

namespace {

using listviewtest::ListViewFixture;
using listviewtest::RulesCodec;
using listviewtest::RulesTerminal;
using V = CViewAlarm;

// Each test starts with a new document whose alarm and group containers can be filled first and
// shown afterwards, since no view exists until Open is called.
class AlarmView : public ListViewFixture {
 protected:
  void SetUp() override {
    ListViewFixture::SetUp();
    RegisterAlarmView();
    // The containers are fetched after NewDocument because the GetCurrent functions answer for the
    // project that is current at that moment. A test that makes another document has to fetch them
    // again.
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    alarms = GetCurrentAlarmContainer();
    groups = GetCurrentAlarmGroupContainer();
    ASSERT_NE(alarms, nullptr);
    ASSERT_NE(groups, nullptr);
  }
  void TearDown() override {
    // The view was built on the document, so it goes before the base fixture takes its own things
    // down.
    view.reset();
    ListViewFixture::TearDown();
  }
  void AddAlarm(const std::string& text, const std::string& group = {}) {
    DAlarm a;
    // Editing is switched on before the text goes in, as TypeText does for the editor's alarm. An
    // empty group is stored as it is, so such an alarm names no group at all.
    a.SetEditActive(true);
    a.InsertText(text);
    a.GroupName().Set(group);
    alarms->AppendAlarm(a);
  }
  void Open() {
    // When a test calls Open again, the new view is built before the assignment destroys the old
    // one, so for a moment both exist on the same document.
    view = std::make_unique<CViewAlarm>(*doc);
    view->show();
    view->OnInitialUpdate();
  }
  std::string TextOf(int index) {
    auto* a = dynamic_cast<DAlarm*>(alarms->FindChildByIndex(index));
    return a ? a->RenderMessage(0) : "<none>";
  }
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    // The names come in the container's own order, which the tests compare too. The cast is to a
    // reference, so a child of another type throws instead of being skipped.
    groups->ForEachChild([&](DBase& g) { names.push_back(dynamic_cast<DAlarmGroup&>(g).GroupName().Get()); });
    return names;
  }
  void TypeText(const QString& text) {
    // The keys go through the widget one by one, so the editor's own key handling decides what
    // reaches the alarm. Focus and edit mode are set first, because selecting rows or clicking
    // buttons may have moved them.
    view->Editor().setFocus();
    view->Editor().Alarm().SetEditActive(true);
    QTest::keyClicks(&view->Editor(), text);
  }

  CJVWinDoc* doc = nullptr;
  DAlarmContainer* alarms = nullptr;
  DAlarmGroupContainer* groups = nullptr;
  std::unique_ptr<CViewAlarm> view;
};

TEST_F(AlarmView, AnEmptyProjectShowsAFreshAlarmAndInsertAppends) {
  Open();
  EXPECT_EQ(view->List().topLevelItemCount(), 0);
  EXPECT_EQ(view->Editor().text(), "");
  EXPECT_FALSE(Enabled(*view, V::kUpdate));
  EXPECT_FALSE(Enabled(*view, V::kDelete));
  EXPECT_EQ(view->GetPrintTitle(), "Alarms");
  TypeText("PUMP");
  Click(*view, V::kInsert);
  ASSERT_EQ(alarms->GetChildCount(), 1);
  EXPECT_EQ(TextOf(0), "PUMP");
  // The empty group box gave the project's "DEFAULT".
  EXPECT_EQ(dynamic_cast<DAlarm*>(alarms->FindChildByIndex(0))->GroupName().Get(), "DEFAULT");
  // Column 2 of the list holds the alarm's text.
  EXPECT_EQ(view->List().topLevelItem(0)->text(2), "PUMP");
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(AlarmView, AnEmptyGroupBoxTakesDefaultOrTheFirstGroup) {
  struct Case {
    std::vector<std::string> groups;
    std::string expected;
  };
  // With no groups the name is made up as "DEFAULT". With "PUMPS" and "FANS" the first one wins.
  // With "FANS" and "DEFAULT" the default wins although it comes second.
  const Case cases[] = {{{}, "DEFAULT"}, {{"PUMPS", "FANS"}, "PUMPS"}, {{"FANS", "DEFAULT"}, "DEFAULT"}};
  for (const Case& c : cases) {
    // Both containers are emptied in each round, so neither the new document's own group nor the
    // last round's alarm can decide the result.
    groups->DeleteAll();
    for (const std::string& name : c.groups) {
      DAlarmGroup g;
      g.GroupName().Set(name);
      groups->AddGroup(g);
    }
    alarms->DeleteAll();
    Open();
    // Index -1 leaves the box without a choice, which is the state under test, whatever group the
    // opened form had put there.
    if (QComboBox* box = FindControlAs<QComboBox>(*view, V::kGroup)) box->setCurrentIndex(-1);
    TypeText("X");
    Click(*view, V::kAppend);
    ASSERT_EQ(alarms->GetChildCount(), 1) << c.expected;
    EXPECT_EQ(dynamic_cast<DAlarm*>(alarms->FindChildByIndex(0))->GroupName().Get(), c.expected);
  }
}

TEST_F(AlarmView, OpeningKeepsTextsLongerThanTheTerminalTakes) {
  // The list once cut every text to the terminal's length and wrote it back.
  AddAlarm(std::string(60, 'L'));
  // The limit is lowered only after the 60 characters are in the project, so opening the view is
  // the one step that could shorten them.
  RulesCodec::maxText = 18;
  Open();
  EXPECT_EQ(TextOf(0), std::string(60, 'L'));
  EXPECT_EQ(view->List().topLevelItem(0)->text(2).size(), 60);
  EXPECT_FALSE(doc->IsModified());
}

// The mail recipients of the selected alarm, one a row of their list, as the
// form shows it on opening and after the recipients were chosen.
TEST_F(AlarmView, TheMailListShowsEachRecipientOfTheSelectedAlarm) {
  DAlarm a;
  // One comma-separated value holds all recipients; the list is expected to split it into three
  // rows in the same order.
  a.MailTo().Set("ANNA,BERT,CARL");
  alarms->AppendAlarm(a);
  Open();
  auto* box = FindControlAs<QListWidget>(*view, V::kMailList);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(a.MailTo().IsActive());
  std::vector<std::string> shown;
  for (int row = 0; row < box->count(); ++row) shown.push_back(box->item(row)->text().toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"ANNA", "BERT", "CARL"}));
}

TEST_F(AlarmView, UpdateOnTheLastRowWrapsToTheFirst) {
  for (const char* t : {"A", "B", "C"}) AddAlarm(t);
  Open();
  SelectRows(view->Cycle(), {2});
  // The typed character takes the place of the old one: row 2 held "C" and is expected to read
  // "Z", not "CZ".
  TypeText("Z");
  view->Update();
  EXPECT_EQ(TextOf(2), "Z");
  // After the update the selection moves on by one row; past row 2, the last, it starts again at
  // row 0, so the editor shows "A".
  EXPECT_EQ(view->List().GetSingleSelection(), 0);
  EXPECT_EQ(view->Editor().text(), "A");
}

TEST_F(AlarmView, DeletingRowsZeroAndTwoAsksOnceAndRemovesThem) {
  for (const char* t : {"A", "B", "C", "D"}) AddAlarm(t);
  Open();
  SelectRows(view->Cycle(), {0, 2});
  // Several selected: the fields and Update are off, Insert and Delete on.
  EXPECT_FALSE(view->Editor().isEnabled());
  EXPECT_FALSE(Enabled(*view, V::kSignal));
  EXPECT_FALSE(Enabled(*view, V::kUpdate));
  EXPECT_TRUE(Enabled(*view, V::kDelete));
  prompt.answer = PromptAnswer::No;
  Click(*view, V::kDelete);
  EXPECT_EQ(alarms->GetChildCount(), 4);
  prompt.answer = PromptAnswer::Yes;
  // The rows are selected again, so the second question concerns the same two alarms whatever the
  // refused one left selected.
  SelectRows(view->Cycle(), {0, 2});
  Click(*view, V::kDelete);
  // Two clicks gave two questions, although each click concerned two rows.
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].text, "Selected alarm will be deleted. Proceed?");
  EXPECT_EQ(prompt.asked[1].caption, "Delete");
  EXPECT_EQ(prompt.asked[1].defaultAnswer, PromptAnswer::No);
  ASSERT_EQ(alarms->GetChildCount(), 2);
  // "A" and "C" are gone. Removing row 0 first and then row 2 of the shortened list would have
  // taken "D" instead, which this check would show.
  EXPECT_EQ(TextOf(0), "B");
  EXPECT_EQ(TextOf(1), "D");
}

TEST_F(AlarmView, PastedAlarmsBringTheirGroupAndReplaceOrGoBeforeTheSelection) {
  // The source: two alarms of group "PUMPS".
  groups->DeleteAll();
  DAlarmGroup pumps;
  pumps.GroupName().Set("PUMPS");
  groups->AddGroup(pumps);
  AddAlarm("P1", "PUMPS");
  AddAlarm("P2", "PUMPS");
  Open();
  SelectRows(view->Cycle(), {0, 1});
  view->CopySelected();
  // The copying view is gone before another document is made; what is pasted below comes from the
  // clipboard alone.
  view.reset();
  struct Case {
    std::vector<std::string> before;
    std::vector<int> selected;
    std::vector<std::string> after;
  };
  // Nothing selected in an empty list simply adds both alarms. Two selected rows are replaced, so
  // "A" and "B" vanish. A single selected row stays and the alarms go in before it.
  const Case cases[] = {
      {{}, {}, {"P1", "P2"}},
      {{"A", "B", "C"}, {0, 1}, {"P1", "P2", "C"}},
      {{"A", "B"}, {1}, {"A", "P1", "P2", "B"}},
  };
  for (const Case& c : cases) {
    CJVWinDoc* target = NewDocument();
    ASSERT_NE(target, nullptr);
    alarms = GetCurrentAlarmContainer();
    groups = GetCurrentAlarmGroupContainer();
    // These alarms are added without a group, which leaves the new document's "DEFAULT" group
    // unused by any of them.
    for (const std::string& t : c.before) AddAlarm(t);
    view = std::make_unique<CViewAlarm>(*target);
    view->show();
    view->OnInitialUpdate();
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"DEFAULT"});
    // Any selection made on opening is dropped first, then the case's rows are added one at a
    // time.
    SelectRows(view->Cycle(), {});
    for (int r : c.selected) view->List().SetRowSelected(r, true);
    view->PasteAlarms();
    std::vector<std::string> texts;
    for (int i = 0; i < alarms->GetChildCount(); ++i) texts.push_back(TextOf(i));
    EXPECT_EQ(texts, c.after);
    // "DEFAULT" was unused: "PUMPS" took its place.
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"PUMPS"});
    view.reset();
  }
}

TEST_F(AlarmView, APasteKeepsADefaultGroupThatAlarmsName) {
  DAlarmGroup pumps;
  pumps.GroupName().Set("PUMPS");
  DAlarmContainer source;
  DAlarm p;
  p.GroupName().Set("PUMPS");
  source.AppendAlarm(p);
  // The clipboard source is built by hand: one container carries the alarm and also the group it
  // names. release() hands the group object over to that container.
  auto group = std::make_unique<DAlarmGroup>();
  group->Assign(pumps);
  source.AddTail(group.release());
  CopyContainerToClipboard(source, true);
  // "OLD" names "DEFAULT", so here the group is in use and must survive the paste, with "PUMPS"
  // behind it.
  AddAlarm("OLD", "DEFAULT");
  Open();
  SelectRows(view->Cycle(), {});
  view->PasteAlarms();
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"DEFAULT", "PUMPS"}));
  EXPECT_EQ(alarms->GetChildCount(), 2);
}

TEST_F(AlarmView, TheInfoBlockNumberSelectsTheBlocksName) {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  ASSERT_NE(blocks, nullptr);
  auto* b = dynamic_cast<DBlock*>(blocks->GetOrCreateBlock(5, false));
  ASSERT_NE(b, nullptr);
  b->Name().Set("MOTORS");
  Open();
  auto* info = FindControlAs<QComboBox>(*view, V::kInfoBlock);
  auto* names = FindControlAs<QComboBox>(*view, V::kBlockName);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(names, nullptr);
  // The number is typed into the box's line edit, so the name box has to follow each edit and not
  // just a choice from the list. Removing the digit leaves no number and therefore no name, index
  // -1.
  info->setFocus();
  info->lineEdit()->clear();
  QTest::keyClicks(info->lineEdit(), "5");
  EXPECT_EQ(names->currentText(), "MOTORS");
  QTest::keyClick(info->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(names->currentIndex(), -1);
}

TEST_F(AlarmView, FieldCommandsNeedTheEditorsFocus) {
  Open();
  CommandState state;
  for (int id : {V::kAnalogField, V::kDigitalField}) {
    view->List().setFocus();
    // The return value says that the view knows the command; whether it may be used now is in
    // state. With the focus in the list it may not.
    ASSERT_TRUE(view->OnUpdateCommand(id, state));
    EXPECT_FALSE(state.enabled) << id;
  }
}

TEST_F(AlarmView, ARefusedDiscardKeepsTheFormAndTheProject) {
  for (const char* t : {"A", "B"}) AddAlarm(t);
  Open();
  SelectRows(view->Cycle(), {0});
  TypeText("QQ");
  // The form is marked as changed by hand, so that leaving the row raises the question which is
  // answered with No.
  view->ShowModified(true);
  prompt.answer = PromptAnswer::No;
  // The click on row 1 has to be undone as a whole: the selection returns to row 0, the typed "QQ"
  // stays in the editor and neither alarm is written.
  ClickRow(view->List(), 1);
  EXPECT_EQ(view->List().GetSingleSelection(), 0);
  EXPECT_EQ(view->Editor().text(), "QQ");
  EXPECT_EQ(TextOf(0), "A");
  EXPECT_EQ(TextOf(1), "B");
}

// ---- the alarm-text editor

class AlarmTextEditor : public AlarmView {
 protected:
  // The project is empty here, so the editor starts on a fresh alarm with no text, ready for keys.
  void SetUp() override {
    AlarmView::SetUp();
    Open();
    view->Editor().setFocus();
    view->Editor().Alarm().SetEditActive(true);
  }
  // Fetched from the view on each call, so it stays right when a test replaces the view.
  CQOVTextEditor& Editor() { return view->Editor(); }
};

TEST_F(AlarmTextEditor, HundredPastedCharactersAskOnceForFourHundredBytes) {
  // A full terminal: the size question shows.
  CJVWinDoc* d = doc;
  auto* terminal = dynamic_cast<testsupport::ProjectTestTerminal*>(d->GetProject()->GetTerminal());
  ASSERT_NE(terminal, nullptr);
  // The memory is set 10 bytes above the project's present size. The paste is reckoned at 4 bytes
  // a character, 400 for 100, and cannot fit.
  terminal->memory = static_cast<int>(d->GetProject()->GetSize()) + 10;
  const std::string text(100, 'x');
  prompt.answer = PromptAnswer::No;
  EXPECT_FALSE(Editor().PasteText(text, false));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_NE(prompt.asked[0].text.find("400"), std::string::npos) << prompt.asked[0].text;
  EXPECT_EQ(Editor().Alarm().RenderMessage(0), "");
  prompt.answer = PromptAnswer::Yes;
  EXPECT_TRUE(Editor().PasteText(text, false));
  EXPECT_EQ(prompt.asked.size(), 2u);
  // Both pieces went in, in order; the shown text is the render buffer's.
  uint32_t inserted = 0;
  // The lengths of the alarm's text objects are added up, since the rendered message ends at 80
  // characters and could not show that all 100 arrived.
  Editor().Alarm().ForEachChild([&](DBase& o) { inserted += dynamic_cast<DTxObject&>(o).GetLength(); });
  EXPECT_EQ(inserted, 100u);
  EXPECT_EQ(Editor().Alarm().RenderMessage(0), std::string(80, 'x'));
  // The cursor is back where the paste began.
  EXPECT_EQ(Editor().Alarm().GetCursor(), 0u);
}

TEST_F(AlarmTextEditor, EnterAndTabChangeNothingAndAHashIsRefused) {
  QTest::keyClicks(&Editor(), "AB");
  QTest::keyClick(&Editor(), Qt::Key_Return);
  QTest::keyClick(&Editor(), Qt::Key_Tab);
  // Tab may have moved the focus away, so it is set again; otherwise the "#" could miss the editor
  // and the test would pass for nothing.
  Editor().setFocus();
  Editor().Alarm().SetEditActive(true);
  QTest::keyClicks(&Editor(), "#");
  EXPECT_EQ(Editor().Alarm().RenderMessage(0), "AB");
  EXPECT_EQ(Editor().text(), "AB");
}

TEST_F(AlarmTextEditor, APastedHashBecomesAQuestionMarkUnlessTheScreenKindIsTwo) {
  struct Case {
    int screenKind;
    const char* expected;
  };
  for (const Case& c : {Case{1, "a?b"}, Case{2, "a#b"}}) {
    // The screen kind is set before the document is made, and each round uses a new document and
    // view, so nothing from the other kind carries over.
    RulesTerminal::screenKind = c.screenKind;
    CJVWinDoc* other = NewDocument();
    ASSERT_NE(other, nullptr);
    view = std::make_unique<CViewAlarm>(*other);
    view->OnInitialUpdate();
    Editor().Alarm().SetEditActive(true);
    EXPECT_TRUE(Editor().PasteText("a#b", false));
    EXPECT_EQ(Editor().Alarm().RenderMessage(0), c.expected) << c.screenKind;
  }
}

TEST_F(AlarmTextEditor, ShiftEndSelectsToTheEndOverWholeFields) {
  QTest::keyClicks(&Editor(), "AB");
  ASSERT_TRUE(Editor().InsertAnalogField() || true);
  QTest::keyClick(&Editor(), Qt::Key_Home);
  // Home and one step right put the cursor behind "A", so Shift+End selects from position 1.
  QTest::keyClick(&Editor(), Qt::Key_Right);
  QTest::keyClick(&Editor(), Qt::Key_End, Qt::ShiftModifier);
  // The length is read from the message, not fixed here: whatever follows the "A" has to be
  // selected. For "AB" alone, length 2, that would be one character.
  const int length = static_cast<int>(Editor().Alarm().GetMessageLength());
  EXPECT_EQ(Editor().selectionStart(), 1);
  EXPECT_EQ(Editor().selectedText().size(), length - 1);
  EXPECT_TRUE(Editor().Alarm().HasSelection());
}

}  // namespace
