/*
 * Lays out a project's blocks and the jumps between them as a tree of boxes, then draws, hit-tests
 * and prints it. Links arrive as bare numbers through AddLink; Relayout turns the numbers into
 * pointers, builds the outgoing lists, gives boxes a column and row in PlaceBoxes and ends with
 * pixel routes from RouteAll. Drawing and hit tests read those results, so whatever changes boxes_
 * or links_ has to be followed by Relayout, and a change of fonts or labels by UpdateMetrics.
 * boxes_, links_ and unrefLinks_ own their records, while the pointers between boxes and links are
 * plain ones that must be cleared before a record is erased.
 */
#include "views/BlockDiagramLayout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/blocks/DBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/BlockDiagramSettings.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "model/core/PrintOptions.h"
#include "model/project/ProjectPrintout.h"
#include "print/PrintContext.h"

namespace {

// A link source number that means no block. Block and link numbers are cut to 16 bits, so this is
// the highest value they can take, and a box with this number is not offered to the "Unref" tree.
constexpr uint32_t kNone = 0xFFFF;

// The function the model calls for a reported link. The layout travels with the call, so one
// registration serves several layouts.
void AdderHook(BlockDiagramLayout& layout, int source, int target, int kind, DBase* object) {
  layout.AddLink(source, target, kind, object);
}

// Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
// SetColorRef and FromColorRef unpack in the same order.
uint32_t ToColorRef(const ColorTextProperty& p) {
  int r = 0, g = 0, b = 0;
  p.GetRGB(r, g, b);
  return static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

void SetColorRef(ColorTextProperty& p, uint32_t c) {
  p.SetRGB(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// A height other than 0 wins over the point size and is taken as pixels without its sign, so -13
// and 13 both give 13 pixels. Sizes are kept at 1 or more because QFont refuses smaller ones.
QFont FontOf(const FontTextProperty::LogFont& lf) {
  QFont f(QString::fromStdString(lf.faceName));
  if (lf.height != 0)
    f.setPixelSize(std::max(1, std::abs(lf.height)));
  else
    f.setPointSize(std::max(1, lf.pointSize));
  // Weight 0 stands for no choice and becomes the normal 400; the clamp keeps the rest within the
  // 1 to 1000 that QFont accepts.
  f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
  f.setItalic(lf.italic != 0);
  f.setUnderline(lf.underline != 0);
  f.setStrikeOut(lf.strikeOut != 0);
  return f;
}

// Rounds down to whole pixels, so (0,0) to (1,1) is 1. The squares are taken in double, where long
// distances cannot overflow an int.
int Distance(int x1, int y1, int x2, int y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// A point whose limits are its own position. Slide jumps to the upper limit when it has no room
// left, so a segment between two pinned points lands where it was.
RoutePoint Pinned(int x, int y) { return RoutePoint{x, y, x, x, y, y}; }

// The endpoint offset of the k-th use of a side: 0, +5, -5, +10, -10 ...,
// back to the centre whenever the moved point leaves the side's limits.
int SideOffset(int k, int centre, int low, int high) {
  // The offset is worked out again from the first use each time. With centre 50 and limits 42 to
  // 58, uses 0 to 5 give 0, 5, -5, 0, 0, 5: the third step would reach 60, falls back to 0, and
  // the series starts again from there.
  int o = 0;
  for (int i = 1; i <= k; ++i) {
    o = (i % 2 == 1) ? -o + 5 : -o;
    if (centre + o < low || centre + o > high) o = 0;
  }
  return o;
}

}  // namespace

// Distance of (x, y) from the endless line a*x + b*y + c = 0. With a and b both 0 there is no line
// and the answer is 0, which avoids a division by zero.
double PointLineDistance(double a, double b, double c, double x, double y) {
  const double d = std::sqrt(a * a + b * b);
  return d == 0 ? 0 : std::fabs(a * x + b * y + c) / d;
}

QColor FromColorRef(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// A box without a name shows its number instead. UpdateMetrics measures this same text, so the box
// is wide enough for what DrawBox writes.
std::string BlockDiagramBox::Label() const {
  if (!name.empty()) return name;
  char text[16];
  std::snprintf(text, sizeof text, "%u", number);
  return text;
}

void BlockDiagramLayout::InstallLinkAdder() { SetBlockLinkAdder(&AdderHook); }

// The order matters: the hook must be in place before links are reported, and boxes and links must
// exist before Relayout matches them by number. Box sizes are not measured here; the caller runs
// UpdateMetrics for that, as FreshDiagramSection does.
BlockDiagramLayout::BlockDiagramLayout(DProject& project) : project_(project) {
  InstallLinkAdder();
  LoadSettings();
  nameFont_ = FontOf(display_.nameFont);
  numberFont_ = FontOf(display_.numberFont);
  // The root for jumps that come from no block. It has no block of its own, so code that reads
  // box.block must test IsRoot first. global_ stays valid when boxes_ grows, because the vector
  // moves only the owning pointers.
  auto global = std::make_unique<BlockDiagramBox>();
  global->layout = this;
  global->name = "Global";
  global_ = global.get();
  boxes_.push_back(std::move(global));
  CurrentProjectScope scope(&project_);
  if (auto* blocks = dynamic_cast<DBlockContainer*>(project_.GetMember(DProject::kBlocks)))
    blocks->ForEachChild([&](const DBase& child) {
      // Children that are not blocks are passed over. The cast drops const because a box keeps a
      // changeable pointer to its block, through which its links are reported again later.
      if (auto* b = dynamic_cast<DBlock*>(const_cast<DBase*>(&child))) boxes_.push_back(MakeBox(b));
    });
  project_.ReportBlockLinks(*this);
  Relayout();
}

BlockDiagramLayout::~BlockDiagramLayout() = default;

std::unique_ptr<BlockDiagramBox> BlockDiagramLayout::MakeBox(DBlock* block) {
  auto box = std::make_unique<BlockDiagramBox>();
  box->layout = this;
  box->block = block;
  ReadBlock(*box);
  return box;
}

// The number is cut to 16 bits just as AddLink cuts link numbers; without the same mask FindBox
// could miss the box. The name is converted here once, so the rest of the layout works with the
// converted text.
void BlockDiagramLayout::ReadBlock(BlockDiagramBox& box) {
  box.number = box.block->GetNumber() & 0xFFFF;
  box.name = TerminalOemToAnsi(box.block->Name().Get());
  box.displayIO = contents::GetTextByKey(*box.block, "IODisplay");
}

// Stores numbers only; source and target stay unresolved until Relayout looks them up, so a link
// may be reported before its boxes exist. A source of -1 is cut to 0xFFFF and so equals kNone.
// While collect_ is set the link goes to a side list, which RefreshLinksOf compares with the
// present one.
void BlockDiagramLayout::AddLink(int source, int target, int kind, DBase* object) {
  auto link = std::make_unique<BlockDiagramLink>();
  link->layout = this;
  link->kind = kind;
  link->sourceNumber = static_cast<uint32_t>(source) & 0xFFFF;
  link->targetNumber = static_cast<uint32_t>(target) & 0xFFFF;
  link->object = object;
  (collect_ ? collected_ : links_).push_back(std::move(link));
}

// ------------------------------------------------------------ settings

void BlockDiagramLayout::LoadSettings() {
  auto* s = dynamic_cast<DBlockDiagramSettings*>(project_.GetMember(DProject::kBlockDiagram));
  // Without a settings object display_ keeps the values it already has.
  if (!s) return;
  BlockDiagramDisplay& d = display_;
  d.nameFont = s->m_BlockNameLOGFONT.GetLogFont();
  d.numberFont = s->m_BlockNoLOGFONT.GetLogFont();
  d.block3D = s->m_Block3DLook.Get();
  d.drawName = s->m_BlockDrawName.Get();
  d.drawNo = s->m_BlockDrawNo.Get();
  d.drawIO = s->m_BlockDrawIO.Get();
  d.colorGraph = ToColorRef(s->m_ColorBlockGraph);
  d.colorText = ToColorRef(s->m_ColorBlockText);
  d.colorSystem = ToColorRef(s->m_ColorBlockSystem);
  d.colorPseudo = ToColorRef(s->m_ColorBlockPseudo);
  d.colorName = ToColorRef(s->m_ColorBlockTextName);
  d.colorNumber = ToColorRef(s->m_ColorBlockTextName2);
  d.toHigher = s->m_RefDrawToHigher.Get();
  d.toSame = s->m_RefDrawToSame.Get();
  d.toLower = s->m_RefDrawToLower.Get();
  d.ref3D = s->m_Ref3DLook.Get();
  d.straight = s->m_RefDrawStraight.Get();
  d.insertKeyField = s->m_EditInsertKeyField.Get();
  d.delKeyField = s->m_EditDelKeyField.Get();
  d.delRef = s->m_EditDelRef.Get();
  d.scale = s->m_Scale.Get();
}

// The mirror of LoadSettings: a field added to one has to be added to the other, or it is lost
// between loading and storing.
void BlockDiagramLayout::StoreSettings() {
  auto* s = dynamic_cast<DBlockDiagramSettings*>(project_.GetMember(DProject::kBlockDiagram));
  if (!s) return;
  const BlockDiagramDisplay& d = display_;
  s->m_BlockNameLOGFONT.SetLogFont(d.nameFont);
  s->m_BlockNoLOGFONT.SetLogFont(d.numberFont);
  s->m_Block3DLook.Set(d.block3D);
  s->m_BlockDrawName.Set(d.drawName);
  s->m_BlockDrawNo.Set(d.drawNo);
  s->m_BlockDrawIO.Set(d.drawIO);
  SetColorRef(s->m_ColorBlockGraph, d.colorGraph);
  SetColorRef(s->m_ColorBlockText, d.colorText);
  SetColorRef(s->m_ColorBlockSystem, d.colorSystem);
  SetColorRef(s->m_ColorBlockPseudo, d.colorPseudo);
  SetColorRef(s->m_ColorBlockTextName, d.colorName);
  SetColorRef(s->m_ColorBlockTextName2, d.colorNumber);
  s->m_RefDrawToHigher.Set(d.toHigher);
  s->m_RefDrawToSame.Set(d.toSame);
  s->m_RefDrawToLower.Set(d.toLower);
  s->m_Ref3DLook.Set(d.ref3D);
  s->m_RefDrawStraight.Set(d.straight);
  s->m_EditInsertKeyField.Set(d.insertKeyField);
  s->m_EditDelKeyField.Set(d.delKeyField);
  s->m_EditDelRef.Set(d.delRef);
  s->m_Scale.Set(d.scale);
}

// Sets one size for all boxes from the fonts and the longest label. With a name height of 16 and a
// number height of 13, a box showing both is 16 + 6 + 4 + 13 = 39 high; with the name alone it is
// 22, and with neither the minimum of 16 applies. Run it after the display fonts, the drawn fields
// or a label change.
void BlockDiagramLayout::UpdateMetrics() {
  nameFont_ = FontOf(display_.nameFont);
  numberFont_ = FontOf(display_.numberFont);
  const QFontMetrics nameMetrics(nameFont_), numberMetrics(numberFont_);
  const int average = std::max(1, nameMetrics.averageCharWidth());
  // Room for ten average characters even when all names are short.
  int width = 10 * average;
  auto measure = [&](const BlockDiagramBox& box) {
    width = std::max(width, nameMetrics.horizontalAdvance(QString::fromLatin1(box.Label().c_str())) + average);
  };
  for (const auto& box : boxes_) measure(*box);
  // The "Unref" box is held outside boxes_, so it has to be measured on its own; the same extra
  // step recurs wherever all boxes are visited.
  if (unref_) measure(*unref_);
  width += 20;
  const int nameHeight = nameMetrics.height(), numberHeight = numberMetrics.height();
  const bool second = display_.drawNo || display_.drawIO;
  int height = 6;
  if (display_.drawName) height = nameHeight + 6 + (second ? 4 : 0);
  if (second) height += numberHeight;
  height = std::max(height, 16);
  // Compared before the members are overwritten below, since afterwards the old size is gone.
  const bool changed =
      height != boxHeight_ || width != boxWidth_ || nameHeight != nameHeight_ || numberHeight != numberHeight_;
  nameHeight_ = nameHeight;
  numberHeight_ = numberHeight;
  SetBoxSize(width, height);
  // Routes are stored in pixels and go stale with the box size. Columns and rows do not depend on
  // it, so the boxes need no new placing.
  if (changed) RouteAll();
}

// The pitch is the distance from one box to the next, gap included. A box of 120 by 39 gives a row
// pitch of 78 and a column pitch of 180, which leaves gaps of 39 and 60 pixels for the routes.
void BlockDiagramLayout::SetBoxSize(int width, int height) {
  boxWidth_ = width;
  boxHeight_ = height;
  rowPitch_ = 2 * height;
  columnPitch_ = static_cast<int>(width * 1.5);
}

// ------------------------------------------------------------ tree

void BlockDiagramLayout::Mark(BlockDiagramBox& first, std::vector<BlockDiagramBox*>& unreached) {
  // Depth first, without recursion: a long chain of jumps stays cheap.
  std::vector<BlockDiagramBox*> stack{&first};
  // Set when a box is put on the stack, not when it is taken off, so a box is stacked once and a
  // ring of jumps comes to an end.
  first.reached = true;
  // Taking reached boxes out of the list is what lets the "Unref" loop in Relayout finish.
  auto drop = [&](BlockDiagramBox* b) {
    auto it = std::find(unreached.begin(), unreached.end(), b);
    if (it != unreached.end()) unreached.erase(it);
  };
  drop(&first);
  while (!stack.empty()) {
    BlockDiagramBox* box = stack.back();
    stack.pop_back();
    // The outgoing list follows the order of links_, and that order later decides which child is
    // placed higher up.
    for (const auto& link : links_) {
      if (link->source != box) continue;
      if (std::find(box->outgoing.begin(), box->outgoing.end(), link.get()) == box->outgoing.end())
        box->outgoing.push_back(link.get());
    }
    for (BlockDiagramLink* link : box->outgoing) {
      BlockDiagramBox* t = link->target;
      if (!t || t->reached) continue;
      t->reached = true;
      drop(t);
      stack.push_back(t);
    }
  }
}

// Rebuilds the whole tree from the numbers in links_. Three roots are filled in turn: the start
// block, then "Global" for links without a source box, then "Unref" for what is still unreached.
// Placing comes before routing, because routes read the columns, rows and visible flags.
void BlockDiagramLayout::Relayout() {
  start_ = nullptr;
  std::vector<BlockDiagramBox*> unreached;
  for (const auto& box : boxes_) {
    box->reached = false;
    box->outgoing.clear();
    if (box->IsRoot()) continue;
    // Block 0 is the start. A second box with number 0 is treated like any other block and may end
    // up under "Unref".
    if (box->number == 0 && !start_)
      start_ = box.get();
    else if (box->number != kNone)
      unreached.push_back(box.get());
  }
  for (const auto& link : links_) {
    // Looked up afresh each time, since boxes may have come or gone since the last run. A number
    // without a box gives a null target.
    link->target = FindBox(link->targetNumber);
    if (link->sourceNumber != kNone) link->source = FindBox(link->sourceNumber);
  }
  if (start_) Mark(*start_, unreached);
  for (const auto& box : boxes_) {
    bool any = false;
    for (const auto& link : links_) {
      // Takes the links that have no source box, including those whose source number matches no
      // block, and those given to "Global" by an earlier run, whose place in its list was cleared
      // above. Links with a null target match no box here and stay out.
      if ((link->source && link->source != global_) || link->target != box.get()) continue;
      link->source = global_;
      if (std::find(global_->outgoing.begin(), global_->outgoing.end(), link.get()) == global_->outgoing.end())
        global_->outgoing.push_back(link.get());
      any = true;
    }
    // A box the start block already reached keeps its tree; only its link from "Global" is added.
    if (any && !box->reached) Mark(*box, unreached);
  }
  // Boxes nothing reaches hang under "Unref".
  unrefLinks_.clear();
  if (unref_) unref_->outgoing.clear();
  while (!unreached.empty()) {
    BlockDiagramBox* chosen = nullptr;
    for (BlockDiagramBox* b : unreached) {
      // A box that nothing jumps to is the natural head of its own tree, so such boxes are taken
      // first. A box that jumps to itself counts as targeted.
      bool targeted = false;
      for (const auto& link : links_)
        if (link->target == b) {
          targeted = true;
          break;
        }
      if (!targeted) {
        chosen = b;
        break;
      }
    }
    if (!chosen) {
      // The remaining boxes form rings. The one with the most jumps to other boxes is taken, and
      // the first on a tie: for 5 to 6 and back, both have one, so 5 hangs under "Unref" and Mark
      // reaches 6 from it. Starting at -1 makes sure a box is chosen even when none has such a
      // jump, without which the loop would not end.
      int best = -1;
      for (BlockDiagramBox* b : unreached) {
        int n = 0;
        for (const auto& link : links_)
          if (link->source == b && link->target && link->target != b) ++n;
        if (n > best) {
          best = n;
          chosen = b;
        }
      }
    }
    // The box is made once and kept while it is needed, so its expanded state outlives a relayout;
    // its links are made new each time.
    if (!unref_) {
      unref_ = std::make_unique<BlockDiagramBox>();
      unref_->layout = this;
      unref_->name = "Unref";
    }
    auto link = std::make_unique<BlockDiagramLink>();
    link->layout = this;
    link->kind = BlockDiagramLink::kUnreferenced;
    link->sourceNumber = kNone;
    link->targetNumber = chosen->number;
    link->source = unref_.get();
    link->target = chosen;
    bool known = false;
    for (const auto& l : unrefLinks_) known = known || l->Equals(*link);
    if (!known) {
      unref_->outgoing.push_back(link.get());
      unrefLinks_.push_back(std::move(link));
    }
    Mark(*chosen, unreached);
  }
  if (unref_ && unref_->outgoing.empty()) unref_.reset();
  PlaceBoxes();
  RouteAll();
}

// Walks the tree depth first and claims a target for this box if it is not yet placed nearer the
// root. Unplaced boxes must therefore compare as deeper than any real column. depth is put back
// before returning, while row moves on for the next box. Of several boxes that claim a target at
// the same depth, the last becomes its parent.
void BlockDiagramLayout::PassA(BlockDiagramBox& box, int& depth, int& row) {
  // Out of walks: the placing starts again on the short road.
  if (!shortRoad_ && ++walks_ > walkBudget_) return;
  box.column = static_cast<uint32_t>(depth);
  box.row = static_cast<uint32_t>(row);
  box.placed = true;
  box.childCount = 0;
  const int before = row;
  ++depth;
  for (BlockDiagramLink* link : box.outgoing) {
    // Once the budget is spent, the walk unwinds without visiting further targets; PlaceBoxes sees
    // the count and starts again.
    if (!shortRoad_ && walks_ > walkBudget_) break;
    BlockDiagramBox* t = link->target;
    if (box.expanded) {
      // A link is visible when its source is expanded, even if its target hangs under another box.
      link->visible = true;
      if (t && t->column >= static_cast<uint32_t>(depth)) {
        t->parent = &box;
        // At its own depth a box's walk places nothing nearer the root.
        if (shortRoad_ && t->column == static_cast<uint32_t>(depth)) continue;
        PassA(*t, depth, row);
        if (t->column >= static_cast<uint32_t>(depth)) ++box.childCount;
      }
    } else if (t && t->column >= static_cast<uint32_t>(depth)) {
      // The targets of a collapsed box are not walked but still counted, since HasButton needs the
      // count to offer the button that opens it again.
      ++box.childCount;
    }
  }
  --depth;
  // A box that used no row through its children takes one itself; otherwise it shares the row of
  // its first child. A with children B and C gives A row 0, B row 0, C row 1, and the next box
  // starts at row 2.
  if (row == before) ++row;
}

// The final placing. It follows the parents that PassA settled, so a box is placed only below the
// one that won it, and rows used up by earlier, deeper claims disappear.
void BlockDiagramLayout::PassB(BlockDiagramBox& box, int& depth, int& row) {
  box.column = static_cast<uint32_t>(depth);
  box.row = static_cast<uint32_t>(row);
  box.placed = true;
  const int before = row;
  if (box.expanded) {
    ++depth;
    // Cleared for the whole list before the walk, because marks are set ahead of the current link.
    for (BlockDiagramLink* link : box.outgoing) link->duplicate = false;
    for (size_t i = 0; i < box.outgoing.size(); ++i) {
      BlockDiagramLink* link = box.outgoing[i];
      BlockDiagramBox* t = link->target;
      if (!t || t->parent != &box || link->duplicate) continue;
      PassB(*t, depth, row);
      // Several jumps to the same box give one child: the later ones are marked so that neither
      // this walk nor DrawTree goes down the same tree again.
      for (size_t j = i + 1; j < box.outgoing.size(); ++j)
        if (box.outgoing[j]->target == t) box.outgoing[j]->duplicate = true;
    }
    --depth;
  }
  if (row == before) ++row;
}

// Two walks with PassA settle depths and parents, then PassB gives the final rows. The second is
// needed for the child counts: with 0 to 1, 1 to 2 and 0 to 2, the first walk puts 2 under 1 and
// counts it there before 0 claims it, and only the second walk finds that 1 has no child.
void BlockDiagramLayout::PlaceBoxes() {
  auto reset = [](BlockDiagramBox& b) {
    b.column = b.row = BlockDiagramBox::kUnplaced;
    b.placed = false;
  };
  for (const auto& box : boxes_) reset(*box);
  if (unref_) reset(*unref_);
  if (start_) start_->column = start_->row = 0;
  for (const auto& link : links_) link->visible = false;
  for (const auto& link : unrefLinks_) link->visible = false;
  // The order of the roots is their order from top to bottom. All stand in column 0, and row
  // carries on from one tree to the next.
  BlockDiagramBox* roots[] = {start_, global_, unref_.get()};
  int row = 0;
  walks_ = 0;
  shortRoad_ = false;
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 2 && walks_ > walkBudget_) {
      // The walks ran out: place again from nothing on the short road, then
      // count each box's children as the second walk counts them once the
      // depths are final.
      shortRoad_ = true;
      for (const auto& box : boxes_) reset(*box), box->parent = nullptr;
      if (unref_) reset(*unref_), unref_->parent = nullptr;
      if (start_) start_->column = start_->row = 0;
      for (const auto& link : links_) link->visible = false;
      for (const auto& link : unrefLinks_) link->visible = false;
      for (int again = 0; again < 2; ++again) {
        int depth = 0;
        row = 0;
        for (BlockDiagramBox* root : roots)
          if (root) PassA(*root, depth, row);
      }
      auto count = [](BlockDiagramBox& b) {
        if (!b.placed) return;
        b.childCount = 0;
        // An expanded box counts targets exactly one column on. A collapsed one counts those
        // further out as well, because its targets may not be placed at all.
        const uint32_t next = b.column + 1;
        for (const BlockDiagramLink* link : b.outgoing)
          if (link->target && (b.expanded ? link->target->column == next : link->target->column >= next))
            ++b.childCount;
      };
      for (const auto& box : boxes_) count(*box);
      if (unref_) count(*unref_);
    }
    int depth = 0;
    row = 0;
    for (BlockDiagramBox* root : roots) {
      if (!root) continue;
      if (pass < 2)
        PassA(*root, depth, row);
      else
        PassB(*root, depth, row);
    }
  }
  // A box the last pass did not reach (its place is stale) is not shown.
  lastColumn_ = 0;
  // The count from the last pass alone, since row starts at 0 in every pass. Printing uses it to
  // divide the diagram into pages.
  rowCount_ = row;
  auto settle = [&](BlockDiagramBox& b) {
    if (b.placed && b.column != BlockDiagramBox::kUnplaced)
      lastColumn_ = std::max(lastColumn_, static_cast<int>(b.column));
  };
  for (const auto& box : boxes_) settle(*box);
  if (unref_) settle(*unref_);
}

// ------------------------------------------------------------ geometry

DiagramRect BlockDiagramLayout::BoxRect(const BlockDiagramBox& box) const {
  // Meaningful only for a placed box, so callers test placed first where it matters. The first row
  // starts one box height below the top margin; printing takes that height off again as its
  // origin.
  DiagramRect r;
  r.left = kLeftMargin + static_cast<int>(box.column) * columnPitch_;
  r.top = kTopMargin + static_cast<int>(box.row) * rowPitch_ + boxHeight_;
  r.right = r.left + boxWidth_;
  r.bottom = r.top + boxHeight_;
  return r;
}

// childCount leaves out jumps back to boxes nearer the root, so a box with only such jumps has
// nothing to fold and gets no button.
bool BlockDiagramLayout::HasButton(const BlockDiagramBox& box) const {
  return box.placed && !box.outgoing.empty() && box.childCount > 0;
}

DiagramRect BlockDiagramLayout::ButtonRect(const BlockDiagramBox& box) const {
  const DiagramRect r = BoxRect(box);
  DiagramRect b;
  b.left = r.left + 3;
  b.right = b.left + kButtonSize;
  b.top = r.top + (boxHeight_ - kButtonSize) / 2;
  b.bottom = b.top + kButtonSize;
  return b;
}

// Anchors 0 to 3 are the middles of the top, right, bottom and left sides, 4 to 7 the corners
// clockwise from the top left. A side's point may be moved along its own edge but not off it; the
// corners are pinned. DrawSelection and SideEndpoint rely on this numbering.
RoutePoint BlockDiagramLayout::Anchor(const BlockDiagramBox& box, int anchor) const {
  const DiagramRect r = BoxRect(box);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  switch (anchor) {
    case 0: return RoutePoint{cx, r.top, r.left, r.right, r.top, r.top};
    case 1: return RoutePoint{r.right, cy, r.right, r.right, r.top, r.bottom};
    case 2: return RoutePoint{cx, r.bottom, r.left, r.right, r.bottom, r.bottom};
    case 3: return RoutePoint{r.left, cy, r.left, r.left, r.top, r.bottom};
    case 4: return Pinned(r.left, r.top);
    case 5: return Pinned(r.right, r.top);
    case 6: return Pinned(r.right, r.bottom);
    default: return Pinned(r.left, r.bottom);
  }
}

// Tries all 64 pairs. Only a shorter distance replaces the best, so on a tie the earlier pair
// stays and the middles of the sides win over the corners. Distances of 0x7FFF or more are not
// considered; if none is below that, the answer is false and pa and pb are left alone.
bool BlockDiagramLayout::NearestAnchors(const BlockDiagramBox& a, const BlockDiagramBox& b, RoutePoint& pa,
                                        RoutePoint& pb) const {
  int best = 0x7FFF;
  bool found = false;
  for (int i = 0; i < 8; ++i) {
    const RoutePoint p = Anchor(a, i);
    for (int j = 0; j < 8; ++j) {
      const RoutePoint q = Anchor(b, j);
      const int d = Distance(p.x, p.y, q.x, q.y);
      if (d < best) {
        best = d;
        pa = p;
        pb = q;
        found = true;
      }
    }
  }
  return found;
}

// Gives the next free point on a side, where side is 0 to 3 in the order of Anchor. The corner
// table names, for each side, the corners with the lower and the higher coordinate along it.
RoutePoint BlockDiagramLayout::SideEndpoint(BlockDiagramBox& box, int side) {
  static constexpr int kCorners[4][2] = {{4, 5}, {5, 6}, {7, 6}, {4, 7}};
  RoutePoint p = Anchor(box, side < 1 ? 0 : side);
  const RoutePoint lowCorner = Anchor(box, kCorners[side][0]), highCorner = Anchor(box, kCorners[side][1]);
  const bool alongX = side == 0 || side == 2;
  const int low = (alongX ? lowCorner.x : lowCorner.y) + 1;
  const int high = (alongX ? highCorner.x : highCorner.y) - (display_.ref3D ? 3 : 2);
  // Counts this use, so the next link on the side is set off by 5 pixels from the middle. RouteAll
  // must clear the counts first, or the points would wander with each new routing.
  const int k = box.uses[side]++;
  const int o = SideOffset(k, alongX ? p.x : p.y, low, high);
  (alongX ? p.x : p.y) += o;
  return p;
}

// ------------------------------------------------------------ routes

void BlockDiagramLayout::RouteAll() {
  // Routes are cleared along with the counts, so AvoidOverlaps compares a link only with routes
  // made in this run.
  auto clear = [](BlockDiagramBox& b) { std::fill(std::begin(b.uses), std::end(b.uses), 0); };
  for (const auto& box : boxes_) clear(*box);
  if (unref_) clear(*unref_);
  for (const auto& link : links_) link->route.clear();
  for (const auto& link : unrefLinks_) link->route.clear();
  // The first pass makes the straight connections and the second those that bend, so straight
  // lines get the middles of the sides before the others use them up.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& link : links_) RouteLink(*link, pass);
    for (const auto& link : unrefLinks_) RouteLink(*link, pass);
  }
}

void BlockDiagramLayout::RouteLink(BlockDiagramLink& link, int pass) {
  if (!link.visible || !link.source) return;
  BlockDiagramBox& s = *link.source;
  if (link.target == link.source) {
    if (pass != 0) return;
    // A jump to the box itself leaves the middle of the right side, goes round the top right
    // corner and comes back down onto the top edge. With a height of 39 the loop stands 19 pixels
    // out from the corner. Its points are pinned, so it stays put.
    const DiagramRect r = BoxRect(s);
    const int h = r.bottom - r.top, cy = (r.top + r.bottom) / 2;
    link.route = {Pinned(r.right, cy), Pinned(r.right + h / 2, cy), Pinned(r.right + h / 2, r.top - h / 2),
                  Pinned(r.right - h / 2, r.top - h / 2), Pinned(r.right - h / 2, r.top)};
    return;
  }
  if (display_.straight) {
    if (pass != 0) return;
    // Without a placed target there is nothing to aim at, and the route is a stub of 10 pixels to
    // the right.
    if (!link.target || !link.target->placed) {
      const RoutePoint a = Anchor(s, 1);
      link.route = {a, Pinned(a.x + 10, a.y)};
    } else {
      RoutePoint a, b;
      if (NearestAnchors(s, *link.target, a, b)) link.route = {a, b};
    }
    AvoidOverlaps(link);
    return;
  }
  if (!link.target || !link.target->placed) return;
  RouteOrthogonal(link, pass);
  // Runs in both passes, also for a link that was routed in the first one, so a straight line can
  // still give way to routes made since.
  AvoidOverlaps(link);
}

// Chooses the shape from where the two boxes stand and which cells between them are taken. A shape
// that belongs to the other pass returns before SideEndpoint is called, because each such call
// uses up a point on the side.
void BlockDiagramLayout::RouteOrthogonal(BlockDiagramLink& link, int pass) {
  BlockDiagramBox& S = *link.source;
  BlockDiagramBox& T = *link.target;
  const int sc = static_cast<int>(S.column), sr = static_cast<int>(S.row);
  const int tc = static_cast<int>(T.column), tr = static_cast<int>(T.row);
  // The free strips beside and below a box, in which the channels of the longer routes run.
  const int gapX = columnPitch_ - boxWidth_, gapY = rowPitch_ - boxHeight_;
  const DiagramRect sR = BoxRect(S), tR = BoxRect(T);
  auto occ = [&](int c1, int r1, int c2, int r2) { return IsAreaOccupied(c1, r1, c2, r2); };
  enum { kTop, kRight, kBottom, kLeft };
  auto& route = link.route;
  // A corner joining a horizontal leg from h and a vertical leg from v.
  auto corner = [](const RoutePoint& h, const RoutePoint& v) {
    // x and its limits come from the vertical leg, y and its limits from the horizontal one. Both
    // ends of a leg thus share the limits across it, and Slide can move them together without
    // tilting the leg.
    return RoutePoint{v.x, h.y, v.xMin, v.xMax, h.yMin, h.yMax};
  };
  // Source side, a channel beside the source, a row gap by the target, the
  // target side: the five-point detour.
  auto detour = [&](int sourceSide, int channelX, int channelMin, int channelMax, bool below, int targetSide) {
    const RoutePoint a = SideEndpoint(S, sourceSide);
    const RoutePoint e = SideEndpoint(T, targetSide);
    // The line runs in the middle of the row gap on the side where it enters the target. Its
    // limits are the edges of that gap, so sliding cannot push it across a box.
    const int gy = below ? tR.bottom + gapY / 2 : tR.top - gapY / 2;
    const int gyMin = below ? tR.bottom : tR.top - gapY, gyMax = below ? tR.bottom + gapY : tR.top;
    const RoutePoint b{channelX, a.y, channelMin, channelMax, a.yMin, a.yMax};
    const RoutePoint c{channelX, gy, channelMin, channelMax, gyMin, gyMax};
    const RoutePoint d{e.x, gy, e.xMin, e.xMax, gyMin, gyMax};
    route = {a, b, c, d, e};
  };
  auto bend = [&](int sourceSide, int targetSide, bool horizontalFirst) {
    const RoutePoint a = SideEndpoint(S, sourceSide);
    const RoutePoint e = SideEndpoint(T, targetSide);
    // With horizontalFirst the corner has the source's height and the target's x; without it, the
    // other way round.
    route = {a, horizontalFirst ? corner(a, e) : corner(e, a), e};
  };
  if (tr == sr) {
    // Side by side or with only empty cells between: one level line. The target end takes over the
    // source's y, which fits because all boxes are equally high and share the row.
    if (tc == sc + 1 || (tc > sc + 1 && !occ(sc + 1, sr, tc - 1, sr))) {
      if (pass != 0) return;
      const RoutePoint a = SideEndpoint(S, kRight);
      route = {a, RoutePoint{tR.left, a.y, tR.left, tR.left, a.yMin, a.yMax}};
    } else if (sc == tc + 1 || (sc > tc + 1 && !occ(tc + 1, sr, sc - 1, sr))) {
      if (pass != 0) return;
      const RoutePoint a = SideEndpoint(S, kLeft);
      route = {a, RoutePoint{tR.right, a.y, tR.right, tR.right, a.yMin, a.yMax}};
    } else {
      // A box stands in between, so the route dips into the row gap below and comes up again at
      // the bottom of the target.
      if (pass != 1) return;
      const RoutePoint a = SideEndpoint(S, kBottom);
      const RoutePoint e = SideEndpoint(T, kBottom);
      const int gy = sR.bottom + gapY / 2;
      route = {a, RoutePoint{a.x, gy, a.xMin, a.xMax, sR.bottom, sR.bottom + gapY},
               RoutePoint{e.x, gy, e.xMin, e.xMax, sR.bottom, sR.bottom + gapY}, e};
    }
    return;
  }
  if (tc == sc) {
    // The same three cases turned by a quarter: straight down, straight up, or out to the right
    // and back when a box is in the way.
    if (tr == sr + 1 || (tr > sr + 1 && !occ(sc, sr + 1, sc, tr - 1))) {
      if (pass != 0) return;
      const RoutePoint a = SideEndpoint(S, kBottom);
      route = {a, RoutePoint{a.x, tR.top, a.xMin, a.xMax, tR.top, tR.top}};
    } else if (sr == tr + 1 || (sr > tr + 1 && !occ(sc, tr + 1, sc, sr - 1))) {
      if (pass != 0) return;
      const RoutePoint a = SideEndpoint(S, kTop);
      route = {a, RoutePoint{a.x, tR.bottom, a.xMin, a.xMax, tR.bottom, tR.bottom}};
    } else {
      if (pass != 1) return;
      const RoutePoint a = SideEndpoint(S, kRight);
      const RoutePoint e = SideEndpoint(T, kRight);
      // The channel lies 15 pixels before the next column; with a gap of 60 that is 45 pixels
      // right of the box.
      const int cx = sR.right + gapX - 15;
      route = {a, RoutePoint{cx, a.y, sR.right, sR.right + gapX, a.yMin, a.yMax},
               RoutePoint{cx, e.y, sR.right, sR.right + gapX, e.yMin, e.yMax}, e};
    }
    return;
  }
  if (pass != 1) return;
  // Both channels run 15 pixels left of a column of boxes: leftX before the source's own column,
  // rightX before the one after it.
  const int leftX = sR.left - 15, rightX = sR.right + gapX - 15;
  // The four directions follow one pattern: a bend that starts sideways, else a bend that starts
  // up or down, else the detour. The tests cover the cells under both legs and the corner. From
  // column 3, row 4 to column 1, row 2, the first bend needs columns 1 and 2 of row 4 and rows 3
  // and 4 of column 1 to be free.
  if (tc < sc && tr < sr) {
    if (!occ(tc, sr, sc - 1, sr) && !occ(tc, tr + 1, tc, sr))
      bend(kLeft, kBottom, true);
    else if (!occ(sc, tr, sc, sr - 1) && !occ(tc + 1, tr, sc, tr))
      bend(kTop, kRight, false);
    else
      detour(kLeft, leftX, sR.left - gapX, sR.left, true, kBottom);
  } else if (tc < sc) {
    // From here on the second test is turned round: it asks whether the other bend is blocked and
    // takes the detour if so.
    if (!occ(sc - 1, sr, tc, sr) && !occ(tc, sr, tc, tr - 1))
      bend(kLeft, kTop, true);
    else if (occ(sc, sr + 1, sc, tr) || occ(tc + 1, tr, sc, tr))
      detour(kLeft, leftX, sR.left - gapX, sR.left, false, kTop);
    else
      bend(kBottom, kRight, false);
  } else if (tr < sr) {
    if (!occ(sc + 1, sr, tc, sr) && !occ(tc, tr + 1, tc, sr))
      bend(kRight, kBottom, true);
    else if (occ(sc, tr, sc, sr - 1) || occ(sc, tr, tc - 1, tr))
      detour(kRight, rightX, sR.right, sR.right + gapX, true, kBottom);
    else
      bend(kTop, kLeft, false);
  } else {
    if (!occ(sc + 1, sr, tc, sr) && !occ(tc, sr, tc, tr - 1))
      bend(kRight, kTop, true);
    else if (occ(sc, sr + 1, sc, tr) || occ(sc, tr, tc - 1, tr))
      detour(kRight, rightX, sR.right, sR.right + gapX, false, kTop);
    else
      bend(kBottom, kLeft, false);
  }
}

namespace {

bool Vertical(const RoutePoint& a, const RoutePoint& b) { return a.x == b.x; }

// Ranges may be given in either direction, and touching ends count as an overlap: 0 to 10 and 10
// to 20 overlap.
bool Overlap(int a1, int a2, int b1, int b2) {
  return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

// Only segments that lie on the same line can clash. Routes may cross, since a crossing can still
// be followed by eye.
bool Clash(const RoutePoint& a1, const RoutePoint& a2, const RoutePoint& b1, const RoutePoint& b2) {
  const bool va = Vertical(a1, a2), vb = Vertical(b1, b2);
  if (va && vb) return a1.x == b1.x && Overlap(a1.y, a2.y, b1.y, b2.y);
  if (!va && !vb) return a1.y == b1.y && Overlap(a1.x, a2.x, b1.x, b2.x);
  return false;
}

// Moves a segment 5 pixels left or up, across its own direction. With less than 5 pixels to the
// lower limit it jumps to the upper one: with limits 100 and 160, x = 103 goes to 160 and next to
// 155. Both points move, so the segment stays straight and only the legs next to it change length.
void Slide(RoutePoint& a, RoutePoint& b) {
  if (Vertical(a, b)) {
    if (a.x < a.xMin + 5) {
      a.x = a.xMax;
      b.x = b.xMax;
    } else {
      a.x -= 5;
      b.x -= 5;
    }
  } else if (a.y < a.yMin + 5) {
    a.y = a.yMax;
    b.y = b.yMax;
  } else {
    a.y -= 5;
    b.y -= 5;
  }
}

}  // namespace

// Tests one segment against the routes of other links and moves it on each clash. It stops after
// the first link that made it move; the caller's next sweep checks the new position against the
// rest.
bool BlockDiagramLayout::SweepAgainst(BlockDiagramLink& link, const std::vector<std::unique_ptr<BlockDiagramLink>>& others,
                                      size_t seg) {
  bool moved = false;
  for (const auto& other : others) {
    if (other.get() == &link) continue;
    bool hit = false;
    for (size_t j = 0; j + 1 < other->route.size(); ++j) {
      if (Clash(link.route[seg], link.route[seg + 1], other->route[j], other->route[j + 1])) {
        Slide(link.route[seg], link.route[seg + 1]);
        hit = true;
      }
    }
    if (hit) {
      moved = true;
      break;
    }
  }
  return moved;
}

void BlockDiagramLayout::AvoidOverlaps(BlockDiagramLink& link) {
  // A slide can wrap round and hit a line it left before, so the sweeps are limited. After five,
  // an overlap that is left is accepted.
  for (int sweep = 0; sweep < 5; ++sweep) {
    bool moved = false;
    for (size_t seg = 0; seg + 1 < link.route.size(); ++seg) {
      if (SweepAgainst(link, links_, seg)) moved = true;
      if (SweepAgainst(link, unrefLinks_, seg)) moved = true;
    }
    if (!moved) break;
  }
}

// ------------------------------------------------------------ queries

bool BlockDiagramLayout::IsShown(const BlockDiagramLink& link) const {
  // Judged by columns, not by block numbers: from column 1 to column 3 is a link to a lower level.
  // Independent of link.visible, which follows the expanded state; DrawLink asks for both.
  if (!link.source || !link.target) return false;
  const uint32_t s = link.source->column, t = link.target->column;
  if (s < t) return display_.toLower;
  if (s > t) return display_.toHigher;
  return display_.toSame;
}

// The roots are passed over, as their number does not stand for a block. If several boxes share a
// number, the first one counts.
BlockDiagramBox* BlockDiagramLayout::FindBox(uint32_t number) const {
  for (const auto& box : boxes_)
    if (!box->IsRoot() && box->number == number) return box.get();
  return nullptr;
}

BlockDiagramBox* BlockDiagramLayout::BoxAt(int x, int y) const {
  for (const auto& box : boxes_)
    if (box->placed && BoxRect(*box).Contains(x, y)) return box.get();
  if (unref_ && unref_->placed && BoxRect(*unref_).Contains(x, y)) return unref_.get();
  return nullptr;
}

BlockDiagramBox* BlockDiagramLayout::ButtonAt(int x, int y) const {
  for (const auto& box : boxes_)
    if (HasButton(*box) && ButtonRect(*box).Contains(x, y)) return box.get();
  if (unref_ && HasButton(*unref_) && ButtonRect(*unref_).Contains(x, y)) return unref_.get();
  return nullptr;
}

// A link counts as hit when the point is less than 4 pixels from one of its segments. A link
// without a route is tested along the line between the nearest anchors.
bool BlockDiagramLayout::LinkHit(const BlockDiagramLink& link, int x, int y) const {
  if (!IsShown(link)) return false;
  std::vector<RoutePoint> pts = link.route;
  if (pts.size() < 2) {
    RoutePoint a, b;
    if (!NearestAnchors(*link.source, *link.target, a, b)) return false;
    pts = {a, b};
  }
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const RoutePoint& p1 = pts[i];
    const RoutePoint& p2 = pts[i + 1];
    double d;
    if (p1.x == p2.x)
      d = PointLineDistance(1, 0, -p1.x, x, y);
    else if (p1.y == p2.y)
      d = PointLineDistance(0, 1, -p1.y, x, y);
    else {
      // The slanted line y = m*x + n, written in the form PointLineDistance expects. Upright
      // segments were handled before, so the division is by something other than 0.
      const double m = static_cast<double>(p2.y - p1.y) / (p2.x - p1.x);
      d = PointLineDistance(-m, 1, -(p2.y - m * p2.x), x, y);
    }
    if (static_cast<int>(d) > 3) continue;
    // The distance above is to an endless line, so the point must also lie within half the
    // segment's length of its middle. For (0,0) to (100,0), the point (120,2) is only 2 pixels off
    // the line but 70 from the middle, beyond the 50 allowed.
    const int mx = (p1.x + p2.x) / 2, my = (p1.y + p2.y) / 2;
    if (Distance(mx, my, x, y) <= Distance(mx, my, p1.x, p1.y)) return true;
  }
  return false;
}

BlockDiagramLink* BlockDiagramLayout::LinkAt(int x, int y) const {
  // Only links_ is searched, so the lines from "Unref" cannot be picked.
  for (const auto& link : links_)
    if (LinkHit(*link, x, y)) return link.get();
  return nullptr;
}

bool BlockDiagramLayout::BoxInRect(const BlockDiagramBox& box, const DiagramRect& r) const {
  const DiagramRect b = BoxRect(box);
  return r.Contains(b.left, b.top) && r.Contains(b.right, b.bottom);
}

// Tests the two nearest anchors, not the route: a bent line may leave the rectangle and still
// count.
bool BlockDiagramLayout::LinkInRect(const BlockDiagramLink& link, const DiagramRect& r) const {
  if (!IsShown(link)) return false;
  RoutePoint a, b;
  return NearestAnchors(*link.source, *link.target, a, b) && r.Contains(a.x, a.y) && r.Contains(b.x, b.y);
}

// Walks the tree as it is shown, through expanded boxes and from parent to child, so boxes hidden
// under a collapsed one do not count as obstacles. The stack replaces recursion for long chains.
bool BlockDiagramLayout::OccupiedIn(const BlockDiagramBox& box, int c1, int r1, int c2, int r2) const {
  std::vector<const BlockDiagramBox*> stack{&box};
  while (!stack.empty()) {
    const BlockDiagramBox* b = stack.back();
    stack.pop_back();
    if (b->placed && b->column != BlockDiagramBox::kUnplaced) {
      const int c = static_cast<int>(b->column), r = static_cast<int>(b->row);
      if (c >= c1 && c <= c2 && r >= r1 && r <= r2) return true;
    }
    if (!b->expanded) continue;
    for (const BlockDiagramLink* link : b->outgoing)
      if (link->target && link->target->parent == b && link->target != b) stack.push_back(link->target);
  }
  return false;
}

// Expects c1 <= c2 and r1 <= r2; with the corners the other way round no box would match.
// IsAreaOccupied sorts them first and takes either order.
bool BlockDiagramLayout::IsPageOccupied(int c1, int r1, int c2, int r2) const {
  for (const BlockDiagramBox* root : {start_, global_, unref_.get()})
    if (root && OccupiedIn(*root, c1, r1, c2, r2)) return true;
  return false;
}

bool BlockDiagramLayout::IsAreaOccupied(int c1, int r1, int c2, int r2) const {
  return IsPageOccupied(std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2));
}

// ------------------------------------------------------------ updates

bool BlockDiagramLayout::AddBlockBox(uint32_t number) {
  // For a box that is already there the answer is true whether or not the refresh found a change.
  if (FindBox(number)) return RefreshBlock(number) || true;
  auto* blocks = dynamic_cast<DBlockContainer*>(project_.GetMember(DProject::kBlocks));
  auto* block = blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(number)) : nullptr;
  if (!block) return false;
  CurrentProjectScope scope(&project_);
  // The links may come before the box, as Relayout connects them by number. Older links that had
  // no target for this number find the new box then.
  block->ReportBlockLinks(*this);
  boxes_.push_back(MakeBox(block));
  Relayout();
  return true;
}

