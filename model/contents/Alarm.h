#pragma once
// An alarm: a message the terminal raises when a PLC signal becomes active.
// The message is a line of text objects (static text and dynamic fields that
// show PLC values), so DAlarm is a container of text objects on row 0, each
// at the column of its first character, together with the alarm's signals,
// options, group and jump block, and the editing state the alarm list view's
// message editor drives key by key. The alarm codec of the current terminal
// answers what is in use and valid and writes the alarm as records.

#include <cstdint>
#include <memory>
#include <string>

#include "model/contents/ListItemRules.h"
#include "model/core/BlockObject.h"
#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"

class QWidget;
class TextFileContext;

// What an alarm message needs of its static strings (type 64); the static
// string class implements it.
class AlarmStaticString {
 public:
  virtual ~AlarmStaticString() = default;
  virtual std::string GetText() const = 0;
  // Replaces the characters; false for an empty text (the string empties).
  virtual bool SetText(const std::string& text) = 0;
  // Inside the text a blank is opened at the position first.
  virtual bool InsertChar(uint32_t position, char character) = 0;
  virtual bool InsertText(uint32_t position, const std::string& text) = 0;
  // Removes count characters (clipped to the end); false at or past the end.
  virtual bool DeleteText(uint32_t position, uint32_t count) = 0;
  // Moves the characters from the position on into a new string placed at
  // their cell; null at or past the end. The caller owns the new string.
  virtual DTxObject* SplitAt(uint32_t position) = 0;
};

// The order of two dynamic fields of the same class (analog numeric 56,
// digital text 59), for sorting alarm lists; the field classes implement it.
class AlarmFieldOrder {
 public:
  virtual ~AlarmFieldOrder() = default;
  virtual bool IsLessThan(const DTxObject& other) const = 0;
  virtual bool IsGreaterThan(const DTxObject& other) const = 0;
};

namespace alarmprops {
extern const PropertyDesc kIOActive;
extern const PropertyDesc kIOAck;
extern const PropertyDesc kIORemoteAck;
extern const PropertyDesc kText;
extern const PropertyDesc kPrinter;
extern const PropertyDesc kAcknowledge;
extern const PropertyDesc kHistory;
extern const PropertyDesc kAckIOReset;
extern const PropertyDesc kGroupName;
extern const PropertyDesc kBlockNo;
extern const PropertyDesc kAlarmOnFalling;
extern const PropertyDesc kMailTo;
extern const PropertyDesc kTagID;
}  // namespace alarmprops

// The group name of an alarm: a line with an empty value keeps the name the
// alarm had before it.
class AlarmGroupNameProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<AlarmGroupNameProperty>(*this); }
};

class DAlarm : public DataLevel<DAlarm, DContainer> {
  JV_DECLARE_DATA_CLASS(DAlarm)

 public:
  // Characters of the buffer a message is rendered into.
  static constexpr int kRenderBuffer = 80;

