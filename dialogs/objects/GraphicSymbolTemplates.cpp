// The templates of the symbol objects' dialogs: Digital Symbol, Multisymbol,
// Static Symbol and OBC.

#include "dialogs/objects/GraphicDialogTemplates.h"
#include "dialogs/objects/TemplateRows.h"

namespace {

using namespace templaterows;
using K = ControlKind;

// A symbol's label and its (sorted, editable) combo box.
constexpr auto SymbolField(int label, const char* text, int x, int labelWidth, int combo, int comboX, int y,
                           int width) {
  // The list is sorted by the control itself, so the order in which names are added does not
  // decide their position.
  return Field(label, text, x, labelWidth, combo, K::ComboDropDown, comboX, y, width, kStyleSorted);
}

// OFF stands above ON although its identifiers are the higher ones (418 and 419 against 416 and
// 417); the field rows of the dialog rely on exactly this pairing. The preview frame ends at x
// 279, flush with the button row.
constexpr auto kDigitalSymbol = Join(
    SignalGroup("Digital &signal:", 60, 70, 100, 36, 40, 7, 15),
    SymbolField(418, "Symbol O&FF:", 7, 50, 419, 60, 40, 80), SymbolField(416, "Symbol &ON:", 7, 50, 417, 60, 56, 80),
    Own(Check(336, "&Manoeuverable", 7, 74, 80)), SecurityLevelRow(7, 90, 55, 64, 58),
    Own(ControlSpec{514, K::Frame, nullptr, 156, 40, 123, 72}), OkCancel(279, 117));

// A move signal's lines at y: its address, the data-type list hidden after
// "I/O" and the comment below.
constexpr auto MoveSignal(int label, const char* text, int edit, int browse, int type, int comment, int y) {
  // With y = 37 the address is at 37 and the comment at 51. The type list (202 + 52) and the
  // comment (72 + 182) both end at x 254. The list starts hidden, so a terminal without signal
  // data types shows no gap in function, only the address.
  return Join(SignalAddress(label, text, 7, 62, edit, browse, 72, 100, y),
              Own(ControlSpec{type, K::ComboDropList, nullptr, 202, y, 52, 80, kStyleHidden},
                  ReadOnlyEdit(comment, 72, y + 14, 182)));
}
// Symbol k of the multisymbol: "Symbol &k:" and its combo box.
constexpr auto SymbolRow(int k, int label, int combo) {
  constexpr const char* kTexts[] = {"Symbol &0:", "Symbol &1:", "Symbol &2:", "Symbol &3:",
                                    "Symbol &4:", "Symbol &5:", "Symbol &6:", "Symbol &7:"};
  // Rows are 14 units apart from y 99, so symbol 7 is at 197. As in any constexpr use, k beyond 7
  // would not compile.
  return SymbolField(label, kTexts[k], 7, 40, combo, 50, 99 + 14 * k, 70);
}

// Only row 0 has its label numbered below its combo. These pairs must match kMultiFields, or a
// name would be loaded into the wrong control.
constexpr auto kMultisymbol = Join(
    SignalGroup("Analog &signal:", 62, 72, 100, 52), MoveSignal(341, "Mo&ve signal:", 342, 343, 1059, 345, 37),
    MoveSignal(344, "Move &Y signal:", 346, 347, 1351, 349, 67), SymbolRow(0, 416, 417), SymbolRow(1, 419, 418),
    SymbolRow(2, 421, 420), SymbolRow(3, 423, 422), SymbolRow(4, 425, 424), SymbolRow(5, 427, 426),
    SymbolRow(6, 429, 428), SymbolRow(7, 431, 430), Own(ControlSpec{514, K::Frame, nullptr, 128, 99, 126, 92}),
    OkCancel(254, 197));

constexpr auto kStaticSymbol = Join(SymbolField(420, "&Symbol:", 7, 36, 421, 46, 7, 80),
                                    Own(ControlSpec{514, K::Frame, nullptr, 134, 7, 98, 79}),
                                    OkCancelColumn(239, 7, 50));

// The options group spans y 101 to 195 and encloses everything from the check to the ON code at
// 173. The preview frame beside it has the same top and height.
constexpr auto kObc = Join(
    SignalAddress(337, "Signal:", 7, 40, 338, 339, 76, 85, 7), Own(ReadOnlyEdit(340, 76, 21, 112)),
    Field(649, "Signal Mask (hex):", 7, 66, 638, K::Edit, 76, 37, 40),
    SymbolField(648, "Symbol OFF:", 7, 66, 639, 76, 53, 70), SymbolField(647, "Symbol ON:", 7, 66, 640, 76, 69, 70),
    SecurityLevelRow(7, 85, 66, 76, 83),
    Own(Group(646, "Manouver options", 7, 101, 181, 94), Check(336, "Manouverable:", 13, 113, 80)),
    SignalAddress(643, "Command Signal:", 13, 60, 651, 652, 76, 80, 127), Own(ReadOnlyEdit(653, 76, 141, 107)),
    Field(644, "Code OFF:", 13, 60, 654, K::Edit, 76, 157, 40), Field(645, "Code ON:", 13, 60, 655, K::Edit, 76, 173, 40),
    Own(ControlSpec{514, K::Frame, nullptr, 193, 101, 51, 94}), OkCancelColumn(194, 7, 50));

}  // namespace

// The identifiers equal the kTemplateId of the dialog classes (145, 143, 153, 321), so the two
// have to change together.
const DialogTemplate kDigitalSymbolTemplate{145, "Digital Symbol", 286, 138, kDigitalSymbol};
const DialogTemplate kMultisymbolTemplate{143, "Multisymbol", 261, 218, kMultisymbol};
const DialogTemplate kStaticSymbolTemplate{153, "Static Symbol", 296, 93, kStaticSymbol};
const DialogTemplate kObcTemplate{321, "OBC", 251, 202, kObc};
