/*
 * Checks the front panels from their layout tables to what is drawn, clicked and printed. A layout
 * found by name, or the small one defined here, is combined with a screen size into a FrontPanel,
 * which then answers hit tests, draws its picture, writes tool tips, opens editors through a host
 * and prints text strips. Item rectangles are in panel units with the screen's top left corner at
 * the origin, while a label's second rectangle is in millimetres on paper. Tests that paint or
 * measure text need EnsureGui first, and those that ask a terminal model for its panel call
 * InstallFrontPanels before that.
 */
#include "terminal/models/panels/FrontPanel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "model/contents/TextStrip.h"
#include "terminal/models/ModelClasses.h"

namespace {

// Fonts and painting need a QGuiApplication, and a process may have only one, so an existing one
// is used and a new one is made on the first call only. It keeps references to argc and argv,
// which is why these are static, and it is not deleted.
void EnsureGui() {
  static int argc = 1;
  static char name[] = "terminal_panels_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

// The last two numbers are the right and bottom edges, not a width and a height.
PanelRect Rect(double l, double t, double r, double b) { return {l, t, r, b}; }

// Compares within a few rounding steps, since edges built by adding a step such as 29.85 need not
// be exact.
void ExpectRect(const PanelRect& actual, const PanelRect& expected) {
  EXPECT_DOUBLE_EQ(actual.left, expected.left);
  EXPECT_DOUBLE_EQ(actual.top, expected.top);
  EXPECT_DOUBLE_EQ(actual.right, expected.right);
  EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
}

// The margins are left, top, right and bottom, in panel units around the screen. A null
// registryKey marks a layout whose panels are not shared through the registry.
struct LayoutCounts {
  const char* name;
  const char* registryKey;
  int bitmap, scale;
  double margins[4];
  size_t keys, leds, labels, outlines;
  bool vertical;
};

TEST(FrontPanelLayouts, EveryLayoutHasItsPictureMarginsAndItems) {
  const LayoutCounts rows[] = {
      {"R910", nullptr, 484, 1, {106, 118, 101, 38}, 0, 0, 0, 0, true},
      {"R900 VT", nullptr, 459, 1, {135, 134, 140, 640}, 22, 20, 48, 8, false},
      {"R900", nullptr, 496, 1, {145, 156, 138, 160}, 22, 20, 20, 2, false},
      {"R710", "R710", 488, 1, {125, 115, 131, 150}, 8, 8, 8, 1, true},
      {"R700", "R700", 487, 1, {128, 126, 118, 135}, 16, 14, 14, 2, true},
      {"R600", "R600", 494, 2, {88, 75, 62, 98}, 16, 16, 16, 2, true},
      {"R300", "R300", 493, 2, {83, 80, 75, 76}, 8, 16, 16, 2, true},
      {"R200", "R200", 492, 4, {62, 47, 56, 62}, 5, 5, 5, 1, true},
      {"R150", "R150", 521, 4, {43.3, 25, 45, 30}, 6, 0, 6, 1, false},
      {"R100", "R100", 467, 4, {43, 30, 45, 44}, 4, 0, 0, 0, true},
      {"R50", "R50", 532, 4, {30, 30, 45, 44}, 4, 0, 0, 0, true},
      {"KELVRA30", "KELVRA30", 507, 2, {81, 77, 82, 77}, 8, 16, 16, 2, true},
      {"KELVRA20", "KELVRA20", 506, 4, {58, 39, 59, 63}, 5, 5, 5, 1, true},
  };
  // The loop below only looks up the names in the rows, so this count is what catches a layout
  // added without a row.
  ASSERT_EQ(FrontPanelLayouts().size(), std::size(rows));
  for (const LayoutCounts& row : rows) {
    SCOPED_TRACE(row.name);
    const PanelLayout* layout = FindPanelLayout(row.name);
    ASSERT_NE(layout, nullptr);
    // A null key is compared as an empty text on both sides, so that a failure prints readable
    // texts.
    EXPECT_STREQ(layout->registryKey ? layout->registryKey : "", row.registryKey ? row.registryKey : "");
    EXPECT_EQ(layout->bitmap, row.bitmap);
    EXPECT_EQ(layout->scale, row.scale);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(layout->margins[i], row.margins[i]);
    EXPECT_EQ(layout->keys.size(), row.keys);
    EXPECT_EQ(layout->leds.size(), row.leds);
    EXPECT_EQ(layout->labels.size(), row.labels);
    EXPECT_EQ(layout->outlines.size(), row.outlines);
    EXPECT_EQ(layout->verticalStrips, row.vertical);
    // The rfind from position 0 is a test for a leading "R900": it is true for "R900" and "R900
    // VT" and false for "R910".
    EXPECT_EQ(layout->turnedStripTexts, std::string(row.name).rfind("R900", 0) == 0);
  }
}

TEST(FrontPanelLayouts, RowsHoldTheirRectanglesAndNumbers) {
  // These labels begin left of the origin of their strip on paper, so a negative left edge is a
  // valid value here.
  FrontPanel vt(*FindPanelLayout("R900 VT"), 640, 480);
  for (int number : {6, 16, 28, 42}) {
    SCOPED_TRACE(number);
    const FrontPanelItem* label = vt.FindByNumber(number);
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->second.left, -23.5);
  }
  // A label's own number, its LED and its key are separate numbers. Label 11 belongs to LED 11 and
  // key 13, so both lookups must lead to the same item.
  const FrontPanelItem* eleven = vt.FindByNumber(11);
  ASSERT_NE(eleven, nullptr);
  EXPECT_EQ(eleven->led, 11);
  EXPECT_EQ(eleven->key, 13);
  ExpectRect(eleven->rect, Rect(2, 495, 61, 531));
  ExpectRect(eleven->second, Rect(126.5, 24, 145.5, 35.75));
  EXPECT_EQ(vt.FindLabelByKey(13), eleven);
  EXPECT_EQ(vt.FindLabelByLED(11), eleven);
  EXPECT_EQ(vt.FindLabelByKey(1), nullptr);  // the top row labels LEDs only

  // Steps the layouts are built from: R200 keys 40 apart, R150 keys 29.85.
  FrontPanel r200(*FindPanelLayout("R200"), 320, 240);
  // Checking the last key checks the step as well: key 5 begins at 130, so key 1 begins at 130 - 4
  // * 40 = -30, left of the screen. Its rectangle is thus -30 to -12 across, which the hit tests
  // below use.
  ExpectRect(r200.Keys()[4].rect, Rect(130, 69, 148, 88));
  ExpectRect(r200.Labels()[4].second, Rect(107.75, 8.4, 125.75, 16.4));
  FrontPanel r150(*FindPanelLayout("R150"), 320, 240);
  // With a step of 29.85 the sixth key begins at -20 + 5 * 29.85 = 129.25.
  ExpectRect(r150.Keys()[5].rect, Rect(129.25, 42, 143.25, 56));
  EXPECT_EQ(r150.Outlines()[0].number, 0);
  ExpectRect(r150.Outlines()[0].second, Rect(6.5, 7.5, 140, 17));

  // The left and top edges belong to the key, so its very corner is a hit. A result of 0 means
  // that nothing was hit.
  EXPECT_EQ(r200.HitTestKey(-30, 69), 1);
  EXPECT_EQ(r200.HitTestKey(-12, 69), 0);  // the right edge is outside
  EXPECT_EQ(r200.HitTestLED(138, 60), 5);
  EXPECT_EQ(r200.HitTestLabel(0, 45), 0);
  EXPECT_EQ(r200.HitTestLabel(20, 45), 2);
}

// A layout without items still counts as a panel. Hit tests find nothing on either side of the
// screen's left edge.
TEST(FrontPanelLayouts, TheR910PanelHasOnlyItsPicture) {
  EnsureGui();
  FrontPanel r910(*FindPanelLayout("R910"), 640, 480);
  EXPECT_TRUE(r910.HasPanel());
  for (double x : {-50.0, 10.0, 300.0}) {
    EXPECT_EQ(r910.HitTestKey(x, 10), 0);
    EXPECT_EQ(r910.HitTestLED(x, 10), 0);
    EXPECT_EQ(r910.HitTestLabel(x, 10), 0);
  }
  QImage page(400, 400, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  // Repeating a layout without labels must end as well: it returns 0, leaves the page untouched
  // and accepts a null strip container.
  EXPECT_EQ(r910.PrintStrips(painter, true, nullptr), 0);
  painter.end();
  EXPECT_EQ(page.pixel(200, 200), QColor(Qt::white).rgb());
}

TEST(FrontPanelPicture, IsDrawnFromTheLayoutInPanelUnits) {
  EnsureGui();
  FrontPanel panel(*FindPanelLayout("R600"), 320, 240);
  double width = 0, height = 0;
  // The size is known only once LoadPicture has made the picture.
  EXPECT_FALSE(panel.GetPictureSize(width, height));
  const QImage& picture = panel.LoadPicture();
  EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
  // The picture has the layout's scale, 2 for R600, in pixels per unit: 470 units across become
  // 940 pixels. GetPictureSize gives the 470.
  EXPECT_EQ(picture.width(), (88 + 320 + 62) * 2);
  ASSERT_TRUE(panel.GetPictureSize(width, height));
  EXPECT_DOUBLE_EQ(width, 88 + 320 + 62);
  EXPECT_DOUBLE_EQ(height, 75 + 240 + 98);
  // The screen opening is black, the label fields white.
  EXPECT_EQ(picture.pixelColor((88 + 160) * 2, (75 + 120) * 2), QColor(Qt::black));
  // A panel point becomes a pixel by adding the left or top margin and multiplying by the scale,
  // so the point (-20, -25) is read at ((88 - 20) * 2, (75 - 25) * 2) = (136, 100).
  EXPECT_EQ(picture.pixelColor((88 + -20) * 2, (75 + -25) * 2), QColor(Qt::white));
}

// The panel drawn at one zoom and then at another shows at the second what
// a panel drawn only at that zoom shows (the picture scaled for a zoom is
// kept between paints), and where its picture goes is where it is drawn.
TEST(FrontPanelPicture, EachZoomShowsThePictureAtItsOwnScale) {
  EnsureGui();
  // Magenta marks what the panel did not paint. The offsets 3 and 5 must match those given to
  // PictureTarget below, or the corner checks look in the wrong place.
  auto draw = [](FrontPanel& panel, double zoom) {
    QImage image(1200, 1000, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    panel.Draw(painter, QRectF(image.rect()), zoom, 3, 5, nullptr);
    return image;
  };
  // These layouts have picture scales of 1, 2 and 4.
  for (const char* name : {"R900", "R600", "R150"}) {
    FrontPanel zoomedBefore(*FindPanelLayout(name), 320, 240);
    FrontPanel fresh(*FindPanelLayout(name), 320, 240);
    // Leaves a picture scaled for zoom 2 in the panel. The next draw must not use it, or the
    // result differs from that of the fresh panel.
    draw(zoomedBefore, 2);
    const QImage shown = draw(zoomedBefore, 1);
    EXPECT_TRUE(shown == draw(fresh, 1)) << name;
    // The picture covers its rectangle; the ground shows past it.
    const QRect picture = fresh.PictureTarget(1, 3, 5).toRect().adjusted(1, 1, -1, -1);
    // The rectangle was rounded to whole pixels and then shrunk by one on each side, so a blended
    // edge pixel cannot decide the result. The point 4 further on lies clear of the edge for the
    // same reason.
    EXPECT_NE(shown.pixelColor(picture.topLeft()), QColor(Qt::magenta)) << name;
    EXPECT_NE(shown.pixelColor(picture.bottomRight()), QColor(Qt::magenta)) << name;
    EXPECT_EQ(shown.pixelColor(picture.bottomRight() + QPoint(4, 4)), QColor(Qt::magenta)) << name;
  }
}

// Every terminal model's panel as the program gets it: its body holds the
// screen and every key, LED and label field, inside the body's one-unit
// edge, and the picture shows each key's lower corners on the body, not on
// the ground around it (the R300 and R50 bottom keys once hung off it).
TEST(FrontPanelPicture, TheBodyOfEveryModelsPanelHoldsItsKeysLedsAndFields) {
  EnsureGui();
  InstallFrontPanels();
  // Must equal the colour the picture has around the body. With any other value the corner checks
  // below would pass even for a key that hangs off the body.
  const QColor ground(0x60, 0x64, 0x6c);
  int panels = 0;
  for (int i = 0; i < kModelCount; ++i) {
    auto model = CreateModelOfClass(static_cast<ModelId>(i));
    SCOPED_TRACE(model->GetFullName());
    FrontPanel* panel = model->GetFrontPanel();
    // Models without a panel are skipped, and the count after the loop makes sure that no panel
    // goes missing unnoticed this way.
    if (!panel) continue;
    ++panels;
    TerminalScreenInfo* screen = model->GetScreenInfo();
    ASSERT_NE(screen, nullptr);
    const PanelRect body = panel->GetBodyRect();
    // A rectangle may touch the inner side of the one-unit edge but not reach into it. The texts
    // name the item, since one model gives many of these checks.
    auto expectInside = [&](const PanelRect& r, const char* what, int number) {
      EXPECT_GE(r.left, body.left + 1) << what << " " << number;
      EXPECT_GE(r.top, body.top + 1) << what << " " << number;
      EXPECT_LE(r.right, body.right - 1) << what << " " << number;
      EXPECT_LE(r.bottom, body.bottom - 1) << what << " " << number;
    };
    // The screen starts at the origin, so the body's left and top edges have to be at -1 or less.
    expectInside({0, 0, double(screen->GetWidth()), double(screen->GetHeight())}, "screen", 0);
    for (const FrontPanelItem& key : panel->Keys()) expectInside(key.rect, "key", key.number);
    for (const FrontPanelItem& led : panel->LEDs()) expectInside(led.rect, "LED", led.number);
    for (const FrontPanelItem& label : panel->Labels()) expectInside(label.rect, "label", label.number);

    const QImage& picture = panel->LoadPicture();
    const int scale = panel->GetLayout().scale;
    // Margins can be fractions, and a part of a pixel still needs a whole one: 43.3 + 320 + 45
    // units at scale 4 are 1633.2 pixels, which makes the picture 1634 wide.
    EXPECT_EQ(picture.width(), static_cast<int>(std::ceil(body.Width() * scale)));
    EXPECT_EQ(picture.height(), static_cast<int>(std::ceil(body.Height() * scale)));
    for (const FrontPanelItem& key : panel->Keys()) {
      // With the picture's own scale as zoom and no offset, device coordinates are pixels of the
      // picture. The points read are one pixel inside the lower left and lower right corners.
      const QRectF r = panel->ToDevice(key.rect, scale, 0, 0);
      const int y = static_cast<int>(r.bottom()) - 1;
      for (int x : {static_cast<int>(r.left()) + 1, static_cast<int>(r.right()) - 1}) {
        // Has to come before the colour is read: outside the picture Qt returns an invalid colour,
        // which differs from the ground and would let the check pass.
        ASSERT_TRUE(picture.valid(x, y)) << "key " << key.number;
        EXPECT_NE(picture.pixelColor(x, y), ground) << "key " << key.number;
      }
    }
  }
  EXPECT_EQ(panels, 33);  // every model but the QOV ones
}

// The editor side, recording what the panel opens.
class RecordingHost : public FrontPanelHost {
 public:
  // What the project defines, filled in by each case. A number that is missing is undefined, while
  // an entry with an empty text or default values still counts as defined.
  std::map<int, std::string> leds;
  std::map<int, KeyInfo> localKeys, globalKeys;
  std::map<uint32_t, BlockInfo> blocks;
  std::vector<int> onScreen;
  // The answer ChooseKeyEditor gives. None is a cancelled choice, after which the double click
  // counts as not handled.
  KeyChoice choice = KeyChoice::None;
  // Stays false when the panel asks nothing, so a false value alone does not show that a question
  // was put.
  bool offeredStrip = false;
  // Calls in the order they came, as a word and a number such as "new led 3".
  std::vector<std::string> opened;

  std::optional<std::string> FindLED(int led) override { return Find(leds, led); }
  std::optional<KeyInfo> FindLocalKey(int key) override { return Find(localKeys, key); }
  std::optional<KeyInfo> FindGlobalKey(int key) override { return Find(globalKeys, key); }
  std::optional<BlockInfo> FindBlock(uint32_t number) override { return Find(blocks, number); }
  bool IsOnScreenKey(int key) override { return std::find(onScreen.begin(), onScreen.end(), key) != onScreen.end(); }
  void OpenLED(int n) override { Note("led", n); }
  void CreateLED(int n) override { Note("new led", n); }
  void OpenLocalKey(int n) override { Note("local key", n); }
  void OpenGlobalKey(int n) override { Note("global key", n); }
  void CreateGlobalKey(int n) override { Note("new global key", n); }
  void OpenTextStrip(int n) override { Note("strip", n); }
  // Notes the question before it answers, so "choose 5" stands ahead of the editor the answer
  // opens.
  KeyChoice ChooseKeyEditor(int key, bool offerTextStrip) override {
    offeredStrip = offerTextStrip;
    Note("choose", key);
    return choice;
  }

 private:
  // Returns a copy, or nullopt for a missing number, so the panel holds no reference into the
  // maps.
  template <class Map, class Key>
  static std::optional<typename Map::mapped_type> Find(const Map& map, Key key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
  }
  void Note(const char* what, int n) { opened.push_back(std::string(what) + " " + std::to_string(n)); }
};

// A small layout where LED 3 lies on key 3 and label 4 on key 4.
constexpr PanelSpot kTestKeys[] = {{3, {0, 0, 20, 20}}, {4, {40, 0, 60, 20}}, {5, {80, 0, 100, 20}}};
// Lies wholly within key 3, so (6, 6) is on both and (1, 1) is on the key alone.
constexpr PanelSpot kTestLeds[] = {{3, {5, 5, 10, 10}}};
// Label 4 and key 4 overlap from y 10 to 20, which makes (45, 15) a point on both. Label 9 touches
// no key or LED.
constexpr PanelLabelRow kTestLabels[] = {{4, {40, 10, 60, 30}, {0, 0, 10, 5}, -1, 4},
                                         {9, {0, 40, 20, 60}, {0, 0, 10, 5}, -1, -1}};
constexpr PanelLayout kTestLayout = {"test", nullptr, 0, 1, {10, 10, 10, 10}, true, false,
                                     kTestKeys, kTestLeds, kTestLabels, {}};

// An LED goes before the key it lies on. A key's text says whether it is defined locally or
// globally, and a key defined nowhere is named without either word.
TEST(FrontPanelToolTip, NamesTheItemUnderThePoint) {
  FrontPanel panel(kTestLayout, 100, 100);
  struct Case {
    const char* what;
    double x, y;
    std::function<void(RecordingHost&)> setUp;
    const char* text;
  };
  // The texts are compared exactly, including the two spaces in "Jump to  graphic block".
  const Case cases[] = {
      {"LED over a key", 6, 6, [](RecordingHost& h) { h.leds[3] = "Pump on"; }, "LED 3: Pump on. Doubleclick to edit."},
      {"LED without text", 6, 6, [](RecordingHost&) {}, "LED 3: Not in use. Doubleclick to edit."},
      {"key nowhere defined", 1, 1, [](RecordingHost&) {}, "F3: Not in use. Doubleclick to edit."},
      {"local key with signal", 1, 1, [](RecordingHost& h) { h.localKeys[3] = {1, "Set", "M 10"}; },
       "Local key F3: Set M 10. Doubleclick to edit."},
      {"global key jumping to a missing block", 85, 5,
       [](RecordingHost& h) { h.globalKeys[5] = {11, "Jump", "", 7}; },
       "Global key F5: Jump to nonexisting block 7. Doubleclick to edit."},
      {"jump to a graphic block", 85, 5,
       [](RecordingHost& h) {
         // The last number, 7, is the block the key jumps to, looked up through FindBlock. The
         // block's first number is its kind: 2 reads as graphic, while the 9 of the next case has
         // no name and reads as Unknown.
         h.globalKeys[5] = {11, "Jump", "", 7};
         h.blocks[7] = {2, 7, "Main"};
       },
       "Global key F5: Jump to  graphic block 7 - Main. Doubleclick to edit."},
      {"jump to a block of no known kind", 85, 5,
       [](RecordingHost& h) {
         h.localKeys[5] = {11, "Jump", "", 8};
         h.blocks[8] = {9, 8, "X"};
       },
       "Local key F5: Jump to Unknown block 8 - X. Doubleclick to edit."},
      {"label alone", 5, 50, [](RecordingHost&) {}, "Text strip. Double click to edit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case keeps the definitions of one case out of the next.
    RecordingHost host;
    c.setUp(host);
    PanelToolTip tip;
    ASSERT_TRUE(panel.GetToolTip(host, c.x, c.y, tip));
    EXPECT_EQ(tip.text, c.text);
  }
  RecordingHost host;
  PanelToolTip tip;
  // The point lies on no item, which gives false instead of an empty tip.
  EXPECT_FALSE(panel.GetToolTip(host, 30, 80, tip));
}

// The LED goes first, then the key, then the label. A defined key opens its editor directly, but
// the user is asked when the key is undefined or is a global on-screen key. The text strip is
// offered only where a key and a label share the point.
TEST(FrontPanelDoubleClick, OpensTheEditorThePointChooses) {
  FrontPanel panel(kTestLayout, 100, 100);
  using Choice = FrontPanelHost::KeyChoice;
  struct Case {
    const char* what;
    double x, y;
    std::function<void(RecordingHost&)> setUp;
    std::vector<std::string> opened;
    bool handled;
    bool offeredStrip;
  };
  // A global key that is not defined yet goes to CreateGlobalKey, while an undefined local key
  // goes to the same OpenLocalKey as a defined one.
  const Case cases[] = {
      {"known LED", 6, 6, [](RecordingHost& h) { h.leds[3] = ""; }, {"led 3"}, true, false},
      {"LED the project lacks", 6, 6, [](RecordingHost&) {}, {"new led 3"}, true, false},
      {"local key", 1, 1, [](RecordingHost& h) { h.localKeys[3] = {}; }, {"local key 3"}, true, false},
      {"global key", 1, 1, [](RecordingHost& h) { h.globalKeys[3] = {}; }, {"global key 3"}, true, false},
      {"global on-screen key asks", 1, 1,
       [](RecordingHost& h) {
         // The key is defined here, so choosing Global after the question opens the existing one
         // and creates nothing.
         h.globalKeys[3] = {};
         h.onScreen = {3};
         h.choice = Choice::Global;
       },
       {"choose 3", "global key 3"}, true, false},
      {"undefined key, global chosen", 85, 5, [](RecordingHost& h) { h.choice = Choice::Global; },
       {"choose 5", "new global key 5"}, true, false},
      {"undefined key, local chosen", 85, 5, [](RecordingHost& h) { h.choice = Choice::Local; },
       {"choose 5", "local key 5"}, true, false},
      {"key over a label, strip chosen", 45, 15, [](RecordingHost& h) { h.choice = Choice::TextStrip; },
       {"choose 4", "strip 4"}, true, true},
      {"choice cancelled", 85, 5, [](RecordingHost&) {}, {"choose 5"}, false, false},
      {"label alone", 5, 50, [](RecordingHost&) {}, {"strip 9"}, true, false},
      {"nothing", 30, 80, [](RecordingHost&) {}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    c.setUp(host);
    // A cancelled choice returns false although the user was asked, the same as a point on
    // nothing.
    EXPECT_EQ(panel.OnDoubleClick(host, c.x, c.y), c.handled);
    EXPECT_EQ(host.opened, c.opened);
    EXPECT_EQ(host.offeredStrip, c.offeredStrip);
  }
}

TEST(FrontPanelRegistry, ModelsOfOneNameShareAPanel) {
  EnsureGui();
  InstallFrontPanels();
  auto first = CreateModelOfClass(ModelId::R710V1_10);
  auto second = CreateModelOfClass(ModelId::R710V2);
  FrontPanel* panel = first->GetFrontPanel();
  ASSERT_NE(panel, nullptr);
  // The second model exists by now but has not asked for its panel, so the count is still 1:
  // GetFrontPanel raises it, not making the model.
  EXPECT_EQ(FrontPanelRegistry::GetCount("R710"), 1);
  EXPECT_EQ(second->GetFrontPanel(), panel);
  EXPECT_EQ(FrontPanelRegistry::GetCount("R710"), 2);
  EXPECT_STREQ(panel->GetLayout().name, "R710");
  // Destroying a model gives up its use of the shared panel.
  second.reset();
  EXPECT_EQ(FrontPanelRegistry::GetCount("R710"), 1);
  first.reset();
  // 0 means that the name is known but has no user. A name that is not in the registry gives -1,
  // as below.
  EXPECT_EQ(FrontPanelRegistry::GetCount("R710"), 0);  // kept until program end

  // The R900 family makes one panel per model, outside the registry.
  auto vt = CreateModelOfClass(ModelId::R900VT);
  auto other = CreateModelOfClass(ModelId::R900VTV5);
  ASSERT_NE(vt->GetFrontPanel(), nullptr);
  EXPECT_STREQ(vt->GetFrontPanel()->GetLayout().name, "R900 VT");
  EXPECT_NE(vt->GetFrontPanel(), other->GetFrontPanel());
  EXPECT_EQ(FrontPanelRegistry::GetCount("R900 VT"), -1);
  // The temporary model lives to the end of the statement, so a panel of its own is still there
  // when the name is read.
  EXPECT_STREQ(CreateModelOfClass(ModelId::R900V5)->GetFrontPanel()->GetLayout().name, "R900");
  EXPECT_STREQ(CreateModelOfClass(ModelId::KELVRA30V1)->GetFrontPanel()->GetLayout().name, "KELVRA30");
  EXPECT_STREQ(CreateModelOfClass(ModelId::R50V1)->GetFrontPanel()->GetLayout().name, "R50");
}

// No character fits into a width of 0.5, yet each piece takes one, without which the breaking
// could not move on. An empty line gives one empty piece and not none.
TEST(FrontPanelLabels, BreakingKeepsAtLeastOneCharacterAPiece) {
  EnsureGui();
  QFont font;
  font.setPixelSize(20);
  QFontMetricsF metrics(font);
  std::vector<QString> pieces = BreakLineToWidth("WWW", 0.5, metrics);
  EXPECT_EQ(pieces, (std::vector<QString>{"W", "W", "W"}));
  EXPECT_EQ(BreakLineToWidth("ab", 1000, metrics), std::vector<QString>{"ab"});
  EXPECT_EQ(BreakLineToWidth("", 10, metrics), std::vector<QString>{""});
}

// A page of 10 pixels per millimetre.
struct MmPage {
  // 210 by 297 mm, an A4 page.
  QImage image{2100, 2970, QImage::Format_RGB32};
  MmPage() {
    EnsureGui();
    // 10000 dots per metre are 10 per millimetre. The resolution has to be set before a painter is
    // opened on the image, as printing works in millimetres and At relies on the same factor.
    const int dotsPerMeter = 10000;
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
  }
  QColor At(double xMm, double yMm) const { return image.pixelColor(int(xMm * 10), int(yMm * 10)); }
};

TEST(FrontPanelLabels, AFieldWithoutAStripIsAnEmptyRectangle) {
  MmPage page;
  FrontPanel panel(*FindPanelLayout("R200"), 320, 240);
  DTextStripContainer strips;
  QPainter painter(&page.image);
  // The container is there but holds no strip for this label. Only the frame is drawn: its left
  // edge at x 100 is black and the inside stays white.
  panel.DrawLabel(painter, QRectF(100, 100, 200, 100), panel.Labels()[0], 1, false, &strips);
  painter.end();
  EXPECT_EQ(page.image.pixelColor(100, 150), QColor(Qt::black));
  EXPECT_EQ(page.image.pixelColor(200, 150), QColor(Qt::white));
}

TEST(FrontPanelStrips, PrintAtTheirMillimetreRectanglesInBothLayouts) {
  struct Case {
    const char* layout;
    // It also tells the two layouts apart in the check of the lowest point: 0 stands for strips
    // printed below each other.
    double shiftRight;  // side-by-side copies move labels 37 mm right
  };
  for (const Case& c : {Case{"R200", 0}, Case{"R150", 37}}) {
    SCOPED_TRACE(c.layout);
    MmPage page;
    FrontPanel panel(*FindPanelLayout(c.layout), 320, 240);
    DTextStripContainer strips;
    // Only strip 1 is created, so label 2 shows in the same print what a missing strip gives.
    DTextStrip* strip = strips.GetOrCreateStrip(1);
    ASSERT_NE(strip, nullptr);
    strip->m_ColorBg.Set("255,0,0");
    QPainter painter(&page.image);
    double lowest = panel.PrintStrips(painter, false, &strips);
    painter.end();
    const PanelRect& print = panel.Labels()[0].second;
    // Print rectangles count from a point 20 mm down the page, hence the 20 added to each top.
    const double left = print.left + c.shiftRight, top = print.top + 20;
    // Strip 1 is filled, widened by 1 mm; strip 2 has no strip and is a frame.
    EXPECT_EQ(page.At(left + 2, top + 2), QColor(Qt::red));
    EXPECT_EQ(page.At(left - 0.5, top + 2), QColor(Qt::red));
    EXPECT_EQ(page.At(left - 1.5, top + 2), QColor(Qt::white));
    const PanelRect& second = panel.Labels()[1].second;
    EXPECT_EQ(page.At(second.left + c.shiftRight + 2, second.top + 22), QColor(Qt::white));
    const PanelRect& outline = panel.Outlines()[0].second;
    if (c.shiftRight == 0) {
      // The result is the lowest point reached in device pixels, hence the factor 10, with one
      // pixel allowed for rounding.
      EXPECT_NEAR(lowest, (outline.bottom + 20) * 10, 1);
    } else {
      // Side by side, the end is counted from the outline's top and not its bottom: for R150,
      // whose outline begins at 7.5, that is (7.5 + 20 + 257) * 10 = 2845.
      EXPECT_NEAR(lowest, (outline.top + 20 + 257) * 10, 1);
    }
  }
}

// Without repeat one set is printed. With it, sets are added down the page while they fit, so the
// lowest point moves far down but stays within the image. A null container still prints the
// frames.
TEST(FrontPanelStrips, RepeatFillsThePageAndPrintsToPdf) {
  MmPage page;
  FrontPanel panel(*FindPanelLayout("R200"), 320, 240);
  QPainter painter(&page.image);
  double once = panel.PrintStrips(painter, false, nullptr);
  double filled = panel.PrintStrips(painter, true, nullptr);
  painter.end();
  EXPECT_GT(filled, once * 5);
  EXPECT_LE(filled, page.image.height());

  QTemporaryDir dir;
  const QString file = dir.filePath("strips.pdf");
  {
    // The block closes the painter and then the writer, in reverse order of their making, so the
    // file is complete before its size is read.
    QPdfWriter pdf(file);
    // 254 dots per inch are 10 per millimetre, the same as the test page.
    pdf.setResolution(254);
    QPainter pdfPainter(&pdf);
    // One layout of each kind: R900 VT has side-by-side strips with turned texts, KELVRA30 has
    // vertical strips.
    for (const char* name : {"R900 VT", "KELVRA30"}) {
      FrontPanel each(*FindPanelLayout(name), 640, 480);
      EXPECT_GT(each.PrintStrips(pdfPainter, false, nullptr), 0) << name;
      pdf.newPage();
    }
  }
  EXPECT_GT(QFileInfo(file).size(), 0);
}

}  // namespace