// Plain pointers to the box and its links are cleared before the owners are erased. Links to the
// box are kept with a null target and their number, so they connect again if the block comes back.
bool BlockDiagramLayout::DeleteBlockBox(uint32_t number) {
  BlockDiagramBox* box = FindBox(number);
  if (!box) return false;
  for (const auto& link : links_)
    if (link->target == box) link->target = nullptr;
  links_.erase(std::remove_if(links_.begin(), links_.end(),
                              [&](const std::unique_ptr<BlockDiagramLink>& l) {
                                return l->sourceNumber == number;
                              }),
               links_.end());
  for (const auto& b : boxes_) {
    if (b->parent == box) b->parent = nullptr;
    // The lists may hold links erased above; Relayout fills them again.
    b->outgoing.clear();
  }
  if (start_ == box) start_ = nullptr;
  boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(),
                              [&](const std::unique_ptr<BlockDiagramBox>& b) { return b.get() == box; }),
               boxes_.end());
  Relayout();
  return true;
}

// Reports the links of one source again and merges them with links_. Records that are still valid
// stay as they are, so a selected link remains selected. The outgoing lists are left empty, so the
// caller must run Relayout afterwards.
void BlockDiagramLayout::RefreshLinksOf(BlockDiagramBox& box, bool global) {
  collected_.clear();
  // From here until it is cleared, AddLink fills collected_ and links_ stays untouched.
  collect_ = true;
  {
    CurrentProjectScope scope(&project_);
    if (global) {
      if (DBase* keys = project_.GetMember(DProject::kKeys)) keys->ReportBlockLinks(*this);
    } else {
      box.block->ReportBlockLinks(*this);
    }
  }
  collect_ = false;
  auto mine = [&](const BlockDiagramLink& l) {
    return global ? l.sourceNumber == kNone : l.sourceNumber == box.number;
  };
  auto inCollected = [&](const BlockDiagramLink& l) {
    for (const auto& c : collected_)
      if (c->Equals(l)) return true;
    return false;
  };
  links_.erase(std::remove_if(links_.begin(), links_.end(),
                              [&](const std::unique_ptr<BlockDiagramLink>& l) { return mine(*l) && !inCollected(*l); }),
               links_.end());
  for (auto& c : collected_) {
    bool known = false;
    // The search includes links just taken over, so a jump that was reported twice enters the list
    // once.
    for (const auto& l : links_)
      if (mine(*l) && l->Equals(*c)) known = true;
    if (!known) links_.push_back(std::move(c));
  }
  collected_.clear();
  for (const auto& b : boxes_) b->outgoing.clear();
}

