#pragma once
// The character grid of a text display: how many rows and columns of text a
// text block uses ("ScreenSize"). One choice stands for the terminal's own
// format ("Report", no rows and columns of its own: callers take the
// terminal model's text size); the others name their grid.

#include <cstdint>
#include <memory>

#include "model/core/EnumProperty.h"

// The kind code of the display format, besides the enumeration kind.
constexpr int kKindDisplayFormat = 59;

class DisplayFormatProperty : public EnumProperty {
 public:
  enum Format : int32_t {
    kReport = 1,
    k8x40 = 2,
    k8x20 = 3,
    k4x20 = 4,
    k2x20 = 5,
    k2x16 = 6,
    k16x40 = 7,
  };

  DisplayFormatProperty();

  bool IsKind(int code) const override { return code == kKindDisplayFormat || EnumProperty::IsKind(code); }
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<DisplayFormatProperty>(*this); }

  // Rows and columns of the current format; 0 for "Report" and for a value
  // that is no format.
  uint32_t GetRows() const;
  uint32_t GetColumns() const;
  // The format of that grid; any other pair gives "Report". Answers true.
  bool SetRowsColumns(uint32_t rows, uint32_t columns);
};

namespace props {
extern const PropertyDesc kScreenSize;
extern const EnumChoiceTable kDisplayFormatChoices;
}  // namespace props
