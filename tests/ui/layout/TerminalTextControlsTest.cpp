// The controls of the dialog templates that show terminal text: each holds
// the terminal's own bytes whatever font it shows, so a text passes a
// dialog's OK byte for byte (a character the ANSI page lacks included), and
// what the user types becomes the terminal's byte for it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/QtTestApplication.h"
#include "ui/CDiaGeneral.h"
#include "ui/DialogTemplate.h"
#include "ui/OemControls.h"

namespace {

struct TerminalTextControls {
  int dialog;
  std::vector<int> controls;
};

// Every edit and combo box of a template that is a terminal-text control.
const TerminalTextControls kTerminalText[] = {
    {127, {609}},
    {128, {343, 344, 609}},
    {130, {609}},
    {129, {312}},
    {132, {343, 344, 398, 400, 402, 404, 406, 408}},
    {358, {343, 344, 398, 400, 402, 404, 406, 408, 609}},
    {136, {609}},
    {399, {720, 609}},
    {347, {976}},
    {144, {343, 344, 609}},
    {151, {296}},
    {352, {720, 609}},
    {149, {312, 296}},
    {350, {1005, 609}},
    {154, {343, 344, 398, 400, 402, 404, 406, 408, 609}},
    {138, {328}},
    {392, {529}},
    {393, {296}},
    {179, {328}},
    {157, {423}},
    {384, {328}},
    {120, {609, 1005}},
    {333, {609, 528, 758}},
    {398, {312}},
    {335, {528}},
    {390, {540, 542, 544, 546, 548, 550, 529, 541, 543, 545, 547, 549}},
};

const ControlSpec* FindSpec(const DialogTemplate& t, int id) {
  for (const ControlSpec& c : t.controls)
    if (c.id == id) return &c;
  return nullptr;
}

TEST(TerminalTextControls, EveryTemplateMarksItsTerminalTextControls) {
  uitest::EnsureApplication();
  for (const TerminalTextControls& row : kTerminalText) {
    SCOPED_TRACE(row.dialog);
    int found = 0;
    for (const DialogTemplate* t : DialogTemplates()) {
      if (t->id != row.dialog) continue;
      ++found;
      // Built as a dialog builds it, each is a terminal-text control that
      // shows the terminal font while the option is on.
      CDiaGeneral dlg(t, nullptr);
      for (int id : row.controls) {
        const ControlSpec* spec = FindSpec(*t, id);
        ASSERT_NE(spec, nullptr) << id;
        EXPECT_TRUE(spec->style & kStyleOemFont) << t->sourceFile << ": control " << id;
        QWidget* built = FindControl(dlg, id);
        EXPECT_TRUE(dynamic_cast<CQOVEditOem*>(built) || dynamic_cast<CQOVComboBox*>(built))
            << t->sourceFile << ": control " << id;
        EXPECT_FALSE(HasAnsiFont(built)) << id;
      }
    }
    EXPECT_GT(found, 0);
  }
}

// A template's terminal-text edit, and the terminal-text edit put in its
// place, keep every terminal byte and show it as the terminal does; any
// other edit shows ANSI text.
TEST(TerminalTextControls, AMarkedControlHoldsTheTerminalsBytesWithOrWithoutItsFont) {
  uitest::EnsureApplication();
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  static constexpr ControlSpec controls[] = {
      {10, ControlKind::Edit, nullptr, 5, 5, 80, 12, kStyleOemFont},
      {11, ControlKind::Edit, nullptr, 5, 20, 80, 12, kStyleOemFont},
      {12, ControlKind::ComboDropList, nullptr, 5, 35, 80, 80, kStyleOemFont},
      {13, ControlKind::Edit, nullptr, 5, 50, 80, 12},
  };
  const DialogTemplate tmpl{9999, "Terminal text", 100, 70, controls};
  QWidget dlg;
  BuildDialogControls(dlg, tmpl);
  ReplaceControl(dlg, 11, new CQOVEditOem);
  ReplaceControl(dlg, 12, new CQOVComboBox);
  std::string all;
  for (int c = 32; c < 256; ++c) all += static_cast<char>(c);
  for (int id : {10, 11, 12}) {
    SCOPED_TRACE(id);
    QWidget* w = FindControl(dlg, id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(HasAnsiFont(w));
    const QString shown = FromControlBytes(w, all);
    EXPECT_EQ(ToControlBytes(w, shown), all);
    EXPECT_EQ(ShowTerminalText(w, "\xB3\xDB\x81"), QString::fromUtf8("\u2502\u2588\u00FC"));
    EXPECT_EQ(TerminalTextOf(w, QString::fromUtf8("\u00E4\u2554")), "\x84\xC9");
  }
  QWidget* plain = FindControl(dlg, 13);
  EXPECT_TRUE(HasAnsiFont(plain));
  EXPECT_EQ(ShowTerminalText(plain, "\x81"), QString::fromUtf8("\u00FC"));
  EXPECT_EQ(TerminalTextOf(plain, QString::fromUtf8("\u00FC")), "\x81");
}

}  // namespace
