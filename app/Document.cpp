/*
 * Implements the project document and the template that opens, frames and closes documents. The
 * template owns the documents, while a document's project normally belongs to the root object's
 * list and is removed from there by the document's destructor. Opening and saving work through the
 * current project, a global that both switch and put back when they fail. Saving runs from DoSave
 * through WriteFile, and the document's path, kind and title change only after the file has been
 * written. Closing asks through SaveModified, whose false result means that the close must stop.
 */
#include "app/Document.h"

#include <QApplication>
#include <QMdiArea>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/Application.h"
#include "print/WaitCursor.h"
#include "app/ChildFrame.h"
#include "app/DocumentCommands.h"
#include "app/MainFrame.h"
#include "app/ProgressDialog.h"
#include "app/TransferDialog.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "platform/Archive.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"
#include "platform/FileException.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "ui/CFormViewGeneral.h"
#include "ui/FileDialogs.h"
#include "ui/ToolWindows.h"

namespace fs = std::filesystem;

namespace {

// The framework's own messages.
constexpr const char* kFailedToOpen = "Failed to open document.";
constexpr const char* kFailedToSave = "Failed to save document.";

// While this is null, a save that needs a name fails without asking. DoSave writes with the name
// and kind as they stand after the prompt.
SavePrompt g_savePrompt = nullptr;

// The exception may be null, as when the file cannot be opened at all; the message then holds just
// the text and the path.
void ReportFileError(const std::string& message, const std::string& path, const std::exception* e) {
  std::string text = message;
  if (e) text += std::string("\n") + e->what();
  ShowMessage(text + "\n" + path, {}, PromptIcon::Warning);
}

// Makes a project current for a scope and puts the previous one back.
class RestoreCurrent {
 public:
  // Only remembers the project; nothing is put back until Restore is called. OnOpenDocument calls
  // it when reading fails, so after a successful open the new project stays current.
  RestoreCurrent() : previous_(GetCurrentProject()) {}
  void Restore() { SetCurrentProject(previous_); }
  DProject* Previous() const { return previous_; }

 private:
  DProject* previous_;
};

}  // namespace

void SetSavePrompt(SavePrompt prompt) { g_savePrompt = prompt; }

CJVWinDoc::CJVWinDoc(CJVDocTemplate& tmpl) : template_(tmpl) {}

CJVWinDoc::~CJVWinDoc() {
  // A document whose opening failed early has no project and leaves the root object and the
  // current project alone.
  if (!project_) return;
  // Tag changes of a project closed unsaved are dropped.
  if (modified_)
    if (ProjectTagLink* link = project_->GetTagLink()) link->Rollback();
  DMain* root = GetCurrentMain();
  if (root && root->IndexOf(project_) >= 0) {
    // The project is made current while it is taken out of the root object, so code that runs
    // during its removal and asks for the current project gets this one.
    DProject* previous = SetCurrentProject(project_);
    DContainer::Position pos = root->FindPosition(project_);
    root->DeleteAt(pos);
    // If the removed project was itself the current one, null is set, because putting it back
    // would leave a pointer to a project that is gone.
    SetCurrentProject(previous == project_ ? nullptr : previous);
  } else {
    // Reached when there is no root object or the project is not in its list; the document is then
    // the owner.
    delete project_;
  }
  project_ = nullptr;
}

void CJVWinDoc::SetTitle(const std::string& title) {
  title_ = title;
  UpdateFrameTitles();
}

void CJVWinDoc::SetPathName(const std::string& path, bool addToRecent) {
  pathName_ = path;
  // The title is the file name with its extension: for "jobs/plant.jva" it is "plant.jva".
  title_ = fs::path(path).filename().string();
  if (addToRecent && GetApplication()) GetApplication()->AddToRecentFileList(path);
  // A project opened or saved, by whatever road: the next project dialog
  // starts in its folder.
  if (DMain* root = GetCurrentMain(); addToRecent && root) {
    std::error_code ec;
    // The path is made absolute first, so a file named relative to the working directory still
    // gives a full folder. The error code keeps a failure here from throwing.
    root->SetProjectDirectory(CJVFileDialog::FolderOf(fs::absolute(path, ec).lexically_normal().string()));
  }
  UpdateFrameTitles();
}

