#pragma once
// The one pattern in which a data class adds its own level of properties:
// archive, export, import, copy, compare and the walker getter each run the
// base class's body first and then the level helper with the class's own
// walker. A class derives from DataLevel<Itself, Base> and defines
//   static bool OwnPropertyWalker(DBase*, int, PropertyWalkerEntry&);

#include "model/core/DBase.h"
#include "model/core/ErrorText.h"

template <class Derived, class Base>
class DataLevel : public Base {
 public:
  using Base::Base;

  void Serialize(Archive& ar) override {
    Base::Serialize(ar);
    DBase::SerializeProperties(ar, *this, &Derived::OwnPropertyWalker);
  }
  bool ExportProperties(TextFileContext& ctx) override {
    return Base::ExportProperties(ctx) && DBase::ExportWalkerProperties(ctx, *this, &Derived::OwnPropertyWalker);
  }
  bool ImportLine(TextFileContext& ctx) override {
    return DBase::ImportWalkerLine(ctx, *this, &Derived::OwnPropertyWalker) || Base::ImportLine(ctx);
  }
  PropertyWalker GetPropertyWalker(int level) const override {
    return level == 0 ? &Derived::OwnPropertyWalker : Base::GetPropertyWalker(level - 1);
  }
  DBase* CopyFrom(const DBase& other) override {
    Base::CopyFrom(other);
    if (dynamic_cast<const Derived*>(&other)) DBase::AssignProperties(*this, other, &Derived::OwnPropertyWalker);
    return this;
  }
  bool Compare(const DBase& other) override {
    bool equal = Base::Compare(other);
    if (!equal && !IsVerifyReporting()) return false;
    if (!dynamic_cast<const Derived*>(&other)) return false;
    return DBase::CompareProperties(*this, const_cast<DBase&>(other), &Derived::OwnPropertyWalker) && equal;
  }
};
