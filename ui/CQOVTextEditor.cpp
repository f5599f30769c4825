/*
 * Makes a line edit behave as a window onto a DAlarm message. Keys, mouse and pastes go to the
 * alarm first; RefreshText then renders its text back into the control, and SetCaret or
 * SyncSelection copies its cursor and selection. The alarm is therefore the one source of truth,
 * and a change made only in the control would be lost at the next refresh. Characters are
 * converted to the terminal's code page on the way in, and back for display when the terminal font
 * is not applied.
 */
#include "ui/CQOVTextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "model/blocks/text/DTxStaticText.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"

namespace {
// Shared by all editors and empty until installed, so each use tests the function it needs first.
CQOVTextEditor::ObjectClipboard g_clipboard;
std::function<void()> g_tools;

// Terminal bytes of one pasted character each, blanks free.
constexpr int32_t kBytesPerCharacter = 4;
}  // namespace

void CQOVTextEditor::SetObjectClipboard(const ObjectClipboard& clipboard) { g_clipboard = clipboard; }
void CQOVTextEditor::SetToolsHook(std::function<void()> hook) { g_tools = std::move(hook); }

CQOVTextEditor::CQOVTextEditor(QWidget* parent) : CQOVEditOem(parent), alarm_(std::make_unique<DAlarm>()) {
  // Everything the line edit would do to its text itself goes through the
  // alarm instead.
  setContextMenuPolicy(Qt::NoContextMenu);
  setDragEnabled(false);
  setAcceptDrops(false);
  setAttribute(Qt::WA_InputMethodEnabled, true);
}

CQOVTextEditor::~CQOVTextEditor() = default;

int CQOVTextEditor::ScreenKind() {
  TerminalModel* terminal = GetCurrentTerminal();
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  // Without a terminal or its screen info the kind is 1, which makes PasteText replace '#'.
  return screen ? screen->GetScreenKind() : 1;
}

void CQOVTextEditor::SetContent(const DAlarm& alarm) {
  // Only the alarm changes here; the control shows the new message after RefreshText.
  alarm_->Assign(alarm);
  alarm_->SetEditActive(true);
  alarm_->ClearSelection();
}

void CQOVTextEditor::ShowText(const std::string& oem) {
  // Raised around the editor's own writes to the control, to tell them from changes that start in
  // the control.
  syncing_ = true;
  SetText(IsTerminalFontApplied() ? oem : TerminalOemToAnsi(oem));
  syncing_ = false;
}

void CQOVTextEditor::RefreshText() {
  std::string text = alarm_->RenderText(0);
  // The rendered text is cut to the buffer's length before it is both stored in the alarm and
  // shown, so the two stay equal.
  if (text.size() > static_cast<size_t>(DAlarm::kRenderBuffer)) text.resize(DAlarm::kRenderBuffer);
  alarm_->Text().Set(text);
  ShowText(text);
}

int CQOVTextEditor::GetCaretPosition() const { return cursorPosition() & 0xFFFF; }

void CQOVTextEditor::SetCaret(int position) {
  syncing_ = true;
  deselect();
  setCursorPosition(position);
  syncing_ = false;
}

void CQOVTextEditor::UpdateTools() {
  if (g_tools) g_tools();
}

void CQOVTextEditor::Widen(uint32_t& start, uint32_t& end) const {
  if (start > end) std::swap(start, end);
  if (DTxObject* field = alarm_->ObjectAt(start); field && !field->IsStatic()) start = field->Col().Get();
  if (end > 0)
    if (DTxObject* field = alarm_->ObjectAt(end - 1); field && !field->IsStatic())
      end = std::max(end, field->Col().Get() + field->GetLength());
}

void CQOVTextEditor::SyncSelection() {
  if (alarm_->HasSelection()) {
    uint32_t start = 0, end = 0;
    alarm_->GetSelection(start, end);
    Widen(start, end);
    const int length = static_cast<int>(end - start);
    // An unchanged selection is not set again. The comparison covers start and length, not the
    // side the caret is on.
    if (selectionStart() != static_cast<int>(start) || selectedText().size() != length) {
      syncing_ = true;
      // The caret stands where the alarm's cursor is.
      if (alarm_->GetCursor() <= start)
        setSelection(static_cast<int>(end), -length);
      else
        setSelection(static_cast<int>(start), length);
      syncing_ = false;
    }
    return;
  }
  SetCaret(static_cast<int>(alarm_->GetCursor()));
}

