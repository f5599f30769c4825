#include "app/ProgramWindows.h"

#include "app/CDiaProjectSettings.h"
#include "dialogs/setup/SetupDialogs.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "ui/SmallDialogs.h"
#include "views/CViewBlockList.h"

void RegisterProgramWindows() {
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterProjectSettingsDialog();
  RegisterControllerSelectionDialog();
  RegisterSharedDialogs();
  RegisterSetupDialogs();
}
