// The message editor's operations on an alarm: cursor and selection, typing,
// deleting, the dynamic fields and the alarm clipboard. Positions are
// character indexes of the message; every text object sits at the column of
// its first character and the objects cover the message without gaps.

#include <algorithm>

#include "codec/RecordCodec.h"
#include "model/contents/Alarm.h"
#include "model/contents/ListPartServices.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/SmallUtilities.h"

namespace {

// The end is exclusive: an object at column 3 with length 4 ends at 7, the column where the next
// object starts.
uint32_t EndOf(const DTxObject& object) { return object.Col().Get() + object.GetLength(); }

// Null for a null object and for dynamic fields, so callers can pass a lookup result unchecked.
AlarmStaticString* AsString(DTxObject* object) {
  return object && object->IsStaticString() ? dynamic_cast<AlarmStaticString*>(object) : nullptr;
}

// The record size of a fresh object of a type on the current terminal.
int32_t RecordSizeOfNew(int typeId) {
  RecordCodec* codec = contents::CurrentCodec(typeId);
  std::unique_ptr<DBase> fresh(TypeTableFindFactory(typeId));
  // Without a codec or a factory for the type the size counts as 0.
  return codec && fresh ? codec->GetRecordSize(*fresh) : 0;
}

}  // namespace

// ------------------------------------------------------------ selection

void DAlarm::GetSelection(uint32_t& start, uint32_t& end) const {
  // The anchor lies right of the selection end after selecting leftwards: anchor 7 and end 3 give
  // 3 to 7.
  start = std::min(anchor_, selectionEnd_);
  end = std::max(anchor_, selectionEnd_);
}

// Only the flags are reset; anchor_ and selectionEnd_ keep old values that mean nothing until
// hasSelection_ is set again.
void DAlarm::ClearSelection() {
  extending_ = false;
  hasSelection_ = false;
}

bool DAlarm::IsSelected(uint32_t position) const {
  if (!hasSelection_) return false;
  uint32_t start, end;
  GetSelection(start, end);
  return position >= start && position < end;
}

// Orders the range and widens it so that dynamic fields are covered whole. With a field at column
// 4 of length 5, the range 6 to 7 becomes 4 to 9. An end equal to the field's column stays, since
// the end is exclusive and the field is not touched.
void DAlarm::NormalizeSelection(uint32_t& start, uint32_t& end) const {
  if (start > end) std::swap(start, end);
  if (DTxObject* field = ObjectAt(start); field && IsDynamic(*field)) start = field->Col().Get();
  if (DTxObject* field = ObjectAt(end); field && IsDynamic(*field) && field->Col().Get() != end) end = EndOf(*field);
}

void DAlarm::WidenOverField(bool movedLeft) {
  // The field just crossed lies under the new cursor after a step left, but one column before it
  // after a step right.
  DTxObject* field = movedLeft ? ObjectAt(cursor_) : (cursor_ > 0 ? ObjectAt(cursor_ - 1) : nullptr);
  if (!field || !IsDynamic(*field)) return;
  // Only the selection end jumps; the cursor still moves by one column. With a field at 4 to 9 and
  // the anchor at 4, a step right puts the cursor at 5 and the selection end at 9.
  selectionEnd_ = selectionEnd_ < anchor_ ? field->Col().Get() : EndOf(*field);
}

// Common path of the cursor keys. The callers work out the target and whether there is room to
// move. At the edge of the message the result is false; a plain key still drops the selection
// there, while an extending key keeps it.
bool DAlarm::MoveCursor(uint32_t target, bool canMove, bool extend, int direction) {
  if (!editActive_) return false;
  if (!canMove) {
    if (!extend) ClearSelection();
    return false;
  }
  uint32_t old = cursor_;
  cursor_ = target;
  if (extend) {
    if (!extending_) {
      // Only the first extending step sets the anchor, from the cursor before the move; later
      // steps move just the other end.
      anchor_ = old;
      extending_ = true;
    }
    selectionEnd_ = cursor_;
    hasSelection_ = true;
    if (direction != 0) WidenOverField(direction < 0);
  } else {
    ClearSelection();
  }
  return true;
}

