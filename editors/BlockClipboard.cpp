/*
 * Turns one model object into a byte record and back, and carries that record on the system
 * clipboard under a private format. Copying writes the kind and the current hardware as a header
 * and serialises the object after it. Pasting compares this header with the project's hardware
 * and, where they differ, tries to put the recorded hardware into the project while the object is
 * read. The object to fill comes from the caller or from the type table. The symbol functions
 * frame this path: copies go into a graphic block before copying and come out after pasting.
 */
#include "editors/BlockClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <exception>

#include "app/ChildFrame.h"
#include "model/blocks/ContentsHooks.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/ObjectTypeTable.h"
#include "platform/Archive.h"
#include "platform/UserPrompt.h"
#include "print/WaitCursor.h"
#include "terminal/models/TerminalModel.h"

namespace {

constexpr const char* kClipboardName = "ClipBoard";

// The hardware part of a record's header. ReadClipboardRecord compares all four values, and one
// difference makes the record foreign.
struct Hardware {
  int type = 0;
  std::string driver;
  std::string protocol;
  std::string model;
};

// Without a hardware selection the type comes from the current terminal and the three names stay
// empty. Copy and paste both use this function, so two such projects with the same terminal type
// still match.
Hardware ProjectHardware(const DProject* project) {
  Hardware h;
  DriverIdentity identity;
  if (project && project->GetHardwareSelection(h.type, identity)) {
    h.driver = identity.GetDriver();
    h.protocol = identity.GetProtocol();
    h.model = identity.GetModel();
  } else if (TerminalModel* t = GetCurrentTerminal()) {
    h.type = t->GetTypeNumber();
  }
  return h;
}

// The clipboard's driver and terminal stand in for the project's while
// the object is read; the project gets its own back on every path.
class ForeignHardware {
 public:
  ForeignHardware(DProject& project, std::unique_ptr<DPLCDriver> driver, std::unique_ptr<TerminalModel> model)
      : project_(project), driver_(std::move(driver)), model_(std::move(model)) {
    // The project's own pair is set for conversion before the swap; afterwards GetDriver and
    // GetTerminal would answer the clipboard's.
    SetConversionDriver(project_.GetDriver());
    SetConversionTerminal(project_.GetTerminal());
    // The driver changes hands: the project holds the clipboard's, ownDriver_ the project's. The
    // terminal is exchanged as a bare pointer and stays owned by model_, so the project must let
    // go of it before model_ is destroyed.
    ownDriver_ = project_.SetDriver(std::move(driver_), false);
    ownTerminal_ = project_.SwapTerminal(model_.get());
    swapped_ = true;
  }
  // The project's own hardware back; the object converted from the
  // clipboard's.
  void Convert(DBase& object) {
    // The project must have its own hardware again before the addresses are converted. The
    // conversion pair then changes sides, from the project's hardware during the read to the
    // clipboard's as the source.
    Restore();
    SetConversionDriver(driver_.get());
    SetConversionTerminal(model_.get());
    object.ConvertIOAddresses();
    object.RemoveUnsupported(true);
  }
  // Also runs when the read throws before Convert. The conversion pair is cleared because it may
  // point at driver_ and model_, which die with this object.
  ~ForeignHardware() {
    Restore();
    SetConversionDriver(nullptr);
    SetConversionTerminal(nullptr);
  }
  ForeignHardware(const ForeignHardware&) = delete;
  ForeignHardware& operator=(const ForeignHardware&) = delete;

 private:
  // Runs its swap once: after Convert the destructor calls it again, and a second pass would hand
  // the project the emptied ownDriver_. It also brings the clipboard's driver back into driver_,
  // where Convert needs it.
  void Restore() {
    if (!swapped_) return;
    driver_ = project_.SetDriver(std::move(ownDriver_), false);
    project_.SwapTerminal(ownTerminal_);
    swapped_ = false;
  }