void CJVWinDoc::SetModifiedFlag(bool modified) { modified_ = modified; }

void CJVWinDoc::AddFrame(CJVMdiChildWnd* frame) { frames_.push_back(frame); }

void CJVWinDoc::RemoveFrame(CJVMdiChildWnd* frame) { std::erase(frames_, frame); }

void CJVWinDoc::UpdateAllViews(QWidget* sender, int hint, const void* hintObject) {
  // Works on a copy, since a view that opens or closes a window while updating would change
  // frames_ under the loop. The sender is passed on, not skipped, and a view that is not a
  // ProjectView gets no call.
  const std::vector<CJVMdiChildWnd*> frames = frames_;
  for (CJVMdiChildWnd* f : frames)
    if (auto* v = dynamic_cast<ProjectView*>(f->GetView())) v->OnUpdate(sender, hint, hintObject);
}

void CJVWinDoc::UpdateFrameTitles() {
  for (CJVMdiChildWnd* f : frames_) f->OnUpdateFrameTitle();
}

bool CJVWinDoc::OnNewDocument() {
  DMain* root = GetCurrentMain();
  // The project of a new document: the one the new-project step made
  // current, or a new one when the current project is another document's.
  bool owned = false;
  // This document is left out of the search, so a current project that no other document holds is
  // taken over instead of creating a second one.
  for (const auto& d : template_.Documents()) owned = owned || (d.get() != this && d->GetProject() == GetCurrentProject());
  if ((!GetCurrentProject() || owned) && root) root->CreateProject();
  DProject* project = GetCurrentProject();
  if (!project) return false;
  if (DBase* setup = project->GetMember(DProject::kSetup)) setup->Reset();
  project_ = project;
  fileKind_ = kFileText;
  project_->RecomputeSize();
  // A new project counts as unchanged, so closing it untouched asks nothing.
  modified_ = false;
  pathName_.clear();
  if (CMainFrame* main = GetMainFrame()) main->PostMenuAdjustment();
  return true;
}

bool CJVWinDoc::OnOpenDocument(const std::string& path) {
  RestoreCurrent current;
  WaitCursor wait;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ReportFileError(kFailedToOpen, path, nullptr);
    return false;
  }
  // The document counts as modified while it is being read, and only the successful end clears the
  // flag. After a failure OpenDocumentFile discards the document.
  modified_ = true;
  uint8_t head[254] = {};
  file.read(reinterpret_cast<char*>(head), sizeof head);
  // The kind is judged from at most the first 254 bytes. The count really read is passed along, so
  // a shorter file is not judged by the zeros behind its end.
  const ProjectFileKind detected = DetectProjectFileKind(head, static_cast<size_t>(file.gcount()));
  file.close();
  std::unique_ptr<ProgressDialog> progress;
  if (detected != ProjectFileKind::OldText) {
    progress = std::make_unique<ProgressDialog>(nullptr);
    progress->EnableCancel(true);
    std::error_code ec;
    progress->SetTotal(static_cast<size_t>(fs::file_size(path, ec)));
    progress->SetText("Reading...");
  }
  try {
    ProjectFileKind kind = detected;
    std::unique_ptr<DProject> project = OpenProjectFile(path, &kind);
    progress.reset();
    // Thrown so that an empty result takes the same way as a damaged file: the handler below
    // restores the current project and reports the error.
    if (!project) throw FileException(FileException::Cause::Generic, path, "no project in the file");
    // The pointer is kept before release gives the project away, as the unique_ptr is empty
    // afterwards.
    project_ = project.get();
    if (DMain* root = GetCurrentMain())
      root->AddTail(project.release());
    else
      project.release();  // owned by the document then (see the destructor)
    SetCurrentProject(project_);
    fileKind_ = static_cast<int>(kind);
  } catch (const OldTextProjectError& e) {
    // An old text project says what of it the program does not know.
    current.Restore();
    ShowMessage(e.Message(), {}, PromptIcon::Warning);
    return false;
  } catch (const std::exception& e) {
    // A damaged file, or Cancel: the previous project is current again.
    progress.reset();
    // Restored before the message appears, so that nothing works with the half-opened state while
    // the user reads it.
    current.Restore();
    ReportFileError(kFailedToOpen, path, &e);
    return false;
  }
  modified_ = false;
  return true;
}

