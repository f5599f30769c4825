#pragma once
// The texts the transfer dialog shows for the transfer status codes (from
// the string table).

#include <cstdint>
#include <string>

// The text of a status code; "???" for a code without one.
std::string TransferStatusText(int32_t status);
// The string-table id of a status code's text; 0 for a code without one.
int TransferStatusStringId(int32_t status);
