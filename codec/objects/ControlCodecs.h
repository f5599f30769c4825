#pragma once
// The codecs of the graphic objects an operator works with and of the
// objects the terminal draws itself: the rules of the graphic-object bases
// and the placeholders (no records), the operator control, touch keys, key
// boxes, library texts (graphic and text-block), the system monitor, the
// numeric table and the alarm banner.
//
// Every codec class is a CodecDescription of its family; what a family needs
// beyond the described rules is its variant data and a small codec class of
// its own in the family's file.

#include <span>

#include "codec/CodecFamilies.h"

// Every family of these codecs, registered through the codec library's list.
std::span<const BuiltCodecFamily> ControlCodecFamilies();

namespace controlcodecs {
// The families of each file, gathered by ControlCodecFamilies.
std::span<const BuiltCodecFamily> RulesFamilies();
std::span<const BuiltCodecFamily> OperatorControlFamilies();
std::span<const BuiltCodecFamily> TouchKeyFamilies();
std::span<const BuiltCodecFamily> KeyBoxFamilies();
std::span<const BuiltCodecFamily> LibTextFamilies();
std::span<const BuiltCodecFamily> SysMonitorFamilies();
std::span<const BuiltCodecFamily> NumericTableFamilies();
std::span<const BuiltCodecFamily> AlarmBannerFamilies();
}  // namespace controlcodecs