// Takes the first eight characters and then cuts at the first unwanted one. "My plant" gives
// "My.jva"; "Project12" is shortened to "Project1.jva", the same proposal as for "Project1".
std::string CJVWinDoc::ProposedName(const std::string& title) {
  std::string name = title.substr(0, 8);
  const size_t cut = name.find_first_of(" #%;/\\");
  if (cut != std::string::npos) name.resize(cut);
  return name + ".jva";
}

std::string CJVWinDoc::ProposedNameForPath(const std::string& path) {
  fs::path p(path);
  // Only this extension, in upper or lower case, is replaced; another path is proposed as it is.
  if (crt::EqualsNoCase(p.extension().string(), ".kpa")) p.replace_extension(".jva");
  return p.string();
}

// With a path it saves there without asking; with null it proposes a name and asks. False means
// that nothing was saved, whether the user declined or the writing failed.
bool CJVWinDoc::DoSave(const std::string* path) {
  std::string name = path ? *path : std::string();
  int kind = fileKind_;
  if (!path) {
    name = pathName_.empty() ? ProposedName(title_) : ProposedNameForPath(pathName_);
    if (!g_savePrompt || !g_savePrompt(name, kind)) return false;
  }
  WaitCursor wait;
  if (!WriteFile(name, kind)) return false;
  // Set only after a successful write, so a failed save under another name leaves the document
  // tied to its earlier file and kind.
  fileKind_ = kind;
  forceSaveAs_ = false;
  SetPathName(name, true);
  return true;
}

bool CJVWinDoc::WriteFile(const std::string& path, int kind) {
  WaitCursor wait;
  if (!project_) return false;
  if (kind == kFileOldText) {
    ShowMessage(LoadString(19003), "File Save", PromptIcon::Warning);
    return false;
  }
  // The file goes to a temporary file beside the target, renamed over it
  // only when complete: a failed save never damages the previous file, and
  // there is nothing to delete afterwards.
  DProject* previous = SetCurrentProject(project_);
  // The queued tag changes go to the tag server first; the poll then brings
  // the server's answer into the project that is written.
  if (ProjectTagLink* link = project_->GetTagLink()) {
    link->Commit();
    link->PollServer();
  }
  bool written = false;
  try {
    // Declared inside the try block, so an exception closes the progress dialog before the handler
    // shows its message.
    ProgressDialog progress(nullptr);
    progress.SetText("Writing...");
    // A negative size would turn into a huge total in the cast, hence the lower limit of 0.
    progress.SetTotal(static_cast<size_t>(std::max(project_->GetSize(), 0)));
    written = SaveProjectFile(*project_, path, static_cast<ProjectFileKind>(kind));
  } catch (const std::exception& e) {
    // From the switch above on, both ways out of the writing have to put the previous project
    // back.
    SetCurrentProject(previous);
    ReportFileError(kFailedToSave, path, &e);
    return false;
  }
  SetCurrentProject(previous);
  // A declined version question writes nothing and leaves the document
  // modified.
  if (!written) return false;
  modified_ = false;
  return true;
}

