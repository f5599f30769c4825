#pragma once
// The text block editor's object commands as data: the command, the text
// object type it inserts at the caret and the rule that enables it; and the
// buttons of the text block palette.

#include <span>

class TextEditingEngine;

enum class TextCommandRule : int {
  Insertable,  // the block accepts an insert at the caret
  Supported,   // ... and the terminal has rules for the type
};

struct TextObjectCommand {
  int id;
  int type;
  TextCommandRule rule;
};

std::span<const TextObjectCommand> TextObjectCommands();
const TextObjectCommand* FindTextObjectCommand(int id);
bool IsTextObjectCommandEnabled(const TextObjectCommand& command, const TextEditingEngine& engine);
// The palette's twelve buttons, three to a row.
std::span<const int> TextPaletteButtons();
