// The templates of the symbol objects' dialogs: Digital Symbol, Multisymbol,
// Static Symbol and OBC.

#include "dialogs/objects/GraphicDialogTemplates.h"

namespace {

using K = ControlKind;

const ControlSpec kDigitalSymbol[] = {
    {337, K::Static, "Digital &signal:", 7, 9, 60, 8},
    {338, K::Edit, nullptr, 70, 7, 100, 12},
    {339, K::PushButton, "I/O", 173, 7, 24, 12},
    {334, K::ComboDropList, nullptr, 200, 7, 36, 80},
    {335, K::ComboDropList, nullptr, 239, 7, 40, 80},
    {340, K::Edit, nullptr, 70, 22, 209, 12, kStyleReadOnly},
    {418, K::Static, "Symbol O&FF:", 7, 42, 50, 8},
    {419, K::ComboDropDown, nullptr, 60, 40, 80, 100, kStyleSorted},
    {416, K::Static, "Symbol &ON:", 7, 58, 50, 8},
    {417, K::ComboDropDown, nullptr, 60, 56, 80, 100, kStyleSorted},
    {336, K::CheckBox, "&Manoeuverable", 7, 74, 80, 10},
    {573, K::Static, "Security Level:", 7, 92, 55, 8},
    {608, K::ComboDropList, nullptr, 64, 90, 26, 100},
    {609, K::ComboDropList, nullptr, 93, 90, 58, 100},
    {514, K::Frame, nullptr, 156, 40, 123, 72},
    {1, K::DefPushButton, "OK", 175, 117, 50, 14},
    {2, K::PushButton, "Cancel", 229, 117, 50, 14},
};

#define JV_SYMBOL_ROW(k, label, combo) \
  {label, K::Static, "Symbol &" #k ":", 7, 101 + 14 * (k), 40, 8}, \
      {combo, K::ComboDropDown, nullptr, 50, 99 + 14 * (k), 70, 100, kStyleSorted}

const ControlSpec kMultisymbol[] = {
    {337, K::Static, "Analog &signal:", 7, 9, 62, 8},
    {338, K::Edit, nullptr, 72, 7, 100, 12},
    {339, K::PushButton, "I/O", 175, 7, 24, 12},
    {334, K::ComboDropList, nullptr, 202, 7, 52, 80},
    {335, K::ComboDropList, nullptr, 202, 7, 52, 80, kStyleHidden},
    {340, K::Edit, nullptr, 72, 21, 182, 12, kStyleReadOnly},
    {341, K::Static, "Mo&ve signal:", 7, 39, 62, 8},
    {342, K::Edit, nullptr, 72, 37, 100, 12},
    {343, K::PushButton, "I/O", 175, 37, 24, 12},
    {1059, K::ComboDropList, nullptr, 202, 37, 52, 80, kStyleHidden},
    {345, K::Edit, nullptr, 72, 51, 182, 12, kStyleReadOnly},
    {344, K::Static, "Move &Y signal:", 7, 69, 62, 8},
    {346, K::Edit, nullptr, 72, 67, 100, 12},
    {347, K::PushButton, "I/O", 175, 67, 24, 12},
    {1351, K::ComboDropList, nullptr, 202, 67, 52, 80, kStyleHidden},
    {349, K::Edit, nullptr, 72, 81, 182, 12, kStyleReadOnly},
    JV_SYMBOL_ROW(0, 416, 417),
    JV_SYMBOL_ROW(1, 419, 418),
    JV_SYMBOL_ROW(2, 421, 420),
    JV_SYMBOL_ROW(3, 423, 422),
    JV_SYMBOL_ROW(4, 425, 424),
    JV_SYMBOL_ROW(5, 427, 426),
    JV_SYMBOL_ROW(6, 429, 428),
    JV_SYMBOL_ROW(7, 431, 430),
    {514, K::Frame, nullptr, 128, 99, 126, 92},
    {1, K::DefPushButton, "OK", 150, 197, 50, 14},
    {2, K::PushButton, "Cancel", 204, 197, 50, 14},
};
#undef JV_SYMBOL_ROW

const ControlSpec kStaticSymbol[] = {
    {420, K::Static, "&Symbol:", 7, 9, 36, 8},
    {421, K::ComboDropDown, nullptr, 46, 7, 80, 100, kStyleSorted},
    {514, K::Frame, nullptr, 134, 7, 98, 79},
    {1, K::DefPushButton, "OK", 239, 7, 50, 14},
    {2, K::PushButton, "Cancel", 239, 24, 50, 14},
};

const ControlSpec kObc[] = {
    {337, K::Static, "Signal:", 7, 9, 40, 8},
    {338, K::Edit, nullptr, 76, 7, 85, 12},
    {339, K::PushButton, "I/O", 164, 7, 24, 12},
    {340, K::Edit, nullptr, 76, 21, 112, 12, kStyleReadOnly},
    {649, K::Static, "Signal Mask (hex):", 7, 39, 66, 8},
    {638, K::Edit, nullptr, 76, 37, 40, 12},
    {648, K::Static, "Symbol OFF:", 7, 55, 66, 8},
    {639, K::ComboDropDown, nullptr, 76, 53, 70, 100, kStyleSorted},
    {647, K::Static, "Symbol ON:", 7, 71, 66, 8},
    {640, K::ComboDropDown, nullptr, 76, 69, 70, 100, kStyleSorted},
    {573, K::Static, "Security Level:", 7, 87, 66, 8},
    {608, K::ComboDropList, nullptr, 76, 85, 26, 100},
    {609, K::ComboDropList, nullptr, 105, 85, 83, 100},
    {646, K::GroupBox, "Manouver options", 7, 101, 181, 94},
    {336, K::CheckBox, "Manouverable:", 13, 113, 80, 10},
    {643, K::Static, "Command Signal:", 13, 129, 60, 8},
    {651, K::Edit, nullptr, 76, 127, 80, 12},
    {652, K::PushButton, "I/O", 159, 127, 24, 12},
    {653, K::Edit, nullptr, 76, 141, 107, 12, kStyleReadOnly},
    {644, K::Static, "Code OFF:", 13, 159, 60, 8},
    {654, K::Edit, nullptr, 76, 157, 40, 12},
    {645, K::Static, "Code ON:", 13, 175, 60, 8},
    {655, K::Edit, nullptr, 76, 173, 40, 12},
    {514, K::Frame, nullptr, 193, 101, 51, 94},
    {1, K::DefPushButton, "OK", 194, 7, 50, 14},
    {2, K::PushButton, "Cancel", 194, 24, 50, 14},
};

}  // namespace

const DialogTemplate kDigitalSymbolTemplate{145, "Digital Symbol", 286, 138, kDigitalSymbol};
const DialogTemplate kMultisymbolTemplate{143, "Multisymbol", 261, 218, kMultisymbol};
const DialogTemplate kStaticSymbolTemplate{153, "Static Symbol", 296, 93, kStaticSymbol};
const DialogTemplate kObcTemplate{321, "OBC", 251, 202, kObc};
