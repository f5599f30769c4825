#pragma once
// What blocks and block objects reach through small seams that the program
// installs at start-up (and tests in their fixtures): the property dialogs of
// the object classes, the current project as a data object (for its default
// attributes and its size), and the editor canvas that draws a block's
// picture for the listing. Also the small lookups every class of this library
// shares: its codec on the current terminal, the screen size, a checked text
// setter.

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/RecordCodec.h"
#include "platform/CachedCast.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "terminal/models/TerminalModel.h"

class DGraphicBlock;
class QImage;
class TextFileContext;

// ---- Property dialogs ----

// Shows the property dialog of an object class modally on the object and
// answers the dialog's result (0 when it was not shown). flag is the edit
// flag the caller passes on (1 while a new object is being placed).
using ObjectDialogLauncher = int (*)(DBase& object, int flag);

// Registers (or replaces, or with null removes) the launcher of a type id.
void RegisterObjectDialogLauncher(int typeId, ObjectDialogLauncher launcher);
ObjectDialogLauncher FindObjectDialogLauncher(int typeId);

// The edit operation of a block object: remembers the object's size, runs
// the launcher of its type and, when the dialog answered (not 0), the object
// has an owner and the flag is 0, passes the change of the object's size to
// the owner. Answers the dialog's result; 0 without a launcher.
int RunObjectDialog(DBase& object, int flag);

// ---- The current project as a data object ----

// The current project's data object (null without a project).
// RegisterModelBlocksTypes installs the accessor that goes through the
// contents' project access (ContentsHooks.h); without one there is no
// project object.
using ProjectObjectAccessor = DBase* (*)();
void SetProjectObjectAccessor(ProjectObjectAccessor accessor);
DBase* GetCurrentProjectObject();

// Assigns the project's property of that keyword (its default attributes
// "Font", "Pattern", "LineWidth") to the target; false, target unchanged,
// when there is no project or no such property.
bool CopyProjectAttribute(std::string_view key, Property& target);

// The project an object belongs to: the current project object, else the top
// of the object's owner chain when that is a project (type id 11); null when
// neither.
DBase* FindProjectOf(const DBase& object);

// The name of a block of the current project; empty when there is no such
// block.
std::string CurrentBlockName(uint32_t number);

// ---- The block picture of the listing ----

// Draws a graphic block into a picture of the current terminal's screen size
// as the graphic block editor draws it; false when it cannot. The program
// installs it at start-up (InstallBlockPictureRenderer of the project
// library); without one the listing has no picture.
using BlockPictureRenderer = bool (*)(DGraphicBlock& block, QImage& picture);
void SetBlockPictureRenderer(BlockPictureRenderer renderer);
BlockPictureRenderer GetBlockPictureRenderer();

// ---- The terminal clock's formats ----

// The date and time formats ("DateFormat", "TimeFormat") of the current
// project's setup clock; false when the project has none.
// RegisterModelBlocksTypes installs the source that asks the project access;
// tests install their own; without one there is no setup clock.
using SetupClockFormats = bool (*)(std::string& dateFormat, std::string& timeFormat);
void SetSetupClockFormats(SetupClockFormats source);
bool GetSetupClockFormats(std::string& dateFormat, std::string& timeFormat);
// The characters of a clock text of the chosen parts in those formats: 2 for
// the day of the week, the date and time formats' lengths, one blank between
// parts; 0 without a setup clock.
uint32_t ClockTextLength(bool weekday, bool date, bool time);

// ---- Shared lookups ----

// The current terminal's codec for a type id; null without terminal or codec.
RecordCodec* CurrentCodecForType(int typeId);

// A rules interface of a codec (see BlockRules.h); null when the codec is
// null or does not implement it.
template <class Rules>
Rules* RulesOf(RecordCodec* codec) {
  return CachedCast<Rules>(codec);
}

// The current terminal's screen in pixels (1 without a terminal or a screen)
// and its colour count (0 without).
int32_t CurrentScreenWidth();
int32_t CurrentScreenHeight();
int CurrentColorCount();
int ColorCountOf(TerminalModel* terminal);

// Calls fn(entry) for every entry of every walker level of the object, the
// most derived level first; stops early when fn answers false. Answers
// whether it went through to the end.
template <class Fn>
bool ForEachWalkerEntry(DBase& object, Fn fn) {
  return ForEachWalkerPlace(object, [&fn](int, int, PropertyWalkerEntry& e) { return fn(e); });
}

// The first property of any walker level that answers the kind code.
Property* FindPropertyOfKind(DBase& object, int kind);

// A child section of the text file: writing it (an empty line, then the
// child one level deeper) and reading the one at the cursor into an object.
bool ExportChildSection(TextFileContext& ctx, DBase& child);
bool ImportChildSection(TextFileContext& ctx, DBase& child);

// The position that keeps an extent of the size on a screen of that size: a
// position whose far end reaches the screen's end becomes screen - size,
// and then one below 0 becomes 0 (an extent larger than the screen starts
// at 0, and placing it again leaves it there).
int32_t KeepOnScreen(int32_t position, int32_t size, int32_t screen);

// The checked text setter of the dialogs: stores the text only when the
// property's value check accepts it (the check leaves the reason in the
// current error text).
bool SetTextChecked(Property& property, std::string_view text);
