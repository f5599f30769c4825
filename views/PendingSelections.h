#pragma once
// What a list view selects when it opens on a given entry.
//
// The opener (EditProjectObject, the front panel, the block manager) leaves
// the entry in the slot of the view kind and opens or activates the view:
// - an entry that is a project object (an alarm, an alarm group, a time
//   channel, a symbol) goes in as SetPendingObject(kind, object); the view
//   takes it in its load (TakePendingObject) and selects it when its list
//   holds it. The opener then sends hint 12 with the object: a view that was
//   open already selects it then, and forgets it as pending when it was the
//   pending one (ForgetPendingObject).
// - a numbered row (an LED, a function key, a local key) goes in as
//   SetPendingRow(kind, number - 1); the view takes it in its load
//   (TakePendingRow: the row, 0 when nothing is pending) and resets it.
//
// The slots only remember addresses: a view compares a pending object with
// the entries of its list and never reads through the pointer, so an entry
// deleted before the view opened selects nothing.
//
// Header only, so that the openers below the views can fill the slots.

#include <array>

class DBase;

namespace pending_selection_detail {
constexpr int kKinds = 16;
struct Slots {
  std::array<const DBase*, kKinds> objects{};
  std::array<int, kKinds> rows{};
};
inline Slots& Get() {
  static Slots state;
  return state;
}
inline bool Valid(int kind) { return kind >= 0 && kind < kKinds; }
}  // namespace pending_selection_detail

inline void SetPendingObject(int viewKind, const DBase* object) {
  if (pending_selection_detail::Valid(viewKind)) pending_selection_detail::Get().objects[viewKind] = object;
}
inline const DBase* PeekPendingObject(int viewKind) {
  return pending_selection_detail::Valid(viewKind) ? pending_selection_detail::Get().objects[viewKind] : nullptr;
}
// The pending object of the kind, cleared.
inline const DBase* TakePendingObject(int viewKind) {
  const DBase* object = PeekPendingObject(viewKind);
  SetPendingObject(viewKind, nullptr);
  return object;
}
// Clears the slot when it holds this object.
inline void ForgetPendingObject(int viewKind, const void* object) {
  if (object && PeekPendingObject(viewKind) == object) SetPendingObject(viewKind, nullptr);
}

inline void SetPendingRow(int viewKind, int row) {
  if (pending_selection_detail::Valid(viewKind)) pending_selection_detail::Get().rows[viewKind] = row < 0 ? 0 : row;
}
inline int PeekPendingRow(int viewKind) {
  return pending_selection_detail::Valid(viewKind) ? pending_selection_detail::Get().rows[viewKind] : 0;
}
// The pending row of the kind (0 when none), reset to 0.
inline int TakePendingRow(int viewKind) {
  const int row = PeekPendingRow(viewKind);
  SetPendingRow(viewKind, 0);
  return row;
}
