#pragma once
// Templates of the graphic objects' dialogs made of rows that several share:
// a dialog's table is its own rows joined to shared ones at compile time, so
// a row that several dialogs show in one place is written once.

#include <array>
#include <cstddef>

#include "ui/DialogTemplate.h"

namespace templaterows {

template <size_t... N>
constexpr auto Join(const std::array<ControlSpec, N>&... parts) {
  std::array<ControlSpec, (N + ...)> all{};
  size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
  return all;
}

// The rows moved by (dx, dy) dialog units.
template <size_t N>
constexpr std::array<ControlSpec, N> Moved(std::array<ControlSpec, N> rows, int dx, int dy) {
  for (ControlSpec& r : rows) {
    r.x += dx;
    r.y += dy;
  }
  return rows;
}

// A signal group's address line at (x, y): label, address edit, "I/O" and
// the read-only comment below the address, as wide as comment says.
constexpr std::array<ControlSpec, 4> SignalLine(int label, const char* text, int edit, int browse, int comment,
                                               int x, int y, int comment_width = 150, int label_width = 60) {
  return {{{label, ControlKind::Static, text, x, y + 2, label_width, 8},
           {edit, ControlKind::Edit, nullptr, x + label_width + 2, y, 64, 12},
           {browse, ControlKind::PushButton, "I/O", x + label_width + 68, y, 22, 12},
           {comment, ControlKind::Edit, nullptr, x + label_width + 2, y + 14, comment_width, 12, kStyleReadOnly}}};
}
// The index-register and data-type lists after the "I/O" of a signal row at
// (x, y).
constexpr std::array<ControlSpec, 2> SignalLists(int index, int type, int x, int y, int label_width = 60) {
  return {{{index, ControlKind::ComboDropList, nullptr, x + label_width + 92, y, 34, 80, kStyleSorted},
           {type, ControlKind::ComboDropList, nullptr, x + label_width + 128, y, 62, 80, kStyleSorted}}};
}
constexpr ControlSpec SignalList(int id, int x, int y, int width, uint32_t style = kStyleSorted) {
  return {id, ControlKind::ComboDropList, nullptr, x, y, width, 80, style};
}

// A label and its control at (x, y): the label (60 wide unless given), the
// control after it.
constexpr std::array<ControlSpec, 2> Labelled(int label, const char* text, int control, ControlKind kind, int x,
                                              int y, int width = 50, int height = 12, uint32_t style = 0,
                                              int label_width = 60) {
  return {{{label, ControlKind::Static, text, x, y + 2, label_width, 8},
           {control, kind, nullptr, x + label_width + 2, y, width, kind == ControlKind::Edit ? 12 : height, style}}};
}
// A label with an edit after it.
constexpr std::array<ControlSpec, 2> LabelledEdit(int label, const char* text, int edit, int x, int y,
                                                  int label_width = 60, int width = 50, uint32_t style = 0) {
  return Labelled(label, text, edit, ControlKind::Edit, x, y, width, 12, style, label_width);
}

// The frame group "&Frame" (its id) with "&None", "&Raised", "&Inset".
constexpr std::array<ControlSpec, 4> FrameGroup(int group, int none, int raised, int inset, int x, int y) {
  return {{{group, ControlKind::GroupBox, "&Frame", x, y, 56, 46},
           {none, ControlKind::RadioButton, "&None", x + 6, y + 10, 46, 10, kStyleGroup},
           {raised, ControlKind::RadioButton, "&Raised", x + 6, y + 21, 46, 10},
           {inset, ControlKind::RadioButton, "&Inset", x + 6, y + 32, 46, 10}}};
}

// OK and Cancel side by side, Cancel's right edge at right.
constexpr std::array<ControlSpec, 2> OkCancel(int right, int y) {
  return {{{1, ControlKind::DefPushButton, "OK", right - 104, y, 50, 14},
           {2, ControlKind::PushButton, "Cancel", right - 50, y, 50, 14}}};
}

constexpr ControlSpec Button(int id, const char* text, int x, int y, int width = 30) {
  return {id, ControlKind::PushButton, text, x, y, width, 14};
}
constexpr ControlSpec Check(int id, const char* text, int x, int y, int width = 70) {
  return {id, ControlKind::CheckBox, text, x, y, width, 10};
}
constexpr ControlSpec Radio(int id, const char* text, int x, int y, bool first = false, int width = 50) {
  return {id, ControlKind::RadioButton, text, x, y, width, 10, first ? kStyleGroup : kStyleNone};
}
constexpr ControlSpec Group(int id, const char* text, int x, int y, int width, int height) {
  return {id, ControlKind::GroupBox, text, x, y, width, height};
}

constexpr ControlSpec Static(int id, const char* text, int x, int y, int width = 60) {
  return {id, ControlKind::Static, text, x, y, width, 8};
}
constexpr ControlSpec ComboList(int id, int x, int y, int width, uint32_t style = kStyleNone) {
  return {id, ControlKind::ComboDropList, nullptr, x, y, width, 100, style};
}
constexpr ControlSpec EditAt(int id, int x, int y, int width, uint32_t style = kStyleNone) {
  return {id, ControlKind::Edit, nullptr, x, y, width, 12, style};
}
constexpr ControlSpec Colour(int id, const char* text, int x, int y, int width = 34) {
  return {id, ControlKind::ColorButton, text, x, y, width, 14};
}

// Single rows as an array, to join with the shared ones.
template <class... Specs>
constexpr std::array<ControlSpec, sizeof...(Specs)> Own(Specs... specs) {
  return {{specs...}};
}

// The security level pair: label, level list, name list after it.
constexpr std::array<ControlSpec, 3> SecurityRow(const char* text, int x, int y) {
  return {{{573, ControlKind::Static, text, x, y + 2, 60, 8},
           {608, ControlKind::ComboDropList, nullptr, x + 62, y, 26, 100},
           {609, ControlKind::ComboDropList, nullptr, x + 90, y, 76, 100}}};
}

}  // namespace templaterows
