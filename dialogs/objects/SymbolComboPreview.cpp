/*
 * Keeps a symbol preview in step with a group of combo boxes. Signals report selections and typed
 * text, while an event filter on each combo and its drop-down view reports the list opening or
 * closing and focus changes. Both routes end in the preview functions, which draw the symbol and
 * leave its name in name_.
 */
#include "dialogs/objects/SymbolComboPreview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>

#include "dialogs/objects/SymbolPreview.h"
#include "ui/DialogTemplate.h"

SymbolComboPreview::SymbolComboPreview(SymbolPreview& preview, std::vector<QComboBox*> combos, FocusRule focus,
                                       QObject* parent)
    : QObject(parent), preview_(preview), combos_(std::move(combos)), focus_(focus) {
  for (QComboBox* combo : combos_) {
    if (!combo) continue;
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { ListChoice(combo); });
    QObject::connect(combo, &QComboBox::activated, this, [this, combo] { ListChoice(combo); });
    QObject::connect(combo, &QComboBox::editTextChanged, this, [this, combo] { EditText(combo); });
    combo->installEventFilter(this);
    // The drop-down view is a widget of its own, and its Show and Hide events tell when the list
    // opens and closes.
    if (combo->view()) combo->view()->installEventFilter(this);
  }
}

void SymbolComboPreview::Show(const std::string& ansiName) {
  name_ = ansiName;
  // name_ is passed as the working buffer, so it ends up holding the name after conversion to OEM
  // and back.
  PreviewSymbol(name_, preview_);
}

void SymbolComboPreview::ListChoice(QComboBox* combo) { PreviewSymbolOfListChoice(*combo, preview_, name_); }

void SymbolComboPreview::EditText(QComboBox* combo) {
  // While the list is down the edit follows the highlighted entry: that is
  // a selection change.
  if (combo->view() && combo->view()->isVisible())
    ListChoice(combo);
  else
    Show(ToAnsi(combo->currentText()));
}

void SymbolComboPreview::Either(QComboBox* combo) { PreviewSymbolOfCombo(*combo, preview_, name_); }

QComboBox* SymbolComboPreview::ComboOf(QObject* watched) const {
  // Null entries are allowed in the list and skipped here, as in the constructor.
  for (QComboBox* combo : combos_)
    if (combo && (watched == combo || watched == combo->view())) return combo;
  return nullptr;
}

bool SymbolComboPreview::eventFilter(QObject* watched, QEvent* event) {
  QComboBox* combo = ComboOf(watched);
  if (!combo) return false;
  const bool isView = watched == combo->view();
  switch (event->type()) {
    case QEvent::Show:
      if (isView) ListChoice(combo);  // the list dropped down
      break;
    case QEvent::Hide:
      if (isView) EditText(combo);  // accepted or cancelled: the edit shows the choice
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      if (isView || focus_ == FocusRule::None) break;
      // Opening or closing a popup moves the focus too; the view's Show and Hide cases deal with
      // that.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      QComboBox* shown = combo;
      if (event->type() == QEvent::FocusOut && focus_ == FocusRule::FirstCombo && !combos_.empty())
        shown = combos_.front();
      Either(shown);
      break;
    }
    default:
      break;
  }
  // False lets the event go on to its widget, so the filter only observes.
  return false;
}
