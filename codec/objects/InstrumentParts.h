#pragma once
// The families of the instrument codec files, joined by
// InstrumentCodecFamilies.

#include <span>

#include "codec/CodecFamilies.h"

std::span<const BuiltCodecFamily> AnalogCodecFamilies();
std::span<const BuiltCodecFamily> TrendCodecFamilies();
std::span<const BuiltCodecFamily> DiagramCodecFamilies();
