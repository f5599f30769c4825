#include "app/ProgramWindows.h"

#include "app/CDiaProjectSettings.h"
#include "dialogs/setup/SetupDialogs.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "editors/CViewGraph.h"
#include "ui/SmallDialogs.h"
#include "ui/ProjectPrintDialog.h"
#include "views/CViewBlockDiagram.h"
#include "views/CViewBlockList.h"

void RegisterProgramWindows() {
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterBlockManagerView();
  RegisterProjectPrintDialog();
  RegisterGraphicBlockEditor();
  RegisterProjectSettingsDialog();
  RegisterControllerSelectionDialog();
  RegisterSharedDialogs();
  RegisterSetupDialogs();
}
