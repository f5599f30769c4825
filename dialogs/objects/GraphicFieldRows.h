#pragma once
// Field rows several graphic objects' dialogs share.

#include "dialogs/objects/ObjectDialog.h"
#include "dialogs/objects/SharedObjectFields.h"

// Field rows several graphic dialogs share.
namespace graphicrows {

// The frame radios 196, 553, 554 in group 404 (the banner's own ids differ;
// the numeric table has two frames of other keys).
constexpr FieldRow Frame(int group = 404, int none = 196, int raised = 553, int inset = 554, const char* key = "Frame") {
  return {.control = none, .key = key, .kind = FieldKind::Radio, .labels = {group},
          .choices = {none, raised, inset}, .indexToValue = &FrameIndexToValue, .valueToIndex = &FrameValueToIndex};
}
// The security level pair: the level list 608, with its label and the name list.
constexpr FieldRow kLevel{.control = 608, .key = "SecurityLevel", .kind = FieldKind::NumberAsText,
                          .labels = {573, 609}};
constexpr FieldRow Color(int control, const char* key) {
  return {.control = control, .key = key, .kind = FieldKind::Color};
}
constexpr FieldRow Check(int control, const char* key) {
  return {.control = control, .key = key, .kind = FieldKind::Check};
}
constexpr FieldRow Real(int control, const char* key, int label = 0) {
  return {.control = control, .key = key, .kind = FieldKind::Real, .labels = {label}};
}
constexpr FieldRow Unsigned(int control, const char* key, int label = 0) {
  return {.control = control, .key = key, .kind = FieldKind::Unsigned, .labels = {label}};
}
// A two-way radio group (the values 1 and 2).
constexpr FieldRow TwoWay(int first, int second, const char* key, int group) {
  return {.control = first, .key = key, .kind = FieldKind::Radio, .labels = {group}, .choices = {first, second},
          .indexToValue = &TwoWayIndexToValue, .valueToIndex = &TwoWayValueToIndex};
}

}  // namespace graphicrows