void CQOVTextEditor::SelectAll() {
  // Home without extending drops the old selection and sets the anchor; End with extending then
  // selects from there to the end.
  alarm_->CursorHome(false);
  alarm_->CursorEnd(true);
  SyncSelection();
}

void CQOVTextEditor::TypeChar(unsigned char ansi) {
  // '#' cannot be typed on any screen kind; control characters are dropped as well.
  if (ansi == '#' || ansi < 32) return;
  const std::string oem = IsTerminalFontApplied() ? std::string(1, static_cast<char>(ansi))
                                                   : AnsiToTerminalOem(std::string(1, static_cast<char>(ansi)));
  if (oem.empty()) return;
  const auto c = static_cast<unsigned char>(oem[0]);
  // Checked after the conversion, because the rule applies to the terminal's code, not to the
  // character typed.
  if (c == '\n' || c == '\r' || !IsAllowedTextChar(c)) return;
  // When the alarm refuses the character, text and caret stay as they are.
  if (!alarm_->InputChar(static_cast<char>(c))) return;
  RefreshText();
  SetCaret(static_cast<int>(alarm_->GetCursor()));
}

bool CQOVTextEditor::event(QEvent* e) {
  // The edit commands belong to the menu and the view: the control does not
  // take their shortcuts for its own copy and paste.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll)) {
      // An ignored ShortcutOverride lets Qt go on to the application's shortcuts; accepting it
      // would send the key to this control instead.
      e->ignore();
      return false;
    }
  }
  return CQOVEditOem::event(e);
}

void CQOVTextEditor::keyPressEvent(QKeyEvent* e) {
  // The commands' own keys, for a control without a menu around it.
  if (e->matches(QKeySequence::Copy)) return void(OnEditCopy());
  if (e->matches(QKeySequence::Cut)) return void(OnEditCut());
  if (e->matches(QKeySequence::Paste)) return void(PasteObjects());
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  // Stays true for the editing and cursor keys, which need the selection and tools brought up to
  // date at the end. Typed text clears it, as TypeChar sets the caret itself.
  bool moved = true;
  switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Not the editor's: the form's default button takes it.
      e->ignore();
      return;
    case Qt::Key_Backspace:
      if (alarm_->BackspaceKey()) RefreshText();
      break;
    case Qt::Key_End:
      alarm_->CursorEnd(shift);
      break;
    case Qt::Key_Home:
      alarm_->CursorHome(shift);
      break;
    case Qt::Key_Left:
      if (!ctrl) alarm_->CursorLeft(shift);
      break;
    case Qt::Key_Right:
      if (!ctrl) alarm_->CursorRight(shift);
      break;
    case Qt::Key_Insert:
      if (!ctrl && !shift) alarm_->ToggleInsertMode();
      break;
    case Qt::Key_Delete:
      if (alarm_->DeleteKey()) RefreshText();
      break;
    case Qt::Key_F4:
      break;
    default: {
      moved = false;
      const QString text = e->text();
      // Ctrl combinations and keys without text are passed on to the parent.
      if (ctrl || text.isEmpty()) {
        e->ignore();
        return;
      }
      const std::string ansi = ToAnsi(text);
      for (char c : ansi) TypeChar(static_cast<unsigned char>(c));
      break;
    }
  }
  if (moved) {
    SyncSelection();
    UpdateTools();
  }
}

void CQOVTextEditor::keyReleaseEvent(QKeyEvent* e) {
  CQOVEditOem::keyReleaseEvent(e);
  // Puts the alarm's selection back in case the base class handled the key in its own way.
  SyncSelection();
}

void CQOVTextEditor::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text is taken, character by character. The base class is not called, since it
  // would insert the text past the alarm.
  for (char c : ToAnsi(e->commitString())) TypeChar(static_cast<unsigned char>(c));
  e->accept();
}

