// Block Header (123) on real terminals: a new block's number and kind,
// renumbering with the references that follow, the refusal of a taken
// number, what a system block shows, the print signals of blocks without
// them, the screen size, the mail controls, the template step, and that
// Cancel adds or changes nothing.

#include <QListWidget>

#include "dialogs/setup/BlockDialogChecks.h"
#include "dialogs/setup/BlockHeaderDialog.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"
#include "model/project/ProjectFile.h"
#include "platform/CodePage.h"
#include "support/RecordingFrame.h"
#include "terminal/setup/DisplayFormatProperty.h"
#include "tests/dialogs/setup/BlockDialogFixture.h"
#include "ui/DialogRegistry.h"

namespace {

using namespace setupdialogtest;
using D = CDiaBlockHeader;
using K = BlockKindControls;

using BlockHeader = BlockDialogTest;

TEST_F(BlockHeader, ANewBlockTakesTheFirstFreeNumberAndOkAddsIt) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  {
    // A null block stands for a new one. With no ordinary block in the project yet, the first free
    // number is 0.
    D dlg(nullptr);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Block Header");
    EXPECT_TRUE(dlg.IsNewBlock());
    EXPECT_EQ(Edit(dlg, D::kNumber)->text(), "0");
  }
  // The numbers 0, 1 and 3 are taken, which leaves a gap at 2. The dialog must offer 2 and not 4,
  // the number after the highest.
  for (uint32_t n : {0u, 1u, 3u}) ASSERT_TRUE(Blocks().GetOrCreateBlock(n, true));
  // A new project already has system blocks, so the count is compared with this one and not with a
  // fixed number.
  const int before = BlockCount();
  {
    D dlg(nullptr);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Edit(dlg, D::kNumber)->text(), "2");
    Click(dlg, 2);
  }
  // The block is added on OK and not while the dialog is open, so after Cancel the count is the
  // same and number 2 is still free for the dialog below.
  EXPECT_EQ(BlockCount(), before);
  EXPECT_EQ(Block(2), nullptr);

  D dlg(nullptr);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Button(dlg, K::kGraphic)->isChecked());
  Type(dlg, D::kName, "Start");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_NE(dynamic_cast<DGraphicBlock*>(Block(2)), nullptr);
  // The dialog hands out the very block the container holds, not a copy of it.
  EXPECT_EQ(dlg.GetCreatedBlock(), Block(2));
  EXPECT_EQ(Block(2)->Name().Get(), "Start");
  EXPECT_EQ(BlockCount(), before + 1);
}

TEST_F(BlockHeader, TheNameIsTerminalTextThatOkKeepsByteForByte) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  DBlock* block = dynamic_cast<DBlock*>(Blocks().GetOrCreateBlock(4, true));
  ASSERT_NE(block, nullptr);
  // The literal is split because A is a hexadecimal digit and would otherwise be taken into the
  // escape. The bytes stand for a vertical line, A and the u umlaut in code page 850.
  block->Name().Set("\xB3" "A\x81");
  D dlg(block);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(Edit(dlg, D::kName)->text(), QString::fromUtf8("\u2502A\u00FC"));
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // OK without an edit must turn the shown characters back into the same three bytes.
  EXPECT_EQ(block->Name().Get(), "\xB3" "A\x81");
}

