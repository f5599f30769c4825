/*
 * Restricts what can be typed into line edits, and beeps when input is refused or does not fit.
 * SubclassEditProc attaches a KeyFilterObject to an edit as its child and event filter; the
 * Install functions first look up the predicate's mode in a table. The object judges each key
 * before the edit sees it and filters the whole text after a paste or other user edit. A separate
 * watch on the application checks text limits and asks InstalledKeyFilter which characters would
 * be kept. The two share g_passingKey, so a key that a filter sends on is not checked for length
 * twice.
 */
#include "ui/KeyFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <cctype>

#include "model/core/OemText.h"
#include "ui/DialogTemplate.h"

namespace {
// Null means the system beep.
KeyFilterBeep g_beep = nullptr;
void Beep() {
  if (g_beep)
    g_beep();
  else
    QApplication::beep();
}
}  // namespace

void SetKeyFilterBeep(KeyFilterBeep beep) { g_beep = beep; }

namespace {

// A predicate can have one row for edits and one for combo boxes, so a lookup must match both the
// predicate and the kind.
struct FilterRow {
  KeyPredicate predicate;
  bool edit;  // an edit filter (else a combo box filter)
  KeyFilterMode mode;
};

// The filter procedures the program has, by control kind.
const FilterRow kFilters[] = {
    {IsPrintableChar, false, KeyFilterMode::Plain},
    {AcceptPrintableChar, false, KeyFilterMode::Plain},
    {AcceptPrintableNoBlank, false, KeyFilterMode::Plain},
    {AcceptNameChar, false, KeyFilterMode::UpperCase},
    {IsPrintableChar, true, KeyFilterMode::Plain},
    {AcceptPrintableChar, true, KeyFilterMode::Plain},
    {AcceptSignedDigit, true, KeyFilterMode::Plain},
    {AcceptDigitOrBlank, true, KeyFilterMode::Plain},
    {AcceptRealChar, true, KeyFilterMode::Plain},
    {AcceptDateFormatChar, true, KeyFilterMode::Plain},
    {AcceptTimeFormatChar, true, KeyFilterMode::Plain},
    {AcceptPrintableNoBlank, true, KeyFilterMode::Plain},
    {AcceptTimeChar, true, KeyFilterMode::Plain},
    {AcceptNameChar, true, KeyFilterMode::UpperCase},
    {AcceptIPAddressChar, true, KeyFilterMode::Plain},
};

// KeyFilterObject has no Q_OBJECT macro, so findChild cannot tell it from other QObject children
// by type; this name is what identifies it.
constexpr const char* kFilterName = "jvKeyFilter";

// Set while a filter hands a key on to its edit: the limit check has seen
// that key already.
bool g_passingKey = false;

class KeyFilterObject : public QObject {
 public:
  // The edit is the parent, so the filter is destroyed along with it.
  KeyFilterObject(QLineEdit* edit, KeyPredicate predicate, KeyFilterMode mode)
      : QObject(edit), edit_(edit), predicate_(predicate), mode_(mode) {
    setObjectName(kFilterName);
    edit->installEventFilter(this);
    // Text that arrives by any other road (the context menu, a drop, the
    // middle button) is filtered whole afterwards.
    connect(edit, &QLineEdit::textEdited, this, [this] { FilterWhole(); });
  }
  KeyPredicate Predicate() const { return predicate_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // While passing_ is set, the key is one this object sent itself; filtering it again would
    // never let it reach the edit.
    if (watched != edit_ || event->type() != QEvent::KeyPress || passing_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The paste is delivered here, so that the text can be filtered right after it; answering true
    // keeps the edit from pasting a second time.
    if (key->matches(QKeySequence::Paste)) {
      Pass(key);
      FilterWhole();
      return true;
    }
    if (key->modifiers() & Qt::ControlModifier) return false;
    const QString typed = key->text();
    // Backspace carries a text of its own and has to get past the predicate. Return, Tab and
    // Escape are let through by the test for codes below 32.
    if (typed.isEmpty() || key->key() == Qt::Key_Backspace) return false;
    std::string ansi = ToAnsi(typed);
    if (ansi.empty() || static_cast<unsigned char>(ansi[0]) < 32) return false;
    // Upper-cases the Unicode text before conversion, so letters outside ASCII change too, unlike
    // in FilterText.
    if (mode_ == KeyFilterMode::UpperCase) ansi = ToAnsi(typed.toUpper());
    const std::string oem = AnsiToTerminalOem(ansi);
    // A key can produce several characters; one refused character drops them all.
    for (char c : oem) {
      if (!predicate_(static_cast<unsigned char>(c))) {
        Beep();
        return true;
      }
    }
    // A typed "a" is swallowed and a new key event with "A" sent in its place; a typed "A" needs
    // no replacement and goes on as it is.
    if (mode_ == KeyFilterMode::UpperCase && FromAnsi(ansi) != typed) {
      QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), FromAnsi(ansi));
      Pass(&upper);
      return true;
    }
    return false;
  }

