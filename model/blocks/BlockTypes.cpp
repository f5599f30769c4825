#include "model/blocks/BlockTypes.h"

#include "model/blocks/ContentsHooks.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/InstrumentClasses.h"
#include "model/core/ObjectTypeTable.h"

namespace {

template <class T>
DBase* Make() {
  return new T;
}

}  // namespace

void RegisterModelBlocksTypes() {
  ClassRegistry::Register(&DBlock::classInfo);
  ClassRegistry::Register(&DSystemBlock::classInfo);
  ClassRegistry::Register(&DGraphicBlock::classInfo);
  ClassRegistry::Register(&DKeyField::classInfo);
  ClassRegistry::Register(&DGrDynFontFreeSize::classInfo);
  ClassRegistry::Register(&DGrGroup::classInfo);
  ClassRegistry::Register(&DGrGroupObject::classInfo);
  TypeTableRegisterFactory(DGraphicBlock::kTypeId, &Make<DGraphicBlock>);
  TypeTableRegisterFactory(DSystemBlock::kTypeId, &Make<DSystemBlock>);
  TypeTableRegisterFactory(DKeyField::kTypeId, &Make<DKeyField>);
  TypeTableRegisterFactory(DGrGroup::kTypeId, &Make<DGrGroup>);
  TypeTableRegisterFactory(42, &Make<DGrGroupObject>);
  RegisterInstrumentClasses();
  InstallContentsHooks();
}
