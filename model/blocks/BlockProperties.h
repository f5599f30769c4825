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

// A property that knows the block it belongs to; the rules can ask for it.
template <class Base>
class BlockBoundProperty : public Base {
 public:
  using Base::Base;
  DBlock* GetBlock() const { return block_; }
  void SetBlock(DBlock* block) { block_ = block; }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<BlockBoundProperty>(*this); }

 private:
  DBlock* block_ = nullptr;
};