  DProject& project_;
  std::unique_ptr<DPLCDriver> driver_;
  std::unique_ptr<TerminalModel> model_;
  std::unique_ptr<DPLCDriver> ownDriver_;
  TerminalModel* ownTerminal_ = nullptr;
  bool swapped_ = false;
};

void ReportFailedLoad() {
  ShowMessage(std::string("Failed to open document.\n") + kClipboardName, {}, PromptIcon::Warning);
}

void ReportFailedSave() {
  ShowMessage(std::string("Failed to save document.\n") + kClipboardName, {}, PromptIcon::Warning);
}

// Null when no GUI application object exists; the callers then act as if there were nothing to
// copy to or paste from.
QClipboard* Clipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

// A record's blocks end as a file's reading ends them, so that what is
// pasted stays where it is when the project is opened again: a graphic
// block's objects placed on the project's screen as a reading places them,
// a text block's objects updated and given their cells as a reading gives
// them (each keeps its row).
void FinishBlockAsRead(DBase& object) {
  if (auto* graphic = dynamic_cast<DGraphicBlock*>(&object))
    graphic->FinishReading();
  else if (auto* text = dynamic_cast<DTextBlock*>(&object))
    text->RefreshObjects();
}

// A block is finished as a whole and returns early, so its own children are not searched for
// blocks. In any other container the direct children are finished.
void FinishAsRead(DBase& object) {
  if (dynamic_cast<DBlock*>(&object)) {
    FinishBlockAsRead(object);
    return;
  }
  if (auto* container = dynamic_cast<DContainer*>(&object))
    container->ForEachChild([](DBase& child) { FinishBlockAsRead(child); });
}

// An empty result stands for no clipboard, no data or no private format alike. The bytes are
// copied out, so the record outlasts a later change of the clipboard.
std::vector<uint8_t> ClipboardRecord() {
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasFormat(kPrivateClipboardMime)) return {};
  const QByteArray bytes = data->data(kPrivateClipboardMime);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

// The order and width of the header fields must match what ReadClipboardRecord reads: kind,
// terminal type, driver, protocol, model, then the object.
std::vector<uint8_t> WriteClipboardRecord(DBase& object) {
  const Hardware h = ProjectHardware(GetCurrentProject());
  Archive ar;
  ar.SetFileName(kClipboardName);
  ar.WriteU16(static_cast<uint16_t>(object.GetTypeId()));
  ar.WriteU16(static_cast<uint16_t>(h.type));
  ar.WriteString(h.driver);
  ar.WriteString(h.protocol);
  ar.WriteString(h.model);
  // The object travels alone: its owner is not written with it.
  DBase* owner = object.GetOwner();
  object.SetOwner(nullptr);
  // The owner is put back on both paths; otherwise a failed save would leave a live object cut off
  // from its parent. The exception goes on to the caller.
  try {
    object.Serialize(ar);
  } catch (...) {
    object.SetOwner(owner);
    throw;
  }
  object.SetOwner(owner);
  return ar.GetData();
}

// The low byte comes first: the bytes 1 and 2 give 1 + 512 = 513.
int ClipboardRecordKind(const std::vector<uint8_t>& record) {
  return record.size() < 2 ? -1 : record[0] | (record[1] << 8);
}

bool ReadClipboardRecord(const std::vector<uint8_t>& record, DBase& object) {
  // A record of another kind is turned down before the object or the project is touched, and
  // without a message.
  if (ClipboardRecordKind(record) != object.GetTypeId()) return false;
  DProject* project = GetCurrentProject();
  const Hardware own = ProjectHardware(project);
  WaitCursor wait;
  try {
    Archive ar(record, kClipboardName);
    ar.ReadU16();
    Hardware from;
    from.type = ar.ReadU16();
    from.driver = ar.ReadString();
    from.protocol = ar.ReadString();
    from.model = ar.ReadString();
    const bool foreign = from.type != own.type || from.driver != own.driver || from.protocol != own.protocol ||
                         from.model != own.model;
    // Declared inside the try block so that a throwing read destroys it, and the project has its
    // own hardware back, before the handler shows its message.
    std::unique_ptr<ForeignHardware> hardware;
    if (foreign && project) {
      // Only a driver file of the registered driver folder answers to the
      // name; any other name (a path among them) loads nothing.
      const ProjectHardwareSource& source = GetProjectHardwareSource();
      std::unique_ptr<DPLCDriver> driver =
          source.loadDriver ? source.loadDriver(DriverIdentity(from.driver, from.protocol, from.model), from.type)
                            : nullptr;
      // Both driver and terminal are needed for the swap. If either is lacking, the record is read
      // under the project's hardware and not converted.
      std::unique_ptr<TerminalModel> model = driver && source.createTerminal ? source.createTerminal(from.type) : nullptr;
      if (driver && model) hardware = std::make_unique<ForeignHardware>(*project, std::move(driver), std::move(model));
    }
    // A block holding an object of the other block kind's class, at any
    // depth, is refused by its own reading.
    object.Serialize(ar);
    object.RecomputeSize();
    // Convert comes before FinishAsRead because it gives the project its own terminal back, and
    // graphic objects are placed on the project's screen.
    if (hardware) hardware->Convert(object);
    FinishAsRead(object);
    return true;
  } catch (const std::exception&) {
    // The half-read object goes: what the caller gave stays empty.
    if (auto* container = dynamic_cast<DContainer*>(&object)) container->DeleteAll();
    ReportFailedLoad();
    return false;
  }
}

bool CopyBlockToClipboard(DBase& object, bool keep) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  // The record is complete before the clipboard is changed, so a failed save here leaves the
  // clipboard's content as it was.
  std::vector<uint8_t> record;
  {
    WaitCursor wait;
    try {
      record = WriteClipboardRecord(object);
    } catch (const std::exception&) {
      ReportFailedSave();
      return false;
    }
  }
  // setMimeData replaces the whole content and takes ownership of the new object. What is to be
  // kept must therefore be copied over first; the old private record is left out in favour of the
  // new one.
  auto* data = new QMimeData;
  if (keep)
    if (const QMimeData* held = clipboard->mimeData())
      for (const QString& format : held->formats())
        if (format != kPrivateClipboardMime) data->setData(format, held->data(format));
  data->setData(kPrivateClipboardMime,
                QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size())));
  clipboard->setMimeData(data);
  return true;
}

