#include "terminal/setup/SetupTypes.h"

#include "model/core/ObjectTypeTable.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace {

template <class T>
void RegisterClass(int typeId) {
  ClassRegistry::Register(&T::classInfo);
  TypeTableRegisterFactory(typeId, [] { return static_cast<DBase*>(new T); });
}

// The plain service serves several kinds: its factory passes the kind's id.
template <int TypeId>
void RegisterPlainService() {
  TypeTableRegisterFactory(TypeId, [] { return static_cast<DBase*>(new DSetupNetService(TypeId)); });
}

void RegisterNetworkServiceTypes() {
  RegisterClass<DSetupNetServices>(DSetupNetServices::kTypeId);
  ClassRegistry::Register(&DSetupNetService::classInfo);
  RegisterPlainService<netservice::kApplicationTransferServer>();
  RegisterPlainService<netservice::kDHCPServer>();
  RegisterPlainService<netservice::kSMTPServer>();
  RegisterPlainService<netservice::kPOP3Client>();
  RegisterClass<DSetupNetServiceVNTPServer>(DSetupNetServiceVNTPServer::kTypeId);
  RegisterClass<DSetupNetServiceVNTPClient>(DSetupNetServiceVNTPClient::kTypeId);
  RegisterClass<DSetupNetServiceTermCtrl>(DSetupNetServiceTermCtrl::kTypeId);
  RegisterClass<DSetupNetServiceTranspMode>(DSetupNetServiceTranspMode::kTypeId);
  RegisterClass<DSetupNetServiceFTPServer>(DSetupNetServiceFTPServer::kTypeId);
  RegisterClass<DSetupNetServiceSMTPClient>(DSetupNetServiceSMTPClient::kTypeId);
  RegisterClass<DSetupNetServiceWWWServer>(DSetupNetServiceWWWServer::kTypeId);
}

}  // namespace

void RegisterTerminalSetupTypes() { RegisterNetworkServiceTypes(); }
