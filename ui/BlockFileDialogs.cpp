/*
 * Saves a block to a text file and reads one back, for templates and for object libraries. Both
 * directions go through a temporary project that holds the block and the symbols it uses, so the
 * project's own text export and import do the file work. The dialogs differ in where the block
 * comes from: a template uses the caller's block, a library wraps a copy of a group in a block of
 * its own. DoModal fixes the direction through InitDialog, runs the dialog and then writes or
 * reads; callers learn the outcome from the dialog, not from DoModal's result.
 */
#include "ui/BlockFileDialogs.h"

#include "model/blocks/ContentsHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>

#include <filesystem>
#include <fstream>

#include "print/WaitCursor.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Main.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/Geometry.h"
#include "model/core/DProject.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "platform/UserPrompt.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"
#include "ui/ToolWindows.h"

namespace fs = std::filesystem;

namespace {

// ReadFile wants a file to begin with this text. It compares just this many characters and ignores
// case, so whatever follows on the line does not matter.
constexpr const char* kFirstLine = "; Velodan import/export file, format 2";
constexpr const char* kNotReadable = "The template is not readable!";
constexpr const char* kNotValid = "The template was not valid!";
constexpr const char* kTemplateName = "Template name";
constexpr const char* kNotWritten = "The template could not be written!";
constexpr size_t kNameLength = 8;
constexpr uint32_t kFlags = 0x806;  // overwrite prompt, hide read-only, path must exist

DBlockContainer* BlocksOf(DProject& project) {
  return dynamic_cast<DBlockContainer*>(project.GetMember(DProject::kBlocks));
}

DSymbolContainer* SymbolsOf(DProject& project) {
  return dynamic_cast<DSymbolContainer*>(project.GetMember(DProject::kSymbols));
}

// The symbol names the objects of a graphic block use, groups opened.
bool IsBlockInCurrentProject(const DBase* block) {
  // A null block, no current project or no block container all give false, which the dialogs take
  // as a wish to import.
  DProject* project = GetCurrentProject();
  DBlockContainer* blocks = project ? BlocksOf(*project) : nullptr;
  return block && blocks && blocks->IndexOf(block) >= 0;
}

std::string ProgramFolder() {
  // The application's folder can be asked for only while an application object exists; otherwise
  // the working folder serves.
  return QCoreApplication::instance() ? ToAnsi(QCoreApplication::applicationDirPath()) : fs::current_path().string();
}

// A first child that is a group holding objects.
bool StartsWithFilledGroup(DBase* block) {
  // A null block fails the cast as well, so callers may pass one.
  auto* container = dynamic_cast<DContainer*>(block);
  if (!container) return false;
  DContainer::Position pos;
  auto* group = dynamic_cast<DGrGroup*>(container->GetFirstChild(pos));
  return group && group->CountObjects() > 0;
}

// The first block that came from the file: a new block list makes the
// terminal's system blocks by itself, so a block of a system number that is
// just as a new list makes it is not the file's.
DBlock* FirstFileBlock(DBlockContainer& blocks) {
  DBlockContainer fresh;
  DContainer::Position pos;
  DBlock* candidate = nullptr;
  for (DBase* b = blocks.GetFirstChild(pos); b; b = blocks.GetNextChild(pos)) {
    auto* block = dynamic_cast<DBlock*>(b);
    if (!block) continue;
    DBase* made = fresh.FindBlock(block->GetNumber());
    // A number the new list lacks can only come from the file, so that block wins at once, even
    // over a candidate found earlier.
    if (!made) return block;
    // A system block that differs from its new-made twin is only remembered, the first one found,
    // in case no block with a number of its own follows. If nothing differs the result is null and
    // ReadFile reports an invalid template.
    if (!candidate && !made->Compare(*block)) candidate = block;
  }
  return candidate;
}

}  // namespace

std::string& CBlockFileDialog::TemplateFolder() {
  // One folder for all dialogs while the program runs, handed out by reference so that callers can
  // set it. It starts empty, which the dialog constructors take as not chosen yet.
  static std::string folder;
  return folder;
}

std::string& CBlockFileDialog::LibraryFolder() {
  static std::string folder;
  return folder;
}

