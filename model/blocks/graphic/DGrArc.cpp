/*
 * Describes the arc's two angles as properties and fixes the order in which they are walked, the
 * start angle before the end angle.
 */
#include "model/blocks/graphic/DGrArc.h"

JV_IMPLEMENT_DATA_CLASS(DGrArc)

const PropertyDesc DGrArc::kStartAngle{.key = "StartAngle", .ownerType = kTypeId};
const PropertyDesc DGrArc::kEndAngle{.key = "EndAngle", .ownerType = kTypeId};

bool DGrArc::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrArc, &DGrArc::m_StartAngle>(), Prop<DGrArc, &DGrArc::m_EndAngle>()};
  return WalkRows(rows, object, index, entry);
}
