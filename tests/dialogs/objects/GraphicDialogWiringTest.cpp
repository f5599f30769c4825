// The launchers of the graphic objects' dialogs: each class of the table
// opens its own dialog by its Edit, and each registered row belongs to it.

#include "GraphicBlockDialogFixture.h"

#include <algorithm>
#include <memory>

#include "model/core/ObjectTypeTable.h"

namespace grdialogtest {
namespace {

using GraphicDialogWiring = GraphicBlockDialogTest;

// The graphic classes whose dialogs this family builds, by type id.
constexpr int kFamily[] = {36, 37, 39, 40, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 95};

TEST_F(GraphicDialogWiring, EachClassOpensItsOwnDialogByItsEdit) {
  UseTerminal(kR710V4);
  for (int type : kFamily) {
    SCOPED_TRACE(type);
    const auto entry = std::find_if(ObjectDialogClasses().begin(), ObjectDialogClasses().end(),
                                    [&](const ObjectDialogEntry& e) { return e.typeId == type; });
    ASSERT_NE(entry, ObjectDialogClasses().end());
    EXPECT_NE(FindObjectDialogLauncher(type), nullptr);
    auto* object = dynamic_cast<DGrObject*>(TypeTableFindFactory(type));
    ASSERT_NE(object, nullptr);
    Place(object);
    EditWith(*object, 0, [&](QDialog& dlg) {
      EXPECT_EQ(dlg.windowTitle().toStdString(), entry->caption);
      Click(dlg, 2);
    });
  }
}

// With both families of graphic dialogs in, no class of the table is left
// without its launcher.
TEST_F(GraphicDialogWiring, EveryTypeOfTheTableHasALauncher) {
  EXPECT_EQ(ObjectDialogClasses().size(), 39u);
  for (const ObjectDialogEntry& e : ObjectDialogClasses())
    EXPECT_NE(FindObjectDialogLauncher(e.typeId), nullptr) << e.typeId << " " << e.caption;
}

}  // namespace
}  // namespace grdialogtest