TEST_F(BlockHeader, RenumberingMovesTheReferencesAndATakenNumberIsRefused) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  ProjectAccess* access = GetCurrentProjectAccess();
  ASSERT_TRUE(Blocks().GetOrCreateBlock(5, true));
  auto* holder = dynamic_cast<DGraphicBlock*>(Blocks().GetOrCreateBlock(3, true));
  ASSERT_NE(holder, nullptr);
  // Block 5 gets three kinds of reference: a jump object in block 3, a key of block 3 and a key of
  // the whole project. The holder has the jump after AddTail, and the pointer stays good because
  // block 3 itself is not renumbered.
  auto* jump = new DGrJump(0, 0);
  jump->m_BlockNo.Set(5);
  ASSERT_TRUE(holder->AddTail(jump));
  DKey* local = holder->GetKeys()->GetOrCreateKey(2);
  local->Type().SetValue(keytype::kBlockJump);
  local->BlockNo().Set(5);
  DKey* global = access->GetKeyContainer()->GetOrCreateKey(4);
  global->Type().SetValue(keytype::kBlockJump);
  global->BlockNo().Set(5);

  D dlg(Block(5));
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  // Number 3 is the holder's. The refusal has to come with one warning, put the focus back on the
  // number and leave block 5 where it is.
  Type(dlg, D::kNumber, "3");
  Click(dlg, 1);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], "Selected block already exists!");
  EXPECT_EQ(prompt.asked[0].caption, "Warning");
  EXPECT_EQ(dlg.focusWidget(), Edit(dlg, D::kNumber));
  EXPECT_NE(Block(5), nullptr);

  // The same dialog goes on after the refusal, so a rejected number must not leave it in a state
  // that blocks the next OK.
  Type(dlg, D::kNumber, "7");
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The block moves: nothing stays behind under 5, and the three references now name 7. A
  // reference left at 5 would point to no block.
  EXPECT_EQ(Block(5), nullptr);
  ASSERT_NE(Block(7), nullptr);
  EXPECT_EQ(jump->m_BlockNo.Get(), 7u);
  EXPECT_EQ(local->BlockNo().Get(), 7u);
  EXPECT_EQ(global->BlockNo().Get(), 7u);
}

TEST_F(BlockHeader, ASystemBlockShowsNeitherKindNorWidthAndKeepsNumberAndName) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  // Block 991 is there from the start in a project for this terminal; the test does not create it.
  DBlock* system = Block(991);
  ASSERT_NE(system, nullptr);
  ASSERT_TRUE(system->IsSystemBlock());
  D dlg(system);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  // The controls for kind, width and size are hidden altogether, while number, name and template
  // button are just disabled.
  for (int id : {K::kTypeGroup, K::kGraphic, K::kText, K::kWidthGroup, K::kEol, K::kFixed, K::kSizeGroup})
    EXPECT_FALSE(Shown(dlg, id)) << id;
  EXPECT_FALSE(Enabled(dlg, D::kNumber));
  EXPECT_FALSE(Enabled(dlg, D::kName));
  EXPECT_FALSE(Enabled(dlg, D::kTemplateButton));
  Click(dlg, 2);
}

TEST_F(BlockHeader, ABlockWithoutPrintSignalsShowsAndStoresThemEmpty) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  DBlock* system = Block(991);
  ASSERT_NE(system, nullptr);
  // The signals are set directly on the block, since the dialog offers no way to enter them here.
  system->IOPrinter().FromString("M10");
  system->IOPrCompl().FromString("M11");
  // Without this check the test could pass for the wrong reason: signals that were not accepted
  // would be empty at the end as well.
  ASSERT_FALSE(system->IOPrinter().GetText().empty());
  D dlg(system);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  for (int id : {160, 303}) {
    EXPECT_TRUE(Edit(dlg, id)->text().isEmpty()) << id;
    EXPECT_FALSE(Enabled(dlg, id)) << id;
  }
  EXPECT_FALSE(Enabled(dlg, D::kPrReset));
  // OK writes the empty, locked edits back, so signals the block held before are cleared. This
  // differs from a range in an alarm text, which OK leaves alone.
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(system->IOPrinter().GetText().empty());
  EXPECT_TRUE(system->IOPrCompl().GetText().empty());
}

