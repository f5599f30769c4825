// The symbol manager driven through its widgets: its columns, the form's
// Update (rename rules, a changed transparent colour), Create with Cancel,
// Import over an existing name, Delete of the last row and Export's
// question.

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "app/ChildFrame.h"
#include "editors/SymbolFixture.h"
#include "editors/SymbolManagerDialogs.h"
#include "ui/DialogRegistry.h"
#include "ui/FullRowListCtrl.h"
#include "views/CViewSymbol.h"

namespace symboltest {
namespace {

// Drives the symbol manager view against a document with two symbols, TANK and VALVE, and judges
// each action by the symbol container, the document's modified flag and the hints sent to the
// other views. The recorder below is such a second view: it sits in its own frame and keeps the
// hints in the order they arrive. Questions are answered through the prompt's preset answer,
// dialogs through ScopedDialog handlers, so both must be set before the click or call that
// triggers them.
class HintRecorder : public QWidget, public ProjectView {
 public:
  void OnUpdate(QWidget*, int hint, const void* object) override { hints.emplace_back(hint, object); }
  std::string GetPrintTitle() const override { return "recorder"; }
  // The object pointer is kept for comparison and not followed, because the symbol it names may
  // already be gone when a test looks at it.
  std::vector<std::pair<int, const void*>> hints;
};

class SymbolList : public SymbolTest {
 protected:
  // Both symbols are added before the view is built, so that OnInitialUpdate lists them: TANK
  // becomes row 0 and VALVE row 1.
  void SetUp() override {
    SymbolTest::SetUp();
    tank = AddSymbol("TANK", 10, 8, 4);
    valve = AddSymbol("VALVE", 6, 6, 2);
    recorder = new HintRecorder;
    SetPendingViewKind(0);
    frame = new CJVMdiChildWnd(*doc, recorder);
    RegisterSymbolManagerDialogs();
    view = std::make_unique<CViewSymbol>(*doc);
    view->OnInitialUpdate();
    uitest::ShowActive(*view);
    // Cleared last, so that a modified document in a test comes from the action under test and not
    // from the set-up.
    doc->SetModifiedFlag(false);
  }
  // The view and the frame were built on the document, so they go before the base class tears
  // down. The recorder needs no delete here, since it was handed to the frame.
  void TearDown() override {
    view.reset();
    delete frame;
    SymbolTest::TearDown();
  }
  void Select(int row) {
    view->List().SelectOnly(row);
    view->LoadSelection();
  }
  QLineEdit* NameEdit() { return FindControlAs<QLineEdit>(*view, CViewSymbol::kNameEdit); }
  // Real key clicks are sent because QLineEdit reports setText() differently from typing, and the
  // view has to notice a user's edit. With the old name selected, the first key replaces it.
  void TypeName(const char* name) {
    QLineEdit* edit = NameEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
  }
  // Drops the object pointers and keeps the codes in order of arrival, for tests that care just
  // about which hints were sent.
  std::vector<int> Hints() const {
    std::vector<int> out;
    for (auto& h : recorder->hints) out.push_back(h.first);
    return out;
  }
  DSymbol* tank = nullptr;
  DSymbol* valve = nullptr;
  HintRecorder* recorder = nullptr;
  CJVMdiChildWnd* frame = nullptr;
  std::unique_ptr<CViewSymbol> view;
};

TEST_F(SymbolList, FiveColumnsOneSortedRowPerSymbol) {
  const char* titles[] = {"Name", "X", "Y", "Size", "Comment"};
  const int widths[] = {75, 50, 50, 75, 100};
  QTreeWidget& list = view->List();
  ASSERT_EQ(list.columnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.headerItem()->text(i), titles[i]);
    EXPECT_EQ(list.columnWidth(i), widths[i]);
  }
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "TANK");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "10");
  EXPECT_EQ(list.topLevelItem(0)->text(2), "8");
  // Nobody has clicked yet: the initial update itself selects the first row and loads it into the
  // form.
  EXPECT_EQ(view->SelectedSymbol(), tank);
  EXPECT_EQ(view->FormSymbol().GetName(), "TANK");
}

