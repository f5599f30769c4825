// Document Header (186) on the current project's header: the captions of
// empty fields, the edits of the lines, the limits, Cancel.

#include "dialogs/setup/DocumentHeaderDialog.h"
#include "model/contents/DocHeader.h"
#include "support/QtTestApplication.h"
#include "tests/dialogs/setup/SetupDialogFixture.h"

namespace {

using namespace setupdialogtest;
using D = CDiaDocumentHeader;

class DocumentHeader : public SetupDialogTest {
 protected:
  DDocHeader& Header() {
    DDocHeader* header = D::CurrentHeader();
    EXPECT_NE(header, nullptr);
    return *header;
  }
};

TEST_F(DocumentHeader, EmptyFieldsShowTheirCaptionsAndOkStoresThem) {
  ASSERT_NE(MakeProject(kTestTerminal), nullptr);
  DDocHeader& h = Header();
  h.ClearTexts();
  h.m_Text[9].Set("tenth");
  D dlg(h);
  ASSERT_TRUE(dlg.InitDialog());
  EXPECT_EQ(dlg.windowTitle(), "Document Header");
  EXPECT_EQ(Edit(dlg, D::kDrawNo)->text(), "Proj No:");
  EXPECT_EQ(Edit(dlg, D::kSign)->text(), "Sign:");
  EXPECT_EQ(Edit(dlg, D::kPage)->text(), "1");
  EXPECT_FALSE(Enabled(dlg, D::kPage));
  EXPECT_FALSE(Enabled(dlg, D::kProject));
  // Lines 10 to 12 are the middle block's last three edits.
  EXPECT_EQ(Edit(dlg, 512)->text(), "tenth");
  Type(dlg, 513, "eleventh");
  Type(dlg, 514, "twelfth");
  Type(dlg, 344, "first");
  Type(dlg, D::kPLCProgram, "PROG1");
  Click(dlg, 1);
  EXPECT_EQ(Accepted(dlg), QDialog::Accepted);
  EXPECT_EQ(h.m_DrawNo.Get(), "Proj No:");
  EXPECT_EQ(h.m_Sign.Get(), "Sign:");
  EXPECT_EQ(h.m_Text[0].Get(), "first");
  EXPECT_EQ(h.m_Text[10].Get(), "eleventh");
  EXPECT_EQ(h.m_Text[11].Get(), "twelfth");
  EXPECT_EQ(h.m_PLCProgram.Get(), "PROG1");
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(DocumentHeader, SeventeenCharactersAreRefusedAndCancelLeavesTheHeader) {
  ASSERT_NE(MakeProject(kTestTerminal), nullptr);
  DDocHeader& h = Header();
  h.m_Text[0].Set("kept");
  h.m_PLCProgram.Set("PROG");
  DDocHeader before(h);
  {
    D dlg(h);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    // The line's edit stops typing at 16.
    Type(dlg, 344, "12345678901234567");
    EXPECT_EQ(Edit(dlg, 344)->text(), "1234567890123456");
    // The controller program is checked by the exchange.
    Type(dlg, D::kPLCProgram, "ABCDEFGHIJKLMNOPQ");
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0], "Please do not enter more than 16 characters.");
    EXPECT_EQ(dlg.focusWidget(), Edit(dlg, D::kPLCProgram));
    EXPECT_TRUE(before.Compare(h));
    Click(dlg, 2);
  }
  EXPECT_TRUE(before.Compare(h));
  EXPECT_EQ(h.m_Text[0].Get(), "kept");
  EXPECT_EQ(h.m_PLCProgram.Get(), "PROG");
}

}  // namespace
