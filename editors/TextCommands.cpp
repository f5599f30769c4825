/*
 * Holds the table that ties a command to the text object type it inserts, and answers from it
 * whether a command is enabled at the caret of a given engine.
 */
#include "editors/TextCommands.h"

#include <algorithm>

#include "editors/TextEditingEngine.h"
#include "model/blocks/BlockServices.h"

namespace {

using R = TextCommandRule;
using E = TextEditingEngine;

constexpr TextObjectCommand kCommands[] = {
    {32790, E::kAnalogNumeric, R::Insertable}, {32792, E::kBarGraph, R::Supported},
    {32795, E::kDateTime, R::Supported},       {32847, E::kDigitalText, R::Insertable},
    {32793, E::kJump, R::Insertable},          {32794, E::kMultipleChoice, R::Supported},
    {32796, E::kText, R::Supported},           {32901, E::kMessage, R::Supported},
};

// The object commands, then the clipboard commands and Erase.
constexpr int kPaletteButtons[] = {32790, 32792, 32795, 32847, 32793, 32794, 32796, 32901, 57635, 57634, 57637, 57632};

}  // namespace

std::span<const TextObjectCommand> TextObjectCommands() { return kCommands; }

// Answers a pointer into the constant table, so it stays valid, or null for an id without an
// object type, such as the palette's 57635.
const TextObjectCommand* FindTextObjectCommand(int id) {
  auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const TextObjectCommand& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : it;
}

// The caret must accept an insert under both rules. Supported asks in addition for a codec of the
// type in the current terminal, so the answer can change with the terminal.
bool IsTextObjectCommandEnabled(const TextObjectCommand& command, const TextEditingEngine& engine) {
  if (!engine.CanInsertHere()) return false;
  return command.rule == R::Insertable || CurrentCodecForType(command.type) != nullptr;
}

std::span<const int> TextPaletteButtons() { return kPaletteButtons; }