bool PasteBlockFromClipboard(DBase& object) {
  const std::vector<uint8_t> record = ClipboardRecord();
  if (record.empty()) return false;
  return ReadClipboardRecord(record, object);
}

void AddImageToClipboard(const QImage& image) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard || image.isNull()) return;
  // All held formats are carried over, the private record among them. The picture must follow the
  // record, since copying a block without keep would drop it.
  auto* data = new QMimeData;
  if (const QMimeData* held = clipboard->mimeData())
    for (const QString& format : held->formats()) data->setData(format, held->data(format));
  data->setImageData(image);
  clipboard->setMimeData(data);
}

bool ClipboardHasImage() {
  QClipboard* clipboard = Clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasImage();
}

QImage ClipboardImage() {
  QClipboard* clipboard = Clipboard();
  return clipboard ? clipboard->image() : QImage();
}

bool ClipboardHasKind(int kind) { return ClipboardRecordKind(ClipboardRecord()) == kind; }

int CopyContainerToClipboard(DBase& collection, bool emptyFirst) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return 0;
  // Clearing comes before the record is written, so a failed save after it leaves the clipboard
  // empty.
  if (emptyFirst) clipboard->clear();
  return CopyBlockToClipboard(collection, !emptyFirst) ? 1 : 0;
}

std::unique_ptr<DBase> PasteContainerFromClipboard(int typeId) {
  const std::vector<uint8_t> record = ClipboardRecord();
  if (record.empty()) return nullptr;
  std::unique_ptr<DBase> object(TypeTableFindFactory(typeId));
  if (!object) return nullptr;
  // A new object of type 17 is emptied first, so that nothing its factory may have put in stands
  // beside the pasted items.
  if (auto* container = dynamic_cast<DContainer*>(object.get()); container && typeId == 17) container->DeleteAll();
  if (!ReadClipboardRecord(record, *object)) return nullptr;
  object->RecomputeSize();
  return object;
}

// ------------------------------------------------------------ symbols

void EmbedSymbolCopy(DBlock& block, const std::string& name) {
  // Does nothing for an empty name, a symbol built into the terminal, one the block already
  // carries or one the library lacks. Calling it twice with a name therefore adds one copy.
  if (name.empty()) return;
  BuiltInSymbolEntry entry;
  if (TerminalModel* t = GetCurrentTerminal(); t && t->FindBuiltInSymbol(name, entry)) return;
  DContainer::Position pos;
  for (DBase* c = block.GetFirstChild(pos); c; c = block.GetNextChild(pos))
    if (auto* s = dynamic_cast<DSymbol*>(c); s && s->GetName() == name) return;
  DSymbolContainer* symbols = GetCurrentSymbolContainer();
  DSymbol* symbol = symbols ? symbols->FindByName(name) : nullptr;
  if (!symbol) return;
  DBase* copy = symbol->CreateSameType();
  if (!copy) return;
  copy->CopyFrom(*symbol);
  // The block owns the copy once it has accepted it; a refused copy is freed here.
  if (!block.AddTailNoSize(copy)) delete copy;
}

int EmbedReferencedSymbols(DBlock& block) {
  for (const std::string& name : SymbolNamesOf(block)) EmbedSymbolCopy(block, name);
  return 0;
}

std::vector<std::unique_ptr<DSymbol>> TakeEmbeddedSymbols(DBlock& block) {
  // The symbols are collected first and removed afterwards, so the walk over the children never
  // stands on a removed one. The returned pointers own the symbols.
  std::vector<DSymbol*> embedded;
  DContainer::Position pos;
  for (DBase* c = block.GetFirstChild(pos); c; c = block.GetNextChild(pos))
    if (auto* s = dynamic_cast<DSymbol*>(c)) embedded.push_back(s);
  std::vector<std::unique_ptr<DSymbol>> taken;
  for (DSymbol* s : embedded)
    if (DContainer::Position at = block.FindPosition(s)) taken.emplace_back(static_cast<DSymbol*>(block.RemoveAt(at)));
  return taken;
}

void AddMissingSymbols(const std::vector<std::unique_ptr<DSymbol>>& symbols) {
  DSymbolContainer* library = GetCurrentSymbolContainer();
  if (!library) return;
  // The library is asked afresh for each symbol, so a second one of the same name finds the first
  // already added and is passed over.
  for (const auto& s : symbols)
    if (!library->FindByName(s->GetName()))
      if (DSymbol* added = library->AddSymbol(*s)) UpdateActiveDocumentViews(nullptr, 5, added);
}

int ResolveEmbeddedSymbols(DBlock& block) {
  // The symbols leave the block even when there is no library; the temporary list frees them after
  // the call.
  AddMissingSymbols(TakeEmbeddedSymbols(block));
  return 0;
}