// Decides whether a save may go to the known path. When it is false, the callers pass null to
// DoSave and the user is asked for a name.
bool CJVWinDoc::SavesInPlace() const {
  if (forceSaveAs_ || pathName_.empty() || ::access(pathName_.c_str(), R_OK | W_OK) != 0) return false;
  // A file marked read-only (no write permission for anyone) is kept as it
  // is even for a user whom the system would let write it.
  struct stat st {};
  // Mode 0444 has none of the three write bits and gives false; 0644 has the owner's and gives
  // true. If stat itself fails, the access test above has already decided.
  return ::stat(pathName_.c_str(), &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// True means the caller may go on: nothing had changed, the save succeeded, or the user answered
// No. After No the modified flag is still set, so a caller that goes on to close must clear it to
// avoid a second question.
bool CJVWinDoc::SaveModified() {
  if (!modified_) return true;
  // A project never saved is asked about by its title ("Project2"), as
  // its window shows it.
  std::string name = pathName_.empty() ? title_ : pathName_;
  if (name.empty()) name = LoadString(61443);
  const PromptAnswer a = AskUser("Save changes to " + name + "?", {}, PromptButtons::YesNoCancel, PromptIcon::Warning,
                                 PromptAnswer::Yes);
  if (a == PromptAnswer::Cancel) return false;
  if (a == PromptAnswer::Yes) {
    ToolWindowSuspension suspended;
    // A save that fails or is cancelled returns false, which also stops the close that asked for
    // it.
    return DoSave(SavesInPlace() ? &pathName_ : nullptr);
  }
  return true;
}

// The view may refuse first. The question about saving comes only with the last window, because
// the document stays open in the others.
bool CJVWinDoc::CanCloseFrame(CJVMdiChildWnd* frame) {
  if (frame && !frame->CanCloseView()) return false;
  if (frames_.size() <= 1) return SaveModified();
  return true;
}

void CJVWinDoc::OnFileSave() {
  ToolWindowSuspension suspended;
  DoSave(SavesInPlace() ? &pathName_ : nullptr);
}

void CJVWinDoc::RunTransferDialog() {
  DMain* root = GetCurrentMain();
  if (!root || !GetCurrentProject()) return;
  ToolWindowSuspension suspended;
  TransferDialog dlg(*root, this, GetMainFrame());
  dlg.DoModal();
}

void CJVWinDoc::OnFileSaveAs() {
  ToolWindowSuspension suspended;
  DoSave(nullptr);
}

bool CJVWinDoc::OnCommand(int id) {
  // The commands of DocumentCommands come first, so an id handled there does not reach the cases
  // below.
  if (RunDocumentCommand(id)) return true;
  switch (id) {
    case ID_FILE_SAVE: OnFileSave(); return true;
    case ID_FILE_SAVE_AS: OnFileSaveAs(); return true;
    case ID_FILE_CLOSE: {
      // A copy, because closing a frame can take it out of frames_ during the loop.
      const std::vector<CJVMdiChildWnd*> frames = frames_;
      // Cancel still returns true: the command was handled, and false would pass it on to another
      // target.
      if (!SaveModified()) return true;
      // With the flag cleared, SaveModified returns at once, so closing the last frame cannot ask
      // again.
      modified_ = false;
      for (CJVMdiChildWnd* f : frames) f->close();
      return true;
    }
    case ID_VIEW_BLOCK_LIST: OpenBlockListView(); return true;
    case ID_TRANSFER_PROJECT: RunTransferDialog(); return true;
    default: return false;
  }
}

// Mirrors OnCommand: a command handled there needs its case here too. The result says whether the
// id is known, and state.enabled whether it can be used now.
bool CJVWinDoc::OnUpdateCommand(int id, CommandState& state) {
  if (DocumentCommandState(id, state)) return true;
  switch (id) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE:
      state.enabled = true;
      return true;
    case ID_VIEW_BLOCK_LIST:
      state.enabled = HasViewFactory(kViewBlockList);
      return true;
    case ID_TRANSFER_PROJECT:
      state.enabled = GetCurrentProject() != nullptr;
      return true;
    default:
      return false;
  }
}

CJVDocTemplate::~CJVDocTemplate() = default;

CJVWinDoc* CJVDocTemplate::OpenDocumentFile(const std::string* path, bool makeVisible) {
  // Held by a unique_ptr until it joins the list, so each early return below destroys the document
  // again.
  auto doc = std::make_unique<CJVWinDoc>(*this);
  CJVWinDoc* d = doc.get();
  if (path) {
    if (!d->OnOpenDocument(*path)) return nullptr;
    d->SetPathName(*path, true);
  } else {
    // The counter rises only after success, so a failed attempt does not use up a number: with one
    // project made so far, the next is "Project2" until it succeeds.
    d->SetTitle("Project" + std::to_string(untitledCount_ + 1));
    if (makeVisible && !d->OnNewDocument()) return nullptr;
    ++untitledCount_;
  }
  documents_.push_back(std::move(doc));
  if (!CreateFrame(*d, firstViewKind_, 0, makeVisible)) {
    // No view of the first kind in this build: the document stays open
    // without a window only when a frame can be made later.
    if (!d->Frames().empty()) return d;
  }
  return d;
}

// Returns null, with nothing changed, when there is no main frame or no factory for the kind. The
// MDI area takes over the new frame, so the caller must not delete it.
CJVMdiChildWnd* CJVDocTemplate::CreateFrame(CJVWinDoc& doc, int kind, int key, bool makeVisible) {
  CMainFrame* main = GetMainFrame();
  if (!main || !HasViewFactory(kind)) return nullptr;
  // The pending kind is set just for the making of the view and its frame and then put back, so a
  // CreateFrame call inside another does not disturb the outer one.
  const int pending = GetPendingViewKind();
  SetPendingViewKind(kind);
  QWidget* view = FactoryOf(kind)(doc, key);
  auto* frame = new CJVMdiChildWnd(doc, view);
  SetPendingViewKind(pending);
  main->MdiArea().addSubWindow(frame);
  frame->OnUpdateFrameTitle();
  if (auto* list = frame->GetListView()) list->OnInitialUpdate();
  frame->OnUpdateFrameTitle();
  if (makeVisible) {
    frame->show();
    main->MdiArea().setActiveSubWindow(frame);
  }
  return frame;
}

// Closes without asking; the caller has to settle unsaved changes first. A document that is not in
// the list is ignored.
void CJVDocTemplate::CloseDocument(CJVWinDoc* doc) {
  for (auto it = documents_.begin(); it != documents_.end(); ++it) {
    if (it->get() == doc) {
      std::unique_ptr<CJVWinDoc> gone = std::move(*it);
      // Taken out of the list before its windows close, so a nested call for the same document
      // finds nothing. The local pointer keeps it alive until the frames are gone.
      documents_.erase(it);
      const std::vector<CJVMdiChildWnd*> frames = gone->Frames();
      for (CJVMdiChildWnd* f : frames) {
        gone->RemoveFrame(f);
        // Each frame is cut off from the document before it closes, so closing it does not lead
        // back into a document that is on its way out.
        f->DetachDocument();
        f->close();
      }
      return;
    }
  }
}

// Goes from the newest document to the oldest and stops at the first one whose question is
// cancelled or whose save fails; those already closed stay closed.
bool CJVDocTemplate::CloseAllDocuments() {
  while (!documents_.empty()) {
    CJVWinDoc* doc = documents_.back().get();
    if (!doc->SaveModified()) return false;
    doc->SetModifiedFlag(false);
    CloseDocument(doc);
  }
  return true;
}

void CJVDocTemplate::CloseAllDocumentsWithoutAsking() {
  while (!documents_.empty()) CloseDocument(documents_.back().get());
}