// Brings the box in line with the project: added if only the block exists, deleted if only the box
// does, otherwise read again. The answer tells whether what is shown has changed.
bool BlockDiagramLayout::RefreshBlock(uint32_t number) {
  BlockDiagramBox* box = FindBox(number);
  auto* blocks = dynamic_cast<DBlockContainer*>(project_.GetMember(DProject::kBlocks));
  auto* block = blocks ? dynamic_cast<DBlock*>(blocks->FindBlock(number)) : nullptr;
  if (!box) return block ? AddBlockBox(number) : false;
  if (!block) return DeleteBlockBox(number);
  const std::string name = box->name, io = box->displayIO;
  // The number may now belong to a different block object, so the pointer is renewed before
  // anything is read through it.
  box->block = block;
  ReadBlock(*box);
  bool changed = name != box->name || io != box->displayIO;
  // The links of the box before and after.
  std::vector<BlockDiagramLink> before;
  // Copies, not pointers, because RefreshLinksOf may erase the records.
  for (const auto& l : links_)
    if (l->sourceNumber == box->number) before.push_back(*l);
  RefreshLinksOf(*box, false);
  std::vector<BlockDiagramLink> after;
  for (const auto& l : links_)
    if (l->sourceNumber == box->number) after.push_back(*l);
  if (before.size() != after.size()) changed = true;
  // Compared position by position, so a new order of the same links also counts as a change.
  for (size_t i = 0; !changed && i < before.size(); ++i) changed = !before[i].Equals(after[i]);
  // The outgoing lists are made again whether or not anything changed.
  Relayout();
  return changed;
}

