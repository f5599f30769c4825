/*
 * Enters the project-content classes in two tables: the class registry, and the type table that
 * makes objects from numeric type ids.
 */
#include "model/contents/ContentsTypes.h"

#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/LEDContainer.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/Main.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TimeChannelContainer.h"
#include "model/core/ObjectTypeTable.h"

namespace {

// Nothing here checks typeId against T, so it must equal what T's GetTypeId answers, such as 17
// for DBlockContainer. T also needs a default constructor.
template <class T>
void RegisterClass(int typeId) {
  ClassRegistry::Register(&T::classInfo);
  TypeTableRegisterFactory(typeId, [] { return static_cast<DBase*>(new T); });
}

}  // namespace

void RegisterModelContentsTypes() {
  // Only the class registry learns of DMain here; it gets no type table factory in this function.
  ClassRegistry::Register(&DMain::classInfo);
  RegisterClass<DBlockContainer>(17);
  RegisterClass<DKey>(8);
  RegisterClass<DKeyContainer>(18);
  RegisterClass<DLED>(9);
  RegisterClass<DLEDContainer>(19);
  RegisterClass<DTimeChannel>(13);
  RegisterClass<DTimeChContainer>(21);
  RegisterClass<DAlarmGroup>(7);
  RegisterClass<DAlarmGroupContainer>(16);
  RegisterClass<DAlarm>(6);
  RegisterClass<DAlarmContainer>(15);
  RegisterClass<DPassword>(10);
  RegisterListPartTypes();
  InstallProjectRenderSource();
}
