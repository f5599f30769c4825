#pragma once
// The properties of an object by keyword, as the block and list codecs read
// and set them (the codecs know their objects by keywords, not by class).

#include <cstdint>
#include <string>

#include "model/core/DBase.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"

namespace codecprops {

inline Property* Prop(DBase& o, const char* key, int index = -1) { return FindObjectProperty(o, key, index); }
inline const Property* Prop(const DBase& o, const char* key, int index = -1) {
  return FindObjectProperty(o, key, index);
}
// 0 when the object has no such property.
inline int64_t Number(const DBase& o, const char* key) {
  const Property* p = Prop(o, key);
  return p ? PropertyNumber(*p) : 0;
}
// Empty when the object has no such property.
inline std::string Text(const DBase& o, const char* key, int index = -1) {
  const Property* p = Prop(o, key, index);
  return p ? p->GetText() : std::string();
}
inline void SetNumber(DBase& o, const char* key, int64_t value) {
  if (Property* p = Prop(o, key)) SetPropertyNumber(*p, value);
}
inline void SetText(DBase& o, const char* key, const std::string& text) {
  if (Property* p = Prop(o, key)) p->SetAndGetText(text);
}
// Whether the property differs between two objects (addresses as the
// driver compares them).
// Of two properties found already: false when either is missing.
inline bool PropertyDiffers(const Property* p, const Property* q) {
  if (!p || !q) return false;
  if (auto* io = CachedCast<const IOProperty>(p))
    if (auto* other = CachedCast<const IOProperty>(q)) return io->Differs(*other);
  // A font compares as its text does (a font against a font by its parts).
  if (p->IsKind(kKindFont)) return p->AsFont() ? !p->Equals(*q) : p->GetText() != q->GetText();
  return !p->Equals(*q);
}
inline bool Differs(const DBase& a, const DBase& b, const char* key) {
  return PropertyDiffers(Prop(a, key), Prop(b, key));
}
// Every byte is a character the terminal shows (32 and above).
inline bool IsPrintable(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

}  // namespace codecprops
