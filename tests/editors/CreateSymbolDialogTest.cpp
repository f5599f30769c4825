// Create Symbol: its checks in order with their messages, the overwrite
// question, '\' by the terminal's name rules, the key filter, and the entry
// that stores a picture under the name taken.

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "editors/CDiaCreateSymbol.h"
#include "editors/SymbolFixture.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"

namespace symboltest {
namespace {

// Drives the Create Symbol dialog with key events and checks what it shows, returns and stores.
// The first two tests build the dialog themselves, set the fixture's terminal rules beforehand and
// read the edit or the recorded prompts afterwards. The last goes through CreateSymbolFromPicture,
// which opens the dialog itself, so the answer is arranged before the call. The terminal rules,
// the prompt and the symbol container are shared by the rows of a test, so each row depends on
// what was set or stored before it.
class CreateSymbolTest : public SymbolTest {
 protected:
  // Types the name into an open dialog and presses Return.
  void TypeAndPressOk(CDiaCreateSymbol& dlg, const char* name) {
    auto* edit = FindControlAs<QLineEdit>(dlg, CDiaCreateSymbol::kNameEdit);
    ASSERT_NE(edit, nullptr);
    // Selecting everything makes the first key replace whatever name the dialog proposed instead
    // of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(name));
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

TEST_F(CreateSymbolTest, TheChecksComeInOrderAndARefusedNameStays) {
  // TANK must be stored first, or the two overwrite rows would meet a free name and ask nothing.
  ASSERT_NE(AddSymbol("TANK", 4, 4), nullptr);
  struct Case {
    const char* name;
    bool caseInsensitive;
    PromptAnswer overwrite;
    const char* message;  // the first box; null: none
    bool accepted;
  };
  // The same A\B is refused where names ignore case and accepted where they don't. TANK accepted
  // with Ok is still there for the Cancel row, because the dialog only hands back a name and
  // stores nothing.
  const Case cases[] = {
      {"", false, PromptAnswer::Ok, "Symbol name may not be empty.", false},
      {"A\\B", true, PromptAnswer::Ok, "Symbol name may not contain '\\'.", false},
      {"A\\B", false, PromptAnswer::Ok, nullptr, true},
      {"PUMP", false, PromptAnswer::Ok, "Symbol name must not be same as a predefined symbol.", false},
      {"TANK", false, PromptAnswer::Ok, "Symbol does already exist. Overwrite it?", true},
      {"TANK", false, PromptAnswer::Cancel, "Symbol does already exist. Overwrite it?", false},
      {"VALVE", false, PromptAnswer::Ok, nullptr, true},
  };
  for (const Case& c : cases) {
    terminal->rules.caseInsensitive = c.caseInsensitive;
    // The prompt outlives the row; boxes left from an earlier one would break the count of exactly
    // one below.
    prompt.asked.clear();
    prompt.answer = c.overwrite;
    CDiaCreateSymbol dlg;
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    auto* edit = FindControlAs<QLineEdit>(dlg, CDiaCreateSymbol::kNameEdit);
    // setText sends no key events, so the key filter cannot change the name before Return has it
    // checked.
    edit->setText(QString::fromLatin1(c.name));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.name;
    if (c.message) {
      ASSERT_EQ(prompt.asked.size(), 1u) << c.name;
      EXPECT_EQ(prompt.asked[0].text, c.message);
      EXPECT_EQ(prompt.asked[0].caption, "Create symbol");
    } else {
      EXPECT_TRUE(prompt.asked.empty()) << c.name;
    }
    if (c.accepted) {
      EXPECT_EQ(dlg.GetName(), c.name);
    } else {
      EXPECT_TRUE(dlg.isVisible()) << c.name;
      EXPECT_EQ(edit->text(), QString::fromLatin1(c.name)) << "the typed text stays";
    }
  }
}

TEST_F(CreateSymbolTest, TheEditFollowsTheTerminalsNameRules) {
  struct Case {
    bool caseInsensitive;
    int maxName;
    const char* typed;
    const char* shown;
  };
  // With 7 characters and case ignored, the dot and the space are dropped and the letters raised,
  // giving ABCD12345, cut to ABCD123. With 8 and case kept, the dot stays and counts towards the
  // limit, so ab.cd12345 ends at ab.cd123.
  const Case cases[] = {
      {true, 7, "ab.c d12345", "ABCD123"},
      {false, 8, "ab.c d12345", "ab.cd123"},
  };
  for (const Case& c : cases) {
    terminal->rules.caseInsensitive = c.caseInsensitive;
    terminal->rules.maxName = c.maxName;
    CDiaCreateSymbol dlg;
    dlg.SetName("OLD");
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    auto* edit = FindControlAs<QLineEdit>(dlg, CDiaCreateSymbol::kNameEdit);
    EXPECT_EQ(edit->selectedText(), "OLD") << "the proposal is shown selected";
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.shown);
    dlg.OnCancel();
  }
}

TEST_F(CreateSymbolTest, ThePictureBecomesANewSymbolOrReplacesTheOneOfTheName) {
  ASSERT_NE(AddSymbol("TANK", 4, 4, 4), nullptr);
  auto picture = Dib::Create(3, 2, 8);
  for (int i = 0; i < 16; ++i) picture->SetColor(i, i == 9 ? 0x0000FF : 0);
  FillDIB(*picture, 9);
  RegisterCreateSymbolDialog();
  prompt.answer = PromptAnswer::Ok;
  struct Case {
    const char* typed;  // null: Cancel
    CreatedSymbol what;
    int count;
  };
  // The rows build on each other: Cancel leaves TANK alone, NEW1 makes two, and replacing TANK
  // keeps two.
  const Case cases[] = {
      {nullptr, CreatedSymbol::Added, 1},
      {"NEW1", CreatedSymbol::Added, 2},
      {"TANK", CreatedSymbol::Replaced, 2},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = SymbolBytes();
    // Set up before the call below, which returns only once the dialog has been answered.
    WhenShown<CDiaCreateSymbol>([&](CDiaCreateSymbol& dlg) {
      if (c.typed)
        TypeAndPressOk(dlg, c.typed);
      else
        dlg.OnCancel();
    });
    // Starts as Added, so only the TANK row, expecting Replaced, shows that the call writes it.
    CreatedSymbol what = CreatedSymbol::Added;
    const std::optional<std::string> name = CreateSymbolFromPicture(*doc->GetProject(), *picture, nullptr, &what);
    EXPECT_EQ(symbols->GetChildCount(), c.count);
    if (!c.typed) {
      EXPECT_FALSE(name.has_value());
      EXPECT_EQ(SymbolBytes(), before) << "Cancel leaves the symbols as they were";
      continue;
    }
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, c.typed);
    EXPECT_EQ(what, c.what);
    DSymbol* s = symbols->FindByName(c.typed);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetDIB(), nullptr);
    // The stored bytes are compared with a symbol made from the same picture, not with the picture
    // itself, since SetBitmap converts it for the terminal.
    DSymbol reference;
    ASSERT_TRUE(reference.SetBitmap(*picture));
    EXPECT_EQ(s->GetDIB()->GetBytes(), reference.GetDIB()->GetBytes()) << "the picture in the terminal's colours";
  }
  EXPECT_TRUE(HasDialog(CDiaCreateSymbol::kTemplateId));
}

}  // namespace
}  // namespace symboltest