bool BlockDiagramLayout::RefreshGlobalLinks() {
  RefreshLinksOf(*global_, true);
  Relayout();
  return true;
}

// The pointer is only compared until it is found in links_, so an unknown one is answered with
// false. The boxes are neither placed nor routed again here.
bool BlockDiagramLayout::RemoveLink(BlockDiagramLink* link) {
  auto it = std::find_if(links_.begin(), links_.end(),
                         [&](const std::unique_ptr<BlockDiagramLink>& l) { return l.get() == link; });
  if (it == links_.end()) return false;
  for (const auto& b : boxes_) {
    auto& out = b->outgoing;
    out.erase(std::remove(out.begin(), out.end(), link), out.end());
  }
  // The record goes with the list here: nothing keeps a link outside it.
  links_.erase(it);
  return true;
}

// ------------------------------------------------------------ drawing

namespace {

// Width 0 gives Qt's cosmetic pen, one pixel wide at any scale, so thin lines stay thin when the
// painter is scaled for printing.
QPen Pen(uint32_t colorRef, int width = 0) {
  QPen pen(FromColorRef(colorRef));
  pen.setWidth(width);
  return pen;
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

void Poly(QPainter& p, std::initializer_list<QPoint> pts) {
  const std::vector<QPoint> v(pts);
  p.drawPolyline(v.data(), static_cast<int>(v.size()));
}

}  // namespace

void BlockDiagramLayout::DrawBox(QPainter& p, const BlockDiagramBox& box) {
  const BlockDiagramDisplay& d = display_;
  const DiagramRect r = BoxRect(box);
  uint32_t fill = 0xC0C0C0;
  if (!d.block3D) {
    // The roots must be tested first, as they have no block to ask.
    if (box.IsRoot())
      fill = d.colorPseudo;
    else if (box.block->IsSystemBlock())
      fill = d.colorSystem;
    else if (box.block->IsGraphicBlock())
      fill = d.colorGraph;
    else
      fill = d.colorText;
  }
  p.setPen(Pen(0));
  p.setBrush(FromColorRef(fill));
  // Qt draws the outline one pixel beyond the rectangle's width and height, hence the 1 taken off:
  // a box from 100 to 220 is outlined on pixels 100 to 219.
  p.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  p.setBrush(Qt::NoBrush);
  if (d.block3D) {
    // Dark lines on the right and bottom, then light ones on the top and left, make the box look
    // raised.
    p.setPen(Pen(0x808080, 2));
    Poly(p, {{r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, {r.left + 1, r.bottom - 2}});
    p.setPen(Pen(0xFFFFFF, 2));
    Poly(p, {{r.right - 2, r.top + 1}, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 2}});
  }
  // The text starts to the right of the button's place, whether or not the box has one, so that
  // names line up down a column.
  const int x = r.left + kButtonSize + 7;
  const bool second = d.drawNo || d.drawIO;
  auto text = [&](const QFont& font, uint32_t color, const QRect& clip, int tx, int ty, const std::string& s) {
    p.save();
    // Intersected with the clip already set, so text near the edge of a printed page does not
    // spill out of it. The restore below brings the old clip back.
    p.setClipRect(clip, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(FromColorRef(color));
    p.drawText(QRect(tx, ty, std::max(1, clip.right() + 1 - tx), std::max(1, clip.bottom() + 1 - ty)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromLatin1(s.c_str()));
    p.restore();
  };
  // Two lines side by side, dark and light, look like a groove; the flat style has a single black
  // line.
  auto separatorV = [&](int sx, int y1, int y2, int y1White, int y2Flat) {
    if (d.block3D) {
      p.setPen(Pen(0x808080));
      Line(p, sx, y1, sx, y2);
      p.setPen(Pen(0xFFFFFF));
      Line(p, sx + 1, y1White, sx + 1, y2);
    } else {
      p.setPen(Pen(0));
      Line(p, sx, y1, sx, y2Flat);
    }
  };
  if (d.drawName) {
    text(nameFont_, d.colorName, QRect(QPoint(x, r.top + 3), QPoint(r.right - 4, r.top + 2 + nameHeight_)), x + 1,
         r.top + 3, box.IsRoot() ? box.name : box.Label());
    separatorV(x - 2, r.top + 2, r.bottom - 2, r.top + 2, r.bottom - 2);
    if (second) {
      const int y = r.top + 3 + nameHeight_ + 1;
      if (d.block3D) {
        p.setPen(Pen(0x808080));
        Line(p, x + 1, y, r.right - 2, y);
        p.setPen(Pen(0xFFFFFF));
        Line(p, x + 1, y + 1, r.right - 2, y + 1);
      } else {
        p.setPen(Pen(0));
        Line(p, x + 1, y, r.right - 1, y);
      }
    }
  }
  if (second) {
    // These distances match UpdateMetrics. With heights 16 and 13 in a box of 39, the second line
    // runs from 23 to 36 below the top, exactly its 13 pixels; change one place and the other has
    // to follow.
    const int top = d.drawName ? r.top + nameHeight_ + 7 : r.top + 3;
    const int bottom = d.drawName ? r.bottom - 3 : r.top + 3 + numberHeight_;
    const std::string number = box.IsRoot() ? std::string() : std::to_string(box.number);
    const std::string io = box.IsRoot() ? std::string() : box.displayIO;
    if (d.drawNo && d.drawIO) {
      text(numberFont_, d.colorNumber, QRect(QPoint(x, top), QPoint(r.right - 4, bottom - 1)), x + 1, top, number);
      // The number gets about a third of the width and the text beside it the rest: from x = 20 to
      // a right edge of 143, the second part starts at 20 + 40 + 2 = 62.
      const int x3 = x + (r.right - 3 - x) / 3 + 2;
      separatorV(x3 - 2, top - 1, r.bottom - 2, top, r.bottom - 1);
      text(numberFont_, d.colorNumber, QRect(QPoint(x3, top), QPoint(r.right - 4, bottom - 1)), x3 + 1, top, io);
    } else {
      text(numberFont_, d.colorNumber, QRect(QPoint(x, top), QPoint(r.right - 4, bottom - 1)), x + 1, top,
           d.drawNo ? number : io);
    }
  }
  if (HasButton(box)) {
    const DiagramRect b = ButtonRect(box);
    p.setPen(Pen(0));
    p.setBrush(Qt::white);
    p.drawRect(QRect(b.left, b.top, b.right - b.left - 1, b.bottom - b.top - 1));
    p.setBrush(Qt::NoBrush);
    const int my = (b.top + b.bottom) / 2, mx = (b.left + b.right) / 2;
    Line(p, b.left + 2, my, b.right - 3, my);
    // The upright stroke turns the minus into a plus, for a box that can be opened.
    if (!box.expanded) Line(p, mx, b.top + 2, mx, b.bottom - 3);
  }
}

void BlockDiagramLayout::DrawLink(QPainter& p, const BlockDiagramLink& link) {
  // The first test depends on the expanded state, the second on the levels the user wants to see,
  // and the last guards r.size() - 2 below against running under 0.
  if (!link.visible || !IsShown(link) || link.route.size() < 2) return;
  const auto& r = link.route;
  const RoutePoint& a = r[r.size() - 2];
  const RoutePoint& e = r.back();
  constexpr double kLength = 6.0;
  // Half the width of the arrow head at its base, about 2.5 pixels for a length of 6.
  const double w = kLength * std::tan(45 * 0.008726644444444445);
  const double dx = e.x - a.x, dy = e.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  QPoint base(e.x, e.y), wingA = base, wingB = base;
  // On a last segment no longer than the head, the three corners stay on the end point, which also
  // avoids dividing by a length of 0. For a longer one pointing right to (100,50), the base is at
  // (94,50) and the wings at (93,48) and (93,52).
  if (len > kLength) {
    const double ux = dx / len, uy = dy / len;
    const double bx = e.x - kLength * ux, by = e.y - kLength * uy;
    base = QPoint(static_cast<int>(bx), static_cast<int>(by));
    wingA = QPoint(static_cast<int>(bx + w * uy - 0.5), static_cast<int>(by - w * ux + 0.5));
    wingB = QPoint(static_cast<int>(bx - w * uy - 0.5), static_cast<int>(by + w * ux + 0.5));
  }
  // Draws the whole route, shifted one pixel to the side for sign 1 or -1. Level lines shift up
  // for 1 and down for -1, upright ones left and right. The last segment ends at the base of the
  // head, so it does not show through the tip.
  auto segments = [&](int sign) {
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const bool last = i + 2 == r.size();
      const int x2 = last ? base.x() : r[i + 1].x, y2 = last ? base.y() : r[i + 1].y;
      int ox = 0, oy = 0;
      if (sign != 0) {
        const int ddx = r[i + 1].x - r[i].x, ddy = r[i + 1].y - r[i].y;
        if (ddy == 0)
          oy = -1;
        else if (ddx == 0)
          ox = -1;
        else if (std::abs(ddy) < std::abs(ddx)) {
          ox = 1;
          oy = -1;
        } else {
          ox = -1;
        }
        ox *= sign;
        oy *= sign;
      }
      Line(p, r[i].x + ox, r[i].y + oy, x2 + ox, y2 + oy);
    }
  };
  const QPoint end(e.x, e.y);
  const QPoint triangle[3] = {wingA, wingB, end};
  if (!display_.ref3D) {
    p.setPen(Pen(0));
    segments(0);
    p.setBrush(Qt::black);
    p.drawPolygon(triangle, 3);
    p.setBrush(Qt::NoBrush);
    return;
  }
  // Grey in the middle, white above or to the left and dark on the other side, so the line looks
  // raised like the boxes.
  p.setPen(Pen(0xC0C0C0));
  segments(0);
  p.setPen(Pen(0xFFFFFF));
  segments(1);
  p.setPen(Pen(0x808080));
  segments(-1);
  p.setPen(Pen(0xC0C0C0));
  p.setBrush(FromColorRef(0xC0C0C0));
  p.drawPolygon(triangle, 3);
  p.setBrush(Qt::NoBrush);
  const QPen white = Pen(0xFFFFFF), dark = Pen(0x808080);
  auto edge = [&](const QPen& pen, std::initializer_list<QPoint> pts) {
    p.setPen(pen);
    Poly(p, pts);
  };
  // The white edge must lie on the upper or left side of the head, and the wings change places
  // with the direction, so each direction has its own order of points. The last case also takes
  // slanted lines.
  if (dy == 0 && dx < 0) {
    edge(white, {wingB, end});
    edge(dark, {end, wingA, wingB});
  } else if (dx == 0 && dy > 0) {
    edge(white, {end, wingB, wingA});
    edge(dark, {wingA, end});
  } else if (dx == 0 && dy < 0) {
    edge(white, {end, wingA});
    edge(dark, {wingA, wingB, end});
  } else {
    edge(white, {wingB, wingA, end});
    edge(dark, {end, wingB});
  }
}

void BlockDiagramLayout::DrawTree(QPainter& p, BlockDiagramBox& box, int guard) {
  // guard limits the depth of the recursion, so a very long chain is cut off instead of exhausting
  // the stack.
  if (!box.placed || guard > 2000) return;
  DrawBox(p, box);
  if (!box.expanded) return;
  for (BlockDiagramLink* link : box.outgoing) {
    // A box is drawn under its parent once: the placing marked the other
    // links to it as duplicates (several jumps to the next screen would
    // draw its whole tree again for each).
    if (link->target && link->target->parent == &box && link->target != &box && !link->duplicate)
      DrawTree(p, *link->target, guard + 1);
    DrawLink(p, *link);
  }
}

void BlockDiagramLayout::DrawAll(QPainter& p) {
  p.save();
  p.setPen(Pen(0));
  // Handles are not drawn here but in DrawSelection, so the printout, which calls only this, shows
  // no selection.
  for (BlockDiagramBox* root : {start_, global_, unref_.get()})
    if (root) DrawTree(p, *root, 0);
  p.restore();
}

void BlockDiagramLayout::DrawSelection(QPainter& p) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Offsets by anchor number, in the order of Anchor. They set the squares of 4 pixels just
  // outside the box, so they do not cover its text.
  static constexpr int kHandle[8][2] = {{-2, -4}, {0, -2}, {-2, 0}, {-4, -2}, {-4, -4}, {0, -4}, {0, 0}, {-4, 0}};
  auto handle = [&](int x, int y) { p.drawRect(QRect(x, y, 4, 4)); };
  auto boxes = [&](BlockDiagramBox& box) {
    if (!box.selected) return;
    if (!box.placed) {
      // A box that is no longer on the diagram loses its selection, so the user cannot act on
      // something unseen. Hidden links are treated the same way below.
      box.selected = false;
      return;
    }
    for (int i = 0; i < 8; ++i) {
      const RoutePoint a = Anchor(box, i);
      handle(a.x + kHandle[i][0], a.y + kHandle[i][1]);
    }
  };
  for (const auto& box : boxes_) boxes(*box);
  if (unref_) boxes(*unref_);
  for (const auto& link : links_) {
    if (!link->selected) continue;
    if (!link->visible) {
      link->selected = false;
      continue;
    }
    // A link hidden only by the choice of levels keeps its selection and shows its handles again
    // when that level is switched on.
    if (!IsShown(*link)) continue;
    if (link->route.size() >= 2) {
      for (const RoutePoint& pt : link->route) handle(pt.x - 2, pt.y - 2);
    } else {
      RoutePoint a, b;
      if (NearestAnchors(*link->source, *link->target, a, b)) {
        handle(a.x - 2, a.y - 2);
        handle(b.x - 2, b.y - 2);
      }
    }
  }
  p.restore();
}

// ------------------------------------------------------------ printing

int BlockDiagramLayout::PrintPercent(int areaWidth, int areaHeight, int pxPerCmX, int pxPerCmY, int scale) const {
  // Scale 0 asks for the whole diagram on one page, starting from 100 percent; any other scale is
  // a wish, lowered only until one cell fits. At 100 percent 36 diagram pixels make a centimetre.
  // A diagram 720 wide on an area 1500 wide, at 100 device pixels per centimetre, needs 2000 at
  // full size and fits at 75 percent. The products are 64 bits wide so large diagrams do not
  // overflow.
  const int64_t w = scale == 0 ? static_cast<int64_t>(columnPitch_) * (lastColumn_ + 1) : columnPitch_;
  const int64_t h = scale == 0 ? static_cast<int64_t>(rowPitch_) * (rowCount_ + 1) : rowPitch_;
  int p = scale == 0 ? 100 : scale;
  for (; p > 1; --p) {
    const int64_t x = static_cast<int64_t>(p) * pxPerCmX / 100, y = static_cast<int64_t>(p) * pxPerCmY / 100;
    if (areaWidth >= x * w / 36 && areaHeight >= y * h / 36) break;
  }
  return std::max(p, 1);
}

bool BlockDiagramLayout::PrintDiagram(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  if (!extent.Enter(ctx)) return extent.MoreToPrint(ctx);
  if (!ctx.IsAtPageStart()) ctx.NewPage();
  extent.MarkStart(ctx);
  // Wrapped in a function of its own so that MarkEnd below runs on every way out, also when a
  // title fails to print.
  const bool printed = [&] {
    static const std::string kTitle = "Block Manager";
    if (!ctx.PrintThickSeparator() || !ctx.PrintCentredTitle(kTitle) || !ctx.PrintThinSeparator(true)) return false;
    QPainter* painter = ctx.GetDevice().painter;
    QPaintDevice* device = painter ? painter->device() : nullptr;
    // Taken from the device's size: 2480 pixels on 210 mm give 118 per centimetre. Without a
    // device, or with one that gives no size, 38 is used, which also avoids a division by zero.
    const int pxPerCmX = device && device->widthMM() > 0 ? device->width() * 10 / device->widthMM() : 38;
    const int pxPerCmY = device && device->heightMM() > 0 ? device->height() * 10 / device->heightMM() : 38;
    const PrintRect cursor = ctx.GetCursorRect();
    const int areaLeft = cursor.left, areaTop = cursor.top;
    const int areaWidth = std::abs(cursor.Width()), areaHeight = std::abs(cursor.Height());
    const int scale = options.blockDiagramScale;
    const int percent = PrintPercent(areaWidth, areaHeight, pxPerCmX, pxPerCmY, scale);
    // Rounded to whole device pixels exactly as in PrintPercent; a finer value here could make the
    // drawing larger than the area it was fitted to.
    const double sx = static_cast<double>(percent * pxPerCmX / 100) / 36.0;
    const double sy = static_cast<double>(percent * pxPerCmY / 100) / 36.0;
    auto draw = [&](int originX, int originY, const QRect* clip) {
      // Draws only on the page wanted and not while measuring. The callers still advance the
      // cursor, so the page count is the same whether or not anything is drawn.
      if (!painter || ctx.IsMeasuring() || ctx.GetTargetPage() != ctx.GetPosition().page) return;
      painter->save();
      // Read from the bottom up: the diagram's origin goes to zero, is scaled, and is then moved
      // to the print area. In another order the offsets would be scaled wrongly.
      painter->translate(areaLeft, areaTop);
      painter->scale(sx, sy);
      painter->translate(-originX, -originY);
      if (clip) painter->setClipRect(*clip);
      DrawAll(*painter);
      painter->restore();
    };
    if (scale == 0) {
      // The origin skips the empty box height that BoxRect leaves above the first row.
      draw(0, boxHeight_, nullptr);
      ctx.AdvanceY(areaHeight);
      return true;
    }
    // At least one column and one row per page, however small the area.
    const int perPageX = std::max(1, static_cast<int>(areaWidth / (columnPitch_ * sx)));
    const int perPageY = std::max(1, static_cast<int>(areaHeight / (rowPitch_ * sy)));
    bool first = true;
    for (int r = 0; r < std::max(rowCount_, 1); r += perPageY) {
      for (int c = 0; c <= lastColumn_; c += perPageX) {
        // Parts of the grid without a box give no page. The numbers in the titles follow the grid,
        // so they may skip: part (2, 1) can come right after (1, 1).
        if (!IsPageOccupied(c, r, c + perPageX - 1, r + perPageY - 1)) continue;
        // The first printed part uses the page that already carries the main title.
        if (!first) {
          ctx.NewPage();
          char title[64];
          std::snprintf(title, sizeof title, "Block Manager (%d, %d)", r / perPageY + 1, c / perPageX + 1);
          if (!ctx.PrintSectionValue(title, "") || !ctx.PrintThinSeparator(true)) return false;
        }
        first = false;
        // The corner of this part in diagram pixels. With four columns a page and a pitch of 180,
        // the third part across starts at column 8, or 1440. The clip keeps boxes of the
        // neighbouring parts off the page.
        const int ox = c * columnPitch_, oy = boxHeight_ + r * rowPitch_;
        const QRect clip(ox, oy, perPageX * columnPitch_, perPageY * rowPitch_);
        draw(ox, oy, &clip);
        ctx.AdvanceY(areaHeight);
      }
    }
    return true;
  }();
  extent.MarkEnd(ctx);
  if (!printed) return false;
  return extent.MoreToPrint(ctx);
}

namespace {

// Builds a layout of its own from the project, so the printout does not depend on a diagram window
// being open. The constructor of the layout does not measure, so UpdateMetrics has to run before
// PrintDiagram uses the pitches.
class FreshDiagramSection : public PrintSectionObject {
 public:
  explicit FreshDiagramSection(DProject& project) : layout_(project) { layout_.UpdateMetrics(); }
  bool PrintSection(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    return layout_.PrintDiagram(ctx, extent, options);
  }

 private:
  BlockDiagramLayout layout_;
};

}  // namespace

// Registers the factory; each call of it makes a new section and so reads the blocks as they are
// at that moment.
void InstallBlockManagerPrintout() {
  ProjectPrintout::SetBlockManagerFactory(
      [](DProject& project) -> std::unique_ptr<PrintSectionObject> { return std::make_unique<FreshDiagramSection>(project); });
}

// Gives code outside this unit the same font conversion the diagram uses, so both show a stored
// font alike.
QFont DiagramFontOf(const FontTextProperty::LogFont& font) { return FontOf(font); }
