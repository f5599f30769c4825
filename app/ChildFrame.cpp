/*
 * Implements the child frames that hold the editor views, and the functions that find, activate
 * and create views by kind. Factories and key queries sit in per-kind tables, while a single
 * pending kind is handed to the next frame constructed. A frame adds itself to its document when
 * built and leaves it when closed or destroyed, so the document's frame list is what the searches
 * here walk. Activation stamps a frame from a shared counter and makes its project current;
 * closing uses those stamps to choose the next window. The global accessors start at the
 * application and pass null on when a link is absent.
 */
#include "app/ChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>

#include <map>

#include "app/Application.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ShellIcons.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalModel.h"
#include "ui/CViewBlockEditor.h"
#include "platform/CodePage.h"
#include "ui/CFormViewGeneral.h"
#include "ui/DialogTemplate.h"
#include "platform/UserPrompt.h"
#include "ui/ToolWindows.h"

namespace {
using QMdiAreaPointer = QPointer<QMdiArea>;

// The MDI child frame a widget lies in, or null.
QWidget* OwningFrame(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) return w;
  return nullptr;
}

// Being local to the function, the table is constructed on the first call, so a registration that
// runs during static initialisation still finds it ready.
std::map<int, ViewFactory>& Factories() {
  static std::map<int, ViewFactory> f;
  return f;
}
std::map<int, ViewKeyQuery>& KeyQueries() {
  static std::map<int, ViewKeyQuery> q;
  return q;
}
int g_pendingViewKind = 0;

// Kinds whose editors are told apart by key, so several can be open at once. For the other kinds
// the searches below match on the kind alone and ignore the key.
bool HasKey(int kind) { return kind == kViewTextBlock || kind == kViewGraphicBlock || kind == kViewTextLibraryTable || kind == kViewSymbolEditor; }
}  // namespace

void RegisterViewFactory(int kind, ViewFactory factory) { Factories()[kind] = std::move(factory); }
bool HasViewFactory(int kind) { return Factories().count(kind) != 0; }
// Hands out a copy, empty for an unregistered kind; calling an empty std::function throws, so test
// it or ask HasViewFactory first.
ViewFactory FactoryOf(int kind) {
  auto it = Factories().find(kind);
  return it == Factories().end() ? ViewFactory() : it->second;
}
void RegisterViewKeyQuery(int kind, ViewKeyQuery query) { KeyQueries()[kind] = std::move(query); }
void SetPendingViewKind(int kind) { g_pendingViewKind = kind; }
int GetPendingViewKind() { return g_pendingViewKind; }

// The kind comes from the pending value, so SetPendingViewKind must run before construction. The
// value is not reset here: a second frame built without a new call takes the same kind.
CJVMdiChildWnd::CJVMdiChildWnd(CJVWinDoc& doc, QWidget* view) : doc_(&doc), kind_(g_pendingViewKind) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  setWindowIcon(QIcon(QPixmap::fromImage(ViewKindIcon(kind_, 32))));
  doc.AddFrame(this);
}

// doc_ is already null after closeEvent or DetachDocument, which keeps the frame from being
// removed twice or from a document that has gone.
CJVMdiChildWnd::~CJVMdiChildWnd() {
  if (doc_) doc_->RemoveFrame(this);
}

CFormViewGeneral* CJVMdiChildWnd::GetListView() const { return dynamic_cast<CFormViewGeneral*>(widget()); }

// A kind without a registered query yields 0, so a keyed search for such a kind matches only key
// 0.
int CJVMdiChildWnd::GetViewKey() const {
  auto it = KeyQueries().find(kind_);
  return it == KeyQueries().end() ? 0 : it->second(widget());
}

bool CJVMdiChildWnd::CanCloseView() {
  switch (kind_) {
    // These kinds ask through the list view's own CanClose; the rest are asked only if the view
    // also implements ClosingQuestion. A view that offers neither closes freely.
    case 0: case 1: case 2: case 3: case 4: case 5: case 9: case 10: case 11: case 15:
      if (CFormViewGeneral* v = GetListView()) return v->CanClose();
      return true;
    default:
      if (auto* q = dynamic_cast<ClosingQuestion*>(widget())) return q->SaveModified();
      return true;
  }
}

