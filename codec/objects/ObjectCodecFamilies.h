#pragma once
// The codec families of the drawing shapes, the fills and symbols of a
// graphic block and the objects of a text block.

#include <span>

#include "codec/CodecFamilies.h"

std::span<const BuiltCodecFamily> ShapeCodecFamilies();
std::span<const BuiltCodecFamily> FillAndSymbolCodecFamilies();
std::span<const BuiltCodecFamily> TextObjectCodecFamilies();
// All of them, for the registration list.
std::span<const BuiltCodecFamily> ShapeFillAndTextObjectCodecFamilies();

// What the jump codecs tell the jump's property dialog: the block-number
// field takes at most this many characters, digits and blanks only.
class JumpFieldRules {
 public:
  virtual ~JumpFieldRules() = default;
  virtual int GetBlockNoFieldLength() const = 0;
};
