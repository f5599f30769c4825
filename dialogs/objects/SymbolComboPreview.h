#pragma once
// The symbol-name combos of a symbol object's dialog and the preview beside
// them: every notification of a combo names the symbol to show.
// - a selection change, an accepted selection, the list dropping down: the
//   combo's current list entry (entry 0 when none is selected);
// - an edited text, a cancelled list: the combo's edit text;
// - focus gained or lost: the list entry while the list is down, else the
//   edit text, of the combo itself or, on a focus loss, of the combo the
//   dialog names for it (Multisymbol shows Symbol 0 again, OBC its OFF
//   symbol); a dialog may have no focus handling at all.

#include <QObject>

#include <string>
#include <vector>

class QComboBox;
class SymbolPreview;

class SymbolComboPreview : public QObject {
 public:
  enum class FocusRule {
    SameCombo,   // focus gained and lost preview the combo itself
    FirstCombo,  // focus lost previews the first combo of the list
    None,        // focus changes preview nothing
  };

  SymbolComboPreview(SymbolPreview& preview, std::vector<QComboBox*> combos, FocusRule focus, QObject* parent);

  // Shows the symbol of an ANSI name (the dialog's opening name).
  void Show(const std::string& ansiName);
  // The name the preview shows (ANSI).
  const std::string& Name() const { return name_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ListChoice(QComboBox* combo);
  void EditText(QComboBox* combo);
  void Either(QComboBox* combo);
  QComboBox* ComboOf(QObject* watched) const;

  SymbolPreview& preview_;
  std::vector<QComboBox*> combos_;
  FocusRule focus_;
  std::string name_;
};