void CJVMdiChildWnd::OnUpdateFrameTitle() {
  std::string viewTitle = "Undefined";
  bool modified = false;
  if (auto* v = dynamic_cast<ProjectView*>(widget())) viewTitle = v->GetPrintTitle();
  // Only list views show their own changes on the caption.
  if (CFormViewGeneral* v = GetListView()) modified = v->IsModified();
  // Only the view title is converted from OEM; the document title is joined as it stands before
  // FromAnsi. A view title "Leds" and a document title "Plant" give "Leds:Plant", or "Leds:Plant
  // *" when modified.
  const QString caption = FromAnsi(CodePage::OemToAnsi(viewTitle) + ":" + doc_->GetTitle()) +
                          (modified ? QStringLiteral(" *") : QString());
  if (windowTitle() != caption) setWindowTitle(caption);
}

void CJVMdiChildWnd::OnActivated() {
  // One counter serves all frames, and a frame never activated stays at 0. Activating A, B, then A
  // again leaves A at 3 and B at 2.
  static uint64_t activations = 0;
  activation_ = ++activations;
  // The keyboard comes into the frame: left in another frame (a view that
  // takes no focus leaves it there), the next focus event there would
  // activate that frame again, another project's perhaps.
  QWidget* focus = window()->focusWidget();
  // Focus outside any child frame, for which OwningFrame returns null, is left where it is.
  if (focus && focus != this && !isAncestorOf(focus) && qobject_cast<QMdiSubWindow*>(OwningFrame(focus))) {
    QWidget* target = widget() && widget()->focusPolicy() != Qt::NoFocus ? widget() : this;
    target->setFocus(Qt::OtherFocusReason);
  }
  if (!doc_) return;
  if (DProject* p = doc_->GetProject()) SetCurrentProject(p);
  // The palettes of this frame's kind, none when it is minimised: whatever
  // the frame active before showed goes.
  if (!AreToolWindowsSuspended()) ToolWindowHost::ShowActive();
  if (CMainFrame* main = GetMainFrame()) main->PostMenuAdjustment();
}

void CJVMdiChildWnd::changeEvent(QEvent* e) {
  QMdiSubWindow::changeEvent(e);
  // The active frame minimised hides its palettes; restored, shows them.
  if (e->type() != QEvent::WindowStateChange || !mdiArea() || mdiArea()->activeSubWindow() != this) return;
  if (!AreToolWindowsSuspended()) ToolWindowHost::ShowActive();
}

void CJVMdiChildWnd::closeEvent(QCloseEvent* e) {
  if (!doc_) {
    e->accept();
    QMdiSubWindow::closeEvent(e);
    return;
  }
  // The refusal comes before anything is changed, so a frame that stays open is still attached to
  // its document.
  if (!doc_->CanCloseFrame(this)) {
    e->ignore();
    return;
  }
  if (CFormViewGeneral* v = GetListView())
    v->SavePlacement();
  else if (GetViewKind() == kViewBlockDiagram)
    SaveFramePlacement(*this);
  e->accept();
  CJVWinDoc* doc = doc_;
  // Read before the base class closes the window, because closing may make the area activate
  // another one.
  const bool active = mdiArea() && mdiArea()->activeSubWindow() == this;
  doc->RemoveFrame(this);
  // Cleared before the base call, so an activation arriving during the close stops at the null
  // check in OnActivated and the destructor does not remove the frame again. The local doc serves
  // the remaining steps.
  doc_ = nullptr;
  QMdiAreaPointer area = mdiArea();
  QMdiSubWindow::closeEvent(e);
  // The active frame closed: the user goes on in the window of the same
  // project last active, not in whatever window the area takes next.
  if (active && area) {
    CJVMdiChildWnd* next = nullptr;
    // The highest stamp wins: of visible frames stamped 3, 7 and 5, the one with 7 is activated.
    for (CJVMdiChildWnd* f : doc->Frames())
      if (!f->isHidden() && (!next || f->LastActivation() > next->LastActivation())) next = f;
    if (next && area->activeSubWindow() != next) area->setActiveSubWindow(next);
  }
  // Must stay last, since doc is not to be used once the template has closed it.
  if (doc->Frames().empty() && GetApplication()) GetApplication()->GetDocTemplate().CloseDocument(doc);
}

CJVWinApp* GetApplication() { return CJVWinApp::Instance(); }

CMainFrame* GetMainFrame() {
  CJVWinApp* app = GetApplication();
  return app ? app->GetMainFrame() : nullptr;
}

