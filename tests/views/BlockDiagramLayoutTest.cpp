#include <gtest/gtest.h>

#include "support/ShellProjectFixture.h"

#include <QImage>
#include <QPainter>

#include <tuple>
#include <vector>

#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/BlockDiagramSettings.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "views/BlockDiagramLayout.h"

namespace {

class DiagramLayout : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks, nullptr);
    blocks->DeleteAll();
    if (auto* keys = dynamic_cast<DContainer*>(project->GetMember(DProject::kKeys))) keys->DeleteAll();
    settings = dynamic_cast<DBlockDiagramSettings*>(project->GetMember(DProject::kBlockDiagram));
    ASSERT_NE(settings, nullptr);
  }
  DBlock* Block(uint32_t n) {
    return dynamic_cast<DBlock*>(blocks->FindBlock(n) ? blocks->FindBlock(n) : blocks->GetOrCreateBlock(n, true));
  }
  DGrJump* Jump(uint32_t from, uint32_t to) {
    Block(to);
    auto* jump = new DGrJump;
    jump->m_BlockNo.Set(to);
    Block(from)->AddTail(jump);
    return jump;
  }
  std::unique_ptr<BlockDiagramLayout> Layout() {
    CurrentProjectScope scope(project);
    return std::make_unique<BlockDiagramLayout>(*project);
  }
  static std::tuple<int, int> Place(const BlockDiagramBox* b) {
    return {static_cast<int>(b->column), static_cast<int>(b->row)};
  }

  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DBlockContainer* blocks = nullptr;
  DBlockDiagramSettings* settings = nullptr;
};

TEST_F(DiagramLayout, WithoutBlockZeroTheGlobalRootComesFirstAndLooseBlocksHangUnderUnref) {
  Block(1);
  Block(2);
  auto layout = Layout();
  EXPECT_EQ(layout->StartBox(), nullptr);
  EXPECT_EQ(Place(layout->GlobalRoot()), std::make_tuple(0, 0));
  ASSERT_NE(layout->UnreferencedRoot(), nullptr);
  EXPECT_EQ(Place(layout->UnreferencedRoot()), std::make_tuple(0, 1));
  EXPECT_EQ(Place(layout->FindBox(1)), std::make_tuple(1, 1));
  EXPECT_EQ(Place(layout->FindBox(2)), std::make_tuple(1, 2));
  ASSERT_EQ(layout->UnreferencedLinks().size(), 2u);
  EXPECT_EQ(layout->UnreferencedLinks()[0]->kind, BlockDiagramLink::kUnreferenced);
  EXPECT_EQ(layout->RowCount(), 3);
}

TEST_F(DiagramLayout, AGlobalKeyHangsItsBlockUnderTheGlobalRoot) {
  Block(0);
  Block(4);
  auto* keys = dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys));
  ASSERT_NE(keys, nullptr);
  DKey key(3);
  key.Type().SetValue(keytype::kBlockJump);
  key.BlockNo().Set(4);
  ASSERT_TRUE(keys->SetKey(3, key));
  auto layout = Layout();
  ASSERT_EQ(layout->Links().size(), 1u);
  EXPECT_EQ(layout->Links()[0]->kind, BlockDiagramLink::kKey);
  EXPECT_EQ(layout->Links()[0]->source, layout->GlobalRoot());
  EXPECT_EQ(Place(layout->GlobalRoot()), std::make_tuple(0, 1));
  EXPECT_EQ(Place(layout->FindBox(4)), std::make_tuple(1, 1));
  EXPECT_EQ(layout->UnreferencedRoot(), nullptr);
}

TEST_F(DiagramLayout, ASelfJumpLoopsOverTheTopRightCornerIntoTheTopEdge) {
  Jump(0, 0);
  auto layout = Layout();
  ASSERT_EQ(layout->Links().size(), 1u);
  const auto& route = layout->Links()[0]->route;
  const DiagramRect r = layout->BoxRect(*layout->StartBox());
  const int h = r.bottom - r.top, cy = (r.top + r.bottom) / 2;
  const std::vector<std::pair<int, int>> expected = {{r.right, cy},
                                                     {r.right + h / 2, cy},
                                                     {r.right + h / 2, r.top - h / 2},
                                                     {r.right - h / 2, r.top - h / 2},
                                                     {r.right - h / 2, r.top}};
  ASSERT_EQ(route.size(), expected.size());
  for (size_t i = 0; i < route.size(); ++i) {
    EXPECT_EQ(std::make_pair(route[i].x, route[i].y), expected[i]) << i;
    EXPECT_EQ(route[i].xMin, route[i].xMax);
  }
  // The last leg points down.
  EXPECT_EQ(route[4].x, route[3].x);
  EXPECT_GT(route[4].y, route[3].y);
}

