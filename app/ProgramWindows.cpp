#include "app/ProgramWindows.h"

#include "app/CDiaProjectSettings.h"
#include "dialogs/setup/SetupDialogs.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "editors/CViewGraph.h"
#include "editors/CViewText.h"
#include "ui/SmallDialogs.h"
#include "views/CViewBlockList.h"

void RegisterProgramWindows() {
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterGraphicBlockEditor();
  RegisterTextBlockEditor();
  RegisterProjectSettingsDialog();
  RegisterControllerSelectionDialog();
  RegisterSharedDialogs();
  RegisterSetupDialogs();
}