// The cursor is unsigned, so the step is 0 at column 0 to keep the target from wrapping.
bool DAlarm::CursorLeft(bool extend) { return MoveCursor(cursor_ - (cursor_ > 0 ? 1 : 0), cursor_ > 0, extend, -1); }

bool DAlarm::CursorRight(bool extend) { return MoveCursor(cursor_ + 1, cursor_ < length_, extend, 1); }

bool DAlarm::CursorHome(bool extend) { return MoveCursor(0, cursor_ > 0, extend, 0); }

bool DAlarm::CursorEnd(bool extend) { return MoveCursor(length_, cursor_ < length_, extend, 0); }

bool DAlarm::ToggleInsertMode() {
  if (!editActive_) {
    // Outside editing the mode is switched off, not merely left as it was.
    insertMode_ = false;
    return false;
  }
  insertMode_ = !insertMode_;
  return true;
}

// ------------------------------------------------------------ mouse

bool DAlarm::MouseDown(uint32_t position, bool extend) {
  if (!editActive_) return false;
  position = Clip(position);
  cursor_ = position;
  if (extend) {
    anchor_ = position;
    extending_ = dragging_ = true;
  } else {
    extending_ = hasSelection_ = dragging_ = false;
  }
  return true;
}

bool DAlarm::MouseMove(uint32_t position, bool button) {
  if (!editActive_ || !button) return false;
  cursor_ = selectionEnd_ = Clip(position);
  extending_ = dragging_ = true;
  NormalizeSelection(anchor_, selectionEnd_);
  hasSelection_ = anchor_ != selectionEnd_;
  return true;
}

bool DAlarm::MouseUp(uint32_t position) {
  if (!editActive_) return false;
  cursor_ = Clip(position);
  // A plain click without movement never sets dragging_, so it leaves the selection cleared. After
  // a drag the end returns to the bare cursor column; DeleteSelection and GetSelectionCopy widen
  // their own copies of the range over fields again.
  if (dragging_) {
    dragging_ = false;
    selectionEnd_ = cursor_;
    hasSelection_ = selectionEnd_ != anchor_;
  }
  extending_ = false;
  return true;
}

bool DAlarm::DoubleClick(uint32_t position) {
  if (!editActive_) return false;
  cursor_ = Clip(position);
  return EditObjectAt(position);
}

// ------------------------------------------------------------ typing

bool DAlarm::InputChar(char character) {
  if (!editActive_) return false;
  // Deleting first makes room: in a full message with three characters selected, the typed
  // character still fits.
  if (hasSelection_) DeleteSelection();
  if (length_ >= maxLength_) return false;
  DTxObject* target = nullptr;
  DTxObject* covering = ObjectAt(cursor_);
  if (covering) {
    if (AsString(covering)) {
      target = covering;
    } else if (IsDynamic(*covering) && covering->Col().Get() == cursor_) {
      // On the first column of a dynamic field the character goes to the end of the static string
      // before it. If there is none, target stays null and a new string is made below.
      DContainer::Position pos = FindPosition(covering);
      auto* before = dynamic_cast<DTxObject*>(GetPrevChild(pos));
      if (AsString(before)) target = before;
    } else {
      // Inside a dynamic field or onto a static character nothing is typed.
      return false;
    }
  } else {
    DContainer::Position pos;
    auto* last = dynamic_cast<DTxObject*>(GetLastChild(pos));
    if (AsString(last)) target = last;
  }
  if (!target) target = InsertEmptyString();
  AlarmStaticString* string = AsString(target);
  if (!string) return false;
  // A string at column 5 with the cursor at 8 gives offset 3. The minimum keeps the unsigned
  // difference from wrapping.
  uint32_t offset = cursor_ - std::min(cursor_, target->Col().Get());
  if (!string->InsertChar(offset, character)) return false;
  target->SetModified(true);
  SetActiveDocumentModified();
  DContainer::Position after = FindPosition(target);
  GetNextChild(after);
  // The position is null when the string is the last object, and then nothing has to move.
  if (after) ShiftFrom(after, 1);
  ++cursor_;
  return true;
}

