#pragma once
// Blocks, parts of blocks and the list views' collections travel through
// the clipboard as one serialised object in the program's private format
// (MIME type "application/x-jvwin-internal"), tagged with its kind (the
// object's type id, the first 16-bit word), the terminal type and the PLC
// driver, protocol and model it was made for. Pasting into a project of
// another terminal or driver converts the object's I/O addresses and drops
// what the project's terminal does not support.
//
// The clipboard is outside input: a damaged record is a failed load of
// "ClipBoard" and leaves the target as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DBase;
class DBlock;
class DGraphicBlock;
class DProject;
class DSymbol;
class QImage;

constexpr const char* kPrivateClipboardMime = "application/x-jvwin-internal";

// The record of an object for the current project (header and the object's
// archive form).
std::vector<uint8_t> WriteClipboardRecord(DBase& object);
// Fills an empty object of the wanted kind from a record; false when the
// kind differs or the record is damaged (object left empty). Data of
// another terminal or driver is read under that hardware and converted
// when its driver is installed, else read as it is.
bool ReadClipboardRecord(const std::vector<uint8_t>& record, DBase& object);
// The kind word of a record; -1 when it is too short.
int ClipboardRecordKind(const std::vector<uint8_t>& record);

// The clipboard itself: the record put there (replacing what it held, or
// beside what it holds when keep is set), taken from it.
bool CopyBlockToClipboard(DBase& object, bool keep = false);
bool PasteBlockFromClipboard(DBase& object);
// A picture beside the record (the bitmap of a copied area).
void AddImageToClipboard(const QImage& image);
bool ClipboardHasImage();
QImage ClipboardImage();

// The list views' helpers: whether the private format holds that kind; the
// collection copied (emptying the clipboard first when asked); a new object
// of a type filled from the clipboard (null when absent or refused).
bool ClipboardHasKind(int kind);
int CopyContainerToClipboard(DBase& collection, bool emptyFirst);
std::unique_ptr<DBase> PasteContainerFromClipboard(int typeId);

// The symbols a graphic block shows travel with it: copies of the project
// symbols its static, digital and multi symbols name (not the terminal's
// built-in ones) are added to the block before it is copied, and taken
// into the project's symbol library after it was pasted (a name the
// library has keeps the library's symbol).
int EmbedReferencedSymbols(DBlock& block);
void EmbedSymbolCopy(DBlock& block, const std::string& name);
int ResolveEmbeddedSymbols(DBlock& block);
// The two halves of ResolveEmbeddedSymbols, for a paste that may still be
// refused: the symbols taken out of the block, then those the library
// lacks added to it.
std::vector<std::unique_ptr<DSymbol>> TakeEmbeddedSymbols(DBlock& block);
void AddMissingSymbols(const std::vector<std::unique_ptr<DSymbol>>& symbols);
