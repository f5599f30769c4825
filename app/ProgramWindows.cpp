#include "app/ProgramWindows.h"

#include "app/CDiaProjectSettings.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "editors/CViewGraph.h"
#include "ui/ColorPaletteGrid.h"
#include "views/CViewBlockList.h"

void RegisterProgramWindows() {
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterGraphicBlockEditor();
  RegisterProjectSettingsDialog();
  RegisterControllerSelectionDialog();
  RegisterColorSelectionDialog();
}
