#pragma once
// The main frame's palettes of the graphic block editor: the graphic block
// palette (the tools, the pattern, line width and font size combos, the
// block, foreground and background colour buttons and "Library"), the
// floating graphic palette (the 3D rectangles, placed beside it when the
// decorations tool shows it) and the align palette (shown while two or
// more objects are selected). Their controls go to the graphic block
// editor of the active child frame, which the editor answers through
// GraphicAttributeTarget; the editor in turn shows its selection's
// attributes on them.

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class PaletteBar;
class PaletteColorButton;
class QComboBox;
class QPushButton;
class QRect;
class QWidget;
class ToolBarOwner;

// What the graphic block editor does for the palettes' controls.
class GraphicAttributeTarget {
 public:
  virtual ~GraphicAttributeTarget() = default;
  // The entry texts of the pattern and font size combos, the line width as
  // a number, the colour numbers of the buttons.
  virtual void OnPatternCombo(const std::string& text) = 0;
  virtual void OnLineWidthCombo(int width) = 0;
  virtual void OnFontSizeCombo(const std::string& text) = 0;
  virtual void OnBlockColor(uint32_t colour) = 0;
  virtual void OnForegroundColor(uint32_t colour) = 0;
  virtual void OnBackgroundColor(uint32_t colour) = 0;
  // For the align palette: how many objects are selected, and whether a
  // new object waits to be placed.
  virtual int GetSelectionCount() const = 0;
  virtual bool IsPlacementPending() const = 0;
  // The editor shows its selection on the palettes (and which of them).
  virtual void UpdateToolbarState() = 0;
};

// The attributes the palettes show (an empty font size, a pattern or line
// width of 0 and kNoColor mean "several values").
struct GraphicPaletteAttributes {
  std::string fontSize;
  int pattern = 0;
  int lineWidth = 0;
  uint32_t background = 0xFFFF;
  uint32_t foreground = 0xFFFF;
  uint32_t block = 0xFFFF;
};

class GraphicPalettes : public QObject {
 public:
  GraphicPalettes();
  ~GraphicPalettes() override;

  // Creates the three palettes hidden, at their saved places (when the
  // saved screen size is the present one) or their default places; the
  // buttons' commands go to the owner. False when a palette or control
  // cannot be made.
  bool Create(QWidget* frame, ToolBarOwner* owner, bool useSavedPlaces);

  PaletteBar* GraphicBlockPalette() const { return graphic_; }
  PaletteBar* FloatingPalette() const { return floating_; }
  PaletteBar* AlignPalette() const { return align_; }
  PaletteBar* DiagramPalette() const { return diagram_; }
  QComboBox* PatternCombo() const { return pattern_; }
  QComboBox* LineWidthCombo() const { return lineWidth_; }
  QComboBox* FontSizeCombo() const { return fontSize_; }
  PaletteColorButton* BlockColorButton() const { return blockColor_; }
  PaletteColorButton* ForegroundButton() const { return foreground_; }
  PaletteColorButton* BackgroundButton() const { return background_; }
  QPushButton* LibraryButton() const { return library_; }

  // Moves the graphic block, align and diagram palettes to their places:
  // saved ones when useSavedPlaces (kept on the screen), else by their
  // default rules in the area (the main window's part of the screen).
  void Place(const QRect& area, const QRect& screen, bool useSavedPlaces);

  // The wanted visibility of the graphic block and align palettes (show,
  // the frame's options, an active child frame that is not minimised, the
  // editor's selection) and of the floating palette.
  void ShowGraphicTools(bool show);
  void ShowGraphicPalette(bool show);
  // The block manager's palette: shown with its option ("ShowDiagramPalette")
  // while an active child frame is not minimised.
  void ShowDiagramTools(bool show);
  void HideAll();
  // The font size choices of the current terminal.
  void FillFontSizes();
  // The selection's attributes on the combos and buttons.
  void ShowAttributes(const GraphicPaletteAttributes& attributes);
  // Every palette button's enabled and checked state from its owner.
  void UpdateButtons();

  // The buttons of each palette, in order.
  static const std::vector<uint32_t>& GraphicBlockButtons();
  static const std::vector<uint32_t>& FloatingButtons();
  static const std::vector<uint32_t>& AlignButtons();
  static const std::vector<uint32_t>& DiagramButtons();

 private:
  void ColourPicked(PaletteColorButton* button);
  GraphicAttributeTarget* Target() const;
  bool ActiveFrameShown() const;

  PaletteBar* graphic_ = nullptr;
  PaletteBar* floating_ = nullptr;
  PaletteBar* align_ = nullptr;
  PaletteBar* diagram_ = nullptr;
  QComboBox* pattern_ = nullptr;
  QComboBox* lineWidth_ = nullptr;
  QComboBox* fontSize_ = nullptr;
  PaletteColorButton* blockColor_ = nullptr;
  PaletteColorButton* foreground_ = nullptr;
  PaletteColorButton* background_ = nullptr;
  QPushButton* library_ = nullptr;
  QWidget* frame_ = nullptr;
  const void* fontsFor_ = nullptr;  // the terminal the font sizes are of
};

// The show operations of the graphic block editor's palettes on the main
// frame (nothing while the tool windows are suspended or without a main
// frame).
void ShowGraphicTools(bool show);
void ShowGraphicPalette(bool show);
void ShowDiagramTools(bool show);
// After a terminal change: the font sizes of the new terminal, then the
// palettes of the active view kind.
void UpdateToolWindows();
// The palettes' glyph strips: 155 (graphic block, 16 x 15), 270 (floating,
// 32 x 30), 331 (align, 16 x 15) and 387 (diagram, 16 x 15), one glyph per
// button.
class QImage;
QImage GraphicPaletteStrip(int bitmapId);