DTxObject* DAlarm::InsertEmptyString() {
  if (length_ >= maxLength_) return nullptr;
  if (DBase* project = CurrentProjectObject()) {
    // Asked before the selection is deleted, so a refusal here changes nothing in the message.
    if (!ConfirmProjectSizeIncrease(*project, RecordSizeOfNew(64))) return nullptr;
  }
  DeleteSelection();
  std::unique_ptr<DTxObject> string = MakeStaticString(cursor_, "");
  if (!string || !InsertObject(string.get())) return nullptr;
  // The message owns the string from here on; the unique_ptr must let go of it.
  DTxObject* inserted = string.release();
  inserted->SetModified(true);
  SetModified(true);
  return inserted;
}

bool DAlarm::InsertText(const std::string& text) {
  if (text.empty()) return false;
  auto width = static_cast<int32_t>(text.size());
  DTxObject* covering = ObjectAt(cursor_);
  if (AlarmStaticString* string = AsString(covering)) {
    if (!string->InsertText(cursor_ - covering->Col().Get(), text)) return false;
    DContainer::Position after = FindPosition(covering);
    GetNextChild(after);
    if (after) ShiftFrom(after, width);
    covering->SetModified(true);
  } else {
    SplitStringAt(cursor_);
    std::unique_ptr<DTxObject> made = MakeStaticString(cursor_, text);
    if (!made) return false;
    // The objects from the cursor on make room before the insertion. Three characters at column 5
    // move an object from 5 to 8 and take 5 to 7 themselves. If the insertion is refused, shifting
    // back from column 8 by -3 restores the columns.
    ShiftFromColumn(cursor_, width);
    if (!InsertObject(made.get())) {
      ShiftFromColumn(cursor_ + width, -width);
      return false;
    }
    made.release()->SetModified(true);
  }
  SetModified(true);
  length_ += static_cast<uint32_t>(width);
  cursor_ += static_cast<uint32_t>(width);
  return true;
}

// ------------------------------------------------------------ deleting

void DAlarm::RemoveRange(uint32_t start, uint32_t end) {
  // Removes the columns from start up to but not including end and closes the gap. It leaves
  // length_ and cursor_ alone, so each caller must adjust them itself.
  if (end <= start) return;
  auto width = static_cast<int32_t>(end - start);
  DContainer::Position pos;
  DBase* child = GetFirstChild(pos);
  while (child) {
    // Both the position and the next child are taken before the object may be deleted, because
    // neither can be read from it afterwards.
    DContainer::Position here = pos;
    DBase* next = GetNextChild(pos);
    auto* object = dynamic_cast<DTxObject*>(child);
    if (object) {
      uint32_t column = object->Col().Get();
      uint32_t objectEnd = EndOf(*object);
      // The length test lets an empty string sitting exactly at start pass on to the deletion
      // below.
      if (objectEnd <= start && object->GetLength() > 0) {
        // before the range: untouched
      } else if (column >= end) {
        object->Col().Set(column - static_cast<uint32_t>(width));
        object->SetModified(true);
      } else if (column >= start && objectEnd <= end) {
        DeleteAt(here);
      } else if (AlarmStaticString* string = AsString(object)) {
        // Only the overlap is cut out of a string. For a string at 2 to 8 and the range 4 to 6,
        // two characters go from offset 2. For a string at 5 to 10 and the range 3 to 7, the first
        // two go and the rest moves to column 3.
        uint32_t from = std::max(column, start);
        uint32_t to = std::min(objectEnd, end);
        string->DeleteText(from - column, to - from);
        if (column > start) object->Col().Set(start);
        object->SetModified(true);
      } else {
        // A dynamic field cannot be cut, so even a partly covered one goes whole.
        DeleteAt(here);
      }
    }
    child = next;
  }
  SetModified(true);
  SetActiveDocumentModified();
}

