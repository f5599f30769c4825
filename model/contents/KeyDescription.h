#pragma once
// The label and the one-line description of a function key definition, as
// the block dialogs show them on the buttons of a block's keys.

#include <cstddef>
#include <string>

class DKey;

// "F" and the key number in decimal, with a terminating 0 when the buffer
// has room; answers the text's length. The buffer needs 7 bytes.
int FormatKeyLabel(char* buffer, size_t size, unsigned keyNumber);
// The key's function, a tab and two columns separated by a tab (block
// number and name for a block jump, address and symbolic name otherwise),
// in ANSI characters; empty for a key that defines nothing.
std::string FormatKeyDescription(const DKey& key);
