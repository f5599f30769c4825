#pragma once
// The arc: a static drawing primitive, an arc of the ellipse inside the
// object's rectangle from a start to an end angle. Its codec places it and
// knows the rectangle its drawing covers; like every primitive it is not
// listed.

#include "model/blocks/GrObjectClass.h"

class DGrArc : public GrObjectClass<DGrArc, DGrPrimitive> {
  JV_DECLARE_DATA_CLASS(DGrArc)

 public:
  static constexpr int kTypeId = 30;
  static constexpr uint32_t kNameId = 14880;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true, .drawRect = true};
  static const PropertyDesc kStartAngle, kEndAngle;

  DGrArc() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // Degrees; any angle is the property's, a combination the codec's.
  UIntProperty m_StartAngle{kStartAngle};
  UIntProperty m_EndAngle{kEndAngle};
};
