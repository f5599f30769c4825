#include <gtest/gtest.h>

#include "support/QtTestApplication.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>

#include <cstring>
#include <iterator>

#include "app/Application.h"
#include "app/Commands.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ShellIcons.h"
#include "platform/Profile.h"
#include "support/TestProfile.h"

namespace {

using uitest::EnsureApplication;

TEST(DocumentNames, TheSaveDialogsProposal) {
  EXPECT_EQ(CJVWinDoc::ProposedName("Project1"), "Project1.jva");
  EXPECT_EQ(CJVWinDoc::ProposedName("My project"), "My.jva");
  EXPECT_EQ(CJVWinDoc::ProposedName("Conveyor line 4"), "Conveyor.jva");
  EXPECT_EQ(CJVWinDoc::ProposedName("a#b"), "a.jva");
  EXPECT_EQ(CJVWinDoc::ProposedNameForPath("/work/plant.kpa"), "/work/plant.jva");
  EXPECT_EQ(CJVWinDoc::ProposedNameForPath("/work/plant.KPA"), "/work/plant.jva");
  EXPECT_EQ(CJVWinDoc::ProposedNameForPath("/work/plant.jvb"), "/work/plant.jvb");
}

TEST(CommandLine, ArgumentsAreComparedWhole) {
  struct Case {
    QStringList args;
    CommandLineInfo::Shell shell;
    const char* file;
    const char* printer;
    bool saveSplash, syncAlarms, empty;
  };
  using S = CommandLineInfo::Shell;
  const Case cases[] = {
      {{}, S::New, "", "", false, false, true},
      {{"plant.jva"}, S::Open, "plant.jva", "", false, false, false},
      {{"-savesplash", "plant.jva"}, S::Open, "plant.jva", "", true, false, false},
      {{"-syncalarms"}, S::New, "", "", false, true, false},
      {{"my-syncalarms.jva"}, S::Open, "my-syncalarms.jva", "", false, false, false},
      {{"-p", "plant.jva"}, S::Print, "plant.jva", "", false, false, false},
      {{"-pt", "plant.jva", "out.pdf"}, S::PrintTo, "plant.jva", "out.pdf", false, false, false},
  };
  for (const Case& c : cases) {
    const CommandLineInfo info = CommandLineInfo::Parse(c.args);
    EXPECT_EQ(info.shell, c.shell) << c.args.join(' ').toStdString();
    EXPECT_EQ(info.fileName, c.file);
    EXPECT_EQ(info.printer, c.printer);
    EXPECT_EQ(info.saveSplash, c.saveSplash);
    EXPECT_EQ(info.syncAlarms, c.syncAlarms);
    EXPECT_EQ(info.empty, c.empty);
  }
}

TEST(Placement, UsableOnlyForTheSameScreenSize) {
  EnsureScratchProfile();
  Profile& p = Profile::App();
  p.WriteProfileString("General", "AppWindow", "10,20,810,620");
  p.WriteProfileInt("General", "Maximized", 1);
  p.WriteProfileString("General", "ScreenSize", "1025,769");
  SavedPlacement s = SavedPlacement::Read(QRect(0, 0, 1024, 768));
  EXPECT_TRUE(s.usable);
  EXPECT_EQ(s.right, 810);
  EXPECT_TRUE(s.maximized);
  EXPECT_FALSE(SavedPlacement::Read(QRect(0, 0, 1280, 1024)).usable);
  p.WriteProfileString("General", "AppWindow", "10,20");
  EXPECT_FALSE(SavedPlacement::Read(QRect(0, 0, 1024, 768)).usable);
}

TEST(MainFrame, ProjectLineMenusAndToolbar) {
  // The line's label shows its text as it is: the driver text's ampersands
  // appear once, as the driver names them.
  struct Line {
    int32_t size;
    const char* driver;
    const char* shown;
  };
  const Line lines[] = {{1, "Modbus & more", "E300    Size: 1 kB   Modbus & more"},
                        {2048, "A&&B", "E300    Size: 2 kB   A&&B"},
                        {2049, "x", "E300    Size: 3 kB   x"}};
  for (const Line& l : lines) EXPECT_EQ(ProjectLineText("E300", l.size, l.driver), l.shown) << l.driver;
  EXPECT_EQ(ToolbarButtons().size(), 19u);
  EXPECT_EQ(DocumentMenu().popups.size(), 14u);
  EXPECT_EQ(CommandText(57600), "&New");
  EXPECT_EQ(CommandShortcut(57601), "Ctrl+O");
  struct Case {
    int kind;
    std::vector<int> kept;
  };
  const Case cases[] = {{7, {5, 6}}, {6, {7}}, {3, {8}}, {12, {9}}, {14, {10}}, {0, {}}, {1, {}}};
  for (const Case& c : cases) EXPECT_EQ(PopupsKeptForViewKind(c.kind), c.kept) << c.kind;
  // Every command of the toolbar has a text in the tables, except the
  // toolbar-only buttons, which carry their tip on the button (context help
  // among them).
  for (int id : ToolbarButtons())
    if (id) { EXPECT_FALSE(CommandText(id).empty() && id != 32787 && id != 32785 && id != 57669) << id; }
}

// The document's commands: each menu place as the command table gives it,
// each prompt of a command without one, and the toolbar tips of those.
TEST(Commands, MenuPlacesAndPromptsAreTheTables) {
  const struct {
    int id;
    const char* place;
  } places[] = {
      {32768, "Setup > Online Settings..."},     {32769, "Setup > Country Settings..."},
      {32770, "Setup > Terminal Options..."},    {32771, "Setup > Index Registers..."},
      {32772, "Setup > System Signals..."},      {32773, "Setup > Alarm Settings..."},
      {32779, "Setup > Date/Time Format..."},    {32781, "Functions > Function Keys..."},
      {32782, "Functions > LED..."},             {32783, "Functions > Alarms..."},
      {32784, "Functions > Time Channels..."},   {32788, "View > Block List"},
      {32822, "Transfer > Project..."},          {32827, "Transfer > Comm Settings..."},
      {32828, "View > Symbol Manager..."},       {32836, "File > Project Settings..."},
      {32837, "Setup > Databuffer Setting..."},  {32838, "File > Document Header..."},
      {32843, "File > Project Test"},            {32850, "Window > Editor..."},
      {32854, "Setup > Disk Setting..."},        {32862, "Functions > Alarm Groups..."},
      {32863, "Functions > Passwords..."},       {32884, "Functions > Message library..."},
      {32897, "View > Block Manager"},           {32915, "View > I/O crossreference..."},
      {32917, "Edit > I/O Change..."},           {32924, "Window > Show Terminal"},
      {33000, "Setup > Network > TCP/IP Connections > Connection 1"},
      {33001, "Setup > Network > TCP/IP Connections > Connection 2"},
      {34010, "Object > Library"},               {34012, "Window > Tool tips"},
      {34017, "View > Name list..."},            {34021, "Setup > Peripherals..."},
      {34025, "File > PALDOR I/O Naming..."},    {34033, "Help > Controller Help"},
      {34100, "Setup > Network > Services..."},  {34101, "Setup > Network > Accounts..."},
      {34202, "Edit > VNTP Station change..."},  {57603, "File > Save"},
      {57604, "File > Save As..."},
  };
  for (const auto& p : places) EXPECT_EQ(CommandMenuPath(p.id), p.place) << p.id;
  EXPECT_EQ(CommandText(34025), "&PALDOR I/O Naming...");
  const struct {
    int id;
    const char* prompt;
  } prompts[] = {
      {32774, "Change communication parameters for Controller port"},
      {32775, "Change communication parameters for printer port"},
      {32776, "Edit printer setup"},
      {32777, "Change communication parameters for network port"},
      {32785, "Run bitmap editor"},
      {32787, "Edit blockheader"},
      {32877, "Configure expansion slots"},
      {34015, "Edit modem settings."},
  };
  for (const auto& p : prompts) {
    EXPECT_EQ(CommandPrompt(p.id), p.prompt) << p.id;
    EXPECT_TRUE(CommandMenuPath(p.id).empty()) << p.id;
  }
  EXPECT_EQ(ToolbarTip(32785), "Run bitmap editor");
  EXPECT_EQ(ToolbarTip(32787), "Edit blockheader");
}

// A menu text shows as written: an ampersand the user is to see is doubled
// (a single one before a blank would underline the blank and vanish), and
// no word is missing between two blanks.
TEST(Commands, EveryMenuTextShowsWhole) {
  for (const MenuTable* table : {&DocumentMenu(), &FrameMenu(), &BlockManagerContextMenu()})
    for (const MenuRow& row : table->rows)
      for (const char* text : {row.text, row.submenu}) {
        if (!text) continue;
        const std::string t = text;
        SCOPED_TRACE(t);
        EXPECT_EQ(t.find("  "), std::string::npos) << "a lost word between two blanks";
        for (size_t i = 0; i < t.size(); ++i)
          if (t[i] == '&') {
            ASSERT_LT(i + 1, t.size()) << "a trailing mnemonic mark";
            if (t[i + 1] == '&') {
              ++i;
              continue;
            }
            EXPECT_NE(t[i + 1], ' ') << "a mnemonic on a blank";
          }
      }
  EXPECT_EQ(CommandText(32846), "&Draft Move && Size");
}

TEST(MainFrame, TheEmptyAreaShowsTheVersionText) {
  EnsureApplication();
  QImage img(600, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  MdiBackground::PaintBackgroundText(p, img.rect(), QStringLiteral("Version 1.0.0"));
  p.end();
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)) == QColor(255, 0, 0)) ++red;
  EXPECT_GT(red, 50);
  // Bottom-centred on the middle: nothing below the middle but descenders.
  int below = 0;
  for (int y = 170; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)) == QColor(255, 0, 0)) ++below;
  EXPECT_EQ(below, 0);
}

