// The templates of the text objects' dialogs of graphic blocks (Digital
// Text, Static Text, Message) and of the jump, key field and touch key.

#include "dialogs/objects/GraphicDialogTemplates.h"
#include "dialogs/objects/TemplateRows.h"

namespace {

using namespace templaterows;
using K = ControlKind;

// The adjustment and frame groups side by side from (7, y).
constexpr auto AdjustAndFrame(int y, const Choice (&frame)[3]) {
  // Both groups are 60 wide, so Adjustment spans 7 to 67 and Frame starts 5 units later at 72,
  // clear of the right column at 140. Adjustment has two radios and is 40 high, Frame has three
  // and takes 52.
  return Join(RadioGroup(410, "&Adjustment", 7, y, 60, 40, 50, {{411, "Le&ft"}, {412, "&Center"}}),
              RadioGroup(404, "&Frame", 72, y, 60, 52, 50, frame));
}
// AdjustAndFrame takes the array by reference with its size in the type, so a frame list with
// other than three choices does not compile.
constexpr Choice kFrameChoices[] = {{196, "&None"}, {553, "&Raised"}, {554, "&Inset"}};

// The colour buttons side by side and OK / Cancel below them in the right
// column from (140, y).
constexpr auto ColoursAndButtons(int y, int width) {
  // The two halves leave a gap of 4: width 64 gives 30 each, at 140 to 170 and 174 to 204. The
  // second is placed from the right edge, so an odd width widens the gap and leaves that edge
  // where it is.
  const int half = (width - 4) / 2;
  return Join(Own(Colour(570, "BG", 140, y, half), Colour(572, "Text", 140 + width - half, y, half)),
              OkCancelColumn(140, y + 21, width));
}

constexpr auto kDigitalText = Join(
    SignalGroup("Digital &signal:", 58, 66, 70, 38),
    Field(341, "Text &0:", 7, 30, 343, K::Edit, 40, 37, 164, kStyleOemFont),
    Field(342, "Text &1:", 7, 30, 344, K::Edit, 40, 51, 164, kStyleOemFont), FontSizeRow(7, 67, 40, 50),
    Own(Check(336, "&Manoeuverable", 110, 68, 80)), SecurityLevelRow(7, 83, 55, 64, 70),
    AdjustAndFrame(99, kFrameChoices), ColoursAndButtons(103, 64));

constexpr auto kStaticText =
    Join(Field(304, "&Text:", 7, 40, 296, K::Edit, 50, 7, 203, kStyleOemFont), FontSizeRow(7, 25, 40, 50),
         Own(Colour(572, "Text", 110, 24, 40)), OkCancelColumn(260, 7, 50, 18));

// The number combo 721 ends at 96 and the name list 720 starts at 99 in the same row. The list is
// sorted, so an entry's position in it cannot be taken as the library number.
constexpr auto kMessage = Join(
    SignalGroup("&Analog signal:", 58, 66, 70, 48),
    Field(719, "&Library:", 7, 55, 721, K::ComboDropDown, 66, 37, 30),
    Own(ComboList(720, 99, 37, 115, kStyleSorted | kStyleOemFont)), FontSizeRow(7, 53, 55, 66),
    Field(151, "&Positions:", 125, 40, 222, K::Edit, 168, 53, 24), SecurityLevelRow(7, 69, 55, 66, 70),
    Field(1083, "&Manoeuverable range:", 7, 80, 223, K::Edit, 90, 85, 30),
    Field(1084, "to:", 125, 12, 224, K::Edit, 140, 85, 30), AdjustAndFrame(101, kFrameChoices),
    ColoursAndButtons(105, 74));

// The jump's frame radios have no mnemonics.
constexpr Choice kJumpFrameChoices[] = {{196, "None"}, {553, "Raised"}, {554, "Inset"}};

// Control ids count only within a template: 344 is the label of the current block here but the
// edit of text 1 in Digital Text, and 342 is a combo here but a label there. The colour buttons
// stand one above the other, so ColoursAndButtons does not fit.
constexpr auto kJump = Join(
    Own(ControlSpec{344, K::Static, "Current block:", 7, 9, 55, 8, kStyleDisabled}, EditAt(223, 65, 7, 30, kStyleDisabled)),
    Field(343, "&Jump to block:", 7, 55, 342, K::ComboDropDown, 65, 23, 30),
    Own(ComboList(312, 98, 23, 96, kStyleSorted | kStyleOemFont)),
    Field(304, "&Text:", 7, 55, 296, K::Edit, 65, 39, 129, kStyleOemFont),
    Field(151, "&Positions:", 7, 55, 222, K::Edit, 65, 55, 30), FontSizeRow(100, 55, 40, 143, 51),
    AdjustAndFrame(73, kJumpFrameChoices), Own(Colour(570, "BG", 140, 73, 54), Colour(572, "Text", 140, 90, 54)),
    OkCancelColumn(140, 111, 54));

constexpr auto kKeyField = Join(Field(626, "&Nbr of fields:", 7, 55, 625, K::Edit, 65, 7, 30),
                                Own(Colour(570, "BG", 65, 25, 30)), OkCancelColumn(124, 7, 50));

// The level number combo is 629 here, not the 608 that ObjectDialogBase looks up for
// kPieceSecurityPair, so that piece cannot tie it to the names in 609. The dialog class has a pair
// member of its own, levels_.
constexpr auto kTouchKey = Join(
    Own(Static(517, "Action:", 7, 9), ControlSpec{1000, K::ComboDropList, nullptr, 70, 7, 127, 150}),
    SignalAddress(337, "Digital Signal:", 7, 60, 1001, 339, 70, 100, 23), Own(ReadOnlyEdit(340, 70, 37, 127)),
    Field(333, "Block:", 7, 60, 630, K::ComboDropDown, 70, 53, 30),
    Own(ComboList(1005, 103, 53, 94, kStyleSorted | kStyleOemFont)),
    Field(573, "Security level:", 7, 60, 629, K::ComboDropDown, 70, 69, 30, kStyleSorted),
    Own(ComboList(609, 103, 69, 94, kStyleOemFont)),
    RadioGroup(627, "Button type", 7, 87, 80, 52, 70,
               {{1008, "Circular"}, {1009, "Rectangular"}, {1010, "Invisible"}}),
    RadioGroup(671, "IO-event", 92, 87, 70, 65, 60, {{672, "Momentary"}, {673, "Toggle"}, {674, "On"}, {675, "Off"}}),
    Own(Colour(570, "BG", 7, 141, 40)), OkCancelColumn(204, 7, 50));

}  // namespace

// The first number matches the dialog class's kTemplateId and the dialog id in kClasses, 144 here.
// The width follows from the right column: 140 + 64 and a margin of 7 make 211.
const DialogTemplate kGrDigitalTextTemplate{144, "Digital Text", 211, 163, kDigitalText};
const DialogTemplate kGrStaticTextTemplate{151, "Static Text", 317, 48, kStaticText};
const DialogTemplate kGrMessageTemplate{352, "Message", 221, 161, kMessage};
const DialogTemplate kGrJumpTemplate{149, "Jump to Another Block", 201, 148, kJump};
const DialogTemplate kGrKeyFieldTemplate{315, "Key Field", 181, 58, kKeyField};
const DialogTemplate kGrTouchKeyTemplate{350, "Touch Key", 261, 158, kTouchKey};