  DAlarm();
  DAlarm(const DAlarm& other);
  ~DAlarm() override;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // DBase and DContainer operations.
  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  int32_t GetSize() const override { return GetOwnSize(); }
  bool IsSupported() const override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 6; }
  bool Compare(const DBase& other) override;
  bool ImportText(TextFileContext& ctx) override;
  bool ImportLine(TextFileContext& ctx) override;
  bool SendRecord(TransferFrame& frame) override { return DBase::SendRecord(frame); }
  bool ReceiveRecord(TransferFrame& frame) override { return DBase::ReceiveRecord(frame); }
  DBase* CreateSameType() const override { return new DAlarm; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool apply) override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext&, const PrintOptions&) override { return false; }
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }
  bool IsPrinted(PrintContext&, const PrintOptions&) override { return true; }
  bool AcceptsChildType(int typeId) const override;
  bool HoldsClassOf(const DBase& child) const override;
  // Reads an alarm section of the old text project file with its line
  // reader; 0 when the reader does not stand in an "Alarm" section.
  template <class Reader>
  bool ReadLegacy(Reader& reader) {
    return contents::ReadLegacyItem(reader, "Alarm", *this) != -1;
  }
  // One key line of that section; other keys are ignored.
  void ReadLegacyLine(std::string_view key, std::string_view value);
  // Opens the property dialog of the dynamic field at the position; answers
  // the field's modified flag (0 for none or a static text).
  virtual bool EditObjectAt(uint32_t position);

  DAlarm* Assign(const DAlarm& source);
  int GetMaxTextLength() const;
  int GetNumberFieldLimit() const;
  // The message as characters from the text object at index `start` on
  // (dynamic fields as '#' and '-'); sets the message length.
  std::string RenderText(int start = 0);
  // The same without touching the editing state; `end` gets the column
  // after the last object.
  std::string RenderMessage(int start, uint32_t* end = nullptr) const;
  DTxObject* ObjectAt(uint32_t position) const;
  // Inserts a text object at its own column; false when refused.
  bool InsertObject(DTxObject* object);
  // Moves the objects from `from` to the end by delta columns.
  void ShiftObjects(DTxObject* from, int32_t delta);

  // The alarm order of alarm-list sorting.
  bool IsLess(const DAlarm& other) const;
  bool IsGreater(const DAlarm& other);

  // Editing state and operations of the message editor (each answers 1 when
  // it acted, 0 when it did nothing).
  void SetEditActive(bool active) { editActive_ = active; }
  bool IsEditActive() const { return editActive_; }
  uint32_t GetCursor() const { return cursor_; }
  uint32_t GetMessageLength() const { return length_; }
  bool IsInsertMode() const { return insertMode_; }
  bool HasSelection() const { return hasSelection_; }
  void GetSelection(uint32_t& start, uint32_t& end) const;
  void ClearSelection();
  bool IsSelected(uint32_t position) const;
  DAlarm* GetClipboard() const { return clipboard_.get(); }
  bool ToggleInsertMode();
  bool CursorLeft(bool extend);
  bool CursorRight(bool extend);
  bool CursorHome(bool extend);
  bool CursorEnd(bool extend);
  bool InputChar(char character);
  bool DeleteKey();
  bool BackspaceKey();
  bool MouseDown(uint32_t position, bool extend);
  bool MouseMove(uint32_t position, bool button);
  bool MouseUp(uint32_t position);
  bool DoubleClick(uint32_t position);
  bool InsertText(const std::string& text);
  DTxObject* InsertEmptyString();
  DTxObject* InsertAnalogNumericField();
  DTxObject* InsertDigitalTextField();
  bool DeleteSelection();
  bool CopySelection();
  bool CutSelection();
  // Pastes the clipboard (once: it is cleared when the size check passed).
  bool Paste();
  // Pastes a copy; `consumed` tells whether the size check passed (the
  // caller then deletes the copy).
  bool PasteContainer(const DAlarm& copy, bool* consumed = nullptr);
  std::unique_ptr<DAlarm> GetSelectionCopy() const;
  bool CanTypeAt(uint32_t position) const;
  bool RefreshRange(uint32_t start, uint32_t end);

  IOProperty& IOActive() { return m_IOActive; }
  IOProperty& IOAck() { return m_IOAck; }
  IOProperty& IORemoteAck() { return m_IORemoteAck; }
  StringProperty& Text() { return m_Text; }
  BoolProperty& Printer() { return m_Printer; }
  BoolProperty& Acknowledge() { return m_Acknowledge; }
  BoolProperty& History() { return m_History; }
  BoolProperty& AckIOReset() { return m_AckIOReset; }
  StringProperty& GroupName() { return m_GroupName; }
  UIntProperty& BlockNo() { return m_BlockNo; }
  BoolProperty& AlarmOnFalling() { return m_AlarmOnFalling; }
  StringProperty& MailTo() { return m_MailTo; }
  ULongProperty& TagID() { return m_TagID; }
  const StringProperty& Text() const { return m_Text; }
  const StringProperty& GroupName() const { return m_GroupName; }

 private:
  void InitEditing();
  // The text objects in column order.
  DTxObject* FirstObject(DContainer::Position& pos) const;
  DTxObject* NextObject(DContainer::Position& pos) const;
  // The object at the position and the ones after it move by delta.
  void ShiftFrom(DContainer::Position pos, int32_t delta);
  static bool IsDynamic(const DTxObject& object) { return !object.IsStatic(); }
  // A new static string of the message (through the type table) at a column.
  static std::unique_ptr<DTxObject> MakeStaticString(uint32_t column, const std::string& text);
  // Ordering and widening of a selection over dynamic fields.
  void NormalizeSelection(uint32_t& start, uint32_t& end) const;
  // Widens the selection end over the dynamic field at or before the cursor.
  void WidenOverField(bool movedLeft);
  bool MoveCursor(uint32_t target, bool canMove, bool extend, int direction);
  DTxObject* InsertField(int typeId);
  // Removes the characters from start to end (objects wholly inside go,
  // strings are cut) and moves what follows left.
  void RemoveRange(uint32_t start, uint32_t end);
  // Moves every object at or after the column by delta.
  void ShiftFromColumn(uint32_t column, int32_t delta);
  // Splits a static string that the column lies strictly inside, so that an
  // object can go in there.
  void SplitStringAt(uint32_t column);
  // The project that grows (for the size confirmations); null without one.
  static DBase* CurrentProjectObject();
  uint32_t Clip(uint32_t position) const { return position > length_ ? length_ : position; }

  IOProperty m_IOActive{alarmprops::kIOActive};
  IOProperty m_IOAck{alarmprops::kIOAck};
  IOProperty m_IORemoteAck{alarmprops::kIORemoteAck};
  CodecLimitedStringProperty m_Text;
  BoolProperty m_Printer{alarmprops::kPrinter};
  BoolProperty m_Acknowledge{alarmprops::kAcknowledge, true};
  BoolProperty m_History{alarmprops::kHistory, true};
  BoolProperty m_AckIOReset{alarmprops::kAckIOReset};
  AlarmGroupNameProperty m_GroupName{alarmprops::kGroupName};
  UIntProperty m_BlockNo{alarmprops::kBlockNo};
  BoolProperty m_AlarmOnFalling{alarmprops::kAlarmOnFalling};
  StringProperty m_MailTo{alarmprops::kMailTo};
  ULongProperty m_TagID{alarmprops::kTagID};

  // Editing state: neither persisted nor copied.
  uint32_t maxLength_ = 0;
  uint32_t maxLengthMinusOne_ = 0;
  uint32_t length_ = 0;
  uint32_t cursor_ = 0;
  bool insertMode_ = false;
  bool dragging_ = false;
  bool editActive_ = false;
  bool extending_ = false;
  bool hasSelection_ = false;
  uint32_t anchor_ = 0;
  uint32_t selectionEnd_ = 0;
  std::unique_ptr<DAlarm> clipboard_;
};