CBlockFileDialog::CBlockFileDialog(DBase** holder, bool open, const char* pattern, bool initialName,
                                   const char* filter, QWidget* parent)
    : CJVFileDialog(open, parent), holder_(holder) {
  const std::string p = pattern;
  // The extension is the pattern without its star: "*.jvt" gives ".jvt".
  AddExtension(p.size() > 1 ? p.substr(1) : p);
  // "Description (*.jvl)|*.jvl||": one filter, the default.
  const std::string f = filter;
  // The text before the first bar is the description, the text up to the second bar the pattern:
  // "JVQ Library (*.jvl)|*.jvl||" gives "JVQ Library (*.jvl)" and "*.jvl". Without a second bar
  // the rest is the pattern.
  const size_t bar = f.find('|');
  if (bar != std::string::npos) {
    const size_t end = f.find('|', bar + 1);
    AddFilter(f.substr(0, bar), f.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1), true);
  }
  if (initialName) SetFileName(p);
  (void)kFlags;  // the overwrite question and the existing folder are the platform dialog's
  // The library dialog passes a null holder, so this is false for it until its own InitDialog sets
  // the mode.
  exportMode_ = holder_ && IsBlockInCurrentProject(*holder_);
}

CBlockFileDialog::~CBlockFileDialog() = default;

// Ownership goes to the caller; a second call returns null.
std::unique_ptr<DBlock> CBlockFileDialog::TakeReadBlock() { return std::move(readBlock_); }

std::string CBlockFileDialog::CleanFileName(const std::string& text) {
  std::string out;
  for (char c : text) {
    // As unsigned, characters above 0x7F do not turn negative and fall under the blank test; they
    // are kept. "Main Menu 1.2" becomes "MainMenu12".
    const auto u = static_cast<unsigned char>(c);
    // Name characters: printable, not a blank or a dot; ':' goes too.
    if (u <= ' ' || u == 0x7F || c == '.' || c == ':') continue;
    out += c;
  }
  return out;
}

void CBlockFileDialog::InitDialog() {
  PrepareName();
  // An empty name means PrepareName had nothing to offer, so the file name the constructor may
  // have set stays.
  if (name_.empty()) return;
  if (exportMode_) defaultFileName_ = CleanFileName(defaultFileName_);
  SetFileName(defaultFileName_);
}

int CBlockFileDialog::DoModal() {
  // Must come before the dialog runs: it settles the file name and, for libraries, exportMode_,
  // which picks the branch below.
  InitDialog();
  ToolWindowSuspension suspended;
  const int result = exec();
  if (result != QDialog::Accepted) return result;
  if (exportMode_)
    written_ = WriteFile(GetPathName());
  else
    read_ = ReadFile(GetPathName());
  // Accepted only says that the user confirmed the dialog. Whether the file work succeeded is kept
  // in written_ and read_.
  return QDialog::Accepted;
}

// Leaves the destination alone if its terminal has the symbol built in or its container already
// has the name: an existing symbol is never replaced, even if the two differ.
void CBlockFileDialog::CopySymbolIfMissing(DProject& source, DProject& destination, const std::string& name) {
  if (name.empty()) return;
  BuiltInSymbolEntry entry;
  if (destination.GetTerminal() && destination.GetTerminal()->FindBuiltInSymbol(name, entry)) return;
  DSymbolContainer* to = SymbolsOf(destination);
  DSymbolContainer* from = SymbolsOf(source);
  if (!to || !from || to->FindByName(name)) return;
  if (DSymbol* symbol = from->FindByName(name)) {
    // The symbol is added with its new project as the current one, and the scope puts the previous
    // project back.
    CurrentProjectScope current(&destination);
    to->AddSymbol(*symbol);
  }
}

bool CBlockFileDialog::WriteFile(const std::string& path) {
  DProject* current = GetCurrentProject();
  auto* source = dynamic_cast<DBlock*>(holder_ ? *holder_ : nullptr);
  if (!current || !source) return false;
  int type = 0;
  DriverIdentity identity;
  // The temporary project gets the same hardware before its members are made, because a new block
  // list makes the system blocks of its terminal.
  current->GetHardwareSelection(type, identity);
  bool ok = true;
  try {
    auto temporary = std::make_unique<DProject>();
    temporary->SetHardware(type, identity);
    temporary->CreateMembers();
    DBlockContainer* blocks = BlocksOf(*temporary);
    if (!blocks) return false;
    DBase* copy = nullptr;
    {
      // From here the temporary project is the current one, so the new block is made in its
      // surroundings and not in those of the user's project.
      CurrentProjectScope scope(temporary.get());
      copy = blocks->CreateBlockFrom(source->GetNumber(), source->IsGraphicBlock(), *source);
      if (!copy) return false;
      DContainer::Position pos;
      for (DBase* b = blocks->GetFirstChild(pos); b;) {
        // The position is stepped on before the delete, since the walk could not go on from a
        // removed entry. Only the copy stays, so the terminal's system blocks do not reach the
        // file.
        DContainer::Position at = pos;
        b = blocks->GetNextChild(pos);
        if (blocks->GetChildAtPosition(at) != copy) blocks->DeleteAt(at);
      }
      copy->CopyFrom(*source);
    }
    // The symbols used travel with the block, so the file can be read into a project that lacks
    // them.
    if (source->IsGraphicBlock())
      for (const std::string& name : SymbolNamesOf(*source)) CopySymbolIfMissing(*current, *temporary, name);
    ToolWindowSuspension suspended;
    CurrentProjectScope scope(temporary.get());
    WaitCursor wait;
    temporary->ExportTextFile(path);
  } catch (const std::exception& e) {
    // The previous file stays as it was; the user is told.
    ShowMessage(std::string(kNotWritten) + "\n" + path + "\n" + e.what(), {}, PromptIcon::Warning);
    ok = false;
  }
  // Only a successful export changes the folder offered next time.
  if (ok) TemplateFolder() = FolderOf(path);
  return ok;
}

