#pragma once
// The windows of the fuzz targets: a new document as File New makes it,
// the graphic editor painting into a picture nobody looks at, the text
// editor's cells going nowhere.

#include <QImage>
#include <QPainter>

#include <memory>

#include "app/Document.h"
#include "editors/CGraphEditor.h"
#include "editors/EditorCanvas.h"
#include "editors/GraphEditorView.h"
#include "editors/TextEditorView.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"

namespace fuzz {

// A new document of the terminal type, as File New makes it.
class FuzzDocument {
 public:
  explicit FuzzDocument(int type) {
    TerminalListEntry terminal;
    if (!FindTerminalListEntryByType(type, terminal)) return;
    Profile::App().WriteProfileString("General", "Terminal", terminal.name);
    doc_ = Template().OpenDocumentFile(nullptr, true);
  }
  ~FuzzDocument() {
    if (doc_) Template().CloseAllDocumentsWithoutAsking();
  }
  FuzzDocument(const FuzzDocument&) = delete;
  FuzzDocument& operator=(const FuzzDocument&) = delete;
  CJVWinDoc* Doc() const { return doc_; }
  DProject* Project() const { return doc_ ? doc_->GetProject() : nullptr; }
  ProjectAccess* Access() const { return ProjectAccess::Find(Project()); }

 private:
  static CJVDocTemplate& Template() {
    static CJVDocTemplate* tmpl = new CJVDocTemplate;
    return *tmpl;
  }
  CJVWinDoc* doc_ = nullptr;
};

class PictureView : public GraphEditorView {
 public:
  QPainter* FetchSurface() override {
    if (surface_.isNull()) surface_ = QImage(800, 600, QImage::Format_RGB32);
    painter_ = std::make_unique<QPainter>(&surface_);
    return painter_.get();
  }
  void ReleaseSurface() override { painter_.reset(); }
  void InvalidateWindow(const QRect&) override {}
  QSize ClientSize() const override { return {800, 600}; }

 private:
  QImage surface_;
  std::unique_ptr<QPainter> painter_;
};

// The graphic editor on a block of the project, its window a picture.
class GraphicEditor {
 public:
  GraphicEditor(DProject& project, DGraphicBlock& block) {
    canvas_.Attach(&view_, &project, &block, &editor_);
    editor_.SetBlock(&block);
    editor_.SetCanvas(&canvas_);
  }
  ~GraphicEditor() { editor_.SetCanvas(nullptr); }
  GraphicEditor(const GraphicEditor&) = delete;
  GraphicEditor& operator=(const GraphicEditor&) = delete;
  CGraphEditor* operator->() { return &editor_; }

 private:
  PictureView view_;
  EditorCanvas canvas_;
  CGraphEditor editor_;
};

class BlankTextView : public TextEditorView {
 public:
  void DrawTextRun(int, int, const char*, int, bool) override {}
  void FillCells(int, int, int) override {}
  void InvalidateCells(int, int, int, int, bool) override {}
};

}  // namespace fuzz
