/*
 * Registers the classes of the list parts under fixed type ids and forwards document notices
 * through a pair of replaceable function pointers. RegisterListPartTypes must run before the type
 * table can use the factories given here.
 */
#include "model/contents/ListPartServices.h"

#include "model/contents/BlockDiagramSettings.h"
#include "model/contents/DocHeader.h"
#include "model/contents/DriverConfig.h"
#include "model/contents/IONaming.h"
#include "model/contents/PrinterSetup.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/contents/TextLibrary.h"
#include "model/contents/TextStrip.h"
#include "model/core/ObjectTypeTable.h"

namespace {
ActiveDocumentHooks g_hooks;

// Fills two registries at once: the class registry gets the class info, the type table a factory,
// so that id 12 makes a default DSymbol.
template <class T>
void RegisterType(int typeId) {
  ClassRegistry::Register(&T::classInfo);
  TypeTableRegisterFactory(typeId, [] { return static_cast<DBase*>(new T); });
}
}  // namespace

void RegisterListPartTypes() {
  RegisterType<DSymbol>(12);
  RegisterType<DSymbolContainer>(20);
  RegisterType<DDocHeader>(88);
  RegisterType<DJVPrinterSetup>(90);
  RegisterType<DTextLibrary>(97);
  RegisterType<DTextLibraryTable>(98);
  RegisterType<DTextLibraryText>(99);
  RegisterType<DBlockDiagramSettings>(100);
  RegisterType<DTextStrip>(101);
  RegisterType<DTextStripContainer>(102);
  RegisterType<DDriverConfig>(103);
  RegisterType<DIONaming>(104);
  RegisterType<DIONamingContainer>(105);
}

// Copies the whole struct, so a null member in a later call switches that notice off.
void InstallActiveDocumentHooks(const ActiveDocumentHooks& hooks) { g_hooks = hooks; }
const ActiveDocumentHooks& GetActiveDocumentHooks() { return g_hooks; }

void SetActiveDocumentModified() {
  if (g_hooks.setModified) g_hooks.setModified();
}

void UpdateActiveDocumentViews(int hint) {
  if (g_hooks.updateViews) g_hooks.updateViews(hint);
}
