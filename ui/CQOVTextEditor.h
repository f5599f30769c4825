#pragma once
// The alarm-text editor: an edit line whose text is an alarm's text objects
// (static text and dynamic fields). The control only shows the rendered
// message; keys, mouse, clipboard and field insertion all go to the
// editing operations of the alarm it owns, and the shown text, caret and
// selection follow the alarm afterwards. A selection always covers whole
// dynamic fields.
//
// The private clipboard of project objects and the text tool window live
// above this layer: the program installs both (ObjectClipboard, the tools
// hook); without them the field clipboard does nothing and plain text
// still pastes.

#include <functional>
#include <memory>
#include <string>

#include "model/contents/Alarm.h"
#include "ui/OemControls.h"

class DBase;

class CQOVTextEditor : public CQOVEditOem {
 public:
  // Kind tag of an alarm text's fields on the private clipboard.
  static constexpr int kFieldsKind = 6;
  // Characters of one piece of pasted text.
  static constexpr size_t kPastePiece = 79;

  explicit CQOVTextEditor(QWidget* parent = nullptr);
  ~CQOVTextEditor() override;

  DAlarm& Alarm() { return *alarm_; }
  const DAlarm& Alarm() const { return *alarm_; }
  // The alarm to edit (copied), active, without a selection.
  void SetContent(const DAlarm& alarm);
  void SelectAll();
  // The alarm's text rendered (80 characters) into its text property and
  // shown.
  void RefreshText();
  int GetCaretPosition() const;
  void SetCaret(int position);
  void UpdateTools();

  // The edit commands (each true when it changed or copied something).
  bool PasteObjects();
  bool OnEditCopy();
  bool OnEditCut();
  bool OnEditClear();
  bool InsertAnalogField();
  bool InsertDigitalField();
  // Plain text pasted at the cursor (oem: the text is in the terminal's
  // code page already).
  bool PasteText(const std::string& text, bool oem);
  // The update rules of copy/cut and paste.
  bool CanCopy() const { return alarm_->HasSelection(); }
  bool CanPaste() const;

  struct ObjectClipboard {
    bool (*hasKind)(int kind) = nullptr;
    int (*copy)(DBase& object, bool emptyFirst) = nullptr;
    std::unique_ptr<DBase> (*paste)(int kind) = nullptr;
  };
  static void SetObjectClipboard(const ObjectClipboard& clipboard);
  static void SetToolsHook(std::function<void()> hook);
  // Called after an edit that the user made with the mouse's double click
  // on a field (the field's dialog changed it): the owner marks its form.
  void SetFieldEditedHook(std::function<void()> hook) { fieldEdited_ = std::move(hook); }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  void TypeChar(unsigned char ansi);
  bool InsertField(DTxObject* (DAlarm::*insert)());
  // The edit control's selection set from the alarm's (ordered, widened
  // over whole fields), or removed with the caret at the cursor.
  void SyncSelection();
  void Widen(uint32_t& start, uint32_t& end) const;
  void ShowText(const std::string& oem);
  static int ScreenKind();

  std::unique_ptr<DAlarm> alarm_;
  std::function<void()> fieldEdited_;
  bool syncing_ = false;
};
