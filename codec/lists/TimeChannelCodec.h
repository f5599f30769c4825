#pragma once
// The time channel codecs, with their factories.

#include <span>

#include "codec/CodecFamilies.h"

std::span<const BuiltCodecFamily> TimeChannelCodecFamilies();
