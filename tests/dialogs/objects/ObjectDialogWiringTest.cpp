// Which object classes open a property dialog: the launchers registered for
// the table of classes with dialogs, those still without one, and the
// dialogs other windows run by id.

#include "ObjectDialogFixture.h"

#include <algorithm>

#include "dialogs/objects/OffsetGainDialog.h"
#include "ui/DialogRegistry.h"

namespace objectdialogtest {
namespace {

using ObjectDialogWiring = ObjectDialogTest;

TEST_F(ObjectDialogWiring, EveryTextObjectHasItsLauncherAndTheGraphicOnesAreListed) {
  std::vector<int> without;
  for (const ObjectDialogEntry& e : ObjectDialogClasses())
    if (!FindObjectDialogLauncher(e.typeId)) without.push_back(e.typeId);
  for (int type : {56, 57, 58, 59, 61, 62, 65, 96})
    EXPECT_EQ(std::count(without.begin(), without.end(), type), 0) << type;
  // The graphic objects' dialogs are still to come.
  const std::vector<int> graphic = {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39,
                                    40, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 95};
  EXPECT_EQ(ObjectDialogClasses().size(), 39u);
  for (int type : without) EXPECT_NE(std::count(graphic.begin(), graphic.end(), type), 0) << type;
  // Every launcher registered belongs to a class of the table.
  for (const ObjectLauncherRow& row : ObjectLauncherRows())
    EXPECT_TRUE(std::any_of(ObjectDialogClasses().begin(), ObjectDialogClasses().end(),
                            [&](const ObjectDialogEntry& e) { return e.typeId == row.typeId; }))
        << row.typeId;
  EXPECT_TRUE(HasDialog(CDiaOffsetGainCalculation::kTemplateId));
}

}  // namespace
}  // namespace objectdialogtest
