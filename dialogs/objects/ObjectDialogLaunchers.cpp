/*
 * Holds the table of object classes that have a property dialog and registers the launchers that
 * open the dialogs. The two are separate: registration walks the contributed ObjectLauncherRows
 * and not the table, so a new class needs a row there as well as an entry here.
 */
#include "dialogs/objects/ObjectDialogLaunchers.h"

#include "dialogs/objects/OffsetGainDialog.h"

namespace {

// Captions repeat, so the type id tells entries apart: 59 and 37 are both Digital Text, with
// dialogs 128 and 144.
constexpr ObjectDialogEntry kClasses[] = {
    {56, 127, "Analog Numeric"},
    {57, 346, "Bar Graph"},
    {58, 130, "Date and Time"},
    {59, 128, "Digital Text"},
    {61, 129, "Jump to Another Block"},
    {62, 132, "Multiple Choice"},
    {65, 136, "Text"},
    {96, 399, "Message"},
    {23, 348, "Alarmbanner"},
    {24, 140, "Analog Bar Graph"},
    {25, 269, "Analog fill"},
    {26, 139, "Analog Numeric"},
    {27, 141, "Analog Slide"},
    {28, 142, "Analog Speedometer"},
    {29, 137, "Analog VU"},
    {30, 158, "Arc"},
    {31, 156, "Ascii"},
    {32, 147, "Analog Clock"},
    {33, 148, "Digital Clock"},
    {34, 347, "Diagram"},
    {35, 146, "Digital Fill"},
    {36, 145, "Digital Symbol"},
    {37, 144, "Digital Text"},
    {39, 278, "Ellipse"},
    {40, 149, "Jump to Another Block"},
    {43, 315, "Key Field"},
    {44, 159, "Line"},
    {45, 154, "Multiple Choice"},
    {46, 143, "Multisymbol"},
    {47, 387, "Analog Numeric Table"},
    {48, 321, "OBC"},
    {49, 277, "Rectangle"},
    {50, 153, "Static Symbol"},
    {51, 151, "Static Text"},
    {52, 350, "Touch Key"},
    {53, 404, "System Monitor"},
    {54, 138, "Trend"},
    {55, 463, "TCP/IP Command prompt"},
    {95, 352, "Message"},
};

}  // namespace

std::span<const ObjectDialogEntry> ObjectDialogClasses() { return kClasses; }

void RegisterObjectDialogs() {
  for (const ObjectLauncherRow& row : ObjectLauncherRows()) RegisterObjectDialogLauncher(row.typeId, row.launch);
  // The calculator belongs to no object type and is run by id, so no launcher row covers it.
  RegisterOffsetGainDialog();
}
