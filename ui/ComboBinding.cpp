/*
 * Fills combo boxes with the texts a property, font, password or symbol source offers, and selects
 * the entry of a current value. The fill functions append and do not empty the box, so a refill
 * needs the caller to clear it first. Property texts pass through ShownText both when added and
 * when looked up, since the selection is an exact match on the shown text.
 */
#include "ui/ComboBinding.h"

#include <QComboBox>

#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "model/core/Property.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"

namespace {

QString ShownText(const QComboBox& combo, const std::string& terminalText) {
  return ShowTerminalText(&combo, terminalText);
}

bool SelectText(QComboBox& combo, const QString& text) {
  // Without a match findText gives -1, which clears the selection in the next call.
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

void FillComboFromChoices(const FontProperty& font, QComboBox& combo) {
  for (int i = 0;; ++i) {
    const std::string size = FontProperty::GetSizeName(i);
    // An empty name marks the end of the size list; a refused size is only skipped.
    if (size.empty()) break;
    if (font.IsValidText(size)) combo.addItem(QString::fromLatin1(size.c_str()));
  }
  ClearErrorText();
}

bool BindComboToChoices(const FontProperty& font, QComboBox& combo) {
  FillComboFromChoices(font, combo);
  return SelectText(combo, QString::fromLatin1(font.GetSizeText().c_str()));
}

bool FillPasswordLevelCombos(DPassword& password, QComboBox& levels, QComboBox& names) {
  // One entry more than there are names; the empty name at index 0 puts Name(i) at index i + 1, so
  // Name(0) lines up with level 1.
  for (int i = 0; i <= DPassword::kLevels; ++i) levels.addItem(QString::number(i));
  names.addItem(QString());
  for (int i = 0; i < DPassword::kLevels; ++i) names.addItem(ShownText(names, password.Name(i).Get()));
  return true;
}

void FillSymbolNameCombo(QComboBox& combo) {
  QStringList names;
  // Either source may be missing and then adds nothing; the cast needs each child of the container
  // to be a DSymbol.
  if (DSymbolContainer* symbols = GetCurrentSymbolContainer())
    symbols->ForEachChild([&](const DBase& s) { names << ShownText(combo, static_cast<const DSymbol&>(s).GetName()); });
  if (TerminalModel* terminal = GetCurrentTerminal()) {
    BuiltInSymbolEntry entry;
    // An entry without a name is skipped; only a false answer ends the loop.
    for (int i = 0; terminal->GetBuiltInSymbol(i, entry); ++i)
      if (entry.name) names << ShownText(combo, entry.name);
  }
  combo.addItems(names);
}
