/*
 * Implements the display format as an enumeration whose codes double as keys into the text screen
 * grids. Rows and columns are looked up from the current code on each call, so nothing has to be
 * kept in step when the value changes.
 */
#include "terminal/setup/DisplayFormatProperty.h"

#include "terminal/models/TextScreenFormats.h"

namespace {

using textformat::FindGrid;

// The property's codes are those of the screen formats.
constexpr bool HasGrid(int32_t format, uint32_t rows, uint32_t columns) {
  // The null test comes first, so a code without a grid gives false and is never dereferenced.
  return FindGrid(format) && FindGrid(format)->rows == rows && FindGrid(format)->columns == columns;
}
// Stops the build if the codes and the grids drift apart: k16x40 is 7, so grid 7 must have 16 rows
// and 40 columns. Report must have no grid.
static_assert(HasGrid(DisplayFormatProperty::k16x40, 16, 40) && HasGrid(DisplayFormatProperty::k8x20, 8, 20) &&
              HasGrid(DisplayFormatProperty::k8x40, 8, 40) && HasGrid(DisplayFormatProperty::k4x20, 4, 20) &&
              HasGrid(DisplayFormatProperty::k2x20, 2, 20) && HasGrid(DisplayFormatProperty::k2x16, 2, 16) &&
              !FindGrid(DisplayFormatProperty::kReport) && textformat::kReport == DisplayFormatProperty::kReport);

}  // namespace

namespace props {
const EnumChoiceTable kDisplayFormatChoices{
    {DisplayFormatProperty::kReport, "Report", 11877, nullptr}, {DisplayFormatProperty::k16x40, "16x40", 11879, nullptr},
    {DisplayFormatProperty::k8x20, "8x20", 11880, nullptr},     {DisplayFormatProperty::k8x40, "8x40", 11875, nullptr},
    {DisplayFormatProperty::k4x20, "4x20", 11876, nullptr},     {DisplayFormatProperty::k2x20, "2x20", 11878, nullptr},
    {DisplayFormatProperty::k2x16, "2x16", 11881, nullptr},
};
const PropertyDesc kScreenSize{.key = "ScreenSize", .keywordKind = kKindDisplayFormat,
                               .choices = &kDisplayFormatChoices};
}  // namespace props

// A new property starts as 8x40, not as Report.
DisplayFormatProperty::DisplayFormatProperty() : EnumProperty(props::kScreenSize, k8x40) {}

uint32_t DisplayFormatProperty::GetRows() const {
  const textformat::Grid* g = FindGrid(GetValue());
  return g ? g->rows : 0;
}

uint32_t DisplayFormatProperty::GetColumns() const {
  const textformat::Grid* g = FindGrid(GetValue());
  return g ? g->columns : 0;
}

bool DisplayFormatProperty::SetRowsColumns(uint32_t rows, uint32_t columns) {
  SetValue(textformat::FormatOfGrid(rows, columns));
  return true;
}