void CQOVTextEditor::mousePressEvent(QMouseEvent* e) {
  // The base class goes first because it moves the caret to the click, and the alarm is given that
  // caret position.
  CQOVEdit::mousePressEvent(e);
  alarm_->SetEditActive(true);
  alarm_->MouseDown(static_cast<uint32_t>(cursorPosition()), (e->buttons() & Qt::LeftButton) != 0);
}

void CQOVTextEditor::mouseMoveEvent(QMouseEvent* e) {
  CQOVEdit::mouseMoveEvent(e);
  // Movement without the left button is no dragging and must not reach the alarm's selection.
  if (!(e->buttons() & Qt::LeftButton)) return;
  alarm_->MouseMove(static_cast<uint32_t>(cursorPosition()), true);
  SyncSelection();
}

void CQOVTextEditor::mouseReleaseEvent(QMouseEvent* e) {
  CQOVEdit::mouseReleaseEvent(e);
  alarm_->MouseUp(static_cast<uint32_t>(cursorPosition()));
  SyncSelection();
  UpdateTools();
}

void CQOVTextEditor::mouseDoubleClickEvent(QMouseEvent* e) {
  alarm_->SetEditActive(true);
  // The base class is left out, so its word selection does not happen; the alarm decides what a
  // double click does. The fieldEdited_ callback follows only if the alarm is modified.
  if (alarm_->DoubleClick(static_cast<uint32_t>(GetCaretPosition()))) {
    RefreshText();
    if (alarm_->IsModified() && fieldEdited_) fieldEdited_();
  }
  SetCaret(static_cast<int>(alarm_->GetCursor()));
  e->accept();
}

void CQOVTextEditor::focusInEvent(QFocusEvent* e) {
  alarm_->SetEditActive(true);
  CQOVEditOem::focusInEvent(e);
}

void CQOVTextEditor::focusOutEvent(QFocusEvent* e) {
  alarm_->SetEditActive(false);
  CQOVEditOem::focusOutEvent(e);
}

bool CQOVTextEditor::CanPaste() const {
  // The place comes first: where typing is not possible, neither clipboard matters.
  if (!alarm_->CanTypeAt(alarm_->GetCursor())) return false;
  if (g_clipboard.hasKind && g_clipboard.hasKind(kFieldsKind)) return true;
  const QClipboard* c = QApplication::clipboard();
  return c && !c->text().isEmpty();
}

bool CQOVTextEditor::PasteText(const std::string& text, bool oem) {
  if (text.empty()) return false;
  // The estimate of what the text takes on the terminal: a CR LF pair is
  // one character, blanks are free.
  int32_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    // For "ab c" followed by CR LF, the three letters and the LF count 4 bytes each, 16 in all;
    // the blank and the CR add nothing.
    if (text[i] != ' ') bytes += kBytesPerCharacter;
  }
  // Asked before anything is touched, so a refusal leaves the message and its selection intact.
  if (DProject* project = GetCurrentProject(); project && !ConfirmProjectSizeIncrease(*project, bytes)) return false;
  alarm_->SetEditActive(true);
  if (alarm_->HasSelection()) alarm_->DeleteSelection();
  // Read after the selection is deleted, as that can move the cursor.
  const uint32_t begin = alarm_->GetCursor();
  const bool hashAllowed = ScreenKind() == 2;
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    const std::string bytesOem = oem ? piece : AnsiToTerminalOem(piece);
    // Each piece moves the cursor behind itself.
    alarm_->InsertText(bytesOem);
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      c = '\n';
      ++i;
    }
    // Replaced rather than dropped, so the pasted text keeps its length.
    if (c == '#' && !hashAllowed) c = '?';
    // Each character is converted alone just to test it; the piece collects it unconverted, and
    // flush converts the whole piece once.
    const std::string asOem = oem ? std::string(1, c) : AnsiToTerminalOem(std::string(1, c));
    if (c != '\n' && (asOem.empty() || !IsAllowedTextChar(static_cast<unsigned char>(asOem[0])))) c = '?';
    piece += c;
    // Long text goes in as pieces of kPastePiece characters; the flush after the loop inserts what
    // is left.
    if (piece.size() == kPastePiece) flush();
  }
  flush();
  // Back to where the paste began, the message laid out again.
  alarm_->RenderText(0);
  // Used here only to set the cursor: the false says that no button is down.
  alarm_->MouseDown(begin, false);
  alarm_->RefreshRange(0, alarm_->GetMessageLength());
  RefreshText();
  SetCaret(static_cast<int>(alarm_->GetCursor()));
  UpdateTools();
  return true;
}

