#include "model/contents/ContentsTypes.h"

#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/Main.h"
#include "model/core/ObjectTypeTable.h"

namespace {

template <class T>
void RegisterClass(int typeId) {
  ClassRegistry::Register(&T::classInfo);
  TypeTableRegisterFactory(typeId, [] { return static_cast<DBase*>(new T); });
}

}  // namespace

void RegisterModelContentsTypes() {
  ClassRegistry::Register(&DMain::classInfo);
  RegisterClass<DBlockContainer>(17);
  RegisterClass<DKey>(8);
  RegisterClass<DKeyContainer>(18);
}
