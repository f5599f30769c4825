#pragma once
// A data object for tests of code that sees objects only through DBase: it
// answers a type id of the test's choice and walks the properties the test
// gives it, in the order they were added (one walker level above DBase's).

#include <memory>
#include <vector>

#include "model/core/DBase.h"
#include "model/core/DataLevel.h"

class TestDataObject : public DataLevel<TestDataObject, DBase> {
 public:
  explicit TestDataObject(int typeId = 0) : typeId_(typeId) {}

  int GetTypeId() const override { return typeId_; }
  void SetTypeId(int typeId) { typeId_ = typeId; }

  // Adds a property (owned) and answers it.
  template <class P>
  P& Add(std::unique_ptr<P> property) {
    P& ref = *property;
    properties_.push_back(std::move(property));
    return ref;
  }
  template <class P, class... Args>
  P& Emplace(Args&&... args) {
    return Add(std::make_unique<P>(std::forward<Args>(args)...));
  }
  size_t GetPropertyCount() const { return properties_.size(); }
  Property& GetProperty(size_t i) { return *properties_[i]; }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
    auto* self = static_cast<TestDataObject*>(object);
    if (index < 0 || static_cast<size_t>(index) >= self->properties_.size()) return false;
    entry.property = self->properties_[static_cast<size_t>(index)].get();
    return true;
  }

 private:
  int typeId_;
  std::vector<std::unique_ptr<Property>> properties_;
};
