#include "ui/ComboBinding.h"

#include <QComboBox>

#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/Property.h"
#include "ui/DialogTemplate.h"

namespace {

QString ShownText(const QComboBox& combo, const std::string& terminalText) {
  return FromAnsi(HasAnsiFont(&combo) ? TerminalOemToAnsi(terminalText) : terminalText);
}

bool SelectText(QComboBox& combo, const QString& text) {
  const int index = combo.findText(text, Qt::MatchExactly);
  combo.setCurrentIndex(index);
  return index >= 0;
}

}  // namespace

void FillComboFromProperty(const Property& property, QComboBox& combo) {
  for (int i = 0; i < property.GetChoiceCount(); ++i) {
    const char* text = property.GetChoiceText(i);
    if (!text || !property.IsValidText(text)) continue;
    combo.addItem(ShownText(combo, text));
  }
  // Asking about the refused choices leaves their error behind; nobody
  // entered them.
  ClearErrorText();
}

bool SelectComboFromProperty(const Property& property, QComboBox& combo) {
  return SelectText(combo, ShownText(combo, property.GetText()));
}

bool BindComboToProperty(const Property& property, QComboBox& combo) {
  FillComboFromProperty(property, combo);
  return SelectComboFromProperty(property, combo);
}

bool FillAndSelectCombo(const Property& property, QComboBox& combo, const std::string& text) {
  FillComboFromProperty(property, combo);
  return SelectText(combo, ShownText(combo, text));
}
