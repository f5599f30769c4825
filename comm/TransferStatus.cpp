/*
 * Turns a numeric transfer status into display text by way of a fixed table of string ids. The id
 * 0 doubles as the "no text" mark between the two functions.
 */
#include "comm/TransferStatus.h"

#include <iterator>

#include "platform/StringTable.h"

namespace {

// String id of the text of each status code 0-38.
const int kStatusStringIds[] = {
    13000, 13030, 13031, 13032, 13001, 13002, 13003, 13004, 13005, 13006,  // 0-9
    13007, 13008, 13009, 13011, 13012, 13013, 13024, 13025, 13026, 13029,  // 10-19
    13027, 13028, 13036, 13037, 13038, 13039, 13040, 13015, 13016, 13017,  // 20-29
    13018, 13019, 13020, 13021, 13022, 13023, 13033, 13034, 13035,         // 30-38
};

}  // namespace

int TransferStatusStringId(int32_t status) {
  // Both bounds are checked because the status is signed: 4 gives 13001, 39 gives 0.
  if (status < 0 || status >= static_cast<int32_t>(std::size(kStatusStringIds))) return 0;
  return kStatusStringIds[status];
}

std::string TransferStatusText(int32_t status) {
  const int id = TransferStatusStringId(status);
  // An id of 0 never reaches the string table.
  return id != 0 ? LoadString(static_cast<uint32_t>(id)) : std::string("???");
}
