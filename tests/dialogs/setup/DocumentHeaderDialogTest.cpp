// Document Header (186) on the current project's header: the captions of
// empty fields, the edits of the lines, the label of every field, the
// limits, Cancel.

#include <QLabel>

#include <climits>

#include "dialogs/setup/DocumentHeaderDialog.h"
#include "model/contents/DocHeader.h"
#include "model/project/ProjectFile.h"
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

// Every field is named by the label next to it (on its left on the same
// row, or just above it): the nearest label there is the field's own. Cancel
// after typing leaves the project byte for byte as it was.
TEST_F(DocumentHeader, EveryFieldSaysWhatItHolds) {
  const struct {
    int edit;
    const char* label;
  } fields[] = {
      {344, "Text 1:"},  {398, "Text 2:"},   {400, "Text 3:"},   {402, "Text 4:"},   {404, "Text 5:"},
      {406, "Text 6:"},  {408, "Text 7:"},   {510, "Text 8:"},   {511, "Text 9:"},   {512, "Text 10:"},
      {513, "Text 11:"}, {514, "Text 12:"},  {D::kDrawNo, "Drawing number:"},        {D::kProject, "Project:"},
      {D::kPLCProgram, "Controller Program:"}, {D::kTerminal, "Terminal:"},          {D::kDriver, "Driver:"},
      {D::kSign, "Signature:"},               {D::kPage, "Page:"},                   {D::kLogo, "Logo graphics file:"},
  };
  DProject* project = MakeProject(kTestTerminal);
  ASSERT_NE(project, nullptr);
  const std::string before = ProjectFileBytes(*project, ProjectFileKind::Binary);
  D dlg(Header());
  uitest::ShowActive(dlg);
  ASSERT_TRUE(dlg.InitDialog());
  const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
  for (const auto& f : fields) {
    SCOPED_TRACE(f.label);
    QLineEdit* edit = Edit(dlg, f.edit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    const QRect e = edit->geometry();
    const QLabel* nearest = nullptr;
    int distance = INT_MAX;
    for (const QLabel* label : labels) {
      const QRect l = label->geometry();
      if (!label->isVisible() || l.intersects(e)) continue;
      const bool left = l.right() < e.left() && l.top() <= e.bottom() && l.bottom() >= e.top();
      const bool above = l.bottom() < e.top() && l.left() <= e.right() && l.right() >= e.left();
      if (!left && !above) continue;
      const int d = left ? e.left() - l.right() : e.top() - l.bottom();
      if (d < distance) distance = d, nearest = label;
    }
    ASSERT_NE(nearest, nullptr) << "no label";
    EXPECT_EQ(nearest->text().toStdString(), f.label);
    EXPECT_EQ(nearest->isEnabled(), edit->isEnabled()) << "a label greyed as its field";
  }
  Type(dlg, 344, "typed");
  Type(dlg, D::kSign, "someone");
  Click(dlg, 2);
  EXPECT_EQ(ProjectFileBytes(*project, ProjectFileKind::Binary), before);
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
