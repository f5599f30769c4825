#include "drivers/vst2_servo/LdByteDatatypes.h"

#include <vector>

namespace {

// The shared table with its codes moved up by one, and the byte datatype.
std::vector<LdDatatypeRow> MakeTable() {
  std::vector<LdDatatypeRow> rows;
  for (int32_t flag = 1; flag <= kLdBcdSystem; flag <<= 1) {
    const LdDatatypeRow* row = LdFindDatatype(flag);
    if (!row) continue;
    LdDatatypeRow later = *row;
    if (later.code >= 2) ++later.code;
    rows.push_back(later);
  }
  rows.push_back({kLdByte, "Byte 8-bit", "B", 2, true, 3, 0, 0, 255, 0, 255, 3, 0});
  return rows;
}

}  // namespace

const LdDatatypeRow* LdFindByteTableDatatype(int32_t flag) {
  static const std::vector<LdDatatypeRow> rows = MakeTable();
  return LdFindDatatypeIn(rows.data(), rows.size(), flag);
}