TEST_F(DiagramLayout, TwoJumpsToOneTargetAreTwoLinksAndOneBox) {
  Jump(0, 1);
  Jump(0, 1);
  auto layout = Layout();
  EXPECT_EQ(layout->Links().size(), 2u);
  EXPECT_EQ(layout->Boxes().size(), 3u);  // Global, 0, 1
  EXPECT_EQ(Place(layout->FindBox(1)), std::make_tuple(1, 0));
  EXPECT_TRUE(layout->Links()[0]->visible && layout->Links()[1]->visible);
  EXPECT_EQ(layout->RowCount(), 2);
}

TEST_F(DiagramLayout, AnUnreachedCycleHangsByTheBlockWithTheMostReferences) {
  Block(0);
  Jump(1, 2);
  Jump(2, 3);
  Jump(2, 1);
  Jump(3, 1);
  auto layout = Layout();
  ASSERT_NE(layout->UnreferencedRoot(), nullptr);
  ASSERT_EQ(layout->UnreferencedLinks().size(), 1u);
  EXPECT_EQ(layout->UnreferencedLinks()[0]->target, layout->FindBox(2));
  EXPECT_EQ(Place(layout->FindBox(2)), std::make_tuple(1, 2));
  EXPECT_EQ(Place(layout->FindBox(3)), std::make_tuple(2, 2));
  EXPECT_EQ(Place(layout->FindBox(1)), std::make_tuple(2, 3));
}

TEST_F(DiagramLayout, CollapsingClosesTheRowsUp) {
  Jump(0, 1);
  Jump(0, 2);
  Jump(1, 3);
  Jump(1, 4);
  auto layout = Layout();
  EXPECT_EQ(Place(layout->FindBox(3)), std::make_tuple(2, 0));
  EXPECT_EQ(Place(layout->FindBox(4)), std::make_tuple(2, 1));
  EXPECT_EQ(Place(layout->FindBox(2)), std::make_tuple(1, 2));
  EXPECT_EQ(layout->RowCount(), 4);
  BlockDiagramBox* one = layout->FindBox(1);
  EXPECT_TRUE(layout->HasButton(*one));
  one->expanded = false;
  layout->PlaceBoxes();
  layout->RouteAll();
  EXPECT_FALSE(layout->FindBox(3)->placed);
  EXPECT_FALSE(layout->FindBox(4)->placed);
  EXPECT_EQ(Place(layout->FindBox(2)), std::make_tuple(1, 1));
  EXPECT_EQ(layout->RowCount(), 3);
  EXPECT_TRUE(layout->HasButton(*one));
  EXPECT_EQ(layout->BoxAt(layout->BoxRect(*one).left + 1, layout->BoxRect(*one).top + 1), one);
}

TEST_F(DiagramLayout, AJumpBackToTheStartIsDrawnOnlyWithReferencesToHigherColumns) {
  Jump(0, 1);
  Jump(1, 0);
  auto layout = Layout();
  BlockDiagramLink* back = nullptr;
  for (const auto& l : layout->Links())
    if (l->sourceNumber == 1) back = l.get();
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(layout->IsShown(*back));
  ASSERT_GE(back->route.size(), 2u);
  const RoutePoint& p = back->route[0];
  EXPECT_EQ(layout->LinkAt(p.x, p.y), nullptr);
  layout->Display().toHigher = true;
  EXPECT_TRUE(layout->IsShown(*back));
}

TEST_F(DiagramLayout, SideEndpointsSpreadFromTheCentreAndFallBackWhenTheSideIsFull) {
  Block(0);
  auto layout = Layout();
  BlockDiagramBox& box = *layout->StartBox();
  const DiagramRect r = layout->BoxRect(box);
  struct Case {
    int side;
    std::vector<int> offsets;
  };
  // A 20-unit side holds the centre and +-5 only (3D limits: 1 and 3 in).
  const Case cases[] = {{0, {0, 5, -5, 10, -10, 15, -15}}, {1, {0, 5, -5, 0, 0, 5, -5}}, {3, {0, 5, -5, 0, 0, 5, -5}}};
  for (const Case& c : cases) {
    const int centre = c.side == 0 ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
    for (size_t k = 0; k < c.offsets.size(); ++k) {
      const RoutePoint p = layout->SideEndpoint(box, c.side);
      EXPECT_EQ((c.side == 0 ? p.x : p.y) - centre, c.offsets[k]) << "side " << c.side << " k " << k;
    }
  }
}

