/*
 * Registers the setup classes and answers questions the terminal models ask about the current
 * project's setup. A class goes into the class registry under its class info, and into the type
 * table as a factory for its type id; some classes serve several ids and have one factory for
 * each. The answering functions are handed over as pointers and look up the current setup at every
 * call, so no project has to exist when they are installed.
 */
#include "terminal/setup/SetupTypes.h"

#include "model/contents/ProjectAccess.h"
#include "model/core/ObjectTypeTable.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DJVPort.h"
#include "terminal/setup/DPortConfig.h"
#include "terminal/setup/DPortSel.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupClock.h"
#include "terminal/setup/DSetupCountry.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupOnline.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "terminal/setup/network/DAlarmImportProjects.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace {

// The id is a parameter for classes registered under an id other than a kTypeId of their own, as
// DPortConfig is with kRS232; the overload below passes T::kTypeId.
template <class T>
void RegisterClass(int typeId) {
  ClassRegistry::Register(&T::classInfo);
  // The cast makes every factory return DBase*, whatever T is.
  TypeTableRegisterFactory(typeId, [] { return static_cast<DBase*>(new T); });
}

template <class T>
void RegisterClass() {
  RegisterClass<T>(T::kTypeId);
}

// The plain service serves several kinds: its factory passes the kind's id.
template <int TypeId>
void RegisterPlainService() {
  // TypeId is a template argument, so the lambda needs no capture and each kind gets a factory of
  // its own.
  TypeTableRegisterFactory(TypeId, [] { return static_cast<DBase*>(new DSetupNetService(TypeId)); });
}

void RegisterNetworkServiceTypes() {
  RegisterClass<DSetupNetServices>();
  // Registered once by hand, because the four plain kinds below share this class and differ only
  // in the id their factory passes.
  ClassRegistry::Register(&DSetupNetService::classInfo);
  RegisterPlainService<netservice::kApplicationTransferServer>();
  RegisterPlainService<netservice::kDHCPServer>();
  RegisterPlainService<netservice::kSMTPServer>();
  RegisterPlainService<netservice::kPOP3Client>();
  RegisterClass<DSetupNetServiceVNTPServer>();
  RegisterClass<DSetupNetServiceVNTPClient>();
  RegisterClass<DSetupNetServiceTermCtrl>();
  RegisterClass<DSetupNetServiceTranspMode>();
  RegisterClass<DSetupNetServiceFTPServer>();
  RegisterClass<DSetupNetServiceSMTPClient>();
  RegisterClass<DSetupNetServiceWWWServer>();
}

void RegisterNetworkTypes() {
  RegisterNetworkServiceTypes();
  RegisterClass<DSetupNetConnections>();
  RegisterClass<DSetupNetConn>();
  RegisterClass<DSetupNetAccounts>();
  RegisterClass<DSetupNetAccount>();
  RegisterClass<DAlarmImportProjectContainer>();
  RegisterClass<DAlarmImportProject>();
}

void RegisterSetupPartTypes() {
  RegisterClass<DSetup>();
  RegisterClass<DSetupSystemSignals>();
  RegisterClass<DSetupIndex>();
  RegisterClass<DSetupCountry>();
  RegisterClass<DSetupClock>();
  RegisterClass<DSetupOnline>();
  RegisterClass<DPLCPort>();
  RegisterClass<DPTNPort>();
  RegisterClass<DNetPort>();
  RegisterClass<DSetupAlarm>();
  RegisterClass<DSetupUI>();
  RegisterClass<DSetupPrinter>();
  RegisterClass<DSetupDataBuffert>();
  RegisterClass<DSetupDisk>();
  RegisterClass<DSetupExpansionPorts>();
  RegisterClass<DSetupCardPBDP>();
  RegisterClass<DSetupCardXQ128E>();
  RegisterClass<DSetupCardXQ64E>();
  RegisterClass<DSetupCardMemory>();
  RegisterClass<DSetupModem>();
  RegisterClass<DPortSel>();
  RegisterClass<DPortConfig>(DPortConfig::kRS232);
  // The same class under a second id: the class itself is registered by the line above, so only a
  // factory is added. It has to set the port type, since the plain factory would build the same
  // object for both ids.
  TypeTableRegisterFactory(DPortConfig::kRS422, [] {
    auto* config = new DPortConfig;
    config->SetPortType(DPortConfig::kRS422);
    return static_cast<DBase*>(config);
  });
  RegisterClass<DSetupNoProt>();
  // The PC's transfer port has no row in the type table: the root object
  // makes it by its class name.
  ClassRegistry::Register(&DJVPort::classInfo);
}

// ---- What the terminal models ask of the current project's setup ----

int MemoryCardSize(bool secondPortToo) {
  // Without expansion ports the size is 0. With secondPortToo set, slot 1 is tried before slot 2;
  // otherwise only slot 1 counts.
  DSetupExpansionPorts* ports = GetCurrentExpansionPorts();
  if (!ports) return 0;
  for (int slot = 1; slot <= (secondPortToo ? 2 : 1); ++slot) {
    if (ports->CardType(slot).GetValue() != DSetupExpansionPorts::kMemory) continue;
    DSetupCardMemory& card = ports->Memory();
    // The first slot holding a memory card settles the answer: a card put to another use gives 0,
    // and the second slot is not tried. Memory() takes no slot number, so the same card object is
    // read for either slot.
    return card.Use().GetValue() == DSetupCardMemory::kMemoryExpansion ? card.GetSizeInBytes() : 0;
  }
  return 0;
}

bool CardOffersPort(int code) {
  DSetupExpansionPorts* ports = GetCurrentExpansionPorts();
  if (!ports) return false;
  // Only the slots reported by GetSlotCount are asked, with three kinds each, so two slots mean at
  // most six comparisons.
  const int slots = DSetupExpansionPorts::GetSlotCount();
  for (int slot = 1; slot <= slots; ++slot)
    for (int kind = 1; kind <= 3; ++kind)
      if (ports->GetSlotCapability(slot, kind) == code) return true;
  return false;
}

// Connection 1 maps to the first TCP/IP function and any other number to the second. The answer is
// 0 without a setup or a port selection.
int ConnectionPort(int connection) {
  DSetup* setup = GetCurrentSetup();
  DPortSel* selection = setup ? setup->GetPortSel() : nullptr;
  return selection ? selection->GetPort(connection == 1 ? portfunction::kTCPIP1 : portfunction::kTCPIP2) : 0;
}

}  // namespace

void RegisterTerminalSetupTypes() {
  RegisterSetupPartTypes();
  RegisterNetworkTypes();
  // The probe functions are local to this source file, so other code reaches them through these
  // pointers.
  SetMemoryCardProbe(&MemoryCardSize);
  SetPortSetupProbes({&CardOffersPort, &ConnectionPort});
}