CJVMdiChildWnd* GetActiveChildFrame() {
  CMainFrame* main = GetMainFrame();
  return main ? dynamic_cast<CJVMdiChildWnd*>(main->MdiArea().activeSubWindow()) : nullptr;
}

QWidget* GetActiveView() {
  CJVMdiChildWnd* f = GetActiveChildFrame();
  return f ? f->GetView() : nullptr;
}

CJVWinDoc* GetActiveDocument() {
  CJVMdiChildWnd* f = GetActiveChildFrame();
  return f ? f->GetDocument() : nullptr;
}

DProject* GetDocumentProject(CJVMdiChildWnd* frame) {
  return frame && frame->GetDocument() ? frame->GetDocument()->GetProject() : nullptr;
}

DBase* GetActiveViewBlock() {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  DProject* project = GetDocumentProject(frame);
  ProjectAccess* access = project ? ProjectAccess::Find(project) : nullptr;
  DBlockContainer* blocks = access ? access->GetBlockContainer() : nullptr;
  TerminalModel* terminal = project ? project->GetTerminal() : nullptr;
  if (!blocks) return nullptr;
  // Negative means no block to show; 0 is still looked up.
  int number = -1;
  // frame cannot be null here: blocks is set only when a project was found, which needs a frame
  // with a document.
  switch (frame->GetViewKind()) {
    case kViewFunctionKeys: number = terminal ? terminal->GetKeyBlockNumber() : -1; break;
    case kViewLeds: number = terminal ? terminal->GetLedBlockNumber() : -1; break;
    case kViewAlarms: number = terminal ? terminal->GetAlarmBlockNumber() : -1; break;
    case kViewTimeChannels: number = terminal ? terminal->GetTimeChannelBlockNumber() : -1; break;
    case kViewTextBlock:
    case kViewGraphicBlock:
      if (auto* editor = dynamic_cast<CViewBlockEditor*>(frame->GetView()))
        if (DBase* block = editor->GetBlock()) number = static_cast<int>(DBlockContainer::GetBlockNumber(*block));
      break;
    default: break;
  }
  if (number < 0) return nullptr;
  CurrentProjectScope scope(project);
  return blocks->FindBlock(static_cast<uint32_t>(number));
}

QWidget* FindViewOfKind(int kind, int key) {
  CJVWinDoc* doc = GetActiveDocument();
  if (!doc) return nullptr;
  for (CJVMdiChildWnd* f : doc->Frames()) {
    if (f->GetViewKind() != kind) continue;
    if (HasKey(kind) && f->GetViewKey() != key) continue;
    return f->GetView();
  }
  return nullptr;
}

// With activate false the active window is not switched, yet a minimised match is still restored.
// The result tells whether a match exists.
bool ActivateViewOfKind(int kind, int key, bool activate) {
  CJVWinDoc* doc = GetActiveDocument();
  if (!doc) return false;
  for (CJVMdiChildWnd* f : doc->Frames()) {
    if (f->GetViewKind() != kind) continue;
    if (HasKey(kind) && f->GetViewKey() != key) continue;
    if (activate && GetMainFrame()) GetMainFrame()->MdiArea().setActiveSubWindow(f);
    if (f->isMinimized()) f->showNormal();
    return true;
  }
  return false;
}

// Does not look for an editor already open; OpenViewOfKind does that first.
QWidget* CreateViewOfKind(int kind, int key) {
  CJVWinDoc* doc = GetActiveDocument();
  if (!doc || !GetApplication()) {
    ShowMessage("Command failed.", {}, PromptIcon::Warning);
    return nullptr;
  }
  CJVMdiChildWnd* frame = GetApplication()->GetDocTemplate().CreateFrame(*doc, kind, key, true);
  return frame ? frame->GetView() : nullptr;
}

// Without an active document the activation fails quietly, and CreateViewOfKind then shows the
// message.
bool OpenViewOfKind(int kind, int key) {
  if (ActivateViewOfKind(kind, key, true)) return true;
  return CreateViewOfKind(kind, key) != nullptr;
}

bool OpenBlockListView() { return OpenViewOfKind(kViewBlockList); }

CJVWinDoc* UpdateActiveDocumentViews(QWidget* sender, int hint, const void* hintObject) {
  CJVWinDoc* doc = GetActiveDocument();
  if (doc) doc->UpdateAllViews(sender, hint, hintObject);
  return doc;
}