TEST_F(DiagramLayout, HitTestsKeepThreeUnitsToALinkAndExcludeTheBoxEdges) {
  Jump(0, 1);
  auto layout = Layout();
  ASSERT_EQ(layout->Links().size(), 1u);
  const auto& route = layout->Links()[0]->route;
  ASSERT_EQ(route.size(), 2u);
  ASSERT_EQ(route[0].y, route[1].y);  // straight between the facing anchors
  const int mx = (route[0].x + route[1].x) / 2, y = route[0].y;
  EXPECT_NE(layout->LinkAt(mx, y + 3), nullptr);
  EXPECT_NE(layout->LinkAt(mx, y - 3), nullptr);
  EXPECT_EQ(layout->LinkAt(mx, y + 4), nullptr);
  EXPECT_EQ(layout->LinkAt(route[1].x + 20, y), nullptr);  // past the end
  const BlockDiagramBox* one = layout->FindBox(1);
  const DiagramRect r = layout->BoxRect(*one);
  EXPECT_EQ(layout->BoxAt(r.left, r.top), one);
  EXPECT_EQ(layout->BoxAt(r.right - 1, r.bottom - 1), one);
  EXPECT_EQ(layout->BoxAt(r.right, r.top), nullptr);
  EXPECT_EQ(layout->BoxAt(r.left, r.bottom), nullptr);
  EXPECT_DOUBLE_EQ(PointLineDistance(0, 1, -10, 5, 14), 4.0);
}

// Twelve blocks: a tree with a shared target, a back jump, a global key and a
// loose pair.
TEST_F(DiagramLayout, TwelveBlocksGoldenPlacement) {
  const std::pair<uint32_t, uint32_t> jumps[] = {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 5}, {2, 6},
                                                 {6, 7}, {7, 0}, {3, 8}, {10, 11}, {11, 10}};
  for (auto [from, to] : jumps) Jump(from, to);
  Block(9);
  auto* keys = dynamic_cast<DKeyContainer*>(project->GetMember(DProject::kKeys));
  DKey key(1);
  key.Type().SetValue(keytype::kBlockJump);
  key.BlockNo().Set(9);
  ASSERT_TRUE(keys->SetKey(1, key));
  auto layout = Layout();
  const std::tuple<uint32_t, int, int> golden[] = {
      // 5 hangs under 2, the last box of its depth that reaches it; 2 shares
      // the row of its first child.
      {0, 0, 0}, {1, 1, 0}, {4, 2, 0}, {2, 1, 1}, {5, 2, 1}, {6, 2, 2}, {7, 3, 2},
      {3, 1, 3}, {8, 2, 3}, {9, 1, 4}, {10, 1, 5}, {11, 2, 5},
  };
  for (auto [n, c, r] : golden) EXPECT_EQ(Place(layout->FindBox(n)), std::make_tuple(c, r)) << "block " << n;
  EXPECT_EQ(Place(layout->GlobalRoot()), std::make_tuple(0, 4));
  EXPECT_EQ(Place(layout->UnreferencedRoot()), std::make_tuple(0, 5));
  EXPECT_EQ(layout->LastColumn(), 3);
  EXPECT_EQ(layout->RowCount(), 6);
}

// Jumps that meet again along a chain of blocks (three jumps to the next
// screen on each of 40, or two roads from each block to the next) once made
// the placing walk every road: 3^40 walks, a project that never opened.
// Such a project is placed in its walk budget's time, each block a column
// further than the one before and hanging under it.
TEST_F(DiagramLayout, JumpsMeetingAgainAlongAChainArePlacedWithoutWalkingEveryRoad) {
  constexpr uint32_t kChain = 40;
  for (uint32_t n = 0; n + 1 < kChain; ++n)
    for (int k = 0; k < 3; ++k) Jump(n, n + 1);
  // Two roads from each of 100, 103, 106 ... to the next: through the two
  // blocks after it.
  for (uint32_t i = 0; i < 20; ++i) {
    const uint32_t a = 100 + 3 * i;
    for (uint32_t road : {a + 1, a + 2}) {
      Jump(a, road);
      Jump(road, a + 3);
    }
  }
  auto layout = Layout();
  EXPECT_TRUE(layout->PlacedShortly());
  for (uint32_t n = 1; n < kChain; ++n) {
    const BlockDiagramBox* box = layout->FindBox(n);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->column, n) << "block " << n;
    EXPECT_EQ(box->parent, layout->FindBox(n - 1)) << "block " << n;
    EXPECT_EQ(layout->HasButton(*box), n + 1 < kChain) << "block " << n;
  }
  // And it is drawn with each box once under its parent, not once a road.
  QImage picture(800, 600, QImage::Format_RGB32);
  QPainter painter(&picture);
  layout->DrawAll(painter);
}

