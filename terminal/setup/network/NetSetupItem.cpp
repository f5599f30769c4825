#include "terminal/setup/network/NetSetupItem.h"

#include <typeinfo>

void NetSetupItem::Serialize(Archive& ar) {
  DBase::Serialize(ar);
  SerializeProperties(ar, *this, GetPropertyWalker(0));
}

DBase* NetSetupItem::CopyFrom(const DBase& other) {
  CopyBaseProperties(other);
  // A walker reads its own class's members, so it walks the other object
  // only when that is of the same class.
  if (typeid(*this) == typeid(other)) AssignProperties(*this, other, GetPropertyWalker(0));
  return this;
}

bool NetSetupItem::Compare(const DBase& other) {
  if (typeid(*this) != typeid(other) || GetTypeId() != other.GetTypeId()) return false;
  return CompareProperties(*this, const_cast<DBase&>(other), GetPropertyWalker(0));
}

bool NetSetupItem::ExportProperties(TextFileContext& ctx) {
  return DBase::ExportProperties(ctx) && ExportWalkerProperties(ctx, *this, GetPropertyWalker(0));
}

bool NetSetupItem::ImportLine(TextFileContext& ctx) {
  return ImportWalkerLine(ctx, *this, GetPropertyWalker(0)) || DBase::ImportLine(ctx);
}