TEST_F(BlockHeader, ANewTextBlockWithoutPrinterKeepsItsFixedWidth) {
  ASSERT_NE(MakeProject(kR50), nullptr);
  D dlg(nullptr);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Button(dlg, K::kText)->isChecked());
  // This terminal has text blocks alone and no printer port, so neither the graphic kind nor the
  // width up to the line end can be chosen. That leaves the fixed width of 16.
  EXPECT_FALSE(Enabled(dlg, K::kGraphic));
  EXPECT_FALSE(Enabled(dlg, K::kEol));
  EXPECT_TRUE(Button(dlg, K::kFixed)->isChecked());
  EXPECT_EQ(Button(dlg, K::kFixed)->text(), "16");
  Click(dlg, 1);
  auto* text = dynamic_cast<DTextBlock*>(Block(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Blockwidth().Get(), 16u);
}

TEST_F(BlockHeader, ANewTextBlockStartsAtTheTerminalsDefaultScreenSize) {
  // The helper needs a function and not one dialog, because it opens a new dialog twice for each
  // terminal, first to cancel and then to accept.
  ExpectNewTextBlocksAtTheDefaultScreenSize([] { return std::make_unique<D>(nullptr); });
}

TEST_F(BlockHeader, TheScreenSizeOfATextBlockIsStoredAsChosen) {
  struct Case {
    int radio;
    int32_t code;
  };
  // The three choices are the report, the first size (8x40) and the second size (4x20) of the
  // R300. Each has to end up as its own code in the block.
  const Case cases[] = {{K::kReport, DisplayFormatProperty::kReport},
                        {K::kFirstSize, DisplayFormatProperty::k8x40},
                        {K::kSecondSize, DisplayFormatProperty::k4x20}};
  ASSERT_NE(MakeProject(kR300), nullptr);
  auto* text = dynamic_cast<DTextBlock*>(Blocks().GetOrCreateBlock(4, false));
  ASSERT_NE(text, nullptr);
  // One block goes through the three rounds, so each dialog starts from the size the round before
  // stored. The last round leaves 4x20, which the dialog after the loop must show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    D dlg(text);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    // The block exists already as a text block, and its kind can no longer be switched to graphic.
    EXPECT_FALSE(Enabled(dlg, K::kGraphic));
    EXPECT_TRUE(Shown(dlg, K::kSecondSize));
    Click(dlg, c.radio);
    Click(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(text->ScreenSize().GetValue(), c.code);
  }
  // The dialog shows what it stored.
  D dlg(text);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_TRUE(Button(dlg, K::kSecondSize)->isChecked());
}

TEST_F(BlockHeader, MailControlsOnlyForTextBlocksAndTheFirstSystemBlock) {
  // The R900 V5 blocks send mail.
  ASSERT_NE(MakeProject(kR900V5), nullptr);
  ASSERT_TRUE(Blocks().GetOrCreateBlock(4, false));
  ASSERT_TRUE(Blocks().GetOrCreateBlock(6, true));
  // Without an active mail signal on this terminal the mail controls would have nothing to show,
  // so this is settled first.
  ASSERT_TRUE(Block(4)->MailToSignal().IsActive());
  Block(4)->MailTo().Set("3,17,x");
  struct Case {
    uint32_t block;
    bool mail;
  };
  // Block 4 is a text block, 6 a graphic one and 990 the first system block. Cancel ends each
  // round, so the recipients set above reach the part after the loop unchanged.
  const Case cases[] = {{4, true}, {6, false}, {990, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    ASSERT_NE(Block(c.block), nullptr);
    D dlg(Block(c.block));
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(Shown(dlg, D::kRecipients), c.mail);
    EXPECT_EQ(Enabled(dlg, D::kAttach), c.mail);
    EXPECT_EQ(Enabled(dlg, 304), c.mail);
    Click(dlg, 2);
  }
  // Entry 3 is not defined: "<empty>", then one "<illegal>" for the rest.
  D dlg(Block(4));
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  auto* list = FindControlAs<QListWidget>(dlg, D::kRecipients);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "<empty>");
  // The text has three parts but the list two rows: 17 and x are both illegal and share one row.
  EXPECT_EQ(list->item(1)->text(), "<illegal>");
  // "..." hands the text to the recipients dialog and shows what it chose.
  ASSERT_TRUE(Enabled(dlg, D::kChooseRecipients));
  std::string handed;
  // Takes the place of dialog 527 while this object lives. It records the text it is given and
  // answers "2" as if the user had accepted, so no second window opens.
  ScopedDialog recipients(527, [&](DialogRequest& r) {
    handed = r.text;
    r.textOut = "2";
    return static_cast<int>(QDialog::Accepted);
  });
  Click(dlg, D::kChooseRecipients);
  // The recipients dialog gets the text as stored, with the illegal parts still in it, and not
  // what the list shows.
  EXPECT_EQ(handed, "3,17,x");
  ASSERT_EQ(list->count(), 1);
  // The choice counts as a change: the title gets its star at once, and the block takes over the
  // new text with OK.
  EXPECT_TRUE(dlg.windowTitle().endsWith(" *"));
  Click(dlg, 1);
  EXPECT_EQ(Block(4)->MailTo().Get(), "2");
}

