#pragma once
// Child frames and view opening. Every editor window is a view in its own
// MDI child frame, which carries the view kind (0 to 15): the kind decides
// the frame's icon and caption, the document menu's popups, and how the
// frame asks its view before it closes. Activating a frame makes its
// document's project current. Commands open editors by kind: an editor of
// the kind (and object) that is open already is activated, else a new
// frame is made.

#include <QMdiSubWindow>

#include <cstdint>

#include <functional>
#include <string>

class CJVWinDoc;
class CMainFrame;
class CJVWinApp;
class CFormViewGeneral;
class DBase;
class DProject;

enum ViewKind : int {
  kViewBlockList = 0,
  kViewFunctionKeys = 1,
  kViewLeds = 2,
  kViewAlarms = 3,
  kViewTimeChannels = 4,
  kViewSymbols = 5,
  kViewTextBlock = 6,
  kViewGraphicBlock = 7,
  kViewTest = 8,
  kViewAlarmGroups = 9,
  kViewTextLibrary = 10,
  kViewTextLibraryTable = 11,
  kViewBlockDiagram = 12,
  kViewIOXReference = 13,
  kViewSymbolEditor = 14,
  kViewNameList = 15,
};

// The view classes by kind: a view of a kind exists once its factory is
// registered. key is the block number, table or symbol that tells two
// editors of the kind apart (0 for the other kinds).
using ViewFactory = std::function<QWidget*(CJVWinDoc& doc, int key)>;
void RegisterViewFactory(int kind, ViewFactory factory);
bool HasViewFactory(int kind);
ViewFactory FactoryOf(int kind);
// The view's key (block number ...), for the kinds that have one.
using ViewKeyQuery = std::function<int(QWidget* view)>;
void RegisterViewKeyQuery(int kind, ViewKeyQuery query);

// A view that asks before its frame closes (the symbol editor's save
// question); false keeps the frame.
class ClosingQuestion {
 public:
  virtual ~ClosingQuestion() = default;
  virtual bool SaveModified() = 0;
};

// The pending view kind that a new child frame takes.
void SetPendingViewKind(int kind);
int GetPendingViewKind();

class CJVMdiChildWnd : public QMdiSubWindow {
 public:
  CJVMdiChildWnd(CJVWinDoc& doc, QWidget* view);
  ~CJVMdiChildWnd() override;

  int GetViewKind() const { return kind_; }
  CJVWinDoc* GetDocument() const { return doc_; }
  QWidget* GetView() const { return widget(); }
  CFormViewGeneral* GetListView() const;
  int GetViewKey() const;
  // Asked before the frame closes: the list view's discard question.
  bool CanCloseView();
  // The caption: the view's title, ":" and the document's title, with
  // " *" while the list view is modified.
  void OnUpdateFrameTitle();
  // The frame became the active one.
  void OnActivated();
  // When the frame was last the active one (a count that grows).
  uint64_t LastActivation() const { return activation_; }
  // The document goes first (it closes its frames itself).
  void DetachDocument() { doc_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  CJVWinDoc* doc_;
  int kind_;
  uint64_t activation_ = 0;
};

// Global accessors (null when a link is missing).
CJVWinApp* GetApplication();
CMainFrame* GetMainFrame();
CJVMdiChildWnd* GetActiveChildFrame();
QWidget* GetActiveView();
CJVWinDoc* GetActiveDocument();
DProject* GetDocumentProject(CJVMdiChildWnd* frame);
// The block of the active document's project that the active window shows:
// a block editor's block, or the system block of the terminal that shows
// the function-key, LED, alarm or time-channel list; null for other views.
DBase* GetActiveViewBlock();

bool ActivateViewOfKind(int kind, int key, bool activate);
QWidget* FindViewOfKind(int kind, int key);
QWidget* CreateViewOfKind(int kind, int key);
// Open or activate; true when an editor of the kind is active afterwards.
bool OpenViewOfKind(int kind, int key = 0);
bool OpenBlockListView();
// The views of the active document told of a change (hint and object);
// answers the document, or null without one.
CJVWinDoc* UpdateActiveDocumentViews(QWidget* sender, int hint, const void* hintObject);