bool CQOVTextEditor::PasteObjects() {
  bool done = false;
  // Copied fields win over the system clipboard. Once they are there, text is not tried, even if
  // pasting the fields fails.
  if (g_clipboard.hasKind && g_clipboard.paste && g_clipboard.hasKind(kFieldsKind)) {
    std::unique_ptr<DBase> pasted = g_clipboard.paste(kFieldsKind);
    if (auto* fields = dynamic_cast<DAlarm*>(pasted.get())) {
      // What the alarm takes and the terminal supports.
      DContainer::Position pos;
      for (DBase* child = fields->GetFirstChild(pos); child;) {
        DContainer::Position here = pos;
        // The next child is fetched before the current one may be deleted, and here keeps the
        // current one's position, since pos has moved on.
        DBase* next = fields->GetNextChild(pos);
        if (!alarm_->AcceptsChildType(child->GetTypeId())) fields->DeleteAt(here);
        child = next;
      }
      fields->RemoveUnsupported(true);
      fields->RenderText(0);
      alarm_->SetEditActive(true);
      done = alarm_->PasteContainer(*fields);
      if (done) RefreshText();
    }
  } else if (const QClipboard* c = QApplication::clipboard()) {
    const QMimeData* data = c->mimeData();
    // Text in the terminal's code page first, then plain text.
    if (data && data->hasFormat("application/x-oem-text"))
      done = PasteText(data->data("application/x-oem-text").toStdString(), true);
    else if (data && data->hasText())
      done = PasteText(ToAnsi(data->text()), false);
  }
  SetCaret(static_cast<int>(alarm_->GetCursor()));
  UpdateTools();
  return done;
}

bool CQOVTextEditor::OnEditCopy() {
  if (!alarm_->CopySelection()) return false;
  // The alarm first fills its own clipboard, which is then handed to the shared one so that other
  // editors can paste from it.
  if (g_clipboard.copy && alarm_->GetClipboard()) g_clipboard.copy(*alarm_->GetClipboard(), true);
  return true;
}

bool CQOVTextEditor::OnEditCut() {
  const bool cut = alarm_->CutSelection();
  // A cut that took nothing leaves the shared clipboard and the text alone, though the tools are
  // still updated.
  if (cut) {
    if (g_clipboard.copy && alarm_->GetClipboard()) g_clipboard.copy(*alarm_->GetClipboard(), true);
    RefreshText();
    SetCaret(static_cast<int>(alarm_->GetCursor()));
  }
  UpdateTools();
  return cut;
}

bool CQOVTextEditor::OnEditClear() {
  if (!alarm_->DeleteSelection()) return false;
  RefreshText();
  SetCaret(static_cast<int>(alarm_->GetCursor()));
  UpdateTools();
  return true;
}

// Common path for the field commands: the caller names the DAlarm method, and a null result means
// no field was inserted, so the display is not redrawn.
bool CQOVTextEditor::InsertField(DTxObject* (DAlarm::*insert)()) {
  const bool done = ((*alarm_).*insert)() != nullptr;
  if (done) {
    RefreshText();
    SetCaret(static_cast<int>(alarm_->GetCursor()));
  }
  UpdateTools();
  return done;
}

bool CQOVTextEditor::InsertAnalogField() { return InsertField(&DAlarm::InsertAnalogNumericField); }
bool CQOVTextEditor::InsertDigitalField() { return InsertField(&DAlarm::InsertDigitalTextField); }
