#pragma once
// Front panels: the terminal's front around its screen (keys, LEDs and the
// label fields that carry the text strips), drawn around a graphic block,
// hit-tested for tool tips and double clicks, and printed as strips to cut
// out. Every family's panel is one FrontPanel described by a layout table;
// the picture is drawn from the layout, so no bitmaps are needed.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

class QPainter;
class DTextStripContainer;
class TerminalModel;

struct PanelRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool Contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// One key or LED of a layout.
struct PanelSpot {
  int number;
  PanelRect rect;
};

// One label field of a layout: its panel rectangle, its print rectangle in
// millimetres and the LED and function key it labels (-1: none).
struct PanelLabelRow {
  int number;
  PanelRect rect;
  PanelRect print;
  int led;
  int key;
};

struct PanelLayout {
  const char* name;         // the family ("R900 VT")
  const char* registryKey;  // shared under this name; null: one panel per model
  int bitmap;               // the picture's resource number
  int scale;                // the picture is kept at this scale (1, 2 or 4)
  double margins[4];        // left, top, right, bottom, in panel units
  bool verticalStrips;      // strip copies below each other, else side by side
  bool turnedStripTexts;    // printed strip texts run at 270 degrees (its own panel class)
  std::span<const PanelSpot> keys;
  std::span<const PanelSpot> leds;
  std::span<const PanelLabelRow> labels;
  std::span<const PanelRect> outlines;
};

// The thirteen layouts; null for a name without one.
std::span<const PanelLayout> FrontPanelLayouts();
const PanelLayout* FindPanelLayout(std::string_view name);
// The layout of a terminal model's family; null when it has no front panel.
const PanelLayout* PanelLayoutOfModel(const TerminalModel& model);

struct FrontPanelItem {
  int number = 0;
  PanelRect rect;    // panel units
  PanelRect second;  // a label's print rectangle or an outline, in mm
  int led = -1;
  int key = -1;
};

// What the graphic editor tells the panel and does for it: the project's
// keys, LEDs and blocks as the current block sees them, and the editors a
// double click opens.
class FrontPanelHost {
 public:
  struct KeyInfo {
    int function = 0;          // 1: signal, 11: block jump
    std::string functionText;  // empty: "Not in use"
    std::string signalText;
    uint32_t jumpBlock = 0;
  };
  struct BlockInfo {
    int kind = 0;  // 1 system, 2 graphic, 3 text
    uint32_t number = 0;
    std::string name;
  };
  enum class KeyChoice { None, Local, Global, TextStrip };

  virtual ~FrontPanelHost() = default;
  // The LED's text (empty: not in use); nullopt when the project has no such LED.
  virtual std::optional<std::string> FindLED(int led) = 0;
  virtual std::optional<KeyInfo> FindLocalKey(int key) = 0;
  virtual std::optional<KeyInfo> FindGlobalKey(int key) = 0;
  virtual std::optional<BlockInfo> FindBlock(uint32_t number) = 0;
  virtual bool IsOnScreenKey(int key) = 0;

  virtual void OpenLED(int led) = 0;
  virtual void CreateLED(int led) = 0;  // the LED list with the LED chosen for creation
  virtual void OpenLocalKey(int key) = 0;
  virtual void OpenGlobalKey(int key) = 0;
  virtual void CreateGlobalKey(int key) = 0;  // the key list with the key chosen for creation
  virtual void OpenTextStrip(int number) = 0;
  virtual KeyChoice ChooseKeyEditor(int key, bool offerTextStrip) = 0;
};

struct PanelToolTip {
  std::string text;
  int led = 0, key = 0, label = 0;  // the item under the point
};

class FrontPanel {
 public:
  // screenWidth/screenHeight: the screen of the model in use, in panel units.
  FrontPanel(const PanelLayout& layout, int screenWidth, int screenHeight);
  virtual ~FrontPanel() = default;
  FrontPanel(const FrontPanel&) = delete;
  FrontPanel& operator=(const FrontPanel&) = delete;

  const PanelLayout& GetLayout() const { return layout_; }
  double GetLeftMargin() const { return layout_.margins[0]; }
  double GetTopMargin() const { return layout_.margins[1]; }
  double GetRightMargin() const { return layout_.margins[2]; }
  double GetBottomMargin() const { return layout_.margins[3]; }
  bool HasPanel() const { return true; }
  bool PrintsVertically() const { return layout_.verticalStrips; }

