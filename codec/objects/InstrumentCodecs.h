#pragma once
// The record codecs of the graphic objects that show analog signals: the
// numeric field, bar graph, VU meter, slide, speedometer and analog fill
// point, the trend and the diagram, one family per codec class of every
// terminal generation that has them.

#include <span>

#include "codec/CodecFamilies.h"

std::span<const BuiltCodecFamily> InstrumentCodecFamilies();