bool CBlockFileDialog::ReadFile(const std::string& path) {
  std::error_code ec;
  // A missing file ends quietly; one that exists but cannot be opened is reported.
  if (!fs::exists(path, ec)) return false;
  WaitCursor wait;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ShowMessage(kNotReadable, {}, PromptIcon::None);
    return false;
  }
  char head[254] = {};
  file.read(head, sizeof head);
  // A file shorter than the buffer is fine here; it is refused below only if it is shorter than
  // the expected first line.
  const size_t got = static_cast<size_t>(file.gcount());
  // Closed before ImportTextFile opens the same path by itself.
  file.close();
  DProject* current = GetCurrentProject();
  if (!current) return false;
  bool result = false;
  try {
    auto temporary = std::make_unique<DProject>();
    temporary->CreateMembers();
    DBlockContainer* blocks = BlocksOf(*temporary);
    if (!blocks) return false;
    blocks->DeleteAll();
    const size_t n = std::char_traits<char>::length(kFirstLine);
    if (got < n || crt::Strnicmp(std::string_view(head, n), kFirstLine, n) != 0) return false;
    bool imported = false;
    {
      CurrentProjectScope scope(temporary.get());
      // An import that throws is treated like one that returns false: the read ends without a
      // message and the current project is untouched.
      try {
        imported = temporary->ImportTextFile(path);
      } catch (const std::exception&) {
        imported = false;
      }
    }
    if (!imported) return false;
    // The import may have made the members anew.
    blocks = BlocksOf(*temporary);
    DBlock* fileBlock = nullptr;
    if (blocks) {
      // FirstFileBlock makes a new block list to compare with, so it runs with the temporary
      // project current, as the import did.
      CurrentProjectScope scope(temporary.get());
      fileBlock = FirstFileBlock(*blocks);
    }
    if (!fileBlock) {
      ShowMessage(kNotValid, kTemplateName, PromptIcon::None);
      return false;
    }
    // The temporary project and its blocks are destroyed when this try block ends, so the result
    // has to be a separate block.
    std::unique_ptr<DBlock> block(dynamic_cast<DBlock*>(fileBlock->CreateSameType()));
    if (!block) return false;
    block->CopyBlock(*fileBlock);
    block->ApplyDefaultColors();
    block->CopyFrom(*fileBlock);
    int type = 0, fileType = 0;
    DriverIdentity identity, fileIdentity;
    current->GetHardwareSelection(type, identity);
    temporary->GetHardwareSelection(fileType, fileIdentity);
    // Conversion is needed if either the terminal type or the driver differs. The source driver
    // and terminal are lent to the conversion through global settings, which must be cleared again
    // because they belong to the temporary project.
    if (type != fileType || identity != fileIdentity) {
      SetConversionDriver(temporary->GetDriver());
      SetConversionTerminal(temporary->GetTerminal());
      block->ConvertIOAddresses();
      block->RemoveUnsupported(true);
      SetConversionDriver(nullptr);
      SetConversionTerminal(nullptr);
    }
    // Done after the conversion, so symbols used only by objects that RemoveUnsupported took out
    // are not brought in. A symbol the current project already has under that name stays in use.
    if (block->IsGraphicBlock())
      for (const std::string& name : SymbolNamesOf(*block)) CopySymbolIfMissing(*temporary, *current, name);
    readBlock_ = std::move(block);
    result = true;
  } catch (const std::exception&) {
    // An exception may have left the conversion settings pointing into the temporary project,
    // which is gone by now.
    SetConversionDriver(nullptr);
    SetConversionTerminal(nullptr);
    result = false;
  }
  if (result) TemplateFolder() = FolderOf(path);
  return result;
}

