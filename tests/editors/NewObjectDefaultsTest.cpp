// What a new object of the graphic block editor starts with, on the R700
// V4.00 inside the program: the project's default colours (those of the
// terminal model: background 7, foreground 0), then, when a colour scheme
// applies to the project, the scheme's colours of the object's class; the
// project's line width and font, which the palette sets while nothing is
// selected, and the caret of a new text follows what is typed in that font.
// A new graphic block of that terminal has the background colour 1.

#include "editors/ProgramFixture.h"

#include <QComboBox>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/Document.h"
#include "app/GraphicPalettes.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/core/DefaultColorTable.h"
#include "model/core/TerminalFolderPath.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr int kR700V4 = 23;
// The tools of the static text and of the (unfilled) rectangle.
constexpr uint32_t kStaticTextTool = 32805, kRectangleTool = 32802, kLineTool = 32800;

class NewObjectDefaults : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterGraphicBlockEditor();
    editortest::StartProgram(app, kR700V4);
    if (HasFatalFailure()) return;
    main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    project = GetActiveDocument()->GetProject();
    ASSERT_EQ(project->GetTerminal()->GetTypeNumber(), kR700V4);
  }
  void TearDown() override {
    for (const std::string& file : schemes) std::remove(file.c_str());
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }
  // The editor of a new graphic block.
  void OpenBlock(int number) {
    ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, number));
    QApplication::processEvents();
    view = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(view, nullptr);
  }
  // A scheme file of the terminal's colour folder giving these entries.
  void WriteScheme(const char* name, std::initializer_list<std::pair<int, int>> entries) {
    TerminalFolderPath folder;
    ASSERT_GT(folder.BuildColorFolder(project->GetTerminal()), 0);
    schemes.push_back(folder.GetPath() + "/" + name + ".clr");
    std::ofstream scheme(schemes.back());
    scheme << "[ColorScheme]\n";
    for (auto [entry, colour] : entries) scheme << DefaultColorTable::GetEntryName(entry) << "=" << colour << "\n";
  }
  void Tool(uint32_t id) {
    ASSERT_TRUE(main->RouteCommand(static_cast<int>(id))) << id;
    QApplication::processEvents();
  }
  QPoint At(int x, int y) const { return view->Canvas().ToWindowPoint(DPoint(x, y)) + QPoint(1, 1); }
  void Drag(const QPoint& from, const QPoint& to) {
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, (from + to) / 2);
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
  }
  // A palette combo's entry chosen as the user does (the key that moves to
  // it).
  static void Choose(QComboBox& combo, const QString& entry) {
    const int at = combo.findText(entry);
    ASSERT_GT(at, 0) << entry.toStdString();
    combo.setCurrentIndex(at - 1);
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(combo.currentText(), entry);
  }
  template <class T>
  T* Made() {
    T* made = nullptr;
    view->GraphicBlock()->ForEachChild([&](DBase& o) {
      if (!made) made = dynamic_cast<T*>(&o);
    });
    return made;
  }

  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  CMainFrame* main = nullptr;
  DProject* project = nullptr;
  CViewGraph* view = nullptr;
  std::vector<std::string> schemes;
};

TEST_F(NewObjectDefaults, TheProjectsColoursThenTheColourSchemesOfTheClass) {
  // Static text - Text color, Rectangle - Foreground color.
  constexpr int kTextEntry = 51, kRectangleEntry = 50;
  WriteScheme("Bright", {{kTextEntry, 15}, {kRectangleEntry, 14}});
  struct Case {
    const char* scheme;
    int block;
    uint32_t text, rectangle;
  };
  const Case cases[] = {{"", 20, 0, 0}, {"Bright", 21, 15, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    {
      CurrentProjectScope scope(project);
      EXPECT_EQ(project->ApplyColorScheme(c.scheme), *c.scheme != 0);
    }
    EXPECT_EQ(project->DefaultObjectBgColor().Get(), 7u);
    EXPECT_EQ(project->DefaultObjectFgColor().Get(), 0u);
    OpenBlock(c.block);
    if (HasFatalFailure()) return;
    EXPECT_EQ(view->GraphicBlock()->BgColor().Get(), 1u);

    Tool(kStaticTextTool);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, At(20, 20));
    QTest::keyClicks(view, "AB");
    auto* text = Made<DGrStaticText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_Text.Get(), "AB");
    EXPECT_EQ(text->m_TextColor.Get(), c.text);

    Tool(kRectangleTool);
    Drag(At(60, 60), At(100, 80));
    auto* rectangle = Made<DGrRectangle>();
    ASSERT_NE(rectangle, nullptr);
    ColorProperty colour;
    ASSERT_TRUE(rectangle->GetForegroundColor(colour));
    EXPECT_EQ(colour.Get(), c.rectangle);
  }
}

// The line width and the font chosen on the palette with nothing selected
// are the project's, and the next line and static text take them (the
// static text's own default font is 6x8); the caret of the text entry
// follows the characters typed, a character's width on.
TEST_F(NewObjectDefaults, TheLineWidthAndFontChosenWithNothingSelected) {
  OpenBlock(20);
  if (HasFatalFailure()) return;
  GraphicPalettes* palettes = main->Palettes();
  ASSERT_NE(palettes, nullptr);
  view->UpdateToolbarState();
  Choose(*palettes->LineWidthCombo(), "3");
  Choose(*palettes->FontSizeCombo(), "16x16");
  EXPECT_EQ(project->LineWidth().Get(), 3u);
  EXPECT_EQ(project->Font().GetSizeText(), "16x16");

  Tool(kLineTool);
  Drag(At(60, 100), At(120, 100));
  auto* line = Made<DGrLine>();
  ASSERT_NE(line, nullptr);
  UIntProperty width(blockprops::kLineWidth, 0);
  ASSERT_TRUE(line->GetLineWidth(width));
  EXPECT_EQ(width.Get(), 3u);

  Tool(kStaticTextTool);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, At(20, 20));
  QTest::keyClicks(view, "AB");
  auto* text = Made<DGrStaticText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Font().GetSizeText(), "16x16");
  ASSERT_TRUE(view->IsCaretShown());
  EXPECT_EQ(view->CaretRectShown().left(), view->Canvas().ToWindowX(text->GetRowOrX() + 2 * 16));
}

}  // namespace
