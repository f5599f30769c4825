#pragma once
// The action texts of keys: each action of a table with its keyword and the
// mnemonic the records carry, and the one matcher that finds the action of a
// received text in a table's own order. The function keys and the touch keys
// each have their table.

#include <span>
#include <string_view>

struct MnemonicAction {
  int code;
  const char* keyword;
  const char* mnemonic;  // empty: the action has none (an I/O address)
  bool prefix = false;       // the mnemonic begins the text (a value or block follows)
  bool valueSuffix = false;  // the key's Value follows the mnemonic where the model uses it
};

// The first row, in table order, whose mnemonic is the text or, for a prefix
// row, begins it; null when none matches.
const MnemonicAction* MatchMnemonic(std::span<const MnemonicAction> table, std::string_view text);
// The row of an action code; null when the table has none.
const MnemonicAction* FindMnemonicAction(std::span<const MnemonicAction> table, int code);
