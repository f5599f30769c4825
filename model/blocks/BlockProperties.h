#pragma once
// The property kinds of a block header that behave differently from the
// core kinds: the name whose longest length the block rules answer and the
// properties that know their block (so that the rules can tell the kind of
// block they belong to). The block password is the core's secret text.

#include <memory>
#include <string>

#include "model/core/Property.h"
#include "model/core/SecretTextProperty.h"

class DBlock;

// The block name: its longest length is the block rules' GetMaxNameLength
// (0 without rules).
class BlockNameProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  uint32_t GetMaxLength() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<BlockNameProperty>(*this); }
};

// What a property bound to its block adds, whatever its kind: the rules
// reach the block through it.
class BlockBinding {
 public:
  DBlock* GetBlock() const { return block_; }
  void SetBlock(DBlock* block) { block_ = block; }

 private:
  DBlock* block_ = nullptr;
};

// A property that knows the block it belongs to; the rules can ask for it.
template <class Base>
class BlockBoundProperty : public Base, public BlockBinding {
 public:
  using Base::Base;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<BlockBoundProperty>(*this); }
};

// The block a property belongs to, or null when it is not bound to one.
inline DBlock* BlockOfBoundProperty(const Property& property) {
  auto* binding = dynamic_cast<const BlockBinding*>(&property);
  return binding ? binding->GetBlock() : nullptr;
}
