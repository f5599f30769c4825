#pragma once
// The fixture of the text editor tests: a new document's project on a real
// terminal with a text block, the engine on it and a window that is only a
// grid of characters. The grid follows the engine's painting: whatever the
// engine invalidates is painted at once, so after every edit the grid must
// show what the block holds.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Document.h"
#include "editors/TextEditingEngine.h"
#include "editors/TextEditorView.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/core/CurrentContext.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "platform/Archive.h"
#include "support/ShellProjectFixture.h"

namespace texttest {

class GridView : public TextEditorView {
 public:
  void DrawTextRun(int row, int column, const char* text, int length, bool inverse) override {
    for (int i = 0; i < length; ++i) Put(row, column + i, text[i], inverse);
  }
  void FillCells(int row, int first, int last) override {
    for (int c = first; c <= last; ++c) Put(row, c, ' ', false);
  }
  void InvalidateCells(int r1, int c1, int r2, int c2, bool) override {
    ++invalidations;
    if (engine) engine->RedrawCells(r1, c1, r2, c2);
  }
  void SendHint(int hint, const void* object) override {
    hints.push_back(hint);
    hintObjects.push_back(object);
    if (hint == 18 && engine && engine->GetBlock())
      hintObjectAlive.push_back(engine->GetBlock()->FindPosition(static_cast<const DBase*>(object)) !=
                                DContainer::Position());
  }
  void SetScrollBar(bool horizontal, bool shown, int maximum, int position) override {
    Bar& bar = horizontal ? hbar : vbar;
    bar = {shown, maximum, position};
  }
  bool FollowsObjectChanges() const override { return follows; }
  void MarkDocumentModified() override { modified = true; }

  void Put(int row, int col, char c, bool inverse) {
    std::string& line = cells[row];
    std::string& inv = inverted[row];
    if (line.size() <= static_cast<size_t>(col)) line.resize(static_cast<size_t>(col) + 1, ' '), inv.resize(line.size(), '.');
    line[static_cast<size_t>(col)] = c;
    inv[static_cast<size_t>(col)] = inverse ? '^' : '.';
  }
  // The characters from a column on, trailing blanks removed.
  std::string Row(int row, int first, int last) const {
    auto it = cells.find(row);
    if (it == cells.end()) return {};
    std::string s = it->second.substr(std::min(it->second.size(), static_cast<size_t>(first)));
    if (s.size() > static_cast<size_t>(last - first + 1)) s.resize(static_cast<size_t>(last - first + 1));
    s.erase(s.find_last_not_of(' ') == std::string::npos ? 0 : s.find_last_not_of(' ') + 1);
    return s;
  }

  TextEditingEngine* engine = nullptr;
  std::map<int, std::string> cells, inverted;
  struct Bar {
    bool shown = false;
    int maximum = 0, position = 0;
  };
  Bar hbar, vbar;
  std::vector<int> hints;
  std::vector<const void*> hintObjects;
  std::vector<bool> hintObjectAlive;
  int invalidations = 0;
  bool follows = false;
  bool modified = false;
};

// The engine with the terminal's dynamic-object limit set by the test.
class LimitedEngine : public TextEditingEngine {
 public:
  int limit = 0;

 protected:
  int GetDynamicObjectLimit() const override { return limit; }
};

class TextEngineTest : public testsupport::ShellProjectFixture {
 protected:
  // A colour terminal of 320 x 240 (newer text rules: rows 0-2047,
  // free-running rows of 150 cells, blocks of 32000 bytes).
  static constexpr int kTerminalType = 36;
  // The smallest terminal: two rows of 16.
  static constexpr int kSmallestType = 9;

  void SetUp() override {
    ShellProjectFixture::SetUp();
    Open(kTerminalType);
  }

  void Open(int type, uint32_t width = 0) {
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    ReplaceCurrentProject(project);
    ASSERT_TRUE(project->SetHardware(type, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    project->CreateMembers();
    auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks, nullptr);
    block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(30, false));
    ASSERT_NE(block, nullptr);
    block->Blockwidth().Set(width);
    engine.SetProject(project);
    engine.SetView(&view);
    engine.SetBlock(block);
    view.engine = &engine;
    engine.SetVisibleSize(20, 60);
  }

  void SetWidth(uint32_t width) {
    block->Blockwidth().Set(width);
    engine.SetBlock(block);
    engine.RepaintVisible();
  }

  void Type(const std::string& text) {
    for (char c : text) engine.TypeChar(c);
  }

  // The block's objects in their archive form, its width and its size (the
  // block's own record carries the time it was changed).
  // (Storing a field settles its signal rule once; the first pass does.)
  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> bytes;
    block->ForEachChild([&](DBase& child) {
      Archive settle;
      child.Serialize(settle);
    });
    block->ForEachChild([&](DBase& child) {
      Archive ar;
      child.Serialize(ar);
      bytes.insert(bytes.end(), ar.GetData().begin(), ar.GetData().end());
    });
    for (uint32_t v : {block->Blockwidth().Get(), static_cast<uint32_t>(block->GetSize())})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return bytes;
  }

  // Every visible row of the grid against the block's own rendering.
  void ExpectGridMatchesBlock(const char* step) {
    const int top = engine.GetTopRow(), left = engine.GetLeftColumn();
    const int last = left + engine.GetVisibleColumns() - 1;
    for (int r = top; r < top + engine.GetVisibleRows(); ++r) {
      std::string shown;
      block->RenderRowText(static_cast<uint32_t>(r), static_cast<uint32_t>(left), static_cast<uint32_t>(last), shown,
                           4096);
      EXPECT_EQ(view.Row(r, left, last), shown) << step << ", row " << r;
    }
  }

  // The static text of the block, row by row, as "row:col=text" items.
  std::string Layout() { return LayoutOf(*block); }
  static std::string LayoutOf(const DTextBlock& of) {
    std::string out;
    of.ForEachChild([&](const DBase& child) {
      auto& o = static_cast<const DTxObject&>(child);
      std::string chars;
      o.GetCharacters(chars);
      for (char& c : chars)
        if (c == '\r') c = '|';
      out += std::to_string(o.Row().Get()) + ":" + std::to_string(o.Col().Get()) + "=" + chars + " ";
    });
    return out;
  }

  // The project saved and opened again, in either kind of file: the block's
  // layout is the one given, and the reopened project saves the same bytes.
  void ExpectLayoutAfterReopening(const std::string& layout) {
    for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
      SCOPED_TRACE(kind == ProjectFileKind::Binary ? "binary file" : "text file");
      const std::string saved = ProjectFileBytes(*project, kind);
      std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, "p");
      ASSERT_NE(reopened, nullptr);
      CurrentProjectScope current(reopened.get());
      auto* again = dynamic_cast<DTextBlock*>(
          ProjectAccess::Find(reopened.get())->GetBlockContainer()->FindBlock(block->GetNumber()));
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(LayoutOf(*again), layout);
      EXPECT_TRUE(ProjectFileBytes(*reopened, kind) == saved) << "the second save differs";
    }
  }

  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DTextBlock* block = nullptr;
  GridView view;
  LimitedEngine engine;
};

}  // namespace texttest