// The short road places an ordinary project as the full walk does.
TEST_F(DiagramLayout, TheShortRoadPlacesTheTwelveBlocksAsTheFullWalk) {
  const std::pair<uint32_t, uint32_t> jumps[] = {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 5}, {2, 6},
                                                 {6, 7}, {7, 0}, {3, 8}, {10, 11}, {11, 10}};
  for (auto [from, to] : jumps) Jump(from, to);
  Block(9);
  auto full = Layout();
  ASSERT_FALSE(full->PlacedShortly());
  auto shortly = Layout();
  shortly->SetWalkBudget(1);
  shortly->PlaceBoxes();
  ASSERT_TRUE(shortly->PlacedShortly());
  EXPECT_EQ(Place(shortly->GlobalRoot()), Place(full->GlobalRoot()));
  EXPECT_EQ(Place(shortly->UnreferencedRoot()), Place(full->UnreferencedRoot()));
  for (const auto& box : full->Boxes()) {
    if (box->IsRoot()) continue;
    const BlockDiagramBox* other = shortly->FindBox(box->number);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Place(other), Place(box.get())) << "block " << box->number;
    EXPECT_EQ(other->childCount, box->childCount) << "block " << box->number;
    EXPECT_EQ(other->parent ? other->parent->number : 0u, box->parent ? box->parent->number : 0u)
        << "block " << box->number;
  }
  EXPECT_EQ(shortly->RowCount(), full->RowCount());
  EXPECT_EQ(shortly->LastColumn(), full->LastColumn());
}

// Orthogonal routes: source and target placed by jumps, the route's points.
TEST_F(DiagramLayout, OrthogonalRoutesFollowTheCaseTable) {
  settings->m_RefDrawStraight.Set(false);
  settings->m_RefDrawToHigher.Set(true);
  settings->m_RefDrawToSame.Set(true);
  Jump(0, 1);  // same row, next column
  Jump(0, 2);  // down right: column 1, row 1
  Jump(1, 2);  // same column, next row
  Jump(2, 0);  // up left
  Jump(1, 3);  // same row, column 2
  auto layout = Layout();
  // Box geometry with the initial metrics: pitch 250 x 30, boxes 210 x 20,
  // row r from y = 25 + 30 r.
  auto routeOf = [&](uint32_t from, uint32_t to) {
    std::vector<std::pair<int, int>> pts;
    for (const auto& l : layout->Links())
      if (l->sourceNumber == from && l->targetNumber == to)
        for (const RoutePoint& p : l->route) pts.emplace_back(p.x, p.y);
    return pts;
  };
  using Route = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Place(layout->FindBox(2)), std::make_tuple(1, 1));
  EXPECT_EQ(Place(layout->FindBox(3)), std::make_tuple(2, 0));
  const std::tuple<uint32_t, uint32_t, Route> cases[] = {
      // same row, next column: right side to the left side at one y
      {0, 1, {{225, 35}, {265, 35}}},
      // same row: 1's right side again (its first use) to 3
      {1, 3, {{475, 35}, {515, 35}}},
      // same column, next row: bottom straight down to the top
      {1, 2, {{370, 45}, {370, 55}}},
      // down right with (1, 0) taken: bottom, corner under the source, left
      // side of the target
      {0, 2, {{120, 45}, {120, 65}, {265, 65}}},
      // up left: left side (its second use, +5), corner, bottom of 0 (+5)
      {2, 0, {{265, 70}, {125, 70}, {125, 45}}},
  };
  for (const auto& [from, to, route] : cases) EXPECT_EQ(routeOf(from, to), route) << from << " -> " << to;
}

TEST_F(DiagramLayout, RefreshBlockFollowsAddedAndRemovedJumps) {
  Jump(0, 1);
  Block(2);
  auto layout = Layout();
  EXPECT_NE(layout->UnreferencedRoot(), nullptr);
  EXPECT_FALSE(layout->RefreshBlock(0));
  DGrJump* jump = Jump(0, 2);
  EXPECT_TRUE(layout->RefreshBlock(0));
  EXPECT_EQ(layout->Links().size(), 2u);
  EXPECT_EQ(layout->UnreferencedRoot(), nullptr);
  EXPECT_EQ(Place(layout->FindBox(2)), std::make_tuple(1, 1));
  Block(0)->DeleteAt(Block(0)->FindPosition(jump));
  EXPECT_TRUE(layout->RefreshBlock(0));
  EXPECT_EQ(layout->Links().size(), 1u);
  EXPECT_NE(layout->UnreferencedRoot(), nullptr);
  // Deleted blocks leave; unknown numbers change nothing.
  blocks->DeleteBlock(1);
  EXPECT_TRUE(layout->RefreshBlock(1));
  EXPECT_EQ(layout->FindBox(1), nullptr);
  EXPECT_FALSE(layout->DeleteBlockBox(77));
  EXPECT_FALSE(layout->AddBlockBox(77));
}

}  // namespace