  void SetOrigin(double x, double y) { originX_ = x, originY_ = y; }
  QPointF GetOrigin() const { return {originX_, originY_}; }

  // Panel rectangle to device pixels: the picture's top-left corner lands at
  // the origin, the screen's at origin + margins x scale.
  QRectF ToDevice(const PanelRect& rect, double scale, double originX, double originY) const;

  // Draws the picture and every label field that meets the clip rectangle.
  void Draw(QPainter& painter, const QRectF& clip, double scale, double originX, double originY,
            const DTextStripContainer* strips);
  // One label field with its strip's text; without a strip only the rectangle.
  virtual void DrawLabel(QPainter& painter, const QRectF& rect, const FrontPanelItem& label, double fontScale,
                         bool frame, const DTextStripContainer* strips) const;

  // Prints the strips onto the painter's device; answers the lowest printed
  // bottom in device pixels.
  double PrintStrips(QPainter& painter, bool repeat, const DTextStripContainer* strips) const;

  int HitTestLED(double x, double y) const { return HitTest(leds_, x, y); }
  int HitTestKey(double x, double y) const { return HitTest(keys_, x, y); }
  int HitTestLabel(double x, double y) const { return HitTest(labels_, x, y); }

  const FrontPanelItem* FindByNumber(int number) const;
  const FrontPanelItem* FindLabelByLED(int led) const;
  const FrontPanelItem* FindLabelByKey(int key) const;
  const std::vector<FrontPanelItem>& Keys() const { return keys_; }
  const std::vector<FrontPanelItem>& LEDs() const { return leds_; }
  const std::vector<FrontPanelItem>& Labels() const { return labels_; }
  const std::vector<FrontPanelItem>& Outlines() const { return outlines_; }

  // The panel's body in panel units (the screen at 0, 0): the screen grown
  // by the margins, and further right and down where a key, LED or label
  // field of the layout would reach past that, so the body holds them all.
  // The picture covers exactly this rectangle.
  PanelRect GetBodyRect() const;
  // The picture's size in panel units; false before it is made.
  bool GetPictureSize(double& width, double& height) const;
  // The picture at its class scale, made on first use (and on the first Draw).
  const QImage& LoadPicture();
  // Where Draw puts the picture (opaque, the labels' fields within it) for
  // the scale and origin, in device pixels.
  QRectF PictureTarget(double scale, double originX, double originY);

  // x, y in panel units. False when nothing is under the point.
  bool GetToolTip(FrontPanelHost& host, double x, double y, PanelToolTip& tip) const;
  bool OnDoubleClick(FrontPanelHost& host, double x, double y) const;

 protected:
  // Lays out one label's text lines in the rectangle; the R900 family turns
  // printed strips by 270 degrees.
  void DrawStripText(QPainter& painter, const QRectF& rect, const FrontPanelItem& label, double fontScale,
                     bool frame, bool rotated, const DTextStripContainer* strips) const;

 private:
  static int HitTest(const std::vector<FrontPanelItem>& items, double x, double y);
  double PrintCopies(QPainter& painter, bool repeat, bool vertical, const DTextStripContainer* strips) const;

  // The picture scaled to the size, in 32 bits: kept for the next paint at
  // the size (scaling it on every paint is most of an editor's repaint).
  const QImage& ScaledPicture(const QSize& size);

  const PanelLayout& layout_;
  int screenWidth_, screenHeight_;
  std::vector<FrontPanelItem> keys_, leds_, labels_, outlines_;
  QImage picture_;
  QImage scaled_;
  double originX_ = 0, originY_ = 0;
};

// Makes the panel of a model's family; null when the family has none.
std::unique_ptr<FrontPanel> MakeFrontPanel(TerminalModel& model);

// One panel per registry key shared by every model of that key; the panels
// live until program end.
class FrontPanelRegistry {
 public:
  using Factory = std::unique_ptr<FrontPanel> (*)(TerminalModel& model);
  static FrontPanel* FindOrCreate(const std::string& name, Factory factory, TerminalModel& model);
  static void Release(const FrontPanel* panel);
  // The reference count under the name; -1 when there is no entry.
  static int GetCount(const std::string& name);
};

// Installs the panels into the terminal models (their GetFrontPanel) and the
// text-strip printout.
void InstallFrontPanels();

// Breaks a text line into pieces that fit the width, each keeping at least
// one character so that a too-wide character cannot stall the break.
std::vector<QString> BreakLineToWidth(const QString& line, double width, const QFontMetricsF& metrics);