TEST_F(BlockHeader, TheTemplateStep) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  ASSERT_TRUE(Blocks().GetOrCreateBlock(0, true));
  // A modified existing block is not exported.
  {
    D dlg(Block(0));
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    // The typed name makes the dialog differ from the stored block. An export now would write the
    // old header, so the button answers with a message instead.
    Type(dlg, D::kName, "Edited");
    Click(dlg, D::kTemplateButton);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0], "Block header has changed. Save it before exporting it.");
    // The change mark is taken back so that the Cancel below closes the dialog without a question
    // about unsaved changes.
    dlg.SetChangeTracking(false);
    dlg.ShowModified(false);
    Click(dlg, 2);
  }
  // A new block loaded from a template takes the first free number.
  SetBlockTemplateStep([](DBase*, QWidget*) -> std::unique_ptr<DBlock> {
    auto block = std::make_unique<DGraphicBlock>();
    // The template brings number 0, which block 0 already has. The dialog must therefore replace
    // it with 1.
    block->SetNumber(0);
    block->Name().Set("Tmpl");
    // One object goes into the template so that the count at the end shows whether the contents
    // came along with the header.
    block->AddTail(new DGrJump(0, 0));
    return block;
  });
  D dlg(nullptr);
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  Click(dlg, D::kTemplateButton);
  EXPECT_EQ(Edit(dlg, D::kNumber)->text(), "1");
  EXPECT_EQ(Edit(dlg, D::kName)->text(), "Tmpl");
  // Once a template is loaded the button is locked, and the title's star shows that the new block
  // counts as changed.
  EXPECT_FALSE(Enabled(dlg, D::kTemplateButton));
  EXPECT_TRUE(dlg.windowTitle().endsWith(" *"));
  Click(dlg, 1);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  auto* made = dynamic_cast<DGraphicBlock*>(Block(1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name().Get(), "Tmpl");
  int objects = 0;
  made->ForEachChild([&](const DBase&) { ++objects; });
  // The block that OK added is the loaded one with its jump, not an empty block given the same
  // name.
  EXPECT_EQ(objects, 1);
}

TEST_F(BlockHeader, CancelLeavesAnEditedBlockAsItWas) {
  ASSERT_NE(MakeProject(kR700), nullptr);
  ASSERT_TRUE(Blocks().GetOrCreateBlock(5, true));
  Block(5)->Name().Set("Keep");
  prompt.answer = PromptAnswer::Yes;  // discard the changes
  {
    D dlg(Block(5));
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    // Both the name and the number are changed, so a dialog that wrote either of them before OK
    // would be caught by the checks below.
    Type(dlg, D::kName, "Other");
    Type(dlg, D::kNumber, "8");
    Click(dlg, 2);
  }
  // Block 5 is still found under its old number with its old name, and nothing was created under
  // 8.
  ASSERT_NE(Block(5), nullptr);
  EXPECT_EQ(Block(8), nullptr);
  EXPECT_EQ(Block(5)->Name().Get(), "Keep");
}

