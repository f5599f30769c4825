/*
 * Ties the lower layers to the running program. Three entry functions do the work: one runs each
 * layer's class registrations, one locates and registers two component modules, and one installs
 * the prompt and a set of callbacks. The callbacks capture nothing: they are handed the project or
 * look up the current project, active document or main frame when called, so they can be installed
 * before any of these exist and follow every later change. The title block source and the transfer
 * roads have functions of their own, which the seam installation calls.
 */
#include "app/ProgramSetup.h"
#include "ui/DialogRegistry.h"

#include <QApplication>
#include <QMessageBox>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/TransferDialog.h"
#include "codec/CodecFamilies.h"
#include "codec/setup/SetupCodecSupport.h"
#include "drivers/host/taglink/DTagLink.h"
#include "model/blocks/BlockTypes.h"
#include "model/blocks/graphic/InstrumentClasses.h"
#include "model/contents/ContentsTypes.h"
#include "model/contents/DocHeader.h"
#include "model/contents/ListPartServices.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "model/project/BlockPicture.h"
#include "model/project/ProjectPrintout.h"
#include "model/project/ProjectTypes.h"
#include "platform/ComponentHost.h"
#include "platform/ComponentRegistry.h"
#include "platform/ProgramFolders.h"
#include "platform/UserPrompt.h"
#include "render/RenderRegistration.h"
#include "terminal/models/panels/FrontPanel.h"
#include "terminal/setup/SetupTypes.h"
#include "ui/CDiaGeneral.h"
#include "ui/CFormViewGeneral.h"
#include "ui/CViewBlockEditor.h"
#include "ui/DialogTemplate.h"
#include "ui/ErrorListDialog.h"

namespace {

// Message boxes for the asking seam.
class MessageBoxPrompt : public UserPrompt {
 public:
  // Blocks until the box is answered: exec() runs its own event loop, so timers and repaints are
  // still served while the caller waits. With no active window the box simply has no parent.
  PromptAnswer Ask(const PromptRequest& r) override {
    QMessageBox box(QApplication::activeWindow());
    box.setText(FromAnsi(r.text));
    box.setWindowTitle(FromAnsi(r.caption.empty() ? std::string("JVQ") : r.caption));
    switch (r.icon) {
      case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
      case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
      case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
      case PromptIcon::None: break;
    }
    struct Choice {
      QMessageBox::StandardButton button;
      PromptAnswer answer;
    };
    // One table drives the whole exchange: which buttons are offered, which is the default, and
    // how the pressed button becomes an answer. RetryCancel with default Cancel offers Retry and
    // Cancel, preselects Cancel, and returns PromptAnswer::Retry when Retry is pressed.
    std::vector<Choice> choices;
    switch (r.buttons) {
      case PromptButtons::Ok: choices = {{QMessageBox::Ok, PromptAnswer::Ok}}; break;
      case PromptButtons::OkCancel: choices = {{QMessageBox::Ok, PromptAnswer::Ok}, {QMessageBox::Cancel, PromptAnswer::Cancel}}; break;
      case PromptButtons::YesNo: choices = {{QMessageBox::Yes, PromptAnswer::Yes}, {QMessageBox::No, PromptAnswer::No}}; break;
      case PromptButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, PromptAnswer::Yes}, {QMessageBox::No, PromptAnswer::No}, {QMessageBox::Cancel, PromptAnswer::Cancel}};
        break;
      case PromptButtons::RetryCancel: choices = {{QMessageBox::Retry, PromptAnswer::Retry}, {QMessageBox::Cancel, PromptAnswer::Cancel}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    // A default answer that is not among the offered buttons matches nothing here, and the choice
    // of default button is then left to Qt.
    for (const Choice& c : choices)
      if (c.answer == r.defaultAnswer) box.setDefaultButton(c.button);
    ActiveWindowKeeper keeper(box.parentWidget());
    const int pressed = box.exec();
    for (const Choice& c : choices)
      if (c.button == pressed) return c.answer;
    // Reached when the result of exec() matches no offered button; the caller's default then
    // stands as the answer.
    return r.defaultAnswer;
  }
};

}  // namespace

void RegisterProgramTypes() {
  RegisterModelCoreTypes();
  RegisterModelContentsTypes();
  RegisterModelBlocksTypes();
  RegisterInstrumentClasses();
  RegisterTerminalSetupTypes();
  RegisterCodecFamilies();
  RegisterSetupCodecFamilies();
  RegisterTerminalRendering();
  InstallFrontPanels();
  RegisterProjectTypes();
  RegisterTagLink();
}