// ---------------------------------------------------------------- templates

CTemplateFileDialog::CTemplateFileDialog(DBase** holder, QWidget* parent)
    : CBlockFileDialog(holder, !IsBlockInCurrentProject(holder ? *holder : nullptr), "*.jvt", false,
                       "JVQ Template (*.jvt)|*.jvt||", parent) {
  if (TemplateFolder().empty()) TemplateFolder() = ProgramFolder();
  SetInitialFolder(TemplateFolder());
}

void CTemplateFileDialog::PrepareName() {
  auto* block = dynamic_cast<DBlock*>(holder_ ? *holder_ : nullptr);
  if (!block) return;
  const std::string text = block->Name().Get();
  // name_ is cut to 8 characters, while the proposed file name keeps the full text; InitDialog
  // cleans it for an export.
  name_ = text.substr(0, kNameLength);
  defaultFileName_ = text;
}

// ---------------------------------------------------------------- libraries

CLibraryFileDialog::CLibraryFileDialog(DGrGroup& group, QWidget* parent)
    : CBlockFileDialog(nullptr, group.CountObjects() == 0, "*.jvl", true, "JVQ Library (*.jvl)|*.jvl||", parent),
      block_(std::make_unique<DGraphicBlock>()) {
  // The base class is built before block_ exists, so it was given a null holder; the real one is
  // set here, for WriteFile to find the block.
  blockHolder_ = block_.get();
  holder_ = &blockHolder_;
  // The dialog works on a copy, so the editor's group is not tied to the dialog's block.
  group_ = std::make_unique<DGrGroup>();
  group_->CopyFrom(group);
  hasObjects_ = group_->CountObjects() > 0;
  if (LibraryFolder().empty()) LibraryFolder() = ProgramFolder();
  SetInitialFolder(LibraryFolder());
}

CLibraryFileDialog::~CLibraryFileDialog() {
  // The group copy is the dialog's: the block lets go of it unharmed.
  while (!block_->IsEmpty()) block_->RemoveHead();
}

void CLibraryFileDialog::InitDialog() {
  CBlockFileDialog::InitDialog();
  // Set after the base version and before the dialog runs: a group with objects is exported, an
  // empty one asks for an import.
  exportMode_ = hasObjects_;
}

void CLibraryFileDialog::PrepareName() {
  if (!group_) return;
  // The block only borrows the group, which group_ goes on owning. The destructor therefore
  // empties the block first, or the group would be deleted twice.
  block_->AddHeadNoSize(group_.get());
  name_ = group_->GetDisplayName().substr(0, kNameLength);
}

bool CLibraryFileDialog::WriteFile(const std::string& path) {
  // Holds once PrepareName has put the group at the head of the block and the group has objects.
  if (!StartsWithFilledGroup(block_.get())) return false;
  if (!CBlockFileDialog::WriteFile(path)) return false;
  LibraryFolder() = FolderOf(path);
  return true;
}

bool CLibraryFileDialog::ReadFile(const std::string& path) {
  if (!CBlockFileDialog::ReadFile(path)) return false;
  // A valid template whose block does not start with a filled group is no library. By returning
  // false DoModal records the read as failed, and RunObjectLibrary drops it.
  if (!StartsWithFilledGroup(readBlock_.get())) return false;
  LibraryFolder() = FolderOf(path);
  return true;
}

void RunObjectLibrary(ObjectLibraryEditor& editor, QWidget* parent) {
  DGrGroup* group = nullptr;
  std::unique_ptr<DGrGroup> made;
  if (editor.GetSelectionCount() == 1) group = dynamic_cast<DGrGroup*>(editor.GetSelectedObject(0));
  // Exactly one selected group is offered for export. With any other selection an empty group
  // stands in, and its zero objects switch the dialog to import.
  if (!group) {
    made = std::make_unique<DGrGroup>();
    group = made.get();
  }
  CLibraryFileDialog dlg(*group, parent);
  // A cancelled dialog, an export and a failed read all end here, with the editor's selection
  // unchanged.
  if (dlg.DoModal() != QDialog::Accepted || !dlg.HasRead()) return;
  std::unique_ptr<DBlock> block = dlg.TakeReadBlock();
  if (!block) return;
  editor.ClearSelection();
  editor.InsertBlockObjects(*block);
  DPoint topLeft, bottomRight;
  group->GetCorners(topLeft, bottomRight);
  editor.SelectObjectAt(topLeft);
  editor.InvalidateView();
}