bool DAlarm::DeleteSelection() {
  if (!hasSelection_) return false;
  uint32_t start = anchor_, end = selectionEnd_;
  // Works on local copies, which may grow to take in whole dynamic fields; the width removed can
  // thus exceed what the cursor keys or mouse marked.
  NormalizeSelection(start, end);
  // Holds the end within the message but never before start: with length 10, a range of 8 to 12
  // becomes 8 to 10 and shortens the message by 2.
  end = std::min(end, std::max(length_, start));
  RemoveRange(start, end);
  length_ -= std::min(length_, end - start);
  cursor_ = start;
  hasSelection_ = extending_ = false;
  return true;
}

bool DAlarm::DeleteKey() {
  if (!editActive_) return false;
  if (hasSelection_) return DeleteSelection();
  DTxObject* object = ObjectAt(cursor_);
  // Behind the last object there is nothing to delete, yet the key counts as handled.
  if (!object) return true;
  uint32_t removed = 1;
  // A string of one character takes the other branch and is removed as an object, so no empty
  // string stays behind.
  if (AlarmStaticString* string = AsString(object); string && object->GetLength() > 1) {
    string->DeleteText(cursor_ - object->Col().Get(), 1);
    object->SetModified(true);
    DContainer::Position after = FindPosition(object);
    GetNextChild(after);
    if (after) ShiftFrom(after, -1);
    SetModified(true);
    SetActiveDocumentModified();
  } else {
    // Read before RemoveRange, which deletes the object. For a field at column 4 of length 5 with
    // the cursor at 6, the cursor goes to 4 and the message loses 5 characters.
    removed = object->GetLength();
    if (IsDynamic(*object)) cursor_ = object->Col().Get();
    RemoveRange(object->Col().Get(), EndOf(*object));
  }
  length_ -= std::min(length_, removed);
  return true;
}

bool DAlarm::BackspaceKey() {
  if (!editActive_) return false;
  if (hasSelection_) return DeleteSelection();
  // Steps left, then deletes what is under the cursor. At column 0 the step fails and nothing is
  // deleted; just behind a dynamic field the step lands inside it, so the whole field goes.
  return CursorLeft(false) && DeleteKey();
}

// ------------------------------------------------------------ dynamic fields

void DAlarm::SplitStringAt(uint32_t column) {
  DTxObject* covering = ObjectAt(column);
  AlarmStaticString* string = AsString(covering);
  // A column on the string's first character needs no split, nor does one that falls on a dynamic
  // field or behind the text.
  if (!string || column <= covering->Col().Get()) return;
  DTxObject* tail = string->SplitAt(column - covering->Col().Get());
  if (!tail) return;
  tail->Row().Set(0);
  // Splitting a six-character string at column 2 on column 5 leaves three characters in place and
  // puts the other three at column 5.
  tail->Col().Set(column);
  // The tail belongs to this method until the message accepts it.
  if (!InsertAfter(FindPosition(covering), tail)) delete tail;
}