// Handles each module on its own: a registered file that still exists is kept, otherwise the
// folders are tried in order up to the first successful registration. A module found nowhere stays
// as it was, and nothing is reported to the caller.
void RegisterProgramModules() {
  namespace fs = std::filesystem;
  // The modules folder: $JV_MODULES_DIR, else beside the program in the
  // build tree ("lib/modules") or the installed tree ("lib/jvq/modules").
  std::vector<fs::path> folders;
  // Pushed first, so this folder wins over the two beside the program.
  if (const char* dir = std::getenv("JV_MODULES_DIR")) folders.emplace_back(dir);
  // Passed so that the exists() checks do not throw; its value is never read.
  std::error_code ec;
  if (!ProgramFolders::ProgramDir().empty()) {
    folders.push_back(ProgramFolders::Installed("../lib/modules"));
    folders.push_back(ProgramFolders::Installed(ProgramFolders::ModulesRelative()));
  }
  struct Module {
    CLSID clsid;
    const char* file;
  };
  // Another delivered module needs only a row here.
  const Module modules[] = {{CLSID_JVTagrelay, "jvtgr.so"}, {CLSID_IONaming, "JVION.so"}};
  for (const Module& m : modules) {
    std::optional<std::string> registered = ComponentRegistry::FindModule(m.clsid);
    // This test comes before any folder is tried, so JV_MODULES_DIR does not replace a
    // registration whose file is still there.
    if (registered && fs::exists(*registered, ec)) continue;
    for (const fs::path& folder : folders) {
      fs::path candidate = folder / m.file;
      // Registration is attempted only for a file that exists, and a failed one does not end the
      // search: if jvtgr.so in the first folder does not register, the copy in the next folder is
      // tried.
      if (fs::exists(candidate, ec) && RegisterComponentModule(candidate.string()) == S_OK) break;
    }
  }
}

void InstallTitleBlockInfo() {
  // The title block of every page names the document, the terminal and the
  // driver of the project being printed, the current one.
  SetTitleBlockInfoSource([] {
    TitleBlockProjectInfo info;
    DProject* project = GetCurrentProject();
    // Without a current project the texts stay as constructed.
    if (!project) return info;
    // The project is matched to its document by pointer; if no open document holds it, only the
    // path stays unset and the hardware texts are still asked for below.
    if (CJVWinApp* app = CJVWinApp::Instance())
      for (const auto& doc : app->GetDocTemplate().Documents())
        if (doc->GetProject() == project) info.documentPath = doc->GetPathName();
    project->GetHardwareDescription(info.terminalName, info.driverText);
    return info;
  });
}

void InstallProgramSeams() {
  // Static because its address is handed out and must outlive this function. The object holds no
  // widget; each box is made inside Ask.
  static MessageBoxPrompt prompt;
  UserPrompt::Install(&prompt);
  InstallTitleBlockInfo();
  ErrorListDialog::InstallAsVerifyLogViewer();
  InstallProjectPrintSource();
  InstallBlockPictureRenderer();
  ActiveDocumentHooks hooks;
  hooks.setModified = [] {
    if (CJVWinDoc* doc = GetActiveDocument()) doc->SetModifiedFlag(true);
  };
  // Names neither a sender nor an object, unlike the block editor's updater below, which passes
  // both on.
  hooks.updateViews = [](int hint) { UpdateActiveDocumentViews(nullptr, hint, nullptr); };
  InstallActiveDocumentHooks(hooks);
  CDiaGeneral::SetViewOpenQuery([](int kind) { return FindViewOfKind(kind, 0) != nullptr; });
  // The views that select objects hand in their references for the I/O
  // change over "Selected objects".
  DProject::SetActiveSelectionQuery([] { return dynamic_cast<SelectionReferences*>(GetActiveView()); });
  CViewBlockEditor::SetViewUpdater(
      [](QWidget* sender, int hint, const void* object) { UpdateActiveDocumentViews(sender, hint, object); });
  // Before there is a main frame tool tips count as on, while the print preview query below
  // answers no in the same case.
  CViewBlockEditor::SetToolTipOption([] {
    CMainFrame* main = GetMainFrame();
    return !main || main->GetOption("ShowToolTips") != 0;
  });
  CFormViewGeneral::SetPrintPreviewQuery([] {
    CMainFrame* main = GetMainFrame();
    return main && main->IsInPrintPreview();
  });
  InstallProjectTransferWalks();
}

// The transfer dialog sends, receives and verifies through the project's
// own walks.
void InstallProjectTransferWalks() {
  // The project is a parameter of every road, so one installation serves all open projects. The
  // walks and the record senders hand their results back unchanged; prepare and cancel return
  // nothing.
  ProjectTransferRoads roads;
  roads.send = [](DProject& p, TransferFrame& f, const TransferOptions& o) { return p.TransferToTerminal(f, o); };
  roads.receive = [](DProject& p, TransferFrame& f, const TransferOptions& o) { return p.TransferFromTerminal(f, o); };
  roads.verify = [](DProject& p, TransferFrame& f, const TransferOptions& o) { return p.VerifyWithTerminal(f, o); };
  roads.switchToTransfer = [](DProject& p, TransferFrame& f) { return p.SendTFRecord(f); };
  roads.switchToRun = [](DProject& p, TransferFrame& f) { return p.SendRURecord(f); };
  roads.setSpeed = [](DProject& p, TransferFrame& f, uint32_t baud) { return p.SendBSRecord(f, baud); };
  roads.prepare = [](DProject& p, TransferProgressSink* dialog, TransferFrame& f) { p.AttachTransferDialog(dialog, f); };
  roads.cancel = [](DProject& p, TransferFrame& f) { p.CancelTransfer(f); };
  InstallProjectTransferRoads(roads);
}
