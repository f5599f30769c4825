#pragma once
// The curves of a diagram or a trend as their property dialogs edit them: one
// record per curve the terminal draws, each a copy of the object's per-curve
// properties (one row of its per-curve arrays), of which the dialog shows one
// at a time with "&<" and "&>". The records are loaded from the working copy
// and stored back into it, so that switching curves never touches the copy
// and Cancel leaves it as it was. Without widgets: the dialog hands in how it
// shows the current curve and reads it back.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class DBase;
class Property;

// One per-curve property: the keyword of the object's array and the control
// that shows it (where a failing check puts the focus).
struct CurveField {
  const char* key;
  int focusId;
};

class CurveRecords {
 public:
  // count records (at least one, so that showing a curve always has one to
  // show, also on a terminal that answers no curves) of the fields, made
  // from the object's first count array entries. An array shorter than count
  // limits the count.
  CurveRecords(DBase& object, std::span<const CurveField> fields, int count);
  ~CurveRecords();

  int GetCount() const { return static_cast<int>(records_.size()); }
  // The shown curve, from 1.
  int GetCurrent() const { return current_; }
  void SetCurrent(int curve);
  bool CanStepBack() const { return current_ > 1; }
  bool CanStepForward() const { return current_ < GetCount(); }

  // Field f of curve c (from 1), and of the shown curve.
  Property& Get(int curve, size_t field);
  Property& Shown(size_t field) { return Get(current_, field); }
  template <class P>
  P& ShownAs(size_t field) {
    return static_cast<P&>(Shown(field));
  }

  // Every record from the object's arrays, and back.
  void LoadFrom(DBase& object);
  void StoreInto(DBase& object) const;

  // How the dialog shows the current curve and reads its controls back.
  void SetShow(std::function<void()> show) { show_ = std::move(show); }
  void SetReadBack(std::function<void()> readBack) { readBack_ = std::move(readBack); }
  void ShowCurrent() const {
    if (show_) show_();
  }
  void ReadBackCurrent() const {
    if (readBack_) readBack_();
  }
  // "&<" (-1) and "&>" (+1): reads the shown curve back, steps and shows the
  // new one; false, nothing done, when there is no curve that way.
  bool Step(int delta);

  // Each record's own checks, curve by curve in field order. At the first
  // failure that curve becomes the shown one and is shown; answers the
  // control of the failing field, 0 when every check passes.
  int ValidateAll();

 private:
  std::span<const CurveField> fields_;
  std::vector<std::vector<std::unique_ptr<Property>>> records_;
  int current_ = 1;
  std::function<void()> show_;
  std::function<void()> readBack_;
};
