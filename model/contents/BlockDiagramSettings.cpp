/*
 * Holds the display and editing options as keyed properties and gives them their defaults. Each
 * member is built from a constant descriptor that carries its keyword, and ApplyDefaults then
 * fills in the values, both for a new object and on Reset. The walker's row table hands the
 * members one by one to the shared property code, in a fixed order. A new option therefore needs a
 * descriptor, a constructor entry, a default and a walker row.
 */
#include "model/contents/BlockDiagramSettings.h"

JV_IMPLEMENT_DATA_CLASS(DBlockDiagramSettings)

namespace {
// There are 21 descriptors for 22 members, because kColorBlockTextName serves two of them. The
// keywordKind marks the fonts and colours, whose values are kept as text of a special form; the
// others use the default kind.
const PropertyDesc kBlockNameFont{.key = "BlockNameLOGFONT", .keywordKind = kKindFontText};
const PropertyDesc kBlockNoFont{.key = "BlockNoLOGFONT", .keywordKind = kKindFontText};
const PropertyDesc kBlock3DLook{.key = "Block3DLook"};
const PropertyDesc kBlockDrawName{.key = "BlockDrawName"};
const PropertyDesc kBlockDrawNo{.key = "BlockDrawNo"};
const PropertyDesc kBlockDrawIO{.key = "BlockDrawIO"};
const PropertyDesc kColorBlockGraph{.key = "ColorBlockGraph", .keywordKind = kKindColorText};
const PropertyDesc kColorBlockText{.key = "ColorBlockText", .keywordKind = kKindColorText};
const PropertyDesc kColorBlockSystem{.key = "ColorBlockSystem", .keywordKind = kKindColorText};
const PropertyDesc kColorBlockPseudo{.key = "ColorBlockPseudo", .keywordKind = kKindColorText};
const PropertyDesc kColorBlockTextName{.key = "ColorBlockTextName", .keywordKind = kKindColorText};
const PropertyDesc kRefDrawToHigher{.key = "RefDrawToHigher"};
const PropertyDesc kRefDrawToSame{.key = "RefDrawToSame"};
const PropertyDesc kRefDrawToLower{.key = "RefDrawToLower"};
const PropertyDesc kRef3DLook{.key = "Ref3DLook"};
const PropertyDesc kRefDrawStraight{.key = "RefDrawStraight"};
const PropertyDesc kColorRefText{.key = "ColorRefText", .keywordKind = kKindColorText};
const PropertyDesc kEditInsertKeyField{.key = "EditInsertKeyField"};
const PropertyDesc kEditDelKeyField{.key = "EditDelKeyField"};
const PropertyDesc kEditDelRef{.key = "EditDelRef"};
const PropertyDesc kScale{.key = "Scale"};
}  // namespace

DBlockDiagramSettings::DBlockDiagramSettings()
    : m_BlockNameLOGFONT(kBlockNameFont),
      m_BlockNoLOGFONT(kBlockNoFont),
      m_Block3DLook(kBlock3DLook),
      m_BlockDrawName(kBlockDrawName),
      m_BlockDrawNo(kBlockDrawNo),
      m_BlockDrawIO(kBlockDrawIO),
      m_ColorBlockGraph(kColorBlockGraph),
      m_ColorBlockText(kColorBlockText),
      m_ColorBlockSystem(kColorBlockSystem),
      m_ColorBlockPseudo(kColorBlockPseudo),
      m_ColorBlockTextName(kColorBlockTextName),
      m_ColorBlockTextName2(kColorBlockTextName),
      m_RefDrawToHigher(kRefDrawToHigher),
      m_RefDrawToSame(kRefDrawToSame),
      m_RefDrawToLower(kRefDrawToLower),
      m_Ref3DLook(kRef3DLook),
      m_RefDrawStraight(kRefDrawStraight),
      m_ColorRefText(kColorRefText),
      m_EditInsertKeyField(kEditInsertKeyField),
      m_EditDelKeyField(kEditDelKeyField),
      m_EditDelRef(kEditDelRef),
      m_Scale(kScale) {
  ApplyDefaults();
}

