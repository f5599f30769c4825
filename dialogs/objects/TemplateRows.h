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
           {609, ControlKind::ComboDropList, nullptr, x + 90, y, 76, 100, kStyleOemFont}}};
}

// A label and its control on one line, each at its own x: the label 2
// units lower and 8 high, an edit 12 high, a combo box dropping 100.
constexpr std::array<ControlSpec, 2> Field(int label, const char* text, int x, int labelWidth, int control,
                                           ControlKind kind, int controlX, int y, int width,
                                           uint32_t style = kStyleNone) {
  return {{{label, ControlKind::Static, text, x, y + 2, labelWidth, 8},
           {control, kind, nullptr, controlX, y, width, kind == ControlKind::Edit ? 12 : 100, style}}};
}
constexpr ControlSpec ReadOnlyEdit(int id, int x, int y, int width) {
  return {id, ControlKind::Edit, nullptr, x, y, width, 12, kStyleReadOnly};
}

// A signal's address line at y: its label at x, the address edit at editX
// and "I/O" 3 units after it.
constexpr std::array<ControlSpec, 3> SignalAddress(int label, const char* text, int x, int labelWidth, int edit,
                                                   int browse, int editX, int editWidth, int y) {
  return {{{label, ControlKind::Static, text, x, y + 2, labelWidth, 8},
           {edit, ControlKind::Edit, nullptr, editX, y, editWidth, 12},
           {browse, ControlKind::PushButton, "I/O", editX + editWidth + 3, y, 24, 12}}};
}
// The signal group of the graphic objects (337 to 340) at y: the address
// line from x 7, the index list 334 after "I/O" and the data-type list 335
// beside it (typeWidth wide) or, when typeWidth is 0, hidden in the index
// list's place; the read-only comment commentDy below, from the edit to the
// lists' right edge.
constexpr std::array<ControlSpec, 6> SignalGroup(const char* text, int labelWidth, int editX, int editWidth,
                                                 int indexWidth, int typeWidth = 0, int y = 7, int commentDy = 14) {
  const auto address = SignalAddress(337, text, 7, labelWidth, 338, 339, editX, editWidth, y);
  const int index = editX + editWidth + 30;
  const ControlSpec type = typeWidth ? ControlSpec{335, ControlKind::ComboDropList, nullptr, index + indexWidth + 3, y,
                                                   typeWidth, 80}
                                     : ControlSpec{335, ControlKind::ComboDropList, nullptr, index, y, indexWidth, 80,
                                                   kStyleHidden};
  return {{address[0], address[1], address[2], {334, ControlKind::ComboDropList, nullptr, index, y, indexWidth, 80},
           type, ReadOnlyEdit(340, editX, y + commentDy, type.x + type.width - editX)}};
}

// A group of radio buttons: the group box, then one radio a line 13 units
// apart from 12 below its top, the first starting the group.
struct Choice {
  int id;
  const char* text;
};
template <size_t N>
constexpr std::array<ControlSpec, N + 1> RadioGroup(int group, const char* text, int x, int y, int width, int height,
                                                    int radioWidth, const Choice (&choices)[N]) {
  std::array<ControlSpec, N + 1> rows{};
  rows[0] = {group, ControlKind::GroupBox, text, x, y, width, height};
  for (size_t k = 0; k < N; ++k)
    rows[k + 1] = {choices[k].id, ControlKind::RadioButton, choices[k].text, x + 6, y + 12 + 13 * static_cast<int>(k),
                   radioWidth, 10, k == 0 ? kStyleGroup : kStyleNone};
  return rows;
}
// A frame group of "&None", "&Raised" and "&Inset", 52 high.
constexpr std::array<ControlSpec, 4> FrameRadios(int group, const char* text, int x, int y, int width, int radioWidth,
                                                 int none = 196, int raised = 553, int inset = 554) {
  return RadioGroup(group, text, x, y, width, 52, radioWidth, {{none, "&None"}, {raised, "&Raised"}, {inset, "&Inset"}});
}

// OK above Cancel at x, Cancel pitch units lower.
constexpr std::array<ControlSpec, 2> OkCancelColumn(int x, int y, int width, int pitch = 17) {
  return {{{1, ControlKind::DefPushButton, "OK", x, y, width, 14},
           {2, ControlKind::PushButton, "Cancel", x, y + pitch, width, 14}}};
}

// The font size label 157 and its combo box 422.
constexpr std::array<ControlSpec, 2> FontSizeRow(int x, int y, int labelWidth, int comboX, int comboWidth = 50) {
  return Field(157, "Fon&t size:", x, labelWidth, 422, ControlKind::ComboDropDown, comboX, y, comboWidth);
}
// The security level label 573, the level list 608 at levelX and the name
// list 609 after it.
constexpr std::array<ControlSpec, 3> SecurityLevelRow(int x, int y, int labelWidth, int levelX, int nameWidth) {
  return {{{573, ControlKind::Static, "Security Level:", x, y + 2, labelWidth, 8},
           {608, ControlKind::ComboDropList, nullptr, levelX, y, 26, 100},
           {609, ControlKind::ComboDropList, nullptr, levelX + 29, y, nameWidth, 100, kStyleOemFont}}};
}

}  // namespace templaterows
