// The number fields of the object dialogs whose property both project files
// keep in 16 bits, though the field takes five digits or more and the
// terminal's rules a larger number: above 65535 a number is refused on OK
// ("Value is too large"), and Cancel then leaves the object as it was. The
// touch key's block number, kept as typed whether a block has it or not,
// among them.

#include "GraphicBlockDialogFixture.h"

#include <functional>

#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "model/blocks/graphic/TextFields.h"

namespace grdialogtest {
namespace {

using SixteenBitFields = GraphicBlockDialogTest;

struct Field {
  const char* name;
  int terminal;
  std::function<DGrObject*()> make;
  int edit;
  std::function<void(QDialog&)> before = nullptr;
};

TEST_F(SixteenBitFields, ANumberBeyondSixteenBitsIsRefusedOnOk) {
  const Field fields[] = {
      {"numeric table columns", kR700V5, [] { return new DGrNumericTable; }, 228},
      {"numeric table rows", kR700V5, [] { return new DGrNumericTable; }, 229},
      {"command prompt columns", kR700V5, [] { return new DGrTCPIPCmdPrompt; }, 228},
      {"command prompt rows", kR700V5, [] { return new DGrTCPIPCmdPrompt; }, 229},
      {"alarm banner list line", kR700V5, [] { return new DGrAlarmBanner; }, 553},
      {"touch key block number", kR710V4, [] { return new DGrTouchKey; }, 630,
       [](QDialog& dlg) { Choose(dlg, 1000, "Jump to specified block"); }},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    UseTerminal(f.terminal);
    DGrObject& object = Place(f.make());
    const std::vector<uint8_t> before = Bytes(object);
    prompt.asked.clear();
    const int result = EditWith(object, 0, [&](QDialog& dlg) {
      if (f.before) f.before(dlg);
      ASSERT_TRUE(Enabled(dlg, f.edit));
      Type(dlg, f.edit, "99999");
      ASSERT_EQ(Text(dlg, f.edit), "99999");
      Click(dlg, 1);
      EXPECT_TRUE(dlg.isVisible()) << "taken";
      QWidget* field = FindControl(dlg, f.edit);
      EXPECT_TRUE(dlg.focusWidget() == field || field->isAncestorOf(dlg.focusWidget()));
      Click(dlg, 2);
    });
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(Asked().empty());
    EXPECT_EQ(Asked().front(), "Value is too large");
    EXPECT_EQ(Bytes(object), before);
  }
}

}  // namespace
}  // namespace grdialogtest