// Inserts a field of the given type at the cursor and opens its properties at once. The field
// stays only if the edit is accepted and the message with it fits maxLength_; otherwise it is
// deleted again and null is returned.
DTxObject* DAlarm::InsertField(int typeId) {
  if (length_ >= maxLength_) return nullptr;
  if (DBase* project = CurrentProjectObject()) {
    if (!ConfirmProjectSizeIncrease(*project, RecordSizeOfNew(typeId))) return nullptr;
  }
  DeleteSelection();
  std::unique_ptr<DBase> made(TypeTableFindFactory(typeId));
  auto* field = dynamic_cast<DTxObject*>(made.get());
  if (!field) return nullptr;
  field->SetOwner(this);
  field->Row().Set(0);
  field->Col().Set(cursor_);
  // Splits a string under the cursor, so the field can stand between its two halves.
  SplitStringAt(cursor_);
  if (!InsertObject(field)) return nullptr;
  made.release();
  uint32_t width = field->GetLength();
  if (field->EditProperties(nullptr) && length_ + field->GetLength() <= maxLength_) {
    // Editing can change the width, so the objects behind are moved only now: a field 6 wide at
    // column 10 moves its follower from 10 to 16 and leaves the cursor at 16.
    width = field->GetLength();
    if (field->IsModified()) SetModified(true);
    DContainer::Position after = FindPosition(field);
    GetNextChild(after);
    if (after) ShiftFrom(after, static_cast<int32_t>(width));
    cursor_ += width;
    length_ += width;
    return field;
  }
  DeleteAt(FindPosition(field));
  return nullptr;
}

DTxObject* DAlarm::InsertAnalogNumericField() { return InsertField(56); }

DTxObject* DAlarm::InsertDigitalTextField() { return InsertField(59); }

bool DAlarm::EditObjectAt(uint32_t position) {
  DTxObject* field = ObjectAt(position);
  if (!field || field->IsStatic()) return false;
  uint32_t before = field->GetLength();
  if (field->EditProperties(nullptr)) {
    if (IsModified() || field->IsModified()) SetModified(true);
    // The lengths are unsigned, so the difference is taken in signed numbers: a field shrinking
    // from 8 to 5 gives -3 and pulls the objects behind it left.
    int32_t change = static_cast<int32_t>(field->GetLength()) - static_cast<int32_t>(before);
    if (change != 0) {
      DContainer::Position after = FindPosition(field);
      GetNextChild(after);
      if (after) ShiftFrom(after, change);
      length_ = static_cast<uint32_t>(std::max<int64_t>(0, static_cast<int64_t>(length_) + change));
    }
  }
  // The result is the field's modified state, not whether the edit was accepted.
  return field->IsModified();
}

// ------------------------------------------------------------ clipboard

std::unique_ptr<DAlarm> DAlarm::GetSelectionCopy() const {
  if (!hasSelection_) return nullptr;
  uint32_t start = anchor_, end = selectionEnd_;
  // Widened as in DeleteSelection, so cutting copies the same whole fields that it deletes.
  NormalizeSelection(start, end);
  if (end > length_ || end <= start) return nullptr;
  auto copy = std::make_unique<DAlarm>();
  uint32_t width = 0;
  DContainer::Position pos;
  for (DTxObject* object = FirstObject(pos); object; object = NextObject(pos)) {
    uint32_t column = object->Col().Get();
    uint32_t objectEnd = EndOf(*object);
    if (objectEnd <= start || column >= end) continue;
    std::unique_ptr<DBase> made(object->CreateSameType());
    auto* clone = dynamic_cast<DTxObject*>(made.get());
    if (!clone) continue;
    clone->CopyFrom(*object);
    if (AlarmStaticString* string = AsString(clone)) {
      // The right end is trimmed first, while offsets still count from the string's original
      // start. For a string at 2 to 12 and the selection 4 to 9, three characters go from offset
      // 7, then two from the front, leaving five.
      if (objectEnd > end) string->DeleteText(end - column, objectEnd - end);
      if (column < start) string->DeleteText(0, start - column);
    }
    clone->Row().Set(0);
    // Columns in the copy count from the start of the selection, so PasteContainer can add its
    // cursor to them.
    clone->Col().Set(std::max(column, start) - start);
    width += clone->GetLength();
    if (copy->AddTail(clone)) made.release();
  }
  copy->length_ = width;
  return copy;
}