// A block password is the password the user typed, whatever its mask
// shows: every one of one to six characters is taken on each terminal that
// keeps block passwords, the header saves again untouched, the project
// keeps it through a save and an opening in either kind, the project test
// passes it and the block's record carries it.
TEST_F(BlockHeader, ABlockPasswordIsTakenKeptTestedAndSent) {
  constexpr int kQov50_300 = 6, kQov90_100 = 7, kQov90_110 = 8;
  for (int terminal : {kQov50_300, kQov90_100, kQov90_110}) {
    // The two passwords are the shortest and the longest that are accepted, one and six
    // characters.
    for (const char* password : {"a", "ab12cd"}) {
      SCOPED_TRACE(std::to_string(terminal) + " " + password);
      DProject* project = MakeProject(terminal);
      ASSERT_NE(project, nullptr);
      ASSERT_TRUE(Blocks().GetOrCreateBlock(3, false));
      DBlock* block = Block(3);
      ASSERT_TRUE(block->Password().IsActive());
      // The prompt's record would otherwise carry over from the round before, and the comparisons
      // with an empty list below would fail.
      prompt.asked.clear();
      {
        D dlg(block);
        uitest::ShowActive(dlg);
        ASSERT_TRUE(dlg.InitDialog());
        ASSERT_TRUE(Shown(dlg, D::kPassword));
        Type(dlg, D::kPassword, password);
        Click(dlg, 1);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
      }
      EXPECT_EQ(Asked(), std::vector<std::string>{});
      EXPECT_EQ(block->Password().Get(), password);
      {
        // The second dialog is accepted without touching the password. If OK stored what the edit
        // shows, the mask would replace the password here.
        D dlg(block);
        uitest::ShowActive(dlg);
        ASSERT_TRUE(dlg.InitDialog());
        Click(dlg, 1);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
      }
      EXPECT_EQ(Asked(), std::vector<std::string>{});
      EXPECT_EQ(block->Password().Get(), password);

      // Reporting has to be on before Validate, so that its findings land in the error list, and
      // the list is read before reporting is switched off again.
      SetErrorReporting(true);
      project->Validate(nullptr);
      const ErrorList* lines = GetErrorList();
      ASSERT_NE(lines, nullptr);
      // The rest of the project may have findings of its own, so just those lines that name this
      // block count.
      for (const ErrorListEntry& line : *lines) EXPECT_NE(line.object, block) << line.text;
      SetErrorReporting(false);

      // Each kind of file is opened under a name with its own ending, .jvq for the binary form and
      // .jva for the export form.
      for (auto [kind, name] : {std::pair{ProjectFileKind::Binary, "p.jvq"}, {ProjectFileKind::ImportExport, "p.jva"}}) {
        std::unique_ptr<DProject> back = OpenProjectBytes(ProjectFileBytes(*project, kind), name);
        ASSERT_NE(back, nullptr);
        // CurrentBlockContainer works on the current project, so without this the lookup would
        // find block 3 of the original and prove nothing. The scope is declared after the reopened
        // project and so ends before that project is freed.
        CurrentProjectScope current(back.get());
        auto* reopened = dynamic_cast<DBlock*>(CurrentBlockContainer()->FindBlock(3));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->Password().Get(), password) << name;
      }

      RecordingFrame frame;
      ASSERT_TRUE(block->SendRecord(frame));
      ASSERT_FALSE(frame.GetRecords().empty());
      const std::vector<std::string> fields = frame.GetRecords()[0].Fields();
      // The password must be a whole field of the first record, exactly as typed, and the mask
      // must not be among the fields. A terminal given the mask would ask for the wrong password.
      EXPECT_NE(std::find(fields.begin(), fields.end(), password), fields.end());
      EXPECT_EQ(std::find(fields.begin(), fields.end(), SecretTextProperty::kMask), fields.end());
    }
  }
}

}  // namespace
