// The templates of the text objects' dialogs of graphic blocks (Digital
// Text, Static Text, Message) and of the jump, key field and touch key.

#include "dialogs/objects/GraphicDialogTemplates.h"

namespace {

using K = ControlKind;

// A signal row: label, edit, "I/O", index list, a data-type list hidden at
// the index list's place, the comment below.
#define JV_SIGNAL_ROWS(label, right)                                              \
  {337, K::Static, label, 7, 9, 58, 8}, {338, K::Edit, nullptr, 66, 7, 70, 12},    \
      {339, K::PushButton, "I/O", 139, 7, 24, 12},                                 \
      {334, K::ComboDropList, nullptr, 166, 7, (right) - 166, 80},                  \
      {335, K::ComboDropList, nullptr, 166, 7, (right) - 166, 80, kStyleHidden},    \
      {340, K::Edit, nullptr, 66, 21, (right) - 66, 12, kStyleReadOnly}

// Adjustment and frame groups side by side from (7, y).
#define JV_ADJUST_AND_FRAME(y, none, raised, inset)                             \
  {410, K::GroupBox, "&Adjustment", 7, y, 60, 40},                               \
      {411, K::RadioButton, "Le&ft", 13, (y) + 12, 50, 10, kStyleGroup},         \
      {412, K::RadioButton, "&Center", 13, (y) + 25, 50, 10},                    \
      {404, K::GroupBox, "&Frame", 72, y, 60, 52},                               \
      {196, K::RadioButton, none, 78, (y) + 12, 50, 10, kStyleGroup},            \
      {553, K::RadioButton, raised, 78, (y) + 25, 50, 10},                       \
      {554, K::RadioButton, inset, 78, (y) + 38, 50, 10}

// Colour buttons and OK / Cancel in the right column from (140, y).
#define JV_COLOURS_AND_BUTTONS(y, width)                                               \
  {570, K::ColorButton, "BG", 140, y, ((width) - 4) / 2, 14},                           \
      {572, K::ColorButton, "Text", 140 + (width) - ((width) - 4) / 2, y, ((width) - 4) / 2, 14}, \
      {1, K::DefPushButton, "OK", 140, (y) + 21, width, 14},                            \
      {2, K::PushButton, "Cancel", 140, (y) + 38, width, 14}

const ControlSpec kDigitalText[] = {
    JV_SIGNAL_ROWS("Digital &signal:", 204),
    {341, K::Static, "Text &0:", 7, 39, 30, 8},
    {343, K::Edit, nullptr, 40, 37, 164, 12, kStyleOemFont},
    {342, K::Static, "Text &1:", 7, 53, 30, 8},
    {344, K::Edit, nullptr, 40, 51, 164, 12, kStyleOemFont},
    {157, K::Static, "Fon&t size:", 7, 69, 40, 8},
    {422, K::ComboDropDown, nullptr, 50, 67, 50, 100},
    {336, K::CheckBox, "&Manoeuverable", 110, 68, 80, 10},
    {573, K::Static, "Security Level:", 7, 85, 55, 8},
    {608, K::ComboDropList, nullptr, 64, 83, 26, 100},
    {609, K::ComboDropList, nullptr, 93, 83, 70, 100},
    JV_ADJUST_AND_FRAME(99, "&None", "&Raised", "&Inset"),
    JV_COLOURS_AND_BUTTONS(103, 64),
};

const ControlSpec kStaticText[] = {
    {304, K::Static, "&Text:", 7, 9, 40, 8},
    {296, K::Edit, nullptr, 50, 7, 203, 12, kStyleOemFont},
    {157, K::Static, "Fon&t size:", 7, 27, 40, 8},
    {422, K::ComboDropDown, nullptr, 50, 25, 50, 100},
    {572, K::ColorButton, "Text", 110, 24, 40, 14},
    {1, K::DefPushButton, "OK", 260, 7, 50, 14},
    {2, K::PushButton, "Cancel", 260, 25, 50, 14},
};

const ControlSpec kMessage[] = {
    JV_SIGNAL_ROWS("&Analog signal:", 214),
    {719, K::Static, "&Library:", 7, 39, 55, 8},
    {721, K::ComboDropDown, nullptr, 66, 37, 30, 100},
    {720, K::ComboDropList, nullptr, 99, 37, 115, 100, kStyleSorted | kStyleOemFont},
    {157, K::Static, "Fon&t size:", 7, 55, 55, 8},
    {422, K::ComboDropDown, nullptr, 66, 53, 50, 100},
    {151, K::Static, "&Positions:", 125, 55, 40, 8},
    {222, K::Edit, nullptr, 168, 53, 24, 12},
    {573, K::Static, "Security Level:", 7, 71, 55, 8},
    {608, K::ComboDropList, nullptr, 66, 69, 26, 100},
    {609, K::ComboDropList, nullptr, 95, 69, 70, 100},
    {1083, K::Static, "&Manoeuverable range:", 7, 87, 80, 8},
    {223, K::Edit, nullptr, 90, 85, 30, 12},
    {1084, K::Static, "to:", 125, 87, 12, 8},
    {224, K::Edit, nullptr, 140, 85, 30, 12},
    JV_ADJUST_AND_FRAME(101, "&None", "&Raised", "&Inset"),
    JV_COLOURS_AND_BUTTONS(105, 74),
};

const ControlSpec kJump[] = {
    {344, K::Static, "Current block:", 7, 9, 55, 8, kStyleDisabled},
    {223, K::Edit, nullptr, 65, 7, 30, 12, kStyleDisabled},
    {343, K::Static, "&Jump to block:", 7, 25, 55, 8},
    {342, K::ComboDropDown, nullptr, 65, 23, 30, 100},
    {312, K::ComboDropList, nullptr, 98, 23, 96, 100, kStyleSorted | kStyleOemFont},
    {304, K::Static, "&Text:", 7, 41, 55, 8},
    {296, K::Edit, nullptr, 65, 39, 129, 12, kStyleOemFont},
    {151, K::Static, "&Positions:", 7, 57, 55, 8},
    {222, K::Edit, nullptr, 65, 55, 30, 12},
    {157, K::Static, "Fon&t size:", 100, 57, 40, 8},
    {422, K::ComboDropDown, nullptr, 143, 55, 51, 100},
    JV_ADJUST_AND_FRAME(73, "None", "Raised", "Inset"),
    {570, K::ColorButton, "BG", 140, 73, 54, 14},
    {572, K::ColorButton, "Text", 140, 90, 54, 14},
    {1, K::DefPushButton, "OK", 140, 111, 54, 14},
    {2, K::PushButton, "Cancel", 140, 128, 54, 14},
};

const ControlSpec kKeyField[] = {
    {626, K::Static, "&Nbr of fields:", 7, 9, 55, 8},
    {625, K::Edit, nullptr, 65, 7, 30, 12},
    {570, K::ColorButton, "BG", 65, 25, 30, 14},
    {1, K::DefPushButton, "OK", 124, 7, 50, 14},
    {2, K::PushButton, "Cancel", 124, 24, 50, 14},
};

const ControlSpec kTouchKey[] = {
    {517, K::Static, "Action:", 7, 9, 60, 8},
    {1000, K::ComboDropList, nullptr, 70, 7, 127, 150},
    {337, K::Static, "Digital Signal:", 7, 25, 60, 8},
    {1001, K::Edit, nullptr, 70, 23, 100, 12},
    {339, K::PushButton, "I/O", 173, 23, 24, 12},
    {340, K::Edit, nullptr, 70, 37, 127, 12, kStyleReadOnly},
    {333, K::Static, "Block:", 7, 55, 60, 8},
    {630, K::ComboDropDown, nullptr, 70, 53, 30, 100},
    {1005, K::ComboDropList, nullptr, 103, 53, 94, 100, kStyleSorted | kStyleOemFont},
    {573, K::Static, "Security level:", 7, 71, 60, 8},
    {629, K::ComboDropDown, nullptr, 70, 69, 30, 100, kStyleSorted},
    {609, K::ComboDropList, nullptr, 103, 69, 94, 100},
    {627, K::GroupBox, "Button type", 7, 87, 80, 52},
    {1008, K::RadioButton, "Circular", 13, 99, 70, 10, kStyleGroup},
    {1009, K::RadioButton, "Rectangular", 13, 112, 70, 10},
    {1010, K::RadioButton, "Invisible", 13, 125, 70, 10},
    {671, K::GroupBox, "IO-event", 92, 87, 70, 65},
    {672, K::RadioButton, "Momentary", 98, 99, 60, 10, kStyleGroup},
    {673, K::RadioButton, "Toggle", 98, 112, 60, 10},
    {674, K::RadioButton, "On", 98, 125, 60, 10},
    {675, K::RadioButton, "Off", 98, 138, 60, 10},
    {570, K::ColorButton, "BG", 7, 141, 40, 14},
    {1, K::DefPushButton, "OK", 204, 7, 50, 14},
    {2, K::PushButton, "Cancel", 204, 24, 50, 14},
};

#undef JV_SIGNAL_ROWS
#undef JV_ADJUST_AND_FRAME
#undef JV_COLOURS_AND_BUTTONS

}  // namespace

const DialogTemplate kGrDigitalTextTemplate{144, "Digital Text", 211, 163, kDigitalText};
const DialogTemplate kGrStaticTextTemplate{151, "Static Text", 317, 48, kStaticText};
const DialogTemplate kGrMessageTemplate{352, "Message", 221, 161, kMessage};
const DialogTemplate kGrJumpTemplate{149, "Jump to Another Block", 201, 148, kJump};
const DialogTemplate kGrKeyFieldTemplate{315, "Key Field", 181, 58, kKeyField};
const DialogTemplate kGrTouchKeyTemplate{350, "Touch Key", 261, 158, kTouchKey};
