// The templates of the drawing primitives' dialogs (Line, Rectangle,
// Ellipse) and of Multiple Choice, System Monitor, Analog Numeric Table and
// TCP/IP Command prompt.

#include "dialogs/objects/GraphicDialogTemplates.h"
#include "dialogs/objects/TemplateRows.h"

namespace {

using namespace templaterows;
using K = ControlKind;

// The pattern combo and the line width edit of the drawing primitives, the
// controls at controlX.
constexpr auto PatternAndWidth(int label, const char* text, int combo, int labelWidth, int controlX,
                               int comboWidth) {
  // The pattern label and combo take their identifiers from the caller, while the line width pair
  // is fixed at 158 and 222 on y 23. The combo stands at controlX on the row above, y 7, so both
  // controls share one left edge; a change of labelWidth has to leave room for the label before
  // controlX.
  return Join(Field(label, text, 7, labelWidth, combo, K::ComboDropDown, controlX, 7, comboWidth, kStyleSorted),
              Field(158, "&Line width:", 7, labelWidth, 222, K::Edit, controlX, 23, 30));
}

// Join concatenates the pieces and Own wraps single controls so that they can be joined as one
// piece. The button column starts at 125 and is 40 wide, so it ends at 165 of the dialog's 171
// units.
constexpr auto kLine = Join(PatternAndWidth(424, "Line &pattern:", 425, 50, 60, 60), Own(Colour(567, "FG", 60, 41, 30)),
                            OkCancelColumn(125, 7, 40));

// The frame group spans y 57 to 83 (57 + 26), and its three radios at y 69 lie inside it. Moving
// the group means moving the radios too, because their positions are dialog coordinates and not
// relative to the group.
constexpr auto kRectangle =
    Join(PatternAndWidth(157, "&Pattern:", 415, 45, 55, 70),
         Own(Check(395, "Filled", 7, 41, 45), Colour(567, "FG", 55, 39, 30), Group(404, "&Frame", 7, 57, 130, 26),
             Radio(196, "&None", 13, 69, true, 36), Radio(553, "&Raised", 52, 69, false, 42),
             Radio(554, "&Inset", 97, 69, false, 36)),
         OkCancelColumn(141, 7, 44));

constexpr auto kEllipse = Join(PatternAndWidth(157, "&Pattern:", 415, 45, 55, 65),
                               Own(Check(395, "&Filled", 7, 43, 45), Colour(567, "FG", 55, 41, 30)),
                               OkCancelColumn(127, 7, 44));

// Choice k: its label "&k:", the text edit and its "Man. " check.
constexpr std::array<ControlSpec, 3> ChoiceRow(int k, int label, int edit, int check) {
  // k must be 0 to 7. The rows are built inside a constexpr value, so an index past the eight
  // texts fails to compile instead of reading beyond the array.
  constexpr const char* kTexts[] = {"&0:", "&1:", "&2:", "&3:", "&4:", "&5:", "&6:", "&7:"};
  // Rows are 14 units apart. For k = 3 the label is at y 91, the edit at 89 and the check at 90,
  // the small offsets lining up controls of different heights. The edit is 12 high, which leaves 2
  // units before the next row.
  return {{{label, K::Static, kTexts[k], 7, 49 + 14 * k, 14, 8},
           {edit, K::Edit, nullptr, 23, 47 + 14 * k, 100, 12, kStyleOemFont},
           Check(check, "Man. ", 127, 48 + 14 * k, 38)}};
}

// The identifiers follow no single formula over k (the edits run 343, 344, then 398, 400 and on),
// so each row passes its own three. The last edit ends at y 157, just above the font size row at
// 163.
constexpr auto kMultipleChoice =
    Join(SignalGroup("&Analog signal:", 58, 66, 80, 48), Own(Static(304, "Text:", 23, 37, 30)),
         ChoiceRow(0, 341, 343, 395), ChoiceRow(1, 342, 344, 397), ChoiceRow(2, 345, 398, 399),
         ChoiceRow(3, 346, 400, 401), ChoiceRow(4, 347, 402, 403), ChoiceRow(5, 348, 404, 405),
         ChoiceRow(6, 349, 406, 407), ChoiceRow(7, 350, 408, 409),
         RadioGroup(412, "&Adjustment", 170, 37, 54, 40, 44, {{413, "Le&ft"}, {414, "&Center"}}),
         FrameRadios(416, "&Frame", 170, 80, 54, 44),
         Own(Colour(570, "BG", 170, 137, 54), Colour(572, "Text", 170, 155, 54)), FontSizeRow(7, 163, 55, 66),
         SecurityLevelRow(7, 179, 55, 66, 70), OkCancel(224, 202));

constexpr auto kSystemMonitor =
    Join(Own(Colour(572, "Text", 7, 7, 40), Colour(570, "BG", 7, 24, 40)), OkCancelColumn(58, 7, 50));

// A label and its number edit in the left (x 7) or right (x 105) column.
constexpr auto Number(int label, const char* text, int edit, int x, int y) {
  // The edit starts 57 units after its label and is 35 wide. In the left column that is x 64 to
  // 99, which ends before the right column begins at 105.
  return Field(label, text, x, 55, edit, K::Edit, x + 57, y, 35);
}

// The font size and security level controls at x 64 and 162 continue the two number columns. Below
// them four radio groups, each 62 wide, stand 66 apart. Two of these are frame groups, so each is
// given its own radio identifiers (886 to 888, and 197, 555, 556) to keep them distinct within the
// dialog.
constexpr auto kNumericTable = Join(
    SignalGroup("Analog &signal:", 58, 66, 70, 30, 30), Number(158, "&X-size:", 228, 7, 37),
    Number(159, "&Y-size", 229, 105, 37), Number(151, "&Positions:", 222, 7, 53), Number(152, "&Decimals:", 223, 105, 53),
    Number(153, "M&inimum value:", 224, 7, 69), Number(154, "M&aximum value:", 225, 105, 69),
    Number(155, "&Offset:", 226, 7, 85), Number(156, "&Gain:", 227, 105, 85),
    Own(ControlSpec{342, K::PushButton, "OGC", 201, 85, 30, 12}), FontSizeRow(7, 101, 55, 64, 38),
    SecurityLevelRow(105, 101, 55, 162, 40),
    Own(Check(336, "&Manoeuverable", 7, 119, 70), Check(341, "&Zero fill", 80, 119, 50)),
    RadioGroup(348, "&Direction", 7, 133, 62, 40, 52, {{567, "&Vertical"}, {413, "&Horizontal"}}),
    FrameRadios(884, "Ta&ble frame", 73, 133, 62, 52, 886, 887, 888),
    RadioGroup(410, "&Adjustment", 139, 133, 62, 40, 52, {{566, "&Right"}, {412, "&Center"}}),
    FrameRadios(885, "&Item frame", 205, 133, 62, 52, 197, 555, 556),
    Own(Colour(570, "BG", 236, 53, 48), Colour(572, "Text", 236, 70, 48)), OkCancelColumn(236, 7, 48));

// Accelerator key k: its label and the text edit.
constexpr auto AcceleratorRow(int k, int label, int edit, const char* text) {
  // Keys are 15 units apart, and the edit sits 2 above its label. For k = 3 that gives y 148 and
  // 146, still inside the surrounding group, which ends at 163.
  return Own(ControlSpec{label, K::Static, text, 13, 103 + 15 * k, 18, 8}, EditAt(edit, 34, 101 + 15 * k, 230));
}

// Control identifiers need to be unique only within one dialog: 158 and 228 are the column count
// here and the X-size in the numeric table.
constexpr auto kCommandPrompt =
    Join(Field(158, "No. of &columns:", 7, 60, 228, K::Edit, 70, 7, 30),
         Field(159, "No. of &rows:", 7, 60, 229, K::Edit, 70, 23, 30), FontSizeRow(7, 39, 60, 70),
         FrameRadios(404, "&Frame", 130, 7, 70, 58, 1074, 1075, 1076),
         Own(Colour(570, "BG", 7, 57, 40), Colour(572, "Text", 50, 57, 40),
             Check(1077, "&Enable accelerator keys", 7, 77, 120), Group(1078, "&Accelerator keys", 7, 91, 263, 72)),
         AcceleratorRow(0, 1079, 1080, "F&1:"), AcceleratorRow(1, 1081, 1082, "F&2:"),
         AcceleratorRow(2, 1083, 1084, "F&3:"), AcceleratorRow(3, 1085, 1086, "F&4:"), OkCancelColumn(220, 7, 50));

}  // namespace

// The numbers are the template's identifier, then its width and height. The control lists are
// constexpr and therefore complete before these objects are built, whatever order the program's
// files are initialised in.
const DialogTemplate kGrLineTemplate{159, "Line", 171, 63, kLine};
const DialogTemplate kGrRectangleTemplate{277, "Rectangle", 191, 88, kRectangle};
const DialogTemplate kGrEllipseTemplate{278, "Ellipse", 177, 68, kEllipse};
const DialogTemplate kGrMultipleChoiceTemplate{154, "Multiple Choice", 231, 223, kMultipleChoice};
const DialogTemplate kGrSystemMonitorTemplate{404, "System Monitor", 115, 42, kSystemMonitor};
const DialogTemplate kGrNumericTableTemplate{387, "Analog Numeric Table", 291, 193, kNumericTable};
const DialogTemplate kGrCommandPromptTemplate{463, "TCP/IP Command prompt", 277, 170, kCommandPrompt};
