/*
 * Makes the instrument classes creatable by registering each with both the class registry and the
 * type table, from one row per class, so that the two registrations cannot disagree.
 */
#include "model/blocks/graphic/InstrumentClasses.h"

#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/CharacterFields.h"
#include "model/blocks/graphic/Clocks.h"
#include "model/blocks/graphic/DGrArc.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/blocks/graphic/DGrAnaFill.h"
#include "model/core/ObjectTypeTable.h"

namespace {

struct ClassEntry {
  const ClassInfo* classInfo;
  int typeId;
  TypeFactory factory;
};

template <class T>
constexpr ClassEntry Entry() {
  // T is fixed by the template and the lambda captures nothing; each call hands its caller a newly
  // allocated object.
  return ClassEntry{&T::classInfo, T::kTypeId, [] { return static_cast<DBase*>(new T); }};
}

}  // namespace

void RegisterInstrumentClasses() {
  static const ClassEntry classes[] = {
      Entry<DGrAnaBar>(),  Entry<DGrAnaFill>(), Entry<DGrAnaSlide>(), Entry<DGrAnaSMeter>(),
      Entry<DGrAnaVU>(),   Entry<DGrAnaNumeric>(), Entry<DGrAscii>(), Entry<DGrAlarmBanner>(),
      Entry<DGrArc>(),     Entry<DGrClockAnalog>(), Entry<DGrClockDigital>(), Entry<DGrDiagram>(),
      Entry<DGrTrend>(),
  };
  // The class info is registered by its address, so it must outlive this call.
  for (const ClassEntry& c : classes) {
    ClassRegistry::Register(c.classInfo);
    TypeTableRegisterFactory(c.typeId, c.factory);
  }
}