// The strips take the nearest of the 16 colours by the squared distance of
// the straight colour (the first colour of equal distance), whatever the
// picture's format: colours on and between the palette's channel values,
// under several alphas, in the formats the strips are drawn in.
TEST(ToolbarStrip, EveryColourTakesTheNearestOfTheSixteen) {
  static const QRgb kColors[] = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                 0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
  auto nearest = [](const QColor& c) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 16; ++i) {
      const int dr = c.red() - qRed(kColors[i]), dg = c.green() - qGreen(kColors[i]),
                db = c.blue() - qBlue(kColors[i]);
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
  };
  const int values[] = {0x00, 0x20, 0x3f, 0x40, 0x41, 0x60, 0x7f, 0x80, 0x81,
                        0x9f, 0xa0, 0xa1, 0xbf, 0xc0, 0xc1, 0xdf, 0xe0, 0xff};
  const int n = static_cast<int>(std::size(values));
  struct Case {
    QImage::Format format;
    int alpha;
  } cases[] = {
      {QImage::Format_ARGB32, 255}, {QImage::Format_ARGB32, 128}, {QImage::Format_ARGB32, 0},
      {QImage::Format_RGB32, 255},  {QImage::Format_ARGB32_Premultiplied, 255},
      {QImage::Format_ARGB32_Premultiplied, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", alpha " << c.alpha);
    QImage picture(n * n, n, c.format);
    for (int r = 0; r < n; ++r)
      for (int g = 0; g < n; ++g)
        for (int b = 0; b < n; ++b)
          picture.setPixelColor(r * n + g, b, QColor(values[r], values[g], values[b], c.alpha));
    const QImage strip = SixteenColourStrip(picture);
    ASSERT_EQ(strip.format(), QImage::Format_Indexed8);
    ASSERT_EQ(strip.size(), picture.size());
    ASSERT_EQ(strip.colorCount(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(strip.color(i), kColors[i]);
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (strip.pixelIndex(x, y) != nearest(picture.pixelColor(x, y))) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_TRUE(SixteenColourStrip(QImage()).isNull());
}

// The area itself shows the text where the text's own drawing puts it, at
// every size it takes (the text is drawn once for a size and copied).
TEST(MainFrame, TheAreaShowsTheVersionTextAtEachOfItsSizes) {
  EnsureApplication();
  MdiBackground area;
  area.SetText(QStringLiteral("Version 1.0.0"));
  area.show();
  for (const QSize size : {QSize(600, 300), QSize(900, 500), QSize(600, 300)}) {
    area.resize(size);
    QApplication::processEvents();
    const QImage shown = area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage drawn(shown.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    MdiBackground::PaintBackgroundText(p, drawn.rect(), QStringLiteral("Version 1.0.0"));
    p.end();
    int red = 0, misplaced = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const bool shownRed = QColor(shown.pixel(x, y)) == QColor(255, 0, 0);
        red += shownRed;
        misplaced += shownRed != (QColor(drawn.pixel(x, y)) == QColor(255, 0, 0));
      }
    EXPECT_GT(red, 50) << size.width();
    EXPECT_EQ(misplaced, 0) << size.width();
  }
}

}  // namespace

// A child frame shows the icon of its view kind's resource: the alarm list
// and the alarm groups share one, the message library, its tables and the
// I/O cross-reference another (the frame's own, as a kind above 15 has);
// every other kind has a picture of its own.
TEST(ViewKindIcons, KindsShareAPictureExactlyWhenTheyShareAResource) {
  static constexpr int kResource[17] = {6, 7, 9, 10, 8, 11, 4, 5, 218, 10, 3, 3, 334, 3, 381, 382, 3};
  for (int a = 0; a < 17; ++a) {
    EXPECT_EQ(ViewKindIconResource(a), kResource[a]) << a;
    for (int b = a + 1; b < 17; ++b)
      EXPECT_EQ(ViewKindIcon(a, 16) == ViewKindIcon(b, 16), kResource[a] == kResource[b]) << a << " " << b;
  }
}