 private:
  // Application event filters run before the edit's own, so the limit watch sees the sent key
  // again; g_passingKey keeps it silent. The earlier value is restored because calls can nest.
  void Pass(QKeyEvent* key) {
    passing_ = true;
    const bool outer = g_passingKey;
    g_passingKey = true;
    QApplication::sendEvent(edit_, key);
    g_passingKey = outer;
    passing_ = false;
  }
  void FilterWhole() {
    const std::string text = ToAnsi(edit_->text());
    const std::string filtered = FilterText(text, predicate_, mode_);
    // setText does not emit textEdited, so this does not call itself again. It does move the
    // cursor to the end, hence the test for a real change.
    if (filtered != text) edit_->setText(FromAnsi(filtered));
  }

  QPointer<QLineEdit> edit_;
  KeyPredicate predicate_;
  KeyFilterMode mode_;
  bool passing_ = false;
};

// A combo box that is not editable has no line edit and gives null.
QLineEdit* EditOf(QWidget* control) {
  if (auto* e = qobject_cast<QLineEdit*>(control)) return e;
  if (auto* c = qobject_cast<QComboBox*>(control)) return c->lineEdit();
  return nullptr;
}

bool Install(QWidget* control, KeyPredicate predicate, bool edit) {
  for (const FilterRow& row : kFilters) {
    if (row.edit == edit && row.predicate == predicate) {
      SubclassEditProc(control, predicate, row.mode);
      return true;
    }
  }
  return false;
}

// Watches every line edit of the program: a key typed past the edit's text
// limit, or a paste that the limit cuts, beeps (the edit drops what does not
// fit without a sound of its own). A character the edit's key filter
// refuses is the filter's to beep for.
class TextLimitWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || g_passingKey) return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // 32767 is QLineEdit's default maximum, so such an edit counts as having no limit.
    if (!edit || edit->isReadOnly() || edit->maxLength() >= 32767) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QString incoming;
    if (key->matches(QKeySequence::Paste)) {
      const QClipboard* clipboard = QGuiApplication::clipboard();
      incoming = clipboard ? clipboard->text() : QString();
      incoming.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    } else if (!(key->modifiers() & Qt::ControlModifier) && !key->text().isEmpty() && key->text()[0].isPrint()) {
      incoming = key->text();
    }
    if (incoming.isEmpty()) return false;
    // Characters the filter will refuse take up no room, so only those it keeps are measured.
    if (KeyPredicate predicate = InstalledKeyFilter(edit)) {
      const std::string kept = FilterText(AnsiToTerminalOem(ToAnsi(incoming)), predicate, KeyFilterMode::Plain);
      if (kept.empty()) return false;
      incoming = FromAnsi(TerminalOemToAnsi(kept));
    }
    // Selected text will be replaced and counts as free. With a limit of 8, 8 characters present
    // and 3 of them selected, the room is 3: a paste of 4 beeps, one of 3 does not.
    const int room = edit->maxLength() - (edit->text().size() - edit->selectedText().size());
    if (incoming.size() > room) Beep();
    return false;
  }
};

}  // namespace

void WatchTextLimits() {
  static TextLimitWatch* watch = nullptr;
  // A call before the application object exists leaves watch null, so a later call can still
  // install it.
  if (watch || !qApp) return;
  watch = new TextLimitWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

bool InstallEditKeyFilter(QWidget* edit, KeyPredicate predicate) { return Install(edit, predicate, true); }

bool InstallComboKeyFilter(QWidget* combo, KeyPredicate predicate) { return Install(combo, predicate, false); }

void SubclassEditProc(QWidget* control, KeyPredicate predicate, KeyFilterMode mode) {
  QLineEdit* edit = EditOf(control);
  if (!edit || !predicate) return;
  // Deleting the old filter also removes its event filter and connection, so two predicates never
  // judge the same key. A null predicate returns earlier and leaves the old filter in place.
  delete edit->findChild<KeyFilterObject*>(kFilterName, Qt::FindDirectChildrenOnly);
  new KeyFilterObject(edit, predicate, mode);
}

KeyPredicate InstalledKeyFilter(const QWidget* control) {
  QLineEdit* edit = EditOf(const_cast<QWidget*>(control));
  if (!edit) return nullptr;
  auto* f = edit->findChild<KeyFilterObject*>(kFilterName, Qt::FindDirectChildrenOnly);
  return f ? f->Predicate() : nullptr;
}

// With a predicate that accepts letters, "ab-1" becomes "AB" in upper-case mode. Bytes from 128 up
// are tested unchanged, and the unsigned cast keeps them from reaching the predicate as negative
// values.
std::string FilterText(const std::string& text, KeyPredicate predicate, KeyFilterMode mode) {
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (mode == KeyFilterMode::UpperCase && c < 128) c = static_cast<unsigned char>(std::toupper(c));
    if (predicate(c)) out.push_back(static_cast<char>(c));
  }
  return out;
}
