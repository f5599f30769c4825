#pragma once
// The block manager's diagram: one box per block (and the roots "Global" and
// "Unref"), one link per reference that leads to a block (jump objects,
// function keys, touch keys). It collects the links from the project, places
// the boxes in columns (tree depth) and rows, routes every shown link as a
// polyline, draws into any painter in logical units and hit-tests points. It
// keeps no project data: everything is rebuilt from the project; the display
// options are copied from the project's block manager settings.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>

#include "model/core/Property.h"

class BlockDiagramLayout;
class DBase;
class DBlock;
class DProject;
class PrintContext;
class PrintExtent;
class QPainter;
struct PrintOptions;

struct DiagramPoint {
  int x = 0, y = 0;
};

struct DiagramRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  // Right and bottom edges excluded.
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A route point and how far the overlap avoidance may slide it.
struct RoutePoint {
  int x = 0, y = 0;
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct BlockDiagramBox;

struct BlockDiagramLink {
  // Reference kinds.
  enum Kind : int { kJump = 1, kKey = 2, kKeyIO = 3, kTouch = 4, kTouchIO = 5, kUnreferenced = 6 };

  BlockDiagramLayout* layout = nullptr;
  int kind = 0;
  uint32_t sourceNumber = 0xFFFF;  // 0xFFFF: the project itself refers
  uint32_t targetNumber = 0;
  BlockDiagramBox* source = nullptr;
  BlockDiagramBox* target = nullptr;
  DBase* object = nullptr;
  bool visible = false;
  bool selected = false;
  bool duplicate = false;
  std::vector<RoutePoint> route;

  bool Equals(const BlockDiagramLink& o) const {
    return targetNumber == o.targetNumber && sourceNumber == o.sourceNumber && kind == o.kind && object == o.object;
  }
};

struct BlockDiagramBox {
  static constexpr uint32_t kRoot = 0xFFFF;
  static constexpr uint32_t kUnplaced = 0xFFFF;

  BlockDiagramLayout* layout = nullptr;
  uint32_t number = kRoot;
  std::string name;       // ANSI
  std::string displayIO;  // the block's "IODisplay" text
  bool expanded = true;
  uint32_t column = kUnplaced, row = kUnplaced;
  bool reached = false;
  bool placed = false;
  bool selected = false;
  int childCount = 0;
  std::vector<BlockDiagramLink*> outgoing;
  DBlock* block = nullptr;
  BlockDiagramBox* parent = nullptr;
  int uses[4] = {0, 0, 0, 0};  // endpoints given out per side: top, right, bottom, left

  bool IsRoot() const { return block == nullptr; }
  // The label: the name, or the number when the name is empty.
  std::string Label() const;
};

// The display options copied from the project's settings.
struct BlockDiagramDisplay {
  FontTextProperty::LogFont nameFont, numberFont;
  bool block3D = true, drawName = true, drawNo = false, drawIO = false;
  uint32_t colorGraph = 0x0000FF, colorText = 0x00FF00, colorSystem = 0xFF0000, colorPseudo = 0xFFFFFF;
  uint32_t colorName = 0, colorNumber = 0;
  bool toHigher = false, toSame = false, toLower = true, ref3D = true, straight = true;
  bool insertKeyField = true, delKeyField = true, delRef = true;
  uint32_t scale = 100;
};

// |a x + b y + c| / sqrt(a^2 + b^2).
double PointLineDistance(double a, double b, double c, double x, double y);

// A COLORREF value (0x00BBGGRR) as a colour.
QColor FromColorRef(uint32_t colorRef);
// The screen font of a stored logical font.
QFont DiagramFontOf(const FontTextProperty::LogFont& font);

class BlockDiagramLayout {
 public:
  explicit BlockDiagramLayout(DProject& project);
  ~BlockDiagramLayout();
  BlockDiagramLayout(const BlockDiagramLayout&) = delete;
  BlockDiagramLayout& operator=(const BlockDiagramLayout&) = delete;

  // Installs the link adder through which the project's objects report
  // their references (the program and the tests call it once).
  static void InstallLinkAdder();

  void AddLink(int source, int target, int kind, DBase* object);

  // Fonts and metrics from the settings; routes again when a size changed.
  void UpdateMetrics();
  void LoadSettings();
  void StoreSettings();
  void Relayout();
  void PlaceBoxes();
  void RouteAll();
  // The placing walks a box again wherever it is reached at its depth, which
  // repeats whole subtrees: jumps that meet again along a chain of blocks
  // (several jumps to the next screen, two roads to one block) multiply the
  // walks at every block. After this many walks the placing starts again
  // walking a box only where it comes nearer the root (its parent the last
  // box of its depth that reaches it, its children counted afterwards), so
  // such a project opens. Tests set a small one.
  static constexpr size_t kWalkBudget = 2000000;
  void SetWalkBudget(size_t walks) { walkBudget_ = walks; }
  // The last placing ran out of walks and took the shorter road.
  bool PlacedShortly() const { return shortRoad_; }

  void DrawAll(QPainter& painter);
  // The handles of the selected boxes and links; boxes that are not placed
  // and links that are not visible lose their selected mark instead.
  void DrawSelection(QPainter& painter);

  BlockDiagramBox* FindBox(uint32_t number) const;
  BlockDiagramBox* BoxAt(int x, int y) const;
  BlockDiagramBox* ButtonAt(int x, int y) const;
  BlockDiagramLink* LinkAt(int x, int y) const;
  bool BoxInRect(const BlockDiagramBox& box, const DiagramRect& r) const;
  bool LinkInRect(const BlockDiagramLink& link, const DiagramRect& r) const;

