#pragma once
// The block manager's settings: a sheet of three pages (Block, Reference,
// Edit) over a copy of the diagram's display options. The pages are
// template tables; each check box is one row binding a control to an
// option, each colour row a label, swatch and "..." button, each font row a
// sample and "&Font..." button. OK copies the pages back into the options;
// Cancel leaves them as they were.

#include <QDialog>

#include <cstdint>
#include <functional>

#include "views/BlockDiagramLayout.h"

class QTabWidget;
class TerminalModel;

// The choosers the pages open, replaceable by tests: the colour dialog on a
// COLORREF, the font dialog on a logical font and its text colour. Both
// answer false for Cancel and then leave their arguments alone.
struct BlockManagerChoosers {
  std::function<bool(QWidget* parent, uint32_t& colorRef)> color;
  std::function<bool(QWidget* parent, FontTextProperty::LogFont& font, uint32_t& colorRef)> font;
  static BlockManagerChoosers& Current();
  static void Reset();
};

class CBlockManagerSettingsSheet : public QDialog {
 public:
  static constexpr int kCaptionId = 32912;
  enum : int { kBlockPage = 355, kReferencePage = 354, kEditPage = 356 };
  // Block page.
  enum : int {
    kShowName = 778, kNameSample = 801, kNameFont = 790, kShowNo = 779, kShowIO = 780, kNoSample = 800,
    kNoFont = 782, kBlock3D = 767, kGraphLabel = 796, kGraphSwatch = 528, kGraphButton = 792,
    kTextLabel = 797, kTextSwatch = 529, kTextButton = 793, kSystemLabel = 798, kSystemSwatch = 530,
    kSystemButton = 794, kPseudoLabel = 799, kPseudoSwatch = 531, kPseudoButton = 795
  };
  // Reference page (its "3D effects" has the Block page's id 767 too).
  enum : int { kOrthogonal = 760, kStraight = 761, kRef3D = 767, kToLower = 762, kToSame = 763, kToHigher = 764 };
  // Edit page.
  enum : int { kDelRef = 783, kInsertKeyField = 784, kDelKeyField = 785 };

  // The sheet over the options (a copy is edited); the terminal decides
  // whether the key field options are offered.
  CBlockManagerSettingsSheet(const BlockDiagramDisplay& display, TerminalModel* terminal, QWidget* parent = nullptr);

  // The page of a template id, and a control on it.
  QWidget* Page(int pageId) const;
  QWidget* Control(int pageId, int id) const;
  // The options as the pages hold them now.
  const BlockDiagramDisplay& Values() const { return values_; }
  // Whether the key field options are offered on this terminal.
  static bool OffersKeyFieldOptions(TerminalModel* terminal);

  void accept() override;
  // Runs the sheet on the layout's options; on OK they are copied back.
  static bool Run(BlockDiagramDisplay& display, TerminalModel* terminal, QWidget* parent);

 private:
  void Load();
  void Take();
  void Apply3DRule();
  void ShowColors();
  void ShowSamples();

  BlockDiagramDisplay values_;
  TerminalModel* terminal_;
  QTabWidget* tabs_ = nullptr;
  QWidget* pages_[3] = {};
};
