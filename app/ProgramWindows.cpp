#include "app/ProgramWindows.h"

#include "app/CDiaProjectSettings.h"
#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/setup/ColorConversionDialog.h"
#include "dialogs/setup/SetupDialogs.h"
#include "dialogs/setup/SymbolToolDialogs.h"
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"
#include "drivers/host/dialogs/IONamingDialog.h"
#include "editors/CDiaCreateSymbol.h"
#include "editors/CSymbolView.h"
#include "editors/CViewGraph.h"
#include "editors/CViewText.h"
#include "ui/CDiaColorScheme.h"
#include "ui/SmallDialogs.h"
#include "ui/ProjectPrintDialog.h"
#include "views/CViewBlockDiagram.h"
#include "views/CViewBlockList.h"
#include "views/CViewSymbol.h"
#include "views/ListViews.h"

void RegisterProgramWindows() {
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterBlockManagerView();
  RegisterProjectPrintDialog();
  RegisterSymbolListView();
  RegisterListViews();
  RegisterGraphicBlockEditor();
  RegisterTextBlockEditor();
  RegisterSymbolEditor();
  RegisterProjectSettingsDialog();
  RegisterControllerSelectionDialog();
  RegisterIONamingDialogs();
  RegisterSharedDialogs();
  RegisterSetupDialogs();
  RegisterSymbolToolDialogs();
  RegisterColorConversionDialog();
  RegisterObjectDialogs();
  RegisterColorSchemeDialog();
}