TEST_F(SymbolList, RenamingToATakenOrBuiltInNameWarnsAndTheFormReverts) {
  // VALVE is taken by the fixture's second symbol; PUMP is not among the symbols added in SetUp
  // and covers the built-in names.
  for (const char* name : {"VALVE", "PUMP"}) {
    Select(0);
    TypeName(name);
    ASSERT_TRUE(view->IsModified());
    // Emptied in each pass, so that a count of one means this Update asked exactly once.
    prompt.asked.clear();
    view->OnUpdateSymbol();
    ASSERT_EQ(prompt.asked.size(), 1u) << name;
    EXPECT_EQ(prompt.asked[0].text, "Overwrite existing symbol?");
    EXPECT_EQ(tank->GetName(), "TANK");
    EXPECT_EQ(NameEdit()->text(), "TANK") << "the form reverts";
    // The form was modified but the document was not: the two flags are separate, and a refused
    // rename must not reach the second.
    EXPECT_FALSE(doc->IsModified());
  }
  Select(0);
  TypeName("BOILER");
  view->OnUpdateSymbol();
  EXPECT_EQ(tank->GetName(), "BOILER");
  // A successful rename sends hint 9 twice. The recorder was not emptied after the loop, so this
  // also proves that the two refused renames sent nothing.
  EXPECT_EQ(Hints(), (std::vector<int>{9, 9}));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(SymbolList, AChangedTransparentColourAloneIsStoredWithHint6) {
  Select(0);
  auto* enable = FindControlAs<QCheckBox>(*view, CViewSymbol::kEnable);
  // The state is read before the click and the expectation is derived from it. If the box was
  // checked, was is true, the click switches transparency off, and the mask colour must then be
  // kNone.
  const bool was = enable->isChecked();
  enable->click();
  // The check box alone has to enable Update; a mouse click on a disabled button would do nothing.
  ASSERT_TRUE(view->Control(CViewSymbol::kUpdate)->isEnabled());
  QTest::mouseClick(FindControlAs<QAbstractButton>(*view, CViewSymbol::kUpdate), Qt::LeftButton);
  EXPECT_EQ(tank->m_MaskColor.Get() != SymbolMaskColorProperty::kNone, !was);
  EXPECT_TRUE(doc->IsModified());
  // Hint 6 alone: with the name unchanged, the rename's hint 9 must not appear.
  EXPECT_EQ(Hints(), (std::vector<int>{6}));
}

TEST_F(SymbolList, CreateThenCancelChangesNothing) {
  // Comparing the symbols' bytes also catches a change that the row count and the names would not
  // show.
  const std::vector<uint8_t> before = SymbolBytes();
  ScopedDialog cancel(384, [](DialogRequest&) { return int(QDialog::Rejected); });
  QTest::mouseClick(FindControlAs<QAbstractButton>(*view, CViewSymbol::kCreate), Qt::LeftButton);
  EXPECT_EQ(SymbolBytes(), before);
  EXPECT_EQ(view->List().topLevelItemCount(), 2);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(view->FormSymbol().GetName(), "TANK");
}

TEST_F(SymbolList, CreateAndDuplicateAddAndMarkTheProject) {
  struct Case {
    int button;
    const char* name;
    int width;
  };
  // The width tells the two commands apart: Create gives a bitmap 100 wide, while Duplicate takes
  // over the 10 of TANK.
  const Case cases[] = {{CViewSymbol::kCreate, "NEW", 100}, {CViewSymbol::kDuplicate, "COPY", 10}};
  for (const Case& c : cases) {
    doc->SetModifiedFlag(false);
    // TANK is selected again for each case. Were the symbol from the first pass still selected,
    // Duplicate would copy that one and the width would be 100 instead of 10.
    view->SelectSymbol(tank);
    ScopedDialog named(384, [&](DialogRequest& r) {
      r.textOut = c.name;
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(FindControlAs<QAbstractButton>(*view, c.button), Qt::LeftButton);
    DSymbol* made = symbols->FindByName(c.name);
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_EQ(made->GetDIB()->GetWidth(), c.width);
    EXPECT_TRUE(doc->IsModified()) << c.name;
  }
}

TEST_F(SymbolList, ImportUnderAnExistingNameReplacesItAfterTheQuestion) {
  ScopedDialog browser(368, [](DialogRequest& r) {
    // The cast goes through DBase first, so that the step down to DSymbol can adjust the address
    // if the base does not lie at its start.
    auto* s = static_cast<DSymbol*>(static_cast<DBase*>(r.object));
    s->SetName("VALVE");
    s->CreateBitmap(3, 3);
    return int(QDialog::Accepted);
  });
  // Cancel has to come first: it leaves the original VALVE in place, which the Ok pass then
  // replaces.
  for (PromptAnswer answer : {PromptAnswer::Cancel, PromptAnswer::Ok}) {
    prompt.answer = answer;
    prompt.asked.clear();
    recorder->hints.clear();
    view->OnImport();
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Overwrite existing symbol?");
    EXPECT_EQ(prompt.asked[0].caption, "Delete");
    // Two in both passes: a cancelled import adds nothing, and an accepted one takes out the old
    // VALVE as it puts in the new.
    EXPECT_EQ(symbols->GetChildCount(), 2);
    DSymbol* now = symbols->FindByName("VALVE");
    if (answer == PromptAnswer::Cancel) {
      EXPECT_EQ(now, valve);
      EXPECT_TRUE(Hints().empty());
      continue;
    }
    EXPECT_EQ(now->GetDIB()->GetWidth(), 3);
    ASSERT_EQ(recorder->hints.size(), 2u);
    // Hint 7 carries the old symbol's address and comes before hint 5, so that an editor open on
    // it can close. Here valve serves as an address for comparison.
    EXPECT_EQ(recorder->hints[0], std::make_pair(7, static_cast<const void*>(valve))) << "its editor closes";
    EXPECT_EQ(recorder->hints[1].first, 5);
    EXPECT_EQ(view->SelectedSymbol(), now);
    EXPECT_TRUE(doc->IsModified());
  }
}

TEST_F(SymbolList, ASymbolWithoutPixelsCannotBeEdited) {
  DSymbol bare;
  bare.SetName("BARE");
  // The test goes on with the returned symbol, the one in the container, and not with the local
  // bare.
  DSymbol* empty = symbols->AddSymbol(bare);
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->m_xSize.Get(), 0u);
  // The symbol went straight into the container, so the view has to rebuild its rows before
  // SelectSymbol can find it.
  view->Reinitialise();
  std::vector<std::pair<DSymbol*, bool>> opened;
  // Stands in for the real editor and records the calls. It captures a local by reference, so it
  // is taken out again at the end of the test.
  CViewSymbol::SetEditorOpener([&](DSymbol* s, bool startsModified) {
    opened.emplace_back(s, startsModified);
    return true;
  });
  struct Case {
    DSymbol* symbol;
    bool byKey;  // Enter on the row, else the Edit command
    bool opens;
  };
  for (const Case& c : {Case{empty, false, false}, Case{empty, true, false}, Case{tank, false, true},
                        Case{tank, true, true}}) {
    opened.clear();
    view->SelectSymbol(c.symbol);
    ASSERT_EQ(view->SelectedSymbol(), c.symbol);
    if (c.byKey) {
      view->List().setFocus();
      QTest::keyClick(&view->List(), Qt::Key_Return);
    } else {
      view->OnEdit();
    }
    if (!c.opens) {
      EXPECT_TRUE(opened.empty()) << c.byKey;
      continue;
    }
    ASSERT_EQ(opened.size(), 1u) << c.byKey;
    // The false is startsModified: an existing symbol opens in the editor as unchanged.
    EXPECT_EQ(opened[0], std::make_pair(tank, false));
  }
  CViewSymbol::SetEditorOpener(nullptr);
  // Editing a symbol without pixels is refused silently, by command and by key alike.
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(SymbolList, DeletingTheLastRowSelectsTheOneBefore) {
  // VALVE is the last of two rows. After the delete, row 1 no longer exists, so the selection has
  // to fall back to row 0, TANK.
  Select(1);
  prompt.answer = PromptAnswer::Yes;
  view->OnDelete();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked[0].text, "Selected symbol will be deleted from list. Proceed?");
  // The question defaults to No, so a hasty Enter does not delete the symbol.
  EXPECT_EQ(prompt.asked[0].defaultAnswer, PromptAnswer::No);
  EXPECT_EQ(symbols->GetChildCount(), 1);
  EXPECT_EQ(view->SelectedSymbol(), tank);
  EXPECT_EQ(Hints(), (std::vector<int>{7}));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(SymbolList, ExportWithUnsavedChangesAsksFirst) {
  int chosen = 0;
  CViewSymbol::SetExportChooser([&](QWidget*, const std::string& proposal) {
    ++chosen;
    // The proposal uses the stored name TANK, although the form already shows OTHER, which was
    // typed but not updated.
    EXPECT_EQ(proposal, "TANK.bmp");
    return std::string();
  });
  Select(0);
  TypeName("OTHER");
  prompt.answer = PromptAnswer::No;
  view->OnExport();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "The changes are not updated, continue ?");
  EXPECT_EQ(prompt.asked[0].caption, "Export");
  // No ends the export before a file is chosen; the Yes below lets the same call reach the chooser
  // once.
  EXPECT_EQ(chosen, 0);
  prompt.answer = PromptAnswer::Yes;
  view->OnExport();
  EXPECT_EQ(chosen, 1);
  // The chooser refers to the local counter, so it must not outlive this test.
  CViewSymbol::SetExportChooser(nullptr);
}

}  // namespace
}  // namespace symboltest
