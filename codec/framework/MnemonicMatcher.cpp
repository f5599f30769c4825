/*
 * Linear lookups in a caller's action table, by received text or by code; the first fitting row
 * wins.
 */
#include "codec/framework/MnemonicMatcher.h"

const MnemonicAction* MatchMnemonic(std::span<const MnemonicAction> table, std::string_view text) {
  for (const MnemonicAction& row : table) {
    const std::string_view mnemonic = row.mnemonic;
    // As a prefix, an empty mnemonic would match every text.
    if (mnemonic.empty()) continue;
    if (row.prefix ? text.substr(0, mnemonic.size()) == mnemonic : text == mnemonic) return &row;
  }
  return nullptr;
}

const MnemonicAction* FindMnemonicAction(std::span<const MnemonicAction> table, int code) {
  for (const MnemonicAction& row : table)
    if (row.code == code) return &row;
  return nullptr;
}
