/*
 * Fills the program's registries by calling one registration function for each view, editor or
 * group of dialogs. The functions come from the headers of the modules that own the windows, so
 * those modules need not know of each other; nothing is kept here and no result is checked.
 */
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
#include "ui/PrintSetupDialog.h"
#include "ui/ProjectPrintDialog.h"
#include "views/CViewBlockDiagram.h"
#include "views/CDiaLocalFunctionkeys.h"
#include "views/CDiaSeparator.h"
#include "views/CDiaTextStrip.h"
#include "views/CViewFKey.h"
#include "views/CViewNameList.h"
#include "views/CViewTextLibrary.h"
#include "views/CViewTimeCh.h"
#include "views/CViewBlockList.h"
#include "views/CViewSymbol.h"
#include "views/ListViews.h"

// A new view or dialog needs its call in this list: the layout test relies on the same function,
// so a dialog left out would escape it as well.
void RegisterProgramWindows() {
  // Not a window, but registered here so that every caller gets the clipboard format along with
  // the editors.
  RegisterPrivateClipboardFormat();
  RegisterBlockListView();
  RegisterBlockManagerView();
  RegisterProjectPrintDialog();
  RegisterPrintSetupDialog();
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
  RegisterSeparatorDialog();
  RegisterFunctionKeyView();
  RegisterLocalFunctionKeyDialogs();
  RegisterTextStripDialog();
  RegisterTimeChannelView();
  RegisterTextLibraryViews();
  RegisterNameListView();
  RegisterObjectDialogs();
  RegisterColorSchemeDialog();
}