  bool AddBlockBox(uint32_t number);
  bool DeleteBlockBox(uint32_t number);
  bool RefreshBlock(uint32_t number);
  bool RefreshGlobalLinks();
  bool RemoveLink(BlockDiagramLink* link);

  bool IsAreaOccupied(int c1, int r1, int c2, int r2) const;
  bool IsPageOccupied(int c1, int r1, int c2, int r2) const;

  // The link passes the filter of the reference options.
  bool IsShown(const BlockDiagramLink& link) const;
  DiagramRect BoxRect(const BlockDiagramBox& box) const;
  bool HasButton(const BlockDiagramBox& box) const;
  DiagramRect ButtonRect(const BlockDiagramBox& box) const;
  // Anchor 0..7 of a box as a route point with its range.
  RoutePoint Anchor(const BlockDiagramBox& box, int anchor) const;
  // The nearest anchors of the two boxes.
  bool NearestAnchors(const BlockDiagramBox& a, const BlockDiagramBox& b, RoutePoint& pa, RoutePoint& pb) const;
  // The next endpoint of a side (0 top, 1 right, 2 bottom, 3 left).
  RoutePoint SideEndpoint(BlockDiagramBox& box, int side);

  // Prints the diagram as a section of the project printout: one page
  // (scale 0) or a grid of pages at the scale; false stops the printout.
  bool PrintDiagram(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options);
  // The percentage the printout uses for an area of device pixels, with
  // the device's pixels per centimetre, for scale 0 (fit) or a zoom.
  int PrintPercent(int areaWidth, int areaHeight, int pxPerCmX, int pxPerCmY, int scale) const;

  DProject& Project() const { return project_; }
  const std::vector<std::unique_ptr<BlockDiagramLink>>& Links() const { return links_; }
  const std::vector<std::unique_ptr<BlockDiagramBox>>& Boxes() const { return boxes_; }
  const std::vector<std::unique_ptr<BlockDiagramLink>>& UnreferencedLinks() const { return unrefLinks_; }
  BlockDiagramBox* StartBox() const { return start_; }
  BlockDiagramBox* GlobalRoot() const { return global_; }
  BlockDiagramBox* UnreferencedRoot() const { return unref_.get(); }
  BlockDiagramDisplay& Display() { return display_; }
  const BlockDiagramDisplay& Display() const { return display_; }

  int ColumnPitch() const { return columnPitch_; }
  int RowPitch() const { return rowPitch_; }
  int BoxWidth() const { return boxWidth_; }
  int BoxHeight() const { return boxHeight_; }
  int LastColumn() const { return lastColumn_; }
  int RowCount() const { return rowCount_; }
  // Sets the box size as the metrics would (tests and benchmarks that do
  // not depend on the fonts).
  void SetBoxSize(int width, int height);

  static constexpr int kLeftMargin = 15;
  static constexpr int kTopMargin = 5;
  static constexpr int kButtonSize = 10;

 private:
  std::unique_ptr<BlockDiagramBox> MakeBox(DBlock* block);
  void ReadBlock(BlockDiagramBox& box);
  void Mark(BlockDiagramBox& box, std::vector<BlockDiagramBox*>& unreached);
  void PassA(BlockDiagramBox& box, int& depth, int& row);
  void PassB(BlockDiagramBox& box, int& depth, int& row);
  void RouteLink(BlockDiagramLink& link, int pass);
  void RouteOrthogonal(BlockDiagramLink& link, int pass);
  void AvoidOverlaps(BlockDiagramLink& link);
  bool SweepAgainst(BlockDiagramLink& link, const std::vector<std::unique_ptr<BlockDiagramLink>>& others, size_t seg);
  bool OccupiedIn(const BlockDiagramBox& box, int c1, int r1, int c2, int r2) const;
  void DrawTree(QPainter& p, BlockDiagramBox& box, int guard);
  void DrawBox(QPainter& p, const BlockDiagramBox& box);
  void DrawLink(QPainter& p, const BlockDiagramLink& link);
  bool LinkHit(const BlockDiagramLink& link, int x, int y) const;
  void RefreshLinksOf(BlockDiagramBox& box, bool global);
  bool ReadsChanged(BlockDiagramBox& box);

  DProject& project_;
  std::vector<std::unique_ptr<BlockDiagramLink>> links_;
  std::vector<std::unique_ptr<BlockDiagramBox>> boxes_;
  std::vector<std::unique_ptr<BlockDiagramLink>> collected_;
  bool collect_ = false;
  BlockDiagramBox* start_ = nullptr;
  BlockDiagramBox* global_ = nullptr;
  std::unique_ptr<BlockDiagramBox> unref_;
  std::vector<std::unique_ptr<BlockDiagramLink>> unrefLinks_;
  int columnPitch_ = 250, rowPitch_ = 30, boxHeight_ = 20, boxWidth_ = 210;
  int lastColumn_ = 0, rowCount_ = 0;
  size_t walkBudget_ = kWalkBudget, walks_ = 0;
  bool shortRoad_ = false;
  QFont nameFont_, numberFont_;
  int nameHeight_ = 0, numberHeight_ = 0;
  BlockDiagramDisplay display_;
};

// The block manager section of a printout made of a fresh layout of the
// project (the view hands its own layout in instead when asked).
void InstallBlockManagerPrintout();
