/*
 * Makes the library's classes known by class name and by type id, then connects the library to the
 * project contents. RegisterClasses enters a class in both tables at once; the remaining classes
 * are registered line by line, some of them without a factory. The hooks and the system screen
 * filler are installed last.
 */
#include "model/blocks/BlockTypes.h"

#include "model/blocks/ContentsHooks.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/SystemScreens.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/InstrumentClasses.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/core/ObjectTypeTable.h"

namespace {

// T must derive from DBase and have a default constructor. Nothing here keeps the new object, so
// whoever calls the factory has to take it over.
template <class T>
DBase* Make() {
  return new T;
}

// Archive class and type-table factory of each class.
template <class... T>
void RegisterClasses() {
  (ClassRegistry::Register(&T::classInfo), ...);
  (TypeTableRegisterFactory(T::kTypeId, &Make<T>), ...);
}

}  // namespace

void RegisterModelBlocksTypes() {
  // DBlock gets its archive class only, with no factory next to it: the factories below are for
  // the concrete block kinds.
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
  // The id is written out here, where the other factories take the kTypeId of their class.
  TypeTableRegisterFactory(42, &Make<DGrGroupObject>);
  // A class added to this list needs both a classInfo and a kTypeId of its own, since the
  // templates use the two for each class named.
  RegisterClasses<DTextBlock, DTxDigText, DTxText, DTxAnaNumeric, DTxAnaBar, DTxMultipleChoice, DTxJump,
                      DTxDateTime, DTxLibText, DTxStaticChar, DTxStaticString, DTxEndOfBlock>();
  RegisterInstrumentClasses();
  RegisterClasses<DGrEllipse, DGrRectangle, DGrLine, DGrStaticSymbol, DGrDigSymbol, DGrMultiSymbol, DGrOPC, DGrKeyBox,
                  DGrTouchKey, DGrDigFill, DGrDigText, DGrMultipleChoice, DGrNumericTable, DGrJump, DGrStaticText,
                  DGrLibText, DGrSysMonitor, DGrTCPIPCmdPrompt>();
  InstallContentsHooks();
  InstallSystemScreenFiller();
}
