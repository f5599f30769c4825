#pragma once
// A toolbar that draws its own push buttons: the glyphs come from one strip
// of 16-colour images whose black, greys and white take the system's 3D
// colours; checked buttons are dithered, disabled ones embossed. The bar
// tracks the mouse itself: while a button is held the owner shows its
// prompt, and releasing it over the button sends the command.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "ui/CommandTarget.h"

// Style and state bits of a button.
enum : uint32_t {
  kTbSeparator = 0x00000001,
  kTbCheckBox = 0x00000002,
  kTbChecked = 0x00010000,
  kTbPressed = 0x00020000,
  kTbDisabled = 0x00040000,
  kTbIndeterminate = 0x00100000,
};
// Alignment bits of a bar's style: top or bottom makes it horizontal.
enum : uint32_t { kBarAlignTop = 0x2000, kBarAlignBottom = 0x8000, kBarHideInPlace = 0x0008 };
constexpr int kStandardToolBarId = 0xE800;
// The idle prompt of the status bar ("Ready").
constexpr int kIdlePromptId = 0xE001;

// The 3D colours the toolbars draw with, from the application palette.
struct ToolBarGlobalData {
  int borderX = 2;
  int borderY = 2;
  QColor face, shadow, highlight, text, frame;
  void UpdateSysColors();
  static ToolBarGlobalData& Get();
};

struct ToolBarButton {
  uint32_t id = 0;
  uint32_t style = 0;
  int image = 0;  // glyph index; a separator's width
};

// What the owner of a bar does for it: shows a command's prompt in the
// status bar (kIdlePromptId: the idle prompt), runs a command, and gives a
// command's state.
class ToolBarOwner {
 public:
  virtual ~ToolBarOwner() = default;
  virtual void SetMessageString(int stringId) = 0;
  virtual void OnToolBarCommand(int id) = 0;
  // False when the owner does not know the command (it stays as it is).
  virtual bool UpdateToolBarCommand(int id, CommandState& state) = 0;
};

class COldToolBar : public QWidget {
 public:
  explicit COldToolBar(QWidget* parent = nullptr);
  ~COldToolBar() override;

  bool Create(QWidget* parent, uint32_t style, int id);
  void SetOwner(ToolBarOwner* owner) { owner_ = owner; }
  ToolBarOwner* GetOwner() const { return owner_; }
  uint32_t GetBarStyle() const { return style_; }
  bool IsHorizontal() const { return style_ & (kBarAlignTop | kBarAlignBottom); }

  void SetSizes(QSize button, QSize image);
  QSize GetButtonSize() const { return button_; }
  QSize GetImageSize() const { return image_; }
  // The strip: glyphs side by side, each image-width wide, with a colour
  // table of 16 entries; its black, dark grey, light grey and white become
  // button text, shadow, face and highlight. False for a null image.
  bool LoadBitmap(const QImage& strip);
  const QImage& GetImageWell() const { return well_; }
  // Null ids leave the entries for SetButtonInfo; otherwise each id is a
  // button with the next glyph and each 0 a separator of the default gap
  // plus twice the shared border.
  bool SetButtons(const uint32_t* ids, int count);
  void SetButtonInfo(int index, uint32_t id, uint32_t style, int image);
  ToolBarButton GetButtonInfo(int index) const { return buttons_[static_cast<size_t>(index)]; }
  uint32_t GetButtonStyle(int index) const { return buttons_[static_cast<size_t>(index)].style; }
  void SetButtonStyle(int index, uint32_t style);
  int GetCount() const { return static_cast<int>(buttons_.size()); }
  int CommandToIndex(uint32_t id) const;

  virtual QRect GetItemRect(int index) const;
  virtual int HitTest(QPoint point) const;
  // The bar's size: not stretched, its length from its entries and its
  // thickness from the button size, both with the insets.
  QSize CalcFixedLayout(bool stretch, bool horizontal) const;
  // Insets of the inside rectangle.
  QMargins Insets() const { return QMargins(leftBorder_, topBorder_, rightBorder_, bottomBorder_); }
  int GetSharedBorder() const { return sharedX_; }
  int GetDefaultGap() const { return gap_; }
  int GetCapturedIndex() const { return captured_; }

  // Asks the owner for every button's state (enabled, checked).
  void OnUpdateCmdUI();
  void UpdateButton(int index);

  // Draws one button into the bar's picture.
  void DrawButton(QImage& canvas, int x, int y, int image, uint32_t style) const;
  // The bar's picture (tests look at its pixels).
  QImage Render();

  QSize sizeHint() const override { return CalcFixedLayout(false, IsHorizontal() || !style_); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // Draws the borders and the buttons.
  virtual void DoPaint(QImage& canvas);
  // The control bar's own borders.
  void DrawBorders(QImage& canvas);
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;
  // Cancel mode: the held button is let go.
  void CancelMode();
  // The mouse went elsewhere while a button was held: it is let go and the
  // owner shows the idle prompt.
  void LoseCapture();
  void Prompt(int id);
  int Extent(const ToolBarButton& b) const;

  int leftBorder_ = 2;
  int rightBorder_ = 2;
  int topBorder_ = 3;
  int bottomBorder_ = 3;

 private:
  std::vector<bool> Mask(int image, int ox, int oy, bool highlightPass, bool shadowPass) const;
  // Paints the pixels of (x, y, w, h) whose mask bit is whereSet: the solid
  // colour, or without one the dither of face and highlight.
  void Apply(const std::vector<bool>& mask, QImage& target, int x, int y, int w, int h, bool whereSet,
             const QColor* solid) const;

  ToolBarOwner* owner_ = nullptr;
  uint32_t style_ = 0;
  QSize button_{23, 22};
  QSize image_{16, 15};
  int sharedX_ = 0;
  int sharedY_ = 0;
  int gap_ = 8;
  QImage source_;  // the strip as loaded
  QImage well_;    // in the system colours
  std::vector<ToolBarButton> buttons_;
  int captured_ = -1;
  bool capture_ = false;  // the bar holds the mouse for the captured button
};
