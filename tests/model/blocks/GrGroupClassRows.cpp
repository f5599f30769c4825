// The class-test rows of the group and its member record, which no terminal
// has a codec for.

#include "GrClassTest.h"

namespace grclass {
namespace {

const GrClassRow kGroupRows[] = {
    {.typeId = 41,
     .keyword = "GrGroup",
     .className = "DGrGroup",
     .values = {{"x", "10"}, {"y", "20"}, {"xSize", "30"}, {"ySize", "40"}, {"Name", "Valves"}},
     .changed = {"Name", "Pumps"}},
    {.typeId = 42,
     .keyword = "GrGroupObject",
     .className = "DGrGroupObject",
     .values = {{"xOrgTL", "1"}, {"yOrgTL", "2"}, {"xOrgBR", "30"}, {"yOrgBR", "40"}},
     .changed = {"xOrgBR", "31"}},
};

}  // namespace

JV_GRAPHIC_CLASS_ROWS(Groups, kGroupRows);

}  // namespace grclass