bool DAlarm::CopySelection() {
  std::unique_ptr<DAlarm> copy = GetSelectionCopy();
  // With nothing to copy, the earlier clipboard content stays.
  if (!copy) return false;
  clipboard_ = std::move(copy);
  return true;
}

bool DAlarm::CutSelection() {
  // Nothing is deleted unless the copy succeeded.
  if (!CopySelection()) return false;
  DeleteSelection();
  return true;
}

// Inserts the copy's objects at the cursor. consumed stays false only when the size increase is
// refused; after that point it is true even if the paste itself fails.
bool DAlarm::PasteContainer(const DAlarm& copy, bool* consumed) {
  if (consumed) *consumed = false;
  if (DBase* project = CurrentProjectObject()) {
    DAlarm empty;
    empty.RecomputeSize();
    // The size of an empty alarm is taken off, since only the contents are added to the project.
    int32_t bytes = copy.GetSize() - empty.GetSize();
    if (!ConfirmProjectSizeIncrease(*project, bytes)) return false;
  }
  if (consumed) *consumed = true;
  DeleteSelection();
  if (length_ + copy.length_ >= maxLength_) return false;
  DContainer::Position pos;
  for (DTxObject* object = copy.FirstObject(pos); object; object = copy.NextObject(pos)) {
    // cursor_ stays fixed during the loop, so each object lands at the cursor plus its own column
    // in the copy.
    uint32_t column = cursor_ + object->Col().Get();
    auto length = static_cast<int32_t>(object->GetLength());
    if (auto* source = dynamic_cast<const AlarmStaticString*>(object); source && object->IsStaticString()) {
      // Text merges into a static string that the column lies in or ends at.
      DTxObject* host = column > 0 ? ObjectAt(column - 1) : nullptr;
      if (!AsString(host)) host = ObjectAt(column);
      if (AlarmStaticString* string = AsString(host)) {
        if (string->InsertText(column - host->Col().Get(), source->GetText())) {
          DContainer::Position after = FindPosition(host);
          GetNextChild(after);
          if (after) ShiftFrom(after, length);
          host->SetModified(true);
          continue;
        }
      }
    }
    std::unique_ptr<DBase> made(object->CreateSameType());
    auto* clone = dynamic_cast<DTxObject*>(made.get());
    if (!clone) continue;
    clone->CopyFrom(*object);
    clone->Row().Set(0);
    clone->Col().Set(column);
    SplitStringAt(column);
    // The split has to come first, so that the tail of a divided string moves along with the other
    // objects; a refused insertion takes the shift back.
    ShiftFromColumn(column, length);
    if (!InsertObject(clone)) {
      ShiftFromColumn(column + static_cast<uint32_t>(length), -length);
      continue;
    }
    made.release();
    clone->SetModified(true);
  }
  cursor_ += copy.length_;
  length_ += copy.length_;
  SetModified(true);
  SetActiveDocumentModified();
  return true;
}

bool DAlarm::Paste() {
  if (!clipboard_) return false;
  bool consumed = false;
  bool pasted = PasteContainer(*clipboard_, &consumed);
  // A clipboard is good for one paste; it survives only when the user may still want it after
  // refusing the size increase.
  if (consumed) clipboard_.reset();
  return pasted;
}

// ------------------------------------------------------------ queries

bool DAlarm::CanTypeAt(uint32_t position) const {
  if (length_ == 0) return true;
  DTxObject* object = ObjectAt(position);
  // Accepts the places where InputChar finds a target: a static string, the first column of a
  // dynamic field, or the end of the message.
  bool place = (object && object->IsStaticString()) || (object && IsDynamic(*object) && object->Col().Get() == position) ||
               position == length_;
  return place && length_ < maxLength_ && length_ >= position;
}

bool DAlarm::RefreshRange(uint32_t start, uint32_t end) {
  // The objects' end columns follow from their columns and lengths; what the
  // editor needs afterwards is the message length of the new content.
  (void)start;
  (void)end;
  RenderText(0);
  return true;
}
