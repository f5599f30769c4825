// The symbol objects' dialogs on real terminal models: the name rules of
// the model, the preview's name at opening and on leaving a combo, OBC's
// stored mask, and Cancel leaving the object as it was.

#include "GraphicBlockDialogFixture.h"

#include <QFocusEvent>

#include "dialogs/objects/GraphicSymbolDialogs.h"

namespace grdialogtest {
namespace {

using SymbolDialogs = GraphicBlockDialogTest;

// Hands the control a focus event directly, so the real focus does not move and the window need
// not be active. sendEvent delivers before it returns and does not take the event over, which is
// why a local one will do.
void Leave(QWidget& control) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&control, &out);
}
void Enter(QWidget& control) {
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&control, &in);
}

// The same keys give a different name on each terminal: "ab.c defghij" becomes "ab.cdef" on the
// first and "ABCDEFGH" on the second.
TEST_F(SymbolDialogs, NamesFollowTheModelsRules) {
  struct Case {
    int terminal;
    const char* stored;
  } cases[] = {{kQOV90, "ab.cdef"}, {kR700V5, "ABCDEFGH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    UseTerminal(c.terminal);
    // The symbol exists under the name as it will be stored, so the OK below deals with a known
    // symbol and is expected to ask nothing.
    AddSymbol(c.stored);
    auto& symbol = Place(new DGrDigSymbol);
    const int result = EditWith(symbol, 0, [&](QDialog& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Digital Symbol");
      Type(dlg, 419, "ab.c defghij");
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{});
    EXPECT_EQ(symbol.m_SymbolOff.Get(), c.stored);
  }
}

// The preview follows the combo in use, but the two dialogs differ on leaving one: the digital
// symbol stays with the ON name, while the multisymbol falls back to index 0.
TEST_F(SymbolDialogs, ThePreviewShowsTheNameBeingChosen) {
  UseTerminal(kR700V5);
  auto& digital = Place(new DGrDigSymbol);
  digital.m_SymbolOn.Set("LAMP");
  EditWith(digital, 0, [&](QDialog& dlg) {
    // Casting to a reference throws if Edit opened a dialog of another class, so no null check is
    // needed.
    auto& d = dynamic_cast<CDiaGrDigitalSymbol&>(dlg);
    // An empty OFF name shows the ON symbol.
    EXPECT_EQ(d.Symbols().PreviewName(), "LAMP");
    Type(dlg, 419, "PUMP");
    EXPECT_EQ(d.Symbols().PreviewName(), "PUMP");
    // Leaving Symbol ON keeps showing Symbol ON.
    Enter(*Combo(dlg, 417));
    Leave(*Combo(dlg, 417));
    EXPECT_EQ(d.Symbols().PreviewName(), "LAMP");
  });

  auto& multi = Place(new DGrMultiSymbol);
  multi.m_Symbol[0].Set("FIRST");
  // The index counts from 0, so this is the sixth symbol despite its text; kCombos[5] below is the
  // combo of the same index.
  multi.m_Symbol[5].Set("FIFTH");
  EditWith(multi, 0, [&](QDialog& dlg) {
    auto& d = dynamic_cast<CDiaGrMultisymbol&>(dlg);
    EXPECT_EQ(d.Symbols().PreviewName(), "FIRST");
    QComboBox& fifth = *Combo(dlg, CDiaGrMultisymbol::kCombos[5]);
    Enter(fifth);
    EXPECT_EQ(d.Symbols().PreviewName(), "FIFTH");
    // Leaving any symbol shows Symbol 0 again.
    Leave(fifth);
    EXPECT_EQ(d.Symbols().PreviewName(), "FIRST");
  });
}

TEST_F(SymbolDialogs, ObcStoresTheMaskAsFourUpperCaseHexDigits) {
  UseTerminal(kR700V5);
  AddSymbol("VALVE");
  for (const auto& typedAndStored : {std::pair{"1a2b3", "1A2B"}, std::pair{"ff", "00FF"}}) {
    // Plain variables, because before C++20 a lambda cannot portably capture a structured binding.
    const char* typed = typedAndStored.first;
    const char* stored = typedAndStored.second;
    SCOPED_TRACE(typed);
    // A new object for each mask, so the second pass cannot succeed on what the first one stored.
    auto& obc = Place(new DGrOPC);
    // Both signals and the OFF symbol are filled in beforehand; the script types only the mask,
    // and OK must then pass without a question.
    obc.m_IO.FromString("D10");
    obc.m_CommandIO.FromString("D11");
    obc.m_SymbolOff.Set("VALVE");
    const int result = EditWith(obc, 0, [&](QDialog& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "OBC");
      Type(dlg, 638, typed);
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{});
    EXPECT_EQ(obc.m_Mask.Get(), stored);
  }
}

// NEWNAME is no symbol of the project, and Cancel must still end the dialog with 0. The bytes
// include the project, so a symbol added on the way would show up as well.
TEST_F(SymbolDialogs, CancelLeavesEveryObjectAsItWas) {
  UseTerminal(kR700V5);
  struct Case {
    DGrObject* object;
    int combo;
  } cases[] = {{&Place(new DGrDigSymbol), 417},
               {&Place(new DGrMultiSymbol), CDiaGrMultisymbol::kCombos[3]},
               {&Place(new DGrStaticSymbol), 421},
               {&Place(new DGrOPC), 640}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = Bytes(*c.object);
    const int result = EditWith(*c.object, 0, [&](QDialog& dlg) {
      Type(dlg, c.combo, "NEWNAME");
      Click(dlg, 2);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(*c.object), before) << c.object->GetTypeId();
  }
}

}  // namespace
}  // namespace grdialogtest