// Delegating to the default constructor first gives every property its descriptor; CopyFrom then
// replaces the default values with those of the other object.
DBlockDiagramSettings::DBlockDiagramSettings(const DBlockDiagramSettings& other) : DBlockDiagramSettings() {
  CopyFrom(other);
}

// Must set every member, since Reset relies on it alone for this class's own properties: a member
// left out here would keep its old value through a Reset.
void DBlockDiagramSettings::ApplyDefaults() {
  m_BlockNameLOGFONT.Set(FontTextProperty::kDefault);
  m_BlockNoLOGFONT.Set(FontTextProperty::kDefault);
  m_Block3DLook.Set(true);
  m_BlockDrawName.Set(true);
  m_BlockDrawNo.Set(false);
  m_BlockDrawIO.Set(false);
  m_ColorBlockGraph.SetRGB(255, 0, 0);
  m_ColorBlockText.SetRGB(0, 255, 0);
  m_ColorBlockSystem.SetRGB(0, 0, 255);
  m_ColorBlockPseudo.SetRGB(255, 255, 255);
  m_ColorBlockTextName.SetRGB(0, 0, 0);
  m_ColorBlockTextName2.SetRGB(0, 0, 0);
  m_RefDrawToHigher.Set(false);
  m_RefDrawToSame.Set(false);
  m_RefDrawToLower.Set(true);
  m_Ref3DLook.Set(true);
  m_RefDrawStraight.Set(true);
  m_ColorRefText.SetRGB(0, 0, 0);
  m_EditInsertKeyField.Set(true);
  m_EditDelKeyField.Set(true);
  m_EditDelRef.Set(true);
  m_Scale.Set(100);
}

void DBlockDiagramSettings::Reset() {
  DBase::Reset();
  ApplyDefaults();
}

bool DBlockDiagramSettings::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // False means that there is no property at this index, so a walk during a verify finds nothing
  // of this class at its first step. The switch is global, not per object: the same object shows
  // all its rows again once verify reporting is off.
  if (IsVerifyReporting()) return false;
  using S = DBlockDiagramSettings;
  // A member without a row here is never reached by a walk of this class. The two
  // ColorBlockTextName rows have the same keyword, so only their order tells them apart.
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_BlockNameLOGFONT>(),   Prop<S, &S::m_BlockNoLOGFONT>(),     Prop<S, &S::m_Block3DLook>(),
      Prop<S, &S::m_BlockDrawName>(),      Prop<S, &S::m_BlockDrawNo>(),        Prop<S, &S::m_BlockDrawIO>(),
      Prop<S, &S::m_ColorBlockGraph>(),    Prop<S, &S::m_ColorBlockText>(),     Prop<S, &S::m_ColorBlockSystem>(),
      Prop<S, &S::m_ColorBlockPseudo>(),   Prop<S, &S::m_ColorBlockTextName>(), Prop<S, &S::m_ColorBlockTextName2>(),
      Prop<S, &S::m_RefDrawToHigher>(),    Prop<S, &S::m_RefDrawToSame>(),      Prop<S, &S::m_RefDrawToLower>(),
      Prop<S, &S::m_Ref3DLook>(),          Prop<S, &S::m_RefDrawStraight>(),    Prop<S, &S::m_ColorRefText>(),
      Prop<S, &S::m_EditInsertKeyField>(), Prop<S, &S::m_EditDelKeyField>(),    Prop<S, &S::m_EditDelRef>(),
      Prop<S, &S::m_Scale>(),
  };
  return WalkRows(rows, object, index, entry);
}

// The null message means that this level adds no text of its own to the result of the property
// comparison.
bool DBlockDiagramSettings::Compare(const DBase& other) { return ReportValidation(DataLevel::Compare(other), nullptr); }
