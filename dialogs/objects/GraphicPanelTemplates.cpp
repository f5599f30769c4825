// The templates of the drawing primitives' dialogs (Line, Rectangle,
// Ellipse) and of Multiple Choice, System Monitor, Analog Numeric Table and
// TCP/IP Command prompt.

#include "dialogs/objects/GraphicDialogTemplates.h"

namespace {

using K = ControlKind;

const ControlSpec kLine[] = {
    {424, K::Static, "Line &pattern:", 7, 9, 50, 8},
    {425, K::ComboDropDown, nullptr, 60, 7, 60, 100, kStyleSorted},
    {158, K::Static, "&Line width:", 7, 25, 50, 8},
    {222, K::Edit, nullptr, 60, 23, 30, 12},
    {567, K::ColorButton, "FG", 60, 41, 30, 14},
    {1, K::DefPushButton, "OK", 125, 7, 40, 14},
    {2, K::PushButton, "Cancel", 125, 24, 40, 14},
};

const ControlSpec kRectangle[] = {
    {157, K::Static, "&Pattern:", 7, 9, 45, 8},
    {415, K::ComboDropDown, nullptr, 55, 7, 70, 100, kStyleSorted},
    {158, K::Static, "&Line width:", 7, 25, 45, 8},
    {222, K::Edit, nullptr, 55, 23, 30, 12},
    {395, K::CheckBox, "Filled", 7, 41, 45, 10},
    {567, K::ColorButton, "FG", 55, 39, 30, 14},
    {404, K::GroupBox, "&Frame", 7, 57, 130, 26},
    {196, K::RadioButton, "&None", 13, 69, 36, 10, kStyleGroup},
    {553, K::RadioButton, "&Raised", 52, 69, 42, 10},
    {554, K::RadioButton, "&Inset", 97, 69, 36, 10},
    {1, K::DefPushButton, "OK", 141, 7, 44, 14},
    {2, K::PushButton, "Cancel", 141, 24, 44, 14},
};

const ControlSpec kEllipse[] = {
    {157, K::Static, "&Pattern:", 7, 9, 45, 8},
    {415, K::ComboDropDown, nullptr, 55, 7, 65, 100, kStyleSorted},
    {158, K::Static, "&Line width:", 7, 25, 45, 8},
    {222, K::Edit, nullptr, 55, 23, 30, 12},
    {395, K::CheckBox, "&Filled", 7, 43, 45, 10},
    {567, K::ColorButton, "FG", 55, 41, 30, 14},
    {1, K::DefPushButton, "OK", 127, 7, 44, 14},
    {2, K::PushButton, "Cancel", 127, 24, 44, 14},
};

#define JV_CHOICE_ROW(k, label, edit, check)                                   \
  {label, K::Static, "&" #k ":", 7, 49 + 14 * (k), 14, 8},                       \
      {edit, K::Edit, nullptr, 23, 47 + 14 * (k), 100, 12, kStyleOemFont},       \
      {check, K::CheckBox, "Man. ", 127, 48 + 14 * (k), 38, 10}

const ControlSpec kMultipleChoice[] = {
    {337, K::Static, "&Analog signal:", 7, 9, 58, 8},
    {338, K::Edit, nullptr, 66, 7, 80, 12},
    {339, K::PushButton, "I/O", 149, 7, 24, 12},
    {334, K::ComboDropList, nullptr, 176, 7, 48, 80},
    {335, K::ComboDropList, nullptr, 176, 7, 48, 80, kStyleHidden},
    {340, K::Edit, nullptr, 66, 21, 158, 12, kStyleReadOnly},
    {304, K::Static, "Text:", 23, 37, 30, 8},
    JV_CHOICE_ROW(0, 341, 343, 395),
    JV_CHOICE_ROW(1, 342, 344, 397),
    JV_CHOICE_ROW(2, 345, 398, 399),
    JV_CHOICE_ROW(3, 346, 400, 401),
    JV_CHOICE_ROW(4, 347, 402, 403),
    JV_CHOICE_ROW(5, 348, 404, 405),
    JV_CHOICE_ROW(6, 349, 406, 407),
    JV_CHOICE_ROW(7, 350, 408, 409),
    {412, K::GroupBox, "&Adjustment", 170, 37, 54, 40},
    {413, K::RadioButton, "Le&ft", 176, 49, 44, 10, kStyleGroup},
    {414, K::RadioButton, "&Center", 176, 62, 44, 10},
    {416, K::GroupBox, "&Frame", 170, 80, 54, 52},
    {196, K::RadioButton, "&None", 176, 92, 44, 10, kStyleGroup},
    {553, K::RadioButton, "&Raised", 176, 105, 44, 10},
    {554, K::RadioButton, "&Inset", 176, 118, 44, 10},
    {570, K::ColorButton, "BG", 170, 137, 54, 14},
    {572, K::ColorButton, "Text", 170, 155, 54, 14},
    {157, K::Static, "Fon&t size:", 7, 165, 55, 8},
    {422, K::ComboDropDown, nullptr, 66, 163, 50, 100},
    {573, K::Static, "Security Level:", 7, 181, 55, 8},
    {608, K::ComboDropList, nullptr, 66, 179, 26, 100},
    {609, K::ComboDropList, nullptr, 95, 179, 70, 100},
    {1, K::DefPushButton, "OK", 120, 202, 50, 14},
    {2, K::PushButton, "Cancel", 174, 202, 50, 14},
};
#undef JV_CHOICE_ROW

const ControlSpec kSystemMonitor[] = {
    {572, K::ColorButton, "Text", 7, 7, 40, 14},
    {570, K::ColorButton, "BG", 7, 24, 40, 14},
    {1, K::DefPushButton, "OK", 58, 7, 50, 14},
    {2, K::PushButton, "Cancel", 58, 24, 50, 14},
};

// A label and its number edit in the left (x 7) or right (x 105) column.
#define JV_NUMBER(label, text, edit, x, y) \
  {label, K::Static, text, x, (y) + 2, 55, 8}, {edit, K::Edit, nullptr, (x) + 57, y, 35, 12}

const ControlSpec kNumericTable[] = {
    {337, K::Static, "Analog &signal:", 7, 9, 58, 8},
    {338, K::Edit, nullptr, 66, 7, 70, 12},
    {339, K::PushButton, "I/O", 139, 7, 24, 12},
    {334, K::ComboDropList, nullptr, 166, 7, 30, 80},
    {335, K::ComboDropList, nullptr, 199, 7, 30, 80},
    {340, K::Edit, nullptr, 66, 21, 163, 12, kStyleReadOnly},
    JV_NUMBER(158, "&X-size:", 228, 7, 37),
    JV_NUMBER(159, "&Y-size", 229, 105, 37),
    JV_NUMBER(151, "&Positions:", 222, 7, 53),
    JV_NUMBER(152, "&Decimals:", 223, 105, 53),
    JV_NUMBER(153, "M&inimum value:", 224, 7, 69),
    JV_NUMBER(154, "M&aximum value:", 225, 105, 69),
    JV_NUMBER(155, "&Offset:", 226, 7, 85),
    JV_NUMBER(156, "&Gain:", 227, 105, 85),
    {342, K::PushButton, "OGC", 201, 85, 30, 12},
    {157, K::Static, "Fon&t size:", 7, 103, 55, 8},
    {422, K::ComboDropDown, nullptr, 64, 101, 38, 100},
    {573, K::Static, "Security Level:", 105, 103, 55, 8},
    {608, K::ComboDropList, nullptr, 162, 101, 26, 100},
    {609, K::ComboDropList, nullptr, 191, 101, 40, 100},
    {336, K::CheckBox, "&Manoeuverable", 7, 119, 70, 10},
    {341, K::CheckBox, "&Zero fill", 80, 119, 50, 10},
    {348, K::GroupBox, "&Direction", 7, 133, 62, 40},
    {567, K::RadioButton, "&Vertical", 13, 145, 52, 10, kStyleGroup},
    {413, K::RadioButton, "&Horizontal", 13, 158, 52, 10},
    {884, K::GroupBox, "Ta&ble frame", 73, 133, 62, 52},
    {886, K::RadioButton, "&None", 79, 145, 52, 10, kStyleGroup},
    {887, K::RadioButton, "&Raised", 79, 158, 52, 10},
    {888, K::RadioButton, "&Inset", 79, 171, 52, 10},
    {410, K::GroupBox, "&Adjustment", 139, 133, 62, 40},
    {566, K::RadioButton, "&Right", 145, 145, 52, 10, kStyleGroup},
    {412, K::RadioButton, "&Center", 145, 158, 52, 10},
    {885, K::GroupBox, "&Item frame", 205, 133, 62, 52},
    {197, K::RadioButton, "&None", 211, 145, 52, 10, kStyleGroup},
    {555, K::RadioButton, "&Raised", 211, 158, 52, 10},
    {556, K::RadioButton, "&Inset", 211, 171, 52, 10},
    {570, K::ColorButton, "BG", 236, 53, 48, 14},
    {572, K::ColorButton, "Text", 236, 70, 48, 14},
    {1, K::DefPushButton, "OK", 236, 7, 48, 14},
    {2, K::PushButton, "Cancel", 236, 24, 48, 14},
};
#undef JV_NUMBER

#define JV_ACC_ROW(k, label, edit, text) \
  {label, K::Static, text, 13, 103 + 15 * (k), 18, 8}, {edit, K::Edit, nullptr, 34, 101 + 15 * (k), 230, 12}

const ControlSpec kCommandPrompt[] = {
    {158, K::Static, "No. of &columns:", 7, 9, 60, 8},
    {228, K::Edit, nullptr, 70, 7, 30, 12},
    {159, K::Static, "No. of &rows:", 7, 25, 60, 8},
    {229, K::Edit, nullptr, 70, 23, 30, 12},
    {157, K::Static, "Fon&t size:", 7, 41, 60, 8},
    {422, K::ComboDropDown, nullptr, 70, 39, 50, 100},
    {404, K::GroupBox, "&Frame", 130, 7, 70, 52},
    {1074, K::RadioButton, "&None", 136, 19, 58, 10, kStyleGroup},
    {1075, K::RadioButton, "&Raised", 136, 32, 58, 10},
    {1076, K::RadioButton, "&Inset", 136, 45, 58, 10},
    {570, K::ColorButton, "BG", 7, 57, 40, 14},
    {572, K::ColorButton, "Text", 50, 57, 40, 14},
    {1077, K::CheckBox, "&Enable accelerator keys", 7, 77, 120, 10},
    {1078, K::GroupBox, "&Accelerator keys", 7, 91, 263, 72},
    JV_ACC_ROW(0, 1079, 1080, "F&1:"),
    JV_ACC_ROW(1, 1081, 1082, "F&2:"),
    JV_ACC_ROW(2, 1083, 1084, "F&3:"),
    JV_ACC_ROW(3, 1085, 1086, "F&4:"),
    {1, K::DefPushButton, "OK", 220, 7, 50, 14},
    {2, K::PushButton, "Cancel", 220, 24, 50, 14},
};
#undef JV_ACC_ROW

}  // namespace

const DialogTemplate kGrLineTemplate{159, "Line", 171, 63, kLine};
const DialogTemplate kGrRectangleTemplate{277, "Rectangle", 191, 88, kRectangle};
const DialogTemplate kGrEllipseTemplate{278, "Ellipse", 177, 68, kEllipse};
const DialogTemplate kGrMultipleChoiceTemplate{154, "Multiple Choice", 231, 223, kMultipleChoice};
const DialogTemplate kGrSystemMonitorTemplate{404, "System Monitor", 115, 42, kSystemMonitor};
const DialogTemplate kGrNumericTableTemplate{387, "Analog Numeric Table", 291, 193, kNumericTable};
const DialogTemplate kGrCommandPromptTemplate{463, "TCP/IP Command prompt", 277, 170, kCommandPrompt};
