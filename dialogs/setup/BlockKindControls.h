#pragma once
// The block kind, block width and screen size controls that the Block
// Header and Create new block dialogs share: the "Block type" radios (321
// graphic, 320 text), the "Block width" radios (226 EOL, 227 the terminal's
// columns) and the "Screen size" radios (228 first size, 229 second size,
// 230 "Report"), with what the terminal allows of each and how the choice
// is stored into a text block.

#include <cstdint>

class DBlock;
class DBlockContainer;
class DTextBlock;
class QWidget;

// The text screen of the current terminal as the two dialogs see it.
struct BlockTextScreen {
  bool graphicScreen = false;  // the terminal's screen is graphic
  int columns = 0, rows = 0;   // the first text size
  bool secondSize = false;     // the terminal has a second text size
  int secondColumns = 0, secondRows = 0;
  bool printerPort = false;    // "EOL" is a choice only with a printer port
  bool keyFields = false;      // the terminal has key fields
  // The screen of the current terminal (all empty without one).
  static BlockTextScreen Current();
  // The second size differs from the first (else its radio stays hidden).
  bool SecondSizeDiffers() const { return secondSize && (secondColumns != columns || secondRows != rows); }
};

class BlockKindControls {
 public:
  enum : int {
    kTypeGroup = 324, kGraphic = 321, kText = 320,
    kWidthGroup = 323, kEol = 226, kFixed = 227,
    kSizeGroup = 325, kFirstSize = 228, kSecondSize = 229, kReport = 230,
  };
  // Choices of the radio groups.
  enum WidthChoice : int { kWidthEol = 0, kWidthFixed = 1 };
  enum SizeChoice : int { kSizeFirst = 0, kSizeSecond = 1, kSizeReport = 2 };

  // The screen is the dialog's own, read again in its pre-init.
  BlockKindControls(QWidget& dialog, const BlockTextScreen& screen) : dialog_(dialog), screen_(screen) {}

  // The texts the terminal gives 227 (its columns), 228 and 229 ("rows x
  // columns" of each size).
  void SetSizeLabels() const;
  void ShowType(bool on) const;
  void ShowWidth(bool on) const;
  // The screen-size group; 229 only when the second size differs.
  void ShowScreenSize(bool on) const;

  // The graphic choice: the width radios off and unchecked, the sizes hidden.
  void ChooseGraphic() const;
  // The text choice as a fresh text block of the terminal allows it.
  void ChooseText() const;
  // An existing (or loaded) text block's width and screen-size radios.
  void ShowTextBlock(DTextBlock& block) const;
  // A new block on a text terminal or with a system number: a text block
  // of fixed width ("EOL" only with a printer port).
  void ShowNewTextOnly() const;
  // The screen-size radio of the block's size (none for a size the
  // terminal has no radio for).
  void CheckScreenSizeOf(DTextBlock& block) const;
  // The radio of the size a fresh text block has on the terminal (its
  // block rules' default), where the terminal offers a choice.
  void CheckDefaultScreenSize() const;

  bool GraphicChecked() const;
  int Width() const;  // WidthChoice, -1 for none
  int Size() const;   // SizeChoice, -1 for none

  // The width and the screen size of a text block as chosen: the fixed
  // width is the terminal's columns unless the block has a screen size;
  // the screen size is the chosen size's code, "Report" code 1, and 0 on a
  // terminal without a second size.
  static void StoreWidth(DTextBlock& block, int widthChoice, int columns);
  static void StoreScreenSize(DTextBlock& block, int sizeChoice, const BlockTextScreen& screen);

 private:
  void Enable(int id, bool on) const;
  void Check(int id, bool on) const;
  void Show(int id, bool on) const;

  QWidget& dialog_;
  const BlockTextScreen& screen_;
};

// The current project's block container, or null.
DBlockContainer* CurrentBlockContainer();
// The first number no block of the current project holds (0 without one).
uint32_t FirstFreeBlockNumber();
// "Selected block already exists!" ("Warning") with the focus back on the
// number's edit.
void RefuseTakenBlockNumber(QWidget* numberEdit);

// The template rows of the three groups, side by side from y (the groups
// 56 units high): the Block Header and Create new block templates share
// them; eol is the text of 226.
#define JV_BLOCK_KIND_ROWS(y, eol)                                                                           \
  {BlockKindControls::kTypeGroup, ControlKind::GroupBox, "Block type", 5, y, 50, 56},                         \
      {BlockKindControls::kGraphic, ControlKind::RadioButton, "&Graphic", 10, (y) + 14, 42, 10, kStyleGroup}, \
      {BlockKindControls::kText, ControlKind::RadioButton, "&Text", 10, (y) + 29, 42, 10},                    \
      {BlockKindControls::kWidthGroup, ControlKind::GroupBox, "Block width", 60, y, 50, 56},                  \
      {BlockKindControls::kEol, ControlKind::RadioButton, eol, 65, (y) + 14, 42, 10, kStyleGroup},            \
      {BlockKindControls::kFixed, ControlKind::RadioButton, "&20", 65, (y) + 29, 42, 10},                     \
      {BlockKindControls::kSizeGroup, ControlKind::GroupBox, "Screen size", 115, y, 110, 56},                 \
      {BlockKindControls::kFirstSize, ControlKind::RadioButton, "8 lines * 40 characters", 120, (y) + 14, 100, \
       10, kStyleGroup},                                                                                     \
      {BlockKindControls::kSecondSize, ControlKind::RadioButton, "4 lines * 20 characters", 120, (y) + 29,    \
       100, 10},                                                                                             \
      {BlockKindControls::kReport, ControlKind::RadioButton, "Report", 120, (y) + 44, 100, 10}
