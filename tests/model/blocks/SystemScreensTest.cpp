// The terminals' default screens in new system blocks: the R700 V1.00
// alarm list object by object, the key-field variants of the text
// terminals, the system monitor, and for every model with a default screen
// its name, key actions and objects on the screen.

#include "GrPictureFakes.h"
#include "model/blocks/SystemScreens.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "terminal/models/SystemBlockDefaults.h"

namespace grclass {
namespace {

// Builds system blocks for real terminal models and compares what the models put into them with
// the expected screens. UseModel makes a model the current terminal in place of the fake one; a
// test then creates a block, lets the model fill it, and reads back its name, objects and key
// actions with the helpers. The model must be current before the block is created and filled.
// TearDown gives the context its fake terminal back before the base class cleans up and before the
// fixture destroys the model.
class SystemScreensTest : public GrClassFixture {
 protected:
  void TearDown() override {
    context.SetTerminal(&terminal);
    GrClassFixture::TearDown();
  }
  // The fixture holds one model at a time. Each call destroys the one before, so a reference from
  // an earlier call must not be used after the next.
  TerminalQOV50_230& UseModel(ModelId id) {
    model = CreateModelOfClass(id);
    context.SetTerminal(model.get());
    return *model;
  }
  static std::vector<DGrObject*> Objects(DBlock& block) {
    std::vector<DGrObject*> objects;
    // Children are returned in the order of the walk, which the tests rely on when they index the
    // list. ForEachChild hands out const references, and the cast makes the accessors usable that
    // the tests need. A child that is no graphic object would enter the list as a null pointer, so
    // the helper is for blocks holding graphic objects.
    block.ForEachChild([&](const DBase& c) { objects.push_back(const_cast<DGrObject*>(dynamic_cast<const DGrObject*>(&c))); });
    return objects;
  }
  // Gives -1 both for a block without keys and for a key that is not in it, so a missing key fails
  // a comparison instead of ending in a null access.
  static int32_t KeyAction(DBlock& block, uint32_t key) {
    DKey* k = block.GetKeys() ? block.GetKeys()->FindKey(key) : nullptr;
    return k ? k->Type().GetValue() : -1;
  }
  std::unique_ptr<TerminalQOV50_230> model;
};

TEST_F(SystemScreensTest, ANewR700ProjectsAlarmBlockHoldsTheAlarmList) {
  // The model has to be current before the container is made, since the container itself supplies
  // block 990 and chooses its kind for the terminal.
  UseModel(ModelId::R700V1);
  DBlockContainer blocks;
  auto* block = dynamic_cast<DGraphicBlock*>(blocks.FindBlock(990));
  ASSERT_TRUE(block) << "block 990 is a graphic block on the R700";
  EXPECT_EQ(block->Name().Get(), "Alarms");
  std::vector<DGrObject*> objects = Objects(*block);
  std::vector<int> types;
  for (DGrObject* o : objects) types.push_back(o->GetTypeId());
  // Two rectangles, one key box, four symbols and three lines. The casts and fixed indexes below
  // depend on exactly this order, so the test stops here if it differs.
  ASSERT_EQ(types, (std::vector<int>{49, 49, 43, 50, 50, 50, 50, 44, 44, 44}));

  auto& panel = static_cast<DGrRectangle&>(*objects[0]);
  EXPECT_EQ(panel.GetRect(), DRect(0, 0, 292, 239));
  EXPECT_TRUE(panel.Filled().Get());
  EXPECT_EQ(panel.FgColor().Get(), 1u);
  auto& border = static_cast<DGrRectangle&>(*objects[1]);
  EXPECT_EQ(border.GetRect(), DRect(5, 4, 288, 215));
  EXPECT_FALSE(border.Filled().Get());
  EXPECT_EQ(border.FgColor().Get(), 2u);
  // The key box takes the columns 293 to 319, directly beside the panel, which ends at 292.
  auto& keys = static_cast<DGrKeyBox&>(*objects[2]);
  EXPECT_EQ(keys.GetRowOrX(), 293);
  EXPECT_EQ(keys.GetRight(), 319);
  EXPECT_EQ(keys.m_Positions.Get(), 4u);

  struct Symbol {
    const char* name;
    DPoint at;
  } symbols[] = {{"MAGNIFY", {299, 80}}, {"MAGNIFY", {299, 140}}, {"ACK", {298, 20}}, {"WATCH", {297, 191}}};
  for (int i = 0; i < 4; ++i) {
    auto& s = static_cast<DGrStaticSymbol&>(*objects[3 + i]);
    EXPECT_EQ(s.m_Symbol.Get(), symbols[i].name);
    EXPECT_EQ(DPoint(s.GetRowOrX(), s.GetColOrY()), symbols[i].at) << symbols[i].name;
  }
  // The first two lines cross at 306,87 and form a plus on the MAGNIFY symbol at 299,80. The third
  // one alone forms a minus on the symbol at 299,140. Both horizontal lines lie 7 below the
  // position of their symbol: 80 + 7 and 140 + 7.
  const std::pair<DPoint, DPoint> lines[] = {{{306, 83}, {306, 91}}, {{302, 87}, {311, 87}}, {{302, 147}, {311, 147}}};
  for (int i = 0; i < 3; ++i) {
    auto& line = static_cast<DGrLine&>(*objects[7 + i]);
    EXPECT_EQ(line.GetStart(), lines[i].first);
    EXPECT_EQ(line.GetEnd(), lines[i].second);
  }
  // Each pair is a key number and the value of its action; the two are independent, as key 6 with
  // action 19 shows.
  for (auto [key, action] : {std::pair{5u, 5}, {6u, 19}, {7u, 20}, {8u, 7}}) EXPECT_EQ(KeyAction(*block, key), action);
  EXPECT_EQ(block->BgColor().Get(), 3u);
}

TEST_F(SystemScreensTest, OnlyTheBlockOfTheModelsNumberIsFilled) {
  TerminalModel& r700 = UseModel(ModelId::R700V4);
  // Number 991 lies between the alarm block 990 and the monitor block 992, so both calls must
  // refuse it and leave the block empty.
  DGraphicBlock other(991);
  EXPECT_FALSE(r700.InitAlarmBlock(other));
  EXPECT_FALSE(r700.InitSystemMonitorBlock(other));
  EXPECT_TRUE(Objects(other).empty());

  DGraphicBlock monitor(992);
  EXPECT_TRUE(r700.InitSystemMonitorBlock(monitor));
  EXPECT_EQ(monitor.Name().Get(), "System Monitor");
  std::vector<DGrObject*> objects = Objects(monitor);
  ASSERT_FALSE(objects.empty());
  // The monitor object is the last child of the block, after whatever else the screen contains.
  EXPECT_EQ(objects.back()->GetTypeId(), DGrSysMonitor::kTypeId);
  EXPECT_EQ(objects.back()->GetRect(), DRect(0, 0, 291, 239));
  EXPECT_EQ(KeyAction(monitor, 6), 19);
  EXPECT_EQ(KeyAction(monitor, 7), 20);

  // The touch terminal without function keys works its monitor through the
  // touch column alone: the screen gets no keys it could not keep.
  TerminalModel& r910 = UseModel(ModelId::R910V4);
  DGraphicBlock touch(992);
  EXPECT_TRUE(r910.InitSystemMonitorBlock(touch));
  // A block without a key container and one with an empty container are both accepted as having no
  // keys.
  EXPECT_EQ(touch.GetKeys() ? touch.GetKeys()->GetChildCount() : 0, 0);
  EXPECT_FALSE(Objects(touch).empty());

  TerminalModel& r300 = UseModel(ModelId::R300V4);
  DGraphicBlock none(992);
  // This model has no system monitor screen, so even a block with the right number is refused.
  EXPECT_FALSE(r300.InitSystemMonitorBlock(none));
}

// The labels are listed by position and the actions by key number, and one cannot be worked out
// from the other. ACK is at position 2 on both R200V1 and R600V5, but action 5 is on key 3 of the
// first and on key 11 of the second. On R200V4 it is at position 1 and the action is on key 2.
TEST_F(SystemScreensTest, TheTextTerminalsLabelTheirAlarmKeys) {
  struct Case {
    ModelId model;
    sysblock::Kind kind;
    std::vector<std::string> lower;  // positions 1 to 6
    std::vector<std::pair<uint32_t, int32_t>> keys;
  } cases[] = {
      {ModelId::R200V1, sysblock::Kind::AlarmBlock, {"", "ACK", "-", "+", "TIME", "EXIT"},
       {{2, 23}, {3, 5}, {4, 20}, {5, 19}, {6, 7}, {7, 2}}},
      {ModelId::R300V4, sysblock::Kind::AlarmBlock, {"", "ACK", "INFO", "+", "TIME", "EXIT"},
       {{2, 23}, {3, 5}, {4, 25}, {5, 19}, {6, 7}, {7, 2}}},
      {ModelId::KELVRA30V1, sysblock::Kind::AlarmBlock, {"", "INFO", "-", "+", "TIME", "EXIT"},
       {{2, 23}, {3, 25}, {4, 20}, {5, 19}, {6, 7}, {7, 2}}},
      {ModelId::R600V5, sysblock::Kind::AlarmBlock, {"", "ACK", "INFO", "+", "TIME", "EXIT"},
       {{10, 23}, {11, 5}, {12, 25}, {13, 19}, {14, 7}, {15, 2}}},
      {ModelId::R200V4, sysblock::Kind::AlarmTextBlock, {"ACK", "TIME", "EXIT", "", "", ""}, {{2, 5}, {3, 7}, {4, 2}}},
      {ModelId::R100V4, sysblock::Kind::AlarmTextBlock, {"", "ACK", "TIME", "EXIT", "", ""}, {{2, 5}, {3, 7}, {4, 2}}},
      {ModelId::R150V4, sysblock::Kind::AlarmTextBlock, {"", "ACK", "INFO", "EXIT", "", ""}, {{3, 5}, {4, 7}, {5, 2}}},
      {ModelId::KELVRA20V1, sysblock::Kind::AlarmTextBlock, {"", "TIME", "EXIT", "", "", ""},
       {{2, 1}, {3, 7}, {4, 2}}},
  };
  for (const Case& c : cases) {
    TerminalModel& terminalModel = UseModel(c.model);
    DSystemBlock block(990);
    // The alarm block and the alarm text block are filled by different calls but share the number
    // 990, so the case has to say which one is meant.
    bool filled = c.kind == sysblock::Kind::AlarmBlock ? terminalModel.InitAlarmBlock(block)
                                                        : terminalModel.InitAlarmTextBlock(block);
    ASSERT_TRUE(filled) << GetModelClassName(c.model);
    EXPECT_EQ(block.Name().Get(), "Alarms");
    ASSERT_TRUE(block.GetKeyField());
    // One row is in use: the labels are in the lower texts and the upper ones stay empty.
    EXPECT_EQ(block.GetKeyField()->Size().Get(), 1u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(block.GetKeyField()->Lower(i).Get(), c.lower[static_cast<size_t>(i)]) << GetModelClassName(c.model) << " " << i;
      EXPECT_EQ(block.GetKeyField()->Upper(i).Get(), "");
    }
    for (auto [key, action] : c.keys) EXPECT_EQ(KeyAction(block, key), action) << GetModelClassName(c.model) << " F" << key;
  }
}

TEST_F(SystemScreensTest, EveryDefaultScreenLiesOnItsModelsScreen) {
  int screens = 0;
  for (int id = 0; id < kModelCount; ++id) {
    const ModelId modelId = static_cast<ModelId>(id);
    for (sysblock::Kind kind :
         {sysblock::Kind::AlarmBlock, sysblock::Kind::AlarmTextBlock, sysblock::Kind::SystemMonitorBlock}) {
      const sysblock::Screen* screen = sysblock::FindScreen(kind, modelId);
      // Many combinations may have no default screen and are passed over; the count at the end
      // makes sure that the loop has not skipped nearly everything.
      if (!screen) continue;
      ++screens;
      TerminalModel& terminalModel = UseModel(modelId);
      const uint32_t number = kind == sysblock::Kind::SystemMonitorBlock ? 992 : 990;
      std::unique_ptr<DBlock> block;
      // A screen without objects consists of key labels and goes into a plain system block, while
      // one with objects needs a graphic block to hold them.
      if (screen->objects.empty())
        block = std::make_unique<DSystemBlock>(number);
      else
        block = std::make_unique<DGraphicBlock>(number);
      bool filled = kind == sysblock::Kind::AlarmBlock          ? terminalModel.InitAlarmBlock(*block)
                    : kind == sysblock::Kind::AlarmTextBlock    ? terminalModel.InitAlarmTextBlock(*block)
                                                                : terminalModel.InitSystemMonitorBlock(*block);
      const std::string name = GetModelClassName(modelId);
      ASSERT_TRUE(filled) << name;
      EXPECT_EQ(block->Name().Get(), screen->name) << name;
      for (const sysblock::KeyAction& k : screen->keys) EXPECT_EQ(KeyAction(*block, k.key), k.action) << name;
      // Keys only on a model that has function keys: on any other they are
      // lost on the way to the terminal and through the text file.
      const NumberRange* keys = terminalModel.GetKeyRange();
      // Created keys count here as well as keys with an action, so a screen with either of them
      // needs a model whose key range is not empty.
      if (!screen->keys.empty() || !screen->createdKeys.empty()) {
        EXPECT_TRUE(keys && !keys->IsEmpty()) << name;
      }
      // The size is that of the current terminal, so it is read after UseModel and anew for each
      // screen.
      const int32_t w = CurrentScreenWidth(), h = CurrentScreenHeight();
      std::vector<DGrObject*> objects = Objects(*block);
      EXPECT_EQ(objects.size(), screen->objects.size()) << name;
      for (DGrObject* o : objects) {
        DRect r = o->GetRect();
        // An object such as a line may run from right to left or upwards. Normalizing puts the
        // smaller coordinate at the left and top, so that the four checks test the true edges.
        r.Normalize();
        EXPECT_GE(r.Left(), 0) << name << " " << o->GetKeyword();
        EXPECT_GE(r.Top(), 0) << name << " " << o->GetKeyword();
        // A symbol's size is its picture's, which the terminal has.
        const bool picture = o->GetTypeId() == DGrStaticSymbol::kTypeId;
        EXPECT_LE(picture ? r.Left() : r.Right(), w - 1) << name << " " << o->GetKeyword();
        // Coordinates are inclusive: on a screen 240 high the last row is 239, hence the
        // comparison with the height less one.
        EXPECT_LE(picture ? r.Top() : r.Bottom(), h - 1) << name << " " << o->GetKeyword();
      }
    }
  }
  // Guards against a look-up that finds nothing, with which all the checks above would pass
  // without having run.
  EXPECT_GT(screens, 40);
}

}  // namespace
}  // namespace grclass
