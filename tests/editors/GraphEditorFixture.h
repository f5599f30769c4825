/*
 * Sets up a document, project, graphic block 20, canvas and editing engine for each test, and lets
 * tests act in terminal pixels. Click and Drag turn those pixels into window points through the
 * canvas and feed them to the engine as presses, moves and releases. What the engine sends to its
 * window ends up in the lists of the picture view, and what it asks is answered from that view's
 * plain fields, which a test sets beforehand. The snap grid is shared by the whole program, so it
 * is put back to the same setting before and after each test.
 */
#pragma once
// The fixture of the graphic editor tests: a new document's project with a
// graphic block, a canvas at zoom 2 with margins of 10 and the engine on
// it, reaching a window that is only a picture and a record of what the
// engine asked of it.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

#include "app/Document.h"
#include "editors/CGraphEditor.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/contents/BlockContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Archive.h"
#include "render/SnapGrid.h"
#include "support/ShellProjectFixture.h"

namespace editortest {

class PictureView : public GraphEditorView {
 public:
  // The image is made on the first fetch, so a later change of size alters ClientSize but not the
  // picture. A QImage takes one active painter at a time, so ReleaseSurface has to come before the
  // next fetch.
  QPainter* FetchSurface() override {
    if (surface.isNull()) {
      surface = QImage(size, QImage::Format_RGB32);
      surface.fill(Qt::white);
    }
    painter = std::make_unique<QPainter>(&surface);
    return painter.get();
  }
  void ReleaseSurface() override { painter.reset(); }
  void InvalidateWindow(const QRect& rect) override { invalid.push_back(rect); }
  QSize ClientSize() const override { return size; }
  void SendHint(int hint, const void* object) override { hints.push_back(hint); }
  bool FollowsObjectChanges() const override { return follows; }
  int ChooseObject(const std::vector<DGrObject*>& objects) override { return choice; }
  bool AskSeries(int& kind, int& direction, int& count) override {
    kind = seriesKind, direction = seriesDirection, count = seriesCount;
    return true;
  }
  void DragImageStep(const DPoint& start, const DPoint& current) override { steps.push_back(current); }

  QSize size{700, 560};
  QImage surface;
  // Declared after surface so that it is destroyed first: a painter must not outlive the image it
  // paints on.
  std::unique_ptr<QPainter> painter;
  std::vector<QRect> invalid;
  std::vector<int> hints;
  std::vector<DPoint> steps;
  bool follows = false;
  int choice = 0;
  int seriesKind = 1, seriesDirection = 0, seriesCount = 3;
};

class GraphEditorTest : public testsupport::ShellProjectFixture {
 protected:
  static constexpr int kTerminalType = 36;
  void SetUp() override {
    ShellProjectFixture::SetUp();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    ReplaceCurrentProject(project);
    // A colour terminal of 320 x 240 (unless a test asks for another).
    ASSERT_TRUE(project->SetHardware(TerminalType(), DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    // The block container is fetched from the project's members, so they are created first.
    project->CreateMembers();
    auto* blocks = dynamic_cast<DBlockContainer*>(project->GetMember(DProject::kBlocks));
    ASSERT_NE(blocks, nullptr);
    block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(20, true));
    ASSERT_NE(block, nullptr);
    canvas.Attach(&view, project, block, &editor);
    canvas.SetZoom(2, 2);
    canvas.SetMargins(10, 10, 10, 10);
    editor.SetBlock(block);
    editor.SetCanvas(&canvas);
    SnapGrid::Program().Set(0, 8, 0);
  }
  void TearDown() override {
    SnapGrid::Program().Set(0, 8, 0);
    ShellProjectFixture::TearDown();
  }

  virtual int TerminalType() const { return kTerminalType; }
  int W() const { return canvas.GetTerminalWidth(); }
  int H() const { return canvas.GetTerminalHeight(); }
  // The window point of a terminal pixel.
  QPoint At(int x, int y) const { return canvas.ToWindowPoint(DPoint(x, y)); }
  // A rectangle added at the back (tail) of the block.
  static DGrRectangle* MakeRect(int l, int t, int r, int b) {
    auto* rect = new DGrRectangle;
    rect->SetRectFromPoints(DPoint(l, t), DPoint(r, b));
    return rect;
  }
  DGrRectangle* AddRect(int l, int t, int r, int b) {
    DGrRectangle* rect = MakeRect(l, t, r, b);
    block->AddTail(rect);
    return rect;
  }
  std::vector<uint8_t> BlockBytes() {
    Archive ar;
    block->Serialize(ar);
    return ar.GetData();
  }
  void Click(int x, int y, CGraphEditor::Keys keys = {}) {
    editor.Press(At(x, y), keys);
    editor.Release(At(x, y), keys);
  }
  // Two moves are sent, one halfway and one at the end: from x 15 to 55 the engine sees 35, then
  // 55.
  void Drag(int x0, int y0, int x1, int y1, CGraphEditor::Keys keys = {}) {
    editor.Press(At(x0, y0), keys);
    editor.Move(At((x0 + x1) / 2, (y0 + y1) / 2), keys);
    editor.Move(At(x1, y1), keys);
    editor.Release(At(x1, y1), keys);
  }

  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  DGraphicBlock* block = nullptr;
  // Members are destroyed in reverse order, so the editor goes before the canvas it was given, and
  // the canvas before the view it is attached to.
  PictureView view;
  EditorCanvas canvas;
  CGraphEditor editor;
};

}  // namespace editortest
